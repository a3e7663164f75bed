-- Session state and rights: current company, language conventions, per-user flags
-- that forbid inserting, changing or deleting, and the companies a user may see.

create schema korva_pkg_korva;
create schema korva_pkg_erro;

-- The session's current company (kept per connection, like a package variable).
create procedure korva_pkg_korva.set_empresa(p_codigo_empresa numeric)
  language plpgsql
  as $$
begin
  perform set_config('korva.empresa', coalesce(p_codigo_empresa::text, ''), false);
end $$;

create function korva_pkg_korva.get_empresa() returns numeric
  language sql stable
  as $$ select nullif(current_setting('korva.empresa', true), '')::numeric $$;

-- The program (form) whose rights the flags below answer for; empty = the user's
-- general rights (program '*').
create procedure korva_pkg_korva.set_programa(p_programa varchar)
  language plpgsql
  as $$
begin
  perform set_config('korva.programa', upper(coalesce(trim(p_programa), '')), false);
end $$;

create function korva_pkg_korva.get_programa() returns varchar
  language sql stable
  as $$ select coalesce(current_setting('korva.programa', true), '')::varchar $$;

-- The rights row that applies: the user's row for the program, else the user's
-- general row. No row at all means no restriction.
create function korva_pkg_korva.direito(p_programa varchar, p_acao text) returns numeric
  language plpgsql stable security definer
  set search_path = pg_catalog, korva
  as $$
declare
  v_prog varchar := upper(coalesce(nullif(trim(p_programa), ''), korva_pkg_korva.get_programa()));
  r korva.permissao_usuario;
begin
  select * into r
    from korva.permissao_usuario p
   where p.usuario = korva.usuario()
     and p.programa in (v_prog, '*')
   order by case when p.programa = '*' then 1 else 0 end
   limit 1;
  if not found then
    return 0;
  end if;
  return case p_acao when 'I' then r.no_insert when 'U' then r.no_update else r.no_delete end;
end $$;

create function korva_pkg_korva.get_no_insert(p_programa varchar default null) returns numeric
  language sql stable
  as $$ select korva_pkg_korva.direito(p_programa, 'I') $$;
create function korva_pkg_korva.get_no_update(p_programa varchar default null) returns numeric
  language sql stable
  as $$ select korva_pkg_korva.direito(p_programa, 'U') $$;
create function korva_pkg_korva.get_no_delete(p_programa varchar default null) returns numeric
  language sql stable
  as $$ select korva_pkg_korva.direito(p_programa, 'D') $$;

-- Language and conventions of the session: day-month-year dates, so that dates
-- written by the client as text (dd/mm/yyyy) are read back correctly.
create procedure korva.set_nls_parameters()
  language plpgsql
  as $$
begin
  perform set_config('datestyle', 'ISO, DMY', false);
  perform set_config('korva.idioma', 'PORTUGUESE', false);
end $$;

-- 1 when the connected user may see the company, else 0.
create function korva.permissao_empresa(p_codigo_empresa numeric) returns numeric
  language sql stable
  as $$
  select case when exists (select 1 from korva.empresas_permitidas e
                            where e.codigo_empresa = p_codigo_empresa)
              then 1 else 0 end::numeric
$$;

--------------------------------------------------------------------------------------
-- Error texts for the user.
--------------------------------------------------------------------------------------
-- Words a buyer understands for constraints, indexes and tables, by object name.
create table korva.erro_descricao (
  nome_objeto  varchar(128)  not null primary key check (nome_objeto = lower(nome_objeto)),
  descricao    varchar(400)  not null
);
comment on table korva.erro_descricao is 'Descrição de restrição para mensagens de erro';

insert into korva.erro_descricao (nome_objeto, descricao) values
  ('solicitacao_compra_pkey', 'ano e número da solicitação de compra'),
  ('material_pkey', 'código do material'),
  ('fornecedor_pkey', 'código do fornecedor'),
  ('empresa_pkey', 'código da empresa'),
  ('conversao_unidade_pkey', 'unidade de conversão do material'),
  ('conversao_unidade_um_default', 'unidade de conversão padrão do material (só pode haver uma)'),
  ('funcionario_username', 'usuário do funcionário (já ligado a outro funcionário)'),
  ('condicao_pagamento_compra_item_percentual_pagamento_check', 'o percentual da parcela deve estar entre 0 e 100'),
  ('condicao_pagamento_compra_desconto_check', 'o desconto da condição de pagamento deve estar entre 0 e 100'),
  ('solicitacao_compra_quantidade_check', 'a quantidade solicitada deve ser maior que zero'),
  ('indice_valor_valor_check', 'o valor da moeda deve ser maior que zero'),
  ('indice_valor_pkey', 'valor da moeda nesta data'),
  ('feriado_pkey', 'feriado da empresa nesta data'),
  ('permissao_usuario_pkey', 'permissão do usuário para este programa'),
  ('empresa_usuario_pkey', 'empresa já permitida ao usuário'),
  ('contrato_fornecedor_item_id_contrato_fornecedor_codigo_mate_key', 'material já incluído no contrato'),
  ('processo_compra_pkey', 'ano e número do processo de compra'),
  ('processo_compra_numero_unico', 'número do processo de compra'),
  ('cotacao_compra_processo_unico', 'cotação do processo de compra (cada processo tem uma só)'),
  ('cotacao_compra_fornecedor_unico', 'fornecedor já participa desta cotação'),
  ('cotacao_compra_fornecedor_ordem', 'posição do fornecedor na cotação'),
  ('cotacao_compra_material_unico', 'material já cotado por este fornecedor'),
  ('item_compra_material_unico', 'material já incluído nesta ordem de compra'),
  ('ordem_compra_pkey', 'ano e número da ordem de compra'),
  ('item_compra_quantidade_check', 'a quantidade do item não pode ser negativa');

