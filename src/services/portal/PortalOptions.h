#pragma once
// How korva-portal is told what to do: a settings file ("key = value" lines, or "-" to
// read them from the standard input), then the environment, then the command line.
// The secrets (the database login's password inside its connection string, the token
// key and the token service's password) come only from the settings file or the
// environment: never from the command line, never built in, never logged. The reading of
// the three sources is the one every service of ours shares (services/common/ServiceOptions).

#include "services/common/ServiceOptions.h"

#include <QByteArray>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korva::portal {

struct PortalOptions
{
    QString conninfo; // libpq connection string of the login KORVA_WEB (never logged)
    QHostAddress listen = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8431;      // 0: any free port (printed on the standard output)
    bool behindProxy = false; // allows a non-loopback address; HTTPS is the proxy's job
    QByteArray tokenKey;      // HMAC key of the links' tokens (at least 32 bytes)
    QString serviceUser;      // basic authentication of the token service
    QString servicePassword;
    int requestsPerMinutePerToken = 120;
    int requestsPerMinutePerAddress = 600;
    int failedLoginsPerMinute = 10; // per address, at the token service
    qint64 maxBodyBytes = 512 * 1024;
    int workers = 4; // database connections answering the page
    bool verbose = false;
};

using PortalParse = services::ServiceParse;

// Parses the arguments (program name first). `env` supplies KORVA_PORTAL_CONFIG,
// KORVA_PORTAL_DATABASE, KORVA_PORTAL_TOKEN_KEY, KORVA_PORTAL_USER, KORVA_PORTAL_PASSWORD.
// `standardInput` is read when the settings file is "-".
PortalParse parsePortalOptions(const QStringList &arguments, const QProcessEnvironment &env, PortalOptions *options,
    QString *error, QIODevice *standardInput = nullptr);

QString portalUsage();
QString portalVersion();
QString defaultPortalSettingsFile();

} // namespace korva::portal
