/*
 * Builds the statement behind the purchase request list and holds the rules for a row's colour, a
 * material's block and the write-off of requests. For a write-off, NumerosDaBaixa turns typed text
 * into numbers, EmProcesso tells which of them already belong to a purchase process, and
 * GravaBaixa sets or clears the write-off date. The database functions each open a query of their
 * own, and nothing is kept between calls. Throughout, a process number that is null or 0 means
 * that the request is in no process.
 */
#include "requests/list/SolicitacaoCompraRegras.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "module/GlobalRoutines.h"

#include <QRegularExpression>
#include <memory>

namespace korva::solicitacoes {

namespace {

// Company 0 selects the requests of all companies, since the CASE then compares the column with
// itself. SqlSolicitacaoCompra adds its conditions after this WHERE, so the text must keep ending
// inside it.
const char *const kColunas =
    "SELECT /*PRG# 2073*/ S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.CODIGO_EMPENHO, S.CODIGO_OBJETO_CUSTO,\n"
    "       S.CODIGO_MATERIAL, S.ANO_PROCESSO, S.NUMERO_PROCESSO, S.CODIGO_OBJETO_CUSTO_ORCAMENTO,\n"
    "       date_trunc('day', S.DATA)::timestamp(0) DATA, S.QUANTIDADE, S.PREVISAO_ENTREGA, S.APROVADO,\n"
    "       S.AUTORIZANTE, S.MARCA, S.CODIGO_USUARIO, S.TIPO, S.FORMA, S.OBSERVACAO, S.CODIGO_ANTIGO,\n"
    "       S.CODIGO_FUNCIONARIO, S.USO_INTERNO, S.CODIGO_UNIDADE_MEDIDA, S.CODIGO_EMPRESA, S.DATA_APROVACAO,\n"
    "       S.PRIORIDADE, S.DATA_BAIXA, S.USUARIO_BAIXA, S.CODIGO_ALMOXARIFADO, S.USUARIO_REDIRECIONAMENTO,\n"
    "       S.DATA_REDIRECIONAMENTO, S.ID_ITEM_COMPRA, S.BK_USUARIO, S.ID_SOLICITACAO_COMPRA,\n"
    "       S.ID_SOLICITACAO_LOTE, S.SEQUENCIAL_ORDEM_SERVICO, S.EMPENHO, S.CODIGO_GRUPO_EMPENHO,\n"
    "       S.GRUPO_EMPENHO, S.MATERIAL, S.CODIGO_GRUPO, S.UNIDADE_MEDIDA_MATERIAL, S.CODIGO_FAMILIA,\n"
    "       S.FAMILIA, S.GRUPO, S.UNIDADE_MEDIDA, COALESCE(S.ORDEM_COMPRA, 0) ORDEM_COMPRA,\n"
    "       S.DESCRICAO_ORDEM_SERVICO\n"
    "  FROM KORVA_MAT.V_SOLICITACAO_COMPRA_ABERTO S\n"
    " WHERE S.CODIGO_EMPRESA = CASE WHEN :CODIGO_EMPRESA = 0 THEN S.CODIGO_EMPRESA ELSE :CODIGO_EMPRESA END\n";

} // namespace

// Each status parameter set to 'S' adds its group of requests, and with none set the list is
// empty. :BAIXADA exists only when comBaixa is true, so the caller has to bind according to the
// same flag.
QString SqlSolicitacaoCompra(bool comBaixa)
{
    QString sql = QString::fromLatin1(kColunas);
    sql += QStringLiteral("/* filtro situacao */\n");
    if (!comBaixa) {
        // An approved request with process 12 and no purchase order falls under EM_COMPRA, not
        // APROVADA, because APROVADA requires process 0 or null. Once it has an order it moves to
        // COMPRADA.
        sql += QStringLiteral(
            "   AND ((:AGUARDANDO = 'S' AND S.APROVADO = 'P' AND S.DATA_APROVACAO IS NULL)\n"
            "     OR (:APROVADA = 'S' AND S.APROVADO = 'S' AND COALESCE(S.NUMERO_PROCESSO, 0) = 0\n"
            "         AND S.DATA_APROVACAO IS NOT NULL)\n"
            "     OR (:NAO_APROVADA = 'S' AND S.APROVADO = 'N' AND S.DATA_BAIXA IS NULL)\n"
            "     OR (:EM_COMPRA = 'S' AND COALESCE(S.NUMERO_PROCESSO, 0) <> 0 AND COALESCE(S.ORDEM_COMPRA, 0) = 0)\n"
            "     OR (:COMPRADA = 'S' AND COALESCE(S.ORDEM_COMPRA, 0) > 0))\n");
    } else {
        // Here every open group also requires an empty DATA_BAIXA, so a written-off request shows
        // up only under BAIXADA.
        sql += QStringLiteral(
            "   AND ((:AGUARDANDO = 'S' AND S.APROVADO = 'P' AND S.DATA_BAIXA IS NULL)\n"
            "     OR (:APROVADA = 'S' AND S.APROVADO = 'S' AND COALESCE(S.NUMERO_PROCESSO, 0) = 0\n"
            "         AND S.DATA_BAIXA IS NULL)\n"
            "     OR (:NAO_APROVADA = 'S' AND S.APROVADO = 'N' AND S.DATA_BAIXA IS NULL)\n"
            "     OR (:EM_COMPRA = 'S' AND COALESCE(S.NUMERO_PROCESSO, 0) <> 0 AND COALESCE(S.ORDEM_COMPRA, 0) = 0\n"
            "         AND S.DATA_BAIXA IS NULL)\n"
            "     OR (:COMPRADA = 'S' AND COALESCE(S.ORDEM_COMPRA, 0) > 0 AND S.DATA_BAIXA IS NULL)\n"
            "     OR (:BAIXADA = 'S' AND S.DATA_BAIXA IS NOT NULL))\n");
    }
    sql += QStringLiteral("/*FILTRO*/\n\n");
    return sql;
}

// Only the history entry with the latest date counts, so a later entry of another type lifts a
// block. A material without history is not blocked.
bool Material_Bloqueado(qint64 codigoMaterial)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("select h.tipo from korva_mat.historico_bloqueio_material h\n"
                                 " where h.codigo_material = :material\n"
                                 "   and h.data = (select max(x.data) from korva_mat.historico_bloqueio_material x\n"
                                 "                  where x.codigo_material = h.codigo_material)"));
    LigaCodigo(q.ParamByName(QStringLiteral("material")), codigoMaterial);
    q.Open();
    return !q.IsEmpty() && q.Fields(0)->AsString() == QLatin1String("B");
}

