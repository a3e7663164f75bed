-- Views over the master data that the windows read.

-- Warehouses in use.
create view korva_mat.v_almoxarifado as
  select a.codigo_almoxarifado, a.nome, a.codigo_empresa, a.codigo_objeto_custo, a.ativo
    from korva_mat.almoxarifado a
   where a.ativo = 1;

-- Every unit a material can be counted in, its own unit included (factor 1).
create view korva_mat.v_conversao_unidade as
  select c.codigo_material, c.unidade_medida_conversao, u.descricao,
         c.fator_conversao, c.unidade_default, c.unidade_compra
    from korva_mat.conversao_unidade c
    join korva_mat.unidade_medida u on u.codigo_unidade_medida = c.unidade_medida_conversao
  union all
  select m.codigo_material, m.codigo_unidade_medida, u.descricao,
         1::numeric, 0::numeric, 0::numeric
    from korva_mat.material m
    join korva_mat.unidade_medida u on u.codigo_unidade_medida = m.codigo_unidade_medida
   where not exists (select 1 from korva_mat.conversao_unidade c
                      where c.codigo_material = m.codigo_material
                        and c.unidade_medida_conversao = m.codigo_unidade_medida);

-- Supplier homologations with their state at today's date.
create view korva_mat.v_brc_homolog_forncedor as
  select h.id_homolog_fornecedor, h.codigo_fornecedor, h.data_inicial, h.data_final,
         h.cancelada, h.observacao,
         case
           when h.cancelada = 1 then 'CANCELADA'
           when date_trunc('day', korva.sysdate()) < h.data_inicial then 'FUTURA'
           when date_trunc('day', korva.sysdate()) > h.data_final then 'VENCIDA'
           else 'VIGENTE'
         end::varchar(20) as descricao_situacao
    from korva_mat.brc_homolog_fornecedor h;

-- Number of the purchase order an order item belongs to, 0 when there is none. The
-- order tables are read when the function runs.
create function korva_mat.numero_ordem_item(p_id_item_compra numeric) returns numeric
  language plpgsql stable
  as $$
declare
  v numeric;
begin
  if p_id_item_compra is null then
    return 0;
  end if;
  select i.numero_ordem_compra into v
    from korva_mat.item_compra i
   where i.id_item_compra = p_id_item_compra;
  return coalesce(v, 0);
end $$;

-- Purchase requests with the names of what they refer to and their order number.
create view korva_mat.v_solicitacao_compra_aberto as
  select s.ano_solicitacao, s.numero_solicitacao, s.codigo_empenho, s.codigo_objeto_custo,
         s.codigo_material, s.ano_processo, s.numero_processo, s.codigo_objeto_custo_orcamento,
         s.data, s.quantidade, s.previsao_entrega, s.aprovado, s.autorizante, s.marca,
         s.codigo_usuario, s.tipo, s.forma, s.observacao, s.codigo_antigo, s.codigo_funcionario,
         s.uso_interno, s.codigo_unidade_medida, s.codigo_empresa, s.data_aprovacao, s.prioridade,
         s.data_baixa, s.usuario_baixa, s.codigo_almoxarifado, s.usuario_redirecionamento,
         s.data_redirecionamento, s.id_item_compra, s.bk_usuario, s.id_solicitacao_compra,
         s.id_solicitacao_lote, s.sequencial_ordem_servico,
         e.descricao                      as empenho,
         g.conta_contabil                 as codigo_grupo_empenho,
         cc.descricao                     as grupo_empenho,
         m.nome                           as material,
         m.codigo_grupo,
         m.codigo_unidade_medida          as unidade_medida_material,
         m.codigo_familia,
         f.nome                           as familia,
         g.nome                           as grupo,
         um.descricao                     as unidade_medida,
         korva_mat.numero_ordem_item(s.id_item_compra) as ordem_compra,
         os.descricao                     as descricao_ordem_servico
    from korva_mat.solicitacao_compra s
    join korva_mat.material m        on m.codigo_material = s.codigo_material
    join korva_mat.familia f         on f.codigo_familia = m.codigo_familia
    join korva_mat.grupo g           on g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo
    left join korva_mat.unidade_medida um on um.codigo_unidade_medida = coalesce(s.codigo_unidade_medida, m.codigo_unidade_medida)
    left join korva_ger.empenho e    on e.codigo_empenho = s.codigo_empenho
    left join korva_fis.conta_contabil cc on cc.codigo_conta_contabil = g.conta_contabil
    left join korva_man.ordem_servico os on os.sequencial_ordem_servico = s.sequencial_ordem_servico;

-- Requests with the material's classification and tax rates, for the consumption and
-- purchase history report.
create view korva_mat.v_historico_consumo_compra as
  select (s.codigo_funcionario || ' - ' || fu.nome)::varchar(300) as solicitante,
         s.codigo_material,
         m.nome                              as material,
         f.nome                              as familia,
         g.nome                              as grupo,
         s.ano_solicitacao, s.numero_solicitacao, s.data, s.previsao_entrega, s.quantidade,
         coalesce(s.codigo_unidade_medida, m.codigo_unidade_medida) as codigo_unidade_medida,
         m.icms_entrada, m.ipi_entrada, m.icms_saida, m.ipi_saida,
         s.observacao, s.codigo_empresa,
         (s.ano_solicitacao::text || s.numero_solicitacao::text)::numeric as sequencial_solicitacao
    from korva_mat.solicitacao_compra s
    join korva_mat.material m  on m.codigo_material = s.codigo_material
    join korva_mat.familia f   on f.codigo_familia = m.codigo_familia
    join korva_mat.grupo g     on g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo
    left join korva_rh.funcionario fu on fu.codigo_funcionario = s.codigo_funcionario;
