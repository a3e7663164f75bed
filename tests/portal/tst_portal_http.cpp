// The real korva-portal program over HTTP on 127.0.0.1: the token service as the process
// list calls it, the page's interface with good, tampered, expired and foreign tokens,
// closed quotations and recorded winners, oversized, malformed and hostile requests, and
// the change log of what a supplier saved.

#include "PortalFixture.h"

#include "purchasing/dialogs/observations/ObservationStatements.h"
#include "purchasing/processes/WebLinkClient.h"
#include "services/portal/PortalToken.h"

#include <QFile>
#include <QJsonArray>
#include <QTcpSocket>

#include <libpq-fe.h>

#include <csignal>
#include <memory>
#include <vector>

using namespace portaltest;
using korva::portal::PortalToken;
using korva::portal::TokenCheck;
using korva::portal::TokenContent;

namespace {

struct Env
{
    TestDatabase db {TestDatabase::Demo};
    PortalProcess portal;
    Http http;
    QString row, other;

    bool start(const QByteArray &settings = QByteArray())
    {
        return db.isValid() && openSupplierRows(db, &row, &other) && portal.start(db.conninfo("korva_web"), settings);
    }
    QString token(const QString &r)
    {
        const Reply reply = http.get(portal.base() + QStringLiteral("/api/token/") + r,
            {{"Authorization", basic(ServiceUser, ServicePassword)}});
        if (reply.status != 200)
            return QString();
        return QString::fromLatin1(reply.body.mid(1, reply.body.size() - 2));
    }
    Reply page(const QString &token, const QByteArray &lang = "pt-BR")
    {
        return http.get(portal.base() + QStringLiteral("/api/cotacao/") + token, {{"Accept-Language", lang}});
    }
    Reply post(const QString &token, const QString &suffix, const QByteArray &body, const QString &csrf,
        const QByteArray &type = "application/json", const QByteArray &origin = QByteArray())
    {
        QList<QPair<QByteArray, QByteArray>> h = {{"Content-Type", type}, {"X-Korva-CSRF", csrf.toLatin1()}};
        if (!origin.isEmpty())
            h.append({"Origin", origin});
        return http.request("POST", portal.base() + QStringLiteral("/api/cotacao/") + token + suffix, body, h);
    }
    // The supplier's item ids, in the page's order.
    QStringList items(const QString &r) const
    {
        return db.rows(QStringLiteral("select id_cotacao_compra_material from korva_mat.cotacao_compra_material"
                                      " where id_cotacao_compra_fornecedor = %1 order by id_cotacao_compra_material")
                           .arg(r));
    }
    // One changed value per material row, as the page sends it.
    static QJsonObject item(const QString &id, const QString &price, const QString &brand = QStringLiteral("ACME"))
    {
        return QJsonObject {{"id", id}, {"valor_unitario", price}, {"tipo_imposto", "$"}, {"valor_imposto", "1,10"},
            {"percentual_icms", "0.40"}, {"valor_icms_st", "0"}, {"valor_desconto", "0.5"}, {"marca", brand},
            {"prazo_entrega", "12"}, {"observacao", ""}};
    }
    static QByteArray body(const QJsonArray &items, QJsonObject head = {})
    {
        if (head.isEmpty())
            head = QJsonObject {{"id_condicao_pagamento_compra", ""}, {"tipo_frete", "C"}, {"valor_frete", "0"},
                {"data_validade", "2031-03-15"}, {"prazo_entrega", "9"}, {"observacao", "Frete incluso."}};
        return QJsonDocument(QJsonObject {{"cabecalho", head}, {"itens", items}}).toJson(QJsonDocument::Compact);
    }
};

QString csrfOf(const Reply &page)
{
    return page.json().value(QStringLiteral("csrf")).toString();
}

void verifySecurityHeaders(const Reply &r)
{
    QVERIFY2(r.headers.value("content-security-policy").contains("frame-ancestors 'none'"), r.body.constData());
    QVERIFY(r.headers.value("content-security-policy").contains("default-src 'none'"));
    QCOMPARE(r.headers.value("x-content-type-options"), QByteArray("nosniff"));
    QCOMPARE(r.headers.value("x-frame-options"), QByteArray("DENY"));
    QCOMPARE(r.headers.value("referrer-policy"), QByteArray("no-referrer"));
    QCOMPARE(r.headers.value("cache-control"), QByteArray("no-store"));
}

// Raw bytes to the portal; the whole answer until the portal closes or 10 s pass.
QByteArray raw(quint16 port, const QByteArray &request)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return QByteArray();
    s.write(request);
    s.flush();
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < 10000) {
        s.waitForReadyRead(500);
        answer += s.readAll();
        if (answer.contains("\r\n\r\n") && !answer.contains("Connection: close") && answer.contains("{"))
            break;
    }
    return answer + s.readAll();
}

} // namespace

class TestPortalHttp : public QObject
{
    Q_OBJECT
private slots:
    void tokenServiceAsTheProcessListCallsIt();
    void tokenServiceRefusals();
    void pageShowsOnlyTheSuppliersOwnQuotation();
    void tamperedExpiredAndForeignTokens();
    void saveValuesWritesAndLogsAsFornecedor();
    void conditionsTheBuyerChangedKept_data();
    void conditionsTheBuyerChangedKept();
    void materialTheBuyerChangedKept_data();
    void materialTheBuyerChangedKept();
    void sendClosesTheQuotation();
    void winnersRecordedRefuseChanges();
    void forgedRequestsRefused();
    void oversizedAndMalformedBodies();
    void hostileTextKeptAsText();
    void invalidValuesNamed();
    void rateLimitPerToken();
    void pageInTheBrowsersLanguage();
    void burstOfConnectionsQueued();
    void sessionsEndedByTheServerMadeAgain();
};

