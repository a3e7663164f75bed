/*
 * Merges a service's settings file, environment and command line into one map of keys and values,
 * then requires a database connection before the service may run. A caller registers its own
 * options and flags first, calls read, and only after the result Run fetches typed values with
 * readCount and readYesNo. Failures are reported as text through the error pointer, which must not
 * be null. The typed readers leave the caller's variable alone when a key is absent, so defaults
 * live with the caller.
 */
#include "services/common/ServiceOptions.h"

#include <QFile>
#include <QIODevice>

namespace korva::services {

namespace {

// The file, the environment and --database all write under this one key, which is what lets a
// later source replace an earlier one.
const QString DatabaseKey = QStringLiteral("database");

} // namespace

// KORVA_VERSION must be a string literal macro, as it is joined to its neighbours at compile time.
// The text already ends in a newline.
QString serviceVersion(const QString &program)
{
    return program + QStringLiteral(" " KORVA_VERSION "\n");
}

// For a program named "mail" this gives /etc/korva-compras/mail.conf.
QString defaultServiceSettingsFile(const QString &program)
{
    return QStringLiteral("/etc/korva-compras/%1.conf").arg(program);
}

ServiceOptionReader::ServiceOptionReader(ServiceSettingsLayout layout)
    : m_layout(std::move(layout)), m_config(QStringLiteral("config"), QString(), QStringLiteral("FILE")),
      m_database(QStringLiteral("database"), QString(), QStringLiteral("CONNINFO")),
      m_help(QStringList {QStringLiteral("help"), QStringLiteral("h")}), m_version(QStringLiteral("version"))
{
    // Makes "-config" mean the same as "--config"; by default Qt would read it as the bundled
    // short options c, o, n and so on.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOptions({m_config, m_database, m_help, m_version});
}

// The option name doubles as the settings key: read stores the value of "--name" under "name".
// Register before read, or the parser rejects the option as unknown.
void ServiceOptionReader::addValueOption(const QString &name, const QString &valueName)
{
    const QCommandLineOption option(name, QString(), valueName);
    m_parser.addOption(option);
    m_valueOptions.append(option);
}

// A flag with a key stores its fixed value when given: with key "verbose" and value "no",
// readYesNo on "verbose" yields false. With an empty key nothing is stored and the flag is visible
// only through isSet.
void ServiceOptionReader::addFlag(const QString &name, const QString &key, const QString &value)
{
    const QCommandLineOption option(name);
    m_parser.addOption(option);
    m_flags.append(Flag {option, key, value});
}

QString ServiceOptionReader::defaultSettingsFile() const
{
    return defaultServiceSettingsFile(m_layout.program);
}

bool ServiceOptionReader::isSet(const QString &flag) const
{
    return m_parser.isSet(flag);
}

// Help and version are answered before positional arguments and settings are checked, so "--help
// extra" still returns Help. An unknown option fails the parse first and gives Error even beside
// --help.
ServiceParse ServiceOptionReader::read(
    const QStringList &arguments, const QProcessEnvironment &env, QIODevice *standardInput, QString *error)
{
    // A second read on the same reader must not inherit values from the first.
    m_values.clear();
    if (!m_parser.parse(arguments)) {
        *error = m_parser.errorText();
        return ServiceParse::Error;
    }
    if (m_parser.isSet(m_help))
        return ServiceParse::Help;
    if (m_parser.isSet(m_version))
        return ServiceParse::Version;
    if (!m_parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(m_parser.positionalArguments().constFirst());
        return ServiceParse::Error;
    }
    // Without this refusal the last occurrence wins: "--database a --database b" would use b.
    // Flags are not in the list and may be repeated.
    if (m_layout.repeatedOptionsRefused) {
        for (const QCommandLineOption &o : QList<QCommandLineOption> {m_database, m_config} + m_valueOptions) {
            if (m_parser.values(o).size() > 1) {
                *error = QStringLiteral("option '--%1' given more than once").arg(o.names().constFirst());
                return ServiceParse::Error;
            }
        }
    }

    // The settings file first, then the environment, then the command line over both.
    QString configured = m_parser.value(m_config);
    // An empty --config counts as not given. With prefix "APP" the name then comes from
    // APP_CONFIG, and if that is empty too, readSettings tries the default file.
    if (configured.isEmpty())
        configured = env.value(m_layout.environmentPrefix + QStringLiteral("_CONFIG"));
    if (!readSettings(configured, standardInput, error))
        return ServiceParse::Error;

    const QString databaseVariable = m_layout.environmentPrefix + QStringLiteral("_DATABASE");
    // Presence decides, not content: a variable set to nothing still replaces the value from the
    // file.
    if (env.contains(databaseVariable))
        m_values.insert(DatabaseKey, env.value(databaseVariable));
    for (const auto &[variable, key] : m_layout.environment) {
        if (env.contains(variable))
            m_values.insert(key, env.value(variable));
    }

    if (m_parser.isSet(m_database))
        m_values.insert(DatabaseKey, m_parser.value(m_database));
    for (const QCommandLineOption &o : m_valueOptions) {
        if (m_parser.isSet(o))
            m_values.insert(o.names().constFirst(), m_parser.value(o));
    }
    // Flags are applied last, so a flag sharing a key with a value option wins over it.
    for (const Flag &f : m_flags) {
        if (!f.key.isEmpty() && m_parser.isSet(f.option))
            m_values.insert(f.key, f.value);
    }

    // Checked only after all sources are merged, since any one of them may supply the connection.
    // Blanks alone count as missing.
    if (conninfo().trimmed().isEmpty()) {
        *error = QStringLiteral("no database connection: give --database, %1 or \"database\" in the settings file")
                     .arg(databaseVariable);
        return ServiceParse::Error;
    }
    return ServiceParse::Run;
}

bool ServiceOptionReader::readSettings(const QString &configured, QIODevice *standardInput, QString *error)
{
    if (configured == QLatin1String("-")) {
        if (!standardInput || !standardInput->isReadable()) {
            *error = QStringLiteral("the settings cannot be read from the standard input");
            return false;
        }
        return readSettingsLines(standardInput, QStringLiteral("standard input"), error);
    }
    QString path = configured;
    // The default file is optional: if it does not exist, reading succeeds with no settings. A
    // file named explicitly must open, otherwise the read fails.
    if (path.isEmpty() && QFile::exists(defaultSettingsFile()))
        path = defaultSettingsFile();
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    return readSettingsLines(&file, path, error);
}

// "key = value" lines; blank lines, "#" and ";" comments and "[section]" lines ignored.
// A faulty line is named by its number only: it may hold a password.
bool ServiceOptionReader::readSettingsLines(QIODevice *device, const QString &name, QString *error)
{
    int lineNumber = 0;
    while (!device->atEnd()) {
        // Skipped lines are counted too, so the number in a message matches the line in the file.
        ++lineNumber;
        const QString line = QString::fromUtf8(device->readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('[')))
            continue;
        // Only the first "=" separates, so "database = host=db dbname=k" gives the key "database"
        // and the value "host=db dbname=k". Keys are lowercased before the lookup, so the layout
        // must list them in lower case.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed().toLower();
        if (eq <= 0 || !m_layout.keys.contains(key)) {
            *error = QStringLiteral("%1, line %2: expected one of the keys %3 as \"key = value\"")
                         .arg(name)
                         .arg(lineNumber)
                         .arg(m_layout.keys.join(QStringLiteral(", ")));
            return false;
        }
        // A key repeated in the file keeps its last value. Quotes and a "#" after the value stay
        // part of it.
        m_values.insert(key, line.mid(eq + 1).trimmed());
    }
    return true;
}

