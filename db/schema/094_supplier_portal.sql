-- The supplier's web page (korva-portal): an invited supplier opens its link, types its
-- prices and conditions and sends its quotation.
--
-- The portal logs in as KORVA_WEB (the role korva_web), so the change log shows its
-- changes under that name (the observation window shows it as "Fornecedor"). The role
-- reaches no table: it only runs the routines below, each keyed by the one supplier row
-- (id_cotacao_compra_fornecedor) that the link's signed token names. The installer gives
-- the login a password of its own:
--   alter role korva_web password '...';
-- (the embedded demo reaches it through the cluster's private socket, without one).

--------------------------------------------------------------------------------------
-- Settings and columns
--------------------------------------------------------------------------------------

-- Days a supplier's link stays valid after the buyer sent it (the company's choice).
alter table korva_mat.parametro_materiais
  add column validade_link_web_dias numeric not null default 30
    check (validade_link_web_dias >= 1 and validade_link_web_dias <= 365);
comment on column korva_mat.parametro_materiais.validade_link_web_dias is
  'Dias de validade do link do processo web enviado ao fornecedor';

-- The supplier's own note on one quoted material, typed on the web page.
alter table korva_mat.cotacao_compra_material
  add column observacao_fornecedor varchar(500);
comment on column korva_mat.cotacao_compra_material.observacao_fornecedor is
  'Observação do fornecedor sobre o material, digitada no processo web';

create schema if not exists korva_mat_pkg_portal_fornecedor;

do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_web') then
    create role korva_web login;
  end if;
end $$;

--------------------------------------------------------------------------------------
-- Reading
--------------------------------------------------------------------------------------

-- Validity in days of a new link for a supplier row; null when the row does not exist.
create function korva_mat_pkg_portal_fornecedor.validade_link(p_id numeric) returns numeric
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select coalesce(pm.validade_link_web_dias, 30)
      from korva_mat.cotacao_compra_fornecedor cf
      join korva_mat.cotacao_compra c on c.id_cotacao_compra = cf.id_cotacao_compra
      join korva_mat.processo_compra p on p.ano_processo = c.ano_processo and p.numero_processo = c.numero_processo
      left join korva_mat.parametro_materiais pm on pm.codigo_empresa = p.codigo_empresa
     where cf.id_cotacao_compra_fornecedor = p_id
  $$;

-- The page's heading and the supplier's own conditions. Nothing of another supplier.
create function korva_mat_pkg_portal_fornecedor.cabecalho(p_id numeric)
  returns table (processo varchar, descricao_processo varchar, data_abertura timestamp(0),
                 razao_social_empresa varchar, nome_comprador varchar, e_mail_comprador varchar,
                 descricao_local varchar, endereco_local varchar, data_entrega timestamp(0),
                 razao_social_fornecedor varchar, cifra_moeda varchar, descricao_moeda varchar,
                 id_condicao_pagamento_compra numeric, tipo_frete varchar, valor_frete numeric,
                 data_validade timestamp(0), prazo_entrega numeric, observacao_fornecedor text,
                 desconto numeric, tipo_desconto varchar, acrescimo numeric, tipo_acrescimo varchar,
                 valor_total numeric, encerrada numeric, possui_vencedor boolean)
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select (p.ano_processo::text || '/' || p.numero_processo::text)::varchar,
           p.descricao,
           p.data_abertura,
           e.razao_social,
           coalesce(fu.nome, p.codigo_usuario)::varchar,
           e.e_mail_comprador,
           l.descricao_local,
           nullif(concat_ws(' - ', nullif(trim(l.endereco), ''), nullif(trim(l.bairro), ''),
                            nullif(trim(ci.nome || coalesce('/' || ci.uf, '')), '')), '')::varchar,
           p.data_abertura + make_interval(days => coalesce(cf.prazo_entrega, 0)::int),
           coalesce(f.nome_fantasia, f.razao_social)::varchar,
           i.cifra, i.descricao,
           cf.id_condicao_pagamento_compra, cf.tipo_frete, cf.valor_frete, cf.data_validade,
           cf.prazo_entrega, cf.observacao_fornecedor,
           cf.desconto, cf.tipo_desconto, cf.acrescimo, cf.tipo_acrescimo, cf.valor_total,
           cf.encerrada,
           korva_mat_pkg_cotacao_compra.possui_vencedor(cf.id_cotacao_compra)
      from korva_mat.cotacao_compra_fornecedor cf
      join korva_mat.cotacao_compra c on c.id_cotacao_compra = cf.id_cotacao_compra
      join korva_mat.processo_compra p on p.ano_processo = c.ano_processo and p.numero_processo = c.numero_processo
      join korva_fis.empresa e on e.codigo_empresa = p.codigo_empresa
      join korva_mat.fornecedor f on f.codigo_fornecedor = cf.codigo_fornecedor
      left join korva_fin.indice i on i.codigo_indice = cf.codigo_moeda
      left join korva_mat.local_entrega l
        on l.sequencial_local_entrega = coalesce(cf.sequencial_local_entrega, p.sequencial_local_entrega)
      left join korva_fin.cidade ci on ci.codigo_cidade = l.codigo_cidade
      left join lateral (select x.nome from korva_rh.funcionario x
                          where upper(trim(x.username)) = upper(trim(p.codigo_usuario))
                          order by x.codigo_funcionario limit 1) fu on true
     where cf.id_cotacao_compra_fornecedor = p_id
  $$;

