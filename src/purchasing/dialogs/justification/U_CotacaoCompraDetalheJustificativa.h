#pragma once
// "Justificativa": one text explaining a departure from the normal outcome of a
// quotation, for one supplier of the workspace's current material. Three uses:
//   - changing the single winner of the material (vencedor true, the default);
//   - justifying an offered quantity that differs from the requested one (vencedor
//     false): asks for confirmation, then stores the text on the supplier's item;
//   - editing an existing quantity justification (vencedor false and
//     alteracaoJustificativa true): stores it without asking.
// A quantity justification has at least 15 characters once trimmed. The workspace's
// v_informouJustificativa is set to 0 when the dialog is created and to 1 when a
// justification was accepted; the opener reads it after the dialog closed.

#include "framework/C_Filter.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;

namespace korva {

class TDataSet;

class TF_CotacaoCompraDetalheJustificativa : public TFilter
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheJustificativa(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheJustificativa() override;

    // The supplier's quotation header row (id_cotacao_compra, id_cotacao_compra_fornecedor,
    // codigo_fornecedor); not owned.
    QPointer<TDataSet> QueryFornecedor;
    bool vencedor = true;
    bool alteracaoJustificativa = false;

    static constexpr int TamanhoMaximo = 500;
    static constexpr int TamanhoMinimo = 15;

    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    void retranslateUi() override;

public slots:
    void B_OKClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    // Stores the memo as the quantity justification of the supplier's item; false when
    // the text was refused (the dialog stays open).
    bool GravaJustificativaQuantidade();
    // Changes the winner after confirmation; false when the text was refused.
    bool MudaVencedor();
};

// The open instance (null when none).
extern TF_CotacaoCompraDetalheJustificativa *F_CotacaoCompraDetalheJustificativa;

} // namespace korva
