#pragma once
// Delivers the due messages of the queue one by one: each is built into an Internet
// message and sent to its company's mail server, or written into the outbox when the
// sender works in outbox mode or the company has no mail server. A failure is kept on
// the message's row: refused by the server (5xx) or not sendable at all, the message is
// given up (enviado = 2); any other failure is tried again later, after a back-off
// that doubles at each attempt, until the attempts run out. One bad message never
// holds up the next.

#include "services/mailer/MailLog.h"
#include "services/mailer/MailQueue.h"
#include "services/mailer/SmtpTransport.h"

#include <QString>

#include <functional>

namespace korva::mailer {

struct SenderSettings
{
    QString outboxDir;
    bool outboxOnly = false;
    int maxAttempts = 10;
    int retryDelaySeconds = 60;
    int maxRetryDelaySeconds = 6 * 3600;
};

// The wait before attempt `failures` + 1, `failures` >= 1.
int retryDelay(const SenderSettings &settings, int failures);

class MailSender
{
public:
    MailSender(MailQueue &queue, SmtpTransport &transport, const MailLog &log, SenderSettings settings);

    enum class Step {
        Delivered, // sent or written into the outbox
        Deferred,  // failed, tried again later
        GivenUp,   // failed for good
        Idle,      // nothing due
        DatabaseFailed,
    };
    Step deliverNext();

    struct Totals
    {
        int delivered = 0, deferred = 0, givenUp = 0;
    };
    // Delivers up to `limit` messages (0: until nothing is due). Returns false when the
    // database failed; *more tells whether the limit stopped it with messages left.
    // `stop`, when given, is asked between messages.
    bool drain(int limit, Totals *totals, bool *more, const std::function<bool()> &stop = {});

    const QString &lastDatabaseError() const { return m_databaseError; }

private:
    Step fail(const PendingMail &mail, bool permanent, const QString &failure);

    MailQueue &m_queue;
    SmtpTransport &m_transport;
    const MailLog &m_log;
    SenderSettings m_settings;
    QString m_databaseError;
};

} // namespace korva::mailer
