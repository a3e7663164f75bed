#pragma once
// How korva-mailer is told what to do: a settings file ("key = value" lines, or "-" to read
// them from the standard input), then the environment, then the command line over both
// (services/common/ServiceOptions). The database connection is never built in.

#include "services/common/ServiceOptions.h"
#include "services/mailer/MailLog.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korva::mailer {

struct MailerOptions
{
    QString conninfo;           // libpq connection string of the sender's login (never logged)
    QString outboxDir;          // where .eml files go
    bool outboxOnly = false;    // --outbox: every message into the outbox, no mail server
    int sweepSeconds = 60;      // a look at the queue even without a notification
    int batchSize = 50;         // messages handled before the sender looks at its events again
    int maxAttempts = 10;       // failed attempts before a message is given up
    int retryDelaySeconds = 60; // first back-off; doubled at each failure, at most 6 hours
    bool once = false;          // deliver what is due and end
    LogLevel logLevel = LogLevel::Info;
};

using MailerParse = services::ServiceParse;

// Parses the arguments (program name first). `env` supplies KORVA_MAILER_DATABASE,
// KORVA_MAILER_CONFIG, STATE_DIRECTORY and XDG_DATA_HOME. `standardInput` is read when the
// settings file is "-".
MailerParse parseMailerOptions(const QStringList &arguments, const QProcessEnvironment &env, MailerOptions *options,
    QString *error, QIODevice *standardInput = nullptr);

QString mailerUsage();
QString mailerVersion();

// The settings file read when none is named: /etc/korva-compras/korva-mailer.conf.
QString defaultSettingsFile();

} // namespace korva::mailer
