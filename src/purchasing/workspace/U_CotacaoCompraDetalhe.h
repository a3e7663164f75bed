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
// Each supplier position is a SupplierPanel (panels/): its dataset Q_Fornecedor_n, its
// payment conditions, its widgets and its state rules. The window creates the panels on
// demand (FUltimoIndiceFornecedorCriado tells how many exist), places them in ScrollBox1,
// opens their datasets together and forwards to them; the panels tell it through signals
// when a supplier was saved. The quotation's rules and statements are the quotation layer's
// (src/purchasing/quotation); the window reads and writes the fields and shows the results.

#include "framework/C_DetailGrid.h"
#include "data/TDataSource.h"
#include "data/DbTypes.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimer;
class QWidget;
class QAbstractButton;
class QKeyEvent;

namespace korva {

class TDataSet;
class TDataSetModel;
class TDataSource;
class TDBCheckBox;
class TDBEdit;
class TDBText;
class TF_CotacaoCompraDetalheFechamento;
class TF_CotacaoCompraObservacao;
class TF_Loading;
class TQuery;
class TUpdateSQL;
namespace purchasing {
struct ProcessoCompra;
class SupplierPanel;
class ValorizacaoMaterial;
class TcxGridDBTableView;
class TcxGridColumn;
class TcxHintStyleController;
struct TcxStyle;
} // namespace purchasing

class TF_CotacaoCompraDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
    friend class korva::purchasing::SupplierPanel;
    friend class korva::purchasing::ValorizacaoMaterial;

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
    QPointer<TF_Loading> FLoading;

    // Datasets.
    TQuery *Q_Material = nullptr;
    TQuery *Q_Parametros = nullptr;
    TQuery *Q_TipoMaterialHomologBRC = nullptr;
    TQuery *Q_GeraCotacao = nullptr;
    // The process's orders ("year/number" in ordem_compra), by number.
    TQuery *Q_ExisteOrdemCompra = nullptr;

    // Tool bar additions.
    QToolButton *B_Localiza = nullptr;
    QToolButton *b_EnviarConvite = nullptr;
    QToolButton *b_vencedor = nullptr;
    QToolButton *b_FecharCotacao = nullptr;

    // Header.
    TDBText *txtProcessoCompra = nullptr;
    TDBEdit *edDescricao = nullptr;
    TDBText *txtOrdemCompra = nullptr;
    TDBCheckBox *chkRedespacho = nullptr;

    // Matrix area.
    QPushButton *btnIncluirSolicitacao = nullptr;
    QPushButton *btnIncluirParticipante = nullptr;
    QTableView *cxGridDBTableView5 = nullptr; // materials
    QTableView *cxGridDBTableView4 = nullptr; // "Valor Ideal"
    QLabel *lblTotalMenorValor = nullptr;     // footer sum of the ideal value
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *pnlLegendaCondicoes = nullptr; // captions of the supplier condition rows
    // Hides the cell hint after the hint controller's pause.
    QTimer *Timer1 = nullptr;
    korva::purchasing::TcxHintStyleController *cxHintStyleController = nullptr;

    // The supplier positions 1..FUltimoIndiceFornecedorCriado (null outside).
    korva::purchasing::SupplierPanel *Painel(int n) const;
    QList<korva::purchasing::SupplierPanel *> Paineis() const { return m_paineis; }
    // The supplier dataset of position n (Q_Fornecedor_n), null outside the positions.
    TQuery *QueryFornecedor(int n) const;

    // Operations used by the other parts of the workspace and its dialogs.
    void MontarAbrirQueryMaterial();
    void OpenQueryFornecedor();
    int TotalFornecedores(bool AForcaAtualizacao);
    // A supplier component by its object name ("pnlFornecedor_2", "cxGridFor_1", ...),
    // answered by the panels; for callers that name a component.
    QObject *BuscaComponenteFornecedor(const QString &ANome) const;
    // The suffix of a component's name ("_2") and the position it names (0 when none).
    static QString SufixoNomeComponente(const QString &ANome);
    static int PosicaoComponente(const QString &ANome);
    // Posts Q_Fornecedor_n when it is being edited; position 0 does so for every supplier.
    void AtualizaDadosFornecedor(int AIndiceFornecedor);
    // Adds a supplier (and its material rows) to the quotation of the window's process;
    // returns the position it took.
    int InsereFornecedor(qint64 codigo_fornecedor, qint64 codigo_material);
    // The supplier's BRC homologation in force: its id, 0 when none, -1 for a code <= 0.
    int VerificaHologBRCFornecedor(qint64 codigoFornecedor);
    // "Excluir Participante" of position n: removes the supplier and renumbers the others.
    void ExcluiFornecedor(int n);

    // Grid behaviour (grid/).
    bool FHintDisplayed = false;
    void cxGridForMouseMove(korva::purchasing::TcxGridDBTableView *view, const QPoint &pos);
    void cxGridForMouseUp(korva::purchasing::TcxGridDBTableView *view, const QPoint &pos);
    void Timer1Timer();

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

    // Winner selection (winners/).
    // "&Obter Vencedor" / "Limpar Venced&or": computes or clears the winners of the quotation.
    void b_vencedorClick();
    // "Alterar Vencedor" of position n: makes that supplier the winner of the current
    // material, with a justification.
    void AlterarVencedor(int n);
    // "Adicionar Vencedor" of position n: the winner list of the current material, when the
    // company allows several winners per material.
    void AdicionarRemoverVencedor(int n);

