// The embedded database: created and loaded on first use, reused afterwards, recovered
// after a killed run, refused in a foreign folder, and a clear message when it cannot start.
// The functions run in order on one cluster: creating it is the slow part.

#include "HostRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QUrl>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs the slots in the order declared here, and that order matters:
// firstStartCreatesAndLoads stores a table that the reuse, stale lock and killed run functions
// read back, and changedScriptsReload replaces the database that holds it. The interrupted,
// foreign and earlier-version cases use folders of their own, so the shared cluster is not touched
// by them.
class TestHostEmbedded : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartCreatesAndLoads();
    void secondStartReuses();
    void mailerWritesTheOutbox();
    void portalAnswersTheDemoLinks();
    void staleServerLockRecovered_data();
    void staleServerLockRecovered();
    void killedRunRecovered();
    void startFailureNamesTheLog();
    void buyerLoginByDefault_data();
    void buyerLoginByDefault();
    void interruptedCreationRedone();
    void foreignFolderRefused_data();
    void foreignFolderRefused();
    void changedScriptsReload();
    void clusterOfAnEarlierVersion();
    void cleanupTestCase();

private:
    // The path passed as --data-dir. Nothing in this class makes the folder, so the first run
    // finds none.
    QString clusterDir() const { return m_tmp.filePath(QStringLiteral("cluster")); }
    QString pgdata() const { return clusterDir() + QStringLiteral("/pgdata"); }
    // Arguments of a run as the superuser, which the probes below need.
    QStringList asSuperuser(const QStringList &extra = {}) const
    {
        return QStringList {
                   QStringLiteral("--data-dir"), clusterDir(), QStringLiteral("--user"), QStringLiteral("postgres")}
        + extra;
    }
    // Every call gives a new name (calls-1.log, calls-2.log), so a caller keeps the result and
    // uses it both for the run and for reading. The module double appends to its log; a shared
    // name would mix the events of two runs.
    QString logFile() const { return m_tmp.filePath(QStringLiteral("calls-%1.log").arg(++m_runs)); }
    QProcessEnvironment environment(const QString &log, const QString &sql) const;
    bool serverRunning() const;
    void stopServer() const;

    // Removes the whole folder when the test object goes, so the server must be down by then; see
    // cleanupTestCase.
    QTemporaryDir m_tmp;
    QString m_dbCopy;
    // Mutable because logFile() is const yet has to count.
    mutable int m_runs = 0;
};

// KORVA_DB_DIR points the host at the copied scripts, which lets changedScriptsReload add one
// without touching the source tree. An empty `sql` adds no variable.
QProcessEnvironment TestHostEmbedded::environment(const QString &log, const QString &sql) const
{
    QProcessEnvironment env = hostEnvironment(log);
    env.insert(QStringLiteral("KORVA_DB_DIR"), m_dbCopy);
    if (!sql.isEmpty())
        env.insert(QStringLiteral("KORVA_HOST_DOUBLE_SQL"), sql);
    return env;
}

// Looks for the lock file that PostgreSQL writes at start and removes at an orderly stop. It tells
// nothing about a live process: staleServerLockRecovered creates the same file by hand.
bool TestHostEmbedded::serverRunning() const
{
    return QFileInfo::exists(pgdata() + QStringLiteral("/postmaster.pid"));
}

