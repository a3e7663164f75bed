/*
 * Connects Qt input widgets to single dataset fields. The shared base finds the field through its
 * data source, reloads the widget on the source's signals and enters edit state before a write;
 * m_loading marks a reload so that it is not taken for user input. The line edit and the memo hold
 * typed text behind a dirty flag until editing ends or the source asks for pending data, while
 * check boxes, radio buttons, combos and dates write on each choice and then reload from the
 * field. A mask translator serves the line edit, and a date box with its own key handling serves
 * the date control.
 */
#include "framework/controls/DBControls.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korva {

namespace {

QHBoxLayout *tightLayout(QWidget *w)
{
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

// Field value equals a stored choice (numbers compare as numbers, texts without case).
bool sameValue(const TField *f, const QVariant &value, const QVariant &choice)
{
    // A null on either side matches nothing, so a null field leaves a list or group without a
    // selection.
    if (value.isNull() || !choice.isValid() || choice.isNull())
        return false;
    // Decimals are compared as exact decimals, before the floating-point branch, so no rounding
    // can make two different values look equal.
    if (f->DataType() == ftFMTBcd || korva::EhDecimal(value)) {
        korva::DecimalExato v, c;
        return VariantToDecimal(value, v) && VariantToDecimal(choice, c) && v == c;
    }
    if (f->DataType() == ftFloat || f->DataType() == ftInteger) {
        bool ok = false;
        double c = 0;
        // A choice given as text is parsed first: the choice "2" matches a field that holds the
        // number 2. Text that is no number matches nothing.
        if (choice.metaType().id() == QMetaType::QString)
            ok = TryStrToFloat(choice.toString(), c);
        else
            c = choice.toDouble(&ok);
        return ok && value.toDouble() == c;
    }
    if (f->DataType() == ftBoolean) {
        // The texts true, 1, t and s, in upper or lower case, mean true; any other choice, such as
        // "N", means false.
        const QString s = choice.toString().toLower();
        const bool c =
            s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("s");
        return value.toBool() == c;
    }
    return value.toString().compare(choice.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- TDBControl ------------------------------------------------------------------------

TDBControl::TDBControl(QWidget *parent) : QWidget(parent)
{ }

void TDBControl::SetDataSource(TDataSource *source)
{
    if (m_source == source)
        return;
    // Without this the old source would go on reloading a control that now shows another source's
    // field.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    reconnect();
    refresh();
}

void TDBControl::SetDataField(const QString &name)
{
    m_dataField = name;
    refresh();
}

void TDBControl::SetReadOnly(bool value)
{
    m_readOnly = value;
    applyReadOnly();
}

// Looks the field up by name on each call instead of keeping a pointer, so a reopened or exchanged
// dataset cannot leave a stale one. The result is null without a source, a field name or an open
// dataset, and callers have to test for it.
TField *TDBControl::Field() const
{
    if (!m_source || m_dataField.isEmpty())
        return nullptr;
    TDataSet *ds = m_source->DataSet();
    if (!ds || !ds->Active())
        return nullptr;
    return ds->FindField(m_dataField);
}

void TDBControl::reconnect()
{
    if (!m_source)
        return;
    connect(m_source, &TDataSource::dataChanged, this, [this](TField *f) {
        // A null field in the signal means that the whole record may have changed; otherwise only
        // the control bound to the named field reloads.
        if (!f || f->FieldName().compare(m_dataField, Qt::CaseInsensitive) == 0)
            refresh();
    });
    connect(m_source, &TDataSource::recordsReset, this, [this] { refresh(); });
    // A state change alone brings no new value, so only the read-only look is worked out again and
    // the widget's content stays.
    connect(m_source, &TDataSource::stateChanged, this, [this] { applyReadOnly(); });
    connect(m_source, &TDataSource::updateData, this, [this] { UpdateData(); });
    connect(m_source, &TDataSource::dataSetChanged, this, [this] { refresh(); });
    connect(m_source, &TDataSource::fieldsChanged, this, [this] { refresh(); });
}

// Loads the field into the widget with m_loading set, so that change signals raised by the load
// are not written back to the field. The read-only state comes last, because it depends on the
// field found now.
void TDBControl::refresh()
{
    m_loading = true;
    LoadFromField();
    m_loading = false;
    applyReadOnly();
}

// Puts the dataset into edit state before a control changes its field. A read-only control or
// field, a missing field and an error from Edit all end in false, so callers have a single refusal
// to handle, usually by reloading the field's value.
bool TDBControl::beginWrite()
{
    TField *f = Field();
    if (m_readOnly || !f || f->ReadOnly() || !m_source)
        return false;
    try {
        return m_source->Edit();
    } catch (...) {
        ReportDataError(std::current_exception());
        return false;
    }
}

// Hands typed text to the field through the given function and returns true only if the write went
// through. Nothing pending and a refused edit both return false; the refused edit also throws the
// typed text away by reloading.
bool TDBControl::writePending(bool &dirty, const std::function<void(TField *)> &write)
{
    if (!dirty)
        return false;
    TField *f = Field();
    // Cleared before the reload below and before the write, because the loaders of the text
    // controls return at once while the flag is set.
    dirty = false;
    if (!f || !beginWrite()) {
        refresh();
        return false;
    }
    try {
        write(f);
    } catch (...) {
        // The field rejected the value: marking the text as pending again protects it from
        // reloads, so the user can correct it.
        dirty = true;
        ReportDataError(std::current_exception());
        return false;
    }
    return true;
}

// ---- TDBEdit ---------------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget *parent) : TDBControl(parent), m_edit(new QLineEdit(this))
{
    tightLayout(this)->addWidget(m_edit);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    // textEdited comes from the user's typing only, not from setText, so loading a value does not
    // mark the edit as changed. A new keystroke also lifts the block on a text refused before.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        m_hasRefused = false;
        startTyping();
    });
    // Also covers the Return key, which ends editing without a loss of focus.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { UpdateData(); });
}

TDBEdit::~TDBEdit()
{
    // The editor loses the focus while it is destroyed: nothing is written any more.
    m_edit->removeEventFilter(this);
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TDBEdit::Text() const
{
    return m_edit->text();
}

// Enters edit state at the first keystroke; later ones find the flag set and return at once. When
// editing is refused, the flag has to fall before the reload, or the reload would keep the typed
// character.
bool TDBEdit::startTyping()
{
    if (m_dirty)
        return true;
    // Marked first: entering edit state reloads the controls, and this one keeps its text.
    m_dirty = true;
    if (beginWrite())
        return true;
    m_dirty = false;
    refresh();
    return false;
}

// Only places the text and marks it as pending. The field receives it at the next UpdateData.
void TDBEdit::SetText(const QString &text)
{
    if (!startTyping())
        return;
    m_edit->setText(text);
}

bool TDBEdit::UpdateData()
{
    // Leaving the edit calls this twice, from the focus event and from editingFinished. A text
    // that was already refused is not sent again, so its error is reported once.
    if (m_dirty && m_hasRefused && m_refused == m_edit->text())
        return false;
    const bool written = writePending(m_dirty, [this](TField *f) { f->SetText(valueText()); });
    // After writePending the flag is still set only if the field threw, so it tells a refusal from
    // a finished write.
    m_hasRefused = m_dirty;
    m_refused = m_dirty ? m_edit->text() : QString();
    return written;
}

// A mask set on the control goes before the one defined on the field.
QString TDBEdit::ActiveEditMask() const
{
    if (!EditMask.isEmpty())
        return EditMask;
    TField *f = Field();
    return f ? f->EditMask() : QString();
}

void TDBEdit::applyMask()
{
    const QString mask = ActiveEditMask();
    if (mask == m_appliedMask)
        return;
    // The mask is remembered in its own notation, not in Qt's, because valueText parses it again
    // to find the literals.
    m_appliedMask = mask;
    m_edit->setInputMask(TEditMask(mask).inputMask);
}

QString TDBEdit::valueText() const
{
    if (m_appliedMask.isEmpty())
        return m_edit->text();
    // displayText keeps literals and blanks in their places, whereas text() leaves the blanks out.
    // storedText needs one character per mask position.
    return TEditMask(m_appliedMask).storedText(m_edit->displayText());
}

void TDBEdit::LoadFromField()
{
    // Typed text that is not written yet outlives any reload, including the one set off by
    // entering edit state.
    if (m_dirty)
        return;
    TField *f = Field();
    if (MaxLength > 0)
        m_edit->setMaxLength(MaxLength);
    applyMask();
    // A masked edit shows the value as typed over the mask (the edit text, not the
    // display format).
    const bool editText = m_edit->hasFocus() || !m_appliedMask.isEmpty();
    m_edit->setText(!f ? QString() : (editText ? f->Text() : f->DisplayText()));
}

// ---- TEditMask -------------------------------------------------------------------------

TEditMask::TEditMask(const QString &mask)
{
    if (mask.isEmpty())
        return;
    // "mask;save literals;blank": the last two parts are optional. A ';' inside the mask
    // itself is written "\;".
    QString body = mask;
    // Takes the optional parts off from the right. For "00/00;0;_" the first pass removes "_" and
    // the second "0"; since each is put in front, tail becomes "0", "_" and body is "00/00".
    QStringList tail;
    for (int part = 0; part < 2; ++part) {
        const qsizetype sep = body.lastIndexOf(QLatin1Char(';'));
        if (sep < 0 || (sep > 0 && body.at(sep - 1) == QLatin1Char('\\')))
            break;
        const QString rest = body.mid(sep + 1);
        // Only "0"/"1" (save literals) or one character (blank) end the mask.
        if (rest.size() > 1)
            break;
        tail.prepend(rest);
        body = body.left(sep);
    }
    // Only "0" turns the saving of literals off.
    if (!tail.isEmpty())
        saveLiterals = tail.value(0) != QLatin1String("0");
    if (tail.size() > 1 && !tail.value(1).isEmpty())
        blank = tail.value(1).at(0);

    // Characters the line edit's mask treats as special: escaped when meant literally.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\;");
    QString out;
    // Translates the mask one character at a time into Qt's input mask, and notes in literal, for
    // each position shown, whether it is fixed. "00/00" with the blank "_" gives "99/99;_" and
    // false, false, true, false, false. Case marks take no position and add no entry, which keeps
    // the list in step with the displayed text.
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        auto addLiteral = [&](QChar l) {
            if (qtSpecial.contains(l))
                out += QLatin1Char('\\');
            out += l;
            literal << true;
        };
        auto addInput = [&](char q) {
            out += QLatin1Char(q);
            literal << false;
        };
        switch (c.unicode()) {
        case '0':
            // The two notations swap these digits: here 0 is the required one, in Qt it is 9.
            addInput('9');
            break; // digit required
        case '9':
            addInput('0');
            break; // digit optional
        case '#':
            addInput('#');
            break; // digit or sign, optional
        case 'L':
            addInput('A');
            break; // letter required
        case 'l':
            addInput('a');
            break; // letter optional
        case 'A':
            addInput('N');
            break; // letter or digit required
        case 'a':
            addInput('n');
            break; // letter or digit optional
        case 'C':
            addInput('X');
            break; // any character required
        case 'c':
            addInput('x');
            break; // any character optional
        case '!':  // leading blanks: nothing to do in this edit
            break;
        case '>':
            if (i + 1 < body.size() && body.at(i + 1) == QLatin1Char('<')) {
                out += QLatin1Char('!'); // case as typed
                ++i;
            } else {
                out += QLatin1Char('>');
            }
            break;
        case '<':
            out += QLatin1Char('<');
            break;
        case '_':
            // An underscore in the mask body stands for a fixed space.
            addLiteral(QLatin1Char(' '));
            break;
        case '\\':
            // The character after a backslash is taken literally, and both are used up in this
            // step.
            if (i + 1 < body.size())
                addLiteral(body.at(++i));
            break;
        default:
            addLiteral(c);
            break;
        }
    }
    if (literal.isEmpty())
        return; // no mask at all
    // Qt reads the character after the semicolon as the one shown in unfilled positions.
    inputMask = out + QLatin1Char(';') + blank;
}

// Turns the displayed text back into the value for the field. With literals not saved, "15/03"
// under "00/00" becomes "1503"; with literals saved it stays "15/03". Without a mask the text
// passes unchanged.
QString TEditMask::storedText(const QString &displayText) const
{
    if (inputMask.isEmpty())
        return displayText;
    QString out;
    bool typed = false;
    for (qsizetype i = 0; i < displayText.size() && i < literal.size(); ++i) {
        const QChar c = displayText.at(i);
        if (literal.at(i)) {
            if (saveLiterals)
                out += c;
        } else if (c != blank) {
            // Positions that still show the blank are left out, and only a filled input position
            // counts as typed.
            out += c;
            typed = true;
        }
    }
    // With nothing typed the result is empty, even if literals are saved; otherwise an untouched
    // "__/__" would be stored as "/".
    return typed ? out.trimmed() : QString();
}

// Without a field the edit itself stays open, but startTyping refuses the first keystroke and
// reloads.
void TDBEdit::applyReadOnly()
{
    TField *f = Field();
    m_edit->setReadOnly(ReadOnly() || (f && f->ReadOnly()));
}

bool TDBEdit::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_edit) {
        // On entry the reload changes the display format into the editable text; the flag test
        // spares text that is still pending.
        if (e->type() == QEvent::FocusIn && !m_dirty)
            refresh();
        else if (e->type() == QEvent::FocusOut) {
            // Write first, reload second: the reload then shows the stored value in its display
            // format.
            UpdateData();
            if (!m_dirty) {
                refresh();
            } else if (m_hasRefused) {
                // the field refused the text: the edit keeps it, and the keyboard, for
                // correction (another window taking the focus for a while is no leaving)
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    m_edit->setFocus(Qt::OtherFocusReason);
            }
        } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape && m_dirty) {
            // Escape drops the typed text. The flag has to fall first, or the reload would leave
            // the text in place.
            m_dirty = false;
            refresh();
        }
    }
    return TDBControl::eventFilter(o, e);
}

