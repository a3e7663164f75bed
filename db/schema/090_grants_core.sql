-- The buyer role korva_user: what the purchasing windows read and write, nothing
-- more. No DDL anywhere (the schemas belong to the installing user), no access to
-- other users' rights (korva.permissao_usuario, korva.empresa_usuario) nor to the
-- stored rows of other sessions (the *_sessao tables; the session views show the
-- session's own rows). The purchase-process objects get their grants beside them.

do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_user') then
    create role korva_user nologin;
  end if;
end $$;

revoke create on schema public from public;

grant usage on schema korva, korva_mat, korva_fis, korva_fin, korva_ven, korva_rh, korva_ger, korva_man,
                      korva_pkg_korva, korva_pkg_erro, korva_fis_pkg_conta_contabil, korva_fin_pkg_financeiro,
                      korva_fis_pkg_inconsistencia_contabil, korva_mat_pkg_solicitacao_compra,
                      korva_mat_pkg_ordem_compra
  to korva_user;

-- korva and the one-row table
grant select on public.dual, public.all_users, korva.all_users to korva_user;
grant update (dummy) on public.dual to korva_user;
grant select, insert, update, delete on korva.clausula_in, korva.korva_session to korva_user;
grant select on korva.config_korva, korva.processo_notificacao, korva.auto_texto,
                korva.empresas_permitidas, korva.erro_descricao to korva_user;
grant insert on korva.log_korva to korva_user;
grant usage on sequence korva.sq_log_korva to korva_user;
grant select, insert on korva.notificacao, korva.notificacao_anexo to korva_user;
grant usage, select on sequence korva.sq_notificacao, korva.sq_notificacao_anexo to korva_user;

-- korva_fis
grant select on korva_fis.empresa, korva_fis.filial, korva_fis.feriado, korva_fis.conta_contabil,
                korva_fis.conta_contabil_objeto_custo to korva_user;
grant select, insert, delete on korva_fis.inconsistencia_contabilizacao to korva_user;
grant usage on sequence korva_fis.sq_inconsistencia_contabilizacao to korva_user;

-- korva_fin
grant select on korva_fin.cidade, korva_fin.indice, korva_fin.indice_valor, korva_fin.banco,
                korva_fin.tipo_baixa, korva_fin.especie_titulo, korva_fin.titulo_pagar,
                korva_fin.pagamento_fatura, korva_fin.credito_pagar, korva_fin.credito_pagar_identificado,
                korva_fin.cliente, korva_fin.representante to korva_user;
grant update (razao_social, nome_fantazia, fone, fax, e_mail) on korva_fin.cliente to korva_user;
grant update (razao_social, nome_fantasia, fone, fax, e_mail) on korva_fin.representante to korva_user;

-- korva_ven, korva_rh, korva_ger, korva_man
grant select on korva_ven.entidade, korva_ven.tipo_entidade, korva_ven.relacionamento_entidade,
                korva_ven.entidade_email, korva_ven.v_entidade, korva_ven.transportadora to korva_user;
grant update (nome, fantasia, fone, fax, e_mail) on korva_ven.entidade to korva_user;
grant update (razao_social, telefone, fax) on korva_ven.transportadora to korva_user;
grant insert on korva_ven.entidade_email to korva_user;
grant usage, select on sequence korva_ven.sq_entidade_email to korva_user;
grant select on korva_rh.funcionario to korva_user;
grant update (nome) on korva_rh.funcionario to korva_user;
grant select on korva_ger.objeto_custo, korva_ger.objeto_custo_funcionario, korva_ger.empenho,
                korva_ger.alcada_wf, korva_ger.alcada_wf_grupo, korva_ger.alcada_wf_custo to korva_user;
grant select on korva_man.ordem_servico to korva_user;

-- korva_mat master data
grant select on korva_mat.unidade_medida, korva_mat.familia, korva_mat.grupo, korva_mat.identificacao,
                korva_mat.brc_tipo_material, korva_mat.almoxarifado, korva_mat.endereco_almoxarifado,
                korva_mat.material, korva_mat.conversao_unidade, korva_mat.historico_bloqueio_material,
                korva_mat.estoque, korva_mat.saldo_estoque, korva_mat.grupo_usuario,
                korva_mat.grupo_conta_contabil, korva_mat.grupo_objeto_empenho, korva_mat.forma_pagamento,
                korva_mat.local_entrega, korva_mat.fornecedor, korva_mat.material_fornecedor,
                korva_mat.grupo_fornecedor, korva_mat.parametro_materiais,
                korva_mat.parametro_cotacao_participante, korva_mat.contrato_fornecedor,
                korva_mat.condicao_compra_empresa, korva_mat.condicao_compra_grupo,
                korva_mat.contrato_fornecedor_item, korva_mat.brc_homolog_fornecedor,
                korva_mat.brc_homolog_fornec_material, korva_mat.nota_entrada, korva_mat.item_entrada,
                korva_mat.nota_saida, korva_mat.nota_devolucao,
                korva_mat.v_almoxarifado, korva_mat.v_conversao_unidade, korva_mat.v_brc_homolog_forncedor,
                korva_mat.v_solicitacao_compra_aberto, korva_mat.v_historico_consumo_compra
  to korva_user;
grant update (razao_social, nome_fantasia, fone, fax, e_mail, nome_vendedor, forma_envio_cotacao,
              forma_lancamento, codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor,
              digito_conta_corrente, tipo_chave, chave_pix)
  on korva_mat.fornecedor to korva_user;
grant select, insert, update, delete on korva_mat.condicao_pagamento_compra,
                                        korva_mat.condicao_pagamento_compra_item,
                                        korva_mat.solicitacao_compra,
                                        korva_mat.solicitacao_compra_anexos
  to korva_user;
grant usage, select on sequence korva_mat.sq_condicao_pagamento_compra, korva_mat.sq_condicao_pagamento_compra_i,
                                korva_mat.sq_solicitacao_compra, korva_mat.sq_solicitacao_compra_anexos,
                                korva_mat.sq_id_solicitacao_compra
  to korva_user;

-- Routines: the clean-up of session rows is nobody's to call.
revoke execute on function korva.limpa_sessoes_encerradas(), korva.sessoes_ativas() from public;
