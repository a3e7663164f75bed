#pragma once
// Search dialog, variant 1, and the column-ordering routine of query grids.
//
// The caller writes the dialog's query itself, with a ":WordSearch" parameter on the
// searched column (upper-case text):
//
//   F_PesquisaGlobal->Query->SQL.Clear();
//   F_PesquisaGlobal->Query->SQL.Add("select codigo \"Código\", nome \"Nome\" from t");
//   F_PesquisaGlobal->Query->SQL.Add("Where nome like :WordSearch");
//   F_PesquisaGlobal->ResultField = 2;
//   F_PesquisaGlobal->WordSearch = true;
//   QVariant v = F_PesquisaGlobal->Open();          // Null after Cancel
//   QVariant code = F_PesquisaGlobal->GetResults(1);
//
// This header also brings the other shared search dialogs and their module-wide
// references (created at module start-up in the order F_PesquisaGlobal,
// F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report).

#include "framework/search/SearchCommon.h"

#include <QVariantList>

class QLabel;
class QTableView;

namespace korva {

class TF_PesquisaGlobal : public TF_PesquisaBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    int ResultField = 1;    // 1-based column returned by Open
    bool WordSearch = true; // search panel shown and :WordSearch set from the word
    QVariantList Results;   // every column of the last confirmed row

    QLabel *Label1 = nullptr;             // "Modo de Pesquisa:"
    QRadioButton *RadioButton1 = nullptr; // Conteúdo
    QRadioButton *RadioButton2 = nullptr; // Iniciado por
    QRadioButton *RadioButton3 = nullptr; // Finalizado por
    QToolButton *B_Pesquisa = nullptr;

    QVariant Open();
    // Index-th (1-based) column of the last confirmed row; Null when there is none.
    QVariant GetResults(int Index) const;

    // Sets :WordSearch from the word box and the match mode, and reopens the query.
    void B_PesquisaClick();

protected:
    void showEvent(QShowEvent *e) override;
    void retranslateUi() override;

private:
    void setWordParam();
    QAction *m_searchAction = nullptr;
    QAction *m_okAction = nullptr;
    QAction *m_cancelAction = nullptr;
    QAction *m_localizarAction = nullptr;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;

class TQuery;

// Orders the grid's query by the clicked column: the first click ascending, the next
// descending, and so on; a click on another column starts ascending. The statement is
// split at its first "where" and "order by"; on failure "Erro no filtro!" is shown and
// the previous statement is reopened. Does nothing when the grid does not show a query.
// Position of a clause ("where", "order by") of the outer select of a statement: not
// inside parentheses, text literals, quoted names or comments, and as whole words
// (any blanks between them); -1 when there is none.
qsizetype PosicaoClausulaExterna(const QString &sql, const QString &clausula);
void OrdenarGridPorColuna(QTableView *grid, int column);
void OrdenarGridPorColuna(TQuery *query, const QString &fieldName);

} // namespace korva

#include "framework/search/C_PesquisaGlobal2.h"
#include "framework/search/C_PesquisaGlobal5.h"
#include "framework/search/C_PesquisaGlobal5Report.h"
