#pragma once
// One supplier position n of the quotation workspace: its header dataset Q_Fornecedor_n
// (with its update statements and data source), the payment conditions it may take
// (Q_PrazoPagamento_n), and its panel in the workspace's scroll box (header, grid over the
// shared matrix with the supplier's column family, condition editors, attachment and
// buttons). Every component keeps its object name (the template name followed by "_n").
//
// The panel owns the state rules of its supplier (after the dataset opens: closed or open,
// pictures, credits label, BRC tag; the tool-bar situation; the texts of the current
// language) and tells the window what happened through signals. The window arranges the
// panels and forwards to them.

#include "framework/controls/DBControls.h"

#include <QHash>
#include <QObject>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace korva {

class TDataSet;
class TDataSource;
class TF_CotacaoCompraDetalhe;
class TQuery;
class TUpdateSQL;

namespace purchasing {

struct ProcessoCompra;
class TcxGridDBTableView;

class SupplierPanel : public QObject
{
    Q_OBJECT
public:
    // Creates the datasets and the widgets of position n in the window's scroll box.
    SupplierPanel(TF_CotacaoCompraDetalhe *w, int n);

    int Posicao() const { return m_n; }

    // A component of the panel by its object name (case-insensitive), null when it has none.
    QObject *Componente(const QString &nome) const;

    // The supplier has a row at this position (its dataset is open and not empty).
    bool TemFornecedor() const;
    // The supplier's quotation is closed.
    bool Encerrado() const;
    // Sets the supplier dataset's parameters for the process (the dataset is closed).
    void PreparaFornecedor(const ProcessoCompra &processo);
    // Sets the payment-condition list's supplier (none: the general conditions only).
    void PreparaPrazos(qint64 fornecedor);
    // Shows the supplier's names and sending mode after its dataset opened (or hides the
    // panel when the position has no supplier); true when it shows.
    bool MostraFornecedor();
    // The supplier's name and salesperson as its dataset holds them.
    void MostraNomes();
    // State rules after the supplier dataset opened: editors locked for a closed quotation
    // (the delivery term and payment condition stay open when permiteAlterar), the status
    // picture, the credits label and the BRC homologation tag (pnlFornecedor's "tag").
    void AplicaEstado(bool permiteAlterar, int homologacao);
    // The buttons for the tool bar's situation.
    void AjustaSituacao(bool comOrdens, bool comVencedor);
    // The invitation was sent: the picture "Liberado para digitação de preços".
    void MostraConviteEnviado();
    // Buttons of a supplier just added.
    void HabilitaNovo();
    // Posts the supplier's row when it is being edited.
    void Posta();
    // Texts in the current language.
    void Retraduz();

    // Datasets.
    TQuery *Q_Fornecedor = nullptr;
    TUpdateSQL *Upd_Fornecedor = nullptr;
    TDataSource *DS_Fornecedor = nullptr;
    TQuery *Q_PrazoPagamento = nullptr;
    TDataSource *DS_PrazoPagamento = nullptr;

    // Panel blocks.
    QFrame *pnlFornecedor = nullptr;
    QFrame *pnlMovimentacao = nullptr;
    QFrame *PanelFornecedor = nullptr;
    QFrame *pnlBotoesFornecedor = nullptr;
    QFrame *cxGrid = nullptr;
    QFrame *PanelFornecedorCotacao = nullptr;
    QFrame *PanelFornecedorDados = nullptr;
    QFrame *pnlAnexoFornecedor = nullptr;
    QFrame *PanelFornecedorBotoes = nullptr;
    QFrame *pnlLinha = nullptr;

    // Header.
    QToolButton *btnVolta = nullptr;
    QToolButton *btnAvanca = nullptr;
    QLabel *txtRazaoFornecedor = nullptr;
    QLabel *txtVendedorFornecedor = nullptr;
    QLabel *imgFornecedor = nullptr;
    QToolButton *btnExcluiFornecedor = nullptr;

    // Grid.
    TcxGridDBTableView *cxGridFor = nullptr;
    QObject *cxGridLevel = nullptr;
    QWidget *cxGridRodape = nullptr;

    // Conditions.
    TDBEdit *edtLocalEntrega = nullptr;
    QToolButton *btnLocalEntrega = nullptr;
    TDBText *txtLocalEntrega = nullptr;
    TDBEdit *edtPrazoEntrega = nullptr;
    TDBText *txtPrazoEntrega = nullptr;
    TDBDateEdit *edtValidade = nullptr;
    TDBLookupComboBox *cmbPrazoPagamento = nullptr;
    QToolButton *btnCadastroPrazoPagamento = nullptr;
    TDBEdit *edtMoeda = nullptr;
    QToolButton *btnMoeda = nullptr;
    TDBText *txtMoeda = nullptr;
    TDBRadioGroup *rdgFretePorConta = nullptr;
    TDBEdit *edtValorFrete = nullptr;
    TDBMemo *edtObservacao = nullptr;
    QToolButton *btnObservacao = nullptr;
    TDBEdit *edtDesconto = nullptr;
    TDBComboBox *edtTipoDesconto = nullptr;
    TDBEdit *edtAcrescimo = nullptr;
    TDBComboBox *edtTipoAcrescimo = nullptr;
    TDBText *txtCifraMoeda = nullptr;
    TDBText *txtValorTotal = nullptr;

    // Attachment.
    QLabel *lblCaminhoDocumento = nullptr;
    QToolButton *btnAdicDocumento = nullptr;
    QToolButton *btnExcDocumento = nullptr;
    TDBText *txtAnexo = nullptr;

    // Buttons.
    QComboBox *ComboProposta = nullptr;
    QComboBox *cmbFormatoAnexo = nullptr;
    QToolButton *btnEnviarProposta = nullptr;
    QLabel *lblCreditoFornecedor = nullptr;
    QToolButton *btnAlteraVencedor = nullptr;
    QToolButton *btnVencedor = nullptr;
    QToolButton *btnEncerrarCotacao = nullptr;

signals:
    // The supplier's row was saved to the server.
    void Gravado(int n);
    // The supplier's header total was computed again.
    void TotaisAlterados(int n);
    // The panel now shows the supplier's quotation closed (true) or open (false).
    void EncerramentoAlterado(int n, bool encerrado);

private:
    void constroi();
    template<typename T> T *cria(const char *base, QWidget *parent);
    QString nome(const char *base) const;
    TF_CotacaoCompraDetalhe *m_w;
    int m_n;
    int m_encerrado = -1;                    // the state last shown: -1 none yet, 0 open, 1 closed
    QHash<QString, QObject *> m_componentes; // by lower-case name
};

} // namespace purchasing

} // namespace korva
