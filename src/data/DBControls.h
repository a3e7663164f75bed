#pragma once
// Data-aware controls: each shows one field (DataField) of the current record of a data
// source and writes what the user types back into it (entering edit state when the source
// allows AutoEdit). Texts are written when the control loses the focus, when Enter is
// pressed and when the dataset posts; choices (check box, radio group, lookup, date) at
// once. A control whose field is read-only, or whose source cannot edit, does not change.

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QButtonGroup;
class QVBoxLayout;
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
    virtual void applyReadOnly() {}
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
    void SetText(const QString &text);   // as if typed
    bool UpdateData() override;
    bool EdicaoPendente() const override { return m_dirty; }
    int MaxLength = 0;

protected:
    void LoadFromField() override;
    void applyReadOnly() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool startTyping();
    QLineEdit *m_edit;
    bool m_dirty = false;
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
    void SetChecked(bool value);   // as if clicked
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
    void SetItemIndex(int index);   // as if clicked

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QString valueOf(int index) const;
    QStringList m_items;
    QButtonGroup *m_group;
    QVBoxLayout *m_layout;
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
    void SetKeyValue(const QVariant &key);   // as if chosen
    QString Text() const;

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QPointer<TDataSource> m_listSource;
    QComboBox *m_combo;
    QList<QVariant> m_keys;
};

class TDBDateEdit : public TDBControl
{
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    QDateEdit *Editor() const { return m_edit; }
    // Null when the field is null.
    QDateTime Date() const;
    void SetDate(const QDateTime &value);   // as if chosen; a null value clears the field

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QDateEdit *m_edit;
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
    void SetItemIndex(int index);   // as if chosen
    QString Text() const;

protected:
    void LoadFromField() override;
    void applyReadOnly() override;

private:
    QComboBox *m_combo;
    QStringList m_items;
};
