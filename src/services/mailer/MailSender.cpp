/*
 * Takes one due message at a time from the queue, builds it and hands it to the mail server or the
 * outbox. deliverNext() does a single message: takeNext() opens the transaction, and each path
 * after a claim ends in fail() or markSent(), which closes it. The delivery itself therefore
 * happens while the row is locked. drain() repeats this and counts the outcomes. A database
 * failure stops the loop and leaves its text in m_databaseError.
 */
#include "services/mailer/MailSender.h"

#include "services/mailer/MimeBuilder.h"
#include "services/mailer/OutboxWriter.h"

#include <QStringList>

namespace korva::mailer {

namespace {

// The From of a message whose row and company name no sender, in outbox mode only.
const char OutboxSender[] = "compras@korva.invalid";

} // namespace

int retryDelay(const SenderSettings &settings, int failures)
{
    // With the default settings the waits run 60, 120, 240, 480 seconds and so on. Nine failures
    // give 15360; ten would give 30720, which is cut to 21600. Doubling stops once the cap is
    // reached, so a high failure count can't overflow the 64-bit value.
    qint64 delay = qMax(0, settings.retryDelaySeconds);
    for (int i = 1; i < failures && delay < settings.maxRetryDelaySeconds; ++i)
        delay *= 2;
    return int(qMin<qint64>(delay, settings.maxRetryDelaySeconds));
}

MailSender::MailSender(MailQueue &queue, SmtpTransport &transport, const MailLog &log, SenderSettings settings)
    : m_queue(queue), m_transport(transport), m_log(log), m_settings(std::move(settings))
{ }

MailSender::Step MailSender::fail(const PendingMail &mail, bool permanent, const QString &failure)
{
    // mail.attempts counts the failures before this one. With maxAttempts at 10, a row that comes
    // in with 9 makes this the tenth and is given up. The updates add 1 to tentativas themselves,
    // so the row ends up with the same number.
    const int failures = mail.attempts + 1;
    QString reason = failure;
    if (!permanent && failures >= m_settings.maxAttempts) {
        permanent = true;
        reason = QStringLiteral("Desistência após %1 tentativas: %2").arg(failures).arg(failure);
    }
    QString error;
    if (permanent) {
        if (!m_queue.markGivenUp(mail.id, reason, &error)) {
            m_databaseError = error;
            m_log.error(QStringLiteral("notification %1: the failure could not be recorded: %2").arg(mail.id, error));
            return Step::DatabaseFailed;
        }
        m_log.warning(QStringLiteral("notification %1 given up: %2").arg(mail.id, reason));
        return Step::GivenUp;
    }
    const int delay = retryDelay(m_settings, failures);
    if (!m_queue.markRetry(mail.id, reason, delay, &error)) {
        m_databaseError = error;
        m_log.error(QStringLiteral("notification %1: the failure could not be recorded: %2").arg(mail.id, error));
        return Step::DatabaseFailed;
    }
    m_log.warning(QStringLiteral("notification %1 not sent (attempt %2), next attempt in %3 s: %4")
                      .arg(mail.id)
                      .arg(failures)
                      .arg(delay)
                      .arg(reason));
    return Step::Deferred;
}

MailSender::Step MailSender::deliverNext()
{
    PendingMail mail;
    QString error;
    switch (m_queue.takeNext(&mail, &error)) {
    case MailQueue::Claim::Failed:
        m_databaseError = error;
        m_log.error(QStringLiteral("reading the queue failed: %1").arg(error));
        return Step::DatabaseFailed;
    case MailQueue::Claim::Empty:
        return Step::Idle;
    case MailQueue::Claim::Taken:
        break;
    }

    QList<MailAddress> to;
    QString bad;
    // Faults in the message's own data are permanent: another attempt would read the same row and
    // fail the same way.
    if (!parseAddressList(mail.recipients, &to, &bad))
        return fail(mail, true, QStringLiteral("Endereço de destinatário inválido: %1").arg(bad));
    if (to.isEmpty())
        return fail(mail, true, QStringLiteral("Nenhum destinatário"));
    if (!mail.senderAllowed)
        return fail(mail, true, QStringLiteral("Remetente não autorizado: %1").arg(mail.sender));

    const bool outbox = m_settings.outboxOnly || !mail.smtp.configured();
    MailAddress from;
    // The From comes from the row first, then the company's account, then the outbox placeholder.
    // A sender that is present but unusable fails the message instead of falling through to the
    // account.
    if (!mail.sender.isEmpty()) {
        QList<MailAddress> senders;
        if (!parseAddressList(mail.sender, &senders, &bad) || senders.size() != 1)
            return fail(mail, true, QStringLiteral("Endereço do remetente inválido: %1").arg(mail.sender));
        from = senders.constFirst();
    } else if (isAcceptableAddress(mail.smtp.account)) {
        from.address = mail.smtp.account;
    } else if (outbox) {
        from.address = QString::fromLatin1(OutboxSender);
    } else {
        return fail(mail, true, QStringLiteral("Sem endereço de remetente"));
    }

    MimeMessage message;
    message.id = mail.id;
    message.from = from;
    message.to = to;
    message.subject = mail.subject;
    message.body = mail.body;
    // The row's creation time is used, so a message sent on a later attempt keeps its original
    // date.
    message.date = mail.created.isValid() ? mail.created : QDateTime::currentDateTime();
    message.attachments = mail.attachments;
    const QByteArray bytes = buildMessage(message);

    QString where;
    if (outbox) {
        where = writeToOutbox(m_settings.outboxDir, mail.id, bytes, &error);
        // An outbox that can't be written may recover, so this failure is tried again like a
        // server that doesn't answer.
        if (where.isEmpty())
            return fail(mail, false, error);
    } else {
        QStringList recipients;
        for (const MailAddress &a : to)
            recipients << a.address;
        // The envelope names the company's account, the login the server knows.
        const QString envelope = isAcceptableAddress(mail.smtp.account) ? mail.smtp.account : from.address;
        const SendResult sent = m_transport.send(mail.smtp, envelope, recipients, bytes);
        // Only Refused is final. Any other outcome but Sent goes through the back-off.
        if (sent.outcome != SendResult::Sent)
            return fail(mail, sent.outcome == SendResult::Refused, sent.error);
        where = mail.smtp.host;
    }
    // Marked after the delivery, not before: if the program stops in between, the row is still
    // waiting and the message goes out again instead of being lost.
    if (!m_queue.markSent(mail.id, &error)) {
        m_databaseError = error;
        m_log.error(QStringLiteral("notification %1 was delivered to %2 but could not be marked sent: %3")
                        .arg(mail.id, where, error));
        return Step::DatabaseFailed;
    }
    m_log.info(QStringLiteral("notification %1 delivered to %2 (%3 recipient(s), %4 attachment(s), %5 bytes)")
                   .arg(mail.id, where)
                   .arg(to.size())
                   .arg(mail.attachments.size())
                   .arg(bytes.size()));
    return Step::Delivered;
}

bool MailSender::drain(int limit, Totals *totals, bool *more, const std::function<bool()> &stop)
{
    *more = false;
    int handled = 0;
    for (;;) {
        // Asked before a message is claimed, so a stop never leaves one half handled. *more is
        // then true without a look at the queue.
        if (stop && stop()) {
            *more = true;
            return true;
        }
        switch (deliverNext()) {
        case Step::Idle:
            // *more stays false: the queue had nothing due.
            return true;
        case Step::DatabaseFailed:
            return false;
        case Step::Delivered:
            ++totals->delivered;
            break;
        case Step::Deferred:
            ++totals->deferred;
            break;
        case Step::GivenUp:
            ++totals->givenUp;
            break;
        }
        // Deferred and given-up messages count towards the limit too. With a limit of 5 and
        // exactly 5 due, *more is true and the next call finds the queue empty.
        if (limit > 0 && ++handled >= limit) {
            *more = true;
            return true;
        }
    }
}

} // namespace korva::mailer
