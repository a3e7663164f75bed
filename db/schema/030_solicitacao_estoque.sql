-- Purchase requests and their attachments; incoming, outgoing and return notes
-- (the stock movements purchasing reads); payable credits of suppliers.

create sequence korva_mat.sq_solicitacao_compra;
create sequence korva_mat.sq_solicitacao_compra_anexos;
create sequence korva_mat.sq_id_solicitacao_compra;

-- A request for one material. It joins a purchase process through ano_processo and
-- numero_processo and an order item through id_item_compra (both kept by the
-- purchase-process routines).
create table korva_mat.solicitacao_compra (
  ano_solicitacao                numeric        not null check (ano_solicitacao between 1900 and 9999),
  numero_solicitacao             numeric        not null check (numero_solicitacao > 0),
  id_solicitacao_compra          numeric        not null default nextval('korva_mat.sq_id_solicitacao_compra') unique,
  id_solicitacao_lote            numeric,
  codigo_empresa                 numeric        not null references korva_fis.empresa,
  data                           timestamp(0)   not null,
  codigo_material                numeric        not null references korva_mat.material,
  codigo_unidade_medida          varchar(6)     references korva_mat.unidade_medida,
  quantidade                     numeric        not null check (quantidade > 0),
  marca                          varchar(100),
  previsao_entrega               timestamp(0),
  tipo                           numeric        not null default 1 check (tipo in (1, 2)),
  forma                          numeric        not null default 1,
  aprovado                       varchar(1)     not null default 'P' check (aprovado in ('P', 'S', 'N')),
  data_aprovacao                 timestamp(0),
  autorizante                    varchar(60),
  codigo_usuario                 varchar(60),
  codigo_funcionario             numeric        references korva_rh.funcionario,
  prioridade                     numeric        not null default 0 check (prioridade in (0, 1)),
  observacao                     varchar(1024),
  uso_interno                    varchar(250),
  codigo_antigo                  varchar(40),
  codigo_almoxarifado            numeric        references korva_mat.almoxarifado,
  codigo_objeto_custo            numeric        references korva_ger.objeto_custo,
  codigo_objeto_custo_orcamento  numeric        references korva_ger.objeto_custo,
  codigo_empenho                 numeric        references korva_ger.empenho,
  sequencial_ordem_servico       numeric        references korva_man.ordem_servico,
  ano_processo                   numeric,
  numero_processo                numeric,
  id_item_compra                 numeric,
  data_baixa                     timestamp(0),
  usuario_baixa                  varchar(60),
  usuario_redirecionamento       varchar(60),
  data_redirecionamento          timestamp(0),
  bk_usuario                     varchar(60),
  primary key (ano_solicitacao, numero_solicitacao),
  check ((ano_processo is null) = (numero_processo is null))
);
create index solicitacao_compra_processo on korva_mat.solicitacao_compra (ano_processo, numero_processo, codigo_material);
create index solicitacao_compra_material on korva_mat.solicitacao_compra (codigo_material, codigo_empresa, data);
create index solicitacao_compra_empresa_data on korva_mat.solicitacao_compra (codigo_empresa, data);
create index solicitacao_compra_item on korva_mat.solicitacao_compra (id_item_compra);
comment on table korva_mat.solicitacao_compra is 'Solicitação de compra';

create table korva_mat.solicitacao_compra_anexos (
  id_solicitacao_compra_anexos  numeric        not null primary key,
  ano_solicitacao               numeric        not null,
  numero_solicitacao            numeric        not null,
  nome_arquivo                  varchar(300)   not null,
  observacao                    varchar(1000),
  anexo                         bytea,
  enviar_fornecedor             numeric        not null default 0 check (enviar_fornecedor in (0, 1)),
  usuario                       varchar(60),
  data                          timestamp(0),
  foreign key (ano_solicitacao, numero_solicitacao) references korva_mat.solicitacao_compra on delete cascade
);
create index solicitacao_compra_anexos_sol on korva_mat.solicitacao_compra_anexos (ano_solicitacao, numero_solicitacao);
comment on table korva_mat.solicitacao_compra_anexos is 'Anexo da solicitação de compra';

-- Incoming invoices (receipts) and their items.
create sequence korva_mat.sq_nota_entrada;
create table korva_mat.nota_entrada (
  sequencial_nota_entrada  numeric       not null default nextval('korva_mat.sq_nota_entrada') primary key,
  codigo_empresa           numeric       not null references korva_fis.empresa,
  codigo_fornecedor        numeric       not null references korva_mat.fornecedor,
  nota_entrada             varchar(20)   not null,
  data_emissao             timestamp(0)  not null,
  data_entrada             timestamp(0)  not null,
  codigo_indice            numeric       references korva_fin.indice
);
create index nota_entrada_fornecedor on korva_mat.nota_entrada (codigo_fornecedor);
comment on table korva_mat.nota_entrada is 'Nota fiscal de entrada';

