-- Materials master data (korva_mat): classification, units and conversions,
-- warehouses and stock, suppliers, delivery places, payment forms, purchasing
-- parameters, payment conditions, supply contracts and BRC tracking.

create table korva_mat.unidade_medida (
  codigo_unidade_medida  varchar(6)    not null primary key,
  descricao              varchar(100)  not null
);
comment on table korva_mat.unidade_medida is 'Unidade de medida';

create table korva_mat.familia (
  codigo_familia  numeric       not null primary key,
  nome            varchar(100)  not null,
  ativo           numeric       not null default 1 check (ativo in (0, 1))
);
comment on table korva_mat.familia is 'Família de materiais';

create table korva_mat.grupo (
  codigo_familia  numeric       not null references korva_mat.familia,
  codigo_grupo    numeric       not null,
  nome            varchar(100)  not null,
  ativo           numeric       not null default 1 check (ativo in (0, 1)),
  conta_contabil  numeric       references korva_fis.conta_contabil,
  codigo_empenho  numeric       references korva_ger.empenho,
  permite_todas_contas_consumo  numeric  not null default 1 check (permite_todas_contas_consumo in (0, 1)),
  primary key (codigo_familia, codigo_grupo)
);
comment on table korva_mat.grupo is 'Grupo de materiais';

create table korva_mat.identificacao (
  codigo_identificacao  numeric       not null primary key,
  descricao             varchar(100)  not null,
  confirma              numeric       not null default 0 check (confirma in (0, 1)),
  compra                numeric       not null default 1 check (compra in (0, 1))
);
comment on table korva_mat.identificacao is 'Identificação de material';

create table korva_mat.brc_tipo_material (
  id_tipo_material_brc  numeric       not null primary key,
  descricao             varchar(200)  not null
);
comment on table korva_mat.brc_tipo_material is 'Tipo de material rastreado (BRC)';

create table korva_mat.almoxarifado (
  codigo_almoxarifado  numeric       not null primary key,
  codigo_empresa       numeric       not null references korva_fis.empresa,
  nome                 varchar(100)  not null,
  codigo_objeto_custo  numeric       references korva_ger.objeto_custo,
  ativo                numeric       not null default 1 check (ativo in (0, 1))
);
create index almoxarifado_empresa on korva_mat.almoxarifado (codigo_empresa);
comment on table korva_mat.almoxarifado is 'Almoxarifado';

create table korva_mat.endereco_almoxarifado (
  codigo_almoxarifado    numeric       not null references korva_mat.almoxarifado,
  endereco_almoxarifado  varchar(30)   not null,
  descricao              varchar(100),
  primary key (codigo_almoxarifado, endereco_almoxarifado)
);
comment on table korva_mat.endereco_almoxarifado is 'Endereço de armazenagem';

create table korva_mat.material (
  codigo_material        numeric        not null primary key,
  nome                   varchar(400)   not null,
  codigo_familia         numeric        not null,
  codigo_grupo           numeric        not null,
  codigo_unidade_medida  varchar(6)     not null references korva_mat.unidade_medida,
  codigo_identificacao   numeric        references korva_mat.identificacao,
  codigo_almoxarifado    numeric        references korva_mat.almoxarifado,
  id_tipo_material_brc   numeric        references korva_mat.brc_tipo_material,
  tipo_material          varchar(1)     not null default 'M',
  aplicacao_direta       numeric        not null default 0 check (aplicacao_direta in (0, 1)),
  minimo_participante    numeric        not null default 0 check (minimo_participante >= 0),
  estoque_minimo         numeric        not null default 0,
  estoque_maximo         numeric        not null default 0,
  lead_time              numeric        not null default 0 check (lead_time >= 0),
  icms_entrada           numeric        not null default 0 check (icms_entrada >= 0),
  ipi_entrada            numeric        not null default 0 check (ipi_entrada >= 0),
  icms_saida             numeric        not null default 0 check (icms_saida >= 0),
  ipi_saida              numeric        not null default 0 check (ipi_saida >= 0),
  data_visto             timestamp(0),
  ativo                  numeric        not null default 1 check (ativo in (0, 1)),
  foreign key (codigo_familia, codigo_grupo) references korva_mat.grupo
);
create index material_grupo on korva_mat.material (codigo_familia, codigo_grupo);
create index material_nome on korva_mat.material (upper(nome));
comment on table korva_mat.material is 'Material';

