// The korva-mailer program itself: its command line, two senders side by side over one
// queue, and what its log shows.

#include "MailerFixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace mailertest;

namespace {

// The result of one finished program. The exit code stays -1 when the program did not start, ran
// past the time limit or crashed, so it cannot be taken for one of the program's own codes.
struct Run
{
    int exitCode = -1;
    QString out, err;
};

// Starts from the real environment, which the program may need to run at all, and removes what
// could change a test's outcome on a particular machine.
QProcessEnvironment mailerEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KORVA_MAILER_DATABASE"));
    // The null device reads as an empty settings file, so a file installed on the machine plays no
    // part.
    env.insert(QStringLiteral("KORVA_MAILER_CONFIG"), QStringLiteral("/dev/null"));
    // The PostgreSQL client library takes a password from this variable, which would mix with the
    // connection strings the tests give.
    env.remove(QStringLiteral("PGPASSWORD"));
    return env;
}

// Runs the program to its end and collects both outputs. It blocks for up to two minutes, so it
// suits only calls that end by themselves, such as those with --once.
Run runMailer(const QStringList &arguments)
{
    QProcess p;
    p.setProcessEnvironment(mailerEnvironment());
    p.start(QStringLiteral(KORVA_MAILER_BINARY), arguments);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        p.waitForFinished();
        return r;
    }
    // After a crash the exit code has no reliable meaning, so -1 replaces it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

// Tests that need the database and the mail server build their own MailerFixture, so queued rows
// and received messages do not carry over from one to the next.
class TestMailerProgram : public QObject
{
    Q_OBJECT

private slots:
    void helpNamesTheOptions();
    void badCommandLine_data();
    void badCommandLine();
    void twoSendersDeliverEachOnce();
    void passwordsNeverInTheLog();
    void stopsOnTermination();
};

void TestMailerProgram::helpNamesTheOptions()
{
    const Run r = runMailer({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    // Besides the options, the help must mention the environment variable and the name
    // korva_mailer.
    for (const char *option : {"--database", "--config", "--outbox", "--sweep", "--batch", "--max-attempts",
             "--retry-delay", "--once", "--log-level", "korva_mailer", "KORVA_MAILER_DATABASE"})
        QVERIFY2(r.out.contains(QLatin1String(option)), option);
    const Run v = runMailer({QStringLiteral("--version")});
    QCOMPARE(v.exitCode, 0);
    QCOMPARE(v.out.trimmed(), QStringLiteral("korva-mailer " KORVA_VERSION_TEXT));
}

// Each row must end with exit code 2 and the usage text. A connection that fails gives 1 instead,
// as the password test shows.
void TestMailerProgram::badCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no database") << QStringList {"--once"} << "no database connection";
    QTest::newRow("bad batch") << QStringList {"--database", "dbname=x", "--batch", "0"} << "batch must be";
    QTest::newRow("stray argument") << QStringList {"--database", "dbname=x", "agora"} << "unexpected argument";
}

void TestMailerProgram::badCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = runMailer(arguments);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.err.contains(QLatin1String("Usage: korva-mailer")));
}

