#pragma once
// "Incluir Participante": the participant dialog and the steps around it.

class TF_CotacaoCompraDetalhe;

namespace korva::purchasing {
void AdicionaParticipantes(TF_CotacaoCompraDetalhe *w);
}