// ---- TDBMemo ---------------------------------------------------------------------------

TDBMemo::TDBMemo(QWidget *parent) : TDBControl(parent), m_edit(new QPlainTextEdit(this))
{
    tightLayout(this)->addWidget(m_edit);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    // Unlike textEdited, textChanged also fires when the program sets the text, so m_loading has
    // to be tested here. Only the first change of a series enters edit state.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading || m_dirty)
            return;
        m_dirty = true;
        if (!beginWrite()) {
            m_dirty = false;
            refresh();
        }
    });
}

TDBMemo::~TDBMemo()
{
    // The same order as for the line edit: no focus or text event may start a write during
    // destruction.
    m_edit->removeEventFilter(this);
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TDBMemo::Text() const
{
    return m_edit->toPlainText();
}

void TDBMemo::SetText(const QString &text)
{
    // setPlainText raises textChanged, so a text set by the program enters edit state and is
    // marked as pending just as typing is.
    m_edit->setPlainText(text);
}

bool TDBMemo::UpdateData()
{
    // The memo's whole text replaces the field's value. If the field throws, the text stays
    // pending in the memo.
    return writePending(m_dirty, [this](TField *f) { f->SetAsString(m_edit->toPlainText()); });
}

void TDBMemo::LoadFromField()
{
    if (m_dirty)
        return;
    TField *f = Field();
    m_edit->setPlainText(f ? f->AsString() : QString());
}

void TDBMemo::applyReadOnly()
{
    TField *f = Field();
    m_edit->setReadOnly(ReadOnly() || (f && f->ReadOnly()));
}

bool TDBMemo::eventFilter(QObject *o, QEvent *e)
{
    // The memo has no signal for finished editing, so leaving it is the moment to write.
    if (o == m_edit && e->type() == QEvent::FocusOut)
        UpdateData();
    return TDBControl::eventFilter(o, e);
}

// ---- TDBText ---------------------------------------------------------------------------

TDBText::TDBText(QWidget *parent) : TDBControl(parent), m_label(new QLabel(this))
{
    tightLayout(this)->addWidget(m_label);
}

QString TDBText::Caption() const
{
    return m_label->text();
}

// Shows the value in its display format and goes blank when there is no field, for example on a
// closed dataset.
void TDBText::LoadFromField()
{
    TField *f = Field();
    m_label->setText(f ? f->DisplayText() : QString());
}

// ---- TDBCheckBox -----------------------------------------------------------------------

TDBCheckBox::TDBCheckBox(QWidget *parent) : TDBControl(parent), m_box(new QCheckBox(this))
{
    tightLayout(this)->addWidget(m_box);
    setFocusProxy(m_box);
    // clicked comes from the user only; setChecked during a load does not raise it.
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_loading)
            return;
        SetChecked(checked);
    });
}

