#include "AdicionaSolicitacoes.h"

#include "ModalService.h"
#include "TDataSet.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheSolicitacao.h"
#include "U_Loading.h"

#include <memory>

namespace korva::purchasing {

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

} // namespace korva::purchasing
