/*
 * Runs the life of a record window: an entry method sets the main table, puts it in insert or edit
 * state where needed, shows the window modally and cancels what is left unposted. Buttons, menu
 * items and closing lead to the same save, which posts, applies and commits in one transaction.
 * Two families share this code and differ mainly in when the focused control's pending input is
 * taken over, steered by m_family5. Permissions read on opening decide whether the window is
 * locked when shown and whether closing offers to save.
 */
#include "framework/C_DetailGrid.h"
#include "framework/ExceptionHandler.h"
#include "framework/FocusEvents.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"

#include "data/TDataSource.h" // DBControls.h needs it complete
#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "module/GlobalRoutines.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QPointer>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace korva {

namespace {

// Uses the dataset's own database first, then the one registered as Data_Base. Callers use the
// result without a null check, so they rely on DatabaseError not returning.
TDatabase *databaseOf(TDataSet *ds)
{
    TDatabase *db = ds ? ds->Database() : nullptr;
    if (!db)
        db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        DatabaseError(QCoreApplication::translate("TF_DetailGrid", "Banco de dados não encontrado."));
    return db;
}

// A null dataset counts as not being edited, so callers may pass MainTable before it is set.
bool editing(TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// The data-aware control a focused widget belongs to (the widget itself or an ancestor
// up to the window), or null.
TDBControl *dataControlOf(QWidget *w, QWidget *window)
{
    for (QWidget *p = w; p && p != window; p = p->parentWidget())
        if (auto *c = qobject_cast<TDBControl *>(p))
            return c;
    return nullptr;
}

// The grid (item view) that holds w, itself or one of its cell editors.
QAbstractItemView *itemViewOf(QWidget *w, QWidget *window)
{
    for (QWidget *p = w; p && p != window; p = p->parentWidget())
        if (auto *v = qobject_cast<QAbstractItemView *>(p))
            return v;
    return nullptr;
}

} // namespace

TPermissoes LePermissoes(TDataSet *dataSet)
{
    TDatabase *db = databaseOf(dataSet);
    TQuery q;
    q.SetDatabase(db);
    q.SQL.Add(QStringLiteral("SELECT coalesce(korva_pkg_korva.get_no_insert(),0) no_insert, "
                             "coalesce(korva_pkg_korva.get_no_update(),0) no_update, "
                             "coalesce(korva_pkg_korva.get_no_delete(),0) no_delete from dual"));
    q.Open();
    TPermissoes p;
    // The flags are prohibitions: only 1 forbids the action. A null from the database becomes 0
    // through coalesce and therefore permits it.
    p.NO_Insert = q.FieldByName("no_insert")->AsInteger() == 1;
    p.NO_Update = q.FieldByName("no_update")->AsInteger() == 1;
    p.NO_Delete = q.FieldByName("no_delete")->AsInteger() == 1;
    q.Close();
    return p;
}

TF_DetailGridBase::TF_DetailGridBase(bool family5, QWidget *parent) : TF_FormBase(parent), m_family5(family5)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    B_Novo = AddToolButton("B_Novo", QString(), QString(), QStyle::SP_FileIcon, family5);
    B_Grava = AddToolButton("B_Grava", QString(), QString(), QStyle::SP_DialogSaveButton, family5);
    B_Sair = AddToolButton("B_Sair", QString(), QString(), QStyle::SP_DialogCloseButton, family5);
    ConnectHandler(B_Novo, &QToolButton::clicked, this, &TF_DetailGridBase::B_NovoClick);
    ConnectHandler(B_Grava, &QToolButton::clicked, this, &TF_DetailGridBase::B_GravaClick);
    ConnectHandler(B_Sair, &QToolButton::clicked, this, &TF_DetailGridBase::B_SairClick);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Novo1 = AddMenuItem(PopupMenu1, "Novo1", QString(), QKeySequence(Qt::Key_Insert));
    Grava1 = AddMenuItem(PopupMenu1, "Grava1", QString(), QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName("N1");
    Sair1 = AddMenuItem(PopupMenu1, "Sair1", QString(), QKeySequence(Qt::Key_Escape));
    // The menu items click the buttons instead of calling the handlers, so a disabled button also
    // blocks its menu item and shortcut.
    ConnectHandler(Novo1, &QAction::triggered, B_Novo, &QToolButton::click);
    ConnectHandler(Grava1, &QAction::triggered, B_Grava, &QToolButton::click);
    ConnectHandler(Sair1, &QAction::triggered, B_Sair, &QToolButton::click);
    setPopupMenu(PopupMenu1);

    // Offered to derived windows for their detail grids (attach with addActions on the grid).
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Adiciona1 = new QAction(this);
    Adiciona1->setObjectName("Adiciona1");
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1 = new QAction(this);
    Modifica1->setObjectName("Modifica1");
    Modifica1->setShortcut(family5 ? QKeySequence(Qt::Key_Return) : QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = new QAction(this);
    Exclui1->setObjectName("Exclui1");
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction *a : {Adiciona1, Modifica1, Exclui1}) {
        // The shortcuts work only while the grid the actions were added to, or a child of it such
        // as a cell editor, has the focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupMenu2->addAction(a);
    }

    setEnterRule({true, true, false});
    TF_DetailGridBase::retranslateUi();
}

TF_DetailGridBase::~TF_DetailGridBase()
{
    // The controls die after this object's members: stop their notifications first.
    for (const QMetaObject::Connection &c : std::as_const(m_onExitConnections))
        disconnect(c);
    m_onExit.clear();
}

void TF_DetailGridBase::retranslateUi()
{
    TF_FormBase::retranslateUi();
    B_Novo->setText(tr("&Novo"));
    B_Grava->setText(tr("&Grava"));
    B_Sair->setText(tr("&Sair"));
    if (m_family5) {
        B_Novo->setToolTip(tr("Gravar e inserir um registro"));
        B_Grava->setToolTip(tr("Gravar e fechar a tela"));
        B_Sair->setToolTip(tr("Fechar a janela"));
    } else {
        B_Novo->setToolTip(tr("Grava e insere um novo registro"));
        B_Grava->setToolTip(tr("Grava e fecha a tela"));
        B_Sair->setToolTip(tr("Fechar a tela"));
    }
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

QString TF_DetailGridBase::deleteQuestion() const
{
    return tr("Deseja excluir registro?");
}

QString TF_DetailGridBase::saveQuestion() const
{
    return tr("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGridBase::ReadPermissions(TDataSet *ds)
{
    const TPermissoes p = LePermissoes(ds);
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void TF_DetailGridBase::Unlock()
{
    if (SavedObjectsCount > 0) {
        m_onShowDetached = false;
        // The count includes the unused entry 0: three locked objects give a count of 4 and are
        // restored from entries 1 to 3.
        for (int i = 1; i < SavedObjectsCount && i < SavedObjects.size(); ++i) {
            const TSavedObject &s = SavedObjects[i];
            if (!s.SavedObject)
                continue;
            // The casts are unchecked and rely on the class text written by Lock. A new kind of
            // object needs the same text in both methods.
            if (s.SavedClass == QLatin1String("TSpeedButton"))
                static_cast<QWidget *>(s.SavedObject.data())->setEnabled(s.Enabled);
            else if (s.SavedClass == QLatin1String("TMenuItem"))
                static_cast<QAction *>(s.SavedObject.data())->setEnabled(s.Enabled);
            else if (s.SavedClass == QLatin1String("TDBGrid"))
                static_cast<QAbstractItemView *>(s.SavedObject.data())
                    ->setEditTriggers(QAbstractItemView::EditTriggers(s.EditTriggers));
        }
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

// Disables the tool buttons and named actions and makes the plain data grids read-only, noting
// each former state for Unlock. Only objects existing at this moment are covered; a control
// created later stays usable.
void TF_DetailGridBase::Lock()
{
    m_onShowDetached = true;
    // Already locked: the saved entries hold the states from before the first lock;
    // saving again would keep the disabled states and lose the buttons for good.
    if (SavedObjectsCount > 0)
        return;
    SavedObjects.clear();
    SavedObjects.append(TSavedObject {}); // entry 0 stays unused
    for (QObject *o : findChildren<QObject *>()) {
        if (o->objectName().startsWith(QLatin1String("qt_")))
            continue;
        TSavedObject s;
        s.SavedObject = o;
        if (auto *b = qobject_cast<QToolButton *>(o)) {
            // The exit button, and Sair1 below, stay enabled so that a locked window can still be
            // closed.
            if (b == B_Sair)
                continue;
            s.SavedClass = QStringLiteral("TSpeedButton");
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else if (auto *a = qobject_cast<QAction *>(o)) {
            if (a == Sair1 || a->objectName().isEmpty() || a->isSeparator())
                continue;
            s.SavedClass = QStringLiteral("TMenuItem");
            s.Enabled = a->isEnabled();
            a->setEnabled(false);
        } else if (auto *w = qobject_cast<QWidget *>(o); w && IsPlainDataGrid(w)) {
            auto *g = static_cast<QAbstractItemView *>(w);
            s.SavedClass = QStringLiteral("TDBGrid");
            // The exact triggers are kept, not just whether editing was possible, so that Unlock
            // gives the grid back the same ways of starting an edit.
            s.EditTriggers = int(g->editTriggers());
            s.ReadOnly = g->editTriggers() == QAbstractItemView::NoEditTriggers;
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        } else {
            continue;
        }
        SavedObjects.append(s);
    }
    SavedObjectsCount = SavedObjects.size();
}

int TF_DetailGridBase::ShowAndSettle()
{
    // Reset on each opening, because closing without a save leaves the value alone and would
    // otherwise report the previous opening's Accepted.
    m_closeResult = QDialog::Rejected;
    const int result = ShowModal(this);
    // Catches edits that closing did not settle. For example, AlteraRegistro starts an edit even
    // without update rights; closeEvent asks nothing then, and the edit is dropped here.
    if (editing(MainTable))
        MainTable->Cancel();
    return result;
}

int TF_DetailGridBase::NovoRegistro(TDataSet *MTable)
{
    // The families differ when reading the permissions fails: family 5 already points at the new
    // table, while family 2 still holds the previous one.
    if (m_family5)
        MainTable = MTable;
    ReadPermissions(MTable);
    Unlock();
    MainTable = MTable;
    Novo();
    return ShowAndSettle();
}

int TF_DetailGridBase::AlteraRegistro(TDataSet *MTable)
{
    MainTable = MTable;
    ReadPermissions(MTable);
    // An earlier Lock may have switched FormShow off; this lets it run again for this opening. The
    // lock itself waits for showEvent, which acts on SaveObjectsNow after the first field got the
    // focus.
    m_onShowDetached = false;
    SaveObjectsNow = NO_Update;
    Altera();
    return ShowAndSettle();
}

// Shows the current record without starting an insert or edit, with saving and adding disabled for
// the duration.
int TF_DetailGridBase::ConsultaRegistro(TDataSet *MTable)
{
    MainTable = MTable;
    QList<QPair<QObject *, bool>> before;
    for (QToolButton *b : {B_Grava, B_Novo})
        before.append({b, b->isEnabled()});
    for (QAction *a : {Grava1, Novo1})
        before.append({a, a->isEnabled()});
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    struct Restore
    {
        TF_DetailGridBase *self;
        QList<QPair<QObject *, bool>> before;
        ~Restore()
        {
            for (auto &[o, enabled] : before) {
                // Family 5 gets the former states back, while family 2 enables all four: a B_Novo
                // that was disabled before the call comes back enabled there. Being in a
                // destructor, this also runs when showing the window throws.
                const bool value = self->m_family5 ? enabled : true;
                if (auto *w = qobject_cast<QWidget *>(o))
                    w->setEnabled(value);
                else if (auto *a = qobject_cast<QAction *>(o))
                    a->setEnabled(value);
            }
        }
    } restore {this, before};
    return ShowAndSettle();
}

void TF_DetailGridBase::Novo()
{
    MainTable->Insert();
}

void TF_DetailGridBase::Altera()
{
    MainTable->Edit();
}

void TF_DetailGridBase::Cancela()
{
    // The unposted edit is dropped first, then the posted changes still waiting in the cache.
    if (editing(MainTable))
        MainTable->Cancel();
    MainTable->CancelUpdates();
}

// Family 2 takes over the focused control's input here, so each path into a save is covered.
// Family 5 callers must call ExecutaOnExit themselves beforehand, as the two buttons and
// closeEvent do.
void TF_DetailGridBase::Grava()
{
    if (!m_family5)
        ExecutaOnExit();
    SaveInTransaction(
        [this] {
            if (editing(MainTable))
                MainTable->Post();
            MainTable->ApplyUpdates();
            // Called before the commit, so an exception from OnCommit rolls back the record as
            // well. The argument is false for a save and true for a delete.
            if (OnCommit)
                OnCommit(false);
        },
        [this] { Altera(); });
}

void TF_DetailGridBase::ExcluiAtual(TDataSet *MTable)
{
    MainTable = MTable;
    SaveInTransaction(
        [this] {
            MainTable->Delete();
            MainTable->ApplyUpdates();
            // When this or an earlier step fails, Cancela discards the cached deletion, so the
            // record is not left marked as deleted.
            if (OnCommit)
                OnCommit(true);
        },
        [this] { Cancela(); });
}

// Runs a save or delete of the main table in the database's transaction (started when none is
// open) and commits; on failure rolls back, puts the record back with restore and passes the
// first failure on. The cache is marked applied only after the commit.
void TF_DetailGridBase::SaveInTransaction(const std::function<void()> &work, const std::function<void()> &restore)
{
    TDatabase *db = databaseOf(MainTable);
    // A transaction that is already open is joined, and then committed or rolled back together
    // with whatever was done in it before.
    if (!db->InTransaction())
        db->StartTransaction();
    try {
        work();
        // Asked again because work runs OnCommit, which may have ended the transaction itself.
        if (db->InTransaction())
            db->Commit();
    } catch (...) {
        try {
            if (db->InTransaction())
                db->Rollback();
            restore();
        } catch (...) {
            // the first failure is the one the user must see
        }
        // The inner handler has finished by now, so this passes on the exception from work or
        // Commit, not one from Rollback or restore.
        throw;
    }
    // Doing this before the commit would lose the changes on a failed commit: the cache would
    // count them as applied while the database had rolled them back.
    MainTable->CommitUpdates();
}

// Registers what to run when the user leaves a control. A second call for the same control
// replaces the handler, and an empty one removes it.
void TF_DetailGridBase::SetOnExit(QWidget *control, std::function<void(QWidget *)> handler)
{
    if (!control)
        return;
    if (handler)
        m_onExit.insert(control, std::move(handler));
    else
        m_onExit.remove(control);
    // The map holds plain pointers that eventFilter dereferences, so an entry must go as soon as
    // its control is destroyed.
    m_onExitConnections.append(
        connect(control, &QObject::destroyed, this, [this, control] { m_onExit.remove(control); }));
}

// Does what leaving the focused control would do, for actions that do not move the focus, such as
// a shortcut. It ends a cell edit, clears the focus, runs the exit handlers, brings a data
// control's value into the record, and finally gives the focus back.
void TF_DetailGridBase::ExecutaOnExit()
{
    QWidget *focused = focusWidget();
    if (!focused)
        return;
    TDBControl *dataEdit = dataControlOf(focused, this);
    QAbstractItemView *grid = itemViewOf(focused, this);
    // A cell editor of a grid lives on the grid's viewport.
    const bool cellEditor = grid && focused->parentWidget() == grid->viewport();
    const bool exitHandlers = korva::HasExitHandlers(focused);
    // Family 2 leaves other controls alone unless something waits for their exit (a grid
    // with a cell being edited, an exit handler).
    if (!m_family5 && !dataEdit && !exitHandlers && !cellEditor)
        return;
    // The focus often sits in an inner editor of a data control; the handlers are registered for
    // the outer control, so that one is used from here on.
    QWidget *control = dataEdit ? static_cast<QWidget *>(dataEdit) : focused;
    // Makes eventFilter pass over this control while its focus is cleared, so its handler runs
    // only once, at the end of this method.
    m_onExitSuspended = control;
    struct Resume
    {
        TF_DetailGridBase *self;
        // Guarded pointers, because ending a cell edit can destroy the editor before the focus is
        // given back.
        QPointer<QWidget> focused;
        QPointer<QAbstractItemView> grid;
        ~Resume()
        {
            self->m_onExitSuspended = nullptr;
            // A cell editor is gone once its edit ended: the grid takes the focus back.
            QWidget *back = focused;
            if (grid && (!back || back->parentWidget() == grid->viewport()))
                back = grid;
            if (back && back->isEnabled() && back->isVisible())
                back->setFocus();
        }
    } resume {this, focused, grid};
    // A cell editor hands its text to the grid's model when it loses the focus; do it
    // here so the value is in the record whatever the editor does on focus out.
    if (cellEditor) {
        if (QAbstractItemDelegate *delegate = grid->itemDelegate()) {
            // The value must be committed before the editor is closed, since closing does not
            // write it to the model.
            emit delegate->commitData(focused);
            emit delegate->closeEditor(focused, QAbstractItemDelegate::NoHint);
        }
    }
    if (QWidget *f = QApplication::focusWidget(); f && (f == focused || control->isAncestorOf(f)))
        f->clearFocus();
    // The focus went nowhere: exit handlers bound to focus moves did not run.
    korva::RunExitHandlers(resume.focused ? resume.focused.data() : control);
    if (dataEdit) {
        // The record gets the value first, so the handler already sees what was typed.
        dataEdit->UpdateData();
        auto it = m_onExit.find(dataEdit);
        if (it != m_onExit.end() && it.value())
            it.value()(dataEdit);
    } else if (auto it = m_onExit.find(control); it != m_onExit.end() && it.value()) {
        it.value()(control);
    }
}

void TF_DetailGridBase::FormShow()
{
    QWidget *f = FirstTabField;
    if (!f)
        return;
    if (!m_family5 && !f->isEnabled())
        return;
    // a compound control (a data edit) takes the focus through its inner editor
    QWidget *alvo = f;
    // The inner editor decides whether focus is possible: the outer control may refuse it itself
    // and only pass it on. The loop follows a chain of such proxies to its end.
    while (alvo->focusProxy())
        alvo = alvo->focusProxy();
    if (f->isVisible() && f->isEnabled() && alvo->isEnabled() && alvo->focusPolicy() != Qt::NoFocus)
        f->setFocus();
}

void TF_DetailGridBase::showEvent(QShowEvent *e)
{
    TF_FormBase::showEvent(e);
    // Skipped once Lock has run, until Unlock or AlteraRegistro clears the flag, so showing a
    // locked window again does not move the focus.
    if (!m_onShowDetached)
        RunGuarded([this] { FormShow(); });
    if (SaveObjectsNow) {
        // Cleared before locking, so one request leads to one Lock even if the window is shown
        // several times.
        SaveObjectsNow = false;
        Lock();
    }
}

bool TF_DetailGridBase::eventFilter(QObject *watched, QEvent *e)
{
    // Nothing typed in a window without update rights can be saved: Esc closes it even
    // from an edit holding typed input.
    if (e->type() == QEvent::ShortcutOverride && NO_Update && MainTable
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::FocusOut && !m_onExit.isEmpty() && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        for (auto it = m_onExit.begin(); it != m_onExit.end(); ++it) {
            QWidget *control = it.key();
            if (control == m_onExitSuspended)
                continue;
            // The event arrives at the widget that had the focus, often an editor inside the
            // registered control, so ancestors count too.
            if (w == control || control->isAncestorOf(w)) {
                // Only a move to another control of this window leaves the control
                // (not a window switch, a pop-up or the window closing).
                QWidget *now = QApplication::focusWidget();
                if (!now || now->window() != this || now == control || control->isAncestorOf(now))
                    break;
                // Copied because UpdateData or the handler may change m_onExit and invalidate the
                // iterator. For the same reason the loop ends after the call.
                auto handler = it.value();
                RunGuarded([&] {
                    if (auto *dc = qobject_cast<TDBControl *>(control))
                        dc->UpdateData();
                    handler(control);
                });
                break;
            }
        }
    }
    return TF_FormBase::eventFilter(watched, e);
}

void TF_DetailGridBase::B_NovoClick()
{
    if (m_family5)
        ExecutaOnExit();
    // An exception from the save skips the insert below; the failed record has by then been put
    // back into edit state.
    Grava();
    Novo();
    FormShow();
}

void TF_DetailGridBase::B_GravaClick()
{
    if (m_family5)
        ExecutaOnExit();
    Grava();
    // Set only after a successful save. When Grava throws, the window stays open and the result
    // remains Rejected.
    m_closeResult = QDialog::Accepted;
    close();
}

void TF_DetailGridBase::B_SairClick()
{
    close();
}

void TF_DetailGridBase::reject()
{
    // QDialog ends on reject without a close event. Going through close makes Esc ask about
    // unsaved changes like the exit button does.
    close();
}

void TF_DetailGridBase::closeEvent(QCloseEvent *e)
{
    bool keepOpen = true; // until the closing steps ran through
    RunGuarded([&] {
        if (MainTable && !NO_Update) {
            if (m_family5 && editing(MainTable))
                ExecutaOnExit();
            // Only tables with cached updates lead to the question. For others an open edit is
            // cancelled in ShowAndSettle once the window is closed.
            if (MainTable->CachedUpdates() && (MainTable->UpdatesPending() || RegistroAlterado(MainTable))) {
                switch (AskYesNoCancel(saveQuestion(), this)) {
                case MsgAnswer::Cancel:
                    // Leaves only the lambda. keepOpen is still true, so the close event is
                    // ignored below.
                    return;
                case MsgAnswer::Yes:
                    Grava(); // stays open when the save fails
                    m_closeResult = QDialog::Accepted;
                    break;
                default:
                    // The result stays Rejected, as the changes are discarded.
                    Cancela();
                    break;
                }
            }
        }
        FormClose();
        keepOpen = false;
    });
    if (keepOpen) {
        // Needed when the save succeeded but FormClose then failed: the window stays open, and a
        // later plain close must not report the Accepted set above.
        m_closeResult = QDialog::Rejected;
        e->ignore();
        return;
    }
    e->accept();
    // Ends the modal loop with the result that ShowAndSettle returns. QDialog's own closeEvent is
    // not called, since it would go through reject and back to close.
    done(m_closeResult);
}

TF_DetailGrid2::TF_DetailGrid2(QWidget *parent) : TF_DetailGridBase(false, parent)
{ }

bool TF_DetailGrid2::ExcluiRegistro(TDataSet *MTable)
{
    if (!AskYesNo(deleteQuestion(), this))
        return false;
    // A failed delete leaves by exception, so false means only that the user declined.
    ExcluiAtual(MTable);
    return true;
}

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent) : TF_DetailGridBase(true, parent)
{ }

bool TF_DetailGrid5::ExcluiRegistro(TDataSet *MTable, bool Pergunta, int Retorno)
{
    // Without the question, Retorno stands in for the answer: mrYes deletes at once, and any other
    // value returns false with the record untouched.
    const int answer = Pergunta ? (AskYesNo(deleteQuestion(), this) ? mrYes : mrNo) : Retorno;
    if (answer != mrYes)
        return false;
    ExcluiAtual(MTable);
    return true;
}

} // namespace korva
