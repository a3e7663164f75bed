// The mail sender against a real queue and the test SMTP server: what arrives, how
// failures are kept and retried, the outbox, the password and the queue's grants.

#include "MailerFixture.h"

#include "services/mailer/MailLog.h"
#include "services/mailer/MailQueue.h"
#include "services/mailer/MailSender.h"
#include "services/mailer/MailerService.h"
#include "services/mailer/OutboxWriter.h"
#include "services/mailer/SmtpTransport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace korva::mailer;
using namespace mailertest;

namespace {

// One sender over the fixture's queue, its log kept in memory.
struct Sender
{
    // The log's callback captures this object, so a Sender has to stay where it was built. A queue
    // that cannot be opened only gives a warning here; the result is kept in opened for the test
    // to check.
    explicit Sender(const MailerFixture &f, SenderSettings settings = {})
        : log(LogLevel::Debug, [this](const QString &line) { lines << line; })
    {
        QString error;
        opened = queue.open(f.senderConninfo(), &error);
        if (!opened)
            qWarning("%s", qPrintable(error));
        // Unless a test names a directory, the outbox lies in a temporary one that is removed
        // together with this object.
        if (settings.outboxDir.isEmpty())
            settings.outboxDir = outbox.path() + QStringLiteral("/outbox");
        sender = std::make_unique<MailSender>(queue, transport, log, settings);
    }

    // Runs one round and returns the figures of that round alone, since the totals start afresh on
    // each call. Whether the round itself succeeded is left in ok.
    MailSender::Totals drain()
    {
        MailSender::Totals totals;
        bool more = false;
        ok = sender->drain(0, &totals, &more);
        return totals;
    }

    // Declared before the log, whose callback appends to it, so the list is built first and
    // destroyed last.
    QStringList lines;
    MailLog log;
    MailQueue queue;
    SmtpTransport transport;
    QTemporaryDir outbox;
    // Declared after the queue, the transport and the log it is given, so it is destroyed before
    // them.
    std::unique_ptr<MailSender> sender;
    bool opened = false;
    bool ok = false;
};

// The first 256 bytes are the values 0 to 255 in order and the rest is random. The content differs
// from run to run, so a test has to keep its copy to compare with what arrives.
QByteArray binaryContent(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < 256 && i < size; ++i)
        b[i] = char(i); // every byte value, the line ends and NUL among them
    for (int i = 256; i < size; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

} // namespace

// Each test builds its own fixture and prepares it before anything else, so the same ids recur
// from test to test. Qt Test runs a slot ending in _data first, to fill the table for the slot of
// the same name. A failed QVERIFY or QCOMPARE returns from the test at once, and the steps after
// it do not run.
class TestMailerDelivery : public QObject
{
    Q_OBJECT

private slots:
    void accentedMessageArrivesWhole();
    void consecutiveMessagesShareTheConnection();
    void temporaryFailureIsRetried();
    void backOffDoublesUntilGivenUp();
    void refusedRecipientStopsWithoutBlocking();
    void badRowsDoNotBlock_data();
    void badRowsDoNotBlock();
    void droppedConnectionRetriedWithoutDuplicate();
    void loginUsesStoredPasswordNeverLogged();
    void outboxWhenNoMailServer_data();
    void outboxWhenNoMailServer();
    void passwordTableReadOnlyBySender();
    void buyerCannotForgeCreatingUser();
    void insertWakesTheService();
};

void TestMailerDelivery::accentedMessageArrivesWhole()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    // Accents alone would fit in Latin-1, but the en dash does not, so the subject only survives
    // with a wider character set.
    const QString subject = QStringLiteral("Cotação nº 12 – açúcar");
    // Each oddity can break a mail body: a line with a lone dot would end the SMTP content early
    // if it were not doubled, "=" is the escape sign of quoted-printable, and blanks at the end of
    // a line are easily lost.
    const QString body = QStringLiteral("Prezado fornecedor,\nsegue a cotação nº 12 (açúcar cristal).\n"
                                        ".\nLinha com = e espaços no fim   \n\nAtenciosamente,\nCompras");
    const QByteArray pdf = binaryContent(150000);
    const QByteArray text = QStringLiteral("Observações: entrega em São Paulo\r\n").toUtf8();
    // The recipient field has blanks around it and a line break after the semicolon; two trimmed
    // addresses must come out of it.
    QVERIFY(f.queue(
        12, QStringLiteral(" fornecedor.um@exemplo.com.br;\r\nfornecedor.dois@exemplo.com.br "), subject, body));
    QVERIFY(f.attach(12, QStringLiteral("Cotação nº 12.pdf"), pdf));
    // Quotation marks inside the name would end a plain quoted parameter too early, so they must
    // come through the encoding of the file name.
    QVERIFY(f.attach(12, QStringLiteral("observações \"importantes\".txt"), text));

