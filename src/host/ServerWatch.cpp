#include "host/ServerWatch.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korva {

namespace {

// Everything below runs in the split-off child of a process that may have threads: only
// calls that are safe there (no allocation, no locks, no Qt).

ssize_t readAll(int fd, char *buffer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return ssize_t(got);
}

// The first line of postmaster.pid as a number; 0 when the file is gone or unreadable.
long postmasterInPidFile(const char *pidFile)
{
    const int fd = ::open(pidFile, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[32];
    const ssize_t n = readAll(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    long pid = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pid = pid * 10 + (text[i] - '0');
    return pid;
}

bool sameFolder(const char *procCwd, const char *pgdata)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(procCwd, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return std::strcmp(target, pgdata) == 0;
}

// Pipes of the host's other children (mail sender, web page) must not be held open by the
// watch, nor the data folder's lock: everything but standard input is closed.
void closeInheritedFiles()
{
    if (::syscall(SYS_close_range, 1u, ~0u, 0u) != 0) {
        for (int fd = 1; fd < 65536; ++fd)
            ::close(fd);
    }
}

[[noreturn]] void watch(int readEnd, const char *pidFile, const char *procCwd, const char *pgdata, long postmaster)
{
    ::setsid(); // a Ctrl+C or a hang-up meant for the host's terminal is not meant for the watch
    ::prctl(PR_SET_NAME, "korva-dbwatch");
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGPIPE, SIG_IGN);
    ::dup2(readEnd, 0);
    closeInheritedFiles();
    // The host never writes: the read returns when its end is closed, that is when the
    // host is gone, whichever way it ended.
    char byte;
    for (;;) {
        const ssize_t n = ::read(0, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    // The host is gone. Only the server it started is stopped: not one a later host
    // started meanwhile in the same folder.
    if (postmasterInPidFile(pidFile) == postmaster && sameFolder(procCwd, pgdata))
        ::kill(pid_t(postmaster), SIGINT);
    ::_exit(0);
}

} // namespace

bool WorksInDataFolder(qint64 pid, const QString &pgdata)
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    const QString cwd = QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(pid));
    return !cwd.isEmpty() && QFileInfo(cwd).canonicalFilePath() == QFileInfo(pgdata).canonicalFilePath();
}

ServerWatch::~ServerWatch()
{
    release();
}

bool ServerWatch::start(const QString &pgdata, qint64 postmasterPid, QString *error)
{
    release();
    if (!WorksInDataFolder(postmasterPid, pgdata)) {
        *error = QStringLiteral("the database server (process %1) is not running in %2").arg(postmasterPid).arg(pgdata);
        return false;
    }
    // Everything the child needs is prepared before the split: it may not allocate.
    const QByteArray folder = QFile::encodeName(QFileInfo(pgdata).canonicalFilePath());
    const QByteArray pidFile = folder + "/postmaster.pid";
    const QByteArray procCwd = QByteArray("/proc/") + QByteArray::number(postmasterPid) + "/cwd";
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = QStringLiteral("cannot make the watch's pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        *error = QStringLiteral("cannot start the watch: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (child == 0) {
        ::close(ends[1]);
        watch(ends[0], pidFile.constData(), procCwd.constData(), folder.constData(), long(postmasterPid));
    }
    ::close(ends[0]);
    m_writeEnd = ends[1];
    m_child = child;
    return true;
}

void ServerWatch::release()
{
    if (m_writeEnd >= 0) {
        ::close(m_writeEnd);
        m_writeEnd = -1;
    }
    if (m_child > 0) {
        // The server is already stopped (or stopping): the watch finds it gone and ends at
        // once. The host does not wait on it for long: a watch that lingers is left to end
        // by itself.
        for (int i = 0; i < 250; ++i) {
            const pid_t r = ::waitpid(m_child, nullptr, WNOHANG);
            if (r == m_child || (r < 0 && errno != EINTR))
                break;
            ::usleep(20000);
        }
        m_child = -1;
    }
}

} // namespace korva