-- The supplier's quoted materials, by name: what was asked and what it typed.
create function korva_mat_pkg_portal_fornecedor.itens(p_id numeric)
  returns table (id_cotacao_compra_material numeric, codigo_material numeric, nome_material varchar,
                 unidade varchar, quantidade_compra numeric, valor_unitario numeric, tipo_imposto varchar,
                 valor_imposto numeric, percentual_icms numeric, valor_icms_st numeric, valor_desconto numeric,
                 valor_acrescimo numeric, valor_total numeric, marca varchar, prazo_entrega numeric,
                 observacao_fornecedor varchar, observacao_solicitacao varchar)
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select m.id_cotacao_compra_material, m.codigo_material,
           substr(korva_mat.nome_material(m.codigo_material, cf.codigo_fornecedor), 1, 250)::varchar,
           m.codigo_unidade_medida, m.quantidade_compra, m.valor_unitario, m.tipo_imposto,
           m.valor_imposto, m.percentual_icms, m.valor_icms_st, m.valor_desconto, m.valor_acrescimo,
           m.valor_total, m.marca, m.prazo_entrega, m.observacao_fornecedor,
           substr(korva_mat_pkg_solicitacao_compra.observacao(c.ano_processo, c.numero_processo,
                                                               m.codigo_material), 1, 500)::varchar
      from korva_mat.cotacao_compra_material m
      join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra_fornecedor = m.id_cotacao_compra_fornecedor
      join korva_mat.cotacao_compra c on c.id_cotacao_compra = cf.id_cotacao_compra
     where m.id_cotacao_compra_fornecedor = p_id
     order by 3, m.codigo_material
  $$;

-- Payment conditions the supplier may choose: its own and the general ones.
create function korva_mat_pkg_portal_fornecedor.condicoes_pagamento(p_id numeric)
  returns table (id_condicao_pagamento_compra numeric, descricao varchar)
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select p.id_condicao_pagamento_compra, p.descricao
      from korva_mat.condicao_pagamento_compra p
      join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra_fornecedor = p_id
     where p.codigo_fornecedor is null or p.codigo_fornecedor = cf.codigo_fornecedor
     order by p.descricao
  $$;

--------------------------------------------------------------------------------------
-- Writing
--------------------------------------------------------------------------------------

