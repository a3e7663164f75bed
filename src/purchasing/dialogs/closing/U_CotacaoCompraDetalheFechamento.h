#pragma once
// "Fechamento Cotação de Compra": the purchase orders generated when a purchase is closed,
// one tab per order ("year/number"), each with its header, bought items, taxes, totals and
// installments. From here the buyer moves installment dates and amounts within the
// tolerance of the materials parameters, releases every order of the process for
// approval, or undoes the closing (the orders are deleted and the quotation reopens).
//
// The workspace creates one instance with itself as owner and shows it again for every
// closing, after filling tabOC with the process's orders.

#include "framework/C_Form5.h"

#include <QDateTime>

class QTabBar;

namespace korva {

class TF_CotacaoCompraDetalhe;

class TF_CotacaoCompraDetalheFechamento : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFechamento(TF_CotacaoCompraDetalhe *workspace);
    ~TF_CotacaoCompraDetalheFechamento() override;

    // One tab per order, "year/number", in ascending order number.
    QTabBar *tabOC = nullptr;
    // The due date of the installment when the condition editor opened.
    QDateTime vDataOld;

protected:
    TF_CotacaoCompraDetalhe *m_workspace = nullptr;
};

} // namespace korva