bool TDBCheckBox::Checked() const
{
    return m_box->isChecked();
}

void TDBCheckBox::SetCaption(const QString &text)
{
    m_box->setText(text);
}

void TDBCheckBox::SetChecked(bool value)
{
    TField *f = Field();
    if (!f || !beginWrite()) {
        // Qt has already toggled the box when this runs, so a refused edit needs the reload to
        // turn it back.
        refresh();
        return;
    }
    try {
        const QVariant stored = value ? ValueChecked : ValueUnchecked;
        // A value configured for this state is stored as it is; without one the field receives a
        // plain boolean.
        if (stored.isValid())
            f->SetValue(stored);
        else
            f->SetAsBoolean(value);
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    // Runs after an error too, so the box shows what the field holds and not what was clicked.
    refresh();
}

void TDBCheckBox::LoadFromField()
{
    TField *f = Field();
    bool checked = false;
    if (f && !f->IsNull()) {
        // With a configured value, anything that differs from it shows as unticked, even if it is
        // not the value configured for unticked.
        if (ValueChecked.isValid())
            checked = sameValue(f, f->Value(), ValueChecked);
        else {
            try {
                checked = f->AsBoolean();
            } catch (...) {
                // Content that cannot be read as a boolean shows as unticked, without an error
                // message during a mere load.
                checked = false;
            }
        }
    }
    m_box->setChecked(checked);
}

void TDBCheckBox::applyReadOnly()
{
    TField *f = Field();
    // A check box has no read-only mode, so it is disabled instead.
    m_box->setEnabled(isEnabled() && !(ReadOnly() || (f && f->ReadOnly())));
}

// ---- TDBRadioGroup ---------------------------------------------------------------------

TDBRadioGroup::TDBRadioGroup(QWidget *parent)
    : TDBControl(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_loading)
            SetItemIndex(id);
    });
}

