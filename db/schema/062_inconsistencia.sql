-- Accounting inconsistencies of the purchasing set-up: what would stop a purchase
-- or receipt from being posted to the books. grava_inconsistencia lists them for
-- the session's company (every company when none is set) as rows of
-- korva_fis.inconsistencia_contabilizacao; zera_inconsistencia clears the session's
-- rows.

create schema korva_fis_pkg_inconsistencia_contabil;

create procedure korva_fis_pkg_inconsistencia_contabil.zera_inconsistencia()
  language sql
  as $$ delete from korva_fis.inconsistencia_contabilizacao $$;

create procedure korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia()
  language plpgsql
  as $$
declare
  v_empresa numeric := korva_pkg_korva.get_empresa();
  v_grupo_contas numeric;
begin
  delete from korva_fis.inconsistencia_contabilizacao;
  select coalesce(max(c.utiliza_grupo_contas), 0) into v_grupo_contas from korva.config_korva c;

  -- Groups of materials stocked by the company, with their stock account.
  create temporary table if not exists pg_temp.korva_grupo_empresa (
    codigo_empresa numeric, codigo_familia numeric, codigo_grupo numeric,
    nome varchar, conta numeric) on commit drop;
  delete from pg_temp.korva_grupo_empresa;
  insert into pg_temp.korva_grupo_empresa
  select distinct a.codigo_empresa, g.codigo_familia, g.codigo_grupo, g.nome,
         case when v_grupo_contas = 1 then gc.conta_estoque else g.conta_contabil end
    from korva_mat.estoque e
    join korva_mat.almoxarifado a on a.codigo_almoxarifado = e.codigo_almoxarifado
    join korva_mat.material m     on m.codigo_material = e.codigo_material
    join korva_mat.grupo g        on g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo
    left join korva_mat.grupo_conta_contabil gc
           on gc.codigo_empresa = a.codigo_empresa
          and gc.codigo_familia = g.codigo_familia and gc.codigo_grupo = g.codigo_grupo
   where e.ativo = 1 and g.ativo = 1
     and (v_empresa is null or a.codigo_empresa = v_empresa);

  insert into korva_fis.inconsistencia_contabilizacao (codigo_empresa, chave, especie, documento, descricao_erro)
  select x.codigo_empresa, x.codigo_familia || '/' || x.codigo_grupo, 'GRUPO', x.nome,
         'Grupo de materiais ' || x.codigo_familia || '/' || x.codigo_grupo || ' - ' || x.nome
         || ' sem conta contábil de estoque.'
    from pg_temp.korva_grupo_empresa x
   where x.conta is null;

  insert into korva_fis.inconsistencia_contabilizacao (codigo_empresa, chave, especie, documento, descricao_erro)
  select x.codigo_empresa, x.codigo_familia || '/' || x.codigo_grupo, 'GRUPO', c.conta,
         'A conta contábil ' || c.conta || ' - ' || c.descricao || ' do grupo ' || x.codigo_familia || '/'
         || x.codigo_grupo || ' ' ||
         case when korva_fis_pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 1
                then 'não é analítica (possui contas filhas).'
              else 'está inativa.' end
    from pg_temp.korva_grupo_empresa x
    join korva_fis.conta_contabil c on c.codigo_conta_contabil = x.conta
   where korva_fis_pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 1
      or c.ativa = 0;

  insert into korva_fis.inconsistencia_contabilizacao (codigo_empresa, chave, especie, documento, descricao_erro)
  select x.codigo_empresa, x.codigo_familia || '/' || x.codigo_grupo, 'GRUPO', c.conta,
         'A conta contábil ' || c.conta || ' do grupo ' || x.codigo_familia || '/' || x.codigo_grupo
         || ' pertence à empresa ' || c.codigo_empresa || ', não à empresa ' || x.codigo_empresa || '.'
    from pg_temp.korva_grupo_empresa x
    join korva_fis.conta_contabil c on c.codigo_conta_contabil = x.conta
   where c.codigo_empresa <> x.codigo_empresa
     and not exists (select 1 from korva_fis.empresa e
                      where e.codigo_empresa = x.codigo_empresa
                        and e.codigo_empresa_matriz = c.codigo_empresa);
end $$;
