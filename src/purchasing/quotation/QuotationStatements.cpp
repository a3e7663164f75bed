/*
 * Holds the queries about a quotation or its process as a whole, and small functions that run some
 * of them. Each of these functions creates its own query, prepares the text, binds the keys and
 * then opens or executes it, so nothing is cached and every call asks the database again. Currency
 * and winner checks are keyed by the quotation's id, while purchase orders are found by the
 * process's year and number. The parameter and company queries are only returned as text, for the
 * caller to bind and open.
 */
#include "purchasing/quotation/QuotationStatements.h"

#include "purchasing/quotation/FieldValues.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/quotation/ProcessoCompra.h"
#include "data/TDataSet.h"
#include "data/TField.h"

namespace korva {

namespace purchasing {

// The company's purchasing parameters (:CODIGO_EMPRESA).
QString SqlParametros()
{
    // A company without a parameter row gets an empty result, not defaults. Within a row, a null
    // delivery method counts as 'E', and a code other than E, A or V gives plain 'dias'. A null
    // ATIVA_VALIDACAO_PAGAMENTO_OC reads as 0.
    return QStringLiteral(
        "select /*PRG# 7131*/ P.PERMITE_VARIOS_VENCEDORES, P.ID_PARAMETRO_MATERIAIS, P.UTILIZA_PROCESSO_WEB,\n"
        "       P.URL_PROCESSO_WEB, P.TIPO_TOLERANCIA_PRAZO_PAGTO, P.VALOR_TOLERANCIA_PRAZO_PAGTO,\n"
        "       P.UTILIZA_NORMATIVA_BRC,\n"
        "       coalesce(P.ATIVA_VALIDACAO_PAGAMENTO_OC, 0) ATIVA_VALIDACAO_PAGAMENTO_OC,\n"
        "       case coalesce(P.METODO_CALC_PRAZO_ENTREGA_OC, 'E')\n"
        "         when 'E' then 'dias a contar da Data Emissão da O.C.'\n"
        "         when 'A' then 'dias a contar da Data Aprovação da O.C.'\n"
        "         when 'V' then 'dias a contar da Data Envio da O.C.'\n"
        "         else 'dias' end descricao_prazo_entrega\n"
        "  from KORVA_MAT.PARAMETRO_MATERIAIS P\n"
        " where P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// The company's data, its mail settings and the buyer's name. The mail password is never read
// here: only the mail sender reads it (korva-mailer); the column stays empty for the windows.
QString SqlDadosEmpresa()
{
    // Everything but the company is left joined, so its row comes back even without parameters,
    // auto texts or an employee for the current user; those columns are then null. The number
    // needs its coalesce because || with a null would blank the whole address. The password column
    // is a typed null, so the field still exists under its name.
    return QStringLiteral("select /*PRG# 7131*/ EMP.CODIGO_EMPRESA,\n"
                          "       PR.HOST_SMTP, PR.PORTA_SMTP, PR.E_MAIL, PR.HOST_POP3, PR.PORTA_POP3,\n"
                          "       PR.POSSUI_CONEXAO_SEGURA_SSL, PR.UTILIZA_AUTENTICACAO_SERVIDOR,\n"
                          "       cast(null as varchar(200)) SENHA_AUTENTICACAO, PR.GRAVAR_SENHA_AUTENTICACAO,\n"
                          "       EMP.FONE FONE_EMPRESA, EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,\n"
                          "       EMP.ENDERECO || ' ' || coalesce(EMP.NUMERO, '') ENDERECO_EMPRESA,\n"
                          "       EN.ID_ENTIDADE, EN.NOME NOME_COMPRADOR, EMP.E_MAIL_COMPRADOR,\n"
                          "       PR.FORMATO_ASSUNTO_MAIL, PR.FORMATO_MENSAGEM_MAIL, PR.FORMATO_ASSUNTO_WEB,\n"
                          "       PR.FORMATO_MENSAGEM_WEB, PR.LINK_COTACAO_WEB, PR.ASSUNTO_MAIL_ORDEM_COMPRA,\n"
                          "       PR.MENSAGEM_MAIL_ORDEM_COMPRA,\n"
                          "       PR.ID_AUTO_TEXTO_COTACAO, ATC.NOME NOME_AT_COTACAO, ATC.ASSUNTO ASSUNTO_AT_COTACAO,\n"
                          "       ATC.MENSAGEM MENSAGEM_AT_COTACAO,\n"
                          "       PR.ID_AUTO_TEXTO_ORDEM_COMPRA, ATO.NOME NOME_AT_ORDEM_COMPRA,\n"
                          "       ATO.ASSUNTO ASSUNTO_AT_ORDEM_COMPRA, ATO.MENSAGEM MENSAGEM_AT_ORDEM_COMPRA,\n"
                          "       ATW.NOME NOME_AT_PROCESSO_WEB, ATW.ASSUNTO ASSUNTO_AT_PROCESSO_WEB,\n"
                          "       ATW.MENSAGEM MENSAGEM_AT_PROCESSO_WEB\n"
                          "  from KORVA_FIS.EMPRESA EMP\n"
                          "  left join KORVA_MAT.PARAMETRO_MATERIAIS PR on PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n"
                          "  left join KORVA_RH.FUNCIONARIO FU on upper(FU.USERNAME) = korva.usuario()\n"
                          "  left join KORVA_VEN.ENTIDADE EN on EN.ID_ENTIDADE = FU.ID_ENTIDADE\n"
                          "  left join KORVA.AUTO_TEXTO ATC on ATC.ID_AUTO_TEXTO = PR.ID_AUTO_TEXTO_COTACAO\n"
                          "  left join KORVA.AUTO_TEXTO ATO on ATO.ID_AUTO_TEXTO = PR.ID_AUTO_TEXTO_ORDEM_COMPRA\n"
                          "  left join KORVA.AUTO_TEXTO ATW on ATW.ID_AUTO_TEXTO = PR.ID_AUTO_TEXTO_PROCESSO_WEB\n"
                          " where EMP.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// "S" when the suppliers of a quotation quote in more than one currency (totals are
// converted), else "N".
QString SqlVerificaConversao()
{
    // The distinct count ignores null currencies. Three suppliers in currencies 1, 1 and 2 count
    // as 2 and give 'S'; with all three in 1 the count is 1 and gives 'N'. Any count other than 1,
    // including 0, falls into the else. Without a group by, the aggregate returns exactly one row
    // even when no supplier matches.
    return QStringLiteral(
        "select /*PRG# 7131*/ case count(distinct CF.codigo_moeda) when 1 then 'N' else 'S' end converter\n"
        "  from korva_mat.cotacao_compra_fornecedor CF\n"
        " where CF.id_cotacao_compra = :id_cotacao_compra");
}

// One row when a quotation has a winning item.
QString SqlExisteVencedor()
{
    // The quotation's id is on the supplier row, so the items reach it through that join. Only the
    // presence of a row matters, hence the constant 1 and the limit.
    return QStringLiteral("select /*PRG# 7131*/ 1\n"
                          "  from korva_mat.cotacao_compra_material CM\n"
                          "  join korva_mat.cotacao_compra_fornecedor CF\n"
                          "    on CF.id_cotacao_compra_fornecedor = CM.id_cotacao_compra_fornecedor\n"
                          " where CM.vencedor = 1\n"
                          "   and CF.id_cotacao_compra = :id_cotacao_compra\n"
                          " limit 1");
}

// The purchase orders of a process, "year/number".
QString SqlOrdensDoProcesso()
{
    // Year and number also come as separate columns, so a reader needn't split a text such as
    // 2024/15 to get the keys.
    return QStringLiteral("select /*PRG# 7131*/ ano_ordem_compra || '/' || numero_ordem_compra ordem_compra,\n"
                          "       ano_ordem_compra, numero_ordem_compra\n"
                          "  from korva_mat.ordem_compra\n"
                          " where ano_processo    = :ano_processo\n"
                          "   and numero_processo = :numero_processo\n"
                          "order by numero_ordem_compra");
}

QString ConverteMoedas(qint64 idCotacao)
{
    TQuery q;
    PreparaConsulta(q, SqlVerificaConversao());
    LigaCodigo(q.ParamByName(QStringLiteral("id_cotacao_compra")), idCotacao);
    q.Open();
    // Read without testing for an empty result, which holds because the aggregate always yields
    // one row.
    return q.FieldByName(QStringLiteral("converter"))->AsString();
}

// Reuses the listing query and looks only at whether it has a row, so the check and the list can't
// disagree on which orders belong to the process.
bool TemOrdensDeCompra(const ProcessoCompra &processo)
{
    TQuery q;
    PreparaConsulta(q, SqlOrdensDoProcesso());
    LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), processo.ano);
    LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), processo.numero);
    q.Open();
    return !q.IsEmpty();
}

// Doesn't check TemOrdensDeCompra first and opens no transaction; both are left to the caller.
void AlteraOrdensDeCompra(const ProcessoCompra &processo)
{
    TQuery q;
    // The procedure takes its arguments by position, year first and then number, although they are
    // bound by name. Swapping them in this text would pass the wrong process key.
    PreparaConsulta(
        q, QStringLiteral("call korva_mat_pkg_cotacao_compra.alterar_ordem_compra( :ano_processo, :numero_processo )"));
    LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), processo.ano);
    LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), processo.numero);
    q.ExecSQL();
}

// The answer is true from the first winning item on; it doesn't tell whether every item has a
// winner.
bool ExisteVencedor(qint64 idCotacao)
{
    TQuery q;
    PreparaConsulta(q, SqlExisteVencedor());
    LigaCodigo(q.ParamByName(QStringLiteral("id_cotacao_compra")), idCotacao);
    q.Open();
    return !q.IsEmpty();
}

} // namespace purchasing

} // namespace korva
