#pragma once
// Number and date formatting as the windows expect it (display formats of fields).
//
// Format settings are process-wide and default to the Brazilian conventions: decimal
// separator ',', thousands separator '.', short date "dd/mm/yyyy", long time "hh:nn:ss".
//
// FormatFloat understands the usual picture formats: '0' (digit), '#' (optional digit),
// '.' (decimal point, printed as the decimal separator), ',' (thousands grouping when it
// appears before the decimal point), quoted literals ("..." or '...'), other characters
// as they stand, and up to three sections "positive;negative;zero". Rounding is half away
// from zero. Examples with the defaults: FormatFloat(",0.00", 1234.5) = "1.234,50",
// FormatFloat("0.00000", 2) = "2,00000", FormatFloat("#,##0.00;(#,##0.00)", -3) = "(3,00)".
//
// FormatDateTime understands d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// am/pm "/" (date separator) ":" (time separator) and quoted literals; "m" right after
// "h"/"hh" means minutes.

#include "data/DecimalExato.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva {

struct TFormatSettings
{
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QLatin1Char('.');
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
};

// The process-wide settings (one UI thread).
TFormatSettings &FormatSettings();

QString FormatFloat(const QString &format, double value);
QString FormatDateTime(const QString &format, const QDateTime &value);
// Shortest text that reads back to the same double, with the decimal separator.
QString FloatToStr(double value);
// Accepts the decimal separator or '.', optional sign and exponent; thousands separators
// are not allowed; NaN, infinities ("nan", "inf", "-inf") and values beyond the double
// range are not numbers here. Throws EDatabaseError "'<text>' is not a valid floating
// point value".
double StrToFloat(const QString &text);
bool TryStrToFloat(const QString &text, double &value);
// Exact numbers: the same pictures as FormatFloat, applied to the decimal digits
// themselves (no double on the way), rounding half away from zero.
QString FormatDecimal(const QString &format, const korva::DecimalExato &value);
// Plain text of the value with the decimal separator, never with an exponent.
QString DecimalToStr(const korva::DecimalExato &value);
// Accepts what TryStrToFloat accepts, and also the thousands separator when the text has
// the decimal separator too and the groups are well formed ("1.234,56", "-12.345.678,9").
// Throws EDatabaseError "'<text>' is not a valid number" when invalid.
korva::DecimalExato StrToDecimal(const QString &text);
bool TryStrToDecimal(const QString &text, korva::DecimalExato &value);
// The exact value of a number held in a variant: a DecimalExato, an integer, a finite
// double (its shortest decimal form), a bool, or a text TryStrToDecimal accepts. False
// for anything else (null, NaN, infinity, dates).
bool VariantToDecimal(const QVariant &value, korva::DecimalExato &result);
// Short date; DateTimeToStr adds the long time when the time of day is not midnight.
QString DateToStr(const QDateTime &value);
QString DateTimeToStr(const QDateTime &value);
// Parses the short date format (and an optional time); throws EDatabaseError when invalid.
QDateTime StrToDateTime(const QString &text);
bool TryStrToDateTime(const QString &text, QDateTime &value);

} // namespace korva
