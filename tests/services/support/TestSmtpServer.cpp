/*
 * Speaks enough SMTP over loopback TCP to receive mail and to fail on demand. The constructor
 * starts a thread and a worker on it, which listens and makes one session per accepted socket; the
 * session cuts the incoming bytes into command lines or message content, depending on its mode.
 * What the test scripts and what the sessions record sit in one shared state, read and written
 * under its mutex from both threads. Sockets live on the server's thread alone, so the public
 * object starts and stops the worker through blocking queued calls.
 */
#include "TestSmtpServer.h"

#include <QHash>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

struct TestSmtpServer::State
{
    mutable QMutex mutex;
    // Keys are lower case, both when stored and when looked up, so the case of an address does not
    // matter.
    QHash<QString, int> refused;
    int failRecipients = 0;
    int dropMessages = 0;
    bool headersOnly = false;
    QList<ReceivedMail> messages;
    QStringList logins;
    int connections = 0;
};

namespace {

class Session : public QObject
{
public:
    Session(QTcpSocket *socket, std::shared_ptr<TestSmtpServer::State> state, int number, QObject *parent)
        : QObject(parent), m_socket(socket), m_state(std::move(state)), m_number(number)
    {
        // The session takes the socket over from the listening server; deleting the session then
        // deletes the socket too.
        socket->setParent(this);
        // Replies go out at once, as a mail server's do (no waiting to fill a segment).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &Session::onRead);
        // Deferred, because the signal can be raised by abort() inside onRead(), while this object
        // is still in use.
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        reply("220 test.example ESMTP");
    }

private:
    enum class Mode { Command, Data, AuthPlain, AuthUser, AuthPassword };

    void reply(const QByteArray &line) { m_socket->write(line + "\r\n"); }

    // One read may bring half a line or several commands at once, so the loop takes off whatever
    // is complete and leaves the rest in m_buffer for the next signal.
    void onRead()
    {
        m_buffer += m_socket->readAll();
        for (;;) {
            if (m_mode == Mode::Data) {
                if (m_dropThis) {
                    if (m_buffer.isEmpty())
                        return;
                    m_socket->abort();
                    return;
                }
                // Looked for only in what came since the last look.
                const int end = m_buffer.indexOf("\r\n.\r\n", qMax(0, m_scanned - 4));
                // With no content the final dot follows the DATA line directly, whose CRLF has
                // already been taken off, so the five-byte search above cannot match it.
                const bool emptyMessage = m_buffer.startsWith(".\r\n");
                if (end < 0 && !emptyMessage) {
                    // The five-byte terminator may be split between reads: after 1000 bytes
                    // without it the next search starts at 996, which still catches four bytes
                    // already here and one to come.
                    m_scanned = int(m_buffer.size());
                    return;
                }
                m_scanned = 0;
                // The CRLF before the dot belongs to the content: in "a\r\n.\r\n" end is 1, three
                // bytes are kept and six are removed.
                QByteArray data = emptyMessage ? QByteArray() : m_buffer.left(end + 2);
                m_buffer.remove(0, emptyMessage ? 3 : end + 5);
                // SMTP senders double a dot that starts a line. The first line has no CRLF before
                // it and gets its own check.
                data.replace("\r\n..", "\r\n.");
                if (data.startsWith(".."))
                    data.remove(0, 1);
                {
                    // Recorded before the 250 goes out, so a sender that has seen the reply can
                    // count on the message being in messages().
                    QMutexLocker lock(&m_state->mutex);
                    if (m_state->headersOnly && data.indexOf("\r\n\r\n") >= 0)
                        data.truncate(data.indexOf("\r\n\r\n") + 4);
                    m_state->messages << ReceivedMail {m_from, m_recipients, data, m_number};
                }
                m_mode = Mode::Command;
                m_from.clear();
                m_recipients.clear();
                reply("250 2.0.0 queued");
                continue;
            }
            const int eol = m_buffer.indexOf("\r\n");
            if (eol < 0)
                return;
            const QByteArray line = m_buffer.left(eol);
            m_buffer.remove(0, eol + 2);
            command(line);
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                return;
        }
    }

