-- Quotation routines and triggers: the creating user of a process, the change logs of
-- the quoted materials and of closed suppliers, the material rows of a quotation,
-- the quotation unit, the supplier positions and the justified winner changes.
--
-- Package routines run with the rights of their owner (security definer) and a fixed
-- search path; the user who calls them is korva.usuario() (the connected user).

create schema if not exists korva_mat_pkg_cotacao_compra;
create schema if not exists korva_mat_pkg_cotacao_compra_material;
create schema if not exists korva_mat_pkg_cotacao_compra_fornecedor;
create schema if not exists korva_mat_pkg_fornecedor;

--------------------------------------------------------------------------------------
-- Triggers
--------------------------------------------------------------------------------------

-- The creating user of a process is kept as the user name that ALL_USERS lists. A
-- client that stores the numeric user id (Oracle's UID, here the role's oid) or
-- nothing gets the name of the connected user.
create function korva_mat.tg_processo_compra_usuario() returns trigger
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  if new.codigo_usuario is null or btrim(new.codigo_usuario) = '' then
    new.codigo_usuario := korva.usuario();
  elsif new.codigo_usuario ~ '^\s*[0-9]+(\.0*)?\s*$' then
    new.codigo_usuario := coalesce(
      (select u.username from korva.all_users u
        where u.user_id = trunc(btrim(new.codigo_usuario)::numeric)),
      korva.usuario());
  else
    new.codigo_usuario := upper(btrim(new.codigo_usuario));
  end if;
  return new;
end $$;

create trigger processo_compra_usuario before insert or update of codigo_usuario
  on korva_mat.processo_compra
  for each row execute function korva_mat.tg_processo_compra_usuario();

-- A supplier that holds winners cannot leave the quotation: the winners must be
-- cleared first.
create function korva_mat.tg_cotacao_compra_fornecedor_exclusao() returns trigger
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  if exists (select 1 from korva_mat.cotacao_compra_material m
              where m.id_cotacao_compra_fornecedor = old.id_cotacao_compra_fornecedor
                and m.vencedor = 1) then
    raise exception 'Não é possível excluir o participante %, pois ele é vencedor de materiais da cotação. Cancele a apuração do vencedor antes de excluí-lo.',
      old.codigo_fornecedor;
  end if;
  return old;
end $$;

create trigger cotacao_compra_fornecedor_exclusao before delete
  on korva_mat.cotacao_compra_fornecedor
  for each row execute function korva_mat.tg_cotacao_compra_fornecedor_exclusao();

-- Extension history: changes of delivery term, payment condition and total of a
-- supplier whose quotation is closed.
create function korva_mat.tg_cotacao_compra_fornecedor_hist() returns trigger
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  if old.encerrada = 1 and new.encerrada = 1 then
    insert into korva_mat.hist_alt_cotacao_compra
           (id_cotacao_compra, id_cotacao_compra_fornecedor, nome_campo, valor_anterior, valor_atual)
    select new.id_cotacao_compra, new.id_cotacao_compra_fornecedor, c.campo, c.anterior, c.atual
      from (values
              (1, 'PRAZO_ENTREGA', old.prazo_entrega::text, new.prazo_entrega::text,
               new.prazo_entrega is distinct from old.prazo_entrega),
              (2, 'ID_CONDICAO_PAGAMENTO_COMPRA', old.id_condicao_pagamento_compra::text,
               new.id_condicao_pagamento_compra::text,
               new.id_condicao_pagamento_compra is distinct from old.id_condicao_pagamento_compra),
              (3, 'VALOR_TOTAL', old.valor_total::text, new.valor_total::text,
               new.valor_total is distinct from old.valor_total)
           ) c(ordem, campo, anterior, atual, alterado)
     where c.alterado
     order by c.ordem;
  end if;
  return null;
end $$;

-- The extension history only concerns a supplier closed before and after the change.
create trigger cotacao_compra_fornecedor_hist after update
  on korva_mat.cotacao_compra_fornecedor
  for each row
  when (old.encerrada = 1 and new.encerrada = 1)
  execute function korva_mat.tg_cotacao_compra_fornecedor_hist();