// Two processes work through the same 200 notifications. Each must arrive exactly once, and both
// processes must have taken a share.
void TestMailerProgram::twoSendersDeliverEachOnce()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    const int count = 200;
    // generate_series makes the rows numbered 1 to 200, each with one attachment of the same
    // number. The second placeholder occurs twice, and one arg() call fills both.
    QVERIFY(f.db.exec(QStringLiteral(
        "insert into korva.notificacao (id_notificacao, id_processo_notificacao, remetente, destinatario, assunto,"
        " mensagem, codigo_empresa)"
        " select g, 1, '%1', 'fornecedor' || g || '@exemplo.com.br', 'Cotação ' || g, 'Mensagem ' || g, 1"
        " from generate_series(1, %2) g;"
        "insert into korva.notificacao_anexo (id_notificacao_anexo, id_notificacao, anexo, nome_arquivo)"
        " select g, g, convert_to(repeat('anexo ' || g, 50), 'UTF8'), 'anexo' || g || '.txt'"
        " from generate_series(1, %2) g;")
                          .arg(QLatin1String(DefaultSender))
                          .arg(count)));

    // The queue is held until both senders wait on it, so that they start together.
    PGconn *gate = f.db.connect();
    // This mode still lets others read the table but holds back changes and row locks. It lasts as
    // long as the transaction, so the `gate` connection must stay open until the commit.
    PGresult *r = PQexec(gate, "begin; lock table korva.notificacao in exclusive mode");
    QCOMPARE(PQresultStatus(r), PGRES_COMMAND_OK);
    PQclear(r);

    QProcess a, b;
    for (QProcess *p : {&a, &b}) {
        p->setProcessEnvironment(mailerEnvironment());
        p->start(QStringLiteral(KORVA_MAILER_BINARY),
            {QStringLiteral("--database"), f.senderConninfo(), QStringLiteral("--once"), QStringLiteral("--log-level"),
                QStringLiteral("info")});
        QVERIFY(p->waitForStarted());
    }
    // pg_locks covers the whole server, so the count is narrowed to this test's database and
    // table. Two locks not yet granted mean that both senders are waiting.
    QTRY_COMPARE_WITH_TIMEOUT(f.db.scalar(QStringLiteral("select count(*) from pg_locks l join pg_database d"
                                                         " on d.oid = l.database where d.datname = '%1'"
                                                         " and l.relation = 'korva.notificacao'::regclass"
                                                         " and not l.granted")
                                              .arg(f.db.name())),
        QStringLiteral("2"), 60000);
    r = PQexec(gate, "commit");
    PQclear(r);
    PQfinish(gate);

    QVERIFY(a.waitForFinished(300000));
    QVERIFY(b.waitForFinished(300000));
    const QString logA = QString::fromUtf8(a.readAllStandardError());
    const QString logB = QString::fromUtf8(b.readAllStandardError());
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    // Counts the arrivals by the notification number in the message header. The size check shows
    // that none is missing, the loop that none came twice, and the total that no extra message
    // arrived.
    QMap<QString, int> perId;
    for (const ReceivedMail &m : f.smtp.messages())
        ++perId[readMime(m.data).header("X-Korva-Notificacao")];
    QCOMPARE(perId.size(), count);
    for (auto it = perId.cbegin(); it != perId.cend(); ++it)
        QVERIFY2(it.value() == 1,
            qPrintable(QStringLiteral("notification %1 arrived %2 times").arg(it.key()).arg(it.value())));
    QCOMPARE(f.smtp.messages().size(), count);
    QCOMPARE(f.db.scalar("select count(*) from korva.notificacao where enviado = 1 and data_envio is not null"),
        QString::number(count));

    // Both took part: each reports how many it delivered, together all of them.
    auto delivered = [](const QString &log) {
        // Takes the word before the last " delivered, " in the log, so "... 120 delivered, ..."
        // gives 120. A word that is not a number gives 0, which the next check refuses.
        const int at = log.lastIndexOf(QLatin1String(" delivered, "));
        return log.left(at).section(QLatin1Char(' '), -1).toInt();
    };
    // The sum alone would also hold if one sender had done all the work.
    QVERIFY2(delivered(logA) > 0 && delivered(logB) > 0, qPrintable(logA.right(200) + logB.right(200)));
    QCOMPARE(delivered(logA) + delivered(logB), count);
}

