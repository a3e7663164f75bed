-- Approvers decide on purchase requests awaiting approval: they read the requests and
-- write the approval (aprovado 'S' or 'N', its date and who approved), nothing else.
grant usage on schema korva, korva_mat to korva_aprovador;
grant select on korva_mat.solicitacao_compra to korva_aprovador;
grant update (aprovado, data_aprovacao, autorizante) on korva_mat.solicitacao_compra to korva_aprovador;
