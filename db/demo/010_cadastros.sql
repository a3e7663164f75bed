-- Demo data, part 1: the master data a buyer of a food manufacturer works with.
-- Every date is placed relative to the moment of loading (korva.sysdate()), so the
-- demo looks current whenever it is installed.

--------------------------------------------------------------------------------------
-- Logins of the demo: the buyer (member of korva_user) and the purchasing manager
-- who decides on released orders (member of korva_aprovador only). Roles belong to
-- the cluster, so they are created only when missing. No password: the embedded
-- cluster accepts local socket connections.
--------------------------------------------------------------------------------------
do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'comprador') then
    create role comprador login;
  end if;
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'gerente_compras') then
    create role gerente_compras login;
  end if;
  if not pg_has_role('comprador', 'korva_user', 'MEMBER') then
    grant korva_user to comprador;
  end if;
  if not pg_has_role('gerente_compras', 'korva_aprovador', 'MEMBER') then
    grant korva_aprovador to gerente_compras;
  end if;
end $$;

--------------------------------------------------------------------------------------
-- Cities, companies, holidays
--------------------------------------------------------------------------------------
insert into korva_fin.cidade (codigo_cidade, nome, uf, codigo_pais) values
  (3509502, 'Campinas', 'SP', 1058),
  (3550308, 'São Paulo', 'SP', 1058),
  (3552403, 'Sumaré', 'SP', 1058),
  (4106902, 'Curitiba', 'PR', 1058),
  (4104808, 'Cascavel', 'PR', 1058),
  (4209102, 'Joinville', 'SC', 1058),
  (4314902, 'Porto Alegre', 'RS', 1058),
  (3106200, 'Belo Horizonte', 'MG', 1058),
  (3548500, 'Santos', 'SP', 1058);

insert into korva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual,
                               endereco, numero, bairro, cep, codigo_cidade, uf, fone, e_mail,
                               e_mail_comprador, smtp, porta, possui_conexao_segura_ssl,
                               utiliza_autenticacao_servidor, codigo_empresa_matriz) values
  (1, 'KORVA ALIMENTOS S.A.', 'Korva Alimentos', '12.345.678/0001-95', '244.123.456.110',
   'Rodovia Anhanguera, km 98', 's/n', 'Distrito Industrial', '13065-000', 3509502, 'SP',
   '(19) 3721-4000', 'contato@korvaalimentos.com.br', 'compras@korvaalimentos.com.br',
   'smtp.korvaalimentos.com.br', 587, 1, 1, null),
  (2, 'KORVA ALIMENTOS S.A. - FILIAL CURITIBA', 'Korva Curitiba', '12.345.678/0002-76', '90.456.789-12',
   'Rua João Bettega', '3200', 'Cidade Industrial', '81350-000', 4106902, 'PR',
   '(41) 3345-2100', 'curitiba@korvaalimentos.com.br', 'compras.cwb@korvaalimentos.com.br',
   'smtp.korvaalimentos.com.br', 587, 1, 1, 1),
  (3, 'KORVA LOGÍSTICA E DISTRIBUIÇÃO LTDA', 'Korva Log', '23.456.789/0001-10', '671.234.567.118',
   'Avenida Rebouças', '1500', 'Jardim Nova Veneza', '13178-100', 3552403, 'SP',
   '(19) 3854-7700', 'logistica@korvalog.com.br', 'suprimentos@korvalog.com.br',
   'smtp.korvalog.com.br', 465, 1, 1, null);

insert into korva_fis.filial (codigo_empresa, codigo_empresa_filial) values (1, 2);

-- National holidays of this year and the next, for every company.
insert into korva_fis.feriado (codigo_empresa, data, descricao)
select e.codigo_empresa, make_date(a.ano, h.mes, h.dia)::timestamp(0), h.descricao
  from korva_fis.empresa e
 cross join (select extract(year from korva.sysdate())::int + k as ano from generate_series(0, 1) k) a
 cross join (values (1, 1, 'Confraternização Universal'), (4, 21, 'Tiradentes'), (5, 1, 'Dia do Trabalho'),
                    (9, 7, 'Independência do Brasil'), (10, 12, 'Nossa Senhora Aparecida'),
                    (11, 2, 'Finados'), (11, 15, 'Proclamação da República'),
                    (11, 20, 'Dia da Consciência Negra'), (12, 25, 'Natal')) h(mes, dia, descricao);

--------------------------------------------------------------------------------------
-- Global parameters, notification processes and automatic texts
--------------------------------------------------------------------------------------
insert into korva.config_korva (id_config_korva, ativa_log_auditoria, utiliza_baixa_solicit_compra,
                                utiliza_grupo_contas, utiliza_lead_time, plano_contas_unificado,
                                codigo_pais_empresa, tamanho_maximo_anexo)
