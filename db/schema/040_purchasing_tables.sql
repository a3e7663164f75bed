-- Purchase processes, their quotation (suppliers, quoted materials, change logs) and the
-- purchase orders generated from the winners: headers, items, installments, releases,
-- approvals and deliveries.

--------------------------------------------------------------------------------------
-- Sequences
--------------------------------------------------------------------------------------
-- Process and order numbers never restart with the year.
create sequence korva_mat.sq_numero_processo_compra;
create sequence korva_mat.sq_cotacao_compra;
create sequence korva_mat.sq_cotacao_compra_fornecedor;
create sequence korva_mat.sq_cotacao_compra_material;
create sequence korva_mat.sq_cotacao_compra_material_log;
create sequence korva_mat.sq_cotacao_compra_forma_pagar;
create sequence korva_mat.sq_hist_alt_cotacao_compra;
create sequence korva_mat.sq_numero_ordem_compra;
create sequence korva_mat.sq_item_compra;
create sequence korva_mat.sq_aprovacao_ordem_compra;
create sequence korva_mat.sq_ordem_compra_entregue;

--------------------------------------------------------------------------------------
-- Purchase process: year and number; exactly one quotation.
--------------------------------------------------------------------------------------
create table korva_mat.processo_compra (
  ano_processo              numeric       not null,
  numero_processo           numeric       not null,
  data_abertura             timestamp(0)  not null,
  data_encerramento         timestamp(0),
  descricao                 varchar(200),
  -- 'D' quotation being typed, 'E' orders generated (closed)
  situacao                  varchar(1)    not null default 'D' check (situacao in ('D', 'E')),
  codigo_usuario            varchar(128),
  codigo_empresa            numeric       not null,
  sequencial_local_entrega  numeric,
  pos_for1                  numeric,
  pos_for2                  numeric,
  pos_for3                  numeric,
  pos_for4                  numeric,
  pos_for5                  numeric,
  redespacho                numeric       not null default 0 check (redespacho in (0, 1)),
  primary key (ano_processo, numero_processo),
  constraint processo_compra_numero_unico unique (numero_processo)
);
create index processo_compra_empresa_abertura on korva_mat.processo_compra (codigo_empresa, data_abertura);
comment on table korva_mat.processo_compra is 'Processo de compra';

create table korva_mat.cotacao_compra (
  id_cotacao_compra  numeric       not null primary key,
  ano_processo       numeric       not null,
  numero_processo    numeric       not null,
  data_cotacao       timestamp(0)  not null default korva.sysdate(),
  constraint cotacao_compra_processo_unico unique (ano_processo, numero_processo),
  foreign key (ano_processo, numero_processo) references korva_mat.processo_compra
);
comment on table korva_mat.cotacao_compra is 'Cotação do processo de compra';

--------------------------------------------------------------------------------------
-- Suppliers of a quotation, at positions 1..N.
--------------------------------------------------------------------------------------
create table korva_mat.cotacao_compra_fornecedor (
  id_cotacao_compra_fornecedor  numeric       not null primary key,
  id_cotacao_compra             numeric       not null references korva_mat.cotacao_compra,
  codigo_fornecedor             numeric       not null,
  ordem                         numeric       not null check (ordem >= 1),
  codigo_moeda                  numeric       not null default 1,
  tipo_frete                    varchar(1)    default 'C' check (tipo_frete in ('C', 'F', 'R')),
  valor_frete                   numeric       default 0,
  desconto                      numeric       default 0,
  tipo_desconto                 varchar(1)    default 'P',
  acrescimo                     numeric       default 0,
  tipo_acrescimo                varchar(1)    default 'P',
  prazo_entrega                 numeric,
  valor_total                   numeric,
  encerrada                     numeric       not null default 0 check (encerrada in (0, 1)),
  encerrada_web                 numeric       not null default 0 check (encerrada_web in (0, 1)),
  enviou_proposta               numeric       not null default 0 check (enviou_proposta in (0, 1)),
  data_validade                 timestamp(0),
  observacao                    text,
  observacao_fornecedor         text,
  sequencial_local_entrega      numeric,
  id_condicao_pagamento_compra  numeric,
  nome_anexo                    varchar(300),
  anexo                         bytea,
  -- 'I' printed, 'E' e-mail, 'W' web
  formato_envio                 varchar(1)    check (formato_envio in ('I', 'E', 'W')),
  nome_vendedor                 varchar(100),
  fone_vendedor                 varchar(40),
  e_mail_vendedor               varchar(200),
  constraint cotacao_compra_fornecedor_unico unique (id_cotacao_compra, codigo_fornecedor),
  -- checked at commit, so that a renumbering can move positions through each other
  constraint cotacao_compra_fornecedor_ordem unique (id_cotacao_compra, ordem) deferrable initially deferred
);
create index cotacao_compra_fornecedor_fornecedor on korva_mat.cotacao_compra_fornecedor (codigo_fornecedor, data_validade);
comment on table korva_mat.cotacao_compra_fornecedor is 'Fornecedor participante da cotação';

