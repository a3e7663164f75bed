// korva-portal: the supplier's web page of the purchasing module and the token service
// that gives each invited supplier its link.
//
// Exit codes: 0 stopped on request; 1 the database or the address failed at start;
// 2 bad command line or settings (usage on stderr).

#include "services/portal/PortalOptions.h"
#include "services/portal/PortalService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace korva::portal;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int signo)
{
    const char c = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

void logLine(const QString &line)
{
    QTextStream(stderr) << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << " korva-portal: " << line
                        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    PortalOptions options;
    QString error;
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    switch (parsePortalOptions(arguments, QProcessEnvironment::systemEnvironment(), &options, &error, &in)) {
    case PortalParse::Help:
        QTextStream(stdout) << portalUsage();
        return 0;
    case PortalParse::Version:
        QTextStream(stdout) << portalVersion();
        return 0;
    case PortalParse::Error:
        QTextStream(stderr) << "korva-portal: " << error << "\n\n" << portalUsage();
        return 2;
    case PortalParse::Run:
        break;
    }
    in.close();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korva-portal"));
    auto service = std::make_unique<PortalService>(options, logLine);
    if (!service->start(&error)) {
        logLine(error);
        return 1;
    }

    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &app, [] {
            char c = 0;
            [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &c, 1);
            QCoreApplication::quit();
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }

    // The port on stdout (one line) for whoever started the portal with --port 0.
    QTextStream(stdout) << "listening " << options.listen.toString() << ' ' << service->port() << Qt::endl;
    logLine(QStringLiteral("listening on %1 port %2%3")
                .arg(options.listen.toString())
                .arg(service->port())
                .arg(options.behindProxy ? QStringLiteral(" behind a proxy") : QString()));
    const int code = app.exec();
    service.reset();
    logLine(QStringLiteral("stopped"));
    return code;
}
