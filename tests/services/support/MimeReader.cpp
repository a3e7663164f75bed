/*
 * Turns the raw bytes of a mail into a tree of parts that a test can query. readMime() separates
 * headers from body at the first blank line, keeps the headers undecoded under lower-case names,
 * undoes the body's transfer encoding and calls itself for the pieces of a multipart body. Header
 * text is decoded only on request: header() resolves encoded words, and parameter() also handles
 * split and percent-encoded parameters. A header or parameter that is absent comes back as an
 * empty string.
 */
#include "MimeReader.h"

#include <QRegularExpression>

namespace {

QByteArray percentDecode(const QByteArray &text)
{
    return QByteArray::fromPercentEncoding(text);
}

// Splits "value; a=b; c=\"d;e\"" at the semicolons outside quotes.
QList<QByteArray> splitParameters(const QByteArray &value)
{
    QList<QByteArray> out;
    QByteArray current;
    bool quoted = false;
    for (int i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // An escaped quote must not end the quoted text. Both characters are kept, since unquote()
        // removes the backslash later.
        if (c == '\\' && quoted && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // Added even when empty, so the result has at least one item. The empty item after a trailing
    // semicolon has no '=' and is dropped by parameters().
    out << current.trimmed();
    return out;
}

QByteArray unquote(const QByteArray &value)
{
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    QByteArray out;
    for (int i = 1; i < value.size() - 1; ++i) {
        if (value.at(i) == '\\' && i + 1 < value.size() - 1)
            ++i;
        out += value.at(i);
    }
    return out;
}

QMap<QByteArray, QByteArray> parameters(const QByteArray &headerValue)
{
    QMap<QByteArray, QByteArray> map;
    const QList<QByteArray> items = splitParameters(headerValue);
    // Item 0 is the value itself, such as multipart/mixed. Only the first '=' separates name from
    // value, so a boundary may contain more of them; of two equal names the last wins.
    for (int i = 1; i < items.size(); ++i) {
        const int eq = items.at(i).indexOf('=');
        if (eq <= 0)
            continue;
        map.insert(items.at(i).left(eq).trimmed().toLower(), unquote(items.at(i).mid(eq + 1).trimmed()));
    }
    return map;
}

// Returns bytes still in the charset of the word; decodeHeaderValue() converts them. In Q encoding
// "=C3=A7_a" becomes the bytes C3 A7, a space and "a".
QByteArray decodeWordText(const QByteArray &encoding, const QByteArray &text)
{
    if (encoding.toUpper() == "B")
        return QByteArray::fromBase64(text);
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '_')
            out += ' ';
        else if (c == '=' && i + 2 < text.size()) {
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

} // namespace

QByteArray unfold(const QByteArray &value)
{
    QByteArray out = value;
    // Only the line break goes and the blank after it stays, so "a\r\n b" becomes "a b".
    out.replace("\r\n ", " ");
    out.replace("\r\n\t", "\t");
    return out;
}

QString decodeHeaderValue(const QByteArray &value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    // Latin-1 maps each byte to one character and back, so raw UTF-8 outside encoded words
    // survives until the final fromUtf8().
    const QString text = QString::fromLatin1(value);
    QByteArray out;
    int position = 0;
    bool lastWasWord = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(position, m.capturedStart() - position);
        // Blanks between two encoded words are not part of the text.
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between.toLatin1();
        const QByteArray bytes = decodeWordText(m.captured(2).toLatin1(), m.captured(3).toLatin1());
        // Everything is gathered as UTF-8 bytes and converted once at the end, so a character
        // split over two words, C3 in one and A7 in the next, still becomes "ç". Any charset other
        // than UTF-8 is read as Latin-1.
        out += m.captured(1).toUpper() == QLatin1String("UTF-8") ? bytes : QString::fromLatin1(bytes).toUtf8();
        position = int(m.capturedEnd());
        lastWasWord = true;
    }
    out += text.mid(position).toLatin1();
    return QString::fromUtf8(out);
}

QByteArray decodeQuotedPrintable(const QByteArray &text)
{
    QByteArray in = text;
    // Soft line breaks go first; otherwise the loop would take the CR and LF after the '=' for hex
    // digits.
    in.replace("=\r\n", "");
    QByteArray out;
    for (int i = 0; i < in.size(); ++i) {
        if (in.at(i) == '=' && i + 2 < in.size()) {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += in.at(i);
        }
    }
    return out;
}

QString MimePart::header(const QByteArray &name) const
{
    return decodeHeaderValue(rawHeaders.value(name.toLower()));
}

QByteArray MimePart::contentType() const
{
    // Drops parameters and case, so readMime() can compare it directly; a part without the header
    // gives an empty type.
    return splitParameters(rawHeaders.value("content-type")).value(0).toLower();
}

QString MimePart::parameter(const QByteArray &headerName, const QByteArray &name) const
{
    const QMap<QByteArray, QByteArray> params = parameters(rawHeaders.value(headerName.toLower()));
    const QByteArray key = name.toLower();
    // Cuts the charset and language prefix: "UTF-8''a%20b" becomes "a%20b". A value without two
    // apostrophes is left as it is.
    auto withCharset = [](const QByteArray &v) {
        const int first = v.indexOf('\'');
        const int second = first < 0 ? -1 : v.indexOf('\'', first + 1);
        return second < 0 ? v : v.mid(second + 1);
    };
    // The extended form wins over numbered pieces, and those over the plain parameter.
    if (params.contains(key + '*'))
        return QString::fromUtf8(percentDecode(withCharset(params.value(key + '*'))));
    if (params.contains(key + "*0") || params.contains(key + "*0*")) {
        // Pieces are joined as bytes up to the first missing number, and only those marked with a
        // final '*' are percent-decoded. Thus filename*0*=UTF-8''a%C3 and filename*1*=%A7.txt give
        // "aç.txt", which converting piece by piece would break.
        QByteArray bytes;
        for (int i = 0;; ++i) {
            const QByteArray plain = key + '*' + QByteArray::number(i);
            if (params.contains(plain + '*')) {
                const QByteArray v = params.value(plain + '*');
                bytes += percentDecode(i == 0 ? withCharset(v) : v);
            } else if (params.contains(plain)) {
                bytes += params.value(plain);
            } else {
                break;
            }
        }
        return QString::fromUtf8(bytes);
    }
    return decodeHeaderValue(params.value(key));
}

QString MimePart::fileName() const
{
    const QString disposition = parameter("content-disposition", "filename");
    return disposition.isEmpty() ? parameter("content-type", "name") : disposition;
}

MimePart readMime(const QByteArray &message)
{
    MimePart part;
    int split = message.indexOf("\r\n\r\n");
    QByteArray head = split < 0 ? message : message.left(split);
    QByteArray body = split < 0 ? QByteArray() : message.mid(split + 4);
    // A part that starts with a blank line has no headers. Without this case the search above
    // would stop at a later blank line and read body text as headers.
    if (message.startsWith("\r\n")) {
        head.clear();
        body = message.mid(2);
    }
    QByteArray name, value;
    auto store = [&] {
        if (!name.isEmpty())
            part.rawHeaders.insert(name.toLower(), unfold(value).trimmed());
    };
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.left(line.size() - 1) : line;
        if (l.startsWith(' ') || l.startsWith('\t')) {
            // The line break is put back so that unfold() sees the folded value as it was sent.
            value += "\r\n" + l;
            continue;
        }
        store();
        const int colon = l.indexOf(':');
        // A line without a name before a colon clears the name, so store() skips it along with its
        // continuation lines.
        name = colon > 0 ? l.left(colon).trimmed() : QByteArray();
        value = colon > 0 ? l.mid(colon + 1) : QByteArray();
    }
    // A header is stored only when the next one begins, so the last needs this extra call.
    store();

    const QByteArray encoding = part.rawHeaders.value("content-transfer-encoding").trimmed().toLower();
    if (encoding == "base64") {
        QByteArray compact = body;
        compact.replace("\r\n", "");
        part.body = QByteArray::fromBase64(compact);
    } else if (encoding == "quoted-printable") {
        part.body = decodeQuotedPrintable(body);
    } else {
        part.body = body;
    }

    if (part.contentType().startsWith("multipart/")) {
        const QByteArray boundary = "--" + part.parameter("content-type", "boundary").toLatin1();
        // Searches the undecoded body, as each nested part names its own transfer encoding and is
        // decoded in its own readMime() call.
        int at = body.indexOf(boundary);
        while (at >= 0) {
            int start = at + int(boundary.size());
            // Two dashes right after the boundary mark the end of the last part.
            if (body.mid(start, 2) == "--")
                break;
            start = body.indexOf("\r\n", start) + 2;
            // The line break before a boundary belongs to the boundary, so it is left out of the
            // part's body.
            const int next = body.indexOf("\r\n" + boundary, start);
            if (next < 0)
                break;
            part.parts << readMime(body.mid(start, next - start));
            // Skips that line break, so that "at" again points to the dashes of the boundary, as
            // after the first search.
            at = next + 2;
        }
    }
    return part;
}
