/*
 * Converts field values between the stored form, the form a caller asks for and the text a user
 * sees. A field holds no value itself: it reads and writes the dataset's current record through
 * its index, and a negative index means it is not bound to an open dataset. Coerce turns an
 * arbitrary variant into the representation its field type uses, the getters convert a stored
 * value outwards, and FormatValue builds display and edit text. The setters pass their value to
 * the dataset's SetCurrentValue without calling Coerce themselves.
 */
#include "data/TField.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSet.h"

#include <QLocale>
#include <cmath>

namespace korva {

TField::TField(TDataSet *dataSet, const QString &name, TFieldType type, unsigned int serverType)
    : m_dataSet(dataSet), m_name(name), m_type(type), m_serverType(serverType)
{ }

// An unbound field reads as null instead of asking the dataset for a negative column.
QVariant TField::Value() const
{
    return m_index < 0 ? QVariant() : m_dataSet->CurrentValue(m_index);
}

void TField::SetValue(const QVariant &value)
{
    // Reading an unbound field is harmless, but a write would be lost silently, so it raises an
    // error.
    if (m_index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' is not part of an open dataset").arg(m_name));
    m_dataSet->SetCurrentValue(this, value);
}

bool TField::IsNull() const
{
    return m_index < 0 || m_dataSet->CurrentIsNull(m_index);
}

QVariant TField::OldValue() const
{
    return m_index < 0 ? QVariant() : m_dataSet->CurrentOldValue(m_index);
}

QVariant TField::NewValue() const
{
    return Value();
}

bool TField::Modified() const
{
    if (m_index < 0)
        return false;
    // CurrentBlobModified takes no field index, so once it is true every blob and memo field of
    // the record reports a change, even when only one of them was edited. Other types rely on the
    // per-field test below.
    if ((m_type == ftBlob || m_type == ftMemo) && m_dataSet->CurrentBlobModified())
        return true;
    return m_dataSet->CurrentFieldModified(m_index);
}

// The field's own read-only flag can only restrict: it never makes a field writable when the
// dataset is not.
bool TField::CanModify() const
{
    return !m_readOnly && m_dataSet->CanModify();
}

// The format is stored in either case, but the dataset hears of it only when the field is bound.
// The three setters below follow the same pattern.
void TField::SetDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    if (m_index >= 0)
        m_dataSet->fieldLayoutChanged();
}

void TField::SetEditMask(const QString &mask)
{
    m_editMask = mask;
    if (m_index >= 0)
        m_dataSet->fieldLayoutChanged();
}

void TField::SetDisplayLabel(const QString &label)
{
    m_displayLabel = label;
    if (m_index >= 0)
        m_dataSet->fieldLayoutChanged();
}

void TField::SetVisible(bool value)
{
    m_visible = value;
    if (m_index >= 0)
        m_dataSet->fieldLayoutChanged();
}

namespace {

// Booleans and numeric text do not count as numbers here, so callers handle those two separately.
bool isNumeric(const QVariant &v)
{
    if (korva::EhDecimal(v))
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The result alone cannot tell "false" from "not recognised", so ok must be checked first. Case
// and outer spaces are ignored: " Sim " gives true. Empty text is not recognised.
bool textToBool(const QString &s, bool &ok)
{
    const QString t = s.trimmed().toLower();
    ok = true;
    if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("s") || t == QLatin1String("sim")
        || t == QLatin1String("y") || t == QLatin1String("yes") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("n") || t == QLatin1String("nao")
        || t == QLatin1String("não") || t == QLatin1String("no") || t == QLatin1String("0"))
        return false;
    ok = false;
    return false;
}

QDateTime toDateTime(const QVariant &v, bool &ok)
{
    ok = true;
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QString: {
        QDateTime dt;
        // The application's own date format is tried before ISO, so text that both could read
        // takes the first meaning.
        if (TryStrToDateTime(v.toString(), dt))
            return dt;
        dt = QDateTime::fromString(v.toString(), Qt::ISODate);
        ok = dt.isValid();
        return dt;
    }
    default:
        // A number is taken as a day count from 1899-12-30 with the time as the fraction: 1.5 is
        // noon on 1899-12-31.
        if (isNumeric(v))
            return FromDelphiDateTime(v.toDouble());
        ok = false;
        return {};
    }
}

} // namespace

