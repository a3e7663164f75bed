#pragma once
// Statements of the consumption and purchase history: the request selection and the
// report's datasets.

#include <QString>

namespace korva::requests {

// Key of the IN-list rows that carry the chosen requests to the report's statement.
constexpr int kChaveSolicitacoesRelatorio = 1679;

QString SqlSolicitacaoHistorico();
QString SqlRelatorioHistorico();
// The line that restricts the report to the requests of the IN-list key :chave_in.
QString LinhaSolicitacoesEscolhidas();
QString SqlConsumoMensal();
QString SqlDadosEstoque();
QString SqlUltimasComprasMaterial();
QString SqlUltimosPedidosMaterial();

} // namespace korva::requests
