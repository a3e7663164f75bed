/*
 * Serves the supplier's page, its JSON interface and the token service over QHttpServer. start()
 * opens the database pool, listens, adds the routes and binds the server, in that order. A handler
 * first does the quick work on the server's thread: rate limits, token or password, anti-forgery
 * checks and parsing. What needs the database then runs on m_workers and comes back as a future,
 * so a slow query does not hold up other requests. The answers carry the headers of
 * securityHeaders(), and database details go to the log while the client gets a general message.
 */
#include "services/portal/PortalService.h"

#include "services/portal/GuardedTcpServer.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent>

namespace korva::portal {

namespace {

using Status = QHttpServerResponder::StatusCode;
using Headers = QList<QPair<QByteArray, QByteArray>>;

// A name that is not among the embedded resources gives an empty array, not an error, so a
// misspelt name shows up as an empty answer.
QByteArray resource(const QString &name)
{
    QFile f(QStringLiteral(":/korva-portal/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QHttpServerResponse finished(QHttpServerResponse &&response, bool https)
{
    for (const auto &h : securityHeaders(https))
        response.setHeader(QByteArray(h.first), QByteArray(h.second));
    return std::move(response);
}

// Wraps an answer that is already known in a completed future, for the handlers whose other paths
// answer from a worker. finish() is needed: a QPromise destroyed before it cancels its future, and
// the answer would be lost.
QFuture<QHttpServerResponse> ready(QHttpServerResponse &&response)
{
    QPromise<QHttpServerResponse> promise;
    QFuture<QHttpServerResponse> future = promise.future();
    promise.start();
    promise.addResult(std::move(response));
    promise.finish();
    return future;
}

QString bodyText(const QString &text)
{
    return text.toHtmlEscaped();
}

// JSON placed inside a <script type="application/json"> block: nothing in it may close
// the block or open a comment.
QByteArray embeddedJson(const QJsonObject &o)
{
    QByteArray j = QJsonDocument(o).toJson(QJsonDocument::Compact);
    j.replace('<', "\\u003c");
    j.replace('>', "\\u003e");
    j.replace('&', "\\u0026");
    return j;
}

// Keys of 1 to 15 digits without a leading zero: "0", "-5" and "007" do not match. The largest,
// 999999999999999, fits a qint64, so the conversion in the token route cannot overflow.
const QRegularExpression &rowKey()
{
    static const QRegularExpression re(QStringLiteral("^[1-9][0-9]{0,14}$"));
    return re;
}

} // namespace

// The one list of headers behind finished(), the raw refusals in start() and the missing handler.
// The policy lets scripts and styles come from the portal's own files only, so inline code in the
// page would not run. no-referrer matters because the page's address contains the token.
Headers securityHeaders(bool https)
{
    Headers h = {
        {"Content-Security-Policy",
            "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
            "form-action 'self'; base-uri 'none'; frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
        {"Pragma", "no-cache"},
        {"Cross-Origin-Opener-Policy", "same-origin"},
        {"Cross-Origin-Resource-Policy", "same-origin"},
        {"Permissions-Policy", "camera=(), microphone=(), geolocation=()"},
    };
    // Sent only when HTTPS is in front, since browsers ignore this header over plain HTTP. The age
    // is in seconds: 365 days of 86400.
    if (https)
        h.append(qMakePair(QByteArray("Strict-Transport-Security"), QByteArray("max-age=31536000")));
    return h;
}

PortalService::PortalService(const PortalOptions &options, Log log, QObject *parent)
    : QObject(parent), m_options(options), m_log(std::move(log)), m_tokens(options.tokenKey),
      m_byToken(options.requestsPerMinutePerToken), m_byAddress(options.requestsPerMinutePerAddress),
      m_failedLogins(options.failedLoginsPerMinute),
      m_pool(std::make_unique<ConnectionPool>(options.conninfo, options.workers)),
      m_db(std::make_unique<PortalDatabase>(m_pool.get()))
{
    m_clock.start();
    // As many threads as the pool has connections, so a job that uses one connection at a time
    // does not wait for another job to release its own. Change both sizes together.
    m_workers.setMaxThreadCount(options.workers);
    // A negative timeout keeps idle threads alive, so a quiet period does not cost new threads
    // afterwards.
    m_workers.setExpiryTimeout(-1);
}

PortalService::~PortalService()
{
    // The server goes first so that no new request can queue work. The jobs already queued use
    // this object, its log and its database, so they must end before the members are destroyed.
    m_http.reset();
    m_workers.waitForDone();
}

// Gives the port really in use, which differs from the option when that is 0, and 0 before start()
// has made the server.
quint16 PortalService::port() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

QString PortalService::clientAddress(const QHttpServerRequest &request) const
{
    // Behind the proxy the peer is the proxy; it names the client in X-Real-IP (see the
    // nginx example in docs/design/supplier-portal.md).
    if (m_options.behindProxy) {
        // The header is read only behind the proxy, because a direct client could write anything
        // in it. A missing or unreadable value falls back to the peer's address.
        const QByteArray real = request.value("X-Real-IP").trimmed();
        // Parsing and printing the address again gives one spelling for each address, so two ways
        // of writing the same IPv6 address share one limiter entry.
        QHostAddress a;
        if (!real.isEmpty() && a.setAddress(QString::fromLatin1(real)))
            return a.toString();
    }
    return request.remoteAddress().toString();
}

// Returns false with error when the pool cannot make a single connection or the port cannot be
// taken. Connecting comes first, so the portal does not listen while it has no database to answer
// from.
bool PortalService::start(QString *error)
{
    if (!m_pool->open(error))
        return false;
    const bool https = m_options.behindProxy;
    // The refusal callback holds its own copies of the texts and the flag and so does not depend
    // on this object.
    PortalTexts texts = m_texts;
    m_http = std::make_unique<QHttpServer>();
    m_tcp = new GuardedTcpServer(
        m_options.maxBodyBytes,
        [https, texts](int status) {
            // Only the status is known at this point, not the browser's language, so the text is
            // always the Portuguese one. Every status other than 413 shares the general key.
            const QString key =
                status == 413 ? QStringLiteral("requisicao_grande") : QStringLiteral("requisicao_invalida");
            QJsonObject o;
            o.insert(QStringLiteral("erro"), key);
            o.insert(QStringLiteral("mensagem"), texts.text(QStringLiteral("pt"), key));
            // The body is built before the headers because Content-Length must count its UTF-8
            // bytes, which are more than its characters when the text has accents.
            const QByteArray body = QJsonDocument(o).toJson(QJsonDocument::Compact);
            const char *reason = status == 413 ? "Payload Too Large"
                : status == 411                ? "Length Required"
                : status == 431                ? "Request Header Fields Too Large"
                                               : "Bad Request";
            QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
            answer += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n";
            for (const auto &h : securityHeaders(https))
                answer += h.first + ": " + h.second + "\r\n";
            // The header lines each end with their own line break; the extra one makes the empty
            // line that separates them from the body.
            return answer + "\r\n" + body;
        },
        m_http.get());
    // Connections not yet taken by the event loop wait in the kernel's queue. With the
    // default queue of 50, a burst of suppliers saving at the same moment overflowed it and
    // the dropped connections were tried again by their browsers a second later: most of
    // the burst's answers took over a second while the server sat idle. The kernel caps
    // the queue at its own limit (net.core.somaxconn).
    m_tcp->setListenBacklogSize(1024);
    if (!m_tcp->listen(m_options.listen, m_options.port)) {
        *error = QStringLiteral("cannot listen on %1 port %2: %3")
                     .arg(m_options.listen.toString())
                     .arg(m_options.port)
                     .arg(m_tcp->errorString());
        return false;
    }
    // The routes are in place before bind() hands over the listening socket, so the first request
    // already finds them.
    addRoutes();
    m_http->bind(m_tcp);
    return true;
}

// Called once from start(). The handlers live longer than this function, so they capture its
// helpers and flags by value; a reference to a local here would dangle at the first request.
void PortalService::addRoutes()
{
    const bool https = m_options.behindProxy;
    QHttpServer *http = m_http.get();

    auto jsonError = [this, https](Status status, const QString &lang, const QString &key,
                         const QVector<FieldError> &fields = {}) {
        QJsonObject o;
        o.insert(QStringLiteral("erro"), key);
        o.insert(QStringLiteral("mensagem"), m_texts.text(lang, key));
        if (!fields.isEmpty()) {
            QJsonArray list;
            for (const FieldError &f : fields) {
                QJsonObject e;
                // Item 0 stands for a field outside the materials, such as the payment condition
                // reported in the change handler, and goes out as an empty string.
                e.insert(QStringLiteral("item"), f.item ? QString::number(f.item) : QString());
                e.insert(QStringLiteral("campo"), f.field);
                QString text = m_texts.text(lang, f.key);
                // Only texts with an argument have a placeholder to fill. Calling arg() on a text
                // without one makes Qt print a warning.
                if (!f.argument.isEmpty())
                    text = text.arg(f.argument);
                e.insert(QStringLiteral("mensagem"), text);
                list.append(e);
            }
            o.insert(QStringLiteral("campos"), list);
        }
        return finished(QHttpServerResponse(o, status), https);
    };

    // The checks of every page request; on refusal `refusal` is set.
    struct Access
    {
        // Starts as a refusal, so each early return of the access check leaves ok false and id 0
        // without having to set them.
        bool ok = false;
        qint64 id = 0;
        TokenCheck check = TokenCheck::Malformed;
        bool limited = false;
    };
    // The address limit comes before the token check, so made-up tokens use up the caller's
    // allowance too. The limiters are used only in the handlers, before work moves to m_workers;
    // keep it so when adding a route.
    auto access = [this](const QString &token, const QHttpServerRequest &request) {
        Access a;
        const qint64 t = now();
        if (!m_byAddress.allow(QStringLiteral("a:") + clientAddress(request), t)) {
            a.limited = true;
            return a;
        }
        TokenContent content;
        a.check = m_tokens.check(token, QDateTime::currentDateTimeUtc(), &content);
        if (a.check != TokenCheck::Valid)
            return a;
        // Counted by supplier row and not by token text: two links of row 42 both draw on "t:42",
        // so a new link brings no fresh allowance.
        if (!m_byToken.allow(QStringLiteral("t:") + QString::number(content.idFornecedor), t)) {
            a.limited = true;
            return a;
        }
        a.id = content.idFornecedor;
        a.ok = true;
        return a;
    };
    auto refusedAccess = [jsonError](const Access &a, const QString &lang) {
        // Must be tested before the token's result, which is still Malformed when the address
        // limit stopped the request and Valid when the row's limit did.
        if (a.limited) {
            QHttpServerResponse r = jsonError(Status::TooManyRequests, lang, QStringLiteral("muitas_tentativas"));
            r.setHeader("Retry-After", "60");
            return r;
        }
        if (a.check == TokenCheck::Expired)
            return jsonError(Status::Gone, lang, QStringLiteral("link_expirado"));
        return jsonError(Status::Forbidden, lang, QStringLiteral("link_invalido"));
    };

    // The token service.
    http->route(QStringLiteral("/api/token/<arg>"), QHttpServerRequest::Method::Get,
        [this, https](const QString &id, const QHttpServerRequest &request) -> QFuture<QHttpServerResponse> {
            const QString address = clientAddress(request);
            const qint64 t = now();
            auto plain = [https](Status s, const QByteArray &text) {
                return finished(QHttpServerResponse(QByteArray("text/plain; charset=utf-8"), text, s), https);
            };
            // blocked() comes first and short-circuits, so a caller with too many failed logins is
            // refused before its credentials are read, even if they are now right. The address
            // allowance is the same "a:" entry that the page requests use.
            if (m_failedLogins.blocked(address, t) || !m_byAddress.allow(QStringLiteral("a:") + address, t)) {
                QHttpServerResponse r = plain(Status::TooManyRequests, "too many requests\n");
                r.setHeader("Retry-After", "60");
                return ready(std::move(r));
            }
            const QByteArray authorization = request.value("Authorization").trimmed();
            bool authorized = false;
            if (authorization.size() < 1024 && authorization.left(6).toLower() == "basic ") {
                const QByteArray pair = QByteArray::fromBase64(authorization.mid(6).trimmed());
                // The first colon ends the user name, so a password may contain colons: "ana:x:y"
                // gives the password "x:y". A position of 0 or -1, an empty name or no colon,
                // leaves the request unauthorized.
                const qsizetype colon = pair.indexOf(':');
                if (colon > 0) {
                    // Both comparisons run before they are combined, so the time taken does not
                    // tell whether the name or the password was wrong.
                    const bool user = constantTimeEquals(pair.left(colon), m_options.serviceUser.toUtf8());
                    const bool password = constantTimeEquals(pair.mid(colon + 1), m_options.servicePassword.toUtf8());
                    authorized = user && password;
                }
            }
            if (!authorized) {
                // Called for its counting alone, so the result is not used. Only refused
                // credentials reach it; the purchasing module's good requests do not spend this
                // allowance.
                m_failedLogins.allow(address, t);
                m_log(QStringLiteral("token service: refused credentials from %1").arg(address));
                QHttpServerResponse r = plain(Status::Unauthorized, "authentication required\n");
                r.setHeader("WWW-Authenticate", "Basic realm=\"korva-portal\", charset=\"UTF-8\"");
                return ready(std::move(r));
            }
            if (!rowKey().match(id).hasMatch())
                return ready(plain(Status::NotFound, "unknown supplier row\n"));
            const qint64 row = id.toLongLong();
            // The job takes the row by value because the handler's arguments are gone by the time
            // it runs.
            return QtConcurrent::run(&m_workers, [this, row, https, plain]() {
                int days = 0;
                QString detail;
                switch (m_db->validity(row, &days, &detail)) {
                case Outcome::Ok:
                    break;
                case Outcome::NotFound:
                    return plain(Status::NotFound, "unknown supplier row\n");
                default:
                    m_log(QStringLiteral("token service: database failed: %1").arg(detail));
                    return plain(Status::ServiceUnavailable, "service unavailable\n");
                }
                // The expiry is in UTC like the time used in the access check. With 10 days, a
                // link made at 14:00 UTC ends at 14:00 UTC ten days later.
                const QString token = m_tokens.make(row, QDateTime::currentDateTimeUtc().addDays(days));
                // The quotes make the token a JSON string. They are added by hand, which relies on
                // the token having no character that JSON must escape.
                return finished(
                    QHttpServerResponse(QByteArray("application/json"), '"' + token.toLatin1() + '"'), https);
            });
        });

    // The page.
    http->route(QStringLiteral("/cotacao/<arg>"), QHttpServerRequest::Method::Get,
        [this, https, access](const QString &token, const QHttpServerRequest &request) {
            const QString lang = PortalTexts::language(request.value("Accept-Language"));
            const Access a = access(token, request);
            Status status = Status::Ok;
            QString message;
            // A refused link still gets the whole page, with the message in it and the matching
            // status, because a person is reading it. The cases follow the same order as
            // refusedAccess, which answers in JSON.
            if (!a.ok) {
                status = a.limited                   ? Status::TooManyRequests
                    : a.check == TokenCheck::Expired ? Status::Gone
                                                     : Status::Forbidden;
                message = m_texts.text(lang,
                    a.limited                            ? QStringLiteral("muitas_tentativas")
                        : a.check == TokenCheck::Expired ? QStringLiteral("link_expirado")
                                                         : QStringLiteral("link_invalido"));
            }
            // The page holds no quotation data; that comes from the JSON route below, which checks
            // the token again. The texts go in last, so nothing in them is taken for another
            // placeholder.
            QByteArray html = resource(QStringLiteral("pagina.html"));
            html.replace("{{LANG}}", lang.toLatin1());
            html.replace("{{TITULO}}", bodyText(m_texts.text(lang, QStringLiteral("titulo"))).toUtf8());
            html.replace("{{MENSAGEM}}", bodyText(message).toUtf8());
            html.replace("{{TEXTOS}}", embeddedJson(m_texts.all(lang)));
            return finished(QHttpServerResponse(QByteArray("text/html; charset=utf-8"), html, status), https);
        });

    // Each file has a fixed route of its own, so no part of a requested path reaches resource().
    for (const char *name : {"portal.js", "portal.css"}) {
        const QString file = QLatin1String(name);
        const QByteArray type =
            file.endsWith(QLatin1String(".js")) ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8";
        http->route(QStringLiteral("/static/") + file, QHttpServerRequest::Method::Get,
            [file, type, https]() { return finished(QHttpServerResponse(type, resource(file)), https); });
    }

    // Browsers ask for an icon; there is none.
    http->route(QStringLiteral("/favicon.ico"), QHttpServerRequest::Method::Get,
        [https]() { return finished(QHttpServerResponse(Status::NoContent), https); });

    // The quotation as the supplier sees it.
    http->route(QStringLiteral("/api/cotacao/<arg>"), QHttpServerRequest::Method::Get,
        [this, https, access, refusedAccess, jsonError](
            const QString &token, const QHttpServerRequest &request) -> QFuture<QHttpServerResponse> {
            const QString lang = PortalTexts::language(request.value("Accept-Language"));
            const Access a = access(token, request);
            if (!a.ok)
                return ready(refusedAccess(a, lang));
            // Computed here because the token belongs to the request, which the job must not
            // touch. The value goes out in the page's JSON and has to come back in X-Korva-CSRF
            // with each change.
            const QString csrf = m_tokens.csrfFor(token);
            return QtConcurrent::run(&m_workers, [this, a, lang, csrf, https, jsonError]() {
                QJsonObject page;
                QString detail;
                switch (m_db->load(a.id, &page, &detail)) {
                case Outcome::Ok:
                    break;
                case Outcome::NotFound:
                    return jsonError(Status::NotFound, lang, QStringLiteral("nao_encontrado"));
                // The remaining outcomes look the same to the supplier, who is asked to try again;
                // the reason is kept for the log.
                default:
                    m_log(QStringLiteral("page of supplier row %1: database failed: %2").arg(a.id).arg(detail));
                    return jsonError(Status::ServiceUnavailable, lang, QStringLiteral("tente_novamente"));
                }
                page.insert(QStringLiteral("csrf"), csrf);
                page.insert(QStringLiteral("idioma"), lang);
                return finished(QHttpServerResponse(page), https);
            });
        });

    // Compute, save and send share the checks of a change.
    enum class Action { Compute, Save, Send };
    // The checks run from the cheapest to the dearest, and the body is parsed only after the
    // token, the anti-forgery value, the type and the size have passed. The job gets the parsed
    // input by value and nothing of the request.
    auto change = [this, https, access, refusedAccess, jsonError](const QString &token,
                      const QHttpServerRequest &request, Action action) -> QFuture<QHttpServerResponse> {
        const QString lang = PortalTexts::language(request.value("Accept-Language"));
        const Access a = access(token, request);
        if (!a.ok)
            return ready(refusedAccess(a, lang));
        // Anti-forgery: the page's own value, a JSON body (which a foreign form cannot send
        // without the browser asking first) and, when the browser names it, our own origin.
        const QByteArray type = request.value("Content-Type").split(';').value(0).trimmed().toLower();
        const QByteArray origin = request.value("Origin");
        const QByteArray host = request.value("Host");
        // authority() includes the port, so an Origin on port 8443 needs a Host with 8443 too. An
        // Origin of "null" has no authority and does not match a normal Host. The forwarded host
        // counts only behind the proxy, which may have replaced Host with its own.
        const bool sameOrigin = origin.isEmpty()
            || QUrl(QString::fromLatin1(origin)).authority() == QString::fromLatin1(host)
            || (m_options.behindProxy && !request.value("X-Forwarded-Host").isEmpty()
                && QUrl(QString::fromLatin1(origin)).authority()
                    == QString::fromLatin1(request.value("X-Forwarded-Host")));
        if (!m_tokens.csrfMatches(token, QString::fromLatin1(request.value("X-Korva-CSRF"))) || !sameOrigin)
            return ready(jsonError(Status::Forbidden, lang, QStringLiteral("sessao_invalida")));
        // Parameters after the semicolon were cut off above, so "application/json; charset=utf-8"
        // is accepted.
        if (type != "application/json")
            return ready(jsonError(Status::UnsupportedMediaType, lang, QStringLiteral("requisicao_invalida")));
        if (request.body().size() > m_options.maxBodyBytes)
            return ready(jsonError(Status::PayloadTooLarge, lang, QStringLiteral("requisicao_grande")));
        QuoteInput input;
        QVector<FieldError> errors;
        QString fatal;
        // A failed parse comes in two kinds: fatal holds a text key when the body as a whole
        // cannot be used, otherwise errors lists the fields to correct.
        if (!parseQuoteInput(request.body(), &input, &errors, &fatal)) {
            if (!fatal.isEmpty())
                return ready(jsonError(Status::BadRequest, lang, fatal));
            return ready(jsonError(Status::BadRequest, lang, QStringLiteral("corrija_campos"), errors));
        }
        return QtConcurrent::run(&m_workers, [this, a, lang, input, action, https, jsonError]() {
            // Save and Send take the same path and differ only in the flag that closes the
            // quotation; Compute writes nothing.
            const SaveResult r = action == Action::Compute ? m_db->compute(a.id, input)
                                                           : m_db->save(a.id, input, action == Action::Send);
            switch (r.outcome) {
            case Outcome::Ok: {
                QJsonObject o;
                o.insert(QStringLiteral("totais"), totalsJson(r.totals));
                // After a write the page gets back the values as stored, which replace what was
                // typed. A compute answers with the totals alone, since nothing was stored.
                if (action != Action::Compute) {
                    const QString key = action == Action::Send ? QStringLiteral("enviado") : QStringLiteral("gravado");
                    o.insert(QStringLiteral("mensagem"), m_texts.text(lang, key));
                    o.insert(QStringLiteral("estado"),
                        action == Action::Send ? QStringLiteral("encerrada") : QStringLiteral("aberta"));
                    o.insert(QStringLiteral("cabecalho"), headerJson(r.cabecalho));
                    QJsonArray itens;
                    for (const ItemInput &item : r.itens)
                        itens.append(itemJson(item));
                    o.insert(QStringLiteral("itens"), itens);
                    // Logs the number of materials received and none of the typed values.
                    m_log(QStringLiteral("supplier row %1: quotation %2 (%3 materials)")
                              .arg(a.id)
                              .arg(action == Action::Send ? QStringLiteral("sent") : QStringLiteral("saved"))
                              .arg(input.itens.size()));
                }
                return finished(QHttpServerResponse(o), https);
            }
            case Outcome::Invalid:
                // Invalid without a list of fields is reported on the payment condition, with item
                // 0 because it belongs to no material.
                if (r.errors.isEmpty())
                    return jsonError(Status::BadRequest, lang, QStringLiteral("opcao_invalida"),
                        {{0, QStringLiteral("id_condicao_pagamento_compra"), QStringLiteral("opcao_invalida"), {}}});
                return jsonError(Status::BadRequest, lang, QStringLiteral("corrija_campos"), r.errors);
            // This case, Winners and Conflict all answer 409; the page can tell them apart only by
            // the key in "erro".
            case Outcome::Closed:
                return jsonError(Status::Conflict, lang, QStringLiteral("cotacao_encerrada"));
            case Outcome::Winners:
                return jsonError(Status::Conflict, lang, QStringLiteral("vencedores_apurados"));
            case Outcome::NotFound:
                return jsonError(Status::NotFound, lang, QStringLiteral("nao_encontrado"));
            case Outcome::Conflict:
                return jsonError(Status::Conflict, lang, QStringLiteral("conflito"));
            case Outcome::Busy:
                m_log(QStringLiteral("supplier row %1: busy: %2").arg(a.id).arg(r.detail));
                return jsonError(Status::ServiceUnavailable, lang, QStringLiteral("tente_novamente"));
            // The cases are spelled out without a default, so a compiler can warn here when an
            // Outcome is added. Failed leaves the switch to be logged and answered with 500, while
            // Busy gets 503 and an invitation to try again.
            case Outcome::Failed:
                break;
            }
            m_log(QStringLiteral("supplier row %1: database failed: %2").arg(a.id).arg(r.detail));
            return jsonError(Status::InternalServerError, lang, QStringLiteral("erro_interno"));
        });
    };
    http->route(QStringLiteral("/api/cotacao/<arg>/calcular"), QHttpServerRequest::Method::Post,
        [change](const QString &token, const QHttpServerRequest &r) { return change(token, r, Action::Compute); });
    http->route(QStringLiteral("/api/cotacao/<arg>/enviar"), QHttpServerRequest::Method::Post,
        [change](const QString &token, const QHttpServerRequest &r) { return change(token, r, Action::Send); });
    // Shares its path with the GET route that loads the quotation; the method alone decides
    // between reading and saving.
    http->route(QStringLiteral("/api/cotacao/<arg>"), QHttpServerRequest::Method::Post,
        [change](const QString &token, const QHttpServerRequest &r) { return change(token, r, Action::Save); });

    // This handler writes straight to the responder and has no response object to pass to
    // finished(), so it adds the security headers itself. The status line and headers must be
    // written before the body.
    http->setMissingHandler([https](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        const QByteArray body("not found\n");
        responder.writeStatusLine(Status::NotFound);
        responder.writeHeader("Content-Type", "text/plain; charset=utf-8");
        responder.writeHeader("Content-Length", QByteArray::number(body.size()));
        for (const auto &h : securityHeaders(https))
            responder.writeHeader(h.first, h.second);
        responder.writeBody(body);
    });
}

} // namespace korva::portal