void TestMailerProgram::passwordsNeverInTheLog()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    // The random part makes it practically impossible for the text to turn up in the log by
    // chance. Base 36 keeps it to letters and digits, which need no quoting in SQL or in the
    // connection string.
    const QByteArray smtpPassword = "Smtp-S3nha-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const QByteArray dbPassword = "Pg-S3nha-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    QVERIFY(f.db.exec(QStringLiteral("update korva_mat.parametro_materiais set utiliza_autenticacao_servidor = 1;"
                                     "insert into korva_mat.parametro_materiais_senha values (1, '%1');")
                          .arg(QString::fromLatin1(smtpPassword))));
    QVERIFY(f.queue(1, QStringLiteral("um@exemplo.com.br"), QStringLiteral("Um"), QStringLiteral("x")));
    QVERIFY(f.queue(2, QStringLiteral("dois@exemplo.com.br"), QStringLiteral("Dois"), QStringLiteral("y")));
    // The first message fails on purpose, so that the log of a failed delivery is searched too.
    f.smtp.dropNextMessages(1);

    // The test cluster trusts local logins: the password in the connection string is
    // carried along unused, as one would be in production.
    const QString withPassword = f.senderConninfo() + QStringLiteral(" password=") + QString::fromLatin1(dbPassword);
    const Run ok = runMailer({QStringLiteral("--database"), withPassword, QStringLiteral("--once"),
        QStringLiteral("--log-level"), QStringLiteral("debug")});
    // A notification that could not be delivered does not make the run itself fail.
    QCOMPARE(ok.exitCode, 0);
    QVERIFY2(ok.err.contains(QLatin1String("notification 2 delivered")), qPrintable(ok.err));
    QVERIFY2(ok.err.contains(QLatin1String("notification 1 not sent")), qPrintable(ok.err));
    // The logins show that the password really was used. Without them its absence from the log
    // would prove nothing.
    QCOMPARE(f.smtp.logins().size(), 2);

    // A connection that fails reports the server's reason, not the string it was given.
    const QString wrong =
        QStringLiteral("host=%1 dbname=nao_existe user=%2 password=%3")
            .arg(TestDatabase::clusterHost(), QLatin1String(SenderLogin), QString::fromLatin1(dbPassword));
    const Run failed = runMailer({QStringLiteral("--database"), wrong, QStringLiteral("--once"),
        QStringLiteral("--log-level"), QStringLiteral("debug")});
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.err.contains(QLatin1String("cannot connect to the database")), qPrintable(failed.err));

    const QByteArray account(Account);
    // Account, account and password joined by zero bytes are what a PLAIN login sends in base64.
    // The variant cut below drops the first account, which that login allows to be empty.
    const QByteArray plain = account + '\0' + account + '\0' + smtpPassword;
    for (const Run &run : {ok, failed}) {
        const QString all = run.out + run.err;
        // A log of the SMTP dialogue would show the password in base64, so the encoded forms are
        // searched for as well as the plain ones.
        for (const QByteArray &secret :
            {smtpPassword, dbPassword, smtpPassword.toBase64(), plain.toBase64(), plain.mid(account.size()).toBase64()})
            QVERIFY2(!all.contains(QString::fromLatin1(secret)), qPrintable(all));
    }
}

void TestMailerProgram::stopsOnTermination()
{
    MailerFixture f;
    QVERIFY(f.prepare());
    QVERIFY(f.queue(1, QStringLiteral("um@exemplo.com.br"), QStringLiteral("Um"), QStringLiteral("x")));
    QProcess p;
    p.setProcessEnvironment(mailerEnvironment());
    // Without --once the program keeps running after the queue is empty.
    p.start(QStringLiteral(KORVA_MAILER_BINARY), {QStringLiteral("--database"), f.senderConninfo()});
    QVERIFY(p.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(f.received(1), 1, 30000);
    // A new notification while it waits is delivered without a sweep.
    QVERIFY(f.queue(2, QStringLiteral("dois@exemplo.com.br"), QStringLiteral("Dois"), QStringLiteral("y")));
    // The 30 seconds are half the default sweep interval of 60, so a sender that only swept would
    // normally be too late.
    QTRY_COMPARE_WITH_TIMEOUT(f.received(2), 1, 30000);
    p.terminate();
    QVERIFY(p.waitForFinished(30000));
    // terminate() sends SIGTERM on Unix. A process that did not handle it would be ended by the
    // signal and reported as a crash, so a normal exit shows that the program shut itself down.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("stopped")));
}

QTEST_GUILESS_MAIN(TestMailerProgram)
#include "tst_mailer_program.moc"
