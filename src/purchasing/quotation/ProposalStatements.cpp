/*
 * Supplies the SQL for the proposal sent to a supplier and for that supplier's stored sending
 * preference, and runs the latter. The functions that return text touch no database: the caller
 * prepares the query, binds the named parameters and opens or executes it. The proposal query
 * starts from one supplier row of a quotation and reaches the process, its requested materials,
 * the company and the delivery place from there. The preference is written to the supplier's own
 * record instead, so it isn't tied to one quotation.
 */
#include "purchasing/quotation/ProposalStatements.h"

#include "purchasing/ModuleQuery.h"
#include "purchasing/quotation/FieldValues.h"

namespace korva {

namespace purchasing {

// Texts are joined with concat(), which skips a missing part, so that a supplier or a
// place without a district or a fax still prints the rest of its line.
QString SqlProposta()
{
    // The inner query sums the requests per material, so requests of 10 and 5 for one material
    // print as one row of 15. It filters on the same supplier row as the outer query, which is why
    // the parameter appears twice under one name. Cities, delivery place and configuration are
    // left joined, so a missing one keeps the row; without a configuration row the else branches
    // apply. The configuration joins on true, so a second row there would double every material.
    // The supplier's delivery place goes before the process's. A null prazo_entrega counts as 0
    // days, giving the opening date itself.
    return QStringLiteral(
        "select /*PRG# 7131*/ P.ano_processo,\n"
        "       concat(P.ano_processo, '   /   ', P.numero_processo) numero_processo,\n"
        "       P.descricao descricao_processo,\n"
        "       F.codigo_fornecedor, M.codigo_material,\n"
        "       Q.unidade_compra,\n"
        "       korva_mat_pkg_solicitacao_compra.observacao(P.ano_processo, P.numero_processo, M.codigo_material)"
        " observacao,\n"
        "       Q.quantidade,\n"
        "       korva_mat_pkg_cotacao_compra_material.quantidade_solicitada(P.ano_processo, P.numero_processo,\n"
        "         M.codigo_material, Q.unidade_compra) quantidade_compra,\n"
        "       concat(F.endereco, ' ' || F.numero, ' - ' || F.bairro) \"ENDERECO\",\n"
        "       concat(F.codigo_fornecedor, ' ', F.razao_social) nome_fornecedor,\n"
        "       F.fone, F.fax, korva.formata_cnpj(F.cgc) cgc,\n"
        "       concat(CIF.nome, ' - ' || CIF.uf) cidade,\n"
        "       coalesce(CF.nome_vendedor, F.nome_vendedor) nome_vendedor,\n"
        "       F.cep, F.inscricao_estadual,\n"
        "       E.codigo_empresa, E.razao_social razao_social_empresa,\n"
        "       concat(E.endereco, ', ' || E.numero, ' - ' || E.bairro) endereco_empresa,\n"
        "       concat(E.fone, '  /  ' || E.fax) fone_fax_empresa,\n"
        "       E.e_mail_comprador,\n"
        "       case when CONF.codigo_pais_empresa = 5860\n"
        "            then concat(CIE.nome, ' - ' || coalesce(E.uf, CIE.uf))\n"
        "            else concat(E.cep, '   ', CIE.nome, ' - ' || coalesce(E.uf, CIE.uf)) end municipio_empresa,\n"
        "       case when CONF.codigo_pais_empresa = 5860\n"
        "            then korva.formata_cnpj(E.cgc)\n"
        "            else concat(korva.formata_cnpj(E.cgc), '   /   ', E.inscricao_estadual) end cnpj_ie_empresa,\n"
        "       LE.descricao_local,\n"
        "       case when CONF.codigo_pais_empresa = 5860\n"
        "            then concat('Dirección de Entrega: ', LE.endereco, ' - Barrio: ', LE.bairro, ' - ', CIL.nome)\n"
        "            else concat('Endereço de Entrega: ', LE.endereco, ' - Bairro: ', LE.bairro, ' - ', CIL.nome,\n"
        "                        ' CEP: ', LE.cep) end endereco_entrega,\n"
        "       case when CONF.codigo_pais_empresa = 5860\n"
        "            then concat('RUC: ', LE.cgc)\n"
        "            else concat('CNPJ: ', korva.formata_cnpj(LE.cgc), ' IE: ', LE.inscricao_estadual) end "
        "inscricao_entrega,\n"
        "       substr(korva_mat.nome_material(M.codigo_material, CF.codigo_fornecedor), 1, 250) nome_produto,\n"
        "       P.data_abertura + make_interval(days => coalesce(CF.prazo_entrega, 0)::int) data_entrega\n"
        "  from korva_mat.cotacao_compra_fornecedor CF\n"
        "  join korva_mat.cotacao_compra C on C.id_cotacao_compra = CF.id_cotacao_compra\n"
        "  join korva_mat.processo_compra P\n"
        "    on P.ano_processo = C.ano_processo and P.numero_processo = C.numero_processo\n"
        "  join (select S.ano_processo, S.numero_processo, S.codigo_material, sum(S.quantidade) quantidade,\n"
        "               korva_mat_pkg_cotacao_compra_material.retorna_unidade_cotacao(C2.id_cotacao_compra,\n"
        "                 S.codigo_material, max(S.codigo_unidade_medida)) unidade_compra\n"
        "          from korva_mat.solicitacao_compra S\n"
        "          join korva_mat.cotacao_compra C2\n"
        "            on C2.ano_processo = S.ano_processo and C2.numero_processo = S.numero_processo\n"
        "          join korva_mat.cotacao_compra_fornecedor CF2 on CF2.id_cotacao_compra = C2.id_cotacao_compra\n"
        "         where CF2.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor\n"
        "         group by S.ano_processo, S.numero_processo, S.codigo_material, C2.id_cotacao_compra) Q\n"
        "    on Q.ano_processo = P.ano_processo and Q.numero_processo = P.numero_processo\n"
        "  join korva_mat.material M on M.codigo_material = Q.codigo_material\n"
        "  join korva_mat.fornecedor F on F.codigo_fornecedor = CF.codigo_fornecedor\n"
        "  join korva_fis.empresa E on E.codigo_empresa = P.codigo_empresa\n"
        "  left join korva_fin.cidade CIF on CIF.codigo_cidade = F.codigo_cidade\n"
        "  left join korva_fin.cidade CIE on CIE.codigo_cidade = E.codigo_cidade\n"
        "  left join korva_mat.local_entrega LE\n"
        "    on LE.sequencial_local_entrega = coalesce(CF.sequencial_local_entrega, P.sequencial_local_entrega)\n"
        "  left join korva_fin.cidade CIL on CIL.codigo_cidade = LE.codigo_cidade\n"
        "  left join korva.config_korva CONF on true\n"
        " where CF.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor\n"
        " order by nome_produto, M.codigo_material");
}

// The two parameter names are a contract with GravaFormaEnvioCotacao, which binds them by name;
// renaming one here means renaming it there.
QString SqlFormaEnvioCotacao()
{
    // The old value is overwritten without comparing it, so when two users change it the last
    // write stays. A supplier code that matches no row updates nothing, and the statement still
    // succeeds.
    return QStringLiteral("UPDATE /*PRG#7131*/ korva_mat.fornecedor\n"
                          "   SET forma_envio_cotacao = :tipo\n"
                          " WHERE codigo_fornecedor = :codigo_fornecedor");
}

// Opens no transaction of its own and returns nothing, so a caller can't tell from it whether a
// row was changed. The type is passed on exactly as received, with no check against a list of
// accepted values.
void GravaFormaEnvioCotacao(qint64 codigoFornecedor, const QString &tipo)
{
    TQuery q;
    // The text has to be in the query before the next lines, because they look up parameters that
    // come from it.
    PreparaConsulta(q, SqlFormaEnvioCotacao());
    q.ParamByName(QStringLiteral("tipo"))->SetAsString(tipo);
    LigaCodigo(q.ParamByName(QStringLiteral("codigo_fornecedor")), codigoFornecedor);
    // An update returns no rows, so it is executed rather than opened. Both parameters must be
    // bound by now.
    q.ExecSQL();
}

} // namespace purchasing

} // namespace korva
