#include "purchasing/dialogs/participants/AlteraParticipante.h"

#include "framework/ExceptionHandler.h"
#include "data/TDataSet.h"
#include "data/TField.h"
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
        dlg->Q_Fornecedor->ParamByName(QStringLiteral("codigo_fornecedor"))
            ->SetAsFloat(fornecedor->FieldByName(QStringLiteral("codigo_fornecedor"))->AsFloat());
        dlg->Q_Fornecedor->Open();
        dlg->AlteraRegistro(dlg->Q_Fornecedor);
    } catch (...) {
        falha = std::current_exception();
    }
    delete dlg.data();
    if (falha)
        std::rethrow_exception(falha);

    // The panel shows the names and salesperson as they are now.
    fornecedor->Close();
    fornecedor->Open();
    const QString sufixo = QStringLiteral("_%1").arg(n);
    if (auto *razao =
            qobject_cast<QLabel *>(w->BuscaComponenteFornecedor(QStringLiteral("txtRazaoFornecedor") + sufixo)))
        razao->setText(fornecedor->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString());
    if (auto *vendedor =
            qobject_cast<QLabel *>(w->BuscaComponenteFornecedor(QStringLiteral("txtVendedorFornecedor") + sufixo)))
        vendedor->setText(fornecedor->FieldByName(QStringLiteral("Vendedor"))->AsString());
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
