// Record editor templates: operations, rights and locking, transactional save and delete
// with OnCommit, the close question, and database errors in handlers.

#include "framework/C_DetailGrid.h"
#include "framework/FocusEvents.h"
#include "FwTestSupport.h"
#include "framework/U_Erro.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korva;

namespace {

// A derived editor: an edit for nome, a plain grid, and a button of its own.
template<typename Base> struct ItemEditor : Base
{
    TDataSource *ds = new TDataSource(this);
    // The order of creation matters: nomeEdit() takes the first TDBEdit found among the children
    // and gravaByKeyEndsThePendingEdit takes the second as obs. A new edit belongs after these
    // two.
    TDBEdit *E_Nome = new TDBEdit(this->ClientArea());
    TDBEdit *E_Obs = new TDBEdit(this->ClientArea());
    QTableView *Grid_Notas = new QTableView(this->ClientArea());
    QToolButton *B_Extra = nullptr;
    // Counts the calls of FormShow, which lets novoClickSavesAndStartsNext see that the form was
    // prepared again without a second dialog.
    int showCount = 0;
    ItemEditor()
    {
        auto *lay = new QVBoxLayout(this->ClientArea());
        lay->addWidget(E_Nome);
        lay->addWidget(E_Obs);
        lay->addWidget(Grid_Notas);
        E_Nome->SetDataSource(ds);
        E_Nome->SetDataField("nome");
        E_Obs->SetDataSource(ds);
        E_Obs->SetDataField("obs");
        Grid_Notas->setModel(new TDataSetModel(ds, Grid_Notas));
        // A known value other than NoEditTriggers, so that the tests can see the lock take editing
        // away and the unlock bring exactly this setting back.
        Grid_Notas->setEditTriggers(QAbstractItemView::DoubleClicked);
        // A button the template knows nothing about beforehand. The locked window is expected to
        // disable it along with its own. The this-> is required because the base depends on the
        // template parameter.
        B_Extra = this->AddToolButton("B_Extra", "&Extra", "Extra", QStyle::SP_ArrowRight, false, this->B_Sair);
        this->FirstTabField = E_Nome;
    }
    // The dataset stays owned by the test's ItemList. The tests declare the list before the
    // editor, so the editor is destroyed first, while the dataset still exists.
    void Bind(TDataSet *list) { ds->SetDataSet(list); }
    void FormShow() override
    {
        ++showCount;
        Base::FormShow();
    }
};

using Editor2 = ItemEditor<TF_DetailGrid2>;
using Editor5 = ItemEditor<TF_DetailGrid5>;

// An editor with closing work of its own (run after the template's question).
struct ClosingEditor : Editor2
{
    std::function<void()> closing;
    // Stands in for a derived window's own closing work. An exception thrown by closing leaves
    // through here into the template, which has to call the closing off. An empty function does
    // nothing.
    void FormClose() override
    {
        if (closing)
            closing();
    }
};

// The caller owns the result. Bind() belongs to the concrete ItemEditor types and not to the
// common base, so it has to be called here, before the type is lost.
TF_DetailGridBase *makeEditor(bool family5, TDataSet *list)
{
    if (family5) {
        auto *e = new Editor5;
        e->Bind(list);
        return e;
    }
    auto *e = new Editor2;
    e->Bind(list);
    return e;
}

// Relies on E_Nome being the first TDBEdit created in ItemEditor. value(0) gives null instead of
// failing when there is none.
TDBEdit *nomeEdit(TF_DetailGridBase *e)
{
    return e->findChildren<TDBEdit *>().value(0);
}

} // namespace

