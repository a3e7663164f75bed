#pragma once
// The statements of the purchase-order document. Every one of them reads the orders of one
// run: the orders of year :ano whose number is in the IN-list of key :chave, all of them
// when :numero is 0, else the one numbered :numero.

#include <QString>

namespace korva {

namespace purchasing {

// Q_Relatorio: one row per approved item, ordered by order and material, with the order's
// heading, supplier, company, delivery place, currency, terms and totals repeated on every
// item row. Totals follow the server's order total: item totals, ICMS and substitution
// values rounded to the cent per item.
QString SqlRelatorioOrdemCompra();
// Q_Solicitacao: the purchase requests behind every item of the run (order year, number,
// material), in request order.
QString SqlSolicitacoesOrdemCompra();
// Q_CondicaoFE: the company's special purchase conditions for the material groups of each
// order of the run.
QString SqlCondicoesEspeciaisOrdemCompra();
// Q_CondicaoF: the general purchase conditions of the companies of the run's orders.
QString SqlCondicoesGeraisOrdemCompra();
// Q_PagamentoCompra: the installments of each order of the run, by days.
QString SqlPagamentosOrdemCompra();
// The parameters the document reads from korva.config_korva.
QString SqlParametrosDocumento();

} // namespace purchasing

} // namespace korva