    // Closing (closing/).
    // The closing dialog, created with the window and shown again for every closing.
    TF_CotacaoCompraDetalheFechamento *FFechamento = nullptr;
    // The observation window of the supplier panels ("Alterar Observações").
    TF_CotacaoCompraObservacao *FObservacao = nullptr;
    // "Encerrar Cotação" / "Desfazer Encerramento Cotação" of position n.
    void EncerrarCotacao(int n);
    // "&Fechar Compra" / "&Reabrir Compra": generates the purchase orders (once) and shows
    // the closing dialog with them.
    void b_FecharCotacaoClick();
    // "Excluir Solicitação": removes a request of the current material from the process.
    void b_ExcluiSolicitacaoClick();
    // The closing was undone in the closing dialog and no order is left: the window returns
    // to its situation with winners recorded.
    void FechamentoDesfeito();

    void FormShow() override;
    void FormClose() override;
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

private slots:
    // A supplier's row was saved: the matrix shows the totals converted with the flag of the
    // suppliers as they are now.
    void fornecedorGravado(int n);
    // A supplier's quotation was closed or reopened while shown: the winner button follows.
    void encerramentoAlterado(int n, bool encerrado);

private:
    // Datasets and controls only the window uses.
    TDataSource *DS_Material = nullptr;
    TUpdateSQL *Upd_Material = nullptr;
    TDataSource *DS_Parametros = nullptr;
    TQuery *Q_Dados_Empresa = nullptr;
    // The process row (MainTable) for the header controls.
    TDataSource *DS_Maintable = nullptr;
    // The destination company (the list's company source), for "Destino".
    QPointer<TDataSource> DSEmpresa;
    TDBText *txtDataAbertura = nullptr;
    TDBEdit *edLocalEntrega = nullptr;
    QToolButton *b_Local = nullptr;
    TDBText *txtDescricaoLocal = nullptr;
    QLabel *lblOrdemCompra = nullptr;
    QLabel *lblDestino = nullptr;
    TDBText *txtDestino = nullptr;
    QToolButton *btnInicioFornecedores = nullptr;
    QToolButton *btnFinalFornecedores = nullptr;
    QPushButton *btnExcluirSolicitacao = nullptr;
    QLabel *imgBRCFOOD = nullptr;
    QWidget *pnlFornecedor = nullptr;       // template supplier panel, hidden
    QWidget *pnlColunaMaterial = nullptr;   // the material column (grid and condition captions)
    QWidget *pnlColunaValorIdeal = nullptr; // the ideal-value column

    // Supplier panels (panels/).
    void CriaComponentesFornecedor(int n);
    void OrganizaPaineisFornecedores(bool hideAll);
    // State rules of a supplier after its dataset opened (Q_Fornecedor_n after open).
    void Q_FornecedorAfterOpen(TDataSet *DataSet);
    // Keeps the material and ideal-value columns level with a resized supplier panel.
    void AlinhaColunasLaterais(QWidget *painel);
    void criaComponentesPosicao(int n);
    void ajustaAlturaPaineis();
    void ajustaLargurasPaineis();
    void ajustaLargurasColunasLaterais();
    void retraduzPaineis();
    korva::purchasing::SupplierPanel *painelDe(const TDataSet *fornecedor) const;
    QList<korva::purchasing::SupplierPanel *> m_paineis;
    // Homologations of the process's suppliers read in one go while the supplier datasets
    // reopen (supplier code -> result of VerificaHologBRCFornecedor).
    QHash<qint64, int> m_homologacoes;
    bool m_homologacoesLidas = false;

    // Grid behaviour (grid/).
    int FGridRecord = -1;    // record of the last hint
    QPointer<QObject> FItem; // column of the last hint
    // Write rules of the ten typed columns of every supplier for the current row.
    void HabilitaDesabilitaGrid();
    void cxGridForEditKeyPress(korva::purchasing::TcxGridDBTableView *view, QKeyEvent *key);
    void cxGridForEditKeyDown(korva::purchasing::TcxGridDBTableView *view, QKeyEvent *key);
    const korva::purchasing::TcxStyle *cxGridForStylesGetContentStyle(
        korva::purchasing::TcxGridDBTableView *view, int row);
    void cxGridExit();
    void Q_MaterialAfterInsert(TDataSet *DataSet);
    // Gives a grid of the workspace its handlers (supplier grids: no mouse-move handler).
    void ConectaGrade(korva::purchasing::TcxGridDBTableView *view, bool fornecedor);
    // Every grid over the matrix scrolls its rows together.
    void SincronizaRolagem(korva::purchasing::TcxGridDBTableView *view);
    QList<QPointer<korva::purchasing::TcxGridDBTableView>> m_grades;
    bool m_rolando = false;

    // Winner selection (winners/): the matrix read again after the winners changed (also
    // after a rollback, so that it never shows winners the database no longer has), and the
    // situation and supplier grids following.
    void releMatrizVencedores();
    void mostraSituacaoVencedores();

    // Valuation (valuation/).
    // The footer of the ideal-value column.
    void MostraTotalMenorValor(const QString &texto);
    // Puts the focus on supplier n's grid.
    void FocaGradeFornecedor(int n);
    // A supplier's header total was computed again.
    void avisaTotalFornecedor(const TDataSet *fornecedor);

    // Closing (closing/): the orders generated (when asked) and the matrix rebuilt in a
    // transaction, then the closing dialog over the process's orders.
    void geraOrdensEMostraFechamento(bool gerar);
    // The process list shows the process under its new status and the window stays on it.
    void mostraProcessoNaLista();

    void buildUi();
    void Q_MaterialBeforeOpen();
    void Q_MaterialAfterOpen();
    void gravaPendentes();
    qint64 chaveMainTable(const char *field) const;
    korva::purchasing::ProcessoCompra processo() const;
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

} // namespace korva
