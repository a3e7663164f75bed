#include "purchasing/dialogs/requests/AdicionaSolicitacoes.h"

#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/requests/U_CotacaoCompraDetalheSolicitacao.h"
#include "framework/U_Loading.h"

#include <memory>

namespace korva {

namespace purchasing {

void AdicionaSolicitacoes(TF_CotacaoCompraDetalhe *w)
{
    if (!w || !w->MainTable || !w->MainTable->Active())
        return;
    // A process being typed is saved first: its requests need the stored process.
    if (w->MainTable->State() == dsEdit || w->MainTable->State() == dsInsert) {
        w->Grava();
        w->MainTable->Edit();
    }
    // The indicator and the dialog go when this ends, also on failure.
    std::unique_ptr<TF_Loading> loading(new TF_Loading);
    w->FLoading = loading.get();
    std::unique_ptr<TF_CotacaoCompraDetalheSolicitacao> dlg(new TF_CotacaoCompraDetalheSolicitacao(w));
    struct Libera
    {
        TF_CotacaoCompraDetalhe *w;
        ~Libera() { w->FLoading = nullptr; }
    } libera {w};
    ShowModal(dlg.get());
}

} // namespace purchasing

} // namespace korva