    Sender s(f);
    QVERIFY(s.opened);
    const MailSender::Totals t = s.drain();
    QVERIFY(s.ok);
    QCOMPARE(t.delivered, 1);

    const QList<ReceivedMail> got = f.smtp.messages();
    QCOMPARE(got.size(), 1);
    // This is the envelope sender from MAIL FROM, the account; the From header is checked
    // separately below.
    QCOMPARE(got[0].mailFrom, QByteArray(Account));
    QCOMPARE(got[0].recipients,
        QStringList(
            {QStringLiteral("fornecedor.um@exemplo.com.br"), QStringLiteral("fornecedor.dois@exemplo.com.br")}));
    // Splitting at LF leaves the CR on each line, hence 79 for a limit of 78. Bytes above 127 are
    // not allowed, as the test server's EHLO reply offers no 8-bit extension.
    for (const QByteArray &line : got[0].data.split('\n')) {
        QVERIFY2(line.size() <= 79, line.constData()); // 78 and the CR
        for (const char c : line)
            QVERIFY2(static_cast<unsigned char>(c) < 128, "8-bit byte in the message");
    }

    const MimePart m = readMime(got[0].data);
    QCOMPARE(m.header("Subject"), subject);
    QCOMPARE(m.header("From"), QString::fromLatin1(DefaultSender));
    QCOMPARE(m.header("To"), QStringLiteral("fornecedor.um@exemplo.com.br, fornecedor.dois@exemplo.com.br"));
    QCOMPARE(m.header("X-Korva-Notificacao"), QStringLiteral("12"));
    QVERIFY(m.header("Message-ID").contains(QLatin1String("@empresa.example>")));
    QVERIFY(QDateTime::fromString(m.header("Date"), Qt::RFC2822Date).isValid());
    QCOMPARE(m.contentType(), QByteArray("multipart/mixed"));
    // The text comes first, then the two attachments in the order they were added.
    QCOMPARE(m.parts.size(), 3);
    QCOMPARE(m.parts[0].contentType(), QByteArray("text/plain"));
    // The queue holds bare line feeds, while text in a message ends its lines with CRLF, so the
    // expected body is converted before comparing.
    QCOMPARE(QString::fromUtf8(m.parts[0].body), QString(body).replace(QLatin1String("\n"), QLatin1String("\r\n")));
    QCOMPARE(m.parts[1].fileName(), QStringLiteral("Cotação nº 12.pdf"));
    QCOMPARE(m.parts[1].contentType(), QByteArray("application/pdf"));
    QCOMPARE(m.parts[1].body, pdf);
    QCOMPARE(m.parts[2].fileName(), QStringLiteral("observações \"importantes\".txt"));
    QCOMPARE(m.parts[2].contentType(), QByteArray("text/plain"));
    QCOMPARE(m.parts[2].body, text);

