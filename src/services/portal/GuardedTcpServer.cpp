/*
 * Follows the HTTP framing of each connection ahead of the HTTP server and cuts off requests that
 * break the limits. incomingConnection gives each socket its own RequestFraming and feeds it
 * peeked bytes, which stay in the socket for the server. feed switches between gathering a head
 * and counting off a body, and headComplete reads the length that decides which comes next. The
 * first refusal is final for the connection.
 */
#include "services/portal/GuardedTcpServer.h"

#include <QList>
#include <QTcpSocket>

#include <memory>

namespace korva::portal {

int RequestFraming::headComplete()
{
    const QList<QByteArray> lines = m_head.split('\n');
    qint64 length = 0;
    bool haveLength = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding")
            return 411;
        if (name == "content-length") {
            bool ok = false;
            const qint64 v = value.toLongLong(&ok);
            if (!ok || v < 0 || (haveLength && v != length))
                return 400;
            length = v;
            haveLength = true;
        }
    }
    if (length > m_maxBody)
        return 413;
    m_head.clear();
    // Without a body m_inBody stays false, and the next byte starts a new head.
    m_bodyLeft = length;
    m_inBody = length > 0;
    return 0;
}

int RequestFraming::feed(const QByteArray &bytes)
{
    if (m_refused)
        return m_refused;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (m_inBody) {
            // Body bytes are counted, not kept. With 10 left and 25 arriving, 10 are passed over
            // and the other 15 begin the next head.
            const qint64 take = qMin<qint64>(m_bodyLeft, bytes.size() - at);
            m_bodyLeft -= take;
            at += take;
            m_inBody = m_bodyLeft > 0;
            continue;
        }
        m_head.append(bytes.mid(at));
        // Blank lines between requests are allowed before a request line.
        while (m_head.startsWith("\r\n") || m_head.startsWith('\n')) {
            m_head.remove(0, m_head.startsWith("\r\n") ? 2 : 1);
        }
        // The head ends at whichever comes first, the CRLF pair or the bare LF pair.
        qsizetype end = m_head.indexOf("\r\n\r\n");
        qsizetype endLength = 4;
        const qsizetype lf = m_head.indexOf("\n\n");
        if (lf >= 0 && (end < 0 || lf < end)) {
            end = lf;
            endLength = 2;
        }
        if (end < 0) {
            if (m_head.size() > GuardedTcpServer::MaxHeadBytes)
                return m_refused = 431;
            return 0;
        }
        // A complete head can arrive in one large chunk, so its length is checked here as well.
        if (end > GuardedTcpServer::MaxHeadBytes)
            return m_refused = 431;
        const qsizetype consumed = end + endLength;
        // Bytes of this chunk that belong after the head.
        const qsizetype rest = m_head.size() - consumed;
        m_head.truncate(consumed);
        const int status = headComplete();
        if (status)
            return m_refused = status;
        // Counted from the end, since m_head may hold bytes of earlier chunks: 30 held plus 100
        // new with a head of 50 leave a rest of 80, so reading goes on at 20.
        at = bytes.size() - rest;
    }
    return 0;
}

GuardedTcpServer::GuardedTcpServer(qint64 maxBodyBytes, Refusal refusal, QObject *parent)
    : QTcpServer(parent), m_maxBody(maxBodyBytes), m_refusal(std::move(refusal))
{ }

void GuardedTcpServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    auto framing = std::make_shared<RequestFraming>(m_maxBody);
    auto refused = std::make_shared<bool>(false);
    // Connected before the HTTP server's own handler (which connects when it takes the
    // socket below), so this one sees the bytes first; a refused request is drained so the
    // server never reads it.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, framing, refused, this] {
        if (*refused) {
            socket->readAll();
            return;
        }
        const int status = framing->feed(socket->peek(socket->bytesAvailable()));
        if (status == 0)
            return;
        *refused = true;
        // Emptied before the answer, so the server's handler, which runs next, finds nothing to
        // read.
        socket->readAll();
        socket->write(m_refusal(status));
        socket->disconnectFromHost();
    });
    // QTcpServer announces the connection (newConnection) once this returns.
    addPendingConnection(socket);
}

} // namespace korva::portal
