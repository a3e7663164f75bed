#pragma once
// "Relatorio": base of the windows that ask for a report's parameters and then show
// ("&Visualiza") or print ("&Imprime") it.
//
// A derived window puts its handlers in EventoVisualizaFilho and EventoImprimeFilho; the
// buttons run them wrapped: the pending edit of the focused control ends first, and a
// click that arrives while another wrapped click still runs (a second click during the
// preview, for instance) is ignored.

#include "framework/C_Form.h"

#include <functional>

class QPrinter;

namespace korva {

class TF_Print_Form : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Print_Form(QWidget *parent = nullptr);
    ~TF_Print_Form() override;

    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QAction *Visualiza1 = nullptr;
    QAction *Imprime1 = nullptr;
    // The print set-up shared by the window's reports.
    QPrinter *PrinterSetupDialog1 = nullptr;

    std::function<void()> EventoVisualizaFilho;
    std::function<void()> EventoImprimeFilho;
    bool BotaoClicado = false;

    void retranslateUi() override;

public slots:
    void B_VisualizaClick();
    void B_ImprimeClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void runWrapped(const std::function<void()> &handler);
};

} // namespace korva
