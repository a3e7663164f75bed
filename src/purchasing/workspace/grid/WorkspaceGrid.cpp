/*
 * Shows and edits a shared dataset in table views, with named styles, a hint window and simulated
 * key presses. Columns are added first; Bind then builds the model and delegate, which reach a
 * cell's column object through its field name. A typed character goes to OnEditKeyPress before the
 * cell takes it, from keyPressEvent when no editor is open and from the delegate's event filter
 * when one is, so the handler can still lock the cell. Mouse events share flags that refuse a
 * whole click or hold an editor back until the release is over.
 */
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include "framework/FormBase.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/controls/BindView.h"
#include "framework/controls/FieldItemDelegate.h"

#include <QResizeEvent>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>

namespace korva {

namespace purchasing {

// Red is the lowest byte, the reverse of the usual RGB order: 16777175 is 0xFFFFD7 and gives red
// 215, green 255, blue 255.
QColor CorWindows(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

QFont fonte(const QString &family, bool bold)
{
    QFont f(family);
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

struct Estilos
{
    QList<TcxStyle> lista;
    Estilos()
    {
        const QColor clAqua(0, 255, 255);
        const QColor clBlue(0, 0, 255);
        // Padrao must stay first, because EstiloGrade returns the first entry for an unknown name.
        // An invalid QColor makes the model leave that colour to the view's default.
        lista << TcxStyle {QStringLiteral("Padrao"), QColor(), fonte(QStringLiteral("Tahoma"), false), QColor()}
              << TcxStyle {QStringLiteral("AzulClaro"), CorWindows(16777175),
                     fonte(QStringLiteral("MS Sans Serif"), false), QColor()}
              << TcxStyle {QStringLiteral("AmereloClaro"), CorWindows(13565951),
                     fonte(QStringLiteral("MS Sans Serif"), false), QColor()}
              << TcxStyle {QStringLiteral("AzulVencedor"), clAqua, fonte(QStringLiteral("MS Sans Serif"), true), clBlue}
              << TcxStyle {QStringLiteral("AmareloVencedor"), CorWindows(8454143),
                     fonte(QStringLiteral("MS Sans Serif"), true), clBlue}
              << TcxStyle {QStringLiteral("Valor_Ideal"), CorWindows(14811105), fonte(QStringLiteral("Tahoma"), true),
                     QColor()};
    }
};

// Views over the matrix hide the selection and the focus rectangle (the content style
// shows the row); the tax-type column is chosen from "%" and "$"; keys typed into an open
// cell editor go through the view's key handlers first.
class TcxGridDelegate : public TFieldItemDelegate
{
public:
    explicit TcxGridDelegate(TcxGridDBTableView *view) : TFieldItemDelegate(view), m_view(view) { }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (isTipo(index)) {
            auto *combo = new QComboBox(parent);
            combo->addItems({QStringLiteral("%"), QStringLiteral("$")});
            return combo;
        }
        return TFieldItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && isTipo(index)) {
            // A stored text that is neither "%" nor "$" gives index -1, an empty choice, and
            // setModelData then leaves the field as it was.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        TFieldItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && isTipo(index)) {
            // Opening and closing the list without a new choice writes nothing to the model.
            if (combo->currentIndex() >= 0 && combo->currentText() != index.data(Qt::EditRole).toString())
                model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        TFieldItemDelegate::setModelData(editor, model, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        TFieldItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter in a cell editor: the key-down handler sends a Tab, which takes the
            // value and moves to the next cell (one move per Enter)
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_view->OnEditKeyDown) {
                m_view->TeclaNoEditor(key);
                return true;
            }
            auto *editor = qobject_cast<QWidget *>(object);
            if (editor && m_view->TeclaNoEditor(key)) {
                // The key handler has just made the cell read-only. The key is swallowed and the
                // editor closed without a commitData, so the text typed in it is not written.
                emit const_cast<TcxGridDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                return true;
            }
        }
        return TFieldItemDelegate::eventFilter(object, event);
    }

private:
    bool isTipo(const QModelIndex &index) const
    {
        const auto *model = qobject_cast<const TDataSetModel *>(index.model());
        const TField *f = model ? model->FieldAt(index.column()) : nullptr;
        return f && f->FieldName().startsWith(QLatin1String("TIPO_IMPOSTO_"), Qt::CaseInsensitive);
    }
    TcxGridDBTableView *m_view;
};

// Tells typing from navigation. Enter, Tab and Escape can carry a control character as text, so
// they are excluded by key; arrows and function keys have no text. Backspace does carry one and
// counts as typing, so deleting also passes through the write rules.
bool teclaDeTexto(const QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab
        || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape)
        return false;
    return !e->text().isEmpty();
}

std::function<void(int)> &observadorTecla()
{
    static std::function<void(int)> observer;
    return observer;
}

} // namespace

