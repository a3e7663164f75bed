/*
 * Moves amounts between fields, parameters and DecimalExato; Valor merges null into 0, while the
 * optional results keep the two apart, so that Liga can bind a missing amount as null.
 */
#include "purchasing/quotation/FieldValues.h"

#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TParams.h"

namespace korva {

namespace purchasing {

DecimalExato Valor(const TField *campo)
{
    return campo->IsNull() ? DecimalExato() : campo->AsDecimal();
}

std::optional<DecimalExato> ValorOuNulo(const TField *campo)
{
    if (campo->IsNull())
        return std::nullopt;
    return campo->AsDecimal();
}

std::optional<DecimalExato> ValorNaLinha(const TDataSet *dataset, int linha, const TField *campo)
{
    const QVariant v = dataset->RowValue(linha, campo->Index());
    DecimalExato valor;
    // A value that cannot be converted is reported as missing too, not as zero.
    if (v.isNull() || !VariantToDecimal(v, valor))
        return std::nullopt;
    return valor;
}

void Grava(TField *campo, const DecimalExato &valor)
{
    campo->SetAsDecimal(valor);
}

void Liga(TParam *parametro, const std::optional<DecimalExato> &valor)
{
    // The type is set explicitly because a null value carries no numeric type of its own.
    parametro->SetDataType(ftFMTBcd);
    if (valor)
        parametro->SetAsDecimal(*valor);
    else
        parametro->SetValue(QVariant());
}

} // namespace purchasing

} // namespace korva
