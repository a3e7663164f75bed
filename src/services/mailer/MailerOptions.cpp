#include "services/mailer/MailerOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QHash>

namespace korva::mailer {

namespace {

const char SettingsKeys[][16] = {"database", "outbox", "sweep", "batch", "max-attempts", "retry-delay", "log-level"};

// "key = value" lines; blank lines, "#" and ";" comments and "[section]" lines ignored.
bool readSettingsFile(const QString &path, QHash<QString, QString> *values, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('[')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed().toLower();
        bool known = false;
        for (const char *k : SettingsKeys)
            known = known || key == QLatin1String(k);
        if (eq <= 0 || !known) {
            // The line is not repeated: it may hold a password.
            *error = QStringLiteral("%1, line %2: expected one of the keys %3 as \"key = value\"")
                         .arg(path)
                         .arg(lineNumber)
                         .arg(QStringLiteral("database, outbox, sweep, batch, max-attempts, retry-delay, log-level"));
            return false;
        }
        values->insert(key, line.mid(eq + 1).trimmed());
    }
    return true;
}

bool parseCount(const QString &text, int minimum, int maximum, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < minimum || v > maximum)
        return false;
    *value = v;
    return true;
}

QString defaultOutbox(const QProcessEnvironment &env)
{
    // Under systemd the service's state folder; otherwise the user's data folder.
    const QString state = env.value(QStringLiteral("STATE_DIRECTORY")).section(QLatin1Char(':'), 0, 0);
    if (!state.isEmpty())
        return state + QStringLiteral("/outbox");
    QString base = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/korva-compras/outbox");
}

} // namespace

QString defaultSettingsFile()
{
    return QStringLiteral("/etc/korva-compras/korva-mailer.conf");
}

QString mailerVersion()
{
    return QStringLiteral("korva-mailer " KORVA_VERSION "\n");
}

QString mailerUsage()
{
    return QStringLiteral("Usage: korva-mailer [options]\n"
                          "Delivers the e-mails the purchasing module queues (korva.notificacao) over SMTP with\n"
                          "each company's mail settings, or writes them as .eml files into an outbox folder.\n"
                          "It waits for new notifications (LISTEN) and also looks at the queue periodically.\n"
                          "Several senders may run side by side on one queue; none sends an e-mail twice.\n"
                          "\n"
                          "  --database CONNINFO    libpq connection string of the sender's login, a member of\n"
                          "                         the role korva_mailer (also KORVA_MAILER_DATABASE, or the\n"
                          "                         settings file's \"database\"). Put no password on the\n"
                          "                         command line: use ~/.pgpass, PGPASSWORD or the settings file.\n"
                          "  --config FILE          settings file (also KORVA_MAILER_CONFIG; default\n"
                          "                         /etc/korva-compras/korva-mailer.conf when it exists) with\n"
                          "                         \"key = value\" lines: database, outbox, sweep, batch,\n"
                          "                         max-attempts, retry-delay, log-level\n"
                          "  --outbox DIR           write every message as an .eml file into DIR instead of\n"
                          "                         sending it. Without it, only the messages of companies with\n"
                          "                         no mail server go to the outbox: $STATE_DIRECTORY/outbox under\n"
                          "                         systemd, else $XDG_DATA_HOME/korva-compras/outbox\n"
                          "  --sweep SECONDS        look at the queue at least this often (default 60)\n"
                          "  --batch N              messages handled in one go before the sender looks at its\n"
                          "                         events again (default 50)\n"
                          "  --max-attempts N       failed attempts before a message is given up (default 10)\n"
                          "  --retry-delay SECONDS  wait after the first failure; doubled after each further\n"
                          "                         one, at most 6 hours (default 60)\n"
                          "  --once                 deliver what is due now and end (exit 0; 1 when the\n"
                          "                         database failed)\n"
                          "  --log-level LEVEL      error, warning, info (default) or debug; the log goes to\n"
                          "                         stderr and never shows a password\n"
                          "  --help                 show this text\n"
                          "  --version              show the program's version\n"
                          "\n"
                          "A message refused by the mail server (5xx) is given up at once (enviado = 2, the\n"
                          "server's answer in ultimo_erro); other failures are retried later.\n");
}

