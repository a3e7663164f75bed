#include "SupplierConditions.h"

#include "U_CotacaoCompraDetalhe.h"

namespace korva::purchasing {

void ConectaCondicoesFornecedor(TF_CotacaoCompraDetalhe *w, int n)
{
    (void)w;
    (void)n;
}

} // namespace korva::purchasing