-- Units a material can be bought in: fator_conversao is how many of the material's
-- own unit one of this unit holds.
create table korva_mat.conversao_unidade (
  codigo_material           numeric        not null references korva_mat.material on delete cascade,
  unidade_medida_conversao  varchar(6)     not null references korva_mat.unidade_medida,
  fator_conversao           numeric(20,8)  not null check (fator_conversao > 0),
  unidade_default           numeric        not null default 0 check (unidade_default in (0, 1)),
  unidade_compra            numeric        not null default 0 check (unidade_compra in (0, 1)),
  primary key (codigo_material, unidade_medida_conversao)
);
create unique index conversao_unidade_um_default on korva_mat.conversao_unidade (codigo_material) where unidade_default = 1;
comment on table korva_mat.conversao_unidade is 'Conversão de unidade do material';

create table korva_mat.historico_bloqueio_material (
  codigo_material  numeric        not null references korva_mat.material on delete cascade,
  data             timestamp(0)   not null,
  tipo             varchar(1)     not null check (tipo in ('B', 'D')),
  usuario          varchar(60),
  motivo           varchar(500),
  primary key (codigo_material, data)
);
comment on table korva_mat.historico_bloqueio_material is 'Bloqueio e desbloqueio de material';

create table korva_mat.estoque (
  codigo_empresa         numeric  not null references korva_fis.empresa,
  codigo_almoxarifado    numeric  not null references korva_mat.almoxarifado,
  codigo_material        numeric  not null references korva_mat.material,
  endereco_almoxarifado  varchar(30),
  estoque_minimo         numeric,
  estoque_maximo         numeric,
  ativo                  numeric  not null default 1 check (ativo in (0, 1)),
  primary key (codigo_almoxarifado, codigo_material)
);
create index estoque_material on korva_mat.estoque (codigo_material);
comment on table korva_mat.estoque is 'Material no almoxarifado';

-- Daily stock movements of a material in a warehouse; the balance at a date is the
-- sum of entries minus exits up to that date.
create table korva_mat.saldo_estoque (
  codigo_almoxarifado  numeric       not null references korva_mat.almoxarifado,
  codigo_material      numeric       not null references korva_mat.material,
  data_saldo           timestamp(0)  not null check (data_saldo = date_trunc('day', data_saldo)),
  quantidade_entrada   numeric       not null default 0 check (quantidade_entrada >= 0),
  quantidade_saida     numeric       not null default 0 check (quantidade_saida >= 0),
  primary key (codigo_material, codigo_almoxarifado, data_saldo)
);
comment on table korva_mat.saldo_estoque is 'Movimento diário de estoque';

create table korva_mat.grupo_usuario (
  usuario          varchar(60)  not null check (usuario = upper(usuario)),
  codigo_familia   numeric      not null,
  codigo_grupo     numeric      not null,
  solicita_compra  numeric      not null default 1 check (solicita_compra in (0, 1)),
  primary key (usuario, codigo_familia, codigo_grupo),
  foreign key (codigo_familia, codigo_grupo) references korva_mat.grupo on delete cascade
);
comment on table korva_mat.grupo_usuario is 'Grupo de materiais que o usuário pode solicitar';

create table korva_mat.grupo_conta_contabil (
  codigo_empresa   numeric  not null references korva_fis.empresa,
  codigo_familia   numeric  not null,
  codigo_grupo     numeric  not null,
  conta_estoque    numeric  references korva_fis.conta_contabil,
  conta_consumo    numeric  references korva_fis.conta_contabil,
  primary key (codigo_empresa, codigo_familia, codigo_grupo),
  foreign key (codigo_familia, codigo_grupo) references korva_mat.grupo on delete cascade
);
comment on table korva_mat.grupo_conta_contabil is 'Contas contábeis do grupo por empresa';

create table korva_mat.grupo_objeto_empenho (
  codigo_familia       numeric  not null,
  codigo_grupo         numeric  not null,
  codigo_empenho       numeric  not null references korva_ger.empenho,
  codigo_objeto_custo  numeric  references korva_ger.objeto_custo,
  conta                varchar(40),
  foreign key (codigo_familia, codigo_grupo) references korva_mat.grupo on delete cascade
);
create index grupo_objeto_empenho_grupo on korva_mat.grupo_objeto_empenho (codigo_familia, codigo_grupo);
comment on table korva_mat.grupo_objeto_empenho is 'Empenho do grupo de materiais';

