#include "data/TDataSetModel.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>

namespace korva {

TDataSetModel::TDataSetModel(TDataSource *source, QObject *parent) : QAbstractTableModel(parent), m_source(source)
{
    rebuildColumns();
    if (!source)
        return;
    connect(source, &TDataSource::recordsReset, this, [this] {
        const bool was = m_syncing;
        m_syncing = true;
        beginResetModel();
        rebuildColumns();
        endResetModel();
        m_syncing = was;
    });
    connect(source, &TDataSource::fieldsChanged, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    connect(source, &TDataSource::dataSetChanged, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    // While rows come and go the views move their current index by themselves; those
    // moves are not the user's and must not move the dataset (m_syncing).
    connect(source, &TDataSource::recordAboutToBeInserted, this, [this](int row) {
        m_syncing = true;
        beginInsertRows({}, row, row);
    });
    connect(source, &TDataSource::recordInserted, this, [this](int) {
        endInsertRows();
        m_syncing = false;
    });
    connect(source, &TDataSource::recordAboutToBeRemoved, this, [this](int row) {
        m_syncing = true;
        beginRemoveRows({}, row, row);
    });
    connect(source, &TDataSource::recordRemoved, this, [this](int) {
        endRemoveRows();
        m_syncing = false;
    });
    connect(source, &TDataSource::recordChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(source, &TDataSource::currentChanged, this, [this](int row) { emit currentRowChanged(row); });
}

TDataSet *TDataSetModel::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

void TDataSetModel::SetColumns(const QStringList &fieldNames)
{
    beginResetModel();
    m_columns = fieldNames;
    rebuildColumns();
    endResetModel();
}

void TDataSetModel::rebuildColumns()
{
    m_fieldIndexes.clear();
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return;
    if (m_columns.isEmpty()) {
        for (TField *f : ds->FieldList())
            if (f->Visible())
                m_fieldIndexes << f->Index();
    } else {
        for (const QString &name : m_columns)
            if (TField *f = ds->FindField(name))
                m_fieldIndexes << f->Index();
    }
}

TField *TDataSetModel::FieldAt(int column) const
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active() || column < 0 || column >= m_fieldIndexes.size())
        return nullptr;
    const int fi = m_fieldIndexes.at(column);
    return fi < ds->FieldCount() ? ds->Fields(fi) : nullptr;
}

int TDataSetModel::ColumnOf(const QString &fieldName) const
{
    for (int c = 0; c < m_fieldIndexes.size(); ++c)
        if (TField *f = FieldAt(c); f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    TDataSet *ds = DataSet();
    return ds && ds->Active() ? ds->RowCount() : 0;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fieldIndexes.size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    TField *f = FieldAt(index.column());
    if (!f || !index.isValid())
        return {};
    TDataSet *ds = DataSet();
    switch (role) {
    case Qt::DisplayRole:
        return f->FormatValue(ds->RowValue(index.row(), f->Index()));
    case Qt::EditRole:
        return ds->RowValue(index.row(), f->Index());
    case Qt::TextAlignmentRole:
        if (f->DataType() == ftFloat || f->DataType() == ftInteger)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    TField *f = FieldAt(index.column());
    TDataSet *ds = DataSet();
    if (!f || !ds || ReadOnly || !f->CanModify())
        return false; // a read-only field refuses the value without touching the record
    try {
        ds->GotoRow(index.row());
        if (ds->CurrentRow() != index.row() || !m_source->Edit())
            return false;
        f->SetValue(value);
        return true;
    } catch (...) {
        ReportDataError(std::current_exception());
        return false;
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    TField *f = FieldAt(section);
    return f ? f->DisplayLabel() : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    TField *f = FieldAt(index.column());
    if (!ReadOnly && f && f->CanModify() && m_source && m_source->AutoEdit)
        fl |= Qt::ItemIsEditable;
    return fl;
}

void TDataSetModel::Bind(QAbstractItemView *view)
{
    view->setModel(this);
    if (view->itemDelegate() && view->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
        view->setItemDelegate(new TFieldItemDelegate(view));
    auto follow = [this, view](int row) {
        if (m_syncing || !view->selectionModel())
            return;
        m_syncing = true;
        const int col = qMax(0, view->currentIndex().column());
        if (row >= 0 && row < rowCount())
            view->selectionModel()->setCurrentIndex(index(row, qMin(col, qMax(0, columnCount() - 1))),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_syncing = false;
    };
    connect(this, &TDataSetModel::currentRowChanged, view, follow);
    connect(this, &QAbstractItemModel::modelReset, view, [this, follow] {
        if (TDataSet *ds = DataSet())
            follow(ds->CurrentRow());
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this, follow](const QModelIndex &current, const QModelIndex &) {
            if (m_syncing || !current.isValid())
                return;
            TDataSet *ds = DataSet();
            if (!ds || !ds->Active() || ds->CurrentRow() == current.row())
                return;
            m_syncing = true;
            try {
                ds->GotoRow(current.row());
            } catch (...) {
                m_syncing = false;
                ReportDataError(std::current_exception());
                follow(ds->CurrentRow());
                return;
            }
            m_syncing = false;
            if (ds->CurrentRow() != current.row())
                follow(ds->CurrentRow());
        });
    if (TDataSet *ds = DataSet(); ds && ds->Active())
        follow(ds->CurrentRow());
}

TField *TFieldItemDelegate::fieldOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const TDataSetModel *>(index.model());
    return model ? model->FieldAt(index.column()) : nullptr;
}

namespace {
// The cell a text editor belongs to (a QPersistentModelIndex).
const char *const kCelula = "korvaCelula";

bool typedAsText(const TField *f)
{
    switch (f->DataType()) {
    case ftString:
    case ftMemo:
    case ftFloat:
    case ftInteger:
    case ftDate:
    case ftDateTime:
    case ftTime:
        return true;
    default:
        return false;
    }
}
} // namespace

QWidget *TFieldItemDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TField *f = fieldOf(index);
    if (!f || !typedAsText(f))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = new QLineEdit(parent);
    edit->setProperty(kCelula, QVariant::fromValue(QPersistentModelIndex(index)));
    edit->setFrame(false);
    if (f->DataType() == ftFloat || f->DataType() == ftInteger)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

void TFieldItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const TField *f = fieldOf(index);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!f || !edit || !typedAsText(f)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    edit->setText(f->FormatValue(index.data(Qt::EditRole), true));
}

void TFieldItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const TField *f = fieldOf(index);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!f || !edit || !typedAsText(f)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = edit->text();
    if (text == f->FormatValue(index.data(Qt::EditRole), true))
        return; // untouched: the record is not put in edit state
    model->setData(index, text, Qt::EditRole);
}

std::exception_ptr TFieldItemDelegate::erroDoTexto(QWidget *editor) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return {};
    const QModelIndex index = edit->property(kCelula).value<QPersistentModelIndex>();
    const TField *f = index.isValid() ? fieldOf(index) : nullptr;
    if (!f || !typedAsText(f))
        return {};
    const QString text = edit->text();
    if (text == f->FormatValue(index.data(Qt::EditRole), true))
        return {}; // untouched
    try {
        f->Coerce(text);
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

bool TFieldItemDelegate::AceitaTexto(QWidget *editor) const
{
    const std::exception_ptr error = erroDoTexto(editor);
    if (!error)
        return true;
    if (!m_recusando) {
        // the error's message box takes the focus while it is shown: that is no leaving
        m_recusando = true;
        ReportDataError(error);
        m_recusando = false;
    }
    return false;
}

bool TFieldItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(object);
    if (!edit || !edit->property(kCelula).isValid())
        return QStyledItemDelegate::eventFilter(object, event);
    bool sai = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        sai = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
    } else if (event->type() == QEvent::FocusOut) {
        if (m_recusando)
            return true;
        // the window losing the activation ends the editing as Qt does
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        sai = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    }
    if (sai && !AceitaTexto(edit)) {
        // the editor stays open with the text, and keeps the keyboard
        QPointer<QLineEdit> editor(edit);
        if (editor && !editor->hasFocus())
            editor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace korva
