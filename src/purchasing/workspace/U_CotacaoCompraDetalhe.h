#pragma once
// The quotation workspace "Detalhes Compra de Suprimentos" of one purchase process: the
// matrix of the materials requested in the process against the suppliers taking part.
//
// The process list creates one instance with itself (F_CotacaoCompraDetalhe) and opens it
// for every process through the editor operations (NovoRegistro, AlteraRegistro) with its
// process query as MainTable. Each show rebuilds the material query for the current number
// of suppliers (MontarAbrirQueryMaterial), opens one supplier dataset per position
// (Q_Fornecedor_n, OpenQueryFornecedor) and sets the tool bar for the process's state
// (orders generated / winners recorded / still quoting). Closing saves pending changes
// of the matrix and the suppliers (unless winners are recorded) and refreshes the list.
//
// The supplier panels are placed in ScrollBox1 by position; FUltimoIndiceFornecedorCriado
// tells how many positions have their components.

#include "C_DetailGrid.h"
#include "TDataSource.h"
#include "DbTypes.h"

#include <QList>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimer;
class QWidget;
class TDataSet;
class TDataSetModel;
class TDataSource;
class TDBCheckBox;
class TDBEdit;
class TDBText;
class TF_Loading;
class TQuery;
class TUpdateSQL;

class TF_CotacaoCompraDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalhe(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalhe() override;

    // The three states of the tool bar.
    enum class SituacaoBarra { ComOrdens, ComVencedor, SemVencedor };

    // Window fields.
    int FUltimoIndiceFornecedorCriado = 0;
    bool FInserindoFornecedor = false;
    bool FConsultandoMaterial = false;
    int FItensRastreados = -1;
    int v_permiteAlterar = 0;
    int v_informouJustificativa = 0;
    QVariant oldCondicaoPagamento;
    TBookmark BookMarkMat;
    QPointer<TF_Loading> FLoading;

    // Datasets.
    TQuery *Q_Material = nullptr;
    TDataSource *DS_Material = nullptr;
    TUpdateSQL *Upd_Material = nullptr;
    TQuery *Q_Fornecedor = nullptr;       // template of the supplier datasets; never opened
    TDataSource *DS_Fornecedor = nullptr;
    TUpdateSQL *Upd_Fornecedor = nullptr;
    TQuery *Q_TotalFornecedores = nullptr;
    TQuery *Q_VerificaConversao = nullptr;
    TQuery *Q_Parametros = nullptr;
    TDataSource *DS_Parametros = nullptr;
    TQuery *Q_ExisteVencedor = nullptr;
    TQuery *Q_ExisteOrdemCompra = nullptr;
    TQuery *Q_Dados_Empresa = nullptr;
    // The process row (MainTable) for the header controls.
    TDataSource *DS_Maintable = nullptr;
    // The destination company (the list's company source), for "Destino".
    QPointer<TDataSource> DSEmpresa;

    // Tool bar additions.
    QToolButton *B_Localiza = nullptr;
    QToolButton *b_EnviarConvite = nullptr;
    QToolButton *b_vencedor = nullptr;
    QToolButton *b_FecharCotacao = nullptr;

    // Header.
    TDBText *txtProcessoCompra = nullptr;
    TDBText *txtDataAbertura = nullptr;
    TDBEdit *edDescricao = nullptr;
    TDBEdit *edLocalEntrega = nullptr;
    QToolButton *b_Local = nullptr;
    TDBText *txtDescricaoLocal = nullptr;
    QLabel *lblOrdemCompra = nullptr;
    TDBText *txtOrdemCompra = nullptr;
    TDBCheckBox *chkRedespacho = nullptr;
    QLabel *lblDestino = nullptr;
    TDBText *txtDestino = nullptr;
    QToolButton *btnInicioFornecedores = nullptr;
    QToolButton *btnFinalFornecedores = nullptr;

    // Matrix area.
    QPushButton *btnIncluirSolicitacao = nullptr;
    QPushButton *btnExcluirSolicitacao = nullptr;
    QPushButton *btnIncluirParticipante = nullptr;
    QTableView *cxGridDBTableView5 = nullptr;   // materials
    QTableView *cxGridDBTableView4 = nullptr;   // "Valor Ideal"
    QLabel *lblTotalMenorValor = nullptr;       // footer sum of the ideal value
    QLabel *imgBRCFOOD = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *pnlFornecedor = nullptr;           // template supplier panel, hidden
    QTimer *TimerHint = nullptr;

    // Supplier datasets by position (index n - 1), created on demand and kept.
    QList<TQuery *> FornecedoresQueries;
    TQuery *QueryFornecedor(int n) const;

    // Operations used by the other parts of the workspace and its dialogs.
    void MontarAbrirQueryMaterial();
    void OpenQueryFornecedor();
    int TotalFornecedores(bool AForcaAtualizacao);
    QObject *BuscaComponenteFornecedor(const QString &ANome) const;
    // Supplier panels (panels/): positions are created on demand and kept for the window's
    // life; handlers shared by the clones find their position from the control's name.
    static QString SufixoNomeComponente(const QString &ANome);
    void CriaComponentesFornecedor(int n);
    void OrganizaPaineisFornecedores(bool hideAll);
    // Posts Q_Fornecedor_n when it is being edited; position 0 does so for every supplier.
    void AtualizaDadosFornecedor(int AIndiceFornecedor);
    // Adds a supplier (and its material rows) to the quotation of the list's current process;
    // returns the position it took.
    int InsereFornecedor(double codigo_fornecedor, double codigo_material);
    // The supplier's BRC homologation in force: its id, 0 when none, -1 for a code <= 0.
    int VerificaHologBRCFornecedor(double codigoFornecedor);
    TQuery *Q_FornecedorHomologBRC = nullptr;
    TQuery *Q_TipoMaterialHomologBRC = nullptr;

    // Valuation of the matrix (valuation/).
    // Posts the matrix row when it is being edited (the whole save path).
    void AtualizaDadosMateriais();
    // Recomputes the current row's totals, converted totals, ideal value and percentages.
    void RecalculaTotalItem();
    // Recomputes one supplier's header total; leaves the supplier dataset in edit state.
    void ValorTotalFornecedor(TDataSet *DataSet);
    // Writes the current row's supplier values and recomputes the header totals.
    void Q_MaterialAfterPost(TDataSet *DataSet);

    // Winner-button rule: b_vencedor enabled when every participating supplier is closed.
    void HabilitaDesabilitaBotaoVencedor();
    // Sets the tool bar after reading orders and winners; returns the state it chose.
    SituacaoBarra AjustaBarraFerramentas();
    SituacaoBarra Situacao() const { return m_situacao; }

    void FormShow() override;
    void retranslateUi() override;

public slots:
    void B_LocalizaClick();
    void b_LocalClick();
    void edLocalEntregaExit();
    void chkRedespachoClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildUi();
    void Q_MaterialBeforeOpen();
    void Q_MaterialAfterOpen();
    void gravaPendentes();
    double valorMainTable(const char *field) const;
    SituacaoBarra m_situacao = SituacaoBarra::SemVencedor;
    QLabel *m_lblProcesso = nullptr;
    QLabel *m_lblAbertura = nullptr;
    QLabel *m_lblDescricao = nullptr;
    QLabel *m_lblLocal = nullptr;
    TDataSetModel *m_materialModel = nullptr;
    TDataSetModel *m_idealModel = nullptr;
};

// The workspace of the open list; cleared when it is deleted.
extern TF_CotacaoCompraDetalhe *F_CotacaoCompraDetalhe;
