-- Server-wide helpers and the tables of schema korva: clock, user name, the one-row
-- table, session-private IN-list and hand-over rows, global parameters, audit log,
-- notification queue, per-user rights and permitted companies.

-- Server clock in whole seconds (cut, not rounded), taken when the statement
-- started: constant within one statement, moving on between the statements of a
-- transaction.
create function korva.sysdate() returns timestamp(0)
  language sql stable
  as $$ select date_trunc('second', statement_timestamp())::timestamp(0) $$;

-- The connected user's name in upper case. session_user, not current_user: a
-- connection that enables the role korva_user (SET ROLE) keeps its own name.
create function korva.usuario() returns varchar
  language sql stable
  as $$ select upper(session_user::text)::varchar $$;

-- One-row table. It also answers "select sysdate from dual" and "select usuario from
-- dual" as written, through computed columns; "update dual set dummy = dummy" works
-- and changes nothing. It lives in schema public, which is on every connection's
-- default search path.
create table korva.dual_linha (
  dummy varchar(1) not null default 'X' primary key check (dummy = 'X')
);
insert into korva.dual_linha values ('X');
create view public.dual as
  select d.dummy,
         korva.sysdate() as sysdate,
         korva.usuario() as usuario
    from korva.dual_linha d;
comment on view public.dual is 'Tabela de uma linha';

-- Oracle's ALL_USERS: the login roles of the cluster, names in upper case.
create view korva.all_users as
  select upper(r.rolname)::varchar as username,
         r.oid::bigint::numeric    as user_id,
         null::timestamp(0)        as created
    from pg_catalog.pg_roles r
   where r.rolcanlogin;
-- Also reachable unqualified, as the statements of the process list write it.
create view public.all_users as select * from korva.all_users;

--------------------------------------------------------------------------------------
-- Session identity. A session is one server backend: its process id together with
-- the moment it started (a process id alone is reused by later backends).
--------------------------------------------------------------------------------------
create function korva.sessao_id() returns text
  language plpgsql stable
  as $$
declare
  v text := current_setting('korva.sessao', true);
begin
  -- The cached value must be this backend's own: a value set by hand is ignored.
  if v is null or split_part(v, '@', 1) <> pg_backend_pid()::text then
    select pg_backend_pid()::text || '@' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
      into v
      from pg_catalog.pg_stat_activity a
     where a.pid = pg_backend_pid();
    v := coalesce(v, pg_backend_pid()::text);
    perform set_config('korva.sessao', v, false);
  end if;
  return v;
end $$;

-- Session-private rows are stored with their session's identity; the views
-- korva.clausula_in and korva.korva_session show and change only the current
-- session's rows, like a temporary table does.
create table korva.clausula_in_sessao (
  sessao    text          not null default korva.sessao_id(),
  chave     numeric       not null,
  numero    numeric,
  data      timestamp(0),
  caracter  varchar(4000)
);
create index clausula_in_sessao_chave on korva.clausula_in_sessao (sessao, chave, numero);
comment on table korva.clausula_in_sessao is 'Lista de valores da sessão';

create table korva.korva_session_sessao (
  sessao   text          not null default korva.sessao_id(),
  name     varchar(200)  not null,
  c_value  varchar(4000),
  n_value  numeric
);
create index korva_session_sessao_name on korva.korva_session_sessao (sessao, name);
comment on table korva.korva_session_sessao is 'Parâmetros da sessão';

create view korva.clausula_in as
  select chave, numero, data, caracter
    from korva.clausula_in_sessao
   where sessao = korva.sessao_id();

create view korva.korva_session as
  select name, c_value, n_value
    from korva.korva_session_sessao
   where sessao = korva.sessao_id();

-- Identities of the sessions connected now.
create function korva.sessoes_ativas() returns setof text
  language sql stable security definer
  set search_path = pg_catalog
  as $$
  select a.pid::text || '@' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS')
    from pg_catalog.pg_stat_activity a
   where a.backend_start is not null
  union all
  select a.pid::text  -- the identity of a session whose start time could not be read
    from pg_catalog.pg_stat_activity a
$$;

-- Rows of sessions that have ended are removed the first time a session writes
-- session-private rows (once per session), so they never pile up.
create function korva.limpa_sessoes_encerradas() returns trigger
  language plpgsql security definer
  set search_path = pg_catalog, korva
  as $$
begin
  if coalesce(current_setting('korva.sessao_limpa', true), '') <> '1' then
    delete from korva.clausula_in_sessao s
     where s.sessao not in (select korva.sessoes_ativas());
    delete from korva.korva_session_sessao s
     where s.sessao not in (select korva.sessoes_ativas());
    delete from korva_fis.inconsistencia_contabilizacao_sessao s
     where s.sessao not in (select korva.sessoes_ativas());
    perform set_config('korva.sessao_limpa', '1', false);
  end if;
  return null;