void TestPortalHttp::tokenServiceAsTheProcessListCallsIt()
{
    Env e;
    QVERIFY(e.start());
    QVERIFY(e.db.exec(QStringLiteral(
        "update korva_mat.parametro_materiais pm set validade_link_web_dias = 3 from "
        "korva_mat.cotacao_compra_fornecedor cf"
        " join korva_mat.cotacao_compra c on c.id_cotacao_compra = cf.id_cotacao_compra"
        " join korva_mat.processo_compra p on p.ano_processo = c.ano_processo and p.numero_processo = c.numero_processo"
        " where cf.id_cotacao_compra_fornecedor = %1 and pm.codigo_empresa = p.codigo_empresa")
                          .arg(e.row)));
    // The module's own client: the address followed by the supplier row, basic
    // authentication, the token in quotes.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QString token = korva::FetchQuotedToken(e.portal.base() + QStringLiteral("/api/token/") + e.row,
        {QString::fromLatin1(ServiceUser), QString::fromLatin1(ServicePassword)});
    const PortalToken tokens(QByteArray::fromBase64(TokenKey));
    TokenContent c;
    QCOMPARE(tokens.check(token, QDateTime::currentDateTimeUtc(), &c), TokenCheck::Valid);
    QCOMPARE(QString::number(c.idFornecedor), e.row);
    // Valid for the company's 3 days.
    QVERIFY(c.expiresAt >= before.addDays(3).toSecsSinceEpoch());
    QVERIFY(c.expiresAt <= QDateTime::currentDateTimeUtc().addDays(3).toSecsSinceEpoch());
    QCOMPARE(tokens.check(token, before.addDays(3).addSecs(120), &c), TokenCheck::Expired);

    const Reply r = e.http.get(e.portal.base() + QStringLiteral("/api/token/") + e.row,
        {{"Authorization", basic(ServiceUser, ServicePassword)}});
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.startsWith('"') && r.body.endsWith('"'));
    verifySecurityHeaders(r);
    // Two calls give two tokens of the same row, each valid.
    QVERIFY(tokens.check(QString::fromLatin1(r.body.mid(1, r.body.size() - 2)), QDateTime::currentDateTimeUtc(), &c)
        == TokenCheck::Valid);
}

void TestPortalHttp::tokenServiceRefusals()
{
    Env e;
    QVERIFY(e.start("rate-login = 3\n"));
    const QString url = e.portal.base() + QStringLiteral("/api/token/") + e.row;
    // Unknown rows and keys that are not numbers, with good credentials.
    for (const QString &id :
        {QStringLiteral("999999999"), QStringLiteral("1%20or%201=1"), QStringLiteral("-1"), QStringLiteral("abc")}) {
        const Reply r = e.http.get(e.portal.base() + QStringLiteral("/api/token/") + id,
            {{"Authorization", basic(ServiceUser, ServicePassword)}});
        QVERIFY2(r.status == 404, qPrintable(id));
    }
    // Bad credentials: 401 with the challenge, no token.
    const QList<QByteArray> bad = {basic(ServiceUser, "senha-errada-longa"), basic("outro", ServicePassword),
        QByteArray(), "Bearer x", "Basic " + QByteArray(ServiceUser).toBase64()};
    for (int i = 0; i < 3; ++i) {
        const Reply r = e.http.get(url,
            bad.at(i).isEmpty() ? QList<QPair<QByteArray, QByteArray>>()
                                : QList<QPair<QByteArray, QByteArray>> {{"Authorization", bad.at(i)}});
        QCOMPARE(r.status, 401);
        QVERIFY(r.headers.value("www-authenticate").startsWith("Basic realm="));
        QVERIFY(!r.body.contains('"'));
        verifySecurityHeaders(r);
    }
    // Three failures in a minute: the address waits, even with the right pair.
    const Reply limited = e.http.get(url, {{"Authorization", basic(ServiceUser, ServicePassword)}});
    QCOMPARE(limited.status, 429);
    QCOMPARE(limited.headers.value("retry-after"), QByteArray("60"));
    // The log names the refusals but no credential.
    e.portal.stop();
    const QByteArray log = e.portal.log();
    QVERIFY(log.contains("refused credentials"));
    QVERIFY(!log.contains(ServicePassword));
    QVERIFY(!log.contains("senha-errada-longa"));
}

