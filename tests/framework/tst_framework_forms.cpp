// Base windows, message and modal services, the exception routing and the loading
// indicator.

#include "framework/C_Filter.h"
#include "framework/C_Form.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/U_Loading.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include "data/DbExceptions.h"
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

using namespace korva;

namespace {

// A window of the given family with: an edit, a memo, a plain grid of 3 columns, an edit.
struct Fixture
{
    // Typed as QDialog because the three window families share only the dialog interface that the
    // tests use. The destructor deletes just this pointer, and the controls are children inside
    // the window, so they must not be deleted separately.
    QDialog *form = nullptr;
    QLineEdit *edit1 = nullptr;
    QPlainTextEdit *memo = nullptr;
    QTableView *grid = nullptr;
    QLineEdit *edit2 = nullptr;
    QStandardItemModel *model = nullptr;

    // Chooses the window class from a plain string. There is no error branch: any text other than
    // "single1" or "single5" builds a TFilter, so a misspelt family in a data row would quietly
    // test the filter window.
    explicit Fixture(const QString &family)
    {
        TF_FormBase *f = nullptr;
        if (family == "single1")
            f = new TF_Single_Form;
        else if (family == "single5")
            f = new TF_Single_Form5;
        else
            f = new TFilter;
        form = f;
        auto *lay = new QVBoxLayout(f->ClientArea());
        // The controls are created in the same order as they are laid out: edit, memo, grid, edit.
        // Qt builds its default focus chain from creation order, and the Enter tests count on
        // edit1 leading to memo and memo leading to grid.
        edit1 = new QLineEdit(f->ClientArea());
        memo = new QPlainTextEdit(f->ClientArea());
        grid = new QTableView(f->ClientArea());
        // The view does not take ownership of its model, so the grid is passed as parent to have
        // the model freed with it. Two rows are enough to tell "wrap within the row" from "move to
        // the next row".
        model = new QStandardItemModel(2, 3, grid);
        grid->setModel(model);
        edit2 = new QLineEdit(f->ClientArea());
        lay->addWidget(edit1);
        lay->addWidget(memo);
        lay->addWidget(grid);
        lay->addWidget(edit2);
        f->show();
        // Keyboard focus is reported only for the active window, so activation is requested here.
        // It may complete later, which is why the tests wait for it before setting focus.
        f->activateWindow();
    }
    ~Fixture() { delete form; }
};

} // namespace

