/*
 * Runs winner selection for one quotation: checks that query the database, and two server routines
 * that compute or clear the winners. The checks keep no results between calls; each Confere method
 * turns a database answer into a text of TextosVencedor, and an empty string means there is
 * nothing to report. Apura and Cancela pass their work to EmTransacao, which commits when the work
 * returns and rolls back when it throws. Apura repeats none of the public checks, so a caller that
 * needs them has to run them first.
 */
#include "purchasing/quotation/Winners.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "purchasing/quotation/FieldValues.h"

#include <QCoreApplication>

namespace korva {

namespace purchasing {

namespace TextosVencedor {

namespace {
// Looks the text up in the context TF_CotacaoCompraDetalhe. Qt gives back the source text when it
// finds no translation, so a missing entry still shows a message.
QString tr(const char *texto)
{
    return QCoreApplication::translate("TF_CotacaoCompraDetalhe", texto);
}
} // namespace

QString CanceladoPorOutroUsuario()
{
    return tr("O processo de cancelamento da Apuração do Vencedor já foi feito por outro usuário! Por favor, saia e "
              "entre novamente neste Processo de Compra para Atualizar sua tela! ");
}

QString ApuradoPorOutroUsuario()
{
    return tr("O Vencedor já foi apurado por outro usuário! Por favor, saia e entre novamente neste Processo de "
              "Compra para Atualizar sua tela! ");
}

// The sentence is translated in two halves around the names, and only the names are put in upper
// case: {"Alfa", "Beta"} gives "(ALFA; BETA)" between the halves. An empty list would leave empty
// parentheses, so ConfereParticipantesAbertos calls this only when there are names.
QString ParticipantesAbertos(const QStringList &nomes)
{
    return tr("Os participantes (") + nomes.join(QStringLiteral("; ")).toUpper()
        + tr(") ainda não encerraram a cotação !");
}

QString ConfirmaApuracao()
{
    return tr("Deseja apurar o vencedor deste processo de compra ?");
}

QString MaterialSemValor(const QString &nomeMaterial)
{
    return tr("ATENÇÃO: Não foi digitado valor em nenhuma cotação para o material ") + nomeMaterial
        + QStringLiteral(".");
}

// The number replaces %1 after the translation is looked up, so a translated text has to keep the
// %1 marker.
QString MinimoParticipantes(int quantidade)
{
    return tr("ATENÇÃO. De acordo com o valor das cotações deste processo será necessário haver %1 fornecedores "
              "participantes. Por favor, adicione mais participantes ao processo para prosseguir")
        .arg(quantidade);
}

QString MaterialSemVencedorBRC(const QString &codigoMaterial, const QString &nomeMaterial)
{
    return tr("ATENÇÃO. Não foi possível obter o Vendedor para o Material (") + codigoMaterial + QStringLiteral("-")
        + nomeMaterial + tr(", não há fornecedor(es) informado(s) com homologação BRC Vigente.");
}

QString ConfirmaCancelamento()
{
    return tr("Deseja cancelar o processo de apuração do vencedor deste processo de compra ?");
}

QString CotacaoEncerrada()
{
    return tr("Não é possível alterar os dados, a cotação está encerrada!");
}

} // namespace TextosVencedor

namespace {

// A query on the logical database with the quotation bound (a key, bound as the
// quotation layer binds its keys: LigaCodigo).
struct Consulta
{
    TQuery q;
    Consulta(const QString &banco, const QString &sql, qint64 idCotacaoCompra)
    {
        // The constructor prepares the query but does not open it, which leaves room for binding
        // further parameters, as MinimoParticipantes does. It binds :id_cotacao_compra
        // unconditionally, so every statement given to Consulta has to contain that parameter.
        q.SetDatabaseName(banco);
        q.SQL.SetText(sql);
        LigaCodigo(q.ParamByName(QStringLiteral("id_cotacao_compra")), idCotacaoCompra);
    }
};

} // namespace

// Only stores the id and the database name; the name is resolved when a query or a transaction
// needs it.
VencedoresCotacao::VencedoresCotacao(qint64 idCotacaoCompra, QString banco)
    : m_id(idCotacaoCompra), m_banco(std::move(banco))
{ }

// The quotation id is on the supplier row, not read from the item, hence the join. One row is
// enough for the answer, so the query stops at the first winner.
bool VencedoresCotacao::ExisteVencedor() const
{
    Consulta c(m_banco,
        QStringLiteral("select /*PRG# 7131*/ 1\n"
                       "  from korva_mat.cotacao_compra_material CM\n"
                       "  join korva_mat.cotacao_compra_fornecedor CF\n"
                       "    on CF.id_cotacao_compra_fornecedor = CM.id_cotacao_compra_fornecedor\n"
                       " where CM.vencedor = 1\n"
                       "   and CF.id_cotacao_compra = :id_cotacao_compra\n"
                       " limit 1"),
        m_id);
    c.q.Open();
    return !c.q.IsEmpty();
}

// Two of the four combinations are conflicts. With obter true, an existing winner means someone
// else computed it; with obter false, no winner means someone else cleared it. The other two agree
// with the button and return an empty string.
QString VencedoresCotacao::ConfereSituacao(bool obter) const
{
    const bool existe = ExisteVencedor();
    if (!existe && !obter)
        return TextosVencedor::CanceladoPorOutroUsuario();
    if (existe && obter)
        return TextosVencedor::ApuradoPorOutroUsuario();
    return QString();
}

QStringList VencedoresCotacao::ParticipantesAbertos() const
{
    Consulta c(m_banco,
        QStringLiteral("select /*PRG# 7131*/ coalesce(F.nome_fantasia, F.razao_social) razao_social_fornecedor\n"
                       "  from korva_mat.cotacao_compra_fornecedor CF\n"
                       "  join korva_mat.fornecedor F on F.codigo_fornecedor = CF.codigo_fornecedor\n"
                       " where CF.id_cotacao_compra = :id_cotacao_compra\n"
                       "   and CF.encerrada = 0\n"
                       " order by CF.ordem"),
        m_id);
    QStringList nomes;
    // Open is the loop's first step, so an empty result ends the loop at once and the list stays
    // empty.
    for (c.q.Open(); !c.q.Eof(); c.q.Next())
        nomes << c.q.Fields(0)->AsString();
    return nomes;
}

QString VencedoresCotacao::ConfereParticipantesAbertos() const
{
    const QStringList nomes = ParticipantesAbertos();
    return nomes.isEmpty() ? QString() : TextosVencedor::ParticipantesAbertos(nomes);
}

// Sums the item totals of a material over all suppliers and keeps the materials whose sum is 0:
// totals of 0 and 0 report the material, 0 and 12.50 do not. Only the first row is read, so
// further materials without a value appear one at a time, as the earlier ones are filled in.
QString VencedoresCotacao::MaterialSemValor() const
{
    Consulta c(m_banco,
        QStringLiteral("select  /*PRG#7131*/ M.codigo_material, A.nome nome_material, sum(M.valor_total) valor_total\n"
                       "  from korva_mat.cotacao_compra_material M\n"
                       "  join korva_mat.cotacao_compra_fornecedor F\n"
                       "    on F.id_cotacao_compra_fornecedor = M.id_cotacao_compra_fornecedor\n"
                       "  join korva_mat.material A on A.codigo_material = M.codigo_material\n"
                       " where F.id_cotacao_compra = :id_cotacao_compra\n"
                       " group by M.codigo_material, A.nome\n"
                       "having sum(m.valor_total)            = 0 \n"
                       " order by A.nome, M.codigo_material"),
        m_id);
    c.q.Open();
    return c.q.IsEmpty() ? QString() : c.q.FieldByName(QStringLiteral("nome_material"))->AsString();
}

QString VencedoresCotacao::ConfereMaterialSemValor() const
{
    const QString nome = MaterialSemValor();
    return nome.isEmpty() ? QString() : TextosVencedor::MaterialSemValor(nome);
}

// Takes the highest supplier total of the quotation, or 0 when there is none, and looks for the
// range that contains it. BETWEEN includes both ends, so with ranges 0 to 1000 and 1000 to 5000 a
// total of 1000 matches both, and the order by VALOR_INICIAL makes the first one count. A null
// parameter id or no matching range returns both numbers as 0, and Falta is then false.
VencedoresCotacao::Minimo VencedoresCotacao::MinimoParticipantes(const QVariant &idParametroMateriais) const
{
    Minimo m;
    if (idParametroMateriais.isNull())
        return m;
    Consulta faixa(m_banco,
        QStringLiteral(" SELECT * FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE PCP WHERE PCP.ID_PARAMETRO_MATERIAIS = "
                       ":id_parametro_materiais \n"
                       " AND  (SELECT CASE WHEN MAX(CCF.VALOR_TOTAL) IS NULL THEN 0 ELSE MAX(CCF.VALOR_TOTAL) END "
                       "VALOR_TOTAL  FROM KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CCF \n"
                       "      WHERE CCF.ID_COTACAO_COMPRA = :id_cotacao_compra) BETWEEN PCP.VALOR_INICIAL AND "
                       "PCP.VALOR_FINAL \n"
                       " ORDER BY PCP.VALOR_INICIAL, PCP.ID_PARAM_COTACAO_PARTICIPANTE"),
        m_id);
    // Consulta bound only the quotation, so this second parameter has to be bound before Open.
    LigaCodigo(faixa.q.ParamByName(QStringLiteral("id_parametro_materiais")), idParametroMateriais.toLongLong());
    faixa.q.Open();
    if (faixa.q.IsEmpty())
        return m;
    m.exigido = faixa.q.FieldByName(QStringLiteral("QUANTIDADE_PARTICIPANTE"))->AsInteger();
    // COUNT of a column skips nulls: a supplier without a total is not a participant here, while
    // one with a total of 0 is.
    Consulta conta(m_banco,
        QStringLiteral(" SELECT CASE WHEN COUNT(CCF.VALOR_TOTAL) IS NULL THEN 0 ELSE COUNT(CCF.VALOR_TOTAL) END "
                       "QUANTIDADE_PARTICIPANTE  FROM KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CCF \n"
                       " WHERE CCF.ID_COTACAO_COMPRA = :id_cotacao_compra "),
        m_id);
    conta.q.Open();
    m.participantes = conta.q.Fields(0)->AsInteger();
    return m;
}

// With 3 required and 2 counted the message asks for 3; with 3 counted nothing is missing. The
// text names the required number, not the difference.
QString VencedoresCotacao::ConfereMinimoParticipantes(const QVariant &idParametroMateriais) const
{
    const Minimo m = MinimoParticipantes(idParametroMateriais);
    return m.Falta() ? TextosVencedor::MinimoParticipantes(m.exigido) : QString();
}

// A material qualifies when the highest vencedor flag among its items is 0 or less, so one winning
// item is enough to leave it out. Apura calls this inside its transaction, after the server
// routine, to judge the result before it is committed.
QStringList VencedoresCotacao::MaterialSemVencedor() const
{
    Consulta c(m_banco,
        QStringLiteral("select /*PRG# 7131*/ M.codigo_material, A.nome nome_material\n"
                       "  from korva_mat.cotacao_compra_material M\n"
                       "  join korva_mat.cotacao_compra_fornecedor F\n"
                       "    on F.id_cotacao_compra_fornecedor = M.id_cotacao_compra_fornecedor\n"
                       "  join korva_mat.material A on A.codigo_material = M.codigo_material\n"
                       " where F.id_cotacao_compra = :id_cotacao_compra\n"
                       " group by M.codigo_material, A.nome\n"
                       "having max(M.vencedor) <= 0\n"
                       " order by A.nome, M.codigo_material\n"
                       " limit 1"),
        m_id);
    c.q.Open();
    if (c.q.IsEmpty())
        return {};
    return {c.q.Fields(0)->AsString(), c.q.Fields(1)->AsString()};
}

// Joins a transaction that is already open instead of starting one, but still commits it or rolls
// it back. Work the caller left pending in that transaction therefore shares the outcome.
void VencedoresCotacao::EmTransacao(const std::function<void()> &trabalho)
{
    TDatabase *db = TDatabase::FindDatabase(m_banco);
    if (!db)
        DatabaseError(QStringLiteral("Database %1 not found").arg(m_banco));
    if (!db->InTransaction())
        db->StartTransaction();
    // Commit is inside the try, so a failing commit is handled like failing work. InTransaction is
    // asked again because the transaction may already have ended by then, and the bare throw
    // passes the original exception on with its type, which Apura relies on to catch EAbort.
    try {
        trabalho();
        db->Commit();
    } catch (...) {
        if (db->InTransaction())
            db->Rollback();
        throw;
    }
}

// The BRC refusal has to undo the routine's work, and EmTransacao rolls back only on an exception.
// So the lambda fills mensagem, raises EAbort through Abort, and the handler below turns that into
// a normal return. By then naTransacao has run: its database work is undone, but what it changed
// in memory stays.
QString VencedoresCotacao::Apura(
    const QDateTime &dataBase, const QString &converter, bool verificaBRC, const std::function<void()> &naTransacao)
{
    QString mensagem;
    try {
        EmTransacao([&] {
            TQuery p;
            p.SetDatabaseName(m_banco);
            p.SQL.SetText(QStringLiteral("call korva_mat_pkg_cotacao_compra.apurar_vencedor( :id_cotacao_compra, "
                                         ":data_base, :converter )"));
            LigaCodigo(p.ParamByName(QStringLiteral("id_cotacao_compra")), m_id);
            p.ParamByName(QStringLiteral("data_base"))->SetAsDateTime(dataBase);
            p.ParamByName(QStringLiteral("converter"))->SetAsString(converter);
            p.ExecSQL();
            // Calling an empty std::function throws, and the default argument is an empty one.
            if (naTransacao)
                naTransacao();
            if (verificaBRC) {
                const QStringList sem = MaterialSemVencedor();
                if (!sem.isEmpty()) {
                    // The message has to be set before Abort, because the handler recognises this
                    // abort by it.
                    mensagem = TextosVencedor::MaterialSemVencedorBRC(sem.value(0), sem.value(1));
                    Abort();
                }
            }
        });
    } catch (const EAbort &) {
        // An EAbort with no message came from elsewhere, such as naTransacao, and goes on to the
        // caller after the rollback.
        if (mensagem.isEmpty())
            throw;
    }
    return mensagem;
}

// Has no message of its own to return, so every exception, EAbort included, reaches the caller
// once EmTransacao has rolled back.
void VencedoresCotacao::Cancela(const std::function<void()> &naTransacao)
{
    EmTransacao([&] {
        TQuery p;
        p.SetDatabaseName(m_banco);
        p.SQL.SetText(
            QStringLiteral("call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor( :id_cotacao_compra )"));
        LigaCodigo(p.ParamByName(QStringLiteral("id_cotacao_compra")), m_id);
        p.ExecSQL();
        if (naTransacao)
            naTransacao();
    });
}

} // namespace purchasing

} // namespace korva
