#pragma once
// The statements of a quotation as a whole: the company's purchasing parameters and data,
// whether its suppliers quote in more than one currency, and the state that winners and
// orders give it. The calls of choosing winners and closing a quotation belong here too.

#include <QString>

namespace korva {

namespace purchasing {

struct ProcessoCompra;

// The company's purchasing parameters (:CODIGO_EMPRESA).
QString SqlParametros();
// The company's data, its mail settings and the buyer's name.
QString SqlDadosEmpresa();
// "S" when the suppliers of a quotation quote in more than one currency (totals are
// converted), else "N".
QString SqlVerificaConversao();
// One row when a quotation has a winning item.
QString SqlExisteVencedor();
// The purchase orders of a process: "year/number" (ordem_compra), then year and number.
QString SqlOrdensDoProcesso();

// "S" when the quotation's totals are converted to one currency, else "N".
QString ConverteMoedas(qint64 idCotacao);
// The process has purchase orders.
bool TemOrdensDeCompra(const ProcessoCompra &processo);
// Brings the process's purchase orders up to date with its suppliers' terms and conditions.
void AlteraOrdensDeCompra(const ProcessoCompra &processo);
// A winner is recorded for some item of the quotation.
bool ExisteVencedor(qint64 idCotacao);

} // namespace purchasing

} // namespace korva
