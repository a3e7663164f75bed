/*
 * Lays out the common dialog frame (tool bar, bevel, client area) and decides what Enter and Esc
 * do in it. An application-wide event filter sees keys before the focused control does: it
 * reserves Esc for an edit in progress and turns Enter into a move to the next column or field
 * according to m_enterRule. Keys that the controls leave unhandled arrive later in keyPressEvent.
 * Exceptions on these paths go to the module's handler instead of into Qt's event loop.
 */
#include "framework/FormBase.h"
#include "framework/ExceptionHandler.h"

#include "data/TDataSource.h" // DBControls.h needs it complete
#include "framework/controls/DBControls.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QAbstractItemView>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

void MarkAsGridPack(QWidget *grid, bool gridPack)
{
    // The mark is a dynamic property on the widget, so it lives and dies with the grid.
    if (grid)
        grid->setProperty("korvaGridPack", gridPack);
}

bool IsGridPack(const QWidget *w)
{
    return w && qobject_cast<const QTableView *>(w) && w->property("korvaGridPack").toBool();
}

bool IsPlainDataGrid(const QWidget *w)
{
    // A table view that was never marked yields an invalid property, which reads as false, so
    // grids count as plain by default.
    return w && qobject_cast<const QTableView *>(w) && !w->property("korvaGridPack").toBool();
}

bool IsMultiLineMemo(const QWidget *w)
{
    return w && (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w));
}

TF_FormBase::TF_FormBase(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("<Inserir um Título>"));
    // Without compression, repeated key presses arrive as separate events instead of being merged
    // into one.
    setAttribute(Qt::WA_KeyCompression, false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName("Panel_ToolBar");
    Panel_ToolBar->setFrameShape(QFrame::NoFrame);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette pal = Panel_ToolBar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(pal);
    Panel_ToolBar->setMinimumHeight(37);
    auto *tbl = new QVBoxLayout(Panel_ToolBar);
    tbl->setContentsMargins(0, 0, 0, 0);
    tbl->setSpacing(0);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName("Panel_TopToolBar");
    Panel_TopToolBar->setFixedHeight(5);
    Panel_TopToolBar->setAutoFillBackground(true);
    Panel_TopToolBar->setPalette(pal);
    tbl->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMinimumHeight(30);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { background: white; border: none; spacing: 2px; }"
                       "QToolButton { color: navy; font-weight: bold; background: white; border: 1px solid transparent;"
                       " padding: 1px 6px; }"
                       "QToolButton:hover { border: 1px solid #9db4d8; background: #eef3fb; }"
                       "QToolButton:pressed { background: #dbe6f6; }"
                       "QToolButton:disabled { color: gray; }"));
    tbl->addWidget(ToolBar1);

    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName("Bevel_Panel");
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);

    outer->addWidget(Panel_ToolBar);
    outer->addWidget(Bevel_Panel);
    m_client = new QWidget(this);
    m_client->setObjectName("ClientArea");
    outer->addWidget(m_client, 1);

    // Key preview: key events of every control of this window pass here first.
    qApp->installEventFilter(this);
}

TF_FormBase::~TF_FormBase()
{
    // qApp is null when the application object was destroyed before this window.
    if (qApp)
        qApp->removeEventFilter(this);
}

void TF_FormBase::retranslateUi()
{ }

void TF_FormBase::setButtonHeight(int h)
{
    // Reaches only buttons already on the bar; ones added later keep the 26 from AddToolButton.
    // TFilter therefore calls this after adding its two buttons, which lowers their minimum from
    // 26 to 25.
    for (QToolButton *b : ToolBar1->findChildren<QToolButton *>())
        b->setMinimumHeight(h);
}

QToolButton *TF_FormBase::AddToolButton(const QString &name, const QString &caption, const QString &hint,
    QStyle::StandardPixmap icon, bool textUnderIcon, QWidget *before)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(textUnderIcon ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    b->setMinimumHeight(26);
    b->setFocusPolicy(Qt::NoFocus); // flat buttons take no focus, like speed buttons
    // A tool bar positions widgets by the action that wraps them, so the action for before is
    // looked up first. If before is null or not on this bar, the button goes to the end.
    QAction *beforeAction = nullptr;
    if (before)
        for (QAction *a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == before)
                beforeAction = a;
    if (beforeAction)
        ToolBar1->insertWidget(beforeAction, b);
    else
        ToolBar1->addWidget(b);
    return b;
}

QAction *TF_FormBase::AddMenuItem(
    QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a); // short-cut active in the whole window
    if (menu)
        menu->addAction(a);
    return a;
}

