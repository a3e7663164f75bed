#pragma once
// The conditions of one supplier position: its editors' and buttons' handlers and the
// before-post / after-post steps of Q_Fornecedor_n. Called once when the position is created.

class TF_CotacaoCompraDetalhe;

namespace korva::purchasing {
void ConectaCondicoesFornecedor(TF_CotacaoCompraDetalhe *w, int n);
}