    // The fields are the sending status, the number of failed attempts and the last error. Status
    // 0 is waiting, 1 sent and 2 given up, so "1|0|" means sent at the first try with no error.
    QCOMPARE(f.state(12), QStringLiteral("1|0|"));
    QCOMPARE(f.db.scalar("select count(*) from korva.notificacao where data_envio is not null"), QStringLiteral("1"));
}

void TestMailerDelivery::consecutiveMessagesShareTheConnection()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    for (int id = 1; id <= 3; ++id)
        QVERIFY(f.queue(id, QStringLiteral("a%1@exemplo.com.br").arg(id), QStringLiteral("Mensagem %1").arg(id),
            QStringLiteral("texto")));
    Sender s(f);
    // All three rows must go in a single round, as only messages sent one after another can share
    // a connection.
    QCOMPARE(s.drain().delivered, 3);
    QCOMPARE(f.smtp.messages().size(), 3);
    QCOMPARE(f.smtp.connections(), 1);
    for (int id = 1; id <= 3; ++id)
        QCOMPARE(f.received(id), 1);
}

void TestMailerDelivery::temporaryFailureIsRetried()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    QVERIFY(f.queue(7, QStringLiteral("fornecedor@exemplo.com.br"), QStringLiteral("Assunto"), QStringLiteral("x")));
    // One 451 is enough, because the message has a single recipient; the later attempt then meets
    // a server that accepts it.
    f.smtp.failNextRecipients(1);

    Sender s(f);
    MailSender::Totals t = s.drain();
    QCOMPARE(t.deferred, 1);
    QCOMPARE(t.delivered, 0);
    // The row stays waiting with one failure counted, and the stored error starts with the
    // server's own reply code.
    QVERIFY2(f.state(7).startsWith(QLatin1String("0|1|451")), qPrintable(f.state(7)));
    // A range and not an exact value, since time passes between the failure and this query: a
    // delay of 60 seconds may already read as 58. PostgreSQL gives true back as "t".
    QCOMPARE(f.db.scalar("select extract(epoch from proxima_tentativa - korva.sysdate()) between 55 and 60"
                         " from korva.notificacao where id_notificacao = 7"),
        QStringLiteral("t"));
    QVERIFY(s.lines.join('\n').contains(QLatin1String("notification 7 not sent (attempt 1)")));

    // Not due yet: nothing is tried.
    t = s.drain();
    QCOMPARE(t.deferred + t.delivered, 0);
    QCOMPARE(f.smtp.messages().size(), 0);

    QVERIFY(f.makeDue(7));
    t = s.drain();
    QCOMPARE(t.delivered, 1);
    // Success clears the error but keeps the count, so the earlier failure can still be seen in
    // the row.
    QCOMPARE(f.state(7), QStringLiteral("1|1|"));
    QCOMPARE(f.received(7), 1);
}

void TestMailerDelivery::backOffDoublesUntilGivenUp()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    QVERIFY(f.queue(8, QStringLiteral("fornecedor@exemplo.com.br"), QStringLiteral("Assunto"), QStringLiteral("x")));
    // Far more than the three attempts use up, so no attempt can succeed by the script running
    // out.
    f.smtp.failNextRecipients(100);
    SenderSettings settings;
    // With these settings the waits are 100 and then 200 seconds, and the third failure ends the
    // retries.
    settings.maxAttempts = 3;
    settings.retryDelaySeconds = 100;
    Sender s(f, settings);

    // Counts the wait in tens of seconds, rounded, so that a few seconds of running time do not
    // matter: 98 seconds give 9.8 and thus 10, and 197 give 19.7 and thus 20.
    const char *gap = "select round(extract(epoch from proxima_tentativa - korva.sysdate()) / 10)"
                      " from korva.notificacao where id_notificacao = 8";
    QCOMPARE(s.drain().deferred, 1);
    QCOMPARE(f.db.scalar(gap), QStringLiteral("10"));
    QVERIFY(f.makeDue(8));
    QCOMPARE(s.drain().deferred, 1);
    QCOMPARE(f.db.scalar(gap), QStringLiteral("20"));
    QVERIFY(f.makeDue(8));
    QCOMPARE(s.drain().givenUp, 1);
    // The final error puts the number of attempts in front of the server's last reply, so the
    // cause is not lost when the row is given up.
    QVERIFY2(
        f.state(8).startsWith(QStringLiteral("2|3|Desistência após 3 tentativas: 451 4.3.0")), qPrintable(f.state(8)));
    // A row that was given up has no next attempt time.
    QCOMPARE(f.db.scalar("select proxima_tentativa is null from korva.notificacao where id_notificacao = 8"),
        QStringLiteral("t"));
    QCOMPARE(f.smtp.messages().size(), 0);
}

