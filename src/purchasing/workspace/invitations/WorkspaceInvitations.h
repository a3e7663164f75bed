#pragma once
// The invitation controls of a supplier position: the sending-mode combo
// (ComboProposta_n: 0 printed, 1 e-mail, 2 web), the attachment format (cmbFormatoAnexo_n:
// 0 "PDF", 1 "Excel") and the send button (btnEnviarProposta_n). Called once when the
// position is created.
//
// Choosing a mode adapts the send button (ComboPropostaClick) and, when it differs from the
// supplier's stored mode, puts the supplier's row in edit with the new formato_envio, so
// that the choice is stored with the row's next save (leaving the conditions, sending,
// closing the window).

namespace korva {

class TF_CotacaoCompraDetalhe;

namespace purchasing {

class SupplierPanel;

void ConectaConvitesFornecedor(TF_CotacaoCompraDetalhe *w, SupplierPanel *painel);

} // namespace purchasing

} // namespace korva
