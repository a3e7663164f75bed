#pragma once
// A table model over a data source: one row per record, one column per visible field (or
// per name of a chosen list). DisplayRole gives the field's DisplayText, EditRole its
// value; setData edits the current record through the dataset (moving to the row first,
// entering edit state when the source allows it). Bind() connects a view so that the
// view's current row follows the dataset's cursor and the other way round.

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <exception>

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

    // Keeps view's current row and the dataset's cursor together, and gives the view the
    // field editor below unless it already has a delegate of its own.
    void Bind(QAbstractItemView *view);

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

// Cell editor for views over a TDataSetModel: texts, numbers and dates are typed as text in
// the field's edit form (all decimals kept, the decimal separator of the format settings)
// and parsed by the field; other types use Qt's editors. Leaving a cell (Tab, Enter, the
// focus going elsewhere) with a text its field cannot take (letters in a number, a number
// out of range) reports the error through the data layer's error handler and keeps the
// editor open with the text for correction; nothing is written.
class TFieldItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Whether the text of an open cell editor can go into its field; when it cannot, the
    // error is reported (once) and false returned.
    bool AceitaTexto(QWidget *editor) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    static TField *fieldOf(const QModelIndex &index);
    // The conversion error of the editor's text, null when the field can take it.
    std::exception_ptr erroDoTexto(QWidget *editor) const;
    mutable bool m_recusando = false; // an error about a typed text is being shown
};

} // namespace korva