void TestMailerDelivery::refusedRecipientStopsWithoutBlocking()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    f.smtp.refuseRecipient(QStringLiteral("nao.existe@exemplo.com.br"), 550);
    // The good address comes first, so the server has already accepted one recipient when it
    // refuses the other.
    QVERIFY(f.queue(
        1, QStringLiteral("ok1@exemplo.com.br; nao.existe@exemplo.com.br"), QStringLiteral("Um"), QStringLiteral("x")));
    QVERIFY(f.queue(2, QStringLiteral("ok2@exemplo.com.br"), QStringLiteral("Dois"), QStringLiteral("y")));

    Sender s(f);
    const MailSender::Totals t = s.drain();
    QCOMPARE(t.givenUp, 1);
    QCOMPARE(t.delivered, 1);
    // A 5xx reply is permanent: the row is given up at the first attempt, without a retry. The
    // accepted recipient gets nothing either, as the count for message 1 below shows.
    QVERIFY2(f.state(1).startsWith(QLatin1String("2|1|550 5.1.1 <nao.existe@exemplo.com.br>")), qPrintable(f.state(1)));
    QCOMPARE(f.state(2), QStringLiteral("1|0|"));
    QCOMPARE(f.received(1), 0);
    QCOMPARE(f.received(2), 1);

    // Given up is final.
    QVERIFY(f.makeDue(1));
    const MailSender::Totals again = s.drain();
    QCOMPARE(again.givenUp + again.delivered + again.deferred, 0);
}

void TestMailerDelivery::badRowsDoNotBlock_data()
{
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("error");

    QTest::newRow("two @") << "fornecedor@@exemplo.com.br" << DefaultSender
                           << "Endereço de destinatário inválido: fornecedor@@exemplo.com.br";
    QTest::newRow("blank in address") << "forn ecedor@exemplo.com.br" << DefaultSender
                                      << "Endereço de destinatário inválido: forn ecedor@exemplo.com.br";
    // If this passed as an address, the text after the line break would reach the server as a
    // command of its own. In the expected error CR and LF have each become a blank, hence the two
    // blanks before RSET.
    QTest::newRow("command after a line break")
        << "a@exemplo.com.br\r\nRSET" << DefaultSender << "Endereço de destinatário inválido: a@exemplo.com.br  RSET";
    // Splitting leaves only blanks, which do not count as addresses, so the error is about a
    // missing recipient and not an invalid one.
    QTest::newRow("only separators") << " ; ; " << DefaultSender << "Nenhum destinatário";
    // The recipient is fine here; the row fails because of the sender address it carries.
    QTest::newRow("sender of another company") << "fornecedor@exemplo.com.br"
                                               << "diretoria@outra.example"
                                               << "Remetente não autorizado: diretoria@outra.example";
}

