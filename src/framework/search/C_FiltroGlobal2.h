#pragma once
// Filter builder of the record lists (family 5): a grid of criteria rows (connector,
// column, operator, values) turned into a WHERE clause of the list's own query, placed at
// its "/* Clausula WHERE */" marker and keeping its ordering.
//
//   TF_FiltroGlobal2 dlg(listWindow);
//   TF_FiltroGlobal2::CopiaCriterios(Q_Criterio_Filtro2, dlg.Q_Criterio);
//   dlg.Filtro(MainTable);
//   if (dlg.OK) TF_FiltroGlobal2::CopiaCriterios(dlg.Q_Criterio, Q_Criterio_Filtro2);
//
// Columns must be columns of the list's query (written as quoted identifiers); values are
// written as checked literals of the column's type; the test run and the reopen run in a
// read-only transaction. Any failure leaves the list as it was.

#include "framework/C_Filter.h"
#include "framework/search/FilterSql.h"

#include <QStringList>
#include <QVector>

class QTableView;
class QToolButton;

namespace korva {

class TDataSet;
class TDataSetModel;
class TDataSource;
class TQuery;

class TF_FiltroGlobal2 : public TFilter
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // Criteria rows (in memory only): CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2.
    TQuery *Q_Criterio = nullptr;
    TDataSource *DS_Criterio = nullptr;
    QTableView *DBGrid1 = nullptr;
    QToolButton *B_Incluir = nullptr;
    QToolButton *B_Excluir = nullptr;
    TQuery *Query1 = nullptr; // test run

    QString CampoDefault;
    QVector<korva::search::TParametroSalvo> ParametersValues;
    bool OK = false;

    // The operators, sorted, as the grid offers them.
    static QStringList Operadores();

    // Shows the dialog for the list's query; on a successful OK the query carries the new
    // criterion, is open, and OK is true.
    void Filtro(TQuery *query);

    // Empties `to` and copies every row of `from` into it, column by position. Opens a
    // closed `to` first.
    static void CopiaCriterios(TDataSet *from, TDataSet *to);

    // The statement lines with the criteria rows in place of any previous criterion (the
    // ordering lines kept at the end). Shows the error and aborts silently on a bad row.
    QStringList MontaSql(const QStringList &lines, bool *hasCriteria = nullptr) const;

    void B_OKClick() override;

protected:
    void retranslateUi() override;

private:
    void build(QStringList lines, QStringList &body, QStringList &cut, bool &hasCriteria) const;
    bool TestaCriterio(const QStringList &body, bool hasCriteria);
    void openCriteria();

    TQuery *m_target = nullptr;
    QStringList m_fields;
    QStringList m_lines;
    TDataSetModel *m_model = nullptr;
};

} // namespace korva
