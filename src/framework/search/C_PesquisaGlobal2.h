#pragma once
// Search dialog, variant 2: the caller's SELECT is wrapped in the dialog's own statement;
// the user narrows it by a word on a chosen column with an operator and a case mode, and
// orders it (ascending) by clicking a column title.
//
//   QVariant v = F_PesquisaGlobal2->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch);
//   if (!v.isNull()) ...
//
// Operators of the list, by 1-based position: Contendo, Iniciado, Finalizado, =, <, <=, >,
// >=, <>. The typed word always travels as a bound parameter; the searched column is one
// of the statement's own columns, written as a quoted identifier.

#include "framework/search/SearchCommon.h"

#include <QVariantMap>

namespace korva {

class TF_PesquisaGlobal2 : public TF_PesquisaWrapped
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    // Shows the rows of SQL modally; returns column ResultField (1-based) of the chosen row,
    // or Null after Cancel or OK on an empty list. The query is closed on return.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    // The same over a statement with parameters of its own (":name"): their values are bound,
    // never written into the text. Whole numbers are bound as numbers, anything else as given.
    QVariant Open(const QString &SQL, const QVariantMap &Params, int ResultField, int DefaultField, int DefaultOperator,
        pgStyle Style);
    // Every column of the row chosen by the last Open (column name -> value); empty after
    // Cancel. For callers that need more than the result column (a composite key).
    QVariantMap LinhaEscolhida() const { return m_escolhida; }

protected:
    // Shared by variant 5: writes and opens the wrapped statement, prepares the panel,
    // shows the dialog and reads the result.
    QVariant runOpen(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
        const QString &orderField);
    TF_PesquisaGlobal2(Variant variant, QWidget *parent);
    virtual void prepareColumnList(int defaultField, int defaultOperator);

private:
    QVariantMap m_params;    // the caller's parameters for the statement being opened
    QVariantMap m_escolhida; // the chosen row of the last Open
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;

} // namespace korva