// The immediate mode skips the final checkpoint, which is fine for a cluster about to be deleted.
// With -w the call returns after the server is down, not while it still uses the folder.
void TestHostEmbedded::stopServer() const
{
    if (!serverRunning())
        return;
    QStringList args {QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl"), QStringLiteral("-D"), pgdata(),
        QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")};
    // pg_ctl refuses to run as root, so the command is then wrapped as `runuser -u postgres --
    // pg_ctl ...`.
    if (geteuid() == 0)
        args = QStringList {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
    // When not root, takeFirst() pulls the program out of the list. The list is passed by
    // reference, so the call sees it without that first entry whichever argument is evaluated
    // first.
    QProcess::execute(geteuid() == 0 ? QStringLiteral("runuser") : args.takeFirst(), args);
}

// Prepares what all runs share: a folder the server's user can enter and a private copy of the
// database scripts. The server itself is first started by the host in the next function.
void TestHostEmbedded::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // As root the server runs as the postgres user, which must reach the folder.
    QVERIFY(::chmod(QFile::encodeName(m_tmp.path()).constData(), 0755) == 0);

    // A copy of the schema loader; a schema without the hand-over table yet gets a plain one.
    const QString source = qEnvironmentVariable("KORVA_SOURCE_DIR") + QStringLiteral("/db");
    m_dbCopy = m_tmp.filePath(QStringLiteral("db"));
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Cutting off the source prefix keeps the relative path with its slash:
        // <source>/schema/a.sql becomes <copy>/schema/a.sql.
        const QString target = m_dbCopy + file.mid(source.size());
        // QFile::copy does not create folders, so the target's parents come first.
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(QFile::copy(file, target));
    }
    // The columns are the ones the module double selects in DBSync. With `if not exists` a table
    // made by the real schema stays as it is.
    QFile extra(m_dbCopy + QStringLiteral("/schema/zz_host_test_session.sql"));
    QVERIFY(extra.open(QIODevice::WriteOnly));
    extra.write("create table if not exists korva.korva_session "
                "(name varchar(200) not null, c_value varchar(4000), n_value numeric);\n");
}

void TestHostEmbedded::firstStartCreatesAndLoads()
{
    const QString log = logFile();
    // PQexec runs both statements and returns the result of the last, so the log gets the count
    // while the table stays behind for the later functions.
    const HostResult r = runHost(asSuperuser(),
        environment(log,
            QStringLiteral("create table public.host_probe as select 42 as x; "
                           "select count(*) from pg_namespace where nspname = 'korva'")));
    QVERIFY(r.finished);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("creating the embedded database")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("loading the schema")), qPrintable(r.err));
    QVERIFY(QFileInfo::exists(pgdata() + QStringLiteral("/PG_VERSION")));

    const QStringList calls = recordedCalls(log);
    // For one modal window the double writes seven lines besides the session rows: load, DBSync,
    // sql, three for the window and LibExit. Nine therefore asks for at least two rows, and also
    // makes the index below valid.
    QVERIFY2(calls.size() >= 9, qPrintable(calls.join(QLatin1Char('\n'))));
    QVERIFY2(calls.at(1).contains(QLatin1String("status=ok")), qPrintable(calls.at(1)));
    QVERIFY(calls.contains(QStringLiteral("sql 1"))); // the schema is there
    QVERIFY(calls.last().startsWith(QLatin1String("LibExit")));
    // Socket only, inside the folder; the server is stopped when the host ends.
    for (const QString &line : calls)
        if (line.startsWith(QLatin1String("row *BDE*SERVER NAME|")))
            QCOMPARE(line, QStringLiteral("row *BDE*SERVER NAME|%1:5432|4").arg(clusterDir()));
    QVERIFY(!serverRunning());
    // PostgreSQL names its Unix socket after the port and removes it at an orderly stop.
    QVERIFY(!QFileInfo::exists(clusterDir() + QStringLiteral("/.s.PGSQL.5432")));
    QVERIFY(!QFileInfo::exists(clusterDir() + QStringLiteral("/korva-host.lock")));
    QVERIFY(QFile(pgdata() + QStringLiteral("/korva-host.conf")).open(QIODevice::ReadOnly));
}

