// Command line, display and connection failures of korva-host: each ends early with
// its message and exit code, before the module library is loaded.

#include "HostRun.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestHostOptions : public QObject
{
    Q_OBJECT

private slots:
    void badCommandLine_data();
    void badCommandLine();
    void help();
    void version();
    void noDisplay_data();
    void noDisplay();
    void unreachableDatabase_data();
    void unreachableDatabase();
    void missingModuleLibrary();

private:
    QTemporaryDir m_tmp;
};

// The messages are fragments to be found in the error output, which also carries the usage text.
void TestHostOptions::badCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // The wordings for unknown options and missing values match those of QCommandLineParser, which
    // names the unknown option without its dashes.
    QTest::newRow("unknown option") << QStringList {"--bogus"} << "Unknown option 'bogus'";
    QTest::newRow("unknown short option") << QStringList {"-x"} << "Unknown option 'x'";
    QTest::newRow("stray argument") << QStringList {"extra"} << "unexpected argument 'extra'";
    QTest::newRow("language missing value") << QStringList {"--language"} << "Missing value after '--language'";
    QTest::newRow("language 0") << QStringList {"--language", "0"} << "--language must be 1, 2 or 3";
    QTest::newRow("language 4") << QStringList {"--language", "4"} << "--language must be 1, 2 or 3";
    QTest::newRow("language text") << QStringList {"--language=pt"} << "--language must be 1, 2 or 3";
    QTest::newRow("company 0") << QStringList {"--company", "0"} << "--company must be a positive whole number";
    // The "-3" has to be taken as the value of --company; read as an option of its own it would
    // give the "Unknown option" message.
    QTest::newRow("company negative") << QStringList {"--company", "-3"} << "--company must be a positive whole number";
    QTest::newRow("company fraction") << QStringList {"--company", "1.5"}
                                      << "--company must be a positive whole number";
    QTest::newRow("company text") << QStringList {"--company", "abc"} << "--company must be a positive whole number";
    // Repetition is refused rather than letting the last value win.
    QTest::newRow("twice") << QStringList {"--company", "1", "--company", "2"} << "given more than once";
    QTest::newRow("database and data folder")
        << QStringList {"--database", "dbname=x", "--data-dir", "/tmp/x"} << "exclude each other";
    // An empty value counts as given and is refused, not treated as if the option were absent.
    QTest::newRow("empty database") << QStringList {"--database", ""} << "--database needs a connection string";
    QTest::newRow("open unknown window") << QStringList {"--open", "orders"}
                                         << "--open must be purchasing or requests, not 'orders'";
    // Unlike the next row, a value is present here but empty, so the message quotes it as ''.
    QTest::newRow("open empty") << QStringList {"--open="} << "--open must be purchasing or requests, not ''";
    QTest::newRow("open missing value") << QStringList {"--open"} << "Missing value after '--open'";
    QTest::newRow("open twice") << QStringList {"--open", "requests", "--open", "purchasing"}
                                << "option '--open' given more than once";
}

void TestHostOptions::badCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString log = m_tmp.filePath(QStringLiteral("calls.log"));
    const HostResult r = runHost(arguments, hostEnvironment(log));
    QVERIFY(r.finished);
    // Code 2 sets usage errors apart from the failures in the surroundings, which end with 1.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("Usage: korva-host")), qPrintable(r.err));
    // For an error the usage text goes to the error output; help() expects it on standard output.
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFileInfo::exists(log));
}

void TestHostOptions::help()
{
    const HostResult r =
        runHost({QStringLiteral("--help")}, hostEnvironment(m_tmp.filePath(QStringLiteral("calls.log"))));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QLatin1String("Usage: korva-host")));
    // The option is also the failure message, so the report names the one missing from the help
    // text.
    for (const char *option :
        {"--database", "--data-dir", "--user", "--language", "--company", "--open", "--non-modal"})
        QVERIFY2(r.out.contains(QLatin1String(option)), option);
}

