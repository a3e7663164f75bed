#pragma once

namespace korva {

// "Incluir Solicitação": the dialog of pending purchase requests and the steps around it.

class TF_CotacaoCompraDetalhe;

namespace purchasing {
void AdicionaSolicitacoes(TF_CotacaoCompraDetalhe *w);
}

} // namespace korva