-- Object name → words: the table above, else the comment of the constraint's (or
-- index's) table, else the name itself.
create function korva_pkg_erro.descricao_objeto(p_nome text) returns text
  language plpgsql stable
  as $$
declare
  v text;
begin
  if p_nome is null then
    return null;
  end if;
  select d.descricao into v from korva.erro_descricao d where d.nome_objeto = lower(p_nome);
  if v is not null then
    return v;
  end if;
  select obj_description(c.conrelid, 'pg_class') into v
    from pg_catalog.pg_constraint c
   where c.conname = p_nome
   limit 1;
  if v is null then
    select obj_description(i.indrelid, 'pg_class') into v
      from pg_catalog.pg_class ic
      join pg_catalog.pg_index i on i.indexrelid = ic.oid
     where ic.relname = p_nome
     limit 1;
  end if;
  if v is null then
    select obj_description(t.oid, 'pg_class') into v
      from pg_catalog.pg_class t
     where t.relname = p_nome and t.relkind in ('r', 'v', 'p')
     limit 1;
  end if;
  return coalesce(v, replace(p_nome, '_', ' '));
end $$;

-- Turns an error text into a message for the user.
--  * Constraint violations, lost connection, missing permission, serialization
--    failure and deadlock get a Portuguese sentence naming the record in words.
--  * An error raised by our own server routines (PL/pgSQL RAISE) gives its message
--    unchanged; a text without a server severity prefix (the program's own messages)
--    is returned unchanged.
--  * Any other server error gets a generic sentence followed by the original text.
create function korva_pkg_erro.mensagem_erro(p_texto text) returns text
  language plpgsql stable
  as $$
declare
  t        text := coalesce(p_texto, '');
  primeira text;
  prefixo  boolean;
  m        text[];
  detalhe  text;
begin
  t := btrim(t, E' \r\n\t');
  prefixo := t ~* '^(ERROR|ERRO|FATAL|PANIC)\s*:';
  primeira := regexp_replace(t, '^(ERROR|ERRO|FATAL|PANIC)\s*:\s*', '', 'i');
  detalhe := substring(primeira from E'\nDETAIL:\\s*([^\n]*)');
  primeira := split_part(primeira, E'\n', 1);

  -- Unique key.
  m := regexp_match(t, 'duplicate key value violates unique constraint "([^"]+)"');
  if m is not null then
    return 'Registro já cadastrado (' || korva_pkg_erro.descricao_objeto(m[1]) || ').'
           || coalesce(E'\n' || regexp_replace(detalhe, '^Key \((.*)\)=\((.*)\) already exists\.$', 'Valor repetido: \2.'), '');
  end if;

  -- Foreign key, deleting or changing a record in use.
  m := regexp_match(t, 'update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"');
  if m is not null then
    return 'Este registro (' || korva_pkg_erro.descricao_objeto(m[1])
           || ') não pode ser excluído ou alterado porque está sendo usado em: '
           || korva_pkg_erro.descricao_objeto(m[3]) || '.';
  end if;

  -- Foreign key, a code that does not exist.
  m := regexp_match(t, 'insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"');
  if m is not null then
    return 'Código informado não cadastrado'
           || coalesce(' (' || korva_pkg_erro.descricao_objeto(
                 substring(coalesce(detalhe, '') from 'is not present in table "([^"]+)"')) || ')', '')
           || ' ao gravar: ' || korva_pkg_erro.descricao_objeto(m[1]) || '.';
  end if;

  -- Not null.
  m := regexp_match(t, 'null value in column "([^"]+)"(?: of relation "([^"]+)")? violates not-null constraint');
  if m is not null then
    return 'Campo obrigatório não informado: ' || replace(m[1], '_', ' ')
           || coalesce(' (' || korva_pkg_erro.descricao_objeto(m[2]) || ')', '') || '.';
  end if;

  -- Check.
  m := regexp_match(t, '(?:new row for relation "([^"]+)" )?violates check constraint "([^"]+)"');
  if m is not null then
    return 'Valor inválido: ' || korva_pkg_erro.descricao_objeto(m[2]) || '.';
  end if;

  if t ~* '(could not serialize access|serialization failure)' then
    return 'Outro usuário alterou estes dados ao mesmo tempo. Repita a operação.';
  end if;
  if t ~* 'deadlock detected' then
    return 'A operação entrou em conflito com a de outro usuário e foi cancelada. Repita a operação.';
  end if;
  if t ~* '(permission denied|must be owner of|must be superuser)' then
    return 'Usuário sem permissão para esta operação.';
  end if;
  if t ~* '(server closed the connection|no connection to the server|terminating connection|connection to server .* failed|could not connect to server|lost synchronization with server|could not receive data from server|could not send data to server|connection not open)' then
    return 'A conexão com o banco de dados foi perdida. Feche o programa e entre novamente.';
  end if;

  -- Raised by our own routines: the message as it was written.
  if t ~ 'at RAISE' then
    return primeira;
  end if;
  if not prefixo then
    return t;
  end if;
  return 'Ocorreu um erro no banco de dados. Informe o suporte com o texto abaixo.'
         || E'\n' || primeira || coalesce(E'\n' || detalhe, '');
end $$;
