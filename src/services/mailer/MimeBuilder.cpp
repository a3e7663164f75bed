/*
 * Turns a MimeMessage into the bytes of an e-mail: headers, a quoted-printable text part and one
 * base64 part per attachment. buildMessage puts the pieces together in order, and the other
 * functions each produce one piece or check an address. Header helpers take the column already
 * used on the current line, so folding accounts for the field name in front. Text from outside
 * loses its line breaks or is encoded before it enters a header. The functions keep no state
 * between calls beyond constant tables and patterns.
 */
#include "services/mailer/MimeBuilder.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

namespace korva::mailer {

namespace {

constexpr int LineLimit = 78;
constexpr int EncodedWordLimit = 75; // RFC 2047: an encoded word is at most 75 characters
constexpr int ParameterLimit = 60;   // one RFC 2231 segment's value

// Control characters fail as well as non-ASCII ones, so text that passes can go through toLatin1
// without loss. Empty text passes.
bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// atext of RFC 5322: what a display name may hold without quotes (blanks between words).
bool isAtomText(const QString &text)
{
    // The dot is not in the set, so a name such as "Norte S.A." is not atom text and formatAddress
    // puts it in quotes.
    static const QString specials = QStringLiteral("!#$%&'*+-/=?^_`{|}~ ");
    for (const QChar c : text) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !specials.contains(c))
            return false;
    }
    return true;
}

// A CR or LF inside a header value would begin a new header line. Each such character becomes one
// blank, so a CRLF pair leaves two.
QString withoutLineBreaks(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return clean.trimmed();
}

// The byte count of the longest prefix of utf8[from..] of at most `max` bytes that does
// not cut a character in two.
int characterSafeLength(const QByteArray &utf8, int from, int max)
{
    // Looks at the first byte left out: if it is a UTF-8 continuation byte (10xxxxxx), the cut
    // falls inside a character and moves back. For the two bytes C3 A9 with max 1, n goes from 1
    // to 0, meaning the character does not fit.
    int n = qMin(max, int(utf8.size()) - from);
    if (from + n < utf8.size()) {
        while (n > 0 && (static_cast<unsigned char>(utf8.at(from + n)) & 0xc0) == 0x80)
            --n;
    }
    return n;
}

// Encodes text as RFC 2047 base64 words, one per line. Each word holds whole characters, since a
// decoder treats every word on its own; the blank and line break between neighbouring words vanish
// on decoding.
QByteArray encodedWords(const QString &text, int used)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    int column = used;
    int from = 0;
    while (from < utf8.size()) {
        // After "Subject: " (used 9) the room is 69, which gives (69 - 12) / 4 * 3 = 42 bytes and
        // a word of 68 characters. A fresh line starts at column 1 with room 75, which gives 45
        // bytes and a word of 72 characters.
        const int room = qMin(EncodedWordLimit, LineLimit - column);
        // Bytes that fit: 4 base64 characters per 3 bytes inside "=?UTF-8?B?" and "?=".
        const int bytes = qMax(0, (room - 12) / 4 * 3);
        // A UTF-8 character takes up to 4 bytes, so a smaller space might hold none at all. With 4
        // or more at least one character fits, and a fresh line offers 45, so the loop always
        // moves on after a fold.
        int n = bytes >= 4 ? characterSafeLength(utf8, from, bytes) : 0;
        if (n == 0) {
            // Nothing fits on this line any more: go on on the next one.
            out += "\r\n ";
            column = 1;
            continue;
        }
        const QByteArray word = "=?UTF-8?B?" + utf8.mid(from, n).toBase64() + "?=";
        // Column 1 means the fold was just written by the branch above; only a line that already
        // holds text needs a new one.
        if (!out.isEmpty() && column > 1) {
            out += "\r\n ";
            column = 1;
        }
        out += word;
        column += int(word.size());
        from += n;
    }
    return out;
}