// The list is built on first use and not changed afterwards, so callers may keep the address of a
// style, as the content style handlers do.
const TcxStyle &EstiloGrade(const QString &nome)
{
    static const Estilos estilos;
    for (const TcxStyle &s : estilos.lista)
        if (s.Nome == nome)
            return s;
    return estilos.lista.first();
}

// ---- columns and model -----------------------------------------------------------------

TcxGridColumn::TcxGridColumn(
    const QString &name, const QString &fieldName, const QString &caption, int width, bool visible, QObject *parent)
    : QObject(parent), FieldName(fieldName), Caption(caption), Width(width), Visible(visible)
{
    setObjectName(name);
}

TcxGridModel::TcxGridModel(TDataSource *source, TcxGridDBTableView *view) : TDataSetModel(source, view), m_view(view)
{ }

// Answers only the background, font and text colour roles itself. The handler's style comes first,
// then the view's ContentStyle; with neither, an empty value leaves the look to Qt.
QVariant TcxGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::BackgroundRole && role != Qt::FontRole && role != Qt::ForegroundRole)
        return TDataSetModel::data(index, role);
    if (!index.isValid())
        return {};
    const TcxStyle *style = m_view->ContentStyle;
    if (m_view->OnGetContentStyle) {
        TField *f = FieldAt(index.column());
        if (const TcxStyle *s =
                m_view->OnGetContentStyle(m_view, index.row(), f ? m_view->ColumnByField(f->FieldName()) : nullptr))
            style = s;
    }
    if (!style)
        return {};
    switch (role) {
    case Qt::BackgroundRole:
        return style->Color.isValid() ? QVariant(QBrush(style->Color)) : QVariant();
    case Qt::FontRole:
        return style->Font;
    default:
        return style->TextColor.isValid() ? QVariant(QBrush(style->TextColor)) : QVariant();
    }
}

Qt::ItemFlags TcxGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = TDataSetModel::flags(index);
    TField *f = index.isValid() ? FieldAt(index.column()) : nullptr;
    const TcxGridColumn *c = f ? m_view->ColumnByField(f->FieldName()) : nullptr;
    // This can only take editing away, never grant it: what the base flags refuse stays refused,
    // and a field without a column object is not editable.
    if (!m_view->Editing || !c || !c->Editing)
        fl &= ~Qt::ItemIsEditable;
    return fl;
}

bool TcxGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An editor may have been opened while the cell was still writable, so the flags are checked
    // again when its value arrives.
    if (role == Qt::EditRole && !(flags(index) & Qt::ItemIsEditable))
        return false;
    return TDataSetModel::setData(index, value, role);
}

QVariant TcxGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        TField *f = FieldAt(section);
        if (TcxGridColumn *c = f ? m_view->ColumnByField(f->FieldName()) : nullptr)
            return c->Caption;
    }
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return TDataSetModel::headerData(section, orientation, role);
}

// ---- view ------------------------------------------------------------------------------

TcxGridDBTableView::TcxGridDBTableView(const QString &name, QWidget *parent) : QTableView(parent)
{
    setObjectName(name);
    // a grid of the grid pack: it handles Enter itself (next cell)
    MarkAsGridPack(this);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Row numbers are used directly as record numbers of the dataset, by the style and hint
    // handlers among others, so the view must not reorder its rows.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Enter in an open editor is turned into a Tab, so moving to the next cell depends on this
    // setting.
    setTabKeyNavigation(true);
    setWordWrap(false);
    SetRowHeight(19);
}

