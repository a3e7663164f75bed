// What korva-host hands the module: the calls in their order with their arguments, the
// lent connection and the hand-over rows, recorded by the module stand-in.

#include "HostRun.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <libpq-fe.h>

class TestHostModule : public QObject
{
    Q_OBJECT

private slots:
    void callOrder_data();
    void callOrder();
    void handOverRowsReachTheDatabase();
    void passwordNeverHandedOver_data();
    void passwordNeverHandedOver();
    void userOption();
    void terminationLeavesThroughLibExit();

private:
    static bool prepare(const TestDatabase &db);
    // Each call counts m_runs up and so names a new file: calls-1.log, then calls-2.log. Call it
    // once per run and keep the result, since a second call would point to a log the host did not
    // write. The counter is mutable so that this can stay const.
    QString logFile() const { return m_tmp.filePath(QStringLiteral("calls-%1.log").arg(++m_runs)); }
    // The recorded lines with the handle number replaced by H.
    static QStringList normalised(const QStringList &calls);

    QTemporaryDir m_tmp;
    mutable int m_runs = 0;
};

// Evaluation stops at an invalid database, so no statement is sent to it. A false result has to
// end the test, hence the QVERIFY around each call.
bool TestHostModule::prepare(const TestDatabase &db)
{
    // The hand-over table comes with the schema; a schema without it yet gets a plain one.
    return db.isValid()
        && db.exec(QStringLiteral("create table if not exists korva.korva_session "
                                  "(name varchar(200) not null, c_value varchar(4000), n_value numeric)"));
}

QStringList TestHostModule::normalised(const QStringList &calls)
{
    QStringList result;
    // The handle differs from run to run, so "DBSync 0 57 0 session=Default" becomes "DBSync 0 H 0
    // session=Default". The pattern demands a number without a leading zero: a handle of 0 or a
    // negative one stays as it is and makes the later comparison fail.
    static const QRegularExpression handle(QStringLiteral("^DBSync 0 [1-9][0-9]* 0 "));
    // Taken by value, because replace() changes the string in place and the list passed in is
    // const.
    for (QString line : calls) {
        line.replace(handle, QStringLiteral("DBSync 0 H 0 "));
        result << line;
    }
    return result;
}

// The last column holds the lines expected after the hand-over. Modal and non-modal rows differ in
// their order: a modal call returns after "window-closed", a non-modal one before it.
void TestHostModule::callOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("afterHandOver");

    QTest::newRow("modal, defaults") << QStringList() << "1"
                                     << "1"
                                     << QStringList {"Ex_F_CotacaoCompra 0 modal=1", "window-closed",
                                            "Ex_F_CotacaoCompra-returned", "LibExit registered=1"};
    // Non-modal: the call returns at once and the host keeps running until the window closes.
    QTest::newRow("non-modal, Spanish, company 7")
        << QStringList {"--non-modal", "--language", "2", "--company", "7"} << "2"
        << "7"
        << QStringList {
               "Ex_F_CotacaoCompra 0 modal=0", "Ex_F_CotacaoCompra-returned", "window-closed", "LibExit registered=1"};
    // Also covers the "--name=value" spelling, where the row above passes name and value as two
    // arguments.
    QTest::newRow("modal, English, company 12") << QStringList {"--language=3", "--company=12"} << "3"
                                                << "12"
                                                << QStringList {"Ex_F_CotacaoCompra 0 modal=1", "window-closed",
                                                       "Ex_F_CotacaoCompra-returned", "LibExit registered=1"};
    // The purchase request list through the library's second entry point.
    QTest::newRow("requests, modal") << QStringList {"--open", "requests"} << "1"
                                     << "1"
                                     << QStringList {"Ex_F_SolicitacaoCompra 0 modal=1", "window-closed",
                                            "Ex_F_SolicitacaoCompra-returned", "LibExit registered=1"};
    QTest::newRow("requests, non-modal, company 3")
        << QStringList {"--open=requests", "--non-modal", "--company", "3"} << "1"
        << "3"
        << QStringList {"Ex_F_SolicitacaoCompra 0 modal=0", "Ex_F_SolicitacaoCompra-returned", "window-closed",
               "LibExit registered=1"};
    // Expects the same lines as the row without arguments, which pins purchasing as the default
    // window.
    QTest::newRow("purchasing named") << QStringList {"--open", "purchasing"} << "1"
                                      << "1"
                                      << QStringList {"Ex_F_CotacaoCompra 0 modal=1", "window-closed",
                                             "Ex_F_CotacaoCompra-returned", "LibExit registered=1"};
}

