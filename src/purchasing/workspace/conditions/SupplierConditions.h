#pragma once
// The conditions of one supplier position: its editors' and buttons' handlers and the
// before-post / after-post steps of Q_Fornecedor_n. Called once when the position is created.
//
// ConectaCondicoesFornecedor(w, panel) connects the components of a supplier panel:
//   - currency and delivery place: button or F3 opens the search dialog, leaving the code
//     fills its description (CODIGO_MOEDA -> DESCRICAO_MOEDA/CIFRA_MOEDA,
//     SEQUENCIAL_LOCAL_ENTREGA -> DESCRICAO_LOCAL);
//   - freight choice (rdgFretePorContaClick), leaving freight, discount or surcharge
//     recomputes the supplier's total (ValorTotalFornecedor);
//   - payment condition: entering remembers the condition, leaving looks it up for the
//     supplier, copies its description and, when it changed, its discount;
//   - Q_Fornecedor_n before post (converter flag, sending mode, discount types, validity,
//     refusal once winners exist) and after post (write and commit, purchase orders
//     brought up to date when term or condition changed; the panel then signals Gravado
//     and the window reopens the matrix);
//   - the attached document ("+", "-", click on its name) and the click on the supplier's
//     name (the participant's record).
// Every handler is given the panel of its position and uses the panel's components.

#include <QString>
#include <functional>

namespace korva {

class TF_CotacaoCompraDetalhe;

namespace purchasing {

class SupplierPanel;

void ConectaCondicoesFornecedor(TF_CotacaoCompraDetalhe *w, SupplierPanel *painel);

// Freight choice of position n: "Emitente" or "A Retirar" zero the freight (while the row
// is being edited) and lock its editor; "Destinatário" (or no choice) unlocks it for an
// open supplier. The total is recomputed while the row is being edited. Also run for
// every position after suppliers were added.
void rdgFretePorContaClick(TF_CotacaoCompraDetalhe *w, int n);

// The attached document of position n: choose a file and store it ("+"), drop it ("-"),
// open the stored one with the desktop's program.
void AnexaDocumento(TF_CotacaoCompraDetalhe *w, int n);
void RemoveDocumento(TF_CotacaoCompraDetalhe *w, int n);
void AbreDocumento(TF_CotacaoCompraDetalhe *w, int n);

// Opens a written document file with the desktop's program; returns false when it could
// not. Tests replace it so that no program is launched. Empty: the desktop service.
using AbridorDocumento = std::function<bool(const QString &caminho)>;
void SetAbridorDocumento(AbridorDocumento abridor);

} // namespace purchasing

} // namespace korva
