-- Demo data, part 3: purchase requests and purchase processes.
--
-- Processes are built the way the program builds them: the process row and its
-- quotation, approved requests joined to the process, suppliers added at positions
-- 1..N with their material rows from gera_cotacao_material, prices typed and each
-- supplier's quotation closed, winners from apurar_vencedor, orders from
-- gerar_ordem_compra, released with liberar_ordem_compra and decided with
-- aprovar_ordem_compra. What happens outside the purchasing module (sending, receipt
-- of goods, write-off) is written directly, as the other modules would. Afterwards the
-- dates are moved back to when each step would have happened and the user columns
-- name the demo buyer and manager instead of the installing user.
--
-- The helpers live in pg_temp and disappear with the installing session.

-- Reference prices in each material's own unit (R$).
create temporary table demo_preco (codigo_material numeric primary key, preco numeric not null);
insert into demo_preco values
  (1001, 2.45), (1002, 3.10), (1003, 3.25), (1004, 4.20), (1005, 7.80), (1006, 11.90), (1007, 38.50),
  (1008, 1.35), (2001, 29.50), (2002, 0.42), (2003, 3.85), (2004, 7.90), (3001, 38.00), (3002, 27.50),
  (3003, 189.00), (3004, 3.20), (3005, 96.00), (3006, 42.00), (3007, 58.00), (4001, 27.90), (4002, 1.20),
  (4003, 320.00), (4004, 9.80), (4005, 8.50), (4006, 18.90), (4007, 0.65), (5001, 0.55), (5002, 0.12),
  (5003, 64.00), (5004, 0.85), (5005, 12.50);

-- One purchase request, dated p_dias days before today (at 08:30), approved the next
-- working morning when p_aprovado is 'S' or 'N'.
create function pg_temp.demo_solicitacao(
    p_empresa numeric, p_dias int, p_material numeric, p_unidade varchar, p_quantidade numeric,
    p_funcionario numeric, p_aprovado varchar, p_observacao varchar,
    p_ano_processo numeric default null, p_numero_processo numeric default null,
    p_prioridade numeric default 0, p_ordem_servico numeric default null)
  returns numeric
  language plpgsql
  as $$
declare
  v_data  timestamp(0) := least(date_trunc('day', korva.sysdate()) - make_interval(days => p_dias)
                                 + interval '8 hours 30 minutes', korva.sysdate());
  v_num   numeric := nextval('korva_mat.sq_solicitacao_compra');
  v_mat   korva_mat.material;
  v_func  korva_rh.funcionario;
  v_emp   numeric;
  v_almox numeric;
begin
  select * into v_mat from korva_mat.material where codigo_material = p_material;
  select * into v_func from korva_rh.funcionario where codigo_funcionario = p_funcionario;
  select e.codigo_empenho into v_emp from korva_mat.grupo_objeto_empenho e
   where e.codigo_familia = v_mat.codigo_familia and e.codigo_grupo = v_mat.codigo_grupo limit 1;
  v_almox := case when p_empresa = 1 then v_mat.codigo_almoxarifado
                  else (select min(a.codigo_almoxarifado) from korva_mat.almoxarifado a
                         where a.codigo_empresa = p_empresa and a.ativo = 1) end;
  insert into korva_mat.solicitacao_compra
         (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material, codigo_unidade_medida,
          quantidade, previsao_entrega, tipo, forma, aprovado, data_aprovacao, autorizante, codigo_usuario,
          codigo_funcionario, prioridade, observacao, uso_interno, codigo_almoxarifado, codigo_objeto_custo,
          codigo_objeto_custo_orcamento, codigo_empenho, sequencial_ordem_servico, ano_processo, numero_processo)
  values (extract(year from v_data), v_num, p_empresa, v_data, p_material, p_unidade,
          p_quantidade, date_trunc('day', v_data) + make_interval(days => (v_mat.lead_time + 10)::int),
          case when v_mat.aplicacao_direta = 1 or p_ordem_servico is not null then 2 else 1 end, 1,
          p_aprovado,
          case when p_aprovado in ('S', 'N')
               then least(v_data + interval '1 day 1 hour', korva.sysdate()) end,
          case when p_aprovado in ('S', 'N') then 'GERENTE_COMPRAS' end,
          'COMPRADOR', p_funcionario, p_prioridade, p_observacao,
          case when p_ordem_servico is not null then 'Aplicação na OS ' || p_ordem_servico end,
          v_almox, v_func.codigo_objeto_custo, v_func.codigo_objeto_custo, v_emp, p_ordem_servico,
          p_ano_processo, p_numero_processo);
  return v_num;
