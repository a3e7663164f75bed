#pragma once
// The process list as the purchasing tests open it: shown, over the period from 1 January
// 2000 (the fixtures' year) up to a given day, with every status ticked, and read.

#include "purchasing/processes/U_CotacaoCompra.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>

using namespace korva;

inline void MostraTodaLista(TF_CotacaoCompra &list, const QDate &ate = QDate(2000, 12, 31))
{
    list.show();
    QApplication::processEvents();
    list.edDataInicial->setDate(QDate(2000, 1, 1));
    list.edDataFinal->setDate(ate);
    for (QCheckBox *c : list.CaixasSituacao())
        c->setChecked(true);
    list.B_LocalizaClick();
}