void TcxGridDBTableView::SetRowHeight(int height)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

TcxGridColumn *TcxGridDBTableView::AddColumn(
    const QString &name, const QString &fieldName, const QString &caption, int width, bool visible)
{
    auto *c = new TcxGridColumn(name, fieldName, caption, width, visible, this);
    c->Index = int(m_columns.size());
    m_columns << c;
    return c;
}

TcxGridColumn *TcxGridDBTableView::ColumnByName(const QString &name) const
{
    for (TcxGridColumn *c : m_columns)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// With two columns on the same field the first one added is found, and its caption, width and
// Editing are the ones applied.
TcxGridColumn *TcxGridDBTableView::ColumnByField(const QString &fieldName) const
{
    for (TcxGridColumn *c : m_columns)
        if (c->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TcxGridDBTableView::Bind(TDataSource *source)
{
    m_model = new TcxGridModel(source, this);
    QStringList fields;
    for (TcxGridColumn *c : m_columns)
        fields << c->FieldName;
    m_model->SetColumns(fields);
    BindView(m_model, this);
    setItemDelegate(new TcxGridDelegate(this));
    // A model reset makes the header set up its sections again, so widths and hidden columns have
    // to be applied once more.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { layoutColumns(); });
    layoutColumns();
}

// Applies visibility and widths in two passes: the first adds up the visible widths, the second
// shares out the viewport. Widths 100, 50 and 50 in 333 pixels become 166, 83 and 83 by integer
// division; the missing pixel goes to the last visible column, which ends at 84.
void TcxGridDBTableView::layoutColumns()
{
    if (!m_model)
        return;
    int total = 0;
    for (int col = 0; col < m_model->columnCount(); ++col) {
        TField *f = m_model->FieldAt(col);
        TcxGridColumn *c = f ? ColumnByField(f->FieldName()) : nullptr;
        if (c && c->Visible)
            total += c->Width;
    }
    const int available = viewport()->width();
    // A viewport without width, or no visible column, falls back to the designed widths; this also
    // keeps the division by total away from zero.
    const bool scale = ColumnAutoWidth && total > 0 && available > 0;
    int used = 0;
    int last = -1;
    for (int col = 0; col < m_model->columnCount(); ++col) {
        TField *f = m_model->FieldAt(col);
        TcxGridColumn *c = f ? ColumnByField(f->FieldName()) : nullptr;
        if (!c)
            continue;
        setColumnHidden(col, !c->Visible);
        const int width = scale && c->Visible ? c->Width * available / total : c->Width;
        setColumnWidth(col, width);
        if (c->Visible) {
            used += width;
            last = col;
        }
    }
    if (scale && last >= 0 && used < available) // the rounding remainder to the last column
        setColumnWidth(last, columnWidth(last) + available - used);
}

void TcxGridDBTableView::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    if (ColumnAutoWidth)
        layoutColumns();
}

TDataSource *TcxGridDBTableView::DataSource() const
{
    return m_model ? m_model->DataSource() : nullptr;
}

TcxGridColumn *TcxGridDBTableView::FocusedColumn() const
{
    const QModelIndex cur = currentIndex();
    if (!m_model || !cur.isValid())
        return nullptr;
    TField *f = m_model->FieldAt(cur.column());
    return f ? ColumnByField(f->FieldName()) : nullptr;
}

// Moves within the dataset's current row, so the record does not change. A closed or empty
// dataset, or a column whose field is not in the model, leaves the focus where it is.
void TcxGridDBTableView::SetFocusedColumn(TcxGridColumn *column)
{
    if (!m_model || !column)
        return;
    const int col = m_model->ColumnOf(column->FieldName);
    TDataSet *ds = m_model->DataSet();
    if (col < 0 || !ds || !ds->Active() || ds->CurrentRow() < 0)
        return;
    setCurrentIndex(m_model->index(ds->CurrentRow(), col));
}

TField *TcxGridDBTableView::CampoDaColuna(const TcxGridColumn *column) const
{
    TDataSet *ds = m_model ? m_model->DataSet() : nullptr;
    return ds && ds->Active() && column ? ds->FindField(column->FieldName) : nullptr;
}

// Outside the cells row and column are left untouched, so callers give them a starting value.
bool TcxGridDBTableView::HitTest(const QPoint &viewportPos, int &row, TcxGridColumn *&column) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid() || !m_model)
        return false;
    TField *f = m_model->FieldAt(index.column());
    row = index.row();
    column = f ? ColumnByField(f->FieldName()) : nullptr;
    return column != nullptr;
}

