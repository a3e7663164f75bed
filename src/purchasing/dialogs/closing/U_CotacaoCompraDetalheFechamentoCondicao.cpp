/*
 * Edits one installment through controls bound to the closing dialog's own installment dataset, so
 * a change lands in that dataset's current row and no second query is involved. The constructor
 * removes the insert command from the inherited toolbar and binds the three controls. Every show
 * then leaves the stored due date in the closing dialog's vDataOld, before the buyer can type
 * another one.
 */
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoCondicao.h"

#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/controls/DBControls.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

namespace korva {

TF_CotacaoCompraDetalheFechamentoCondicao::TF_CotacaoCompraDetalheFechamentoCondicao(
    TF_CotacaoCompraDetalheFechamento *fechamento)
    : TF_DetailGrid5(fechamento), m_fechamento(fechamento)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFechamentoCondicao"));
    resize(420, 160);
    // one installment at a time: no new record
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Novo)
            a->setVisible(false);
    // Novo1 is a separate object from the toolbar action hidden above, so it needs disabling on
    // its own.
    Novo1->setEnabled(false);

    auto *grade = new QGridLayout(ClientArea());
    grade->setContentsMargins(8, 8, 8, 8);
    m_lblDescricao = new QLabel(ClientArea());
    m_lblVencimento = new QLabel(ClientArea());
    m_lblValor = new QLabel(ClientArea());

    edDescricao = new TDBEdit(ClientArea());
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    // DS_CondicaoPagamento belongs to the closing dialog and has to exist before this editor is
    // constructed.
    edDescricao->SetDataSource(fechamento->DS_CondicaoPagamento);
    edDescricao->SetDataField(QStringLiteral("DESCRICAO_PAGAMENTO"));
    edDescricao->SetReadOnly(true);
    edDescricao->setFocusPolicy(Qt::NoFocus);

    edVencimento = new TDBDateEdit(ClientArea());
    edVencimento->setObjectName(QStringLiteral("edVencimento"));
    edVencimento->SetDataSource(fechamento->DS_CondicaoPagamento);
    edVencimento->SetDataField(QStringLiteral("DATA_VENCIMENTO"));

    edValorParcela = new TDBEdit(ClientArea());
    edValorParcela->setObjectName(QStringLiteral("edValorParcela"));
    edValorParcela->SetDataSource(fechamento->DS_CondicaoPagamento);
    edValorParcela->SetDataField(QStringLiteral("VALOR_PARCELA"));

    grade->addWidget(m_lblDescricao, 0, 0);
    grade->addWidget(edDescricao, 0, 1);
    grade->addWidget(m_lblVencimento, 1, 0);
    grade->addWidget(edVencimento, 1, 1);
    grade->addWidget(m_lblValor, 2, 0);
    grade->addWidget(edValorParcela, 2, 1);
    grade->setRowStretch(3, 1);
    setTabOrder(edVencimento, edValorParcela);
    // The description refuses the focus, so the due date is the first field the buyer can reach.
    FirstTabField = edVencimento;

    // Runs last because it writes to the three labels created above.
    TF_CotacaoCompraDetalheFechamentoCondicao::retranslateUi();
}

TF_CotacaoCompraDetalheFechamentoCondicao::~TF_CotacaoCompraDetalheFechamentoCondicao() = default;

void TF_CotacaoCompraDetalheFechamentoCondicao::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Condição de Pagamento"));
    m_lblDescricao->setText(tr("Descrição"));
    m_lblVencimento->setText(tr("Vencimento"));
    m_lblValor->setText(tr("Valor Parcela"));
}

void TF_CotacaoCompraDetalheFechamentoCondicao::FormShow()
{
    // The inherited show runs before the date is read. With no open dataset vDataOld becomes an
    // invalid QDateTime, so the date of an earlier opening does not linger.
    TF_DetailGrid5::FormShow();
    // the due date before any change, for the closing dialog's check of the new one
    m_fechamento->vDataOld = MainTable && MainTable->Active()
        ? MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO"))->AsDateTime()
        : QDateTime();
}

} // namespace korva
