#include "services/portal/PortalOptions.h"

#include <QCommandLineParser>
#include <QFile>
#include <QHash>
#include <QIODevice>

namespace korva::portal {

namespace {

const char *const SettingsKeys[] = {"database", "listen", "port", "behind-proxy", "token-key", "service-user",
    "service-password", "rate-token", "rate-address", "rate-login", "max-body", "workers", "log-level"};

QString keyList()
{
    QStringList keys;
    for (const char *k : SettingsKeys)
        keys << QLatin1String(k);
    return keys.join(QStringLiteral(", "));
}

// "key = value" lines; blank lines, "#" and ";" comments and "[section]" lines ignored.
// A faulty line is named by its number only: it may hold a secret.
bool readSettings(QIODevice *device, const QString &name, QHash<QString, QString> *values, QString *error)
{
    int lineNumber = 0;
    while (!device->atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(device->readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('[')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed().toLower();
        bool known = false;
        for (const char *k : SettingsKeys)
            known = known || key == QLatin1String(k);
        if (eq <= 0 || !known) {
            *error = QStringLiteral("%1, line %2: expected one of the keys %3 as \"key = value\"")
                         .arg(name)
                         .arg(lineNumber)
                         .arg(keyList());
            return false;
        }
        values->insert(key, line.mid(eq + 1).trimmed());
    }
    return true;
}

bool parseCount(const QString &text, qint64 minimum, qint64 maximum, qint64 *value)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < minimum || v > maximum)
        return false;
    *value = v;
    return true;
}

bool parseBool(const QString &text, bool *value)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("yes") || t == QLatin1String("true")) {
        *value = true;
        return true;
    }
    if (t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("false")) {
        *value = false;
        return true;
    }
    return false;
}

} // namespace

QString defaultPortalSettingsFile()
{
    return QStringLiteral("/etc/korva-compras/korva-portal.conf");
}

