#pragma once
// Valuation of the matrix rows: the save path of Q_Material and the totals. Called once
// when the workspace is created.

class TF_CotacaoCompraDetalhe;

namespace korva::purchasing {
void ConectaValorizacaoMaterial(TF_CotacaoCompraDetalhe *w);
}