// The 42 was stored by the previous run, so reading it back shows that the same database was
// opened. This is also the non-modal path: the window closes itself after 50 ms because no hang is
// requested.
void TestHostEmbedded::secondStartReuses()
{
    const QString log = logFile();
    const HostResult r = runHost(asSuperuser({QStringLiteral("--non-modal")}),
        environment(log, QStringLiteral("select x from public.host_probe")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(
        !r.err.contains(QLatin1String("creating")) && !r.err.contains(QLatin1String("loading")), qPrintable(r.err));
    QVERIFY(recordedCalls(log).contains(QStringLiteral("sql 42")));
    QVERIFY(!serverRunning());
}

void TestHostEmbedded::mailerWritesTheOutbox()
{
    // The buyer queues an e-mail; the sender the host started beside the embedded database
    // writes it into the outbox, and is stopped with the host.
    const QString outbox = clusterDir() + QStringLiteral("/outbox");
    // Clears what earlier runs may have left, so the message found below was written by this one.
    QDir(outbox).removeRecursively();
    const QString log = logFile();
    // `returning` makes the insert yield a row, and the double records its first value: the log
    // line `sql <id>` carries the number that names the message file.
    QProcessEnvironment env = environment(log,
        QStringLiteral("insert into korva.notificacao (id_notificacao, destinatario, assunto, mensagem)"
                       " values (nextval('korva.sq_notificacao'), 'fornecedor@exemplo.com.br', 'Cotação', 'x')"
                       " returning id_notificacao"));
    // Keeps the window open, and with it the host, while the sender works. Otherwise the window
    // would close after 50 ms.
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_HANG"), QStringLiteral("1"));
    QProcess host;
    host.setProcessEnvironment(env);
    // Started directly, because runHost returns only after the process has ended. No --user is
    // given, so the demo buyer is the one who queues the message.
    host.start(
        QStringLiteral(KORVA_HOST_BINARY), {QStringLiteral("--data-dir"), clusterDir(), QStringLiteral("--non-modal")});
    QVERIFY(host.waitForStarted());
    // Also stops waiting when the host ends early; the next check then shows its error output at
    // once instead of after two minutes.
    QTRY_VERIFY_WITH_TIMEOUT(recordedCalls(log).contains(QStringLiteral("Ex_F_CotacaoCompra-returned"))
            || host.state() == QProcess::NotRunning,
        120000);
    QVERIFY2(host.state() == QProcess::Running, host.readAllStandardError().constData());
    // The prefix includes the blank, so `sql-none` does not match; mid(4) then leaves the bare
    // number.
    QString id;
    for (const QString &line : recordedCalls(log))
        if (line.startsWith(QLatin1String("sql ")))
            id = line.mid(4);
    QVERIFY(!id.isEmpty());
    const QString eml = outbox + QStringLiteral("/notificacao-%1.eml").arg(id);
    // The sender is separate from the window, so the file may appear some time after the insert.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(eml), 60000);
    QFile file(eml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray message = file.readAll();
    QVERIFY(message.contains("To: fornecedor@exemplo.com.br\r\n"));
    QVERIFY(message.contains("X-Korva-Notificacao: " + id.toLatin1()));

    // On Unix this sends SIGTERM, which the host can handle and clean up after, unlike the kill()
    // in killedRunRecovered.
    host.terminate();
    QVERIFY(host.waitForFinished(60000));
    QVERIFY(!serverRunning());
    QFile mailerLog(clusterDir() + QStringLiteral("/mailer.log"));
    QVERIFY(mailerLog.open(QIODevice::ReadOnly));
    const QByteArray logText = mailerLog.readAll();
    // The last line of the log shows that the sender ended in order rather than being cut off.
    QVERIFY2(logText.trimmed().endsWith("[info] stopped"), logText.constData());

    // Without the sender nothing is written.
    QDir(outbox).removeRecursively();
    const QString quiet = logFile();
    const HostResult r = runHost({QStringLiteral("--data-dir"), clusterDir(), QStringLiteral("--no-mailer")},
        environment(quiet, QStringLiteral("select count(*) from korva.notificacao where enviado = 0")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The folder was removed just before this run, so even an empty one would mean that a sender
    // had started.
    QVERIFY(!QFileInfo::exists(outbox));
}

void TestHostEmbedded::portalAnswersTheDemoLinks()
{
    // The supplier web page runs beside the embedded database on the loopback address, and
    // the demo company of the web process sends its links to it.
    const QString log = logFile();
    // The double records a single value, so both links are joined with a blank and split again
    // below with section().
    QProcessEnvironment env = environment(log,
        QStringLiteral("select url_criptografia_cotacao || ' ' || url_processo_web from korva_mat.parametro_materiais"
                       " where utiliza_processo_web = 1 order by codigo_empresa limit 1"));
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_HANG"), QStringLiteral("1"));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(
        QStringLiteral(KORVA_HOST_BINARY), {QStringLiteral("--data-dir"), clusterDir(), QStringLiteral("--non-modal")});
    QVERIFY(host.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(recordedCalls(log).contains(QStringLiteral("Ex_F_CotacaoCompra-returned"))
            || host.state() == QProcess::NotRunning,
        120000);
    QVERIFY2(host.state() == QProcess::Running, host.readAllStandardError().constData());
    QString urls;
    for (const QString &line : recordedCalls(log))
        if (line.startsWith(QLatin1String("sql ")))
            urls = line.mid(4);
    const QUrl token(urls.section(QLatin1Char(' '), 0, 0));
    const QUrl page(urls.section(QLatin1Char(' '), 1, 1));
    QCOMPARE(token.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(token.path(), QStringLiteral("/api/token/"));
    // The port is read from the link and not fixed here; both links have to name the same one, as
    // one server answers them.
    QCOMPARE(page.port(), token.port());
    QCOMPARE(page.path(), QStringLiteral("/cotacao/"));

    // The token service answers, and wants the credentials only the host and the portal know.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(token.port()));
    QVERIFY(s.waitForConnected(5000));
    // `Connection: close` asks the server to hang up after its answer, which ends the read loop
    // below without waiting out its five seconds.
    s.write("GET /api/token/1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (s.waitForReadyRead(5000))
        answer += s.readAll();
    // The request carries no credentials, so 401 is the right answer and also proves that
    // something speaks HTTP on that port.
    QVERIFY2(answer.startsWith("HTTP/1.1 401"), answer.constData());
    // The links' signing key is the user's alone.
    QFileInfo key(clusterDir() + QStringLiteral("/portal.key"));
    QVERIFY(key.exists());
    // The mask keeps the read bits of group and others: mode 0600 leaves nothing, while 0640 would
    // leave ReadGroup and fail.
    QCOMPARE(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    host.terminate();
    QVERIFY(host.waitForFinished(60000));
    QVERIFY(!serverRunning());
    // The portal went with the host.
    QTcpSocket after;
    after.connectToHost(QHostAddress::LocalHost, quint16(token.port()));
    // A new socket is needed to see whether the port still accepts connections; the earlier one
    // says nothing about that.
    QVERIFY(!after.waitForConnected(2000));
    QFile portalLog(clusterDir() + QStringLiteral("/portal.log"));
    QVERIFY(portalLog.open(QIODevice::ReadOnly));
    const QByteArray logText = portalLog.readAll();
    QVERIFY2(logText.trimmed().endsWith("stopped"), logText.constData());
    // ... and never wrote its secrets.
    QFile keyFile(key.filePath());
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    // A line end kept from the file would let the search below miss a key that stands in the
    // middle of a log line.
    const QByteArray secret = keyFile.readAll().trimmed();
    // Makes sure a real key was read before its absence from the log is taken as proof.
    QVERIFY(secret.size() >= 40);
    QVERIFY(!logText.contains(secret));
}

void TestHostEmbedded::staleServerLockRecovered_data()
{
    QTest::addColumn<bool>("liveProcess");
    QTest::newRow("process gone") << false;
    // The number now belongs to a live process that is not the server.
    QTest::newRow("process number reused") << true;
}

void TestHostEmbedded::staleServerLockRecovered()
{
    QFETCH(bool, liveProcess);
    // The test's own process serves as the live one: it surely exists and is not the server.
    qint64 pid = QCoreApplication::applicationPid();
    if (!liveProcess) {
        QProcess gone;
        gone.start(QStringLiteral("true"), QStringList());
        QVERIFY(gone.waitForFinished());
        // processId() is 0 once the process has ended, and then the fixed number is used.
        pid = gone.processId() ? gone.processId() : 999999;
    }
    // A lock file already present would mean that the previous function left its server behind,
    // and the write below would hide that.
    QVERIFY(!serverRunning());
    QFile lock(pgdata() + QStringLiteral("/postmaster.pid"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lines follow PostgreSQL's lock file: process number, data folder, start time, port,
    // socket folder, listen address (empty, as the server uses the socket only), shared memory key
    // and status. It thus reads like a server that is up and ready.
    lock.write(QStringLiteral("%1\n%2\n1700000000\n5432\n%3\n\n  5432001         0\nready   \n")
                   .arg(pid)
                   .arg(pgdata(), clusterDir())
                   .toUtf8());
    lock.close();

    const QString log = logFile();
    const HostResult r = runHost(asSuperuser(), environment(log, QStringLiteral("select x from public.host_probe")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("stale")), qPrintable(r.err));
    // The old table is still there: the lock was cleared without making the cluster anew.
    QVERIFY(recordedCalls(log).contains(QStringLiteral("sql 42")));
    QVERIFY(!serverRunning());
}

void TestHostEmbedded::killedRunRecovered()
{
    // A host killed while its window is open leaves its server running.
    const QString log = logFile();
    QProcessEnvironment env = environment(log, QString());
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_HANG"), QStringLiteral("1"));
    QProcess hanging;
    hanging.setProcessEnvironment(env);
    hanging.start(
        QStringLiteral(KORVA_HOST_BINARY), {QStringLiteral("--data-dir"), clusterDir(), QStringLiteral("--non-modal")});
    QVERIFY(hanging.waitForStarted());
    // The second host and the kill need a run that is fully up, with server started and window
    // open.
    QTRY_VERIFY_WITH_TIMEOUT(recordedCalls(log).contains(QStringLiteral("Ex_F_CotacaoCompra-returned"))
            || hanging.state() == QProcess::NotRunning,
        120000);
    QVERIFY2(hanging.state() == QProcess::Running, hanging.readAllStandardError().constData());

    // Meanwhile a second host is refused: the folder is in use.
    const HostResult second = runHost({QStringLiteral("--data-dir"), clusterDir()}, environment(logFile(), QString()));
    QCOMPARE(second.exitCode, 1);
    // The number in the message must be that of the first host, which is still running here; after
    // its end processId() would give 0.
    QVERIFY2(second.err.contains(QStringLiteral("in use by another korva-host (process %1)").arg(hanging.processId())),
        qPrintable(second.err));

    // SIGKILL leaves the host no chance to stop its server or remove its lock.
    hanging.kill();
    QVERIFY(hanging.waitForFinished());
    // Confirms the state this function is about; without a server left behind, the next run would
    // prove nothing.
    QVERIFY(serverRunning());

    const QString again = logFile();
    const HostResult r = runHost(asSuperuser(), environment(again, QStringLiteral("select x from public.host_probe")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(recordedCalls(again).contains(QStringLiteral("sql 42")));
    // The run after the kill also ends with the server down, so nothing of the killed one is left
    // for the next function.
    QVERIFY(!serverRunning());
}

void TestHostEmbedded::startFailureNamesTheLog()
{
    const QString confPath = pgdata() + QStringLiteral("/postgresql.conf");
    QFile conf(confPath);
    QVERIFY(conf.open(QIODevice::ReadOnly));
    // Kept to put the file back, since later functions start the same cluster.
    const QByteArray original = conf.readAll();
    conf.close();
    QVERIFY(conf.open(QIODevice::Append));
    // PostgreSQL refuses to start on a setting name it does not know, which makes the failure
    // certain and names its cause in the server's log.
    conf.write("korva_host_no_such_setting = 1\n");
    conf.close();

    const QString log = logFile();
    const HostResult r = runHost({QStringLiteral("--data-dir"), clusterDir()}, environment(log, QString()));

    // Restored before any check on the result: a failing QCOMPARE returns from the function at
    // once and would leave the cluster unable to start.
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write(original);
    conf.close();

    QCOMPARE(r.exitCode, 1);
    const QString logPath = clusterDir() + QStringLiteral("/server.log");
    // Compares the whole error output, so one line and nothing more may be printed.
    QCOMPARE(r.err.trimmed(),
        QStringLiteral("korva-host: the embedded database could not be started; see its log file %1").arg(logPath));
    QFile serverLog(logPath);
    QVERIFY(serverLog.open(QIODevice::ReadOnly));
    QVERIFY(serverLog.readAll().contains("korva_host_no_such_setting"));
    QVERIFY(!QFileInfo::exists(log)); // the module was never loaded
    QVERIFY(!serverRunning());
    // The failing path has to release the folder too, or the next run would find it locked.
    QVERIFY(!QFileInfo::exists(clusterDir() + QStringLiteral("/korva-host.lock")));
}

void TestHostEmbedded::buyerLoginByDefault_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Role name and superuser flag as the probe returns them, joined by a blank; PostgreSQL turns
    // the flag into `true` or `false`.
    QTest::addColumn<QString>("user");
    // The demo's buyer logs in through the real login path, with the buyer's rights.
    QTest::newRow("default: the demo buyer") << QStringList() << "comprador false";
    QTest::newRow("--user chooses") << QStringList {"--user", "postgres"} << "postgres true";
}

void TestHostEmbedded::buyerLoginByDefault()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, user);
    const QString log = logFile();
    const HostResult r = runHost(QStringList {QStringLiteral("--data-dir"), clusterDir()} + arguments,
        environment(log,
            QStringLiteral("select current_user || ' ' || rolsuper "
                           "from pg_roles where rolname = current_user")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList calls = recordedCalls(log);
    QVERIFY2(calls.contains(QStringLiteral("sql ") + user), qPrintable(calls.join(QLatin1Char('\n'))));
    // The name in the session rows must match the role that is connected. section() drops the
    // flag: `comprador false` gives `comprador`.
    QVERIFY(calls.contains(QStringLiteral("row *BDE*USER NAME|%1|3").arg(user.section(QLatin1Char(' '), 0, 0))));
}

void TestHostEmbedded::interruptedCreationRedone()
{
    // What a host killed while creating the cluster leaves: our folder, an unfinished cluster.
    const QString dir = m_tmp.filePath(QStringLiteral("interrupted"));
    // mkpath makes the parents as well, so this one call creates the folder, pgdata and an empty
    // base.
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/pgdata/base")));
    QFile marker(dir + QStringLiteral("/.korva-compras"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    // The line `cluster: ready`, which clusterOfAnEarlierVersion writes, is left out here: that is
    // what marks this cluster as unfinished.
    marker.write("Embedded database of korva-compras. Folder managed by korva-host.\n");
    marker.close();
    QFile version(dir + QStringLiteral("/pgdata/PG_VERSION"));
    QVERIFY(version.open(QIODevice::WriteOnly));
    // With this file present the folder looks like a cluster at first sight, so its existence
    // alone must not count as complete.
    version.write("15\n");
    version.close();

    const QString log = logFile();
    const HostResult r =
        runHost({QStringLiteral("--data-dir"), dir}, environment(log, QStringLiteral("select 'fresh'")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("creating the embedded database")), qPrintable(r.err));
    QVERIFY(recordedCalls(log).contains(QStringLiteral("sql fresh")));
    // Checked by path, because serverRunning() looks at the shared cluster and not at this folder.
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/pgdata/postmaster.pid")));
}

void TestHostEmbedded::foreignFolderRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("a file") << QStringLiteral("notes.txt");
    // A plain directory listing leaves out dot files, so a folder holding just one could pass for
    // empty.
    QTest::newRow("a hidden file") << QStringLiteral(".config");
}

void TestHostEmbedded::foreignFolderRefused()
{
    QFETCH(QString, entry);
    // The row's entry is part of the name, so the two rows get separate folders.
    const QString dir = m_tmp.filePath(QStringLiteral("foreign-") + entry);
    QVERIFY(QDir().mkpath(dir));
    QFile f(dir + QLatin1Char('/') + entry);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me\n");
    f.close();

    const QString log = logFile();
    const HostResult r = runHost({QStringLiteral("--data-dir"), dir}, environment(log, QString()));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(
        r.err.contains(QLatin1String("is not empty and does not hold a korva-compras database")), qPrintable(r.err));
    // The list must be exactly the one entry, hidden names included: the refusal may neither
    // remove the user's file nor leave a marker, lock or log beside it.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList {entry});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me\n"));
    // Without a log the module was not loaded, so the refusal came before it.
    QVERIFY(!QFileInfo::exists(log));
}

// A database loaded from other scripts (an earlier version) is kept under another name and
// a new one is loaded; the next start reuses the new one.
void TestHostEmbedded::changedScriptsReload()
{
    // One more file in the copied scripts is the whole change; the existing scripts stay the same.
    QFile change(m_dbCopy + QStringLiteral("/schema/zz_host_test_change.sql"));
    QVERIFY(change.open(QIODevice::WriteOnly));
    change.write("create table public.host_change_probe as select 7 as y;\n");
    change.close();

    const QString log = logFile();
    // One number checks two things: 7 from the new script plus 100 for each kept database. One
    // kept database gives 107, none would give 7 and two would give 207.
    const HostResult r = runHost(asSuperuser(),
        environment(log,
            QStringLiteral(
                "select y + (select count(*) from pg_database where datname like 'korva_anterior_%')::int * 100"
                "  from public.host_change_probe")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("previous embedded database is kept as korva_anterior_")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("loading the schema")), qPrintable(r.err));
    QVERIFY2(recordedCalls(log).contains(QStringLiteral("sql 107")), qPrintable(recordedCalls(log).join('\n')));

    const QString again = logFile();
    // The scripts are unchanged since the last run, so this one must neither load nor set a
    // database aside again.
    const HostResult r2 =
        runHost(asSuperuser(), environment(again, QStringLiteral("select y from public.host_change_probe")));
    QVERIFY2(r2.exitCode == 0, qPrintable(r2.err));
    QVERIFY2(
        !r2.err.contains(QLatin1String("loading")) && !r2.err.contains(QLatin1String("kept as")), qPrintable(r2.err));
    QVERIFY(recordedCalls(again).contains(QStringLiteral("sql 7")));
}

namespace {
// Names sort with the linguistic collation: the database's provider and locale, and an
// accented name before a plain one.
const char *const CollationProbe =
    "select (select datlocprovider::text || coalesce(daticulocale, '') from pg_database"
    "         where datname = current_database())"
    "    || ' ' || (select string_agg(n::text, ',' order by x)"
    "                  from (values (1, 'PAPEL'), (2, 'ÁLCOOL'), (3, 'Abacate')) v(n, x))";
} // namespace

// A cluster made by an earlier version (byte-order locale, no database yet) still works:
// its database is created with the linguistic collation.
void TestHostEmbedded::clusterOfAnEarlierVersion()
{
    const QString dir = m_tmp.filePath(QStringLiteral("earlier"));
    QVERIFY(QDir().mkpath(dir));
    // The folder is closed to other users, as a cluster's own folder would be; only its owner can
    // enter.
    QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0700) == 0);
    // Makes the cluster with initdb directly instead of through the host, since the host's own
    // creation is what must not happen here.
    QStringList args {QStringLiteral("/usr/lib/postgresql/15/bin/initdb"), QStringLiteral("-D"),
        dir + QStringLiteral("/pgdata"), QStringLiteral("-U"), QStringLiteral("postgres"),
        QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
        QStringLiteral("--locale=C.UTF-8")};
    if (geteuid() == 0) {
        // initdb then runs as postgres and has to create pgdata inside this folder, so the folder
        // must belong to that user.
        QVERIFY(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), dir}) == 0);
        args = QStringList {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
    }
    QProcess initdb;
    // Puts both output streams into one, so the message of a failing check below holds everything
    // initdb printed.
    initdb.setProcessChannelMode(QProcess::MergedChannels);
    initdb.start(geteuid() == 0 ? QStringLiteral("runuser") : args.takeFirst(), args);
    QVERIFY(initdb.waitForFinished(120000));
    QVERIFY2(initdb.exitCode() == 0, initdb.readAll().constData());
    QFile marker(dir + QStringLiteral("/.korva-compras"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    // The second line declares the cluster complete, so the host keeps it; without that line
    // interruptedCreationRedone expects it to be made anew.
    marker.write("Embedded database of korva-compras. Folder managed by korva-host.\ncluster: ready\n");
    marker.close();

    const QString log = logFile();
    const HostResult r =
        runHost({QStringLiteral("--data-dir"), dir, QStringLiteral("--user"), QStringLiteral("postgres")},
            environment(log, QLatin1String(CollationProbe)));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Both messages matter: the cluster is kept, yet its database is missing and has to be loaded.
    QVERIFY2(!r.err.contains(QLatin1String("creating the embedded database")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("loading the schema")), qPrintable(r.err));
    // `i` is PostgreSQL's code for the ICU provider, followed by the locale pt-BR. The numbers are
    // the sorted names: Abacate (3), ÁLCOOL (2), PAPEL (1). Byte order would give 3,1,2, because
    // the UTF-8 bytes of Á come after every plain letter.
    QVERIFY2(
        recordedCalls(log).contains(QStringLiteral("sql ipt-BR 3,2,1")), qPrintable(recordedCalls(log).join('\n')));
}

// Qt Test calls this after the last function even if some failed, so a server left by a broken-off
// killedRunRecovered is stopped before the folder is deleted.
void TestHostEmbedded::cleanupTestCase()
{
    stopServer();
}

// A QCoreApplication is enough: the windows belong to the host processes, and the test itself
// needs just the event loop for its timed waits.
QTEST_GUILESS_MAIN(TestHostEmbedded)
#include "tst_host_embedded.moc"