// Most tests are pairs: the _data slot fills a table and the slot of the same name runs once for
// each row. The windows are built anew in each run, while the message, modal and exception hooks
// are global state that outlives a run.
class TstFrameworkForms : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each run, also when a check has failed and returned early. The
    // hooks installed by the tests capture local variables by reference, so one left in place
    // would refer to variables that no longer exist.
    void cleanup()
    {
        SetMessageResponder({});
        SetModalHook({});
        SetExceptionHandler({});
    }

    void enterInGridStepsAndWraps_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<int>("expectedColumn");
        // Three families times two starting columns give six rows. The grid has columns 0 to 2, so
        // starting at 0 expects 1, while starting at 2 has no column to the right and expects 0.
        for (const char *fam : {"single1", "single5", "filter"}) {
            QTest::addRow("%s first->second", fam) << QString(fam) << 0 << 1;
            QTest::addRow("%s last wraps to first", fam) << QString(fam) << 2 << 0;
        }
    }
    void enterInGridStepsAndWraps()
    {
        QFETCH(QString, family);
        QFETCH(int, startColumn);
        QFETCH(int, expectedColumn);
        Fixture fx(family);
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        fx.grid->setFocus();
        // Row 1 is the last row. From column 2 the expected cell is (1, 0), so Enter must go round
        // inside the same row instead of moving down or leaving the grid.
        fx.grid->setCurrentIndex(fx.model->index(1, startColumn));
        QTest::keyClick(fx.grid, Qt::Key_Return);
        QCOMPARE(fx.grid->currentIndex().column(), expectedColumn);
        QCOMPARE(fx.grid->currentIndex().row(), 1);
        QCOMPARE(QApplication::focusWidget(), fx.grid);
    }

    void enterInMemo_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("memoKeepsEnter");
        // This is where the families differ: in "single1" Enter leaves the memo, while in the
        // other two it stays an editing key and adds a line.
        QTest::newRow("family 1 moves on") << "single1" << false;
        QTest::newRow("family 5 keeps new line") << "single5" << true;
        QTest::newRow("filter keeps new line") << "filter" << true;
    }
    void enterInMemo()
    {
        QFETCH(QString, family);
        QFETCH(bool, memoKeepsEnter);
        Fixture fx(family);
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        fx.memo->setFocus();
        QTest::keyClicks(fx.memo, "ab");
        // Return follows typed text so that both results show in the content: "ab\n" with focus
        // still in the memo, or "ab" unchanged with focus on the grid, the next control in the
        // chain.
        QTest::keyClick(fx.memo, Qt::Key_Return);
        if (memoKeepsEnter) {
            QCOMPARE(fx.memo->toPlainText(), QString("ab\n"));
            QCOMPARE(QApplication::focusWidget(), fx.memo);
        } else {
            QCOMPARE(fx.memo->toPlainText(), QString("ab"));
            QCOMPARE(QApplication::focusWidget(), fx.grid);
        }
    }

    void enterInEditMovesToNextField_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("family 1") << "single1";
        QTest::newRow("family 5") << "single5";
        QTest::newRow("filter") << "filter";
    }
    void enterInEditMovesToNextField()
    {
        QFETCH(QString, family);
        Fixture fx(family);
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        fx.edit1->setFocus();
        // A plain QDialog may answer Return by clicking a default button, which could close it.
        // Here the key has to act as a move to the next field, hence the check on visibility as
        // well as on focus.
        QTest::keyClick(fx.edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), fx.memo);
        QVERIFY(fx.form->isVisible()); // Enter never closes the window
    }

    void escClosesSingleWindows_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("focus");
        // Two families times three focus positions give six rows. The filter window is not part of
        // this table, so these tests fix nothing about Escape there.
        for (const char *fam : {"single1", "single5"})
            for (const char *foc : {"edit", "memo", "grid"})
                QTest::addRow("%s from %s", fam, foc) << QString(fam) << QString(foc);
    }
    void escClosesSingleWindows()
    {
        QFETCH(QString, family);
        QFETCH(QString, focus);
        Fixture fx(family);
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        // The casts give the branches of the conditional one common type, QWidget pointer. Any
        // word other than "edit" or "memo" selects the grid.
        QWidget *target = focus == "edit" ? static_cast<QWidget *>(fx.edit1)
            : focus == "memo"             ? static_cast<QWidget *>(fx.memo)
                                          : static_cast<QWidget *>(fx.grid);
        target->setFocus();
        // The key goes to the focused child, not to the window. An edit, a memo or a grid may
        // handle keys itself, so this shows that Escape still closes the window from inside each
        // of them.
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!fx.form->isVisible());
    }

    void singleWindowTexts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("menuCaption");
        // Only the tool tip and the menu caption depend on the family. The button text and the
        // default title are compared with fixed strings below because both families share them.
        QTest::newRow("family 1") << "single1"
                                  << "Cerra la pantalla"
                                  << "&Salir";
        QTest::newRow("family 5") << "single5"
                                  << "Fechar a tela"
                                  << "&Sair";
    }
    void singleWindowTexts()
    {
        QFETCH(QString, family);
        QFETCH(QString, hint);
        QFETCH(QString, menuCaption);
        Fixture fx(family);
        // The lookup goes by object name and gives null when nothing matches, so the pointer is
        // checked before use. Renaming the button or the action in the form breaks this test even
        // if the screen looks the same.
        auto *b = fx.form->findChild<QToolButton *>("B_Sair");
        QVERIFY(b);
        QCOMPARE(b->text(), QString("&Sair"));
        QCOMPARE(b->toolTip(), hint);
        auto *a = fx.form->findChild<QAction *>("Sair1");
        QVERIFY(a);
        QCOMPARE(a->text(), menuCaption);
        QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_Escape));
        QCOMPARE(fx.form->windowTitle(), QString("<Inserir um Título>"));
    }

    // A derived dialog does its work and closes through the base handler; the opener reads
    // the result through the modal call.
    void filterDerivedDialogContract_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expectedResult");
        QTest::addColumn<QString>("expectedField");
        QTest::newRow("ok") << "B_OK" << int(QDialog::Accepted) << "typed";
        // The field is expected empty after cancelling because Resultado is filled only in the OK
        // handler, although the edit holds "typed" in both rows.
        QTest::newRow("cancel") << "B_Cancela" << int(QDialog::Rejected) << "";
    }
    void filterDerivedDialogContract()
    {
        QFETCH(QString, button);
        QFETCH(int, expectedResult);
        QFETCH(QString, expectedField);
        struct Derived : TFilter
        {
            QString Resultado;
            QLineEdit *ed = new QLineEdit(ClientArea());
            void B_OKClick() override
            {
                // The result is copied before the base handler runs, since that handler ends the
                // dialog. A derived window that skipped the base call would keep its result but
                // stay open.
                Resultado = ed->text();
                TFilter::B_OKClick();
            }
        };
        Derived d;
        QCOMPARE(d.windowTitle(), QString("Filter"));
        d.ed->setText("typed");
        // The hook replaces waiting for a user: it shows the dialog, finds the button by name and
        // clicks it. click() runs the handler before it returns, so result() is already set when
        // the hook passes it back to ShowModal.
        SetModalHook([&](QDialog *dlg) {
            dlg->show();
            dlg->findChild<QToolButton *>(button)->click();
            return dlg->result();
        });
        QCOMPARE(ShowModal(&d), expectedResult);
        QCOMPARE(d.Resultado, expectedField);
        QVERIFY(!d.isVisible());
    }

    void exceptionInHandlerReachesModuleHandler_data()
    {
        QTest::addColumn<bool>("silentAbort");
        QTest::newRow("error") << false;
        QTest::newRow("silent abort") << true;
    }
    void exceptionInHandlerReachesModuleHandler()
    {
        QFETCH(bool, silentAbort);
        // A local subclass makes the OK button fail in one of two ways, chosen by the flag, while
        // the cancel button keeps its inherited behaviour.
        struct Failing : TFilter
        {
            bool abort = false;
            void B_OKClick() override
            {
                // Abort() has to leave the handler by itself. If it returned, the throw below
                // would run and its message would show up in the silent row, where the list must
                // stay empty.
                if (abort)
                    Abort();
                throw std::runtime_error("falhou aqui");
            }
        };
        QStringList seen;
        // The handler receives the exception as a pointer and stores its text. Comparing the whole
        // list also proves that the error is reported once and not repeated.
        SetExceptionHandler([&](std::exception_ptr e) { seen << ExceptionMessage(e); });
        Failing f;
        f.abort = silentAbort;
        f.show();
        f.B_OK->click();
        if (silentAbort)
            QVERIFY(seen.isEmpty());
        else
            QCOMPARE(seen, QStringList {"falhou aqui"});
        QVERIFY(f.isVisible()); // the window goes on
        // Cancelling after the failure shows that the exception has not left the window stuck: its
        // other handlers still run and can close it.
        f.B_Cancela->click();
        QVERIFY(!f.isVisible());
    }

    // Exceptions escaping the window's own event handlers (keys, show) reach the module's
    // handler and the window stays usable.
    void exceptionInWindowEventIsHandled_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("key handler") << "key";
        QTest::newRow("show handler") << "show";
    }
    void exceptionInWindowEventIsHandled()
    {
        QFETCH(QString, where);
        struct Failing : TF_Single_Form
        {
            QString where;
            void keyPressEvent(QKeyEvent *e) override
            {
                // Only F5 in the "key" row throws. Other keys go on to the base class, which keeps
                // the window's own Enter and Escape handling in force.
                if (where == "key" && e->key() == Qt::Key_F5)
                    throw std::runtime_error("tecla falhou");
                TF_Single_Form::keyPressEvent(e);
            }
            void showEvent(QShowEvent *e) override
            {
                // The base handler runs first, so its part of the opening is complete when the
                // exception is thrown. The window is then expected to stay visible.
                TF_Single_Form::showEvent(e);
                if (where == "show")
                    throw std::runtime_error("abertura falhou");
            }
        };
        QStringList seen;
        SetExceptionHandler([&](std::exception_ptr e) { seen << ExceptionMessage(e); });
        Failing f;
        f.where = where;
        f.show();
        // F5 is sent in both rows. In the "show" row it must add nothing, so the list still holds
        // just the message from the opening.
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(seen, QStringList {where == "key" ? "tecla falhou" : "abertura falhou"});
        QVERIFY(f.isVisible());
        f.B_Sair->click();
        QVERIFY(!f.isVisible());
    }

    void languageChangeRetranslates()
    {
        struct Counting : TF_Single_Form5
        {
            int calls = 0;
            // Counts calls made after construction. A call from the base constructor could not
            // reach this override, since virtual calls there resolve to the base version, so the
            // expected count starts from zero.
            void retranslateUi() override
            {
                ++calls;
                TF_Single_Form5::retranslateUi();
            }
        };
        Counting f;
        // The caption is spoilt on purpose. Getting "&Sair" back proves that the texts were set
        // again, which the call count alone would not show.
        f.B_Sair->setText("x");
        QEvent ev(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns, so the count and the caption can be
        // checked at once without running an event loop.
        QApplication::sendEvent(&f, &ev);
        QCOMPARE(f.calls, 1);
        QCOMPARE(f.B_Sair->text(), QString("&Sair"));
    }

    void exceptionEscapingModalLoopIsHandled()
    {
        QStringList seen;
        SetExceptionHandler([&](std::exception_ptr e) { seen << ExceptionMessage(e); });
        // The return type is written out because a lambda that only throws would be deduced as
        // returning void, which does not fit a hook that must give an int.
        SetModalHook([](QDialog *) -> int { throw std::runtime_error("no laço modal"); });
        TFilter f;
        // The exception must not pass through ShowModal to the opener. It goes to the handler, and
        // the opener gets Rejected, the same value as for a cancelled dialog.
        QCOMPARE(ShowModal(&f), int(QDialog::Rejected));
        QCOMPARE(seen, QStringList {"no laço modal"});
    }

    void messageResponderAnswers_data()
    {
        // The enumerations travel through the table as int and are cast back at the point of use,
        // which also gives readable numbers when a comparison fails.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes/no: no") << int(MsgButtons::YesNo) << int(MsgAnswer::No);
        QTest::newRow("yes/no/cancel: cancel") << int(MsgButtons::YesNoCancel) << int(MsgAnswer::Cancel);
        QTest::newRow("ok") << int(MsgButtons::Ok) << int(MsgAnswer::Ok);
    }
    void messageResponderAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QList<std::tuple<MsgKind, QString, MsgButtons>> asked;
        // The responder answers instead of a box on screen and records what was asked. The size
        // check below confirms that one call asks one question.
        SetMessageResponder([&](MsgKind k, const QString &t, MsgButtons b) {
            asked.append({k, t, b});
            return MsgAnswer(answer);
        });
        QCOMPARE(int(ShowMessageBox(MsgKind::Confirmation, "Pergunta?", MsgButtons(buttons))), answer);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(std::get<1>(asked[0]), QString("Pergunta?"));
        QCOMPARE(int(std::get<2>(asked[0])), buttons);
    }

    void realMessageBoxReturnsClickedButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(MsgButtons::YesNoCancel) << "&Sim" << int(MsgAnswer::Yes);
        QTest::newRow("no") << int(MsgButtons::YesNo) << "&Não" << int(MsgAnswer::No);
        QTest::newRow("cancel") << int(MsgButtons::YesNoCancel) << "&Cancelar" << int(MsgAnswer::Cancel);
    }
    void realMessageBoxReturnsClickedButton()
    {
        QFETCH(int, buttons);
        QFETCH(QString, click);
        QFETCH(int, answer);
        QString caption;
        // The timer has to be armed before ShowMessageBox blocks. With a delay of 0 it fires
        // inside the box's own event loop, where it finds the visible box and clicks the button
        // whose text matches, ampersand included.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    // The title is copied before the click, because the box is closed once the
                    // call returns.
                    caption = box->windowTitle();
                    for (QAbstractButton *b : box->buttons())
                        if (b->text() == click)
                            b->click();
                }
            }
        });
        QCOMPARE(int(ShowMessageBox(MsgKind::Confirmation, "Confirma?", MsgButtons(buttons))), answer);
        QCOMPARE(caption, QString("Confirmação"));
    }

    void loadingCoversOwner_data()
    {
        QTest::addColumn<QRect>("ownerRect");
        QTest::addColumn<int>("pictureTop");
        // Both expected tops equal half the height plus 16 in whole numbers: 600 / 2 + 16 = 316,
        // and 481 / 2 = 240 with the half dropped, so 240 + 16 = 256.
        QTest::newRow("800x600 at 100,50") << QRect(100, 50, 800, 600) << 316;
        QTest::newRow("odd height truncates") << QRect(10, 20, 640, 481) << 256;
    }
    void loadingCoversOwner()
    {
        QFETCH(QRect, ownerRect);
        QFETCH(int, pictureTop);
        // Without a frame the owner's outer and inner rectangles are the same. That lets the
        // overlay be compared with frameGeometry() and the picture's width with the requested
        // rectangle.
        QWidget owner(nullptr, Qt::FramelessWindowHint);
        owner.setGeometry(ownerRect);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        TF_Loading loading;
        loading.ExecutaLoading(&owner, "Carregando dados. Por favor aguarde...", Qt::black, 170);
        QCOMPARE(loading.geometry(), owner.frameGeometry());
        QCOMPARE(loading.imgLoading->geometry().top(), pictureTop);
        QCOMPARE(loading.imgLoading->geometry().left(), 0);
        QCOMPARE(loading.imgLoading->width(), ownerRect.width());
        QCOMPARE(loading.pnlMsg->text(), QString("Carregando dados. Por favor aguarde..."));
        QCOMPARE(int(loading.AlphaBlendValue()), 170);
        // Alpha runs from 0 to 255 while Qt's opacity runs from 0 to 1, so 170 becomes about
        // 0.667. The tolerance allows for rounding in the stored opacity.
        QVERIFY(qAbs(loading.windowOpacity() - 170 / 255.0) < 0.01);
        QVERIFY(loading.isVisible());
        QVERIFY(loading.imgLoading->IsAnimating());
        QVERIFY(!loading.isModal());
    }

    void loadingReleasedWhenWorkFails()
    {
        QWidget owner;
        owner.resize(300, 200);
        owner.show();
        // A QPointer turns null when its object is destroyed, so the test can tell an indicator
        // that is merely hidden from one that has been freed.
        QPointer<TF_Loading> seen;
        try {
            // The scope ends while the exception unwinds, before the catch block is entered. Its
            // destructor is therefore what takes the indicator off the screen when the work fails.
            LoadingScope scope(&owner, "Adicionando fornecedor(es). Por favor aguarde...");
            seen = scope.loading();
            QVERIFY(seen && seen->isVisible());
            throw std::runtime_error("a obra falhou");
        } catch (const std::runtime_error &) { }
        QVERIFY(seen);               // freed once the current message is handled
        QVERIFY(!seen->isVisible()); // but gone from the screen at once
        // Deferred deletions are not run by plain code outside an event loop, so they are
        // delivered here by hand; a null receiver means all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!seen);
    }
};

// Creates the QApplication that widgets need and runs the private slots. The moc include after it
// is required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstFrameworkForms)
#include "tst_framework_forms.moc"
