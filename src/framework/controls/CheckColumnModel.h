#pragma once
// A grid over a data source with one check-box column over a 0/1 field (a recipient
// chosen, a winner, an order to send). Ticking the box writes 1 or 0 into that row and
// posts it at once; a refused post is reported and the row's edit given up. The other
// columns are read-only unless named editable, where the data source's own editing
// applies.

#include "data/TDataSetModel.h"

#include <QSet>

namespace korva {

class CheckColumnModel : public TDataSetModel
{
public:
    CheckColumnModel(TDataSource *source, QObject *parent, int checkColumn, QString checkField);

    // Columns typed into (besides the check box).
    QSet<int> EditableColumns;
    // A tick repaints the whole row, for grids that colour a row by its state.
    bool RepaintWholeRow = false;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    int CheckColumn() const { return m_checkColumn; }
    // Whether the row's field holds 1 (false on a closed dataset).
    bool Checked(int row) const;

private:
    bool setChecked(int row, bool checked);

    int m_checkColumn;
    QString m_checkField;
};

} // namespace korva