values (1, 1, 0, 0, 0, 0, 1058, 5);

insert into korva.processo_notificacao (id_processo_notificacao, descricao, remetente_default) values
  (1, 'Financeiro', 'financeiro@korvaalimentos.com.br'),
  (2, 'Compras', 'compras@korvaalimentos.com.br');

-- The purchasing texts (process 2) carry the tags the quotation workspace and the order
-- sender fill in per supplier; the financial one is there for the financial side.
insert into korva.auto_texto (id_auto_texto, id_processo_notificacao, nome, assunto, mensagem) values
  (1, 2, 'Convite para cotação', 'Cotação de compra <NUMERO_PROCESSO> - <RAZAO_SOCIAL_EMPRESA>',
   'Prezado(a) <NOME_VENDEDOR>,' || chr(10) || chr(10) ||
   'A <RAZAO_SOCIAL_EMPRESA> convida a <RAZAO_SOCIAL_FORNECEDOR> a cotar os materiais do processo de compra ' ||
   '<NUMERO_PROCESSO>, conforme a proposta anexa (<LISTA_ANEXO>), informando preço, impostos, prazo de entrega ' ||
   'e condição de pagamento.' || chr(10) || chr(10) ||
   'Atenciosamente,' || chr(10) || '<NOME_COMPRADOR>' || chr(10) || '<E_MAIL_COMPRADOR>' || chr(10) ||
   '<RAZAO_SOCIAL_EMPRESA>' || chr(10) || '<ENDERECO_EMPRESA>' || chr(10) || 'Fone: <FONE_EMPRESA>'),
  (2, 2, 'Envio de ordem de compra', 'Ordem de compra <NUMERO_ORDEM_COMPRA> - <RAZAO_SOCIAL_EMPRESA>',
   'Prezado(a) <NOME_VENDEDOR>,' || chr(10) || chr(10) ||
   'Segue anexa a ordem de compra <NUMERO_ORDEM_COMPRA> do processo <NUMERO_PROCESSO>, aprovada para a ' ||
   '<RAZAO_SOCIAL_FORNECEDOR> (arquivos: <LISTA_ANEXO>). Favor confirmar o recebimento e o prazo de entrega.' ||
   chr(10) || chr(10) ||
   'Atenciosamente,' || chr(10) || '<NOME_COMPRADOR>' || chr(10) || '<E_MAIL_COMPRADOR>' || chr(10) ||
   '<RAZAO_SOCIAL_EMPRESA>' || chr(10) || '<ENDERECO_EMPRESA>' || chr(10) || 'Fone: <FONE_EMPRESA>'),
  (3, 2, 'Convite para cotação web', 'Cotação de compra <NUMERO_PROCESSO> - <RAZAO_SOCIAL_EMPRESA> (portal)',
   'Prezado(a) <NOME_VENDEDOR>,' || chr(10) || chr(10) ||
   'A <RAZAO_SOCIAL_EMPRESA> convida a <RAZAO_SOCIAL_FORNECEDOR> a cotar os materiais do processo de compra ' ||
   '<NUMERO_PROCESSO>. Informe os preços pelo link abaixo:' || chr(10) || '<LINK_COTACAO>' || chr(10) || chr(10) ||
   'Atenciosamente,' || chr(10) || '<NOME_COMPRADOR>' || chr(10) || '<E_MAIL_COMPRADOR>' || chr(10) ||
   '<RAZAO_SOCIAL_EMPRESA>' || chr(10) || 'Fone: <FONE_EMPRESA>'),
  (4, 1, 'Aviso de pagamento', 'Aviso de pagamento - <RAZAO_SOCIAL_EMPRESA>',
   'Prezado fornecedor,' || chr(10) || chr(10) ||
   'Informamos que o pagamento foi programado. Em caso de dúvida, responda a este e-mail.' ||
   chr(10) || chr(10) || 'Atenciosamente,' || chr(10) || 'Financeiro - <RAZAO_SOCIAL_EMPRESA>');
do $$ begin perform setval('korva.sq_auto_texto', 4); end $$;

