-- Company-wide switches the purchase request editor reads (korva.config_korva, through
-- LeParametro): whether the request date may be typed, and whether data are replicated
-- to other sites (the request's company can then be chosen in the editor).
alter table korva.config_korva
  add column if not exists data_solicitacao_compra   numeric not null default 0
    check (data_solicitacao_compra in (0, 1)),
  add column if not exists utiliza_replicacao_dados  numeric not null default 0
    check (utiliza_replicacao_dados in (0, 1));
comment on column korva.config_korva.data_solicitacao_compra is
  'A data da solicitação de compra pode ser digitada (1) ou é a do dia (0)';
comment on column korva.config_korva.utiliza_replicacao_dados is 'Replicação de dados entre unidades';
