#pragma once
// Data-aware controls: each shows one field (DataField) of the current record of a data
// source and writes what the user types back into it (entering edit state when the source
// allows AutoEdit). Texts are written when the control loses the focus, when Enter is
// pressed and when the dataset posts; choices (check box, radio group, lookup, date) at
// once. A control whose field is read-only, or whose source cannot edit, does not change.

#include "data/TDataSource.h"

#include <QDateEdit>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QButtonGroup;
class QGridLayout;
class QVBoxLayout;

namespace korva {

class TDataSource;
class TField;

// Common part: the binding to a field.
class TDBControl : public QWidget
{
    Q_OBJECT
public:
    explicit TDBControl(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &name);
    // The bound field, null when the dataset is closed or lacks it.
    TField *Field() const;
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);

    // Writes pending input into the field now (true when something was written).
    virtual bool UpdateData() { return false; }
    // Typed input not yet written to the field that Esc drops (the window leaves Esc to
    // the control while there is some).
    virtual bool EdicaoPendente() const { return false; }

protected:
    // Shows the field's current value.
    virtual void LoadFromField() = 0;
    virtual void applyReadOnly() { }
    // Prepares the record to take a value; false when it cannot.
    bool beginWrite();
    // Writes typed input held back in dirty into the field with write; on failure the input
    // stays pending and the error is reported.
    bool writePending(bool &dirty, const std::function<void(TField *)> &write);
    void refresh();
    bool m_loading = false;

private:
    void reconnect();
    QPointer<TDataSource> m_source;
    QString m_dataField;
    bool m_readOnly = false;
};

class TDBEdit : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    ~TDBEdit() override;
    QLineEdit *Editor() const { return m_edit; }
    QString Text() const;
    void SetText(const QString &text); // as if typed
    bool UpdateData() override;
    bool EdicaoPendente() const override { return m_dirty; }
    int MaxLength = 0;
    // Input mask of the edit (same form as TField::EditMask); empty: the field's.
    QString EditMask;
    // The mask in effect (EditMask, else the field's).
    QString ActiveEditMask() const;

protected:
    void LoadFromField() override;
    void applyReadOnly() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool startTyping();
    void applyMask();
    // What the field receives: the typed text under the mask rules.
    QString valueText() const;
    QLineEdit *m_edit;
    bool m_dirty = false;
    QString m_appliedMask;
    // Typed text the field refused (its error was shown): it waits in the edit for
    // correction and is not tried again until it changes.
    QString m_refused;
    bool m_hasRefused = false;
};

// A mask in the form "mask;save literals;blank" ("!99/99/9999;1;_") turned into the
// line edit's input mask, and the text a masked edit stores.
struct TEditMask
{
    explicit TEditMask(const QString &mask);
    QString inputMask; // for QLineEdit::setInputMask ("" when there is no mask)
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
    // Per shown position: true for a literal.
    QList<bool> literal;
    // The stored text of what the edit shows (displayText): blanks dropped, literals kept
    // when saveLiterals; empty when nothing was typed.
    QString storedText(const QString &displayText) const;
};

class TDBMemo : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);
    ~TDBMemo() override;
    QPlainTextEdit *Editor() const { return m_edit; }
    QString Text() const;
    void SetText(const QString &text);
    bool UpdateData() override;

protected:
    void LoadFromField() override;
    void applyReadOnly() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPlainTextEdit *m_edit;
    bool m_dirty = false;
};

// Read-only text of the field (DisplayText).
class TDBText : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBText(QWidget *parent = nullptr);
    QString Caption() const;
    QLabel *Label() const { return m_label; }

protected:
    void LoadFromField() override;

private:
    QLabel *m_label;
};

class TDBCheckBox : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget *parent = nullptr);
    // Stored values; empty: the field's Boolean value (true/false).
    QVariant ValueChecked;
    QVariant ValueUnchecked;
    QCheckBox *CheckBox() const { return m_box; }
    bool Checked() const;
    void SetChecked(bool value); // as if clicked
    void SetCaption(const QString &text);

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QCheckBox *m_box;
};

class TDBRadioGroup : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget *parent = nullptr);
    // Captions of the buttons and the values stored for them (Values empty: the caption).
    void SetItems(const QStringList &items);
    QStringList Items() const { return m_items; }
    QStringList Values;
    // Chosen button, -1 when the field's value matches none.
    int ItemIndex() const;
    void SetItemIndex(int index); // as if clicked
    // Buttons per row, left to right (1, the default: one under the other).
    int Columns() const { return m_columns; }
    void SetColumns(int columns);

signals:
    // A button was chosen (by the user or SetItemIndex) and its value written.
    void Click();

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QString valueOf(int index) const;
    void placeButtons();
    QStringList m_items;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    int m_columns = 1;
};

// Shows ListField of the ListSource's records and stores the KeyField of the chosen one
// into DataField.
class TDBLookupComboBox : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);
    TDataSource *ListSource() const { return m_listSource; }
    void SetListSource(TDataSource *source);
    QString KeyField;
    QString ListField;
    QComboBox *Combo() const { return m_combo; }
    // Reloads the list from ListSource (done on open/refresh of its dataset).
    void ReloadList();
    QVariant KeyValue() const;
    void SetKeyValue(const QVariant &key); // as if chosen
    QString Text() const;

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QPointer<TDataSource> m_listSource;
    QComboBox *m_combo;
    QList<QVariant> m_keys;
};

// A date box in the locale's format dd/MM/yyyy: the date is typed (with or without the
// slashes, starting at the day) and the calendar is a help. An empty box (the special
// "no date" value) starts from today's date when the first digit is typed. The calendar's
// month and day names follow the language the module shows (the application property
// UiLocaleProperty, a locale name such as "es_ES"; Portuguese when it is not set).
class TDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    static constexpr const char *UiLocaleProperty = "korvaUiLocale";
    explicit TDateEdit(QWidget *parent = nullptr);
    // True while the box shows its special "no date" value.
    bool ShowsNoDate() const;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

    void focusOutEvent(QFocusEvent *e) override;

private:
    void followLanguage();
    // A date typed from the start of the box is collected here, then set when complete
    // (the box's own part-by-part editing would correct "31" in a 30-day month before
    // the month is typed).
    void stopTyping();
    bool m_typing = false;
    QString m_typed;
};

class TDBDateEdit : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    TDateEdit *Editor() const { return m_edit; }
    // Null when the field is null.
    QDateTime Date() const;
    void SetDate(const QDateTime &value); // as if chosen; a null value clears the field

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    TDateEdit *m_edit;
    bool m_null = true;
};

// A fixed list of texts (Items); the chosen text is stored in the field (a text field) at
// once. A value that is not in the list shows no choice.
class TDBComboBox : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget *parent = nullptr);
    QComboBox *Combo() const { return m_combo; }
    void SetItems(const QStringList &items);
    QStringList Items() const { return m_items; }
    // Chosen item, -1 when the field's text matches none.
    int ItemIndex() const;
    void SetItemIndex(int index); // as if chosen
    QString Text() const;

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QComboBox *m_combo;
    QStringList m_items;
};

} // namespace korva
