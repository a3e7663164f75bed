// korva-mailer: delivers the notification queue of the purchasing module.
//
// Exit codes: 0 stopped on request (or --once done); 1 the database failed (--once) or
// the program could not start; 2 bad command line or settings (usage on stderr).

#include "services/common/ServiceRuntime.h"
#include "services/mailer/MailLog.h"
#include "services/mailer/MailerOptions.h"
#include "services/mailer/MailerService.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace korva::mailer;
namespace services = korva::services;

int main(int argc, char *argv[])
{
    const QString program = QStringLiteral("korva-mailer");
    MailerOptions options;
    QString error;
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    const MailerParse outcome = parseMailerOptions(
        services::programArguments(argc, argv), QProcessEnvironment::systemEnvironment(), &options, &error, &in);
    if (const auto code = services::answerCommandLine(outcome, program, error, mailerUsage(), mailerVersion()))
        return *code;
    in.close();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(program);
    const MailLog log(options.logLevel);
    MailerService service(options, log);
    service.setStopFlag(services::StopOnSignals::flag());

    // A termination request lets the message being sent finish, then ends.
    services::StopOnSignals stop([&service] { service.requestStop(); });

    if (options.once)
        return service.runOnce();

    log.info(QStringLiteral("started"));
    service.start();
    const int code = stop.exec();
    log.info(QStringLiteral("stopped"));
    return code;
}
