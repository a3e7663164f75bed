#include "services/common/ServiceRuntime.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::services {

namespace {

const int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int signo)
{
    stopRequested = 1;
    const char c = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

} // namespace

QStringList programArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

std::optional<int> answerCommandLine(
    ServiceParse outcome, const QString &program, const QString &error, const QString &usage, const QString &version)
{
    switch (outcome) {
    case ServiceParse::Help:
        QTextStream(stdout) << usage;
        return ExitStopped;
    case ServiceParse::Version:
        QTextStream(stdout) << version;
        return ExitStopped;
    case ServiceParse::Error:
        QTextStream(stderr) << program << ": " << error << "\n\n" << usage;
        return ExitBadSettings;
    case ServiceParse::Run:
        break;
    }
    return std::nullopt;
}

void writeLogLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

StopOnSignals::StopOnSignals(std::function<void()> onStop) : m_onStop(std::move(onStop))
{
    // The pipe stays open to the end of the program: a late signal is written into it
    // unread instead of into whatever file would take its number.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return; // without the pipe the default handlers stay: a signal ends the program at once
    }
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, QCoreApplication::instance(), [this] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &c, 1);
        if (m_onStop)
            m_onStop();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signo : StopSignals)
        sigaction(signo, &action, nullptr);
}

// The handlers stay: a second request while the service winds down changes nothing.
StopOnSignals::~StopOnSignals() = default;

bool StopOnSignals::requested()
{
    return stopRequested != 0;
}

const volatile std::sig_atomic_t *StopOnSignals::flag()
{
    return &stopRequested;
}

int StopOnSignals::exec()
{
    return requested() ? ExitStopped : QCoreApplication::exec();
}

} // namespace korva::services
