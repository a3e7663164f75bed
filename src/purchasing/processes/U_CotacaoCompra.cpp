#include "U_CotacaoCompra.h"

TF_CotacaoCompra *F_CotacaoCompra = nullptr;

TF_CotacaoCompra::TF_CotacaoCompra(QWidget *parent) : TF_Global_Form(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompra"));
    resize(900, 560);
    retranslateUi();
}

TF_CotacaoCompra::~TF_CotacaoCompra()
{
    if (F_CotacaoCompra == this)
        F_CotacaoCompra = nullptr;
}

void TF_CotacaoCompra::retranslateUi()
{
    TF_Global_Form::retranslateUi();
    setWindowTitle(tr("Compra de Suprimentos"));
}
