/*
 * Binds Qt editors to a field of a data source's current record and moves values both ways. Source
 * signals lead to refresh, which raises m_loading while LoadFromField copies the field into the
 * widget, then applies the read-only state. Input goes the other way: beginWrite asks the source
 * for edit state, the field is set, and exceptions end in ReportDataError. The text edit and the
 * memo hold typed text behind m_dirty until UpdateData writes it, and reloads leave dirty text
 * alone. The choice controls write at once and then refresh, so they show what the field really
 * holds.
 */
#include "DBControls.h"

#include "DbExceptions.h"
#include "DbFormat.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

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
    // A null on either side matches nothing, so a null field selects no choice.
    if (value.isNull() || !choice.isValid() || choice.isNull())
        return false;
    // Choices may be given as text even for numeric fields: the text "2" is parsed first and then
    // equals a stored 2.0. Text that does not parse matches nothing.
    if (f->DataType() == ftFloat || f->DataType() == ftInteger) {
        bool ok = false;
        double c = 0;
        if (choice.metaType().id() == QMetaType::QString)
            ok = TryStrToFloat(choice.toString(), c);
        else
            c = choice.toDouble(&ok);
        return ok && value.toDouble() == c;
    }
    if (f->DataType() == ftBoolean) {
        // Only these four spellings, in either case, count as true. Any other text counts as
        // false, so the choice "N" matches a stored false.
        const QString s = choice.toString().toLower();
        const bool c = s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("t")
            || s == QLatin1String("s");
        return value.toBool() == c;
    }
    return value.toString().compare(choice.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- TDBControl ------------------------------------------------------------------------

TDBControl::TDBControl(QWidget *parent) : QWidget(parent) {}

void TDBControl::SetDataSource(TDataSource *source)
{
    if (m_source == source)
        return;
    // Drops all connections from the old source to this control; otherwise its signals would go on
    // refreshing a control that now shows another source.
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

// Looks the field up again on each call instead of keeping a pointer, so closing the dataset or
// changing its fields leaves nothing stale here. m_source is a QPointer and turns null when the
// source is destroyed, which also ends in a null result.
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
        // A null field means that the whole record may have changed; otherwise only a change of
        // the bound field, compared without case, reloads the control.
        if (!f || f->FieldName().compare(m_dataField, Qt::CaseInsensitive) == 0)
            refresh();
    });
    connect(m_source, &TDataSource::recordsReset, this, [this] { refresh(); });
    connect(m_source, &TDataSource::stateChanged, this, [this] { applyReadOnly(); });
    // Lets the source ask for typed text that is still held back in the control.
    connect(m_source, &TDataSource::updateData, this, [this] { UpdateData(); });
    connect(m_source, &TDataSource::dataSetChanged, this, [this] { refresh(); });
    connect(m_source, &TDataSource::fieldsChanged, this, [this] { refresh(); });
}

void TDBControl::refresh()
{
    // Setting a widget's value can emit the same signal as user input. The flag lets the handlers
    // tell the two apart; without it, showing a value would write it back and put the record into
    // edit state.
    m_loading = true;
    LoadFromField();
    m_loading = false;
    applyReadOnly();
}

bool TDBControl::beginWrite()
{
    TField *f = Field();
    if (m_readOnly || !f || f->ReadOnly() || !m_source)
        return false;
    // Exceptions are reported here and turned into false, because callers run inside Qt signal
    // handlers and event filters, which exceptions must not leave.
    try {
        return m_source->Edit();
    } catch (...) {
        ReportDataError(std::current_exception());
        return false;
    }
}

bool TDBControl::writePending(bool &dirty, const std::function<void(TField *)> &write)
{
    if (!dirty)
        return false;
    TField *f = Field();
    // Cleared before the write, so that a reload caused by setting the field can show the stored
    // value. The catch below sets it again, which keeps refused text pending.
    dirty = false;
    // The record can no longer take the text, so it is dropped and the field's value is shown
    // again.
    if (!f || !beginWrite()) {
        refresh();
        return false;
    }
    try {
        write(f);
    } catch (...) {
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
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        // A keystroke makes the text worth another try, so the memory of the refused one is
        // dropped.
        m_hasRefused = false;
        startTyping();
    });
    // QLineEdit emits this on Enter and on focus loss, so together with the event filter
    // UpdateData can run twice for one text. The second run finds m_dirty false, or text already
    // known as refused.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { UpdateData(); });
}