end $$;

-- How many of a material's own unit one of the given unit holds.
create function pg_temp.demo_fator(p_material numeric, p_unidade varchar)
  returns numeric
  language sql stable
  as $$
    select coalesce((select c.fator_conversao from korva_mat.conversao_unidade c
                      where c.codigo_material = p_material and c.unidade_medida_conversao = p_unidade), 1)
  $$;

-- A supplier's unit price of a material in a quotation unit and currency on a date:
-- the reference price within +/-5 % (a fixed spread per supplier and material).
create function pg_temp.demo_preco_unitario(
    p_fornecedor numeric, p_material numeric, p_unidade varchar, p_moeda numeric, p_data timestamp)
  returns numeric
  language sql stable
  as $$
    select case when x.v < 10 then round(x.v, 4) else round(x.v, 2) end
      from (select p.preco
                   * pg_temp.demo_fator(p_material, p_unidade)
                   * (1 + ((p_fornecedor::int * 7 + p_material::int * 13) % 11 - 5) / 100.0)
                   / korva_fin.valor_indice(p_moeda, p_data) as v
              from demo_preco p where p.codigo_material = p_material) x
  $$;

-- One purchase process brought to a stage:
--   vazio      requests only, no supplier yet           (status 1, "0/0")
--   convite    suppliers invited, nothing typed         (status 1)
--   digitacao  prices typed, the first supplier closed  (status 1)
--   apurada    every supplier closed, winners computed  (status 1)
--   liberada   orders generated and released            (status 2)
--   aprovada   orders approved                          (status 3)
--   reprovada  orders rejected                          (status 4)
--   enviada    orders sent, delivery still ahead        (status 5)
--   atrasada   orders sent, delivery date passed        (status 6)
--   parcial    part of the goods received               (status 7)
--   integral   every item received                      (status 8)
--   baixada    part received, the rest written off      (status 9)
-- Arrays: materials with the requested unit and quantity; suppliers with currency,
-- payment condition and delivery term in days. Returns the process number.
create function pg_temp.demo_processo(
    p_dias int, p_descricao varchar, p_etapa varchar,
    p_materiais numeric[], p_unidades varchar[], p_quantidades numeric[],
    p_fornecedores numeric[], p_moedas numeric[], p_condicoes numeric[], p_prazos numeric[],
    p_empresa numeric default 1, p_local numeric default 1, p_requisitante numeric default 2,
    p_ordem_servico numeric default null)
  returns numeric
  language plpgsql
  as $$
declare
  v_etapas   varchar[] := array['vazio', 'convite', 'digitacao', 'apurada', 'liberada', 'aprovada', 'reprovada',
                                'enviada', 'atrasada', 'parcial', 'integral', 'baixada'];
  v_fase     int := array_position(v_etapas, p_etapa);
  v_hoje     timestamp(0) := date_trunc('day', korva.sysdate());
  v_abertura timestamp(0) := date_trunc('day', korva.sysdate()) - make_interval(days => p_dias);
  v_emissao  timestamp(0) := v_abertura + make_interval(days => least(3, p_dias));
  v_ano      numeric := extract(year from v_abertura);
  v_num      numeric := nextval('korva_mat.sq_numero_processo_compra');
  v_cot      numeric := nextval('korva_mat.sq_cotacao_compra');
  v_n        int := coalesce(array_length(p_fornecedores, 1), 0);
  v_idf      numeric;
  v_entrega  timestamp(0);
  v_nota     numeric;
  v_primeiro numeric;
  v_itens    int;
  r_oc       record;
