-- Entities and their roles (korva_ven, korva_fin, korva_rh), cost objects and
-- commitments (korva_ger), service orders (korva_man).

create sequence korva_ven.sq_entidade;
create table korva_ven.entidade (
  id_entidade   numeric       not null default nextval('korva_ven.sq_entidade') primary key,
  nome          varchar(200)  not null,
  fantasia      varchar(200),
  tipo_pessoa   varchar(1)    not null default 'J' check (tipo_pessoa in ('F', 'J')),
  cgc           varchar(20),
  fone          varchar(40),
  fax           varchar(40),
  e_mail        varchar(200),
  ativa         numeric       not null default 1 check (ativa in (0, 1))
);
comment on table korva_ven.entidade is 'Entidade (pessoa ou empresa)';

create table korva_ven.tipo_entidade (
  id_tipo_entidade      numeric       not null primary key,
  codigo_tipo_entidade  numeric       not null unique,
  descricao             varchar(100)  not null
);
comment on table korva_ven.tipo_entidade is 'Papel de entidade';

create table korva_ven.relacionamento_entidade (
  id_entidade       numeric  not null references korva_ven.entidade on delete cascade,
  id_tipo_entidade  numeric  not null references korva_ven.tipo_entidade,
  primary key (id_entidade, id_tipo_entidade)
);
comment on table korva_ven.relacionamento_entidade is 'Papel da entidade';

create sequence korva_ven.sq_entidade_email;
create table korva_ven.entidade_email (
  id_entidade_email  numeric       not null default nextval('korva_ven.sq_entidade_email') primary key,
  id_entidade        numeric       not null references korva_ven.entidade on delete cascade,
  email              varchar(200)  not null,
  tipo_mail          varchar(2)    not null default 'PE'
);
create index entidade_email_entidade on korva_ven.entidade_email (id_entidade, tipo_mail);
comment on table korva_ven.entidade_email is 'E-mail da entidade';

-- Entities with their roles' codes, as the look-ups join them.
create view korva_ven.v_entidade as
  select e.id_entidade, e.nome, e.fantasia, e.tipo_pessoa, e.cgc, e.fone, e.fax,
         e.e_mail, e.ativa
    from korva_ven.entidade e;

create table korva_fin.cliente (
  codigo_cliente  numeric       not null primary key,
  id_entidade     numeric       not null references korva_ven.entidade,
  razao_social    varchar(200)  not null,
  nome_fantazia   varchar(200),
  fone            varchar(40),
  fax             varchar(40),
  e_mail          varchar(200)
);
create index cliente_entidade on korva_fin.cliente (id_entidade);
comment on table korva_fin.cliente is 'Cliente';

create table korva_fin.representante (
  codigo_representante  numeric       not null primary key,
  id_entidade           numeric       not null references korva_ven.entidade,
  razao_social          varchar(200)  not null,
  nome_fantasia         varchar(200),
  fone                  varchar(40),
  fax                   varchar(40),
  e_mail                varchar(200)
);
create index representante_entidade on korva_fin.representante (id_entidade);
comment on table korva_fin.representante is 'Representante';

create table korva_ven.transportadora (
  codigo_transportadora  numeric       not null primary key,
  id_entidade            numeric       not null references korva_ven.entidade,
  razao_social           varchar(200)  not null,
  telefone               varchar(40),
  fax                    varchar(40)
);
create index transportadora_entidade on korva_ven.transportadora (id_entidade);
comment on table korva_ven.transportadora is 'Transportadora';

create table korva_ger.objeto_custo (
  codigo_objeto_custo  numeric       not null primary key,
  descricao            varchar(200)  not null,
  codigo_empresa       numeric       references korva_fis.empresa,
  ativo                numeric       not null default 1 check (ativo in (0, 1))
);
comment on table korva_ger.objeto_custo is 'Objeto de custo';

