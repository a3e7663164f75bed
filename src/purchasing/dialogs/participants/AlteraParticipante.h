#pragma once

namespace korva {

// Clicking a supplier's name on its panel: the supplier record of position n
// (contact data propagated to the entity and its role records).

class TF_CotacaoCompraDetalhe;

namespace purchasing {
void AlteraParticipante(TF_CotacaoCompraDetalhe *w, int n);
}

} // namespace korva
