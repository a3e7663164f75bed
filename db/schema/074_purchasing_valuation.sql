-- Writing one material row of the quotation matrix for every supplier in one request.
--
-- p_itens is a JSON array with one object per supplier, in supplier order:
--   {"id_cotacao_compra_fornecedor": n, "quantidade": n, "quantidade_compra": n,
--    "valor_unitario": n, "valor_imposto": n, "percentual_icms": n, "tipo_imposto": "%"|"$",
--    "valor_total": n, "prazo_entrega": n, "marca": text, "valor_acrescimo": n,
--    "valor_desconto": n, "valor_icms_st": n}
-- Each object updates the supplier's item of the material exactly as the workspace's
-- per-supplier statement does (same values, same order, so the change-log trigger writes
-- the same rows); the result is each supplier's sum of item totals afterwards (null when
-- the supplier has no item). Runs with the caller's rights; refused like the workspace's
-- own statement while the quotation has winners. A supplier whose item of the material no
-- longer exists (another user removed the request, the material or the supplier since the
-- workspace read its matrix) is refused and the whole request undone, instead of answering
-- as if the row had been saved.

do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_user') then
    create role korva_user nologin;
  end if;
end $$;

create function korva_mat_pkg_cotacao_compra_material.gravar_itens_material(
    p_codigo_material numeric, p_codigo_unidade_medida varchar, p_itens jsonb)
  returns table (id_cotacao_compra_fornecedor numeric, total_itens numeric)
  language plpgsql security invoker
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_item jsonb;
  v_ids  numeric[] := '{}';
  v_id   numeric;
begin
  -- The quotation first (the lock order of 080_purchasing_winners.sql): a computation of
  -- the winners waits for the whole row, or the row waits for the winners and is refused.
  perform korva_mat_pkg_cotacao_compra.bloqueia_cotacao(f.id_cotacao_compra, false)
     from korva_mat.cotacao_compra_fornecedor f
    where f.id_cotacao_compra_fornecedor in (select (x.item ->> 'id_cotacao_compra_fornecedor')::numeric
                                               from jsonb_array_elements(p_itens) x(item))
    group by f.id_cotacao_compra
    order by f.id_cotacao_compra;
  for v_item in select x.item from jsonb_array_elements(p_itens) with ordinality x(item, ordem) order by x.ordem loop
    v_id := (v_item ->> 'id_cotacao_compra_fornecedor')::numeric;
    v_ids := v_ids || v_id;
    update korva_mat.cotacao_compra_material cm
       set quantidade            = (v_item ->> 'quantidade')::numeric,
           quantidade_compra     = (v_item ->> 'quantidade_compra')::numeric,
           valor_unitario        = (v_item ->> 'valor_unitario')::numeric,
           codigo_unidade_medida = p_codigo_unidade_medida,
           valor_imposto         = (v_item ->> 'valor_imposto')::numeric,
           percentual_icms       = (v_item ->> 'percentual_icms')::numeric,
           tipo_imposto          = case when v_item ->> 'tipo_imposto' = '%' then 'P' else 'V' end,
           valor_total           = (v_item ->> 'valor_total')::numeric,
           prazo_entrega         = (v_item ->> 'prazo_entrega')::numeric,
           marca                 = v_item ->> 'marca',
           valor_acrescimo       = (v_item ->> 'valor_acrescimo')::numeric,
           valor_desconto        = (v_item ->> 'valor_desconto')::numeric,
           valor_icms_st         = (v_item ->> 'valor_icms_st')::numeric
     where cm.id_cotacao_compra_fornecedor = v_id
       and cm.codigo_material = p_codigo_material;
    if not found then
      raise exception 'O material % não faz mais parte da cotação deste fornecedor. Atualize a tela e digite novamente.',
        p_codigo_material
        using errcode = 'no_data_found';
    end if;
  end loop;
  return query
    select f.id, (select sum(cm.valor_total)
                    from korva_mat.cotacao_compra_material cm
                   where cm.id_cotacao_compra_fornecedor = f.id)
      from unnest(v_ids) with ordinality f(id, ordem)
     order by f.ordem;
end $$;

comment on function korva_mat_pkg_cotacao_compra_material.gravar_itens_material(numeric, varchar, jsonb) is
  'Grava os valores de um material da cotação para os fornecedores informados e devolve o total dos itens de cada um; recusa um item inexistente';

revoke execute on function korva_mat_pkg_cotacao_compra_material.gravar_itens_material(numeric, varchar, jsonb)
  from public;
grant execute on function korva_mat_pkg_cotacao_compra_material.gravar_itens_material(numeric, varchar, jsonb)
  to korva_user;