// The first matching test wins, so their order is part of the rule. A refused request is red even
// when it has a process number. An approved one with process 12 is blue while ordemCompra is 0 and
// black once it is above 0.
QColor CorDaSolicitacao(const EstadoLinha &e, bool usaBaixa)
{
    if (usaBaixa && e.baixada)
        return QColor(Qt::gray);
    if (e.aprovado == QLatin1String("N"))
        return QColor(Qt::red);
    if ((e.aprovado == QLatin1String("S") || e.temDataAprovacao) && e.numeroProcesso == 0)
        return QColor(0, 128, 0);
    if (e.aprovado == QLatin1String("P") && !e.temDataAprovacao)
        return QColor(128, 0, 128);
    // No process and none of the states above: the invalid QColor tells the caller that the row
    // has no colour of its own.
    if (e.numeroProcesso == 0)
        return {};
    if (e.ordemCompra <= 0)
        return QColor(Qt::blue);
    return QColor(Qt::black);
}

// One bad item rejects the whole list, so a typing slip never leads to a partial result. "12, 15"
// gives 12 and 15, while "12,,15" sets ok to false and returns nothing. Repeated numbers are kept.
QList<qint64> NumerosDaBaixa(const QString &lista, bool *ok)
{
    QList<qint64> numeros;
    *ok = true;
    // Fifteen digits always fit in a qint64, so toLongLong cannot overflow after this test.
    static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,15}$"));
    for (const QString &parte : lista.split(QLatin1Char(','))) {
        const QString item = parte.trimmed();
        if (!inteiro.match(item).hasMatch() || item.toLongLong() <= 0) {
            *ok = false;
            return {};
        }
        numeros << item.toLongLong();
    }
    return numeros;
}

QList<qint64> EmProcesso(const QList<qint64> &numeros)
{
    QList<qint64> r;
    // An empty IN () is not valid SQL, so an empty list returns before the statement is built.
    if (numeros.isEmpty())
        return r;
    QStringList marcas;
    // One parameter per number: three numbers give ":N0, :N1, :N2". The binding loop below must
    // use the same names, without the colon.
    for (int i = 0; i < numeros.size(); ++i)
        marcas << QStringLiteral(":N%1").arg(i);
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT DISTINCT numero_solicitacao FROM korva_mat.solicitacao_compra\n"
                                 " WHERE numero_solicitacao IN (%1) AND COALESCE(numero_processo, 0) <> 0\n"
                                 " ORDER BY numero_solicitacao")
                      .arg(marcas.join(QStringLiteral(", "))));
    for (int i = 0; i < numeros.size(); ++i)
        LigaCodigo(q.ParamByName(QStringLiteral("N%1").arg(i)), numeros.at(i));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        r << Codigo(q.Fields(0));
    return r;
}

// Returns the number of rows changed. When writing off, requests already in a process are skipped
// by the statement itself, so the result can be lower than the number of requests asked for.
// Undoing a write-off has no such condition.
int GravaBaixa(const QList<qint64> &numeros, bool baixar)
{
    if (numeros.isEmpty())
        return 0;
    QStringList marcas;
    for (int i = 0; i < numeros.size(); ++i)
        marcas << QStringLiteral(":N%1").arg(i);
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    const QString lista = marcas.join(QStringLiteral(", "));
    q.SQL.SetText(baixar ? QStringLiteral("UPDATE /*PRG# 2073*/ korva_mat.solicitacao_compra\n"
                                          "   SET Data_Baixa = korva.sysdate(), Usuario_baixa = :USUARIO\n"
                                          " WHERE numero_solicitacao IN (%1)\n"
                                          "   AND COALESCE(numero_processo, 0) = 0")
                               .arg(lista)
                         : QStringLiteral("UPDATE /*PRG# 2073*/ korva_mat.solicitacao_compra\n"
                                          "   SET Data_Baixa = NULL, Usuario_baixa = NULL\n"
                                          " WHERE numero_solicitacao IN (%1)")
                               .arg(lista));
    // :USUARIO appears only in the write-off statement, so it is bound only in that case.
    if (baixar) {
        q.ParamByName(QStringLiteral("USUARIO"))->SetDataType(ftString);
        q.ParamByName(QStringLiteral("USUARIO"))->SetAsString(UsuarioAtual());
    }
    for (int i = 0; i < numeros.size(); ++i) {
        LigaCodigo(q.ParamByName(QStringLiteral("N%1").arg(i)), numeros.at(i));
    }
    q.ExecSQL();
    return q.RowsAffected();
}

} // namespace korva::solicitacoes
