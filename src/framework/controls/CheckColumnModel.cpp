/*
 * Turns one column of a dataset grid into a check box whose state is read from, and written to, a
 * field found by name. Painting asks Checked for the row's value, while a tick goes through
 * setData to setChecked, which moves the dataset's cursor to that row, edits, posts and then
 * signals the repaint. Other columns take flags and edits from the base model only when listed in
 * EditableColumns.
 */
#include "framework/controls/CheckColumnModel.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TField.h"

namespace korva {

CheckColumnModel::CheckColumnModel(TDataSource *source, QObject *parent, int checkColumn, QString checkField)
    : TDataSetModel(source, parent), m_checkColumn(checkColumn), m_checkField(std::move(checkField))
{ }

bool CheckColumnModel::Checked(int row) const
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return false;
    TField *f = ds->FindField(m_checkField);
    if (!f)
        return false;
    // Null and any number other than 1 count as unticked.
    const QVariant v = ds->RowValue(row, f->Index());
    return !v.isNull() && v.toInt() == 1;
}

QVariant CheckColumnModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() == m_checkColumn) {
        if (role == Qt::CheckStateRole)
            return Checked(index.row()) ? Qt::Checked : Qt::Unchecked;
        // Keeps the stored 0 or 1 from being drawn as text beside the box.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    return TDataSetModel::data(index, role);
}

Qt::ItemFlags CheckColumnModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_checkColumn)
        return base | Qt::ItemIsUserCheckable;
    if (EditableColumns.contains(index.column()))
        return TDataSetModel::flags(index);
    return base;
}

bool CheckColumnModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (index.column() == m_checkColumn)
        return role == Qt::CheckStateRole && setChecked(index.row(), value.toInt() == Qt::Checked);
    if (EditableColumns.contains(index.column()))
        return TDataSetModel::setData(index, value, role);
    return false;
}

bool CheckColumnModel::setChecked(int row, bool checked)
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return false;
    try {
        ds->GotoRow(row);
        // Both tests come before the write: with the cursor on another row, the value would go
        // into the wrong record.
        if (ds->CurrentRow() != row || !DataSource()->Edit())
            return false;
        ds->FieldByName(m_checkField)->SetAsInteger(checked ? 1 : 0);
        ds->Post();
    } catch (...) {
        // A failed write or post must not leave the dataset in edit state with the unsaved tick.
        if (ds->State() == dsEdit)
            ds->Cancel();
        ReportDataError(std::current_exception());
        return false;
    }
    if (RepaintWholeRow)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    else
        emit dataChanged(index(row, m_checkColumn), index(row, m_checkColumn));
    return true;
}

} // namespace korva
