#include "MaterialValuation.h"

#include "U_CotacaoCompraDetalhe.h"

namespace korva::purchasing {

void ConectaValorizacaoMaterial(TF_CotacaoCompraDetalhe *w)
{
    (void)w;
}

} // namespace korva::purchasing
