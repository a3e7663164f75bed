#pragma once
// Common ground of every window of the module: the white tool bar strip, the Enter key
// rules, key preview, retranslation on a language change and the catching of exceptions
// that escape the window's own event handlers (they go to the module's exception handler
// and the window stays usable).

#include <QDialog>
#include <QPointer>
#include <QStyle>

class QAction;
class QFrame;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace korva {

// How a window treats the Enter key (see HandleEnterKey).
struct EnterRule
{
    bool gridsStepColumns = true;    // a plain data grid steps to the next column and wraps
    bool memosKeepEnter = false;     // a multi-line memo gets its new line
    bool gridPackKeepsEnter = false; // a grid marked as grid-pack grid keeps the key
};

// Marks a table view as a "grid pack" grid (as opposed to a plain data grid).
void MarkAsGridPack(QWidget *grid, bool gridPack = true);
bool IsGridPack(const QWidget *w);
bool IsPlainDataGrid(const QWidget *w);
bool IsMultiLineMemo(const QWidget *w);

class TF_FormBase : public QDialog
{
    Q_OBJECT
public:
    explicit TF_FormBase(QWidget *parent = nullptr);
    ~TF_FormBase() override;

    // Area under the tool bar where a derived window puts its controls (no layout set).
    QWidget *ClientArea() const { return m_client; }

    // Re-reads every text of the window; called on QEvent::LanguageChange.
    virtual void retranslateUi();

    QToolBar *toolBar() const { return ToolBar1; }
    EnterRule enterRule() const { return m_enterRule; }
    bool escCloses() const { return m_escCloses; }

    // Applies the Enter rule to the focused control. Returns true when the key was
    // swallowed (focus moved), false when it must reach the control.
    bool HandleEnterKey(QWidget *focused);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

protected:
    // A flat tool button with bold navy caption (accelerator letter in the caption) and hint.
    QToolButton *AddToolButton(const QString &name, const QString &caption, const QString &hint,
        QStyle::StandardPixmap icon, bool textUnderIcon = false, QWidget *before = nullptr);
    // A window-wide menu item with a short-cut (kept in the window's pop-up menu).
    QAction *AddMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut);
    void setEnterRule(EnterRule r) { m_enterRule = r; }
    void setEscCloses(bool on) { m_escCloses = on; }
    void setButtonHeight(int h);

    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

    // The window's pop-up menu (right click on the window's free area).
    QMenu *PopupMenu() const { return m_popup; }
    void setPopupMenu(QMenu *m) { m_popup = m; }

private:
    QWidget *m_client = nullptr;
    QMenu *m_popup = nullptr;
    EnterRule m_enterRule;
    bool m_escCloses = false;
};

} // namespace korva