-- Payment forms a supplier proposed (copied into a later quotation of the same supplier).
create table korva_mat.cotacao_compra_forma_pagar (
  id_cotacao_compra_forma_pagar  numeric  not null primary key,
  id_cotacao_compra_fornecedor   numeric  not null references korva_mat.cotacao_compra_fornecedor on delete cascade,
  codigo_forma_pagamento         numeric  not null,
  percentual_pagamento           numeric,
  data_vencimento                timestamp(0)
);
create index cotacao_compra_forma_pagar_forn on korva_mat.cotacao_compra_forma_pagar (id_cotacao_compra_fornecedor);
comment on table korva_mat.cotacao_compra_forma_pagar is 'Formas de pagamento da proposta do fornecedor';

--------------------------------------------------------------------------------------
-- Quoted material: one row per supplier of the quotation and material.
--------------------------------------------------------------------------------------
create table korva_mat.cotacao_compra_material (
  id_cotacao_compra_material     numeric       not null default nextval('korva_mat.sq_cotacao_compra_material') primary key,
  id_cotacao_compra_fornecedor   numeric       not null references korva_mat.cotacao_compra_fornecedor on delete cascade,
  codigo_material                numeric       not null,
  codigo_unidade_medida          varchar(10),
  quantidade                     numeric       not null default 0,
  quantidade_compra              numeric       not null default 0,
  valor_unitario                 numeric       not null default 0,
  -- 'P' taxes typed as percentages, 'V' as amounts
  tipo_imposto                   varchar(1)    not null default 'P' check (tipo_imposto in ('P', 'V')),
  valor_imposto                  numeric       not null default 0,
  percentual_icms                numeric       not null default 0,
  valor_acrescimo                numeric       not null default 0,
  valor_desconto                 numeric       not null default 0,
  valor_icms_st                  numeric       not null default 0,
  valor_total                    numeric       not null default 0,
  vencedor                       numeric       not null default 0 check (vencedor in (0, 1)),
  prazo_entrega                  numeric       not null default 0,
  marca                          varchar(100),
  id_contrato_fornecedor_item    numeric,
  justificativa_quantidade       varchar(500),
  data_justificativa_qtd         timestamp(0),
  usuario_justificativa_qtd      varchar(60),
  justificativa_vencedor         varchar(500),
  data_justificativa_vencedor    timestamp(0),
  usuario_justificativa_vencedor varchar(60),
  constraint cotacao_compra_material_unico unique (id_cotacao_compra_fornecedor, codigo_material)
);
create index cotacao_compra_material_material on korva_mat.cotacao_compra_material (codigo_material);
create index cotacao_compra_material_vencedor on korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor) where vencedor = 1;
comment on table korva_mat.cotacao_compra_material is 'Material cotado por fornecedor';

-- Changes of a supplier's quoted quantities and prices (written by a trigger), which the
-- buyer may annotate.
create table korva_mat.cotacao_compra_material_log (
  id_cotacao_compra_material_log  numeric       not null default nextval('korva_mat.sq_cotacao_compra_material_log') primary key,
  id_cotacao_compra_material      numeric       not null references korva_mat.cotacao_compra_material on delete cascade,
  id_cotacao_compra_fornecedor    numeric       not null,
  codigo_material                 numeric       not null,
  data_alteracao                  timestamp(0)  not null default korva.sysdate(),
  usuario                         varchar(60)   not null default korva.usuario(),
  nome_campo                      varchar(60)   not null,
  valor_anterior                  varchar(100),
  valor_atual                     varchar(100),
  observacao                      varchar(4000)
);
create index cotacao_compra_material_log_mat on korva_mat.cotacao_compra_material_log (id_cotacao_compra_material);
create index cotacao_compra_material_log_forn on korva_mat.cotacao_compra_material_log (id_cotacao_compra_fornecedor);
comment on table korva_mat.cotacao_compra_material_log is 'Histórico de alterações dos materiais cotados';

-- Extensions of a closed supplier's delivery term, payment condition and total (trigger).
create table korva_mat.hist_alt_cotacao_compra (
  id_hist_alt_cotacao_compra    numeric       not null default nextval('korva_mat.sq_hist_alt_cotacao_compra') primary key,
  id_cotacao_compra             numeric       not null references korva_mat.cotacao_compra on delete cascade,
  id_cotacao_compra_fornecedor  numeric,
  data_alteracao                timestamp(0)  not null default korva.sysdate(),
  usuario                       varchar(60)   not null default korva.usuario(),
  nome_campo                    varchar(60)   not null,
  valor_anterior                varchar(100),
  valor_atual                   varchar(100)
);
create index hist_alt_cotacao_compra_cot on korva_mat.hist_alt_cotacao_compra (id_cotacao_compra);
comment on table korva_mat.hist_alt_cotacao_compra is 'Histórico de prorrogações da cotação';

