/*
 * Puts one purchase quotation under load from several processes at once and then compares what
 * they reported with what the database holds. SqlCenario returns the SQL for the quotation, which
 * must have been run before Executa starts. Executa launches one child per session, and each child
 * goes through ExecutaSessao, where a Sessao performs random actions and prints a tab-separated
 * line for each outcome. Those lines are the only channel back: the parent tallies them and checks
 * prices, totals, positions, closings and winners over its own libpq connection.
 */
#include "QuotationSessions.h"

#include "data/DbExceptions.h"
#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "purchasing/quotation/Closing.h"
#include "purchasing/quotation/SupplierStatements.h"
#include "purchasing/quotation/ValuationStatements.h"
#include "purchasing/quotation/Winners.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <libpq-fe.h>
#include <memory>
#include <random>
#include <vector>

using namespace korva;
using namespace korva::purchasing;

namespace concurrency {

namespace {

// The same four codes appear as literals in SqlCenario, and both must change together. The first
// is the material of the contested cells.
const qint64 kMateriais[] = {1001, 1002, 1003, 1004};
// Suppliers at positions 1..6, and those the sessions add (none holds a supply contract
// for these materials, so every price comes from a session).
const qint64 kIniciais[] = {102, 104, 105, 106, 107, 108};
// None of these codes is among the initial suppliers. Sessions draw from the list at random, so
// several may try to add the same supplier, which is part of the test.
const qint64 kNovos[] = {109, 110, 111, 112, 114, 115};
// Compared as a whole text in mensagemConhecida, so it has to match the server's message to the
// last full stop.
const char *const kApurando =
    "Não é possível alterar os dados: o vencedor desta cotação está sendo apurado por outro usuário. Tente novamente.";

// Formats cents as a decimal text with a point and two padded digits: 300007 becomes "3000.07".
// Expects an amount that is not negative.
QString dinheiro(qint64 centavos)
{
    return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// A line break in a message would split the report line in two and a tab would shift its fields,
// so both become spaces.
QString umaLinha(QString s)
{
    s.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

// A supplier's row in the quotation. The id is the key of that row, not the supplier's code.
struct Fornecedor
{
    qint64 id = 0;
    int ordem = 0;
};

// One user at work on the quotation. Each action reads the current state, calls the same
// purchasing functions as the program and reports the outcome with linha(). The private methods
// report refusals instead of throwing them, so a refused action does not end the run.
class Sessao
{
public:
    // Seed and index together start the generator, so each session of a run gets its own sequence:
    // seed 1 and index 2 give 1011. The draws repeat with the same seed, but the order in which
    // the processes meet in the database does not.
    Sessao(int indice, quint32 semente, qint64 cotacao)
        : m_indice(indice), m_cotacao(cotacao), m_aleatorio(semente * 1009u + quint32(indice))
    { }

    // A single draw from 0 to 99 picks the action: 60 in 100 type a price, 12 close or reopen, 8
    // compute winners, 12 clear them and 8 add a supplier.
    void executa(int acoes)
    {
        for (int n = 0; n < acoes; ++n) {
            const int sorte = entre(0, 99);
            if (sorte < 60)
                preco(n);
            else if (sorte < 72)
                encerramento();
            else if (sorte < 80)
                apuracao();
            else if (sorte < 92)
                cancelamento();
            else
                inclusao();
        }
    }

    // Counts only the deadlocks that were retried. One that survives all retries is reported as a
    // message instead.
    int deadlocks = 0;

private:
    // Both limits are included and hi must not be below lo, so callers make sure a list is not
    // empty before passing its size minus one.
    int entre(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_aleatorio); }

    // Writes six fields every time, empty ones included, because the parent reads them by position
    // and rejects shorter lines. The first is the kind of action, the second OK, RECUSA for a
    // refusal the system may give, or ERRO for something that should not happen.
    void linha(const char *tipo, const char *situacao, const QString &a = {}, const QString &b = {},
        const QString &c = {}, const QString &mensagem = {})
    {
        QTextStream(stdout) << tipo << '\t' << situacao << '\t' << a << '\t' << b << '\t' << c << '\t'
                            << umaLinha(mensagem) << '\n';
    }

    // Runs a step; a deadlock the server detected is retried (the step's statement or
    // transaction was rolled back whole). Answers the message of a refusal, empty when done.
    template<class Passo> QString tenta(Passo passo)
    {
        // The step runs again from its beginning, so it must be repeatable as a whole. Other
        // exception types are not caught here and end the session in ExecutaSessao.
        for (int tentativa = 0;; ++tentativa) {
            try {
                passo();
                return QString();
            } catch (const EDBEngineError &e) {
                // 40P01 is PostgreSQL's code for a detected deadlock. Attempts 0 to 4 are retried,
                // so a step runs at most six times.
                if (e.SqlState() == QLatin1String("40P01") && tentativa < 5) {
                    ++deadlocks;
                    continue;
                }
                // An empty answer means success to the callers, so an error without text gets a
                // placeholder and its SQL state.
                return e.Message().isEmpty() ? QStringLiteral("(sem mensagem) ") + e.SqlState() : e.Message();
            }
        }
    }

    // Read afresh for each action so that suppliers added by other sessions take part. The order
    // by position matters to preco, which takes the first two entries as the contested ones.
    std::vector<Fornecedor> fornecedores()
    {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.Add(QStringLiteral("select id_cotacao_compra_fornecedor, ordem from korva_mat.cotacao_compra_fornecedor"
                                 " where id_cotacao_compra = :id order by ordem"));
        LigaCodigo(q.ParamByName(QStringLiteral("id")), m_cotacao);
        q.Open();
        std::vector<Fornecedor> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back({Codigo(q.Fields(0)), int(Codigo(q.Fields(1)))});
        return r;
    }

    // Typing a price: often into the two cells every session shares, otherwise into the
    // session's own material (a quarter of the sessions each) of any supplier, those added
    // meanwhile included. The price is unique to this session and action.
    void preco(int n)
    {
        // The scenario starts with six suppliers, so a shorter list means the reading went wrong
        // and not that there is little to do.
        std::vector<Fornecedor> fs;
        if (!tenta([&] { fs = fornecedores(); }).isEmpty() || fs.size() < 6) {
            linha("X", "ERRO", {}, {}, {}, QStringLiteral("suppliers not read"));
            return;
        }
        qint64 material;
        Fornecedor f;
        // Four draws in ten go to flour code 1001 at the first two suppliers, where all sessions
        // collide.
        if (entre(0, 9) < 4) {
            material = kMateriais[0];
            f = fs[size_t(entre(0, 1))];
        } else {
            // Sessions 0 and 4 both get 1001, session 5 gets 1002, so with more than four sessions
            // the "own" material is shared as well.
            material = kMateriais[m_indice % 4];
            f = fs[size_t(entre(0, int(fs.size()) - 1))];
        }
        // Session 2 at action 7 writes 300007 cents, or 3000.07. The values stay unique while a
        // session has fewer than 100000 actions, and the parent relies on this to trace each price
        // to one write.
        const qint64 centavos = qint64(m_indice + 1) * 100000 + n;
        ItemGravado item;
        item.idFornecedor = f.id;
        item.quantidade = DecimalExato::DeTexto(QStringLiteral("10"));
        item.quantidadeCompra = item.quantidade;
        item.unitario = DecimalExato::DeTexto(dinheiro(centavos));
        item.total = *item.unitario * *item.quantidade;
        // With every charge at zero the item's total is simply price times quantity: 3000.07 times
        // 10 gives 30000.70.
        item.ipi = item.icms = item.acrescimo = item.desconto = item.icmsSt = item.prazoEntrega = DecimalExato();
        item.tipoImposto = QStringLiteral("%");
        const QString a = QString::number(f.id), b = QString::number(material), c = QString::number(centavos);
        const QString recusa = tenta([&] { m_valorizacao.GravaItens(material, QStringLiteral("KG"), {item}); });
        if (!recusa.isEmpty()) {
            linha("P", "RECUSA", a, b, c, recusa);
            return;
        }
        // the header total, as the workspace recomputes it after writing a row
        const QString falha = tenta([&] { AtualizaTotalFornecedor(f.id); });
        // By now the price is stored, so a failure here is an ERRO and not a refusal: the
        // supplier's total may no longer match its items.
        if (!falha.isEmpty()) {
            linha("P", "ERRO", a, b, c, QStringLiteral("price written, total not: ") + falha);
            return;
        }
        linha("P", "OK", a, b, c);
    }

    // A change can be turned down in two ways, by a server error or by the returned
    // MudancaEncerramento, and both end up in one message. The direction is reported as 1 or 0 so
    // that the parent can add up closings and reopenings.
    void muda(qint64 id, bool encerrar)
    {
        MudancaEncerramento r = MudancaEncerramento::Feita;
        const QString recusa = tenta([&] { r = MudaEncerramento(id, encerrar); });
        const QString mensagem = recusa.isEmpty() ? MensagemEncerramento(r, encerrar) : recusa;
        linha("C", mensagem.isEmpty() ? "OK" : "RECUSA", QString::number(id), encerrar ? "1" : "0", {}, mensagem);
    }

    void encerramento()
    {
        std::vector<Fornecedor> fs;
        if (!tenta([&] { fs = fornecedores(); }).isEmpty() || fs.empty())
            return linha("X", "ERRO", {}, {}, {}, QStringLiteral("suppliers not read"));
        const Fornecedor f = fs[size_t(entre(0, int(fs.size()) - 1))];
        // Asks for the opposite of the stored state. Another session may change it between this
        // reading and the request, in which case a refusal is a normal result.
        int gravada = 0;
        if (!tenta([&] { gravada = EncerradaGravada(f.id); }).isEmpty())
            return linha("X", "ERRO", {}, {}, {}, QStringLiteral("state not read"));
        muda(f.id, gravada == 0);
    }

    // "&Obter Vencedor": the buyer closes the suppliers still open, then asks.
    void apuracao()
    {
        std::vector<Fornecedor> fs;
        if (!tenta([&] { fs = fornecedores(); }).isEmpty())
            return linha("X", "ERRO", {}, {}, {}, QStringLiteral("suppliers not read"));
        for (const Fornecedor &f : fs) {
            // Starting from 1 means that a supplier whose state could not be read is left alone.
            // If it is in fact open, the check for open participants below stops the computation.
            int gravada = 1;
            tenta([&] { gravada = EncerradaGravada(f.id); });
            if (gravada == 0)
                muda(f.id, true);
        }
        VencedoresCotacao v(m_cotacao);
        QString mensagem;
        // The checks run in order and the first message ends the attempt. After a deadlock
        // everything starts over from ConfereSituacao, since the situation may have changed
        // meanwhile. A supplier reopened since the loop above shows up here as a refusal.
        const QString recusa = tenta([&] {
            mensagem = v.ConfereSituacao(true);
            if (mensagem.isEmpty())
                mensagem = v.ConfereParticipantesAbertos();
            if (mensagem.isEmpty())
                mensagem = v.ConfereMaterialSemValor();
            if (mensagem.isEmpty())
                mensagem = v.Apura(QDateTime(QDate::currentDate(), QTime()), QStringLiteral("N"), false);
        });
        // An exception leaves mensagem empty if the checks had passed, and the line would then say
        // OK. The error text has to take its place.
        if (!recusa.isEmpty())
            mensagem = recusa;
        linha("W", mensagem.isEmpty() ? "OK" : "RECUSA", {}, {}, {}, mensagem);
    }

    // "Limpar Venced&or"
    void cancelamento()
    {
        VencedoresCotacao v(m_cotacao);
        QString mensagem;
        // Check and clearing form one step, so a retry looks at the situation again before it
        // clears anything.
        const QString recusa = tenta([&] {
            mensagem = v.ConfereSituacao(false);
            if (mensagem.isEmpty())
                v.Cancela();
        });
        if (!recusa.isEmpty())
            mensagem = recusa;
        linha("L", mensagem.isEmpty() ? "OK" : "RECUSA", {}, {}, {}, mensagem);
    }

    // "Incluir Participante"; the new supplier's total is worked out at once.
    void inclusao()
    {
        // Adding a supplier has no expected refusal, so whatever goes wrong is reported as ERRO.
        // That includes an answer without a position, even if no exception was raised.
        const qint64 codigo = kNovos[entre(0, int(std::size(kNovos)) - 1)];
        FornecedorInserido r;
        QString recusa = tenta([&] { r = InsereFornecedorNaCotacao(m_cotacao, codigo, kMateriais[0], 1); });
        if (recusa.isEmpty() && r.chave != 0)
            recusa = tenta([&] { AtualizaTotalFornecedor(r.chave); });
        if (!recusa.isEmpty() || r.ordem <= 0)
            return linha("A", "ERRO", QString::number(codigo), {}, {}, recusa.isEmpty() ? "not added" : recusa);
        // The last field tells whether the supplier was new to the quotation or had already been
        // added.
        linha("A", "OK", QString::number(codigo), QString::number(r.ordem), r.novo ? "1" : "0");
    }

    // Counted from 0 by the parent. It selects the session's material and its range of prices.
    int m_indice;
    qint64 m_cotacao;
    std::mt19937 m_aleatorio;
    ComandosValorizacao m_valorizacao;
};

// ---- the parent's side ----------------------------------------------------------------

struct Conexao
{
    // Owned by this object and closed in its destructor, so a Conexao must not be copied: two
    // copies would finish the same connection.
    PGconn *c = nullptr;
    explicit Conexao(const QString &conninfo) { c = PQconnectdb(conninfo.toUtf8().constData()); }
    ~Conexao() { PQfinish(c); }
    // Gives each row as its fields joined by "|", with null as an empty text. A failed query gives
    // one line starting with "ERRO: ", so a check that lists offending rows turns a broken query
    // into a failure too. Commands without rows give an empty list.
    QStringList linhas(const QString &sql) const
    {
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        QStringList out;
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            for (int i = 0; i < PQntuples(r); ++i) {
                QStringList campos;
                for (int j = 0; j < PQnfields(r); ++j)
                    campos << QString::fromUtf8(PQgetvalue(r, i, j));
                out << campos.join(QLatin1Char('|'));
            }
        } else if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            out << QStringLiteral("ERRO: ") + QString::fromUtf8(PQerrorMessage(c)).trimmed();
        }
        PQclear(r);
        return out;
    }
    QString um(const QString &sql) const
    {
        const QStringList l = linhas(sql);
        return l.isEmpty() ? QString() : l.first();
    }
};

// Tells a refusal the system is meant to give from an error that merely reached the user. Fixed
// texts are compared whole, those that carry names only by their beginning.
bool mensagemConhecida(const QString &m)
{
    static const QStringList exatas {
        QStringLiteral("Não é possível alterar os dados, a cotação está encerrada!"),
        QString::fromUtf8(kApurando),
        TextosVencedor::ApuradoPorOutroUsuario(),
        TextosVencedor::CanceladoPorOutroUsuario(),
        TextosEncerramento::EncerradaPorOutroUsuario(),
        TextosEncerramento::DesfeitaPorOutroUsuario(),
        TextosEncerramento::DigitarValores(),
    };
    if (exatas.contains(m))
        return true;
    // The text is built with X as the name and cut just before it, which leaves the constant
    // beginning, such as "Os participantes (". This works as long as no capital X comes earlier in
    // the text.
    const QString abertos = TextosVencedor::ParticipantesAbertos({QStringLiteral("X")});
    const QString semValor = TextosVencedor::MaterialSemValor(QStringLiteral("X"));
    return m.startsWith(abertos.left(abertos.indexOf(QLatin1Char('X'))))
        || m.startsWith(semValor.left(semValor.indexOf(QLatin1Char('X'))));
}

} // namespace

