#pragma once
// A column of a dataset's current record.
//
// Getters read the current record (in edit or insert state: the record being edited).
// Setters go through the dataset: it must be in edit or insert state (else
// EDatabaseError "Dataset not in edit or insert mode"), and the field must not be
// read-only (EDatabaseError "Field '<name>' cannot be modified").
//
// Nulls: IsNull() is true and Value() is a null QVariant; AsFloat/AsInteger give 0,
// AsString "", AsDateTime a null QDateTime, AsBoolean false.
//
// Values by type: ftFMTBcd korva::DecimalExato (exact; a numeric NaN read from the server
// stays a double NaN, which can be shown but never written), ftFloat double, ftInteger int (qlonglong for 8-byte columns),
// ftString/ftMemo QString, ftDate/ftDateTime QDateTime (local time), ftTime QTime,
// ftBoolean bool, ftBlob QByteArray.

#include "data/DbTypes.h"
#include "data/DecimalExato.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace korva {

class TDataSet;

class TField
{
public:
    TField(TDataSet *dataSet, const QString &name, TFieldType type, unsigned int serverType = 0);

    TDataSet *DataSet() const { return m_dataSet; }
    QString FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    unsigned int ServerType() const { return m_serverType; }
    // Position in the dataset's field list (0-based); -1 once the field left the dataset.
    int Index() const { return m_index; }

    QVariant Value() const;
    void SetValue(const QVariant &value);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant &value) { SetValue(value); }
    QString AsString() const;
    void SetAsString(const QString &value);
    double AsFloat() const;
    // A non-finite value (NaN, infinity) is refused with EDatabaseError on every field type.
    void SetAsFloat(double value);
    // The exact value (0 when null); EDatabaseError when the value is no finite number.
    korva::DecimalExato AsDecimal() const;
    void SetAsDecimal(const korva::DecimalExato &value);
    int AsInteger() const;
    void SetAsInteger(int value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    QByteArray AsBlob() const;
    void SetAsBlob(const QByteArray &value);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    // Value as read from the server (null for an inserted record), before any change
    // kept in the cache or made in the current edit.
    QVariant OldValue() const;
    // Value of the record being edited (the current value otherwise).
    QVariant NewValue() const;
    // Set when the field was written since the record was read or last committed
    // (blob fields: the record's large-object modified flag).
    bool Modified() const;

    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString &format) { m_editFormat = format; }
    // Input mask for editing, in the form "mask;save literals;blank", e.g. "!99/99/9999;1;_"
    // (0 required digit, 9 optional digit, # digit or sign, L/l letter, A/a letter or
    // digit, C/c any character, > upper case, < lower case, \ next character literal;
    // other characters are literals). Save literals 0: the stored text leaves them out.
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask);
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString &label);
    int DisplayWidth() const { return m_displayWidth; }
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    bool Required() const { return m_required; }
    void SetRequired(bool value) { m_required = value; }
    bool CanModify() const;
    int Tag = 0;

    // Value formatted with DisplayFormat (or the default text of the type).
    QString DisplayText() const;
    // Value formatted for editing (EditFormat, else the default text without grouping).
    QString Text() const;
    // Parses text for the field's type and sets it ("" sets null).
    void SetText(const QString &text);
    // Formats any value of this field as DisplayText would.
    QString FormatValue(const QVariant &value, bool forEdit = false) const;
    // Converts a value to this field's type (EDatabaseError when it cannot).
    QVariant Coerce(const QVariant &value) const;

    // Run after a value was set (OnChange) and before it is stored (OnValidate: an
    // exception rejects the value and leaves the old one).
    std::function<void(TField *)> OnChange;
    std::function<void(TField *)> OnValidate;
    // The text shown for a value, instead of the display format (editing is unchanged).
    std::function<QString(const TField *, const QVariant &)> OnGetText;

private:
    friend class TDataSet;
    TDataSet *m_dataSet;
    QString m_name;
    TFieldType m_type;
    unsigned int m_serverType;
    int m_index = -1;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    QString m_displayLabel;
    int m_displayWidth = 0;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_required = false;
};

// A key or a code read from a field (process numbers, supplier and material codes); 0 for null.
qint64 Codigo(const TField *campo);

} // namespace korva
