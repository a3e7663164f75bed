/*
 * Turns a level name into a LogLevel, and writes each line that passes the set threshold to the
 * caller's sink or, without one, to stderr.
 */
#include "services/mailer/MailLog.h"

#include <cstdio>

namespace korva::mailer {

bool parseLogLevel(const QString &text, LogLevel *level)
{
    static const struct
    {
        const char *name;
        LogLevel level;
    } levels[] = {{"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info},
        {"debug", LogLevel::Debug}};
    for (const auto &l : levels) {
        // Case and outer blanks don't count: " Info " gives Info, while "warn" gives false and
        // leaves *level as it was.
        if (text.trimmed().compare(QLatin1String(l.name), Qt::CaseInsensitive) == 0) {
            *level = l.level;
            return true;
        }
    }
    return false;
}

MailLog::MailLog(LogLevel level, Sink sink) : m_level(level), m_sink(std::move(sink))
{ }

void MailLog::write(LogLevel level, const QString &text) const
{
    // A higher number is more talkative: with Warning (1) set, Info (2) is dropped.
    if (level > m_level)
        return;
    // Indexed by the enum's number, so the order must follow LogLevel.
    static const char *const names[] = {"error", "warning", "info", "debug"};
    const QString line =
        QStringLiteral("korva-mailer: [%1] %2").arg(QLatin1String(names[static_cast<int>(level)]), text);
    if (m_sink) {
        m_sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace korva::mailer