void TestHostModule::callOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, company);
    QFETCH(QStringList, afterHandOver);

    TestDatabase db;
    QVERIFY(prepare(db));
    const QString log = logFile();
    // The row's arguments follow --database, so an empty list runs the host with its defaults.
    const HostResult r =
        runHost(QStringList {QStringLiteral("--database"), db.conninfo()} + arguments, hostEnvironment(log));
    // Checked before the exit code, so that a host that hangs is reported as such and not as a
    // wrong code.
    QVERIFY2(r.finished, "korva-host did not end");
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    const QStringList calls = normalised(recordedCalls(log));
    // Eight lines come before the window: the load, DBSync, five rows and the query line. With the
    // four of a data row that makes 12. A failed QCOMPARE leaves the function, so the at() calls
    // below stay within the list.
    QCOMPARE(calls.size(), 8 + afterHandOver.size());
    QCOMPARE(calls.at(0), QStringLiteral("load app=1"));
    QCOMPARE(calls.at(1), QStringLiteral("DBSync 0 H 0 session=Default status=ok password=no"));
    // The last field is the row's n_value. Comparing by position pins both the numbering from 1 to
    // 5 and the order in which the module reads the rows.
    QCOMPARE(calls.at(2), QStringLiteral("row *BDE*LANGUAGE|%1|1").arg(language));
    QCOMPARE(calls.at(3), QStringLiteral("row *BDE*DEFAULT COMPANY|%1|2").arg(company));
    QCOMPARE(calls.at(4), QStringLiteral("row *BDE*USER NAME|postgres|3"));
    // Host and port travel in one value joined by a colon; handOverRowsReachTheDatabase() takes
    // them apart again.
    QCOMPARE(calls.at(5), QStringLiteral("row *BDE*SERVER NAME|%1:5432|4").arg(TestDatabase::clusterHost()));
    QCOMPARE(calls.at(6), QStringLiteral("row *BDE*DATABASE NAME|%1|5").arg(db.name()));
    // This test sets no KORVA_HOST_DOUBLE_SQL. When userOption() sets it, the line reads "sql"
    // followed by the query's result.
    QCOMPARE(calls.at(7), QStringLiteral("sql-none"));
    QCOMPARE(calls.mid(8), afterHandOver);
}

void TestHostModule::handOverRowsReachTheDatabase()
{
    // SERVER NAME, DATABASE NAME and USER NAME are enough to open a second connection
    // to the same database.
    TestDatabase db;
    QVERIFY(prepare(db));
    const QString log = logFile();
    QProcessEnvironment env = hostEnvironment(log);
    const HostResult r = runHost({QStringLiteral("--database"), db.conninfo()}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    QString server, database, user;
    for (const QString &line : recordedCalls(log)) {
        // Field 1 is the text between the first two bars: "row *BDE*USER NAME|postgres|3" gives
        // "postgres".
        const QString value = line.section(QLatin1Char('|'), 1, 1);
        // The bar at the end of the prefix makes the whole name match, not just its beginning.
        if (line.startsWith(QLatin1String("row *BDE*SERVER NAME|")))
            server = value;
        if (line.startsWith(QLatin1String("row *BDE*DATABASE NAME|")))
            database = value;
        if (line.startsWith(QLatin1String("row *BDE*USER NAME|")))
            user = value;
    }
    // The port follows the last colon, so a host that contains colons itself stays whole:
    // "/tmp/pg:5432" splits into "/tmp/pg" and "5432". Requiring a position above 0 rules out both
    // a missing port and an empty host.
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    QVERIFY2(colon > 0, qPrintable(server));
    // The quotes keep a value with blanks, or an empty one, together as a single value. The
    // temporary byte array lives until the call returns, which is as long as libpq needs the
    // pointer.
    PGconn *c = PQconnectdb(QStringLiteral("host='%1' port=%2 dbname='%3' user='%4'")
                                .arg(server.left(colon), server.mid(colon + 1), database, user)
                                .toUtf8()
                                .constData());
    QVERIFY2(PQstatus(c) == CONNECTION_OK, PQerrorMessage(c));
    // The server is asked where the connection ended up, so the check does not rest on the values
    // just put into the string.
    PGresult *res = PQexec(c, "select current_database(), current_user");
    QCOMPARE(QString::fromUtf8(PQgetvalue(res, 0, 0)), db.name());
    QCOMPARE(QString::fromUtf8(PQgetvalue(res, 0, 1)), user);
    PQclear(res);
    PQfinish(c);
    // The rows were read and removed by the module on the lent connection: none remain.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from korva.korva_session")), QStringLiteral("0"));
}

// libpq takes a password from the connection string or, if there is none, from PGPASSWORD. Both
// ways must keep it out of the rows.
void TestHostModule::passwordNeverHandedOver_data()
{
    QTest::addColumn<bool>("inConninfo");
    QTest::newRow("password in the connection string") << true;
    QTest::newRow("password from PGPASSWORD") << false;
}

void TestHostModule::passwordNeverHandedOver()
{
    QFETCH(bool, inConninfo);
    TestDatabase db;
    QVERIFY(prepare(db));
    // An unusual text, so that finding it in a line cannot be a coincidence.
    const QString secret = QStringLiteral("Zq7-host-secret-91");
    const QString log = logFile();
    QProcessEnvironment env = hostEnvironment(log);
    QString conninfo = db.conninfo();
    if (inConninfo)
        conninfo += QStringLiteral(" password=%1").arg(secret);
    else
        env.insert(QStringLiteral("PGPASSWORD"), secret);
    // Everything the module could find in the hand-over, including rows it does not read.
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_SQL"),
        QStringLiteral("select coalesce(string_agg(name || '=' || coalesce(c_value, ''), ';'), 'empty') "
                       "from korva.korva_session"));
    const HostResult r = runHost({QStringLiteral("--database"), conninfo}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    const QStringList calls = recordedCalls(log);
    // Guards at(1) below and makes sure the loop has the hand-over lines to look at.
    QVERIFY(calls.size() >= 8);
    // The module can still take the password from the lent connection in memory.
    QVERIFY2(calls.at(1).endsWith(QLatin1String("password=yes")), qPrintable(calls.at(1)));
    int rows = 0;
    for (const QString &line : calls) {
        QVERIFY2(!line.contains(secret), qPrintable(line));
        // The DBSync line is exempt because its "password=yes" contains the word. Elsewhere even
        // the word counts as a failure, since a row named after the password would be wrong with
        // an empty value too.
        QVERIFY2(
            !line.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive) || line.startsWith(QLatin1String("DBSync")),
            qPrintable(line));
        rows += line.startsWith(QLatin1String("row ")) ? 1 : 0;
    }
    // Five is the number of rows callOrder() names; a sixth would mean that something more was
    // handed over.
    QCOMPARE(rows, 5);
    QVERIFY(!r.err.contains(secret));
}

