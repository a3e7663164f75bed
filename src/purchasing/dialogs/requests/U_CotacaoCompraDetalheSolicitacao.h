#pragma once
// "Adiciona Solicitação na Cotação de Compra": brings approved, pending purchase requests
// into the process open in the quotation workspace.
//
// The upper grid lists the family/group pairs that have qualifying requests, the lower grid
// the qualifying requests of the selected pair (0 in a pair parameter matches every family
// or group). A qualifying request is approved, not written off, in no process yet, of the
// chosen company (0: any permitted company) and of a ticked kind (stock / direct
// application). "&Adicionar" walks the selected requests in grid order; for each it checks
// the BRC traceability rules and the approval-threshold rules, attaches it to the process,
// has the server build the quotation rows of its material, and adds the suppliers holding a
// valid contract for the material while the quotation has room for them (5 positions).
// The dialog stays open for further batches; "&Sair" closes it.
//
// Every value reaches the statements as a bound parameter; the filter builder's statement
// runs read-only (AplicaFiltroGlobal).

#include "framework/C_Filter.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TDataSource;
class TF_CotacaoCompraDetalhe;
class TQuery;
class TUpdateSQL;

// Rows of urgent requests (PRIORIDADE 1) in red; a selected one in white while its grid has
// the focus.
class TSolicitacaoPrioridadeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Text colour of a row: invalid when the style's own colour applies.
    static QColor CorTexto(bool prioritaria, bool selecionada, bool gridComFoco);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

class TF_CotacaoCompraDetalheSolicitacao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheSolicitacao(TF_CotacaoCompraDetalhe *workspace);
    ~TF_CotacaoCompraDetalheSolicitacao() override;

    // Filter builder state: the query it rewrites and what it remembers between runs.
    TQuery *MainTableFiltro = nullptr;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    void SetMaintableFiltro(TQuery *query);

    // Datasets.
    TQuery *Q_Empresa = nullptr;
    TQuery *Q_Familia_Grupo = nullptr;
    TDataSource *DS_Familia_Grupo = nullptr;
    TQuery *Q_Solicitacao_Pendente = nullptr;
    TDataSource *DS_Solicitacao_Pendente = nullptr;
    TUpdateSQL *UpdateSQL1 = nullptr;
    TQuery *Q_ContratoDisponivel = nullptr;
    TQuery *Q_DadosPrimeiroItemIncluido = nullptr;
    TQuery *Q_GeraCotacao = nullptr;

    // Controls.
    QComboBox *DBLookupComboBox1 = nullptr; // "E&mpresa"
    QCheckBox *cbEstoque = nullptr;
    QCheckBox *cbAplicacaoDireta = nullptr;
    QTableView *DBGrid3 = nullptr; // "Família / Grupo"
    TDataSetModel *ModelFamiliaGrupo = nullptr;
    QTableView *DBGrid1 = nullptr; // "Solicitações de Compra Pendentes"
    TDataSetModel *ModelSolicitacao = nullptr;
    QToolButton *B_Filtro = nullptr;
    QToolButton *BtnDetalhe = nullptr;
    QToolButton *b_UltimaCompra = nullptr;

    // The company chosen in the combo box (0: every permitted company).
    qint64 EmpresaSelecionada() const;
    // Selects a company in the combo box; false when it is not listed.
    bool SelecionaEmpresa(qint64 codigoEmpresa);

    // Reopens the family/group pairs and the requests of the selected pair.
    void AbreConsultas();

    void FormShow();
    void retranslateUi() override;

public slots:
    void B_OKClick() override;
    void B_FiltroClick();
    void BtnDetalheClick();
    // "Últimas &Compras": the consumption and purchase history of the current request.
    void b_UltimaCompraClick();
    void DBLookupComboBox1CloseUp();
    void cbEstoqueClick();
    void cbAplicacaoDiretaClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildUi();
    void Q_Familia_GrupoBeforeOpen();
    void Q_Solicitacao_PendenteBeforeOpen();
    void abreSolicitacoes();
    void configuraColunas();
    int checkBoxValue(QCheckBox *c) const;
    qint64 processo(const char *field) const;
    qint64 empresaDoProcesso() const;
    // Each check ends the pass with its message and a silent abort.
    void verificaBRC(int idTipoMaterialBrc, const QString &descTipo);
    void verificaAlcadas(qint64 empresa);
    void adicionaFornecedoresContrato(qint64 codigoMaterial);
    void recalculaFornecedores();
    QPointer<TF_CotacaoCompraDetalhe> m_workspace;
    QString m_sqlFamiliaGrupo;
    QLabel *m_lblEmpresa = nullptr;
    QLabel *m_lblFamiliaGrupo = nullptr;
    QLabel *m_lblSolicitacoes = nullptr;
    bool m_shown = false;
};

extern TF_CotacaoCompraDetalheSolicitacao *F_CotacaoCompraDetalheSolicitacao;

} // namespace korva
