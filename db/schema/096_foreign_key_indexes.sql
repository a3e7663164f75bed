-- Indexes under the references that purchasing and payments follow from the referenced
-- side: removing a quotation row or a supplier's quotation looks for the order items and
-- orders that point at it, and an invoice's payments and identified credits are read by
-- the invoice. Without them each of those looks reads the whole table.

create index if not exists item_compra_cotacao_material
    on korva_mat.item_compra (id_cotacao_compra_material);
create index if not exists ordem_compra_cotacao_fornecedor
    on korva_mat.ordem_compra (id_cotacao_compra_fornecedor);
create index if not exists pagamento_fatura_titulo
    on korva_fin.pagamento_fatura (sequencial_titulo_pagar);
create index if not exists credito_pagar_identificado_pagamento
    on korva_fin.credito_pagar_identificado (id_pagamento_fatura);