end $$;

create trigger clausula_in_limpeza after insert on korva.clausula_in_sessao
  for each statement execute function korva.limpa_sessoes_encerradas();
create trigger korva_session_limpeza after insert on korva.korva_session_sessao
  for each statement execute function korva.limpa_sessoes_encerradas();

--------------------------------------------------------------------------------------
-- Global parameters (one row) and audit log.
--------------------------------------------------------------------------------------
create table korva.config_korva (
  id_config_korva               numeric       not null default 1 primary key check (id_config_korva = 1),
  ativa_log_auditoria           numeric       not null default 1,
  utiliza_baixa_solicit_compra  numeric       not null default 0 check (utiliza_baixa_solicit_compra in (0, 1)),
  utiliza_grupo_contas          numeric       not null default 0 check (utiliza_grupo_contas in (0, 1)),
  utiliza_lead_time             numeric       not null default 0 check (utiliza_lead_time in (0, 1)),
  plano_contas_unificado        numeric       not null default 0 check (plano_contas_unificado in (0, 1)),
  codigo_pais_empresa           numeric       not null default 1058,
  tamanho_maximo_anexo          numeric,
  url_servico_web               varchar(500),
  observacao                    varchar(1000)
);
comment on table korva.config_korva is 'Parâmetros gerais do sistema';

create sequence korva.sq_log_korva;
create table korva.log_korva (
  id_log_korva  numeric       not null default nextval('korva.sq_log_korva') primary key,
  usuario       varchar(60)   not null,
  data          timestamp(0)  not null,
  form          varchar(100),
  action        varchar(60),
  observacao    text
);
create index log_korva_data on korva.log_korva (data);
comment on table korva.log_korva is 'Log de auditoria';

--------------------------------------------------------------------------------------
-- Notification queue (delivered by a server-side sender) and automatic texts.
--------------------------------------------------------------------------------------
create table korva.processo_notificacao (
  id_processo_notificacao  numeric       not null primary key,
  descricao                varchar(100)  not null,
  remetente_default        varchar(200)
);
comment on table korva.processo_notificacao is 'Processo de notificação';

create sequence korva.sq_notificacao;
create sequence korva.sq_notificacao_anexo;
create table korva.notificacao (
  id_notificacao           numeric       not null primary key,
  id_processo_notificacao  numeric       references korva.processo_notificacao,
  data_criacao             timestamp(0)  not null default korva.sysdate(),
  usuario_criacao          varchar(60)   not null default korva.usuario(),
  tipo                     varchar(1)    not null default 'E',
  remetente                varchar(200),
  destinatario             varchar(4000) not null,
  assunto                  varchar(500),
  mensagem                 text,
  enviado                  numeric       not null default 0 check (enviado in (0, 1, 2)),
  data_envio               timestamp(0),
  tabela                   varchar(100),
  chave                    varchar(200),
  codigo_empresa           numeric
);
create index notificacao_enviado on korva.notificacao (enviado);
comment on table korva.notificacao is 'Notificação (e-mail)';

create table korva.notificacao_anexo (
  id_notificacao_anexo  numeric       not null primary key,
  id_notificacao        numeric       not null references korva.notificacao on delete cascade,
  anexo                 bytea,
  nome_arquivo          varchar(300)  not null
);
create index notificacao_anexo_notif on korva.notificacao_anexo (id_notificacao);
comment on table korva.notificacao_anexo is 'Anexo da notificação';

create sequence korva.sq_auto_texto;
create table korva.auto_texto (
  id_auto_texto            numeric       not null default nextval('korva.sq_auto_texto') primary key,
  id_processo_notificacao  numeric       references korva.processo_notificacao,
  nome                     varchar(100)  not null,
  assunto                  varchar(500),
  mensagem                 text
);
comment on table korva.auto_texto is 'Texto automático de e-mail';

--------------------------------------------------------------------------------------
-- Rights: per user and program (program '*' = every program of the user), and the
-- companies each user may see.
--------------------------------------------------------------------------------------
create table korva.permissao_usuario (
  usuario    varchar(60)  not null check (usuario = upper(usuario)),
  programa   varchar(100) not null default '*',
  no_insert  numeric      not null default 0 check (no_insert in (0, 1)),
  no_update  numeric      not null default 0 check (no_update in (0, 1)),
  no_delete  numeric      not null default 0 check (no_delete in (0, 1)),
  primary key (usuario, programa)
);
comment on table korva.permissao_usuario is 'Permissão do usuário por programa';
