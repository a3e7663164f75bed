#pragma once
// "Solicitação de Compra": the list of purchase requests, one row per request for one
// material, filtered by company and state and coloured by state. Its query is the data of
// the request editor (TF_Detalhe_Solicitacao_Compra2_Novo), which the list creates with
// itself; the query's events carry the defaults of a new request and the save check of a
// request. With the company's write-off feature (utiliza_baixa_solicit_compra = 1) rows
// chosen with Ctrl+A are written off ("&Baixar") or have their write-off undone.

#include "framework/C_EntryGrid.h"
#include "framework/FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace korva {

class TDataSet;
class TDataSetModel;
class TDataSource;
class TQuery;
class TUpdateSQL;
class TF_Detalhe_Solicitacao_Compra2_Novo;

class TF_Solicitacao_Compra2_Novo : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Solicitacao_Compra2_Novo(QWidget *parent = nullptr);
    ~TF_Solicitacao_Compra2_Novo() override;

    TQuery *Q_Solicitacao_Compra = nullptr;
    TUpdateSQL *UpdateSQL1 = nullptr;
    TDataSource *DSQ_Solicitacao_Compra = nullptr;
    TQuery *Q_Empresa = nullptr;
    TQuery *Q_Parametros = nullptr;
    TQuery *Q_Funcionario = nullptr;
    TF_Detalhe_Solicitacao_Compra2_Novo *Detalhe = nullptr;

    QWidget *Panel1 = nullptr;
    QComboBox *ComboEmpresa = nullptr; // item data: company code (0: "<Todos>")
    QCheckBox *CheckBox1 = nullptr;    // "Aguardando Aprovação"
    QCheckBox *CheckBox2 = nullptr;    // "Aprovadas"
    QCheckBox *CheckBox3 = nullptr;    // "Não Aprovadas"
    QCheckBox *CheckBox4 = nullptr;    // "Em Compra"
    QCheckBox *CheckBox5 = nullptr;    // "Compradas"
    QCheckBox *CheckBox6 = nullptr;    // "Baixadas"
    QToolButton *b_executa = nullptr;
    QComboBox *Combo_Tipo = nullptr; // "Baixar", "Cancelar"
    QLineEdit *Edit_Solicitacao = nullptr;
    QToolButton *B_Legenda = nullptr;
    QToolButton *B_Baixar = nullptr;
    QToolButton *B_Limpar = nullptr;
    QTableView *DBGrid1 = nullptr;
    TDataSetModel *GridModel = nullptr;

    QString situacao; // "N" new request, "A" altered
    QString soma;     // request numbers chosen for write-off
    QString aux;

    bool UsaBaixa() const { return m_usaBaixa; }
    qint64 EmpresaEscolhida() const; // 0 for "<Todos>"

    bool Material_Bloqueado(qint64 codigoMaterial) const;
    void atualizaAprovacaoSolicitacaoCompra();

    void FormShow() override;
    void retranslateUi() override;

    void Q_Solicitacao_CompraAfterInsert(TDataSet *DataSet);
    void Q_Solicitacao_CompraBeforePost(TDataSet *DataSet);
    void Q_Solicitacao_CompraBeforeDelete(TDataSet *DataSet);

public slots:
    void b_executaClick();
    void B_NovoClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    void B_BaixarClick();
    void B_LimparClick();
    void B_LegendaClick();
    void AdicionaSelecao(); // Ctrl+A

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void parametrosSituacao();
    void carregaEmpresas();
    bool m_usaBaixa = false;
    QLabel *m_lblEmpresa = nullptr;
    QLabel *m_lblTipo = nullptr;
    QLabel *m_lblSolicitacoes = nullptr;
};

extern TF_Solicitacao_Compra2_Novo *F_Solicitacao_Compra2_Novo;

// Creates the request list owned by owner, shows it modally and releases it.
void MostraSolicitacaoCompra(QWidget *owner);

// "Legenda": the colours of the request list.
class TF_Solicitacao_Compra2_Novo_Legenda : public TF_FormBase
{
    Q_OBJECT
public:
    explicit TF_Solicitacao_Compra2_Novo_Legenda(QWidget *parent = nullptr);
};

extern TF_Solicitacao_Compra2_Novo_Legenda *F_Solicitacao_Compra2_Novo_Legenda;

} // namespace korva
