/*
 * Puts an exit button on the tool bar and an Esc item in the context menu. Both end in the same
 * place: the item clicks the button, and the button's click runs the inherited slot that closes
 * the window.
 */
#include "framework/C_Form.h"
#include "framework/ExceptionHandler.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace korva {

TF_Single_Form::TF_Single_Form(QWidget *parent) : TF_Global_Form(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    B_Sair = AddToolButton("B_Sair", QString(), QString(), QStyle::SP_DialogCloseButton);
    ConnectHandler(B_Sair, &QToolButton::clicked, static_cast<TF_Global_Form *>(this), &TF_Global_Form::B_SairClick);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    Sair1 = AddMenuItem(PopupMenu3, "Sair1", QString(), QKeySequence(Qt::Key_Escape));
    ConnectHandler(Sair1, &QAction::triggered, this, &TF_Single_Form::Sair1Click);
    setPopupMenu(PopupMenu3);
    setEnterRule({true, false, false});
    // The button and the menu item were created with empty captions, so this must come after both
    // exist.
    TF_Single_Form::retranslateUi();
}

void TF_Single_Form::retranslateUi()
{
    TF_Global_Form::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Cerra la pantalla"));
    Sair1->setText(tr("&Salir"));
}

void TF_Single_Form::Sair1Click()
{
    // A disabled button ignores click(), so disabling B_Sair also stops the menu item and Esc.
    B_Sair->click();
}

} // namespace korva
