// The mail sender's pieces without a server: the message it builds (read back with the
// tests' own MIME reader), the outbox file, the back-off and the command line.

#include "MimeReader.h"

#include "services/mailer/MailSender.h"
#include "services/mailer/MailerOptions.h"
#include "services/mailer/MimeBuilder.h"
#include "services/mailer/OutboxWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace korva::mailer;

namespace {

// Every physical line of a folded header (the first one with its name) fits 78 columns.
// A content type is one word that cannot be folded: its line only keeps to the hard limit.
bool linesFit(const QByteArray &headerLine, QByteArray *longest)
{
    // A header without a fold gives a single piece, and empty input gives one empty piece that
    // passes.
    for (const QByteArray &line : headerLine.split('\n')) {
        // The CR belongs to the line end and is not counted, so 78 is the visible length of the
        // line.
        const QByteArray l = line.endsWith('\r') ? line.left(line.size() - 1) : line;
        // The wider limit goes by the start of the physical line, so a continuation line under a
        // Content-Type is held to 78 again.
        if (l.size() > (l.startsWith("Content-Type: ") ? 998 : 78)) {
            *longest = l;
            // The search stops here, so the line handed back is the first one over the limit,
            // which need not be the longest.
            return false;
        }
    }
    return true;
}

// Checks that the bytes are plain ASCII, as headers and encoded bodies must be to pass through
// mail servers that know only seven bits. An empty array passes.
bool sevenBit(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC3 is negative and would never compare above 127
        // without the cast.
        if (static_cast<unsigned char>(c) > 127)
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots one by one and calls a test once for each row that its _data twin
// adds. QFETCH finds the values by column name, so a column renamed in one must be renamed in the
// other. The class has no fields: each test builds its own message, folder or settings, and none
// depends on another having run.
class TestMailerMime : public QObject
{
    Q_OBJECT

private slots:
    void headerText_data();
    void headerText();
    void displayNames_data();
    void displayNames();
    void addressLists_data();
    void addressLists();
    void attachmentNames_data();
    void attachmentNames();
    void quotedPrintableBody_data();
    void quotedPrintableBody();
    void base64InLines_data();
    void base64InLines();
    void dateHeader();
    void wholeMessageWithoutAttachments();
    void outboxFileReplacedWhole();
    void retryDelays_data();
    void retryDelays();
    void options_data();
    void options();
    void settingsFileErrorsHideTheLine();
};

// Each row gives a subject, the text a reader must get back, and whether it may stay in plain
// ASCII words.
void TestMailerMime::headerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<bool>("plain"); // left readable, without encoded words

    QTest::newRow("plain") << "Cotacao de compra 2026/15"
                           << "Cotacao de compra 2026/15" << true;
    QTest::newRow("accented") << "Cotação nº 12 – açúcar"
                              << "Cotação nº 12 – açúcar" << false;
    // Four copies of 45 characters, less the trimmed last blank, make 179 columns. The text has to
    // fold at its blanks, and being ASCII it must do so without encoded words.
    const QString longAscii = QStringLiteral("Ordem de compra 2026/123 - Korva Alimentos - ").repeated(4).trimmed();
    QTest::newRow("long plain subject folds") << longAscii << longAscii << true;
    // The last copy ends with a blank. The expected text is trimmed because a blank at the very
    // end does not survive the round trip.
    const QString longAccented = QStringLiteral("Solicitação de cotação – açúcar, feijão e óleo de soja ").repeated(5);
    QTest::newRow("long accented subject") << longAccented << longAccented.trimmed() << false;
    // Two of these characters are surrogate pairs in a QString and four bytes in UTF-8. Cutting
    // either form in the middle between two encoded words would spoil the character.
    QTest::newRow("four-byte characters") << "Pedido 📦 aprovado ✓ 𝄞"
                                          << "Pedido 📦 aprovado ✓ 𝄞" << false;
    // CR and LF turn into one blank each, hence the two blanks expected. Left as they are, they
    // would end the subject and make the rest a Bcc header of its own.
    QTest::newRow("line breaks become blanks") << "Assunto\r\nBcc: outro@exemplo.com.br"
                                               << "Assunto  Bcc: outro@exemplo.com.br" << true;
    // This is ASCII, yet it must be encoded: sent as it stands, a reader would decode it instead
    // of showing it literally.
    QTest::newRow("looks like an encoded word") << "=?UTF-8?B?QUJD?= literal"
                                                << "=?UTF-8?B?QUJD?= literal" << false;
    // A word of 150 letters has no blank to fold at, so it can only fit in 78 columns when it is
    // cut into encoded words.
    QTest::newRow("one very long word") << QStringLiteral("x").repeated(150) << QStringLiteral("x").repeated(150)
                                        << false;
    QTest::newRow("empty") << ""
                           << "" << true;
}

void TestMailerMime::headerText()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QFETCH(bool, plain);
    // The 9 is the length of "Subject: ", the columns already taken on the first line. The line
    // checked below is put together with that same prefix.
    const QByteArray value = encodeHeaderText(text, 9);
    const QByteArray line = "Subject: " + value;
    QVERIFY(sevenBit(value));
    // Once the folds are undone no line break may remain, because one that is left would start a
    // new header.
    QVERIFY(!unfold(value).contains('\n'));
    QVERIFY(!unfold(value).contains('\r'));
    QByteArray longest;
    QVERIFY2(linesFit(line, &longest), longest.constData());
    // Checks both directions: text marked plain has no encoded word, and all other text has at
    // least one.
    QCOMPARE(value.contains("=?UTF-8?B?"), !plain);
    QCOMPARE(decodeHeaderValue(unfold(value)), decoded);
}

