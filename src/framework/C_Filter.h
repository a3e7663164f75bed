#pragma once
// OK/Cancel dialog base. A derived dialog replaces B_OKClick (and often B_CancelaClick)
// with its own work and calls the base handler as its last step; the base handler closes
// the dialog (OK with the result Accepted, Cancela with Rejected). Results reach the
// opener through the derived dialog's public fields.

#include "framework/FormBase.h"

class QToolButton;

namespace korva {

class TFilter : public TF_FormBase
{
    Q_OBJECT
public:
    explicit TFilter(QWidget *parent = nullptr);
    void retranslateUi() override;

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;

public slots:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
};

} // namespace korva