--------------------------------------------------------------------------------------
-- Chart of accounts (company 1), cost objects, commitments
--------------------------------------------------------------------------------------
insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao,
                                      codigo_conta_contabil_pai, possui_centro_custo) values
  (1,  1, '1',          'ATIVO', null, 0),
  (2,  1, '1.1',        'ATIVO CIRCULANTE', 1, 0),
  (3,  1, '1.1.04',     'ESTOQUES', 2, 0),
  (4,  1, '1.1.04.001', 'MATÉRIAS-PRIMAS', 3, 0),
  (5,  1, '1.1.04.002', 'MATERIAIS DE EMBALAGEM', 3, 0),
  (6,  1, '1.1.04.003', 'MATERIAIS DE MANUTENÇÃO', 3, 0),
  (7,  1, '4',          'CUSTOS E DESPESAS', null, 0),
  (8,  1, '4.2',        'DESPESAS OPERACIONAIS', 7, 0),
  (9,  1, '4.2.01.010', 'MATERIAL DE ESCRITÓRIO', 8, 1),
  (10, 1, '4.2.01.020', 'MATERIAL DE LIMPEZA E HIGIENE', 8, 1),
  (11, 1, '4.2.01.030', 'EQUIPAMENTOS DE PROTEÇÃO INDIVIDUAL', 8, 1);
do $$ begin perform setval('korva_fis.sq_conta_contabil', 11); end $$;

insert into korva_ger.objeto_custo (codigo_objeto_custo, descricao, codigo_empresa) values
  (110, 'PRODUÇÃO - LINHA DE MASSAS', 1),
  (120, 'PRODUÇÃO - LINHA DE BISCOITOS', 1),
  (210, 'MANUTENÇÃO INDUSTRIAL', 1),
  (310, 'ADMINISTRATIVO', 1),
  (320, 'QUALIDADE E SEGURANÇA DE ALIMENTOS', 1),
  (410, 'PRODUÇÃO CURITIBA', 2),
  (510, 'ARMAZÉM E EXPEDIÇÃO', 3);

insert into korva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) values
  (9, 310), (10, 310), (10, 320), (11, 110), (11, 120), (11, 210);

insert into korva_ger.empenho (codigo_empenho, descricao, conta) values
  (3101, 'MATÉRIA-PRIMA PARA PRODUÇÃO', '1.1.04.001'),
  (3102, 'MATERIAL DE EMBALAGEM', '1.1.04.002'),
  (3201, 'MANUTENÇÃO DE MÁQUINAS E EQUIPAMENTOS', '1.1.04.003'),
  (3301, 'MATERIAL DE ESCRITÓRIO', '4.2.01.010'),
  (3302, 'MATERIAL DE LIMPEZA E HIGIENE', '4.2.01.020'),
  (3303, 'EQUIPAMENTOS DE PROTEÇÃO INDIVIDUAL', '4.2.01.030');

insert into korva_man.ordem_servico (sequencial_ordem_servico, codigo_empresa, data_abertura, descricao) values
  (7001, 1, date_trunc('day', korva.sysdate()) - interval '6 days',
   'Troca dos rolamentos do misturador da linha de massas'),
  (7002, 1, date_trunc('day', korva.sysdate()) - interval '3 days',
   'Revisão do painel elétrico do forno túnel');

--------------------------------------------------------------------------------------
-- Entities: roles, the buyer and the requesters (employees)
--------------------------------------------------------------------------------------
insert into korva_ven.tipo_entidade (id_tipo_entidade, codigo_tipo_entidade, descricao) values
  (1, 1, 'Cliente'), (2, 2, 'Representante'), (3, 3, 'Fornecedor'), (4, 4, 'Transportadora'),
  (7, 7, 'Funcionário');

insert into korva_ven.entidade (id_entidade, nome, fantasia, tipo_pessoa, cgc, fone, e_mail) values
  (1, 'MARIANA COSTA RIBEIRO', 'Mariana', 'F', '123.456.789-09', '(19) 3721-4021', 'mariana.ribeiro@korvaalimentos.com.br'),
  (2, 'CARLOS EDUARDO MARTINS', 'Carlos', 'F', '234.567.890-92', '(19) 3721-4110', 'carlos.martins@korvaalimentos.com.br'),
  (3, 'FERNANDA ALVES LIMA', 'Fernanda', 'F', '345.678.901-75', '(19) 3721-4230', 'fernanda.lima@korvaalimentos.com.br'),
  (4, 'ROBERTO NOGUEIRA SANTOS', 'Roberto', 'F', '456.789.012-49', '(19) 3721-4002', 'roberto.nogueira@korvaalimentos.com.br'),
  (5, 'JULIANA PEREIRA DUARTE', 'Juliana', 'F', '567.890.123-04', '(41) 3345-2130', 'juliana.duarte@korvaalimentos.com.br'),
  (6, 'TRANSPORTADORA RODOSUL LTDA', 'Rodosul', 'J', '34.567.890/0001-21', '(19) 3226-8800', 'comercial@rodosul.com.br');

