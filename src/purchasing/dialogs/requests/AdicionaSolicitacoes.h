#pragma once
// "Incluir Solicitação": the dialog of pending purchase requests and the steps around it.

class TF_CotacaoCompraDetalhe;

namespace korva::purchasing {
void AdicionaSolicitacoes(TF_CotacaoCompraDetalhe *w);
}
