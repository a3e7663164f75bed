// The server session cut in the middle of the program's work: while a transaction is open,
// between two statements outside one, while the server refuses new sessions, in the middle
// of a price saved in the workspace, of the order generation of "&Fechar Compra" and of the
// filter's trial run. Nothing half-written stays, the user is told in plain words, the
// program goes on, and the next action resets the connection (and says so) or says that
// the connection is lost.

#include "CutConnection.h"
#include "ProcessListFixture.h"
#include "PurchasingFixture.h"

#include "framework/ExceptionHandler.h"
#include "framework/U_Erro.h"
#include "framework/search/C_FiltroGlobal.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace korva;

namespace {

const QString Perdida =
    QStringLiteral("A conexão com o banco de dados foi perdida. Feche o programa e entre novamente.");
const QString Restabelecida =
    QStringLiteral("A conexão com o banco de dados foi restabelecida. A operação interrompida pela queda da conexão "
                   "não foi concluída: confira os dados e repita-a.");

constexpr int Base = PurchasingFixture::Base;
const int Processo = Base + 1;
const int Linha1 = Base + 102; // supplier 102 at position 1
const int Linha2 = Base + 104; // supplier 104 at position 2

// Process Base + 1 with flour (1001) and sugar (1003); suppliers 102 and 104 (no supply
// contract for these materials), both open: 102 quotes flour 10 x 10 and sugar 10 x 6,
// 104 flour 10 x 9.
QString cotacao()
{
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'QUEDA', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900011, 1, date_trunc('day', korva.sysdate()), 1001, 10, 'S', 2000, %1),"
        "        (2000, 900013, 1, date_trunc('day', korva.sysdate()), 1003, 10, 'S', 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada, prazo_entrega, id_condicao_pagamento_compra)"
        " select %2 + f, %1, f, (f - 100) / 2, 1, 0, 10, 3 from (values (102), (104)) v(f);"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
        " values (%2 + 102, 1001, 'KG', 10, 10, 10, 100), (%2 + 102, 1003, 'KG', 10, 10, 6, 60),"
        "        (%2 + 104, 1001, 'KG', 10, 10, 9, 90), (%2 + 104, 1003, 'KG', 10, 10, 0, 0);"
        "update korva_mat.cotacao_compra_fornecedor f set valor_total = (select sum(m.valor_total)"
        "  from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = "
        "f.id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1;")
        .arg(Processo)
        .arg(Base);
}

QString fechaEApura()
{
    return QStringLiteral(
        "update korva_mat.cotacao_compra_fornecedor set encerrada = 1 where id_cotacao_compra = %1;"
        "call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, date_trunc('day', korva.sysdate()), 'N');")
        .arg(Processo);
}

// The flour row of a supplier line as "unit price/total".
QString farinha(const PurchasingFixture &f, int linha)
{
    return f.tdb.scalar(QStringLiteral("select trim_scale(valor_unitario) || '/' || trim_scale(valor_total)"
                                       "  from korva_mat.cotacao_compra_material"
                                       " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                            .arg(linha));
}

QStringList ordens(const PurchasingFixture &f)
{
    return f.tdb.rows(
        QStringLiteral("select codigo_fornecedor || ':' || numero_ordem_compra from korva_mat.ordem_compra"
                       " where ano_processo = 2000 and numero_processo = %1 order by 1")
            .arg(Processo));
}

// The message of the exception fn throws; empty when it throws none.
QString falha(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        const QString m = ExceptionMessage(std::current_exception());
        return m.isEmpty() ? QStringLiteral("(sem texto)") : m;
    }
    return {};
}

// The fixture prepares its session by hand (company 1); a reset session is prepared the
// same way, as the module's own connection is by its AfterConnect.
void sessaoComoAntes(PurchasingFixture &f)
{
    f.db->AfterReset = [](TDatabase *d) {
        d->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
    };
}

int pidDe(TDatabase *db)
{
    return PQbackendPID(db->Handle());
}

// The error window installed as the module installs it; what it showed is kept.
struct JanelaDeErro
{
    TF_Erro erro;
    QStringList mostradas;
    JanelaDeErro()
    {
        F_Erro = &erro;
        InstallErrorHandler();
    }
    ~JanelaDeErro()
    {
        F_Erro = nullptr;
        SetExceptionHandler({});
    }
    // For a modal hook: true when d was the error window (its text is kept).
    bool registra(QDialog *d)
    {
        if (d != &erro)
            return false;
        mostradas << erro.Memo1->toPlainText();
        return true;
    }
};

// A plain connection "Data_Base" whose session gets a company at every connection.
struct Conexao
{
    std::unique_ptr<TDatabase> db = std::make_unique<TDatabase>();
    int preparos = 0;
    explicit Conexao(const TestDatabase &tdb)
    {
        db->SetDatabaseName(QStringLiteral("Data_Base"));
        db->Params = QStringList {QStringLiteral("CONNINFO=") + tdb.conninfo()};
        db->AfterConnect = [this](TDatabase *d) {
            ++preparos;
            d->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(7)"));
        };
        db->Open();
    }
    QString empresa() const
    {
        TQuery q;
        q.SetDatabase(db.get());
        q.SQL.Add(QStringLiteral("select korva_pkg_korva.get_empresa()::text e"));
        q.Open();
        return q.Fields(0)->AsString();
    }
};

struct Avisos
{
    int n = 0;
    Avisos()
    {
        SetReconnectNotifier([this](TDatabase *) { ++n; });
    }
    ~Avisos() { SetReconnectNotifier({}); }
};

} // namespace