insert into korva_ven.relacionamento_entidade (id_entidade, id_tipo_entidade) values
  (1, 7), (2, 7), (3, 7), (4, 7), (5, 7), (6, 4);

insert into korva_ven.entidade_email (id_entidade, email, tipo_mail) values
  (1, 'mariana.ribeiro@korvaalimentos.com.br', 'PE'),
  (1, 'compras@korvaalimentos.com.br', 'CP'),
  (4, 'roberto.nogueira@korvaalimentos.com.br', 'PE'),
  (6, 'comercial@rodosul.com.br', 'PE');

insert into korva_ven.transportadora (codigo_transportadora, id_entidade, razao_social, telefone) values
  (1, 6, 'TRANSPORTADORA RODOSUL LTDA', '(19) 3226-8800');

-- The buyer's employee row carries the login name of the demo buyer.
insert into korva_rh.funcionario (codigo_funcionario, nome, id_entidade, username, codigo_empresa,
                                  codigo_objeto_custo, permite_prorrogar_entr_venc,
                                  alterar_empenho_solicit_compra) values
  (1, 'MARIANA COSTA RIBEIRO', 1, 'COMPRADOR', 1, 310, 1, 1),
  (2, 'CARLOS EDUARDO MARTINS', 2, null, 1, 110, 0, 0),
  (3, 'FERNANDA ALVES LIMA', 3, null, 1, 210, 0, 0),
  (4, 'ROBERTO NOGUEIRA SANTOS', 4, 'GERENTE_COMPRAS', 1, 310, 1, 1),
  (5, 'JULIANA PEREIRA DUARTE', 5, null, 2, 410, 0, 0);

insert into korva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario) values
  (310, 1), (320, 1), (110, 2), (120, 2), (210, 3), (310, 4), (410, 5);

-- Rights and permitted companies of the demo logins.
insert into korva.permissao_usuario (usuario, programa, no_insert, no_update, no_delete) values
  ('COMPRADOR', '*', 0, 0, 0),
  ('GERENTE_COMPRAS', '*', 1, 1, 1);
insert into korva.empresa_usuario (usuario, codigo_empresa) values
  ('COMPRADOR', 1), ('COMPRADOR', 2), ('COMPRADOR', 3),
  ('GERENTE_COMPRAS', 1), ('GERENTE_COMPRAS', 2);

--------------------------------------------------------------------------------------
-- Currencies and their daily values over the last 400 days
--------------------------------------------------------------------------------------
insert into korva_fin.indice (codigo_indice, descricao, cifra, moeda_base) values
  (1, 'REAL', 'R$', 1),
  (2, 'DÓLAR AMERICANO', 'US$', 0),
  (3, 'EURO', '€', 0);

insert into korva_fin.indice_valor (codigo_indice, data, valor)
select m.codigo_indice, date_trunc('day', korva.sysdate()) - make_interval(days => n),
       round((m.base + m.amplitude * sin(n / 23.0) + m.amplitude / 4 * cos(n / 5.0))::numeric, 4)
  from generate_series(0, 400) n
 cross join (values (2, 5.12, 0.22), (3, 5.58, 0.25)) m(codigo_indice, base, amplitude);

insert into korva_fin.banco (codigo_banco, nome) values
  ('001', 'Banco do Brasil S.A.'),
  ('033', 'Banco Santander (Brasil) S.A.'),
  ('104', 'Caixa Econômica Federal'),
  ('237', 'Banco Bradesco S.A.'),
  ('341', 'Itaú Unibanco S.A.'),
  ('748', 'Banco Cooperativo Sicredi S.A.'),
  ('756', 'Banco Cooperativo do Brasil S.A. - Sicoob');

insert into korva_fin.tipo_baixa (codigo_tipo_baixa, descricao) values
  (1, 'Pagamento'), (2, 'Devolução de mercadoria'), (3, 'Abatimento'), (4, 'Compensação de crédito');

insert into korva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) values
  (1, 'DM', 'Duplicata mercantil'), (2, 'NF', 'Nota fiscal'), (3, 'REC', 'Recibo');

--------------------------------------------------------------------------------------
-- Materials: units, families and groups, BRC types, materials and their units
--------------------------------------------------------------------------------------
insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values
  ('UN', 'Unidade'), ('KG', 'Quilograma'), ('SC', 'Saco'), ('TON', 'Tonelada'), ('CX', 'Caixa'),
  ('L', 'Litro'), ('BD', 'Balde'), ('FD', 'Fardo'), ('RL', 'Rolo'), ('M', 'Metro'),
  ('PCT', 'Pacote'), ('PAR', 'Par'), ('GL', 'Galão');

