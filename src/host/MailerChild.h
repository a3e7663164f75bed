#pragma once
// The mail sender beside the host on the embedded database: korva-mailer from the
// host's own folder, in outbox mode (the demo has no mail server: every e-mail becomes
// an .eml file in DIR/outbox), logging into DIR/mailer.log. It is stopped with the host,
// and ends by itself should the host die without stopping it.

#include <QString>

#include <memory>

class QProcess;

namespace korva {

class MailerChild
{
public:
    MailerChild();
    ~MailerChild();
    MailerChild(const MailerChild &) = delete;
    MailerChild &operator=(const MailerChild &) = delete;

    // korva-mailer beside the running program.
    static QString programPath();

    // Starts the sender on `conninfo` (its login, no password: the embedded cluster's
    // socket) with the outbox and log in `dataDir`. False with the reason when it could
    // not be started; the host goes on without it.
    bool start(const QString &conninfo, const QString &dataDir, QString *error);
    // Asks it to end (the message being sent is finished) and waits for it.
    void stop();
    bool running() const;

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace korva