begin
  if v_fase is null then
    raise exception 'demo: etapa desconhecida %', p_etapa;
  end if;

  insert into korva_mat.processo_compra
         (ano_processo, numero_processo, data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,
          sequencial_local_entrega, redespacho)
  values (v_ano, v_num, v_abertura, p_descricao, 'D', 'COMPRADOR', p_empresa, p_local, 0);
  insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo, data_cotacao)
  values (v_cot, v_ano, v_num, least(v_abertura + interval '9 hours', korva.sysdate()));

  for i in 1 .. array_length(p_materiais, 1) loop
    perform pg_temp.demo_solicitacao(p_empresa, p_dias + 1 + i % 3, p_materiais[i], p_unidades[i],
                                     p_quantidades[i], p_requisitante, 'S', null, v_ano, v_num,
                                     0, p_ordem_servico);
  end loop;
  if v_fase = 1 then
    return v_num;
  end if;

  -- Participants, their material rows, typed prices and closing.
  for i in 1 .. v_n loop
    v_idf := nextval('korva_mat.sq_cotacao_compra_fornecedor');
    insert into korva_mat.cotacao_compra_fornecedor
           (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda, tipo_frete,
            valor_frete, prazo_entrega, id_condicao_pagamento_compra, sequencial_local_entrega, formato_envio,
            enviou_proposta, nome_vendedor, fone_vendedor, e_mail_vendedor, data_validade)
    select v_idf, v_cot, f.codigo_fornecedor, i, p_moedas[i], case when p_moedas[i] = 1 then 'C' else 'F' end,
           0, p_prazos[i], p_condicoes[i], p_local,
           case f.forma_envio_cotacao when 'I' then 'I' when 'W' then 'W' else 'E' end,
           1, f.nome_vendedor, f.fone_vendedor, f.e_mail, v_abertura + interval '15 days'
      from korva_mat.fornecedor f where f.codigo_fornecedor = p_fornecedores[i];
    call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(v_cot, 'F', v_idf);

    if v_fase >= 4 or (v_fase = 3 and i < v_n) then
      update korva_mat.cotacao_compra_material m
         set valor_unitario = x.preco,
             tipo_imposto = 'P',
             valor_imposto = x.ipi,
             valor_total = korva_mat_pkg_cotacao_compra_material.valor_total_item(
                             m.quantidade_compra, x.preco, 'P', x.ipi, m.percentual_icms, m.valor_icms_st,
                             m.valor_desconto, m.valor_acrescimo)
        from (select mm.id_cotacao_compra_material,
                     pg_temp.demo_preco_unitario(p_fornecedores[i], mm.codigo_material, mm.codigo_unidade_medida,
                                                 p_moedas[i], v_abertura) as preco,
                     mt.ipi_entrada as ipi
                from korva_mat.cotacao_compra_material mm
                join korva_mat.material mt on mt.codigo_material = mm.codigo_material
               where mm.id_cotacao_compra_fornecedor = v_idf
                 and mm.id_contrato_fornecedor_item is null) x
       where m.id_cotacao_compra_material = x.id_cotacao_compra_material;
      -- a supplier with prices shows its total, closed or not
      update korva_mat.cotacao_compra_fornecedor f
         set valor_total = (select round(sum(m.valor_total), 2) from korva_mat.cotacao_compra_material m
                             where m.id_cotacao_compra_fornecedor = v_idf)
       where f.id_cotacao_compra_fornecedor = v_idf;
    end if;
    if v_fase >= 4 or (v_fase = 3 and i = 1) then
      update korva_mat.cotacao_compra_fornecedor f
         set valor_total = (select round(sum(m.valor_total), 2) from korva_mat.cotacao_compra_material m
                             where m.id_cotacao_compra_fornecedor = v_idf),
             encerrada = 1,
             observacao_fornecedor = case i % 3 when 1 then 'Preços válidos por 15 dias. Frete incluso.'
                                                when 2 then 'Entrega parcelada conforme programação do cliente.'
                                                else null end
       where f.id_cotacao_compra_fornecedor = v_idf;
    end if;
  end loop;
  if v_fase <= 3 then
    return v_num;
  end if;

  call korva_mat_pkg_cotacao_compra.apurar_vencedor(v_cot, v_abertura, 'S');
  if v_fase = 4 then
    return v_num;
  end if;

  -- Closing the purchase: orders dated when the buyer closed it, installments rebuilt
  -- for that date, released for approval.
  call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(v_ano, v_num);
  update korva_mat.ordem_compra o set data_emissao = v_emissao
   where o.ano_processo = v_ano and o.numero_processo = v_num;
  call korva_mat_pkg_cotacao_compra.alterar_ordem_compra(v_ano, v_num);
  call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(v_ano, v_num);
  update korva_mat.processo_compra p set data_encerramento = least(v_emissao + interval '10 hours', korva.sysdate())
   where p.ano_processo = v_ano and p.numero_processo = v_num;
  update korva_mat.ordem_compra o set data_liberacao = least(v_emissao + interval '10 hours 5 minutes', korva.sysdate())
   where o.ano_processo = v_ano and o.numero_processo = v_num;
  if v_fase = 5 then
    return v_num;
  end if;

  -- The manager's decision, the next day.
  for r_oc in select x.ano_ordem_compra, x.numero_ordem_compra from korva_mat.ordem_compra x
            where x.ano_processo = v_ano and x.numero_processo = v_num order by x.numero_ordem_compra loop
    call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(
      r_oc.ano_ordem_compra, r_oc.numero_ordem_compra, case when v_fase = 7 then 'N' else 'S' end,
      case when v_fase = 7 then 'Reprovada: valor acima do orçamento da manutenção. Renegociar preço e prazo.'
           else 'Aprovada conforme orçamento do centro de custo.' end);
  end loop;
  update korva_mat.ordem_compra o set data_aprovacao = least(v_emissao + interval '1 day 15 hours', korva.sysdate())
   where o.ano_processo = v_ano and o.numero_processo = v_num;
  update korva_mat.aprovacao_ordem_compra a set data_aprovacao = least(v_emissao + interval '1 day 15 hours', korva.sysdate())
    from korva_mat.ordem_compra o
   where o.ano_ordem_compra = a.ano_ordem_compra and o.numero_ordem_compra = a.numero_ordem_compra
     and o.ano_processo = v_ano and o.numero_processo = v_num;
  if v_fase in (6, 7) then
    return v_num;
  end if;

  -- Sent to the supplier.
  update korva_mat.ordem_compra o set enviada = 1, data_envio = least(v_emissao + interval '1 day 16 hours', korva.sysdate())
   where o.ano_processo = v_ano and o.numero_processo = v_num;
  if v_fase in (8, 9) then
    return v_num;
  end if;

  -- Receipt: an incoming invoice per order, the received quantities on the order's
  -- items, the delivery row and the stock entry.
  for r_oc in select x.* from korva_mat.ordem_compra x
            where x.ano_processo = v_ano and x.numero_processo = v_num order by x.numero_ordem_compra loop
    v_entrega := greatest(least(r_oc.previsao_entrega - interval '1 day', v_hoje - interval '1 day'),
                          date_trunc('day', r_oc.data_envio) + interval '1 day') + interval '10 hours';
    select min(i.codigo_material), count(*) into v_primeiro, v_itens from korva_mat.item_compra i
     where i.ano_ordem_compra = r_oc.ano_ordem_compra and i.numero_ordem_compra = r_oc.numero_ordem_compra;
    update korva_mat.item_compra i
       set quantidade_recebida = case when v_fase = 11 then i.quantidade
                                      when v_fase = 12 and v_itens = 1 then 0
                                      when i.codigo_material <> v_primeiro then 0
                                      when v_fase = 10 then round(i.quantidade * 0.6)
                                      else i.quantidade end
     where i.ano_ordem_compra = r_oc.ano_ordem_compra and i.numero_ordem_compra = r_oc.numero_ordem_compra;

    -- An order written off without any delivery has no invoice.
    if exists (select 1 from korva_mat.item_compra i
                where i.ano_ordem_compra = r_oc.ano_ordem_compra and i.numero_ordem_compra = r_oc.numero_ordem_compra
                  and i.quantidade_recebida > 0) then
      insert into korva_mat.nota_entrada (codigo_empresa, codigo_fornecedor, nota_entrada, data_emissao, data_entrada,
                                          codigo_indice)
      values (r_oc.codigo_empresa, r_oc.codigo_fornecedor, lpad((41000 + r_oc.numero_ordem_compra * 37)::text, 9, '0'),
              date_trunc('day', v_entrega) - interval '1 day', v_entrega, r_oc.codigo_indice)
      returning sequencial_nota_entrada into v_nota;
      insert into korva_mat.item_entrada (sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
                                          codigo_unidade_medida, quantidade, quantidade_conversao, valor_unitario,
                                          valor_total, ano_ordem_compra, numero_ordem_compra, id_item_compra)
      select v_nota, i.codigo_material,
             case when r_oc.codigo_empresa = 1 then mt.codigo_almoxarifado
                  else (select min(a.codigo_almoxarifado) from korva_mat.almoxarifado a
                         where a.codigo_empresa = r_oc.codigo_empresa and a.ativo = 1) end,
             i.codigo_unidade_medida, i.quantidade_recebida,
             i.quantidade_recebida * pg_temp.demo_fator(i.codigo_material, i.codigo_unidade_medida),
             i.valor_unitario, round(i.quantidade_recebida * i.valor_unitario, 2),
             i.ano_ordem_compra, i.numero_ordem_compra, i.id_item_compra
        from korva_mat.item_compra i
        join korva_mat.material mt on mt.codigo_material = i.codigo_material
       where i.ano_ordem_compra = r_oc.ano_ordem_compra and i.numero_ordem_compra = r_oc.numero_ordem_compra
         and i.quantidade_recebida > 0;
      insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra, sequencial_nota_entrada,
                                                   data_entrega, usuario)
      values (r_oc.ano_ordem_compra, r_oc.numero_ordem_compra, v_nota, v_entrega, 'COMPRADOR');
      insert into korva_mat.saldo_estoque (codigo_almoxarifado, codigo_material, data_saldo, quantidade_entrada)
      select e.codigo_almoxarifado, e.codigo_material, date_trunc('day', v_entrega), sum(e.quantidade_conversao)
        from korva_mat.item_entrada e
       where e.sequencial_nota_entrada = v_nota and e.codigo_almoxarifado is not null
       group by e.codigo_almoxarifado, e.codigo_material
      on conflict (codigo_material, codigo_almoxarifado, data_saldo)
        do update set quantidade_entrada = korva_mat.saldo_estoque.quantidade_entrada + excluded.quantidade_entrada;
    end if;

    if v_fase = 12 then
      update korva_mat.ordem_compra x
         set data_baixa = least(v_entrega + interval '3 days', korva.sysdate()), usuario_baixa = 'GERENTE_COMPRAS'
       where x.ano_ordem_compra = r_oc.ano_ordem_compra and x.numero_ordem_compra = r_oc.numero_ordem_compra;
    end if;
  end loop;
  return v_num;
