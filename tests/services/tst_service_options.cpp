// What korva-mailer and korva-portal share in reading their settings and in starting:
// every case runs against both services, through each one's own option parser and
// through the real programs.

#include "services/common/ServiceRuntime.h"
#include "services/mailer/MailerOptions.h"
#include "services/portal/PortalOptions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using korva::services::ServiceParse;

namespace {

// The helpers below test for Mailer and treat the other value as the portal, so a further service
// would need its own branch in each of them.
enum class Service { Mailer, Portal };

QString programName(Service s)
{
    return s == Service::Mailer ? QStringLiteral("korva-mailer") : QStringLiteral("korva-portal");
}

QString environmentPrefix(Service s)
{
    return s == Service::Mailer ? QStringLiteral("KORVA_MAILER") : QStringLiteral("KORVA_PORTAL");
}

// Base64 turns the 32 bytes into 44 characters. The same text is handed to the portal in its
// environment and later searched for in error messages, so both uses must share this constant.
const QByteArray PortalKey = QByteArray(32, 'c').toBase64();
const QString PortalPassword = QStringLiteral("Senha-do-servico-1");

// The portal's own secrets, so that a case about the shared reading can run to the end.
QProcessEnvironment baseEnvironment(Service s)
{
    // A default-constructed environment is empty, so the parsers are handed only what a case sets
    // and not the variables of the machine running the tests.
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/d"));
    if (s == Service::Portal) {
        env.insert(QStringLiteral("KORVA_PORTAL_TOKEN_KEY"), QString::fromLatin1(PortalKey));
        env.insert(QStringLiteral("KORVA_PORTAL_USER"), QStringLiteral("compras"));
        env.insert(QStringLiteral("KORVA_PORTAL_PASSWORD"), PortalPassword);
    }
    return env;
}

// The part of the two option types that the shared cases compare. The outcome starts as Error, so
// a result that was never filled in cannot pass for a successful run.
struct Parsed
{
    ServiceParse outcome = ServiceParse::Error;
    QString error;
    QString conninfo;
};

Parsed parse(Service s, const QStringList &arguments, const QProcessEnvironment &env, QIODevice *in)
{
    Parsed p;
    // The program name takes the first place, as in argv, because the cases list only what follows
    // it: "--version" alone becomes "korva-mailer", "--version".
    const QStringList all = QStringList {programName(s)} + arguments;
    if (s == Service::Mailer) {
        korva::mailer::MailerOptions o;
        p.outcome = korva::mailer::parseMailerOptions(all, env, &o, &p.error, in);
        // Copied whatever the outcome was; sharedReading compares it only when the outcome is Run.
        p.conninfo = o.conninfo;
    } else {
        korva::portal::PortalOptions o;
        p.outcome = korva::portal::parsePortalOptions(all, env, &o, &p.error, in);
        p.conninfo = o.conninfo;
    }
    return p;
}

// "{P}" stands for the service's variable prefix, "{FILE}" for a settings file holding the
// case's file text, "{OTHER}" for a second one holding "database = outro".
QString expand(QString text, Service s, const QString &file, const QString &other)
{
    // The text is a copy, so the caller's string stays as it was. For the mailer,
    // "{P}_CONFIG={FILE}" becomes "KORVA_MAILER_CONFIG=" followed by the file's path.
    return text.replace(QLatin1String("{P}"), environmentPrefix(s))
        .replace(QLatin1String("{FILE}"), file)
        .replace(QLatin1String("{OTHER}"), other);
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // A short write counts as failure. The QFile destructor flushes and closes on return, so the
    // parser can read the whole content afterwards.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

struct Run
{
    // Stays -1 when the program does not start, runs out of time or crashes. No row expects -1, so
    // each of these fails at the exit code comparison.
    int exitCode = -1;
    QString out, err;
};

Run runProgram(Service s, const QStringList &arguments, const QByteArray &input)
{
    QProcess p;
    // The real programs inherit the system environment, minus the settings variables of both
    // services, which could otherwise change a result from one machine to another. keys() returns
    // a separate list, so removing entries does not disturb the loop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys()) {
        if (name.startsWith(QLatin1String("KORVA_MAILER_")) || name.startsWith(QLatin1String("KORVA_PORTAL_")))
            env.remove(name);
    }
    // Inserted after the loop, which would otherwise remove it again. Reading /dev/null gives an
    // empty settings file, and a case can still name another source with --config.
    env.insert(environmentPrefix(s) + QStringLiteral("_CONFIG"), QStringLiteral("/dev/null"));
    p.setProcessEnvironment(env);
    p.start(
        s == Service::Mailer ? QStringLiteral(KORVA_MAILER_BINARY) : QStringLiteral(KORVA_PORTAL_BINARY), arguments);
    Run r;
    if (!p.waitForStarted())
        return r;
    p.write(input);
    // Closing the channel gives the program its end of input once the written bytes are delivered.
    // Without it, a program reading settings with "--config -" would wait for more until the time
    // limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waits for the killed process to end before the QProcess is destroyed. Output gathered so
        // far is dropped, and the caller sees only -1.
        p.waitForFinished();
        return r;
    }
    // exitCode() means something only after a normal exit, so a crash is mapped to -1 here.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

// Lets Service be used as a test data column. The macro has to stand at global scope, which is why
// it comes after the unnamed namespace.
Q_DECLARE_METATYPE(Service)

class TestServiceOptions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first and then runs the slot of the same name once
    // for each row it added. The two names must therefore stay in step.
    void sharedReading_data();
    void sharedReading();
    void programsAnswerTheCommandLine_data();
    void programsAnswerTheCommandLine();
    void terminationStopsTheEventLoop();
};

