-- The supplier web page's save, written set-based: when two hundred suppliers send their
-- prices at the same moment the server's time per save is what decides how long the last
-- one waits. Each statement on korva_mat.cotacao_compra_material pays for its start (its
-- check constraints and trigger conditions are prepared per statement), so the items of
-- one save are checked, written and logged by one statement each instead of one per item.
--
-- What gravar does and refuses is unchanged (see 094_supplier_portal.sql): it runs after
-- abrir_gravacao in the same transaction (quotation shared, supplier row and its items
-- locked), refuses a closed supplier quotation (KP001), recorded winners (KP002), a
-- material of another supplier or one named twice (KP003), a total that is not the
-- server's own valuation (KP005), a payment condition the supplier may not take (KP006)
-- and an unknown freight kind (KP007); and it logs every change.
--
-- A save that changes nothing (the supplier pressed save again) writes nothing: no item
-- and no supplier row is updated, so the item, supplier and process-status triggers do
-- not run for it.

create or replace function korva_mat_pkg_portal_fornecedor.gravar(p_id numeric, p_cabecalho jsonb, p_itens jsonb,
                                                                  p_enviar boolean)
  returns numeric
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_forn   korva_mat.cotacao_compra_fornecedor%rowtype;
  v_bad    numeric;
  v_erro   text;
  v_itens  numeric;
  v_total  numeric;
  v_a      numeric;
  v_d      numeric;
  v_frete  numeric;
  v_tipo_frete varchar;
  v_cond   numeric;
  v_valid  timestamp(0);
  v_prazo  numeric;
  v_obs    text;
  v_log    text := '';