// Both limits are inclusive. With 1 to 60, " 15 " is accepted, while "0", "61", "abc" and an empty
// value are errors that leave *number unchanged.
bool ServiceOptionReader::readCount(
    const QString &key, qint64 minimum, qint64 maximum, qint64 *number, QString *error) const
{
    if (!m_values.contains(key))
        return true;
    const QString text = m_values.value(key);
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < minimum || v > maximum) {
        *error = QStringLiteral("%1 must be a whole number from %2 to %3, not '%4'")
                     .arg(key)
                     .arg(minimum)
                     .arg(maximum)
                     .arg(text);
        return false;
    }
    *number = v;
    return true;
}

bool ServiceOptionReader::readCount(const QString &key, int minimum, int maximum, int *number, QString *error) const
{
    // Starting from the caller's value lets an absent key write the same number back. A value that
    // was read lies between two int limits, so the narrowing below cannot lose digits.
    qint64 v = *number;
    if (!readCount(key, qint64(minimum), qint64(maximum), &v, error))
        return false;
    *number = int(v);
    return true;
}

// Case and surrounding blanks are ignored, so " Yes " is true. Other words such as "on", and an
// empty value, are errors that leave *flag unchanged.
bool ServiceOptionReader::readYesNo(const QString &key, bool *flag, QString *error) const
{
    if (!m_values.contains(key))
        return true;
    const QString t = m_values.value(key).trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("yes") || t == QLatin1String("true")) {
        *flag = true;
        return true;
    }
    if (t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("false")) {
        *flag = false;
        return true;
    }
    *error = QStringLiteral("%1 must be yes or no").arg(key);
    return false;
}

} // namespace korva::services
