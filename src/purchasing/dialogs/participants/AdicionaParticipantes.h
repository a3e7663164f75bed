#pragma once

namespace korva {

// "Incluir Participante": the participant dialog and the steps around it.

class TF_CotacaoCompraDetalhe;

namespace purchasing {
void AdicionaParticipantes(TF_CotacaoCompraDetalhe *w);
}

} // namespace korva
