#pragma once
// "Condição de Pagamento": one installment of a purchase order (its due date and amount)
// changed from the closing dialog, through the record editor template on the closing
// dialog's installment dataset. The closing dialog checks the new due date against the
// payment-term tolerance before the installment is written.

#include "framework/C_DetailGrid.h"

class QLabel;

namespace korva {

class TDBDateEdit;
class TDBEdit;
class TF_CotacaoCompraDetalheFechamento;

class TF_CotacaoCompraDetalheFechamentoCondicao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFechamentoCondicao(TF_CotacaoCompraDetalheFechamento *fechamento);
    ~TF_CotacaoCompraDetalheFechamentoCondicao() override;

    TDBEdit *edDescricao = nullptr;      // DESCRICAO_PAGAMENTO, read-only
    TDBDateEdit *edVencimento = nullptr; // DATA_VENCIMENTO
    TDBEdit *edValorParcela = nullptr;   // VALOR_PARCELA

    void FormShow() override;
    void retranslateUi() override;

private:
    TF_CotacaoCompraDetalheFechamento *m_fechamento = nullptr;
    QLabel *m_lblDescricao = nullptr;
    QLabel *m_lblVencimento = nullptr;
    QLabel *m_lblValor = nullptr;
};

} // namespace korva