// Folds only at blanks: the blank between two words becomes the one that opens the next line, so
// unfolding gives the text back. At column 74 a word of 5 would reach 80, beyond 78, so it moves
// down and the column becomes 6. The first word stays on the current line whatever its length.
QByteArray foldedAscii(const QString &text, int used)
{
    const QStringList words = text.split(QLatin1Char(' '));
    QByteArray out;
    int column = used;
    for (int i = 0; i < words.size(); ++i) {
        const QByteArray word = words.at(i).toLatin1();
        if (i == 0) {
            out += word;
            column += int(word.size());
        } else if (column + 1 + word.size() > LineLimit && column > 1) {
            out += "\r\n " + word;
            column = 1 + int(word.size());
        } else {
            out += ' ' + word;
            column += 1 + int(word.size());
        }
    }
    return out;
}

bool isAttributeChar(char c)
{
    // RFC 2231 attribute-char: printable ASCII except specials, blank, '*', '\'' and '%'.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$&+-.^_`|~").contains(c);
}

// Percent-encoded pieces, one per character of the name.
QList<QByteArray> percentEncodedCharacters(const QString &name)
{
    QList<QByteArray> pieces;
    const QByteArray utf8 = name.toUtf8();
    int i = 0;
    while (i < utf8.size()) {
        int n = 1;
        // Continuation bytes are gathered with their lead byte, so "é" becomes the single piece
        // "%C3%A9". dispositionFileName can then start a new segment between pieces without
        // splitting a character.
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8.at(i + n)) & 0xc0) == 0x80)
            ++n;
        QByteArray piece;
        for (int k = i; k < i + n; ++k) {
            const char c = utf8.at(k);
            if (isAttributeChar(c))
                piece += c;
            else
                piece += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper().rightJustified(2, '0');
        }
        pieces << piece;
        i += n;
    }
    return pieces;
}

// Names that can stand between quotes as they are. A quote or backslash would need escaping, and
// "=?" could be taken for the start of an encoded word.
bool isSimpleFileName(const QString &name)
{
    return isPlainAscii(name) && name.size() <= ParameterLimit && !name.contains(QLatin1Char('"'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("=?"));
}

// Keeps only ASCII letters, digits, dots and hyphens, which fit into a Message-ID. The "0" keeps
// the part from being empty when nothing is left.
QByteArray messageIdPart(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('.') || c == QLatin1Char('-'))
            out += char(c.unicode());
    }
    return out.isEmpty() ? QByteArray("0") : out;
}

} // namespace

// Accepts a narrower form than the standards allow: ASCII only, exactly one "@", at most 64
// characters before it and 254 in all, and no quoted local part. The domain needs at least one dot
// or must be an address literal in square brackets, so "localhost" alone is refused.
bool isAcceptableAddress(const QString &address)
{
    if (address.isEmpty() || address.size() > 254 || !isPlainAscii(address))
        return false;
    const int at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at > 64)
        return false;
    static const QRegularExpression local(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/"
                                                         "=?^_`{|}~-]+)*$"));
    static const QRegularExpression domain(
        QStringLiteral("^(([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\.)+[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                       "|\\[[0-9.:A-Fa-f]+\\])$"));
    return local.match(address.left(at)).hasMatch() && domain.match(address.mid(at + 1)).hasMatch();
}

// Empty entries are skipped, so a trailing ";" does no harm, and empty text returns true with an
// empty list. At the first unacceptable entry the function stops with that entry in bad, while the
// list still holds the ones before it.
bool parseAddressList(const QString &text, QList<MailAddress> *addresses, QString *bad)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    addresses->clear();
    for (const QString &rawEntry : text.split(separators)) {
        const QString entry = withoutLineBreaks(rawEntry);
        if (entry.isEmpty())
            continue;
        MailAddress a;
        if (entry.endsWith(QLatin1Char('>')) && entry.contains(QLatin1Char('<'))) {
            const int open = entry.lastIndexOf(QLatin1Char('<'));
            // Takes what lies between the brackets: in a 10-character entry with "<" at 4, mid(5,
            // 4) leaves out both "<" and the final ">".
            a.address = entry.mid(open + 1, entry.size() - open - 2).trimmed();
            a.displayName = entry.left(open).trimmed();
            // The size check keeps a lone quote from counting as both ends. Outer quotes are
            // dropped here because formatAddress adds its own when the name needs them.
            if (a.displayName.size() >= 2 && a.displayName.startsWith(QLatin1Char('"'))
                && a.displayName.endsWith(QLatin1Char('"')))
                a.displayName = a.displayName.mid(1, a.displayName.size() - 2);
        } else {
            a.address = entry;
        }
        if (!isAcceptableAddress(a.address)) {
            *bad = entry;
            return false;
        }
        addresses->append(a);
    }
    return true;
}

