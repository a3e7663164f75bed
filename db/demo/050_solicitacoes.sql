-- Demo data, purchase requests: what a requester needs to write a request in the
-- request editor. Materials in use were seen by the purchasing department (a material
-- without that date is "não está liberado para compra"); the demo logins may request
-- every active group (rows of korva_mat.grupo_usuario, part 1). Raw materials await
-- the purchasing manager's approval; the other identifications are approved when saved.
update korva_mat.material
   set data_visto = date_trunc('day', korva.sysdate()) - interval '90 days'
 where ativo = 1 and data_visto is null;

-- A request is written in the material's default unit: materials bought in their own
-- unit only get it as their default conversion (factor 1).
insert into korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao,
                                         unidade_default, unidade_compra)
select m.codigo_material, m.codigo_unidade_medida, 1, 1, 1
  from korva_mat.material m
 where m.ativo = 1
   and not exists (select 1 from korva_mat.conversao_unidade c
                    where c.codigo_material = m.codigo_material and c.unidade_default = 1)
on conflict (codigo_material, unidade_medida_conversao) do update set unidade_default = 1;