// Replaces all the buttons. Each button's id is its item's index, and placement, selection and
// stored value all rely on that.
void TDBRadioGroup::SetItems(const QStringList &items)
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i)
        m_group->addButton(new QRadioButton(items.at(i), this), i);
    placeButtons();
    refresh();
}

void TDBRadioGroup::SetColumns(int columns)
{
    // At least one column, since placeButtons divides by this number.
    m_columns = qMax(1, columns);
    placeButtons();
}

void TDBRadioGroup::placeButtons()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    for (QAbstractButton *b : buttons)
        m_layout->removeWidget(b);
    for (QAbstractButton *b : buttons) {
        const int id = m_group->id(b);
        // Fills the grid row by row: with 3 columns, id 4 lands in row 1, column 1, both counted
        // from 0.
        m_layout->addWidget(b, id / m_columns, id % m_columns);
    }
}

// Values may be shorter than the item list; an item without an entry there stores its own caption.
// The index must not be negative, which the callers see to.
QString TDBRadioGroup::valueOf(int index) const
{
    return index < Values.size() ? Values.at(index) : m_items.value(index);
}

int TDBRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TDBRadioGroup::SetItemIndex(int index)
{
    TField *f = Field();
    // A bad index, a missing field and a refused edit all restore the button that matches the
    // field.
    if (index < 0 || index >= m_items.size() || !f || !beginWrite()) {
        refresh();
        return;
    }
    try {
        f->SetValue(valueOf(index));
    } catch (...) {
        ReportDataError(std::current_exception());
        refresh();
        return;
    }
    // The reload comes before Click, so a handler of that signal already finds the new selection.
    // Click is not raised when the write failed.
    refresh();
    emit Click();
}

