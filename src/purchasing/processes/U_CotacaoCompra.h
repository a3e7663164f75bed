#pragma once
// The purchase process list "Compra de Suprimentos", the first window of the module.
//
// Lists the processes of one company opened within a period, each with the status the
// server derives from its purchase orders (ProcessListSql.h), filtered by the ticked status
// boxes through the IN-list of key 99. New, change and delete go to the quotation
// workspace (F_CotacaoCompraDetalhe), created with the list and reused for every process.
//
// Other windows read through F_CotacaoCompra: the current row of Q_Maintable (year,
// number, id_cotacao_compra, codigo_empresa, status), the current row of Q_Empresa,
// Q_Parametros and URLcriptografado; they refresh the list with B_LocalizaClick().

#include "framework/C_EntryGrid.h"
#include "framework/controls/DBControls.h"

#include <QList>
#include <functional>
#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

namespace korva {

class TDataSetModel;
class TDataSource;
class TQuery;
class TUpdateSQL;
class TF_CotacaoCompraDetalhe;

// Draws the "Cotações" cell in the colour named by the row's situacao_cor_grid and the
// "Redespacho" cell as a check box.
class TCotacaoCompraGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int ColunaCotacoes = -1;
    int ColunaRedespacho = -1;
    // Colour of the "Cotações" text for a situacao_cor_grid value.
    static QColor CorTexto(const QString &situacaoCorGrid);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

class TF_CotacaoCompra : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompra(QWidget *parent = nullptr);
    ~TF_CotacaoCompra() override;

    // Datasets.
    TQuery *Q_Empresa = nullptr;
    TDataSource *DSEmpresa = nullptr;
    TQuery *Q_Maintable = nullptr;
    TUpdateSQL *Upd_Maintable = nullptr;
    TDataSource *DS_Maintable = nullptr;
    TQuery *Q_Parametros = nullptr;
    TDataSource *DS_Parametros = nullptr;

    // The last link built by LinkCotacaoWebFornecedor.
    QString URLcriptografado;

    // Top panel.
    QComboBox *cbEmpresa = nullptr;
    TDateEdit *edDataInicial = nullptr;
    TDateEdit *edDataFinal = nullptr;
    QCheckBox *chkPendente = nullptr;
    QCheckBox *chkLiberadoAprovacao = nullptr;
    QCheckBox *chkAprovado = nullptr;
    QCheckBox *chkReprovado = nullptr;
    QCheckBox *chkAguardandoRecebimento = nullptr;
    QCheckBox *chkRecebidas = nullptr;
    QCheckBox *chkBaixadas = nullptr;
    QList<QCheckBox *> CaixasSituacao() const;

    // The grid.
    QTableView *cxGrid1DBTableView1 = nullptr;
    TDataSetModel *GridModel = nullptr;
    TCotacaoCompraGridDelegate *GridDelegate = nullptr;
    QLabel *lblRodape = nullptr; // footer: "Total: n"

    // Tool bar and menu additions.
    QToolButton *B_Localiza = nullptr;
    QToolButton *b_EnviarOrdemCompra = nullptr;
    QToolButton *b_HistoricoProrrogacao = nullptr;
    QToolButton *b_SolicitacaoCompra = nullptr;
    QAction *Localiza1 = nullptr;
    QAction *EnviarOC1 = nullptr;
    QAction *HistricoProrrogao1 = nullptr;
    QAction *SolicitacaoCompra1 = nullptr;

    // Open the sending of a process's purchase orders (year, number) and the extension
    // history of a quotation (id); set by whoever provides those windows. The buttons follow
    // the current row either way; while a hook is unset its click opens nothing.
    std::function<void(qint64, qint64)> AbreEnvioOrdemCompra;
    std::function<void(qint64)> AbreHistoricoProrrogacao;
    // Opens the purchase request list (by default modally, released when it closes).
    std::function<void()> AbreSolicitacaoCompra;

    // The record editor, owned by the list.
    TF_CotacaoCompraDetalhe *Detalhe = nullptr;

    void FormShow() override;
    void retranslateUi() override;

    // Reads the web link of a quotation into URLcriptografado; throws
    // "Erro ao comunicar com o servidor referente ao Processo WEB!" on any failure.
    void LinkCotacaoWebFornecedor(qint64 IdCotacaoCompra);

    // Selects a company in the company box (and in Q_Empresa); false when it is not listed.
    bool SelecionaEmpresa(const QVariant &codigoEmpresa);
    QVariant EmpresaSelecionada() const;

public slots:
    void B_LocalizaClick();
    void B_NovoClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    void cbEmpresaCloseUp();
    // Leaving the company box: takes the company typed in it (its code, its label or a part
    // of the label that names one company only) and lists its processes; anything else is
    // refused with a message and the previous company stays.
    void cbEmpresaExit();
    void b_EnviarOrdemCompraClick();
    void b_HistoricoProrrogacaoClick();
    void b_SolicitacaoCompraClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildUi();
    void Q_MaintableBeforeOpen();
    void Q_MaintableAfterOpen();
    void Q_MaintableAfterScroll();
    void Q_MaintableAfterInsert();
    void Q_MaintableAfterPost();
    void Q_MaintableBeforeDelete();
    void carregaEmpresas();
    int empresaDigitada(const QString &texto) const;
    QLabel *m_lblEmpresa = nullptr;
    QLabel *m_lblPeriodo = nullptr;
    QLabel *m_lblAte = nullptr;
    QLabel *m_lblSituacao = nullptr;
    bool m_posting = false;
};

// The open list (the latest one created); cleared when that list is deleted.
extern TF_CotacaoCompra *F_CotacaoCompra;

} // namespace korva
