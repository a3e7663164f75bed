/*
 * Supplies the SQL for choosing purchase requests, reporting on them and showing a material's
 * consumption, stock, receipts and pending demand. Every function returns fixed PostgreSQL text
 * and runs nothing, so the caller binds the named parameters and opens the query. No state is
 * shared; the one tie is between the report statement and the fragment that narrows it to chosen
 * requests, which have to be joined in that order.
 */
#include "requests/consumption/ConsumptionStatements.h"

namespace korva::requests {

// Zero in :material or :CODIGO_EMPRESA turns that filter off. The dates and the request range have
// no such value and must be bound with real bounds.
QString SqlSolicitacaoHistorico()
{
    // Year and number are joined as text and then cast, so request 15 of 2024 becomes 202415; both
    // range bounds must be given in that form. Truncating S.DATA to the day keeps a request made
    // at 15:30 on the final date inside a range whose end is midnight.
    return QStringLiteral(
        "SELECT /*PRG 1679*/ S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.CODIGO_EMPRESA, S.CODIGO_MATERIAL,\n"
        "       SUBSTR(M.NOME, 1, 40) MATERIAL, S.DATA,\n"
        "       (S.ANO_SOLICITACAO::text || S.NUMERO_SOLICITACAO::text)::numeric SEQUENCIAL_SOLICITACAO\n"
        "  FROM KORVA_MAT.SOLICITACAO_COMPRA S\n"
        "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL\n"
        " WHERE date_trunc('day', S.DATA) BETWEEN :data_inicial AND :data_final\n"
        "   AND (:material = 0 OR S.CODIGO_MATERIAL = :material)\n"
        "   AND (S.ANO_SOLICITACAO::text || S.NUMERO_SOLICITACAO::text)::numeric\n"
        "       BETWEEN :Solicitacao_Inicial AND :Solicitacao_Final\n"
        "   AND (:CODIGO_EMPRESA = 0 OR S.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
        "   AND korva.permissao_empresa(S.CODIGO_EMPRESA) = 1\n"
        " ORDER BY S.CODIGO_EMPRESA, S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.CODIGO_MATERIAL, M.NOME, S.DATA");
}

// Ends inside its WHERE clause, with no ORDER BY, so that further AND conditions and an ordering
// can be appended.
QString SqlRelatorioHistorico()
{
    // FM09 pads the company code to two digits without a leading blank: company 3 is shown as
    // "(03) " followed by its name.
    return QStringLiteral("SELECT /*PRG 1679*/ V.*,\n"
                          "       '(' || to_char(V.CODIGO_EMPRESA, 'FM09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL\n"
                          "  FROM KORVA_MAT.V_HISTORICO_CONSUMO_COMPRA V\n"
                          "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
                          " WHERE korva.permissao_empresa(V.CODIGO_EMPRESA) = 1");
}

// Not a statement by itself: it opens with AND and relies on the alias V of SqlRelatorioHistorico.
QString LinhaSolicitacoesEscolhidas()
{
    // The chosen numbers are read from CLAUSULA_IN under :chave_in, so they must be stored there
    // under that key before the query opens. They have to be in the joined year and number form.
    // With no rows for the key, the report is empty.
    return QStringLiteral(
        "AND SEQUENCIAL_SOLICITACAO IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = :chave_in)\n"
        "ORDER BY V.CODIGO_EMPRESA, V.ANO_SOLICITACAO, V.NUMERO_SOLICITACAO");
}

// Adds up the outgoing quantities of all the company's warehouses by month, newest first. A month
// without balance rows is absent, not zero.
QString SqlConsumoMensal()
{
    // Grouping and ordering use the truncated date because the displayed text would sort
    // alphabetically, putting APR before JAN.
    return QStringLiteral("SELECT /*PRG 1679*/ to_char(date_trunc('month', S.DATA_SALDO), 'MON/YYYY') DATA,\n"
                          "       SUM(S.QUANTIDADE_SAIDA) VALOR\n"
                          "  FROM KORVA_MAT.SALDO_ESTOQUE S\n"
                          "  JOIN KORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = S.CODIGO_ALMOXARIFADO\n"
                          " WHERE S.CODIGO_MATERIAL = :codigo_material\n"
                          "   AND A.CODIGO_EMPRESA = :codigo_empresa\n"
                          " GROUP BY date_trunc('month', S.DATA_SALDO)\n"
                          " ORDER BY date_trunc('month', S.DATA_SALDO) DESC");
}

// Minimum stock and lead time come from the material's own record, whatever the company; only the
// current stock depends on :codigo_empresa.
QString SqlDadosEstoque()
{
    return QStringLiteral(
        "SELECT /*PRG 1679*/ M.ESTOQUE_MINIMO, M.LEAD_TIME,\n"
        "       korva_mat.estoque_atual(M.CODIGO_MATERIAL, korva.sysdate(), :codigo_empresa) ESTOQUE_ATUAL\n"
        "  FROM KORVA_MAT.MATERIAL M\n"
        " WHERE M.CODIGO_MATERIAL = :codigo_material");
}

// Numbers the material's receipts from the newest and keeps the first three. Receipts not linked
// to a purchase order drop out through the inner joins.
QString SqlUltimasComprasMaterial()
{
    // The numbering sits in a subquery because a window result can't be filtered in the WHERE of
    // its own level. Item sequence breaks ties between receipts of the same date. The LEFT JOIN
    // keeps orders that have no participant record, and the seller then comes from the supplier.
    return QStringLiteral(
        "SELECT /*PRG 1679*/ ORDEM_COMPRA, DATA_ENTRADA, CGC, FORNECEDOR, PREVISAO_ENTREGA, VALOR_UNITARIO,\n"
        "       QUANTIDADE, FONE, VENDEDOR\n"
        "  FROM (SELECT OC.ANO_ORDEM_COMPRA || '/' || OC.NUMERO_ORDEM_COMPRA ORDEM_COMPRA, N.DATA_ENTRADA, F.CGC,\n"
        "               SUBSTR(F.RAZAO_SOCIAL, 1, 40) FORNECEDOR, OC.PREVISAO_ENTREGA, I.VALOR_UNITARIO,\n"
        "               I.QUANTIDADE, F.FONE, COALESCE(P.VENDEDOR, F.NOME_VENDEDOR) VENDEDOR,\n"
        "               ROW_NUMBER() OVER (ORDER BY N.DATA_ENTRADA DESC, I.SEQUENCIAL_ITEM_ENTRADA DESC) LINHA\n"
        "          FROM KORVA_MAT.NOTA_ENTRADA N\n"
        "          JOIN KORVA_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA\n"
        "          JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR\n"
        "          JOIN KORVA_MAT.ORDEM_COMPRA_ENTREGUE OE ON OE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA\n"
        "          JOIN KORVA_MAT.ORDEM_COMPRA OC ON OC.ANO_ORDEM_COMPRA = OE.ANO_ORDEM_COMPRA\n"
        "                                       AND OC.NUMERO_ORDEM_COMPRA = OE.NUMERO_ORDEM_COMPRA\n"
        "          LEFT JOIN KORVA_MAT.PARTICIPANTE_COMPRA P ON P.ANO_PROCESSO = OC.ANO_PROCESSO\n"
        "                                                  AND P.NUMERO_PROCESSO = OC.NUMERO_PROCESSO\n"
        "                                                  AND P.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR\n"
        "         WHERE I.CODIGO_MATERIAL = :codigo_material) U\n"
        " WHERE LINHA BETWEEN 1 AND 3\n"
        " ORDER BY LINHA");
}

// Merges requests not yet in a process with orders that have no delivery record, then keeps the
// four newest of both together, so one kind can fill the whole list.
QString SqlUltimosPedidosMaterial()
{
    // EXISTS tests for the material without joining the order's items, which would repeat the
    // requests being summed: requests of 10 and 5 give 15, where a join to two item lines would
    // give 30. One delivery record is enough to remove an order from the list.
    return QStringLiteral(
        "SELECT /*PRG 1679*/ DATA, QUANTIDADE, SITUACAO\n"
        "  FROM (SELECT S.DATA, S.QUANTIDADE,\n"
        "               'PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:' || S.ANO_SOLICITACAO || '/' || S.NUMERO_SOLICITACAO "
        "SITUACAO\n"
        "          FROM KORVA_MAT.SOLICITACAO_COMPRA S\n"
        "         WHERE S.CODIGO_MATERIAL = :codigo_material\n"
        "           AND S.ANO_PROCESSO IS NULL\n"
        "        UNION ALL\n"
        "        SELECT OC.DATA_EMISSAO, SUM(S.QUANTIDADE),\n"
        "               'ORDEM_COMPRA NÃO ENTREGUE, Nº:' || OC.ANO_ORDEM_COMPRA || '/' || OC.NUMERO_ORDEM_COMPRA\n"
        "          FROM KORVA_MAT.ORDEM_COMPRA OC\n"
        "          JOIN KORVA_MAT.SOLICITACAO_COMPRA S ON S.ANO_PROCESSO = OC.ANO_PROCESSO\n"
        "                                             AND S.NUMERO_PROCESSO = OC.NUMERO_PROCESSO\n"
        "                                             AND S.CODIGO_MATERIAL = :codigo_material\n"
        "         WHERE EXISTS (SELECT 1 FROM KORVA_MAT.ITEM_COMPRA IC\n"
        "                        WHERE IC.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA\n"
        "                          AND IC.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA\n"
        "                          AND IC.CODIGO_MATERIAL = :codigo_material)\n"
        "           AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.ORDEM_COMPRA_ENTREGUE OE\n"
        "                            WHERE OE.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA\n"
        "                              AND OE.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA)\n"
        "         GROUP BY OC.DATA_EMISSAO, OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA) P\n"
        " ORDER BY DATA DESC\n"
        " LIMIT 4");
}

} // namespace korva::requests
