#pragma once
// "Preferência de Pagamento e Dados Bancários": the payment preference and bank data of the
// suppliers whose orders cannot be released for approval because those data are
// incomplete, one tab per order ("year/number"). The supplier master row is edited
// directly and written at once when saved.

#include "framework/C_Form5.h"

class QTabBar;

namespace korva {

class TF_CotacaoCompraDetalheFechamentoDadosBancarios : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFechamentoDadosBancarios(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheFechamentoDadosBancarios() override;

    // One tab per order, "year/number"; the opener fills it before showing the dialog.
    QTabBar *TabOCFornecedor = nullptr;
};

} // namespace korva