end $$;

--------------------------------------------------------------------------------------
-- Requests awaiting a purchase process (approved, not yet in a process), and some
-- that are awaiting approval, rejected or written off.
--------------------------------------------------------------------------------------
do $$
begin
  perform pg_temp.demo_solicitacao(1, 2, 1001, 'KG', 15000, 2, 'S', 'Reposição do estoque de farinha para a linha de massas.');
  perform pg_temp.demo_solicitacao(1, 4, 1003, 'SC', 100, 2, 'S', null);
  perform pg_temp.demo_solicitacao(1, 3, 1005, 'CX', 80, 2, 'S', 'Programação de produção de janeiro.');
  perform pg_temp.demo_solicitacao(1, 1, 2003, 'FD', 100, 2, 'S', null);
  perform pg_temp.demo_solicitacao(1, 5, 3001, 'UN', 6, 3, 'S', 'Troca dos rolamentos do misturador.', null, null, 1, 7001);
  perform pg_temp.demo_solicitacao(1, 5, 3006, 'BD', 2, 3, 'S', null, null, null, 0, 7001);
  perform pg_temp.demo_solicitacao(1, 7, 4001, 'CX', 6, 1, 'S', null);
  perform pg_temp.demo_solicitacao(1, 6, 4003, 'UN', 4, 1, 'S', 'Toner para as impressoras do administrativo.');
  perform pg_temp.demo_solicitacao(1, 8, 5003, 'PAR', 12, 2, 'S', 'Numeração: 6 pares nº 40, 4 pares nº 42, 2 pares nº 44.', null, null, 1);
  perform pg_temp.demo_solicitacao(1, 9, 5005, 'UN', 30, 2, 'S', null);
  perform pg_temp.demo_solicitacao(1, 12, 2002, 'PCT', 50, 2, 'S', null);
  perform pg_temp.demo_solicitacao(1, 15, 1007, 'CX', 10, 2, 'S', null);
  perform pg_temp.demo_solicitacao(1, 1, 4002, 'CX', 4, 1, 'P', null);
  perform pg_temp.demo_solicitacao(1, 0, 5002, 'PCT', 40, 2, 'P', 'Aguardando aprovação do gerente da produção.');
  perform pg_temp.demo_solicitacao(1, 10, 4006, 'FD', 40, 1, 'N', 'Quantidade acima do consumo mensal.');
  perform pg_temp.demo_solicitacao(2, 3, 1001, 'SC', 60, 5, 'S', null);
  perform pg_temp.demo_solicitacao(2, 4, 4004, 'GL', 10, 5, 'S', null);
  perform pg_temp.demo_solicitacao(2, 6, 5001, 'CX', 4, 5, 'S', null);
  perform pg_temp.demo_solicitacao(3, 2, 4001, 'CX', 3, 1, 'S', null);
