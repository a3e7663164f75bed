-- Demo data, part 2: suppliers (entities, e-mails, bank data, some of it incomplete),
-- the materials and groups they supply, supply contracts, BRC homologations and the
-- companies' purchasing parameters.

insert into korva_ven.entidade (id_entidade, nome, fantasia, tipo_pessoa, cgc, fone, e_mail, ativa) values
  (101, 'MOINHO SÃO JORGE S.A.', 'Moinho São Jorge', 'J', '45.987.321/0001-04', '(19) 3254-1800', 'vendas@moinhosaojorge.com.br', 1),
  (102, 'CEREALISTA VALE DO IGUAÇU LTDA', 'Vale do Iguaçu', 'J', '56.321.987/0001-33', '(45) 3224-5500', 'comercial@valedoiguacu.com.br', 1),
  (103, 'USINA AÇUCAREIRA SANTA HELENA S.A.', 'Usina Santa Helena', 'J', '61.234.567/0001-80', '(16) 3945-2200', 'vendas@usinasantahelena.com.br', 1),
  (104, 'ÓLEOS VEGETAIS PARANÁ LTDA', 'Óleos Paraná', 'J', '72.345.678/0001-51', '(45) 3037-9100', 'pedidos@oleosparana.com.br', 1),
  (105, 'PLASTIFLEX EMBALAGENS LTDA', 'Plastiflex', 'J', '83.456.789/0001-12', '(47) 3422-6600', 'orcamento@plastiflex.ind.br', 1),
  (106, 'PAPELÃO ONDULADO SUL LTDA', 'Papelão Sul', 'J', '94.567.890/0001-77', '(51) 3371-4040', 'vendas@papelaosul.com.br', 1),
  (107, 'ROLAMENTOS E TRANSMISSÕES CAMPINAS LTDA', 'RT Campinas', 'J', '15.678.901/0001-48', '(19) 3232-7070', 'vendas@rtcampinas.com.br', 1),
  (108, 'ELETRO INDUSTRIAL PAULISTA LTDA', 'Eletro Paulista', 'J', '26.789.012/0001-09', '(11) 2694-3300', 'cotacao@eletropaulista.com.br', 1),
  (109, 'LUBRIFICANTES TÉCNICOS BRASIL LTDA', 'LubriTec', 'J', '37.890.123/0001-60', '(11) 4055-8800', 'vendas@lubritec.com.br', 1),
  (110, 'PAPELARIA E INFORMÁTICA CENTRAL LTDA', 'Central Papelaria', 'J', '48.901.234/0001-21', '(19) 3233-1122', 'atendimento@centralpapelaria.com.br', 1),
  (111, 'HIGIPRO PRODUTOS DE LIMPEZA LTDA', 'Higipro', 'J', '59.012.345/0001-92', '(31) 3386-2525', 'vendas@higipro.com.br', 1),
  (112, 'PROTEGE EPI COMÉRCIO DE EQUIPAMENTOS LTDA', 'Protege EPI', 'J', '60.123.456/0001-53', '(19) 3741-9090', 'comercial@protegeepi.com.br', 1),
  (113, 'DISTRIBUIDORA NOVA ERA LTDA', 'Nova Era', 'J', '71.234.567/0001-14', '(11) 3277-4545', 'contato@novaeradistribuidora.com.br', 1),
  (114, 'GLOBAL FOOD INGREDIENTS INC.', 'Global Food', 'J', null, '+1 312 555 0148', 'sales@globalfoodingredients.com', 1),
  (115, 'JOSÉ CARLOS FERREIRA - MANUTENÇÃO ELÉTRICA', 'José Carlos Elétrica', 'F', '678.901.234-50', '(19) 99812-3344', 'josecarlos@jceletrica.com.br', 1),
  (116, 'ATACADO DO EMPACOTADOR LTDA', 'Atacado do Empacotador', 'J', '82.345.678/0001-85', '(11) 2161-0000', 'vendas@atacadoempacotador.com.br', 0);
do $$ begin perform setval('korva_ven.sq_entidade', 200); end $$;

insert into korva_ven.relacionamento_entidade (id_entidade, id_tipo_entidade)
select e.id_entidade, 3 from korva_ven.entidade e where e.id_entidade between 101 and 116;