create table korva_mat.forma_pagamento (
  codigo_forma_pagamento  numeric       not null primary key,
  descricao               varchar(100)  not null,
  dias                    numeric       not null default 0 check (dias >= 0)
);
comment on table korva_mat.forma_pagamento is 'Forma de pagamento';

create table korva_mat.local_entrega (
  sequencial_local_entrega  numeric       not null primary key,
  descricao_local           varchar(200)  not null,
  endereco                  varchar(200),
  bairro                    varchar(100),
  cep                       varchar(10),
  codigo_cidade             numeric       references korva_fin.cidade,
  cgc                       varchar(20),
  inscricao_estadual        varchar(30),
  local_default             numeric       not null default 0 check (local_default in (0, 1))
);
comment on table korva_mat.local_entrega is 'Local de entrega';

create table korva_mat.fornecedor (
  codigo_fornecedor          numeric       not null primary key,
  id_entidade                numeric       not null references korva_ven.entidade,
  razao_social               varchar(200)  not null,
  nome_fantasia              varchar(200),
  tipo_pessoa                varchar(1)    not null default 'J' check (tipo_pessoa in ('F', 'J')),
  cgc                        varchar(20),
  inscricao_estadual         varchar(30),
  endereco                   varchar(200),
  numero                     varchar(20),
  bairro                     varchar(100),
  cep                        varchar(10),
  codigo_cidade              numeric       references korva_fin.cidade,
  fone                       varchar(40),
  fax                        varchar(40),
  e_mail                     varchar(200),
  nome_vendedor              varchar(100),
  fone_vendedor              varchar(40),
  situacao                   varchar(1)    not null default 'A' check (situacao in ('A', 'I', 'B')),
  forma_envio_cotacao        varchar(1)    check (forma_envio_cotacao in ('I', 'F', 'E', 'W')),
  forma_lancamento           varchar(1)    check (forma_lancamento in ('D', 'B', 'P')),
  codigo_banco               varchar(3)    references korva_fin.banco,
  codigo_agencia             varchar(20),
  digito_agencia             varchar(10),
  conta_corrente_fornecedor  varchar(30),
  digito_conta_corrente      varchar(10),
  tipo_chave                 varchar(2)    check (tipo_chave in ('01', '02', '03', '04')),
  chave_pix                  varchar(200)
);
create index fornecedor_entidade on korva_mat.fornecedor (id_entidade);
comment on table korva_mat.fornecedor is 'Fornecedor';
comment on column korva_mat.fornecedor.situacao is 'A ativo, I inativo, B bloqueado';

create table korva_mat.material_fornecedor (
  codigo_material           numeric       not null references korva_mat.material on delete cascade,
  codigo_fornecedor         numeric       not null references korva_mat.fornecedor on delete cascade,
  nome_material_fornecedor  varchar(400),
  primary key (codigo_material, codigo_fornecedor)
);
create index material_fornecedor_forn on korva_mat.material_fornecedor (codigo_fornecedor);
comment on table korva_mat.material_fornecedor is 'Fornecedor do material';

create table korva_mat.grupo_fornecedor (
  codigo_familia     numeric  not null,
  codigo_grupo       numeric  not null,
  codigo_fornecedor  numeric  not null references korva_mat.fornecedor on delete cascade,
  primary key (codigo_familia, codigo_grupo, codigo_fornecedor),
  foreign key (codigo_familia, codigo_grupo) references korva_mat.grupo on delete cascade
);
comment on table korva_mat.grupo_fornecedor is 'Fornecedor do grupo de materiais';

