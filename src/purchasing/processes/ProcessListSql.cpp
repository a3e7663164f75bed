#include "ProcessListSql.h"

#include <QStringList>

namespace ProcessList {

QString TextoSituacao(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("Pendente");
    case 2: return QStringLiteral("Liberado Aprovação");
    case 3: return QStringLiteral("Aprovado");
    case 4: return QStringLiteral("Reprovado");
    case 5: return QStringLiteral("Aguardando Recebimento");
    case 6: return QStringLiteral("Recebimento em Atraso");
    case 7: return QStringLiteral("Recebimento Parcial");
    case 8: return QStringLiteral("Recebimento Integral");
    case 9: return QStringLiteral("Baixadas");
    default: return QString();
    }
}

QList<int> CodigosDaCaixa(int caixa)
{
    switch (caixa) {
    case 0: return {1};
    case 1: return {2};
    case 2: return {3};
    case 3: return {4};
    case 4: return {5};
    case 5: return {6, 7, 8};
    case 6: return {9};
    default: return {};
    }
}

QString CorCotacoes(int encerradas, int total)
{
    if (encerradas == 0)
        return QStringLiteral("vermelho");
    if (encerradas == total)
        return QStringLiteral("verde");
    return QStringLiteral("amarelo");
}

QString SqlMaintable()
{
    // Set-based: the processes of the company and period (p) are read first; their orders
    // with the item facts of each order (d), the receipts (e) and the supplier counts (f)
    // are each gathered in one grouped pass and joined by key, then folded per process (o).
    // The status is the first rule that holds, from 9 down.
    QStringList s;
    s << QStringLiteral("with p as not materialized (")
      << QStringLiteral("  select pc.* from korva_mat.processo_compra pc")
      << QStringLiteral("   where pc.codigo_empresa = :codigo_empresa")
      << QStringLiteral("     and pc.data_abertura between :data_inicial and :data_final),")
      << QStringLiteral("d as (")
      << QStringLiteral("  select oc.ano_processo, oc.numero_processo, oc.ano_ordem_compra, oc.numero_ordem_compra,")
      << QStringLiteral("         oc.data_baixa, oc.enviada, oc.previsao_entrega, oc.aprovado,")
      << QStringLiteral("         bool_or(it.quantidade_recebida = 0) nada_recebido,")
      << QStringLiteral("         bool_or(it.quantidade_recebida <> it.quantidade) diferente,")
      << QStringLiteral("         bool_or(it.quantidade_recebida < it.quantidade) faltando")
      << QStringLiteral("    from p")
      << QStringLiteral("    join korva_mat.ordem_compra oc on oc.ano_processo = p.ano_processo and oc.numero_processo = p.numero_processo")
      << QStringLiteral("    left join korva_mat.item_compra it")
      << QStringLiteral("      on it.ano_ordem_compra = oc.ano_ordem_compra and it.numero_ordem_compra = oc.numero_ordem_compra")
      << QStringLiteral("   group by oc.ano_ordem_compra, oc.numero_ordem_compra),")
      << QStringLiteral("e as (")
      << QStringLiteral("  select en.ano_ordem_compra, en.numero_ordem_compra")
      << QStringLiteral("    from korva_mat.ordem_compra_entregue en")
      << QStringLiteral("   group by en.ano_ordem_compra, en.numero_ordem_compra),")
      << QStringLiteral("o as (")
      << QStringLiteral("  select d.ano_processo, d.numero_processo,")
      << QStringLiteral("         count(*) qtde_ordens,")
      // the same text as korva_mat.pkg_cotacao_compra.concatena_ordem_compra, read in the
      // pass over the orders that the status needs anyway
      << QStringLiteral("         string_agg(d.ano_ordem_compra || '/' || d.numero_ordem_compra, '; '")
      << QStringLiteral("                    order by d.numero_ordem_compra, d.ano_ordem_compra) ordens,")
      << QStringLiteral("         bool_or(d.data_baixa is not null and coalesce(d.nada_recebido, false)) r9,")
      << QStringLiteral("         bool_and(d.data_baixa is not null or not coalesce(d.diferente, false)) r8,")
      << QStringLiteral("         bool_or(d.data_baixa is null and coalesce(d.faltando, false) and e.ano_ordem_compra is not null) r7,")
      << QStringLiteral("         bool_or(d.enviada = 1 and d.previsao_entrega < hoje.d and e.ano_ordem_compra is null) r6,")
      << QStringLiteral("         bool_or(d.enviada = 1 and d.previsao_entrega >= hoje.d and e.ano_ordem_compra is null) r5,")
      << QStringLiteral("         bool_and(coalesce(d.aprovado = 'N', false)) r4,")
      << QStringLiteral("         bool_or(coalesce(d.aprovado = 'S', false) and d.enviada = 0) r3,")
      << QStringLiteral("         bool_or(d.aprovado is null) r2")
      << QStringLiteral("    from d")
      << QStringLiteral("    cross join (select date_trunc('day', korva.sysdate()) d) hoje")
      << QStringLiteral("    left join e on e.ano_ordem_compra = d.ano_ordem_compra and e.numero_ordem_compra = d.numero_ordem_compra")
      << QStringLiteral("   group by d.ano_processo, d.numero_processo),")
      << QStringLiteral("f as (")
      << QStringLiteral("  select cf.id_cotacao_compra, sum(cf.encerrada) qtde_encerrada, count(*) qtde_total")
      << QStringLiteral("    from p")
      << QStringLiteral("    join korva_mat.cotacao_compra cc on cc.ano_processo = p.ano_processo and cc.numero_processo = p.numero_processo")
      << QStringLiteral("    join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra = cc.id_cotacao_compra")
      << QStringLiteral("   group by cf.id_cotacao_compra),")
      << QStringLiteral("h as (")
      << QStringLiteral("  select hc.id_cotacao_compra, count(*) qtde")
      << QStringLiteral("    from korva_mat.hist_alt_cotacao_compra hc")
      << QStringLiteral("    join korva_mat.cotacao_compra cc on cc.id_cotacao_compra = hc.id_cotacao_compra")
      << QStringLiteral("    join p on p.ano_processo = cc.ano_processo and p.numero_processo = cc.numero_processo")
      << QStringLiteral("   group by hc.id_cotacao_compra)")
      << QStringLiteral("select x.*,")
      << QStringLiteral("       case x.codigo_situacao_compra");
    for (int c = 1; c <= 9; ++c)
        s << QStringLiteral("         when %1 then '%2'").arg(c).arg(TextoSituacao(c));
    s << QStringLiteral("       end situacao_compra")
      << QStringLiteral("  from (")
      << QStringLiteral("select p.*,")
      << QStringLiteral("       p.ano_processo || '-' || p.numero_processo documento,")
      << QStringLiteral("       to_char(p.data_abertura, 'MM') mes_abertura,")
      << QStringLiteral("       to_char(p.data_abertura, 'YYYY') ano_abertura,")
      << QStringLiteral("       c.id_cotacao_compra,")
      << QStringLiteral("       p.ano_processo || '/' || p.numero_processo processo_compra,")
      << QStringLiteral("       l.descricao_local,")
      << QStringLiteral("       u.username nome_usuario,")
      << QStringLiteral("       substr(o.ordens, 1, 100) ordem_compra,")
      << QStringLiteral("       case")
      << QStringLiteral("         when o.r9 then 9")
      << QStringLiteral("         when o.qtde_ordens > 0 and o.r8 then 8")
      << QStringLiteral("         when o.r7 then 7")
      << QStringLiteral("         when o.r6 then 6")
      << QStringLiteral("         when o.r5 then 5")
      << QStringLiteral("         when o.qtde_ordens > 0 and o.r4 then 4")
      << QStringLiteral("         when o.r3 then 3")
      << QStringLiteral("         when p.situacao = 'E' and o.r2 then 2")
      << QStringLiteral("         when o.qtde_ordens is null or p.situacao <> 'E' then 1")
      << QStringLiteral("       end codigo_situacao_compra,")
      << QStringLiteral("       coalesce(h.qtde, 0) existe_historico,")
      << QStringLiteral("       coalesce(f.qtde_encerrada, 0) qtde_encerrada,")
      << QStringLiteral("       coalesce(f.qtde_total, 0) qtde_total,")
      << QStringLiteral("       coalesce(f.qtde_encerrada, 0) || '/' || coalesce(f.qtde_total, 0) qtde_grid,")
      << QStringLiteral("       case when coalesce(f.qtde_encerrada, 0) = 0 then 'vermelho'")
      << QStringLiteral("            when f.qtde_encerrada = f.qtde_total then 'verde'")
      << QStringLiteral("            else 'amarelo' end situacao_cor_grid")
      << QStringLiteral("  from p")
      << QStringLiteral("  join all_users u on u.username = p.codigo_usuario")
      << QStringLiteral("  left join korva_mat.local_entrega l on l.sequencial_local_entrega = p.sequencial_local_entrega")
      << QStringLiteral("  join korva_mat.cotacao_compra c on c.ano_processo = p.ano_processo and c.numero_processo = p.numero_processo")
      << QStringLiteral("  left join f on f.id_cotacao_compra = c.id_cotacao_compra")
      << QStringLiteral("  left join h on h.id_cotacao_compra = c.id_cotacao_compra")
      // a process without orders has no row in o: its count is null, its flags unknown
      << QStringLiteral("  left join o on o.ano_processo = p.ano_processo and o.numero_processo = p.numero_processo")
      << QStringLiteral("       ) x")
      << QStringLiteral(" where x.codigo_situacao_compra in (select numero from korva.clausula_in where chave = 99)")
      << QStringLiteral(" order by x.id_cotacao_compra desc");
    return s.join(QLatin1Char('\n'));
}

} // namespace ProcessList