// Builds the starting point only as text. Request numbers derive from the process: process 91 gets
// requests 911 to 914, one per material.
QString SqlCenario(const Cenario &c)
{
    QString sql = QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'CONCORRENCIA', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
        " values (%1, 2000, %1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, codigo_unidade_medida, quantidade, aprovado, ano_processo, numero_processo)"
        " select 2000, %1 * 10 + k, 1, date_trunc('day', korva.sysdate()), m, 'KG', 10, 'S', 2000, %1"
        "   from unnest(array[1001, 1002, 1003, 1004]) with ordinality x(m, k);")
                      .arg(c.processo);
    // The position also forms the row's key: in process 91 the suppliers get 9101 to 9106. All
    // start open, with encerrada at 0, which the parent's tally of closings takes as its zero
    // point. The items are generated by the call after each supplier's row exists.
    int ordem = 0;
    for (qint64 f : kIniciais) {
        ++ordem;
        sql += QStringLiteral(
            "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
            " codigo_fornecedor, ordem, codigo_moeda, prazo_entrega, id_condicao_pagamento_compra, valor_frete,"
            " desconto, acrescimo, valor_total, encerrada)"
            " values (%1 * 100 + %2, %1, %3, %2, 1, 10, null, 0, 0, 0, 0, 0);"
            "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(%1, 'F', %1 * 100 + %2);")
                   .arg(c.processo)
                   .arg(ordem)
                   .arg(f);
    }
    return sql;
}

