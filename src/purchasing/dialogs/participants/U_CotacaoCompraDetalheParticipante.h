#pragma once
// "Adiciona Participante na Cotação de Compra": picks new participants of a quotation from
// two lists and adds them through the workspace.
//
//   Sugeridos (Q_Sugerido, DBGrid1)  suppliers linked to a material of the process's requests,
//                                    directly (material_fornecedor) or by the material's
//                                    family and group (grupo_fornecedor);
//   Todos     (Q_Todos, DBGrid2)     every other supplier.
// Neither list holds blocked suppliers nor the quotation's participants.
//
// The opener sets ano_processo, numero_processo and id_cotacao_compra (the process list's
// current row) and, for adding, the workspace (Workspace); then shows the dialog modally.
// OK validates every selected row of the focused list (active entity, BRC homologation of
// the tracked materials' types) and adds it with the workspace's InsereFornecedor; the
// first refusal stops the pass and leaves the dialog open (suppliers added before stay).
//
// Searches rewrite the lines between the statement markers "/* Clausula WHERE */" and
// "/* Clausula ORDER BY */"; the typed word is always the bound parameter pParametro.

#include "framework/C_Filter.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TDataSource;
class TF_CotacaoCompraDetalhe;
class TQuery;

class TF_CotacaoCompraDetalheParticipante : public TFilter
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheParticipante(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheParticipante() override;

    // The process whose quotation gets the participants.
    qint64 ano_processo = 0;
    qint64 numero_processo = 0;
    qint64 id_cotacao_compra = 0;
    // The workspace that adds the chosen suppliers (may be null: lists only).
    QPointer<TF_CotacaoCompraDetalhe> Workspace;

    TQuery *Q_Sugerido = nullptr;
    TDataSource *DS_Sugerido = nullptr;
    TQuery *Q_Todos = nullptr;
    TDataSource *DS_Todos = nullptr;

    QGroupBox *GroupSugeridos = nullptr;
    QComboBox *ComboBox1 = nullptr; // column
    QComboBox *ComboBox2 = nullptr; // operator
    QLineEdit *Word_Search1 = nullptr;
    QToolButton *B_PesquisaSugerido = nullptr;
    QTableView *DBGrid1 = nullptr;

    QGroupBox *GroupTodos = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QLineEdit *Word_Search2 = nullptr;
    QToolButton *B_PesquisaTodos = nullptr;
    QTableView *DBGrid2 = nullptr;

    // The comparison of a search: the operator applied to the parameter reference.
    static QString Predicado(const QString &operador, const QString &valor);
    // The value bound for a search: upper case, digits only for the CNPJ column, and
    // with LIKE wildcards of the word escaped (and placed) for the LIKE operators.
    static QString ValorPesquisa(const QString &coluna, const QString &operador, const QString &palavra);

    void FormShow();
    void retranslateUi() override;

public slots:
    void B_PesquisaSugeridoClick();
    void B_PesquisaTodosClick();
    void DBGrid1TitleClick(int column);
    void DBGrid2TitleClick(int column);
    void B_OKClick() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void pesquisa(TQuery *q, QComboBox *coluna, QComboBox *operador, QLineEdit *palavra, bool sugerido);
    void ordena(TQuery *q, QTableView *grid, int column);
    void abre(TQuery *q);
    void rotulos(TQuery *q);
    // Validates and adds one supplier; false after a refusal (its message shown).
    bool adiciona(TQuery *lista);
    void preencheEscolhas(QComboBox *coluna, QComboBox *operador);

    TDataSetModel *m_modelSugerido = nullptr;
    TDataSetModel *m_modelTodos = nullptr;
};

extern TF_CotacaoCompraDetalheParticipante *F_CotacaoCompraDetalheParticipante;

} // namespace korva