void TestPortalHttp::pageShowsOnlyTheSuppliersOwnQuotation()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    QVERIFY(!token.isEmpty());
    const Reply r = e.page(token);
    QCOMPARE(r.status, 200);
    verifySecurityHeaders(r);
    const QJsonObject p = r.json();
    const QString expectedName = e.db.scalar(
        QStringLiteral("select coalesce(f.nome_fantasia, f.razao_social) from korva_mat.cotacao_compra_fornecedor cf"
                       " join korva_mat.fornecedor f on f.codigo_fornecedor = cf.codigo_fornecedor where "
                       "cf.id_cotacao_compra_fornecedor = %1")
            .arg(e.row));
    QCOMPARE(p.value("fornecedor").toString(), expectedName);
    QCOMPARE(p.value("estado").toString(), QStringLiteral("aberta"));
    QVERIFY(!p.value("processo").toString().isEmpty());
    QVERIFY(!p.value("local_entrega").toString().isEmpty());
    QVERIFY(!p.value("csrf").toString().isEmpty());
    QStringList ids;
    for (const QJsonValue &v : p.value("itens").toArray())
        ids << v.toObject().value("id").toString();
    ids.sort();
    QStringList expected = e.items(e.row);
    expected.sort();
    QCOMPARE(ids, expected);
    // Nothing of the other supplier: neither its name nor its item rows.
    const QString otherName = e.db.scalar(
        QStringLiteral("select coalesce(f.nome_fantasia, f.razao_social) from korva_mat.cotacao_compra_fornecedor cf"
                       " join korva_mat.fornecedor f on f.codigo_fornecedor = cf.codigo_fornecedor where "
                       "cf.id_cotacao_compra_fornecedor = %1")
            .arg(e.other));
    QVERIFY(!r.body.contains(otherName.toUtf8()));
    for (const QString &id : e.items(e.other))
        QVERIFY(!ids.contains(id));
    // Every amount is decimal text, never a JSON number.
    const QJsonObject first = p.value("itens").toArray().first().toObject();
    QVERIFY(first.value("valor_unitario").isString());
    QVERIFY(p.value("totais").toObject().value("total").isString());
}

void TestPortalHttp::tamperedExpiredAndForeignTokens()
{
    Env e;
    QVERIFY(e.start());
    const QString mine = e.token(e.row);
    const QString foreign = e.token(e.other);
    QVERIFY(!mine.isEmpty() && !foreign.isEmpty());

    QString tampered = mine;
    tampered[3] = tampered.at(3) == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
    const PortalToken tokens(QByteArray::fromBase64(TokenKey));
    const QString expired = tokens.make(e.row.toLongLong(), QDateTime::currentDateTimeUtc().addSecs(-5));
    const PortalToken strange(QByteArray(32, 'z'));
    const QString otherKey = strange.make(e.row.toLongLong(), QDateTime::currentDateTimeUtc().addDays(1));
    for (const auto &c : {qMakePair(tampered, 403), qMakePair(expired, 410), qMakePair(otherKey, 403),
             qMakePair(QStringLiteral("nada"), 403)}) {
        const Reply r = e.page(c.first);
        QVERIFY2(r.status == c.second, qPrintable(QString::number(r.status)));
        QVERIFY(!r.json().contains(QStringLiteral("itens")));
        const Reply w =
            e.post(c.first, QString(), Env::body({Env::item(e.items(e.row).first(), "1")}), tokens.csrfFor(c.first));
        QCOMPARE(w.status, c.second);
    }
    QCOMPARE(e.page(expired).json().value("erro").toString(), QStringLiteral("link_expirado"));

    // The other supplier's link cannot reach this supplier's materials.
    const QString before = e.db.scalar(QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                                      " where id_cotacao_compra_material = %1")
                                           .arg(e.items(e.row).first()));
    const Reply fp = e.page(foreign);
    QCOMPARE(fp.status, 200);
    const Reply w = e.post(foreign, QString(), Env::body({Env::item(e.items(e.row).first(), "1")}), csrfOf(fp));
    QCOMPARE(w.status, 400);
    QCOMPARE(w.json().value("campos").toArray().first().toObject().value("item").toString(), e.items(e.row).first());
    QCOMPARE(e.db.scalar(QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                        " where id_cotacao_compra_material = %1")
                             .arg(e.items(e.row).first())),
        before);
    // Nor send with its own page's anti-forgery value.
    const Reply cross = e.post(mine, QString(), Env::body({}), csrfOf(fp));
    QCOMPARE(cross.status, 403);
}

