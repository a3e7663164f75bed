-- The quotation's item triggers, once per statement instead of once per item.
--
-- A save of the supplier web page writes ten items in one statement, and two hundred
-- suppliers may save at the same moment: what the server spends per save decides how long
-- the last one waits. The item triggers of 070_purchasing_quotation.sql and
-- 080_purchasing_winners.sql ran for every changed item: the change log inserted each
-- changed value with a statement of its own, and the winner guard read the winners of
-- the whole quotation (every supplier's items) once per item, with a plan made afresh at
-- every call. Here one trigger does both, once per statement, over the statement's old
-- and new rows (transition tables), and the winners are read by a PL/pgSQL function whose
-- plan each session keeps.
--
-- What they guarantee is unchanged:
--   - the change log gets the same rows: one per changed value of quantity, unit price,
--     taxes, ST and delivery term, in the order of the rows the statement changed and,
--     within a row, of those fields; the user (korva.usuario(), the connected login) and
--     the time are the columns' defaults, as before;
--   - the winner guard refuses, with the same messages, a statement that changes a frozen
--     value of an item (see 080_purchasing_winners.sql) while its quotation has winners
--     recorded, and one that arrives while the winners are being computed (without
--     waiting for the quotation). It now runs after the statement's rows are written and
--     before the statement ends, so the refusal undoes the whole statement as before; it
--     locks each quotation the statement touched once, in key order.
-- The process-status trigger of the supplier rows reads the rows' quotation and closing
-- flag with a statement planned once per session instead of one built and planned at
-- every save, and the extension-history trigger runs only for a supplier closed before
-- and after the change.

--------------------------------------------------------------------------------------
-- Winners recorded
--------------------------------------------------------------------------------------

-- True when any item of the quotation is a winner: the quotation's suppliers, each looked
-- up in the partial index of winning items (cotacao_compra_material_vencedor). PL/pgSQL
-- so that the plan is made once per session (an SQL function with its own settings is
-- planned again at every call).
create or replace function korva_mat_pkg_cotacao_compra.possui_vencedor(p_id_cotacao_compra numeric) returns boolean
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

--------------------------------------------------------------------------------------
-- Winner guard and change log of the items
--------------------------------------------------------------------------------------

drop trigger cotacao_compra_material_vencedor on korva_mat.cotacao_compra_material;
drop function korva_mat.tg_cotacao_compra_material_encerrada();
drop trigger cotacao_compra_material_log on korva_mat.cotacao_compra_material;
drop function korva_mat.tg_cotacao_compra_material_log();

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

--------------------------------------------------------------------------------------
-- Supplier rows
--------------------------------------------------------------------------------------

-- The extension history only concerns a supplier closed before and after the change.
drop trigger cotacao_compra_fornecedor_hist on korva_mat.cotacao_compra_fornecedor;
create trigger cotacao_compra_fornecedor_hist after update
  on korva_mat.cotacao_compra_fornecedor
  for each row
  when (old.encerrada = 1 and new.encerrada = 1)
  execute function korva_mat.tg_cotacao_compra_fornecedor_hist();

-- The process-status trigger of 048_purchasing_list_status.sql, with the update of
-- supplier rows (a save of the web page, a buyer's posting of a supplier's conditions)
-- read by a static statement, planned once per session: a change of a supplier's
-- quotation or closing flag recomputes its process, as the generic statement does.
create or replace function korva_mat.tg_situacao_processo_compra() returns trigger
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_colunas text;
  v_processo text;
  v_linhas text;
  v_anos numeric[];
  v_numeros numeric[];
  v_cotacoes numeric[];
begin
  if TG_OP = 'TRUNCATE' then
    perform korva_mat.recalcula_situacao_processos();
    return null;
  end if;
  if TG_TABLE_NAME = 'cotacao_compra_fornecedor' and TG_OP = 'UPDATE' then
    select array_agg(distinct x.id_cotacao_compra) into v_cotacoes
      from ((select a.id_cotacao_compra, a.encerrada from antigos a
             except select n.id_cotacao_compra, n.encerrada from novos n)
            union
            (select n.id_cotacao_compra, n.encerrada from novos n
             except select a.id_cotacao_compra, a.encerrada from antigos a)) x;
    if v_cotacoes is not null then
      select array_agg(c.ano_processo), array_agg(c.numero_processo)
        into v_anos, v_numeros
        from (select distinct c.ano_processo, c.numero_processo
                from korva_mat.cotacao_compra c
               where c.id_cotacao_compra = any (v_cotacoes)) c;
      if v_anos is not null then
        perform korva_mat.atualiza_situacao_processos(v_anos, v_numeros);
      end if;
    end if;
    return null;
  end if;
  case TG_TABLE_NAME
    when 'processo_compra' then
      v_colunas := 'ano_processo, numero_processo, codigo_empresa, data_abertura';
      v_processo := 'select x.ano_processo, x.numero_processo from x';
    when 'ordem_compra' then
      v_colunas := 'ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo, data_baixa,'
                   ' enviada, previsao_entrega, aprovado';
      v_processo := 'select x.ano_processo, x.numero_processo from x';
    when 'item_compra' then
      v_colunas := 'ano_ordem_compra, numero_ordem_compra, quantidade, quantidade_recebida';
    when 'ordem_compra_entregue' then
      v_colunas := 'ano_ordem_compra, numero_ordem_compra';
    when 'cotacao_compra' then
      v_colunas := 'id_cotacao_compra, ano_processo, numero_processo';
      v_processo := 'select x.ano_processo, x.numero_processo from x';
    when 'cotacao_compra_fornecedor' then
      v_colunas := 'id_cotacao_compra, encerrada';
    when 'hist_alt_cotacao_compra' then
      v_colunas := 'id_hist_alt_cotacao_compra, id_cotacao_compra';
    else
      raise exception 'tg_situacao_processo_compra: tabela % não prevista', TG_TABLE_NAME;
  end case;
  if TG_TABLE_NAME in ('item_compra', 'ordem_compra_entregue') then
    -- an order deleted in the same statement (cascade) is recomputed by its own trigger
    v_processo := 'select o.ano_processo, o.numero_processo from x join korva_mat.ordem_compra o'
                  ' on o.ano_ordem_compra = x.ano_ordem_compra and o.numero_ordem_compra = x.numero_ordem_compra';
  elsif TG_TABLE_NAME in ('cotacao_compra_fornecedor', 'hist_alt_cotacao_compra') then
    v_processo := 'select c.ano_processo, c.numero_processo from x join korva_mat.cotacao_compra c'
                  ' on c.id_cotacao_compra = x.id_cotacao_compra';
  end if;
  v_linhas := case TG_OP
    when 'INSERT' then format('select %s from novos', v_colunas)
    when 'DELETE' then format('select %s from antigos', v_colunas)
    else format('(select %1$s from antigos except select %1$s from novos)'
                ' union (select %1$s from novos except select %1$s from antigos)', v_colunas)
  end;
  execute format('with x as (%s) select array_agg(k.ano_processo), array_agg(k.numero_processo)'
                 '  from (select distinct * from (%s) y) k(ano_processo, numero_processo)', v_linhas, v_processo)
     into v_anos, v_numeros;
  if v_anos is not null then
    perform korva_mat.atualiza_situacao_processos(v_anos, v_numeros);
  end if;
  return null;
end $$;
