-- The mail sender (korva-mailer) delivers the notification queue korva.notificacao.
-- Several senders may run side by side: each takes its rows with FOR UPDATE SKIP
-- LOCKED and holds the lock while the message is handed to the mail server, so no
-- e-mail is sent twice. The sender works through the role korva_mailer; the SMTP
-- password of a company lives in a table only that role reads.

--------------------------------------------------------------------------------------
-- Delivery state of a notification: attempts made, the last failure and when the next
-- attempt is due (null: at once). enviado: 0 waiting, 1 sent, 2 given up (the failure
-- is kept in ultimo_erro).
--------------------------------------------------------------------------------------
alter table korva.notificacao
  add column tentativas         numeric        not null default 0 check (tentativas >= 0),
  add column ultimo_erro        varchar(2000),
  add column proxima_tentativa  timestamp(0);
comment on column korva.notificacao.tentativas is 'Tentativas de envio que falharam';
comment on column korva.notificacao.ultimo_erro is 'Erro da última tentativa de envio';
comment on column korva.notificacao.proxima_tentativa is 'Próxima tentativa de envio (nula: imediata)';

-- The rows a sender looks for: waiting e-mails in the order they were queued.
create index notificacao_pendente on korva.notificacao (id_notificacao)
  where enviado = 0 and tipo = 'E';

-- A new notification wakes the senders that LISTEN on korva_notificacao. NOTIFY is
-- delivered at commit, once per transaction however many rows it inserted.
create function korva.notificacao_avisa_envio() returns trigger
  language plpgsql
  as $$
begin
  perform pg_notify('korva_notificacao', '');
  return null;
end $$;
create trigger notificacao_avisa_envio after insert on korva.notificacao
  for each statement execute function korva.notificacao_avisa_envio();

-- The creating user is the one connected, whatever the insert says: the sender trusts
-- usuario_criacao when it checks the sender address the row asks for (below).
-- Superusers (the installer, the demo data) may write it as they like.
create function korva.notificacao_usuario_criacao() returns trigger
  language plpgsql
  as $$
begin
  if not exists (select 1 from pg_catalog.pg_roles r where r.rolname = session_user and r.rolsuper) then
    new.usuario_criacao := korva.usuario();
  end if;
  return new;
end $$;
create trigger notificacao_usuario_criacao before insert on korva.notificacao
  for each row execute function korva.notificacao_usuario_criacao();

--------------------------------------------------------------------------------------
-- The SMTP password of each company, out of korva_mat.parametro_materiais (which every
-- buyer reads). Existing values move here and the old column goes.
--------------------------------------------------------------------------------------
create table korva_mat.parametro_materiais_senha (
  codigo_empresa      numeric       not null primary key
                                    references korva_mat.parametro_materiais (codigo_empresa) on delete cascade,
  senha_autenticacao  varchar(200)  not null
);
comment on table korva_mat.parametro_materiais_senha is
  'Senha do servidor de e-mail da empresa; lida só pelo envio de e-mails (korva_mailer)';

insert into korva_mat.parametro_materiais_senha (codigo_empresa, senha_autenticacao)
select codigo_empresa, senha_autenticacao
  from korva_mat.parametro_materiais
 where senha_autenticacao is not null and senha_autenticacao <> '';

alter table korva_mat.parametro_materiais drop column senha_autenticacao;

revoke all on korva_mat.parametro_materiais_senha from public;

--------------------------------------------------------------------------------------
-- Whether a notification may go out with the sender address it names: the company's
-- mail account, the notification process's default sender or an address of the
-- employee who queued it (the senders the notification window offers). No sender:
-- the company's account is used.
--------------------------------------------------------------------------------------
-- PL/pgSQL keeps its plans for the session: the sender asks for every message.
create function korva.remetente_permitido(p_id_notificacao numeric) returns boolean
  language plpgsql stable
  as $$
begin
  return exists (
    select 1
      from korva.notificacao n
     where n.id_notificacao = p_id_notificacao
       and (n.remetente is null or trim(n.remetente) = ''
            or exists (select 1 from korva_mat.parametro_materiais pm
                        where pm.codigo_empresa = n.codigo_empresa
                          and lower(trim(pm.e_mail)) = lower(trim(n.remetente)))
            or exists (select 1 from korva.processo_notificacao p
                        where p.id_processo_notificacao = n.id_processo_notificacao
                          and lower(trim(p.remetente_default)) = lower(trim(n.remetente)))
            or exists (select 1 from korva_rh.funcionario f
                         join korva_ven.entidade_email ee on ee.id_entidade = f.id_entidade
                        where upper(trim(f.username)) = upper(trim(n.usuario_criacao))
                          and lower(trim(ee.email)) = lower(trim(n.remetente)))));
end $$;

--------------------------------------------------------------------------------------
-- The sender's role: reads the queue and the mail settings, writes only the delivery
-- state. A login for a sender is made a member of it:
--   create role envio_email login password '...' in role korva_mailer;
--------------------------------------------------------------------------------------
do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_mailer') then
    create role korva_mailer nologin;
  end if;
end $$;

grant usage on schema korva, korva_mat, korva_rh, korva_ven to korva_mailer;
grant select on korva.notificacao, korva.notificacao_anexo, korva.processo_notificacao to korva_mailer;
grant update (enviado, data_envio, tentativas, ultimo_erro, proxima_tentativa) on korva.notificacao to korva_mailer;
grant select (codigo_empresa, host_smtp, porta_smtp, e_mail, possui_conexao_segura_ssl,
              utiliza_autenticacao_servidor)
  on korva_mat.parametro_materiais to korva_mailer;
grant select on korva_mat.parametro_materiais_senha to korva_mailer;
grant select (id_entidade, username) on korva_rh.funcionario to korva_mailer;
grant select (id_entidade, email) on korva_ven.entidade_email to korva_mailer;
grant execute on function korva.remetente_permitido(numeric) to korva_mailer;
