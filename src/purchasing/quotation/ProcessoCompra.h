#pragma once
// A purchase process of the quotation: year and number.

#include <QtGlobal>

namespace korva {

namespace purchasing {

struct ProcessoCompra
{
    qint64 ano = 0;
    qint64 numero = 0;
};

} // namespace purchasing

} // namespace korva
