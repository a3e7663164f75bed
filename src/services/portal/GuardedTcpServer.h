#pragma once
// The listening socket of the portal. Every connection is watched before the HTTP server
// reads it: a request whose head exceeds 16 KiB, whose body is announced larger than the
// limit, or that is sent in chunks of unknown total length is answered at once (431, 413,
// 411) and the connection closed, so that no oversized request is ever held in memory.

#include <QByteArray>
#include <QTcpServer>

#include <functional>

namespace korva::portal {

class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    // `refusal` builds the full HTTP answer for a status (the service's headers and text).
    using Refusal = std::function<QByteArray(int status)>;
    GuardedTcpServer(qint64 maxBodyBytes, Refusal refusal, QObject *parent = nullptr);

    static constexpr qint64 MaxHeadBytes = 16 * 1024;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    qint64 m_maxBody;
    Refusal m_refusal;
};

// The request framing of one connection, fed with the bytes as they arrive. Public for
// the tests.
class RequestFraming
{
public:
    explicit RequestFraming(qint64 maxBodyBytes) : m_maxBody(maxBodyBytes) { }
    // 0 while the bytes are acceptable; otherwise the status to refuse them with.
    int feed(const QByteArray &bytes);

private:
    int headComplete();
    qint64 m_maxBody;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    bool m_inBody = false;
    int m_refused = 0;
};

} // namespace korva::portal
