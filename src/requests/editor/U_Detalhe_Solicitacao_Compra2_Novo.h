#pragma once
// "Detalhe Solicitação de Compra": the editor of one purchase request. Its data controls
// are bound to the request list's data source, so it edits the list's current row; the
// list's before-post handler holds the save check. The editor adds the checks made on
// leaving a field (material, warehouse), the stock and pending-purchase figures of the
// material, the label of the account ("Conta Contábil" under the unified chart of
// accounts, otherwise "Empenho") and the request's attachments, stored in the database and
// opened from a private folder under their own file name only.

#include "data/DecimalExato.h"
#include "framework/C_DetailGrid.h"

#include <QDateTime>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace korva {

class TDataSet;
class TDataSetModel;
class TDataSource;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TQuery;
class TUpdateSQL;
class TF_Solicitacao_Compra2_Novo;

// What the pending-requests window receives from the editor.
struct TSolicitacoesPendentesPedido
{
    qint64 numero = 0;
    qint64 ano = 0;
    QDateTime data;
    qint64 almoxarifado = 0;
    qint64 empresa = 0;
    qint64 material = 0;
};

class TF_Detalhe_Solicitacao_Compra2_Novo : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Detalhe_Solicitacao_Compra2_Novo(TF_Solicitacao_Compra2_Novo *lista);
    ~TF_Detalhe_Solicitacao_Compra2_Novo() override;

    // Filled by the pending-requests window: shows it modally for the request.
    static std::function<void(QWidget *owner, const TSolicitacoesPendentesPedido &)> AbreSolicitacoesPendentes;

    TF_Solicitacao_Compra2_Novo *Lista = nullptr;
    TDataSource *DSQ_Solicitacao_Compra = nullptr;
    int plano_contas_unificado = 0;

    TDBDateEdit *DBDateEdit1 = nullptr; // DATA
    TDBEdit *DBEditNumero = nullptr;    // NUMERO_SOLICITACAO (disabled)
    TDBEdit *DBEditAno = nullptr;       // ANO_SOLICITACAO (disabled)
    TDBEdit *DBEdit1 = nullptr;         // CODIGO_EMPRESA
    QLabel *L_Empresa = nullptr;
    TDBRadioGroup *AdrockDBRadioGroup1 = nullptr; // TIPO: 1 "Estoque", 2 "Aplicação Direta"
    TDBEdit *DBEdit2 = nullptr;                   // CODIGO_MATERIAL
    TDBText *DBTextMaterial = nullptr;
    TDBText *DBTextFamilia = nullptr;
    TDBText *DBTextGrupo = nullptr;
    TDBText *DBTextUnidade = nullptr;
    TDBEdit *DBEdit3 = nullptr;         // QUANTIDADE
    TDBEdit *DBEdit4 = nullptr;         // MARCA
    TDBDateEdit *DBDateEdit2 = nullptr; // PREVISAO_ENTREGA
    TDBMemo *DBMemo1 = nullptr;         // OBSERVACAO
    TDBEdit *DBEdit11 = nullptr;        // CODIGO_FUNCIONARIO
    QLabel *L_Funcionario = nullptr;
    TDBMemo *DBMemo2 = nullptr;         // USO_INTERNO
    TDBCheckBox *DBCheckBox1 = nullptr; // PRIORIDADE
    TDBEdit *DBEdit13 = nullptr;        // CODIGO_ALMOXARIFADO
    QLabel *L_Almoxarifado = nullptr;
    TDBEdit *edtOrdemServico = nullptr; // SEQUENCIAL_ORDEM_SERVICO
    QLabel *L_OrdemServico = nullptr;
    QGroupBox *GroupBox1 = nullptr; // "Classificação Consumo"
    TDBEdit *DBEdit12 = nullptr;    // CODIGO_OBJETO_CUSTO_ORCAMENTO
    QLabel *L_ObjetoCusto = nullptr;
    TDBEdit *DBEdit14 = nullptr;    // CODIGO_EMPENHO
    QLabel *L_Empenho = nullptr;    // its description
    QLabel *LabelEmpenho = nullptr; // "Empenho" / "Conta Contábil"
    // Figures of the material, in the order Atual, Mínimo, Máximo, Mês atual, Mês anterior,
    // Consumo Médio, Solicitações Pendentes, Ordens Pendentes, Preço da última compra.
    QList<QLineEdit *> Indicadores;
    QToolButton *B_SolicitacoesPendentes = nullptr;
    QTabWidget *PageControl1 = nullptr;

    // Search buttons (F3 in their field): material, company, warehouse, service order,
    // requester, cost object, account.
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *b_Empresa = nullptr;
    QToolButton *B_Almoxarifado = nullptr;
    QToolButton *btnOrdemServico = nullptr;
    QToolButton *b_usuario = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;

    // The account of the request (CODIGO_EMPENHO) in the chart of accounts of the request's
    // company or of the company it is a branch of: whether it takes a cost centre and how
    // many cost objects it shares out to (the only one when there is exactly one).
    TQuery *Q_ContaContabil = nullptr;
    TQuery *Q_Anexos = nullptr;
    TUpdateSQL *Upd_Anexos = nullptr;
    TDataSource *DS_Anexos = nullptr;
    QTableView *GridAnexos = nullptr;
    TDataSetModel *ModelAnexos = nullptr;
    QToolButton *B_AdicionaAnexo = nullptr;
    QToolButton *B_ExcluiAnexo = nullptr;
    QToolButton *B_VisualizaAnexo = nullptr;

    // The file the "Adiciona Anexo" button asks for (a file dialog unless set; tests set it).
    std::function<QString()> EscolheArquivo;
    // Opens a written attachment with the program of its type (the desktop unless set).
    std::function<void(const QString &path)> AbreArquivo;

    bool ClassificacaoVisivel() const;
    bool TemPendencias() const;

    // Refuses (message, abort) when the warehouse does not hold the material for the
    // company or holds it inactive; material 0 matches any material.
    void ValidaAlmoxarifado(qint64 material, qint64 empresa, qint64 almoxarifado);
    // Reloads Q_ContaContabil for the account and the request's company, puts the row in
    // edit state and sets the cost object's input after the account: its only cost
    // object taken and locked, free with a cost centre, cleared and locked without one.
    void verifica_conta_contabil(qint64 conta);
    // Takes MTable as main table (opened when closed), inserts a request with the given
    // material, quantity, cost object and requester and shows the editor modally.
    int CriaSolicitacao(
        TDataSet *MTable, qint64 requisitante, qint64 objetoCusto, const DecimalExato &quantidade, qint64 material);
    // The accounts a request may take for its material under the unified chart, each with
    // its tag: "0" every active financial account of the company (the group has none
    // configured), "1" the group's accounts. With a code, only that account.
    static QString SqlContasPermitidas(bool umaConta);
    void AtualizaIndicadores();
    void HabilitaCampos(bool habilitar);
    // The request dialog's look-only view of the current row of the list.
    int Consulta(TDataSet *MTable);

    void FormShow() override;
    void FormClose() override;
    // F3 in the search fields runs their searches.
    void LigaPesquisasF3();

    void retranslateUi() override;

