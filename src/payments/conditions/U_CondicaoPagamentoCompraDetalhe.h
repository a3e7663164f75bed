#pragma once
// "Detalhes Condição Pagamento": the editor of one purchase payment condition (header on
// the list's MainTable) and of its installments ("Parcelas").
//
// Installments are stored one by one as they are posted (Q_PagamentoItem applies its
// cache after each post), independently of the header; adding the first installment to a
// condition not yet saved saves the condition first. Each installment has a payment form
// (typed or chosen with the cell's "..." button), its percentage, a date when the form
// asks for one and "Gerar Adiantamento", allowed only for a cash form ("VI").
//
// Closing checks that the stored percentages of a condition with installments add up to
// exactly 100 (exact decimals); otherwise the window stays open.

#include "framework/C_DetailGrid.h"

class QGroupBox;
class QLabel;
class QTableView;
class QToolButton;

namespace korva {

class TDataSet;
class TDataSetModel;
class TDataSource;
class TDBEdit;
class TDBText;
class TField;
class TQuery;
class TUpdateSQL;

class TF_CondicaoPagamentoCompraDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    // header: the list's data source (its MainTable)
    TF_CondicaoPagamentoCompraDetalhe(QWidget *parent, TDataSource *header);
    ~TF_CondicaoPagamentoCompraDetalhe() override;

    TDataSource *DS_MainTable = nullptr;
    TDBEdit *DBEditCodigo = nullptr; // ID_CONDICAO_PAGAMENTO_COMPRA, read-only
    TDBEdit *DBEdit1 = nullptr;      // DESCRICAO
    TDBEdit *DBEdit2 = nullptr;      // DESCONTO
    TDBEdit *DBEdit3 = nullptr;      // CODIGO_FORNECEDOR
    QToolButton *b_fornecedor = nullptr;
    TDBText *DBTextFornecedor = nullptr; // RAZAO_SOCIAL_FORNECEDOR

    QGroupBox *GroupParcelas = nullptr;
    QToolButton *B_Adiciona = nullptr;
    QToolButton *B_Exclui = nullptr;
    QTableView *cxGridParcelas = nullptr;
    TDataSetModel *ModelParcelas = nullptr;

    TQuery *Q_PagamentoItem = nullptr;
    TUpdateSQL *Upd_PagamentoItem = nullptr;
    TDataSource *DS_PagamentoItem = nullptr;
    TQuery *Q_FormaPagamento = nullptr;
    TQuery *Q_SomaPercentual = nullptr;

    // Grid columns, by field.
    static int ColunaDe(const QString &campo);

    void FormShow() override;
    void FormClose() override;
    void retranslateUi() override;

    // The payment form of the current installment: the cell's button opens the search,
    // a typed code is looked up when it is written.
    void FormaPagamentoBotaoClick();
    void ValidaFormaPagamento(TField *Sender);

    void Q_PagamentoItemBeforeInsert(TDataSet *DataSet);
    void Q_PagamentoItemAfterInsert(TDataSet *DataSet);
    void Q_PagamentoItemBeforePost(TDataSet *DataSet);
    void Q_PagamentoItemAfterPost(TDataSet *DataSet);

public slots:
    void b_fornecedorClick();
    void DBEdit3Exit();
    void B_AdicionaClick();
    void B_ExcluiClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void abreParcelas();
    QLabel *m_lblCodigo = nullptr;
    QLabel *m_lblDescricao = nullptr;
    QLabel *m_lblDesconto = nullptr;
    QLabel *m_lblPercento = nullptr;
    QLabel *m_lblFornecedor = nullptr;
};

extern TF_CondicaoPagamentoCompraDetalhe *F_CondicaoPagamentoCompraDetalhe;

} // namespace korva
