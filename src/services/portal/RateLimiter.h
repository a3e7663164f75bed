#pragma once
// Requests allowed per key (a token, an address) in a sliding minute. Used from the
// server's thread only.

#include <QHash>
#include <QString>
#include <QVector>

namespace korva::portal {

class RateLimiter
{
public:
    explicit RateLimiter(int perMinute);

    // Counts one attempt of `key` at `nowMs` (a monotonic clock in milliseconds) and says
    // whether it stays within the limit. Refused attempts count too.
    bool allow(const QString &key, qint64 nowMs);
    // Whether `key` is over the limit at `nowMs`, without counting an attempt.
    bool blocked(const QString &key, qint64 nowMs);
    int perMinute() const { return m_perMinute; }

private:
    void forgetOld(qint64 nowMs);
    int m_perMinute;
    qint64 m_lastSweep = 0;
    QHash<QString, QVector<qint64>> m_attempts;
};

} // namespace korva::portal