create table korva_rh.funcionario (
  codigo_funcionario              numeric       not null primary key,
  nome                            varchar(200)  not null,
  id_entidade                     numeric       references korva_ven.entidade,
  username                        varchar(60),
  codigo_empresa                  numeric       references korva_fis.empresa,
  codigo_objeto_custo             numeric       references korva_ger.objeto_custo,
  permite_prorrogar_entr_venc     numeric       not null default 0 check (permite_prorrogar_entr_venc in (0, 1)),
  alterar_empenho_solicit_compra  numeric       not null default 0 check (alterar_empenho_solicit_compra in (0, 1)),
  ativo                           numeric       not null default 1 check (ativo in (0, 1))
);
create unique index funcionario_username on korva_rh.funcionario (upper(username));
create index funcionario_username_exato on korva_rh.funcionario (username);
comment on table korva_rh.funcionario is 'Funcionário';

create table korva_ger.objeto_custo_funcionario (
  codigo_objeto_custo  numeric  not null references korva_ger.objeto_custo,
  codigo_funcionario   numeric  not null references korva_rh.funcionario on delete cascade,
  primary key (codigo_objeto_custo, codigo_funcionario)
);
comment on table korva_ger.objeto_custo_funcionario is 'Objeto de custo do funcionário';

create table korva_ger.empenho (
  codigo_empenho            numeric       not null primary key,
  descricao                 varchar(200)  not null,
  conta                     varchar(40),
  ativo                     numeric       not null default 1 check (ativo in (0, 1)),
  tipo_empenho_financeiro   numeric       not null default 0 check (tipo_empenho_financeiro in (0, 1))
);
comment on table korva_ger.empenho is 'Empenho (conta de despesa)';

create table korva_fis.conta_contabil_objeto_custo (
  codigo_conta_contabil  numeric  not null references korva_fis.conta_contabil on delete cascade,
  codigo_objeto_custo    numeric  not null references korva_ger.objeto_custo,
  primary key (codigo_conta_contabil, codigo_objeto_custo)
);
comment on table korva_fis.conta_contabil_objeto_custo is 'Rateio da conta contábil por objeto de custo';

-- Approval thresholds for purchases, by family and group or by cost object.
create table korva_ger.alcada_wf (
  id_alcada_wf    numeric       not null primary key,
  codigo_empresa  numeric       not null references korva_fis.empresa,
  descricao       varchar(200)
);
comment on table korva_ger.alcada_wf is 'Regra de alçada de compras';

create table korva_ger.alcada_wf_grupo (
  id_alcada_wf    numeric  not null references korva_ger.alcada_wf on delete cascade,
  codigo_familia  numeric  not null,
  codigo_grupo    numeric  not null,
  alcada_valor    numeric  not null,
  nivel_1         varchar(60),
  nivel_2         varchar(60),
  nivel_3         varchar(60),
  nivel_4         varchar(60),
  primary key (id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor)
);
comment on table korva_ger.alcada_wf_grupo is 'Alçada de compras por família e grupo';

create table korva_ger.alcada_wf_custo (
  id_alcada_wf         numeric  not null references korva_ger.alcada_wf on delete cascade,
  codigo_objeto_custo  numeric  not null references korva_ger.objeto_custo,
  alcada_valor         numeric  not null,
  nivel_1              varchar(60),
  nivel_2              varchar(60),
  nivel_3              varchar(60),
  nivel_4              varchar(60),
  primary key (id_alcada_wf, codigo_objeto_custo, alcada_valor)
);
comment on table korva_ger.alcada_wf_custo is 'Alçada de compras por objeto de custo';

create table korva_man.ordem_servico (
  sequencial_ordem_servico  numeric        not null primary key,
  codigo_empresa            numeric        references korva_fis.empresa,
  data_abertura             timestamp(0)   not null,
  descricao                 varchar(1000)  not null,
  data_pre_fechamento       timestamp(0),
  data_fechamento           timestamp(0)
);
comment on table korva_man.ordem_servico is 'Ordem de serviço';