class TstReliabilityFaults : public QObject
{
    Q_OBJECT
private slots:
    void transactionCutIsNeverReplayed_data();
    void transactionCutIsNeverReplayed();
    void cutOutsideTransactionResetsOnNextStatement();
    void serverRefusingSessionsSaidPlainly();
    void cutWhileSavingPrice_data();
    void cutWhileSavingPrice();
    void cutWhileGeneratingOrders();
    void cutDuringFilterTrialRun();
};

void TstReliabilityFaults::transactionCutIsNeverReplayed_data()
{
    QTest::addColumn<bool>("comCommit");
    QTest::newRow("ended by rollback") << false;
    QTest::newRow("ended by commit, which fails") << true;
}

void TstReliabilityFaults::transactionCutIsNeverReplayed()
{
    QFETCH(bool, comCommit);
    TestDatabase tdb;
    QVERIFY(tdb.exec(QStringLiteral("create table public.rl_nota (id int primary key, texto text)")));
    Conexao c(tdb);
    Avisos avisos;
    TDatabase *db = c.db.get();
    QCOMPARE(db->Execute(QStringLiteral("insert into public.rl_nota values (1, 'antes')")), 1);
    db->StartTransaction();
    QCOMPARE(db->Execute(QStringLiteral("insert into public.rl_nota values (2, 'na transacao')")), 1);
    const int pid = pidDe(db);
    QVERIFY(cortes::Corta(tdb, pid));

    // The statement that meets the loss fails with the server's words.
    const QString primeira = falha([&] { db->Execute(QStringLiteral("insert into public.rl_nota values (3, 'x')")); });
    QVERIFY2(primeira.contains(QLatin1String("terminating connection")) || primeira.contains(QLatin1String("closed")),
        qPrintable(primeira));
    QVERIFY(db->ConnectionBroken());
    QVERIFY(db->TransactionLost());
    QVERIFY(db->InTransaction());
    // Until the program ends the transaction nothing is reset and nothing is sent again.
    for (int i = 0; i < 2; ++i) {
        const QString m = falha([&] { db->Execute(QStringLiteral("select 1")); });
        QVERIFY2(m.contains(QLatin1String("inside a transaction, which the server undid")), qPrintable(m));
    }
    QVERIFY2(falha([&] { db->Reconnect(); }).contains(QLatin1String("nothing of it was saved")), "reset refused");
    QVERIFY2(falha([&] { db->StartTransaction(); }).contains(QLatin1String("nothing of it was saved")),
        "no new transaction");
    QCOMPARE(avisos.n, 0);
    QCOMPARE(db->Reconnections(), 0);
    if (comCommit) {
        const QString m = falha([&] { db->Commit(); });
        QVERIFY2(m.contains(QLatin1String("nothing of it was saved")), qPrintable(m));
    } else {
        QCOMPARE(falha([&] { db->Rollback(); }), QString());
    }
    QVERIFY(!db->InTransaction());
    QVERIFY(!db->TransactionLost());
    // The lost-connection texts read as such to the user.
    QCOMPARE(tdb.scalar(QStringLiteral("select korva_pkg_erro.mensagem_erro($t$%1$t$)").arg(primeira)), Perdida);
    QCOMPARE(tdb.scalar(
                 QStringLiteral("select korva_pkg_erro.mensagem_erro($t$no connection to the server: the connection to "
                                "database 'Data_Base' was lost inside a transaction, which the server undid; nothing "
                                "of it was saved$t$)")),
        Perdida);

    // The next statement resets the connection, prepares the new session and is told.
    QCOMPARE(db->Execute(QStringLiteral("insert into public.rl_nota values (4, 'depois')")), 1);
    QCOMPARE(avisos.n, 1);
    QCOMPARE(db->Reconnections(), 1);
    QCOMPARE(c.preparos, 2);
    QVERIFY(pidDe(db) != pid);
    QCOMPARE(c.empresa(), QStringLiteral("7"));
    QCOMPARE(tdb.rows(QStringLiteral("select id || ':' || texto from public.rl_nota order by id")),
        (QStringList {QStringLiteral("1:antes"), QStringLiteral("4:depois")}));
    // A transaction on the new session works as any other.
    db->StartTransaction();
    db->Execute(QStringLiteral("insert into public.rl_nota values (5, 'nova')"));
    db->Commit();
    QCOMPARE(tdb.scalar(QStringLiteral("select count(*) from public.rl_nota")), QStringLiteral("3"));
    QCOMPARE(avisos.n, 1);
}

