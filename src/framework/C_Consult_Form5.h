#pragma once
// Consultation windows of family 5: a single window whose tool bar adds "&Localizar"
// (ends the pending edit of the focused control), "&Detalhes", "&Imprime" and a hidden
// "&Gráfico" in front of "&Sair", with a print set-up shared by the window's printouts.
//
// CliqueTitulo orders the grid's query by a column. Only a field of the open query is
// accepted as the column: its name reaches the statement as a quoted identifier, never
// as text typed or chosen by the user.

#include "framework/C_Form5.h"

class QPrinter;
class QToolButton;

namespace korva {

class TQuery;

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    QToolButton *B_Localizar = nullptr;
    QToolButton *B_Detalhes = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Grafico = nullptr;
    QPrinter *PrintDialog1 = nullptr;

    // Orders query by the field: the statement's last "/* Clausula ORDER BY */" section
    // is replaced (or a WHERE marker and the section are appended) and the query
    // reopened. Returns false, leaving the statement untouched, when the field is not
    // one of the open query's fields.
    bool CliqueTitulo(TQuery *query, const QString &fieldName);

    // Shows or hides a button of the tool bar (its place closes up).
    void SetBotaoVisivel(QToolButton *botao, bool visivel);

    void retranslateUi() override;

public slots:
    void B_LocalizarClick();
};

} // namespace korva