end $$;
-- Written off before it was bought.
do $$
declare
  v numeric := pg_temp.demo_solicitacao(1, 20, 4007, 'PCT', 30, 1, 'S', 'Substituído por saco de 60 litros.');
begin
  update korva_mat.solicitacao_compra s
     set data_baixa = date_trunc('day', korva.sysdate()) - interval '2 days', usuario_baixa = 'COMPRADOR'
   where s.numero_solicitacao = v;
end $$;

--------------------------------------------------------------------------------------
-- Purchase processes of the last 30 days (company 1), one or more in each status,
-- a few older ones and some of the other companies.
--------------------------------------------------------------------------------------
do $$
declare
  v_apurada numeric;
  v_atrasada numeric;
  v_cot numeric;
  v_forn numeric;
begin
  perform pg_temp.demo_processo(0, 'Reposição de material de escritório', 'vazio',
    array[4001, 4002], array['CX', 'CX'], array[5, 3],
    null, null, null, null, 1, 1, 1);
  -- Company 1 follows the BRC rules: a process holds either tracked materials only (and
  -- suppliers homologated for their types) or untracked ones only.
  perform pg_temp.demo_processo(1, 'Produtos químicos de limpeza - sanitização mensal', 'convite',
    array[4004, 4005], array['GL', 'GL'], array[12, 20],
    array[111], array[1], array[2], array[5], 1, 1, 1);
  perform pg_temp.demo_processo(2, 'EPI para a linha de biscoitos', 'digitacao',
    array[5001, 5002, 5004], array['CX', 'PCT', 'CX'], array[20, 30, 5],
    array[112, 111, 110], array[1, 1, 1], array[2, 2, 5], array[7, 10, 5]);
  v_apurada := pg_temp.demo_processo(4, 'Rolamentos e correias - parada programada', 'apurada',
    array[3001, 3002], array['UN', 'UN'], array[12, 8],
    array[107, 109], array[1, 1], array[3, 2], array[5, 8], 1, 1, 3, 7001);
  perform pg_temp.demo_processo(6, 'Farinha de trigo e fubá - produção de janeiro', 'liberada',
    array[1001, 1002], array['KG', 'KG'], array[30000, 5000],
    array[101, 102, 114], array[1, 1, 2], array[2, 4, 1], array[5, 7, 30]);
  perform pg_temp.demo_processo(9, 'Açúcar cristal e refinado', 'aprovada',
    array[1003, 1004], array['KG', 'FD'], array[20000, 300],
    array[103, 102], array[1, 1], array[3, 2], array[7, 10]);
  perform pg_temp.demo_processo(12, 'Materiais elétricos - revisão do forno túnel', 'reprovada',
    array[3003, 3004, 3005], array['UN', 'RL', 'UN'], array[4, 3, 4],
    array[108, 115], array[1, 1], array[5, 1], array[10, 3], 1, 1, 3, 7002);
  perform pg_temp.demo_processo(10, 'Embalagens plásticas - linha de massas', 'enviada',
    array[2001, 2002], array['RL', 'PCT'], array[40, 100],
    array[105, 106], array[1, 1], array[5, 3], array[20, 15]);
  v_atrasada := pg_temp.demo_processo(25, 'Óleo de soja e gordura vegetal', 'atrasada',
    array[1005, 1006], array['CX', 'CX'], array[200, 100],
    array[104, 102, 114], array[1, 1, 2], array[3, 2, 1], array[10, 7, 30]);
  perform pg_temp.demo_processo(20, 'Caixas de papelão e fita adesiva', 'parcial',
    array[2003, 2004], array['FD', 'CX'], array[200, 10],
    array[106, 110], array[1, 1], array[3, 2], array[5, 4]);
  perform pg_temp.demo_processo(28, 'Lubrificantes grau alimentício', 'integral',
    array[3006, 3007], array['BD', 'BD'], array[5, 10],
    array[109, 107], array[1, 1], array[4, 3], array[7, 10], 1, 1, 3);
  perform pg_temp.demo_processo(27, 'Fermento biológico e sal refinado', 'baixada',
    array[1007, 1008], array['CX', 'FD'], array[30, 50],
    array[102, 103], array[1, 1], array[2, 3], array[6, 6]);
  perform pg_temp.demo_processo(16, 'Toner e papel para o administrativo', 'aprovada',
    array[4003, 4001], array['UN', 'CX'], array[6, 10],
    array[110, 108], array[1, 1], array[1, 2], array[3, 5], 1, 1, 1);
  perform pg_temp.demo_processo(14, 'Luvas nitrílicas e toucas - reposição', 'integral',
    array[5001, 5002], array['CX', 'PCT'], array[40, 60],
    array[112, 111], array[1, 1], array[3, 2], array[5, 6]);

  -- Older processes, outside the list's default period.
  perform pg_temp.demo_processo(45, 'EPI - reposição trimestral', 'integral',
    array[5001, 5003, 5004], array['CX', 'PAR', 'CX'], array[30, 10, 4],
    array[112, 111], array[1, 1], array[2, 2], array[10, 8]);
  perform pg_temp.demo_processo(70, 'Cabos elétricos - ampliação da linha de biscoitos', 'baixada',
    array[3004, 3005], array['RL', 'UN'], array[10, 6],
    array[108, 115], array[1, 1], array[5, 1], array[8, 5], 1, 1, 3);
  perform pg_temp.demo_processo(95, 'Farinha de trigo - produção de outubro', 'integral',
    array[1001], array['KG'], array[25000],
    array[101, 102], array[1, 1], array[2, 4], array[5, 7]);

  -- The other companies.
  perform pg_temp.demo_processo(5, 'Farinha e detergente - filial Curitiba', 'aprovada',
    array[1001, 4004], array['KG', 'GL'], array[8000, 8],
    array[101, 111], array[1, 1], array[2, 2], array[6, 5], 2, 3, 5);
  perform pg_temp.demo_processo(2, 'Material de escritório - expedição', 'convite',
    array[4001], array['CX'], array[3],
    array[110], array[1], array[1], array[3], 3, 2, 1);

  -- A winner changed by the buyer with a justification.
  select c.id_cotacao_compra into v_cot from korva_mat.cotacao_compra c
   where c.numero_processo = v_apurada;
  select f.id_cotacao_compra_fornecedor into v_forn
    from korva_mat.cotacao_compra_fornecedor f
    join korva_mat.cotacao_compra_material m on m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor
   where f.id_cotacao_compra = v_cot and m.codigo_material = 3002 and m.vencedor = 0 and m.valor_total > 0
   order by f.ordem limit 1;
  if v_forn is not null then
    call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(v_cot, v_forn, 3002,
      'Fornecedor com melhor histórico de qualidade e entrega imediata do estoque local.');
  end if;

  -- A delivery term extended after closing (the process's extension history).
  update korva_mat.cotacao_compra_fornecedor f
     set prazo_entrega = f.prazo_entrega + 5
   where f.encerrada = 1
     and f.id_cotacao_compra = (select c.id_cotacao_compra from korva_mat.cotacao_compra c
                                 where c.numero_processo = v_atrasada)
     and exists (select 1 from korva_mat.ordem_compra o
                  where o.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor);
end $$;

--------------------------------------------------------------------------------------
-- Users and dates of the steps: the buyer did the purchasing steps, the purchasing
-- manager decided on the orders; logs are dated the day after the quotation opened.
--------------------------------------------------------------------------------------
update korva_mat.ordem_compra o
   set codigo_usuario = 'COMPRADOR',
       codigo_funcionario = coalesce(o.codigo_funcionario, 1),
       usuario_liberacao = case when o.usuario_liberacao is not null then 'COMPRADOR' end,
       usuario_aprovacao = case when o.usuario_aprovacao is not null then 'GERENTE_COMPRAS' end;
update korva_mat.aprovacao_ordem_compra a set usuario = 'GERENTE_COMPRAS', codigo_funcionario = 4;
update korva_mat.cotacao_compra_material m
   set usuario_justificativa_vencedor = 'COMPRADOR',
       data_justificativa_vencedor = least(c.data_cotacao + interval '2 days', korva.sysdate())
  from korva_mat.cotacao_compra_fornecedor f
  join korva_mat.cotacao_compra c on c.id_cotacao_compra = f.id_cotacao_compra
 where f.id_cotacao_compra_fornecedor = m.id_cotacao_compra_fornecedor
   and m.justificativa_vencedor is not null;
update korva_mat.cotacao_compra_material_log l
   set usuario = 'COMPRADOR', data_alteracao = least(c.data_cotacao + interval '1 day 2 hours', korva.sysdate())
  from korva_mat.cotacao_compra_fornecedor f
  join korva_mat.cotacao_compra c on c.id_cotacao_compra = f.id_cotacao_compra
 where f.id_cotacao_compra_fornecedor = l.id_cotacao_compra_fornecedor;
update korva_mat.hist_alt_cotacao_compra h
   set usuario = 'COMPRADOR', data_alteracao = least(c.data_cotacao + interval '8 days', korva.sysdate())
  from korva_mat.cotacao_compra c
 where c.id_cotacao_compra = h.id_cotacao_compra;

--------------------------------------------------------------------------------------
-- The e-mails the buyer queued: invitations to quote and the sent orders, already
-- delivered by the server's sender.
--------------------------------------------------------------------------------------
-- Subject and message are the purchasing auto texts with their tags filled in, as the
-- notification window queues them: invitations keyed by the supplier's entity under the
-- process table, orders by the order year and number written one after the other.
insert into korva.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente,
                               destinatario, assunto, mensagem, enviado, data_envio, tabela, chave, codigo_empresa)
