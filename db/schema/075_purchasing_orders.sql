-- Winners of a quotation and the purchase orders generated from them: computing and
-- clearing winners; generating, changing, releasing, approving and deleting orders;
-- order totals, installments and the derived status of a process.

--------------------------------------------------------------------------------------
-- Helpers
--------------------------------------------------------------------------------------

-- The process of a quotation, refusing an unknown quotation.
create function korva_mat_pkg_cotacao_compra.processo_da_cotacao(
    p_id_cotacao_compra numeric, out ano_processo numeric, out numero_processo numeric,
    out codigo_empresa numeric)
  language plpgsql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  select c.ano_processo, c.numero_processo, p.codigo_empresa
    into ano_processo, numero_processo, codigo_empresa
    from korva_mat.cotacao_compra c
    join korva_mat.processo_compra p
      on p.ano_processo = c.ano_processo and p.numero_processo = c.numero_processo
   where c.id_cotacao_compra = p_id_cotacao_compra;
  if not found then
    raise exception 'Cotação de compra % não encontrada.', p_id_cotacao_compra;
  end if;
end $$;

-- Locks a process row for the duration of the transaction, refusing an unknown process.
create function korva_mat_pkg_cotacao_compra.bloqueia_processo(
    p_ano_processo numeric, p_numero_processo numeric) returns korva_mat.processo_compra
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v korva_mat.processo_compra;
begin
  select * into v from korva_mat.processo_compra p
   where p.ano_processo = p_ano_processo and p.numero_processo = p_numero_processo
     for update;
  if not found then
    raise exception 'Processo de compra %/% não encontrado.', p_ano_processo, p_numero_processo;
  end if;
  return v;
end $$;

-- True when a supplier holds, today, a BRC homologation that covers the material type.
create function korva_mat_pkg_cotacao_compra.homologado_brc(
    p_codigo_fornecedor numeric, p_id_tipo_material_brc numeric) returns boolean
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select exists (
      select 1
        from korva_mat.v_brc_homolog_forncedor h
        join korva_mat.brc_homolog_fornec_material hm on hm.id_homolog_fornecedor = h.id_homolog_fornecedor
       where h.codigo_fornecedor = p_codigo_fornecedor
         and h.descricao_situacao = 'VIGENTE'
         and hm.id_tipo_material_brc = p_id_tipo_material_brc)
  $$;

-- Total of an order, as the closing dialog shows it and the installments must add up
-- to: items (each to the cent) + IPI + ICMS (per item to the cent) + ST + freight
-- - discount + surcharge, to the cent.
create function korva_mat_pkg_cotacao_compra.total_ordem_compra(
    p_ano_ordem_compra numeric, p_numero_ordem_compra numeric) returns numeric
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select round(coalesce((select sum(round(i.valor_total, 2))
                             + sum(round(i.quantidade * i.valor_unitario * i.percentual_icms / 100, 2))
                             + sum(coalesce(i.valor_icms_st, 0))
                             from korva_mat.item_compra i
                            where i.ano_ordem_compra = o.ano_ordem_compra
                              and i.numero_ordem_compra = o.numero_ordem_compra
                              and i.aprovado = 1), 0)
                 + o.ipi + o.frete - o.valor_descontos + o.valor_acrescimos, 2)
      from korva_mat.ordem_compra o
     where o.ano_ordem_compra = p_ano_ordem_compra
       and o.numero_ordem_compra = p_numero_ordem_compra
  $$;

-- (Re)creates the installments of an order from its payment condition: one per payment
-- form, due on the installment's fixed date or the expected delivery plus the form's
-- days, moved off weekends and the company's holidays. Amounts are worked out in cents
-- and add up to the order total exactly. The forms that take a share are those with a
-- percentage (every form, in equal shares, when none has one); a form at 0 % among
-- others gets no installment. Each form its share of the percentages rounded to the
-- cent and the last one what is left. When that would leave any form with nothing or
-- less (small totals over many forms), the cents are shared by the largest remainders
-- instead, and a form left without a cent takes one from the largest; a total with
-- fewer cents than forms is paid in as many installments of one cent as it has cents.
-- No installment is ever negative or zero; a total of zero or less has none.
create function korva_mat_pkg_cotacao_compra.gera_parcelas(
    p_ano_ordem_compra numeric, p_numero_ordem_compra numeric) returns void
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  o         korva_mat.ordem_compra;
  r         record;
  v_forma   numeric[] := '{}';
  v_dias    numeric[] := '{}';
  v_venc    timestamp[] := '{}';
  v_peso    numeric[] := '{}';
  v_cent    bigint[] := '{}';
  v_resto   numeric[] := '{}';
  v_n       integer := 0;
  v_total   bigint;
  v_soma    numeric := 0;
  v_usado   bigint := 0;
  v_exato   numeric;
  v_ultimo  integer;
  i         integer;
  j         integer;
  k         integer;