-- Suppliers. Payment data: 'D' deposit (bank, branch, account), 'B' bank slip, 'P' PIX
-- (key type and key). Deliberately incomplete: 104 (deposit without account), 105 (PIX
-- without key), 106 and 115 (no payment form at all).
insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, nome_fantasia, tipo_pessoa, cgc,
                                  inscricao_estadual, endereco, numero, bairro, cep, codigo_cidade, fone, e_mail,
                                  nome_vendedor, fone_vendedor, situacao, forma_envio_cotacao, forma_lancamento,
                                  codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor,
                                  digito_conta_corrente, tipo_chave, chave_pix) values
  (101, 101, 'MOINHO SÃO JORGE S.A.', 'Moinho São Jorge', 'J', '45.987.321/0001-04', '244.555.111.119',
   'Rua dos Moinhos', '400', 'Vila Industrial', '13035-200', 3509502, '(19) 3254-1800', 'vendas@moinhosaojorge.com.br',
   'Paulo Henrique Souza', '(19) 99702-1800', 'A', 'E', 'D', '001', '3412', '5', '28471', '3', null, null),
  (102, 102, 'CEREALISTA VALE DO IGUAÇU LTDA', 'Vale do Iguaçu', 'J', '56.321.987/0001-33', '41.222.333-01',
   'Rodovia BR-277, km 590', 's/n', 'Parque Industrial', '85818-560', 4104808, '(45) 3224-5500', 'comercial@valedoiguacu.com.br',
   'Ana Cláudia Becker', '(45) 99911-2020', 'A', 'E', 'P', null, null, null, null, null, '03', '56321987000109'),
  (103, 103, 'USINA AÇUCAREIRA SANTA HELENA S.A.', 'Usina Santa Helena', 'J', '61.234.567/0001-80', '578.111.222.110',
   'Estrada Municipal SH-10', 'km 4', 'Zona Rural', '14680-000', 3550308, '(16) 3945-2200', 'vendas@usinasantahelena.com.br',
   'Marcos Vinícius Prado', '(16) 99634-7788', 'A', 'E', 'B', null, null, null, null, null, null, null),
  (104, 104, 'ÓLEOS VEGETAIS PARANÁ LTDA', 'Óleos Paraná', 'J', '72.345.678/0001-51', '41.555.666-02',
   'Avenida Tito Muffato', '2317', 'Santa Cruz', '85806-080', 4104808, '(45) 3037-9100', 'pedidos@oleosparana.com.br',
   'Ricardo Schmitt', '(45) 99845-3030', 'A', 'E', 'D', '748', '0719', null, null, null, null, null),
  (105, 105, 'PLASTIFLEX EMBALAGENS LTDA', 'Plastiflex', 'J', '83.456.789/0001-12', '255.123.789',
   'Rua Dona Francisca', '8300', 'Distrito Industrial', '89219-600', 4209102, '(47) 3422-6600', 'orcamento@plastiflex.ind.br',
   'Luciana Kowalski', '(47) 99188-6600', 'A', 'W', 'P', null, null, null, null, null, '01', null),
  (106, 106, 'PAPELÃO ONDULADO SUL LTDA', 'Papelão Sul', 'J', '94.567.890/0001-77', '096.321.654-7',
   'Avenida Assis Brasil', '9000', 'Sarandi', '91140-000', 4314902, '(51) 3371-4040', 'vendas@papelaosul.com.br',
   'Gustavo Lemos', '(51) 99320-4040', 'A', 'E', null, null, null, null, null, null, null, null),
  (107, 107, 'ROLAMENTOS E TRANSMISSÕES CAMPINAS LTDA', 'RT Campinas', 'J', '15.678.901/0001-48', '244.777.888.111',
   'Avenida John Boyd Dunlop', '1750', 'Jardim Ipaussurama', '13060-803', 3509502, '(19) 3232-7070', 'vendas@rtcampinas.com.br',
   'Sérgio Tavares', '(19) 99776-7070', 'A', 'E', 'D', '341', '0432', null, '11987', '6', null, null),
  (108, 108, 'ELETRO INDUSTRIAL PAULISTA LTDA', 'Eletro Paulista', 'J', '26.789.012/0001-09', '114.222.333.444',
   'Rua Barão de Ladário', '655', 'Brás', '03010-000', 3550308, '(11) 2694-3300', 'cotacao@eletropaulista.com.br',
   'Renata Oliveira', '(11) 98877-3300', 'A', 'E', 'B', null, null, null, null, null, null, null),
  (109, 109, 'LUBRIFICANTES TÉCNICOS BRASIL LTDA', 'LubriTec', 'J', '37.890.123/0001-60', '286.111.999.110',
   'Avenida Fagundes de Oliveira', '1200', 'Piraporinha', '09950-300', 3550308, '(11) 4055-8800', 'vendas@lubritec.com.br',
   'Eduardo Campos', '(11) 97766-8800', 'A', 'I', 'D', '237', '2271', '8', '0045521', '7', null, null),
  (110, 110, 'PAPELARIA E INFORMÁTICA CENTRAL LTDA', 'Central Papelaria', 'J', '48.901.234/0001-21', '244.333.444.115',
   'Rua Barão de Jaguara', '1020', 'Centro', '13015-002', 3509502, '(19) 3233-1122', 'atendimento@centralpapelaria.com.br',
   'Patrícia Gomes', '(19) 99123-1122', 'A', 'E', 'P', null, null, null, null, null, '02', 'financeiro@centralpapelaria.com.br'),
  (111, 111, 'HIGIPRO PRODUTOS DE LIMPEZA LTDA', 'Higipro', 'J', '59.012.345/0001-92', '062.444.555.0011',
   'Rua Rio Pomba', '455', 'Carlos Prates', '30710-010', 3106200, '(31) 3386-2525', 'vendas@higipro.com.br',
   'Cristiane Alves', '(31) 98456-2525', 'A', 'E', 'B', null, null, null, null, null, null, null),
  (112, 112, 'PROTEGE EPI COMÉRCIO DE EQUIPAMENTOS LTDA', 'Protege EPI', 'J', '60.123.456/0001-53', '244.888.999.112',
   'Rua Abolição', '1450', 'Swift', '13045-610', 3509502, '(19) 3741-9090', 'comercial@protegeepi.com.br',
   'Thiago Menezes', '(19) 99654-9090', 'A', 'E', 'D', '104', '2920', null, '00023145', '9', null, null),
  (113, 113, 'DISTRIBUIDORA NOVA ERA LTDA', 'Nova Era', 'J', '71.234.567/0001-14', '115.666.777.118',
   'Rua Santa Rosa', '200', 'Santa Ifigênia', '01211-000', 3550308, '(11) 3277-4545', 'contato@novaeradistribuidora.com.br',
   'Wagner Lima', '(11) 97321-4545', 'B', 'E', 'B', null, null, null, null, null, null, null),
  (114, 114, 'GLOBAL FOOD INGREDIENTS INC.', 'Global Food', 'J', null, null,
   '455 North Cityfront Plaza', 'Suite 1200', 'Streeterville', '60611', null, '+1 312 555 0148', 'sales@globalfoodingredients.com',
   'Michael Brennan', '+1 312 555 0199', 'A', 'E', 'B', null, null, null, null, null, null, null),
  (115, 115, 'JOSÉ CARLOS FERREIRA - MANUTENÇÃO ELÉTRICA', 'José Carlos Elétrica', 'F', '678.901.234-50', null,
   'Rua Francisco Otaviano', '77', 'Jardim Chapadão', '13070-056', 3509502, '(19) 99812-3344', 'josecarlos@jceletrica.com.br',
   null, null, 'A', 'I', null, null, null, null, null, null, null, null),
  (116, 116, 'ATACADO DO EMPACOTADOR LTDA', 'Atacado do Empacotador', 'J', '82.345.678/0001-85', '116.111.222.119',
   'Avenida Presidente Wilson', '3300', 'Ipiranga', '04220-001', 3550308, '(11) 2161-0000', 'vendas@atacadoempacotador.com.br',
   null, null, 'I', 'E', 'B', null, null, null, null, null, null, null);

