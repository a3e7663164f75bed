/*
 * Supplies the two window bases with an exit slot that goes through close(), so a close event
 * handler can still refuse.
 */
#include "framework/C_Global_Form.h"

#include <QToolBar>

namespace korva {

TF_Global_Form::TF_Global_Form(QWidget *parent) : TF_FormBase(parent)
{ }

void TF_Global_Form::B_SairClick()
{
    close();
}

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : TF_FormBase(parent)
{
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName("Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    // Added during base construction, it precedes buttons that derived constructors append.
    ToolBar1->addWidget(Panel_Separator_1);
}

void TF_Global_Form5::B_SairClick()
{
    close();
}

} // namespace korva