void TstReliabilityFaults::cutOutsideTransactionResetsOnNextStatement()
{
    TestDatabase tdb;
    QVERIFY(tdb.exec(QStringLiteral("create table public.rl_nota (id int primary key, texto text)")));
    Conexao c(tdb);
    Avisos avisos;
    TDatabase *db = c.db.get();
    TQuery lista;
    lista.SetDatabase(db);
    lista.SQL.Add(QStringLiteral("select id, texto from public.rl_nota order by id"));
    QCOMPARE(db->Execute(QStringLiteral("insert into public.rl_nota values (1, 'um')")), 1);
    lista.Open();
    QCOMPARE(lista.RecordCount(), 1);

    const int pid = pidDe(db);
    QVERIFY(cortes::Corta(tdb, pid));
    // The first statement after the cut meets the loss: it is not sent again (it might
    // have been carried out), so the insert fails and is not there.
    QVERIFY(!falha([&] { db->Execute(QStringLiteral("insert into public.rl_nota values (2, 'dois')")); }).isEmpty());
    QVERIFY(db->ConnectionBroken());
    QVERIFY(!db->TransactionLost());
    QCOMPARE(tdb.scalar(QStringLiteral("select count(*) from public.rl_nota")), QStringLiteral("1"));
    // What the program read stays readable.
    QVERIFY(lista.Active());
    QCOMPARE(lista.FieldByName(QStringLiteral("texto"))->AsString(), QStringLiteral("um"));

    // The next action (a dataset reopened) resets the connection.
    lista.Close();
    lista.Open();
    QCOMPARE(lista.RecordCount(), 1);
    QCOMPARE(avisos.n, 1);
    QCOMPARE(c.preparos, 2);
    QCOMPARE(c.empresa(), QStringLiteral("7"));
    QVERIFY(pidDe(db) != pid);

    // A second cut: reset again; the counts go on.
    QVERIFY(cortes::Corta(tdb, pidDe(db)));
    QVERIFY(!falha([&] { c.empresa(); }).isEmpty());
    QCOMPARE(c.empresa(), QStringLiteral("7"));
    QCOMPARE(avisos.n, 2);
    QCOMPARE(db->Reconnections(), 2);
}