TDBEdit::~TDBEdit()
{
    // The editor loses the focus while it is destroyed: nothing is written any more.
    m_edit->removeEventFilter(this);
    // The base class deletes the editor after this destructor, when the TDBEdit part no longer
    // exists, so a late signal must not reach the lambdas that use it.
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TDBEdit::Text() const
{
    return m_edit->text();
}

// Enters edit state on the first change only; later keystrokes find m_dirty set and return at
// once. If the record cannot be edited, refresh puts the field's text back over what was typed.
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

void TDBEdit::SetText(const QString &text)
{
    if (!startTyping())
        return;
    m_edit->setText(text);
}

bool TDBEdit::UpdateData()
{
    // Text that was refused and not changed since is not tried again, so one mistake is reported
    // once. If "abc" is refused on Enter, leaving the control afterwards finds the same "abc" and
    // returns without a second message.
    if (m_dirty && m_hasRefused && m_refused == m_edit->text())
        return false;
    const bool written = writePending(m_dirty, [this](TField *f) { f->SetText(m_edit->text()); });
    // After writePending, m_dirty is still true only if the field threw, so it doubles as the sign
    // of a refusal.
    m_hasRefused = m_dirty;
    m_refused = m_dirty ? m_edit->text() : QString();
    return written;
}

void TDBEdit::LoadFromField()
{
    if (m_dirty)
        return;
    TField *f = Field();
    // Set before the text, because QLineEdit cuts text that is longer than its limit. With
    // MaxLength 5, a field text "ABCDEFG" shows as "ABCDE"; 0 leaves the editor's own limit.
    if (MaxLength > 0)
        m_edit->setMaxLength(MaxLength);
    // The focused editor gets the field's editing text and an unfocused one the formatted text,
    // which is why gaining and losing the focus both refresh.
    m_edit->setText(!f ? QString() : (m_edit->hasFocus() ? f->Text() : f->DisplayText()));
}

void TDBEdit::applyReadOnly()
{
    TField *f = Field();
    // Without a field only the control's own flag counts, so an unbound edit accepts keys;
    // startTyping then fails and clears them again.
    m_edit->setReadOnly(ReadOnly() || (f && f->ReadOnly()));
}

bool TDBEdit::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_edit) {
        if (e->type() == QEvent::FocusIn && !m_dirty)
            refresh();
        else if (e->type() == QEvent::FocusOut) {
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
            m_dirty = false;
            refresh();
        }
    }
    // Events are watched, not consumed: the line edit still receives them, Esc included.
    return TDBControl::eventFilter(o, e);
}

// ---- TDBMemo ---------------------------------------------------------------------------

TDBMemo::TDBMemo(QWidget *parent) : TDBControl(parent), m_edit(new QPlainTextEdit(this))
{
    tightLayout(this)->addWidget(m_edit);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike textEdited, textChanged also fires for text set by code, so loads have to be
        // filtered out through m_loading. SetText relies on this signal to mark the memo dirty and
        // enter edit state.
        if (m_loading || m_dirty)
            return;
        // Set before beginWrite for the same reason as in TDBEdit: a reload during the change to
        // edit state must not overwrite the new text.
        m_dirty = true;
        if (!beginWrite()) {
            m_dirty = false;
            refresh();
        }
    });
}

TDBMemo::~TDBMemo()
{
    // The editor outlives this part of the object for a moment, and a focus loss then would call
    // UpdateData on members that are gone.
    m_edit->removeEventFilter(this);
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TDBMemo::Text() const
{
    return m_edit->toPlainText();
}

void TDBMemo::SetText(const QString &text)
{
    m_edit->setPlainText(text);
}

bool TDBMemo::UpdateData()
{
    // No refused text is remembered here, so text the field rejects stays pending and is tried
    // again at the next focus loss or source request.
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
    // clicked is emitted for user action and not by setChecked, so loading the field does not come
    // back here.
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
        refresh();
        return;
    }
    try {
        // Each state picks its own stored value. With ValueChecked "S" and ValueUnchecked "N",
        // checking stores "S" and unchecking "N"; a state whose value is not set is stored as a
        // Boolean.
        const QVariant stored = value ? ValueChecked : ValueUnchecked;
        if (stored.isValid())
            f->SetValue(stored);
        else
            f->SetAsBoolean(value);
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    // The click has already changed the box; reloading takes that back if the field refused the
    // value.
    refresh();
}

void TDBCheckBox::LoadFromField()
{
    TField *f = Field();
    bool checked = false;
    if (f && !f->IsNull()) {
        if (ValueChecked.isValid())
            checked = sameValue(f, f->Value(), ValueChecked);
        else {
            // A value that cannot be read as a Boolean shows as unchecked, without a message,
            // since this runs on each reload.
            try {
                checked = f->AsBoolean();
            } catch (...) {
                checked = false;
            }
        }
    }
    m_box->setChecked(checked);
}

void TDBCheckBox::applyReadOnly()
{
    TField *f = Field();
    // QCheckBox has no read-only mode, so it is disabled instead.
    m_box->setEnabled(isEnabled() && !(ReadOnly() || (f && f->ReadOnly())));
}

// ---- TDBRadioGroup ---------------------------------------------------------------------

TDBRadioGroup::TDBRadioGroup(QWidget *parent)
    : TDBControl(parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_loading)
            SetItemIndex(id);
    });
}

void TDBRadioGroup::SetItems(const QStringList &items)
{
    // buttons() returns a copy of the list, so buttons can be removed and deleted during the loop.
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        m_layout->addWidget(b);
        // The button id is its index in m_items; SetItemIndex, ItemIndex and LoadFromField all
        // depend on that.
        m_group->addButton(b, i);
    }
    refresh();
}

