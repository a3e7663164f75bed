#pragma once
// Search dialog, variant 5: as variant 2, plus an optional initial order column, a search
// with exactly one hit confirms itself, and columns named ROWID are never shown.
//
// Operators of the list, by 1-based position: Iniciado, Finalizado, Contendo, =, <, <=, >,
// >=, <>.

#include "framework/search/C_PesquisaGlobal2.h"

namespace korva {

class TF_PesquisaGlobal5 : public TF_PesquisaGlobal2
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // OrderField, when not empty, is the column the list is first ordered by.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
        const QString &OrderField = QString());

protected:
    void prepareColumnList(int defaultField, int defaultOperator) override;
    void hideRowIdColumns();
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;

} // namespace korva