-- The log of a supplier's item changes (offered quantity, unit price, taxes, delivery
-- term: korva_mat.cotacao_compra_material_log) is written by the item trigger of
-- 080_purchasing_winners.sql, once per statement together with the winner guard.

--------------------------------------------------------------------------------------
-- pkg_cotacao_compra_material
--------------------------------------------------------------------------------------

-- Item total as the workspace values it: taxes as percentages ('P') of quantity x
-- price, or as amounts ('V'); plus ST, minus discount, plus surcharge.
create function korva_mat_pkg_cotacao_compra_material.valor_total_item(
    p_quantidade numeric, p_valor_unitario numeric, p_tipo_imposto varchar,
    p_valor_imposto numeric, p_percentual_icms numeric, p_valor_icms_st numeric,
    p_valor_desconto numeric, p_valor_acrescimo numeric) returns numeric
  language sql immutable
  as $$
    select trim_scale(coalesce(p_quantidade, 0) * coalesce(p_valor_unitario, 0)
         + case when coalesce(p_tipo_imposto, 'P') = 'P'
                then coalesce(p_quantidade, 0) * coalesce(p_valor_unitario, 0)
                     * ((coalesce(p_percentual_icms, 0) + coalesce(p_valor_imposto, 0)) / 100)
                else coalesce(p_valor_imposto, 0) + coalesce(p_percentual_icms, 0) end
         + coalesce(p_valor_icms_st, 0) - coalesce(p_valor_desconto, 0) + coalesce(p_valor_acrescimo, 0))
  $$;

