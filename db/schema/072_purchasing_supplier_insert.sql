-- A supplier joining a quotation: its row of cotacao_compra_fornecedor with the
-- conditions of its newest proposal still valid (or the defaults), the conditions of
-- its valid supply contract for the material taking precedence, and the payment forms
-- of that proposal copied to the new row. The material rows are created afterwards by
-- korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(..., 'F', key).
-- Suppliers joining one quotation at once are taken one after the other (the quotation
-- row is locked against other additions, not against quoted values): a position that
-- another supplier took meanwhile makes the new one join at the next free position.

create procedure korva_mat_pkg_cotacao_compra_fornecedor.insere_fornecedor(
    p_id_cotacao_compra_fornecedor numeric,
    p_id_cotacao_compra            numeric,
    p_codigo_fornecedor            numeric,
    p_ordem                        numeric,
    p_codigo_material              numeric,
    p_codigo_empresa               numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_hoje      timestamp(0) := date_trunc('day', korva.sysdate());
  -- defaults when the supplier has no valid proposal
  v_proposta  numeric;
  v_moeda     numeric := 1;
  v_desconto  numeric := 0;
  v_tipo_desc varchar := 'P';
  v_frete     varchar := 'C';
  v_vl_frete  numeric := 0;
  v_prazo     numeric := 0;
  v_local     numeric;
  v_condicao  numeric;
  v_validade  timestamp(0);
  v_contrato  record;
  v_ordem     numeric := p_ordem;
begin
  if p_id_cotacao_compra_fornecedor is null or p_id_cotacao_compra is null
     or p_codigo_fornecedor is null or p_ordem is null then
    raise exception 'Participante da cotação incompleto: chave, cotação, fornecedor e ordem são obrigatórios.';
  end if;
  perform 1 from korva_mat.cotacao_compra c where c.id_cotacao_compra = p_id_cotacao_compra for no key update;
  if exists (select 1 from korva_mat.cotacao_compra_fornecedor f
              where f.id_cotacao_compra = p_id_cotacao_compra and f.ordem = v_ordem
                and f.codigo_fornecedor <> p_codigo_fornecedor) then
    select coalesce(max(f.ordem), 0) + 1 into v_ordem
      from korva_mat.cotacao_compra_fornecedor f where f.id_cotacao_compra = p_id_cotacao_compra;
  end if;

  -- a. the supplier's newest proposal still valid, in any quotation
  select f.id_cotacao_compra_fornecedor, f.codigo_moeda, coalesce(f.desconto, 0),
         coalesce(f.tipo_desconto, 'P'), coalesce(f.tipo_frete, 'C'), coalesce(f.valor_frete, 0),
         coalesce(f.prazo_entrega, 0), f.sequencial_local_entrega, f.id_condicao_pagamento_compra,
         f.data_validade
    into v_proposta, v_moeda, v_desconto, v_tipo_desc, v_frete, v_vl_frete, v_prazo, v_local,
         v_condicao, v_validade
    from korva_mat.cotacao_compra_fornecedor f
   where f.codigo_fornecedor = p_codigo_fornecedor
     and f.data_validade >= v_hoje
   order by f.data_validade desc, f.id_cotacao_compra_fornecedor desc
   limit 1;
  if not found then
    v_proposta := null;
    v_moeda := 1;
    v_desconto := 0;
    v_tipo_desc := 'P';
    v_frete := 'C';
    v_vl_frete := 0;
    v_prazo := 0;
    v_local := null;
    v_condicao := null;
    v_validade := null;
  end if;

  -- b. the valid contract item for the material and company that expires first
  select c.tipo_frete, c.prazo_entrega, c.id_condicao_pagamento_compra, c.sequencial_local_entrega,
         c.data_validade, i.id_contrato_fornecedor_item, i.valor_unitario, i.valor_imposto,
         i.prazo_entrega as prazo_item
    into v_contrato
    from korva_mat.contrato_fornecedor c
    join korva_mat.contrato_fornecedor_item i on i.id_contrato_fornecedor = c.id_contrato_fornecedor
   where c.codigo_fornecedor = p_codigo_fornecedor
     and i.codigo_material = p_codigo_material
     and c.codigo_empresa = p_codigo_empresa
     and c.data_validade >= v_hoje
   order by c.data_validade, i.id_contrato_fornecedor_item
   limit 1;
  if found then
    v_frete := v_contrato.tipo_frete;
    v_prazo := v_contrato.prazo_entrega;
    v_condicao := v_contrato.id_condicao_pagamento_compra;
    v_local := v_contrato.sequencial_local_entrega;
    v_validade := v_contrato.data_validade;
    -- rows of the new supplier that exist already take the contract's price
    update korva_mat.cotacao_compra_material m
       set valor_unitario = v_contrato.valor_unitario,
           valor_total = coalesce(m.quantidade, 0) * v_contrato.valor_unitario,
           valor_imposto = v_contrato.valor_imposto,
           prazo_entrega = coalesce(v_contrato.prazo_item, v_contrato.prazo_entrega),
           id_contrato_fornecedor_item = v_contrato.id_contrato_fornecedor_item
     where m.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
       and m.codigo_material = p_codigo_material;
  end if;

  -- c. the supplier's row, once per quotation
  insert into korva_mat.cotacao_compra_fornecedor
         (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, codigo_moeda, ordem,
          desconto, tipo_desconto, tipo_frete, valor_frete, prazo_entrega, sequencial_local_entrega,
          id_condicao_pagamento_compra, data_validade)
  values (p_id_cotacao_compra_fornecedor, p_id_cotacao_compra, p_codigo_fornecedor, v_moeda, v_ordem,
          v_desconto, v_tipo_desc, v_frete, v_vl_frete, v_prazo, v_local, v_condicao, v_validade)
  on conflict (id_cotacao_compra, codigo_fornecedor) do nothing;
  if not found then
    return;
  end if;

  -- d. the payment forms of the proposal found in a.
  if v_proposta is not null then
    insert into korva_mat.cotacao_compra_forma_pagar
           (id_cotacao_compra_forma_pagar, id_cotacao_compra_fornecedor, codigo_forma_pagamento,
            percentual_pagamento, data_vencimento)
    select nextval('korva_mat.sq_cotacao_compra_forma_pagar'), p_id_cotacao_compra_fornecedor,
           fp.codigo_forma_pagamento, fp.percentual_pagamento, fp.data_vencimento
      from korva_mat.cotacao_compra_forma_pagar fp
     where fp.id_cotacao_compra_fornecedor = v_proposta
     order by fp.id_cotacao_compra_forma_pagar;
  end if;
end $$;

revoke execute on procedure korva_mat_pkg_cotacao_compra_fornecedor.insere_fornecedor(
    numeric, numeric, numeric, numeric, numeric, numeric) from public;
do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_user') then
    create role korva_user nologin;
  end if;
end $$;
grant usage on schema korva_mat_pkg_cotacao_compra_fornecedor to korva_user;
grant execute on procedure korva_mat_pkg_cotacao_compra_fornecedor.insere_fornecedor(
    numeric, numeric, numeric, numeric, numeric, numeric) to korva_user;