void TestHostOptions::version()
{
    // Answers without a display, a database or the module library.
    QProcessEnvironment env = hostEnvironment(m_tmp.filePath(QStringLiteral("calls.log")));
    env.remove(QStringLiteral("DISPLAY"));
    // Without DISPLAY the xcb platform cannot start a GUI application, so a correct answer shows
    // that the version is printed before one is created.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const HostResult r = runHost({QStringLiteral("--version")}, env);
    QCOMPARE(r.exitCode, 0);
    // The neighbouring literals join into one string, and the whole output is compared, line end
    // included.
    QCOMPARE(r.out, QStringLiteral("korva-host " KORVA_VERSION "\n"));
    QVERIFY(r.err.isEmpty());
    QVERIFY(!QFileInfo::exists(m_tmp.filePath(QStringLiteral("calls.log"))));
}

void TestHostOptions::noDisplay_data()
{
    QTest::addColumn<QString>("platform");
    // An empty text stands for a variable that is not set at all; noDisplay() then inserts
    // nothing.
    QTest::newRow("nothing set") << QString();
    QTest::newRow("xcb without DISPLAY") << QStringLiteral("xcb");
    QTest::newRow("wayland without WAYLAND_DISPLAY") << QStringLiteral("wayland");
}

void TestHostOptions::noDisplay()
{
    QFETCH(QString, platform);
    const QString log = m_tmp.filePath(QStringLiteral("calls.log"));
    QProcessEnvironment env = hostEnvironment(log);
    // All three variables are removed first, so that the surroundings of the test run cannot
    // supply a display or a platform.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // The folder does not exist beforehand. That it is still missing afterwards shows that the
    // display is checked before any data folder is set up.
    const QString dataDir = m_tmp.filePath(QStringLiteral("never-created"));
    const HostResult r = runHost({QStringLiteral("--data-dir"), dataDir}, env);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("no display")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(dataDir));
    QVERIFY(!QFileInfo::exists(log));
}

void TestHostOptions::unreachableDatabase_data()
{
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString host = TestDatabase::clusterHost();
    // libpq derives the socket's file name from the port, so port 1 in the empty temporary folder
    // means .s.PGSQL.1, which is not there. The expected text starts at the path, leaving out the
    // wording before it.
    QTest::newRow("no server at that socket")
        << QStringLiteral("host=%1 port=1 dbname=x").arg(m_tmp.path()) << QStringList()
        << QStringLiteral("%1/.s.PGSQL.1\" failed: No such file or directory").arg(m_tmp.path());
    QTest::newRow("database does not exist")
        << QStringLiteral("host=%1 dbname=korva_host_no_such_db user=postgres").arg(host) << QStringList()
        << QStringLiteral("database \"korva_host_no_such_db\" does not exist");
    // The connection string names no user; the role in the message can come from --user alone, so
    // the row also shows that the option takes effect.
    QTest::newRow("user does not exist") << QStringLiteral("host=%1 dbname=postgres").arg(host)
                                         << QStringList {"--user", "korva_host_no_such_role"}
                                         << QStringLiteral("role \"korva_host_no_such_role\" does not exist");
    // libpq rejects the unknown keyword while parsing the string, before it contacts a server.
    QTest::newRow("malformed connection string") << QStringLiteral("host=%1 nonsense=1").arg(host) << QStringList()
                                                 << QStringLiteral("invalid connection option \"nonsense\"");
}

void TestHostOptions::unreachableDatabase()
{
    QFETCH(QString, conninfo);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString log = m_tmp.filePath(QStringLiteral("calls.log"));
    const HostResult r =
        runHost(QStringList {QStringLiteral("--database"), conninfo} + arguments, hostEnvironment(log));
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(log));
}

// Database and hand-over table are in order, so that the library is what the host stops at.
void TestHostOptions::missingModuleLibrary()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(QStringLiteral("create table if not exists korva.korva_session "
                                   "(name varchar(200) not null, c_value varchar(4000), n_value numeric)")));
    QProcessEnvironment env = hostEnvironment(m_tmp.filePath(QStringLiteral("calls.log")));
    const QString missing = m_tmp.filePath(QStringLiteral("libnothing.so"));
    // Points the host to a path in the temporary folder where no file exists; the message has to
    // repeat that path.
    env.insert(QStringLiteral("KORVA_MODULE_LIBRARY"), missing);
    const HostResult r = runHost({QStringLiteral("--database"), db.conninfo()}, env);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("cannot load the module library %1").arg(missing)), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestHostOptions)
#include "tst_host_options.moc"
