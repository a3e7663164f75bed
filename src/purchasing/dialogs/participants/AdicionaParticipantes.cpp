#include "purchasing/dialogs/participants/AdicionaParticipantes.h"

#include "framework/ExceptionHandler.h"
#include "framework/ModalService.h"
#include "purchasing/workspace/conditions/SupplierConditions.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/participants/U_CotacaoCompraDetalheParticipante.h"
#include "framework/U_Loading.h"

#include <QPointer>
#include <exception>

namespace korva {

namespace purchasing {

namespace {

bool editando(TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// The process whose quotation gets the suppliers: the list's current row (the workspace's
// process row when the workspace was opened from the list).
TDataSet *processoAtual(TF_CotacaoCompraDetalhe *w)
{
    if (F_CotacaoCompra && F_CotacaoCompra->Q_Maintable && F_CotacaoCompra->Q_Maintable->Active())
        return F_CotacaoCompra->Q_Maintable;
    return w->MainTable;
}

void adiciona(TF_CotacaoCompraDetalhe *w)
{
    // A process being edited is saved first, so that its quotation exists.
    if (editando(w->MainTable)) {
        w->Grava();
        w->MainTable->Edit();
    }

    w->FInserindoFornecedor = true;
    QPointer<TF_Loading> loading = new TF_Loading(nullptr);
    w->FLoading = loading;
    QPointer<TF_CotacaoCompraDetalheParticipante> dlg;
    std::exception_ptr falha;
    try {
        dlg = new TF_CotacaoCompraDetalheParticipante(w);
        TDataSet *processo = processoAtual(w);
        dlg->ano_processo = Codigo(processo->FieldByName(QStringLiteral("ano_processo")));
        dlg->numero_processo = Codigo(processo->FieldByName(QStringLiteral("numero_processo")));
        dlg->id_cotacao_compra = Codigo(processo->FieldByName(QStringLiteral("id_cotacao_compra")));
        dlg->Workspace = w;
        ShowModal(dlg);
    } catch (...) {
        falha = std::current_exception();
    }
    // Also when the dialog failed: the panels, the matrix and the winner button follow the
    // suppliers that are now in the quotation.
    try {
        w->FInserindoFornecedor = false;
        w->OpenQueryFornecedor();
        const int n = w->TotalFornecedores(true);
        for (int i = 1; i <= n; ++i)
            rdgFretePorContaClick(w, i);
        w->MontarAbrirQueryMaterial();
        w->HabilitaDesabilitaBotaoVencedor();
    } catch (...) {
        if (!falha)
            falha = std::current_exception();
    }
    w->FInserindoFornecedor = false;
    w->FLoading = nullptr;
    delete loading.data();
    delete dlg.data();
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace

void AdicionaParticipantes(TF_CotacaoCompraDetalhe *w)
{
    if (!w || !w->MainTable)
        return;
    RunGuarded([w] { adiciona(w); });
}

} // namespace purchasing

} // namespace korva