// An expected value is given byte for byte where the form is settled. An empty one means that only
// the decoded result counts.
void TestMailerMime::displayNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected"); // empty: only decoded back
    QTest::newRow("atom") << "Compras Korva" << QByteArray("Compras Korva <compras@empresa.example>");
    // An unquoted comma would split the name into two addresses, and text in parentheses would be
    // read as a comment.
    QTest::newRow("needs quotes") << "Korva, Compras (SP)"
                                  << QByteArray("\"Korva, Compras (SP)\" <compras@empresa.example>");
    // Inside the quotes, each quote and each backslash of the name gets a backslash in front of
    // it.
    QTest::newRow("quote and backslash") << "Ana \"Compras\" \\ SP"
                                         << QByteArray("\"Ana \\\"Compras\\\" \\\\ SP\" <compras@empresa.example>");
    // How the name is divided into encoded words is left open, so this row has no exact bytes to
    // compare.
    QTest::newRow("accented") << "Seção de Compras – São Paulo" << QByteArray();
    // Without a name the address stands bare, with no angle brackets.
    QTest::newRow("no name") << "" << QByteArray("compras@empresa.example");
}

void TestMailerMime::displayNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    // The 6 is the length of "From: ", which the check below puts in front of the value.
    const QByteArray value = formatAddress({name, QStringLiteral("compras@empresa.example")}, 6);
    QVERIFY(sevenBit(value));
    QByteArray longest;
    QVERIFY2(linesFit("From: " + value, &longest), longest.constData());
    if (!expected.isEmpty())
        QCOMPARE(value, expected);
    else
        QCOMPARE(decodeHeaderValue(unfold(value)), name + QStringLiteral(" <compras@empresa.example>"));
}