-- Opens a save of the supplier's quotation inside the caller's transaction: the
-- quotation is locked shared (the lock order of 080_purchasing_winners.sql), the
-- supplier row for update (two saves of one supplier follow each other), and a closed
-- quotation or one with winners is refused. Returns what the totals are computed from, the
-- supplier's conditions as stored (on every row) and each material as stored.
--   KP001 the supplier's quotation is closed; KP002 winners are recorded;
--   KP004 no such supplier row.
create function korva_mat_pkg_portal_fornecedor.abrir_gravacao(p_id numeric)
  returns table (id_cotacao_compra_material numeric, quantidade_compra numeric, valor_acrescimo numeric,
                 valor_total numeric, desconto numeric, tipo_desconto varchar, acrescimo numeric,
                 tipo_acrescimo varchar, id_condicao_pagamento_compra numeric, tipo_frete varchar,
                 valor_frete numeric, data_validade timestamp(0), prazo_entrega numeric,
                 observacao_fornecedor text, item_valor_unitario numeric, item_tipo_imposto varchar,
                 item_valor_imposto numeric, item_percentual_icms numeric, item_valor_icms_st numeric,
                 item_valor_desconto numeric, item_marca varchar, item_prazo_entrega numeric,
                 item_observacao varchar)
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  set plan_cache_mode = force_generic_plan
  as $$
declare
  v_cotacao numeric;
  v_encerrada numeric;
begin
  select cf.id_cotacao_compra into v_cotacao
    from korva_mat.cotacao_compra_fornecedor cf where cf.id_cotacao_compra_fornecedor = p_id;
  if not found then
    raise exception 'Fornecedor da cotação não encontrado.' using errcode = 'KP004';
  end if;
  perform korva_mat_pkg_cotacao_compra.bloqueia_cotacao(v_cotacao, false);
  select cf.encerrada into v_encerrada
    from korva_mat.cotacao_compra_fornecedor cf where cf.id_cotacao_compra_fornecedor = p_id for update;
  if v_encerrada <> 0 then
    raise exception 'A cotação deste fornecedor já foi encerrada.' using errcode = 'KP001';
  end if;
  if korva_mat_pkg_cotacao_compra.possui_vencedor(v_cotacao) then
    raise exception 'Não é possível alterar os dados, a cotação está encerrada!' using errcode = 'KP002';
  end if;
  return query
    select m.id_cotacao_compra_material, m.quantidade_compra, m.valor_acrescimo, m.valor_total,
           cf.desconto, cf.tipo_desconto, cf.acrescimo, cf.tipo_acrescimo, cf.id_condicao_pagamento_compra,
           cf.tipo_frete, cf.valor_frete, cf.data_validade, cf.prazo_entrega, cf.observacao_fornecedor,
           m.valor_unitario, m.tipo_imposto, m.valor_imposto, m.percentual_icms, m.valor_icms_st,
           m.valor_desconto, m.marca, m.prazo_entrega, m.observacao_fornecedor
      from korva_mat.cotacao_compra_material m
      join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra_fornecedor = m.id_cotacao_compra_fornecedor
     where m.id_cotacao_compra_fornecedor = p_id
     order by m.id_cotacao_compra_material
       for update of m;
end $$;

-- The items of a save as typed, in the order they came (p_itens of gravar below). A plain
-- SQL function, so that the planner reads it as part of the statement that uses it.
create function korva_mat_pkg_portal_fornecedor.itens_digitados(p_itens jsonb)
  returns table (ordem bigint, id numeric, valor_unitario numeric, tipo_imposto text, valor_imposto numeric,
                 percentual_icms numeric, valor_icms_st numeric, valor_desconto numeric, marca text,
                 prazo_entrega numeric, observacao text, valor_total numeric)
  language sql immutable
  as $$
  select x.ordem, (x.item ->> 'id')::numeric,
         (x.item ->> 'valor_unitario')::numeric,
         case when x.item ->> 'tipo_imposto' = '%' then 'P' else 'V' end,
         (x.item ->> 'valor_imposto')::numeric,
         (x.item ->> 'percentual_icms')::numeric,
         (x.item ->> 'valor_icms_st')::numeric,
         (x.item ->> 'valor_desconto')::numeric,
         nullif(x.item ->> 'marca', ''),
         (x.item ->> 'prazo_entrega')::numeric,
         nullif(x.item ->> 'observacao', ''),
         (x.item ->> 'valor_total')::numeric
    from pg_catalog.jsonb_array_elements(coalesce(p_itens, '[]'::jsonb)) with ordinality x(item, ordem)