// Each case is added once per service with the service's name in front, so a failure shows which
// parser broke. Placeholders stay unexpanded here because the temporary paths exist only once
// sharedReading runs.
void TestServiceOptions::sharedReading_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QByteArray>("file");         // the settings file "{FILE}"
    QTest::addColumn<QByteArray>("input");        // the standard input; null: none to read
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("expected"); // Run: the connection string; Error: a part of the message
    QTest::addColumn<QString>("secret");   // never in a message

    const QStringList none;
    // Both are null, not merely empty: sharedReading tests isNull() to decide whether to write the
    // file and whether to pass an input device at all.
    const QByteArray noFile, noInput;
    const int run = int(ServiceParse::Run), error = int(ServiceParse::Error);
    for (const Service s : {Service::Mailer, Service::Portal}) {
        // The bytes need a variable of their own, since n points into them and is used by every
        // row of this pass.
        const QByteArray tag = programName(s).toLatin1();
        const char *n = tag.constData();
        // Covers what the reader must skip, namely both comment styles, a section header and a
        // blank line. The value is split from its key at the first '=' only, so the later ones in
        // "host=db password=Segredo-1=2" survive.
        QTest::addRow("%s: settings from the standard input", n)
            << s << QStringList {"--config", "-"} << none << noFile
            << QByteArray("# ajustes\n[servico]\n\ndatabase = host=db password=Segredo-1=2\n; fim\n") << run
            << "host=db password=Segredo-1=2"
            << "";
        QTest::addRow("%s: standard input named by the environment", n)
            << s << QStringList() << QStringList {"{P}_CONFIG=-"} << noFile << QByteArray("database = dbname=k\n")
            << run << "dbname=k"
            << "";
        QTest::addRow("%s: no standard input to read", n)
            << s << QStringList {"--config", "-"} << none << noFile << noInput << error
            << "the settings cannot be read from the standard input"
            << "";
        // The message may give the position of the fault but not the text found there, as a
        // mistyped line can hold a password.
        QTest::addRow("%s: faulty line of the standard input not repeated", n)
            << s << QStringList {"--config", "-"} << none << noFile
            << QByteArray("database = dbname=k\nsenha: Segredo-123\n") << error << "standard input, line 2: expected"
            << "Segredo-123";
        QTest::addRow("%s: unknown key of the standard input not repeated", n)
            << s << QStringList {"--config", "-"} << none << noFile
            << QByteArray("database = dbname=k\n\nsmtp-password = Segredo-456\n") << error
            << "standard input, line 3: expected one of the keys database, "
            << "Segredo-456";
        QTest::addRow("%s: faulty line of a file not repeated", n)
            << s << QStringList {"--config", "{FILE}"} << none << QByteArray("database = dbname=k\nSegredo-789\n")
            << noInput << error << "{FILE}, line 2: expected"
            << "Segredo-789";
        // The null file column means nothing is written, and the added suffix names a path that
        // does not exist. Unlike file content, the path is expected in the message.
        QTest::addRow("%s: settings file missing", n)
            << s << QStringList {"--config", "{FILE}.nenhum"} << none << noFile << noInput << error
            << "cannot read the settings file {FILE}.nenhum"
            << "";
        QTest::addRow("%s: settings file named by the environment", n)
            << s << QStringList() << QStringList {"{P}_CONFIG={FILE}"} << QByteArray("database = arquivo\n") << noInput
            << run << "arquivo"
            << "";
        QTest::addRow("%s: --config over the environment's file", n)
            << s << QStringList {"--config", "{OTHER}"} << QStringList {"{P}_CONFIG={FILE}"}
            << QByteArray("database = arquivo\n") << noInput << run << "outro"
            << "";
        QTest::addRow("%s: environment over the settings file", n)
            << s << QStringList {"--config", "{FILE}"} << QStringList {"{P}_DATABASE=ambiente"}
            << QByteArray("database = arquivo\n") << noInput << run << "ambiente"
            << "";
        // All three sources name a database: "linha" on the command line beats "ambiente" in the
        // environment, which beats "entrada" in the settings.
        QTest::addRow("%s: command line over the environment", n)
            << s << QStringList {"--config", "-", "--database", "linha"} << QStringList {"{P}_DATABASE=ambiente"}
            << noFile << QByteArray("database = entrada\n") << run << "linha"
            << "";
        QTest::addRow("%s: no database", n)
            << s << QStringList() << none << noFile << noInput << error
            << "no database connection: give --database, {P}_DATABASE or \"database\" in the settings file"
            << "";
        // A key with nothing after '=' is not an error in itself, as long as another source
        // supplies the database.
        QTest::addRow("%s: blank database of the file filled by the environment", n)
            << s << QStringList {"--config", "-"} << QStringList {"{P}_DATABASE=dbname=k"} << noFile
            << QByteArray("database =\n") << run << "dbname=k"
            << "";
        // Here the blank value is refused although the environment holds a usable one: an option
        // given on the command line does not fall back.
        QTest::addRow("%s: blank database on the command line", n)
            << s << QStringList {"--database", "  "} << QStringList {"{P}_DATABASE=dbname=k"} << noFile << noInput
            << error << "no database connection"
            << "";
        QTest::addRow("%s: stray argument", n) << s << QStringList {"--database", "x", "agora"} << none << noFile
                                               << noInput << error << "unexpected argument 'agora'"
                                               << "";
        QTest::addRow("%s: unknown option", n) << s << QStringList {"--database", "x", "--senha", "Segredo-000"} << none
                                               << noFile << noInput << error << "senha"
                                               << "";
        // The missing settings file would be an error by itself, as in the case above, so Help
        // shows that the request is answered before the settings are read.
        QTest::addRow("%s: help before anything else", n) << s << QStringList {"--config", "{FILE}.nenhum", "--help"}
                                                          << none << noFile << noInput << int(ServiceParse::Help) << ""
                                                          << "";
        QTest::addRow("%s: version", n) << s << QStringList {"--version"} << none << noFile << noInput
                                        << int(ServiceParse::Version) << ""
                                        << "";
    }
}