void TestPortalHttp::saveValuesWritesAndLogsAsFornecedor()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    QCOMPARE(p.status, 200);
    const QStringList ids = e.items(e.row);
    const QString payment =
        e.db.scalar(QStringLiteral("select min(id_condicao_pagamento_compra) from korva_mat.condicao_pagamento_compra "
                                   "where codigo_fornecedor is null"));
    QVERIFY(!payment.isEmpty());
    QJsonObject head {{"id_condicao_pagamento_compra", payment}, {"tipo_frete", "F"}, {"valor_frete", "30,25"},
        {"data_validade", "2031-03-15"}, {"prazo_entrega", "9"}, {"observacao", "Frete por conta do destinatário."}};
    const Reply computed = e.post(token, QStringLiteral("/calcular"),
        Env::body({Env::item(ids.at(0), "2.5"), Env::item(ids.at(1), "10,12345")}, head), csrfOf(p));
    QCOMPARE(computed.status, 200);
    // Computing wrote nothing.
    QVERIFY(e.db.scalar(QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                       " where id_cotacao_compra_material = %1")
                            .arg(ids.at(0)))
        != QStringLiteral("2.5"));

    const Reply saved = e.post(
        token, QString(), Env::body({Env::item(ids.at(0), "2.5"), Env::item(ids.at(1), "10,12345")}, head), csrfOf(p));
    QVERIFY2(saved.status == 200, saved.body.constData());
    QCOMPARE(saved.json().value("totais"), computed.json().value("totais"));

    // Each total: q x u + the two tax amounts (1.10 + 0.40) - the discount 0.50, to the cent.
    for (const auto &c :
        {qMakePair(ids.at(0), QStringLiteral("2.5")), qMakePair(ids.at(1), QStringLiteral("10.12345"))}) {
        const QString check = e.db.scalar(QStringLiteral(
            "select (valor_unitario = %2 and tipo_imposto = 'V' and valor_imposto = 1.1"
            " and percentual_icms = 0.4 and valor_desconto = 0.5 and marca = 'ACME' and prazo_entrega = 12"
            " and valor_total = round(quantidade_compra * %2 + 1.0, 2))::text"
            " from korva_mat.cotacao_compra_material where id_cotacao_compra_material = %1")
                                              .arg(c.first, c.second));
        QCOMPARE(check, QStringLiteral("true"));
        QCOMPARE(saved.json().value("totais").toObject().value("itens").toObject().value(c.first).toString(),
            e.db.scalar(
                QStringLiteral("select to_char(valor_total, 'FM999999999990.00') from korva_mat.cotacao_compra_material"
                               " where id_cotacao_compra_material = %1")
                    .arg(c.first)));
    }
    // The supplier's header: its conditions and the total over all its items plus freight.
    QCOMPARE(
        e.db.scalar(QStringLiteral(
            "select (cf.id_condicao_pagamento_compra = %2 and cf.tipo_frete = 'F' and cf.valor_frete = 30.25"
            " and cf.data_validade = '2031-03-15' and cf.prazo_entrega = 9 and cf.encerrada = 0"
            " and cf.observacao_fornecedor = 'Frete por conta do destinatário.'"
            " and cf.valor_total = round(30.25 + (select sum(m.valor_total) from korva_mat.cotacao_compra_material m"
            "   where m.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor), 2))::text"
            " from korva_mat.cotacao_compra_fornecedor cf where cf.id_cotacao_compra_fornecedor = %1")
                        .arg(e.row, payment)),
        QStringLiteral("true"));
    QCOMPARE(saved.json().value("totais").toObject().value("total").toString(),
        e.db.scalar(
            QStringLiteral("select to_char(valor_total, 'FM999999999990.00') from korva_mat.cotacao_compra_fornecedor"
                           " where id_cotacao_compra_fornecedor = %1")
                .arg(e.row)));

    // The change log, as the observation window reads it: the portal's user is "Fornecedor".
    PGconn *c = e.db.connect();
    QString sql = korva::purchasing::SqlHistoricoFornecedor();
    sql.replace(QStringLiteral(":usuario_fornecedor"), QStringLiteral("$1::text"));
    sql.replace(QStringLiteral(":id_cotacao_compra_fornecedor"), QStringLiteral("$2::numeric"));
    const QByteArray row = e.row.toLatin1();
    const char *values[] = {"Fornecedor", row.constData()};
    PGresult *res = PQexecParams(c, sql.toUtf8().constData(), 2, nullptr, values, nullptr, nullptr, 0);
    QCOMPARE(PQresultStatus(res), PGRES_TUPLES_OK);
    QStringList entries;
    for (int i = 0; i < PQntuples(res); ++i)
        entries << QString::fromUtf8(PQgetvalue(res, i, PQfnumber(res, "usuario"))) + QLatin1Char('|')
                + QString::fromUtf8(PQgetvalue(res, i, PQfnumber(res, "nome_campo")));
    PQclear(res);
    PQfinish(c);
    for (const char *field : {"VALOR_UNITARIO", "VALOR_IMPOSTO", "PERCENTUAL_ICMS", "PRAZO_ENTREGA", "TIPO_IMPOSTO",
             "VALOR_DESCONTO", "VALOR_TOTAL", "MARCA"})
        QVERIFY2(entries.count(QStringLiteral("Fornecedor|") + QLatin1String(field)) == 2,
            qPrintable(QLatin1String(field) + QLatin1Char(' ') + entries.join(QLatin1Char(','))));
    QVERIFY(entries.filter(QStringLiteral("KORVA_WEB")).isEmpty());
    // The conditions' changes in the audit log, under the portal's user.
    const QString audit =
        e.db.scalar(QStringLiteral("select usuario || '#' || action || '#' || observacao from korva.log_korva"
                                   " where form = 'korva-portal' order by id_log_korva desc limit 1"));
    QVERIFY2(audit.startsWith(QStringLiteral("KORVA_WEB#ALTERACAO COTACAO#ID_COTACAO_COMPRA_FORNECEDOR ") + e.row),
        qPrintable(audit));
    QVERIFY2(audit.contains(QStringLiteral("VALOR_FRETE: 0 -> 30.25")), qPrintable(audit));
    QVERIFY(audit.contains(QStringLiteral("OBSERVACAO_FORNECEDOR")));

    // The page shows what was saved.
    const QJsonObject again = e.page(token).json();
    QCOMPARE(again.value("cabecalho").toObject().value("valor_frete").toString(), QStringLiteral("30.25"));
    for (const QJsonValue &v : again.value("itens").toArray())
        if (v.toObject().value("id").toString() == ids.at(1))
            QCOMPARE(v.toObject().value("valor_unitario").toString(), QStringLiteral("10.12345"));
}

// The buyer changes the supplier's freight and delivery term while the supplier's page is
// open; the supplier then saves with the conditions it read. What the supplier left as
// shown keeps the buyer's values, what it changed is its own; the totals and the
// conditions answered are those stored.
void TestPortalHttp::conditionsTheBuyerChangedKept_data()
{
    QTest::addColumn<QString>("campo");    // the condition the supplier changes ("": none)
    QTest::addColumn<QString>("valor");    // to this
    QTest::addColumn<bool>("enviaLido");   // the page says what it read
    QTest::addColumn<QString>("guardado"); // freight kind/freight/delivery term afterwards
    QTest::newRow("nothing changed by the supplier") << ""
                                                     << "" << true << "F/40/20";
    QTest::newRow("supplier's delivery term") << "prazo_entrega"
                                              << "9" << true << "F/40/9";
    QTest::newRow("supplier's freight kind") << "tipo_frete"
                                             << "R" << true << "R/0/20";
    QTest::newRow("without what it read: as typed") << ""
                                                    << "" << false << "C/0/10";
}

