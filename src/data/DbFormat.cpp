/*
 * Turns numbers and dates into text and back, following the process-wide settings of
 * FormatSettings(). A number is first split into strings of decimal digits, from a double or from
 * a DecimalExato; formatNumber then picks the section of the picture and formatSection rounds and
 * prints, so both number types share one path. Dates are printed by one scan of the format, which
 * calls itself for the short date and long time. The TryStrTo functions return false on bad text
 * and write their output only on success; the StrTo functions wrap them and throw EDatabaseError
 * instead.
 */
#include "data/DbFormat.h"

#include "data/DbExceptions.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace korva {

// Built on the first call and shared from then on. The reference is writable, and the functions
// below read it on each call, so a changed separator or format takes effect with the next text
// printed or parsed.
TFormatSettings &FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

namespace {

// The value's decimal digits with 15 significant digits: integer and fraction parts.
void decimalParts(double value, QString &intPart, QString &fracPart)
{
    // "d.dddddddddddddde+XX"
    const QString e = QString::number(std::fabs(value), 'e', 14);
    // 1234.5 gives "1.23450000000000e+03": mantissa digits "123450000000000", exponent 3, hence 4
    // digits before the point, "1234" and "50000000000".
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const QString mant = e.left(ePos).remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    const int pointPos = exp + 1; // digits before the decimal point
    // Below 1 the integer part stays empty and the zeros after the point are put back: 0.05 has
    // exponent -2, pointPos -1, so one '0' goes before the digits "5000...".
    if (pointPos <= 0) {
        intPart.clear();
        fracPart = QString(-pointPos, QLatin1Char('0')) + mant;
    } else if (pointPos >= mant.size()) {
        // The number has more integer digits than the 15 kept, so the missing places are filled
        // with zeros.
        intPart = mant + QString(pointPos - mant.size(), QLatin1Char('0'));
        fracPart.clear();
    } else {
        intPart = mant.left(pointPos);
        fracPart = mant.mid(pointPos);
    }
}

// Rounds intPart.fracPart to `decimals` fraction digits, half away from zero.
void roundParts(QString &intPart, QString &fracPart, int decimals)
{
    // Nothing to round, only zeros to add. The return also protects the access to
    // fracPart.at(decimals) below, which needs at least one digit more than is kept.
    if (fracPart.size() <= decimals) {
        fracPart += QString(decimals - fracPart.size(), QLatin1Char('0'));
        return;
    }
    // The first dropped digit decides alone. The sign is not known here, so rounding the magnitude
    // up means rounding away from zero.
    const bool up = fracPart.at(decimals) >= QLatin1Char('5');
    fracPart.truncate(decimals);
    if (!up)
        return;
    // Both parts are joined so that the carry can run from the fraction into the integer part. "9"
    // and "995" at 2 decimals: "999" becomes "000", the carry is left over and gives "1000", split
    // again as "10" and "00".
    QString all = intPart + fracPart;
    int i = int(all.size()) - 1;
    while (i >= 0) {
        if (all[i] == QLatin1Char('9')) {
            all[i] = QLatin1Char('0');
            --i;
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    // The carry passed every digit, or there was none: 0.5 at 0 decimals has two empty parts and
    // becomes "1".
    if (i < 0)
        all.prepend(QLatin1Char('1'));
    const qsizetype intLen = all.size() - decimals;
    intPart = all.left(intLen);
    fracPart = all.mid(intLen);
}

// Splits at each ';' outside quotes. The quotes stay in the text because formatSection still needs
// them to tell literals from placeholders. The list has at least one entry, even for an empty
// format, so at(0) is valid for the callers.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// The digits of a non-negative number: integer part and fraction part.
struct Digits
{
    QString intPart;
    QString fracPart;
};

// The sign is handled apart, by the negative flag of formatNumber; the digits carry the magnitude
// only.
Digits digitsOf(double absValue)
{
    Digits d;
    decimalParts(absValue, d.intPart, d.fracPart);
    return d;
}

// Takes the digits straight from the decimal value, so the limit of 15 significant digits of the
// double path does not apply.
Digits digitsOf(const korva::DecimalExato &value)
{
    Digits d;
    value.Digitos(d.intPart, d.fracPart);
    return d;
}

QString formatSection(const QString &section, const Digits &digits, bool negative)
{
    // Literal prefix and suffix around the number picture.
    QString prefix, suffix, picture;
    int state = 0; // 0 prefix, 1 picture, 2 suffix
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            // Inside quotes each character is literal, even a placeholder, and the quotes
            // themselves are not printed.
            if (c == quote)
                quote = QChar();
            else
                (state == 0 ? prefix : suffix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            // A quote ends the picture even when nothing stands inside it; placeholders after it
            // are printed as plain text.
            if (state == 1)
                state = 2;
            continue;
        }
        // There is one picture per section: once the suffix has begun, a '0' or '#' is an ordinary
        // character.
        if (isPlaceholder(c) && state < 2) {
            state = 1;
            picture += c;
        } else {
            if (state == 1)
                state = 2;
            (state == 0 ? prefix : suffix) += c;
        }
    }
    // A section of literals alone prints neither digits nor sign, which allows a fixed word for
    // zero.
    if (picture.isEmpty())
        return prefix + suffix;

    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    const QString intPic = point < 0 ? picture : picture.left(point);
    const QString fracPic = point < 0 ? QString() : picture.mid(point + 1);
    const bool thousands = intPic.contains(QLatin1Char(','));
    const int minInt = int(intPic.count(QLatin1Char('0')));
    int required = 0, optional = 0;
    for (QChar c : fracPic) {
        // A '0' makes the '#' before it required too, since a digit cannot be left out when a
        // later one must be printed: "0#" gives required 1 and optional 1, "#0" gives required 2
        // and optional 0.
        if (c == QLatin1Char('0'))
            required = optional + required + 1, optional = 0;
        else if (c == QLatin1Char('#'))
            ++optional;
    }
    const int decimals = required + optional;

    QString ip = digits.intPart, fp = digits.fracPart;
    roundParts(ip, fp, decimals);
    // Only zeros in the optional places are dropped: 1.5 with "0.0##" is rounded to "500" and cut
    // back to "5".
    while (fp.size() > required && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // Leading zeros go first and the picture's minimum is restored after that, so 0.5 prints as
    // ",5" with "#.0" and as "0,5" with "0.0".
    while (ip.startsWith(QLatin1Char('0')))
        ip.remove(0, 1);
    if (ip.size() < minInt)
        ip.prepend(QString(minInt - ip.size(), QLatin1Char('0')));
    const auto &fs = FormatSettings();
    // Grouping comes after the padding, so padded zeros are grouped as well. A separator goes
    // before a digit when the count of digits from it to the end is a multiple of three: in
    // "1234567" before the 2 and the 5.
    if (thousands && ip.size() > 3) {
        QString grouped;
        const qsizetype n = ip.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += fs.ThousandSeparator;
            grouped += ip.at(i);
        }
        ip = grouped;
    }
    QString number = ip;
    if (!fp.isEmpty())
        number += fs.DecimalSeparator + fp;
    // No minus sign for a number that is shown as zero: -0.001 with "0.00" prints "0,00", not
    // "-0,00". The minus, when needed, goes before the prefix.
    bool allZero = true;
    for (QChar c : number)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    return (negative && !allZero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

// Tells whether the number would print as zero with this section, so the zero section also serves
// small values: 0.004 at two decimals leaves only zeros, 0.005 rounds up to 0.01 and does not.
bool roundsToZero(const QString &section, const Digits &digits)
{
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < section.size() && isPlaceholder(section.at(i)); ++i)
            if (section.at(i) != QLatin1Char(','))
                ++decimals;
    QString ip = digits.intPart, fp = digits.fracPart;
    roundParts(ip, fp, decimals);
    for (QChar c : ip + fp)
        if (c != QLatin1Char('0'))
            return false;
    // Two empty parts, an exact zero at no decimals, end here as well.
    return true;
}

// Up to three sections "positive;negative;zero" applied to the number's digits.
QString formatNumber(const QString &format, const Digits &digits, bool negative)
{
    const QStringList sections = splitSections(format);
    // Zero is tested before the sign, and with the decimals of the first section, so -0.004 with
    // "0.00;(0.00);none" takes the third section. An empty Digits stands for zero: formatSection
    // pads it as the picture asks.
    if (sections.size() >= 3 && !sections.at(2).isEmpty() && roundsToZero(sections.at(0), digits))
        return formatSection(sections.at(2), Digits(), false);
    // The negative section brings its own sign, such as parentheses, so no minus is added. When it
    // is absent or empty, the first section is used with a minus in front.
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatSection(sections.at(1), digits, false);
    return formatSection(sections.at(0), digits, negative);
}

// Day and month names come out in Brazilian Portuguese whatever the language of the system.
QLocale ptLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    if (format.isEmpty())
        return FloatToStr(value);
    // Infinity and NaN have no digits or exponent for decimalParts to split, so they leave here as
    // words.
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    // For -0.0 the test value < 0 is false, so it prints without a sign.
    return formatNumber(format, digitsOf(std::fabs(value)), value < 0);
}

QString FormatDecimal(const QString &format, const korva::DecimalExato &value)
{
    if (format.isEmpty())
        return DecimalToStr(value);
    return formatNumber(format, digitsOf(value), value.Sinal() < 0);
}

// Texto() writes a '.' for the decimal point alone and no grouping, so the plain replacement
// cannot touch anything else.
QString DecimalToStr(const korva::DecimalExato &value)
{
    QString s = value.Texto();
    s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    return s;
}

// Brings the text to a form with '.' as the decimal point and leaves the reading to DecimalExato.
// With the default settings "1.234,56" becomes "1234.56", while "1.234" has no decimal separator,
// so its point is taken as the decimal one and the value is 1.234.
bool TryStrToDecimal(const QString &text, korva::DecimalExato &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const auto &fs = FormatSettings();
    const QChar dec = fs.DecimalSeparator;
    if (dec != QLatin1Char('.')) {
        const qsizetype point = t.indexOf(dec);
        if (point >= 0 && t.contains(QLatin1Char('.'))) {
            // "1.234,56": the points must group the integer digits by three
            if (fs.ThousandSeparator != QLatin1Char('.'))
                return false;
            // At least one group of three is required, so "1,234.56" is refused with the default
            // settings: what stands before its comma is "1", without any group.
            static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]{3})+$"));
            if (!grouped.match(t.left(point)).hasMatch())
                return false;
            t.remove(QLatin1Char('.'));
        }
        t.replace(dec, QLatin1Char('.'));
    }
    try {
        // TentaTexto returns false for malformed text but raises for a value too large; the catch
        // turns the second case into false too.
        return korva::DecimalExato::TentaTexto(t, value);
    } catch (const EDatabaseError &) {
        return false; // out of range
    }
}

