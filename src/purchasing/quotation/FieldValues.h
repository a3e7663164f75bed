#pragma once
// The one place where amounts cross between the datasets and the quotation's exact
// arithmetic: a field's or a parameter's number read as a DecimalExato and a DecimalExato
// written back. Everything else of the quotation computes with DecimalExato only.

#include "data/DecimalExato.h"

#include <QVariant>
#include <optional>

namespace korva {

class TDataSet;
class TField;
class TParam;

namespace purchasing {

// A field's number (null counts as 0).
DecimalExato Valor(const TField *campo);
// A field's number, nothing when the field is null.
std::optional<DecimalExato> ValorOuNulo(const TField *campo);
// A field's number on another row of its dataset (a row index), nothing when null.
std::optional<DecimalExato> ValorNaLinha(const TDataSet *dataset, int linha, const TField *campo);
// Writes an amount into a field.
void Grava(TField *campo, const DecimalExato &valor);
// Binds an amount (nothing: null) to a numeric parameter.
void Liga(TParam *parametro, const std::optional<DecimalExato> &valor);
// A key or a code read from a field (process numbers, supplier and material codes); 0 for null.
qint64 Codigo(const TField *campo);
// Binds a key or a code to a numeric parameter.
void LigaCodigo(TParam *parametro, qint64 codigo);

} // namespace purchasing

} // namespace korva