insert into korva_mat.familia (codigo_familia, nome) values
  (1, 'MATÉRIAS-PRIMAS'), (2, 'EMBALAGENS'), (3, 'MANUTENÇÃO INDUSTRIAL'),
  (4, 'ESCRITÓRIO E LIMPEZA'), (5, 'EQUIPAMENTOS DE PROTEÇÃO INDIVIDUAL');

insert into korva_mat.grupo (codigo_familia, codigo_grupo, nome, conta_contabil) values
  (1, 1, 'FARINHAS E CEREAIS', 4), (1, 2, 'AÇÚCARES E SAL', 4), (1, 3, 'ÓLEOS, GORDURAS E FERMENTOS', 4),
  (2, 1, 'EMBALAGENS PLÁSTICAS', 5), (2, 2, 'CAIXAS E FITAS', 5),
  (3, 1, 'ROLAMENTOS E TRANSMISSÃO', 6), (3, 2, 'MATERIAL ELÉTRICO', 6), (3, 3, 'LUBRIFICANTES', 6),
  (4, 1, 'MATERIAL DE ESCRITÓRIO', 9), (4, 2, 'MATERIAL DE LIMPEZA E HIGIENE', 10),
  (5, 1, 'PROTEÇÃO INDIVIDUAL', 11);

insert into korva_mat.grupo_conta_contabil (codigo_empresa, codigo_familia, codigo_grupo, conta_estoque, conta_consumo)
select 1, g.codigo_familia, g.codigo_grupo, g.conta_contabil, g.conta_contabil from korva_mat.grupo g;

insert into korva_mat.grupo_objeto_empenho (codigo_familia, codigo_grupo, codigo_empenho, codigo_objeto_custo, conta) values
  (1, 1, 3101, 110, '1.1.04.001'), (1, 2, 3101, 120, '1.1.04.001'), (1, 3, 3101, 120, '1.1.04.001'),
  (2, 1, 3102, 110, '1.1.04.002'), (2, 2, 3102, 120, '1.1.04.002'),
  (3, 1, 3201, 210, '1.1.04.003'), (3, 2, 3201, 210, '1.1.04.003'), (3, 3, 3201, 210, '1.1.04.003'),
  (4, 1, 3301, 310, '4.2.01.010'), (4, 2, 3302, 320, '4.2.01.020'), (5, 1, 3303, 320, '4.2.01.030');

-- Every material group may be requested by the demo logins.
insert into korva_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo)
select u.usuario, g.codigo_familia, g.codigo_grupo
  from korva_mat.grupo g cross join (values ('COMPRADOR'), ('GERENTE_COMPRAS')) u(usuario);

insert into korva_mat.identificacao (codigo_identificacao, descricao, confirma, compra) values
  (1, 'MATÉRIA-PRIMA', 1, 1), (2, 'MATERIAL DE EMBALAGEM', 0, 1), (3, 'MATERIAL DE CONSUMO', 0, 1),
  (4, 'MATERIAL DE MANUTENÇÃO', 0, 1);

insert into korva_mat.brc_tipo_material (id_tipo_material_brc, descricao) values
  (1, 'INGREDIENTE ALIMENTÍCIO'),
  (2, 'EMBALAGEM EM CONTATO COM ALIMENTO'),
  (3, 'PRODUTO QUÍMICO DE LIMPEZA E LUBRIFICAÇÃO');

insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, codigo_objeto_custo) values
  (1, 1, 'ALMOXARIFADO CENTRAL', 310),
  (2, 1, 'ALMOXARIFADO DE MATÉRIAS-PRIMAS', 110),
  (3, 1, 'ALMOXARIFADO DE MANUTENÇÃO', 210),
  (4, 2, 'ALMOXARIFADO CURITIBA', 410),
  (5, 3, 'DEPÓSITO DE EXPEDIÇÃO', 510);
insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) values
  (6, 1, 'ALMOXARIFADO ANTIGO (DESATIVADO)', 0);

insert into korva_mat.endereco_almoxarifado (codigo_almoxarifado, endereco_almoxarifado, descricao) values
  (1, 'A-01-01', 'Corredor A, prateleira 1, nível 1'), (1, 'A-01-02', 'Corredor A, prateleira 1, nível 2'),
  (1, 'B-02-01', 'Corredor B, prateleira 2, nível 1'),
  (2, 'SILO-01', 'Silo de farinha 1'), (2, 'P-01', 'Palete 01'), (2, 'P-02', 'Palete 02'), (2, 'TQ-01', 'Tanque de óleo'),
  (3, 'M-01-01', 'Armário de rolamentos'), (3, 'M-02-01', 'Armário elétrico'), (3, 'M-03-01', 'Área de lubrificantes'),
  (4, 'C-01', 'Prateleira 1'), (5, 'E-01', 'Área de expedição');