bool VariantToDecimal(const QVariant &value, korva::DecimalExato &result)
{
    if (!value.isValid() || value.isNull())
        return false;
    // Tested apart from the switch because the id of a registered type is known only at run time
    // and cannot be a case label.
    if (korva::EhDecimal(value)) {
        result = value.value<korva::DecimalExato>();
        return true;
    }
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return false;
        // Goes through the shortest decimal form of the double, so 0.1 becomes exactly 0.1 and not
        // its long binary expansion.
        result = korva::DecimalExato::DeDouble(d);
        return true;
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
        result = korva::DecimalExato::DeInteiro(value.toLongLong());
        return true;
    case QMetaType::ULongLong:
        // Read as text, because the upper half of the unsigned 64-bit range does not fit the
        // signed integer that DeInteiro takes.
        return korva::DecimalExato::TentaTexto(value.toString(), result);
    case QMetaType::Bool:
        result = korva::DecimalExato(value.toBool() ? 1 : 0);
        return true;
    case QMetaType::QString:
        return TryStrToDecimal(value.toString(), result);
    default:
        return false;
    }
}

// Malformed text and a value out of range raise the same message, as TryStrToDecimal reports both
// as false.
korva::DecimalExato StrToDecimal(const QString &text)
{
    korva::DecimalExato v;
    if (!TryStrToDecimal(text, v))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid number").arg(text));
    return v;
}

