#pragma once
// The purchase process list "Compra de Suprimentos", the first window of the module.
// This is the window's frame: its title, the tool bar strip with the exit button and
// the retranslation; the process list itself is built on it.

#include "C_Global_Form.h"

class TF_CotacaoCompra : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompra(QWidget *parent = nullptr);
    ~TF_CotacaoCompra() override;

    void retranslateUi() override;
};

// The open list (the latest one created); cleared when that list is deleted.
extern TF_CotacaoCompra *F_CotacaoCompra;
