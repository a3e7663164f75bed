#pragma once
// The global window bases: the white tool bar strip (families 1 and 5) with no buttons
// of their own except the exit handler. Single windows (C_Form, C_Form5) build on them.

#include "framework/FormBase.h"

class QToolButton;

namespace korva {

// Family 1.
class TF_Global_Form : public TF_FormBase
{
    Q_OBJECT
public:
    explicit TF_Global_Form(QWidget *parent = nullptr);

public slots:
    void B_SairClick();
};

// Family 5: adds a 1 px white separator at the start of the tool bar.
class TF_Global_Form5 : public TF_FormBase
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    QWidget *Panel_Separator_1 = nullptr;

public slots:
    void B_SairClick();
};

} // namespace korva
