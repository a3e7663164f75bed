#pragma once
// The statement of the quotation's material matrix: one row per material requested in the
// process, with a family of columns per supplier position 1..N (valor_unitario_1,
// valor_unitario_12, ...).
//
// Parameters: ano_processo, numero_processo (floats); with N > 0 also converter ('N': all
// suppliers quote in one currency, totals are not converted) and data_base (the date of
// the currency factors).

#include <QString>
#include <QStringList>

namespace korva {

namespace MaterialQuery {

// Column families of a supplier position, in the order of the statement.
QStringList Familias();
// The families a buyer types into (writable while the supplier's quotation is open).
QStringList FamiliasEditaveis();

// The statement for N supplier positions (N >= 0), as lines.
QStringList Montar(int n);

// Name of a family's column for a position: ("valor_unitario", 12) -> "valor_unitario_12".
QString Coluna(const QString &familia, int posicao);

} // namespace MaterialQuery

} // namespace korva
