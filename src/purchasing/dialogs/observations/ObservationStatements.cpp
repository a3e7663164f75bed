/*
 * Supplies the SQL texts that read the change log, store one annotation and gather the printout's
 * rows. Both selects take the same two parameters, the supplier row's id and the name to show for
 * the web user, and share the expression built by usuario(). The column names are a contract with
 * the grid, the update statement and the report, which look fields up by name.
 */
#include "purchasing/dialogs/observations/ObservationStatements.h"

namespace korva::purchasing {

namespace {

// Compares in upper case, so korva_web and KORVA_WEB both come out as :usuario_fornecedor; other
// users pass through unchanged.
QString usuario()
{
    return QStringLiteral("case when upper(L.USUARIO) = '%1' then :usuario_fornecedor else L.USUARIO end")
        .arg(QLatin1String(kUsuarioProcessoWeb));
}

} // namespace

QString SqlHistoricoFornecedor()
{
    return QStringLiteral("select /*PRG# 7131*/ M.NOME NOME_MATERIAL, L.ID_COTACAO_COMPRA_MATERIAL_LOG,\n"
                          "       L.DATA_ALTERACAO, %1 USUARIO,\n"
                          "       L.NOME_CAMPO, L.VALOR_ANTERIOR, L.VALOR_ATUAL,\n"
                          "       substr(L.OBSERVACAO, 1, 250) OBSERVACAO, CM.ID_COTACAO_COMPRA_FORNECEDOR\n"
                          "  from KORVA_MAT.COTACAO_COMPRA_MATERIAL_LOG L\n"
                          "  join KORVA_MAT.COTACAO_COMPRA_MATERIAL CM\n"
                          "    on CM.ID_COTACAO_COMPRA_MATERIAL = L.ID_COTACAO_COMPRA_MATERIAL\n"
                          "  join KORVA_MAT.MATERIAL M on M.CODIGO_MATERIAL = CM.CODIGO_MATERIAL\n"
                          " where CM.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor\n"
                          " order by M.NOME, L.DATA_ALTERACAO, L.ID_COTACAO_COMPRA_MATERIAL_LOG")
        .arg(usuario());
}

// The key parameter takes its name from ID_COTACAO_COMPRA_MATERIAL_LOG, which is why the history
// select returns that column although the grid does not show it.
QString SqlAnotaHistorico()
{
    return QStringLiteral("update /*PRG# 7131*/ KORVA_MAT.COTACAO_COMPRA_MATERIAL_LOG\n"
                          "   set OBSERVACAO = :OBSERVACAO\n"
                          " where ID_COTACAO_COMPRA_MATERIAL_LOG = :OLD_ID_COTACAO_COMPRA_MATERIAL_LOG");
}

// The first branch names the eight columns and the other two pad with nulls to match it. The
// ::text casts give the observation one type in the three branches. The closing order by sorts the
// whole union by position (section, material, date), which keeps each section's rows together for
// the report's grouping.
QString SqlRelatorioObservacoes()
{
    return QStringLiteral("select 1 QUEBRA, M.NOME NOME_MATERIAL, L.DATA_ALTERACAO, %1 USUARIO,\n"
                          "       L.NOME_CAMPO, L.VALOR_ANTERIOR, L.VALOR_ATUAL, L.OBSERVACAO::text OBSERVACAO\n"
                          "  from KORVA_MAT.COTACAO_COMPRA_MATERIAL_LOG L\n"
                          "  join KORVA_MAT.COTACAO_COMPRA_MATERIAL CM\n"
                          "    on CM.ID_COTACAO_COMPRA_MATERIAL = L.ID_COTACAO_COMPRA_MATERIAL\n"
                          "  join KORVA_MAT.MATERIAL M on M.CODIGO_MATERIAL = CM.CODIGO_MATERIAL\n"
                          " where CM.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor\n"
                          "union all\n"
                          "select 2, null, null, null, null, null, null, CF.OBSERVACAO::text\n"
                          "  from KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF\n"
                          " where CF.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor\n"
                          "union all\n"
                          "select 3, null, null, null, null, null, null, CF.OBSERVACAO_FORNECEDOR::text\n"
                          "  from KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF\n"
                          " where CF.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor\n"
                          " order by 1, 2, 3")
        .arg(usuario());
}

} // namespace korva::purchasing