// Null stays null for every type. Blank text becomes null for numbers, dates and times, stays as
// it is for text fields, and is an error for booleans.
QVariant TField::Coerce(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    auto bad = [&]() {
        return EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), m_name));
    };
    const int mt = value.metaType().id();
    switch (m_type) {
    case ftFloat: {
        if (mt == QMetaType::QString) {
            const QString s = value.toString();
            if (s.trimmed().isEmpty())
                return QVariant();
            double d = 0;
            if (!TryStrToFloat(s, d) || !std::isfinite(d))
                throw bad();
            return d;
        }
        // Dates become day numbers with the time as the fraction, so 18:00 adds 0.75.
        if (mt == QMetaType::QDateTime || mt == QMetaType::QDate)
            return ToDelphiDateTime(value.toDateTime());
        if (mt == QMetaType::Bool)
            return value.toBool() ? 1.0 : 0.0;
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d)) // no infinity or NaN ever reaches a record
            throw bad();
        return d;
    }
    case ftFMTBcd: {
        // An exact decimal passes through untouched; a detour through double could change its last
        // digits.
        if (korva::EhDecimal(value))
            return value;
        if (mt == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        korva::DecimalExato d;
        if (mt == QMetaType::QDateTime || mt == QMetaType::QDate) {
            const double dias = ToDelphiDateTime(value.toDateTime());
            d = korva::DecimalExato::DeDouble(dias);
        } else if (!VariantToDecimal(value, d)) { // no infinity or NaN ever reaches a record
            throw bad();
        }
        return QVariant::fromValue(d);
    }
    case ftInteger: {
        if (korva::EhDecimal(value)) {
            const qint64 v = value.value<korva::DecimalExato>().ParaInteiro();
            // The server type, not the size of the value, picks the width: 20 gives a 64-bit
            // integer, anything else an int. The branches below use the same rule.
            return m_serverType == 20 ? QVariant(qlonglong(v)) : QVariant(int(v));
        }
        if (mt == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            // Whole numbers are parsed as integers first because a double cannot hold them all:
            // 9007199254740993 would come back as 9007199254740992. Only text that fails here is
            // read as a float and rounded, halves away from zero, so a value of 2.5 becomes 3 and
            // -2.5 becomes -3.
            const qlonglong v = s.toLongLong(&ok);
            if (ok)
                return m_serverType == 20 ? QVariant(v) : QVariant(int(v));
            double d = 0;
            if (!TryStrToFloat(s, d))
                throw bad();
            return m_serverType == 20 ? QVariant(qlonglong(std::llround(d))) : QVariant(int(std::lround(d)));
        }
        if (mt == QMetaType::Double || mt == QMetaType::Float) {
            const double d = value.toDouble();
            // This must come before the rounding, whose result is unspecified for infinity and
            // NaN.
            if (!std::isfinite(d))
                throw bad();
            return m_serverType == 20 ? QVariant(qlonglong(std::llround(d))) : QVariant(int(std::lround(d)));
        }
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok)
            throw bad();
        return m_serverType == 20 ? QVariant(v) : QVariant(int(v));
    }
    case ftString:
    case ftMemo:
        if (mt == QMetaType::Double || mt == QMetaType::Float)
            return FloatToStr(value.toDouble());
        if (korva::EhDecimal(value))
            return DecimalToStr(value.value<korva::DecimalExato>());
        // Only QDateTime takes the application's format. A plain QDate falls through to QVariant's
        // own conversion, which gives ISO text.
        if (mt == QMetaType::QDateTime)
            return DateTimeToStr(value.toDateTime());
        if (mt == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return value.toString();
    case ftDate:
    case ftDateTime: {
        if (mt == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        bool ok = false;
        QDateTime dt = toDateTime(value, ok);
        if (!ok || !dt.isValid())
            throw bad();
        // The time is dropped but the result stays a QDateTime: 17:30 on a day becomes 00:00 of
        // that day. Readers of ftDate values therefore use toDateTime.
        if (m_type == ftDate)
            dt = QDateTime(dt.date(), QTime(0, 0));
        return dt;
    }
    case ftTime: {
        if (mt == QMetaType::QTime)
            return value.toTime();
        if (mt == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            // Seconds are optional, so "08:15" is stored as 08:15:00. Text is settled entirely in
            // this branch; other values go through toDateTime and keep only their time, so 0.75
            // gives 18:00.
            QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
            if (!t.isValid())
                t = QTime::fromString(s, QStringLiteral("HH:mm"));
            if (!t.isValid())
                throw bad();
            return t;
        }
        bool ok = false;
        const QDateTime dt = toDateTime(value, ok);
        if (!ok)
            throw bad();
        return dt.time();
    }
    case ftBoolean: {
        if (mt == QMetaType::QString) {
            bool ok = false;
            const bool b = textToBool(value.toString(), ok);
            if (!ok)
                throw bad();
            return b;
        }
        if (isNumeric(value))
            return value.toDouble() != 0.0;
        return value.toBool();
    }
    case ftBlob:
        if (mt == QMetaType::QString)
            return value.toString().toUtf8();
        return value.toByteArray();
    case ftUnknown:
        return value;
    }
    return value;
}