MailerParse parseMailerOptions(
    const QStringList &arguments, const QProcessEnvironment &env, MailerOptions *options, QString *error)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("CONNINFO"));
    const QCommandLineOption config(QStringLiteral("config"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption outbox(QStringLiteral("outbox"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption sweep(QStringLiteral("sweep"), QString(), QStringLiteral("SECONDS"));
    const QCommandLineOption batch(QStringLiteral("batch"), QString(), QStringLiteral("N"));
    const QCommandLineOption maxAttempts(QStringLiteral("max-attempts"), QString(), QStringLiteral("N"));
    const QCommandLineOption retryDelay(QStringLiteral("retry-delay"), QString(), QStringLiteral("SECONDS"));
    const QCommandLineOption logLevel(QStringLiteral("log-level"), QString(), QStringLiteral("LEVEL"));
    const QCommandLineOption once(QStringLiteral("once"));
    const QCommandLineOption help(QStringList {QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({database, config, outbox, sweep, batch, maxAttempts, retryDelay, logLevel, once, help, version});
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return MailerParse::Error;
    }
    if (parser.isSet(help))
        return MailerParse::Help;
    if (parser.isSet(version))
        return MailerParse::Version;
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
        return MailerParse::Error;
    }
    for (const QCommandLineOption *o :
        {&database, &config, &outbox, &sweep, &batch, &maxAttempts, &retryDelay, &logLevel}) {
        if (parser.values(*o).size() > 1) {
            *error = QStringLiteral("option '--%1' given more than once").arg(o->names().constFirst());
            return MailerParse::Error;
        }
    }

    // The settings file first, then the environment, then the command line over both.
    QHash<QString, QString> values;
    QString file = parser.value(config);
    if (file.isEmpty())
        file = env.value(QStringLiteral("KORVA_MAILER_CONFIG"));
    if (!file.isEmpty()) {
        if (!readSettingsFile(file, &values, error))
            return MailerParse::Error;
    } else if (QFile::exists(defaultSettingsFile())) {
        if (!readSettingsFile(defaultSettingsFile(), &values, error))
            return MailerParse::Error;
    }
    if (env.contains(QStringLiteral("KORVA_MAILER_DATABASE")))
        values.insert(QStringLiteral("database"), env.value(QStringLiteral("KORVA_MAILER_DATABASE")));
    const struct
    {
        const QCommandLineOption *option;
        const char *key;
    } fromCommandLine[] = {{&database, "database"}, {&outbox, "outbox"}, {&sweep, "sweep"}, {&batch, "batch"},
        {&maxAttempts, "max-attempts"}, {&retryDelay, "retry-delay"}, {&logLevel, "log-level"}};
    for (const auto &c : fromCommandLine) {
        if (parser.isSet(*c.option))
            values.insert(QLatin1String(c.key), parser.value(*c.option));
    }

    MailerOptions result;
    result.conninfo = values.value(QStringLiteral("database"));
    if (result.conninfo.trimmed().isEmpty()) {
        *error = QStringLiteral("no database connection: give --database, KORVA_MAILER_DATABASE or \"database\" in "
                                "the settings file");
        return MailerParse::Error;
    }
    if (values.contains(QStringLiteral("outbox"))) {
        result.outboxDir = values.value(QStringLiteral("outbox"));
        result.outboxOnly = true;
        if (result.outboxDir.isEmpty()) {
            *error = QStringLiteral("--outbox needs a folder");
            return MailerParse::Error;
        }
    } else {
        result.outboxDir = defaultOutbox(env);
    }
    const struct
    {
        const char *key;
        int minimum, maximum;
        int *target;
    } counts[] = {{"sweep", 1, 86400, &result.sweepSeconds}, {"batch", 1, 100000, &result.batchSize},
        {"max-attempts", 1, 1000, &result.maxAttempts}, {"retry-delay", 0, 86400, &result.retryDelaySeconds}};
    for (const auto &c : counts) {
        const QString key = QLatin1String(c.key);
        if (values.contains(key) && !parseCount(values.value(key), c.minimum, c.maximum, c.target)) {
            *error = QStringLiteral("%1 must be a whole number from %2 to %3, not '%4'")
                         .arg(key)
                         .arg(c.minimum)
                         .arg(c.maximum)
                         .arg(values.value(key));
            return MailerParse::Error;
        }
    }
    if (values.contains(QStringLiteral("log-level"))
        && !parseLogLevel(values.value(QStringLiteral("log-level")), &result.logLevel)) {
        *error = QStringLiteral("log-level must be error, warning, info or debug, not '%1'")
                     .arg(values.value(QStringLiteral("log-level")));
        return MailerParse::Error;
    }
    result.once = parser.isSet(once);
    *options = result;
    return MailerParse::Run;
}

} // namespace korva::mailer
