// korva-portal: the supplier's web page of the purchasing module and the token service
// that gives each invited supplier its link.
//
// Exit codes: 0 stopped on request; 1 the database or the address failed at start;
// 2 bad command line or settings (usage on stderr).

#include "services/common/ServiceRuntime.h"
#include "services/portal/PortalOptions.h"
#include "services/portal/PortalService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace korva::portal;
namespace services = korva::services;

namespace {

void logLine(const QString &line)
{
    services::writeLogLine(
        QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QStringLiteral(" korva-portal: ") + line);
}

} // namespace

int main(int argc, char *argv[])
{
    const QString program = QStringLiteral("korva-portal");
    PortalOptions options;
    QString error;
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    const PortalParse outcome = parsePortalOptions(
        services::programArguments(argc, argv), QProcessEnvironment::systemEnvironment(), &options, &error, &in);
    if (const auto code = services::answerCommandLine(outcome, program, error, portalUsage(), portalVersion()))
        return *code;
    in.close();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(program);
    auto service = std::make_unique<PortalService>(options, logLine);
    if (!service->start(&error)) {
        logLine(error);
        return services::ExitFailed;
    }

    services::StopOnSignals stop;

    // The port on stdout (one line) for whoever started the portal with --port 0.
    QTextStream(stdout) << "listening " << options.listen.toString() << ' ' << service->port() << Qt::endl;
    logLine(QStringLiteral("listening on %1 port %2%3")
                .arg(options.listen.toString())
                .arg(service->port())
                .arg(options.behindProxy ? QStringLiteral(" behind a proxy") : QString()));
    const int code = stop.exec();
    service.reset();
    logLine(QStringLiteral("stopped"));
    return code;
}
