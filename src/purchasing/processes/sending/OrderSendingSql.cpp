/*
 * Supplies the fixed SQL texts behind the sending window: the orders to send, the possible
 * senders, the data and recipients of an e-mail, the request attachments and the update that marks
 * an order sent. Values enter through named parameters, which the callers bind before opening. The
 * callers read the results by column name, and several of their helpers turn a missing column into
 * an empty value or 0, so an alias must be renamed on both sides at once.
 */
#include "purchasing/processes/sending/OrderSendingSql.h"

namespace korva {

namespace purchasing {

// The literals 'Impresso', 'E-Mail' and 'Web' are also the values the grid stores, and
// b_EnviarClick compares them with "Impresso", so they must not be translated or respelled here.
// The sort puts the highest year last, and the window takes the year of the printed orders from
// that last row.
QString SqlFornecedoresOrdemCompra()
{
    // The quotation is left-joined, so an order without one keeps its row; its CF.FORMATO_ENVIO is
    // then null and the supplier's register decides, 'F' giving 'Impresso'. ENVIAR_ORDEM is 0 only
    // for ENVIADA = 1, so a null there still counts as to be sent. Order 15 of 2024 reads
    // '2024/15'.
    return QStringLiteral(
        "select /*PRG# 7410*/ F.CODIGO_FORNECEDOR,\n"
        "       coalesce(nullif(trim(F.NOME_FANTASIA), ''), F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,\n"
        "       F.E_MAIL E_MAIL_FORNECEDOR,\n"
        "       coalesce(CF.NOME_VENDEDOR, F.NOME_VENDEDOR) NOME_VENDEDOR,\n"
        "       case CF.FORMATO_ENVIO when 'I' then 'Impresso' when 'E' then 'E-Mail' when 'W' then 'Web'\n"
        "            else case when F.FORMA_ENVIO_COTACAO = 'F' then 'Impresso' else 'E-Mail' end\n"
        "       end FORMA_ENVIO,\n"
        "       case when O.ENVIADA = 1 then 0 else 1 end ENVIAR_ORDEM,\n"
        "       O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, F.ID_ENTIDADE, O.CODIGO_EMPRESA,\n"
        "       O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA_FORNECEDOR\n"
        "  from KORVA_MAT.ORDEM_COMPRA O\n"
        "  join KORVA_MAT.FORNECEDOR F on F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR\n"
        "  left join KORVA_MAT.COTACAO_COMPRA C on C.ANO_PROCESSO = O.ANO_PROCESSO\n"
        "                                      and C.NUMERO_PROCESSO = O.NUMERO_PROCESSO\n"
        "  left join KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF on CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA\n"
        "                                                  and CF.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR\n"
        " where O.ANO_PROCESSO = :ano_processo\n"
        "   and O.NUMERO_PROCESSO = :numero_processo\n"
        "   and O.APROVADO = 'S'\n"
        " order by O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA");
}

// ORDEM ranks the default sender before the user's addresses and SEQ sorts those by their id. The
// first row matters, as FormShow preselects it. The user name is compared without regard to case
// or outer spaces, and union all keeps an address that occurs in both parts twice.
QString SqlRemetentes()
{
    return QStringLiteral("select /*PRG# 7410*/ X.REMETENTE\n"
                          "  from (select 1 ORDEM, 0 SEQ, PN.REMETENTE_DEFAULT REMETENTE\n"
                          "          from KORVA.PROCESSO_NOTIFICACAO PN\n"
                          "         where PN.ID_PROCESSO_NOTIFICACAO = :id_processo\n"
                          "           and trim(coalesce(PN.REMETENTE_DEFAULT, '')) <> ''\n"
                          "        union all\n"
                          "        select 2, EE.ID_ENTIDADE_EMAIL, EE.EMAIL\n"
                          "          from KORVA_RH.FUNCIONARIO FU\n"
                          "          join KORVA_VEN.ENTIDADE_EMAIL EE on EE.ID_ENTIDADE = FU.ID_ENTIDADE\n"
                          "         where upper(trim(FU.USERNAME)) = upper(trim(:usuario))) X\n"
                          " order by X.ORDEM, X.SEQ");
}

// Gives at most one row, and none when the configuration table is empty, which FormShow tests for.
QString SqlTamanhoMaximoAnexo()
{
    return QStringLiteral("select /*PRG# 7410*/ TAMANHO_MAXIMO_ANEXO from KORVA.CONFIG_KORVA limit 1");
}

// ID_ORDEM_COMPRA joins the digits of year and number, so order 15 of 2024 becomes 202415; it is
// the key the notification is stored under. CONFIG_KORVA is left-joined on true: an empty
// configuration table leaves the size limit null and does not lose the order.
QString SqlDadosEmail()
{
    return QStringLiteral(
        "select /*PRG# 7410*/\n"
        "       (O.ANO_ORDEM_COMPRA::text || O.NUMERO_ORDEM_COMPRA::text)::numeric ID_ORDEM_COMPRA,\n"
        "       PM.ID_AUTO_TEXTO_ORDEM_COMPRA, AT.ASSUNTO, AT.MENSAGEM,\n"
        "       PN.ID_PROCESSO_NOTIFICACAO, PN.REMETENTE_DEFAULT,\n"
        "       F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, F.ID_ENTIDADE,\n"
        "       EMP.CODIGO_EMPRESA, EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,\n"
        "       O.ANO_PROCESSO || '/' || O.NUMERO_PROCESSO PROCESSO_COMPRA,\n"
        "       CFG.TAMANHO_MAXIMO_ANEXO\n"
        "  from KORVA_MAT.ORDEM_COMPRA O\n"
        "  join KORVA_MAT.FORNECEDOR F on F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR\n"
        "  join KORVA_FIS.EMPRESA EMP on EMP.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
        "  join KORVA_MAT.PARAMETRO_MATERIAIS PM on PM.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
        "  join KORVA.AUTO_TEXTO AT on AT.ID_AUTO_TEXTO = PM.ID_AUTO_TEXTO_ORDEM_COMPRA\n"
        "  join KORVA.PROCESSO_NOTIFICACAO PN on PN.ID_PROCESSO_NOTIFICACAO = AT.ID_PROCESSO_NOTIFICACAO\n"
        "                                    and PN.ID_PROCESSO_NOTIFICACAO = 2\n"
        "  left join KORVA.CONFIG_KORVA CFG on true\n"
        " where O.ANO_ORDEM_COMPRA = :ano_ordem_compra\n"
        "   and O.NUMERO_ORDEM_COMPRA = :numero_ordem_compra");
}

// Starts from the order and uses left joins throughout, so an existing order gives a row even when
// its parameters or auto text are missing; the nulls show where the chain breaks.
QString SqlDiagnosticoDadosEmail()
{
    return QStringLiteral("select /*PRG# 7410*/ PM.ID_AUTO_TEXTO_ORDEM_COMPRA, AT.ID_PROCESSO_NOTIFICACAO\n"
                          "  from KORVA_MAT.ORDEM_COMPRA O\n"
                          "  left join KORVA_MAT.PARAMETRO_MATERIAIS PM on PM.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
                          "  left join KORVA.AUTO_TEXTO AT on AT.ID_AUTO_TEXTO = PM.ID_AUTO_TEXTO_ORDEM_COMPRA\n"
                          " where O.ANO_ORDEM_COMPRA = :ano_ordem_compra\n"
                          "   and O.NUMERO_ORDEM_COMPRA = :numero_ordem_compra");
}

// An entity with addresses of other types only gives no row, and EnfileiraEmail then refuses to
// queue the e-mail.
QString SqlEmailsCompraEntidade()
{
    return QStringLiteral("select /*PRG# 7410*/ EE.EMAIL\n"
                          "  from KORVA_VEN.ENTIDADE_EMAIL EE\n"
                          " where EE.ID_ENTIDADE = :id_entidade\n"
                          "   and EE.TIPO_MAIL = 'CP'\n"
                          " order by EE.ID_ENTIDADE_EMAIL");
}

// Runs on the separate dbAnexo connection, because ANEXO brings the whole file content along. The
// sort fixes the order in which the files are attached.
QString SqlAnexosSolicitacoes()
{
    // the requests of the process, whatever year they were raised in
    return QStringLiteral(
        "select /*PRG# 7410*/ A.ID_SOLICITACAO_COMPRA_ANEXOS, A.ANO_SOLICITACAO, A.NUMERO_SOLICITACAO,\n"
        "       A.NOME_ARQUIVO, A.ANEXO\n"
        "  from KORVA_MAT.SOLICITACAO_COMPRA_ANEXOS A\n"
        "  join KORVA_MAT.SOLICITACAO_COMPRA S on S.ANO_SOLICITACAO = A.ANO_SOLICITACAO\n"
        "                                     and S.NUMERO_SOLICITACAO = A.NUMERO_SOLICITACAO\n"
        " where A.ENVIAR_FORNECEDOR = 1\n"
        "   and S.ANO_PROCESSO = :ano_processo\n"
        "   and S.NUMERO_PROCESSO = :numero_processo\n"
        " order by A.ANO_SOLICITACAO, A.NUMERO_SOLICITACAO, A.ID_SOLICITACAO_COMPRA_ANEXOS");
}

// The time of day is cut off, so DATA_ENVIO holds midnight of the day. ENVIADA is not part of the
// condition: sending an order again renews its date. Once set, SqlFornecedoresOrdemCompra offers
// the order unticked.
QString SqlMarcaOrdemEnviada()
{
    return QStringLiteral("update /*PRG# 7410*/ KORVA_MAT.ORDEM_COMPRA\n"
                          "   set ENVIADA = 1, DATA_ENVIO = date_trunc('day', korva.sysdate())\n"
                          " where ANO_ORDEM_COMPRA = :ano\n"
                          "   and NUMERO_ORDEM_COMPRA = :numero");
}

} // namespace purchasing

} // namespace korva
