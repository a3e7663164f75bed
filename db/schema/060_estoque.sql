-- Stock figures from the daily movements of korva_mat.saldo_estoque.

-- Balance of a material in one warehouse at the end of a day.
create function korva_mat.estoque_atual_almoxarifado(p_codigo_material numeric,
                                                      p_codigo_almoxarifado numeric,
                                                      p_data timestamp)
  returns numeric
  language sql stable
  as $$
  select coalesce(sum(s.quantidade_entrada - s.quantidade_saida), 0)
    from korva_mat.saldo_estoque s
   where s.codigo_material = p_codigo_material
     and s.codigo_almoxarifado = p_codigo_almoxarifado
     and s.data_saldo <= date_trunc('day', coalesce(p_data, korva.sysdate()))
$$;

-- Balance of a material in every warehouse of a company (0 or null: every company)
-- at the end of a day.
create function korva_mat.estoque_atual(p_codigo_material numeric,
                                        p_data timestamp,
                                        p_codigo_empresa numeric default 0)
  returns numeric
  language sql stable
  as $$
  select coalesce(sum(s.quantidade_entrada - s.quantidade_saida), 0)
    from korva_mat.saldo_estoque s
    join korva_mat.almoxarifado a on a.codigo_almoxarifado = s.codigo_almoxarifado
   where s.codigo_material = p_codigo_material
     and (coalesce(p_codigo_empresa, 0) = 0 or a.codigo_empresa = p_codigo_empresa)
     and s.data_saldo <= date_trunc('day', coalesce(p_data, korva.sysdate()))
$$;

-- Quantity that left the company's warehouses (0 or null: every company) between two
-- days, both included.
create function korva_mat.saidas(p_codigo_material numeric,
                                 p_data_inicial timestamp,
                                 p_data_final timestamp,
                                 p_codigo_empresa numeric default 0)
  returns numeric
  language sql stable
  as $$
  select coalesce(sum(s.quantidade_saida), 0)
    from korva_mat.saldo_estoque s
    join korva_mat.almoxarifado a on a.codigo_almoxarifado = s.codigo_almoxarifado
   where s.codigo_material = p_codigo_material
     and (coalesce(p_codigo_empresa, 0) = 0 or a.codigo_empresa = p_codigo_empresa)
     and s.data_saldo between date_trunc('day', p_data_inicial) and date_trunc('day', p_data_final)
$$;
