/*
 * Supplies the SQL text behind the material details dialog; nothing is run here. The named
 * parameters must be bound by the caller before opening. A purchase process is addressed by year
 * and number in COTACAO_COMPRA, whose id leads to its participants. The dialog looks result fields
 * up by name, so an alias changed here must be changed there too.
 */
#include "purchasing/dialogs/details/LastPurchasesStatements.h"

namespace korva::purchasing {

// Each row is an entry item, so a note that lists the material twice takes two of the ten places.
// Ties on the issue date are settled by note number and then by item, which keeps the cut at ten
// rows stable. A total of 100 over a converted quantity of 3 gives 33.333333. The price chart
// relies on the newest-first order.
QString SqlUltimasCompras()
{
    // the unit value of an item is its total over the converted quantity (a zero quantity
    // counts as 1)
    return QStringLiteral(
        "select /*PRG# 7131*/ F.RAZAO_SOCIAL FORNECEDOR_ULTIMA_COMPRA,\n"
        "       round(I.VALOR_TOTAL / case when I.QUANTIDADE_CONVERSAO = 0 then 1 else I.QUANTIDADE_CONVERSAO end, 6)\n"
        "         VALOR_ULTIMA_COMPRA,\n"
        "       N.DATA_EMISSAO DATA, N.CODIGO_EMPRESA, N.NOTA_ENTRADA, I.QUANTIDADE_CONVERSAO,\n"
        "       I.CODIGO_UNIDADE_MEDIDA\n"
        "  from KORVA_MAT.ITEM_ENTRADA I\n"
        "  join KORVA_MAT.NOTA_ENTRADA N on N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA\n"
        "  join KORVA_MAT.FORNECEDOR F on F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR\n"
        " where I.CODIGO_MATERIAL = :codigo_material\n"
        " order by N.DATA_EMISSAO desc, N.NOTA_ENTRADA desc, I.SEQUENCIAL_ITEM_ENTRADA desc\n"
        " limit 10");
}

// The balance comes from a database function evaluated at korva.sysdate(), not from a column of
// ESTOQUE. The warehouse name and the unit are in the grouping because they are selected beside an
// aggregate.
QString SqlEstoqueMaterial()
{
    return QStringLiteral(
        "select /*PRG# 1733*/ E.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO, A.NOME, M.CODIGO_UNIDADE_MEDIDA,\n"
        "       sum(korva_mat.estoque_atual_almoxarifado(E.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO, korva.sysdate()))\n"
        "         QUANTIDADE_ATUAL\n"
        "  from KORVA_MAT.ESTOQUE E\n"
        "  join KORVA_MAT.ALMOXARIFADO A on A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
        "  join KORVA_MAT.MATERIAL M on M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
        "  left join KORVA_MAT.ENDERECO_ALMOXARIFADO EA\n"
        "    on EA.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO and EA.ENDERECO_ALMOXARIFADO = E.ENDERECO_ALMOXARIFADO\n"
        "  left join KORVA_MAT.IDENTIFICACAO ID on ID.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO\n"
        " where E.CODIGO_MATERIAL = :codigo_material\n"
        " group by E.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO, A.NOME, M.CODIGO_UNIDADE_MEDIDA\n"
        " order by E.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO");
}

// A purchase quantity of 10 quoted as 12 is listed with 12, while 10 quoted as 10 is left out. A
// null on either side also leaves the row out, since the comparison is then not true. The nullif
// lets an empty trade name fall back to the company name.
QString SqlQuantidadesAjustadas()
{
    return QStringLiteral(
        "select /*PRG# 7131*/ CF.CODIGO_FORNECEDOR,\n"
        "       coalesce(nullif(F.NOME_FANTASIA, ''), F.RAZAO_SOCIAL) RAZAO_SOCIAL,\n"
        "       CM.QUANTIDADE QUANTIDADE_AJUSTADA, CM.CODIGO_UNIDADE_MEDIDA, CM.JUSTIFICATIVA_QUANTIDADE\n"
        "  from KORVA_MAT.COTACAO_COMPRA C\n"
        "  join KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF on CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA\n"
        "  join KORVA_MAT.COTACAO_COMPRA_MATERIAL CM\n"
        "    on CM.ID_COTACAO_COMPRA_FORNECEDOR = CF.ID_COTACAO_COMPRA_FORNECEDOR\n"
        "  join KORVA_MAT.FORNECEDOR F on F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR\n"
        " where C.ANO_PROCESSO = :ano_processo and C.NUMERO_PROCESSO = :numero_processo\n"
        "   and CM.CODIGO_MATERIAL = :codigo_material\n"
        "   and CM.QUANTIDADE_COMPRA <> CM.QUANTIDADE\n"
        " order by CF.CODIGO_FORNECEDOR");
}

// The left join keeps a participant whose currency is not set; an inner join would return no
// header for it.
QString SqlFornecedorDoProcesso()
{
    return QStringLiteral(
        "select /*PRG# 7131*/ CF.*, coalesce(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,\n"
        "       F.RAZAO_SOCIAL, F.E_MAIL, F.NOME_VENDEDOR, F.FORMA_ENVIO_COTACAO, F.ID_ENTIDADE,\n"
        "       I.DESCRICAO DESCRICAO_MOEDA, I.CIFRA CIFRA_MOEDA\n"
        "  from KORVA_MAT.COTACAO_COMPRA C\n"
        "  join KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF on CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA\n"
        "  join KORVA_MAT.FORNECEDOR F on F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR\n"
        "  left join KORVA_FIN.INDICE I on I.CODIGO_INDICE = CF.CODIGO_MOEDA\n"
        " where C.ANO_PROCESSO = :ano_processo and C.NUMERO_PROCESSO = :numero_processo\n"
        "   and CF.CODIGO_FORNECEDOR = :codigo_fornecedor");
}

} // namespace korva::purchasing
