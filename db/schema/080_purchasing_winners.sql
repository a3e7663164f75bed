-- Winners of a quotation and the values they were computed from.
--
-- Lock order. The quotation row (korva_mat.cotacao_compra) is locked first by everything
-- that computes or changes winners and by everything that writes quoted values; only
-- then the process row and the items:
--   - computing, clearing and changing winners lock it exclusively (FOR UPDATE);
--   - writing a matrix row (gravar_itens_material) and any change of a quoted value
--     lock it shared (FOR KEY SHARE), so that writers do not wait for one another
--     (nor for an update of the quotation's own columns).
-- A computation therefore waits until every transaction that wrote quoted values has
-- ended, and reads whole rows only; a matrix row written in one request during a
-- computation waits for it and is then refused. A single item statement that arrives
-- during a computation already holds its item's lock when the guard below runs, so the
-- guard does not wait for the quotation (the computation may need that item: the two
-- would deadlock); it refuses at once instead, and the buyer saves again.
--
-- Frozen values. While a quotation has winners recorded, the server refuses changes of
-- what the winners were computed from, with the workspace's own message:
--   - items: purchase quantity, unit, unit price, taxes, ST, discount, surcharge, total
--     and delivery term;
--   - suppliers: the conditions that value the quotation: currency, freight (kind and
--     value), discount and surcharge (value and kind).
-- Not frozen: the winner flags and their justifications (the winner routines), the
-- quoted quantity `quantidade` (the winner list adjusts each winner's share of the
-- requested quantity while winners are recorded), the quantity justifications, brand,
-- observations, attachment, closing flag, the supplier's total, and the supplier's
-- delivery term, payment condition, delivery place and validity: a closed supplier's
-- term or condition may be extended (the extension history records it, and once the
-- orders exist alterar_ordem_compra carries it into them).

-- Locks a quotation row until the end of the transaction, exclusively (winners) or
-- shared (quoted values); refuses an unknown quotation.
create function korva_mat_pkg_cotacao_compra.bloqueia_cotacao(
    p_id_cotacao_compra numeric, p_exclusivo boolean default true) returns void
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  if p_exclusivo then
    perform 1 from korva_mat.cotacao_compra c where c.id_cotacao_compra = p_id_cotacao_compra for update;
  else
    perform 1 from korva_mat.cotacao_compra c where c.id_cotacao_compra = p_id_cotacao_compra for key share;
  end if;
  if not found then
    raise exception 'Cotação de compra % não encontrada.', p_id_cotacao_compra;
  end if;
end $$;

-- The guard of the quoted values of a quotation: shares its lock without waiting (see
-- above), then refuses when winners are recorded.
create function korva_mat_pkg_cotacao_compra.verifica_cotacao_aberta(p_id_cotacao_compra numeric) returns void
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  begin
    perform 1 from korva_mat.cotacao_compra c where c.id_cotacao_compra = p_id_cotacao_compra for key share nowait;
  exception when lock_not_available then
    raise exception 'Não é possível alterar os dados: o vencedor desta cotação está sendo apurado por outro usuário. Tente novamente.'
      using errcode = 'lock_not_available';
  end;
  if korva_mat_pkg_cotacao_compra.possui_vencedor(p_id_cotacao_compra) then
    raise exception 'Não é possível alterar os dados, a cotação está encerrada!';
  end if;
end $$;

-- True when any item of the quotation is a winner: the quotation's suppliers, each looked
-- up in the partial index of winning items (cotacao_compra_material_vencedor). PL/pgSQL
-- so that the plan is made once per session (an SQL function with its own settings is
-- planned again at every call).
create function korva_mat_pkg_cotacao_compra.possui_vencedor(p_id_cotacao_compra numeric) returns boolean
  language plpgsql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  return exists (select 1
                   from korva_mat.cotacao_compra_fornecedor f
                   join korva_mat.cotacao_compra_material m
                     on m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor
                  where f.id_cotacao_compra = p_id_cotacao_compra
                    and m.vencedor = 1);
end $$;

-- The winner guard and the change log of the items (the log's table and meaning are in
-- 070_purchasing_quotation.sql), once per statement: a save of the supplier web page writes
-- ten items in one statement and two hundred suppliers may save at the same moment, so
-- what the server spends per statement decides how long the last one waits.
--
-- One function for both, called once per update statement:
--   1. the rows whose frozen values the statement changed (the values as stored, empty
--      amounts already 0); the logged values are among them, so a statement that changes
--      none (brand, notes, winner flags, requested quantity) ends here;
--   2. the winner guard: each quotation of those rows checked once, in key order;
--   3. the change log: one insert of every changed value of every changed row, rows in
--      the order the statement wrote them (their position in the new rows), fields in the
--      order below. Values are compared as numbers (10.5 and 10.50 are no change) and
--      logged as stored.
--
-- The statements are planned once per session, with the size of the first statement's
-- rows, so none may depend on that size. The changed rows are found by EXCEPT (hashed or
-- sorted, never row against row) and the supplier rows are read by key from an array.
-- The log pairs the old and new rows by key: planned for ten rows, a nested loop over the
-- two transition tables would compare every row with every other one in a statement of
-- thousands (a winner computation, a bulk update), so nested loops are off while that
-- insert is planned and run (a hash or merge join instead; the values list of each row is
-- the only nested loop left), and JIT with them (the planner's penalty for the disabled
-- nested loop would otherwise make it compile the statement). Both settings are put back
-- before the function returns; an error undoes them with the statement.
create function korva_mat.tg_cotacao_compra_material_alteracao() returns trigger
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_fornecedores numeric[];
  v_nestloop text;
  v_jit text;
begin
  select array_agg(distinct x.id_cotacao_compra_fornecedor) into v_fornecedores
    from (select n.id_cotacao_compra_material, n.id_cotacao_compra_fornecedor,
                 n.quantidade_compra, n.codigo_unidade_medida, n.valor_unitario, n.tipo_imposto,
                 n.valor_imposto, n.percentual_icms, n.valor_icms_st, n.valor_desconto,
                 n.valor_acrescimo, n.valor_total, n.prazo_entrega
            from novos n
          except
          select o.id_cotacao_compra_material, o.id_cotacao_compra_fornecedor,
                 o.quantidade_compra, o.codigo_unidade_medida, o.valor_unitario, o.tipo_imposto,
                 o.valor_imposto, o.percentual_icms, o.valor_icms_st, o.valor_desconto,
                 o.valor_acrescimo, o.valor_total, o.prazo_entrega
            from antigos o) x;
  if v_fornecedores is null then
    return null;
  end if;

  perform korva_mat_pkg_cotacao_compra.verifica_cotacao_aberta(q.id_cotacao_compra)
     from (select distinct f.id_cotacao_compra
             from korva_mat.cotacao_compra_fornecedor f
            where f.id_cotacao_compra_fornecedor = any (v_fornecedores)
            order by f.id_cotacao_compra) q;

  v_nestloop := current_setting('enable_nestloop');
  v_jit := current_setting('jit');
  perform set_config('enable_nestloop', 'off', true), set_config('jit', 'off', true);
  insert into korva_mat.cotacao_compra_material_log
         (id_cotacao_compra_material, id_cotacao_compra_fornecedor, codigo_material,
          nome_campo, valor_anterior, valor_atual)
  select n.id_cotacao_compra_material, n.id_cotacao_compra_fornecedor, n.codigo_material,
         c.campo, c.anterior::text, c.atual::text
    from (select x.*, row_number() over () as posicao from novos x) n
    join antigos o on o.id_cotacao_compra_material = n.id_cotacao_compra_material
   cross join lateral (values
            (1, 'QUANTIDADE_COMPRA', o.quantidade_compra, n.quantidade_compra),
            (2, 'VALOR_UNITARIO', o.valor_unitario, n.valor_unitario),
            (3, 'VALOR_IMPOSTO', o.valor_imposto, n.valor_imposto),
            (4, 'PERCENTUAL_ICMS', o.percentual_icms, n.percentual_icms),
            (5, 'VALOR_ICMS_ST', o.valor_icms_st, n.valor_icms_st),
            (6, 'PRAZO_ENTREGA', o.prazo_entrega, n.prazo_entrega)
         ) c(ordem, campo, anterior, atual)
   where c.anterior is distinct from c.atual
   order by n.posicao, c.ordem;
  perform set_config('enable_nestloop', v_nestloop, true), set_config('jit', v_jit, true);
  return null;
end $$;

create trigger cotacao_compra_material_alteracao after update
  on korva_mat.cotacao_compra_material
  referencing old table as antigos new table as novos
  for each statement execute function korva_mat.tg_cotacao_compra_material_alteracao();

create function korva_mat.tg_cotacao_compra_fornecedor_encerrada() returns trigger
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  perform korva_mat_pkg_cotacao_compra.verifica_cotacao_aberta(new.id_cotacao_compra);
  return new;
end $$;

create trigger cotacao_compra_fornecedor_vencedor before update
  on korva_mat.cotacao_compra_fornecedor
  for each row
  when (   old.codigo_moeda   is distinct from new.codigo_moeda
        or old.tipo_frete     is distinct from new.tipo_frete
        or old.valor_frete    is distinct from new.valor_frete
        or old.desconto       is distinct from new.desconto
        or old.tipo_desconto  is distinct from new.tipo_desconto
        or old.acrescimo      is distinct from new.acrescimo
        or old.tipo_acrescimo is distinct from new.tipo_acrescimo)
  execute function korva_mat.tg_cotacao_compra_fornecedor_encerrada();
