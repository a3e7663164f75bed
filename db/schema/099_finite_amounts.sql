-- Amounts, quantities, rates and percentages are finite numbers. PostgreSQL's numeric and
-- floating-point types also hold NaN, Infinity and -Infinity, which no amount can be: a
-- NaN price would compare equal to itself and pass every "adds up" check, and an
-- infinite one would win nothing but poison every sum. Every numeric and floating-point
-- column of the materials (purchasing, requests, payment conditions) and finance
-- (payables, credits, currency indexes) tables refuses them with a check constraint
-- named finito_<column>.
--
-- korva.restringe_valores_finitos(schemas) adds the missing constraints; it is run here
-- over the whole schema load, and a later file that creates tables in these schemas
-- runs it again.

create procedure korva.restringe_valores_finitos(p_esquemas text[])
  language plpgsql
  set search_path = pg_catalog
  as $$
declare
  c record;
  v_nome text;
begin
  for c in
      select n.nspname, t.relname, a.attname
        from pg_class t
        join pg_namespace n on n.oid = t.relnamespace
        join pg_attribute a on a.attrelid = t.oid
       where n.nspname = any (p_esquemas)
         and t.relkind in ('r', 'p')
         and not t.relispartition
         and a.attnum > 0 and not a.attisdropped
         and a.atttypid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype)
       order by n.nspname, t.relname, a.attnum
  loop
    v_nome := left('finito_' || c.attname, 63);
    if not exists (select 1 from pg_constraint k
                    where k.conrelid = format('%I.%I', c.nspname, c.relname)::regclass
                      and k.conname = v_nome) then
      execute format('alter table %I.%I add constraint %I check (%I not in (''NaN'', ''Infinity'', ''-Infinity''))',
                     c.nspname, c.relname, v_nome, c.attname);
    end if;
  end loop;
end $$;

revoke execute on procedure korva.restringe_valores_finitos(text[]) from public;

call korva.restringe_valores_finitos(array['korva_mat', 'korva_fin']);
