/*
 * Builds the SQL text for suppliers' payable credits and for the title payments identified against
 * one of them. Both credit lists start from the same select and add their own filter and order, so
 * a change to the shared columns reaches both. The title list and the total go through the same
 * link table from credit to payment. Nothing runs here: callers load the text into a query, bind
 * the named parameters and open it.
 */
#include "payments/credits/CreditStatements.h"

namespace korva::payments {

namespace {

// Columns and joins shared by both credit lists. The pending value is the credit minus
// the net of the payments identified against it.
QString SelecaoCredito()
{
    // Example: a credit of 1000.00 with payments of 300.00 and 200.00 net has valor_pendente
    // 500.00; without payments the SUM is null and COALESCE leaves 1000.00. situacao looks at
    // data_identificacao alone, so a partly used credit without that date still reads 'Pendente'.
    // The left joins keep a credit that has no return note, with document and currency null.
    return QStringLiteral(
        "SELECT /*PRG # 7155*/ C.*,\n"
        "       F.razao_social razao_social_fornecedor,\n"
        "       T.descricao descricao_tipo_baixa,\n"
        "       N.numero_nota_saida documento,\n"
        "       I.codigo_indice,\n"
        "       I.cifra cifra_indice,\n"
        "       C.valor - COALESCE((SELECT SUM(R.valor_liquido)\n"
        "                             FROM korva_fin.credito_pagar_identificado CI\n"
        "                             JOIN korva_fin.pagamento_fatura R ON R.id_pagamento_fatura = "
        "CI.id_pagamento_fatura\n"
        "                            WHERE CI.id_credito_pagar = C.id_credito_pagar), 0) valor_pendente,\n"
        "       N.codigo_empresa codigo_empresa_nota,\n"
        "       CASE WHEN C.data_identificacao IS NULL THEN 'Pendente' ELSE 'Identificado' END situacao,\n"
        "       CASE WHEN C.data_identificacao IS NULL THEN NULL\n"
        "            ELSE TO_CHAR(C.data_identificacao, 'DD/MM/YYYY') || ' - ' || C.usuario_identificacao\n"
        "       END data_usuario_identificacao\n"
        "  FROM korva_fin.credito_pagar C\n"
        "  JOIN korva_mat.fornecedor F ON F.codigo_fornecedor = C.codigo_fornecedor\n"
        "  LEFT JOIN korva_fin.tipo_baixa T ON T.codigo_tipo_baixa = C.codigo_tipo_baixa\n"
        "  LEFT JOIN korva_mat.nota_devolucao D ON D.id_nota_devolucao = C.id_nota_devolucao\n"
        "  LEFT JOIN korva_mat.nota_saida N ON N.sequencial_nota_saida = D.sequencial_nota_saida\n"
        "  LEFT JOIN korva_fin.indice I ON I.codigo_indice = N.codigo_indice\n");
}

} // namespace

QString SqlCreditos()
{
    // The PENDENTE and IDENTIFICADO conditions exclude each other, so with both sections active no
    // row matches; the caller has to switch off at least one before opening. A 0 in
    // :codigo_fornecedor or :chave compares the column with itself, which filters nothing.
    return SelecaoCredito()
        + QStringLiteral(" WHERE C.data BETWEEN :data_inicial AND :data_final\n"
                         "   AND C.codigo_fornecedor = CASE WHEN :codigo_fornecedor = 0 THEN C.codigo_fornecedor"
                         " ELSE :codigo_fornecedor END\n"
                         "   AND C.id_credito_pagar = CASE WHEN :chave = 0 THEN C.id_credito_pagar ELSE :chave END\n"
                         "   /*PENDENTE(I)*/     AND (C.data_identificacao IS NULL)    /*PENDENTE(F)*/\n"
                         "   /*IDENTIFICADO(I)*/ AND (C.data_identificacao IS NOT NULL) /*IDENTIFICADO(F)*/\n"
                         " ORDER BY F.razao_social, I.codigo_indice, C.data, N.numero_nota_saida");
}

QString SqlCreditosPendentes()
{
    // The pending filter is fixed here, with no section to switch, and the supplier is compared
    // directly, so 0 does not stand for all suppliers.
    return SelecaoCredito()
        + QStringLiteral(" WHERE C.data_identificacao IS NULL\n"
                         "   AND C.codigo_fornecedor = :codigo_fornecedor\n"
                         " ORDER BY F.razao_social, C.data, N.numero_nota_saida");
}

QString SqlTitulosIdentificados()
{
    // The account table is joined once for each surcharge and discount account, with left joins so
    // that a payment using none of the four is still listed.
    return QStringLiteral(
        "SELECT /*PRG # 7155*/ R.*,\n"
        "       T.numero_titulo,\n"
        "       T.valor valor_titulo,\n"
        "       T.data_vencimento,\n"
        "       E.codigo_especie,\n"
        "       A1.conta numero_conta_acrescimo1, A1.descricao descricao_conta_acrescimo1,\n"
        "       A2.conta numero_conta_acrescimo2, A2.descricao descricao_conta_acrescimo2,\n"
        "       D1.conta numero_conta_desconto1, D1.descricao descricao_conta_desconto1,\n"
        "       D2.conta numero_conta_desconto2, D2.descricao descricao_conta_desconto2,\n"
        "       R.desconto1 + R.desconto2 descontos,\n"
        "       R.acrescimo1 + R.acrescimo2 acrescimos\n"
        "  FROM korva_fin.credito_pagar_identificado CI\n"
        "  JOIN korva_fin.pagamento_fatura R ON R.id_pagamento_fatura = CI.id_pagamento_fatura\n"
        "  JOIN korva_fin.titulo_pagar T ON T.sequencial_titulo_pagar = R.sequencial_titulo_pagar\n"
        "  LEFT JOIN korva_fin.especie_titulo E ON E.sequencial_especie_titulo = T.sequencial_especie_titulo\n"
        "  LEFT JOIN korva_fis.conta_contabil A1 ON A1.codigo_conta_contabil = R.conta_acrescimo1\n"
        "  LEFT JOIN korva_fis.conta_contabil A2 ON A2.codigo_conta_contabil = R.conta_acrescimo2\n"
        "  LEFT JOIN korva_fis.conta_contabil D1 ON D1.codigo_conta_contabil = R.conta_desconto1\n"
        "  LEFT JOIN korva_fis.conta_contabil D2 ON D2.codigo_conta_contabil = R.conta_desconto2\n"
        " WHERE CI.id_credito_pagar = :id_credito_pagar\n"
        " ORDER BY T.numero_titulo, R.id_pagamento_fatura");
}

QString SqlTotalIdentificado()
{
    // An aggregate without GROUP BY returns one row even when the credit has no payments, so
    // readers test VALOR_TOTAL for null and not the query for emptiness.
    return QStringLiteral("SELECT /*PRG # 7155*/ SUM(R.valor_liquido) valor_total\n"
                          "  FROM korva_fin.credito_pagar_identificado CI\n"
                          "  JOIN korva_fin.pagamento_fatura R ON R.id_pagamento_fatura = CI.id_pagamento_fatura\n"
                          " WHERE CI.id_credito_pagar = :id_credito_pagar");
}

} // namespace korva::payments
