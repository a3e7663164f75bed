#pragma once
// Single windows: the global base plus the exit button, the exit menu item with the Esc
// short-cut (Esc closes the window through the same path as the button) and the Enter
// rule (Enter moves to the next field; a plain data grid steps through its columns).

#include "framework/C_Global_Form.h"

class QAction;
class QMenu;
class QToolButton;

namespace korva {

// Family 1: memos do not keep Enter.
class TF_Single_Form : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget *parent = nullptr);
    void retranslateUi() override;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

public slots:
    void Sair1Click();
};

} // namespace korva
