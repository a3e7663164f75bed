#pragma once
// The sender as a long-running service: waits on the queue's notifications (LISTEN on
// the connection's socket) and looks at the queue every sweep interval as well, so
// messages whose next attempt has come and notifications missed while disconnected
// are not forgotten. A lost database connection is opened again.

#include "services/mailer/MailLog.h"
#include "services/mailer/MailQueue.h"
#include "services/mailer/MailSender.h"
#include "services/mailer/MailerOptions.h"
#include "services/mailer/SmtpTransport.h"

#include <QObject>
#include <QTimer>

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace korva::mailer {

class MailerService : public QObject
{
    Q_OBJECT
public:
    MailerService(const MailerOptions &options, const MailLog &log, QObject *parent = nullptr);
    ~MailerService() override;

    // Delivers what is due and returns: 0, or 1 when the database failed.
    int runOnce();

    // Connects (or keeps trying) and starts waiting on the queue.
    void start();
    // Asked between messages: the current message ends, no new one starts.
    void requestStop() { m_stopping = true; }
    // A flag a signal handler sets, asked between messages as well.
    void setStopFlag(const volatile std::sig_atomic_t *flag) { m_stopFlag = flag; }

    const MailSender::Totals &totals() const { return m_totals; }

signals:
    // After each round of deliveries (tests and the host wait on it).
    void drained();

private:
    bool connectQueue();
    void disconnectQueue();
    void onSocketActivity();
    void deliver();
    void scheduleDelivery();
    bool stopping() const { return m_stopping || (m_stopFlag && *m_stopFlag); }

    MailerOptions m_options;
    const MailLog &m_log;
    MailQueue m_queue;
    SmtpTransport m_transport;
    MailSender m_sender;
    MailSender::Totals m_totals;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_sweep;
    QTimer m_reconnect;
    bool m_deliveryScheduled = false;
    bool m_stopping = false;
    const volatile std::sig_atomic_t *m_stopFlag = nullptr;
};

} // namespace korva::mailer