-- Materials: code, name, family, group, unit, identification, warehouse, BRC type,
-- kind ('M' stock, 'A' direct application), minimum participants, minimum and
-- maximum stock, lead time in days, ICMS and IPI rates on purchase.
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida,
                                codigo_identificacao, codigo_almoxarifado, id_tipo_material_brc, tipo_material,
                                aplicacao_direta, minimo_participante, estoque_minimo, estoque_maximo, lead_time,
                                icms_entrada, ipi_entrada, icms_saida, ipi_saida, data_visto) values
  (1001, 'FARINHA DE TRIGO TIPO 1', 1, 1, 'KG', 1, 2, 1, 'M', 0, 2, 20000, 80000, 7, 12, 0, 12, 0, null),
  (1002, 'FUBÁ MIMOSO', 1, 1, 'KG', 1, 2, 1, 'M', 0, 1, 2000, 8000, 7, 12, 0, 12, 0, null),
  (1003, 'AÇÚCAR CRISTAL', 1, 2, 'KG', 1, 2, 1, 'M', 0, 2, 5000, 25000, 5, 12, 0, 12, 0, null),
  (1004, 'AÇÚCAR REFINADO', 1, 2, 'KG', 1, 2, 1, 'M', 0, 1, 1000, 6000, 5, 12, 0, 12, 0, null),
  (1005, 'ÓLEO DE SOJA REFINADO', 1, 3, 'L', 1, 2, 1, 'M', 0, 1, 1500, 6000, 10, 12, 0, 12, 0, null),
  (1006, 'GORDURA VEGETAL HIDROGENADA', 1, 3, 'KG', 1, 2, 1, 'M', 0, 1, 1000, 5000, 10, 12, 0, 12, 0, null),
  (1007, 'FERMENTO BIOLÓGICO SECO INSTANTÂNEO', 1, 3, 'KG', 1, 2, 1, 'M', 0, 1, 100, 500, 15, 18, 0, 18, 0, null),
  (1008, 'SAL REFINADO IODADO', 1, 2, 'KG', 1, 2, 1, 'M', 0, 1, 500, 3000, 5, 12, 0, 12, 0, null),
  (2001, 'FILME BOPP IMPRESSO 30 MICRAS', 2, 1, 'KG', 2, 2, 2, 'M', 0, 1, 800, 3000, 20, 18, 5, 18, 5, null),
  (2002, 'SACO PLÁSTICO PEBD 40X60CM', 2, 1, 'UN', 2, 1, 2, 'M', 0, 1, 5000, 20000, 10, 18, 5, 18, 5, null),
  (2003, 'CAIXA DE PAPELÃO ONDULADO 40X30X20CM', 2, 2, 'UN', 2, 1, null, 'M', 0, 1, 3000, 12000, 10, 18, 10, 18, 10, null),
  (2004, 'FITA ADESIVA TRANSPARENTE 48MM X 100M', 2, 2, 'RL', 2, 1, null, 'M', 0, 1, 100, 600, 5, 18, 10, 18, 10, null),
  (3001, 'ROLAMENTO RÍGIDO DE ESFERAS 6205-2RS', 3, 1, 'UN', 4, 3, null, 'M', 0, 1, 10, 40, 7, 18, 5, 18, 5, null),
  (3002, 'CORREIA EM V PERFIL A-48', 3, 1, 'UN', 4, 3, null, 'M', 0, 1, 6, 24, 7, 18, 5, 18, 5, null),
  (3003, 'CONTATOR TRIPOLAR 25A BOBINA 220V', 3, 2, 'UN', 4, 3, null, 'M', 0, 1, 4, 12, 10, 18, 10, 18, 10, null),
  (3004, 'CABO FLEXÍVEL 2,5MM² 750V PRETO', 3, 2, 'M', 4, 3, null, 'M', 0, 1, 200, 1000, 5, 18, 5, 18, 5, null),
  (3005, 'DISJUNTOR TERMOMAGNÉTICO TRIPOLAR 32A', 3, 2, 'UN', 4, 3, null, 'M', 0, 1, 4, 16, 10, 18, 10, 18, 10, null),
  (3006, 'GRAXA DE LÍTIO EP2', 3, 3, 'KG', 4, 3, 3, 'M', 0, 1, 20, 100, 7, 18, 5, 18, 5, null),
  (3007, 'ÓLEO LUBRIFICANTE GRAU ALIMENTÍCIO H1 ISO 68', 3, 3, 'L', 4, 3, 3, 'M', 0, 1, 40, 200, 15, 18, 5, 18, 5, null),
  (4001, 'PAPEL SULFITE A4 75G/M²', 4, 1, 'PCT', 3, 1, null, 'M', 0, 1, 50, 200, 3, 18, 0, 18, 0, null),
  (4002, 'CANETA ESFEROGRÁFICA AZUL', 4, 1, 'UN', 3, 1, null, 'M', 0, 1, 100, 500, 3, 18, 0, 18, 0, null),
  (4003, 'TONER PARA IMPRESSORA LASER MONOCROMÁTICA', 4, 1, 'UN', 3, 1, null, 'A', 1, 1, 0, 0, 5, 18, 10, 18, 10, null),
  (4004, 'DETERGENTE NEUTRO CONCENTRADO', 4, 2, 'L', 3, 1, 3, 'M', 0, 1, 50, 300, 5, 18, 5, 18, 5, null),
  (4005, 'ÁLCOOL ETÍLICO 70%', 4, 2, 'L', 3, 1, 3, 'M', 0, 1, 100, 400, 5, 18, 5, 18, 5, null),
  (4006, 'PAPEL TOALHA INTERFOLHADO BRANCO', 4, 2, 'FD', 3, 1, null, 'M', 0, 1, 20, 100, 5, 18, 0, 18, 0, null),
  (4007, 'SACO DE LIXO 100 LITROS', 4, 2, 'UN', 3, 1, null, 'M', 0, 1, 500, 3000, 5, 18, 5, 18, 5, null),
  (5001, 'LUVA NITRÍLICA DESCARTÁVEL AZUL', 5, 1, 'PAR', 3, 1, null, 'M', 0, 1, 1000, 5000, 7, 18, 0, 18, 0, null),
  (5002, 'TOUCA DESCARTÁVEL SANFONADA', 5, 1, 'UN', 3, 1, null, 'M', 0, 1, 2000, 10000, 7, 18, 0, 18, 0, null),
  (5003, 'BOTA DE SEGURANÇA PVC BRANCA', 5, 1, 'PAR', 3, 1, null, 'M', 0, 1, 10, 40, 10, 18, 0, 18, 0, null),
  (5004, 'PROTETOR AURICULAR TIPO PLUG', 5, 1, 'UN', 3, 1, null, 'M', 0, 1, 200, 1000, 7, 18, 0, 18, 0, null),
  (5005, 'ÓCULOS DE SEGURANÇA LENTE INCOLOR', 5, 1, 'UN', 3, 1, null, 'A', 1, 1, 0, 0, 7, 18, 0, 18, 0, null);
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida,
                                codigo_identificacao, codigo_almoxarifado, ativo) values
  (4099, 'FITA PARA MÁQUINA DE ESCREVER (FORA DE LINHA)', 4, 1, 'UN', 3, 1, 0);

