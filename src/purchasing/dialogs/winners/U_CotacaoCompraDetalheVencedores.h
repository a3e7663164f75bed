#pragma once
// "Vencedores": the winners of the workspace's current material when several winners are
// allowed. Lists every supplier of the process that quotes a quantity for the material;
// the buyer ticks the winners and adjusts each supplier's quantity. Every posted row
// (a ticked box at once, a typed quantity when its cell is left) stores the quantity on
// the server at once, so that cancelling keeps it. OK hands the winners to the server
// through the IN-list (key 0 winners, key 1 the material, key 2 the suppliers that are
// no longer winners) and asks for the justification
// (TF_CotacaoCompraDetalheVencedoresJustificativa); when the winners' quantities,
// converted to the request unit, add up to more than the requested quantity, that
// quantity must be justified too.

#include "framework/C_Filter.h"

class QTableView;

namespace korva {

class TDataSource;
class TQuery;

namespace purchasing {
class ModeloVencedores;
}

class TF_CotacaoCompraDetalheVencedores : public TFilter
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheVencedores(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheVencedores() override;

    // Codes of the material's winners before the change, separated by ", ".
    QString vencedores_anteriores;
    // Codes of the suppliers ticked now, each followed by ", ".
    QString vencedores_atuais;
    // A winner justification is required (the opener sets it).
    bool vencedor = false;
    // A quantity justification is required (set by OK).
    bool quantidade = false;

    TQuery *Q_Vencedores = nullptr;
    TDataSource *DS_Vencedores = nullptr;
    TQuery *Q_Conversao = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;

    // Background of a winner's row (AzulClaro, 16777175).
    static QColor AzulClaro();

    void retranslateUi() override;

public slots:
    void B_OKClick() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void FormShow();
    void Q_VencedoresAfterPost();

    korva::purchasing::ModeloVencedores *m_modelo = nullptr;
};

// The open instance (null when none).
extern TF_CotacaoCompraDetalheVencedores *F_CotacaoCompraDetalheVencedores;

} // namespace korva