void TstReliabilityFaults::serverRefusingSessionsSaidPlainly()
{
    TestDatabase tdb;
    Conexao c(tdb);
    TDatabase *db = c.db.get();
    QStringList caixas;
    SetMessageResponder([&](MsgKind, const QString &t, MsgButtons) {
        caixas << t;
        return MsgAnswer::Ok;
    });
    RouteDataErrors(); // the module's notice of a reset connection
    JanelaDeErro janela;
    SetModalHook([&](QDialog *d) {
        janela.registra(d);
        return int(QDialog::Accepted);
    });
    auto acao = [&] {
        return RunGuarded([&] { c.empresa(); });
    };

    QVERIFY(cortes::Corta(tdb, pidDe(db)));
    QVERIFY(cortes::Administra(tdb, QStringLiteral("alter database \"%1\" allow_connections false").arg(tdb.name())));
    // The action that meets the loss: the window, translated on a connection of its own...
    // which the server refuses too: the user still reads a plain sentence, and the
    // program goes on.
    QVERIFY(!acao());
    QVERIFY(janela.mostradas.isEmpty());
    QCOMPARE(caixas.size(), 1);
    QVERIFY2(caixas.at(0).startsWith(QStringLiteral("A conexão com o banco de dados foi perdida e não pôde ser "
                                                    "restabelecida.")),
        qPrintable(caixas.at(0)));
    // The next action tries to reset, cannot, and says so plainly.
    caixas.clear();
    QVERIFY(!acao());
    QCOMPARE(caixas.size(), 1);
    QVERIFY2(caixas.at(0).startsWith(QStringLiteral("A conexão com o banco de dados foi perdida e não pôde ser "
                                                    "restabelecida.")),
        qPrintable(caixas.at(0)));
    QVERIFY2(caixas.at(0).contains(QLatin1String("could not be re-established")), qPrintable(caixas.at(0)));
    QCOMPARE(db->Reconnections(), 0);

    // The server accepts sessions again: the next action resets and tells the user.
    QVERIFY(cortes::Administra(tdb, QStringLiteral("alter database \"%1\" allow_connections true").arg(tdb.name())));
    caixas.clear();
    QVERIFY(acao());
    QCOMPARE(caixas, QStringList {Restabelecida});
    QCOMPARE(db->Reconnections(), 1);
    QCOMPARE(c.empresa(), QStringLiteral("7"));
    QVERIFY(janela.mostradas.isEmpty());
    SetModalHook({});
    SetMessageResponder({});
    SetDataErrorHandler({});
    SetReconnectNotifier({});
}

void TstReliabilityFaults::cutWhileSavingPrice_data()
{
    QTest::addColumn<bool>("saiDaGrade");
    QTest::newRow("saved by the workspace") << false;
    QTest::newRow("saved by leaving the grid") << true;
}

