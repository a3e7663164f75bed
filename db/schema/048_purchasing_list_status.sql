-- The facts the process list derives each process's status from, kept per process by
-- the server so that the list reads one row per process instead of gathering the orders,
-- items, receipts and suppliers of the whole period at every refresh.
--
-- korva_mat.processo_compra_situacao holds, per process, what its orders say about the
-- status rules (written off with nothing received, all received, partly received,
-- rejected, approved and not sent, awaiting approval), the earliest and latest expected
-- delivery of its sent orders not yet delivered (late or awaiting receipt depend on the
-- day the list is read, so the list compares them with today), its order numbers, its
-- quotation's closed and total suppliers and its extension history count, beside the
-- process's company, opening date and quotation, so that the list finds the period's
-- rows by the same index as the processes and joins the two without a lookup per row.
--
-- Statement triggers on every table those facts come from recompute the processes a
-- statement touched. A recompute first locks the process row (as the package routines
-- do before they change a process's orders), so two sessions changing the same process
-- take turns and the later one computes from the earlier one's committed rows. Every
-- process has its row from its insert on; a load that writes with triggers off (the
-- scale data) fills the table afterwards with korva_mat.recalcula_situacao_processos().

create table korva_mat.processo_compra_situacao (
  ano_processo             numeric   not null,
  numero_processo          numeric   not null,
  codigo_empresa           numeric   not null,
  data_abertura            timestamp(0) not null,
  -- null while the process has no quotation (such a process is not listed)
  id_cotacao_compra        numeric,
  qtde_ordens              bigint    not null default 0,
  -- "year/number; year/number" by number, as pkg_cotacao_compra.concatena_ordem_compra
  ordens                   text,
  -- some order written off has an item of which nothing was received
  baixada_sem_recebimento  boolean   not null default false,
  -- every order is written off or has every item received in full
  recebida_integral        boolean   not null default true,
  -- some order not written off, delivered, has an item received short
  recebida_parcial         boolean   not null default false,
  -- expected deliveries of the sent orders not delivered
  previsao_pendente_min    timestamp(0),
  previsao_pendente_max    timestamp(0),
  -- every order rejected
  reprovada                boolean   not null default true,
  -- some order approved and not sent
  aprovada_nao_enviada     boolean   not null default false,
  -- some order awaiting approval
  aguardando_aprovacao     boolean   not null default false,
  qtde_encerrada           numeric   not null default 0,
  qtde_total               bigint    not null default 0,
  qtde_historico           bigint    not null default 0,
  primary key (ano_processo, numero_processo),
  foreign key (ano_processo, numero_processo) references korva_mat.processo_compra
    on delete cascade on update cascade
);
create index processo_compra_situacao_empresa_abertura
  on korva_mat.processo_compra_situacao (codigo_empresa, data_abertura);
comment on table korva_mat.processo_compra_situacao is 'Fatos da situação do processo de compra';

-- The facts of every process, computed from the process, its quotation, orders, items,
-- receipts, suppliers and history, as the columns of korva_mat.processo_compra_situacao
-- in their order; filtered by process it reads only that process's rows.
create view korva_mat.v_processo_compra_situacao as
  select p.ano_processo, p.numero_processo, p.codigo_empresa, p.data_abertura,
         (select cc.id_cotacao_compra from korva_mat.cotacao_compra cc
           where cc.ano_processo = p.ano_processo and cc.numero_processo = p.numero_processo) as id_cotacao_compra,
         coalesce(o.qtde_ordens, 0) as qtde_ordens,
         o.ordens,
         coalesce(o.baixada_sem_recebimento, false) as baixada_sem_recebimento,
         coalesce(o.recebida_integral, true) as recebida_integral,
         coalesce(o.recebida_parcial, false) as recebida_parcial,
         o.previsao_pendente_min, o.previsao_pendente_max,
         coalesce(o.reprovada, true) as reprovada,
         coalesce(o.aprovada_nao_enviada, false) as aprovada_nao_enviada,
         coalesce(o.aguardando_aprovacao, false) as aguardando_aprovacao,
         coalesce(f.qtde_encerrada, 0) as qtde_encerrada,
         coalesce(f.qtde_total, 0) as qtde_total,
         coalesce(h.qtde_historico, 0) as qtde_historico
    from korva_mat.processo_compra p
    left join lateral (
      select count(*) as qtde_ordens,
             string_agg(oc.ano_ordem_compra || '/' || oc.numero_ordem_compra, '; '
                        order by oc.numero_ordem_compra, oc.ano_ordem_compra) as ordens,
             bool_or(oc.data_baixa is not null and i.nada_recebido) as baixada_sem_recebimento,
             bool_and(oc.data_baixa is not null or not i.diferente) as recebida_integral,
             bool_or(oc.data_baixa is null and i.faltando and e.entregue) as recebida_parcial,
             min(oc.previsao_entrega) filter (where oc.enviada = 1 and not e.entregue) as previsao_pendente_min,
             max(oc.previsao_entrega) filter (where oc.enviada = 1 and not e.entregue) as previsao_pendente_max,
             bool_and(coalesce(oc.aprovado = 'N', false)) as reprovada,
             bool_or(coalesce(oc.aprovado = 'S', false) and oc.enviada = 0) as aprovada_nao_enviada,
             bool_or(oc.aprovado is null) as aguardando_aprovacao
        from korva_mat.ordem_compra oc
       cross join lateral (
         select coalesce(bool_or(it.quantidade_recebida = 0), false) as nada_recebido,
                coalesce(bool_or(it.quantidade_recebida <> it.quantidade), false) as diferente,
                coalesce(bool_or(it.quantidade_recebida < it.quantidade), false) as faltando
           from korva_mat.item_compra it
          where it.ano_ordem_compra = oc.ano_ordem_compra
            and it.numero_ordem_compra = oc.numero_ordem_compra) i
       cross join lateral (
         select exists (select 1 from korva_mat.ordem_compra_entregue en
                         where en.ano_ordem_compra = oc.ano_ordem_compra
                           and en.numero_ordem_compra = oc.numero_ordem_compra) as entregue) e
       where oc.ano_processo = p.ano_processo and oc.numero_processo = p.numero_processo) o on true
    left join lateral (
      select sum(cf.encerrada) as qtde_encerrada, count(*) as qtde_total
        from korva_mat.cotacao_compra cc
        join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra = cc.id_cotacao_compra
       where cc.ano_processo = p.ano_processo and cc.numero_processo = p.numero_processo) f on true
    left join lateral (
      select count(*) as qtde_historico
        from korva_mat.cotacao_compra cc
        join korva_mat.hist_alt_cotacao_compra hc on hc.id_cotacao_compra = cc.id_cotacao_compra
       where cc.ano_processo = p.ano_processo and cc.numero_processo = p.numero_processo) h on true;

-- Recomputes the facts of the given processes (pairs of year and number; unknown ones
-- are skipped), locking their rows in key order first. The row is always written, even
-- when its facts come out the same: a session in repeatable read or serializable that
-- computed from a snapshot older than another session's recompute then fails with a
-- serialization error instead of keeping facts that miss the other session's rows.
create function korva_mat.atualiza_situacao_processos(p_anos numeric[], p_numeros numeric[]) returns void
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  -- planned once per session: the plan (index reads per process) does not depend on the
  -- keys, and planning the view afresh at every call cost a writer four times as much
  set plan_cache_mode = force_generic_plan
  as $$
declare
  v_anos numeric[];
  v_numeros numeric[];
begin
  -- Lock first, compute after: in read committed the computing statement below takes a
  -- new snapshot, which holds whatever the session that held the lock committed.
  select array_agg(p.ano_processo order by p.ano_processo, p.numero_processo),
         array_agg(p.numero_processo order by p.ano_processo, p.numero_processo)
    into v_anos, v_numeros
    from (select pc.ano_processo, pc.numero_processo
            from korva_mat.processo_compra pc
           where (pc.ano_processo, pc.numero_processo) in
                 (select k.ano, k.numero from unnest(p_anos, p_numeros) k(ano, numero))
           order by pc.ano_processo, pc.numero_processo
             for no key update of pc) p;
  if v_anos is null then
    return;
  end if;
  insert into korva_mat.processo_compra_situacao as s
  select v.*
    from korva_mat.v_processo_compra_situacao v
   where (v.ano_processo, v.numero_processo) in
         (select k.ano, k.numero from unnest(v_anos, v_numeros) k(ano, numero))
  on conflict (ano_processo, numero_processo) do update
     set codigo_empresa = excluded.codigo_empresa,
         data_abertura = excluded.data_abertura,
         id_cotacao_compra = excluded.id_cotacao_compra,
         qtde_ordens = excluded.qtde_ordens,
         ordens = excluded.ordens,
         baixada_sem_recebimento = excluded.baixada_sem_recebimento,
         recebida_integral = excluded.recebida_integral,
         recebida_parcial = excluded.recebida_parcial,
         previsao_pendente_min = excluded.previsao_pendente_min,
         previsao_pendente_max = excluded.previsao_pendente_max,
         reprovada = excluded.reprovada,
         aprovada_nao_enviada = excluded.aprovada_nao_enviada,
         aguardando_aprovacao = excluded.aguardando_aprovacao,
         qtde_encerrada = excluded.qtde_encerrada,
         qtde_total = excluded.qtde_total,
         qtde_historico = excluded.qtde_historico;
end $$;

-- Recomputes every process: after a load with triggers off, or a truncate.
create function korva_mat.recalcula_situacao_processos() returns void
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  lock table korva_mat.processo_compra_situacao in share row exclusive mode;
  delete from korva_mat.processo_compra_situacao;
  insert into korva_mat.processo_compra_situacao
  select v.* from korva_mat.v_processo_compra_situacao v;
end $$;

-- Statement trigger on the tables the facts come from: the processes whose rows changed
-- in a column the facts read are recomputed. An update that leaves those columns as
-- they were recomputes nothing. An update of supplier rows (a save of the supplier web
-- page, a buyer's posting of a supplier's conditions) is read by a static statement,
-- planned once per session, instead of the generic one built at every call.
create function korva_mat.tg_situacao_processo_compra() returns trigger
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_colunas text;
  v_processo text;
  v_linhas text;
  v_anos numeric[];
  v_numeros numeric[];
  v_cotacoes numeric[];
begin
  if TG_OP = 'TRUNCATE' then
    perform korva_mat.recalcula_situacao_processos();
    return null;
  end if;
  if TG_TABLE_NAME = 'cotacao_compra_fornecedor' and TG_OP = 'UPDATE' then
    select array_agg(distinct x.id_cotacao_compra) into v_cotacoes
      from ((select a.id_cotacao_compra, a.encerrada from antigos a
             except select n.id_cotacao_compra, n.encerrada from novos n)
            union
            (select n.id_cotacao_compra, n.encerrada from novos n
             except select a.id_cotacao_compra, a.encerrada from antigos a)) x;
    if v_cotacoes is not null then
      select array_agg(c.ano_processo), array_agg(c.numero_processo)
        into v_anos, v_numeros
        from (select distinct c.ano_processo, c.numero_processo
                from korva_mat.cotacao_compra c
               where c.id_cotacao_compra = any (v_cotacoes)) c;
      if v_anos is not null then
        perform korva_mat.atualiza_situacao_processos(v_anos, v_numeros);
      end if;
    end if;
    return null;
  end if;
  case TG_TABLE_NAME
    when 'processo_compra' then
      v_colunas := 'ano_processo, numero_processo, codigo_empresa, data_abertura';
      v_processo := 'select x.ano_processo, x.numero_processo from x';
    when 'ordem_compra' then
      v_colunas := 'ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo, data_baixa,'
                   ' enviada, previsao_entrega, aprovado';
      v_processo := 'select x.ano_processo, x.numero_processo from x';
    when 'item_compra' then
      v_colunas := 'ano_ordem_compra, numero_ordem_compra, quantidade, quantidade_recebida';
    when 'ordem_compra_entregue' then
      v_colunas := 'ano_ordem_compra, numero_ordem_compra';
    when 'cotacao_compra' then
      v_colunas := 'id_cotacao_compra, ano_processo, numero_processo';
      v_processo := 'select x.ano_processo, x.numero_processo from x';
    when 'cotacao_compra_fornecedor' then
      v_colunas := 'id_cotacao_compra, encerrada';
    when 'hist_alt_cotacao_compra' then
      v_colunas := 'id_hist_alt_cotacao_compra, id_cotacao_compra';
    else
      raise exception 'tg_situacao_processo_compra: tabela % não prevista', TG_TABLE_NAME;
  end case;
  if TG_TABLE_NAME in ('item_compra', 'ordem_compra_entregue') then
    -- an order deleted in the same statement (cascade) is recomputed by its own trigger
    v_processo := 'select o.ano_processo, o.numero_processo from x join korva_mat.ordem_compra o'
                  ' on o.ano_ordem_compra = x.ano_ordem_compra and o.numero_ordem_compra = x.numero_ordem_compra';
  elsif TG_TABLE_NAME in ('cotacao_compra_fornecedor', 'hist_alt_cotacao_compra') then
    v_processo := 'select c.ano_processo, c.numero_processo from x join korva_mat.cotacao_compra c'
                  ' on c.id_cotacao_compra = x.id_cotacao_compra';
  end if;
  v_linhas := case TG_OP
    when 'INSERT' then format('select %s from novos', v_colunas)
    when 'DELETE' then format('select %s from antigos', v_colunas)
    else format('(select %1$s from antigos except select %1$s from novos)'
                ' union (select %1$s from novos except select %1$s from antigos)', v_colunas)
  end;
  execute format('with x as (%s) select array_agg(k.ano_processo), array_agg(k.numero_processo)'
                 '  from (select distinct * from (%s) y) k(ano_processo, numero_processo)', v_linhas, v_processo)
     into v_anos, v_numeros;
  if v_anos is not null then
    perform korva_mat.atualiza_situacao_processos(v_anos, v_numeros);
  end if;
  return null;
end $$;

do $$
declare
  t text;
begin
  foreach t in array array['processo_compra', 'ordem_compra', 'item_compra', 'ordem_compra_entregue', 'cotacao_compra',
                           'cotacao_compra_fornecedor', 'hist_alt_cotacao_compra'] loop
    execute format('create trigger %1$s_situacao_ins after insert on korva_mat.%1$s'
                   ' referencing new table as novos'
                   ' for each statement execute function korva_mat.tg_situacao_processo_compra()', t);
    execute format('create trigger %1$s_situacao_upd after update on korva_mat.%1$s'
                   ' referencing old table as antigos new table as novos'
                   ' for each statement execute function korva_mat.tg_situacao_processo_compra()', t);
    execute format('create trigger %1$s_situacao_del after delete on korva_mat.%1$s'
                   ' referencing old table as antigos'
                   ' for each statement execute function korva_mat.tg_situacao_processo_compra()', t);
    execute format('create trigger %1$s_situacao_trunc after truncate on korva_mat.%1$s'
                   ' for each statement execute function korva_mat.tg_situacao_processo_compra()', t);
  end loop;
end $$;

-- The buyer and the approver read the facts; only the server writes them.
do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_user') then
    create role korva_user nologin;
  end if;
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'korva_aprovador') then
    create role korva_aprovador nologin;
  end if;
end $$;
grant select on korva_mat.processo_compra_situacao to korva_user, korva_aprovador;
revoke execute on function korva_mat.atualiza_situacao_processos(numeric[], numeric[]),
                           korva_mat.recalcula_situacao_processos(),
                           korva_mat.tg_situacao_processo_compra()
  from public;
