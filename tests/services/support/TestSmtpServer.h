#pragma once
// A small SMTP server on 127.0.0.1 for the mail sender's tests, running in a thread of
// its own (the sender blocks while it talks to it). It accepts everything unless told
// otherwise, records every complete message raw (dot-unstuffed, without the final
// ".") and can be scripted to answer 4xx or 5xx to chosen recipients or to the next
// recipients whatever they are, or to drop the connection in the middle of a message.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

struct ReceivedMail
{
    QByteArray mailFrom;
    QStringList recipients;
    QByteArray data;
    int connection = 0; // which connection (1, 2, ...) brought it
};

class SmtpServerWorker;

class TestSmtpServer
{
public:
    TestSmtpServer();
    ~TestSmtpServer();
    TestSmtpServer(const TestSmtpServer &) = delete;
    TestSmtpServer &operator=(const TestSmtpServer &) = delete;

    quint16 port() const { return m_port; }

    // RCPT TO for this address is answered "<code> <text>" (e.g. 550).
    void refuseRecipient(const QString &address, int code);
    // The next `count` RCPT TO commands, whatever the address, are answered 451.
    void failNextRecipients(int count);
    // The next `count` messages: the connection is closed as soon as the message's
    // content starts to arrive.
    void dropNextMessages(int count);

    // Keeps only the headers of the messages received from now on (long runs).
    void recordHeadersOnly(bool headersOnly);

    QList<ReceivedMail> messages() const;
    int connections() const;
    // The AUTH exchanges seen, decoded ("user\npassword").
    QStringList logins() const;

    // What the server's thread and the test share, behind its mutex.
    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
    SmtpServerWorker *m_worker = nullptr;
    quint16 m_port = 0;
};
