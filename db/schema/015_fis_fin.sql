-- Companies, holidays, chart of accounts, accounting inconsistencies (korva_fis);
-- currencies and their index values, cities, banks, payable credits (korva_fin).

create table korva_fin.cidade (
  codigo_cidade  numeric       not null primary key,
  nome           varchar(100)  not null,
  uf             varchar(2),
  codigo_pais    numeric
);
comment on table korva_fin.cidade is 'Cidade';

create table korva_fis.empresa (
  codigo_empresa                 numeric       not null primary key check (codigo_empresa > 0),
  razao_social                   varchar(200)  not null,
  nome_fantasia                  varchar(200),
  cgc                            varchar(20),
  inscricao_estadual             varchar(30),
  endereco                       varchar(200),
  numero                         varchar(20),
  bairro                         varchar(100),
  cep                            varchar(10),
  codigo_cidade                  numeric       references korva_fin.cidade,
  uf                             varchar(2),
  fone                           varchar(40),
  fax                            varchar(40),
  e_mail                         varchar(200),
  e_mail_comprador               varchar(200),
  smtp                           varchar(200),
  porta                          numeric,
  host_pop3                      varchar(200),
  porta_pop3                     numeric,
  possui_conexao_segura_ssl      numeric       not null default 0 check (possui_conexao_segura_ssl in (0, 1)),
  utiliza_autenticacao_servidor  numeric       not null default 0 check (utiliza_autenticacao_servidor in (0, 1)),
  codigo_empresa_matriz          numeric       references korva_fis.empresa,
  logotipo                       bytea
);
comment on table korva_fis.empresa is 'Empresa';
comment on column korva_fis.empresa.codigo_empresa_matriz is 'Empresa da qual esta é filial';

-- Branches of a company (a company may answer for the accounts of its head company).
create table korva_fis.filial (
  codigo_empresa         numeric  not null references korva_fis.empresa,
  codigo_empresa_filial  numeric  not null references korva_fis.empresa,
  primary key (codigo_empresa, codigo_empresa_filial)
);
comment on table korva_fis.filial is 'Filial da empresa';

create table korva_fis.feriado (
  codigo_empresa  numeric       not null references korva_fis.empresa,
  data            timestamp(0)  not null check (data = date_trunc('day', data)),
  descricao       varchar(100),
  primary key (codigo_empresa, data)
);
comment on table korva_fis.feriado is 'Feriado da empresa';

-- Companies each user may see; korva.empresas_permitidas is the current user's part.
create table korva.empresa_usuario (
  usuario         varchar(60)  not null check (usuario = upper(usuario)),
  codigo_empresa  numeric      not null references korva_fis.empresa on delete cascade,
  primary key (usuario, codigo_empresa)
);
comment on table korva.empresa_usuario is 'Empresa permitida ao usuário';

create view korva.empresas_permitidas as
  select codigo_empresa
    from korva.empresa_usuario
   where usuario = korva.usuario();

create sequence korva_fis.sq_conta_contabil;
create table korva_fis.conta_contabil (
  codigo_conta_contabil      numeric       not null default nextval('korva_fis.sq_conta_contabil') primary key,
  codigo_empresa             numeric       not null references korva_fis.empresa,
  conta                      varchar(40)   not null,
  descricao                  varchar(200)  not null,
  codigo_conta_contabil_pai  numeric       references korva_fis.conta_contabil,
  possui_centro_custo        numeric       not null default 0 check (possui_centro_custo in (0, 1)),
  ativa                      numeric       not null default 1 check (ativa in (0, 1)),
  unique (codigo_empresa, conta)
);
create index conta_contabil_pai on korva_fis.conta_contabil (codigo_conta_contabil_pai);
create index conta_contabil_conta on korva_fis.conta_contabil (conta);
comment on table korva_fis.conta_contabil is 'Conta contábil';

-- Accounting inconsistencies found for a session; korva_fis.inconsistencia_contabilizacao
-- shows and deletes only the current session's rows.
create sequence korva_fis.sq_inconsistencia_contabilizacao;
create table korva_fis.inconsistencia_contabilizacao_sessao (
  id_inconsistencia  numeric        not null default nextval('korva_fis.sq_inconsistencia_contabilizacao') primary key,
  sessao             text           not null default korva.sessao_id(),
  codigo_empresa     numeric,
  data               timestamp(0)   not null default korva.sysdate(),
  chave              varchar(100),
  especie            varchar(40),
  documento          varchar(60),
  descricao_erro     varchar(4000)  not null,
  usuario            varchar(60)    not null default korva.usuario()
);
create index inconsistencia_contabilizacao_sessao_s on korva_fis.inconsistencia_contabilizacao_sessao (sessao);
comment on table korva_fis.inconsistencia_contabilizacao_sessao is 'Inconsistência de contabilização';

create trigger inconsistencia_limpeza after insert on korva_fis.inconsistencia_contabilizacao_sessao
  for each statement execute function korva.limpa_sessoes_encerradas();

create view korva_fis.inconsistencia_contabilizacao as
  select id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario
    from korva_fis.inconsistencia_contabilizacao_sessao
   where sessao = korva.sessao_id();

-- Currencies ("índices") and their values by date.
create table korva_fin.indice (
  codigo_indice  numeric       not null primary key,
  descricao      varchar(100)  not null,
  cifra          varchar(10),
  moeda_base     numeric       not null default 0 check (moeda_base in (0, 1))
);
create unique index indice_uma_moeda_base on korva_fin.indice (moeda_base) where moeda_base = 1;
comment on table korva_fin.indice is 'Moeda';

create table korva_fin.indice_valor (
  codigo_indice  numeric        not null references korva_fin.indice on delete cascade,
  data           timestamp(0)   not null check (data = date_trunc('day', data)),
  valor          numeric(20,8)  not null check (valor > 0),
  primary key (codigo_indice, data)
);
comment on table korva_fin.indice_valor is 'Cotação da moeda';

create table korva_fin.banco (
  codigo_banco  varchar(3)    not null primary key,
  nome          varchar(100)  not null
);
comment on table korva_fin.banco is 'Banco';

create table korva_fin.tipo_baixa (
  codigo_tipo_baixa  numeric       not null primary key,
  descricao          varchar(100)  not null
);
comment on table korva_fin.tipo_baixa is 'Tipo de baixa';

create table korva_fin.especie_titulo (
  sequencial_especie_titulo  numeric       not null primary key,
  codigo_especie             varchar(10)   not null,
  descricao                  varchar(100)
);
comment on table korva_fin.especie_titulo is 'Espécie de título';
