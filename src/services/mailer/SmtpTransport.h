#pragma once
// Hands messages to a mail server over SMTP (libcurl): SSL on port 465, STARTTLS
// required on any other port of a secure server, login with the company's account when
// the server asks for authentication. Consecutive messages to the same server share
// one connection; after a failure the connection is dropped and the next message
// opens a new one.

#include "services/mailer/OutgoingMail.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korva::mailer {

struct SendResult
{
    enum Outcome {
        Sent,
        Retry,   // may work later: 4xx, connection lost, server unreachable, login refused
        Refused, // the server refused this message for good (5xx)
    };
    Outcome outcome = Retry;
    long code = 0; // the server's last reply code, 0 when none
    QString error; // the server's reply or the transfer's failure, never a password
};

class SmtpTransport
{
public:
    SmtpTransport();
    ~SmtpTransport();
    SmtpTransport(const SmtpTransport &) = delete;
    SmtpTransport &operator=(const SmtpTransport &) = delete;

    SendResult send(const SmtpSettings &settings, const QString &envelopeFrom, const QStringList &recipients,
        const QByteArray &message);

    // The server's URL for the settings ("smtp://host:25/...", "smtps://host:465/..."),
    // empty when the host name is not acceptable.
    static QByteArray serverUrl(const SmtpSettings &settings);

private:
    void dropConnection();

    void *m_curl = nullptr; // CURL *
};

} // namespace korva::mailer
