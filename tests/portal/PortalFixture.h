/*
 * Lets a test talk to a running portal as an outside client would. PortalProcess::start launches
 * the program, hands it the settings and waits until it announces its port; from then on base()
 * gives the address that Http sends its requests to. basic() turns the service user and password
 * into the header the token request carries, and openSupplierRows picks the demo rows to work on.
 * start() has to succeed before base() is of use, because the port is 0 until then.
 */
#pragma once
// Shared set-up of the supplier web page's tests: a fresh demo database, the real
// korva-portal program on 127.0.0.1 (a free port), started with its secrets on the
// standard input and connected as KORVA_WEB, and a small synchronous HTTP client.

#include "TestDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <memory>

namespace portaltest {

// Known to the test only: the portal gets them on its standard input.
inline const QByteArray TokenKey = QByteArray("chave-de-teste-do-portal-32-bytes-ou-mais!").toBase64();
inline const char ServiceUser[] = "modulo-teste";
inline const char ServicePassword[] = "senha-de-teste-longa";

struct Reply
{
    // Stays 0 when no HTTP answer arrived, as after a refused connection or the time limit, so
    // comparing with an expected code also catches those cases.
    int status = 0;
    QByteArray body;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    // Gives an empty object when the body is not a JSON object, for instance an array or a bare
    // string; such answers must be read from body.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class PortalProcess
{
public:
    // Extra "key = value" settings lines (rate limits, body limit).
    bool start(const QString &conninfo, const QByteArray &extraSettings = QByteArray())
    {
        m_process = std::make_unique<QProcess>();
        // The line with the port comes on standard output and log() reads standard error; merging
        // them could put log text in front of the port line.
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removes the variable from the child's environment, so a value set in the developer's
        // shell cannot play a part in the test.
        env.remove(QStringLiteral("KORVA_PORTAL_CONFIG"));
        m_process->setProcessEnvironment(env);
        // The dash makes the program read its settings from standard input. Port 0 lets the system
        // choose a free one, which is why the port must be read back from the output.
        m_process->start(QStringLiteral(KORVA_PORTAL_BINARY),
            {QStringLiteral("--config"), QStringLiteral("-"), QStringLiteral("--port"), QStringLiteral("0")});
        if (!m_process->waitForStarted())
            return false;
        m_process->write("database = " + conninfo.toUtf8() + "\ntoken-key = " + TokenKey
            + "\nservice-user = " + ServiceUser + "\nservice-password = " + ServicePassword + "\n" + extraSettings);
        // Closing the channel gives the program an end of input, the sign that no more settings
        // follow.
        m_process->closeWriteChannel();
        QByteArray line;
        QElapsedTimer t;
        t.start();
        // The line may arrive in pieces, so they are gathered until a newline is seen. The loop
        // also ends when the program exits or after 30 seconds, and the check on the words then
        // fails.
        while (!line.contains('\n') && m_process->state() == QProcess::Running && t.elapsed() < 30000) {
            m_process->waitForReadyRead(1000);
            line += m_process->readAllStandardOutput();
        }
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() != 3 || w.at(0) != "listening") {
            qWarning("portal did not start: %s %s", line.constData(), m_process->readAllStandardError().constData());
            return false;
        }
        // A third word that is not a number converts to 0, which the return below reports as a
        // failed start.
        m_port = quint16(w.at(2).toUInt());
        return m_port != 0;
    }

    ~PortalProcess() { stop(); }
    void stop()
    {
        // Does nothing when the program never started or has already ended, so a test may call
        // stop() itself before the destructor does. A program that ignores the polite request for
        // 15 seconds is killed.
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(15000))
                m_process->kill();
            m_process->waitForFinished();
        }
    }
    // Reading empties the buffer: each call returns just what was written since the one before.
    QByteArray log() { return m_process ? m_process->readAllStandardError() : QByteArray(); }
    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process ? m_process->processId() : 0; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};

class Http
{
public:
    Reply request(const QByteArray &method, const QString &url, const QByteArray &body = QByteArray(),
        const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest r {QUrl(url)};
        for (const auto &h : headers)
            r.setRawHeader(h.first, h.second);
        QNetworkReply *reply = m_nam.sendCustomRequest(r, method, body);
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        // Aborting makes the reply emit finished, which ends the loop. A server that hangs thus
        // yields status 0 after a minute instead of blocking the test.
        QObject::connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timeout.start(60000);
        // If the reply had already finished, its signal would be past and the loop would have
        // nothing left to end it.
        if (!reply->isFinished())
            loop.exec();
        Reply out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        for (const auto &p : reply->rawHeaderPairs())
            out.headers.insert(p.first.toLower(), p.second);
        reply->deleteLater();
        return out;
    }
    Reply get(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return request("GET", url, QByteArray(), headers);
    }

private:
    QNetworkAccessManager m_nam;
};

inline QByteArray basic(const QByteArray &user, const QByteArray &password)
{
    return "Basic " + (user + ':' + password).toBase64();
}

// A supplier row of the demo that is open (quotation not closed, no winners) and has
// materials, with another open supplier of the same quotation.
inline bool openSupplierRows(const TestDatabase &db, QString *row, QString *other)
{
    // At least two materials are required because the browser test types two prices. The lowest id
    // is taken, so the choice is the same on each run over the same data. The two ids come back as
    // one text, row|other.
    const QStringList r = db.rows(QStringLiteral(
        "select cf.id_cotacao_compra_fornecedor, coalesce((select min(o.id_cotacao_compra_fornecedor)"
        "   from korva_mat.cotacao_compra_fornecedor o where o.id_cotacao_compra = cf.id_cotacao_compra"
        "    and o.encerrada = 0 and o.id_cotacao_compra_fornecedor <> cf.id_cotacao_compra_fornecedor)::text, '')"
        "  from korva_mat.cotacao_compra_fornecedor cf"
        " where cf.encerrada = 0"
        "   and not korva_mat_pkg_cotacao_compra.possui_vencedor(cf.id_cotacao_compra)"
        "   and (select count(*) from korva_mat.cotacao_compra_material m"
        "         where m.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor) >= 2"
        "   and exists (select 1 from korva_mat.cotacao_compra_fornecedor o where o.id_cotacao_compra = "
        "cf.id_cotacao_compra and o.encerrada = 0 and o.id_cotacao_compra_fornecedor <> cf.id_cotacao_compra_fornecedor"
        "   and (select count(*) from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor ="
        " o.id_cotacao_compra_fornecedor) >= 1)"
        " order by cf.id_cotacao_compra_fornecedor limit 1"));
    // Both output strings are left untouched when no row qualifies, so the result must be checked
    // before they are used.
    if (r.isEmpty())
        return false;
    *row = r.first().section(QLatin1Char('|'), 0, 0);
    *other = r.first().section(QLatin1Char('|'), 1, 1);
    return true;
}

} // namespace portaltest
