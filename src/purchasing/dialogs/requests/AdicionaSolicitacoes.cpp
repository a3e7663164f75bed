#include "AdicionaSolicitacoes.h"

#include "U_CotacaoCompraDetalhe.h"

namespace korva::purchasing {

void AdicionaSolicitacoes(TF_CotacaoCompraDetalhe *w)
{
    (void)w;
}

} // namespace korva::purchasing
