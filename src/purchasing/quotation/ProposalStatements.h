#pragma once
// The statements of the proposal a supplier is invited to fill in: one row per material
// requested in the process (with the process, the supplier, the company and the delivery
// place repeated on every row, as the proposal documents print them), and the supplier's
// preferred way of receiving invitations.

#include <QString>

namespace korva {

namespace purchasing {

// The proposal rows of one supplier row of a quotation (:id_cotacao_compra_fornecedor),
// ordered by the material's name as the supplier knows it. The quantity to quote
// (quantidade_compra) is the requested quantity expressed in the quotation's unit.
// Companies in Paraguay (korva.config_korva.codigo_pais_empresa 5860) get the delivery
// address and tax number in Spanish.
QString SqlProposta();

// Stores a supplier's preferred way of receiving invitations (:tipo, :codigo_fornecedor).
QString SqlFormaEnvioCotacao();

// Runs SqlFormaEnvioCotacao.
void GravaFormaEnvioCotacao(qint64 codigoFornecedor, const QString &tipo);

} // namespace purchasing

} // namespace korva