// Rows with an empty `bad` must parse into the listed addresses. The others must be refused, and
// `bad` holds the entry that has to be reported.
void TestMailerMime::addressLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("addresses"); // empty with `bad`: refused
    QTest::addColumn<QString>("bad");

    QTest::newRow("two with ;") << "a@exemplo.com.br;b@exemplo.com.br"
                                << QStringList {"a@exemplo.com.br", "b@exemplo.com.br"} << "";
    // Blanks and line breaks around an entry are dropped, and the separator at the end adds no
    // empty address.
    QTest::newRow("blanks, line breaks, trailing ;") << " a@exemplo.com.br ;\r\n b.c@exemplo.com.br; "
                                                     << QStringList {"a@exemplo.com.br", "b.c@exemplo.com.br"} << "";
    QTest::newRow("comma") << "a@exemplo.com.br, b@exemplo.com.br"
                           << QStringList {"a@exemplo.com.br", "b@exemplo.com.br"} << "";
    QTest::newRow("with a name") << "Fornecedor Um <um@exemplo.com.br>" << QStringList {"um@exemplo.com.br"} << "";
    QTest::newRow("plus and digits") << "vendas+cotacao2026@sub.exemplo.com.br"
                                     << QStringList {"vendas+cotacao2026@sub.exemplo.com.br"} << "";
    // The whole entry is reported, not just the part after one of the signs.
    QTest::newRow("two @") << "a@b@exemplo.com.br" << QStringList() << "a@b@exemplo.com.br";
    QTest::newRow("no domain dot") << "a@localhost" << QStringList() << "a@localhost";
    QTest::newRow("dot before @") << "a.@exemplo.com.br" << QStringList() << "a.@exemplo.com.br";
    QTest::newRow("accent") << "joão@exemplo.com.br" << QStringList() << "joão@exemplo.com.br";
    QTest::newRow("angle bracket inside") << "a>b@exemplo.com.br" << QStringList() << "a>b@exemplo.com.br";
    // One bad entry refuses the whole list, and it is reported without the blank in front of it.
    QTest::newRow("second one bad") << "a@exemplo.com.br; b@exemplo" << QStringList() << "b@exemplo";
}

void TestMailerMime::addressLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, addresses);
    QFETCH(QString, bad);
    QList<MailAddress> parsed;
    QString refused;
    const bool ok = parseAddressList(text, &parsed, &refused);
    // Success and refusal are both checked here: the call must succeed exactly when the row names
    // no bad entry.
    QCOMPARE(ok, bad.isEmpty());
    if (!ok) {
        QCOMPARE(refused, bad);
        // After a refusal the content of `parsed` is not checked, so callers should not count on
        // it.
        return;
    }
    QStringList got;
    for (const MailAddress &a : parsed)
        got << a.address;
    QCOMPARE(got, addresses);
}

// Rows give the stored file name, the name the recipient must see and the content type expected
// from its extension.
void TestMailerMime::attachmentNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("type");

    QTest::newRow("plain") << "proposta.pdf"
                           << "proposta.pdf" << QByteArray("application/pdf");
    // Degree sign, dash and accents must all survive in the header parameters, although the
    // message itself is ASCII only.
    QTest::newRow("accents") << "Cotação nº 12 – açúcar.xlsx"
                             << "Cotação nº 12 – açúcar.xlsx"
                             << QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    QTest::newRow("quotes") << "Pedido \"urgente\".pdf"
                            << "Pedido \"urgente\".pdf" << QByteArray("application/pdf");
    // A semicolon separates header parameters and a percent sign starts an escape in encoded ones,
    // so both have to come back as plain characters of the name.
    QTest::newRow("semicolon and percent") << "a;b 100%.txt"
                                           << "a;b 100%.txt" << QByteArray("text/plain");
    // Apostrophe and star have a meaning of their own in the extended form of header parameters,
    // so they too must be protected.
    QTest::newRow("apostrophe and star") << "d'água*.csv"
                                         << "d'água*.csv" << QByteArray("text/csv");
    // Backslashes count as folder separators as well as slashes, whatever system the sender runs
    // on.
    QTest::newRow("Windows path") << "C:\\Temp\\ordem.pdf"
                                  << "ordem.pdf" << QByteArray("application/pdf");
    QTest::newRow("leading folders") << "../../etc/passwd"
                                     << "passwd" << QByteArray("application/octet-stream");
    // Nothing follows the last slash, so the name falls back to "anexo". That has no extension,
    // which gives the general binary type.
    QTest::newRow("nothing left") << "pasta/"
                                  << "anexo" << QByteArray("application/octet-stream");
    QTest::newRow("unknown extension") << "dados.zz9"
                                       << "dados.zz9" << QByteArray("application/octet-stream");
    // Far longer than one line, with accents all through, so the name must be divided without
    // cutting a character in two.
    const QString longName =
        QStringLiteral("Especificação técnica do fornecimento de açúcar cristal – lote ").repeated(3)
        + QStringLiteral(".docx");
    QTest::newRow("long accented name")
        << longName << longName
        << QByteArray("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    // Four copies of 31 characters and the extension make 128, with no blank anywhere. The name
    // has to be divided even though no character in it needs encoding.
    const QString longPlain = QStringLiteral("relatorio_de_consumo_e_compras_").repeated(4) + QStringLiteral(".pdf");
    QTest::newRow("long plain name") << longPlain << longPlain << QByteArray("application/pdf");
}

