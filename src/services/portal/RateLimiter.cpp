/*
 * Counts attempts per key in a sliding minute, holding the time of each one in a list. allow
 * clears out idle keys, trims the key's own list and then records the attempt; blocked trims and
 * counts without recording.
 */
#include "services/portal/RateLimiter.h"

namespace korva::portal {

namespace {
constexpr qint64 Window = 60 * 1000;

void dropBefore(QVector<qint64> &times, qint64 limit)
{
    // Times are appended in clock order, so the scan stops at the first one inside the window. An
    // attempt exactly 60000 ms old is dropped.
    qsizetype n = 0;
    while (n < times.size() && times.at(n) <= limit)
        ++n;
    times.remove(0, n);
}
} // namespace

RateLimiter::RateLimiter(int perMinute) : m_perMinute(perMinute)
{ }

void RateLimiter::forgetOld(qint64 nowMs)
{
    if (nowMs - m_lastSweep < Window)
        return;
    m_lastSweep = nowMs;
    for (auto it = m_attempts.begin(); it != m_attempts.end();) {
        dropBefore(it.value(), nowMs - Window);
        it = it.value().isEmpty() ? m_attempts.erase(it) : std::next(it);
    }
}

bool RateLimiter::allow(const QString &key, qint64 nowMs)
{
    forgetOld(nowMs);
    QVector<qint64> &times = m_attempts[key];
    dropBefore(times, nowMs - Window);
    // The list never grows past the limit: a flood keeps it full, not larger.
    if (times.size() >= m_perMinute) {
        times.removeFirst();
        times.append(nowMs);
        return false;
    }
    times.append(nowMs);
    return true;
}

bool RateLimiter::blocked(const QString &key, qint64 nowMs)
{
    auto it = m_attempts.find(key);
    if (it == m_attempts.end())
        return false;
    dropBefore(it.value(), nowMs - Window);
    return it.value().size() >= m_perMinute;
}

} // namespace korva::portal
