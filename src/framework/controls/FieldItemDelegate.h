#pragma once
#include <QStyledItemDelegate>
#include <exception>

namespace korva {

class TField;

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
