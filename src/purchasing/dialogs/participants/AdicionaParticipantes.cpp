#include "AdicionaParticipantes.h"

#include "U_CotacaoCompraDetalhe.h"

namespace korva::purchasing {

void AdicionaParticipantes(TF_CotacaoCompraDetalhe *w)
{
    (void)w;
}

} // namespace korva::purchasing