create sequence korva_mat.sq_item_entrada;
create table korva_mat.item_entrada (
  sequencial_item_entrada  numeric     not null default nextval('korva_mat.sq_item_entrada') primary key,
  sequencial_nota_entrada  numeric     not null references korva_mat.nota_entrada on delete cascade,
  codigo_material          numeric     not null references korva_mat.material,
  codigo_almoxarifado      numeric     references korva_mat.almoxarifado,
  codigo_unidade_medida    varchar(6)  references korva_mat.unidade_medida,
  quantidade               numeric     not null check (quantidade > 0),
  quantidade_conversao     numeric     not null check (quantidade_conversao > 0),
  valor_unitario           numeric     not null default 0,
  valor_total              numeric     not null default 0,
  ano_ordem_compra         numeric,
  numero_ordem_compra      numeric,
  id_item_compra           numeric
);
create index item_entrada_material on korva_mat.item_entrada (codigo_material);
create index item_entrada_nota on korva_mat.item_entrada (sequencial_nota_entrada);
create index item_entrada_ordem on korva_mat.item_entrada (ano_ordem_compra, numero_ordem_compra);
comment on table korva_mat.item_entrada is 'Item da nota fiscal de entrada';

-- Outgoing notes and returns to suppliers.
create sequence korva_mat.sq_nota_saida;
create table korva_mat.nota_saida (
  sequencial_nota_saida  numeric       not null default nextval('korva_mat.sq_nota_saida') primary key,
  codigo_empresa         numeric       not null references korva_fis.empresa,
  numero_nota_saida      varchar(20)   not null,
  data_emissao           timestamp(0)  not null,
  codigo_indice          numeric       references korva_fin.indice
);
comment on table korva_mat.nota_saida is 'Nota fiscal de saída';

create sequence korva_mat.sq_nota_devolucao;
create table korva_mat.nota_devolucao (
  id_nota_devolucao      numeric  not null default nextval('korva_mat.sq_nota_devolucao') primary key,
  sequencial_nota_saida  numeric  not null references korva_mat.nota_saida,
  codigo_fornecedor      numeric  not null references korva_mat.fornecedor,
  codigo_empresa         numeric  not null references korva_fis.empresa,
  codigo_indice          numeric  references korva_fin.indice
);
comment on table korva_mat.nota_devolucao is 'Nota de devolução ao fornecedor';

-- Payable titles, their payments and the suppliers' credits.
create sequence korva_fin.sq_titulo_pagar;
create table korva_fin.titulo_pagar (
  sequencial_titulo_pagar    numeric       not null default nextval('korva_fin.sq_titulo_pagar') primary key,
  codigo_empresa             numeric       not null references korva_fis.empresa,
  codigo_fornecedor          numeric       references korva_mat.fornecedor,
  numero_titulo              varchar(30)   not null,
  valor                      numeric       not null,
  data_vencimento            timestamp(0)  not null,
  sequencial_especie_titulo  numeric       references korva_fin.especie_titulo
);
comment on table korva_fin.titulo_pagar is 'Título a pagar';

create sequence korva_fin.sq_pagamento_fatura;
create table korva_fin.pagamento_fatura (
  id_pagamento_fatura      numeric  not null default nextval('korva_fin.sq_pagamento_fatura') primary key,
  sequencial_titulo_pagar  numeric  not null references korva_fin.titulo_pagar,
  data_pagamento           timestamp(0),
  valor_bruto              numeric  not null default 0,
  acrescimo1               numeric  not null default 0,
  acrescimo2               numeric  not null default 0,
  desconto1                numeric  not null default 0,
  desconto2                numeric  not null default 0,
  valor_liquido            numeric  not null default 0,
  conta_acrescimo1         numeric  references korva_fis.conta_contabil,
  conta_acrescimo2         numeric  references korva_fis.conta_contabil,
  conta_desconto1          numeric  references korva_fis.conta_contabil,
  conta_desconto2          numeric  references korva_fis.conta_contabil
);
comment on table korva_fin.pagamento_fatura is 'Pagamento de título';

create sequence korva_fin.sq_credito_pagar;
create table korva_fin.credito_pagar (
  id_credito_pagar       numeric       not null default nextval('korva_fin.sq_credito_pagar') primary key,
  codigo_empresa         numeric       references korva_fis.empresa,
  codigo_fornecedor      numeric       not null references korva_mat.fornecedor,
  data                   timestamp(0)  not null,
  valor                  numeric       not null check (valor > 0),
  codigo_tipo_baixa      numeric       references korva_fin.tipo_baixa,
  id_nota_devolucao      numeric       references korva_mat.nota_devolucao,
  data_identificacao     timestamp(0),
  usuario_identificacao  varchar(60)
);
create index credito_pagar_fornecedor on korva_fin.credito_pagar (codigo_fornecedor, data_identificacao);
comment on table korva_fin.credito_pagar is 'Crédito a pagar do fornecedor';

create table korva_fin.credito_pagar_identificado (
  id_credito_pagar     numeric  not null references korva_fin.credito_pagar on delete cascade,
  id_pagamento_fatura  numeric  not null references korva_fin.pagamento_fatura,
  primary key (id_credito_pagar, id_pagamento_fatura)
);
comment on table korva_fin.credito_pagar_identificado is 'Crédito identificado em pagamento';
