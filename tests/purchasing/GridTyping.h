#pragma once
// Typing into the workspace's supplier grids as a buyer does, with real key events.

#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

// Types text into a cell of supplier n's grid on the current matrix row, as the buyer does:
// the cell's editor is opened, the text typed over its content and Enter pressed.
inline void DigitaNaGrade(korva::TF_CotacaoCompraDetalhe *w, int n, const QString &coluna, const QString &texto)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    auto *v = qobject_cast<korva::purchasing::TcxGridDBTableView *>(
        w->BuscaComponenteFornecedor(QStringLiteral("cxGridFor_%1").arg(n)));
    QVERIFY(v);
    v->setFocus();
    auto *c = v->ColumnByName(QStringLiteral("cxGridFor_%1%2_%1").arg(n).arg(coluna));
    QVERIFY2(c, qPrintable(coluna));
    v->SetFocusedColumn(c);
    v->edit(v->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}
