/*
 * Stores one message per notification id: writeToOutbox makes the folder when missing, takes the
 * name from outboxFileName and commits the file, so a second message with the same id replaces the
 * first.
 */
#include "services/mailer/OutboxWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace korva::mailer {

QString outboxFileName(const QString &id)
{
    // Path separators, blanks and non-ASCII letters drop out, so the name stays inside the folder:
    // "../7" gives notificacao-7.eml.
    QString safe;
    for (const QChar c : id) {
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('-') || c == QLatin1Char('.'))
            safe += c;
    }
    safe.remove(QLatin1String(".."));
    return QStringLiteral("notificacao-%1.eml").arg(safe.isEmpty() ? QStringLiteral("0") : safe);
}

QString writeToOutbox(const QString &dir, const QString &id, const QByteArray &message, QString *error)
{
    if (!QDir(dir).exists()) {
        if (!QDir().mkpath(dir)) {
            *error = QStringLiteral("cannot create the outbox folder %1").arg(dir);
            return {};
        }
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString path = QDir(dir).filePath(outboxFileName(id));
    // QSaveFile writes a temporary file beside the target and renames it on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return {};
    }
    // The rights are narrowed before the content is written; leaving without commit() discards the
    // temporary file.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(message) != message.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return {};
    }
    return path;
}

} // namespace korva::mailer