QString TField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    switch (m_type) {
    case ftFloat:
        return FloatToStr(v.toDouble());
    case ftFMTBcd:
        // The stored variant may hold a plain double instead of an exact decimal, so both forms
        // are handled.
        return korva::EhDecimal(v) ? DecimalToStr(v.value<korva::DecimalExato>()) : FloatToStr(v.toDouble());
    case ftDate:
        return DateToStr(v.toDateTime());
    case ftDateTime:
        return DateTimeToStr(v.toDateTime());
    case ftTime:
        // FormatDateTime needs a full date and time, so the time is placed on day zero of the day
        // count.
        return FormatDateTime(FormatSettings().LongTimeFormat, QDateTime(QDate(1899, 12, 30), v.toTime()));
    case ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftBlob:
        // Bytes that are not valid UTF-8 are replaced during decoding; binary content has to be
        // read with AsBlob.
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

void TField::SetAsString(const QString &value)
{
    // Empty text means null, except in text fields, where an empty string is a value of its own.
    // SetText differs: it stores null for them too.
    SetValue(value.isEmpty() && m_type != ftString && m_type != ftMemo ? QVariant() : QVariant(value));
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    // Null and a stored zero both give 0.0; only IsNull tells them apart.
    if (v.isNull())
        return 0.0;
    switch (m_type) {
    case ftString:
    case ftMemo:
        return StrToFloat(v.toString());
    case ftDate:
    case ftDateTime:
        return ToDelphiDateTime(v.toDateTime());
    case ftTime:
        // Milliseconds divided by those in a day: 06:00 is 21600000 / 86400000 = 0.25.
        return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    case ftBoolean:
        return v.toBool() ? 1.0 : 0.0;
    default:
        return v.toDouble();
    }
}

void TField::SetAsFloat(double value)
{
    if (!std::isfinite(value))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(FloatToStr(value), m_name));
    SetValue(value);
}

korva::DecimalExato TField::AsDecimal() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    korva::DecimalExato d;
    if (VariantToDecimal(v, d))
        return d;
    // Date and time values that VariantToDecimal does not take are converted through their day
    // number.
    if (m_type == ftDate || m_type == ftDateTime || m_type == ftTime)
        return korva::DecimalExato::DeDouble(AsFloat());
    throw EDatabaseError(QStringLiteral("'%1' is not a valid number for field '%2'").arg(AsString(), m_name));
}

void TField::SetAsDecimal(const korva::DecimalExato &value)
{
    SetValue(QVariant::fromValue(value));
}

// Fractional numbers are rounded, halves away from zero, but dates are truncated to their whole
// day: 45000.75 gives 45000. Null gives 0.
int TField::AsInteger() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    switch (m_type) {
    case ftFloat:
        return int(std::lround(v.toDouble()));
    case ftFMTBcd:
        return korva::EhDecimal(v) ? int(v.value<korva::DecimalExato>().ParaInteiro()) : int(std::lround(v.toDouble()));
    case ftString:
    case ftMemo: {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (ok)
            return i;
        // Reached by text that is not a plain int, such as a value of 12.6, which gives 13.
        return int(std::lround(StrToFloat(v.toString())));
    }
    case ftBoolean:
        return v.toBool() ? 1 : 0;
    case ftDate:
    case ftDateTime:
        return int(ToDelphiDateTime(v.toDateTime()));
    default:
        return v.toInt();
    }
}