begin
  select * into o from korva_mat.ordem_compra x
   where x.ano_ordem_compra = p_ano_ordem_compra and x.numero_ordem_compra = p_numero_ordem_compra;
  delete from korva_mat.pagamento_compra p
   where p.ano_processo = o.ano_processo and p.numero_processo = o.numero_processo
     and p.codigo_fornecedor = o.codigo_fornecedor;
  if o.id_condicao_pagamento_compra is null then
    return;
  end if;
  for r in
      select x.codigo_forma_pagamento, x.percentual, x.dias,
             coalesce(x.data, o.previsao_entrega + make_interval(days => x.dias::int)) as vencimento
        from (select i.codigo_forma_pagamento,
                     greatest(sum(coalesce(i.percentual_pagamento, 0)), 0) as percentual,
                     coalesce(max(f.dias), 0) as dias,
                     min(i.data) as data
                from korva_mat.condicao_pagamento_compra_item i
                left join korva_mat.forma_pagamento f on f.codigo_forma_pagamento = i.codigo_forma_pagamento
               where i.id_condicao_pagamento_compra = o.id_condicao_pagamento_compra
                 and i.codigo_forma_pagamento is not null
               group by i.codigo_forma_pagamento) x
       order by 4, 1
  loop
    v_n := v_n + 1;
    v_forma[v_n] := r.codigo_forma_pagamento;
    v_dias[v_n] := r.dias;
    v_venc[v_n] := r.vencimento;
    v_peso[v_n] := r.percentual;
    v_soma := v_soma + r.percentual;
  end loop;
  if v_n = 0 then
    return;
  end if;
  if v_soma = 0 then -- no percentages: equal shares
    for i in 1 .. v_n loop
      v_peso[i] := 1;
    end loop;
    v_soma := v_n;
  end if;
  v_total := greatest(round(coalesce(
    korva_mat_pkg_cotacao_compra.total_ordem_compra(p_ano_ordem_compra, p_numero_ordem_compra), 0) * 100), 0)::bigint;
  if v_total = 0 then
    return;
  end if;

  -- the forms that take a share are those with a percentage; the last of them takes
  -- what the others leave
  for i in 1 .. v_n loop
    v_cent[i] := 0;
    if v_peso[i] > 0 then
      v_ultimo := i;
    end if;
  end loop;
  -- each its share to the cent, the last what is left
  for i in 1 .. v_n loop
    if v_peso[i] > 0 and i <> v_ultimo then
      v_cent[i] := round(v_total * v_peso[i] / v_soma)::bigint;
      v_usado := v_usado + v_cent[i];
    end if;
  end loop;
  v_cent[v_ultimo] := v_total - v_usado;

  if exists (select 1 from generate_series(1, v_n) g(k) where v_peso[g.k] > 0 and v_cent[g.k] < 1) then
    -- shares rounded down, the cents left over to the largest remainders (the later
    -- installment on a tie)
    v_usado := 0;
    for i in 1 .. v_n loop
      if v_peso[i] > 0 then
        v_exato := v_total * v_peso[i] / v_soma;
        v_cent[i] := floor(v_exato)::bigint;
        v_resto[i] := v_exato - floor(v_exato);
      else
        v_cent[i] := 0;
        v_resto[i] := -1; -- never takes a cent
      end if;
      v_usado := v_usado + v_cent[i];
    end loop;
    while v_usado < v_total loop
      j := v_ultimo;
      for i in 1 .. v_n loop
        if v_resto[i] >= 0 and (v_resto[j] < 0 or v_resto[i] >= v_resto[j]) then
          j := i;
        end if;
      end loop;
      v_cent[j] := v_cent[j] + 1;
      v_resto[j] := -1;
      v_usado := v_usado + 1;
    end loop;
    -- a form with a share left without a cent takes one from the largest that can spare it
    for i in 1 .. v_n loop
      if v_peso[i] > 0 and v_cent[i] = 0 then
        j := 1;
        for k in 2 .. v_n loop
          if v_cent[k] > v_cent[j] then
            j := k;
          end if;
        end loop;
        if v_cent[j] > 1 then
          v_cent[j] := v_cent[j] - 1;
          v_cent[i] := 1;
        end if;
      end if;
    end loop;
  end if;

  for i in 1 .. v_n loop
    if v_cent[i] > 0 then
      insert into korva_mat.pagamento_compra
             (ano_processo, numero_processo, codigo_fornecedor, codigo_forma_pagamento,
              ano_ordem_compra, numero_ordem_compra, dias, data_vencimento, valor_parcela)
      values (o.ano_processo, o.numero_processo, o.codigo_fornecedor, v_forma[i],
              o.ano_ordem_compra, o.numero_ordem_compra, v_dias[i],
              korva_fin_pkg_financeiro.vencimento_prorrogado(o.codigo_empresa, v_venc[i]),
              round(v_cent[i]::numeric / 100, 2));
    end if;
  end loop;