QByteArray encodeHeaderText(const QString &text, int used)
{
    const QString clean = withoutLineBreaks(text);
    if (clean.isEmpty())
        return {};
    // Text containing "=?" is encoded even when it is ASCII, or a mail program might decode it as
    // an encoded word.
    bool plain = isPlainAscii(clean) && !clean.contains(QLatin1String("=?"));
    if (plain) {
        for (const QString &word : clean.split(QLatin1Char(' '))) {
            // foldedAscii cannot break inside a word, so a word of more than 58 characters sends
            // the whole text to encodedWords, which can split it.
            if (word.size() > LineLimit - 20)
                plain = false;
        }
    }
    return plain ? foldedAscii(clean, used) : encodedWords(clean, used);
}

QByteArray formatAddress(const MailAddress &address, int used)
{
    const QByteArray mailbox = address.address.toLatin1();
    const QString name = withoutLineBreaks(address.displayName);
    if (name.isEmpty())
        return mailbox;
    QByteArray phrase;
    // ASCII names under 58 characters go out bare when they are atom text and in quotes otherwise:
    // "Compras Norte" stays as it is, "Compras, Norte" is quoted. A name such as "São Paulo" goes
    // to encodeHeaderText.
    if (isPlainAscii(name) && isAtomText(name) && name.size() < LineLimit - 20) {
        phrase = name.toLatin1();
    } else if (isPlainAscii(name) && !name.contains(QLatin1String("=?")) && name.size() < LineLimit - 20) {
        QString quoted = name;
        // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
        // added for the quotes would be doubled too.
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        phrase = '"' + quoted.toLatin1() + '"';
    } else {
        phrase = encodeHeaderText(name, used);
    }
    // Without a line break lastIndexOf gives -1, so lastLine is the whole phrase and starts at
    // "used". After a fold only the text behind the last break counts.
    const int lastLine = int(phrase.size() - (phrase.lastIndexOf('\n') + 1));
    const int column = phrase.contains('\n') ? lastLine : used + lastLine;
    // The 3 stands for the blank and the two angle brackets. After "To: " (4), a 40-character name
    // and a 32-character mailbox make 44 + 3 + 32 = 79, so the mailbox moves to the next line.
    if (column + 3 + mailbox.size() > LineLimit)
        return phrase + "\r\n <" + mailbox + '>';
    return phrase + " <" + mailbox + '>';
}

// Decides by the name's extension alone; the attachment's content is not examined. Unknown
// extensions get the generic binary type.
QByteArray contentTypeForFileName(const QString &fileName)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(attachmentBaseName(fileName), QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QByteArrayLiteral("application/octet-stream");
    return type.name().toLatin1();
}

// Cuts at the last slash of either kind, so "C:\docs\nota.pdf" gives "nota.pdf" on every platform.
// The content type, its name parameter and the disposition all start from this result and so
// agree. A path ending in a slash leaves nothing and becomes "anexo".
QString attachmentBaseName(const QString &fileName)
{
    const int cut = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    QString name = fileName.mid(cut + 1);
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("anexo");
    return name;
}