void TDBRadioGroup::LoadFromField()
{
    TField *f = Field();
    int found = -1;
    if (f && !f->IsNull()) {
        // The first matching item wins if two items store the same value.
        for (int i = 0; i < m_items.size() && found < 0; ++i)
            if (sameValue(f, f->Value(), valueOf(i)))
                found = i;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted to
    // show a null or unlisted value with no button checked.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(m_group->id(b) == found);
    m_group->setExclusive(true);
}

void TDBRadioGroup::applyReadOnly()
{
    TField *f = Field();
    const bool ro = ReadOnly() || (f && f->ReadOnly());
    for (QAbstractButton *b : m_group->buttons())
        b->setEnabled(!ro);
}

// ---- TDBLookupComboBox -----------------------------------------------------------------

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : TDBControl(parent), m_combo(new QComboBox(this))
{
    tightLayout(this)->addWidget(m_combo);
    setFocusProxy(m_combo);
    // activated is raised by the user's choice, also when the same entry is picked again. The
    // position in the list gives the key to store.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (!m_loading && index >= 0 && index < m_keys.size())
            SetKeyValue(m_keys.at(index));
    });
}

void TDBLookupComboBox::SetListSource(TDataSource *source)
{
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source) {
        // Any change to the list's records rebuilds the whole list, so keys and entries cannot
        // drift apart.
        connect(source, &TDataSource::recordsReset, this, [this] { ReloadList(); });
        connect(source, &TDataSource::recordChanged, this, [this] { ReloadList(); });
        connect(source, &TDataSource::recordRemoved, this, [this] { ReloadList(); });
        connect(source, &TDataSource::recordInserted, this, [this] { ReloadList(); });
        connect(source, &TDataSource::dataSetChanged, this, [this] { ReloadList(); });
    }
    ReloadList();
}

