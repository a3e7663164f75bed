#pragma once
// Statements over the suppliers' payable credits: a credit with its supplier, settlement
// type, return note (document and currency) and pending value, and the title payments
// identified against a credit.

#include <QString>

namespace korva::payments {

// The credits of a period (:data_inicial, :data_final), of one supplier
// (:codigo_fornecedor, 0 = all) and one credit (:chave, 0 = all), with the optional
// sections PENDENTE (not yet identified) and IDENTIFICADO (identified).
QString SqlCreditos();
// The pending credits of one supplier (:codigo_fornecedor).
QString SqlCreditosPendentes();
// The title payments identified against a credit (:id_credito_pagar).
QString SqlTitulosIdentificados();
// Their net total, VALOR_TOTAL (null when there is none).
QString SqlTotalIdentificado();

} // namespace korva::payments
