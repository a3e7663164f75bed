#pragma once
// korva-portal's HTTP side: the token service the purchasing module calls for each
// supplier's link, and the supplier's page with the small JSON interface it uses.
//
//   GET  /api/token/<id>                 basic authentication; answers "<token>" (in quotes)
//   GET  /cotacao/<token>                the page (HTML; script and style under /static/)
//   GET  /api/cotacao/<token>            the quotation as the supplier sees it
//   POST /api/cotacao/<token>/calcular   totals of the typed values, nothing written
//   POST /api/cotacao/<token>            save
//   POST /api/cotacao/<token>/enviar     save and close the supplier's quotation
//
// The checks that need no database (limits, token, anti-forgery value, the body's fields)
// run on the server's thread; database work runs on a small pool of worker threads, each
// with a connection of its own.

#include "services/portal/PortalDatabase.h"
#include "services/portal/PortalOptions.h"
#include "services/portal/PortalTexts.h"
#include "services/portal/PortalToken.h"
#include "services/portal/RateLimiter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace korva::portal {

class GuardedTcpServer;

class PortalService : public QObject
{
    Q_OBJECT
public:
    using Log = std::function<void(const QString &line)>;
    PortalService(const PortalOptions &options, Log log, QObject *parent = nullptr);
    ~PortalService() override;

    // Checks the database and starts listening. False with the reason.
    bool start(QString *error);
    quint16 port() const;

private:
    void addRoutes();
    QString clientAddress(const QHttpServerRequest &request) const;
    qint64 now() const { return m_clock.elapsed(); }

    PortalOptions m_options;
    Log m_log;
    PortalToken m_tokens;
    PortalTexts m_texts;
    RateLimiter m_byToken;
    RateLimiter m_byAddress;
    RateLimiter m_failedLogins;
    QElapsedTimer m_clock;
    std::unique_ptr<ConnectionPool> m_pool;
    std::unique_ptr<PortalDatabase> m_db;
    QThreadPool m_workers;
    std::unique_ptr<QHttpServer> m_http;
    GuardedTcpServer *m_tcp = nullptr;
};

// The headers every answer carries (also the ones refused before the HTTP server).
QList<QPair<QByteArray, QByteArray>> securityHeaders(bool https);

} // namespace korva::portal
