-- A supplier's quotation closed or reopened, and its header total, each in one request
-- that several buyers can send at once for the same quotation.

-- Closes (p_encerrada 1) or reopens (0) a supplier's quotation. Answers 0 when done;
-- 1 when the stored state is already the asked one (another user did it meanwhile);
-- 2 when closing a supplier without any item with a value; -1 when the supplier no
-- longer takes part. Refused while the quotation has winners recorded. The quotation
-- row is shared-locked first (the lock order of 080_purchasing_winners.sql), so a
-- computation of the winners never reads a supplier that is being closed or reopened;
-- the state changes only from the other state, so of two buyers asking the same only
-- one changes it.
create function korva_mat_pkg_cotacao_compra_fornecedor.muda_encerramento(
    p_id_cotacao_compra_fornecedor numeric, p_encerrada numeric) returns integer
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_cotacao numeric;
begin
  if p_encerrada is null or p_encerrada not in (0, 1) then
    raise exception 'Situação de encerramento inválida: %. Os valores permitidos são 0 e 1.', p_encerrada;
  end if;
  select f.id_cotacao_compra into v_cotacao
    from korva_mat.cotacao_compra_fornecedor f
   where f.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor;
  if not found then
    return -1;
  end if;
  perform korva_mat_pkg_cotacao_compra.bloqueia_cotacao(v_cotacao, false);
  if korva_mat_pkg_cotacao_compra.possui_vencedor(v_cotacao) then
    raise exception 'Não é possível alterar os dados, a cotação está encerrada!';
  end if;
  if p_encerrada = 1 and not exists (select 1 from korva_mat.cotacao_compra_material m
                                      where m.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
                                        and m.valor_total > 0) then
    return 2;
  end if;
  update korva_mat.cotacao_compra_fornecedor f
     set encerrada = p_encerrada
   where f.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
     and f.encerrada <> p_encerrada;
  if not found then
    return 1;
  end if;
  return 0;
end $$;

-- Recomputes and stores a supplier's header total: freight + items + surcharge -
-- discount, the discount and surcharge a percentage of the items ('P') or an amount,
-- rounded half away from zero to the cent at the end, as the workspace values it.
-- The supplier row is locked before the items are summed, so that of several buyers
-- writing items of the same supplier at once the last to store the total has seen every
-- item written before it. The quotation row is share-locked before the supplier row (the
-- lock order of 080_purchasing_winners.sql): a closed supplier's new total is recorded in
-- the quotation's history, whose reference takes the quotation row, and taking it only
-- then, behind a computation of winners waiting for it, deadlocked with a supplier being
-- added. Answers the total (null when the supplier no longer takes part).
create function korva_mat_pkg_cotacao_compra_fornecedor.atualiza_total(p_id_cotacao_compra_fornecedor numeric)
  returns numeric
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  f       korva_mat.cotacao_compra_fornecedor;
  v_itens numeric;
  v_total numeric;
begin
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