end $$;

--------------------------------------------------------------------------------------
-- Winners
--------------------------------------------------------------------------------------

-- Clears the winners of a quotation and their justifications.
create function korva_mat_pkg_cotacao_compra.limpa_vencedores(p_id_cotacao_compra numeric) returns void
  language sql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    update korva_mat.cotacao_compra_material m
     set vencedor = 0,
         justificativa_vencedor = null,
         data_justificativa_vencedor = null,
         usuario_justificativa_vencedor = null
   where m.id_cotacao_compra_fornecedor in (select f.id_cotacao_compra_fornecedor
                                               from korva_mat.cotacao_compra_fornecedor f
                                              where f.id_cotacao_compra = p_id_cotacao_compra)
     and (m.vencedor <> 0 or m.justificativa_vencedor is not null);
  $$;

-- Records the winner of every material of a quotation: among the closed suppliers that
-- quote the material with a non-zero finite total, the lowest total converted to the common
-- currency (with the date and flag the workspace converts with; 'N' no conversion),
-- compared to the cent; ties go to the shorter delivery term, then to the lower
-- position. When the company follows the BRC rules, a material of a BRC type can only
-- be won by a supplier homologated today for that type. A material nobody can win is
-- left without winner. Earlier winners and their justifications are replaced.
-- Lock order (080_purchasing_winners.sql): the quotation first, so that no price is read
-- while a transaction that writes quoted values is open. One statement records the new
-- flags; each supplier's conversion factor and each supplier's BRC homologation per
-- material type are computed once.
create procedure korva_mat_pkg_cotacao_compra.apurar_vencedor(
    p_id_cotacao_compra numeric, p_data_base timestamp, p_converter varchar)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_proc record;
  v_brc  numeric;
  v_conv boolean := upper(coalesce(p_converter, 'S')) <> 'N';
begin
  perform korva_mat_pkg_cotacao_compra.bloqueia_cotacao(p_id_cotacao_compra);
  v_proc := korva_mat_pkg_cotacao_compra.processo_da_cotacao(p_id_cotacao_compra);
  perform korva_mat_pkg_cotacao_compra.bloqueia_processo(v_proc.ano_processo, v_proc.numero_processo);
  if exists (select 1 from korva_mat.ordem_compra o
              where o.ano_processo = v_proc.ano_processo and o.numero_processo = v_proc.numero_processo) then
    raise exception 'Não é possível apurar o vencedor: o processo de compra %/% já possui ordens de compra.',
      v_proc.ano_processo, v_proc.numero_processo;
  end if;
  if v_conv and p_data_base is null then
    raise exception 'É necessário informar a data de conversão das moedas para apurar o vencedor.';
  end if;
  select coalesce(max(pm.utiliza_normativa_brc), 0) into v_brc
    from korva_mat.parametro_materiais pm where pm.codigo_empresa = v_proc.codigo_empresa;

  with fornecedor as materialized (
         select f.id_cotacao_compra_fornecedor, f.codigo_fornecedor, f.ordem,
                coalesce(f.prazo_entrega, 0) as prazo_entrega,
                case when v_conv then korva_fin.valor_indice(f.codigo_moeda, p_data_base) else 1 end as indice
           from korva_mat.cotacao_compra_fornecedor f
          where f.id_cotacao_compra = p_id_cotacao_compra
            and f.encerrada = 1),
       homologado as materialized (
         select x.codigo_fornecedor, x.id_tipo_material_brc
           from (select distinct f.codigo_fornecedor, mt.id_tipo_material_brc
                   from fornecedor f
                   join korva_mat.cotacao_compra_material cm
                     on cm.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor
                   join korva_mat.material mt on mt.codigo_material = cm.codigo_material
                  where v_brc = 1 and mt.id_tipo_material_brc is not null) x
          where korva_mat_pkg_cotacao_compra.homologado_brc(x.codigo_fornecedor, x.id_tipo_material_brc)),
       -- the items that may win, with their converted totals to the cent
       candidato as materialized (
         select cm.id_cotacao_compra_material, cm.codigo_material, f.ordem,
                case when cm.prazo_entrega > 0 then cm.prazo_entrega else f.prazo_entrega end as prazo,
                round(cm.valor_total * f.indice, 2) as total
           from fornecedor f
           join korva_mat.cotacao_compra_material cm
             on cm.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor
          where cm.valor_total > 0 and cm.valor_total < 'Infinity'::numeric
            and (v_brc <> 1
                 or not exists (select 1 from korva_mat.material mt
                                 where mt.codigo_material = cm.codigo_material
                                   and mt.id_tipo_material_brc is not null
                                   and not exists (select 1 from homologado h
                                                    where h.codigo_fornecedor = f.codigo_fornecedor
                                                      and h.id_tipo_material_brc = mt.id_tipo_material_brc)))),
       -- the lowest total of each material (hashed, no sort of every item)
       menor as (
         select c.codigo_material, min(c.total) as total
           from candidato c
          where c.total > 0 and c.total < 'Infinity'::numeric -- NaN sorts above infinity
          group by c.codigo_material),
       -- among the items at the lowest total: the shorter term, then the lower position
       ganhador as (
         select distinct on (c.codigo_material) c.id_cotacao_compra_material
           from candidato c
           join menor n on n.codigo_material = c.codigo_material and n.total = c.total
          order by c.codigo_material, c.prazo, c.ordem),
       -- the winners, and the items that stop being winners or lose a justification
       alvo as (
         select g.id_cotacao_compra_material, 1 as novo from ganhador g
         union all
         select cm.id_cotacao_compra_material, 0
           from korva_mat.cotacao_compra_fornecedor f
           join korva_mat.cotacao_compra_material cm
             on cm.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor
          where f.id_cotacao_compra = p_id_cotacao_compra
            and (cm.vencedor <> 0 or cm.justificativa_vencedor is not null
                 or cm.data_justificativa_vencedor is not null or cm.usuario_justificativa_vencedor is not null)
            and not exists (select 1 from ganhador g where g.id_cotacao_compra_material = cm.id_cotacao_compra_material))
  update korva_mat.cotacao_compra_material m
     set vencedor = x.novo,
         justificativa_vencedor = null,
         data_justificativa_vencedor = null,
         usuario_justificativa_vencedor = null
    from alvo x
   where m.id_cotacao_compra_material = x.id_cotacao_compra_material
     and (m.vencedor is distinct from x.novo or m.justificativa_vencedor is not null
          or m.data_justificativa_vencedor is not null or m.usuario_justificativa_vencedor is not null);