// Runs in the child process. The list must start at the connection text, so the "--sessao" switch
// that Executa puts first has to be removed before the call. The result is 2 for missing arguments
// and otherwise 0, even after an exception, which is reported as a line instead.
int ExecutaSessao(const QStringList &a)
{
    // conninfo, index, actions, seed, process
    if (a.size() < 5)
        return 2;
    QElapsedTimer relogio;
    relogio.start();
    TDatabase db;
    // The queries of the session find their connection by this name, so it has to equal the one
    // set in fornecedores().
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.Params = QStringList {QStringLiteral("CONNINFO=") + a[0]};
    int acoes = 0;
    int deadlocks = 0;
    try {
        db.Open();
        db.Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
        Sessao s(a[1].toInt(), a[3].toUInt(), a[4].toLongLong());
        acoes = a[2].toInt();
        s.executa(acoes);
        deadlocks = s.deadlocks;
    } catch (const std::exception &e) {
        // The four tabs after ERRO leave three fields empty and put the message in the sixth,
        // where linha() would put it.
        QTextStream(stdout) << "X\tERRO\t\t\t\t" << umaLinha(QString::fromUtf8(e.what())) << '\n';
    }
    // Written after a caught exception as well, since it marks that the child came to its end. The
    // final tab yields the sixth field the parent insists on.
    QTextStream(stdout) << "F\tFIM\t" << acoes << '\t' << deadlocks << '\t' << relogio.elapsed() << "\t\n";
    db.Close();
    return 0;
}

