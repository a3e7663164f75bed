/*
 * Runs the sender either once (runOnce) or as an event-driven service (start). In the service,
 * socket activity, the sweep timer and leftover work all go through scheduleDelivery, which queues
 * a single deliver call on the event loop. A database failure closes the queue, stops the sweep
 * and starts the reconnect timer, whose timeout calls start again. The service therefore needs a
 * running Qt event loop, while runOnce does not wait on one.
 */
#include "services/mailer/MailerService.h"

#include <QSocketNotifier>

namespace korva::mailer {

namespace {

SenderSettings senderSettings(const MailerOptions &o)
{
    SenderSettings s;
    s.outboxDir = o.outboxDir;
    s.outboxOnly = o.outboxOnly;
    s.maxAttempts = o.maxAttempts;
    s.retryDelaySeconds = o.retryDelaySeconds;
    return s;
}

// Wait before connecting again after the database was lost.
constexpr int ReconnectMs = 10000;

} // namespace

// The sender is built on m_queue and m_transport, so both must stay declared before m_sender in
// the class. The log is kept by reference and has to outlive the service.
MailerService::MailerService(const MailerOptions &options, const MailLog &log, QObject *parent)
    : QObject(parent), m_options(options), m_log(log), m_sender(m_queue, m_transport, log, senderSettings(options))
{
    m_sweep.setInterval(options.sweepSeconds * 1000);
    connect(&m_sweep, &QTimer::timeout, this, &MailerService::scheduleDelivery);
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(ReconnectMs);
    connect(&m_reconnect, &QTimer::timeout, this, &MailerService::start);
}

MailerService::~MailerService()
{
    disconnectQueue();
}

bool MailerService::connectQueue()
{
    QString error;
    if (!m_queue.open(m_options.conninfo, &error)) {
        m_log.error(QStringLiteral("cannot connect to the database: %1").arg(error));
        return false;
    }
    m_log.info(m_options.outboxOnly
            ? QStringLiteral("connected; every message goes into the outbox %1").arg(m_options.outboxDir)
            : QStringLiteral("connected; messages of companies without a mail server go into the outbox %1")
                  .arg(m_options.outboxDir));
    return true;
}

void MailerService::disconnectQueue()
{
    // The notifier watches the connection's socket, so it goes first; closing the queue before it
    // would leave it watching a closed descriptor.
    m_notifier.reset();
    m_queue.close();
}

int MailerService::runOnce()
{
    if (!connectQueue())
        return 1;
    bool more = false;
    // Unlike deliver, this passes 0 instead of the batch size and does not look at "more"
    // afterwards: there is one drain and no second round.
    const bool ok = m_sender.drain(0, &m_totals, &more, [this] { return stopping(); });
    m_log.info(QStringLiteral("%1 delivered, %2 to be tried again, %3 given up")
                   .arg(m_totals.delivered)
                   .arg(m_totals.deferred)
                   .arg(m_totals.givenUp));
    disconnectQueue();
    return ok ? 0 : 1;
}

void MailerService::start()
{
    // The reconnect timer lands here too, so a stop requested during the wait ends the attempts.
    if (stopping())
        return;
    if (!connectQueue()) {
        m_reconnect.start();
        return;
    }
    // Made anew for each connection, because a reopened one may have another socket.
    m_notifier = std::make_unique<QSocketNotifier>(m_queue.socket(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &MailerService::onSocketActivity);
    m_sweep.start();
    // Whatever waited while no sender ran.
    scheduleDelivery();
}

void MailerService::onSocketActivity()
{
    bool arrived = false;
    QString error;
    if (!m_queue.takeNotifications(&arrived, &error)) {
        m_log.error(QStringLiteral("the database connection was lost: %1").arg(error));
        disconnectQueue();
        m_sweep.stop();
        m_reconnect.start();
        return;
    }
    if (arrived)
        scheduleDelivery();
}

void MailerService::scheduleDelivery()
{
    // Several triggers before deliver runs collapse into one round. The zero timer lets the event
    // loop handle other events between batches.
    if (m_deliveryScheduled || !m_queue.isOpen())
        return;
    m_deliveryScheduled = true;
    QTimer::singleShot(0, this, &MailerService::deliver);
}

void MailerService::deliver()
{
    // Cleared before draining, so that the end of this round, or a sweep tick, can schedule the
    // next one.
    m_deliveryScheduled = false;
    // The connection may have been lost between scheduling and this call.
    if (stopping() || !m_queue.isOpen())
        return;
    bool more = false;
    if (!m_sender.drain(m_options.batchSize, &m_totals, &more, [this] { return stopping(); })) {
        disconnectQueue();
        m_sweep.stop();
        m_reconnect.start();
        emit drained();
        return;
    }
    // Notifications that came in while messages were being sent are read with them.
    bool arrived = false;
    QString error;
    if (m_queue.takeNotifications(&arrived, &error) && (arrived || more))
        scheduleDelivery();
    emit drained();
}

} // namespace korva::mailer
