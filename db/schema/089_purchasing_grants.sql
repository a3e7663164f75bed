-- Rights of the buyer role on the purchase-process objects. The package routines run
-- as their owner, so the buyer changes orders, winners and quotation rows only through
-- them; it writes directly only what the windows write themselves.

do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_user') then
    create role korva_user nologin;
  end if;
  -- approvers decide on released purchase orders (outside the purchasing module)
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_aprovador') then
    create role korva_aprovador nologin;
  end if;
end $$;

grant usage on schema korva_mat, korva_mat_pkg_cotacao_compra, korva_mat_pkg_cotacao_compra_material,
                      korva_mat_pkg_cotacao_compra_fornecedor, korva_mat_pkg_fornecedor
  to korva_user, korva_aprovador;

grant select, insert, update, delete on korva_mat.processo_compra to korva_user;
grant select, insert, delete on korva_mat.cotacao_compra to korva_user;
grant select, insert, update, delete on korva_mat.cotacao_compra_fornecedor to korva_user;
grant select, insert, delete on korva_mat.cotacao_compra_forma_pagar to korva_user;
grant select, update, delete on korva_mat.cotacao_compra_material to korva_user;
grant select on korva_mat.cotacao_compra_material_log, korva_mat.participante_compra to korva_user;
grant update (observacao) on korva_mat.cotacao_compra_material_log to korva_user;
grant select, delete on korva_mat.hist_alt_cotacao_compra to korva_user;
grant select on korva_mat.ordem_compra, korva_mat.item_compra, korva_mat.pagamento_compra,
                korva_mat.aprovacao_ordem_compra, korva_mat.ordem_compra_entregue
  to korva_user, korva_aprovador;
-- marking an order sent; moving an installment at closing
grant update (enviada, data_envio) on korva_mat.ordem_compra to korva_user;
grant update (data_vencimento, valor_parcela) on korva_mat.pagamento_compra to korva_user;

grant usage, select on sequence korva_mat.sq_numero_processo_compra, korva_mat.sq_cotacao_compra,
                                korva_mat.sq_cotacao_compra_fornecedor, korva_mat.sq_cotacao_compra_forma_pagar
  to korva_user;

-- Routines: nobody by default; the buyer every routine but the approval.
revoke execute on all routines in schema korva_mat_pkg_cotacao_compra, korva_mat_pkg_cotacao_compra_material,
                                          korva_mat_pkg_cotacao_compra_fornecedor, korva_mat_pkg_fornecedor
  from public;
revoke execute on function korva_mat.tg_processo_compra_usuario(), korva_mat.tg_cotacao_compra_fornecedor_exclusao(),
                           korva_mat.tg_cotacao_compra_fornecedor_hist(), korva_mat.tg_cotacao_compra_material_alteracao(),
                           korva_mat.tg_cotacao_compra_fornecedor_encerrada()
  from public;
grant execute on all routines in schema korva_mat_pkg_cotacao_compra, korva_mat_pkg_cotacao_compra_material,
                                         korva_mat_pkg_cotacao_compra_fornecedor, korva_mat_pkg_fornecedor
  to korva_user;
revoke execute on procedure korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(numeric, numeric, varchar, varchar)
  from korva_user;
grant execute on procedure korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(numeric, numeric, varchar, varchar)
  to korva_aprovador;
