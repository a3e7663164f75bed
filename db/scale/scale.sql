-- Scale data for benchmarks: many purchase processes on top of the demo data.
--
--   psql "CONNINFO" -X -q -f db/scale/scale.sql \
--        -v processos=100000 -v fornecedores=3 -v materiais=5 -v solicitacoes=1 -v empresa=1
--
-- processos     number of purchase processes to add               (default 1000)
-- fornecedores  suppliers per quotation                           (default 3)
-- materiais     materials per process                             (default 5)
-- solicitacoes  purchase requests per material of a process       (default 1)
-- empresa       company of the processes                          (default 1)
--
-- The processes are opened over the last 365 days and spread evenly over the nine
-- statuses of the process list (the status of process n is 1 + n mod 9). A process in
-- status 1 has its quotation half closed and no winner; the others have every supplier
-- closed, one winner per material (the cheapest) and one order per winning supplier,
-- with an installment that matches the order total. Suppliers and materials come from
-- the database (the demo's); when there are fewer than a quotation needs, numbered
-- ones are added. Everything is written with set-based inserts in one transaction.

\set ON_ERROR_STOP 1
\if :{?processos}
\else
  \set processos 1000
\endif
\if :{?fornecedores}
\else
  \set fornecedores 3
\endif
\if :{?materiais}
\else
  \set materiais 5
\endif
\if :{?solicitacoes}
\else
  \set solicitacoes 1
\endif
\if :{?empresa}
\else
  \set empresa 1
\endif

begin;

create procedure pg_temp.gera_escala(p_processos int, p_fornecedores int, p_materiais int,
                                     p_solicitacoes int, p_empresa numeric)
  language plpgsql
  as $$
declare
  v_hoje      timestamp(0) := date_trunc('day', korva.sysdate());
  v_qtde      int;
  v_familia   numeric;
  v_grupo     numeric;
  v_condicao  numeric;
  v_forma     numeric;
  v_dias      numeric;
  v_local     numeric;
begin
  if p_processos < 1 or p_fornecedores < 1 or p_materiais < 1 or p_solicitacoes < 1 then
    raise exception 'Os parâmetros processos, fornecedores, materiais e solicitacoes devem ser maiores que zero.';
  end if;
  if not exists (select 1 from korva_fis.empresa e where e.codigo_empresa = p_empresa) then
    raise exception 'Empresa % não cadastrada: carregue antes os dados de demonstração (db/install.sh --demo).', p_empresa;
  end if;
  select g.codigo_familia, g.codigo_grupo into v_familia, v_grupo
    from korva_mat.grupo g order by g.codigo_familia, g.codigo_grupo limit 1;
  if v_familia is null or not exists (select 1 from korva_mat.unidade_medida u where u.codigo_unidade_medida = 'UN') then
    raise exception 'Não há grupo de materiais ou unidade UN: carregue antes os dados de demonstração (db/install.sh --demo).';
  end if;

  -- Supplier pool: active suppliers, topped up with numbered ones.
  select count(*) into v_qtde from korva_mat.fornecedor f where f.situacao = 'A';
  if v_qtde < p_fornecedores then
    create temporary table escala_nova_entidade on commit drop as
      select nextval('korva_ven.sq_entidade') as id_entidade,
             (select coalesce(max(f.codigo_fornecedor), 0) from korva_mat.fornecedor f) + g as codigo_fornecedor
        from generate_series(1, p_fornecedores - v_qtde) g;
    insert into korva_ven.entidade (id_entidade, nome, tipo_pessoa, e_mail)
    select n.id_entidade, 'FORNECEDOR ESCALA ' || n.codigo_fornecedor, 'J',
           'fornecedor' || n.codigo_fornecedor || '@escala.example'
      from escala_nova_entidade n;
    insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, situacao, forma_lancamento, e_mail)
    select n.codigo_fornecedor, n.id_entidade, 'FORNECEDOR ESCALA ' || n.codigo_fornecedor, 'A', 'B',
           'fornecedor' || n.codigo_fornecedor || '@escala.example'
      from escala_nova_entidade n;
  end if;
  create temporary table escala_fornecedor on commit drop as
    select row_number() over (order by f.codigo_fornecedor) - 1 as pos, f.codigo_fornecedor
      from korva_mat.fornecedor f where f.situacao = 'A';
  analyze escala_fornecedor;

  -- Material pool: active materials, topped up with numbered ones.
  select count(*) into v_qtde from korva_mat.material m where m.ativo = 1;
  if v_qtde < p_materiais then
    insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)
    select (select coalesce(max(m.codigo_material), 0) from korva_mat.material m) + g,
           'MATERIAL ESCALA ' || g, v_familia, v_grupo, 'UN'
      from generate_series(1, p_materiais - v_qtde) g;
  end if;
  create temporary table escala_material on commit drop as
    select row_number() over (order by m.codigo_material) - 1 as pos, m.codigo_material, m.codigo_unidade_medida,
           10 + m.codigo_material::bigint % 90 as preco_base
      from korva_mat.material m where m.ativo = 1;
  analyze escala_material;

  -- A payment condition of a single payment form, when there is one.
  select c.id_condicao_pagamento_compra, min(i.codigo_forma_pagamento), min(f.dias)
    into v_condicao, v_forma, v_dias
    from korva_mat.condicao_pagamento_compra c
    join korva_mat.condicao_pagamento_compra_item i on i.id_condicao_pagamento_compra = c.id_condicao_pagamento_compra
    join korva_mat.forma_pagamento f on f.codigo_forma_pagamento = i.codigo_forma_pagamento
   group by c.id_condicao_pagamento_compra
  having count(*) = 1
   order by c.id_condicao_pagamento_compra
   limit 1;
  select min(l.sequencial_local_entrega) into v_local from korva_mat.local_entrega l where l.local_default = 1;

  -- Processes: opening date, target status, emission and expected delivery of orders.
  create temporary table escala_processo on commit drop as
    select x.*, extract(year from x.abertura) as ano,
           least(x.abertura + interval '1 day', v_hoje) as emissao
      from (select g as n,
                   nextval('korva_mat.sq_numero_processo_compra') as numero,
                   nextval('korva_mat.sq_cotacao_compra') as id_cotacao,
                   v_hoje - make_interval(days => (g * 7) % 365) as abertura,
                   1 + g % 9 as alvo
              from generate_series(1, p_processos) g) x;
  alter table escala_processo add primary key (n);
  analyze escala_processo;

  insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, data_encerramento, descricao,
                                         situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega)
  select p.ano, p.numero, p.abertura, case when p.alvo > 1 then p.emissao end,
         'Processo de escala ' || p.n, case when p.alvo > 1 then 'E' else 'D' end, 'COMPRADOR', p_empresa, v_local
    from escala_processo p;
  insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo, data_cotacao)
  select p.id_cotacao, p.ano, p.numero, p.abertura from escala_processo p;

  -- Suppliers of each quotation (distinct within a quotation), the first half closed
  -- in status 1 and all closed otherwise.
  create temporary table escala_participante on commit drop as
    select p.n, k, nextval('korva_mat.sq_cotacao_compra_fornecedor') as id_cf,
           f.codigo_fornecedor,
           case when p.alvo > 1 or k <= p_fornecedores / 2 then 1 else 0 end as encerrada
      from escala_processo p
     cross join generate_series(1, p_fornecedores) k
      join escala_fornecedor f
        on f.pos = (p.n * p_fornecedores + k) % (select count(*) from escala_fornecedor);
  create index on escala_participante (n, k);
  analyze escala_participante;

  -- Materials of each process (distinct within a process).
  create temporary table escala_item on commit drop as
    select p.n, j, m.codigo_material, m.codigo_unidade_medida, m.preco_base,
           (10 + (p.n + j) % 50) as quantidade,
           1 + (p.n + j) % p_fornecedores as vencedor
      from escala_processo p
     cross join generate_series(1, p_materiais) j
      join escala_material m
        on m.pos = (p.n * p_materiais + j) % (select count(*) from escala_material);
  create index on escala_item (n);
  analyze escala_item;

  -- Quoted values: the winner of each material is 3 % cheaper than the next supplier.
  create temporary table escala_cotado on commit drop as
    select a.id_cf, i.codigo_material, i.codigo_unidade_medida, i.quantidade * p_solicitacoes as quantidade, x.preco,
           round(i.quantidade * p_solicitacoes * x.preco, 2) as total,
           case when p.alvo > 1 and a.k = i.vencedor then 1 else 0 end as vencedor
      from escala_item i
      join escala_processo p on p.n = i.n
      join escala_participante a on a.n = i.n
     cross join lateral (select round(i.preco_base * (1 + ((a.k - i.vencedor + p_fornecedores) % p_fornecedores) * 0.03), 2)
                                  as preco) x;
  insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,
                                                   ordem, codigo_moeda, prazo_entrega, id_condicao_pagamento_compra,
                                                   sequencial_local_entrega, encerrada, enviou_proposta, formato_envio,
                                                   valor_total)
  select a.id_cf, p.id_cotacao, a.codigo_fornecedor, a.k, 1, 5 + a.k, v_condicao, v_local, a.encerrada, 1, 'E', t.total
    from escala_participante a
    join escala_processo p on p.n = a.n
    join (select c.id_cf, sum(c.total) as total from escala_cotado c group by c.id_cf) t on t.id_cf = a.id_cf;
  insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida,
                                                 quantidade, quantidade_compra, valor_unitario, valor_total, vencedor,
                                                 prazo_entrega)
  select c.id_cf, c.codigo_material, c.codigo_unidade_medida, c.quantidade, c.quantidade, c.preco, c.total, c.vencedor, 0
    from escala_cotado c;

  -- One order per winning supplier of the processes past status 1.
  create temporary table escala_ordem on commit drop as
    select w.n, w.k, w.id_cf, w.codigo_fornecedor, p.ano, p.numero, p.alvo, p.emissao,
           extract(year from p.emissao) as ano_ordem,
           nextval('korva_mat.sq_numero_ordem_compra') as numero_ordem,
           case when p.alvo = 5 then v_hoje + interval '7 days'
                when p.alvo = 6 then greatest(p.emissao, v_hoje - interval '1 day') - interval '1 day'
                else p.emissao + make_interval(days => 5 + w.k) end as previsao
      from (select distinct i.n, a.k, a.id_cf, a.codigo_fornecedor
              from escala_item i
              join escala_participante a on a.n = i.n and a.k = i.vencedor) w
      join escala_processo p on p.n = w.n
     where p.alvo > 1;
  analyze escala_ordem;
  insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo,
                                      codigo_fornecedor, codigo_empresa, id_cotacao_compra_fornecedor,
                                      id_condicao_pagamento_compra, codigo_indice, tipo_frete, data_emissao,
                                      prazo_entrega, previsao_entrega, sequencial_local_entrega, codigo_usuario,
                                      liberada, data_liberacao, usuario_liberacao, aprovado, data_aprovacao,
                                      usuario_aprovacao, enviada, data_envio, data_baixa, usuario_baixa)
  select o.ano_ordem, o.numero_ordem, o.ano, o.numero, o.codigo_fornecedor, p_empresa, o.id_cf, v_condicao,
         (select i.codigo_indice from korva_fin.indice i where i.moeda_base = 1), 'C', o.emissao,
         5 + o.k, o.previsao, v_local, 'COMPRADOR',
         1, o.emissao, 'COMPRADOR',
         case when o.alvo = 2 then null when o.alvo = 4 then 'N' else 'S' end,
         case when o.alvo <> 2 then o.emissao end,
         case when o.alvo <> 2 then 'GERENTE_COMPRAS' end,
         case when o.alvo >= 5 then 1 else 0 end,
         case when o.alvo >= 5 then o.emissao end,
         case when o.alvo = 9 then o.previsao end,
         case when o.alvo = 9 then 'GERENTE_COMPRAS' end
    from escala_ordem o;
  -- Received quantities: half of every item (7), all (8), nothing (9 and before).
  insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, codigo_unidade_medida,
                                     quantidade, valor_unitario, valor_total, prazo_entrega, quantidade_recebida,
                                     id_cotacao_compra_material)
  select o.ano_ordem, o.numero_ordem, m.codigo_material, m.codigo_unidade_medida, m.quantidade_compra,
         m.valor_unitario, m.valor_total, 5 + o.k,
         case o.alvo when 7 then floor(m.quantidade_compra / 2) when 8 then m.quantidade_compra else 0 end,
         m.id_cotacao_compra_material
    from escala_ordem o
    join korva_mat.cotacao_compra_material m on m.id_cotacao_compra_fornecedor = o.id_cf and m.vencedor = 1;
  insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra, data_entrega, usuario)
  select o.ano_ordem, o.numero_ordem, o.previsao, 'COMPRADOR'
    from escala_ordem o where o.alvo in (7, 8);
  if v_forma is not null then
    insert into korva_mat.pagamento_compra (ano_processo, numero_processo, codigo_fornecedor, codigo_forma_pagamento,
                                            ano_ordem_compra, numero_ordem_compra, dias, data_vencimento, valor_parcela)
    select o.ano, o.numero, o.codigo_fornecedor, v_forma, o.ano_ordem, o.numero_ordem, v_dias,
           o.previsao + make_interval(days => v_dias::int),
           (select sum(round(i.valor_total, 2)) from korva_mat.item_compra i
             where i.ano_ordem_compra = o.ano_ordem and i.numero_ordem_compra = o.numero_ordem)
      from escala_ordem o;
  end if;
  -- The requests, pointing to the order item that buys their material.
  insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material,
                                            codigo_unidade_medida, quantidade, tipo, forma, aprovado, data_aprovacao,
                                            autorizante, codigo_usuario, ano_processo, numero_processo, id_item_compra)
  select extract(year from p.abertura - interval '1 day'), nextval('korva_mat.sq_solicitacao_compra'), p_empresa,
         p.abertura - interval '1 day', i.codigo_material, i.codigo_unidade_medida, i.quantidade, 1, 1, 'S',
         p.abertura - interval '1 day' + interval '4 hours', 'GERENTE_COMPRAS', 'COMPRADOR', p.ano, p.numero,
         it.id_item_compra
    from escala_item i
    join escala_processo p on p.n = i.n
    left join escala_ordem o on o.n = i.n and o.k = i.vencedor
    left join korva_mat.item_compra it
      on it.ano_ordem_compra = o.ano_ordem and it.numero_ordem_compra = o.numero_ordem
     and it.codigo_material = i.codigo_material
   cross join generate_series(1, p_solicitacoes) s;
end $$;

-- The rows are consistent by construction: their foreign keys and the row triggers
-- are not checked one by one during the load (this needs a superuser, as the
-- installation does).
set local session_replication_role = replica;
call pg_temp.gera_escala(:'processos'::int, :'fornecedores'::int, :'materiais'::int, :'solicitacoes'::int,
                         :'empresa'::numeric);
set local session_replication_role = origin;
-- The triggers did not see the load: the list's per-process status facts are
-- recomputed once for every process.
do $$ begin perform korva_mat.recalcula_situacao_processos(); end $$;
commit;
analyze;