// Starts all children before waiting for any, so that their actions overlap. The tables are
// compared only after each child has ended or been killed, because a running session would change
// them during the checks.
Resultado Executa(const Cenario &c, const QString &programa, int limiteMs)
{
    Resultado r;
    QElapsedTimer relogio;
    relogio.start();
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int i = 0; i < c.sessoes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(programa);
        p->setArguments({QStringLiteral("--sessao"), c.conninfo, QString::number(i), QString::number(c.acoes),
            QString::number(c.semente), QString::number(c.processo)});
        p->start();
        filhos.push_back(std::move(p));
    }
    QStringList linhas;
    for (size_t i = 0; i < filhos.size(); ++i) {
        QProcess &p = *filhos[i];
        // The limit is shared by all sessions, counted from the start. Each one still gets at
        // least a second: with a limit of 60000 and 59800 ms gone, the wait is 1000 and not 200.
        const qint64 resta = qMax<qint64>(1000, limiteMs - relogio.elapsed());
        if (!p.waitForFinished(int(resta))) {
            r.falhas << QStringLiteral("session %1 still running after %2 ms (a wait nobody resolved)")
                            .arg(i)
                            .arg(relogio.elapsed());
            // The output of a killed session is not read. It counts as not finished, and prices it
            // had stored can appear again below as written by nobody.
            p.kill();
            p.waitForFinished(5000);
            continue;
        }
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            r.falhas << QStringLiteral("session %1 ended with code %2: %3")
                            .arg(i)
                            .arg(p.exitCode())
                            .arg(QString::fromUtf8(p.readAllStandardError()).left(500));
        // The closing line is the proof that the child went through to the end, which the exit
        // code alone does not show.
        if (!saida.contains(QLatin1String("F\tFIM\t")))
            r.falhas << QStringLiteral("session %1 did not finish its actions").arg(i);
        else
            ++r.sessoesConcluidas;
        linhas << saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    r.milissegundos = relogio.elapsed();

    // what the sessions saw
    QSet<QString> gravados;           // "fornecedor|material|centavos"
    QHash<QString, int> encerramento; // fornecedor -> closings - reopenings done
    for (const QString &l : linhas) {
        // Empty parts are kept in the split, otherwise the fields after a blank one would move up.
        const QStringList f = l.split(QLatin1Char('\t'));
        if (f.size() < 6) {
            r.falhas << QStringLiteral("unreadable line: ") + l;
            continue;
        }
        const QString &tipo = f[0], &situacao = f[1];
        // Handled first because its status is neither OK, ERRO nor RECUSA and its fields hold
        // numbers of the whole session.
        if (tipo == QLatin1String("F")) {
            r.acoes += f[2].toInt();
            r.deadlocks += f[3].toInt();
            continue;
        }
        if (situacao == QLatin1String("ERRO")) {
            r.falhas << QStringLiteral("unexpected failure: ") + l;
            continue;
        }
        if (situacao == QLatin1String("RECUSA")) {
            // Refusals are normal under concurrency and are only counted. What fails the run is a
            // refusal whose text the system does not know.
            ++r.recusas;
            if (!mensagemConhecida(f[5]))
                r.falhas << QStringLiteral("refused without one of the system's messages: ") + l;
            continue;
        }
        if (tipo == QLatin1String("P")) {
            ++r.precosGravados;
            // The key has the same form as a row from Conexao::linhas, so both sides can be
            // compared as plain text.
            gravados.insert(f[2] + QLatin1Char('|') + f[3] + QLatin1Char('|') + f[4]);
        } else if (tipo == QLatin1String("C")) {
            ++r.encerramentos;
            // Only changes that were carried out get here, so the sum is the state the supplier
            // should be left in.
            encerramento[f[2]] += f[3] == QLatin1String("1") ? 1 : -1;
        } else if (tipo == QLatin1String("W")) {
            ++r.apuracoes;
        } else if (tipo == QLatin1String("L")) {
            ++r.cancelamentos;
        } else if (tipo == QLatin1String("A")) {
            ++r.inclusoes;
        }
    }

    // what the database holds
    Conexao db(c.conninfo);
    const QString cot = QString::number(c.processo);
    const QString doLog = QStringLiteral(
        "from korva_mat.cotacao_compra_material_log l join korva_mat.cotacao_compra_fornecedor f"
        " using (id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1 and l.nome_campo = 'VALOR_UNITARIO'")
                              .arg(cot);
    // The log is used because the item keeps only its last price, while earlier ones must be found
    // as well. Multiplying by 100 brings '3000.07' back to the 300007 the session reported.
    const QStringList log = db.linhas(QStringLiteral("select l.id_cotacao_compra_fornecedor, l.codigo_material,"
                                                     " (l.valor_atual::numeric * 100)::bigint ")
        + doLog);
    const QSet<QString> noLog(log.begin(), log.end());
    // A session was told its price was written, yet the log has no trace of it.
    for (const QString &g : gravados)
        if (!noLog.contains(g)) {
            ++r.perdidas;
            r.falhas << QStringLiteral("price written and lost (supplier|material|cents): ") + g;
        }
    // The opposite case: a price is in the log although no session reported it as done, for
    // instance after a refusal that should have left nothing behind.
    for (const QString &g : noLog)
        if (!gravados.contains(g)) {
            ++r.fantasmas;
            r.falhas << QStringLiteral("price stored that no session saw written: ") + g;
        }
    // each item holds the last price written to it, and its total is that price's
    const QStringList itens = db.linhas(QStringLiteral(
        "select m.id_cotacao_compra_fornecedor, m.codigo_material, m.valor_unitario, m.valor_total,"
        "       (select l.valor_atual from korva_mat.cotacao_compra_material_log l"
        "         where l.id_cotacao_compra_material = m.id_cotacao_compra_material and l.nome_campo = 'VALOR_UNITARIO'"
        "         order by l.id_cotacao_compra_material_log desc limit 1)"
        "  from korva_mat.cotacao_compra_material m join korva_mat.cotacao_compra_fornecedor f"
        " using (id_cotacao_compra_fornecedor)"
        " where f.id_cotacao_compra = %1"
        "   and exists (select 1 from korva_mat.cotacao_compra_material_log l"
        "                where l.id_cotacao_compra_material = m.id_cotacao_compra_material)"
        "   and (m.valor_unitario <> (select l.valor_atual::numeric from korva_mat.cotacao_compra_material_log l"
        "         where l.id_cotacao_compra_material = m.id_cotacao_compra_material and l.nome_campo = 'VALOR_UNITARIO'"
        "         order by l.id_cotacao_compra_material_log desc limit 1)"
        "        or m.valor_total <> korva_mat_pkg_cotacao_compra_material.valor_total_item(m.quantidade_compra,"
        "             m.valor_unitario, m.tipo_imposto, m.valor_imposto, m.percentual_icms, m.valor_icms_st,"
        "             m.valor_desconto, m.valor_acrescimo))")
                                            .arg(cot));
    // The query returns only items that differ, so an empty list means they all agree.
    for (const QString &i : itens)
        r.falhas << QStringLiteral("item not as last written (supplier|material|price|total|last written): ") + i;
    // each supplier's total is a fresh computation from its items
    const QStringList totais = db.linhas(QStringLiteral(
        "select f.id_cotacao_compra_fornecedor, f.valor_total, x.total"
        "  from korva_mat.cotacao_compra_fornecedor f"
        " cross join lateral (select coalesce(sum(m.valor_total), 0) as itens from korva_mat.cotacao_compra_material m"
        "                      where m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor) i"
        " cross join lateral (select coalesce(f.valor_frete, 0) + i.itens"
        "   + case when coalesce(f.acrescimo, 0) = 0 then 0 when coalesce(f.tipo_acrescimo, 'P') = 'P'"
        "          then f.acrescimo / 100 * i.itens else f.acrescimo end"
        "   - case when coalesce(f.desconto, 0) = 0 then 0 when coalesce(f.tipo_desconto, 'P') = 'P'"
        "          then f.desconto / 100 * i.itens else f.desconto end as total) x"
        " where f.id_cotacao_compra = %1 and f.valor_total is distinct from x.total")
                                             .arg(cot));
    // The expected total is freight plus items plus surcharge minus discount, the last two as
    // percentages unless their type says otherwise. Items of 200, freight of 10 and a surcharge of
    // 5 percent give 220. A null stored total is reported too, because the comparison is "is
    // distinct from".
    for (const QString &t : totais)
        r.falhas << QStringLiteral("supplier total not a fresh computation (supplier|stored|computed): ") + t;
    // positions 1..N, each supplier once
    const QString posicoes =
        db.um(QStringLiteral("select count(*) = count(distinct ordem) and min(ordem) = 1"
                             " and max(ordem) = count(*)"
                             " and count(distinct codigo_fornecedor) = count(*)"
                             " from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = %1")
                  .arg(cot));
    // libpq returns a true boolean as "t". Positions 1, 2 and 4 fail because the highest is 4 with
    // only three rows, and two suppliers added at the same position fail on the distinct count.
    if (posicoes != QLatin1String("t"))
        r.falhas << QStringLiteral("supplier positions are not 1..N, each supplier once: ")
                + db.linhas(QStringLiteral("select codigo_fornecedor, ordem from korva_mat.cotacao_compra_fornecedor"
                                           " where id_cotacao_compra = %1 order by ordem")
                                .arg(cot))
                      .join(QLatin1Char(' '));
    // each supplier closed or open as its successful changes left it
    for (const QString &l : db.linhas(QStringLiteral("select id_cotacao_compra_fornecedor, encerrada"
                                                     " from korva_mat.cotacao_compra_fornecedor"
                                                     " where id_cotacao_compra = %1")
                                          .arg(cot))) {
        const QStringList f = l.split(QLatin1Char('|'));
        // A supplier nobody changed is missing from the tally and gives 0, which means open. A sum
        // of 2 or -1 can match no stored state and shows that two sessions were both told they had
        // made the same change.
        const int esperado = encerramento.value(f[0]);
        if (esperado != f[1].toInt())
            r.falhas << QStringLiteral("supplier %1 is %2 after %3 closings more than reopenings")
                            .arg(f[0], f[1])
                            .arg(esperado);
    }
    // recorded winners are a fresh computation's
    const QString vencedores = QStringLiteral(
        "select string_agg(m.id_cotacao_compra_material::text, ',' order by m.id_cotacao_compra_material)"
        "  from korva_mat.cotacao_compra_material m join korva_mat.cotacao_compra_fornecedor f"
        " using (id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1 and m.vencedor = 1")
                                   .arg(cot);
    // With no winners recorded the aggregate is null and arrives as an empty text, so there is
    // nothing to compare.
    const QString antes = db.um(vencedores);
    if (!antes.isEmpty()) {
        // The new computation runs in a transaction on this one connection, where its result can
        // be read, and is rolled back so that the sessions' final state stays in place. It uses
        // the same 'N' as the sessions, or the two could differ for another reason.
        db.linhas(QStringLiteral("begin"));
        db.linhas(
            QStringLiteral("call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, korva.sysdate(), 'N')").arg(cot));
        const QString depois = db.um(vencedores);
        db.linhas(QStringLiteral("rollback"));
        // A difference means that prices or suppliers changed after the winners were recorded
        // without the winners being cleared.
        if (depois != antes)
            r.falhas << QStringLiteral("recorded winners %1, a fresh computation gives %2").arg(antes, depois);
    }
    // Catches sessions that timed out as well as those without a closing line, in addition to the
    // failure already noted for each.
    if (r.sessoesConcluidas != c.sessoes)
        r.falhas << QStringLiteral("%1 of %2 sessions finished").arg(r.sessoesConcluidas).arg(c.sessoes);
    return r;
}

} // namespace concurrency