-- E-mail rows: the general address ('PE') of every supplier, the sales contact ('CP')
-- and the finance address ('FI') of some.
insert into korva_ven.entidade_email (id_entidade, email, tipo_mail)
select e.id_entidade, e.e_mail, 'PE' from korva_ven.entidade e
 where e.id_entidade between 101 and 116 and e.e_mail is not null;
insert into korva_ven.entidade_email (id_entidade, email, tipo_mail) values
  (101, 'paulo.souza@moinhosaojorge.com.br', 'CP'),
  (101, 'financeiro@moinhosaojorge.com.br', 'FI'),
  (103, 'marcos.prado@usinasantahelena.com.br', 'CP'),
  (105, 'luciana@plastiflex.ind.br', 'CP'),
  (107, 'sergio@rtcampinas.com.br', 'CP'),
  (108, 'renata.oliveira@eletropaulista.com.br', 'CP'),
  (112, 'thiago@protegeepi.com.br', 'CP'),
  (112, 'cobranca@protegeepi.com.br', 'FI'),
  (114, 'michael.brennan@globalfoodingredients.com', 'CP');

-- What each supplier sells (by group) and its own names for some materials.
insert into korva_mat.grupo_fornecedor (codigo_familia, codigo_grupo, codigo_fornecedor) values
  (1, 1, 101), (1, 1, 102), (1, 1, 114), (1, 2, 103), (1, 2, 102), (1, 2, 113), (1, 3, 104), (1, 3, 114),
  (2, 1, 105), (2, 1, 116), (2, 2, 106), (2, 2, 110), (3, 1, 107), (3, 2, 108), (3, 2, 115), (3, 3, 109),
  (3, 3, 107), (4, 1, 110), (4, 2, 111), (4, 2, 113), (5, 1, 112), (5, 1, 111);