void TestPortalHttp::conditionsTheBuyerChangedKept()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(bool, enviaLido);
    QFETCH(QString, guardado);
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    QCOMPARE(p.status, 200);
    const QJsonObject lido = p.json().value("cabecalho").toObject();
    QCOMPARE(lido.value("tipo_frete").toString(), QStringLiteral("C"));
    QVERIFY(
        e.db.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set tipo_frete = 'F', valor_frete = 40,"
                                 " prazo_entrega = 20 where id_cotacao_compra_fornecedor = %1")
                      .arg(e.row)));
    QJsonObject typed = lido;
    if (!campo.isEmpty())
        typed.insert(campo, valor);
    QJsonObject body = QJsonDocument::fromJson(Env::body({Env::item(e.items(e.row).at(0), "2.5")}, typed)).object();
    if (enviaLido)
        body.insert("cabecalho_lido", lido);
    const Reply saved = e.post(token, QString(), QJsonDocument(body).toJson(QJsonDocument::Compact), csrfOf(p));
    QVERIFY2(saved.status == 200, saved.body.constData());
    const QString linha =
        QStringLiteral(" from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = %1").arg(e.row);
    QCOMPARE(e.db.scalar(
                 "select tipo_frete || '/' || valor_frete::float8 || '/' || coalesce(prazo_entrega::text, '')" + linha),
        guardado);
    // the answer shows the conditions and the total as stored
    const QJsonObject head = saved.json().value("cabecalho").toObject();
    QCOMPARE(
        QStringLiteral("%1/%2/%3")
            .arg(head.value("tipo_frete").toString(), QString::number(head.value("valor_frete").toString().toDouble()),
                head.value("prazo_entrega").toString()),
        guardado);
    QCOMPARE(saved.json().value("totais").toObject().value("total").toString(),
        e.db.scalar("select to_char(valor_total, 'FM999999999990.00')" + linha));
    QCOMPARE(e.db.scalar("select (valor_total = round(valor_frete + (select sum(m.valor_total)"
                         " from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = "
                 + e.row + "), 2))::text" + linha),
        QStringLiteral("true"));
}

// The buyer corrects a material's unit price while the supplier's page is open; the
// supplier then saves that material with what it read of it. The fields the supplier left
// as shown keep the buyer's values; the answer carries the material as stored.
void TestPortalHttp::materialTheBuyerChangedKept_data()
{
    QTest::addColumn<QString>("campo");    // the field the supplier changes
    QTest::addColumn<QString>("valor");    // to this
    QTest::addColumn<bool>("enviaLido");   // the page says what it read
    QTest::addColumn<QString>("guardado"); // unit price#brand afterwards
    QTest::newRow("supplier's brand, buyer's price") << "marca"
                                                     << "NOVA" << true << "7#NOVA";
    QTest::newRow("supplier's price over the buyer's") << "valor_unitario"
                                                       << "8,5" << true << "8.5#";
    QTest::newRow("without what it read: as typed") << "marca"
                                                    << "NOVA" << false << "1.25#NOVA";
}

void TestPortalHttp::materialTheBuyerChangedKept()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(bool, enviaLido);
    QFETCH(QString, guardado);
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const QString id = e.items(e.row).at(0);
    const QString item =
        QStringLiteral(" from korva_mat.cotacao_compra_material where id_cotacao_compra_material = %1").arg(id);
    const QString esse = QStringLiteral(" where id_cotacao_compra_material = %1").arg(id);
    QVERIFY(e.db.exec("update korva_mat.cotacao_compra_material set valor_unitario = 1.25, tipo_imposto = 'P',"
                      " valor_imposto = 0, percentual_icms = 0, valor_icms_st = 0, valor_desconto = 0, marca = null,"
                      " valor_total = round(quantidade_compra * 1.25, 2)"
        + esse));
    const Reply p = e.page(token);
    QCOMPARE(p.status, 200);
    QJsonObject lido;
    for (const QJsonValue &v : p.json().value("itens").toArray())
        if (v.toObject().value("id").toString() == id)
            lido = v.toObject();
    QCOMPARE(lido.value("valor_unitario").toString(), QStringLiteral("1.25000"));
    // the buyer's correction
    QVERIFY(e.db.exec("update korva_mat.cotacao_compra_material set valor_unitario = 7,"
                      " valor_total = round(quantidade_compra * 7, 2)"
        + esse));

    QJsonObject typed = lido;
    typed.insert(campo, valor);
    QJsonObject body = QJsonDocument::fromJson(Env::body({typed}, p.json().value("cabecalho").toObject())).object();
    if (enviaLido)
        body.insert("itens_lidos", QJsonArray {lido});
    const Reply saved = e.post(token, QString(), QJsonDocument(body).toJson(QJsonDocument::Compact), csrfOf(p));
    QVERIFY2(saved.status == 200, saved.body.constData());
    QCOMPARE(e.db.scalar("select valor_unitario::float8 || '#' || coalesce(marca, '')" + item), guardado);
    // the answer and the totals follow what is stored
    const QJsonObject answered = saved.json().value("itens").toArray().at(0).toObject();
    QCOMPARE(answered.value("id").toString(), id);
    QCOMPARE(QString::number(answered.value("valor_unitario").toString().toDouble()) + QLatin1Char('#')
            + answered.value("marca").toString(),
        guardado);
    QCOMPARE(saved.json().value("totais").toObject().value("itens").toObject().value(id).toString(),
        e.db.scalar("select to_char(valor_total, 'FM999999999990.00')" + item));
}