void TestMailerDelivery::badRowsDoNotBlock()
{
    QFETCH(QString, recipients);
    QFETCH(QString, sender);
    QFETCH(QString, error);
    MailerFixture f;
    QVERIFY(f.prepare());
    // The bad row has the lower id and is queued first, so the good one behind it shows whether
    // the queue goes on.
    QVERIFY(f.queue(1, recipients, QStringLiteral("Ruim"), QStringLiteral("x"), sender));
    QVERIFY(f.queue(2, QStringLiteral("fornecedor@exemplo.com.br"), QStringLiteral("Boa"), QStringLiteral("y")));

    Sender s(f);
    const MailSender::Totals t = s.drain();
    QCOMPARE(t.givenUp, 1);
    QCOMPARE(t.delivered, 1);
    // The whole text is compared, and the count of 1 shows that such a row is not tried again.
    QCOMPARE(f.state(1), QStringLiteral("2|1|") + error);
    QCOMPARE(f.state(2), QStringLiteral("1|0|"));
    QCOMPARE(f.smtp.messages().size(), 1);
    QCOMPARE(f.received(2), 1);
}

void TestMailerDelivery::droppedConnectionRetriedWithoutDuplicate()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    QVERIFY(f.queue(1, QStringLiteral("um@exemplo.com.br"), QStringLiteral("Um"), QStringLiteral("x")));
    // The large attachment makes a long content, so the connection breaks well before the message
    // is complete.
    QVERIFY(f.attach(1, QStringLiteral("grande.bin"), binaryContent(300000)));
    QVERIFY(f.queue(2, QStringLiteral("dois@exemplo.com.br"), QStringLiteral("Dois"), QStringLiteral("y")));
    // The drop is used up by the first message to reach DATA, which is number 1; number 2 then
    // goes through in the same round over a new connection.
    f.smtp.dropNextMessages(1);

    Sender s(f);
    MailSender::Totals t = s.drain();
    QCOMPARE(t.deferred, 1);
    QCOMPARE(t.delivered, 1);
    // Only the status and the count are fixed here; the text of the error is left open, as there
    // is no server reply to quote.
    QVERIFY2(f.state(1).startsWith(QLatin1String("0|1|")), qPrintable(f.state(1)));
    QCOMPARE(f.received(1), 0);
    QCOMPARE(f.received(2), 1);

    QVERIFY(f.makeDue(1));
    t = s.drain();
    QCOMPARE(t.delivered, 1);
    QCOMPARE(f.state(1), QStringLiteral("1|1|"));
    QCOMPARE(f.received(1), 1);
    QCOMPARE(f.received(2), 1);
    // One copy of each message: the cut one was never recorded by the server, and its retry must
    // not bring number 2 along again.
    QCOMPARE(f.smtp.messages().size(), 2);
    // A lower bound, since the retry may use an open connection or make another one.
    QVERIFY(f.smtp.connections() >= 2);
    // Nothing is left to send: the sent rows are not taken again.
    QCOMPARE(s.drain().delivered, 0);
    QCOMPARE(f.smtp.messages().size(), 2);
}

