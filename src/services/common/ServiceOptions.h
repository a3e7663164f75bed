#pragma once
// How our services (korva-mailer, korva-portal) are told what to do: a settings file of
// "key = value" lines ("-" reads them from the standard input), then the environment, then
// the command line over both. Each service names its own keys and options; this reader
// merges the three sources, and the service turns the merged values into its settings.
//
// The database connection is never built in. A refusal names a faulty settings line by its
// number only and never repeats a value that may be a secret.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QIODevice;

namespace korva::services {

enum class ServiceParse { Run, Help, Version, Error };

// What one service reads and where from.
struct ServiceSettingsLayout
{
    QString program;           // "korva-mailer": also names /etc/korva-compras/korva-mailer.conf
    QString environmentPrefix; // "KORVA_MAILER": <prefix>_CONFIG names the settings file, <prefix>_DATABASE
                               // gives the connection
    QStringList keys;          // the keys a settings file may hold, "database" among them
    // Further variables and the key each one fills (the secrets that stay off the command line).
    QList<QPair<QString, QString>> environment;
    bool repeatedOptionsRefused = false; // an option given twice is an error, not "the last one wins"
};

class ServiceOptionReader
{
public:
    explicit ServiceOptionReader(ServiceSettingsLayout layout);

    // The service's own options beside --config, --database, --help and --version. A value
    // option fills the settings key of its own name; a flag fills `key` with `value` when
    // one is named (--behind-proxy is "behind-proxy = yes"), else it is only asked with isSet().
    void addValueOption(const QString &name, const QString &valueName);
    void addFlag(const QString &name, const QString &key = QString(), const QString &value = QString());

    // Reads the arguments (program name first) and the settings. `standardInput` is read when
    // the settings file is "-". On Run a database connection is known.
    ServiceParse read(
        const QStringList &arguments, const QProcessEnvironment &env, QIODevice *standardInput, QString *error);

    bool isSet(const QString &flag) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(key); }
    QString conninfo() const { return value(QStringLiteral("database")); }

    // The key's whole number from `minimum` to `maximum` into `number`; an absent key leaves
    // it alone. False, with the message, for anything else.
    bool readCount(const QString &key, qint64 minimum, qint64 maximum, qint64 *number, QString *error) const;
    bool readCount(const QString &key, int minimum, int maximum, int *number, QString *error) const;
    // yes/no, true/false or 1/0 into `flag`; an absent key leaves it alone.
    bool readYesNo(const QString &key, bool *flag, QString *error) const;

    QString defaultSettingsFile() const;

private:
    bool readSettings(const QString &configured, QIODevice *standardInput, QString *error);
    bool readSettingsLines(QIODevice *device, const QString &name, QString *error);

    ServiceSettingsLayout m_layout;
    QCommandLineParser m_parser;
    QCommandLineOption m_config, m_database, m_help, m_version;
    QList<QCommandLineOption> m_valueOptions;
    struct Flag
    {
        QCommandLineOption option;
        QString key, value;
    };
    QList<Flag> m_flags;
    QHash<QString, QString> m_values;
};

// "korva-mailer 1.2.3\n", the answer to --version.
QString serviceVersion(const QString &program);

// The settings file read when none is named: /etc/korva-compras/<program>.conf.
QString defaultServiceSettingsFile(const QString &program);

} // namespace korva::services