select nextval('korva.sq_notificacao'), 2, x.quando, 'COMPRADOR', 'E', e.e_mail_comprador, x.destinatario,
       replace(replace(t.assunto, '<NUMERO_PROCESSO>', x.processo), '<RAZAO_SOCIAL_EMPRESA>', e.razao_social),
       replace(replace(replace(replace(replace(replace(replace(replace(replace(t.mensagem,
         '<NUMERO_PROCESSO>', x.processo), '<RAZAO_SOCIAL_EMPRESA>', e.razao_social),
         '<RAZAO_SOCIAL_FORNECEDOR>', x.fornecedor), '<NOME_VENDEDOR>', coalesce(x.vendedor, '')),
         '<LISTA_ANEXO>', 'COTACAO.PDF'), '<NOME_COMPRADOR>', 'MARIANA COSTA RIBEIRO'),
         '<E_MAIL_COMPRADOR>', e.e_mail_comprador), '<ENDERECO_EMPRESA>', e.endereco || ' ' || e.numero),
         '<FONE_EMPRESA>', e.fone),
       1, x.quando + interval '2 minutes', 'KORVA_MAT.PROCESSO_COMPRA', x.chave, e.codigo_empresa
  from (select coalesce(f.e_mail_vendedor, fo.e_mail) as destinatario, c.ano_processo || '/' || c.numero_processo as processo,
               p.codigo_empresa, fo.id_entidade::text as chave, fo.razao_social as fornecedor,
               coalesce(f.nome_vendedor, fo.nome_vendedor) as vendedor,
               least(c.data_cotacao + interval '1 hour', korva.sysdate() - interval '5 minutes') as quando
          from korva_mat.cotacao_compra_fornecedor f
          join korva_mat.fornecedor fo on fo.codigo_fornecedor = f.codigo_fornecedor
          join korva_mat.cotacao_compra c on c.id_cotacao_compra = f.id_cotacao_compra
          join korva_mat.processo_compra p on p.ano_processo = c.ano_processo and p.numero_processo = c.numero_processo
         where f.formato_envio = 'E' and f.enviou_proposta = 1) x
  join korva_fis.empresa e on e.codigo_empresa = x.codigo_empresa
  join korva.auto_texto t on t.id_auto_texto = 1
 where x.destinatario is not null;