void TestMailerDelivery::loginUsesStoredPasswordNeverLogged()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    // The random part is written in base 36, so it has only digits and letters and can stand
    // between the quotes of the SQL below. A new value each run cannot turn up in the log by
    // chance.
    const QString password = QStringLiteral("S3nh@-Secr3ta-%1").arg(QRandomGenerator::global()->generate(), 0, 36);
    QVERIFY(f.db.exec(QStringLiteral("update korva_mat.parametro_materiais set utiliza_autenticacao_servidor = 1"
                                     " where codigo_empresa = 1;"
                                     "insert into korva_mat.parametro_materiais_senha values (1, '%1');")
                          .arg(password)));
    QVERIFY(f.queue(1, QStringLiteral("um@exemplo.com.br"), QStringLiteral("Um"), QStringLiteral("x")));
    QVERIFY(f.queue(2, QStringLiteral("dois@exemplo.com.br"), QStringLiteral("Dois"), QStringLiteral("y")));
    f.smtp.dropNextMessages(1); // a failure is logged too

    Sender s(f);
    const MailSender::Totals t = s.drain();
    QCOMPARE(t.delivered, 1);
    QCOMPARE(t.deferred, 1);
    // Without this check the loop below would pass even if no login had taken place.
    QVERIFY(!f.smtp.logins().isEmpty());
    for (const QString &login : f.smtp.logins())
        QCOMPARE(login, QString::fromLatin1(Account) + QLatin1Char('\n') + password);

    const QString log = s.lines.join('\n');
    QVERIFY(log.contains(QLatin1String("notification 2 delivered")));
    QVERIFY(log.contains(QLatin1String("notification 1 not sent")));
    // The credentials as AUTH PLAIN joins them: an identity, the user and the password, with a NUL
    // between them.
    const QByteArray plain = QByteArray(Account) + '\0' + QByteArray(Account) + '\0' + password.toUtf8();
    // The log runs at debug level here, and it must not hold the password as typed or in base64,
    // alone or within the AUTH PLAIN string.
    for (const QString &secret : {password, QString::fromLatin1(password.toUtf8().toBase64()),
             QString::fromLatin1(plain.toBase64()), QString::fromLatin1(plain.mid(1).toBase64())})
        QVERIFY2(!log.contains(secret), qPrintable(log));
    // The error stored with the failed row is a second place where the password could leak.
    QVERIFY(
        !f.db.scalar("select string_agg(coalesce(ultimo_erro, ''), ' ') from korva.notificacao").contains(password));
}

void TestMailerDelivery::outboxWhenNoMailServer_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<bool>("outboxOnly");
    QTest::newRow("company without mail server") << 2 << false;
    // Company 1 does have a mail server, so this row shows that the setting goes before it.
    QTest::newRow("outbox mode") << 1 << true;
}