void TstReliabilityFaults::cutWhileSavingPrice()
{
    QFETCH(bool, saiDaGrade);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    sessaoComoAntes(f);
    JanelaDeErro janela;
    bool cortou = false;
    ComWorkspaceDaLista(
        Processo,
        [&](TF_CotacaoCompraDetalhe *w) {
            QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 1001.0));
            const int pid = pidDe(f.db.get());
            f.messages.clear();
            // The buyer has changed supplier 2's brand in this row as well (its price
            // stays): the save writes both suppliers' items.
            w->Q_Material->Edit();
            w->Q_Material->FieldByName(QStringLiteral("marca_2"))->SetAsString(QStringLiteral("MARCA B"));
            {
                // Supplier 2's flour row is held by another session: the save writes
                // supplier 1's row, then waits for supplier 2's, and is cut there.
                cortes::Bloqueio bloqueio(f.tdb,
                    QStringLiteral("select 1 from korva_mat.cotacao_compra_material"
                                   " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001 for update")
                        .arg(Linha2));
                QVERIFY(bloqueio.ok());
                cortes::CorteNaEspera corte(f.tdb, pid);
                DigitaNaGrade(w, 1, QStringLiteral("VALOR_UNITARIO"), QStringLiteral("8,5"));
                if (saiDaGrade) {
                    // the buyer moves on to supplier 2's grid: leaving the row saves it
                    auto *outra = qobject_cast<QWidget *>(w->BuscaComponenteFornecedor(QStringLiteral("cxGridFor_2")));
                    QVERIFY(outra);
                    outra->setFocus();
                    QApplication::processEvents();
                } else {
                    RunGuarded([&] { w->AtualizaDadosMateriais(); });
                }
                cortou = corte.cortou();
            }
            QVERIFY(cortou);
            QCOMPARE(janela.mostradas, QStringList {Perdida});
            // Nothing half-written: supplier 1's row, written before the wait, is undone.
            QCOMPARE(farinha(f, Linha1), QStringLiteral("10/100"));
            QCOMPARE(farinha(f, Linha2), QStringLiteral("9/90"));
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
            QVERIFY(!f.db->InTransaction());

            // The row stays as the buyer left it, to be saved again.
            QCOMPARE(w->Q_Material->State(), dsEdit);
            QCOMPARE(w->Q_Material->FieldByName(QStringLiteral("valor_unitario_1"))->AsDecimal(),
                DecimalExato::DeTexto(QStringLiteral("8.5")));
            // The buyer saves again: the connection is reset, the buyer told, the row saved.
            janela.mostradas.clear();
            QVERIFY(RunGuarded([&] { w->AtualizaDadosMateriais(); }));
            QCOMPARE(f.messages, QStringList {Restabelecida});
            QVERIFY(janela.mostradas.isEmpty());
            QCOMPARE(f.db->Reconnections(), 1);
            QCOMPARE(farinha(f, Linha1), QStringLiteral("8.5/85"));
            QCOMPARE(farinha(f, Linha2), QStringLiteral("9/90"));
            // What the screen shows is what the server holds.
            w->B_LocalizaClick();
            QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 1001.0));
            QCOMPARE(w->Q_Material->FieldByName(QStringLiteral("valor_unitario_1"))->AsDecimal(),
                DecimalExato::DeTexto(QStringLiteral("8.5")));
        },
        [&](QDialog *d) { QVERIFY(janela.registra(d)); });
    QVERIFY(cortou);
}

void TstReliabilityFaults::cutWhileGeneratingOrders()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao() + fechaEApura()));
    sessaoComoAntes(f);
    const QString vencedores = f.tdb.scalar(
        QStringLiteral("select count(distinct f.codigo_fornecedor) from korva_mat.cotacao_compra_fornecedor f"
                       "  join korva_mat.cotacao_compra_material m using (id_cotacao_compra_fornecedor)"
                       " where f.id_cotacao_compra = %1 and m.vencedor = 1")
            .arg(Processo));
    QVERIFY(vencedores.toInt() >= 1);
    const QString situacao = f.tdb.scalar(
        QStringLiteral("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2000, %1)").arg(Processo));
    JanelaDeErro janela;
    int fechamentos = 0;
    bool cortou = false;
    ComWorkspaceDaLista(
        Processo,
        [&](TF_CotacaoCompraDetalhe *w) {
            QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Fechar Compra"));
            const int pid = pidDe(f.db.get());
            {
                // Orders are written, then their items wait for the other session's lock.
                cortes::Bloqueio bloqueio(f.tdb, QStringLiteral("lock table korva_mat.item_compra in share mode"));
                QVERIFY(bloqueio.ok());
                cortes::CorteNaEspera corte(f.tdb, pid);
                QTest::mouseClick(w->b_FecharCotacao, Qt::LeftButton);
                QApplication::processEvents();
                cortou = corte.cortou();
            }
            QVERIFY(cortou);
            QVERIFY2(janela.mostradas == QStringList {Perdida},
                qPrintable(janela.mostradas.join('|') + QStringLiteral(" // ") + f.messages.join('|')));
            QCOMPARE(fechamentos, 0);
            // Nothing half-written: no order, no item, the process as it was.
            QCOMPARE(ordens(f), QStringList());
            QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.item_compra i"
                                                 " join korva_mat.ordem_compra o using (ano_ordem_compra,"
                                                 " numero_ordem_compra) where o.numero_processo = %1")
                                      .arg(Processo)),
                QStringLiteral("0"));
            QCOMPARE(
                f.tdb.scalar(QStringLiteral("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2000, %1)")
                                 .arg(Processo)),
                situacao);
            QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Fechar Compra"));
            QVERIFY(!f.db->InTransaction());

            // The buyer closes again: reset, told, and the orders are generated once.
            // The matrix is read again after the rollback: that reading already finds the
            // connection reset, and the buyer is told once.
            QCOMPARE(f.messages.count(Restabelecida), 1);
            QCOMPARE(f.db->Reconnections(), 1);

            // The buyer closes again: the orders are generated once.
            janela.mostradas.clear();
            f.messages.clear();
            QTest::mouseClick(w->b_FecharCotacao, Qt::LeftButton);
            QApplication::processEvents();
            QVERIFY(janela.mostradas.isEmpty());
            QVERIFY2(!f.messages.contains(Restabelecida), qPrintable(f.messages.join('|')));
            QCOMPARE(f.db->Reconnections(), 1);
            QCOMPARE(QString::number(ordens(f).size()), vencedores);
            QCOMPARE(fechamentos, 1);
            QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Reabrir Compra"));
            QCOMPARE(
                f.tdb.scalar(QStringLiteral("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2000, %1)")
                                 .arg(Processo)),
                QStringLiteral("2"));
        },
        [&](QDialog *d) {
            if (!janela.registra(d))
                ++fechamentos; // the closing dialog
        });
    QVERIFY(cortou);
    QVERIFY(!f.db->InTransaction());
}

