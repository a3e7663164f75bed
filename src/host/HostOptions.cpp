/*
 * Turns the command line into a HostOptions value and supplies the texts for help and version.
 * parseHostOptions runs in stages: syntax first, then help and version, then stray or repeated
 * arguments, and last the values one by one. Results gather in a local copy that reaches the
 * caller only with ParseOutcome::Run, so after any other outcome the caller's options are as they
 * were. No text is printed here: errors go back as a string, and help and version only as an
 * outcome.
 */
#include "host/HostOptions.h"

#include <QCommandLineParser>

namespace korva {

namespace {

// Accepts whole numbers from 1 up to the largest int, with blanks around them allowed: " 2 " gives
// 2, while "0", "-1", "abc" and "3000000000" (too large for int) return false. On failure *value
// keeps its old content.
bool parsePositive(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v <= 0)
        return false;
    *value = v;
    return true;
}

} // namespace

QString hostVersion()
{
    // KORVA_VERSION must be a string literal macro, because it is joined with its neighbours at
    // compile time. The line break is part of the result.
    return QStringLiteral("korva-host " KORVA_VERSION "\n");
}

QString hostUsage()
{
    // This text is kept by hand, apart from the option definitions in parseHostOptions, which
    // carry empty descriptions. A new option or a changed default has to be entered in both
    // places.
    return QStringLiteral("Usage: korva-host [options]\n"
                          "Opens the purchasing module: \"Compra de Suprimentos\" or \"Solicitação de Compra\".\n"
                          "\n"
                          "  --database CONNINFO  connect to an existing PostgreSQL server\n"
                          "                       (libpq connection string, e.g. \"host=srv dbname=korva\")\n"
                          "  --data-dir DIR       folder of the embedded database (used without --database;\n"
                          "                       default $XDG_DATA_HOME/korva-compras)\n"
                          "  --user NAME          database user\n"
                          "  --language 1|2|3     1 Portuguese (default), 2 Spanish, 3 English\n"
                          "  --company N          default company (default 1)\n"
                          "  --open WINDOW        the window to open: purchasing (the purchase process list\n"
                          "                       \"Compra de Suprimentos\", default) or requests (the purchase\n"
                          "                       request list \"Solicitação de Compra\")\n"
                          "  --non-modal          open the window without blocking; the host runs until\n"
                          "                       the last window closes\n"
                          "  --no-mailer          on the embedded database, do not start the mail sender\n"
                          "                       (korva-mailer, which writes the queued e-mails as .eml\n"
                          "                       files into the data folder's outbox)\n"
                          "  --no-portal          on the embedded database, do not start the supplier web page\n"
                          "                       (korva-portal on 127.0.0.1, which answers the links of \"Web\"\n"
                          "                       invitations)\n"
                          "  --help               show this text\n"
                          "  --version            show the program's version\n"
                          "\n"
                          "The database password, when one is needed, comes from PGPASSWORD or ~/.pgpass.\n");
}

ParseOutcome parseHostOptions(const QStringList &arguments, HostOptions *options, QString *error)
{
    QCommandLineParser parser;
    // With this mode "-user ana" means the same as "--user ana"; by default Qt would read it as
    // the bundled short options u, s, e and r.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // A value name as third argument makes an option take a value; the ones declared without it
    // below are plain switches.
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("CONNINFO"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("1|2|3"));
    const QCommandLineOption company(QStringLiteral("company"), QString(), QStringLiteral("N"));
    const QCommandLineOption openWindow(QStringLiteral("open"), QString(), QStringLiteral("WINDOW"));
    const QCommandLineOption nonModal(QStringLiteral("non-modal"));
    const QCommandLineOption noMailer(QStringLiteral("no-mailer"));
    const QCommandLineOption noPortal(QStringLiteral("no-portal"));
    const QCommandLineOption help(QStringList {QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions(
        {database, dataDir, user, language, company, openWindow, nonModal, noMailer, noPortal, help, version});

    // parse() reports a failure through its return value, whereas process() would print the
    // message and end the program itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return ParseOutcome::Error;
    }
    // Help and version are answered before any value is checked, so "--help --language 9" still
    // shows the help. An unknown option has already failed in parse() by then.
    if (parser.isSet(help))
        return ParseOutcome::Help;
    if (parser.isSet(version))
        return ParseOutcome::Version;
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
        return ParseOutcome::Error;
    }
    // An option given twice is a typing error, not a choice.
    for (const QCommandLineOption *o : {&database, &dataDir, &user, &language, &company, &openWindow}) {
        // values() lists each occurrence, so "--user a --user b" gives two entries and is refused.
        // The switches are not in this list: repeating one changes nothing.
        if (parser.values(*o).size() > 1) {
            *error = QStringLiteral("option '--%1' given more than once").arg(o->names().constFirst());
            return ParseOutcome::Error;
        }
    }

    HostOptions result;
    if (parser.isSet(database)) {
        result.database = parser.value(database);
        // Blanks alone count as no connection string; otherwise the text is kept exactly as typed.
        if (result.database.trimmed().isEmpty()) {
            *error = QStringLiteral("--database needs a connection string");
            return ParseOutcome::Error;
        }
    }
    if (parser.isSet(dataDir)) {
        result.dataDir = parser.value(dataDir);
        if (result.dataDir.isEmpty()) {
            *error = QStringLiteral("--data-dir needs a folder");
            return ParseOutcome::Error;
        }
    }
    // Empty values were refused above, so a non-empty string here means the option was given.
    if (!result.database.isEmpty() && !result.dataDir.isEmpty()) {
        *error = QStringLiteral("--database and --data-dir exclude each other");
        return ParseOutcome::Error;
    }
    if (parser.isSet(user)) {
        result.user = parser.value(user);
        if (result.user.isEmpty()) {
            *error = QStringLiteral("--user needs a name");
            return ParseOutcome::Error;
        }
    }
    if (parser.isSet(language)) {
        // parsePositive stores the number before the upper limit is tested: "4" lands in
        // result.language and is then refused, which does no harm because result is dropped on
        // error.
        if (!parsePositive(parser.value(language), &result.language) || result.language > 3) {
            *error = QStringLiteral("--language must be 1, 2 or 3, not '%1'").arg(parser.value(language));
            return ParseOutcome::Error;
        }
    }
    if (parser.isSet(company)) {
        if (!parsePositive(parser.value(company), &result.company)) {
            *error = QStringLiteral("--company must be a positive whole number, not '%1'").arg(parser.value(company));
            return ParseOutcome::Error;
        }
    }
    if (parser.isSet(openWindow)) {
        // The name is matched exactly in lower case after trimming, so " requests " is accepted
        // and "Requests" is not. The error message quotes the text as typed.
        const QString janela = parser.value(openWindow).trimmed();
        if (janela == QLatin1String("purchasing")) {
            result.window = HostWindow::Purchasing;
        } else if (janela == QLatin1String("requests")) {
            result.window = HostWindow::Requests;
        } else {
            *error = QStringLiteral("--open must be purchasing or requests, not '%1'").arg(parser.value(openWindow));
            return ParseOutcome::Error;
        }
    }
    // The switches are negative and the fields positive, so an absent switch gives true.
    // --no-mailer and --no-portal are also accepted together with --database.
    result.modal = !parser.isSet(nonModal);
    result.mailer = !parser.isSet(noMailer);
    result.portal = !parser.isSet(noPortal);
    *options = result;
    return ParseOutcome::Run;
}

} // namespace korva
