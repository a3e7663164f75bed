// Winner selection in the quotation workspace: "&Obter Vencedor" / "Limpar Venced&or" on
// the tool bar, and the per-supplier "Alterar Vencedor" and "Adicionar Vencedor". The rules
// that ask the database are the quotation layer's (VencedoresCotacao); the window asks
// the buyer, shows the messages, reads its matrix again and moves its buttons through the
// tool-bar situation.

#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedores.h"
#include "purchasing/quotation/MaterialQuery.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/Winners.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"
#include "purchasing/workspace/panels/SupplierPanel.h"

#include <QTableView>
#include <memory>

namespace korva {

using namespace korva::purchasing;

void TF_CotacaoCompraDetalhe::releMatrizVencedores()
{
    MontarAbrirQueryMaterial();
}

// The tool bar and the supplier buttons follow the winners recorded now (the situation
// rule reads them back), and the supplier grids paint the new winner colours.
void TF_CotacaoCompraDetalhe::mostraSituacaoVencedores()
{
    AjustaBarraFerramentas();
    for (SupplierPanel *p : std::as_const(m_paineis))
        if (p->cxGridFor)
            p->cxGridFor->viewport()->update();
}

void TF_CotacaoCompraDetalhe::b_vencedorClick()
{
    // with orders generated the winners stay as they are (the button is disabled then)
    if (!MainTable || !MainTable->Active() || m_situacao == SituacaoBarra::ComOrdens)
        return;
    VencedoresCotacao vencedores(Codigo(MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))));
    // the caption against the database: another user may have computed or cleared the
    // winners since this screen was read
    const bool obter = m_situacao == SituacaoBarra::SemVencedor;
    if (const QString m = vencedores.ConfereSituacao(obter); !m.isEmpty()) {
        ShowError(m, this);
        return;
    }

    if (obter) {
        if (const QString m = vencedores.ConfereParticipantesAbertos(); !m.isEmpty()) {
            ShowError(m, this);
            return;
        }
        if (!AskYesNo(TextosVencedor::ConfirmaApuracao(), this))
            return;
        // what the buyer left typed in the supplier conditions is saved first; a supplier
        // may have reopened its quotation meanwhile
        AtualizaDadosFornecedor(0);
        if (const QString m = vencedores.ConfereParticipantesAbertos(); !m.isEmpty()) {
            ShowError(m, this);
            return;
        }
        if (const QString m = vencedores.ConfereMaterialSemValor(); !m.isEmpty()) {
            ShowError(m, this);
            return;
        }
        const bool temParametros = Q_Parametros->Active() && !Q_Parametros->IsEmpty();
        const QVariant idParametro =
            temParametros ? Q_Parametros->FieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->Value() : QVariant();
        if (const QString m = vencedores.ConfereMinimoParticipantes(idParametro); !m.isEmpty()) {
            ShowError(m, this);
            return;
        }
        const bool verificaBRC = temParametros
            && Q_Parametros->FieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC"))->AsInteger() == 1
            && FItensRastreados > 0;
        const TParam *converter = Q_Material->Params.FindParam(QStringLiteral("converter"));
        const QDateTime dataBase = MainTable->FieldByName(QStringLiteral("data_abertura"))->AsDateTime();
        QString mensagem;
        try {
            mensagem = vencedores.Apura(dataBase, converter ? converter->AsString() : QString(), verificaBRC,
                [this] { releMatrizVencedores(); });
        } catch (...) {
            // rolled back: the matrix read inside the transaction showed winners that are gone
            try {
                releMatrizVencedores();
            } catch (...) { }
            throw;
        }
        if (!mensagem.isEmpty()) {
            releMatrizVencedores();
            ShowError(mensagem, this);
            return;
        }
    } else {
        if (!AskYesNo(TextosVencedor::ConfirmaCancelamento(), this))
            return;
        try {
            vencedores.Cancela([this] { releMatrizVencedores(); });
        } catch (...) {
            try {
                releMatrizVencedores();
            } catch (...) { }
            throw;
        }
    }
    mostraSituacaoVencedores();
}

void TF_CotacaoCompraDetalhe::AlterarVencedor(int n)
{
    AtualizaDadosMateriais();
    TQuery *fornecedor = QueryFornecedor(n);
    if (!fornecedor || !Q_Material->Active())
        return;
    const TField *total = Q_Material->FindField(MaterialQuery::Coluna(QStringLiteral("valor_total"), n));
    if (!total || total->IsNull() || total->AsDecimal().Sinal() <= 0) {
        ShowError(
            tr("Este fornecedor não poderá ser o vencedor, pois não foram digitados os valores para o mesmo !"), this);
        return;
    }
    // the dialog records the justification, makes the supplier the single winner of the
    // material and reads the matrix again
    std::unique_ptr<TF_CotacaoCompraDetalheJustificativa> d(new TF_CotacaoCompraDetalheJustificativa(this));
    d->QueryFornecedor = fornecedor;
    d->vencedor = true;
    ShowModal(d.get());
}

void TF_CotacaoCompraDetalhe::AdicionarRemoverVencedor(int)
{
    AtualizaDadosMateriais();
    if (!Q_Parametros->Active() || Q_Parametros->IsEmpty()
        || Q_Parametros->FieldByName(QStringLiteral("PERMITE_VARIOS_VENCEDORES"))->AsInteger() != 1)
        return;
    // the winner list works on the current material row
    std::unique_ptr<TF_CotacaoCompraDetalheVencedores> d(new TF_CotacaoCompraDetalheVencedores(this));
    d->vencedor = true;
    ShowModal(d.get());
}

} // namespace korva