insert into korva_mat.historico_bloqueio_material (codigo_material, data, tipo, usuario, motivo) values
  (4099, date_trunc('day', korva.sysdate()) - interval '200 days', 'B', 'GERENTE_COMPRAS',
   'Material fora de linha; substituído por impressoras a laser.');

-- Purchase units: how many of the material's own unit one of them holds.
insert into korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao,
                                         unidade_default, unidade_compra) values
  (1001, 'SC', 50, 1, 1), (1001, 'TON', 1000, 0, 1),
  (1002, 'SC', 25, 1, 1),
  (1003, 'SC', 50, 1, 1), (1003, 'TON', 1000, 0, 1),
  (1004, 'FD', 10, 1, 1),
  (1005, 'CX', 18, 1, 1), (1005, 'BD', 18, 0, 1),
  (1006, 'CX', 15, 1, 1),
  (1007, 'CX', 10, 1, 1),
  (1008, 'FD', 30, 1, 1),
  (2001, 'RL', 25, 1, 1),
  (2002, 'PCT', 100, 1, 1),
  (2003, 'FD', 25, 1, 1),
  (2004, 'CX', 36, 1, 1),
  (3004, 'RL', 100, 1, 1),
  (3006, 'BD', 20, 1, 1),
  (3007, 'BD', 20, 1, 1),
  (4001, 'CX', 10, 1, 1),
  (4002, 'CX', 50, 1, 1),
  (4004, 'GL', 5, 1, 1),
  (4005, 'GL', 5, 1, 1),
  (4007, 'PCT', 100, 1, 1),
  (5001, 'CX', 50, 1, 1),
  (5002, 'PCT', 100, 1, 1),
  (5004, 'CX', 100, 1, 1);

