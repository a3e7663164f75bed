#pragma once
// The one place where amounts cross between the datasets and the quotation's exact
// arithmetic: a field's or a parameter's number read as a DecimalExato and a DecimalExato
// written back. Everything else of the quotation computes with DecimalExato only.

#include "data/DecimalExato.h"
#include "data/TField.h"
#include "data/TParams.h"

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
// Keys and codes (data layer: TField.h, TParams.h).
using korva::Codigo;
using korva::LigaCodigo;

} // namespace purchasing

} // namespace korva