create sequence korva_mat.sq_parametro_materiais;
create table korva_mat.parametro_materiais (
  id_parametro_materiais          numeric        not null default nextval('korva_mat.sq_parametro_materiais') primary key,
  codigo_empresa                  numeric        not null unique references korva_fis.empresa,
  permite_varios_vencedores       numeric        not null default 0 check (permite_varios_vencedores in (0, 1)),
  utiliza_processo_web            numeric        not null default 0 check (utiliza_processo_web in (0, 1)),
  url_processo_web                varchar(500),
  url_criptografia_cotacao        varchar(500),
  utiliza_normativa_brc           numeric        not null default 0 check (utiliza_normativa_brc in (0, 1)),
  ativar_alcadas_compras          numeric        not null default 0 check (ativar_alcadas_compras in (0, 1)),
  ativa_validacao_pagamento_oc    numeric        check (ativa_validacao_pagamento_oc in (0, 1)),
  tipo_tolerancia_prazo_pagto     varchar(1)     check (tipo_tolerancia_prazo_pagto in ('D', 'P')),
  valor_tolerancia_prazo_pagto    numeric        check (valor_tolerancia_prazo_pagto >= 0),
  metodo_calc_prazo_entrega_oc    varchar(1)     check (metodo_calc_prazo_entrega_oc in ('E', 'A', 'V')),
  imprime_prazo_pgto_oc           numeric        not null default 0 check (imprime_prazo_pgto_oc in (0, 1)),
  host_smtp                       varchar(200),
  porta_smtp                      numeric,
  e_mail                          varchar(200),
  host_pop3                       varchar(200),
  porta_pop3                      numeric,
  possui_conexao_segura_ssl       numeric        not null default 0 check (possui_conexao_segura_ssl in (0, 1)),
  utiliza_autenticacao_servidor   numeric        not null default 0 check (utiliza_autenticacao_servidor in (0, 1)),
  senha_autenticacao              varchar(200),
  gravar_senha_autenticacao       numeric        not null default 0 check (gravar_senha_autenticacao in (0, 1)),
  formato_assunto_mail            varchar(500),
  formato_mensagem_mail           text,
  formato_assunto_web             varchar(500),
  formato_mensagem_web            text,
  link_cotacao_web                varchar(500),
  assunto_mail_ordem_compra       varchar(500),
  mensagem_mail_ordem_compra      text,
  id_auto_texto_cotacao           numeric        references korva.auto_texto,
  id_auto_texto_ordem_compra      numeric        references korva.auto_texto,
  id_auto_texto_processo_web      numeric        references korva.auto_texto
);
comment on table korva_mat.parametro_materiais is 'Parâmetros de compras da empresa';
comment on column korva_mat.parametro_materiais.senha_autenticacao is
  'Senha do servidor de e-mail; preenchida só quando gravar_senha_autenticacao = 1';

-- Minimum number of participants of a quotation by value range.
create table korva_mat.parametro_cotacao_participante (
  id_param_cotacao_participante  numeric  not null primary key,
  id_parametro_materiais         numeric  not null references korva_mat.parametro_materiais on delete cascade,
  valor_inicial                  numeric  not null check (valor_inicial >= 0),
  valor_final                    numeric  not null,
  quantidade_participante        numeric  not null check (quantidade_participante >= 1),
  check (valor_final >= valor_inicial)
);
create index parametro_cotacao_participante_par on korva_mat.parametro_cotacao_participante (id_parametro_materiais);
comment on table korva_mat.parametro_cotacao_participante is 'Mínimo de participantes por faixa de valor';

-- Purchase conditions printed on the orders: the company's general texts and the
-- special texts for a family and group of materials.
create table korva_mat.condicao_compra_empresa (
  codigo_empresa  numeric        not null references korva_fis.empresa,
  sequencia       numeric        not null,
  texto           varchar(4000)  not null,
  primary key (codigo_empresa, sequencia)
);
comment on table korva_mat.condicao_compra_empresa is 'Condição geral de compra da empresa';

create table korva_mat.condicao_compra_grupo (
  codigo_empresa  numeric        not null references korva_fis.empresa,
  codigo_familia  numeric        not null,
  codigo_grupo    numeric        not null,
  sequencia       numeric        not null,
  texto           varchar(4000)  not null,
  primary key (codigo_empresa, codigo_familia, codigo_grupo, sequencia),
  foreign key (codigo_familia, codigo_grupo) references korva_mat.grupo on delete cascade
);
comment on table korva_mat.condicao_compra_grupo is 'Condição especial de compra por grupo de materiais';

-- Purchase payment conditions and their installments.
create sequence korva_mat.sq_condicao_pagamento_compra;
create sequence korva_mat.sq_condicao_pagamento_compra_i;
create table korva_mat.condicao_pagamento_compra (
  id_condicao_pagamento_compra  numeric       not null primary key,
  descricao                     varchar(200)  not null,
  desconto                      numeric       not null default 0 check (desconto >= 0 and desconto <= 100),
  codigo_fornecedor             numeric       references korva_mat.fornecedor
);
create index condicao_pagamento_compra_forn on korva_mat.condicao_pagamento_compra (codigo_fornecedor);
comment on table korva_mat.condicao_pagamento_compra is 'Condição de pagamento de compra';