void TstReliabilityFaults::cutDuringFilterTrialRun()
{
    TestDatabase tdb;
    QVERIFY(tdb.exec(QStringLiteral("create table public.pessoa (codigo numeric primary key, nome varchar(60));"
                                    "insert into public.pessoa values (1, 'ANA'), (2, 'ABEL'), (3, 'BRUNO');")));
    Conexao c(tdb);
    QStringList caixas;
    SetMessageResponder([&](MsgKind, const QString &t, MsgButtons) {
        caixas << t;
        return MsgAnswer::Ok;
    });
    RouteDataErrors();
    TQuery lista;
    lista.SetDatabaseName(QStringLiteral("Data_Base"));
    lista.SQL.Add(QStringLiteral("select codigo, nome from public.pessoa"));
    lista.Open();
    TF_FiltroGlobal filtro;
    filtro.SQL_MAINTABLE = lista.SQL.Text();
    bool cortou = false;
    int tentativas = 0;
    SetModalHook([&](QDialog *d) {
        d->show();
        QApplication::processEvents();
        filtro.MemoWhere->setFocus();
        QTest::keyClicks(filtro.MemoWhere, QStringLiteral("codigo > 1"));
        {
            cortes::Bloqueio bloqueio(tdb, QStringLiteral("lock table public.pessoa in access exclusive mode"));
            cortes::CorteNaEspera corte(tdb, pidDe(c.db.get()));
            filtro.B_OK->click();
            ++tentativas;
            cortou = corte.cortou();
        }
        // The trial run failed: the dialog stays open with the filter's message.
        [&] {
            QVERIFY(cortou);
            QVERIFY(d->isVisible());
            QCOMPARE(d->result(), 0);
            QCOMPARE(caixas.size(), 1);
            QVERIFY2(caixas.at(0).startsWith(QStringLiteral("Erro no filtro!")), qPrintable(caixas.at(0)));
            QVERIFY(!c.db->InTransaction());
        }();
        // OK again: reset, told, and the criterion runs.
        caixas.clear();
        filtro.B_OK->click();
        ++tentativas;
        const int r = d->result();
        d->hide();
        return r;
    });
    const QString resultado = filtro.Filtro(&lista, false);
    SetModalHook({});
    SetMessageResponder({});
    SetDataErrorHandler({});
    SetReconnectNotifier({});
    QVERIFY(cortou);
    QCOMPARE(tentativas, 2);
    QCOMPARE(caixas, QStringList {Restabelecida});
    QVERIFY2(resultado.contains(QLatin1String("codigo > 1")), qPrintable(resultado));
    QCOMPARE(c.db->Reconnections(), 1);
    QCOMPARE(tdb.scalar(QStringLiteral("select count(*) from public.pessoa")), QStringLiteral("3"));
}

QTEST_MAIN(TstReliabilityFaults)
#include "tst_reliability_faults.moc"
