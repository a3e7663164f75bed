/*
 * Turns the settings file, the environment and the command line into a PortalOptions the service
 * can start with. parsePortalOptions describes the accepted keys to the shared
 * ServiceOptionReader, lets it read the sources, then takes the values out and checks them. The
 * checks fill a local result, and the caller's options are written only after the last one passes.
 * A check that fails ends the parse with PortalParse::Error. The small functions around it bind
 * the shared service helpers to the program name and supply the usage text.
 */
#include "services/portal/PortalOptions.h"

namespace korva::portal {

namespace {

const QString Program = QStringLiteral("korva-portal");

} // namespace

QString defaultPortalSettingsFile()
{
    return services::defaultServiceSettingsFile(Program);
}

QString portalVersion()
{
    return services::serviceVersion(Program);
}

QString portalUsage()
{
    return QStringLiteral(
        "Usage: korva-portal [options]\n"
        "Serves the page where an invited supplier types the prices of a purchase quotation, and\n"
        "the token service that gives the purchasing module each supplier's link.\n"
        "\n"
        "  --config FILE          settings file (also KORVA_PORTAL_CONFIG; default\n"
        "                         /etc/korva-compras/korva-portal.conf when it exists); \"-\" reads\n"
        "                         the settings from the standard input. \"key = value\" lines:\n"
        "                         database, listen, port, behind-proxy, token-key, service-user,\n"
        "                         service-password, rate-token, rate-address, rate-login, max-body,\n"
        "                         workers, log-level\n"
        "  --database CONNINFO    libpq connection string of the login korva_web (also\n"
        "                         KORVA_PORTAL_DATABASE). Put no password on the command line.\n"
        "  --listen ADDRESS       address to listen on (default 127.0.0.1). Plain HTTP is served\n"
        "                         on the loopback address only, unless --behind-proxy is given\n"
        "  --port N               port (default 8431; 0 picks a free one, printed on stdout)\n"
        "  --behind-proxy         the portal is reached through an HTTPS reverse proxy; allows a\n"
        "                         non-loopback --listen address\n"
        "  --verbose              log every request (never a token, password or typed value)\n"
        "  --help                 show this text\n"
        "  --version              show the program's version\n"
        "\n"
        "Secrets, from the settings file or the environment only:\n"
        "  token-key         (KORVA_PORTAL_TOKEN_KEY) base64 of at least 32 random bytes that sign\n"
        "                    the links\n"
        "  service-user      (KORVA_PORTAL_USER) and service-password (KORVA_PORTAL_PASSWORD): the\n"
        "                    basic authentication the purchasing module sends to the token service\n");
}

PortalParse parsePortalOptions(const QStringList &arguments, const QProcessEnvironment &env, PortalOptions *options,
    QString *error, QIODevice *standardInput)
{
    services::ServiceSettingsLayout layout;
    layout.program = Program;
    layout.environmentPrefix = QStringLiteral("KORVA_PORTAL");
    // A setting read further down must have its key in this list, and portalUsage() names the same
    // keys, so a new setting has to be added in all three places.
    for (const char *key : {"database", "listen", "port", "behind-proxy", "token-key", "service-user",
             "service-password", "rate-token", "rate-address", "rate-login", "max-body", "workers", "log-level"})
        layout.keys << QLatin1String(key);
    // The three secrets get their environment variables here and no command line option below, so
    // they cannot end up in the process list or in a shell's history.
    layout.environment = {{QStringLiteral("KORVA_PORTAL_TOKEN_KEY"), QStringLiteral("token-key")},
        {QStringLiteral("KORVA_PORTAL_USER"), QStringLiteral("service-user")},
        {QStringLiteral("KORVA_PORTAL_PASSWORD"), QStringLiteral("service-password")}};
    services::ServiceOptionReader reader(layout);
    reader.addValueOption(QStringLiteral("listen"), QStringLiteral("ADDRESS"));
    reader.addValueOption(QStringLiteral("port"), QStringLiteral("N"));
    // The flag stands for "behind-proxy = yes" under the same key, so one readYesNo covers both
    // the file and the command line. The verbose flag has no key and is asked for with isSet.
    reader.addFlag(QStringLiteral("behind-proxy"), QStringLiteral("behind-proxy"), QStringLiteral("yes"));
    reader.addFlag(QStringLiteral("verbose"));
    const PortalParse outcome = reader.read(arguments, env, standardInput, error);
    // Anything but Run ends here with the caller's options untouched, so the caller must look at
    // the outcome before using them.
    if (outcome != PortalParse::Run)
        return outcome;

    PortalOptions result;
    result.conninfo = reader.conninfo();
    if (!reader.readYesNo(QStringLiteral("behind-proxy"), &result.behindProxy, error))
        return PortalParse::Error;
    if (reader.contains(QStringLiteral("listen"))) {
        const QString text = reader.value(QStringLiteral("listen")).trimmed();
        // setAddress takes numeric addresses and resolves no names, so "localhost" is refused with
        // this message.
        if (!result.listen.setAddress(text)) {
            *error = QStringLiteral("listen must be an IP address, not '%1'").arg(text);
            return PortalParse::Error;
        }
    }
    if (!result.listen.isLoopback() && !result.behindProxy) {
        *error = QStringLiteral("refusing to serve plain HTTP on %1: only the loopback address is served without "
                                "--behind-proxy (put an HTTPS reverse proxy in front)")
                     .arg(result.listen.toString());
        return PortalParse::Error;
    }
    // The port goes through an int because result.port is a quint16. The range 0 to 65535 makes
    // the narrowing after the checks lossless.
    int port = result.port;
    if (!reader.readCount(QStringLiteral("port"), 0, 65535, &port, error)
        || !reader.readCount(QStringLiteral("rate-token"), 1, 100000, &result.requestsPerMinutePerToken, error)
        || !reader.readCount(QStringLiteral("rate-address"), 1, 1000000, &result.requestsPerMinutePerAddress, error)
        || !reader.readCount(QStringLiteral("rate-login"), 1, 10000, &result.failedLoginsPerMinute, error)
        || !reader.readCount(
            QStringLiteral("max-body"), qint64(1024), qint64(64 * 1024 * 1024), &result.maxBodyBytes, error)
        || !reader.readCount(QStringLiteral("workers"), 1, 64, &result.workers, error))
        return PortalParse::Error;
    result.port = quint16(port);
    if (reader.contains(QStringLiteral("log-level"))) {
        const QString level = reader.value(QStringLiteral("log-level")).trimmed().toLower();
        if (level != QLatin1String("info") && level != QLatin1String("debug")) {
            *error = QStringLiteral("log-level must be info or debug");
            return PortalParse::Error;
        }
        result.verbose = level == QLatin1String("debug");
    }
    // Either source can turn verbose on and neither turns it off again: the verbose flag wins over
    // "log-level = info".
    result.verbose = result.verbose || reader.isSet(QStringLiteral("verbose"));

    // The secrets: checked, never repeated in a message.
    result.tokenKey = QByteArray::fromBase64(reader.value(QStringLiteral("token-key")).trimmed().toLatin1());
    // The size is counted after decoding. A text of 32 base64 characters gives only 24 bytes and
    // is refused; 32 bytes need 43 characters, or 44 with the padding. An absent key decodes to
    // nothing and fails here as well.
    if (result.tokenKey.size() < 32) {
        *error = QStringLiteral("token-key must be the base64 of at least 32 random bytes (settings file or "
                                "KORVA_PORTAL_TOKEN_KEY)");
        return PortalParse::Error;
    }
    result.serviceUser = reader.value(QStringLiteral("service-user"));
    result.servicePassword = reader.value(QStringLiteral("service-password"));
    // Both are required, so the portal does not start with an open token service. Neither is
    // trimmed here, unlike the token key, so a blank inside the quotation of a password counts as
    // a character.
    if (result.serviceUser.isEmpty() || result.servicePassword.size() < 12) {
        *error = QStringLiteral("service-user and a service-password of at least 12 characters are needed "
                                "(settings file or KORVA_PORTAL_USER, KORVA_PORTAL_PASSWORD)");
        return PortalParse::Error;
    }
    *options = result;
    return PortalParse::Run;
}

} // namespace korva::portal