void TDBLookupComboBox::ReloadList()
{
    // Clearing and filling the combo moves its current index, which must not count as a choice.
    m_loading = true;
    m_combo->clear();
    m_keys.clear();
    TDataSet *ds = m_listSource ? m_listSource->DataSet() : nullptr;
    TField *key = ds && ds->Active() ? ds->FindField(KeyField) : nullptr;
    // Without a display field the key itself is shown.
    TField *list = ds && ds->Active() ? ds->FindField(ListField.isEmpty() ? KeyField : ListField) : nullptr;
    if (key && list) {
        for (int row = 0; row < ds->RowCount(); ++row) {
            // Keys and entries are added in pairs, so the index of an entry is also the index of
            // its key.
            m_keys << ds->RowValue(row, key->Index());
            m_combo->addItem(list->FormatValue(ds->RowValue(row, list->Index())));
        }
    }
    m_loading = false;
    // The field's key may now sit at another index, or be gone, so the selection is looked up
    // again.
    refresh();
}

// Gives the key of the selected entry, or an invalid value when nothing is selected.
QVariant TDBLookupComboBox::KeyValue() const
{
    const int i = m_combo->currentIndex();
    return i >= 0 && i < m_keys.size() ? m_keys.at(i) : QVariant();
}

QString TDBLookupComboBox::Text() const
{
    return m_combo->currentText();
}

void TDBLookupComboBox::SetKeyValue(const QVariant &key)
{
    TField *f = Field();
    if (!f || !beginWrite()) {
        refresh();
        return;
    }
    try {
        f->SetValue(key);
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    refresh();
}

// A key that is not in the list shows as no selection; the field keeps its value.
void TDBLookupComboBox::LoadFromField()
{
    TField *f = Field();
    int found = -1;
    if (f && !f->IsNull())
        for (int i = 0; i < m_keys.size() && found < 0; ++i)
            if (sameValue(f, f->Value(), m_keys.at(i)))
                found = i;
    // The former flag is put back instead of false, because refresh calls this with loading
    // already on and still relies on it.
    const bool was = m_loading;
    m_loading = true;
    m_combo->setCurrentIndex(found);
    m_loading = was;
}

void TDBLookupComboBox::applyReadOnly()
{
    TField *f = Field();
    m_combo->setEnabled(!(ReadOnly() || (f && f->ReadOnly())));
}

// ---- TDBDateEdit -----------------------------------------------------------------------

// ---- TDateEdit -------------------------------------------------------------------------

TDateEdit::TDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // Has to follow setCalendarPopup: without the popup there is no calendar widget to give a
    // locale.
    followLanguage();
}

// The minimum date means "no date" only if a special text is set for it; otherwise it is an
// ordinary date.
bool TDateEdit::ShowsNoDate() const
{
    return !specialValueText().isEmpty() && date() == minimumDate();
}

void TDateEdit::focusInEvent(QFocusEvent *e)
{
    QDateEdit::focusInEvent(e);
    // Reached by the keyboard, typing starts at the day; a click keeps the clicked part.
    if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason)
        setSelectedSection(QDateTimeEdit::DaySection);
}

