/*
 * Builds the SQL text for the purchase-order document: heading with approved items, requests,
 * special and general conditions, installments, and settings. Nothing here runs a query or keeps
 * state; each function returns a string. The order queries start from the same ORDENS clause, so
 * they must be bound with the same :ano, :chave and :numero to describe the same orders. Their
 * rows carry the order's year and number as keys for matching, plus the material code for
 * requests; general conditions carry the company code instead. The numbers under :chave must be in
 * CLAUSULA_IN before the queries open, otherwise ORDENS is empty.
 */
#include "purchasing/documents/order/OrderDocumentSql.h"

namespace korva {

namespace purchasing {

namespace {

// The orders of the run.
const char *const kOrdensDaExecucao = "with ORDENS as (\n"
                                      "  select O.*\n"
                                      "    from KORVA_MAT.ORDEM_COMPRA O\n"
                                      "   where O.ANO_ORDEM_COMPRA = :ano\n"
                                      "     and O.NUMERO_ORDEM_COMPRA in (select CI.NUMERO from KORVA.CLAUSULA_IN CI\n"
                                      "                                    where CI.CHAVE = :chave)\n"
                                      "     and (:numero = 0 or O.NUMERO_ORDEM_COMPRA = :numero)\n"
                                      ")\n";

} // namespace

// Gives one row per approved item, with the order's CAB columns repeated on it. An order without
// approved items gives no row, nor does one whose supplier, company or currency record is missing,
// because those are inner joins. TOTAIS and APROVADORES are grouped per order before they reach
// CAB, so they cannot multiply items. The other left joins must match at most one row each, since
// a second match would repeat the heading and its items. USUARIO_APROVACAO takes the joined
// workflow approvals first and falls back to the latest APROVACAO_ORDEM_COMPRA record. SEQ numbers
// the items in the material order used by the final sort.
QString SqlRelatorioOrdemCompra()
{
    // The leading comma continues the with list that ORDENS opened. Item amounts are rounded
    // before summing, but ICMS ST enters VALOR_TOTAL_ORDEM unrounded: two items with 0.004 each
    // show TOTAL_ST 0.00 yet add 0.008, so items 100.00, ICMS 12.00, IPI 5.00, freight 10.00,
    // discount 7.00 and no surcharge give 120.008, rounded to 120.01. That IPI is the order's own
    // column, not the sum of VALOR_IPI. PREVISAO counts from approval under method 'A' once
    // approved, from today under 'V', otherwise from issue, also when the company has no parameter
    // row: 5 days from the 10th gives the 15th.
    return QString::fromLatin1(kOrdensDaExecucao)
        + QStringLiteral(
            ", TOTAIS as (\n"
            "  select I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA,\n"
            "         sum(round(I.VALOR_TOTAL, 2)) TOTAL_ITEM,\n"
            "         sum(round(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_ICMS / 100, 2)) TOTAL_ICMS,\n"
            "         sum(round(coalesce(I.VALOR_ICMS_ST, 0), 2)) TOTAL_ST,\n"
            "         sum(coalesce(I.VALOR_ICMS_ST, 0)) ST_EXATO\n"
            "    from KORVA_MAT.ITEM_COMPRA I\n"
            "    join ORDENS O on O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA\n"
            "                 and O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA\n"
            "   where I.APROVADO = 1\n"
            "   group by I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA\n"
            "), APROVADORES as (\n"
            "  select W.CHAVE_1, W.CHAVE_2,\n"
            "         string_agg(coalesce(FW.NOME, W.USUARIO) || ' (' || W.USUARIO || ') - '\n"
            "                    || to_char(W.DATA_RESPOSTA, 'DD/MM/YYYY HH24:MI'), '; '\n"
            "                    order by W.DATA_RESPOSTA, W.ID_HISTORICO_WF) APROVADORES\n"
            "    from ORDENS O\n"
            "    join KORVA_GER.HISTORICO_WF W on W.ID_TABELA_BASE = 2\n"
            "                                 and W.CHAVE_1 = O.ANO_ORDEM_COMPRA\n"
            "                                 and W.CHAVE_2 = O.NUMERO_ORDEM_COMPRA\n"
            "                                 and W.RESPOSTA = 'A'\n"
            "    left join KORVA_RH.FUNCIONARIO FW on upper(FW.USERNAME) = upper(W.USUARIO)\n"
            "   group by W.CHAVE_1, W.CHAVE_2\n"
            "), CAB as (\n"
            "  select O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA,\n"
            "         O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA,\n"
            "         O.ANO_PROCESSO, O.NUMERO_PROCESSO,\n"
            "         O.ANO_PROCESSO || '/' || O.NUMERO_PROCESSO PROCESSO_COMPRA,\n"
            "         O.DATA_EMISSAO, O.DATA_APROVACAO, O.OBSERVACAO OBSERVACAO_ORDEM,\n"
            "         O.FRETE, O.VALOR_DESCONTOS VALOR_DESCONTO, O.VALOR_ACRESCIMOS VALOR_ACRESCIMO,\n"
            "         O.IPI TOTAL_IPI,\n"
            "         coalesce(T.TOTAL_ITEM, 0) TOTAL_ITEM, coalesce(T.TOTAL_ICMS, 0) TOTAL_ICMS,\n"
            "         coalesce(T.TOTAL_ST, 0) TOTAL_ST,\n"
            "         round(coalesce(T.TOTAL_ITEM, 0) + coalesce(T.TOTAL_ICMS, 0) + coalesce(T.ST_EXATO, 0)\n"
            "               + O.IPI + O.FRETE - O.VALOR_DESCONTOS + O.VALOR_ACRESCIMOS, 2) VALOR_TOTAL_ORDEM,\n"
            "         coalesce(substr(KORVA_MAT.F_CONDICAO_PAGAMENTO(O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA),\n"
            "                         1, 400), CP.DESCRICAO) CONDICAO_PAGAMENTO,\n"
            "         case O.TIPO_FRETE when 'C' then 'CIF' when 'F' then 'FOB' when 'R' then 'A Retirar' end"
            " TIPO_FRETE,\n"
            "         O.PRAZO_ENTREGA || ' Dia(s) ('\n"
            "           || to_char(case when PM.METODO_CALC_PRAZO_ENTREGA_OC = 'A' and O.APROVADO = 'S'\n"
            "                                and O.DATA_APROVACAO is not null\n"
            "                           then date_trunc('day', O.DATA_APROVACAO)\n"
            "                           when PM.METODO_CALC_PRAZO_ENTREGA_OC = 'V'\n"
            "                           then date_trunc('day', korva.sysdate())\n"
            "                           else date_trunc('day', O.DATA_EMISSAO) end\n"
            "                      + O.PRAZO_ENTREGA * interval '1 day', 'DD/MM/YYYY') || ')' PREVISAO,\n"
            "         IND.DESCRICAO MOEDA, IND.CIFRA,\n"
            "         F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL FOR_RAZAO_SOCIAL, F.NOME_FANTASIA FOR_NOME_FANTASIA,\n"
            "         trim(coalesce(F.ENDERECO, '') || ' ' || coalesce(F.NUMERO, '')) FOR_ENDERECO,\n"
            "         F.BAIRRO FOR_BAIRRO, F.CEP FOR_CEP, CF_CID.NOME FOR_CIDADE, CF_CID.UF FOR_UF,\n"
            "         F.FONE FOR_FONE, F.FAX FOR_FAX, F.E_MAIL FOR_E_MAIL, F.TIPO_PESSOA FOR_TIPO_PESSOA,\n"
            "         translate(F.CGC, './-', '') FOR_CGC,\n"
            "         translate(F.INSCRICAO_ESTADUAL, './-', '') FOR_INSCRICAO_ESTADUAL,\n"
            "         coalesce(CF.NOME_VENDEDOR, F.NOME_VENDEDOR) NOME_VENDEDOR,\n"
            "         coalesce(CF.FONE_VENDEDOR, F.FONE_VENDEDOR) FONE_VENDEDOR,\n"
            "         EMP.CODIGO_EMPRESA, EMP.RAZAO_SOCIAL EMP_RAZAO_SOCIAL,\n"
            "         trim(coalesce(EMP.ENDERECO, '') || ' ' || coalesce(EMP.NUMERO, '')) EMP_ENDERECO,\n"
            "         EMP.BAIRRO EMP_BAIRRO, EMP.CEP EMP_CEP, CE_CID.NOME EMP_CIDADE,\n"
            "         coalesce(EMP.UF, CE_CID.UF) EMP_UF, EMP.FONE EMP_FONE, EMP.FAX EMP_FAX,\n"
            "         EMP.E_MAIL_COMPRADOR EMP_E_MAIL_COMPRADOR,\n"
            "         translate(EMP.CGC, './-', '') EMP_CNPJ,\n"
            "         translate(EMP.INSCRICAO_ESTADUAL, './-', '') EMP_IE,\n"
            "         L.DESCRICAO_LOCAL, L.ENDERECO LOCAL_ENDERECO, L.BAIRRO LOCAL_BAIRRO, L.CEP LOCAL_CEP,\n"
            "         CL.NOME LOCAL_CIDADE, CL.UF LOCAL_UF,\n"
            "         coalesce(A.APROVADORES,\n"
            "                  (select coalesce(FA.NOME, AP.USUARIO)\n"
            "                     from KORVA_MAT.APROVACAO_ORDEM_COMPRA AP\n"
            "                     left join KORVA_RH.FUNCIONARIO FA on FA.CODIGO_FUNCIONARIO = AP.CODIGO_FUNCIONARIO\n"
            "                    where AP.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA\n"
            "                      and AP.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA\n"
            "                    order by AP.DATA_APROVACAO desc, AP.ID_APROVACAO_ORDEM_COMPRA desc\n"
            "                    limit 1)) USUARIO_APROVACAO,\n"
            "         coalesce(FU.NOME, O.CODIGO_USUARIO) NOME_COMPRADOR,\n"
            "         case when PM.IMPRIME_PRAZO_PGTO_OC = 1 then 'D' else 'P' end IMPRIME_PRAZO_PGTO_OC\n"
            "    from ORDENS O\n"
            "    join KORVA_MAT.FORNECEDOR F on F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR\n"
            "    join KORVA_FIS.EMPRESA EMP on EMP.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
            "    join KORVA_FIN.INDICE IND on IND.CODIGO_INDICE = O.CODIGO_INDICE\n"
            "    left join TOTAIS T on T.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA\n"
            "                      and T.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA\n"
            "    left join APROVADORES A on A.CHAVE_1 = O.ANO_ORDEM_COMPRA and A.CHAVE_2 = O.NUMERO_ORDEM_COMPRA\n"
            "    left join KORVA_FIN.CIDADE CF_CID on CF_CID.CODIGO_CIDADE = F.CODIGO_CIDADE\n"
            "    left join KORVA_FIN.CIDADE CE_CID on CE_CID.CODIGO_CIDADE = EMP.CODIGO_CIDADE\n"
            "    left join KORVA_MAT.PROCESSO_COMPRA P on P.ANO_PROCESSO = O.ANO_PROCESSO\n"
            "                                         and P.NUMERO_PROCESSO = O.NUMERO_PROCESSO\n"
            "    left join KORVA_MAT.LOCAL_ENTREGA L\n"
            "           on L.SEQUENCIAL_LOCAL_ENTREGA = coalesce(O.SEQUENCIAL_LOCAL_ENTREGA, "
            "P.SEQUENCIAL_LOCAL_ENTREGA)\n"
            "    left join KORVA_FIN.CIDADE CL on CL.CODIGO_CIDADE = L.CODIGO_CIDADE\n"
            "    left join KORVA_MAT.PARAMETRO_MATERIAIS PM on PM.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
            "    left join KORVA_MAT.COTACAO_COMPRA C on C.ANO_PROCESSO = O.ANO_PROCESSO\n"
            "                                        and C.NUMERO_PROCESSO = O.NUMERO_PROCESSO\n"
            "    left join KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF\n"
            "           on CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA and CF.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR\n"
            "    left join KORVA_MAT.CONDICAO_PAGAMENTO_COMPRA CP\n"
            "           on CP.ID_CONDICAO_PAGAMENTO_COMPRA = coalesce(CF.ID_CONDICAO_PAGAMENTO_COMPRA,\n"
            "                                                         O.ID_CONDICAO_PAGAMENTO_COMPRA)\n"
            "    left join KORVA_RH.FUNCIONARIO FU on FU.CODIGO_FUNCIONARIO = O.CODIGO_FUNCIONARIO\n"
            ")\n"
            "select /*PRG# 7410*/ CAB.*,\n"
            "       row_number() over (partition by I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA\n"
            "                          order by I.CODIGO_MATERIAL) SEQ,\n"
            "       I.CODIGO_MATERIAL, KORVA_MAT.NOME_MATERIAL(I.CODIGO_MATERIAL, CAB.CODIGO_FORNECEDOR) MATERIAL,\n"
            "       I.CODIGO_UNIDADE_MEDIDA UNIDADE, I.QUANTIDADE, I.VALOR_UNITARIO, I.MARCA,\n"
            "       I.PERCENTUAL_IPI, I.PERCENTUAL_ICMS,\n"
            "       round(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_IPI / 100, 2) VALOR_IPI,\n"
            "       round(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_ICMS / 100, 2) VALOR_ICMS,\n"
            "       round(coalesce(I.VALOR_ICMS_ST, 0), 2) VALOR_ICMS_ST,\n"
            "       round(I.VALOR_TOTAL, 2) VALOR_TOTAL,\n"
            "       round(I.VALOR_TOTAL, 2) + round(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_ICMS / 100, 2)\n"
            "         + round(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_IPI / 100, 2)\n"
            "         + coalesce(I.VALOR_ICMS_ST, 0) VALOR\n"
            "  from CAB\n"
            "  join KORVA_MAT.ITEM_COMPRA I on I.ANO_ORDEM_COMPRA = CAB.ANO_ORDEM_COMPRA\n"
            "                              and I.NUMERO_ORDEM_COMPRA = CAB.NUMERO_ORDEM_COMPRA\n"
            " where I.APROVADO = 1\n"
            " order by I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL");
}

// Gives one row per purchase request behind an approved item, linked by ID_ITEM_COMPRA, so an item
// that covers three requests yields three rows and an item without requests yields none.
// QUANTIDADE and UNIDADE are the request's own, not the item's. The sort starts with the same
// order and material keys as the main query, then goes by request year and number. CONTA is null
// when no matching account or EMPENHO row is found.
QString SqlSolicitacoesOrdemCompra()
{
    // CFG is joined on true to put the settings beside every request; the left join keeps requests
    // when that table is empty, and a second settings row would double them. With
    // UTILIZA_GRUPO_CONTAS = 1 the account comes from GC, CONTA_CONSUMO for TIPO 2 and
    // CONTA_ESTOQUE otherwise; when that is null or the setting is off, G.CONTA_CONTABIL is used.
    // The electronic approver appears only if the login differs, ignoring case, from the request's
    // user. A null name makes the whole "name (login)" text null, so coalesce shows the login
    // alone; a null date merely drops the " - date" tail.
    return QString::fromLatin1(kOrdensDaExecucao)
        + QStringLiteral(
            "select /*PRG# 7410*/ I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL,\n"
            "       S.ANO_SOLICITACAO || ' / ' || S.NUMERO_SOLICITACAO SOLICITACAO,\n"
            "       S.QUANTIDADE, S.CODIGO_UNIDADE_MEDIDA UNIDADE,\n"
            "       case when OC.CODIGO_OBJETO_CUSTO is not null\n"
            "            then OC.CODIGO_OBJETO_CUSTO || ' - ' || OC.DESCRICAO end OBJETO_CUSTO,\n"
            "       case when CFG.PLANO_CONTAS_UNIFICADO = 1\n"
            "            then case when E.CODIGO_EMPENHO is not null\n"
            "                      then E.CODIGO_EMPENHO || ' - ' || E.DESCRICAO end\n"
            "            else case when CC.CODIGO_CONTA_CONTABIL is not null\n"
            "                      then CC.CONTA || ' - ' || CC.DESCRICAO end\n"
            "       end CONTA,\n"
            "       S.OBSERVACAO,\n"
            "       coalesce(FS.NOME, S.CODIGO_USUARIO) SOLICITANTE,\n"
            "       case when S.AUTORIZANTE is not null\n"
            "                 and upper(S.AUTORIZANTE) <> upper(coalesce(S.CODIGO_USUARIO, ''))\n"
            "            then coalesce(FA.NOME || ' (' || S.AUTORIZANTE || ')', S.AUTORIZANTE)\n"
            "                 || coalesce(' - ' || to_char(S.DATA_APROVACAO, 'DD/MM/YYYY HH24:MI'), '')\n"
            "       end APROV_ELETRONICAMENTE_POR\n"
            "  from ORDENS O\n"
            "  join KORVA_MAT.ITEM_COMPRA I on I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA\n"
            "                              and I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA\n"
            "  join KORVA_MAT.SOLICITACAO_COMPRA S on S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA\n"
            "  join KORVA_MAT.MATERIAL M on M.CODIGO_MATERIAL = S.CODIGO_MATERIAL\n"
            "  left join KORVA_MAT.GRUPO G on G.CODIGO_FAMILIA = M.CODIGO_FAMILIA and G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
            "  left join KORVA_MAT.GRUPO_CONTA_CONTABIL GC on GC.CODIGO_EMPRESA = S.CODIGO_EMPRESA\n"
            "                                             and GC.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
            "                                             and GC.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
            "  left join KORVA.CONFIG_KORVA CFG on true\n"
            "  left join KORVA_FIS.CONTA_CONTABIL CC\n"
            "         on CC.CODIGO_CONTA_CONTABIL =\n"
            "            coalesce(case when CFG.UTILIZA_GRUPO_CONTAS = 1\n"
            "                          then case when S.TIPO = 2 then GC.CONTA_CONSUMO else GC.CONTA_ESTOQUE end\n"
            "                     end, G.CONTA_CONTABIL)\n"
            "  left join KORVA_GER.EMPENHO E on E.CODIGO_EMPENHO = S.CODIGO_EMPENHO\n"
            "  left join KORVA_GER.OBJETO_CUSTO OC on OC.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO\n"
            "  left join KORVA_RH.FUNCIONARIO FS on FS.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO\n"
            "  left join KORVA_RH.FUNCIONARIO FA on upper(FA.USERNAME) = upper(S.AUTORIZANTE)\n"
            " where I.APROVADO = 1\n"
            " order by I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL,\n"
            "          S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO");
}

// Lists the purchase conditions tied to the material groups of each order's approved items, as set
// up by the order's company. An order whose groups have no conditions simply has no rows, which is
// how the document can tell that the general conditions apply to it.
QString SqlCondicoesEspeciaisOrdemCompra()
{
    // Items of the same group would bring the same clauses again, hence the distinct: two items in
    // one group and one in another, with two clauses per group, join to six rows and leave four.
    // The group and SEQUENCIA take part in it, so equal texts from different groups both stay. The
    // subquery is needed because a select distinct can sort only by columns it returns, while the
    // outer select sorts by the group keys without returning them.
    return QString::fromLatin1(kOrdensDaExecucao)
        + QStringLiteral(
            "select /*PRG# 7410*/ X.ANO_ORDEM_COMPRA, X.NUMERO_ORDEM_COMPRA, X.TEXTO\n"
            "  from (select distinct O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA,\n"
            "               CG.CODIGO_FAMILIA, CG.CODIGO_GRUPO, CG.SEQUENCIA, CG.TEXTO\n"
            "          from ORDENS O\n"
            "          join KORVA_MAT.ITEM_COMPRA I on I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA\n"
            "                                      and I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA\n"
            "                                      and I.APROVADO = 1\n"
            "          join KORVA_MAT.MATERIAL M on M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"
            "          join KORVA_MAT.CONDICAO_COMPRA_GRUPO CG on CG.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
            "                                                 and CG.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
            "                                                 and CG.CODIGO_GRUPO = M.CODIGO_GRUPO) X\n"
            " order by X.ANO_ORDEM_COMPRA, X.NUMERO_ORDEM_COMPRA, X.CODIGO_FAMILIA, X.CODIGO_GRUPO, X.SEQUENCIA");
}

// Lists the general purchase conditions by company, not by order. Orders of several companies can
// share a run, so a reader has to pick the rows whose CODIGO_EMPRESA equals the one in the order's
// heading row.
QString SqlCondicoesGeraisOrdemCompra()
{
    // Testing the company with in, rather than joining ORDENS, returns each clause once even when
    // ten orders belong to the same company. SEQUENCIA sets the order of the clauses although it
    // is not returned, so the rows must be read in the order they arrive.
    return QString::fromLatin1(kOrdensDaExecucao)
        + QStringLiteral("select /*PRG# 7410*/ CE.CODIGO_EMPRESA, CE.TEXTO\n"
                         "  from KORVA_MAT.CONDICAO_COMPRA_EMPRESA CE\n"
                         " where CE.CODIGO_EMPRESA in (select O.CODIGO_EMPRESA from ORDENS O)\n"
                         " order by CE.CODIGO_EMPRESA, CE.SEQUENCIA");
}

// Lists the installments of the run's orders. DIAS and DATA_VENCIMENTO are both returned because
// the choice between days and due dates is made per company, by IMPRIME_PRAZO_PGTO_OC in the main
// query, and one run can hold both kinds.
QString SqlPagamentosOrdemCompra()
{
    // The installments are found by purchase process and supplier, so an order without a process
    // number matches none. The year and number returned are those stored on the installment row.
    // CODIGO_FORMA_PAGAMENTO only settles the order of installments with equal days and due date.
    return QString::fromLatin1(kOrdensDaExecucao)
        + QStringLiteral("select /*PRG# 7410*/ PC.ANO_ORDEM_COMPRA, PC.NUMERO_ORDEM_COMPRA,\n"
                         "       PC.DIAS, PC.DATA_VENCIMENTO, PC.VALOR_PARCELA\n"
                         "  from ORDENS O\n"
                         "  join KORVA_MAT.PAGAMENTO_COMPRA PC on PC.ANO_PROCESSO = O.ANO_PROCESSO\n"
                         "                                    and PC.NUMERO_PROCESSO = O.NUMERO_PROCESSO\n"
                         "                                    and PC.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR\n"
                         " order by PC.ANO_ORDEM_COMPRA, PC.NUMERO_ORDEM_COMPRA, PC.DIAS, PC.DATA_VENCIMENTO,\n"
                         "          PC.CODIGO_FORMA_PAGAMENTO");
}

// Reads the settings that apply to the whole document, so it needs neither ORDENS nor bound
// values. PLANO_CONTAS_UNIFICADO also decides inside the requests query whether CONTA holds an
// EMPENHO or an accounting account; the caption chosen from this value must follow the same test,
// = 1, or it would label the wrong kind of code.
QString SqlParametrosDocumento()
{
    // The limit keeps the result to a single row at most. An empty settings table gives no row at
    // all, so the reader has to check for one before taking values.
    return QStringLiteral("select /*PRG# 7410*/ CODIGO_PAIS_EMPRESA, PLANO_CONTAS_UNIFICADO, MASCARA_CNPJ\n"
                          "  from KORVA.CONFIG_KORVA\n"
                          " limit 1");
}

} // namespace purchasing

} // namespace korva
