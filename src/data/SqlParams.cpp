/*
 * Scans a statement once from left to right and builds a copy in which parameter names have become
 * numbered markers. At each position the scanner recognises the construct that starts there, finds
 * its end and copies the whole span unchanged; a parameter is the one case that writes something
 * else. Text inside quotes and comments is therefore stepped over in one move and its colons are
 * never examined.
 */
#include "data/SqlParams.h"

namespace korva {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Index just past a quoted run that starts at i (the opening quote), honouring doubled
// quotes and, for escape strings, backslashes. Unterminated runs end at the text's end.
qsizetype skipQuoted(const QString &s, qsizetype i, QChar quote, bool backslashEscapes)
{
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    while (j < n) {
        const QChar c = s.at(j);
        if (backslashEscapes && c == QLatin1Char('\\')) {
            // Steps over the escaped character, so \' does not close the run. A backslash at the
            // very end takes j past n, which ends the loop and still returns n.
            j += 2;
            continue;
        }
        if (c == quote) {
            if (j + 1 < n && s.at(j + 1) == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return n;
}

// Length of a dollar-quote tag ("$$" or "$tag$") starting at i, 0 when there is none.
qsizetype dollarTagLength(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && s.at(j) == QLatin1Char('$'))
        return 2;
    // A tag cannot start with a digit, so "$1" gives 0 and is copied as ordinary text.
    if (j >= n || !isIdentStart(s.at(j)))
        return 0;
    while (j < n && isNameChar(s.at(j)))
        ++j;
    if (j < n && s.at(j) == QLatin1Char('$'))
        return j - i + 1;
    return 0;
}

} // namespace

ParsedSql ParseSqlParams(const QString &sql)
{
    ParsedSql out;
    out.text.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype end = i;
        if (c == QLatin1Char('\'')) {
            // The E counts as a prefix only when it stands alone: in E'a\'b' the backslash
            // escapes, while in nameE'...' the E ends a longer word and it does not.
            const bool escape = i > 0 && (sql.at(i - 1) == QLatin1Char('E') || sql.at(i - 1) == QLatin1Char('e'))
                && (i < 2 || !isNameChar(sql.at(i - 2)));
            end = skipQuoted(sql, i, c, escape);
        } else if (c == QLatin1Char('"')) {
            end = skipQuoted(sql, i, c, false);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 0;
            end = i;
            while (end < n) {
                if (sql.at(end) == QLatin1Char('/') && end + 1 < n && sql.at(end + 1) == QLatin1Char('*')) {
                    ++depth;
                    end += 2;
                } else if (sql.at(end) == QLatin1Char('*') && end + 1 < n && sql.at(end + 1) == QLatin1Char('/')) {
                    end += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++end;
                }
            }
        } else if (c == QLatin1Char('$') && (i == 0 || !isNameChar(sql.at(i - 1))) && dollarTagLength(sql, i) > 0) {
            const qsizetype tagLen = dollarTagLength(sql, i);
            const QString tag = sql.mid(i, tagLen);
            const qsizetype close = sql.indexOf(tag, i + tagLen);
            end = close < 0 ? n : close + tagLen;
        } else if (c == QLatin1Char(':')) {
            if (next == QLatin1Char(':')) {
                // Takes the whole run of colons at once; stopping after one would let the second
                // colon of "x::text" start a parameter named text.
                end = i;
                while (end < n && sql.at(end) == QLatin1Char(':'))
                    ++end;
            } else if (!next.isNull() && isNameChar(next)) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql.at(j)))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                // Reuses the number of a name already seen: "a = :x and b = :Y and c = :X" becomes
                // "a = $1 and b = $2 and c = $1", with names x and Y.
                qsizetype idx = -1;
                for (qsizetype k = 0; k < out.names.size(); ++k) {
                    if (out.names.at(k).compare(name, Qt::CaseInsensitive) == 0) {
                        idx = k;
                        break;
                    }
                }
                if (idx < 0) {
                    out.names.append(name);
                    idx = out.names.size() - 1;
                }
                out.text += QLatin1Char('$') + QString::number(idx + 1);
                i = j;
                continue;
            } else {
                end = i + 1;
            }
        } else {
            end = i + 1;
        }
        // Each branch that gets here has set end beyond i, so the scan moves forward on every
        // pass.
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

} // namespace korva