void TestMailerDelivery::outboxWhenNoMailServer()
{
    QFETCH(int, company);
    QFETCH(bool, outboxOnly);
    MailerFixture f;
    QVERIFY(f.prepare());
    const QByteArray content = binaryContent(5000);
    QVERIFY(f.queue(31, QStringLiteral("fornecedor@exemplo.com.br"), QStringLiteral("Ordem de compra nº 5"),
        QStringLiteral("Segue a ordem."), QString(), company));
    QVERIFY(f.attach(31, QStringLiteral("Ordem 2026-5.pdf"), content));

    QTemporaryDir dir;
    SenderSettings settings;
    // Nothing has made this subdirectory yet, so the sender has to create it.
    settings.outboxDir = dir.path() + QStringLiteral("/saida");
    settings.outboxOnly = outboxOnly;
    Sender s(f, settings);
    // Writing the file counts as a delivery: the row ends as sent, although the SMTP server saw
    // nothing.
    QCOMPARE(s.drain().delivered, 1);
    QCOMPARE(f.smtp.messages().size(), 0);
    QCOMPARE(f.state(31), QStringLiteral("1|0|"));

    // Hidden files are listed too, so a temporary file left behind under a dotted name would make
    // the comparison fail.
    const QStringList files = QDir(settings.outboxDir).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList {outboxFileName(QStringLiteral("31"))});
    QFile file(QDir(settings.outboxDir).filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds a whole message with its attachment, so neither the group nor others may read
    // it.
    QCOMPARE(int(file.permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);
    const MimePart m = readMime(file.readAll());
    QCOMPARE(m.header("Subject"), QStringLiteral("Ordem de compra nº 5"));
    QCOMPARE(m.header("To"), QStringLiteral("fornecedor@exemplo.com.br"));
    // No sender on the row: the company's account, or a placeholder without one.
    QCOMPARE(m.header("From"), company == 1 ? QString::fromLatin1(Account) : QStringLiteral("compras@korva.invalid"));
    QCOMPARE(m.parts.size(), 2);
    QCOMPARE(QString::fromUtf8(m.parts[0].body), QStringLiteral("Segue a ordem."));
    QCOMPARE(m.parts[1].fileName(), QStringLiteral("Ordem 2026-5.pdf"));
    QCOMPARE(m.parts[1].body, content);
}

void TestMailerDelivery::passwordTableReadOnlyBySender()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    QVERIFY(f.db.exec("insert into korva_mat.parametro_materiais_senha values (1, 'segredo')"));
    QVERIFY(f.queue(1, QStringLiteral("um@exemplo.com.br"), QStringLiteral("Um"), QStringLiteral("x")));
    // The old column is gone from the table every buyer reads.
    QCOMPARE(f.db.scalar("select count(*) from information_schema.columns where table_schema = 'korva_mat'"
                         " and table_name = 'parametro_materiais' and column_name = 'senha_autenticacao'"),
        QStringLiteral("0"));

    // One statement under one login and whether the database must let it run. The sender may
    // change the columns that record a result, but not the subject or the recipient, and it can
    // neither add nor delete rows.
    struct Case
    {
        const char *login;
        const char *sql;
        bool allowed;
    } cases[] = {
        {BuyerLogin, "select senha_autenticacao from korva_mat.parametro_materiais_senha", false},
        {BuyerLogin, "select host_smtp, e_mail from korva_mat.parametro_materiais", true},
        {BuyerLogin, "update korva.notificacao set enviado = 1", false},
        {SenderLogin, "select senha_autenticacao from korva_mat.parametro_materiais_senha", true},
        {SenderLogin, "update korva.notificacao set enviado = 1, ultimo_erro = null", true},
        {SenderLogin, "update korva.notificacao set assunto = 'outro'", false},
        {SenderLogin, "update korva.notificacao set destinatario = 'outro@exemplo.com.br'", false},
        {SenderLogin, "delete from korva.notificacao", false},
        {SenderLogin, "insert into korva.notificacao (id_notificacao, destinatario) values (99, 'a@b.com')", false},
        {SenderLogin, "select razao_social from korva_fis.empresa", false},
        {SenderLogin, "update korva_mat.parametro_materiais_senha set senha_autenticacao = 'x'", false},
    };
    for (const Case &c : cases) {
        PGconn *conn = f.db.connect(QString::fromLatin1(c.login));
        QCOMPARE(PQstatus(conn), CONNECTION_OK);
        // Inside a transaction that is rolled back: what is allowed changes nothing.
        PGresult *r = PQexec(conn, "begin");
        PQclear(r);
        r = PQexec(conn, c.sql);
        // A select succeeds with PGRES_TUPLES_OK and an update with PGRES_COMMAND_OK, so both
        // count as allowed.
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        // Copied before PQclear(), which frees the text that the result owns.
        const QString message = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        r = PQexec(conn, "rollback");
        PQclear(r);
        PQfinish(conn);
        // Checked only after the connection is closed, because a failed check leaves the function
        // at once.
        QVERIFY2(ok == c.allowed, qPrintable(QStringLiteral("%1: %2 %3").arg(c.login, c.sql, message)));
    }
}