namespace {
// The date in a typed text: "15032026", "15/03/2026", "5/3/2026"; invalid until the
// year has its four digits.
QDate typedDate(const QString &typed)
{
    // Text with slashes is split at them, so one-digit days and months are possible. Without
    // slashes the cuts fall after the second and fourth digit: "15032026" gives 15, 03 and 2026.
    QStringList parts;
    if (typed.contains(QLatin1Char('/')))
        parts = typed.split(QLatin1Char('/'));
    else
        parts = {typed.left(2), typed.mid(2, 2), typed.mid(4)};
    if (parts.size() != 3 || parts.at(2).size() != 4 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return {};
    // Impossible dates such as 31/02/2026 come out invalid, and the caller then treats them as
    // unfinished.
    return QDate(parts.at(2).toInt(), parts.at(1).toInt(), parts.at(0).toInt());
}

// What the box shows while a date is being typed: the parts so far, with their slashes.
QString typedText(const QString &typed)
{
    // Typed slashes are shown as they are. Otherwise they are put in as soon as a part is full:
    // "15" shows as "15/", "1503" as "15/03/" and "150320" as "15/03/20".
    if (typed.contains(QLatin1Char('/')))
        return typed;
    QString t = typed.left(2);
    if (typed.size() >= 2)
        t += QLatin1Char('/') + typed.mid(2, 2);
    if (typed.size() >= 4)
        t += QLatin1Char('/') + typed.mid(4);
    return t;
}
} // namespace

// Collects the keys of a whole date in m_typed and shows them in the box, while the control's own
// date stays unchanged until they form a valid one. Typing 15032026 therefore sets the date at the
// eighth digit. Keys typed while the cursor is inside an existing date go to Qt's section editing.
void TDateEdit::keyPressEvent(QKeyEvent *e)
{
    const QString text = e->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit();
    const bool slash = text == QLatin1String("/");
    if ((digit || slash) && !isReadOnly()) {
        QLineEdit *line = lineEdit();
        // With a selection, typing replaces it, so its start counts as the position.
        const int pos = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        // Typing from the start of the box (or into an empty box) types a whole date.
        if (!m_typing && digit && (pos == 0 || ShowsNoDate())) {
            m_typing = true;
            m_typed.clear();
        }
        if (m_typing) {
            const QStringList parts = m_typed.split(QLatin1Char('/'));
            const bool withSlashes = m_typed.contains(QLatin1Char('/'));
            // With slashes, day and month take up to two digits and the year four; without them
            // there are at most eight digits. A slash needs a digit before it. A key that does not
            // fit leaves m_typed as it was.
            bool takes;
            if (slash)
                takes = !m_typed.isEmpty() && !m_typed.endsWith(QLatin1Char('/'))
                    && (withSlashes ? parts.size() < 3 : m_typed.size() <= 2);
            else if (withSlashes)
                takes = parts.last().size() < (parts.size() == 3 ? 4 : 2);
            else
                takes = m_typed.size() < 8;
            if (takes) {
                // "1503" then "/": the slash follows the month, as in 15/03/.
                if (slash && !withSlashes && m_typed.size() > 2)
                    m_typed = m_typed.left(2) + QLatin1Char('/') + m_typed.mid(2);
                m_typed += text;
            }
            const QDate d = typedDate(m_typed);
            // A date outside the limits does not end the typing, so the box goes on showing the
            // typed parts.
            if (d.isValid() && d >= minimumDate() && d <= maximumDate()) {
                // Typing ends before setDate, because setDate can raise dateChanged and its
                // handlers should find a finished date.
                m_typing = false;
                setDate(d);
                // Puts the formatted date in place of the typed parts, also when it equals the
                // date held before.
                line->setText(textFromDateTime(dateTime()));
            } else {
                line->setText(typedText(m_typed));
                line->setCursorPosition(line->text().size());
            }
            e->accept();
            return;
        }
    } else if (m_typing) {
        // Any other key, such as an arrow or Backspace, gives up the typed parts first, so Qt
        // handles it on a complete date.
        stopTyping();
    }
    QDateEdit::keyPressEvent(e);
}

void TDateEdit::focusOutEvent(QFocusEvent *e)
{
    // Runs before the base class, which should find a whole date in the box and not a half-typed
    // one.
    stopTyping();
    QDateEdit::focusOutEvent(e);
}

void TDateEdit::stopTyping()
{
    if (!m_typing)
        return;
    // An unfinished date is dropped: the box shows its date again.
    m_typing = false;
    m_typed.clear();
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void TDateEdit::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        followLanguage();
    QDateEdit::changeEvent(e);
}

void TDateEdit::showEvent(QShowEvent *e)
{
    // Reads the language again at each show, so the calendar follows a setting changed since
    // construction even without a LanguageChange event.
    followLanguage();
    QDateEdit::showEvent(e);
}

void TDateEdit::followLanguage()
{
    // The application's property names the locale; without one the calendar uses Brazilian
    // Portuguese.
    const QString name = qApp ? qApp->property(UiLocaleProperty).toString() : QString();
    const QLocale locale(name.isEmpty() ? QStringLiteral("pt_BR") : name);
    // Only the calendar: the box itself keeps the fixed format dd/MM/yyyy.
    if (QCalendarWidget *calendar = calendarWidget())
        if (calendar->locale() != locale)
            calendar->setLocale(locale);
}

// ---- TDBDateEdit -----------------------------------------------------------------------

TDBDateEdit::TDBDateEdit(QWidget *parent) : TDBControl(parent), m_edit(new TDateEdit(this))
{
    tightLayout(this)->addWidget(m_edit);
    setFocusProxy(m_edit);
    // The minimum date stands for "no date".
    m_edit->setMinimumDate(QDate(1752, 9, 14));
    // The special text must not be empty, or Qt would show the minimum date itself; a single space
    // makes the box look blank.
    m_edit->setSpecialValueText(QStringLiteral(" "));
    connect(m_edit, &QDateEdit::dateChanged, this, [this](QDate d) {
        // Loading a record changes the date too, and that must not be written back.
        if (m_loading)
            return;
        // The minimum date is turned into an invalid value, which SetDate stores as null.
        SetDate(d == m_edit->minimumDate() ? QDateTime() : d.startOfDay());
    });
}

QDateTime TDBDateEdit::Date() const
{
    return m_null ? QDateTime() : m_edit->date().startOfDay();
}

void TDBDateEdit::SetDate(const QDateTime &value)
{
    TField *f = Field();
    if (!f || !beginWrite()) {
        refresh();
        return;
    }
    try {
        if (!value.isValid()) {
            f->Clear();
        } else {
            // Keep the time of day the field had; the control edits the date only.
            QDateTime v(value.date(), QTime(0, 0));
            // If the field holds 10/03/2026 14:30 and the user picks the 15th, 15/03/2026 14:30 is
            // stored. Fields of other types, and null ones, get midnight.
            if (!f->IsNull() && f->DataType() == ftDateTime)
                v.setTime(f->AsDateTime().time());
            f->SetAsDateTime(v);
        }
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    refresh();
}

void TDBDateEdit::LoadFromField()
{
    TField *f = Field();
    QDateTime v;
    if (f && !f->IsNull()) {
        try {
            v = f->AsDateTime();
        } catch (...) {
            // A value that cannot be read as a date shows as no date, without an error message.
            v = QDateTime();
        }
    }
    // Kept apart from the box, so that Date() can tell null without comparing against the minimum
    // date.
    m_null = !v.isValid();
    m_edit->setDate(m_null ? m_edit->minimumDate() : v.date());
}

void TDBDateEdit::applyReadOnly()
{
    TField *f = Field();
    m_edit->setReadOnly(ReadOnly() || (f && f->ReadOnly()));
}

// ---- TDBComboBox -----------------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget *parent) : TDBControl(parent), m_combo(new QComboBox(this))
{
    tightLayout(this)->addWidget(m_combo);
    setFocusProxy(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (!m_loading)
            SetItemIndex(index);
    });
}

void TDBComboBox::SetItems(const QStringList &items)
{
    const bool was = m_loading;
    // Filling the combo selects an entry by itself; the flag marks this as loading, and the final
    // refresh selects the field's entry.
    m_loading = true;
    m_items = items;
    m_combo->clear();
    m_combo->addItems(items);
    m_loading = was;
    refresh();
}

int TDBComboBox::ItemIndex() const
{
    return m_combo->currentIndex();
}

QString TDBComboBox::Text() const
{
    return m_combo->currentText();
}

void TDBComboBox::SetItemIndex(int index)
{
    TField *f = Field();
    if (index < 0 || index >= m_items.size() || !f || !beginWrite()) {
        refresh();
        return;
    }
    try {
        // The entry's text itself is stored, not its position, so reordering the items leaves
        // stored values valid.
        f->SetAsString(m_items.at(index));
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    refresh();
}

void TDBComboBox::LoadFromField()
{
    TField *f = Field();
    // The match is exact, including upper and lower case. A null or a text not in the list leaves
    // the combo without a selection, and the field unchanged.
    const int found = f && !f->IsNull() ? int(m_items.indexOf(f->AsString())) : -1;
    const bool was = m_loading;
    m_loading = true;
    m_combo->setCurrentIndex(found);
    m_loading = was;
}

void TDBComboBox::applyReadOnly()
{
    TField *f = Field();
    // The combo is not editable by typing but has no read-only mode either, so it is disabled.
    m_combo->setEnabled(!(ReadOnly() || (f && f->ReadOnly())));
}

} // namespace korva