insert into korva_mat.material_fornecedor (codigo_material, codigo_fornecedor, nome_material_fornecedor)
select m.codigo_material, g.codigo_fornecedor, null
  from korva_mat.material m
  join korva_mat.grupo_fornecedor g on g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo
 where m.ativo = 1;
update korva_mat.material_fornecedor x set nome_material_fornecedor = v.nome
  from (values (1001, 101, 'FARINHA DE TRIGO ESPECIAL SÃO JORGE SC 50KG'),
               (1001, 114, 'WHEAT FLOUR TYPE 1 - BAG 50 KG'),
               (1003, 103, 'AÇÚCAR CRISTAL SANTA HELENA SC 50KG'),
               (2001, 105, 'BOPP TRANSPARENTE 30µ IMPRESSO 6 CORES'),
               (3001, 107, 'ROLAMENTO 6205 2RS C3')) v(mat, forn, nome)
 where x.codigo_material = v.mat and x.codigo_fornecedor = v.forn;

-- Supply contracts of company 1: flour with Moinho São Jorge and sugar with the
-- Santa Helena mill are valid; the film contract with Plastiflex has expired.
insert into korva_mat.contrato_fornecedor (id_contrato_fornecedor, codigo_empresa, codigo_fornecedor, descricao,
                                           data_inicio, data_validade, tipo_frete, prazo_entrega,
                                           id_condicao_pagamento_compra, sequencial_local_entrega) values
  (1, 1, 101, 'Contrato anual de fornecimento de farinha de trigo',
   date_trunc('day', korva.sysdate()) - interval '120 days', date_trunc('day', korva.sysdate()) + interval '245 days',
   'C', 5, 2, 1),
  (2, 1, 103, 'Contrato semestral de açúcar cristal e refinado',
   date_trunc('day', korva.sysdate()) - interval '60 days', date_trunc('day', korva.sysdate()) + interval '120 days',
   'C', 7, 3, 1),
  (3, 1, 105, 'Contrato de filme BOPP impresso (vencido)',
   date_trunc('day', korva.sysdate()) - interval '400 days', date_trunc('day', korva.sysdate()) - interval '35 days',
   'F', 20, 5, 1);
insert into korva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item, id_contrato_fornecedor, codigo_material,
                                                valor_unitario, valor_imposto, prazo_entrega) values
  (1, 1, 1001, 2.38, 0, 5),
  (2, 1, 1002, 2.95, 0, 5),
  (3, 2, 1003, 3.12, 0, 7),
  (4, 2, 1004, 4.05, 0, 7),
  (5, 3, 2001, 27.90, 5, 20);
do $$ begin perform setval('korva_mat.sq_contrato_fornecedor', 3); end $$;
do $$ begin perform setval('korva_mat.sq_contrato_fornecedor_item', 5); end $$;

