-- Demo data, part 4: payment forms as the payment conditions use them, conditions of
-- particular suppliers, and suppliers' credits from goods returned to them.

--------------------------------------------------------------------------------------
-- Payment forms: cash ('VI') may generate an advance; the advance and the fixed-date
-- forms carry the installment's own date.
--------------------------------------------------------------------------------------
update korva_mat.forma_pagamento set tipo = 'VI' where codigo_forma_pagamento = 1;
update korva_mat.forma_pagamento set tipo = 'PR' where codigo_forma_pagamento between 2 and 6;
update korva_mat.forma_pagamento set tipo = 'AN', data = 1 where codigo_forma_pagamento = 7;
insert into korva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, data, tipo) values
  (8, 'DATA FIXA', 0, 1, 'DF');

-- The cash condition generates an advance payment.
update korva_mat.condicao_pagamento_compra_item set gerar_adiantamento = 1 where id_condicao_pagamento_compra_i = 1;

--------------------------------------------------------------------------------------
-- Conditions of particular suppliers: offered only to their supplier in the workspace.
--------------------------------------------------------------------------------------
insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao, desconto, codigo_fornecedor) values
  (7, '30/60 DDL PROTEGE EPI - 2% DESCONTO', 2, 112),
  (8, 'À VISTA MOINHO SÃO JORGE - 1,5% DESCONTO', 1.5, 101),
  (9, '28/56/84 DDL HIGIPRO', 0, 111);
insert into korva_mat.condicao_pagamento_compra_item (id_condicao_pagamento_compra_i, id_condicao_pagamento_compra,
                                                      codigo_forma_pagamento, percentual_pagamento, gerar_adiantamento) values
  (10, 7, 3, 50, 0), (11, 7, 5, 50, 0),
  (12, 8, 1, 100, 0),
  (13, 9, 2, 33.33, 0), (14, 9, 5, 33.33, 0), (15, 9, 6, 33.34, 0);
do $$
begin
  perform setval('korva_mat.sq_condicao_pagamento_compra', 100);
  perform setval('korva_mat.sq_condicao_pagamento_compra_i', 100);
end $$;

--------------------------------------------------------------------------------------
-- Suppliers' credits. Protege EPI (112), quoting in the open EPI process, has two
-- pending credits from returned gloves (one already partly used to pay a title) and an
-- older one wholly identified; Higipro (111) has one pending credit.
--------------------------------------------------------------------------------------
do $$
declare
  v_hoje timestamp(0) := date_trunc('day', korva.sysdate());
  v_ns numeric;
  v_dev numeric;
  v_cred numeric;
  v_tit numeric;
  v_pag numeric;
begin
  -- 112: 1.250,00 returned 20 days ago, 400,00 of it identified against a title payment.
  insert into korva_mat.nota_saida (codigo_empresa, numero_nota_saida, data_emissao, codigo_indice)
  values (1, '000.112.401', v_hoje - interval '20 days', 1) returning sequencial_nota_saida into v_ns;
  insert into korva_mat.nota_devolucao (sequencial_nota_saida, codigo_fornecedor, codigo_empresa, codigo_indice)
  values (v_ns, 112, 1, 1) returning id_nota_devolucao into v_dev;
  insert into korva_fin.credito_pagar (codigo_empresa, codigo_fornecedor, data, valor, codigo_tipo_baixa, id_nota_devolucao)
  values (1, 112, v_hoje - interval '20 days', 1250.00, 2, v_dev) returning id_credito_pagar into v_cred;
  insert into korva_fin.titulo_pagar (codigo_empresa, codigo_fornecedor, numero_titulo, valor, data_vencimento,
                                      sequencial_especie_titulo)
  values (1, 112, 'DM 8841/1', 415.30, v_hoje - interval '10 days', 1) returning sequencial_titulo_pagar into v_tit;
  insert into korva_fin.pagamento_fatura (sequencial_titulo_pagar, data_pagamento, valor_bruto, acrescimo1, acrescimo2,
                                          desconto1, desconto2, valor_liquido, conta_acrescimo1, conta_desconto1)
  values (v_tit, v_hoje - interval '10 days', 415.30, 2.15, 0, 17.45, 0, 400.00, 8, 11)
  returning id_pagamento_fatura into v_pag;
  insert into korva_fin.credito_pagar_identificado (id_credito_pagar, id_pagamento_fatura) values (v_cred, v_pag);

  -- 112: 86,90 returned 5 days ago, nothing identified yet.
  insert into korva_mat.nota_saida (codigo_empresa, numero_nota_saida, data_emissao, codigo_indice)
  values (1, '000.112.455', v_hoje - interval '5 days', 1) returning sequencial_nota_saida into v_ns;
  insert into korva_mat.nota_devolucao (sequencial_nota_saida, codigo_fornecedor, codigo_empresa, codigo_indice)
  values (v_ns, 112, 1, 1) returning id_nota_devolucao into v_dev;
  insert into korva_fin.credito_pagar (codigo_empresa, codigo_fornecedor, data, valor, codigo_tipo_baixa, id_nota_devolucao)
  values (1, 112, v_hoje - interval '5 days', 86.90, 2, v_dev);

  -- 112: 300,00 returned 60 days ago, wholly identified (not pending any more).
  insert into korva_mat.nota_saida (codigo_empresa, numero_nota_saida, data_emissao, codigo_indice)
  values (1, '000.112.310', v_hoje - interval '60 days', 1) returning sequencial_nota_saida into v_ns;
  insert into korva_mat.nota_devolucao (sequencial_nota_saida, codigo_fornecedor, codigo_empresa, codigo_indice)
  values (v_ns, 112, 1, 1) returning id_nota_devolucao into v_dev;
  insert into korva_fin.credito_pagar (codigo_empresa, codigo_fornecedor, data, valor, codigo_tipo_baixa, id_nota_devolucao,
                                       data_identificacao, usuario_identificacao)
  values (1, 112, v_hoje - interval '60 days', 300.00, 2, v_dev, v_hoje - interval '45 days', 'COMPRADOR')
  returning id_credito_pagar into v_cred;
  insert into korva_fin.titulo_pagar (codigo_empresa, codigo_fornecedor, numero_titulo, valor, data_vencimento,
                                      sequencial_especie_titulo)
  values (1, 112, 'NF 7702', 300.00, v_hoje - interval '45 days', 2) returning sequencial_titulo_pagar into v_tit;
  insert into korva_fin.pagamento_fatura (sequencial_titulo_pagar, data_pagamento, valor_bruto, valor_liquido)
  values (v_tit, v_hoje - interval '45 days', 300.00, 300.00) returning id_pagamento_fatura into v_pag;
  insert into korva_fin.credito_pagar_identificado (id_credito_pagar, id_pagamento_fatura) values (v_cred, v_pag);

  -- 111: 540,75 returned 12 days ago.
  insert into korva_mat.nota_saida (codigo_empresa, numero_nota_saida, data_emissao, codigo_indice)
  values (1, '000.111.092', v_hoje - interval '12 days', 1) returning sequencial_nota_saida into v_ns;
  insert into korva_mat.nota_devolucao (sequencial_nota_saida, codigo_fornecedor, codigo_empresa, codigo_indice)
  values (v_ns, 111, 1, 1) returning id_nota_devolucao into v_dev;
  insert into korva_fin.credito_pagar (codigo_empresa, codigo_fornecedor, data, valor, codigo_tipo_baixa, id_nota_devolucao)
  values (1, 111, v_hoje - interval '12 days', 540.75, 2, v_dev);
end $$;
