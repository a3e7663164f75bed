// The embedded database and a host that ends badly. The server stops with the host when
// the host ends, also when the host is killed with SIGKILL (its watch asks the server for
// a fast shutdown); a server killed with the host, as a power cut would, leaves a cluster
// that the next start recovers without losing a committed row. The cluster is loaded from a small schema of its own, so that making it
// stays quick.

#include "HostRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

class TstReliabilityHostKill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedHostLosesNoCommittedRow_data();
    void killedHostLosesNoCommittedRow();

private:
    QString clusterDir() const { return m_tmp.filePath(QStringLiteral("cluster")); }
    QString pgdata() const { return clusterDir() + QStringLiteral("/pgdata"); }
    bool serverRunning() const { return QFileInfo::exists(pgdata() + QStringLiteral("/postmaster.pid")); }
    QProcessEnvironment environment(const QString &log, const QString &sql) const
    {
        QProcessEnvironment env = hostEnvironment(log);
        env.insert(QStringLiteral("KORVA_DB_DIR"), m_tmp.filePath(QStringLiteral("db")));
        env.insert(QStringLiteral("KORVA_HOST_DOUBLE_SQL"), sql);
        return env;
    }
    QStringList arguments() const
    {
        return {QStringLiteral("--data-dir"), clusterDir(), QStringLiteral("--user"), QStringLiteral("postgres")};
    }
    QString logFile() { return m_tmp.filePath(QStringLiteral("calls-%1.log").arg(++m_runs)); }

    QTemporaryDir m_tmp;
    int m_runs = 0;
};

void TstReliabilityHostKill::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // As root the server runs as the postgres user, which must reach the folder.
    QVERIFY(::chmod(QFile::encodeName(m_tmp.path()).constData(), 0755) == 0);
    const QString db = m_tmp.filePath(QStringLiteral("db"));
    QVERIFY(QDir().mkpath(db + QStringLiteral("/schema")));
    QFile schema(db + QStringLiteral("/schema/001_sessao.sql"));
    QVERIFY(schema.open(QIODevice::WriteOnly));
    schema.write("create schema korva;\n"
                 "create table korva.korva_session (name varchar(200) not null, c_value varchar(4000),"
                 " n_value numeric);\n");
    schema.close();
    QFile install(db + QStringLiteral("/install.sh"));
    QVERIFY(install.open(QIODevice::WriteOnly));
    install.write("#!/bin/sh\n"
                  "# install.sh [--demo] CONNINFO: the small schema of this test\n"
                  "set -e\n"
                  "[ \"$1\" = --demo ] && shift\n"
                  "psql -qX -v ON_ERROR_STOP=1 -d \"$1\" -f \"$(dirname \"$0\")/schema/001_sessao.sql\"\n");
    install.close();
    QVERIFY(install.setPermissions(
        install.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));

    // First run: the cluster is made and loaded, and stops with the host.
    const QString log = logFile();
    const HostResult r = runHost(arguments(), environment(log, QStringLiteral("select 'pronto'")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(recordedCalls(log).contains(QStringLiteral("sql pronto")));
    QVERIFY(!serverRunning());
}

void TstReliabilityHostKill::killedHostLosesNoCommittedRow_data()
{
    QTest::addColumn<bool>("servidorTambem");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("host killed") << false << QStringLiteral("rl_host_morto");
    QTest::newRow("host and server killed") << true << QStringLiteral("rl_tudo_morto");
}

void TstReliabilityHostKill::killedHostLosesNoCommittedRow()
{
    QFETCH(bool, servidorTambem);
    QFETCH(QString, tabela);
    // A host commits rows through the module's connection and is killed with its window
    // still open.
    const QString log = logFile();
    QProcessEnvironment env = environment(log,
        QStringLiteral("create table public.%1 as select g as x from generate_series(1, 1000) g;"
                       " select count(*) from public.%1")
            .arg(tabela));
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_HANG"), QStringLiteral("1"));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KORVA_HOST_BINARY), arguments() << QStringLiteral("--non-modal"));
    QVERIFY(host.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(recordedCalls(log).contains(QStringLiteral("Ex_F_CotacaoCompra-returned"))
            || host.state() == QProcess::NotRunning,
        120000);
    QVERIFY2(host.state() == QProcess::Running, host.readAllStandardError().constData());
    QVERIFY(recordedCalls(log).contains(QStringLiteral("sql 1000")));
    QVERIFY(serverRunning());

    qint64 postmaster = 0;
    {
        QFile pid(pgdata() + QStringLiteral("/postmaster.pid"));
        QVERIFY(pid.open(QIODevice::ReadOnly));
        postmaster = pid.readLine().trimmed().toLongLong();
    }
    QVERIFY(postmaster > 0);
    if (servidorTambem) {
        // The server dies without a shutdown, before the host: the next start must replay
        // its journal.
        QCOMPARE(::kill(pid_t(postmaster), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(postmaster), 0) != 0, 30000);
    }
    host.kill();
    QVERIFY(host.waitForFinished());
    if (servidorTambem) {
        QVERIFY(serverRunning()); // its lock file is left behind
    } else {
        // The server does not outlive the killed host: it shuts down by itself, cleanly.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(postmaster), 0) != 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), 10000);
        QVERIFY(!QFileInfo::exists(clusterDir() + QStringLiteral("/.s.PGSQL.5432")));
    }

    // The next start recovers the cluster, finds every committed row, and stops with the host.
    const qint64 logBefore = QFileInfo(clusterDir() + QStringLiteral("/server.log")).size();
    const QString again = logFile();
    const HostResult r = runHost(
        arguments(), environment(again, QStringLiteral("select count(*) || '/' || sum(x) from public.%1").arg(tabela)));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(
        recordedCalls(again).contains(QStringLiteral("sql 1000/500500")), qPrintable(recordedCalls(again).join('\n')));
    QVERIFY(!serverRunning());
    QVERIFY(!QFileInfo::exists(clusterDir() + QStringLiteral("/korva-host.lock")));
    QVERIFY2(!r.err.contains(QLatin1String("left running by an earlier run")), qPrintable(r.err));
    QFile serverLog(clusterDir() + QStringLiteral("/server.log"));
    QVERIFY(serverLog.open(QIODevice::ReadOnly));
    QVERIFY(serverLog.seek(logBefore));
    const bool recovered = serverLog.readAll().contains("not properly shut down; automatic recovery in progress");
    QCOMPARE(recovered, servidorTambem);
    QCOMPARE(r.err.contains(QLatin1String("stale")), servidorTambem);
}

QTEST_MAIN(TstReliabilityHostKill)
#include "tst_reliability_host_kill.moc"