$$;

-- Writes what the supplier typed, after abrir_gravacao in the same transaction.
--
-- p_itens: one object per changed material of this supplier
--   {"id": n, "valor_unitario": n, "tipo_imposto": "%"|"$", "valor_imposto": n,
--    "percentual_icms": n, "valor_icms_st": n, "valor_desconto": n, "marca": text,
--    "prazo_entrega": n, "observacao": text, "valor_total": n}
-- p_cabecalho: {"id_condicao_pagamento_compra": n|null, "tipo_frete": "C"|"F"|"R",
--   "valor_frete": n, "data_validade": "YYYY-MM-DD"|null, "prazo_entrega": n|null,
--   "observacao": text, "valor_total": n}
-- The totals come computed by the portal with the quotation's rules; they are checked
-- here against the server's own valuation (KP005 when they differ). A material of
-- another supplier is refused (KP003), as is a payment condition the supplier may not
-- take (KP006). p_enviar closes the supplier's quotation.
--
-- The change log gets every change: the item trigger logs quantities, prices, taxes and
-- terms; the other item fields are logged here; the conditions go to korva.log_korva.
--
-- Written set-based: when two hundred suppliers send their prices at the same moment the
-- server's time per save decides how long the last one waits, and each statement on
-- korva_mat.cotacao_compra_material pays for its start (check constraints and trigger
-- conditions are prepared per statement); so the items of one save are checked, written
-- and logged by one statement each. A save that changes nothing writes nothing: no item
-- and no supplier row is updated, and the item, supplier and process-status triggers do
-- not run for it. Its statements (and those of abrir_gravacao) keep the plan made at
-- their first run in the session: left to itself the server plans them again at every
-- call with the call's values (a custom plan), which cost a third of a save and never
-- gave a better plan: every statement reaches its rows through the supplier row's key.
create function korva_mat_pkg_portal_fornecedor.gravar(p_id numeric, p_cabecalho jsonb, p_itens jsonb,
                                                                  p_enviar boolean)
  returns numeric
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  set plan_cache_mode = force_generic_plan
  as $$
declare
  v_forn   korva_mat.cotacao_compra_fornecedor%rowtype;
  v_bad    numeric;
  v_erro   text;
  v_itens  numeric;
  v_total  numeric;
  v_a      numeric;
  v_d      numeric;
  v_frete  numeric;
  v_tipo_frete varchar;
  v_cond   numeric;
  v_valid  timestamp(0);
  v_prazo  numeric;
  v_obs    text;
  v_log    text := '';