void TestMailerMime::attachmentNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(QByteArray, type);
    MimeMessage m;
    m.id = QStringLiteral("5");
    m.from.address = QStringLiteral("compras@empresa.example");
    m.to = {{QString(), QStringLiteral("fornecedor@exemplo.com.br")}};
    m.date = QDateTime::currentDateTime();
    // The length is given because the data holds a zero byte, where an array made from the literal
    // alone would end.
    const QByteArray content("conteúdo\0binário", 17);
    m.attachments = {{stored, content}};
    const QByteArray message = buildMessage(m);
    QVERIFY(sevenBit(message));
    QByteArray longest;
    // The whole message is passed, not one header, so the body lines are held to 78 columns as
    // well.
    QVERIFY2(linesFit(message, &longest), longest.constData());

    const MimePart read = readMime(message);
    // The text part comes first even though this message sets no body, so the attachment is the
    // part at index 1.
    QCOMPARE(read.parts.size(), 2);
    const MimePart &a = read.parts[1];
    QCOMPARE(a.contentType(), type);
    QCOMPARE(a.fileName(), name);
    // The name of the Content-Type, for readers that ignore the disposition's.
    QCOMPARE(a.parameter("content-type", "name"), name);
    QCOMPARE(a.body, content);
    QVERIFY(a.rawHeaders.value("content-disposition").startsWith("attachment"));
}

// Each row is a text that the encoding could damage or that could break one of the line rules
// checked in the test.
void TestMailerMime::quotedPrintableBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("accents") << "Prezado fornecedor,\nsegue a cotação nº 12 de açúcar.";
    QTest::newRow("long line") << QStringLiteral("Linha longa com acentuação é ótima. ").repeated(12);
    // Blanks and tabs at a line end may be stripped on the way, so they must be encoded. Those
    // inside a line need not be.
    QTest::newRow("trailing blanks and tabs") << "fim com espaço \nfim com tab\t\nmeio  a  meio";
    // SMTP gives a dot at the start of a line a special meaning, and a line with only a dot ends
    // the message.
    QTest::newRow("dot lines") << ".\n.linha\n..\nfim.";
    QTest::newRow("equals signs") << "a=b == c =\n=3D";
    QTest::newRow("mixed line ends") << "um\r\ndois\rtrês\nquatro";
    QTest::newRow("empty lines") << "\n\nmeio\n\n";
    // Both lines are exactly 76 long. The second has its dot in the last column, where a soft
    // break one character too early would carry it to the start of a line.
    QTest::newRow("76 columns exactly") << QStringLiteral("x").repeated(76) + QStringLiteral("\n")
            + QStringLiteral("y").repeated(75) + QStringLiteral(".");
}

