#pragma once
// Filter builder of the record lists (family 2): a criterion (an SQL condition over the
// list's columns, typed by hand or assembled with the operator buttons) and an ordering.
// OK tries the statement with "1 = 0" and hands the new statement back.
//
// Typed values are written as checked literals (FormataValor); the criterion's test run and
// the list's reopen (AplicaFiltroGlobal) run in a read-only transaction, so a criterion
// can select but never change data.
//
// A list window drives it through AplicaFiltroGlobal (below), which does the opener's side.

#include "framework/C_Filter.h"
#include "framework/search/FilterSql.h"

#include <QVector>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace korva {

class TQuery;

class TF_FiltroGlobal : public TFilter
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget *parent = nullptr);

    QString SQL_MAINTABLE;    // the list's unfiltered statement
    QString CONDICAO_EXTRA;   // condition the opener adds to the criterion
    TQuery *MTable = nullptr; // the list's query (set by Filtro)
    int ParametersCount = 0;
    QVector<korva::search::TParametroSalvo> ParametersValues;
    QString StrWhere;      // criterion when the dialog opened ("&Restaurar")
    QString ResultCommand; // statement built by OK

    QTabWidget *PageControl1 = nullptr;
    QListWidget *ListFieldWhere = nullptr;
    QPlainTextEdit *MemoWhere = nullptr;
    QPushButton *B_Limpar = nullptr;
    QPushButton *B_Restaurar = nullptr;
    QPushButton *B_Igual = nullptr, *B_Diferente = nullptr, *B_Menor = nullptr, *B_MenorIgual = nullptr,
                *B_Maior = nullptr, *B_MaiorIgual = nullptr, *B_AbreParenteses = nullptr, *B_FechaParenteses = nullptr,
                *B_E = nullptr, *B_OU = nullptr, *B_IniciadoPor = nullptr, *B_Contendo = nullptr,
                *B_FinalizadoPor = nullptr, *B_Periodo = nullptr;
    QListWidget *ListFieldOrder = nullptr;
    QListWidget *ListFieldOrderSelect = nullptr;
    QPushButton *B_Adiciona = nullptr;
    QPushButton *B_Remove = nullptr;
    QCheckBox *CB_Decrescente = nullptr;
    TQuery *Query1 = nullptr;

    // Shows the dialog (or, Oculto, runs OK at once) for the list's query; returns the new
    // statement, or the query's current statement after Cancel or a failed hidden run.
    QString Filtro(TQuery *MainTable, bool Oculto);

    // The "Classificar por" list as comma text, and set from one.
    QString OrdemCommaText() const;
    void SetOrdemCommaText(const QString &text);

    // Operator buttons.
    void Expressao(const QString &caption, const QString &op);
    void ExpressaoLike(int kind); // 1 Iniciado por, 2 Contendo, 3 Finalizado por
    void Periodo();
    void Adiciona();
    void Remove();
    // The value as a literal of the selected column's type; shows the error and aborts
    // silently when it is not a valid value.
    QString FormataValor(const QString &value) const;
    // The ordering for "order by": every column quoted, " desc" after its name.
    QString FormataOrdem() const;

    void B_OKClick() override;

protected:
    void retranslateUi() override;

private:
    QString selectedColumn() const;
    void append(const QString &text);
    bool runOk();
};

// What a list keeps between runs of its filter builder.
struct TEstadoFiltro
{
    QString SQL_INICIAL_Filtro; // the list's statement when first shown
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro; // comma text
    QString ULTIMA_CONDICAO_EXTRA;
};

// The list's side of "&Filtro" (Oculto false, extra condition from the state) and of
// AplicaFiltro (Oculto true, the given condition): runs the builder on the query and, when
// the statement changed (ignoring case), remembers the criterion and ordering and reopens
// the query with the new statement and its parameters. Returns true when it reopened.
// A statement that tries to change data is refused with "Erro no filtro!" and the list
// goes back to its previous statement.
bool AplicaFiltroGlobal(TQuery *query, TEstadoFiltro &estado, bool oculto = false,
    const QString &condicaoExtra = QString(), QWidget *parent = nullptr);

// Makes the list templates' "&Filtro" run the filter builders (TF_FiltroGlobal for family 2,
// TF_FiltroGlobal2 for family 5). Called at module start-up; calling it again does no harm.
void InstalaFiltrosNasListas();

} // namespace korva
