-- Purchasing figures of a material and a request: consumption, pending requests and
-- orders, last purchase price, request notes, order payment text. They read the
-- purchase-order tables, so they are PL/pgSQL (tables resolved when they run).

create schema korva_mat_pkg_solicitacao_compra;
create schema korva_mat_pkg_ordem_compra;

-- Quantity in the material's own unit of a quantity given in p_unidade; a unit
-- without a registered conversion counts as the material's own unit.
create function korva_mat.quantidade_unidade_material(p_codigo_material numeric, p_unidade varchar,
                                                      p_quantidade numeric)
  returns numeric
  language plpgsql stable
  as $$
declare
  v numeric;
begin
  select c.fator_conversao into v
    from korva_mat.conversao_unidade c
    join korva_mat.material m on m.codigo_material = c.codigo_material
   where c.codigo_material = p_codigo_material
     and c.unidade_medida_conversao = p_unidade
     and m.codigo_unidade_medida <> p_unidade;
  return trim_scale(p_quantidade * coalesce(v, 1));
end $$;

-- Average monthly quantity that left the company's warehouses in the three whole
-- months before the month of p_data.
create function korva_mat_pkg_solicitacao_compra.consumo_medio_trimestre(p_codigo_material numeric,
                                                                         p_data timestamp,
                                                                         p_codigo_empresa numeric default 0)
  returns numeric
  language plpgsql stable
  as $$
declare
  v_mes timestamp := date_trunc('month', coalesce(p_data, korva.sysdate()));
begin
  return round(korva_mat.saidas(p_codigo_material, v_mes - interval '3 months',
                                v_mes - interval '1 day', p_codigo_empresa) / 3, 4);
end $$;

-- Quantity of the material still requested and not yet ordered: requests approved or
-- awaiting approval, made up to p_data, not written off, without an order item and
-- in no process that already has purchase orders; in the company and warehouse
-- (0: any), leaving out the request p_ano/p_numero itself.
create function korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(p_codigo_material numeric,
                                                                        p_codigo_almoxarifado numeric,
                                                                        p_codigo_empresa numeric,
                                                                        p_data timestamp,
                                                                        p_ano_solicitacao numeric default 0,
                                                                        p_numero_solicitacao numeric default 0)
  returns numeric
  language plpgsql stable
  as $$
declare
  v numeric;
begin
  select sum(korva_mat.quantidade_unidade_material(s.codigo_material, s.codigo_unidade_medida, s.quantidade))
    into v
    from korva_mat.solicitacao_compra s
   where s.codigo_material = p_codigo_material
     and (coalesce(p_codigo_empresa, 0) = 0 or s.codigo_empresa = p_codigo_empresa)
     and (coalesce(p_codigo_almoxarifado, 0) = 0 or s.codigo_almoxarifado = p_codigo_almoxarifado)
     and s.aprovado in ('S', 'P')
     and s.id_item_compra is null
     and s.data_baixa is null
     and date_trunc('day', s.data) <= date_trunc('day', coalesce(p_data, korva.sysdate()))
     and not (s.ano_solicitacao = coalesce(p_ano_solicitacao, 0)
              and s.numero_solicitacao = coalesce(p_numero_solicitacao, 0))
     and not exists (select 1 from korva_mat.ordem_compra o
                      where o.ano_processo = s.ano_processo
                        and o.numero_processo = s.numero_processo);
  return coalesce(v, 0);
end $$;

-- Unit price (in the material's own unit) of the latest receipt of the material in
-- the company (0: any) on or before p_data; null when it was never received.
create function korva_mat_pkg_solicitacao_compra.valor_ultima_compra(p_codigo_material numeric,
                                                                     p_data timestamp,
                                                                     p_codigo_empresa numeric default 0)
  returns numeric
  language plpgsql stable
  as $$
declare
  v numeric;
begin
  select round(i.valor_total / i.quantidade_conversao, 6) into v
    from korva_mat.item_entrada i
    join korva_mat.nota_entrada n on n.sequencial_nota_entrada = i.sequencial_nota_entrada
   where i.codigo_material = p_codigo_material
     and (coalesce(p_codigo_empresa, 0) = 0 or n.codigo_empresa = p_codigo_empresa)
     and date_trunc('day', n.data_entrada) <= date_trunc('day', coalesce(p_data, korva.sysdate()))
   order by n.data_entrada desc, n.sequencial_nota_entrada desc, i.sequencial_item_entrada desc
   limit 1;
  return v;
end $$;

-- The notes of the process's requests for the material, in request order, each once.
create function korva_mat_pkg_solicitacao_compra.observacao(p_ano_processo numeric,
                                                            p_numero_processo numeric,
                                                            p_codigo_material numeric)
  returns varchar
  language plpgsql stable
  as $$
declare
  v text;
begin
  select string_agg(x.obs, ' / ' order by x.primeira) into v
    from (select trim(s.observacao) as obs,
                 min(s.ano_solicitacao * 10000000000 + s.numero_solicitacao) as primeira
            from korva_mat.solicitacao_compra s
           where s.ano_processo = p_ano_processo
             and s.numero_processo = p_numero_processo
             and s.codigo_material = p_codigo_material
             and trim(coalesce(s.observacao, '')) <> ''
           group by trim(s.observacao)) x;
  return v;
end $$;

-- Quantity of the material ordered and not yet received (in the material's own unit):
-- items of orders of the company (0: any) that are not rejected nor written off.
create function korva_mat_pkg_ordem_compra.quantidade_pendente(p_codigo_material numeric,
                                                               p_codigo_empresa numeric default 0)
  returns numeric
  language plpgsql stable
  as $$
declare
  v numeric;
begin
  select sum(korva_mat.quantidade_unidade_material(i.codigo_material, i.codigo_unidade_medida,
                                                   i.quantidade - i.quantidade_recebida))
    into v
    from korva_mat.item_compra i
    join korva_mat.ordem_compra o on o.ano_ordem_compra = i.ano_ordem_compra
                                 and o.numero_ordem_compra = i.numero_ordem_compra
   where i.codigo_material = p_codigo_material
     and (coalesce(p_codigo_empresa, 0) = 0 or o.codigo_empresa = p_codigo_empresa)
     and i.aprovado = 1
     and i.quantidade_recebida < i.quantidade
     and coalesce(o.aprovado, 'S') <> 'N'
     and o.data_baixa is null;
  return coalesce(v, 0);
end $$;

-- The installments of a purchase order as one text: payment form, due date and
-- amount of each, in due-date order; null when the order has none.
create function korva_mat.f_condicao_pagamento(p_ano_ordem_compra numeric, p_numero_ordem_compra numeric)
  returns varchar
  language plpgsql stable
  as $$
declare
  v text;
begin
  select string_agg(coalesce(f.descricao, 'Forma ' || p.codigo_forma_pagamento) || ' '
                    || to_char(p.data_vencimento, 'DD/MM/YYYY') || ' '
                    || trim(to_char(p.valor_parcela, 'FM999G999G999G990D00')),
                    '; ' order by p.data_vencimento, p.codigo_forma_pagamento)
    into v
    from korva_mat.pagamento_compra p
    left join korva_mat.forma_pagamento f on f.codigo_forma_pagamento = p.codigo_forma_pagamento
   where p.ano_ordem_compra = p_ano_ordem_compra
     and p.numero_ordem_compra = p_numero_ordem_compra;
  return v;
end $$;
