/*
 * Opens the record dialog for the supplier at position n of the workspace and then refreshes its
 * panel. The workspace's row gives the supplier code, the dialog's own query loads the record by
 * it, and after the dialog the workspace's query is reopened.
 */
#include "purchasing/dialogs/participants/AlteraParticipante.h"

#include "framework/ExceptionHandler.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/participants/U_CotacaoCompraDetalheFornecedor.h"

#include <QLabel>
#include <QPointer>
#include <exception>

namespace korva {

namespace purchasing {

namespace {

void altera(TF_CotacaoCompraDetalhe *w, int n)
{
    w->AtualizaDadosMateriais();
    TQuery *fornecedor = w->QueryFornecedor(n);
    if (!fornecedor || !fornecedor->Active() || fornecedor->IsEmpty())
        return;

    QPointer<TF_CotacaoCompraDetalheFornecedor> dlg = new TF_CotacaoCompraDetalheFornecedor(w);
    std::exception_ptr falha;
    try {
        dlg->Q_Fornecedor->Close();
        LigaCodigo(dlg->Q_Fornecedor->ParamByName(QStringLiteral("codigo_fornecedor")),
            Codigo(fornecedor->FieldByName(QStringLiteral("codigo_fornecedor"))));
        dlg->Q_Fornecedor->Open();
        dlg->AlteraRegistro(dlg->Q_Fornecedor);
    } catch (...) {
        falha = std::current_exception();
    }
    // The dialog goes before the error is passed on, so a failure leaves no window behind; the
    // QPointer is null if it was already destroyed, and deleting null does nothing.
    delete dlg.data();
    if (falha)
        std::rethrow_exception(falha);

    // The panel shows the names and salesperson as they are now.
    fornecedor->Close();
    fornecedor->Open();
    if (korva::purchasing::SupplierPanel *painel = w->Painel(n))
        painel->MostraNomes();
}

} // namespace

void AlteraParticipante(TF_CotacaoCompraDetalhe *w, int n)
{
    if (!w)
        return;
    RunGuarded([w, n] { altera(w, n); });
}

} // namespace purchasing

} // namespace korva