-- Participants of a process: its quotation's suppliers with their salesperson (the
-- quotation's, else the supplier's own).
create view korva_mat.participante_compra as
  select c.ano_processo, c.numero_processo, c.id_cotacao_compra, f.id_cotacao_compra_fornecedor,
         f.codigo_fornecedor, f.ordem,
         coalesce(f.nome_vendedor, fo.nome_vendedor) as nome_vendedor,
         coalesce(f.fone_vendedor, fo.fone_vendedor) as fone_vendedor,
         coalesce(f.nome_vendedor, fo.nome_vendedor) as vendedor
    from korva_mat.cotacao_compra c
    join korva_mat.cotacao_compra_fornecedor f on f.id_cotacao_compra = c.id_cotacao_compra
    join korva_mat.fornecedor fo on fo.codigo_fornecedor = f.codigo_fornecedor;
comment on view korva_mat.participante_compra is 'Participante do processo de compra';

--------------------------------------------------------------------------------------
-- Purchase orders
--------------------------------------------------------------------------------------
create table korva_mat.ordem_compra (
  ano_ordem_compra              numeric       not null,
  numero_ordem_compra           numeric       not null,
  ano_processo                  numeric       not null,
  numero_processo               numeric       not null,
  codigo_fornecedor             numeric       not null,
  codigo_empresa                numeric       not null,
  id_cotacao_compra_fornecedor  numeric       references korva_mat.cotacao_compra_fornecedor on delete set null,
  id_condicao_pagamento_compra  numeric,
  codigo_indice                 numeric       not null,
  tipo_frete                    varchar(1)    check (tipo_frete in ('C', 'F', 'R')),
  data_emissao                  timestamp(0)  not null,
  prazo_entrega                 numeric       not null default 0,
  previsao_entrega              timestamp(0)  not null,
  observacao                    text,
  frete                         numeric       not null default 0,
  desconto                      numeric       not null default 0,
  acrescimos                    numeric       not null default 0,
  ipi                           numeric       not null default 0,
  valor_descontos               numeric       not null default 0,
  valor_acrescimos              numeric       not null default 0,
  sequencial_local_entrega      numeric,
  codigo_usuario                varchar(60)   not null,
  codigo_funcionario            numeric,
  liberada                      numeric       not null default 0 check (liberada in (0, 1)),
  data_liberacao                timestamp(0),
  usuario_liberacao             varchar(60),
  -- null awaiting approval, 'S' approved, 'N' rejected
  aprovado                      varchar(1)    check (aprovado in ('S', 'N')),
  data_aprovacao                timestamp(0),
  usuario_aprovacao             varchar(60),
  enviada                       numeric       not null default 0 check (enviada in (0, 1)),
  data_envio                    timestamp(0),
  data_baixa                    timestamp(0),
  usuario_baixa                 varchar(60),
  primary key (ano_ordem_compra, numero_ordem_compra),
  foreign key (ano_processo, numero_processo) references korva_mat.processo_compra
);
create index ordem_compra_processo on korva_mat.ordem_compra (ano_processo, numero_processo);
create index ordem_compra_fornecedor on korva_mat.ordem_compra (codigo_fornecedor);
comment on table korva_mat.ordem_compra is 'Ordem de compra';

create table korva_mat.item_compra (
  id_item_compra               numeric       not null default nextval('korva_mat.sq_item_compra') primary key,
  ano_ordem_compra             numeric       not null,
  numero_ordem_compra          numeric       not null,
  codigo_material              numeric       not null,
  codigo_unidade_medida        varchar(10),
  quantidade                   numeric       not null check (quantidade >= 0),
  valor_unitario               numeric       not null default 0,
  -- quantity x unit price - item discount + item surcharge; taxes and ST apart
  valor_total                  numeric       not null default 0,
  percentual_ipi               numeric       not null default 0,
  percentual_icms              numeric       not null default 0,
  valor_icms_st                numeric       not null default 0,
  marca                        varchar(100),
  prazo_entrega                numeric,
  aprovado                     numeric       not null default 1 check (aprovado in (0, 1)),
  quantidade_recebida          numeric       not null default 0,
  id_cotacao_compra_material   numeric       references korva_mat.cotacao_compra_material on delete set null,
  constraint item_compra_material_unico unique (ano_ordem_compra, numero_ordem_compra, codigo_material),
  foreign key (ano_ordem_compra, numero_ordem_compra) references korva_mat.ordem_compra on delete cascade
);
create index item_compra_material on korva_mat.item_compra (codigo_material);
comment on table korva_mat.item_compra is 'Item da ordem de compra';