begin
  select * into v_forn from korva_mat.cotacao_compra_fornecedor f where f.id_cotacao_compra_fornecedor = p_id;
  if not found then
    raise exception 'Fornecedor da cotação não encontrado.' using errcode = 'KP004';
  end if;
  if v_forn.encerrada <> 0 then
    raise exception 'A cotação deste fornecedor já foi encerrada.' using errcode = 'KP001';
  end if;
  if korva_mat_pkg_cotacao_compra.possui_vencedor(v_forn.id_cotacao_compra) then
    raise exception 'Não é possível alterar os dados, a cotação está encerrada!' using errcode = 'KP002';
  end if;

  -- The typed items in the order they came, with the stored row each one changes:
  -- refused when one is of another supplier (or of none) or named twice (`vez` > 1: it
  -- came before in this save), or when its total is not the server's own valuation.
  with novos as (select d.*, row_number() over (partition by d.id order by d.ordem) as vez
                   from korva_mat_pkg_portal_fornecedor.itens_digitados(p_itens) d)
  select case when m.id_cotacao_compra_material is null or n.vez > 1 then 'KP003' else 'KP005' end,
         case when m.id_cotacao_compra_material is null then n.id else m.codigo_material end
    into v_erro, v_bad
    from novos n
    left join korva_mat.cotacao_compra_material m
      on m.id_cotacao_compra_material = n.id and m.id_cotacao_compra_fornecedor = p_id
   where m.id_cotacao_compra_material is null
      or n.vez > 1
      or n.valor_total is distinct from round(korva_mat_pkg_cotacao_compra_material.valor_total_item(
           m.quantidade_compra, n.valor_unitario, n.tipo_imposto, n.valor_imposto, n.percentual_icms,
           n.valor_icms_st, n.valor_desconto, m.valor_acrescimo), 2)
   order by n.ordem limit 1;
  if v_erro = 'KP003' then
    raise exception 'Material % não pertence a esta cotação.', v_bad using errcode = 'KP003';
  elsif v_erro = 'KP005' then
    raise exception 'Total do material % não confere.', v_bad using errcode = 'KP005';
  end if;

  -- One statement writes every changed item (the item trigger logs quantities, prices,
  -- taxes and terms) and logs what that trigger does not; `antes` reads the values as
  -- they were before the statement, and the update runs whole though nothing reads it.
  with novos as (select * from korva_mat_pkg_portal_fornecedor.itens_digitados(p_itens)),
  antes as (
    select n.*, m.codigo_material, m.tipo_imposto as tipo_imposto_ant, m.valor_desconto as valor_desconto_ant,
           m.valor_total as valor_total_ant, m.marca as marca_ant, m.observacao_fornecedor as observacao_ant
      from novos n join korva_mat.cotacao_compra_material m
        on m.id_cotacao_compra_material = n.id and m.id_cotacao_compra_fornecedor = p_id),
  gravados as (
    update korva_mat.cotacao_compra_material m
       set valor_unitario = n.valor_unitario, tipo_imposto = n.tipo_imposto,
           valor_imposto = n.valor_imposto, percentual_icms = n.percentual_icms,
           valor_icms_st = n.valor_icms_st, valor_desconto = n.valor_desconto,
           marca = n.marca, prazo_entrega = n.prazo_entrega,
           observacao_fornecedor = n.observacao, valor_total = n.valor_total
      from novos n
     where m.id_cotacao_compra_material = n.id and m.id_cotacao_compra_fornecedor = p_id
       and (m.valor_unitario, m.tipo_imposto, m.valor_imposto, m.percentual_icms, m.valor_icms_st,
            m.valor_desconto, m.marca, m.prazo_entrega, m.observacao_fornecedor, m.valor_total)
           is distinct from
           (n.valor_unitario, n.tipo_imposto, n.valor_imposto, n.percentual_icms, n.valor_icms_st,
            n.valor_desconto, n.marca, n.prazo_entrega, n.observacao, n.valor_total))
  insert into korva_mat.cotacao_compra_material_log
         (id_cotacao_compra_material, id_cotacao_compra_fornecedor, codigo_material,
          nome_campo, valor_anterior, valor_atual)
  select a.id, p_id, a.codigo_material, c.campo, c.anterior, c.atual
    from antes a
   cross join lateral (values
            (1, 'TIPO_IMPOSTO', a.tipo_imposto_ant::text, a.tipo_imposto::text),
            (2, 'VALOR_DESCONTO', a.valor_desconto_ant::text, a.valor_desconto::text),
            (3, 'VALOR_TOTAL', a.valor_total_ant::text, a.valor_total::text),
            (4, 'MARCA', left(a.marca_ant, 100), left(a.marca, 100)),
            (5, 'OBSERVACAO_FORNECEDOR', left(a.observacao_ant, 100), left(a.observacao, 100))
         ) c(ordem, campo, anterior, atual)
   where c.anterior is distinct from c.atual
   order by a.ordem, c.ordem;

  -- The supplier's conditions and total.
  v_tipo_frete := coalesce(p_cabecalho ->> 'tipo_frete', v_forn.tipo_frete);
  if v_tipo_frete not in ('C', 'F', 'R') then
    raise exception 'Tipo de frete inválido.' using errcode = 'KP007';
  end if;
  v_frete := case when v_tipo_frete = 'F' then coalesce((p_cabecalho ->> 'valor_frete')::numeric, 0) else 0 end;
  v_cond  := (p_cabecalho ->> 'id_condicao_pagamento_compra')::numeric;
  if v_cond is not null and not exists (
       select 1 from korva_mat.condicao_pagamento_compra p
        where p.id_condicao_pagamento_compra = v_cond
          and (p.codigo_fornecedor is null or p.codigo_fornecedor = v_forn.codigo_fornecedor)) then
    raise exception 'Condição de pagamento não permitida.' using errcode = 'KP006';
  end if;
  v_valid := (p_cabecalho ->> 'data_validade')::date;
  v_prazo := (p_cabecalho ->> 'prazo_entrega')::numeric;
  v_obs   := nullif(p_cabecalho ->> 'observacao', '');

  select coalesce(sum(m.valor_total), 0) into v_itens
    from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = p_id;
  v_d := case when coalesce(v_forn.desconto, 0) = 0 then 0
              when v_forn.tipo_desconto = 'P' then v_forn.desconto * v_itens / 100
              else v_forn.desconto end;
  v_a := case when coalesce(v_forn.acrescimo, 0) = 0 then 0
              when v_forn.tipo_acrescimo = 'P' then v_forn.acrescimo * v_itens / 100
              else v_forn.acrescimo end;
  v_total := round(v_frete + v_itens + v_a - v_d, 2);
  if (p_cabecalho ->> 'valor_total')::numeric is distinct from v_total then
    raise exception 'Total da cotação não confere.' using errcode = 'KP005';
  end if;

  select string_agg(c.campo || ': ' || coalesce(c.anterior, '') || ' -> ' || coalesce(c.atual, ''), '; ' order by c.ordem)
    into v_log
    from (values
            (1, 'ID_CONDICAO_PAGAMENTO_COMPRA', v_forn.id_condicao_pagamento_compra::text, v_cond::text),
            (2, 'TIPO_FRETE', v_forn.tipo_frete::text, v_tipo_frete::text),
            (3, 'VALOR_FRETE', v_forn.valor_frete::text, v_frete::text),
            (4, 'DATA_VALIDADE', to_char(v_forn.data_validade, 'YYYY-MM-DD'), to_char(v_valid, 'YYYY-MM-DD')),
            (5, 'PRAZO_ENTREGA', v_forn.prazo_entrega::text, v_prazo::text),
            (6, 'OBSERVACAO_FORNECEDOR', left(v_forn.observacao_fornecedor, 200), left(v_obs, 200)),
            (7, 'VALOR_TOTAL', v_forn.valor_total::text, v_total::text),
            (8, 'ENCERRADA', v_forn.encerrada::text, case when p_enviar then '1' else v_forn.encerrada::text end)
         ) c(ordem, campo, anterior, atual)
   where c.anterior is distinct from c.atual;

  -- Only a change reaches the supplier row (and its triggers).
  if v_log is not null or p_enviar then
    update korva_mat.cotacao_compra_fornecedor f
       set id_condicao_pagamento_compra = v_cond, tipo_frete = v_tipo_frete, valor_frete = v_frete,
           data_validade = v_valid, prazo_entrega = v_prazo, observacao_fornecedor = v_obs,
           valor_total = v_total,
           encerrada = case when p_enviar then 1 else f.encerrada end,
           encerrada_web = case when p_enviar then 1 else f.encerrada_web end
     where f.id_cotacao_compra_fornecedor = p_id;
  end if;

  if v_log is not null then
    insert into korva.log_korva (usuario, data, form, action, observacao)
    values (korva.usuario(), korva.sysdate(), 'korva-portal',
            case when p_enviar then 'ENVIO COTACAO' else 'ALTERACAO COTACAO' end,
            'ID_COTACAO_COMPRA_FORNECEDOR ' || p_id::text || ': ' || v_log);
  end if;
  return v_total;
end $$;

--------------------------------------------------------------------------------------
-- Rights: the portal's role runs these routines and nothing else.
--------------------------------------------------------------------------------------
revoke all on schema korva_mat_pkg_portal_fornecedor from public;
revoke execute on all functions in schema korva_mat_pkg_portal_fornecedor from public;
grant usage on schema korva_mat_pkg_portal_fornecedor to korva_web;
grant execute on all functions in schema korva_mat_pkg_portal_fornecedor to korva_web;