-- BRC homologations: the food suppliers and the film and cleaning suppliers are
-- homologated today; Óleos Paraná's homologation has expired, the importer has none.
insert into korva_mat.brc_homolog_fornecedor (id_homolog_fornecedor, codigo_fornecedor, data_inicial, data_final,
                                              cancelada, observacao) values
  (1, 101, date_trunc('day', korva.sysdate()) - interval '200 days', date_trunc('day', korva.sysdate()) + interval '165 days', 0,
   'Auditoria BRC nível AA'),
  (2, 102, date_trunc('day', korva.sysdate()) - interval '90 days', date_trunc('day', korva.sysdate()) + interval '275 days', 0,
   'Auditoria BRC nível A'),
  (3, 103, date_trunc('day', korva.sysdate()) - interval '300 days', date_trunc('day', korva.sysdate()) + interval '65 days', 0,
   'Auditoria BRC nível A'),
  (4, 104, date_trunc('day', korva.sysdate()) - interval '370 days', date_trunc('day', korva.sysdate()) - interval '5 days', 0,
   'Homologação vencida: aguardando nova auditoria'),
  (5, 105, date_trunc('day', korva.sysdate()) - interval '30 days', date_trunc('day', korva.sysdate()) + interval '335 days', 0,
   'Certificado de conformidade para contato com alimentos'),
  (6, 109, date_trunc('day', korva.sysdate()) - interval '150 days', date_trunc('day', korva.sysdate()) + interval '215 days', 0,
   'Lubrificantes NSF H1'),
  (7, 111, date_trunc('day', korva.sysdate()) - interval '45 days', date_trunc('day', korva.sysdate()) + interval '320 days', 0,
   'Produtos de limpeza aprovados pela qualidade'),
  (8, 113, date_trunc('day', korva.sysdate()) - interval '100 days', date_trunc('day', korva.sysdate()) + interval '265 days', 1,
   'Cancelada após não conformidade em auditoria');
insert into korva_mat.brc_homolog_fornec_material (id_homolog_fornecedor, id_tipo_material_brc) values
  (1, 1), (2, 1), (3, 1), (4, 1), (5, 2), (6, 3), (7, 3), (8, 1);
do $$ begin perform setval('korva_mat.sq_brc_homolog_fornecedor', 8); end $$;

--------------------------------------------------------------------------------------
-- Purchasing parameters of the companies. The web-process addresses use a reserved
-- domain, so that the demo never sends a quotation id or the service's credentials
-- to a real host.
--------------------------------------------------------------------------------------
insert into korva_mat.parametro_materiais (id_parametro_materiais, codigo_empresa, permite_varios_vencedores,
                                           utiliza_processo_web, url_processo_web, url_criptografia_cotacao,
                                           utiliza_normativa_brc, ativar_alcadas_compras, ativa_validacao_pagamento_oc,
                                           tipo_tolerancia_prazo_pagto, valor_tolerancia_prazo_pagto,
                                           metodo_calc_prazo_entrega_oc, host_smtp, porta_smtp, e_mail,
                                           possui_conexao_segura_ssl, utiliza_autenticacao_servidor,
                                           gravar_senha_autenticacao, formato_assunto_mail, formato_mensagem_mail,
                                           assunto_mail_ordem_compra, mensagem_mail_ordem_compra,
                                           id_auto_texto_cotacao, id_auto_texto_ordem_compra,
                                           id_auto_texto_processo_web) values
  (1, 1, 1, 1, 'https://cotacao.korvaalimentos.example/processo/', 'https://cotacao.korvaalimentos.example/api/token/',
   1, 0, 1, 'D', 5, 'E', 'smtp.korvaalimentos.com.br', 587, 'compras@korvaalimentos.com.br', 1, 1, 0,
   'Cotação de compra - Korva Alimentos', 'Prezado fornecedor, segue a proposta de cotação anexa.',
   'Ordem de compra - Korva Alimentos', 'Prezado fornecedor, segue a ordem de compra anexa.', 1, 2, 3),
  (2, 2, 0, 0, null, null, 0, 0, 0, null, null, 'E', 'smtp.korvaalimentos.com.br', 587,
   'compras.cwb@korvaalimentos.com.br', 1, 1, 0, 'Cotação de compra - Korva Curitiba', null,
   'Ordem de compra - Korva Curitiba', null, 1, 2, null),
  (3, 3, 0, 0, null, null, 0, 0, 0, null, null, 'E', 'smtp.korvalog.com.br', 465,
   'suprimentos@korvalog.com.br', 1, 1, 0, 'Cotação de compra - Korva Log', null,
   'Ordem de compra - Korva Log', null, 1, 2, null);
do $$ begin perform setval('korva_mat.sq_parametro_materiais', 3); end $$;

-- Minimum number of participants by quotation value (company 1).
insert into korva_mat.parametro_cotacao_participante (id_param_cotacao_participante, id_parametro_materiais,
                                                      valor_inicial, valor_final, quantidade_participante) values
  (1, 1, 0, 5000, 1),
  (2, 1, 5000.01, 50000, 2),
  (3, 1, 50000.01, 999999999, 3);
