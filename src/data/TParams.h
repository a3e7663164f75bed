#pragma once
// Statement parameters with declared types.
//
// Types travel to the server typed: ftFMTBcd and ftFloat as numeric (a DecimalExato value
// as its exact digits; NaN and infinities are refused), ftInteger as int4, ftString and
// ftMemo as text, ftDate/ftDateTime as timestamp, ftTime as time, ftBoolean as bool,
// ftBlob as bytea (binary). The As... setters set the value and the type; Value setters
// take the type from the variant when the parameter has none yet. A parameter with a type
// and no value is sent as a typed NULL; a parameter with neither is refused before the
// statement reaches the server, with a message naming it.

#include "data/DbTypes.h"
#include "data/DecimalExato.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace korva {

class TParam
{
public:
    explicit TParam(const QString &name = {}, TFieldType type = ftUnknown);

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    TFieldType DataType() const { return m_type; }
    void SetDataType(TFieldType type);

    QVariant Value() const { return m_value; }
    // Keeps the declared type; infers it from the variant when there is none.
    void SetValue(const QVariant &value);
    bool IsNull() const { return m_value.isNull(); }
    // Null value, type kept.
    void Clear() { m_value = QVariant(); }
    // Copies name, type and value.
    void Assign(const TParam &other);

    double AsFloat() const;
    // NaN and infinities are refused with EDatabaseError.
    void SetAsFloat(double value);
    // The exact value (0 when null); EDatabaseError when it is no finite number.
    korva::DecimalExato AsDecimal() const;
    void SetAsDecimal(const korva::DecimalExato &value);
    int AsInteger() const;
    void SetAsInteger(int value);
    QString AsString() const;
    void SetAsString(const QString &value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value);
    void SetAsDate(const QDateTime &value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    QByteArray AsBlob() const;
    void SetAsBlob(const QByteArray &value);
    void SetAsMemo(const QString &value);

    // Type that a variant of this kind takes (DecimalExato -> ftFMTBcd, double/float -> ftFloat, int -> ftInteger,
    // QString -> ftString, QDateTime/QDate -> ftDateTime, bool -> ftBoolean,
    // QByteArray -> ftBlob); ftUnknown for a null or other variant.
    static TFieldType TypeOfVariant(const QVariant &value);

private:
    QString m_name;
    TFieldType m_type = ftUnknown;
    QVariant m_value;
};

class TParams
{
public:
    TParams() = default;
    TParams(const TParams &) = delete;
    TParams &operator=(const TParams &) = delete;

    int Count() const { return int(m_items.size()); }
    TParam *Items(int index) const; // throws EDatabaseError when out of range
    TParam *operator[](int index) const { return Items(index); }
    // Throws EDatabaseError "Parameter '<name>' not found" when unknown (case-insensitive).
    TParam *ParamByName(const QString &name) const;
    TParam *FindParam(const QString &name) const;
    int IndexOf(const QString &name) const;

    TParam *CreateParam(const QString &name, TFieldType type = ftUnknown);
    void Clear() { m_items.clear(); }
    // Gives every parameter of this list the type and value of the same-named one in other.
    void AssignValues(const TParams &other);

private:
    std::vector<std::unique_ptr<TParam>> m_items;
};

// Binds a key or a code (process and request numbers, supplier, material, company and
// warehouse codes) to a numeric parameter, as a whole number.
void LigaCodigo(TParam *parametro, qint64 codigo);

} // namespace korva
