#include "framework/C_Filter.h"
#include "framework/ExceptionHandler.h"

#include <QToolButton>

namespace korva {

TFilter::TFilter(QWidget *parent) : TF_FormBase(parent)
{
    B_OK = AddToolButton("B_OK", QString(), QString(), QStyle::SP_DialogOkButton);
    B_Cancela = AddToolButton("B_Cancela", QString(), QString(), QStyle::SP_DialogCancelButton);
    setButtonHeight(25);
    // The virtual handlers are reached through the guarded connection, so a derived
    // dialog's override runs and its failures reach the module's handler.
    ConnectHandler(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    ConnectHandler(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    setEnterRule({true, true, false});
    TFilter::retranslateUi();
}

void TFilter::retranslateUi()
{
    TF_FormBase::retranslateUi();
    setWindowTitle(tr("Filter"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
}

void TFilter::B_OKClick()
{
    done(QDialog::Accepted);
}

void TFilter::B_CancelaClick()
{
    done(QDialog::Rejected);
}

} // namespace korva