void TestPortalHttp::sendClosesTheQuotation()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    const QStringList ids = e.items(e.row);
    const Reply sent = e.post(token, QStringLiteral("/enviar"), Env::body({Env::item(ids.at(0), "3")}), csrfOf(p));
    QVERIFY2(sent.status == 200, sent.body.constData());
    QCOMPARE(sent.json().value("estado").toString(), QStringLiteral("encerrada"));
    QCOMPARE(
        e.db.scalar(QStringLiteral("select encerrada || '/' || encerrada_web from korva_mat.cotacao_compra_fornecedor"
                                   " where id_cotacao_compra_fornecedor = %1")
                        .arg(e.row)),
        QStringLiteral("1/1"));
    QCOMPARE(e.page(token).json().value("estado").toString(), QStringLiteral("encerrada"));
    // Nothing changes any more, by save or by a second send.
    for (const QString &suffix : {QString(), QStringLiteral("/enviar")}) {
        const Reply again = e.post(token, suffix, Env::body({Env::item(ids.at(0), "4")}), csrfOf(p));
        QCOMPARE(again.status, 409);
        QCOMPARE(again.json().value("erro").toString(), QStringLiteral("cotacao_encerrada"));
        QVERIFY(!again.json().value("mensagem").toString().isEmpty());
    }
    QCOMPARE(e.db.scalar(QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                        " where id_cotacao_compra_material = %1")
                             .arg(ids.at(0))),
        QStringLiteral("3"));
}

void TestPortalHttp::winnersRecordedRefuseChanges()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    const QStringList ids = e.items(e.row);
    const QString before =
        e.db.scalar(QStringLiteral("select valor_unitario || '/' || coalesce(marca, '') from"
                                   " korva_mat.cotacao_compra_material where id_cotacao_compra_material = %1")
                        .arg(ids.at(0)));
    // The buyer's computation marked a winner among the other supplier's items.
    QVERIFY(e.db.exec(QStringLiteral("update korva_mat.cotacao_compra_material set vencedor = 1"
                                     " where id_cotacao_compra_material = (select min(id_cotacao_compra_material)"
                                     " from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1)")
                          .arg(e.other)));
    const Reply r = e.post(token, QString(), Env::body({Env::item(ids.at(0), "7", "NOVA")}), csrfOf(p));
    QCOMPARE(r.status, 409);
    QCOMPARE(r.json().value("erro").toString(), QStringLiteral("vencedores_apurados"));
    QCOMPARE(e.db.scalar(QStringLiteral("select valor_unitario || '/' || coalesce(marca, '') from"
                                        " korva_mat.cotacao_compra_material where id_cotacao_compra_material = %1")
                             .arg(ids.at(0))),
        before);
    QCOMPARE(e.page(token).json().value("estado").toString(), QStringLiteral("vencedores"));
}

void TestPortalHttp::forgedRequestsRefused()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    const QByteArray body = Env::body({Env::item(e.items(e.row).first(), "5")});
    QCOMPARE(e.post(token, QString(), body, QString()).status, 403);
    QCOMPARE(e.post(token, QString(), body, csrfOf(p) + QStringLiteral("x")).status, 403);
    QCOMPARE(e.post(token, QString(), body, csrfOf(p), "application/x-www-form-urlencoded").status, 415);
    QCOMPARE(e.post(token, QString(), body, csrfOf(p), "text/plain").status, 415);
    QCOMPARE(e.post(token, QString(), body, csrfOf(p), "application/json", "https://outro.example").status, 403);
    // The same request from the page's own origin goes through.
    const QByteArray origin = QStringLiteral("http://127.0.0.1:%1").arg(e.portal.port()).toLatin1();
    QCOMPARE(e.post(token, QString(), body, csrfOf(p), "application/json", origin).status, 200);
    // The token service is not reached by a GET without credentials from a page either.
    QCOMPARE(e.http.get(e.portal.base() + QStringLiteral("/api/token/") + e.row).status, 401);
}

void TestPortalHttp::oversizedAndMalformedBodies()
{
    Env e;
    QVERIFY(e.start("max-body = 65536\n"));
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    const QByteArray head = "POST /api/cotacao/" + token.toLatin1()
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nX-Korva-CSRF: " + csrfOf(p).toLatin1()
        + "\r\n";
    // Announced too large: refused before the body is sent, the connection closed.
    const QByteArray big = raw(e.portal.port(), head + "Content-Length: 10000000\r\n\r\n");
    QVERIFY2(big.startsWith("HTTP/1.1 413"), big.constData());
    QVERIFY(big.contains("X-Content-Type-Options: nosniff"));
    QVERIFY(big.contains("requisicao_grande"));
    const QByteArray chunked = raw(e.portal.port(), head + "Transfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n");
    QVERIFY2(chunked.startsWith("HTTP/1.1 411"), chunked.constData());
    const QByteArray hugeHead = raw(e.portal.port(), head + "X-Filler: " + QByteArray(20000, 'a') + "\r\n\r\n");
    QVERIFY2(hugeHead.startsWith("HTTP/1.1 431"), hugeHead.constData());

    // Within the limit but not what the page sends.
    for (const QByteArray &body : {QByteArray("{"), QByteArray("[1,2]"), QByteArray("{\"itens\": 1}"), QByteArray(),
             QByteArray("{\"cabecalho\": {}, \"itens\": [{\"id\": 1}]}")}) {
        const Reply r = e.post(token, QString(), body, csrfOf(p));
        QVERIFY2(r.status == 400, body.constData());
        QCOMPARE(r.json().value("erro").toString(), QStringLiteral("requisicao_invalida"));
    }
    // The portal still answers.
    QCOMPARE(e.page(token).status, 200);
}

