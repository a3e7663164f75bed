#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"

#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QTabBar>

namespace korva {

TF_CotacaoCompraDetalheFechamento::TF_CotacaoCompraDetalheFechamento(TF_CotacaoCompraDetalhe *workspace)
    : TF_Single_Form5(workspace), m_workspace(workspace)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFechamento"));
    tabOC = new QTabBar(this);
    tabOC->setObjectName(QStringLiteral("tabOC"));
}

TF_CotacaoCompraDetalheFechamento::~TF_CotacaoCompraDetalheFechamento() = default;

} // namespace korva
