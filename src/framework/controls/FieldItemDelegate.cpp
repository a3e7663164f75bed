/*
 * Edits grid cells as plain text and leaves the conversion to the bound field. createEditor tags
 * each line edit it makes with its cell, and by that tag eventFilter and erroDoTexto later
 * recognise the editor and find its field. When a key or a focus change would leave the cell, the
 * filter first tries the text against the field and holds the event back if it fails; otherwise
 * the base class goes on to its usual commit through setModelData. typedAsText chooses between
 * this path and Qt's own editors at each step, so a type added there changes them together.
 */
#include "framework/controls/FieldItemDelegate.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>

namespace korva {

// Null for an index of another model, a proxy included, or of none; callers then fall back to Qt's
// editing.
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
    case ftFMTBcd:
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
    // A persistent index follows its cell through row changes the model announces and turns
    // invalid when the cell goes, so a later check does not take another row's value.
    edit->setProperty(kCelula, QVariant::fromValue(QPersistentModelIndex(index)));
    edit->setFrame(false);
    if (IsNumericFieldType(f->DataType()))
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
    // Passes without a conversion, so a cell that was only visited can be left even if its shown
    // text would not convert back.
    if (text == f->FormatValue(index.data(Qt::EditRole), true))
        return {}; // untouched
    try {
        // Called only for the exception it may throw; the result is dropped and the record stays
        // as it was.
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
    // A nested call while the error is on show still answers false, but does not report a second
    // time.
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
        // Esc is not among these keys: it goes to the base class, which closes the editor without
        // writing, even over a text the field refuses.
        sai = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
    } else if (event->type() == QEvent::FocusOut) {
        // Passed on, this event would make the base class commit and close the editor.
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
