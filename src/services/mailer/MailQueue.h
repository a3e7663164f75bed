#pragma once
// The notification queue in the database, through the sender's own connection (libpq).
// Each message is taken in a transaction of its own: the row is locked with FOR UPDATE
// SKIP LOCKED (another sender passes it by), handed on, marked and committed, so a
// message is either marked once or left waiting.

#include "services/mailer/OutgoingMail.h"

#include <QString>

typedef struct pg_conn PGconn;

namespace korva::mailer {

// The channel the queue's trigger notifies on insert.
inline constexpr char QueueChannel[] = "korva_notificacao";

class MailQueue
{
public:
    MailQueue() = default;
    ~MailQueue();
    MailQueue(const MailQueue &) = delete;
    MailQueue &operator=(const MailQueue &) = delete;

    // Connects and listens on the queue's channel. The error never repeats the
    // connection string.
    bool open(const QString &conninfo, QString *error);
    void close();
    bool isOpen() const { return m_conn != nullptr; }
    // The connection's socket, for waiting on notifications; -1 when closed.
    int socket() const;
    // Reads what the server sent; true when a notification on the channel arrived.
    // False with *error when the connection is lost.
    bool takeNotifications(bool *arrived, QString *error);

    enum class Claim { Taken, Empty, Failed };
    // Begins a transaction and takes the next due message with its attachments and its
    // company's mail settings. On Empty and Failed no transaction is left open.
    Claim takeNext(PendingMail *mail, QString *error);

    // Inside the transaction of takeNext; each ends it with a commit.
    bool markSent(const QString &id, QString *error);
    bool markRetry(const QString &id, const QString &failure, int delaySeconds, QString *error);
    bool markGivenUp(const QString &id, const QString &failure, QString *error);
    void rollback();

private:
    bool command(const char *sql, QString *error);
    // Runs a prepared update and commits.
    bool finish(const char *statement, int count, const char *const *values, QString *error);

    PGconn *m_conn = nullptr;
};

} // namespace korva::mailer
