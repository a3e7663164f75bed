#pragma once
// "Justificativa" of the winner list (TF_CotacaoCompraDetalheVencedores, its owner): up to
// two texts of at most 200 characters, why winners were added or removed and why the
// winners' quantity exceeds the requested one, as the list's flags `vencedor` and
// `quantidade` ask. OK applies the winner change through the server with its audit
// record and stores the quantity justification on every winner's item of the material,
// then refreshes the workspace's matrix. While the quantity text is asked for, the
// dialog cannot be cancelled.

#include "framework/C_Filter.h"

class QGroupBox;
class QPlainTextEdit;

namespace korva {

class TF_CotacaoCompraDetalheVencedoresJustificativa : public TFilter
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheVencedoresJustificativa(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheVencedoresJustificativa() override;

    static constexpr int TamanhoMaximo = 200;

    QGroupBox *GroupBox1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;

    void retranslateUi() override;

public slots:
    void B_OKClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
};

// The open instance (null when none).
extern TF_CotacaoCompraDetalheVencedoresJustificativa *F_CotacaoCompraDetalheVencedoresJustificativa;

} // namespace korva
