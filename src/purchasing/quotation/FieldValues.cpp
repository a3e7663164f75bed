#include "purchasing/quotation/FieldValues.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TParams.h"

#include <cmath>

namespace korva {

namespace purchasing {

DecimalExato Valor(const TField *campo)
{
    return campo->IsNull() ? DecimalExato() : DecimalExato::DeDouble(campo->AsFloat());
}

std::optional<DecimalExato> ValorOuNulo(const TField *campo)
{
    if (campo->IsNull())
        return std::nullopt;
    return DecimalExato::DeDouble(campo->AsFloat());
}

std::optional<DecimalExato> ValorNaLinha(const TDataSet *dataset, int linha, const TField *campo)
{
    const QVariant v = dataset->RowValue(linha, campo->Index());
    if (v.isNull())
        return std::nullopt;
    return DecimalExato::DeDouble(v.toDouble());
}

void Grava(TField *campo, const DecimalExato &valor)
{
    campo->SetAsFloat(valor.ParaDouble());
}

void Liga(TParam *parametro, const std::optional<DecimalExato> &valor)
{
    parametro->SetDataType(ftFloat);
    parametro->SetValue(valor ? QVariant(valor->ParaDouble()) : QVariant());
}

qint64 Codigo(const TField *campo)
{
    return campo->IsNull() ? 0 : static_cast<qint64>(std::llround(campo->AsFloat()));
}

void LigaCodigo(TParam *parametro, qint64 codigo)
{
    // numeric on the server, as the key columns are
    parametro->SetDataType(ftFloat);
    parametro->SetValue(QVariant(codigo));
}

} // namespace purchasing

} // namespace korva