// Values may be shorter than the items: with items "Yes", "No" and Values "S", index 0 gives "S"
// and index 1 its caption "No". The index must not be negative.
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
    // beginWrite comes last, so a bad index or a missing field does not put the record into edit
    // state.
    if (index < 0 || index >= m_items.size() || !f || !beginWrite()) {
        refresh();
        return;
    }
    try {
        f->SetValue(valueOf(index));
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    refresh();
}

void TDBRadioGroup::LoadFromField()
{
    TField *f = Field();
    int found = -1;
    if (f && !f->IsNull()) {
        for (int i = 0; i < m_items.size() && found < 0; ++i)
            if (sameValue(f, f->Value(), valueOf(i)))
                found = i;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for a moment. Otherwise the old choice would stay visible when the value matches no item.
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
        connect(source, &TDataSource::recordsReset, this, [this] { ReloadList(); });
        connect(source, &TDataSource::recordChanged, this, [this] { ReloadList(); });
        connect(source, &TDataSource::recordRemoved, this, [this] { ReloadList(); });
        connect(source, &TDataSource::recordInserted, this, [this] { ReloadList(); });
        connect(source, &TDataSource::dataSetChanged, this, [this] { ReloadList(); });
    }
    // Reads KeyField and ListField, which are plain members: set them before the source, or call
    // ReloadList afterwards.
    ReloadList();
}

// Rebuilds the combo and m_keys row by row, so that item i always belongs to key i. If the dataset
// is closed or either field is missing, both stay empty.
void TDBLookupComboBox::ReloadList()
{
    m_loading = true;
    m_combo->clear();
    m_keys.clear();
    TDataSet *ds = m_listSource ? m_listSource->DataSet() : nullptr;
    TField *key = ds && ds->Active() ? ds->FindField(KeyField) : nullptr;
    TField *list = ds && ds->Active() ? ds->FindField(ListField.isEmpty() ? KeyField : ListField) : nullptr;
    if (key && list) {
        for (int row = 0; row < ds->RowCount(); ++row) {
            m_keys << ds->RowValue(row, key->Index());
            m_combo->addItem(list->FormatValue(ds->RowValue(row, list->Index())));
        }
    }
    m_loading = false;
    // QComboBox selects the first item added to an empty list by itself; the refresh replaces that
    // with the item matching the field, or with none.
    refresh();
}

QVariant TDBLookupComboBox::KeyValue() const
{
    const int i = m_combo->currentIndex();
    return i >= 0 && i < m_keys.size() ? m_keys.at(i) : QVariant();
}

QString TDBLookupComboBox::Text() const
{
    return m_combo->currentText();
}

// The key is not checked against the list. One that is missing there is still written, and the
// combo then shows no choice.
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

void TDBLookupComboBox::LoadFromField()
{
    TField *f = Field();
    int found = -1;
    if (f && !f->IsNull())
        for (int i = 0; i < m_keys.size() && found < 0; ++i)
            if (sameValue(f, f->Value(), m_keys.at(i)))
                found = i;
    // refresh already holds the flag when it calls this, so the earlier value is restored instead
    // of cleared.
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

TDBDateEdit::TDBDateEdit(QWidget *parent) : TDBControl(parent), m_edit(new QDateEdit(this))
{
    tightLayout(this)->addWidget(m_edit);
    setFocusProxy(m_edit);
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The minimum date stands for "no date".
    m_edit->setMinimumDate(QDate(1752, 9, 14));
    // Shown in place of the minimum date. It has to be a space, since QDateEdit takes an empty
    // text as no special text at all.
    m_edit->setSpecialValueText(QStringLiteral(" "));
    connect(m_edit, &QDateEdit::dateChanged, this, [this](QDate d) {
        // dateChanged also fires when LoadFromField sets the date; without this check, moving to
        // another record would write to it.
        if (m_loading)
            return;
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
            // Moving a value from the 3rd at 14:30 to the 10th gives the 10th at 14:30. A null
            // field or another field type gets midnight.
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
            v = QDateTime();
        }
    }
    // Date() relies on this flag instead of comparing with the minimum date, so it follows what
    // the field held at the last load.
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
    // activated fires for user choices only, even when the same item is chosen again, so that also
    // writes the field.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (!m_loading)
            SetItemIndex(index);
    });
}

void TDBComboBox::SetItems(const QStringList &items)
{
    const bool was = m_loading;
    // Clearing and filling moves the current index; the refresh below then selects the item for
    // the field's value.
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
        f->SetAsString(m_items.at(index));
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    refresh();
}

void TDBComboBox::LoadFromField()
{
    TField *f = Field();
    // The match is exact, case included, unlike in the lookup and radio controls: a stored "abc"
    // does not select "ABC". With duplicate items the first one is shown.
    const int found = f && !f->IsNull() ? int(m_items.indexOf(f->AsString())) : -1;
    const bool was = m_loading;
    m_loading = true;
    m_combo->setCurrentIndex(found);
    m_loading = was;
}

void TDBComboBox::applyReadOnly()
{
    TField *f = Field();
    // A combo box has no read-only mode either, so it is disabled.
    m_combo->setEnabled(!(ReadOnly() || (f && f->ReadOnly())));
}