public slots:
    void DBEdit2Exit();
    void DBEdit13Exit();
    void DBEdit12Exit();        // cost object
    void DBEdit14Exit();        // account / commitment
    void DBEdit1Exit();         // company
    void DBEdit11Exit();        // requester
    void edtOrdemServicoExit(); // service order
    void SpeedButton6Click();
    void b_EmpresaClick();
    void B_AlmoxarifadoClick();
    void btnOrdemServicoClick();
    void b_usuarioClick();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void TipoClick();
    void B_AdicionaAnexoClick();
    void B_ExcluiAnexoClick();
    void B_VisualizaAnexoClick();
    void B_SolicitacoesPendentesClick();
    void B_NovoSolicitacaoClick();
    void B_GravaSolicitacaoClick();

private:
    void carregaRotulos();
    void ajustaClassificacao();
    void abreAnexos();
    void checaGravacao();
    // Refuses (warning, abort) an account the material may not take under the unified chart.
    void contaPermitida(qint64 conta);
    TDataSet *linha() const;
    bool m_consulta = false;
    QString m_pasta;
    QList<QLabel *> m_rotulos;
};

extern TF_Detalhe_Solicitacao_Compra2_Novo *F_Detalhe_Solicitacao_Compra2_Novo;

} // namespace korva