void TestMailerMime::quotedPrintableBody()
{
    QFETCH(QString, text);
    const QByteArray qp = quotedPrintable(text);
    QVERIFY(sevenBit(qp));
    for (const QByteArray &line : qp.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.left(line.size() - 1) : line;
        // The limit counts the "=" of a soft break but not the CR taken off above.
        QVERIFY2(l.size() <= 76, l.constData());
        QVERIFY2(!l.startsWith('.'), l.constData());
        QVERIFY2(!l.endsWith(' ') && !l.endsWith('\t'), l.constData());
    }
    QString expected = text;
    // CRLF is reduced first. If the lone CR went first, "um\r\ndois" would become two line breaks
    // and the expected text would gain an empty line.
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Every break is a single LF by now, so this cannot double a CR.
    expected.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QCOMPARE(QString::fromUtf8(decodeQuotedPrintable(qp)), expected);
}

// 57 bytes make exactly 76 base64 characters. The sizes therefore sit just below, on and just
// above one full line (56, 57, 58) and two (113, 114, 115), besides the padding cases 1 and 2 and
// the empty input.
void TestMailerMime::base64InLines_data()
{
    QTest::addColumn<int>("size");
    for (int size : {0, 1, 2, 3, 4, 56, 57, 58, 113, 114, 115, 1000, 204800})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestMailerMime::base64InLines()
{
    QFETCH(int, size);
    QByteArray data(size, Qt::Uninitialized);
    // The factor is odd, so any 256 bytes in a row hold every byte value once. At the largest size
    // the product stays near 1.62 billion, which still fits an int; sizes above about 271,000
    // would not.
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7919 + 13) % 256);
    const QByteArray lines = base64Lines(data);
    // For 58 bytes, for example, the 80 characters must split into lines of 76 and 4. A line break
    // at the very end would leave an empty last piece, which the check also accepts.
    const QList<QByteArray> split = lines.split('\n');
    for (int i = 0; i < split.size(); ++i) {
        const QByteArray l = split[i].endsWith('\r') ? split[i].chopped(1) : split[i];
        // Full lines of 76, the last one shorter or equal.
        QVERIFY(i == split.size() - 1 ? l.size() <= 76 : l.size() == 76);
    }
    // replace() changes the array it is called on, so it works on a copy of the const `lines`.
    QCOMPARE(QByteArray(lines).replace("\r\n", ""), data.toBase64());
    QCOMPARE(QByteArray::fromBase64(QByteArray(lines).replace("\r\n", "")), data);
}

void TestMailerMime::dateHeader()
{
    // The offset of -3 hours must be written as -0300, with the time left in that zone instead of
    // turned into UTC. The first day of the month also shows that the day has two digits.
    const QDateTime when(QDate(2026, 12, 1), QTime(10, 5, 9), QTimeZone(-3 * 3600));
    QCOMPARE(rfc5322Date(when), QByteArray("Tue, 01 Dec 2026 10:05:09 -0300"));
    // 19800 seconds are five and a half hours, so the minutes of the offset must come out as 30,
    // not as a decimal fraction.
    const QDateTime east(QDate(2027, 2, 28), QTime(23, 0, 0), QTimeZone(5 * 3600 + 1800));
    QCOMPARE(rfc5322Date(east), QByteArray("Sun, 28 Feb 2027 23:00:00 +0530"));
    // Qt's own parser serves as a second opinion: it must read the text back as the same moment.
    QCOMPARE(QDateTime::fromString(QString::fromLatin1(rfc5322Date(when)), Qt::RFC2822Date), when);
}