    void command(const QByteArray &line)
    {
        const QByteArray upper = line.toUpper();
        switch (m_mode) {
        case Mode::AuthPlain: {
            // The decoded text is identity, NUL, user, NUL, password; value() gives an empty array
            // where a field is lacking.
            const QList<QByteArray> parts = QByteArray::fromBase64(line).split('\0');
            recordLogin(parts.value(1), parts.value(2));
            m_mode = Mode::Command;
            reply("235 2.7.0 accepted");
            return;
        }
        case Mode::AuthUser:
            m_user = QByteArray::fromBase64(line);
            m_mode = Mode::AuthPassword;
            reply("334 UGFzc3dvcmQ6");
            return;
        case Mode::AuthPassword:
            recordLogin(m_user, QByteArray::fromBase64(line));
            m_mode = Mode::Command;
            reply("235 2.7.0 accepted");
            return;
        case Mode::Command:
        case Mode::Data:
            break;
        }
        if (upper.startsWith("EHLO")) {
            reply("250-test.example");
            reply("250-AUTH PLAIN LOGIN");
            reply("250 SIZE 100000000");
        } else if (upper.startsWith("HELO")) {
            reply("250 test.example");
        } else if (upper.startsWith("AUTH PLAIN")) {
            // A client may send the credentials on the same line; without them it is asked with a
            // 334 and the next line is read as the answer.
            const QByteArray initial = line.mid(10).trimmed();
            if (initial.isEmpty()) {
                m_mode = Mode::AuthPlain;
                reply("334 ");
            } else {
                const QList<QByteArray> parts = QByteArray::fromBase64(initial).split('\0');
                recordLogin(parts.value(1), parts.value(2));
                reply("235 2.7.0 accepted");
            }
        } else if (upper.startsWith("AUTH LOGIN")) {
            m_mode = Mode::AuthUser;
            reply("334 VXNlcm5hbWU6");
        } else if (upper.startsWith("MAIL FROM:")) {
            m_from = address(line.mid(10));
            m_recipients.clear();
            reply("250 2.1.0 ok");
        } else if (upper.startsWith("RCPT TO:")) {
            const QString to = QString::fromLatin1(address(line.mid(8)));
            QMutexLocker lock(&m_state->mutex);
            // Checked before the refusals, so a scripted 451 is used up even by an address on the
            // refused list.
            if (m_state->failRecipients > 0) {
                --m_state->failRecipients;
                reply("451 4.3.0 try again later");
            } else if (m_state->refused.contains(to.toLower())) {
                reply(QByteArray::number(m_state->refused.value(to.toLower())) + " 5.1.1 <" + to.toLatin1()
                    + ">: recipient refused");
            } else {
                m_recipients << to;
                reply("250 2.1.5 ok");
            }
        } else if (upper == "DATA") {
            if (m_recipients.isEmpty()) {
                reply("503 5.5.1 no valid recipients");
                return;
            }
            {
                // Decided at DATA and after the recipient check, so a message with no accepted
                // recipient does not use up a drop.
                QMutexLocker lock(&m_state->mutex);
                m_dropThis = m_state->dropMessages > 0;
                if (m_dropThis)
                    --m_state->dropMessages;
            }
            m_mode = Mode::Data;
            reply("354 end data with <CR><LF>.<CR><LF>");
        } else if (upper == "RSET") {
            m_from.clear();
            m_recipients.clear();
            reply("250 2.0.0 ok");
        } else if (upper == "NOOP") {
            reply("250 2.0.0 ok");
        } else if (upper == "QUIT") {
            reply("221 2.0.0 bye");
            m_socket->disconnectFromHost();
        } else {
            reply("500 5.5.2 unknown command");
        }
    }

    static QByteArray address(const QByteArray &text)
    {
        QByteArray a = text.trimmed();
        const int space = a.indexOf(' ');
        if (space > 0)
            a = a.left(space); // SIZE= and the like
        if (a.startsWith('<') && a.endsWith('>'))
            a = a.mid(1, a.size() - 2);
        return a;
    }

    void recordLogin(const QByteArray &user, const QByteArray &password)
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->logins << QString::fromUtf8(user + '\n' + password);
    }

    QTcpSocket *m_socket;
    std::shared_ptr<TestSmtpServer::State> m_state;
    int m_number;
    QByteArray m_buffer;
    Mode m_mode = Mode::Command;
    QByteArray m_from;
    QStringList m_recipients;
    QByteArray m_user;
    bool m_dropThis = false;
    int m_scanned = 0;
};

} // namespace

class SmtpServerWorker : public QObject
{
public:
    explicit SmtpServerWorker(std::shared_ptr<TestSmtpServer::State> state) : m_state(std::move(state)) { }

    quint16 listen()
    {
        // Made here and not in the constructor, which runs on the test's thread: a socket object
        // must belong to the thread that uses it.
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection()) {
                int number = 0;
                {
                    QMutexLocker lock(&m_state->mutex);
                    number = ++m_state->connections;
                }
                new Session(s, m_state, number, this);
            }
        });
        // Port 0 lets the system pick a free port; a returned 0 means that listening failed.
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        return m_server->serverPort();
    }

    void shutDown() { delete m_server; }

private:
    std::shared_ptr<TestSmtpServer::State> m_state;
    QTcpServer *m_server = nullptr;
};

TestSmtpServer::TestSmtpServer() : m_state(std::make_shared<State>()), m_thread(std::make_unique<QThread>())
{
    m_worker = new SmtpServerWorker(m_state);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Waits until the worker has listened, so m_port is set once the constructor returns. The
    // thread must already be running, or this call would never come back.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

// The listener is deleted on its own thread while the event loop still runs; only then is the loop
// stopped. The worker and its sessions go with the finished signal.
TestSmtpServer::~TestSmtpServer()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->shutDown(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void TestSmtpServer::refuseRecipient(const QString &address, int code)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->refused.insert(address.toLower(), code);
}

void TestSmtpServer::failNextRecipients(int count)
{
    QMutexLocker lock(&m_state->mutex);
    // Replaces what is left of an earlier count instead of adding to it.
    m_state->failRecipients = count;
}

void TestSmtpServer::dropNextMessages(int count)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->dropMessages = count;
}

void TestSmtpServer::recordHeadersOnly(bool headersOnly)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->headersOnly = headersOnly;
}

QList<ReceivedMail> TestSmtpServer::messages() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->messages;
}

int TestSmtpServer::connections() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->connections;
}

QStringList TestSmtpServer::logins() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->logins;
}
