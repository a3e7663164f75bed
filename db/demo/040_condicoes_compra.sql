-- Demo data, part 4: the purchase conditions printed on the orders of company 1 (the
-- general ones, and special ones for the flour and sugar groups that replace them on
-- an order of those materials) and an attachment of a request that goes to the
-- supplier with the order.

insert into korva_mat.condicao_compra_empresa (codigo_empresa, sequencia, texto) values
  (1, 1, 'A nota fiscal deverá mencionar o número desta ordem de compra; notas sem essa referência serão devolvidas.'),
  (1, 2, 'Entregas de segunda a sexta-feira, das 7h às 16h, na doca de recebimento indicada no local de entrega.'),
  (1, 3, 'Materiais em desacordo com a especificação, a quantidade ou o prazo desta ordem poderão ser recusados no recebimento.'),
  (1, 4, 'Os preços são fixos e irreajustáveis até a entrega total desta ordem de compra.');

insert into korva_mat.condicao_compra_grupo (codigo_empresa, codigo_familia, codigo_grupo, sequencia, texto) values
  (1, 1, 1, 1, 'Cada lote deverá vir acompanhado do laudo de análise (umidade, glúten e micotoxinas) e da ficha técnica.'),
  (1, 1, 1, 2, 'Veículos de transporte limpos, cobertos e sem carga anterior de produtos químicos; sujeitos a inspeção na chegada.'),
  (1, 1, 2, 1, 'Açúcar com certificado de análise por lote; sacaria íntegra, sem umidade, empilhada em paletes.');

-- The technical data sheet of a sugar request of the approved demo process.
insert into korva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao,
                                                 nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data)
select nextval('korva_mat.sq_solicitacao_compra_anexos'), s.ano_solicitacao, s.numero_solicitacao,
       'especificacao_acucar.txt', 'Especificação técnica do açúcar refinado',
       convert_to('Especificação técnica - açúcar refinado' || chr(10) || 'Polarização mínima: 99,8 °Z' || chr(10)
                  || 'Umidade máxima: 0,04 %' || chr(10) || 'Cor ICUMSA máxima: 45' || chr(10), 'UTF8'),
       1, 'COMPRADOR', s.data
  from korva_mat.solicitacao_compra s
  join korva_mat.processo_compra p on p.ano_processo = s.ano_processo and p.numero_processo = s.numero_processo
 where p.descricao = 'Açúcar cristal e refinado' and s.codigo_material = 1004;