bool TcxGridDBTableView::celulaEditavel() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() && (m_model->flags(cur) & Qt::ItemIsEditable);
}

// The handler runs first and the cell is tested afterwards, because the handler may change the
// field's write lock. Enter gives false here, but the delegate swallows it by itself; keys that
// are not typing go through without any handler.
bool TcxGridDBTableView::TeclaNoEditor(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (OnEditKeyDown)
            OnEditKeyDown(this, e);
        return false;
    }
    if (!teclaDeTexto(e))
        return false;
    if (OnEditKeyPress)
        OnEditKeyPress(this, e);
    return !celulaEditavel();
}

void TcxGridDBTableView::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Handles Enter only while no editor is open; with one open, the delegate's event filter
        // gets the key first. moveCursor goes on to the next row after the last column.
        if (GoToNextCellOnEnter && state() != EditingState) {
            const QModelIndex next = moveCursor(MoveNext, e->modifiers());
            if (next.isValid())
                setCurrentIndex(next);
            e->accept();
            return;
        }
    } else if (teclaDeTexto(e) && state() != EditingState && OnEditKeyPress) {
        // the typed key opens the cell's editor: the write rules are settled before it
        OnEditKeyPress(this, e);
    }
    // The base class opens the editor through edit, which reads the flags as the handler has just
    // left them.
    QTableView::keyPressEvent(e);
}

bool TcxGridDBTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!Editing || !(model() && (model()->flags(index) & Qt::ItemIsEditable)))
        return false;
    // A click on the current cell opens its editor at once. Qt would wait a double-click
    // interval first, and the keys typed meanwhile would be refused (or would search the
    // rows and move to another material).
    if (trigger == SelectedClicked && (editTriggers() & SelectedClicked)) {
        // The base class asks for the editor from inside its own release handling. Returning true
        // reports the click as taken, and mouseReleaseEvent opens the noted cell once the base
        // class has finished.
        if (m_soltando) { // opened when the release has been handled
            m_abrirAoSoltar = index;
            return true;
        }
        // Passing EditKeyPressed in place of SelectedClicked is what avoids Qt's delay timer.
        return QTableView::edit(index, EditKeyPressed, nullptr);
    }
    return QTableView::edit(index, trigger, event);
}

// Reached when the base class finds that a typed character opened no editor; the empty body keeps
// the current cell, and with it the record, in place.
void TcxGridDBTableView::keyboardSearch(const QString &)
{ }

bool TcxGridDBTableView::cliqueRecusado() const
{
    // A cell editor whose text its field cannot take keeps the keyboard when a click tries
    // to move elsewhere (TFieldItemDelegate): the grid does not move under it.
    const QWidget *focus = QApplication::focusWidget();
    // Qt moves the focus on a click before it delivers the press, so an editor that still has it
    // here did not let go. The focus is that of the whole application: an editor in another grid
    // blocks the click too.
    return focus && focus != this && focus->property("korvaCelula").isValid();
}