void TestPortalHttp::hostileTextKeptAsText()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    const QString id = e.items(e.row).first();
    const QString script = QStringLiteral("<script>alert('x')</script>");
    const QString sql = QStringLiteral("'); delete from korva_mat.cotacao_compra_material; --");
    const QString quotes = QStringLiteral("\"}]} \\u0000 ${x} {{TEXTOS}} </script><!--");
    QJsonObject item = Env::item(id, "1");
    item.insert(QStringLiteral("marca"), script);
    item.insert(QStringLiteral("observacao"), sql + QStringLiteral("\n") + quotes);
    QJsonObject head {{"id_condicao_pagamento_compra", ""}, {"tipo_frete", "R"}, {"valor_frete", "99"},
        {"data_validade", ""}, {"prazo_entrega", ""}, {"observacao", quotes + QStringLiteral("\n") + script}};
    const int rowsBefore =
        e.db.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material")).toInt();
    const Reply r = e.post(token, QString(), Env::body({item}, head), csrfOf(p));
    QVERIFY2(r.status == 200, r.body.constData());
    QCOMPARE(e.db.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material")).toInt(), rowsBefore);
    QCOMPARE(e.db.scalar(QStringLiteral(
                 "select marca from korva_mat.cotacao_compra_material where id_cotacao_compra_material = %1")
                             .arg(id)),
        script);
    QCOMPARE(e.db.scalar(QStringLiteral("select observacao_fornecedor from korva_mat.cotacao_compra_material"
                                        " where id_cotacao_compra_material = %1")
                             .arg(id)),
        sql + QStringLiteral("\n") + quotes);
    // Freight picked up: no freight amount, whatever was typed.
    QCOMPARE(
        e.db.scalar(QStringLiteral("select observacao_fornecedor || '#' || tipo_frete || '#' || valor_frete"
                                   " from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = %1")
                        .arg(e.row)),
        quotes + QStringLiteral("\n") + script + QStringLiteral("#R#0"));
    // Given back as JSON strings, never as markup.
    const Reply again = e.page(token);
    QVERIFY(again.headers.value("content-type").startsWith("application/json"));
    QCOMPARE(again.json().value("cabecalho").toObject().value("observacao").toString(),
        quotes + QStringLiteral("\n") + script);
    // The page itself carries no data of the quotation.
    const Reply html = e.http.get(e.portal.base() + QStringLiteral("/cotacao/") + token);
    QCOMPARE(html.status, 200);
    QVERIFY(!html.body.contains("alert("));
    QVERIFY(!html.body.contains("{{"));
}

void TestPortalHttp::invalidValuesNamed()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const Reply p = e.page(token);
    const QStringList ids = e.items(e.row);
    QJsonObject nan = Env::item(ids.at(0), "NaN");
    QJsonObject inf = Env::item(ids.at(1), "2");
    inf.insert(QStringLiteral("valor_desconto"), QStringLiteral("Infinity"));
    const Reply r = e.post(token, QString(), Env::body({nan, inf}), csrfOf(p), "application/json", QByteArray());
    QCOMPARE(r.status, 400);
    const QJsonArray fields = r.json().value("campos").toArray();
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).toObject().value("item").toString(), ids.at(0));
    QCOMPARE(fields.at(0).toObject().value("campo").toString(), QStringLiteral("valor_unitario"));
    QCOMPARE(fields.at(1).toObject().value("campo").toString(), QStringLiteral("valor_desconto"));
    QVERIFY(fields.at(0).toObject().value("mensagem").toString().contains(QStringLiteral("5")));

    // A discount larger than the item, and a payment condition of another supplier.
    QJsonObject tooMuch = Env::item(ids.at(0), "0.01");
    tooMuch.insert(QStringLiteral("valor_desconto"), QStringLiteral("99"));
    QCOMPARE(e.post(token, QString(), Env::body({tooMuch}), csrfOf(p))
                 .json()
                 .value("campos")
                 .toArray()
                 .first()
                 .toObject()
                 .value("campo"),
        QJsonValue(QStringLiteral("valor_desconto")));
    QVERIFY(e.db.exec(
        QStringLiteral("insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao,"
                       " codigo_fornecedor) select 987654, 'SÓ DO OUTRO', cf.codigo_fornecedor"
                       " from korva_mat.cotacao_compra_fornecedor cf where cf.id_cotacao_compra_fornecedor = %1")
            .arg(e.other)));
    QJsonObject head {{"id_condicao_pagamento_compra", "987654"}, {"tipo_frete", "C"}};
    const Reply cond = e.post(token, QString(), Env::body({Env::item(ids.at(0), "1")}, head), csrfOf(p));
    QCOMPARE(cond.status, 400);
    QCOMPARE(cond.json().value("campos").toArray().first().toObject().value("campo").toString(),
        QStringLiteral("id_condicao_pagamento_compra"));
    QVERIFY(!e.page(token).body.contains("SÓ DO OUTRO"));
    QVERIFY(e.db.scalar(QStringLiteral("select valor_unitario from korva_mat.cotacao_compra_material"
                                       " where id_cotacao_compra_material = %1")
                            .arg(ids.at(0)))
        != QStringLiteral("1"));
}