QByteArray dispositionFileName(const QString &fileName)
{
    const QString name = attachmentBaseName(fileName);
    if (isSimpleFileName(name))
        return ";\r\n filename=\"" + name.toLatin1() + '"';
    const QList<QByteArray> pieces = percentEncodedCharacters(name);
    // The charset prefix belongs only to the first segment and counts towards its 60 characters.
    // For a name of 20 "é", at 6 characters each, the first segment takes 8 (7 + 48 = 55), the
    // second 10 and the third 2, written as filename*0*, filename*1* and filename*2*.
    QList<QByteArray> segments {QByteArrayLiteral("UTF-8''")};
    for (const QByteArray &piece : pieces) {
        if (segments.last().size() + piece.size() > ParameterLimit)
            segments << QByteArray();
        segments.last() += piece;
    }
    // A value that fits into one segment carries no segment number.
    if (segments.size() == 1)
        return ";\r\n filename*=" + segments.first();
    QByteArray out;
    for (int i = 0; i < segments.size(); ++i)
        out += ";\r\n filename*" + QByteArray::number(i) + "*=" + segments.at(i);
    return out;
}

QByteArray contentTypeName(const QString &fileName)
{
    const QString name = attachmentBaseName(fileName);
    if (isSimpleFileName(name))
        return ";\r\n name=\"" + name.toLatin1() + '"';
    // The 7 is the width of the blank, "name=" and the opening quote that precede the first
    // encoded word on its line.
    return ";\r\n name=\"" + encodedWords(name, 7) + '"';
}

QByteArray quotedPrintable(const QString &text)
{
    QString normalized = text;
    // CRLF is reduced before single CRs; the reverse order would turn each CRLF into two line
    // breaks.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<QByteArray> lines = normalized.toUtf8().split('\n');
    QByteArray out;
    for (int l = 0; l < lines.size(); ++l) {
        const QByteArray &line = lines.at(l);
        if (l > 0)
            out += "\r\n";
        int column = 0;
        for (int i = 0; i < line.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(line.at(i));
            const bool last = i == line.size() - 1;
            auto hex = [b] {
                return '=' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            };
            QByteArray token;
            // A blank or tab at the end of a source line is encoded because mail transport may
            // strip it. Elsewhere it can stay: even before a soft break it is followed by "=".
            if (b == '=' || (b < 32 && b != '\t') || b > 126 || ((b == ' ' || b == '\t') && last))
                token = hex();
            else
                token = QByteArray(1, char(b));
            // The limit of 75 leaves room for the "=" of the soft break, making 76. A
            // three-character token still fits at column 72 but goes to the next line from 73.
            // Bytes of one character may be parted here, since decoding joins them again.
            if (column + token.size() > 75) {
                out += "=\r\n";
                column = 0;
            }
            // A line of "." alone ends the mail in SMTP; a dot never starts a line.
            if (column == 0 && b == '.')
                token = hex();
            out += token;
            column += int(token.size());
        }
    }
    return out;
}

void appendBase64Lines(QByteArray &out, const QByteArray &data)
{
    // 57 bytes make one line of 76 characters. Written straight into `out`: a message
    // carries attachments of hundreds of kilobytes, and copies of them add up.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto *in = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype size = data.size();
    const qsizetype start = out.size();
    // Reserves for a line break per line, though breaks are written only between lines; the
    // truncate at the end drops the surplus. For 58 bytes this is 80 + 4 = 84, of which 76 + 2 + 4
    // = 82 are used. The data must not be the output array itself, since its pointer is taken
    // before this resize.
    out.resize(start + (size + 2) / 3 * 4 + (size + 56) / 57 * 2);
    char *o = out.data() + start;
    for (qsizetype i = 0; i < size; i += 57) {
        if (i > 0) {
            *o++ = '\r';
            *o++ = '\n';
        }
        const qsizetype end = qMin(size, i + 57);
        qsizetype k = i;
        for (; k + 3 <= end; k += 3) {
            const unsigned v = (unsigned(in[k]) << 16) | (unsigned(in[k + 1]) << 8) | unsigned(in[k + 2]);
            *o++ = alphabet[(v >> 18) & 63];
            *o++ = alphabet[(v >> 12) & 63];
            *o++ = alphabet[(v >> 6) & 63];
            *o++ = alphabet[v & 63];
        }
        // 57 is a multiple of 3, so leftover bytes occur only on the last line. One leftover byte
        // gives two characters and "==", two give three characters and "=".
        if (k < end) {
            const unsigned v = (unsigned(in[k]) << 16) | (k + 1 < end ? unsigned(in[k + 1]) << 8 : 0u);
            *o++ = alphabet[(v >> 18) & 63];
            *o++ = alphabet[(v >> 12) & 63];
            *o++ = k + 1 < end ? alphabet[(v >> 6) & 63] : '=';
            *o++ = '=';
        }
    }
    out.truncate(o - out.constData());
}

