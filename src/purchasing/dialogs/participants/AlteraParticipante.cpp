#include "AlteraParticipante.h"

#include "U_CotacaoCompraDetalhe.h"

namespace korva::purchasing {

void AlteraParticipante(TF_CotacaoCompraDetalhe *w, int n)
{
    (void)w;
    (void)n;
}

} // namespace korva::purchasing
