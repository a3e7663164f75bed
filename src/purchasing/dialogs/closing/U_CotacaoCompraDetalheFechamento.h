#pragma once
// "Fechamento Cotação de Compra": the purchase orders generated when a purchase is closed,
// one tab per order ("year/number"), each with its header, bought items, taxes, totals and
// installments. From here the buyer moves installment dates and amounts within the
// tolerance of the materials parameters, releases every order of the process for
// approval, or undoes the closing (the orders are deleted and the quotation reopens).
//
// The workspace creates one instance with itself as owner and shows it again for every
// closing, after filling tabOC with the process's orders (text "year/number", tab data
// QVariantList{year, number}). Nothing is read from the server before the dialog shows.

#include "framework/C_Form5.h"

#include "data/DecimalExato.h"

#include <QDateTime>
#include <QHash>

class QLabel;
class QPushButton;
class QTabBar;
class QTableView;
class QToolButton;

namespace korva {

class TDataSet;
class TDataSetModel;
class TDataSource;
class TDBMemo;
class TDBText;
class TQuery;
class TUpdateSQL;
class TF_CotacaoCompraDetalhe;
class TF_CotacaoCompraDetalheFechamentoCondicao;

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

    QToolButton *btnDesfazerFechamento = nullptr;
    QToolButton *btnEnviarParaAprovacao = nullptr;
    QPushButton *B_AlteraServico = nullptr;

    // The order of the selected tab (one row), its approved items and its installments.
    TQuery *Q_OrdemCompra = nullptr;
    TQuery *Q_Materiais = nullptr;
    TQuery *Q_CondicaoPagamento = nullptr;
    TUpdateSQL *updCondicaoPagamento = nullptr;
    // Sum of the installments of a process's supplier.
    TQuery *Q_ValidaTotalOC = nullptr;
    // Orders of the process whose supplier's payment data are incomplete.
    TQuery *Qr_ExistePendenciaFormaPagamento = nullptr;
    TDataSource *DS_OrdemCompra = nullptr;
    TDataSource *DS_Materiais = nullptr;
    TDataSource *DS_CondicaoPagamento = nullptr;

    QTableView *grdParcelas = nullptr;
    QTableView *grdItens = nullptr;
    // Footer of the installment grid: sum of VALOR_PARCELA ("##,###,##0.00").
    QLabel *lblTotalParcelas = nullptr;
    TDBText *txtCondicaoPagamento = nullptr;
    TDBMemo *memoObservacao = nullptr;
    // Header and total labels by field name (PROCESSO, FORNECEDOR, ..., TOTAL_ORDEM).
    TDBText *Valor(const QString &campo) const;

    TF_CotacaoCompraDetalheFechamentoCondicao *F_Condicao = nullptr;

    // Loads the order of tab `indice`: year and number from the tab's data, else from its
    // text split at "/".
    void atualizaDados(int indice);
    // Sum of the loaded order's installments as shown in the footer.
    DecimalExato TotalParcelas() const;

    void retranslateUi() override;

public slots:
    void tabOCChange(int indice);
    void B_AlteraServicoClick();
    void btnEnviarParaAprovacaoClick();
    void btnDesfazerFechamentoClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void Q_OrdemCompraAfterOpen(TDataSet *ds);
    void Q_MateriaisAfterOpen(TDataSet *ds);
    void Q_CondicaoPagamentoAfterOpen(TDataSet *ds);
    void Q_CondicaoPagamentoBeforePost(TDataSet *ds);
    void Q_CondicaoPagamentoAfterPost(TDataSet *ds);
    void mostraTotalParcelas();
    // The workspace's process row put in browse with situacao_compra, then back in edit.
    void gravaSituacaoProcesso(const QString &situacao);
    qint64 chaveProcesso(const char *campo) const;

    TF_CotacaoCompraDetalhe *m_workspace = nullptr;
    TDataSetModel *m_modeloParcelas = nullptr;
    TDataSetModel *m_modeloItens = nullptr;
    QHash<QString, TDBText *> m_valores;
    QHash<QString, QLabel *> m_rotulos;
    QLabel *m_grupoCondicao = nullptr;
    QLabel *m_grupoObservacao = nullptr;
    QLabel *m_grupoItens = nullptr;
};

} // namespace korva