QByteArray base64Lines(const QByteArray &data)
{
    QByteArray out;
    appendBase64Lines(out, data);
    return out;
}

// Day and month names come from fixed English tables, as the mail format requires, and not from
// the locale. The date must be valid: the table indexes rely on a weekday of 1 to 7 and a month of
// 1 to 12.
QByteArray rfc5322Date(const QDateTime &when)
{
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc() / 60;
    // Hours and minutes are taken from the absolute offset so that the sign is written once: -180
    // minutes become "-0300" and 330 become "+0530".
    const int absolute = qAbs(offset);
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absolute / 60, 2, 10, QLatin1Char('0'))
        .arg(absolute % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray buildMessage(const MimeMessage &message, const QByteArray &boundary)
{
    QByteArray b = boundary;
    // A boundary passed in is used as given, which makes the output repeatable; only an empty one
    // is replaced by 128 random bits in hex.
    if (b.isEmpty()) {
        // "=_" never occurs in quoted-printable or base64 text.
        b = "=_korva_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
            + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    }
    const QString fromAddress = message.from.address;
    const QString domain = fromAddress.mid(fromAddress.indexOf(QLatin1Char('@')) + 1);
    // A sender address that is not acceptable, or whose domain is a bracketed literal, gets a
    // fixed domain, so the Message-ID still has a right-hand side.
    const QByteArray idDomain = isAcceptableAddress(fromAddress) && !domain.startsWith(QLatin1Char('['))
        ? domain.toLatin1()
        : QByteArrayLiteral("korva.invalid");

    // Only a size hint to avoid repeated growth; the array still expands if it falls short. Base64
    // turns 57 bytes into 76 characters plus a line break, hence 78, and the 80 covers a last
    // partial line.
    qsizetype estimate = 4096 + message.body.size() * 4;
    for (const MailAttachment &a : message.attachments)
        estimate += 1024 + a.content.size() / 57 * 78 + 80;
    QByteArray out;
    out.reserve(estimate);
    out += "From: " + formatAddress(message.from, 6) + "\r\n";
    out += "To: ";
    // The first recipient follows "To: " at column 4; each further one gets its own continuation
    // line and starts at column 1.
    for (int i = 0; i < message.to.size(); ++i)
        out += (i > 0 ? ",\r\n " : "") + formatAddress(message.to.at(i), i > 0 ? 1 : 4);
    out += "\r\n";
    out += "Subject: " + encodeHeaderText(message.subject, 9) + "\r\n";
    out += "Date: " + rfc5322Date(message.date) + "\r\n";
    out += "Message-ID: <korva-notificacao-" + messageIdPart(message.id) + '-'
        + QByteArray::number(message.date.toSecsSinceEpoch()) + '@' + idDomain + ">\r\n";
    out += "X-Korva-Notificacao: " + messageIdPart(message.id) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + b + "\"\r\n";
    out += "\r\n";
    out += "--" + b + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    // The line break before a boundary belongs to the boundary in MIME, so this one adds nothing
    // to the text. The same holds for the one after each attachment.
    out += quotedPrintable(message.body) + "\r\n";
    for (const MailAttachment &a : message.attachments) {
        out += "--" + b + "\r\n";
        out += "Content-Type: " + contentTypeForFileName(a.fileName) + contentTypeName(a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment" + dispositionFileName(a.fileName) + "\r\n\r\n";
        appendBase64Lines(out, a.content);
        out += "\r\n";
    }
    // The two hyphens after the boundary mark the end of the multipart body.
    out += "--" + b + "--\r\n";
    return out;
}

} // namespace korva::mailer