--------------------------------------------------------------------------------------
-- Warehouses' stock: every material in its warehouse, with daily movements over the
-- last 150 days (a delivery every two weeks, consumption on working days).
--------------------------------------------------------------------------------------
insert into korva_mat.estoque (codigo_empresa, codigo_almoxarifado, codigo_material, endereco_almoxarifado,
                               estoque_minimo, estoque_maximo)
select 1, m.codigo_almoxarifado, m.codigo_material,
       case m.codigo_almoxarifado when 1 then 'A-01-01' when 2 then 'P-01' else 'M-01-01' end,
       m.estoque_minimo, m.estoque_maximo
  from korva_mat.material m
 where m.ativo = 1 and m.tipo_material = 'M';
-- The Curitiba branch keeps flour, sugar and cleaning materials too.
insert into korva_mat.estoque (codigo_empresa, codigo_almoxarifado, codigo_material, endereco_almoxarifado,
                               estoque_minimo, estoque_maximo)
select 2, 4, m.codigo_material, 'C-01', round(m.estoque_minimo / 4), round(m.estoque_maximo / 4)
  from korva_mat.material m
 where m.codigo_material in (1001, 1003, 1008, 4004, 4005, 5001);

insert into korva_mat.saldo_estoque (codigo_almoxarifado, codigo_material, data_saldo,
                                     quantidade_entrada, quantidade_saida)
select e.codigo_almoxarifado, e.codigo_material, d.dia,
       case when d.n % 14 = 0 then round(e.estoque_maximo * 0.55) else 0 end,
       case when extract(isodow from d.dia) < 6
            then round(e.estoque_maximo * (4 + (e.codigo_material::int * 7 + d.n * 3) % 5) / 100.0)
            else 0 end
  from korva_mat.estoque e
 cross join (select n, date_trunc('day', korva.sysdate()) - make_interval(days => 150 - n) as dia
               from generate_series(0, 150) n) d
 where e.estoque_maximo > 0;
-- An opening balance on the first day keeps every balance at or above the minimum.
update korva_mat.saldo_estoque s
   set quantidade_entrada = s.quantidade_entrada + e.estoque_maximo
  from korva_mat.estoque e
 where e.codigo_almoxarifado = s.codigo_almoxarifado and e.codigo_material = s.codigo_material
   and s.data_saldo = date_trunc('day', korva.sysdate()) - interval '150 days';

--------------------------------------------------------------------------------------
-- Payment forms and purchase payment conditions
--------------------------------------------------------------------------------------
insert into korva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) values
  (1, 'À VISTA', 0), (2, '28 DIAS', 28), (3, '30 DIAS', 30), (4, '45 DIAS', 45),
  (5, '60 DIAS', 60), (6, '90 DIAS', 90), (7, 'ANTECIPADO', 0);

insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao, desconto, codigo_fornecedor) values
  (1, 'À VISTA', 0, null),
  (2, '28 DDL', 0, null),
  (3, '30/60 DDL', 0, null),
  (4, '30/60/90 DDL', 0, null),
  (5, '45 DDL', 0, null),
  (6, 'ANTECIPADO COM 3% DE DESCONTO', 3, null);
insert into korva_mat.condicao_pagamento_compra_item (id_condicao_pagamento_compra_i, id_condicao_pagamento_compra,
                                                      codigo_forma_pagamento, percentual_pagamento) values
  (1, 1, 1, 100),
  (2, 2, 2, 100),
  (3, 3, 3, 50), (4, 3, 5, 50),
  (5, 4, 3, 33.33), (6, 4, 5, 33.33), (7, 4, 6, 33.34),
  (8, 5, 4, 100),
  (9, 6, 7, 100);

--------------------------------------------------------------------------------------
-- Delivery places
--------------------------------------------------------------------------------------
insert into korva_mat.local_entrega (sequencial_local_entrega, descricao_local, endereco, bairro, cep,
                                     codigo_cidade, cgc, inscricao_estadual, local_default) values
  (1, 'FÁBRICA CAMPINAS - DOCA DE RECEBIMENTO', 'Rodovia Anhanguera, km 98', 'Distrito Industrial', '13065-000',
   3509502, '12.345.678/0001-95', '244.123.456.110', 1),
  (2, 'CENTRO DE DISTRIBUIÇÃO SUMARÉ', 'Avenida Rebouças, 1500', 'Jardim Nova Veneza', '13178-100',
   3552403, '23.456.789/0001-10', '671.234.567.118', 0),
  (3, 'FILIAL CURITIBA - RECEBIMENTO', 'Rua João Bettega, 3200', 'Cidade Industrial', '81350-000',
   4106902, '12.345.678/0002-76', '90.456.789-12', 0);