void TestMailerMime::wholeMessageWithoutAttachments()
{
    MimeMessage m;
    m.id = QStringLiteral("42");
    m.from = {QStringLiteral("Compras – Korva"), QStringLiteral("compras@empresa.example")};
    m.to = {{QString(), QStringLiteral("um@exemplo.com.br")},
        {QStringLiteral("Fornecedor Dois"), QStringLiteral("dois@exemplo.com.br")}};
    m.subject = QStringLiteral("Cotação nº 12 – açúcar");
    m.body = QStringLiteral("Olá");
    m.date = QDateTime(QDate(2026, 12, 1), QTime(8, 0), QTimeZone(-3 * 3600));
    // The boundary is passed in so that the last line can be checked exactly. One that starts with
    // "=_" cannot occur in quoted-printable text, where "=" comes before a hex pair or a line end.
    const QByteArray message = buildMessage(m, "=_fronteira");
    // CRLF everywhere, never a bare LF.
    QCOMPARE(message.count('\n'), message.count("\r\n"));
    const MimePart read = readMime(message);
    QCOMPARE(read.header("From"), QStringLiteral("Compras – Korva <compras@empresa.example>"));
    QCOMPARE(read.header("To"), QStringLiteral("um@exemplo.com.br, Fornecedor Dois <dois@exemplo.com.br>"));
    QCOMPARE(read.header("Subject"), m.subject);
    QCOMPARE(read.header("MIME-Version"), QStringLiteral("1.0"));
    // The Message-ID is made of the notification id, the date in seconds and the domain of the
    // From address. Nothing in it is random, so the expected value can be worked out here.
    QCOMPARE(read.header("Message-ID"),
        QStringLiteral("<korva-notificacao-42-%1@empresa.example>").arg(m.date.toSecsSinceEpoch()));
    QCOMPARE(read.parameter("content-type", "boundary"), QStringLiteral("=_fronteira"));
    // Without attachments the message is still multipart, with the text as its only part.
    QCOMPARE(read.parts.size(), 1);
    QCOMPARE(read.parts[0].parameter("content-type", "charset"), QStringLiteral("UTF-8"));
    QCOMPARE(QString::fromUtf8(read.parts[0].body), QStringLiteral("Olá"));
    QVERIFY(message.endsWith("--=_fronteira--\r\n"));
}

