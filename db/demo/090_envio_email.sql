-- Demo data, the mail sender: the login the embedded demo's korva-mailer connects as
-- (member of korva_mailer only). No password: the embedded cluster accepts local socket
-- connections. Roles belong to the cluster, so it is created only when missing.
do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'envio_email') then
    create role envio_email login;
  end if;
  if not pg_has_role('envio_email', 'korva_mailer', 'MEMBER') then
    grant korva_mailer to envio_email;
  end if;
end $$;
