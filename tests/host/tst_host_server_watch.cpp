// The watch that stops the embedded database when the host is gone. A stand-in for the
// postmaster (a child of this test waiting inside a data folder) shows which signal the
// watch sends, and whether it sends one at all.

#include "host/ServerWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process working inside `folder` until a signal ends it.
pid_t standInPostmaster(const QByteArray &folder)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Like a server started with exec, it holds none of the test's files (the watch's
        // pipe among them).
        for (int fd = 3; fd < 1024; ++fd)
            ::close(fd);
        if (::chdir(folder.constData()) != 0)
            ::_exit(3);
        for (;;)
            ::pause();
    }
    return pid;
}

bool writePidFile(const QString &pgdata, qint64 pid)
{
    QFile f(pgdata + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The first lines of a real postmaster.pid: process, folder, start time, port.
    f.write(QByteArray::number(pid) + '\n' + QFile::encodeName(pgdata) + "\n1734480000\n5432\n");
    return true;
}

// The signal that ended `pid` within `ms`, 0 when it still runs.
int endingSignal(pid_t pid, int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
        QThread::msleep(20);
    } while (t.elapsed() < ms);
    return 0;
}

} // namespace

class TstHostServerWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stopsOnlyTheServerItWatches_data();
    void stopsOnlyTheServerItWatches();
    void holdsNoOtherFileOfTheHost();
    void refusesAProcessOutsideTheFolder();

private:
    // A stand-in postmaster working in the data folder and named by its postmaster.pid.
    void startServer(pid_t *server);
    QString pgdata() const { return m_tmp->filePath(QStringLiteral("pgdata")); }
    std::unique_ptr<QTemporaryDir> m_tmp;
    QList<pid_t> m_children;
};

void TstHostServerWatch::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    QVERIFY(QDir().mkpath(pgdata()));
}

void TstHostServerWatch::cleanup()
{
    for (pid_t pid : std::as_const(m_children)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    m_children.clear();
}

void TstHostServerWatch::startServer(pid_t *server)
{
    *server = standInPostmaster(QFile::encodeName(pgdata()));
    QVERIFY(*server > 0);
    m_children << *server;
    QVERIFY(writePidFile(pgdata(), *server));
    QTRY_COMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(*server)), QDir(pgdata()).canonicalPath());
}

void TstHostServerWatch::stopsOnlyTheServerItWatches_data()
{
    QTest::addColumn<QString>("depois");
    QTest::addColumn<int>("sinal");
    // The host ended and its server still runs: fast shutdown (SIGINT).
    QTest::newRow("server still running") << QStringLiteral("nada") << int(SIGINT);
    // The server stopped and a later host started another one in the same folder.
    QTest::newRow("another server took the folder") << QStringLiteral("outro") << 0;
    // The server is gone (stopped by the host, or killed with it).
    QTest::newRow("server already gone") << QStringLiteral("sem_pid") << 0;
}

void TstHostServerWatch::stopsOnlyTheServerItWatches()
{
    QFETCH(QString, depois);
    QFETCH(int, sinal);
    pid_t server = 0;
    startServer(&server);
    if (QTest::currentTestFailed())
        return;

    korva::ServerWatch watch;
    QString error;
    QVERIFY2(watch.start(pgdata(), server, &error), qPrintable(error));
    QVERIFY(watch.watching());
    // Nothing happens while the host is there.
    QCOMPARE(endingSignal(server, 300), 0);

    if (depois == QLatin1String("outro")) {
        const pid_t later = standInPostmaster(QFile::encodeName(pgdata()));
        m_children << later;
        QVERIFY(writePidFile(pgdata(), later));
    } else if (depois == QLatin1String("sem_pid")) {
        QVERIFY(QFile::remove(pgdata() + QStringLiteral("/postmaster.pid")));
    }
    watch.release(); // the host's end of the pipe closes, as when the host dies
    QVERIFY(!watch.watching());
    QCOMPARE(endingSignal(server, sinal ? 10000 : 500), sinal);
    if (sinal)
        m_children.removeAll(server);
}

void TstHostServerWatch::holdsNoOtherFileOfTheHost()
{
    // A pipe the host holds for another child (the mail sender's, say): its reader must see
    // the end of it when the host closes it, not wait for the watch.
    int other[2];
    QCOMPARE(::pipe(other), 0); // inherited by a fork, as any file without close-on-exec
    pid_t server = 0;
    startServer(&server);
    if (QTest::currentTestFailed())
        return;
    korva::ServerWatch watch;
    QString error;
    QVERIFY2(watch.start(pgdata(), server, &error), qPrintable(error));
    ::close(other[1]);
    pollfd p {other[0], POLLIN, 0};
    QCOMPARE(::poll(&p, 1, 5000), 1);
    char byte;
    QCOMPARE(::read(other[0], &byte, 1), ssize_t(0));
    ::close(other[0]);
    watch.release();
    QCOMPARE(endingSignal(server, 10000), int(SIGINT));
    m_children.removeAll(server);
}

void TstHostServerWatch::refusesAProcessOutsideTheFolder()
{
    // This test's own process does not work in the folder: no watch is started for it.
    korva::ServerWatch watch;
    QString error;
    QVERIFY(!watch.start(pgdata(), ::getpid(), &error));
    QVERIFY(error.contains(QString::number(::getpid())));
    QVERIFY(!watch.watching());
    QVERIFY(!watch.start(pgdata(), 0, &error));
}

QTEST_GUILESS_MAIN(TstHostServerWatch)
#include "tst_host_server_watch.moc"