end $$;

-- Clears the winners of a quotation (refused once orders exist); locks as apurar_vencedor.
create procedure korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(p_id_cotacao_compra numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_proc record;
begin
  perform korva_mat_pkg_cotacao_compra.bloqueia_cotacao(p_id_cotacao_compra);
  v_proc := korva_mat_pkg_cotacao_compra.processo_da_cotacao(p_id_cotacao_compra);
  perform korva_mat_pkg_cotacao_compra.bloqueia_processo(v_proc.ano_processo, v_proc.numero_processo);
  if exists (select 1 from korva_mat.ordem_compra o
              where o.ano_processo = v_proc.ano_processo and o.numero_processo = v_proc.numero_processo) then
    raise exception 'Não é possível cancelar a apuração do vencedor: o processo de compra %/% já possui ordens de compra.',
      v_proc.ano_processo, v_proc.numero_processo;
  end if;
  perform korva_mat_pkg_cotacao_compra.limpa_vencedores(p_id_cotacao_compra);
end $$;

--------------------------------------------------------------------------------------
-- Orders
--------------------------------------------------------------------------------------

-- One order per winning supplier of the process, with its winning items; header from
-- the supplier's quotation conditions; installments from its payment condition; the
-- requests of each item point to it; the process becomes 'E'. Refuses an unknown
-- process, a process without winners and a process that has orders already.
create procedure korva_mat_pkg_cotacao_compra.gerar_ordem_compra(
    p_ano_processo numeric, p_numero_processo numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_proc   korva_mat.processo_compra;
  v_cot    numeric;
  v_hoje   timestamp(0) := date_trunc('day', korva.sysdate());
  v_ano    numeric := extract(year from v_hoje);
  v_num    numeric;
  v_func   numeric;
  v_itens  numeric;
  v_f      record;
begin
  v_proc := korva_mat_pkg_cotacao_compra.bloqueia_processo(p_ano_processo, p_numero_processo);
  select c.id_cotacao_compra into v_cot from korva_mat.cotacao_compra c
   where c.ano_processo = p_ano_processo and c.numero_processo = p_numero_processo;
  if not found then
    raise exception 'O processo de compra %/% não possui cotação.', p_ano_processo, p_numero_processo;
  end if;
  if exists (select 1 from korva_mat.ordem_compra o
              where o.ano_processo = p_ano_processo and o.numero_processo = p_numero_processo) then
    raise exception 'As ordens de compra do processo de compra %/% já foram geradas.', p_ano_processo, p_numero_processo;
  end if;
  if not exists (select 1 from korva_mat.cotacao_compra_material m
                   join korva_mat.cotacao_compra_fornecedor f
                     on f.id_cotacao_compra_fornecedor = m.id_cotacao_compra_fornecedor
                  where f.id_cotacao_compra = v_cot and m.vencedor = 1) then
    raise exception 'O processo de compra %/% não possui vencedores apurados. Apure o vencedor antes de fechar a compra.',
      p_ano_processo, p_numero_processo;
  end if;

  select fu.codigo_funcionario into v_func
    from korva_rh.funcionario fu where upper(fu.username) = korva.usuario()
   limit 1;

  for v_f in
      select cf.*
        from korva_mat.cotacao_compra_fornecedor cf
       where cf.id_cotacao_compra = v_cot
         and exists (select 1 from korva_mat.cotacao_compra_material m
                      where m.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor
                        and m.vencedor = 1)
       order by cf.ordem
  loop
    v_num := nextval('korva_mat.sq_numero_ordem_compra');

    insert into korva_mat.ordem_compra
           (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo, codigo_fornecedor,
            codigo_empresa, id_cotacao_compra_fornecedor, id_condicao_pagamento_compra, codigo_indice,
            tipo_frete, data_emissao, prazo_entrega, previsao_entrega, observacao, frete,
            desconto, acrescimos, valor_descontos, valor_acrescimos, sequencial_local_entrega,
            codigo_usuario, codigo_funcionario)
    values (v_ano, v_num, p_ano_processo, p_numero_processo, v_f.codigo_fornecedor,
            v_proc.codigo_empresa, v_f.id_cotacao_compra_fornecedor, v_f.id_condicao_pagamento_compra,
            v_f.codigo_moeda, v_f.tipo_frete, v_hoje, coalesce(v_f.prazo_entrega, 0),
            v_hoje + make_interval(days => coalesce(v_f.prazo_entrega, 0)::int), v_f.observacao,
            coalesce(v_f.valor_frete, 0),
            coalesce(v_f.desconto, 0), coalesce(v_f.acrescimo, 0), 0, 0,
            coalesce(v_f.sequencial_local_entrega, v_proc.sequencial_local_entrega),
            korva.usuario(), v_func);

    -- Taxes typed as amounts are carried as the percentages they amount to. A single
    -- winner's item is bought as quoted. A material won by several suppliers is bought
    -- from each in the quantity the winner list gave it (quantidade) when that is less than
    -- what the supplier quoted, its per-item amounts (discount, surcharge, ST) in
    -- proportion; never more than the supplier quoted.
    insert into korva_mat.item_compra
           (ano_ordem_compra, numero_ordem_compra, codigo_material, codigo_unidade_medida, quantidade,
            valor_unitario, valor_total, percentual_ipi, percentual_icms, valor_icms_st, marca,
            prazo_entrega, id_cotacao_compra_material)
    select v_ano, v_num, m.codigo_material, m.codigo_unidade_medida, q.quantidade,
           m.valor_unitario,
           case when q.parcial
                then q.quantidade * m.valor_unitario
                     - round(m.valor_desconto * q.quantidade / m.quantidade_compra, 2)
                     + round(m.valor_acrescimo * q.quantidade / m.quantidade_compra, 2)
                else m.quantidade_compra * m.valor_unitario - m.valor_desconto + m.valor_acrescimo end,
           case when m.tipo_imposto = 'P' then m.valor_imposto
                when m.quantidade_compra * m.valor_unitario <> 0
                  then m.valor_imposto * 100 / (m.quantidade_compra * m.valor_unitario)
                else 0 end,
           case when m.tipo_imposto = 'P' then m.percentual_icms
                when m.quantidade_compra * m.valor_unitario <> 0
                  then m.percentual_icms * 100 / (m.quantidade_compra * m.valor_unitario)
                else 0 end,
           case when q.parcial then round(m.valor_icms_st * q.quantidade / m.quantidade_compra, 2)
                else m.valor_icms_st end,
           m.marca,
           case when m.prazo_entrega > 0 then m.prazo_entrega else coalesce(v_f.prazo_entrega, 0) end,
           m.id_cotacao_compra_material
      from korva_mat.cotacao_compra_material m
     cross join lateral (
           select coalesce(m.quantidade > 0 and m.quantidade_compra > 0
                           and m.quantidade < m.quantidade_compra
                           and (select count(*)
                                  from korva_mat.cotacao_compra_material w
                                  join korva_mat.cotacao_compra_fornecedor wf
                                    on wf.id_cotacao_compra_fornecedor = w.id_cotacao_compra_fornecedor
                                 where wf.id_cotacao_compra = v_cot
                                   and w.codigo_material = m.codigo_material
                                   and w.vencedor = 1) > 1, false) as parcial) d
     cross join lateral (
           select d.parcial,
                  case when d.parcial then m.quantidade else m.quantidade_compra end as quantidade) q
     where m.id_cotacao_compra_fornecedor = v_f.id_cotacao_compra_fornecedor
       and m.vencedor = 1;

    -- Header amounts from the items bought: IPI per item to the cent, and the supplier's
    -- discount and surcharge (a percentage of the items, or an amount).
    -- (the quoted totals with taxes, a partly bought item in proportion)
    select coalesce(sum(case when i.quantidade = m.quantidade_compra or m.quantidade_compra = 0 then m.valor_total
                             else m.valor_total * i.quantidade / m.quantidade_compra end), 0)
      into v_itens
      from korva_mat.item_compra i
      join korva_mat.cotacao_compra_material m on m.id_cotacao_compra_material = i.id_cotacao_compra_material
     where i.ano_ordem_compra = v_ano and i.numero_ordem_compra = v_num;
    update korva_mat.ordem_compra o
       set ipi = coalesce((select sum(round(i.quantidade * i.valor_unitario * i.percentual_ipi / 100, 2))
                             from korva_mat.item_compra i
                            where i.ano_ordem_compra = o.ano_ordem_compra
                              and i.numero_ordem_compra = o.numero_ordem_compra), 0),
           valor_descontos = round(case when coalesce(v_f.desconto, 0) = 0 then 0
                                        when coalesce(v_f.tipo_desconto, 'P') = 'P' then v_f.desconto / 100 * v_itens
                                        else v_f.desconto end, 2),
           valor_acrescimos = round(case when coalesce(v_f.acrescimo, 0) = 0 then 0
                                         when coalesce(v_f.tipo_acrescimo, 'P') = 'P' then v_f.acrescimo / 100 * v_itens
                                         else v_f.acrescimo end, 2)
     where o.ano_ordem_compra = v_ano and o.numero_ordem_compra = v_num;

    perform korva_mat_pkg_cotacao_compra.gera_parcelas(v_ano, v_num);
  end loop;

  -- The requests of the process point to the item that buys their material (the first
  -- order's item when several suppliers share a material).
  update korva_mat.solicitacao_compra s
     set id_item_compra = (select min(i.id_item_compra)
                             from korva_mat.item_compra i
                             join korva_mat.ordem_compra o
                               on o.ano_ordem_compra = i.ano_ordem_compra
                              and o.numero_ordem_compra = i.numero_ordem_compra
                            where o.ano_processo = p_ano_processo and o.numero_processo = p_numero_processo
                              and i.codigo_material = s.codigo_material)
   where s.ano_processo = p_ano_processo and s.numero_processo = p_numero_processo;

  update korva_mat.processo_compra p
     set situacao = 'E', data_encerramento = korva.sysdate()
   where p.ano_processo = p_ano_processo and p.numero_processo = p_numero_processo;
end $$;

-- Carries each supplier's current delivery term and payment condition into its orders
-- that are neither approved nor sent, and rebuilds their installments.
create procedure korva_mat_pkg_cotacao_compra.alterar_ordem_compra(
    p_ano_processo numeric, p_numero_processo numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  o record;
begin
  perform korva_mat_pkg_cotacao_compra.bloqueia_processo(p_ano_processo, p_numero_processo);
  for o in
      select oc.ano_ordem_compra, oc.numero_ordem_compra, cf.prazo_entrega, cf.id_condicao_pagamento_compra
        from korva_mat.ordem_compra oc
        join korva_mat.cotacao_compra c
          on c.ano_processo = oc.ano_processo and c.numero_processo = oc.numero_processo
        join korva_mat.cotacao_compra_fornecedor cf
          on cf.id_cotacao_compra = c.id_cotacao_compra and cf.codigo_fornecedor = oc.codigo_fornecedor
       where oc.ano_processo = p_ano_processo and oc.numero_processo = p_numero_processo
         and oc.aprovado is distinct from 'S'
         and oc.enviada = 0
  loop
    update korva_mat.ordem_compra x
       set prazo_entrega = coalesce(o.prazo_entrega, 0),
           previsao_entrega = x.data_emissao + make_interval(days => coalesce(o.prazo_entrega, 0)::int),
           id_condicao_pagamento_compra = o.id_condicao_pagamento_compra
     where x.ano_ordem_compra = o.ano_ordem_compra and x.numero_ordem_compra = o.numero_ordem_compra;
    perform korva_mat_pkg_cotacao_compra.gera_parcelas(o.ano_ordem_compra, o.numero_ordem_compra);
  end loop;
end $$;

-- Refuses an order (with the verb of what was asked: 'liberada', 'aprovada') whose
-- installments do not add up to its total, or whose total or any installment is not a
-- finite amount. Compared with "is distinct from", so that neither an empty total nor
-- NaN (which numeric holds equal to itself) can pass.
create function korva_mat_pkg_cotacao_compra.confere_parcelas(
    p_ano_ordem_compra numeric, p_numero_ordem_compra numeric, p_acao varchar) returns void
  language plpgsql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_total    numeric;
  v_parcelas numeric;
  v_invalida boolean;
begin
  v_total := korva_mat_pkg_cotacao_compra.total_ordem_compra(p_ano_ordem_compra, p_numero_ordem_compra);
  select round(coalesce(sum(p.valor_parcela), 0), 2),
         coalesce(bool_or(p.valor_parcela is null or p.valor_parcela in ('NaN', 'Infinity', '-Infinity')), false)
    into v_parcelas, v_invalida
    from korva_mat.pagamento_compra p
   where p.ano_ordem_compra = p_ano_ordem_compra and p.numero_ordem_compra = p_numero_ordem_compra;
  if v_total is null or v_total in ('NaN', 'Infinity', '-Infinity') or v_invalida then
    raise exception 'A ordem de compra %/% não pode ser %: o total da compra (%) ou de uma parcela não é um valor válido.',
      p_ano_ordem_compra, p_numero_ordem_compra, p_acao, coalesce(v_total::text, 'vazio');
  end if;
  if v_parcelas is distinct from v_total then
    raise exception 'A ordem de compra %/% não pode ser %: o total das parcelas (%) difere do total da compra (%).',
      p_ano_ordem_compra, p_numero_ordem_compra, p_acao, v_parcelas, v_total;
  end if;
end $$;

-- Releases the process's orders to the approvers, with user and date. An order that
-- was rejected goes back to the approvers. Refuses a process without orders and an
-- order whose installments do not add up to its total (confere_parcelas).
create procedure korva_mat_pkg_cotacao_compra.liberar_ordem_compra(
    p_ano_processo numeric, p_numero_processo numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  o record;
begin
  perform korva_mat_pkg_cotacao_compra.bloqueia_processo(p_ano_processo, p_numero_processo);
  if not exists (select 1 from korva_mat.ordem_compra x
                  where x.ano_processo = p_ano_processo and x.numero_processo = p_numero_processo) then
    raise exception 'O processo de compra %/% não possui ordens de compra para liberar.', p_ano_processo, p_numero_processo;
  end if;
  for o in
      select x.ano_ordem_compra, x.numero_ordem_compra
        from korva_mat.ordem_compra x
       where x.ano_processo = p_ano_processo and x.numero_processo = p_numero_processo
         and x.aprovado is distinct from 'S'
       order by x.numero_ordem_compra
  loop
    perform korva_mat_pkg_cotacao_compra.confere_parcelas(o.ano_ordem_compra, o.numero_ordem_compra, 'liberada');
  end loop;
  update korva_mat.ordem_compra x
     set liberada = 1, data_liberacao = korva.sysdate(), usuario_liberacao = korva.usuario(),
         aprovado = null, data_aprovacao = null, usuario_aprovacao = null
   where x.ano_processo = p_ano_processo and x.numero_processo = p_numero_processo
     and x.aprovado is distinct from 'S';
end $$;

-- Approves ('S') or rejects ('N') a released order that awaits a decision, with the
-- user and date; the decision is also kept in aprovacao_ordem_compra. An approval is
-- refused, as a release is, when the installments do not add up to the total.
create procedure korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(
    p_ano_ordem_compra numeric, p_numero_ordem_compra numeric, p_aprovado varchar,
    p_observacao varchar default null)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  o korva_mat.ordem_compra;
  v_func numeric;
begin
  if upper(coalesce(p_aprovado, '')) not in ('S', 'N') then
    raise exception 'Decisão de aprovação inválida: "%". Os valores permitidos são "S" (aprovar) e "N" (reprovar).', p_aprovado;
  end if;
  select * into o from korva_mat.ordem_compra x
   where x.ano_ordem_compra = p_ano_ordem_compra and x.numero_ordem_compra = p_numero_ordem_compra
     for update;
  if not found then
    raise exception 'Ordem de compra %/% não encontrada.', p_ano_ordem_compra, p_numero_ordem_compra;
  end if;
  if o.liberada <> 1 then
    raise exception 'A ordem de compra %/% não foi liberada para aprovação.', p_ano_ordem_compra, p_numero_ordem_compra;
  end if;
  if o.aprovado is not null then
    raise exception 'A ordem de compra %/% já foi %.', p_ano_ordem_compra, p_numero_ordem_compra,
      case o.aprovado when 'S' then 'aprovada' else 'reprovada' end;
  end if;
  if upper(p_aprovado) = 'S' then
    perform korva_mat_pkg_cotacao_compra.confere_parcelas(p_ano_ordem_compra, p_numero_ordem_compra, 'aprovada');
  end if;
  select fu.codigo_funcionario into v_func
    from korva_rh.funcionario fu where upper(fu.username) = korva.usuario()
   limit 1;
  update korva_mat.ordem_compra x
     set aprovado = upper(p_aprovado), data_aprovacao = korva.sysdate(), usuario_aprovacao = korva.usuario()
   where x.ano_ordem_compra = p_ano_ordem_compra and x.numero_ordem_compra = p_numero_ordem_compra;
  insert into korva_mat.aprovacao_ordem_compra
         (ano_ordem_compra, numero_ordem_compra, aprovado, codigo_funcionario, observacao)
  values (p_ano_ordem_compra, p_numero_ordem_compra, upper(p_aprovado), v_func, p_observacao);
end $$;

-- Deletes the process's orders that are neither approved nor sent, with their items
-- and installments, and frees their requests; the process goes back to 'D' when no
-- order remains.
create procedure korva_mat_pkg_cotacao_compra.excluir_ordem_compra(
    p_ano_processo numeric, p_numero_processo numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  perform korva_mat_pkg_cotacao_compra.bloqueia_processo(p_ano_processo, p_numero_processo);
  update korva_mat.solicitacao_compra s
     set id_item_compra = null
   where s.id_item_compra in (select i.id_item_compra
                                from korva_mat.item_compra i
                                join korva_mat.ordem_compra o
                                  on o.ano_ordem_compra = i.ano_ordem_compra
                                 and o.numero_ordem_compra = i.numero_ordem_compra
                               where o.ano_processo = p_ano_processo and o.numero_processo = p_numero_processo
                                 and o.aprovado is distinct from 'S' and o.enviada = 0);
  delete from korva_mat.ordem_compra o
   where o.ano_processo = p_ano_processo and o.numero_processo = p_numero_processo
     and o.aprovado is distinct from 'S' and o.enviada = 0;
  if not exists (select 1 from korva_mat.ordem_compra o
                  where o.ano_processo = p_ano_processo and o.numero_processo = p_numero_processo) then
    update korva_mat.processo_compra p
       set situacao = 'D', data_encerramento = null
     where p.ano_processo = p_ano_processo and p.numero_processo = p_numero_processo;
  end if;
end $$;

-- The process's orders as "year/number; year/number", by number.
create function korva_mat_pkg_cotacao_compra.concatena_ordem_compra(
    p_ano_processo numeric, p_numero_processo numeric) returns varchar
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select string_agg(o.ano_ordem_compra || '/' || o.numero_ordem_compra, '; '
                      order by o.numero_ordem_compra, o.ano_ordem_compra)::varchar
      from korva_mat.ordem_compra o
     where o.ano_processo = p_ano_processo and o.numero_processo = p_numero_processo
  $$;

-- Derived status of a process (1..9, null when no rule holds), first rule wins:
-- 9 written off with an item nothing was received of; 8 fully received; 7 partly
-- received; 6 late; 5 awaiting receipt; 4 rejected; 3 approved; 2 released for
-- approval; 1 pending.
create function korva_mat_pkg_cotacao_compra.situacao_processo_compra(
    p_ano_processo numeric, p_numero_processo numeric) returns numeric
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    with o as (
      select oc.*,
             exists (select 1 from korva_mat.ordem_compra_entregue e
                      where e.ano_ordem_compra = oc.ano_ordem_compra
                        and e.numero_ordem_compra = oc.numero_ordem_compra) as entregue,
             exists (select 1 from korva_mat.item_compra i
                      where i.ano_ordem_compra = oc.ano_ordem_compra and i.numero_ordem_compra = oc.numero_ordem_compra
                        and i.quantidade_recebida = 0) as item_nada_recebido,
             exists (select 1 from korva_mat.item_compra i
                      where i.ano_ordem_compra = oc.ano_ordem_compra and i.numero_ordem_compra = oc.numero_ordem_compra
                        and i.quantidade_recebida <> i.quantidade) as item_diferente,
             exists (select 1 from korva_mat.item_compra i
                      where i.ano_ordem_compra = oc.ano_ordem_compra and i.numero_ordem_compra = oc.numero_ordem_compra
                        and i.quantidade_recebida < i.quantidade) as item_faltando
        from korva_mat.ordem_compra oc
       where oc.ano_processo = p_ano_processo and oc.numero_processo = p_numero_processo),
    hoje as (select date_trunc('day', korva.sysdate()) as d)
    select case
      when exists (select 1 from o where o.data_baixa is not null and o.item_nada_recebido) then 9
      when exists (select 1 from o)
           and not exists (select 1 from o where o.data_baixa is null and o.item_diferente) then 8
      when exists (select 1 from o where o.data_baixa is null and o.item_faltando and o.entregue) then 7
      when exists (select 1 from o, hoje where o.enviada = 1 and o.previsao_entrega < hoje.d and not o.entregue) then 6
      when exists (select 1 from o, hoje where o.enviada = 1 and o.previsao_entrega >= hoje.d and not o.entregue) then 5
      when exists (select 1 from o) and not exists (select 1 from o where o.aprovado is distinct from 'N') then 4
      when exists (select 1 from o where o.aprovado = 'S' and o.enviada = 0) then 3
      when p.situacao = 'E' and exists (select 1 from o where o.aprovado is null) then 2
      when not exists (select 1 from o) or p.situacao <> 'E' then 1
    end
      from korva_mat.processo_compra p
     where p.ano_processo = p_ano_processo and p.numero_processo = p_numero_processo
  $$;
