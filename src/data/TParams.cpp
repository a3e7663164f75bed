/*
 * Holds typed statement parameters and a list that finds them by name. A parameter is a declared
 * type next to a QVariant: the typed setters replace both, while SetValue touches the type only if
 * none was declared. The typed getters convert from whatever the variant holds, not from the
 * declared type, and turn null into a neutral value such as 0 or an empty string. The list owns
 * its parameters, and its lookups by name all end in IndexOf.
 */
#include "data/TParams.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"

#include <cmath>

namespace korva {

TParam::TParam(const QString &name, TFieldType type) : m_name(name), m_type(type)
{ }

void TParam::SetDataType(TFieldType type)
{
    m_type = type;
}

TFieldType TParam::TypeOfVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return ftUnknown;
    // Tested ahead of the switch because DecimalExato is not a built-in Qt type and has no case
    // there; it would end up as ftUnknown.
    if (korva::EhDecimal(value))
        return ftFMTBcd;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return ftInteger;
    case QMetaType::QString:
    case QMetaType::QChar:
        return ftString;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return ftDateTime;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftUnknown;
    }
}

void TParam::SetValue(const QVariant &value)
{
    // An inferred type sticks: after SetValue(5) on an untyped parameter it is ftInteger, and a
    // later string changes the value but not the type. A null infers nothing, so the type stays
    // open for the next value.
    if (m_type == ftUnknown)
        m_type = TypeOfVariant(value);
    m_value = value;
}

void TParam::Assign(const TParam &other)
{
    m_name = other.m_name;
    m_type = other.m_type;
    m_value = other.m_value;
}

double TParam::AsFloat() const
{
    if (m_value.isNull())
        return 0.0;
    if (m_value.metaType().id() == QMetaType::QString)
        return StrToFloat(m_value.toString());
    return m_value.toDouble();
}

void TParam::SetAsFloat(double value)
{
    // Checked before anything is assigned, so a refused value leaves the old type and value in
    // place.
    if (!std::isfinite(value))
        throw EDatabaseError(
            QStringLiteral("Parameter '%1': '%2' is not a valid Float value").arg(m_name, FloatToStr(value)));
    m_type = ftFloat;
    m_value = value;
}

korva::DecimalExato TParam::AsDecimal() const
{
    if (m_value.isNull())
        return {};
    korva::DecimalExato d;
    if (!VariantToDecimal(m_value, d))
        throw EDatabaseError(QStringLiteral("Parameter '%1': '%2' is not a valid number").arg(m_name, AsString()));
    return d;
}

void TParam::SetAsDecimal(const korva::DecimalExato &value)
{
    m_type = ftFMTBcd;
    m_value = QVariant::fromValue(value);
}

int TParam::AsInteger() const
{
    return m_value.isNull() ? 0 : m_value.toInt();
}

void TParam::SetAsInteger(int value)
{
    m_type = ftInteger;
    m_value = value;
}

QString TParam::AsString() const
{
    if (m_value.isNull())
        return {};
    if (korva::EhDecimal(m_value))
        return DecimalToStr(m_value.value<korva::DecimalExato>());
    switch (m_value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(m_value.toDouble());
    case QMetaType::QDateTime:
        return DateTimeToStr(m_value.toDateTime());
    case QMetaType::QDate:
        return DateToStr(m_value.toDate().startOfDay());
    default:
        return m_value.toString();
    }
}

void TParam::SetAsString(const QString &value)
{
    m_type = ftString;
    m_value = value;
}

QDateTime TParam::AsDateTime() const
{
    if (m_value.isNull())
        return {};
    if (m_value.metaType().id() == QMetaType::QDate)
        return m_value.toDate().startOfDay();
    return m_value.toDateTime();
}

void TParam::SetAsDateTime(const QDateTime &value)
{
    m_type = ftDateTime;
    // An invalid date is stored as an empty variant, since a variant wrapping an invalid QDateTime
    // need not count as null.
    m_value = value.isValid() ? QVariant(value) : QVariant();
}

void TParam::SetAsDate(const QDateTime &value)
{
    m_type = ftDate;
    // The time of day is dropped: 14:30 is stored as 00:00 of the same day.
    m_value = value.isValid() ? QVariant(QDateTime(value.date(), QTime(0, 0))) : QVariant();
}

bool TParam::AsBoolean() const
{
    return !m_value.isNull() && m_value.toBool();
}

void TParam::SetAsBoolean(bool value)
{
    m_type = ftBoolean;
    m_value = value;
}

QByteArray TParam::AsBlob() const
{
    return m_value.isNull() ? QByteArray() : m_value.toByteArray();
}

void TParam::SetAsBlob(const QByteArray &value)
{
    m_type = ftBlob;
    m_value = value;
}

void TParam::SetAsMemo(const QString &value)
{
    m_type = ftMemo;
    m_value = value;
}

TParam *TParams::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EDatabaseError(QStringLiteral("Parameter index %1 out of range").arg(index));
    return m_items[size_t(index)].get();
}

int TParams::IndexOf(const QString &name) const
{
    // The first match wins, so a second parameter with the same name can be reached only by index.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TParam *TParams::FindParam(const QString &name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : m_items[size_t(i)].get();
}

TParam *TParams::ParamByName(const QString &name) const
{
    if (TParam *p = FindParam(name))
        return p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam *TParams::CreateParam(const QString &name, TFieldType type)
{
    // Each parameter is its own heap object, so pointers handed out earlier stay good while the
    // list grows; Clear ends them.
    m_items.push_back(std::make_unique<TParam>(name, type));
    return m_items.back().get();
}

void TParams::AssignValues(const TParams &other)
{
    for (auto &p : m_items) {
        if (const TParam *o = other.FindParam(p->Name())) {
            // The type goes first: SetValue then keeps it, or infers one from the value if the
            // source has ftUnknown. Parameters without a namesake in other stay as they are.
            p->SetDataType(o->DataType());
            p->SetValue(o->Value());
        }
    }
}

void LigaCodigo(TParam *parametro, qint64 codigo)
{
    // numeric on the server, as the key columns are
    parametro->SetDataType(ftFloat);
    // SetValue keeps the ftFloat declared above; an untyped parameter would become ftInteger, sent
    // as int4, which ends at 2147483647.
    parametro->SetValue(QVariant(codigo));
}

} // namespace korva
