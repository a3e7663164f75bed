-- Payment forms as the purchase payment conditions use them: whether an installment of
-- the form carries its own date (data = 1) and the kind of payment ('VI' = cash, the
-- only kind that may generate an advance payment).
alter table korva_mat.forma_pagamento
  add column data numeric not null default 0 check (data in (0, 1)),
  add column tipo varchar(2);
comment on column korva_mat.forma_pagamento.data is 'A parcela exige data (1) ou não (0)';
comment on column korva_mat.forma_pagamento.tipo is 'Tipo de pagamento (VI = à vista)';

-- An advance payment is a flag of the installment; a null reads as 0.
alter table korva_mat.condicao_pagamento_compra_item
  alter column gerar_adiantamento set default 0;