void TestServiceOptions::sharedReading()
{
    QFETCH(Service, service);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, input);
    QFETCH(int, outcome);
    QFETCH(QString, expected);
    QFETCH(QString, secret);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("servico.conf"));
    const QString other = dir.filePath(QStringLiteral("outro.conf"));
    // A case without file text leaves the path absent; a case with text gets it written before
    // parsing.
    if (!file.isNull())
        QVERIFY(writeFile(path, file));
    QVERIFY(writeFile(other, "database = outro\n"));

    QProcessEnvironment env = baseEnvironment(service);
    // Not the machine's own settings file unless a case names one.
    env.insert(environmentPrefix(service) + QStringLiteral("_CONFIG"), QStringLiteral("/dev/null"));
    // Applied after the defaults, so a case's own _CONFIG replaces /dev/null. Each entry is split
    // at its first '=': "{P}_DATABASE=dbname=k" gives the value "dbname=k".
    for (const QString &e : environment) {
        const QString text = expand(e, service, path, other);
        env.insert(text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1));
    }
    for (QString &a : arguments)
        a = expand(a, service, path, other);

    QBuffer in(&input);
    if (!input.isNull())
        QVERIFY(in.open(QIODevice::ReadOnly));
    // A null pointer tells the parser that there is no standard input, which differs from an open
    // device that is already at its end.
    const Parsed p = parse(service, arguments, env, input.isNull() ? nullptr : &in);
    QVERIFY2(int(p.outcome) == outcome, qPrintable(p.error));
    const QString want = expand(expected, service, path, other);
    // Help and Version have nothing further to compare; for them the outcome checked above is the
    // whole result.
    if (p.outcome == ServiceParse::Run)
        QCOMPARE(p.conninfo, want);
    else if (p.outcome == ServiceParse::Error)
        QVERIFY2(p.error.contains(want), qPrintable(p.error));
    // The guard is needed because every string contains the empty string, so a row without a
    // secret would fail.
    if (!secret.isEmpty())
        QVERIFY2(!p.error.contains(secret), qPrintable(p.error));
    // The portal's own secrets never show either.
    QVERIFY(!p.error.contains(PortalPassword));
    QVERIFY(!p.error.contains(QString::fromLatin1(PortalKey)));
}

