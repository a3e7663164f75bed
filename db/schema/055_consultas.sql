-- Formatting and look-up functions over the master data.

create schema korva_fis_pkg_conta_contabil;
create schema korva_fin_pkg_financeiro;

-- Digits of a text, in order.
create function korva.so_numero(p_texto text) returns varchar
  language sql immutable
  as $$ select regexp_replace(coalesce(p_texto, ''), '[^0-9]', '', 'g')::varchar $$;

-- 12.345.678/0001-95; a value that does not have 14 digits is returned as typed.
create function korva.formata_cnpj(p_texto text) returns varchar
  language plpgsql immutable
  as $$
declare
  d text := korva.so_numero(p_texto);
begin
  if length(d) <> 14 then
    return p_texto;
  end if;
  return (substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/'
          || substr(d, 9, 4) || '-' || substr(d, 13, 2))::varchar;
end $$;

-- 123.456.789-09; a value that does not have 11 digits is returned as typed.
create function korva.formata_cpf(p_texto text) returns varchar
  language plpgsql immutable
  as $$
declare
  d text := korva.so_numero(p_texto);
begin
  if length(d) <> 11 then
    return p_texto;
  end if;
  return (substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-'
          || substr(d, 10, 2))::varchar;
end $$;

-- Supplier state: 'A' active, 'I' inactive, 'B' blocked; null for an unknown code.
create function korva_mat.situacao_fornecedor(p_codigo_fornecedor numeric) returns varchar
  language sql stable
  as $$
  select f.situacao from korva_mat.fornecedor f where f.codigo_fornecedor = p_codigo_fornecedor
$$;

-- The material's name as the supplier knows it, else its own name.
create function korva_mat.nome_material(p_codigo_material numeric, p_codigo_fornecedor numeric default null)
  returns varchar
  language sql stable
  as $$
  select coalesce(nullif(trim(mf.nome_material_fornecedor), ''), m.nome)::varchar
    from korva_mat.material m
    left join korva_mat.material_fornecedor mf
           on mf.codigo_material = m.codigo_material
          and mf.codigo_fornecedor = p_codigo_fornecedor
   where m.codigo_material = p_codigo_material
$$;

-- How many of the material's own unit one p_unidade holds: 1 for the material's own
-- unit (or no unit given), the registered factor otherwise. A unit the material
-- cannot be counted in is an error, never a silent 1.
create function korva_mat.f_fator_conversao_compra(p_codigo_material numeric, p_unidade varchar)
  returns numeric
  language plpgsql stable
  as $$
declare
  v_unidade varchar;
  v_fator   numeric;
begin
  select m.codigo_unidade_medida into v_unidade
    from korva_mat.material m where m.codigo_material = p_codigo_material;
  if not found then
    raise exception 'Material % não cadastrado.', p_codigo_material;
  end if;
  if p_unidade is null or trim(p_unidade) = '' or upper(trim(p_unidade)) = upper(v_unidade) then
    return 1;
  end if;
  select c.fator_conversao into v_fator
    from korva_mat.conversao_unidade c
   where c.codigo_material = p_codigo_material
     and upper(c.unidade_medida_conversao) = upper(trim(p_unidade));
  if v_fator is null then
    raise exception 'A unidade de medida % não está cadastrada para o material %.', trim(p_unidade), p_codigo_material;
  end if;
  return v_fator;
end $$;

-- Factor of a currency at a date: the latest value on or before the date. The base
-- currency is 1.
create function korva_fin.valor_indice(p_codigo_indice numeric, p_data timestamp) returns numeric
  language plpgsql stable
  as $$
declare
  v_base  numeric;
  v_valor numeric;
begin
  if p_codigo_indice is null then
    raise exception 'Moeda não informada.';
  end if;
  select i.moeda_base into v_base from korva_fin.indice i where i.codigo_indice = p_codigo_indice;
  if not found then
    raise exception 'Moeda % não cadastrada.', p_codigo_indice;
  end if;
  if v_base = 1 then
    return 1;
  end if;
  if p_data is null then
    raise exception 'Data da cotação da moeda % não informada.', p_codigo_indice;
  end if;
  select v.valor into v_valor
    from korva_fin.indice_valor v
   where v.codigo_indice = p_codigo_indice
     and v.data <= date_trunc('day', p_data)
   order by v.data desc
   limit 1;
  if v_valor is null then
    raise exception 'Não há cotação da moeda % em % ou antes.', p_codigo_indice, to_char(p_data, 'DD/MM/YYYY');
  end if;
  return v_valor;
end $$;

-- A due date moved forward off Saturdays, Sundays and the company's holidays.
create function korva_fin_pkg_financeiro.vencimento_prorrogado(p_codigo_empresa numeric, p_data timestamp)
  returns timestamp(0)
  language plpgsql stable
  as $$
declare
  d timestamp(0);
  n integer := 0;
begin
  if p_data is null then
    return null;
  end if;
  if not exists (select 1 from korva_fis.empresa e where e.codigo_empresa = p_codigo_empresa) then
    raise exception 'Empresa % não cadastrada.', p_codigo_empresa;
  end if;
  d := date_trunc('day', p_data);
  while extract(isodow from d) in (6, 7)
        or exists (select 1 from korva_fis.feriado f
                    where f.codigo_empresa = p_codigo_empresa and f.data = d) loop
    d := d + interval '1 day';
    n := n + 1;
    if n > 366 then
      raise exception 'Não há dia útil no ano seguinte a % para a empresa %.', to_char(p_data, 'DD/MM/YYYY'), p_codigo_empresa;
    end if;
  end loop;
  return d;
end $$;

-- 1 when the account has sub-accounts, 0 for a leaf.
create function korva_fis_pkg_conta_contabil.possui_filhos(p_codigo_conta_contabil numeric) returns numeric
  language sql stable
  as $$
  select case when exists (select 1 from korva_fis.conta_contabil c
                            where c.codigo_conta_contabil_pai = p_codigo_conta_contabil)
              then 1 else 0 end::numeric
$$;