void TestMailerMime::outboxFileReplacedWhole()
{
    QTemporaryDir dir;
    // The folder does not exist yet, so the first write has to create it.
    const QString folder = dir.path() + QStringLiteral("/caixa");
    QString error;
    const QString path = writeToOutbox(folder, QStringLiteral("17"), "primeira", &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("notificacao-17.eml"));
    // Group and others must not be able to list the folder, since it holds whole messages. The
    // cast gives QCOMPARE two ints to compare.
    QCOMPARE(int(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther)), 0);
    // The same id gives the same path, and the second content replaces the first instead of being
    // added to it.
    QCOMPARE(writeToOutbox(folder, QStringLiteral("17"), "segunda versão", &error), path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("segunda versão"));
    // Only the finished file: no temporary file left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("notificacao-17.eml")});
    // An id never leads out of the folder.
    const QString odd = writeToOutbox(folder, QStringLiteral("../../x/18"), "x", &error);
    // The file for the odd id must lie directly in the folder, not in a subfolder named after part
    // of the id.
    QCOMPARE(QFileInfo(odd).absolutePath(), QFileInfo(folder).absoluteFilePath());
    // A folder that cannot be made is reported.
    QFile blocker(dir.path() + QStringLiteral("/arquivo"));
    // An ordinary file takes the place of the parent folder, so creating a folder beneath it
    // fails.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Failure shows as an empty path together with a message in `error`.
    QVERIFY(writeToOutbox(blocker.fileName() + QStringLiteral("/sub"), QStringLiteral("1"), "x", &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

// The delay is the base times two for each failure after the first, up to 21600 seconds. The fifth
// failure gives 60 × 16 = 960, and the twelfth would give 122880 but is capped. At 900 failures
// plain doubling would overflow long before the end, and a base of 0 stays 0.
void TestMailerMime::retryDelays_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("delay");
    QTest::newRow("first") << 60 << 1 << 60;
    QTest::newRow("second doubles") << 60 << 2 << 120;
    QTest::newRow("fifth") << 60 << 5 << 960;
    QTest::newRow("capped at six hours") << 60 << 12 << 21600;
    QTest::newRow("many failures") << 60 << 900 << 21600;
    QTest::newRow("no wait") << 0 << 4 << 0;
}

void TestMailerMime::retryDelays()
{
    QFETCH(int, base);
    QFETCH(int, failures);
    QFETCH(int, delay);
    SenderSettings s;
    s.retryDelaySeconds = base;
    QCOMPARE(retryDelay(s, failures), delay);
}

// For a Run outcome `expected` is the joined summary, and for an error it is a fragment of the
// message. The short "|/d|" stands for the default outbox and is written out by the test.
void TestMailerMime::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("settings"); // settings file content, empty: none
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("expected"); // "conninfo|outbox|outboxOnly|sweep|batch|attempts|delay|once|level"

    const QStringList none;
    QTest::newRow("defaults") << QStringList {"--database", "dbname=k"} << QStringList {"XDG_DATA_HOME=/d"} << ""
                              << int(MailerParse::Run) << "dbname=k|/d/korva-compras/outbox|0|60|50|10|60|0|2";
    // Naming an outbox also turns on outbox-only, the first 1 in the summary. A retry delay of 0
    // is accepted, unlike a sweep of 0 further down.
    QTest::newRow("everything given") << QStringList {"--database", "dbname=k user=e", "--outbox", "/o", "--sweep", "5",
        "--batch", "7", "--max-attempts", "3", "--retry-delay", "0", "--once", "--log-level", "debug"}
                                      << none << "" << int(MailerParse::Run) << "dbname=k user=e|/o|1|5|7|3|0|1|3";
    // STATE_DIRECTORY wins over XDG_DATA_HOME, which the test sets for every row, and the outbox
    // then lies directly below it.
    QTest::newRow("systemd state folder")
        << QStringList {"--database", "x"} << QStringList {"STATE_DIRECTORY=/var/lib/korva-mailer"} << ""
        << int(MailerParse::Run) << "x|/var/lib/korva-mailer/outbox|0|60|50|10|60|0|2";
    QTest::newRow("environment") << QStringList() << QStringList {"KORVA_MAILER_DATABASE=host=h dbname=k"} << ""
                                 << int(MailerParse::Run) << "host=h dbname=k|/d|0|60|50|10|60|0|2";
    // Section and comment lines are skipped and blanks around the equals sign are dropped. Only
    // the first equals sign of a line separates, so the password keeps its "x=y".
    QTest::newRow("settings file")
        << QStringList() << none
        << "# korva-mailer\n[mailer]\ndatabase = host=db dbname=korva password=x=y\nsweep=30\n; comment\n"
           "log-level = warning\n"
        << int(MailerParse::Run) << "host=db dbname=korva password=x=y|/d|0|30|50|10|60|0|1";
    // Each source fills in what the stronger ones leave open: the sweep of 9 beats the file's 20,
    // and the database comes from the environment, not the file.
    QTest::newRow("command line over environment over file")
        << QStringList {"--sweep", "9"} << QStringList {"KORVA_MAILER_DATABASE=env"} << "database = file\nsweep = 20\n"
        << int(MailerParse::Run) << "env|/d|0|9|50|10|60|0|2";
    QTest::newRow("no database") << QStringList() << none << "" << int(MailerParse::Error) << "no database";
    QTest::newRow("sweep zero") << QStringList {"--database", "x", "--sweep", "0"} << none << ""
                                << int(MailerParse::Error) << "sweep must be";
    QTest::newRow("batch not a number") << QStringList {"--database", "x", "--batch", "muitos"} << none << ""
                                        << int(MailerParse::Error) << "batch must be";
    QTest::newRow("log level") << QStringList {"--database", "x", "--log-level", "verbose"} << none << ""
                               << int(MailerParse::Error) << "log-level must be";
    // A repeated option is refused; neither value quietly wins.
    QTest::newRow("twice") << QStringList {"--database", "x", "--database", "y"} << none << ""
                           << int(MailerParse::Error) << "more than once";
    QTest::newRow("unknown option") << QStringList {"--database", "x", "--smtp", "y"} << none << ""
                                    << int(MailerParse::Error) << "smtp";
    // Help is accepted without a database, which a normal run requires.
    QTest::newRow("help") << QStringList {"--help"} << none << "" << int(MailerParse::Help) << "";
}

