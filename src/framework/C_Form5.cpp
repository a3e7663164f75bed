/*
 * Family 5 counterpart of the single window: Esc triggers the menu item, the item clicks the exit
 * button, and the button's guarded connection runs the inherited closing slot. The base
 * constructor has already placed its separator, so the button lands after it.
 */
#include "framework/C_Form5.h"
#include "framework/ExceptionHandler.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace korva {

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    B_Sair = AddToolButton("B_Sair", QString(), QString(), QStyle::SP_DialogCloseButton, true);
    ConnectHandler(B_Sair, &QToolButton::clicked, static_cast<TF_Global_Form5 *>(this), &TF_Global_Form5::B_SairClick);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    Sair1 = AddMenuItem(PopupMenu3, "Sair1", QString(), QKeySequence(Qt::Key_Escape));
    ConnectHandler(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
    setPopupMenu(PopupMenu3);
    setEnterRule({true, true, true});
    // Fills the captions left empty above. It dereferences B_Sair and Sair1, so it has to stay
    // after their creation.
    TF_Single_Form5::retranslateUi();
}

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

} // namespace korva
