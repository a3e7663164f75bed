#pragma once
// The outbox: each message as an .eml file (notificacao-<id>.eml) in one folder, for
// installations without a mail server (the embedded demo) or for a look at what would
// have been sent. A file appears whole or not at all: it is written under a temporary
// name and renamed into place.

#include <QByteArray>
#include <QString>

namespace korva::mailer {

// The file name of a notification's message.
QString outboxFileName(const QString &id);

// Writes the message into `dir` (created for the owner alone when missing). Returns
// the file's path, or an empty string and the reason in *error.
QString writeToOutbox(const QString &dir, const QString &id, const QByteArray &message, QString *error);

} // namespace korva::mailer