void TestHostModule::userOption()
{
    TestDatabase db;
    QVERIFY(prepare(db));
    const QString role = QStringLiteral("korva_host_tst_buyer");
    // Roles belong to the whole cluster and outlive the test's database, so a later run may find
    // this one already there. PostgreSQL has no "create role if not exists", hence the block.
    QVERIFY(db.exec(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then "
                                   "create role %1 login; end if; end $$")
                        .arg(role)));
    // Granting on all tables reaches those that exist at that moment, so prepare() must have
    // created the hand-over table before.
    QVERIFY(db.exec(QStringLiteral("grant usage on schema korva to %1; "
                                   "grant select, insert, update, delete on all tables in schema korva to %1")
                        .arg(role)));
    const QString log = logFile();
    QProcessEnvironment env = hostEnvironment(log);
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_SQL"), QStringLiteral("select current_user"));
    // --user replaces the user of the connection string.
    const HostResult r = runHost({QStringLiteral("--database"), db.conninfo(), QStringLiteral("--user"), role}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList calls = recordedCalls(log);
    // The row shows the name handed over; the next check shows the user the lent connection really
    // works as.
    QVERIFY(calls.contains(QStringLiteral("row *BDE*USER NAME|%1|3").arg(role)));
    QVERIFY(calls.contains(QStringLiteral("sql %1").arg(role)));
}

void TestHostModule::terminationLeavesThroughLibExit()
{
    TestDatabase db;
    QVERIFY(prepare(db));
    const QString log = logFile();
    QProcessEnvironment env = hostEnvironment(log);
    // With this set, the test expects the host to be still running after the non-modal call has
    // returned, which leaves time to send the signal.
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_HANG"), QStringLiteral("1"));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KORVA_HOST_BINARY),
        {QStringLiteral("--database"), db.conninfo(), QStringLiteral("--non-modal")});
    QVERIFY(host.waitForStarted());
    // The second condition ends the wait early if the host stops by itself; the check after it
    // then fails with the host's error output instead of a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(recordedCalls(log).contains(QStringLiteral("Ex_F_CotacaoCompra-returned"))
            || host.state() == QProcess::NotRunning,
        60000);
    QVERIFY2(host.state() == QProcess::Running, host.readAllStandardError().constData());

    host.terminate(); // SIGTERM: the windows close and the host leaves as usual
    QVERIFY(host.waitForFinished(60000));
    // A process killed by the signal would show as CrashExit. NormalExit with 128 + 15 = 143 means
    // that the host handled SIGTERM and chose the code itself, following the shell's convention.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 128 + 15);
    const QStringList calls = recordedCalls(log);
    // The end of the log is enough here: the window closes first and LibExit is the last call, as
    // in an ordinary run.
    QCOMPARE(calls.mid(calls.size() - 2), (QStringList {"window-closed", "LibExit registered=1"}));
}

QTEST_GUILESS_MAIN(TestHostModule)
#include "tst_host_module.moc"