-- Installments: one per process, supplier and payment form.
create table korva_mat.pagamento_compra (
  ano_processo            numeric       not null,
  numero_processo         numeric       not null,
  codigo_fornecedor       numeric       not null,
  codigo_forma_pagamento  numeric       not null,
  ano_ordem_compra        numeric       not null,
  numero_ordem_compra     numeric       not null,
  dias                    numeric       not null default 0,
  data_vencimento         timestamp(0)  not null,
  valor_parcela           numeric       not null,
  primary key (ano_processo, numero_processo, codigo_fornecedor, codigo_forma_pagamento),
  foreign key (ano_ordem_compra, numero_ordem_compra) references korva_mat.ordem_compra on delete cascade
);
create index pagamento_compra_ordem on korva_mat.pagamento_compra (ano_ordem_compra, numero_ordem_compra);
comment on table korva_mat.pagamento_compra is 'Parcelas da ordem de compra';

-- Approval decisions on released orders.
create table korva_mat.aprovacao_ordem_compra (
  id_aprovacao_ordem_compra  numeric       not null default nextval('korva_mat.sq_aprovacao_ordem_compra') primary key,
  ano_ordem_compra           numeric       not null,
  numero_ordem_compra        numeric       not null,
  aprovado                   varchar(1)    not null check (aprovado in ('S', 'N')),
  data_aprovacao             timestamp(0)  not null default korva.sysdate(),
  usuario                    varchar(60)   not null default korva.usuario(),
  codigo_funcionario         numeric,
  observacao                 varchar(4000),
  foreign key (ano_ordem_compra, numero_ordem_compra) references korva_mat.ordem_compra on delete cascade
);
create index aprovacao_ordem_compra_ordem on korva_mat.aprovacao_ordem_compra (ano_ordem_compra, numero_ordem_compra);
comment on table korva_mat.aprovacao_ordem_compra is 'Aprovação de ordem de compra';

-- Deliveries received against an order (one row per receipt).
create table korva_mat.ordem_compra_entregue (
  id_ordem_compra_entregue   numeric       not null default nextval('korva_mat.sq_ordem_compra_entregue') primary key,
  ano_ordem_compra           numeric       not null,
  numero_ordem_compra        numeric       not null,
  sequencial_nota_entrada    numeric,
  data_entrega               timestamp(0)  not null default korva.sysdate(),
  usuario                    varchar(60)   not null default korva.usuario(),
  foreign key (ano_ordem_compra, numero_ordem_compra) references korva_mat.ordem_compra on delete cascade
);
create index ordem_compra_entregue_ordem on korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra);
comment on table korva_mat.ordem_compra_entregue is 'Entrega de ordem de compra';

--------------------------------------------------------------------------------------
-- References to the master data
--------------------------------------------------------------------------------------
alter table korva_mat.processo_compra
  add foreign key (codigo_empresa) references korva_fis.empresa,
  add foreign key (sequencial_local_entrega) references korva_mat.local_entrega;
alter table korva_mat.cotacao_compra_fornecedor
  add foreign key (codigo_fornecedor) references korva_mat.fornecedor,
  add foreign key (codigo_moeda) references korva_fin.indice,
  add foreign key (sequencial_local_entrega) references korva_mat.local_entrega,
  add foreign key (id_condicao_pagamento_compra) references korva_mat.condicao_pagamento_compra;
alter table korva_mat.cotacao_compra_forma_pagar
  add foreign key (codigo_forma_pagamento) references korva_mat.forma_pagamento;
alter table korva_mat.cotacao_compra_material
  add foreign key (codigo_material) references korva_mat.material,
  add foreign key (codigo_unidade_medida) references korva_mat.unidade_medida,
  add foreign key (id_contrato_fornecedor_item) references korva_mat.contrato_fornecedor_item on delete set null;
alter table korva_mat.ordem_compra
  add foreign key (codigo_fornecedor) references korva_mat.fornecedor,
  add foreign key (codigo_empresa) references korva_fis.empresa,
  add foreign key (codigo_indice) references korva_fin.indice,
  add foreign key (id_condicao_pagamento_compra) references korva_mat.condicao_pagamento_compra,
  add foreign key (sequencial_local_entrega) references korva_mat.local_entrega,
  add foreign key (codigo_funcionario) references korva_rh.funcionario;
alter table korva_mat.item_compra
  add foreign key (codigo_material) references korva_mat.material,
  add foreign key (codigo_unidade_medida) references korva_mat.unidade_medida;
alter table korva_mat.pagamento_compra
  add foreign key (codigo_fornecedor) references korva_mat.fornecedor,
  add foreign key (codigo_forma_pagamento) references korva_mat.forma_pagamento;
alter table korva_mat.aprovacao_ordem_compra
  add foreign key (codigo_funcionario) references korva_rh.funcionario;
