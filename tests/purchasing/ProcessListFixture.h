#pragma once
// The process list as the purchasing tests open it: shown, over the period from 1 January
// 2000 (the fixtures' year) up to a given day, with every status ticked, and read; and
// the workspace opened from it.

#include "GridTyping.h"
#include "PurchasingFixture.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QtTest>
#include <functional>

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

// Opens, from the list, the workspace of process 2000/numero, made active, and runs body in
// it; the other modal windows opened meanwhile go to `dialogo` (closed afterwards when it
// leaves them open). Needs a PurchasingFixture alive (the modal hook).
inline void ComWorkspaceDaLista(int numero, const std::function<void(TF_CotacaoCompraDetalhe *)> &body,
    const std::function<void(QDialog *)> &dialogo = {})
{
    TF_CotacaoCompra list;
    MostraTodaLista(list, QDate::currentDate().addYears(1));
    QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(numero)));
    bool ran = false;
    PurchasingFixture::drive([&](QDialog *d) {
        if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
            ran = true;
            w->activateWindow();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(w));
            }();
            body(w);
        } else if (dialogo) {
            dialogo(d);
        }
    });
    list.B_AlteraClick();
    SetModalHook({});
    QVERIFY(ran);
}