// Returns true when the focus was moved and the key must go no further, false when the control
// should still receive it. The grid rule is tested first.
bool TF_FormBase::HandleEnterKey(QWidget *focused)
{
    if (!focused)
        return false;
    if (m_enterRule.gridsStepColumns && IsPlainDataGrid(focused)) {
        auto *view = static_cast<QTableView *>(focused);
        if (QAbstractItemModel *m = view->model()) {
            QModelIndex cur = view->currentIndex();
            int cols = m->columnCount(view->rootIndex());
            if (cols > 0) {
                int row = cur.isValid() ? cur.row() : 0;
                // With no current cell, -1 makes the step below start at column 0, in row 0.
                int col = cur.isValid() ? cur.column() : -1;
                // The step wraps within the same row. With 4 columns, column 3 hidden and the
                // cursor in column 2, next goes 3, then 4, then wraps to 0. The guard limits the
                // search to cols tries, so it ends even if no column is visible.
                int next = col + 1;
                // skip hidden columns
                for (int guard = 0; guard < cols; ++guard) {
                    if (next >= cols)
                        next = 0;
                    if (!view->isColumnHidden(next))
                        break;
                    ++next;
                }
                // An empty grid has no cell to select, so its current index stays as it is.
                if (m->rowCount(view->rootIndex()) > 0)
                    view->setCurrentIndex(m->index(row, next, view->rootIndex()));
            }
        }
        return false; // the key is passed on
    }
    if (m_enterRule.memosKeepEnter && IsMultiLineMemo(focused))
        return false;
    if (m_enterRule.gridPackKeepsEnter && IsGridPack(focused))
        return false;
    focusNextChild();
    return true;
}

namespace {
// Whether Esc belongs to the focused control rather than to the window: a cell editor open
// in a grid, or a data edit holding typed input not yet written to its field.
bool EscDoControle(const QWidget *focused)
{
    // The walk starts at the parent, so a grid that itself has the focus does not count as an open
    // editor. The viewport test leaves out children of the view that lie outside its cell area.
    for (const QWidget *p = focused ? focused->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget()) {
        // an item editor open in a grid (it lives in the grid's viewport)
        if (auto *view = qobject_cast<const QAbstractItemView *>(p))
            if (view->viewport()->isAncestorOf(focused))
                return true;
    }
    // Focus may sit on an inner widget of a data edit, so parents are searched too; the nearest
    // data control decides.
    for (const QWidget *p = focused; p && !p->isWindow(); p = p->parentWidget())
        if (auto *c = qobject_cast<const TDBControl *>(p))
            return c->EdicaoPendente();
    return false;
}
} // namespace

// Installed on the application, this filter also sees events of other windows and of objects that
// are not widgets, hence the checks before each cast. Returning true keeps the event from its
// receiver.
bool TF_FormBase::eventFilter(QObject *watched, QEvent *e)
{
    // Esc inside an edit in progress belongs to that edit (it undoes it); the window's Esc
    // short-cut waits until nothing is being edited.
    if (e->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        auto *ke = static_cast<QKeyEvent *>(e);
        if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier && w->window() == this
            && w == focusWidget() && EscDoControle(w)) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press to the control
            // instead of firing the window's short-cut.
            ke->accept();
            return true;
        }
    }
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, e);
    auto *w = static_cast<QWidget *>(watched);
    if (w->window() != this || !isVisible())
        return QDialog::eventFilter(watched, e);
    // Only the control that has the focus: a key the control ignored travels on to its
    // parents and must not be handled twice.
    if (w != focusWidget())
        return QDialog::eventFilter(watched, e);
    auto *ke = static_cast<QKeyEvent *>(e);
    // Alt and Ctrl combinations pass through untouched; Shift+Enter is treated like Enter.
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        && !(ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        // Stays false if the guarded code throws, so the key then continues to the control.
        bool swallowed = false;
        RunGuarded([&] {
            // The receiver of a key event is the control that has the focus.
            QWidget *focused = w;
            // An item editor open inside a grid belongs to the grid.
            QWidget *target = focused;
            for (QWidget *p = focused; p && p != this; p = p->parentWidget()) {
                if (qobject_cast<QTableView *>(p)) {
                    target = p;
                    break;
                }
            }
            // An editor inside a grid-pack grid does not return here: the grid itself is passed
            // on, and gridPackKeepsEnter decides.
            if (target && target != focused && IsPlainDataGrid(target))
                return; // let the grid's editor commit the value
            swallowed = HandleEnterKey(target ? target : this);
        });
        return swallowed;
    }
    return QDialog::eventFilter(watched, e);
}

bool TF_FormBase::event(QEvent *e)
{
    try {
        return QDialog::event(e);
    } catch (...) {
        HandleException(std::current_exception());
        // Reports the event as handled, since its processing was cut short by the exception.
        return true;
    }
}

void TF_FormBase::changeEvent(QEvent *e)
{
    // The virtual call reaches the most derived override, which calls its base first, so captions
    // are renewed from the base outward.
    if (e->type() == QEvent::LanguageChange)
        RunGuarded([this] { retranslateUi(); });
    QDialog::changeEvent(e);
}

// Receives keys that the focused control ignored. Enter and plain Esc are consumed here because
// QDialog would otherwise press the default button or reject the dialog.
void TF_FormBase::keyPressEvent(QKeyEvent *e)
{
    // Enter never presses a default button: it moves between fields.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        // With m_escCloses off, Esc is still consumed and the window stays open.
        if (m_escCloses)
            close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TF_FormBase::contextMenuEvent(QContextMenuEvent *e)
{
    // Reached when the control under the mouse does not handle the request itself; exec() blocks
    // until the menu closes.
    if (m_popup) {
        m_popup->exec(e->globalPos());
        e->accept();
        return;
    }
    QDialog::contextMenuEvent(e);
}

} // namespace korva