QString portalVersion()
{
    return QStringLiteral("korva-portal " KORVA_VERSION "\n");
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
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption config(QStringLiteral("config"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("CONNINFO"));
    const QCommandLineOption listen(QStringLiteral("listen"), QString(), QStringLiteral("ADDRESS"));
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption behindProxy(QStringLiteral("behind-proxy"));
    const QCommandLineOption verbose(QStringLiteral("verbose"));
    const QCommandLineOption help(QStringList {QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({config, database, listen, port, behindProxy, verbose, help, version});
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return PortalParse::Error;
    }
    if (parser.isSet(help))
        return PortalParse::Help;
    if (parser.isSet(version))
        return PortalParse::Version;
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
        return PortalParse::Error;
    }

    QHash<QString, QString> values;
    QString file = parser.value(config);
    if (file.isEmpty())
        file = env.value(QStringLiteral("KORVA_PORTAL_CONFIG"));
    if (file == QLatin1String("-")) {
        if (!standardInput || !standardInput->isReadable()) {
            *error = QStringLiteral("the settings cannot be read from the standard input");
            return PortalParse::Error;
        }
        if (!readSettings(standardInput, QStringLiteral("standard input"), &values, error))
            return PortalParse::Error;
    } else {
        if (file.isEmpty() && QFile::exists(defaultPortalSettingsFile()))
            file = defaultPortalSettingsFile();
        if (!file.isEmpty()) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                *error = QStringLiteral("cannot read the settings file %1: %2").arg(file, f.errorString());
                return PortalParse::Error;
            }
            if (!readSettings(&f, file, &values, error))
                return PortalParse::Error;
        }
    }
    const struct
    {
        const char *env;
        const char *key;
    } fromEnv[] = {{"KORVA_PORTAL_DATABASE", "database"}, {"KORVA_PORTAL_TOKEN_KEY", "token-key"},
        {"KORVA_PORTAL_USER", "service-user"}, {"KORVA_PORTAL_PASSWORD", "service-password"}};
    for (const auto &e : fromEnv)
        if (env.contains(QLatin1String(e.env)))
            values.insert(QLatin1String(e.key), env.value(QLatin1String(e.env)));
    if (parser.isSet(database))
        values.insert(QStringLiteral("database"), parser.value(database));
    if (parser.isSet(listen))
        values.insert(QStringLiteral("listen"), parser.value(listen));
    if (parser.isSet(port))
        values.insert(QStringLiteral("port"), parser.value(port));
    if (parser.isSet(behindProxy))
        values.insert(QStringLiteral("behind-proxy"), QStringLiteral("yes"));

    PortalOptions result;
    result.conninfo = values.value(QStringLiteral("database"));
    if (result.conninfo.trimmed().isEmpty()) {
        *error = QStringLiteral("no database connection: give --database, KORVA_PORTAL_DATABASE or \"database\" in "
                                "the settings file");
        return PortalParse::Error;
    }
    if (values.contains(QStringLiteral("behind-proxy"))
        && !parseBool(values.value(QStringLiteral("behind-proxy")), &result.behindProxy)) {
        *error = QStringLiteral("behind-proxy must be yes or no");
        return PortalParse::Error;
    }
    if (values.contains(QStringLiteral("listen"))) {
        const QString text = values.value(QStringLiteral("listen")).trimmed();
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
    const struct
    {
        const char *key;
        qint64 minimum, maximum;
        void (*store)(PortalOptions &, qint64);
    } counts[] = {
        {"port", 0, 65535,
            [](PortalOptions &o, qint64 v) {
                o.port = quint16(v);
            }},
        {"rate-token", 1, 100000,
            [](PortalOptions &o, qint64 v) {
                o.requestsPerMinutePerToken = int(v);
            }},
        {"rate-address", 1, 1000000,
            [](PortalOptions &o, qint64 v) {
                o.requestsPerMinutePerAddress = int(v);
            }},
        {"rate-login", 1, 10000,
            [](PortalOptions &o, qint64 v) {
                o.failedLoginsPerMinute = int(v);
            }},
        {"max-body", 1024, 64 * 1024 * 1024,
            [](PortalOptions &o, qint64 v) {
                o.maxBodyBytes = v;
            }},
        {"workers", 1, 64,
            [](PortalOptions &o, qint64 v) {
                o.workers = int(v);
            }},
    };
    for (const auto &c : counts) {
        const QString key = QLatin1String(c.key);
        if (!values.contains(key))
            continue;
        qint64 v = 0;
        if (!parseCount(values.value(key), c.minimum, c.maximum, &v)) {
            *error = QStringLiteral("%1 must be a whole number from %2 to %3, not '%4'")
                         .arg(key)
                         .arg(c.minimum)
                         .arg(c.maximum)
                         .arg(values.value(key));
            return PortalParse::Error;
        }
        c.store(result, v);
    }
    if (values.contains(QStringLiteral("log-level"))) {
        const QString level = values.value(QStringLiteral("log-level")).trimmed().toLower();
        if (level != QLatin1String("info") && level != QLatin1String("debug")) {
            *error = QStringLiteral("log-level must be info or debug");
            return PortalParse::Error;
        }
        result.verbose = level == QLatin1String("debug");
    }
    result.verbose = result.verbose || parser.isSet(verbose);

    // The secrets: checked, never repeated in a message.
    result.tokenKey = QByteArray::fromBase64(values.value(QStringLiteral("token-key")).trimmed().toLatin1());
    if (result.tokenKey.size() < 32) {
        *error = QStringLiteral("token-key must be the base64 of at least 32 random bytes (settings file or "
                                "KORVA_PORTAL_TOKEN_KEY)");
        return PortalParse::Error;
    }
    result.serviceUser = values.value(QStringLiteral("service-user"));
    result.servicePassword = values.value(QStringLiteral("service-password"));
    if (result.serviceUser.isEmpty() || result.servicePassword.size() < 12) {
        *error = QStringLiteral("service-user and a service-password of at least 12 characters are needed "
                                "(settings file or KORVA_PORTAL_USER, KORVA_PORTAL_PASSWORD)");
        return PortalParse::Error;
    }
    *options = result;
    return PortalParse::Run;
}

} // namespace korva::portal