void TestMailerDelivery::buyerCannotForgeCreatingUser()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    PGconn *buyer = f.db.connect(QString::fromLatin1(BuyerLogin));
    QCOMPARE(PQstatus(buyer), CONNECTION_OK);
    // The buyer writes another user's name and that user's address as the sender: the row
    // keeps the buyer's own name, so the address is not the buyer's to use.
    QVERIFY(f.db.exec("insert into korva_ven.entidade (id_entidade, nome) values (2, 'DIRETOR');"
                      "insert into korva_ven.entidade_email (id_entidade, email) values (2, 'diretor@empresa.example');"
                      "insert into korva_rh.funcionario (codigo_funcionario, nome, id_entidade, username)"
                      " values (2, 'DIRETOR', 2, 'DIRETOR')"));
    // The name and the address belong together in the tables filled above, so only the database's
    // own record of who inserted the row can give the forgery away.
    const char *forged = "insert into korva.notificacao (id_notificacao, id_processo_notificacao, usuario_criacao,"
                         " remetente, destinatario, assunto, mensagem, codigo_empresa) values"
                         " (nextval('korva.sq_notificacao'), 1, 'DIRETOR', 'diretor@empresa.example',"
                         " 'fornecedor@exemplo.com.br', 'Forjado', 'x', 1)";
    // The counterpart: the same insert with the buyer's own name and address, which has to be
    // delivered.
    const char *own = "insert into korva.notificacao (id_notificacao, id_processo_notificacao, usuario_criacao,"
                      " remetente, destinatario, assunto, mensagem, codigo_empresa) values"
                      " (nextval('korva.sq_notificacao'), 1, trim(user), 'compradora@empresa.example',"
                      " 'fornecedor@exemplo.com.br', 'Proprio', 'y', 1)";
    // Both inserts must succeed. The forged name is not refused but replaced, and the address is
    // judged later, when the sender takes the row.
    for (const char *sql : {forged, own}) {
        PGresult *r = PQexec(buyer, sql);
        QCOMPARE(PQresultStatus(r), PGRES_COMMAND_OK);
        PQclear(r);
    }
    PQfinish(buyer);
    // A single distinct name over both rows proves that the forged one was overwritten.
    QCOMPARE(f.db.scalar("select string_agg(distinct usuario_criacao, ',') from korva.notificacao"),
        QString::fromLatin1(BuyerLogin).toUpper());

    Sender s(f);
    const MailSender::Totals t = s.drain();
    QCOMPARE(t.givenUp, 1);
    QCOMPARE(t.delivered, 1);
    // Status and error are joined without a separator, so the leading 2 is the status of a row
    // given up.
    QCOMPARE(f.db.scalar("select enviado || ultimo_erro from korva.notificacao where assunto = 'Forjado'"),
        QStringLiteral("2Remetente não autorizado: diretor@empresa.example"));
    QCOMPARE(f.smtp.messages().size(), 1);
    QCOMPARE(readMime(f.smtp.messages()[0].data).header("From"), QStringLiteral("compradora@empresa.example"));
}

void TestMailerDelivery::insertWakesTheService()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    QVERIFY(f.queue(1, QStringLiteral("um@exemplo.com.br"), QStringLiteral("Antes"), QStringLiteral("x")));

    MailerOptions options;
    options.conninfo = f.senderConninfo();
    options.sweepSeconds = 3600; // no sweep during the test: only the notification wakes it
    QTemporaryDir dir;
    options.outboxDir = dir.path();
    QStringList lines;
    const MailLog log(LogLevel::Info, [&lines](const QString &l) { lines << l; });
    MailerService service(options, log);
    // Attached before start(), so that no round is missed.
    QSignalSpy drained(&service, &MailerService::drained);
    service.start();
    // What waited before the start goes at once.
    QTRY_COMPARE_WITH_TIMEOUT(f.received(1), 1, 20000);

    // Noted before the second insert, so the later comparison needs a round that ended after this
    // point.
    const int rounds = drained.size();
    QVERIFY(f.queue(2, QStringLiteral("dois@exemplo.com.br"), QStringLiteral("Depois"), QStringLiteral("y")));
    // The macro keeps the event loop running while it waits, for up to 20 seconds; the service
    // needs that loop to receive the notification.
    QTRY_COMPARE_WITH_TIMEOUT(f.received(2), 1, 20000);
    QVERIFY(drained.size() > rounds);
    // These totals run over the whole life of the service: one message from the first round and
    // one from the second.
    QCOMPARE(service.totals().delivered, 2);
    QCOMPARE(f.state(2), QStringLiteral("1|0|"));
}

// Starts a QCoreApplication, which gives the service and the sockets their event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestMailerDelivery)
#include "tst_mailer_delivery.moc"
