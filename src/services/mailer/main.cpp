// korva-mailer: delivers the notification queue of the purchasing module.
//
// Exit codes: 0 stopped on request (or --once done); 1 the database failed (--once) or
// the program could not start; 2 bad command line or settings (usage on stderr).

#include "services/mailer/MailLog.h"
#include "services/mailer/MailerOptions.h"
#include "services/mailer/MailerService.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace korva::mailer;

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int signo)
{
    stopRequested = 1;
    const char c = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    MailerOptions options;
    QString error;
    switch (parseMailerOptions(arguments, QProcessEnvironment::systemEnvironment(), &options, &error)) {
    case MailerParse::Help:
        QTextStream(stdout) << mailerUsage();
        return 0;
    case MailerParse::Version:
        QTextStream(stdout) << mailerVersion();
        return 0;
    case MailerParse::Error:
        QTextStream(stderr) << "korva-mailer: " << error << "\n\n" << mailerUsage();
        return 2;
    case MailerParse::Run:
        break;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korva-mailer"));
    const MailLog log(options.logLevel);
    MailerService service(options, log);
    service.setStopFlag(&stopRequested);

    // A termination request lets the message being sent finish, then ends.
    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &app, [&service] {
            char c = 0;
            [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &c, 1);
            service.requestStop();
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

    if (options.once)
        return service.runOnce();

    log.info(QStringLiteral("started"));
    service.start();
    const int code = stopRequested ? 0 : app.exec();
    log.info(QStringLiteral("stopped"));
    return code;
}
