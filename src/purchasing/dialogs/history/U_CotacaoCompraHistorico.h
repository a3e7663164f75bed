#pragma once
// "Histórico de Alterações Efetuadas": the changes of a quotation's deadline and values
// recorded in its history, newest first (read only). The process list opens it for the
// quotation of its current row.

#include "framework/C_Form5.h"

class QTableView;

namespace korva {

class TDataSetModel;
class TDataSource;
class TQuery;

class TF_CotacaoCompraHistorico : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraHistorico(QWidget *parent = nullptr);

    // The history of the quotation :ID_COTACAO_COMPRA.
    TQuery *Q_Historico = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;

    void retranslateUi() override;

private:
    TDataSource *DS_Historico = nullptr;
    TDataSetModel *m_modelo = nullptr;
};

// Shows the history of a quotation modally, owned by `owner`, and releases it afterwards
// (also on failure).
void MostraHistoricoCotacao(QWidget *owner, qint64 idCotacaoCompra);

} // namespace korva