void TestPortalHttp::rateLimitPerToken()
{
    Env e;
    QVERIFY(e.start("rate-token = 4\n"));
    const QString token = e.token(e.row);
    const QString other = e.token(e.other);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(e.page(token).status, 200);
    const Reply limited = e.page(token);
    QCOMPARE(limited.status, 429);
    QCOMPARE(limited.json().value("erro").toString(), QStringLiteral("muitas_tentativas"));
    // Another supplier's link is not held back.
    QCOMPARE(e.page(other).status, 200);
}

void TestPortalHttp::pageInTheBrowsersLanguage()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    const struct
    {
        QByteArray header, lang, title;
    } cases[] = {{"es-PY,es;q=0.9", "es", "Cotización de compra"}, {"en-US,en;q=0.8", "en", "Purchase quotation"},
        {"pt-BR", "pt", "Cotação de compra"}};
    for (const auto &c : cases) {
        const Reply html =
            e.http.get(e.portal.base() + QStringLiteral("/cotacao/") + token, {{"Accept-Language", c.header}});
        QCOMPARE(html.status, 200);
        verifySecurityHeaders(html);
        QVERIFY(html.headers.value("content-type").startsWith("text/html"));
        QVERIFY(html.body.contains("<html lang=\"" + c.lang + "\">"));
        QVERIFY(html.body.contains("<title>" + c.title + "</title>"));
        QVERIFY(html.body.contains("name=\"viewport\""));
    }
    // A refused link's page says why, in the reader's language.
    const Reply bad = e.http.get(e.portal.base() + QStringLiteral("/cotacao/xyz"), {{"Accept-Language", "es"}});
    QCOMPARE(bad.status, 403);
    QVERIFY(bad.body.contains("Este enlace no es v"));
    // The script and style come from the portal itself.
    const Reply js = e.http.get(e.portal.base() + QStringLiteral("/static/portal.js"));
    QCOMPARE(js.status, 200);
    QVERIFY(js.headers.value("content-type").startsWith("text/javascript"));
    QVERIFY(!js.body.contains("innerHTML"));
    QCOMPARE(e.http.get(e.portal.base() + QStringLiteral("/static/../../etc/passwd")).status, 404);
}

// The server ends the portal's sessions (a restart, an administrator) while the portal
// keeps them in its pool: the next requests make them again instead of failing.
void TestPortalHttp::sessionsEndedByTheServerMadeAgain()
{
    Env e;
    QVERIFY(e.start());
    const QString token = e.token(e.row);
    QVERIFY(!token.isEmpty());
    const QString portalSessions = QStringLiteral(
        " from pg_stat_activity where application_name = 'korva-portal' and datname = current_database()");
    QVERIFY(e.db.scalar("select count(*)" + portalSessions).toInt() >= 1);
    QVERIFY(e.db.scalar("select count(pg_terminate_backend(pid))" + portalSessions).toInt() >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(e.db.scalar("select count(*)" + portalSessions), QStringLiteral("0"), 10000);

    // every pooled session is dead: each request below takes one
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!e.token(e.row).isEmpty());
        const Reply p = e.page(token);
        QVERIFY2(p.status == 200, p.body.constData());
        const Reply saved = e.post(
            token, QString(), Env::body({Env::item(e.items(e.row).at(0), QStringLiteral("3.%1").arg(i))}), csrfOf(p));
        QVERIFY2(saved.status == 200, saved.body.constData());
    }
    QCOMPARE(e.db.scalar(QStringLiteral("select valor_unitario::text from korva_mat.cotacao_compra_material"
                                        " where id_cotacao_compra_material = %1")
                             .arg(e.items(e.row).at(0))),
        QStringLiteral("3.4"));
}

void TestPortalHttp::burstOfConnectionsQueued()
{
    // Two hundred suppliers saving at the same moment: the connections the portal has not
    // taken yet wait in the kernel's queue instead of being dropped (a dropped connection
    // is tried again by the browser a second later). The portal is held still while they
    // arrive, so that only the queue takes them.
    Env e;
    QVERIFY(e.start());
    const pid_t pid = pid_t(e.portal.pid());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    struct Resume
    {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume {pid};
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 200; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, e.portal.port());
    }
    auto connected = [&sockets] {
        int n = 0;
        for (const auto &s : sockets)
            n += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return n;
    };
    // The kernel caps the queue at its own limit: on a machine whose limit is below 200 the
    // queue holds that many (and one more), still far beyond the 51 of a queue of 50.
    QFile limitFile(QStringLiteral("/proc/sys/net/core/somaxconn"));
    const int limit = limitFile.open(QIODevice::ReadOnly) ? limitFile.readAll().trimmed().toInt() : 4096;
    if (limit <= 64)
        QSKIP("this machine's connection queue limit (net.core.somaxconn) is too small to tell");
    QTRY_COMPARE_WITH_TIMEOUT(connected(), qMin(200, limit + 1), 10000);
    for (auto &s : sockets)
        s->abort();
    ::kill(pid, SIGCONT);
    // Taken up again, the portal goes on answering.
    const QString token = e.token(e.row);
    QTRY_COMPARE_WITH_TIMEOUT(e.page(token).status, 200, 10000);
}

QTEST_GUILESS_MAIN(TestPortalHttp)
#include "tst_portal_http.moc"
