/*
 * Builds the "NAME=value" lines for the stand-alone connection from a fixed table that ties each
 * INI key to its environment variable and parameter name. For each table row the environment is
 * asked first and the settings file second, and the lines come out in table order.
 */
#include "module/ModuleSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace korva {

namespace {
struct Setting
{
    const char *key;
    const char *env;
    const char *param;
};

constexpr Setting kSettings[] = {
    {"conninfo", "KORVA_DB_CONNINFO", "CONNINFO"},
    {"host", "KORVA_DB_HOST", "SERVER NAME"},
    {"port", "KORVA_DB_PORT", "PORT"},
    {"dbname", "KORVA_DB_NAME", "DATABASE NAME"},
    {"user", "KORVA_DB_USER", "USER NAME"},
    {"password", "KORVA_DB_PASSWORD", "PASSWORD"},
    {"default_company", "KORVA_DEFAULT_COMPANY", "DEFAULT COMPANY"},
};
} // namespace

QString ModuleSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/korva/compras.conf");
}

QStringList ReadDeploymentParams()
{
    QSettings file(ModuleSettingsFile(), QSettings::IniFormat);
    QStringList lines;
    bool company = false;
    for (const Setting &s : kSettings) {
        QString value = qEnvironmentVariable(s.env);
        // An environment variable set to empty text counts as absent, so it cannot blank out a
        // value in the file.
        if (value.isEmpty())
            value = file.value(QStringLiteral("database/") + QLatin1String(s.key)).toString();
        if (value.isEmpty())
            continue;
        if (qstrcmp(s.param, "DEFAULT COMPANY") == 0)
            company = true;
        lines << QLatin1String(s.param) + QLatin1Char('=') + value;
    }
    // Callers find a company line in every result: 1 stands in when neither source gives one.
    if (!company)
        lines << QStringLiteral("DEFAULT COMPANY=1");
    return lines;
}

} // namespace korva