// The editor's windows are modal, so the tests drive them from a hook: it shows the dialog, types
// and clicks, and returns the dialog's result as the modal call would. What happens inside is
// stored in local variables and mostly checked after the call returns. The recorders and the hook
// guard remove their handlers when they go out of scope.
class TstFrameworkEditor : public QObject
{
    Q_OBJECT
private slots:
    void untouchedInsertClosedWithSair_data()
    {
        QTest::addColumn<bool>("family5");
        QTest::addColumn<bool>("defaults");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("expectQuestion");
        QTest::addColumn<int>("expectRows");
        QTest::addColumn<bool>("expectClosed");
        for (bool f5 : {false, true}) {
            const char *fam = f5 ? "family 5" : "family 2";
            // The scripted answer is Yes on purpose: if the question were asked by mistake, the
            // answer would go towards saving a record nobody filled in.
            QTest::addRow("%s no defaults: no question", fam)
                << f5 << false << int(MsgAnswer::Yes) << false << 0 << true;
            QTest::addRow("%s defaults, No drops the insert", fam)
                << f5 << true << int(MsgAnswer::No) << true << 0 << true;
            QTest::addRow("%s defaults, Yes saves", fam) << f5 << true << int(MsgAnswer::Yes) << true << 1 << true;
            // Cancel is followed by a second attempt to leave, so the row count is still 0 at the
            // end.
            QTest::addRow("%s defaults, Cancel keeps open", fam)
                << f5 << true << int(MsgAnswer::Cancel) << true << 0 << false;
        }
    }
    void untouchedInsertClosedWithSair()
    {
        QFETCH(bool, family5);
        QFETCH(bool, defaults);
        QFETCH(int, answer);
        QFETCH(bool, expectQuestion);
        QFETCH(int, expectRows);
        QFETCH(bool, expectClosed);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        // The defaults are what separates the cases: with them the new record holds values
        // although the user typed nothing, and leaving it has to ask. Without them it is dropped
        // silently.
        if (defaults)
            list.q->AfterInsert = [](TDataSet *ds) {
                ds->FieldByName("id")->SetAsFloat(10);
                ds->FieldByName("nome")->SetAsString("padrão");
            };
        std::unique_ptr<TF_DetailGridBase> ed(makeEditor(family5, list.q.get()));
        QuestionRecorder questions;
        questions.answers << MsgAnswer(answer);
        ErrorRecorder errors;
        bool closedBySair = false;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            ed->B_Sair->click();
            closedBySair = !d->isVisible();
            // The modal call has to end with the window closed, so a second answer is queued and
            // Sair is clicked again. closedBySair was taken before this and still describes the
            // first click.
            if (d->isVisible()) { // Cancel kept it open: leave without saving
                questions.answers << MsgAnswer::No;
                ed->B_Sair->click();
            }
            return d->result();
        });
        ed->NovoRegistro(list.q.get());
        QCOMPARE(closedBySair, expectClosed);
        // Checked in both directions: a question that is missing and one that is not wanted both
        // fail.
        QCOMPARE(!questions.asked.isEmpty(), expectQuestion);
        if (expectQuestion) {
            QCOMPARE(questions.asked.first(), QString("Dados alterados. Deseja gravar o registro?"));
            QCOMPARE(questions.kinds.first(), MsgKind::Confirmation);
        }
        QVERIFY(errors.messages.isEmpty());
        QCOMPARE(tdb.scalar("select count(*) from public.fw_item").toInt(), expectRows);
        // Saved or dropped, the list must be back in browse state with no cached update left
        // behind, or the abandoned insert could reach the server with a later save.
        QCOMPARE(list.q->State(), dsBrowse);
        QCOMPARE(list.q->RecordCount(), expectRows);
        QVERIFY(!list.q->UpdatesPending());
    }

    void onCommitFailureLeavesNoRowAndRecordInEdit_data()
    {
        QTest::addColumn<bool>("family5");
        QTest::addColumn<bool>("serverError");
        QTest::newRow("family 2, program error") << false << false;
        QTest::newRow("family 2, server error") << false << true;
        QTest::newRow("family 5, program error") << true << false;
        QTest::newRow("family 5, server error") << true << true;
    }
    void onCommitFailureLeavesNoRowAndRecordInEdit()
    {
        QFETCH(bool, family5);
        QFETCH(bool, serverError);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        std::unique_ptr<TF_DetailGridBase> ed(makeEditor(family5, list.q.get()));
        // Makes the first save fail and the second succeed through the same OnCommit, as when the
        // user clicks Grava again after an error.
        bool fail = true;
        QList<bool> commitArgs;
        ed->OnCommit = [&](bool excluindo) {
            commitArgs << excluindo;
            if (!fail) {
                // The note refers to item 7, and the foreign key accepts it only if the item has
                // already been inserted. This shows that OnCommit runs after the record is sent
                // and before the transaction is committed.
                c.db->Execute(QStringLiteral("insert into public.fw_item_nota values (7, 'nota')"));
                return;
            }
            // The two failures differ in kind: here the server rejects a statement inside the
            // transaction through the foreign key, below the program throws an exception that is
            // no database error. Both must roll the item back.
            if (serverError) // the note names an item that is not there
                c.db->Execute(QStringLiteral("insert into public.fw_item_nota values (999, 'nota')"));
            else
                throw std::runtime_error("falha ao gravar dependentes");
        };
        ErrorRecorder errors;
        QuestionRecorder questions;
        int rowsAfterFailure = -1;
        TDataSetState stateAfterFailure = dsInactive;
        bool openAfterFailure = false;
        QString nameAfterFailure;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            list.q->FieldByName("id")->SetAsFloat(7);
            nomeEdit(ed.get())->SetText("Parafuso");
            // The exception from OnCommit must not escape from the click. It is expected in the
            // error recorder, with the window still open.
            ed->B_Grava->click();
            // Asked of the database itself, since the dataset still shows the record that was not
            // saved.
            rowsAfterFailure = tdb.scalar("select count(*) from public.fw_item").toInt();
            stateAfterFailure = list.q->State();
            openAfterFailure = d->isVisible();
            nameAfterFailure = list.q->FieldByName("nome")->AsString();
            fail = false; // the user tries again
            ed->B_Grava->click();
            return d->result();
        });
        ed->NovoRegistro(list.q.get());
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(rowsAfterFailure, 0);
        // The record was being inserted, yet after the failure it is expected in edit state, with
        // the typed name still there for the next attempt.
        QCOMPARE(stateAfterFailure, dsEdit);
        QVERIFY(openAfterFailure);
        QCOMPARE(nameAfterFailure, QString("Parafuso"));
        // One call for each click, both with false because nothing is being deleted.
        QCOMPARE(commitArgs, (QList<bool> {false, false}));
        QCOMPARE(tdb.rows("select id, nome from public.fw_item"), QStringList {"7|Parafuso"});
        QCOMPARE(tdb.scalar("select count(*) from public.fw_item_nota").toInt(), 1);
        QVERIFY(!c.db->InTransaction());
        QVERIFY(!list.q->UpdatesPending());
        QVERIFY(questions.asked.isEmpty());
    }

    // The rows with two views open the same editor again while it is already locked, so that
    // locking twice gives the same result as locking once.
    void userWithoutUpdateRightsGetsLockedWindow_data()
    {
        QTest::addColumn<bool>("family5");
        QTest::addColumn<int>("views");
        QTest::newRow("family 2") << false << 1;
        QTest::newRow("family 5") << true << 1;
        QTest::newRow("family 2, viewed twice") << false << 2;
        QTest::newRow("family 5, viewed twice") << true << 2;
    }
    void userWithoutUpdateRightsGetsLockedWindow()
    {
        QFETCH(bool, family5);
        QFETCH(int, views);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        // The permission row is written before the connection opens and takes update rights from
        // the user POSTGRES for every program name.
        QVERIFY(
            tdb.exec("insert into public.fw_item values (1, 'Porca', null);"
                     "insert into korva.permissao_usuario (usuario, programa, no_update) values ('POSTGRES', '*', 1)"));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        std::unique_ptr<TF_DetailGridBase> ed(makeEditor(family5, list.q.get()));
        QuestionRecorder questions;
        // If the window did ask whether to save, Yes would send the typed "mudado" to the database
        // and the comparisons with "Porca" would show it.
        questions.fallback = MsgAnswer::Yes;
        QStringList disabledButtons, enabledButtons, disabledItems, enabledItems;
        bool gridReadOnly = false, closedByEsc = false;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            d->activateWindow();
            // QVERIFY returns without a value when it fails, which does not compile in a hook that
            // returns int. The small void lambda around it solves that, here and in the other
            // hooks.
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
            }();
            // Skips the buttons that Qt creates inside its own widgets, whose object names start
            // with "qt_", so the lists hold just the editor's tool buttons.
            for (QToolButton *b : d->findChildren<QToolButton *>())
                if (!b->objectName().startsWith("qt_"))
                    (b->isEnabled() ? enabledButtons : disabledButtons) << b->objectName();
            for (QAction *a : {ed->Novo1, ed->Grava1, ed->Sair1, ed->Adiciona1, ed->Modifica1, ed->Exclui1})
                (a->isEnabled() ? enabledItems : disabledItems) << a->objectName();
            gridReadOnly = d->findChild<QTableView *>()->editTriggers() == QAbstractItemView::NoEditTriggers;
            // Typing is still possible in the locked window, but the text must go nowhere: the Esc
            // that follows closes the window at once, without a question, and the field keeps
            // "Porca".
            nomeEdit(ed.get())->SetText("mudado"); // data edits stay editable
            QTest::keyClick(nomeEdit(ed.get())->Editor(), Qt::Key_Escape);
            closedByEsc = !d->isVisible();
            return d->result();
        });
        for (int i = 0; i < views; ++i) {
            // Emptied before each view, so the comparisons below judge the last one and names do
            // not add up over two views.
            disabledButtons.clear();
            enabledButtons.clear();
            disabledItems.clear();
            enabledItems.clear();
            ed->AlteraRegistro(list.q.get());
        }
        QVERIFY(ed->NO_Update);
        // Sorted because the buttons come in the order in which the window created them, which the
        // test does not depend on.
        disabledButtons.sort();
        QCOMPARE(disabledButtons, (QStringList {"B_Extra", "B_Grava", "B_Novo"}));
        QCOMPARE(enabledButtons, QStringList {"B_Sair"});
        disabledItems.sort();
        QCOMPARE(disabledItems, (QStringList {"Adiciona1", "Exclui1", "Grava1", "Modifica1", "Novo1"}));
        QCOMPARE(enabledItems, QStringList {"Sair1"});
        QVERIFY(gridReadOnly);
        QVERIFY(closedByEsc);
        QVERIFY(questions.asked.isEmpty());
        QCOMPARE(list.q->State(), dsBrowse);
        QCOMPARE(list.q->FieldByName("nome")->AsString(), QString("Porca"));
        QCOMPARE(tdb.scalar("select nome from public.fw_item where id = 1"), QString("Porca"));
        QVERIFY(ed->IsLocked());

        // The next new record unlocks the window (rights allowing).
        QVERIFY(tdb.exec("delete from korva.permissao_usuario"));
        bool unlocked = false;
        ModalHookGuard hook2([&](QDialog *d) {
            d->show();
            // The permission row is gone by now, and the same editor on the same connection must
            // notice it. The grid has to return to the DoubleClicked set in ItemEditor, not to
            // Qt's default.
            unlocked = ed->B_Novo->isEnabled() && ed->B_Grava->isEnabled() && ed->Grava1->isEnabled()
                && d->findChild<QTableView *>()->editTriggers() == QAbstractItemView::DoubleClicked;
            ed->B_Sair->click();
            return d->result();
        });
        ed->NovoRegistro(list.q.get());
        QVERIFY(unlocked);
        QVERIFY(!ed->IsLocked());
    }

    void excluiRegistro_data()
    {
        QTest::addColumn<bool>("family5");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("retorno");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("expectQuestion");
        QTest::addColumn<bool>("expectDeleted");
        // Answer and retorno contradict each other in the family 5 rows, so the outcome shows
        // which one was used. Without a question retorno decides, 6 deleting and 7 not. With a
        // question the answer decides.
        QTest::newRow("family 5, Pergunta false, Retorno 6")
            << true << false << 6 << int(MsgAnswer::No) << false << true;
        QTest::newRow("family 5, Pergunta false, Retorno 7")
            << true << false << 7 << int(MsgAnswer::Yes) << false << false;
        QTest::newRow("family 5, asked, Yes") << true << true << 7 << int(MsgAnswer::Yes) << true << true;
        QTest::newRow("family 5, asked, No") << true << true << 6 << int(MsgAnswer::No) << true << false;
        // Family 2 takes neither pergunta nor retorno: it is expected to ask in both rows, and the
        // two columns are ignored.
        QTest::newRow("family 2, Yes") << false << true << 0 << int(MsgAnswer::Yes) << true << true;
        QTest::newRow("family 2, No") << false << true << 0 << int(MsgAnswer::No) << true << false;
    }
    void excluiRegistro()
    {
        QFETCH(bool, family5);
        QFETCH(bool, pergunta);
        QFETCH(int, retorno);
        QFETCH(int, answer);
        QFETCH(bool, expectQuestion);
        QFETCH(bool, expectDeleted);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        QVERIFY(tdb.exec("insert into public.fw_item values (1, 'Porca', null), (2, 'Arruela', null)"));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        // Moves to item 2, so a correct delete leaves item 1. Deleting the first row instead of
        // the current one would be noticed.
        list.q->Last();
        std::unique_ptr<TF_DetailGridBase> ed(makeEditor(family5, list.q.get()));
        QList<bool> commitArgs;
        ed->OnCommit = [&](bool excluindo) {
            commitArgs << excluindo;
        };
        QuestionRecorder questions;
        questions.answers << MsgAnswer(answer);
        // Deleting must work without opening the editor, so a window that shows up ends the test
        // with an exception.
        ModalHookGuard hook([](QDialog *) -> int { throw std::logic_error("the window must not show"); });
        // The two families have different signatures, so the call goes through the concrete type.
        // The casts hold because makeEditor chose the type from the same flag.
        bool deleted = family5
            ? static_cast<TF_DetailGrid5 *>(ed.get())->ExcluiRegistro(list.q.get(), pergunta, retorno)
            : static_cast<TF_DetailGrid2 *>(ed.get())->ExcluiRegistro(list.q.get());
        QCOMPARE(deleted, expectDeleted);
        QCOMPARE(questions.asked, expectQuestion ? QStringList {"Deseja excluir registro?"} : QStringList {});
        QCOMPARE(tdb.rows("select id from public.fw_item order by id"),
            expectDeleted ? QStringList {"1"} : (QStringList {"1", "2"}));
        // OnCommit gets true for a delete and runs once. When the user declines, it must not run
        // at all.
        QCOMPARE(commitArgs, expectDeleted ? QList<bool> {true} : QList<bool> {});
        QCOMPARE(list.q->RecordCount(), expectDeleted ? 1 : 2);
        QVERIFY(!list.q->UpdatesPending());
        QVERIFY(!c.db->InTransaction());
    }

    // A delete the server refuses: nothing changes, the row comes back, the error goes on.
    void deleteFailureRollsBack_data()
    {
        QTest::addColumn<bool>("callerTransaction");
        QTest::newRow("template's transaction") << false;
        QTest::newRow("caller's transaction") << true;
    }
    void deleteFailureRollsBack()
    {
        QFETCH(bool, callerTransaction);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        // The note refers to item 1 and its foreign key has no cascade, so the server has to
        // refuse the delete.
        QVERIFY(tdb.exec("insert into public.fw_item values (1, 'Porca', null);"
                         "insert into public.fw_item_nota values (1, 'usada')"));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        // The template class itself is enough here, without fields or Bind(), because the delete
        // works on the list passed to it.
        TF_DetailGrid5 ed;
        bool hookRan = false;
        ed.OnCommit = [&](bool) {
            hookRan = true;
        };
        if (callerTransaction)
            c.db->StartTransaction();
        QString error;
        try {
            // With pergunta false and mrYes no question comes up and the delete goes ahead
            // directly.
            ed.ExcluiRegistro(list.q.get(), false, mrYes);
        } catch (const EDatabaseError &e) {
            error = e.Message();
        }
        // PostgreSQL names the referencing table in a foreign key error, which identifies this
        // failure as the expected one.
        QVERIFY2(error.contains("fw_item_nota"), qPrintable(error));
        // The refused delete comes before OnCommit, so dependent work must not have started.
        QVERIFY(!hookRan);
        // Holds for both rows: a transaction that the caller had opened is ended by the failure
        // too, so the caller cannot go on in it.
        QVERIFY(!c.db->InTransaction());
        QCOMPARE(list.q->RecordCount(), 1);
        QCOMPARE(list.q->FieldByName("nome")->AsString(), QString("Porca"));
        QVERIFY(!list.q->UpdatesPending());
        QCOMPARE(tdb.scalar("select count(*) from public.fw_item").toInt(), 1);
    }

    // A duplicate key while saving: the error window shows the server's translation and
    // the editor stays open with the record in edit; nothing is half-saved.
    void databaseErrorShowsTranslatedMessage()
    {
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        QVERIFY(tdb.exec("insert into public.fw_item values (1, 'Porca', null)"));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        TF_Erro erro;
        // The application's error window is replaced by a local one that the hook can recognise by
        // its address. The pointer and the handler are global state, so both are reset below,
        // before erro is destroyed.
        F_Erro = &erro;
        InstallErrorHandler();
        Editor2 ed;
        ed.Bind(list.q.get());
        ed.OnCommit = [&](bool) {
            // Refers to item 1, which exists from the start, so this insert cannot be the cause of
            // the error. It runs only when the save gets as far as OnCommit, hence the single note
            // expected at the end.
            c.db->Execute("insert into public.fw_item_nota values (1, 'x')");
        };
        QStringList shownErrors;
        bool editorOpenAfter = false;
        ModalHookGuard hook([&](QDialog *d) {
            // The hook is entered a second time, from inside the click on Grava, when the error
            // window opens. Accepting it at once returns control to the editor.
            if (d == &erro) {
                shownErrors << erro.Memo1->toPlainText();
                return int(QDialog::Accepted);
            }
            d->show();
            // Repeats the key of the existing item, so the insert breaks the primary key. Changing
            // it to 2 further down makes the same record valid without typing the name again.
            list.q->FieldByName("id")->SetAsFloat(1);
            ed.E_Nome->SetText("Repetido");
            ed.B_Grava->click();
            editorOpenAfter = d->isVisible() && list.q->State() == dsEdit && ed.B_Grava->isEnabled();
            list.q->FieldByName("id")->SetAsFloat(2);
            ed.B_Grava->click();
            return d->result();
        });
        ed.NovoRegistro(list.q.get());
        F_Erro = nullptr;
        SetExceptionHandler({});
        QCOMPARE(shownErrors.size(), 1);
        QVERIFY2(shownErrors[0].startsWith("Registro já cadastrado"), qPrintable(shownErrors[0]));
        // The window shows the translated text, while the server's own message remains available
        // in sMensagemTecnica.
        QVERIFY(erro.sMensagemTecnica.contains("duplicate key"));
        QVERIFY(editorOpenAfter);
        QCOMPARE(tdb.rows("select id, nome from public.fw_item order by id"), (QStringList {"1|Porca", "2|Repetido"}));
        QCOMPARE(tdb.scalar("select count(*) from public.fw_item_nota").toInt(), 1);
    }

    void novoClickSavesAndStartsNext()
    {
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        Editor5 ed;
        ed.Bind(list.q.get());
        int showsBefore = 0, showsAfter = 0;
        TDataSetState stateAfterNovo = dsInactive;
        QuestionRecorder questions;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            // Read after show(), so the difference taken later belongs to the Novo click alone.
            showsBefore = ed.showCount;
            list.q->FieldByName("id")->SetAsFloat(1);
            ed.E_Nome->SetText("Primeiro");
            // Saves the first record and starts the second while the modal call is still running.
            // FormShow must run once more, although the dialog was not shown again, and the list
            // must be inserting.
            ed.B_Novo->click();
            showsAfter = ed.showCount;
            stateAfterNovo = list.q->State();
            list.q->FieldByName("id")->SetAsFloat(2);
            ed.E_Nome->SetText("Segundo");
            ed.B_Grava->click();
            return d->result();
        });
        // The result comes from the final Grava. The click on Novo before it must not have ended
        // the dialog.
        QCOMPARE(ed.NovoRegistro(list.q.get()), int(QDialog::Accepted));
        QCOMPARE(showsAfter, showsBefore + 1);
        QCOMPARE(stateAfterNovo, dsInsert);
        QVERIFY(questions.asked.isEmpty());
        QCOMPARE(
            tdb.rows("select id, nome from public.fw_item order by id"), (QStringList {"1|Primeiro", "2|Segundo"}));
    }

    void consultaRegistroDisablesSaving_data()
    {
        QTest::addColumn<bool>("family5");
        QTest::addColumn<bool>("novoEnabledAfter");
        QTest::newRow("family 2 enables again") << false << true;
        QTest::newRow("family 5 restores") << true << false;
    }
    void consultaRegistroDisablesSaving()
    {
        QFETCH(bool, family5);
        QFETCH(bool, novoEnabledAfter);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        QVERIFY(tdb.exec("insert into public.fw_item values (1, 'Porca', null)"));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        std::unique_ptr<TF_DetailGridBase> ed(makeEditor(family5, list.q.get()));
        // Disabled beforehand to tell the two families apart: family 2 switches Novo on after the
        // consultation, while family 5 puts back the state it found. Had it been enabled, both
        // would end the same.
        ed->B_Novo->setEnabled(false); // state before the consultation
        bool savingOff = false;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            // Buttons and menu items are checked separately, because either of them could start a
            // save.
            savingOff = !ed->B_Grava->isEnabled() && !ed->B_Novo->isEnabled() && !ed->Grava1->isEnabled()
                && !ed->Novo1->isEnabled();
            ed->B_Sair->click();
            return d->result();
        });
        ed->ConsultaRegistro(list.q.get());
        QVERIFY(savingOff);
        QCOMPARE(ed->B_Novo->isEnabled(), novoEnabledAfter);
        // Grava was enabled before the consultation, so both ways of ending it lead to the same
        // state here.
        QVERIFY(ed->B_Grava->isEnabled());
        QVERIFY(ed->Grava1->isEnabled());
    }

    void executaOnExitRunsFocusedEditHandler()
    {
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        Editor2 ed;
        ed.Bind(list.q.get());
        QuestionRecorder questions;
        ErrorRecorder errors;
        int runs = 0;
        // The handler reads nome and writes obs, so it gives the right result only if the typed
        // text has reached the field before it runs.
        ed.SetOnExit(ed.E_Nome, [&](QWidget *sender) {
            QCOMPARE(sender, static_cast<QWidget *>(ed.E_Nome));
            ++runs;
            // computes another field from the typed one
            list.q->FieldByName("obs")->SetAsString(list.q->FieldByName("nome")->AsString().toUpper());
        });
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            d->activateWindow();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
            }();
            list.q->FieldByName("id")->SetAsFloat(3);
            ed.E_Nome->Editor()->setFocus();
            QTest::keyClicks(ed.E_Nome->Editor(), "porca");
            ed.B_Grava->click(); // the tool button takes no focus: the edit still has it
            return d->result();
        });
        ed.NovoRegistro(list.q.get());
        // Exactly once: the save triggers the handler, and the focus change when the window closes
        // must not run it again.
        QCOMPARE(runs, 1);
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(questions.asked.isEmpty());
        // "PORCA" in the saved row shows that the handler ran before the record was sent and not
        // afterwards.
        QCOMPARE(tdb.rows("select nome, obs from public.fw_item"), QStringList {"porca|PORCA"});
    }

    // The buyer types and saves with the keyboard without leaving the control: what was
    // typed is saved, and every exit handler of the control runs once first, also those
    // that only follow focus moves (the focus goes nowhere while saving).
    void gravaByKeyEndsThePendingEdit_data()
    {
        QTest::addColumn<bool>("family5");
        QTest::addColumn<QString>("where");    // "edit": a data edit; "grid": a cell of a grid
        QTest::addColumn<bool>("clickButton"); // click "&Grava" instead of Alt+G
        for (bool f5 : {false, true}) {
            const char *fam = f5 ? "family 5" : "family 2";
            QTest::addRow("%s data edit, Alt+G", fam) << f5 << "edit" << false;
            QTest::addRow("%s grid cell, Alt+G", fam) << f5 << "grid" << false;
            QTest::addRow("%s grid cell, click", fam) << f5 << "grid" << true;
        }
    }
    void gravaByKeyEndsThePendingEdit()
    {
        QFETCH(bool, family5);
        QFETCH(QString, where);
        QFETCH(bool, clickButton);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        std::unique_ptr<TF_DetailGridBase> ed(makeEditor(family5, list.q.get()));
        auto *obs = ed->findChildren<TDBEdit *>().value(1);
        auto *grid = ed->findChild<QTableView *>();
        QVERIFY(obs && grid);
        // For the grid the handler watches the whole grid and not the cell editor, which is a
        // child created for the edit and gone after it.
        QWidget *watched = where == QLatin1String("grid") ? static_cast<QWidget *>(grid) : obs;
        int exits = 0;
        QString obsAtExit;
        // Registered by OnExit, which follows focus moves, unlike the SetOnExit used in the
        // previous test. The save has to set off this kind as well, even though the focus does not
        // move.
        korva::OnExit(watched, [&] {
            ++exits;
            // Keeps what the field held at the moment of the exit. "arruela" here means that the
            // pending text was posted first.
            obsAtExit = list.q->FieldByName("obs")->AsString();
            // computes another field, as the workspace's exit handlers do
            list.q->FieldByName("nome")->SetAsString("nome de " + obsAtExit);
        });
        QuestionRecorder questions;
        ErrorRecorder errors;
        bool focusKept = false;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            d->activateWindow();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
            }();
            list.q->FieldByName("id")->SetAsFloat(4);
            if (where == QLatin1String("grid")) {
                auto *model = qobject_cast<TDataSetModel *>(grid->model());
                grid->setFocus();
                grid->setCurrentIndex(model->index(list.q->CurrentRow(), model->ColumnOf("obs")));
                // Opens the cell editor directly, with no need to simulate the double click that
                // the grid's triggers ask for.
                grid->edit(grid->currentIndex());
                // The cell editor should have the focus now. Checking that its parent is the
                // viewport makes sure the keys below go to the cell and not to another widget.
                QWidget *editor = QApplication::focusWidget();
                [&] {
                    QVERIFY(editor && editor->parentWidget() == grid->viewport());
                }();
                // Selects the existing content so that typing replaces it.
                if (auto *line = qobject_cast<QLineEdit *>(editor))
                    line->selectAll();
                QTest::keyClicks(editor, "arruela");
            } else {
                obs->Editor()->setFocus();
                QTest::keyClicks(obs->Editor(), "arruela");
            }
            QWidget *focusedBefore = QApplication::focusWidget();
            // click() acts at once and needs no waiting. The keyboard path has to wait until the
            // window has closed before the hook returns.
            if (clickButton)
                ed->B_Grava->click();
            else {
                // The button's mnemonic clicks it a moment later, as a mouse click would.
                QTest::keyClick(focusedBefore, Qt::Key_G, Qt::AltModifier);
                [&] {
                    QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }));
                }();
            }
            // Evaluated while the hook runs: either the save closed the window or some widget
            // still has the focus. An open window without focus would leave the keyboard user
            // stranded.
            focusKept = !d->isVisible() || QApplication::focusWidget() != nullptr;
            return d->result();
        });
        ed->NovoRegistro(list.q.get());
        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join('|')));
        QVERIFY(questions.asked.isEmpty());
        QVERIFY(focusKept);
        // The save and the closing window are both occasions for an exit, but the handler must run
        // for the first one alone.
        QCOMPARE(exits, 1);
        QCOMPARE(obsAtExit, QString("arruela"));
        QCOMPARE(tdb.rows("select id, nome, obs from public.fw_item"), QStringList {"4|nome de arruela|arruela"});
    }

    void escInEditUndoesTypingOnly_data()
    {
        QTest::addColumn<bool>("family5");
        QTest::newRow("family 2") << false;
        QTest::newRow("family 5") << true;
    }
    // Esc in a data edit with typed input drops that input and leaves the window open; Esc
    // with nothing being typed closes the window.
    void escInEditUndoesTypingOnly()
    {
        QFETCH(bool, family5);
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        std::unique_ptr<TF_DetailGridBase> ed(makeEditor(family5, list.q.get()));
        QuestionRecorder questions;
        ErrorRecorder errors;
        bool openAfterFirst = false;
        bool closedAfterSecond = false;
        QString textAfterFirst;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            d->activateWindow();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
            }();
            QLineEdit *edit = nomeEdit(ed.get())->Editor();
            edit->setFocus();
            QTest::keyClicks(edit, "porca");
            // The first Esc belongs to the edit: it takes back "porca" and is not passed on to the
            // window. The field of the new record was empty, so the text must be empty again.
            QTest::keyClick(edit, Qt::Key_Escape);
            openAfterFirst = d->isVisible();
            textAfterFirst = edit->text();
            // Nothing is being typed any more, so the same key now closes the window. The new
            // record counts as untouched and is dropped without a question.
            QTest::keyClick(edit, Qt::Key_Escape);
            closedAfterSecond = !d->isVisible();
            return d->result();
        });
        ed->NovoRegistro(list.q.get());
        QVERIFY(openAfterFirst);
        QCOMPARE(textAfterFirst, QString());
        QVERIFY(closedAfterSecond);
        QVERIFY(questions.asked.isEmpty());
        QVERIFY(errors.messages.isEmpty());
        QCOMPARE(tdb.scalar("select count(*) from public.fw_item").toInt(), 0);
    }

    // A failure of the window's own closing work calls the closing off (the window stays
    // open and the failure is shown); once it succeeds the window closes.
    void closingWorkFailureKeepsWindowOpen()
    {
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        ClosingEditor ed;
        ed.Bind(list.q.get());
        QuestionRecorder questions;
        ErrorRecorder errors;
        int calls = 0;
        // Throws on the first call only, so the second attempt to close goes through.
        ed.closing = [&] {
            if (++calls == 1)
                DatabaseError("linha recusada");
        };
        bool openAfterFirst = false;
        bool closedAfterSecond = false;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            d->activateWindow();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
            }();
            // The two attempts use different ways out, Esc first and then Sair, and both have to
            // run the closing work: two calls are expected in all.
            QTest::keyClick(ed.E_Nome->Editor(), Qt::Key_Escape);
            openAfterFirst = d->isVisible();
            ed.B_Sair->click();
            closedAfterSecond = !d->isVisible();
            return d->result();
        });
        ed.NovoRegistro(list.q.get());
        QCOMPARE(calls, 2);
        QVERIFY(openAfterFirst);
        QVERIFY(closedAfterSecond);
        // The failure reaches the exception handler once instead of leaving NovoRegistro, so the
        // user sees it and can go on.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages.first().contains("linha recusada"));
    }

    // Every show gives the focus to FirstTabField (a data edit), whatever had it when the
    // window closed before.
    void firstTabFieldFocusedAtEveryShow()
    {
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList list(c.db.get());
        list.q->Open();
        Editor2 ed;
        ed.Bind(list.q.get());
        QuestionRecorder questions;
        // One answer for each show: the typed "x" changes the record, so leaving asks both times,
        // and No drops the record so that the next show starts with a new one.
        questions.answers << MsgAnswer::No << MsgAnswer::No;
        ErrorRecorder errors;
        QList<QWidget *> focused;
        ModalHookGuard hook([&](QDialog *d) {
            d->show();
            d->activateWindow();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
            }();
            // Taken before anything else moves the focus, so it records what the show itself
            // chose.
            focused << QApplication::focusWidget();
            QTest::keyClicks(QApplication::focusWidget(), "x");
            // Leaves the focus on the other edit when the window closes. Qt would otherwise tend
            // to restore it there, so the second show has to move it to FirstTabField actively.
            ed.E_Obs->Editor()->setFocus();
            ed.B_Sair->click();
            return d->result();
        });
        ed.NovoRegistro(list.q.get());
        ed.NovoRegistro(list.q.get());
        QCOMPARE(focused.size(), 2);
        // The focus is held by the line edit inside the TDBEdit, which Editor() returns, and not
        // by the TDBEdit itself.
        QCOMPARE(focused.at(0), static_cast<QWidget *>(ed.E_Nome->Editor()));
        QCOMPARE(focused.at(1), static_cast<QWidget *>(ed.E_Nome->Editor()));
        QVERIFY(errors.messages.isEmpty());
    }
};

// Creates a full QApplication, which widgets need. The slots are written inside the class in this
// source file, so its .moc has to be included at the end.
QTEST_MAIN(TstFrameworkEditor)
#include "tst_framework_editor.moc"
