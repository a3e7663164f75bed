-- Quoted amounts are never empty: a cell the buyer clears in the quotation matrix is
-- stored as 0 (a supplier without a price), whichever way the row is written.

create function korva_mat.tg_cotacao_compra_material_valores() returns trigger
  language plpgsql
  set search_path = pg_catalog, korva_mat
  as $$
begin
  new.quantidade        := coalesce(new.quantidade, 0);
  new.quantidade_compra := coalesce(new.quantidade_compra, 0);
  new.valor_unitario    := coalesce(new.valor_unitario, 0);
  new.valor_imposto     := coalesce(new.valor_imposto, 0);
  new.percentual_icms   := coalesce(new.percentual_icms, 0);
  new.valor_acrescimo   := coalesce(new.valor_acrescimo, 0);
  new.valor_desconto    := coalesce(new.valor_desconto, 0);
  new.valor_icms_st     := coalesce(new.valor_icms_st, 0);
  new.valor_total       := coalesce(new.valor_total, 0);
  new.prazo_entrega     := coalesce(new.prazo_entrega, 0);
  return new;
end $$;

create trigger cotacao_compra_material_valores before insert or update
  on korva_mat.cotacao_compra_material
  for each row
  when (   new.quantidade is null or new.quantidade_compra is null or new.valor_unitario is null
        or new.valor_imposto is null or new.percentual_icms is null or new.valor_acrescimo is null
        or new.valor_desconto is null or new.valor_icms_st is null or new.valor_total is null
        or new.prazo_entrega is null)
  execute function korva_mat.tg_cotacao_compra_material_valores();
