/*
 * Puts four buttons in front of the exit button of a window and sorts a query by a column given by
 * name. Sorting works on the statement text: the lines are copied, the sort section is rewritten,
 * and the query is closed, given the new lines and opened again. The section markers are SQL
 * comments, so they stay in the statement and let the next sort find what the previous one wrote.
 */
#include "framework/C_Consult_Form5.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/ExceptionHandler.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QPrinter>
#include <QToolButton>

namespace korva {

namespace {

const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");

// A field name as a quoted identifier (inner quotes doubled).
QString identificador(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The wait cursor while the statement runs (restored also when it fails).
struct CursorEspera
{
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    B_Localizar = AddToolButton(
        QStringLiteral("B_Localizar"), QString(), QString(), QStyle::SP_FileDialogContentsView, true, B_Sair);
    B_Detalhes = AddToolButton(
        QStringLiteral("B_Detalhes"), QString(), QString(), QStyle::SP_FileDialogDetailedView, true, B_Sair);
    B_Imprime =
        AddToolButton(QStringLiteral("B_Imprime"), QString(), QString(), QStyle::SP_DialogSaveButton, true, B_Sair);
    B_Grafico =
        AddToolButton(QStringLiteral("B_Grafico"), QString(), QString(), QStyle::SP_FileDialogInfoView, true, B_Sair);
    SetBotaoVisivel(B_Grafico, false);
    PrintDialog1 = new QPrinter(QPrinter::HighResolution);
    ConnectHandler(B_Localizar, &QToolButton::clicked, this, &TF_Consult_Form5::B_LocalizarClick);
    // Runs last because it sets texts on the buttons created above. The class is named because a
    // derived window's override cannot be reached from this constructor.
    TF_Consult_Form5::retranslateUi();
}

TF_Consult_Form5::~TF_Consult_Form5()
{
    delete PrintDialog1;
}

void TF_Consult_Form5::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    B_Localizar->setText(tr("&Localizar"));
    B_Localizar->setToolTip(tr("Localiza um registro"));
    B_Detalhes->setText(tr("&Detalhes"));
    B_Detalhes->setToolTip(tr("Exibir detalhes do item selecionado"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir os dados da consulta"));
    B_Grafico->setText(tr("&Gráfico"));
    B_Grafico->setToolTip(tr("Exibir o gráfico da consulta"));
}

void TF_Consult_Form5::SetBotaoVisivel(QToolButton *botao, bool visivel)
{
    // The tool bar shows a widget through an action of its own, so the action is what must be
    // hidden. A button that is not on the tool bar matches nothing and the call has no effect.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == botao)
            a->setVisible(visivel);
}

void TF_Consult_Form5::B_LocalizarClick()
{
    // the focus goes to the button itself, so the focused control's edit ends
    B_Localizar->setFocus(Qt::OtherFocusReason);
}

bool TF_Consult_Form5::CliqueTitulo(TQuery *query, const QString &fieldName)
{
    if (!query || !query->Active())
        return false;
    TField *campo = query->FindField(fieldName);
    if (!campo)
        return false;
    CursorEspera espera;
    QStringList linhas = query->SQL.Lines();
    qsizetype marca = -1;
    for (qsizetype i = linhas.size() - 1; i >= 0; --i)
        if (linhas.at(i).contains(kMarcaOrderBy)) {
            marca = i;
            break;
        }
    if (marca > 0)
        linhas.erase(linhas.begin() + marca, linhas.end());
    else if (marca < 0)
        linhas << kMarcaWhere;
    linhas << kMarcaOrderBy << QStringLiteral("ORDER BY ") + identificador(campo->FieldName());
    query->Close();
    query->SQL.Assign(linhas);
    query->Open();
    return true;
}

} // namespace korva