begin
  select * into v_forn from korva_mat.cotacao_compra_fornecedor f where f.id_cotacao_compra_fornecedor = p_id;
  if not found then
    raise exception 'Fornecedor da cotação não encontrado.' using errcode = 'KP004';
  end if;
  if v_forn.encerrada <> 0 then
    raise exception 'A cotação deste fornecedor já foi encerrada.' using errcode = 'KP001';
  end if;
  if korva_mat_pkg_cotacao_compra.possui_vencedor(v_forn.id_cotacao_compra) then
    raise exception 'Não é possível alterar os dados, a cotação está encerrada!' using errcode = 'KP002';
  end if;

  -- The typed items in the order they came, with the stored row each one changes:
  -- refused when one is of another supplier (or of none) or named twice, or when its
  -- total is not the server's own valuation.
  with novos as (
    select x.ordem, (x.item ->> 'id')::numeric as id,
           (x.item ->> 'valor_unitario')::numeric as valor_unitario,
           case when x.item ->> 'tipo_imposto' = '%' then 'P' else 'V' end as tipo_imposto,
           (x.item ->> 'valor_imposto')::numeric as valor_imposto,
           (x.item ->> 'percentual_icms')::numeric as percentual_icms,
           (x.item ->> 'valor_icms_st')::numeric as valor_icms_st,
           (x.item ->> 'valor_desconto')::numeric as valor_desconto,
           (x.item ->> 'valor_total')::numeric as valor_total
      from jsonb_array_elements(coalesce(p_itens, '[]'::jsonb)) with ordinality x(item, ordem))
  select case when m.id_cotacao_compra_material is null
                or exists (select 1 from novos o where o.id = n.id and o.ordem < n.ordem) then 'KP003'
              else 'KP005' end,
         case when m.id_cotacao_compra_material is null then n.id else m.codigo_material end
    into v_erro, v_bad
    from novos n
    left join korva_mat.cotacao_compra_material m
      on m.id_cotacao_compra_material = n.id and m.id_cotacao_compra_fornecedor = p_id
   where m.id_cotacao_compra_material is null
      or exists (select 1 from novos o where o.id = n.id and o.ordem < n.ordem)
      or n.valor_total is distinct from round(korva_mat_pkg_cotacao_compra_material.valor_total_item(
           m.quantidade_compra, n.valor_unitario, n.tipo_imposto, n.valor_imposto, n.percentual_icms,
           n.valor_icms_st, n.valor_desconto, m.valor_acrescimo), 2)
   order by n.ordem limit 1;
  if v_erro = 'KP003' then
    raise exception 'Material % não pertence a esta cotação.', v_bad using errcode = 'KP003';
  elsif v_erro = 'KP005' then
    raise exception 'Total do material % não confere.', v_bad using errcode = 'KP005';
  end if;

  -- One statement writes every changed item (the item trigger logs quantities, prices,
  -- taxes and terms) and logs what that trigger does not; `antes` reads the values as
  -- they were before the statement, and the update runs whole though nothing reads it.
  with novos as (
    select x.ordem, (x.item ->> 'id')::numeric as id,
           (x.item ->> 'valor_unitario')::numeric as valor_unitario,
           case when x.item ->> 'tipo_imposto' = '%' then 'P' else 'V' end as tipo_imposto,
           (x.item ->> 'valor_imposto')::numeric as valor_imposto,
           (x.item ->> 'percentual_icms')::numeric as percentual_icms,
           (x.item ->> 'valor_icms_st')::numeric as valor_icms_st,
           (x.item ->> 'valor_desconto')::numeric as valor_desconto,
           nullif(x.item ->> 'marca', '') as marca,
           (x.item ->> 'prazo_entrega')::numeric as prazo_entrega,
           nullif(x.item ->> 'observacao', '') as observacao,
           (x.item ->> 'valor_total')::numeric as valor_total
      from jsonb_array_elements(coalesce(p_itens, '[]'::jsonb)) with ordinality x(item, ordem)),
  antes as (
    select n.*, m.codigo_material, m.tipo_imposto as tipo_imposto_ant, m.valor_desconto as valor_desconto_ant,
           m.valor_total as valor_total_ant, m.marca as marca_ant, m.observacao_fornecedor as observacao_ant
      from novos n join korva_mat.cotacao_compra_material m
        on m.id_cotacao_compra_material = n.id and m.id_cotacao_compra_fornecedor = p_id),
  gravados as (
    update korva_mat.cotacao_compra_material m
       set valor_unitario = n.valor_unitario, tipo_imposto = n.tipo_imposto,
           valor_imposto = n.valor_imposto, percentual_icms = n.percentual_icms,
           valor_icms_st = n.valor_icms_st, valor_desconto = n.valor_desconto,
           marca = n.marca, prazo_entrega = n.prazo_entrega,
           observacao_fornecedor = n.observacao, valor_total = n.valor_total
      from novos n
     where m.id_cotacao_compra_material = n.id and m.id_cotacao_compra_fornecedor = p_id
       and (m.valor_unitario, m.tipo_imposto, m.valor_imposto, m.percentual_icms, m.valor_icms_st,
            m.valor_desconto, m.marca, m.prazo_entrega, m.observacao_fornecedor, m.valor_total)
           is distinct from
           (n.valor_unitario, n.tipo_imposto, n.valor_imposto, n.percentual_icms, n.valor_icms_st,
            n.valor_desconto, n.marca, n.prazo_entrega, n.observacao, n.valor_total))
  insert into korva_mat.cotacao_compra_material_log
         (id_cotacao_compra_material, id_cotacao_compra_fornecedor, codigo_material,
          nome_campo, valor_anterior, valor_atual)
  select a.id, p_id, a.codigo_material, c.campo, c.anterior, c.atual
    from antes a
   cross join lateral (values
            (1, 'TIPO_IMPOSTO', a.tipo_imposto_ant::text, a.tipo_imposto::text),
            (2, 'VALOR_DESCONTO', a.valor_desconto_ant::text, a.valor_desconto::text),
            (3, 'VALOR_TOTAL', a.valor_total_ant::text, a.valor_total::text),
            (4, 'MARCA', left(a.marca_ant, 100), left(a.marca, 100)),
            (5, 'OBSERVACAO_FORNECEDOR', left(a.observacao_ant, 100), left(a.observacao, 100))
         ) c(ordem, campo, anterior, atual)
   where c.anterior is distinct from c.atual
   order by a.ordem, c.ordem;

  -- The supplier's conditions and total.
  v_tipo_frete := coalesce(p_cabecalho ->> 'tipo_frete', v_forn.tipo_frete);
  if v_tipo_frete not in ('C', 'F', 'R') then
    raise exception 'Tipo de frete inválido.' using errcode = 'KP007';
  end if;
  v_frete := case when v_tipo_frete = 'F' then coalesce((p_cabecalho ->> 'valor_frete')::numeric, 0) else 0 end;
  v_cond  := (p_cabecalho ->> 'id_condicao_pagamento_compra')::numeric;
  if v_cond is not null and not exists (
       select 1 from korva_mat.condicao_pagamento_compra p
        where p.id_condicao_pagamento_compra = v_cond
          and (p.codigo_fornecedor is null or p.codigo_fornecedor = v_forn.codigo_fornecedor)) then
    raise exception 'Condição de pagamento não permitida.' using errcode = 'KP006';
  end if;
  v_valid := (p_cabecalho ->> 'data_validade')::date;
  v_prazo := (p_cabecalho ->> 'prazo_entrega')::numeric;
  v_obs   := nullif(p_cabecalho ->> 'observacao', '');

  select coalesce(sum(m.valor_total), 0) into v_itens
    from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = p_id;
  v_d := case when coalesce(v_forn.desconto, 0) = 0 then 0
              when v_forn.tipo_desconto = 'P' then v_forn.desconto * v_itens / 100
              else v_forn.desconto end;
  v_a := case when coalesce(v_forn.acrescimo, 0) = 0 then 0
              when v_forn.tipo_acrescimo = 'P' then v_forn.acrescimo * v_itens / 100
              else v_forn.acrescimo end;
  v_total := round(v_frete + v_itens + v_a - v_d, 2);
  if (p_cabecalho ->> 'valor_total')::numeric is distinct from v_total then
    raise exception 'Total da cotação não confere.' using errcode = 'KP005';
  end if;

  select string_agg(c.campo || ': ' || coalesce(c.anterior, '') || ' -> ' || coalesce(c.atual, ''), '; ' order by c.ordem)
    into v_log
    from (values
            (1, 'ID_CONDICAO_PAGAMENTO_COMPRA', v_forn.id_condicao_pagamento_compra::text, v_cond::text),
            (2, 'TIPO_FRETE', v_forn.tipo_frete::text, v_tipo_frete::text),
            (3, 'VALOR_FRETE', v_forn.valor_frete::text, v_frete::text),
            (4, 'DATA_VALIDADE', to_char(v_forn.data_validade, 'YYYY-MM-DD'), to_char(v_valid, 'YYYY-MM-DD')),
            (5, 'PRAZO_ENTREGA', v_forn.prazo_entrega::text, v_prazo::text),
            (6, 'OBSERVACAO_FORNECEDOR', left(v_forn.observacao_fornecedor, 200), left(v_obs, 200)),
            (7, 'VALOR_TOTAL', v_forn.valor_total::text, v_total::text),
            (8, 'ENCERRADA', v_forn.encerrada::text, case when p_enviar then '1' else v_forn.encerrada::text end)
         ) c(ordem, campo, anterior, atual)
   where c.anterior is distinct from c.atual;

  -- Only a change reaches the supplier row (and its triggers).
  if v_log is not null or p_enviar then
    update korva_mat.cotacao_compra_fornecedor f
       set id_condicao_pagamento_compra = v_cond, tipo_frete = v_tipo_frete, valor_frete = v_frete,
           data_validade = v_valid, prazo_entrega = v_prazo, observacao_fornecedor = v_obs,
           valor_total = v_total,
           encerrada = case when p_enviar then 1 else f.encerrada end,
           encerrada_web = case when p_enviar then 1 else f.encerrada_web end
     where f.id_cotacao_compra_fornecedor = p_id;
  end if;

  if v_log is not null then
    insert into korva.log_korva (usuario, data, form, action, observacao)
    values (korva.usuario(), korva.sysdate(), 'korva-portal',
            case when p_enviar then 'ENVIO COTACAO' else 'ALTERACAO COTACAO' end,
            'ID_COTACAO_COMPRA_FORNECEDOR ' || p_id::text || ': ' || v_log);
  end if;
  return v_total;
end $$;

revoke execute on function korva_mat_pkg_portal_fornecedor.gravar(numeric, jsonb, jsonb, boolean) from public;
grant execute on function korva_mat_pkg_portal_fornecedor.gravar(numeric, jsonb, jsonb, boolean) to korva_web;
