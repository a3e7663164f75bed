/*
 * Runs the host binary as a child process: one function prepares its environment, one starts it,
 * waits and collects exit code and output, one reads back the event lines. The log path given to
 * the first is the path the last must read.
 */
#include "HostRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

QProcessEnvironment hostEnvironment(const QString &logFile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KORVA_MODULE_LIBRARY"), QStringLiteral(KORVA_HOST_DOUBLE));
    env.insert(QStringLiteral("KORVA_HOST_DOUBLE_LOG"), logFile);
    // libpq would take a password from here, so the caller's own must not reach the host.
    env.remove(QStringLiteral("PGPASSWORD"));
    // A private runtime folder keeps Qt from warning on stderr about a missing one.
    static QTemporaryDir runtimeDir;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    return env;
}

HostResult runHost(const QStringList &arguments, const QProcessEnvironment &env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KORVA_HOST_BINARY), arguments);
    HostResult r;
    // A program that does not start returns the defaults: not finished, exitCode -1.
    if (!p.waitForStarted())
        return r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    // A crash or the kill above also gives -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QStringList recordedCalls(const QString &logFile)
{
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
