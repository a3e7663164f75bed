-- A supplier's header total is kept at the cent, as the workspace values it: freight +
-- items + surcharge - discount, rounded half away from zero to 2 decimals at the end.
-- A percentage discount or surcharge otherwise left totals such as 16.443567 stored when
-- a supplier was closed, where the screen showed and saved 16.44.

create or replace function korva_mat_pkg_cotacao_compra_fornecedor.atualiza_total(p_id_cotacao_compra_fornecedor numeric)
  returns numeric
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  f       korva_mat.cotacao_compra_fornecedor;
  v_itens numeric;
  v_total numeric;
begin
  -- Lock order and meaning as before: the quotation row shared, then the supplier row.
  perform korva_mat_pkg_cotacao_compra.bloqueia_cotacao(x.id_cotacao_compra, false)
     from korva_mat.cotacao_compra_fornecedor x
    where x.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor;
  select * into f from korva_mat.cotacao_compra_fornecedor x
   where x.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
     for no key update;
  if not found then
    return null;
  end if;
  select coalesce(sum(m.valor_total), 0) into v_itens
    from korva_mat.cotacao_compra_material m
   where m.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor;
  v_total := round(coalesce(f.valor_frete, 0) + v_itens
    + case when coalesce(f.acrescimo, 0) = 0 then 0
           when coalesce(f.tipo_acrescimo, 'P') = 'P' then f.acrescimo / 100 * v_itens
           else f.acrescimo end
    - case when coalesce(f.desconto, 0) = 0 then 0
           when coalesce(f.tipo_desconto, 'P') = 'P' then f.desconto / 100 * v_itens
           else f.desconto end, 2);
  update korva_mat.cotacao_compra_fornecedor x
     set valor_total = v_total
   where x.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
     and x.valor_total is distinct from v_total;
  return v_total;
end $$;
