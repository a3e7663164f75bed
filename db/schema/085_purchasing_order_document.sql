-- What the purchase-order document reads besides the orders themselves: the display mask
-- of CNPJ numbers and the approvals recorded by the workflow.

-- Display mask of a CNPJ on printed documents (mask characters as in the programs' edit
-- masks: 9 and 0 a digit, anything else a literal); empty shows the digits as they are.
alter table korva.config_korva add column mascara_cnpj varchar(40) default '99.999.999/9999-99';

-- Workflow history: every answer an approver gave to a document sent for approval.
-- id_tabela_base names the kind of document (2: purchase order, keyed by order year in
-- chave_1 and number in chave_2); resposta 'A' approved, 'R' rejected, 'P' pending.
create sequence korva_ger.sq_historico_wf;
create table korva_ger.historico_wf (
  id_historico_wf   numeric       not null default nextval('korva_ger.sq_historico_wf') primary key,
  id_tabela_base    numeric       not null,
  chave_1           numeric       not null,
  chave_2           numeric       not null default 0,
  usuario           varchar(60)   not null,
  resposta          varchar(1)    not null default 'P' check (resposta in ('A', 'R', 'P')),
  data_resposta     timestamp(0),
  observacao        varchar(4000)
);
create index historico_wf_chave on korva_ger.historico_wf (id_tabela_base, chave_1, chave_2);
comment on table korva_ger.historico_wf is 'Histórico do workflow de aprovação';

grant select on korva_ger.historico_wf to korva_user;

comment on column korva.config_korva.tamanho_maximo_anexo is
  'Tamanho máximo de cada arquivo anexado a um e-mail, em megabytes (vazio: sem limite)';