void TField::SetAsInteger(int value)
{
    SetValue(value);
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    switch (m_type) {
    case ftDate:
    case ftDateTime:
        return v.toDateTime();
    case ftTime:
        // Day zero as the date keeps the matching day number a pure fraction, in line with
        // AsFloat.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case ftFloat:
    case ftFMTBcd:
    case ftInteger:
        return FromDelphiDateTime(v.toDouble());
    case ftString:
    case ftMemo:
        return StrToDateTime(v.toString());
    default:
        return v.toDateTime();
    }
}

void TField::SetAsDateTime(const QDateTime &value)
{
    // An invalid date is stored as null, so callers can clear the field with a default QDateTime.
    SetValue(value.isValid() ? QVariant(value) : QVariant());
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (m_type == ftString || m_type == ftMemo) {
        bool ok = false;
        const bool b = textToBool(v.toString(), ok);
        // Unrecognised text raises an error instead of counting as false, and that includes an
        // empty string; only null reads as false.
        if (!ok)
            throw EDatabaseError(
                QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(v.toString(), m_name));
        return b;
    }
    // This must precede the isNumeric test, which accepts decimals too and would send them through
    // double.
    if (korva::EhDecimal(v))
        return !v.value<korva::DecimalExato>().Zero();
    if (isNumeric(v))
        return v.toDouble() != 0.0;
    return v.toBool();
}

void TField::SetAsBoolean(bool value)
{
    SetValue(value);
}

QByteArray TField::AsBlob() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void TField::SetAsBlob(const QByteArray &value)
{
    SetValue(value);
}

QString TField::FormatValue(const QVariant &v, bool forEdit) const
{
    // The handler runs before the null test, so it can supply text for null values as well. It
    // replaces all formatting below, but for display only.
    if (!forEdit && OnGetText)
        return OnGetText(this, v);
    if (!v.isValid() || v.isNull())
        return {};
    const QString format = forEdit ? m_editFormat : m_displayFormat;
    switch (m_type) {
    case ftFMTBcd:
        // Exact decimals have their own formatter, so their digits are not rounded through double.
        if (korva::EhDecimal(v)) {
            const auto d = v.value<korva::DecimalExato>();
            return format.isEmpty() ? DecimalToStr(d) : FormatDecimal(format, d);
        }
        return format.isEmpty() ? FloatToStr(v.toDouble()) : FormatFloat(format, v.toDouble());
    case ftFloat:
    case ftInteger:
        if (!format.isEmpty())
            return FormatFloat(format, v.toDouble());
        if (m_type == ftInteger)
            return v.toString();
        return FloatToStr(v.toDouble());
    case ftDate:
        return format.isEmpty() ? DateToStr(v.toDateTime()) : FormatDateTime(format, v.toDateTime());
    case ftDateTime:
        return format.isEmpty() ? DateTimeToStr(v.toDateTime()) : FormatDateTime(format, v.toDateTime());
    case ftTime: {
        const QDateTime dt(QDate(1899, 12, 30), v.toTime());
        return FormatDateTime(format.isEmpty() ? FormatSettings().LongTimeFormat : format, dt);
    }
    case ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftBlob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

QString TField::DisplayText() const
{
    return FormatValue(Value(), false);
}

// Edit text skips OnGetText, so the user edits the value and not the handler's wording of it.
QString TField::Text() const
{
    return FormatValue(Value(), true);
}

void TField::SetText(const QString &text)
{
    if (text.isEmpty()) {
        SetValue(QVariant());
        return;
    }
    SetValue(text);
}

// Goes through AsDecimal because AsInteger would narrow the result to int. Null gives 0, text that
// is not a number raises an error, and campo itself must not be a null pointer.
qint64 Codigo(const TField *campo)
{
    return campo->IsNull() ? 0 : campo->AsDecimal().ParaInteiro();
}

} // namespace korva
