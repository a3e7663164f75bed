-- Quoted quantities, prices, taxes, discounts, surcharges and item totals are never
-- negative, whoever writes them (the workspace refuses them before the write with its own
-- message); nor are a supplier's discount, surcharge and freight.

alter table korva_mat.cotacao_compra_material
  add constraint cotacao_compra_material_nao_negativos check (
        quantidade >= 0 and quantidade_compra >= 0 and valor_unitario >= 0
    and valor_imposto >= 0 and percentual_icms >= 0 and valor_icms_st >= 0
    and valor_desconto >= 0 and valor_acrescimo >= 0 and valor_total >= 0);

alter table korva_mat.cotacao_compra_fornecedor
  add constraint cotacao_compra_fornecedor_nao_negativos check (
        coalesce(desconto, 0) >= 0 and coalesce(acrescimo, 0) >= 0 and coalesce(valor_frete, 0) >= 0);