create table korva_mat.condicao_pagamento_compra_item (
  id_condicao_pagamento_compra_i  numeric       not null primary key,
  id_condicao_pagamento_compra    numeric       not null references korva_mat.condicao_pagamento_compra on delete cascade,
  codigo_forma_pagamento          numeric       references korva_mat.forma_pagamento,
  data                            timestamp(0),
  percentual_pagamento            numeric       not null default 0 check (percentual_pagamento >= 0 and percentual_pagamento <= 100),
  gerar_adiantamento              numeric       default 0 check (gerar_adiantamento in (0, 1))
);
create index condicao_pagamento_compra_item_cond on korva_mat.condicao_pagamento_compra_item (id_condicao_pagamento_compra);
comment on table korva_mat.condicao_pagamento_compra_item is 'Parcela da condição de pagamento';

-- Supply contracts: a supplier's agreed prices and conditions for materials.
create sequence korva_mat.sq_contrato_fornecedor;
create table korva_mat.contrato_fornecedor (
  id_contrato_fornecedor        numeric       not null default nextval('korva_mat.sq_contrato_fornecedor') primary key,
  codigo_empresa                numeric       not null references korva_fis.empresa,
  codigo_fornecedor             numeric       not null references korva_mat.fornecedor,
  descricao                     varchar(200),
  data_inicio                   timestamp(0)  not null,
  data_validade                 timestamp(0)  not null,
  tipo_frete                    varchar(1)    not null default 'C' check (tipo_frete in ('C', 'F', 'R')),
  prazo_entrega                 numeric       not null default 0 check (prazo_entrega >= 0),
  id_condicao_pagamento_compra  numeric       references korva_mat.condicao_pagamento_compra,
  sequencial_local_entrega      numeric       references korva_mat.local_entrega,
  check (data_validade >= data_inicio)
);
create index contrato_fornecedor_forn on korva_mat.contrato_fornecedor (codigo_fornecedor, codigo_empresa, data_validade);
comment on table korva_mat.contrato_fornecedor is 'Contrato de fornecimento';

create sequence korva_mat.sq_contrato_fornecedor_item;
create table korva_mat.contrato_fornecedor_item (
  id_contrato_fornecedor_item  numeric  not null default nextval('korva_mat.sq_contrato_fornecedor_item') primary key,
  id_contrato_fornecedor       numeric  not null references korva_mat.contrato_fornecedor on delete cascade,
  codigo_material              numeric  not null references korva_mat.material,
  valor_unitario               numeric  not null check (valor_unitario >= 0),
  valor_imposto                numeric  not null default 0 check (valor_imposto >= 0),
  prazo_entrega                numeric  check (prazo_entrega >= 0),
  unique (id_contrato_fornecedor, codigo_material)
);
create index contrato_fornecedor_item_mat on korva_mat.contrato_fornecedor_item (codigo_material);
comment on table korva_mat.contrato_fornecedor_item is 'Material do contrato de fornecimento';

-- BRC homologation of suppliers and of the material types each one may supply.
create sequence korva_mat.sq_brc_homolog_fornecedor;
create table korva_mat.brc_homolog_fornecedor (
  id_homolog_fornecedor  numeric       not null default nextval('korva_mat.sq_brc_homolog_fornecedor') primary key,
  codigo_fornecedor      numeric       not null references korva_mat.fornecedor,
  data_inicial           timestamp(0)  not null,
  data_final             timestamp(0)  not null,
  cancelada              numeric       not null default 0 check (cancelada in (0, 1)),
  observacao             varchar(1000),
  check (data_final >= data_inicial)
);
create index brc_homolog_fornecedor_forn on korva_mat.brc_homolog_fornecedor (codigo_fornecedor, data_final);
comment on table korva_mat.brc_homolog_fornecedor is 'Homologação BRC do fornecedor';

create sequence korva_mat.sq_brc_homolog_fornec_material;
create table korva_mat.brc_homolog_fornec_material (
  id_homolog_fornec_material  numeric  not null default nextval('korva_mat.sq_brc_homolog_fornec_material') primary key,
  id_homolog_fornecedor       numeric  not null references korva_mat.brc_homolog_fornecedor on delete cascade,
  id_tipo_material_brc        numeric  not null references korva_mat.brc_tipo_material,
  unique (id_homolog_fornecedor, id_tipo_material_brc)
);
comment on table korva_mat.brc_homolog_fornec_material is 'Tipo de material homologado para o fornecedor';
