#pragma once
// A table model over a data source: one row per record, one column per visible field (or
// per name of a chosen list). DisplayRole gives the field's DisplayText, EditRole its
// value; setData edits the current record through the dataset (moving to the row first,
// entering edit state when the source allows it). Bind() connects a view so that the
// view's current row follows the dataset's cursor and the other way round.

#include "data/TDataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class QAbstractItemView;

namespace korva {

class TDataSource;
class TDataSet;
class TField;

class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSource *source, QObject *parent = nullptr);

    TDataSource *DataSource() const { return m_source; }
    TDataSet *DataSet() const;
    // Field names shown as columns; empty: every visible field.
    void SetColumns(const QStringList &fieldNames);
    QStringList Columns() const { return m_columns; }
    // Field of a column (null when the dataset is closed or lacks it).
    TField *FieldAt(int column) const;
    int ColumnOf(const QString &fieldName) const;
    bool ReadOnly = false;

    // Views are bound to the model by BindView (framework/controls/BindView.h).
    friend void BindView(TDataSetModel *model, QAbstractItemView *view);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The dataset's cursor moved to row (views follow it through Bind).
    void currentRowChanged(int row);

private:
    void rebuildColumns();
    QPointer<TDataSource> m_source;
    QStringList m_columns;
    QList<int> m_fieldIndexes;
    bool m_syncing = false;
};

} // namespace korva
