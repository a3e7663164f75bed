#pragma once
// Helpers of the payment tests: typing into a cell of a grid with real keys, and opening
// a modal window with a scenario that drives it.

#include "PurchasingFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <functional>

// Types text into the cell of the current row at `coluna`, as the user does: the cell's
// editor is opened, the text typed over its content and Enter pressed.
inline void DigitaCelula(QAbstractItemView *grid, int coluna, const QString &texto)
{
    QApplication::setActiveWindow(grid->window());
    grid->setFocus();
    const QModelIndex idx = grid->model()->index(grid->currentIndex().row(), coluna);
    QVERIFY(idx.isValid());
    grid->setCurrentIndex(idx);
    grid->edit(idx);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, qPrintable(QStringLiteral("no cell editor in column %1").arg(coluna)));
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// Shows the modal windows of class T opened by `abre` and runs `corpo` on them; other
// modal windows are handed to `outro` (refused when there is none).
template<typename T>
void ComJanela(const std::function<void()> &abre, const std::function<void(T *)> &corpo,
    const std::function<int(QDialog *)> &outro = {})
{
    int abertas = 0;
    SetModalHook([&](QDialog *d) {
        if (auto *janela = qobject_cast<T *>(d)) {
            ++abertas;
            janela->show();
            janela->activateWindow();
            QApplication::setActiveWindow(janela);
            QApplication::processEvents();
            corpo(janela);
            return janela->result();
        }
        if (outro) {
            d->show();
            QApplication::processEvents();
            return outro(d);
        }
        return int(QDialog::Rejected);
    });
    abre();
    SetModalHook({});
    QCOMPARE(abertas, 1);
}
