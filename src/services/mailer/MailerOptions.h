#pragma once
// How korva-mailer is told what to do: the command line, then the environment, then a
// settings file ("key = value" lines). The database connection is never built in.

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

enum class MailerParse { Run, Help, Version, Error };

// Parses the arguments (program name first). `env` supplies KORVA_MAILER_DATABASE,
// KORVA_MAILER_CONFIG, STATE_DIRECTORY and XDG_DATA_HOME.
MailerParse parseMailerOptions(
    const QStringList &arguments, const QProcessEnvironment &env, MailerOptions *options, QString *error);

QString mailerUsage();
QString mailerVersion();

// The settings file read when none is named: /etc/korva-compras/korva-mailer.conf.
QString defaultSettingsFile();

} // namespace korva::mailer
