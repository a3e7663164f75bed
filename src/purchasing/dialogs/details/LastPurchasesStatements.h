#pragma once
// Statements of the material details dialog: the material's ten newest purchases (entry
// invoices), its stock per warehouse, the participants of the process whose quoted
// quantity differs from the purchase quantity, and one participant's quotation header.

#include <QString>

namespace korva::purchasing {

QString SqlUltimasCompras();
QString SqlEstoqueMaterial();
QString SqlQuantidadesAjustadas();
QString SqlFornecedorDoProcesso();

} // namespace korva::purchasing