void TestMailerMime::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, settings);
    QFETCH(int, outcome);
    QFETCH(QString, expected);
    QProcessEnvironment env;
    // The environment starts empty instead of copying the machine's, and this gives the default
    // outbox a known place. A row may still replace it.
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/d"));
    // Only the first "=" separates name and value, so "KORVA_MAILER_DATABASE=host=h dbname=k"
    // keeps "host=h dbname=k" whole.
    for (const QString &e : environment)
        env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/korva-mailer.conf");
    if (!settings.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings.toUtf8());
        f.close();
        env.insert(QStringLiteral("KORVA_MAILER_CONFIG"), file);
    } else {
        env.insert(QStringLiteral("KORVA_MAILER_CONFIG"), QString()); // not the machine's own file
    }
    MailerOptions o;
    QString error;
    // The program name goes first, as in the argument list of a real process.
    const MailerParse got =
        parseMailerOptions(QStringList {QStringLiteral("korva-mailer")} + arguments, env, &o, &error);
    QCOMPARE(int(got), outcome);
    if (got == MailerParse::Error) {
        QVERIFY2(error.contains(expected), qPrintable(error));
        return;
    }
    // After Help the options are not compared.
    if (got != MailerParse::Run)
        return;
    // The fields are joined in the order given beside the `expected` column. Booleans show as 0 or
    // 1 and the log level as its number.
    const QString summary = QStringList {o.conninfo, o.outboxDir, QString::number(o.outboxOnly),
        QString::number(o.sweepSeconds), QString::number(o.batchSize), QString::number(o.maxAttempts),
        QString::number(o.retryDelaySeconds), QString::number(o.once), QString::number(int(o.logLevel))}
                                .join(QLatin1Char('|'));
    QString want = expected;
    // The bars on both sides keep rows that spell out a longer path under /d from being changed.
    if (want.contains(QLatin1String("|/d|")))
        want.replace(QLatin1String("|/d|"), QStringLiteral("|/d/korva-compras/outbox|"));
    QCOMPARE(summary, want);
}

// A settings file may hold a password, so an error about it has to point to the line without
// quoting it.
void TestMailerMime::settingsFileErrorsHideTheLine()
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/korva-mailer.conf");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("database = dbname=k\nsenha: Segredo-123\n");
    f.close();
    MailerOptions o;
    QString error;
    QCOMPARE(parseMailerOptions(
                 {QStringLiteral("korva-mailer"), QStringLiteral("--config"), file}, QProcessEnvironment(), &o, &error),
        MailerParse::Error);
    QVERIFY2(error.contains(QLatin1String("line 2")), qPrintable(error));
    QVERIFY(!error.contains(QLatin1String("Segredo")));
    // A file named on the command line must exist; a missing one is an error, not an empty
    // configuration.
    QCOMPARE(parseMailerOptions({QStringLiteral("korva-mailer"), QStringLiteral("--config"),
                                    dir.path() + QStringLiteral("/nenhum.conf")},
                 QProcessEnvironment(), &o, &error),
        MailerParse::Error);
    QVERIFY(error.contains(QLatin1String("cannot read the settings file")));
}

QTEST_GUILESS_MAIN(TestMailerMime)
#include "tst_mailer_mime.moc"
