/*
 * Builds the settings for one run of korva-mailer, along with its usage text, version and default
 * settings path. parseMailerOptions describes the accepted keys and options to a
 * ServiceOptionReader, lets it read arguments, environment and settings, then checks the values
 * and moves them into a MailerOptions. The first problem ends the parse, and the caller's options
 * are written only when the outcome is Run. One program name feeds the reader, the settings path
 * and the version, so the three refer to the same program.
 */
#include "services/mailer/MailerOptions.h"

#include <QDir>

namespace korva::mailer {

namespace {

const QString Program = QStringLiteral("korva-mailer");

// Only builds the path; the folder is not created here. systemd separates several state
// directories with colons and the first one is taken, so "/var/lib/a:/var/lib/b" gives
// "/var/lib/a/outbox".
QString defaultOutbox(const QProcessEnvironment &env)
{
    // Under systemd the service's state folder; otherwise the user's data folder.
    const QString state = env.value(QStringLiteral("STATE_DIRECTORY")).section(QLatin1Char(':'), 0, 0);
    if (!state.isEmpty())
        return state + QStringLiteral("/outbox");
    QString base = env.value(QStringLiteral("XDG_DATA_HOME"));
    // The XDG specification has relative paths ignored, so a value such as "data" falls back to
    // ~/.local/share just as an unset one does. Otherwise the outbox would move with the working
    // directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/korva-compras/outbox");
}

} // namespace

QString defaultSettingsFile()
{
    return services::defaultServiceSettingsFile(Program);
}

QString mailerVersion()
{
    return services::serviceVersion(Program);
}

QString mailerUsage()
{
    // The defaults quoted here (60, 50, 10, 60, info) repeat the initialisers in MailerOptions,
    // and the list of settings keys repeats layout.keys in parseMailerOptions. Nothing ties them
    // together, so a change to one has to be made in the other by hand.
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
                          "                         /etc/korva-compras/korva-mailer.conf when it exists); \"-\"\n"
                          "                         reads the settings from the standard input. \"key = value\"\n"
                          "                         lines: database, outbox, sweep, batch, max-attempts,\n"
                          "                         retry-delay, log-level\n"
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

MailerParse parseMailerOptions(const QStringList &arguments, const QProcessEnvironment &env, MailerOptions *options,
    QString *error, QIODevice *standardInput)
{
    services::ServiceSettingsLayout layout;
    layout.program = Program;
    layout.environmentPrefix = QStringLiteral("KORVA_MAILER");
    // "database" is listed as a key but gets no addValueOption below; its value comes back through
    // reader.conninfo(). "once" is missing from the keys because it is a command-line flag, not a
    // setting.
    layout.keys = QStringList {QStringLiteral("database"), QStringLiteral("outbox"), QStringLiteral("sweep"),
        QStringLiteral("batch"), QStringLiteral("max-attempts"), QStringLiteral("retry-delay"),
        QStringLiteral("log-level")};
    layout.repeatedOptionsRefused = true;
    services::ServiceOptionReader reader(layout);
    reader.addValueOption(QStringLiteral("outbox"), QStringLiteral("DIR"));
    reader.addValueOption(QStringLiteral("sweep"), QStringLiteral("SECONDS"));
    reader.addValueOption(QStringLiteral("batch"), QStringLiteral("N"));
    reader.addValueOption(QStringLiteral("max-attempts"), QStringLiteral("N"));
    reader.addValueOption(QStringLiteral("retry-delay"), QStringLiteral("SECONDS"));
    reader.addValueOption(QStringLiteral("log-level"), QStringLiteral("LEVEL"));
    reader.addFlag(QStringLiteral("once"));
    const MailerParse outcome = reader.read(arguments, env, standardInput, error);
    // Any outcome other than Run goes straight back to the caller, before a value is looked at and
    // with the caller's options untouched.
    if (outcome != MailerParse::Run)
        return outcome;

    // Filled as a local copy that starts with the defaults of MailerOptions. A later check can
    // then fail without leaving the caller with half-changed options.
    MailerOptions result;
    result.conninfo = reader.conninfo();
    // Naming an outbox does two things: it sets the folder and it switches off mail servers for
    // every message. The default folder leaves outboxOnly false, so it serves only companies
    // without a mail server.
    if (reader.contains(QStringLiteral("outbox"))) {
        result.outboxDir = reader.value(QStringLiteral("outbox"));
        result.outboxOnly = true;
        // An empty value is an error rather than a request for the default folder, because its
        // presence has already selected outbox-only mode.
        if (result.outboxDir.isEmpty()) {
            *error = QStringLiteral("--outbox needs a folder");
            return MailerParse::Error;
        }
    } else {
        result.outboxDir = defaultOutbox(env);
    }
    // The || chain stops at the first value refused, so the error text is about that one. The
    // upper limit of 86400 seconds (one day) also keeps the sweep inside an int once MailerService
    // turns it into milliseconds: 86,400,000. A retry delay of 0 is allowed, while the other three
    // start at 1.
    if (!reader.readCount(QStringLiteral("sweep"), 1, 86400, &result.sweepSeconds, error)
        || !reader.readCount(QStringLiteral("batch"), 1, 100000, &result.batchSize, error)
        || !reader.readCount(QStringLiteral("max-attempts"), 1, 1000, &result.maxAttempts, error)
        || !reader.readCount(QStringLiteral("retry-delay"), 0, 86400, &result.retryDelaySeconds, error))
        return MailerParse::Error;
    // Parsed only when given, so LogLevel::Info from MailerOptions stays in force otherwise.
    if (reader.contains(QStringLiteral("log-level"))
        && !parseLogLevel(reader.value(QStringLiteral("log-level")), &result.logLevel)) {
        *error = QStringLiteral("log-level must be error, warning, info or debug, not '%1'")
                     .arg(reader.value(QStringLiteral("log-level")));
        return MailerParse::Error;
    }
    result.once = reader.isSet(QStringLiteral("once"));
    *options = result;
    return MailerParse::Run;
}

} // namespace korva::mailer
