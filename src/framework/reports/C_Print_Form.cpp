/*
 * Gives a parameter window its preview and print buttons and menu items, and runs the derived
 * window's handlers from them. The menu items click the buttons instead of calling the handlers,
 * so a disabled button also blocks its menu item. Both button slots end in runWrapped, which lets
 * one handler run at a time.
 */
#include "framework/reports/C_Print_Form.h"

#include "framework/ExceptionHandler.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrinter>
#include <QShowEvent>
#include <QToolButton>

namespace korva {

TF_Print_Form::TF_Print_Form(QWidget *parent) : TF_Single_Form(parent)
{
    setObjectName("F_Print_Form");
    QApplication::processEvents();
    B_Visualiza = AddToolButton("B_Visualiza", QString(), QString(), QStyle::SP_FileDialogContentsView, false, B_Sair);
    B_Imprime = AddToolButton("B_Imprime", QString(), QString(), QStyle::SP_FileDialogDetailedView, false, B_Sair);
    PrinterSetupDialog1 = new QPrinter(QPrinter::HighResolution);
    Visualiza1 = AddMenuItem(PopupMenu3, "Visualiza1", QString(), QKeySequence(Qt::CTRL | Qt::Key_L));
    Imprime1 = AddMenuItem(PopupMenu3, "Imprime1", QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Taken out and added again so that it stays last, below the two new items.
    PopupMenu3->removeAction(Sair1);
    PopupMenu3->addAction(Sair1);
    ConnectHandler(B_Visualiza, &QToolButton::clicked, this, &TF_Print_Form::B_VisualizaClick);
    ConnectHandler(B_Imprime, &QToolButton::clicked, this, &TF_Print_Form::B_ImprimeClick);
    ConnectHandler(Visualiza1, &QAction::triggered, B_Visualiza, &QToolButton::click);
    ConnectHandler(Imprime1, &QAction::triggered, B_Imprime, &QToolButton::click);
    BotaoClicado = false;
    TF_Print_Form::retranslateUi();
}

TF_Print_Form::~TF_Print_Form()
{
    // QPrinter is not a QObject, so no parent window frees it.
    delete PrinterSetupDialog1;
}

void TF_Print_Form::retranslateUi()
{
    TF_Single_Form::retranslateUi();
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibe o relatório no vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprime o relatório"));
    B_Sair->setToolTip(tr("Fecha a tela"));
    Visualiza1->setText(tr("&Visualiza"));
    Imprime1->setText(tr("&Imprime"));
    Sair1->setText(tr("&Sair"));
}

void TF_Print_Form::showEvent(QShowEvent *e)
{
    TF_Single_Form::showEvent(e);
    // Printing is allowed for every user.
    B_Visualiza->setEnabled(true);
    B_Imprime->setEnabled(true);
}

void TF_Print_Form::runWrapped(const std::function<void()> &handler)
{
    // The focused control ends its pending edit.
    if (QWidget *f = focusWidget())
        f->clearFocus();
    // Tested after the focus is cleared, so even an ignored click ends the pending edit.
    if (BotaoClicado)
        return;
    BotaoClicado = true;
    // Resets the flag on every way out, an exception from the handler included; otherwise one
    // failed report would leave both buttons dead.
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear {BotaoClicado};
    // An unset handler is skipped; calling an empty std::function would throw.
    if (handler)
        handler();
}

void TF_Print_Form::B_VisualizaClick()
{
    runWrapped(EventoVisualizaFilho);
}

void TF_Print_Form::B_ImprimeClick()
{
    runWrapped(EventoImprimeFilho);
}

} // namespace korva
