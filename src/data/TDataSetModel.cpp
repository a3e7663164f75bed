/*
 * Presents the records of a source's dataset as a flat Qt table. Views ask by row and column; the
 * column is translated through m_fieldIndexes to a dataset field, and values are read straight
 * from the dataset, with no copy kept here. Signals from the source drive the structure: resets
 * rebuild the column list, and row insertions and removals are bracketed by Qt's begin and end
 * calls. Writing goes the other way, through setData, which moves the cursor, enters edit state
 * and sets the field.
 */
#include "data/TDataSetModel.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"

#include <QPointer>

namespace korva {

TDataSetModel::TDataSetModel(TDataSource *source, QObject *parent) : QAbstractTableModel(parent), m_source(source)
{
    rebuildColumns();
    if (!source)
        return;
    connect(source, &TDataSource::recordsReset, this, [this] {
        // The earlier value is restored rather than cleared, so a reset that arrives between the
        // two halves of an insertion or removal leaves the flag set.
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
        // The row must be announced to Qt before the dataset's row count changes, and
        // recordInserted must follow to close the bracket and clear the flag.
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
        // With no columns the right-hand corner would be column -1, an invalid index, so nothing
        // is sent then or for a row outside the table.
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
    // columnCount depends on the rebuilt list, so the rebuild has to happen inside the reset.
    beginResetModel();
    m_columns = fieldNames;
    rebuildColumns();
    endResetModel();
}

void TDataSetModel::rebuildColumns()
{
    // Clearing first leaves a closed or absent dataset with zero columns.
    m_fieldIndexes.clear();
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return;
    if (m_columns.isEmpty()) {
        for (TField *f : ds->FieldList())
            if (f->Visible())
                m_fieldIndexes << f->Index();
    } else {
        // A name the dataset lacks is skipped and later columns move left: for A, X, B without X,
        // B becomes column 1.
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
    // Indexes are stored instead of pointers; if the field list has shrunk since the last rebuild,
    // the bounds check gives null.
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
        // The field's own index is used because the view's column number differs from it once
        // fields are hidden or reordered.
        return f->FormatValue(ds->RowValue(index.row(), f->Index()));
    case Qt::EditRole:
        return ds->RowValue(index.row(), f->Index());
    case Qt::TextAlignmentRole:
        if (IsNumericFieldType(f->DataType()))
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
        // The move may not have reached the row; writing then would change another record. No
        // dataChanged is emitted here: the cell refresh relies on recordChanged coming back
        // through the source.
        if (ds->CurrentRow() != index.row() || !m_source->Edit())
            return false;
        f->SetValue(value);
        return true;
    } catch (...) {
        // Views call this from event handling, where an exception must not pass through Qt, so it
        // is reported and the edit refused.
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

} // namespace korva