insert into korva.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente,
                               destinatario, assunto, mensagem, enviado, data_envio, tabela, chave, codigo_empresa)
select nextval('korva.sq_notificacao'), 2, o.data_envio, 'COMPRADOR', 'E', e.e_mail_comprador, fo.e_mail,
       replace(replace(t.assunto, '<NUMERO_ORDEM_COMPRA>', o.ano_ordem_compra || '/' || o.numero_ordem_compra),
               '<RAZAO_SOCIAL_EMPRESA>', e.razao_social),
       replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(t.mensagem,
         '<NUMERO_ORDEM_COMPRA>', o.ano_ordem_compra || '/' || o.numero_ordem_compra),
         '<NUMERO_PROCESSO>', o.ano_processo || '/' || o.numero_processo), '<RAZAO_SOCIAL_EMPRESA>', e.razao_social),
         '<RAZAO_SOCIAL_FORNECEDOR>', fo.razao_social), '<NOME_VENDEDOR>', coalesce(fo.nome_vendedor, '')),
         '<LISTA_ANEXO>', 'ORDEM_COMPRA.PDF'), '<NOME_COMPRADOR>', 'MARIANA COSTA RIBEIRO'),
         '<E_MAIL_COMPRADOR>', e.e_mail_comprador), '<ENDERECO_EMPRESA>', e.endereco || ' ' || e.numero),
         '<FONE_EMPRESA>', e.fone),
       1, o.data_envio + interval '2 minutes', 'KORVA_MAT.ORDEM_COMPRA',
       o.ano_ordem_compra::text || o.numero_ordem_compra::text, o.codigo_empresa
  from korva_mat.ordem_compra o
  join korva_mat.fornecedor fo on fo.codigo_fornecedor = o.codigo_fornecedor
  join korva_fis.empresa e on e.codigo_empresa = o.codigo_empresa
  join korva.auto_texto t on t.id_auto_texto = 2
 where o.enviada = 1 and fo.e_mail is not null;
