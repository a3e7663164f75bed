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

-- True when any item of the quotation is a winner.
create function korva_mat_pkg_cotacao_compra.possui_vencedor(p_id_cotacao_compra numeric) returns boolean
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select exists (select 1
                     from korva_mat.cotacao_compra_fornecedor f
                     join korva_mat.cotacao_compra_material m
                       on m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor
                    where f.id_cotacao_compra = p_id_cotacao_compra
                      and m.vencedor = 1)
  $$;

create function korva_mat.tg_cotacao_compra_material_encerrada() returns trigger
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  perform korva_mat_pkg_cotacao_compra.verifica_cotacao_aberta(f.id_cotacao_compra)
     from korva_mat.cotacao_compra_fornecedor f
    where f.id_cotacao_compra_fornecedor = new.id_cotacao_compra_fornecedor;
  return new;
end $$;

-- Named to run after cotacao_compra_material_valores (triggers of a kind run by name): it
-- compares the values as they will be stored, empty amounts already 0.
create trigger cotacao_compra_material_vencedor before update
  on korva_mat.cotacao_compra_material
  for each row
  when (   old.quantidade_compra     is distinct from new.quantidade_compra
        or old.codigo_unidade_medida is distinct from new.codigo_unidade_medida
        or old.valor_unitario        is distinct from new.valor_unitario
        or old.tipo_imposto          is distinct from new.tipo_imposto
        or old.valor_imposto         is distinct from new.valor_imposto
        or old.percentual_icms       is distinct from new.percentual_icms
        or old.valor_icms_st         is distinct from new.valor_icms_st
        or old.valor_desconto        is distinct from new.valor_desconto
        or old.valor_acrescimo       is distinct from new.valor_acrescimo
        or old.valor_total           is distinct from new.valor_total
        or old.prazo_entrega         is distinct from new.prazo_entrega)
  execute function korva_mat.tg_cotacao_compra_material_encerrada();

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