-- The unit in which a material is quoted in a quotation: the unit its quotation rows
-- already use; else the unit given (the request's); else the material's own unit.
create function korva_mat_pkg_cotacao_compra_material.retorna_unidade_cotacao(
    p_id_cotacao_compra numeric, p_codigo_material numeric, p_codigo_unidade_medida varchar)
  returns varchar
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select coalesce(
      (select max(m.codigo_unidade_medida)
         from korva_mat.cotacao_compra_material m
         join korva_mat.cotacao_compra_fornecedor f
           on f.id_cotacao_compra_fornecedor = m.id_cotacao_compra_fornecedor
        where f.id_cotacao_compra = p_id_cotacao_compra
          and m.codigo_material = p_codigo_material
          and m.codigo_unidade_medida is not null),
      p_codigo_unidade_medida,
      (select mt.codigo_unidade_medida from korva_mat.material mt
        where mt.codigo_material = p_codigo_material))
  $$;

-- Requested quantity of a material in a process, in the given unit: every request's
-- quantity is brought to the material's own unit with its unit's factor, then
-- expressed in the target unit (4 decimals).
create function korva_mat_pkg_cotacao_compra_material.quantidade_solicitada(
    p_ano_processo numeric, p_numero_processo numeric, p_codigo_material numeric,
    p_codigo_unidade_medida varchar) returns numeric
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select coalesce(trim_scale(round(sum(s.quantidade
                              * korva_mat.f_fator_conversao_compra(s.codigo_material, s.codigo_unidade_medida))
                          / korva_mat.f_fator_conversao_compra(p_codigo_material, p_codigo_unidade_medida),
                          4)), 0)
      from korva_mat.solicitacao_compra s
     where s.ano_processo = p_ano_processo
       and s.numero_processo = p_numero_processo
       and s.codigo_material = p_codigo_material
  $$;

-- A supplier's valid contract item for a material in a company: the one that expires
-- first among those still valid today.
create function korva_mat_pkg_cotacao_compra_material.contrato_vigente(
    p_codigo_fornecedor numeric, p_codigo_material numeric, p_codigo_empresa numeric)
  returns numeric
  language sql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
    select i.id_contrato_fornecedor_item
      from korva_mat.contrato_fornecedor c
      join korva_mat.contrato_fornecedor_item i on i.id_contrato_fornecedor = c.id_contrato_fornecedor
     where c.codigo_fornecedor = p_codigo_fornecedor
       and i.codigo_material = p_codigo_material
       and c.codigo_empresa = p_codigo_empresa
       and c.data_validade >= date_trunc('day', korva.sysdate())
     order by c.data_validade, i.id_contrato_fornecedor_item
     limit 1
  $$;

-- Creates the missing quotation rows of a quotation.
--   p_tipo 'M': p_chave is a material that came in; one row per supplier of the quotation.
--   p_tipo 'F': p_chave is a supplier row (id_cotacao_compra_fornecedor) that came in;
--               one row per material requested in the process.
-- Quantities are the process's requested quantities in the quotation unit. A row that
-- exists already is never duplicated; on an open supplier its requested quantity is
-- brought up to date (a further request of the same material), and so is its offered
-- quantity when the buyer had left it equal to the requested one. A supplier with a
-- valid contract for the material gets the contract's price, tax and delivery term.
-- A contract item is priced in the material's own unit; the row gets that price
-- expressed in the quotation unit (times the unit's factor, 6 decimals).
create procedure korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(
    p_id_cotacao_compra numeric, p_tipo varchar, p_chave numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_cot   record;
  v_par   record;
  v_mat   record;
  v_unid  varchar;
  v_qtde  numeric;
  v_item  record;
  v_preco numeric;
begin
  select c.id_cotacao_compra, c.ano_processo, c.numero_processo, p.codigo_empresa
    into v_cot
    from korva_mat.cotacao_compra c
    join korva_mat.processo_compra p
      on p.ano_processo = c.ano_processo and p.numero_processo = c.numero_processo
   where c.id_cotacao_compra = p_id_cotacao_compra;
  if not found then
    raise exception 'Cotação de compra % não encontrada.', p_id_cotacao_compra;
  end if;
  if upper(coalesce(p_tipo, '')) not in ('M', 'F') then
    raise exception 'Tipo de geração da cotação inválido: "%". Os valores permitidos são "M" (material) e "F" (fornecedor).', p_tipo;
  end if;
  if upper(p_tipo) = 'F' and not exists (
       select 1 from korva_mat.cotacao_compra_fornecedor f
        where f.id_cotacao_compra_fornecedor = p_chave and f.id_cotacao_compra = p_id_cotacao_compra) then
    raise exception 'Participante % não pertence à cotação de compra %.', p_chave, p_id_cotacao_compra;
  end if;
  if upper(p_tipo) = 'M' and not exists (
       select 1 from korva_mat.solicitacao_compra s
        where s.ano_processo = v_cot.ano_processo and s.numero_processo = v_cot.numero_processo
          and s.codigo_material = p_chave) then
    raise exception 'O material % não possui solicitação no processo de compra %/%.',
      p_chave, v_cot.ano_processo, v_cot.numero_processo;
  end if;

  for v_par in
      select f.id_cotacao_compra_fornecedor, f.codigo_fornecedor, f.encerrada
        from korva_mat.cotacao_compra_fornecedor f
       where f.id_cotacao_compra = p_id_cotacao_compra
         and (upper(p_tipo) = 'M' or f.id_cotacao_compra_fornecedor = p_chave)
       order by f.ordem
  loop
    for v_mat in
        select s.codigo_material, max(s.codigo_unidade_medida) as unidade
          from korva_mat.solicitacao_compra s
         where s.ano_processo = v_cot.ano_processo
           and s.numero_processo = v_cot.numero_processo
           and (upper(p_tipo) = 'F' or s.codigo_material = p_chave)
         group by s.codigo_material
         order by s.codigo_material
    loop
      v_unid := korva_mat_pkg_cotacao_compra_material.retorna_unidade_cotacao(
                  p_id_cotacao_compra, v_mat.codigo_material, v_mat.unidade);
      v_qtde := korva_mat_pkg_cotacao_compra_material.quantidade_solicitada(
                  v_cot.ano_processo, v_cot.numero_processo, v_mat.codigo_material, v_unid);

      insert into korva_mat.cotacao_compra_material
             (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida, quantidade, quantidade_compra)
      values (v_par.id_cotacao_compra_fornecedor, v_mat.codigo_material, v_unid, v_qtde, v_qtde)
      on conflict (id_cotacao_compra_fornecedor, codigo_material) do nothing;

      if found then
        -- a new row: a valid contract sets its price, tax and delivery term
        select ci.id_contrato_fornecedor_item, ci.valor_unitario, ci.valor_imposto, ci.prazo_entrega
          into v_item
          from korva_mat.contrato_fornecedor_item ci
         where ci.id_contrato_fornecedor_item = korva_mat_pkg_cotacao_compra_material.contrato_vigente(
                 v_par.codigo_fornecedor, v_mat.codigo_material, v_cot.codigo_empresa);
        if found then
          -- the contract's price per unit of the material, per quotation unit here
          v_preco := trim_scale(round(coalesce(v_item.valor_unitario, 0)
                                      * korva_mat.f_fator_conversao_compra(v_mat.codigo_material, v_unid), 6));
          update korva_mat.cotacao_compra_material m
             set valor_unitario = v_preco,
                 valor_imposto = coalesce(v_item.valor_imposto, 0),
                 prazo_entrega = coalesce(v_item.prazo_entrega, 0),
                 id_contrato_fornecedor_item = v_item.id_contrato_fornecedor_item,
                 valor_total = korva_mat_pkg_cotacao_compra_material.valor_total_item(
                   m.quantidade_compra, v_preco, m.tipo_imposto,
                   coalesce(v_item.valor_imposto, 0), m.percentual_icms, m.valor_icms_st,
                   m.valor_desconto, m.valor_acrescimo)
           where m.id_cotacao_compra_fornecedor = v_par.id_cotacao_compra_fornecedor
             and m.codigo_material = v_mat.codigo_material;
        end if;
      elsif v_par.encerrada = 0 then
        update korva_mat.cotacao_compra_material m
           set quantidade_compra = case when m.quantidade_compra = m.quantidade then v_qtde
                                        else m.quantidade_compra end,
               valor_total = case when m.quantidade_compra = m.quantidade
                                  then korva_mat_pkg_cotacao_compra_material.valor_total_item(
                                         v_qtde, m.valor_unitario, m.tipo_imposto, m.valor_imposto,
                                         m.percentual_icms, m.valor_icms_st, m.valor_desconto, m.valor_acrescimo)
                                  else m.valor_total end,
               quantidade = v_qtde
         where m.id_cotacao_compra_fornecedor = v_par.id_cotacao_compra_fornecedor
           and m.codigo_material = v_mat.codigo_material
           and m.quantidade is distinct from v_qtde;
      end if;
    end loop;
  end loop;
end $$;

-- Checks shared by the winner changes: the quotation exists and has no orders yet. The
-- quotation row stays locked until the end of the transaction (the lock order of
-- 080_purchasing_winners.sql).
create function korva_mat_pkg_cotacao_compra_material.verifica_alteracao_vencedor(
    p_id_cotacao_compra numeric) returns void
  language plpgsql volatile security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_cot record;
begin
  select c.ano_processo, c.numero_processo into v_cot
    from korva_mat.cotacao_compra c where c.id_cotacao_compra = p_id_cotacao_compra
     for update;
  if not found then
    raise exception 'Cotação de compra % não encontrada.', p_id_cotacao_compra;
  end if;
  if exists (select 1 from korva_mat.ordem_compra o
              where o.ano_processo = v_cot.ano_processo and o.numero_processo = v_cot.numero_processo) then
    raise exception 'Não é possível alterar o vencedor: o processo de compra %/% já possui ordens de compra.',
      v_cot.ano_processo, v_cot.numero_processo;
  end if;
end $$;

-- Several winners of the materials in IN-list key 1: the supplier rows in key 0
-- become winners, those in key 2 stop being winners; the justification is kept on
-- every changed row.
create procedure korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(
    p_id_cotacao_compra numeric, p_codigo_material numeric, p_justificativa varchar)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_estranho numeric;
begin
  perform korva_mat_pkg_cotacao_compra_material.verifica_alteracao_vencedor(p_id_cotacao_compra);
  if p_justificativa is null or btrim(p_justificativa) = '' then
    raise exception 'É necessário informar a justificativa por adicionar/remover vencedores no Processo de Compra!';
  end if;

  select k.numero into v_estranho
    from korva.clausula_in k
   where k.chave in (0, 2)
     and not exists (select 1 from korva_mat.cotacao_compra_fornecedor f
                      where f.id_cotacao_compra_fornecedor = k.numero
                        and f.id_cotacao_compra = p_id_cotacao_compra)
   limit 1;
  if found then
    raise exception 'Participante % não pertence à cotação de compra %.', v_estranho, p_id_cotacao_compra;
  end if;

  update korva_mat.cotacao_compra_material m
     set vencedor = case when m.id_cotacao_compra_fornecedor in (select k.numero from korva.clausula_in k where k.chave = 0)
                         then 1 else 0 end,
         justificativa_vencedor = p_justificativa,
         data_justificativa_vencedor = korva.sysdate(),
         usuario_justificativa_vencedor = korva.usuario()
   where m.id_cotacao_compra_fornecedor in (select k.numero from korva.clausula_in k where k.chave in (0, 2))
     and (m.codigo_material in (select k.numero from korva.clausula_in k where k.chave = 1)
          or (p_codigo_material is not null and m.codigo_material = p_codigo_material
              and not exists (select 1 from korva.clausula_in k where k.chave = 1)));
end $$;

-- The single winner of one material becomes the given supplier row.
create procedure korva_mat_pkg_cotacao_compra_material.mudar_vencedor(
    p_id_cotacao_compra numeric, p_id_cotacao_compra_fornecedor numeric,
    p_codigo_material numeric, p_justificativa varchar)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  v_total numeric;
begin
  perform korva_mat_pkg_cotacao_compra_material.verifica_alteracao_vencedor(p_id_cotacao_compra);
  if not exists (select 1 from korva_mat.cotacao_compra_fornecedor f
                  where f.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
                    and f.id_cotacao_compra = p_id_cotacao_compra) then
    raise exception 'Participante % não pertence à cotação de compra %.', p_id_cotacao_compra_fornecedor, p_id_cotacao_compra;
  end if;
  if p_justificativa is null or btrim(p_justificativa) = '' then
    raise exception 'É necessário informar a justificativa!';
  end if;
  select m.valor_total into v_total
    from korva_mat.cotacao_compra_material m
   where m.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor
     and m.codigo_material = p_codigo_material;
  if not found then
    raise exception 'O material % não está na cotação deste participante.', p_codigo_material;
  end if;
  if coalesce(v_total, 0) <= 0 then
    raise exception 'Este fornecedor não poderá ser o vencedor, pois não foram digitados os valores para o mesmo !';
  end if;

  update korva_mat.cotacao_compra_material m
     set vencedor = case when m.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor then 1 else 0 end,
         justificativa_vencedor = p_justificativa,
         data_justificativa_vencedor = korva.sysdate(),
         usuario_justificativa_vencedor = korva.usuario()
   where m.codigo_material = p_codigo_material
     and m.id_cotacao_compra_fornecedor in (select f.id_cotacao_compra_fornecedor
                                               from korva_mat.cotacao_compra_fornecedor f
                                              where f.id_cotacao_compra = p_id_cotacao_compra)
     and (m.vencedor = 1 or m.id_cotacao_compra_fornecedor = p_id_cotacao_compra_fornecedor);
end $$;

--------------------------------------------------------------------------------------
-- pkg_cotacao_compra_fornecedor
--------------------------------------------------------------------------------------

-- Positions 1..N without gaps, keeping the suppliers' relative order.
create procedure korva_mat_pkg_cotacao_compra_fornecedor.reorganiza_ordem(p_id_cotacao_compra numeric)
  language plpgsql security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
begin
  if not exists (select 1 from korva_mat.cotacao_compra c where c.id_cotacao_compra = p_id_cotacao_compra) then
    raise exception 'Cotação de compra % não encontrada.', p_id_cotacao_compra;
  end if;
  update korva_mat.cotacao_compra_fornecedor f
     set ordem = n.nova
    from (select x.id_cotacao_compra_fornecedor,
                 row_number() over (order by x.ordem, x.id_cotacao_compra_fornecedor) as nova
            from korva_mat.cotacao_compra_fornecedor x
           where x.id_cotacao_compra = p_id_cotacao_compra) n
   where f.id_cotacao_compra_fornecedor = n.id_cotacao_compra_fornecedor
     and f.ordem <> n.nova;
  set constraints korva_mat.cotacao_compra_fornecedor_ordem immediate;
  set constraints korva_mat.cotacao_compra_fornecedor_ordem deferred;
end $$;

--------------------------------------------------------------------------------------
-- pkg_fornecedor
--------------------------------------------------------------------------------------

-- True when a CPF (11 digits) or CNPJ (14 digits) has the right check digits; a number
-- of one repeated digit is no document.
create function korva_mat_pkg_fornecedor.documento_valido(p_numero varchar) returns boolean
  language plpgsql immutable
  set search_path = pg_catalog
  as $$
declare
  v_d   int[];
  v_n   int;
  v_s   int;
  v_dv  int;
  v_pes int[];
begin
  if p_numero is null or p_numero !~ '^([0-9]{11}|[0-9]{14})$' or p_numero ~ '^(.)\1*$' then
    return false;
  end if;
  v_n := length(p_numero);
  select array_agg(substr(p_numero, i, 1)::int order by i) into v_d from generate_series(1, v_n) i;
  for k in 1 .. 2 loop
    v_s := 0;
    if v_n = 11 then
      for i in 1 .. 8 + k loop
        v_s := v_s + v_d[i] * (10 + k - i);
      end loop;
    else
      v_pes := case k when 1 then array[5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
                      else array[6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2] end;
      for i in 1 .. 11 + k loop
        v_s := v_s + v_d[i] * v_pes[i];
      end loop;
    end if;
    v_dv := case when v_s % 11 < 2 then 0 else 11 - v_s % 11 end;
    if v_dv <> v_d[v_n - 2 + k] then
      return false;
    end if;
  end loop;
  return true;
end $$;

-- 1 when the supplier's payment preference is incomplete: no form, a deposit without
-- bank, branch or account, or a PIX without key type or key, or with a key a payment
-- would be refused for (a telephone shorter than "+55" and its number, an e-mail
-- without "@", a CPF/CNPJ that is not 11 or 14 digits with their check digits); else 0.
create function korva_mat_pkg_fornecedor.verifica_pendencia_forma_pagto(p_codigo_fornecedor numeric)
  returns numeric
  language plpgsql stable security definer
  set search_path = pg_catalog, korva, korva_mat
  as $$
declare
  f record;
begin
  select x.forma_lancamento, x.codigo_banco, x.codigo_agencia, x.conta_corrente_fornecedor,
         x.tipo_chave, btrim(x.chave_pix) as chave_pix
    into f
    from korva_mat.fornecedor x
   where x.codigo_fornecedor = p_codigo_fornecedor;
  if not found then
    raise exception 'Fornecedor % não encontrado.', p_codigo_fornecedor;
  end if;
  if coalesce(btrim(f.forma_lancamento), '') = '' then
    return 1;
  elsif f.forma_lancamento = 'D' then
    if coalesce(btrim(f.codigo_banco::text), '') = '' or coalesce(btrim(f.codigo_agencia::text), '') = ''
       or coalesce(btrim(f.conta_corrente_fornecedor::text), '') = '' then
      return 1;
    end if;
  elsif f.forma_lancamento = 'P' then
    if coalesce(btrim(f.tipo_chave::text), '') = '' or coalesce(f.chave_pix, '') = '' then
      return 1;
    end if;
    if (f.tipo_chave = '01' and length(f.chave_pix) < 14)
       or (f.tipo_chave = '02' and position('@' in f.chave_pix) = 0)
       or (f.tipo_chave = '03' and not korva_mat_pkg_fornecedor.documento_valido(f.chave_pix)) then
      return 1;
    end if;
  elsif f.forma_lancamento <> 'B' then
    return 1;
  end if;
  return 0;
end $$;