// These rows need no database server: each ends while the command line or settings are being read.
// Exit code 0 goes with text on the standard output, 2 with a refusal on the error output.
void TestServiceOptions::programsAnswerTheCommandLine_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    for (const Service s : {Service::Mailer, Service::Portal}) {
        const QString name = programName(s);
        const QByteArray tag = name.toLatin1();
        const char *n = tag.constData();
        const QString usage = QStringLiteral("Usage: ") + name + QStringLiteral(" [options]");
        QTest::addRow("%s: help", n) << s << QStringList {"--help"} << QByteArray() << 0 << usage << "";
        QTest::addRow("%s: version", n) << s << QStringList {"--version"} << QByteArray() << 0
                                        << name + QStringLiteral(" ") + QStringLiteral(KORVA_VERSION_TEXT) << "";
        QTest::addRow("%s: stray argument", n) << s << QStringList {"--database", "x", "agora"} << QByteArray() << 2
                                               << "" << name + QStringLiteral(": unexpected argument 'agora'");
        QTest::addRow("%s: faulty settings from the standard input", n)
            << s << QStringList {"--config", "-"} << QByteArray("database = dbname=k\nsenha Segredo-321\n") << 2 << ""
            << name + QStringLiteral(": standard input, line 2: expected one of the keys");
    }
}

void TestServiceOptions::programsAnswerTheCommandLine()
{
    QFETCH(Service, service);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run r = runProgram(service, arguments, input);
    // Compared first, so a program that failed to start or hung is reported as such and not as
    // missing text.
    QCOMPARE(r.exitCode, exitCode);
    const QString usage = QStringLiteral("Usage: ") + programName(service);
    if (exitCode == 0) {
        QVERIFY2(r.out.startsWith(out), qPrintable(r.out));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    } else {
        // The refusal first, the usage after it, nothing on stdout.
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
        // Also fails when the usage is absent, since indexOf then gives -1. For "korva-mailer:
        // unexpected argument 'agora'", 41 characters long, the usage must begin at index 42 or
        // later, leaving room for a line break.
        QVERIFY2(r.err.indexOf(usage) > err.size(), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    }
    // Searches for the common beginning of the secret texts, so even a partly repeated value is
    // caught on either channel.
    QVERIFY(!(r.out + r.err).contains(QLatin1String("Segredo")));
}

// The first check needs a process in which no stop was requested yet, and the request outlasts the
// loop it ended. The order of the steps therefore matters, and so would a slot placed after this
// one.
void TestServiceOptions::terminationStopsTheEventLoop()
{
    using korva::services::StopOnSignals;
    QVERIFY(!StopOnSignals::requested());
    int stops = 0;
    StopOnSignals stop([&stops] { ++stops; });

    // A request while the loop runs: the service's own stop, then the loop ends with 0.
    // (The second timer only keeps a broken stop from hanging the test.)
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    QCOMPARE(stop.exec(), 0);
    // One signal must run the callback exactly once.
    QCOMPARE(stops, 1);
    QVERIFY(StopOnSignals::requested());
    QCOMPARE(*StopOnSignals::flag(), std::sig_atomic_t(1));

    // Once asked for, a loop started later ends at once.
    QTimer::singleShot(0, [] { QCoreApplication::exit(99); });
    // The zero timer would make the result 99 if the loop got as far as handling it, so 0 shows
    // that the earlier request won.
    QCOMPARE(stop.exec(), 0);
}

// Creates a QCoreApplication, which the event loop needs, without requiring a display.
QTEST_GUILESS_MAIN(TestServiceOptions)
#include "tst_service_options.moc"
