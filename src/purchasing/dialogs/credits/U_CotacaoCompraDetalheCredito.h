#pragma once
// "Detalhes Créditos": the pending credits of one participant of the quotation (credits
// from goods returned to the supplier not yet wholly identified), opened from the credit
// notice of a supplier panel. "&Detalhes" (or a double click) opens the read-only view of
// the current credit.
//
//   TF_CotacaoCompraDetalheCredito dlg(workspace);
//   dlg.Q_Credito->ParamByName("codigo_fornecedor")->SetAsFloat(codigo);
//   dlg.Q_Credito->Open();
//   ShowModal(&dlg);

#include "framework/C_Form.h"

class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TDataSource;
class TQuery;

class TF_CotacaoCompraDetalheCredito : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheCredito(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheCredito() override;

    TQuery *Q_Credito = nullptr;
    TDataSource *DS_Credito = nullptr;
    QTableView *cxGridCreditos = nullptr;
    TDataSetModel *ModelCreditos = nullptr;
    QToolButton *b_detalhes = nullptr;

    void retranslateUi() override;

public slots:
    void b_detalhesClick();
};

extern TF_CotacaoCompraDetalheCredito *F_CotacaoCompraDetalheCredito;

} // namespace korva
