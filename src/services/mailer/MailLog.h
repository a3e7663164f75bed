#pragma once
// The sender's log: one line per event on stderr (the journal, under systemd), or into
// any sink a caller gives. Lines never carry a password nor a connection string.

#include <QString>

#include <functional>

namespace korva::mailer {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// "error", "warning", "info" or "debug"; false for anything else.
bool parseLogLevel(const QString &text, LogLevel *level);

class MailLog
{
public:
    using Sink = std::function<void(const QString &line)>;

    explicit MailLog(LogLevel level = LogLevel::Info, Sink sink = {});

    void setLevel(LogLevel level) { m_level = level; }
    LogLevel level() const { return m_level; }

    void error(const QString &text) const { write(LogLevel::Error, text); }
    void warning(const QString &text) const { write(LogLevel::Warning, text); }
    void info(const QString &text) const { write(LogLevel::Info, text); }
    void debug(const QString &text) const { write(LogLevel::Debug, text); }

private:
    void write(LogLevel level, const QString &text) const;

    LogLevel m_level;
    Sink m_sink;
};

} // namespace korva::mailer