void TcxGridDBTableView::mousePressEvent(QMouseEvent *e)
{
    m_cliqueRecusado = cliqueRecusado();
    if (m_cliqueRecusado) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void TcxGridDBTableView::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Qt sends a double-click in place of the second press, so the refusal has to be decided here
    // as well.
    m_cliqueRecusado = cliqueRecusado();
    if (m_cliqueRecusado) {
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void TcxGridDBTableView::mouseMoveEvent(QMouseEvent *e)
{
    if (OnMouseMove)
        OnMouseMove(this, e->position().toPoint());
    // Dragging after a refused press must not reach the base class, which would move the selection
    // under the open editor.
    if (m_cliqueRecusado && (e->buttons() & Qt::LeftButton))
        return;
    QTableView::mouseMoveEvent(e);
}

void TcxGridDBTableView::mouseReleaseEvent(QMouseEvent *e)
{
    // The flag lasts until this release, so the rest of a refused click reaches neither the base
    // class nor OnMouseUp.
    if (m_cliqueRecusado) {
        m_cliqueRecusado = false;
        e->accept();
        return;
    }
    m_soltando = true;
    m_abrirAoSoltar = QPersistentModelIndex();
    QTableView::mouseReleaseEvent(e);
    m_soltando = false;
    // The noted cell opens only if it is still current and nothing else is being edited; the
    // persistent index turns invalid if its row has gone meanwhile. The base edit is called
    // directly because the override has already checked the flags.
    if (m_abrirAoSoltar.isValid() && m_abrirAoSoltar == currentIndex() && state() != EditingState)
        QTableView::edit(m_abrirAoSoltar, EditKeyPressed, nullptr);
    m_abrirAoSoltar = QPersistentModelIndex();
    // Called last, so the handler sees the focused column that the click has set.
    if (OnMouseUp)
        OnMouseUp(this, e->position().toPoint());
}

// ---- hint ------------------------------------------------------------------------------

TcxHintStyleController::TcxHintStyleController(QWidget *owner) : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("cxHintStyleController"));
}

TcxHintStyleController::~TcxHintStyleController()
{
    // The window is created without a parent, so nothing else deletes it; the pointer is null if
    // no hint was ever shown.
    delete m_window;
}

void TcxHintStyleController::ShowHint(const QString &text, const QPoint &globalPos)
{
    if (!m_window) {
        m_window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        m_window->setObjectName(QStringLiteral("cxHintWindow"));
        QFont f(QStringLiteral("Verdana"));
        f.setPointSize(8);
        m_window->setFont(f);
        m_window->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid #808080;"
                                               " border-radius: 6px; padding: 4px 8px; }")
                                    .arg(CorWindows(16056319).name()));
    }
    // HintText returns the text as given, with its carriage returns; only the label gets the
    // converted copy.
    m_text = text;
    // the texts separate their lines with a carriage return alone
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_window->setText(shown);
    // The same window serves one hint after another, so it is sized again for each text. The
    // offset below then keeps it from opening under the pointer, where it would cover the cell.
    m_window->adjustSize();
    m_window->move(globalPos + QPoint(12, 12));
    m_window->show();
    m_visible = true;
}

void TcxHintStyleController::HideHint()
{
    if (m_window)
        m_window->hide();
    m_visible = false;
}

// ---- keyboard input --------------------------------------------------------------------

void EnviaTeclaSistema(int key, QWidget *target)
{
    // The observer is told at once, before the key is delivered and even if no widget takes it in
    // the end.
    if (observadorTecla())
        observadorTecla()(key);
    // queued like the system's input: the key reaches whatever has the focus once the
    // current key has been handled
    QPointer<QWidget> fallback(target);
    QTimer::singleShot(0, qApp, [key, fallback] {
        // The focus is read at delivery time, not when the key was sent, because handling the
        // current key may move it. The fallback is a QPointer, so a target destroyed in between
        // reads as null and the key is dropped.
        QWidget *to = QApplication::focusWidget();
        if (!to)
            to = fallback;
        if (!to)
            return;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, which is why the event
        // can live on the stack.
        QCoreApplication::sendEvent(to, &down);
    });
}

void SetObservadorTeclaSistema(std::function<void(int)> observer)
{
    // Replaces the previous observer; an empty function switches observation off.
    observadorTecla() = std::move(observer);
}

} // namespace purchasing

} // namespace korva
