#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoDadosBancarios.h"

#include <QTabBar>

namespace korva {

TF_CotacaoCompraDetalheFechamentoDadosBancarios::TF_CotacaoCompraDetalheFechamentoDadosBancarios(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFechamentoDadosBancarios"));
    TabOCFornecedor = new QTabBar(this);
    TabOCFornecedor->setObjectName(QStringLiteral("TabOCFornecedor"));
}

TF_CotacaoCompraDetalheFechamentoDadosBancarios::~TF_CotacaoCompraDetalheFechamentoDadosBancarios() = default;

} // namespace korva