// Prints at most 15 significant digits, which hides binary noise: the sum 0.1 + 0.2 prints as
// "0,3". Very large and very small values come out with an exponent.
QString FloatToStr(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    QString s = QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        // 1e+20 -> 1E20, 1.5e-07 -> 1,5E-7
        const qsizetype e = s.indexOf(QLatin1Char('e'));
        // The conversion to int drops the plus sign and the leading zeros of the exponent: "+20"
        // becomes 20, "-07" becomes -7.
        int exp = s.mid(e + 1).toInt();
        s = s.left(e) + QLatin1Char('E') + QString::number(exp);
    }
    s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    return s;
}

bool TryStrToFloat(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar dec = FormatSettings().DecimalSeparator;
    if (dec != QLatin1Char('.')) {
        // Unlike TryStrToDecimal, no grouping is accepted here: a text with both the decimal
        // separator and a point is refused.
        if (t.contains(dec) && t.contains(QLatin1Char('.')))
            return false;
        t.replace(dec, QLatin1Char('.'));
    }
    bool ok = false;
    // The C locale keeps the reading independent of the system's language; the separator was
    // already turned into '.' above.
    const double d = QLocale::c().toDouble(t, &ok);
    // "nan", "inf" and their like are words, not numbers: no amount, quantity or key
    // comes from them
    if (!ok || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

double StrToFloat(const QString &text)
{
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

QString FormatDateTime(const QString &format, const QDateTime &value)
{
    const auto &fs = FormatSettings();
    if (format.isEmpty())
        return DateTimeToStr(value);
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    const QLocale loc = ptLocale();
    QString out;
    // Set by an hour and kept across separators, spaces and quoted text, so "mm" in "hh:mm" is
    // read as minutes; the other date and time letters d, m, y, n and s clear it.
    bool lastWasHour = false;
    const qsizetype n = format.size();
    qsizetype i = 0;
    // Counts the same letter from position i on, upper or lower case, without moving i; each
    // branch advances i itself.
    auto run = [&](QChar ch) {
        qsizetype j = i;
        while (j < n && format.at(j).toLower() == ch)
            ++j;
        return int(j - i);
    };
    while (i < n) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = format.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text; i then passes n and
            // the loop ends.
            if (j < 0)
                j = n;
            out += format.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const int k = run(lc);
            if (k == 1)
                out += QString::number(d.day());
            else if (k == 2)
                out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else if (k == 3)
                out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (k == 4)
                out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else
                out += FormatDateTime(fs.ShortDateFormat, value);
            i += k;
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            const int k = run(lc);
            // Three or more letters mean a month name even after an hour.
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(t.minute())
                              : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            } else if (k == 1)
                out += QString::number(d.month());
            else if (k == 2)
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else if (k == 3)
                out += loc.monthName(d.month(), QLocale::ShortFormat);
            else
                out += loc.monthName(d.month(), QLocale::LongFormat);
            i += k;
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            const int k = run(lc);
            // One or two letters print the last two digits of the year, three or more print at
            // least four: 2024 gives "24" or "2024".
            out += k <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += k;
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            const int k = run(lc);
            // The 12-hour clock is chosen by looking ahead for a marker, so the marker has to
            // follow the hour in the format. Hour 0 then prints as 12, and 13 as 1.
            const bool ampm = format.mid(i).contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                || format.mid(i).contains(QLatin1String("a/p"), Qt::CaseInsensitive);
            int h = t.hour();
            if (ampm) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += k == 1 ? QString::number(h) : QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
            i += k;
            lastWasHour = true;
        } else if (lc == QLatin1Char('n')) {
            const int k = run(lc);
            out += k == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            i += k;
            lastWasHour = false;
        } else if (lc == QLatin1Char('s')) {
            const int k = run(lc);
            out += k == 1 ? QString::number(t.second()) : QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
            i += k;
            lastWasHour = false;
        } else if (lc == QLatin1Char('z')) {
            const int k = run(lc);
            // Fewer than three letters print the plain count: 7 milliseconds give "7", with "zzz"
            // they give "007".
            out += k < 3 ? QString::number(t.msec()) : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
            // The marker must be taken whole: read letter by letter, its "m" would print a month
            // or minute and its "/" the date separator.
            i += k;
        } else if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
        } else if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
        } else if (lc == QLatin1Char('c')) {
            out += DateTimeToStr(value);
            ++i;
        } else if (lc == QLatin1Char('t')) {
            const int k = run(lc);
            out += FormatDateTime(k == 1 ? QStringLiteral("hh:nn") : fs.LongTimeFormat, value);
            i += k;
        } else if (c == QLatin1Char('/')) {
            out += fs.DateSeparator;
            ++i;
        } else if (c == QLatin1Char(':')) {
            out += fs.TimeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString DateToStr(const QDateTime &value)
{
    return value.isValid() ? FormatDateTime(FormatSettings().ShortDateFormat, value) : QString();
}

// Midnight counts as "no time given", so a date-time at exactly 00:00 prints as a date alone.
QString DateTimeToStr(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    QString s = DateToStr(value);
    if (value.time() != QTime(0, 0))
        s += QLatin1Char(' ') + FormatDateTime(FormatSettings().LongTimeFormat, value);
    return s;
}

// Expects a date and, after a space, an optional time; a time alone is refused because the first
// part has to split into three.
bool TryStrToDateTime(const QString &text, QDateTime &value)
{
    const auto &fs = FormatSettings();
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return false;
    const QStringList dp = parts.at(0).split(fs.DateSeparator);
    if (dp.size() != 3)
        return false;
    // Order of day, month and year in the short date format.
    QString order;
    // Takes the first appearance of each letter: "dd/mm/yyyy" gives "dmy", "yyyy-mm-dd" gives
    // "ymd". If one of the three is missing, day, month, year is assumed.
    for (QChar c : fs.ShortDateFormat.toLower()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int v = dp.at(k).toInt(&ok);
        if (!ok)
            return false;
        if (order.at(k) == QLatin1Char('d'))
            day = v;
        else if (order.at(k) == QLatin1Char('m'))
            month = v;
        else {
            year = v;
            // The length of the text decides, not the value. Two-digit years fall between 1950 and
            // 2049: "49" is 2049, "50" is 1950.
            if (dp.at(k).size() <= 2)
                year += year < 50 ? 2000 : 1900;
        }
    }
    const QDate date(year, month, day);
    // QDate checks the calendar, so 31/02 is refused here.
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (parts.size() == 2) {
        const QStringList tp = parts.at(1).split(fs.TimeSeparator);
        // Hours and minutes are required; seconds stay 0 when they are not given.
        if (tp.size() < 2 || tp.size() > 3)
            return false;
        int hms[3] = {0, 0, 0};
        for (int k = 0; k < tp.size(); ++k) {
            bool ok = false;
            hms[k] = tp.at(k).toInt(&ok);
            if (!ok)
                return false;
        }
        time = QTime(hms[0], hms[1], hms[2]);
        if (!time.isValid())
            return false;
    }
    value = QDateTime(date, time);
    return true;
}

QDateTime StrToDateTime(const QString &text)
{
    QDateTime v;
    if (!TryStrToDateTime(text, v))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
    return v;
}

} // namespace korva
