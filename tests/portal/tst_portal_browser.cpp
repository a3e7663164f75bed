// A supplier in a real browser: headless Chromium, driven over its DevTools protocol,
// opens its link on a phone-sized screen, types two prices, sends its quotation, and the
// database holds what it typed, written by the portal's user.

#include "PortalFixture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWebSocket>

using namespace portaltest;

namespace {

const char Chromium[] = "/usr/bin/chromium";

// One DevTools connection: commands by id, events kept.
class DevTools
{
public:
    // Blocks until the socket connects or 15 seconds pass. Both events end the same loop, so the
    // socket's state, not the end of the loop, tells whether it worked.
    bool open(const QUrl &url)
    {
        QEventLoop loop;
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        QObject::connect(&m_socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
        // Connected before the socket opens, so no message is missed, and kept for the life of the
        // connection. An answer carries the id of its command and is filed under it; a message
        // without one is an event that the page raised by itself.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, &m_socket, [this](const QString &m) {
            const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
            if (o.contains(QStringLiteral("id")))
                m_replies.insert(o.value(QStringLiteral("id")).toInt(), o);
            else
                m_events.append(o);
        });
        m_socket.open(url);
        loop.exec();
        return m_socket.state() == QAbstractSocket::ConnectedState;
    }

    // Sends a command and waits for the answer with the same id, so answers may come in another
    // order or between events. On a timeout it returns an empty object, which callers read as a
    // missing value.
    QJsonObject call(const QString &method, const QJsonObject &params = {}, int timeoutMs = 20000)
    {
        const int id = ++m_next;
        m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(
            QJsonObject {{"id", id}, {"method", method},
                {"params", params}}).toJson(QJsonDocument::Compact)));
        QElapsedTimer t;
        t.start();
        // qWait keeps the event loop running; a plain sleep would stop the socket from delivering
        // the very answer awaited here.
        while (!m_replies.contains(id) && t.elapsed() < timeoutMs)
            QTest::qWait(20);
        return m_replies.take(id);
    }

    // The value of a JavaScript expression (awaited when it is a promise).
    QJsonValue eval(const QString &expression)
    {
        // returnByValue asks for the value itself instead of a handle to an object in the page, so
        // arrays such as the one click() needs arrive whole.
        const QJsonObject r = call(QStringLiteral("Runtime.evaluate"),
            {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
        // The outer result is the protocol's answer and the inner one describes the JavaScript
        // value. If the script threw, there is no value and this yields an undefined one, which
        // reads as false, 0 or an empty text.
        return r.value("result").toObject().value("result").toObject().value("value");
    }

    // Repeats the expression until it is true. Errors count as not yet true, so it can be used
    // while the page is still loading. The time limit is checked between attempts, so one slow
    // evaluation can overrun it.
    bool waitFor(const QString &expression, int timeoutMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (eval(expression).toBool())
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // A real click in the middle of an element.
    bool click(const QString &id)
    {
        // The element is scrolled into view first, because both its box and the mouse events use
        // coordinates relative to the visible area. A box at left 20 and top 400, 100 wide and 40
        // high, gives the point 70, 420. An unknown id makes the script throw, so no array comes
        // back.
        const QJsonValue box = eval(QStringLiteral("(function(){var e=document.getElementById('%1');"
                                                   "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                                                   "return [r.left+r.width/2, r.top+r.height/2];})()")
                                        .arg(id));
        if (!box.isArray())
            return false;
        const double x = box.toArray().at(0).toDouble(), y = box.toArray().at(1).toDouble();
        // The browser makes a click out of a press and a release at the same point, so both are
        // sent, in this order.
        for (const char *type : {"mousePressed", "mouseReleased"})
            call(QStringLiteral("Input.dispatchMouseEvent"),
                {{"type", type}, {"x", x}, {"y", y}, {"button", "left"}, {"clickCount", 1}});
        return true;
    }

    // Types into a field as a keyboard would (the field's own input events fire).
    void type(const QString &id, const QString &text)
    {
        // The click gives the field the focus, which is where the inserted text goes. Selecting
        // the contents next makes the text replace them: a field holding 0,00 becomes 12,5 and not
        // a mixture of the two.
        click(id);
        eval(QStringLiteral("document.getElementById('%1').select()").arg(id));
        call(QStringLiteral("Input.insertText"), {{"text", text}});
    }

    // Holds the events of the whole session, so the test can look for errors once at the end.
    QList<QJsonObject> events() const { return m_events; }

private:
    QWebSocket m_socket;
    int m_next = 0;
    QHash<int, QJsonObject> m_replies;
    QList<QJsonObject> m_events;
};

} // namespace

// One long scenario rather than separate tests: each step builds on what the page and the database
// hold after the one before, so the order of the steps matters.
class TestPortalBrowser : public QObject
{
    Q_OBJECT
private slots:
    void supplierTypesTwoPricesAndSends();
};

void TestPortalBrowser::supplierTypesTwoPricesAndSends()
{
    // The browser is part of the installation (scripts/common.sh): without it this fails.
    QVERIFY2(QFileInfo(QString::fromLatin1(Chromium)).isExecutable(), "chromium is not installed");

    TestDatabase db(TestDatabase::Demo);
    QVERIFY(db.isValid());
    QString row, other;
    QVERIFY(openSupplierRows(db, &row, &other));
    // Declared after db, so it is destroyed first and the portal has stopped before its database
    // object goes away.
    PortalProcess portal;
    QVERIFY(portal.start(db.conninfo(QStringLiteral("korva_web"))));
    Http http;
    // Asks for the supplier's token as the service user does; the supplier's own browser later
    // uses nothing but the link.
    const Reply tokenReply = http.get(
        portal.base() + QStringLiteral("/api/token/") + row, {{"Authorization", basic(ServiceUser, ServicePassword)}});
    QCOMPARE(tokenReply.status, 200);
    // The answer is a JSON string, so its first and last characters are quotes. For a body of five
    // characters, "abc", mid(1, 3) leaves abc.
    const QString link = portal.base() + QStringLiteral("/cotacao/")
        + QString::fromLatin1(tokenReply.body.mid(1, tokenReply.body.size() - 2));
    // The ids also form the names of the page's fields: u- for the unit price, m- for the brand
    // and total- for the line total, each followed by the material's id. Sorting fixes which
    // material is the first and which the second.
    const QStringList ids =
        db.rows(QStringLiteral("select id_cotacao_compra_material from korva_mat.cotacao_compra_material"
                               " where id_cotacao_compra_fornecedor = %1 order by 1")
                    .arg(row));
    QVERIFY(ids.size() >= 2);

    // An empty profile keeps settings and cookies of other sessions out. It is declared before the
    // browser, so the folder is removed after the browser has ended.
    QTemporaryDir profile;
    QProcess browser;
    // Chromium announces its DevTools address on standard error; with the channels merged,
    // readAll() finds it.
    browser.setProcessChannelMode(QProcess::MergedChannels);
    // Debugging port 0 lets the browser choose a free port, so the address has to be read from its
    // output before anything can connect.
    browser.start(QString::fromLatin1(Chromium),
        {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
            QStringLiteral("--remote-debugging-address=127.0.0.1"), QStringLiteral("--remote-debugging-port=0"),
            QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--lang=pt-BR"),
            QStringLiteral("about:blank")});
    QVERIFY(browser.waitForStarted());
    // A failed check returns from the test at once; the guard still ends the browser on those
    // paths, and kills it when it does not close within ten seconds.
    auto stopBrowser = qScopeGuard([&browser] {
        browser.terminate();
        if (!browser.waitForFinished(10000)) {
            browser.kill();
            browser.waitForFinished();
        }
    });
    QByteArray out;
    QElapsedTimer t;
    t.start();
    static const QRegularExpression ws(QStringLiteral("DevTools listening on (ws://[^\\s]+)"));
    QRegularExpressionMatch m;
    // Output is accumulated and searched as a whole, since the address may come after other
    // messages. The loop gives up after 30 seconds or when the browser ends, and what it printed
    // then becomes the failure message.
    while (t.elapsed() < 30000 && browser.state() == QProcess::Running) {
        browser.waitForReadyRead(500);
        out += browser.readAll();
        m = ws.match(QString::fromUtf8(out));
        if (m.hasMatch())
            break;
    }
    QVERIFY2(m.hasMatch(), out.constData());
    // This address belongs to the browser as a whole. Only its port is used, to ask for the list
    // of targets, because the commands below must go to the page's own socket.
    const QUrl browserUrl(m.captured(1));

    // The page target the browser opened.
    const Reply list = http.get(QStringLiteral("http://127.0.0.1:%1/json/list").arg(browserUrl.port()));
    QString pageWs;
    for (const QJsonValue &v : QJsonDocument::fromJson(list.body).array())
        if (v.toObject().value("type").toString() == QLatin1String("page"))
            pageWs = v.toObject().value("webSocketDebuggerUrl").toString();
    QVERIFY2(!pageWs.isEmpty(), list.body.constData());

    DevTools dt;
    QVERIFY(dt.open(QUrl(pageWs)));
    // Both are enabled before the page is opened, so script errors and log entries raised during
    // loading are recorded too and reach the check at the end.
    dt.call(QStringLiteral("Runtime.enable"));
    dt.call(QStringLiteral("Log.enable"));
    // A phone's screen.
    dt.call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
        {{"width", 390}, {"height", 844}, {"deviceScaleFactor", 2}, {"mobile", true}});
    // A Brazilian supplier's browser.
    dt.call(QStringLiteral("Network.enable"));
    // Must precede the navigation in order to be sent with the request for the page. The check
    // that the document's language is pt depends on it.
    dt.call(QStringLiteral("Network.setExtraHTTPHeaders"),
        {{"headers", QJsonObject {{"Accept-Language", "pt-BR,pt;q=0.9"}}}});
    dt.call(QStringLiteral("Page.navigate"), {{"url", link}});
    // Navigation is answered before the page has built its form, so the test waits for the second
    // material's price field. If it never appears, the page's text becomes the failure message.
    QVERIFY2(dt.waitFor(QStringLiteral("!!document.getElementById('u-%1')").arg(ids.at(1))),
        qPrintable(dt.eval(QStringLiteral("document.body && document.body.innerText")).toString()));
    QCOMPARE(dt.eval(QStringLiteral("document.getElementById('dado-fornecedor').textContent")).toString(),
        db.scalar(QStringLiteral(
            "select coalesce(f.nome_fantasia, f.razao_social) from korva_mat.cotacao_compra_fornecedor cf"
            " join korva_mat.fornecedor f on f.codigo_fornecedor = cf.codigo_fornecedor"
            " where cf.id_cotacao_compra_fornecedor = %1")
                      .arg(row)));
    QCOMPARE(dt.eval(QStringLiteral("document.documentElement.lang")).toString(), QStringLiteral("pt"));
    // Nothing wider than the phone.
    QVERIFY(dt.eval(QStringLiteral("document.documentElement.scrollWidth <= window.innerWidth")).toBool());

    // The prices are typed with a decimal comma and must be stored as 12.5 and 0.12345. The second
    // has five decimals, which shows that prices are not rounded to cents.
    dt.type(QStringLiteral("u-") + ids.at(0), QStringLiteral("12,5"));
    dt.type(QStringLiteral("u-") + ids.at(1), QStringLiteral("0,12345"));
    // The brand contains markup on purpose: it must be stored exactly as typed and must not become
    // an element of the page.
    dt.type(QStringLiteral("m-") + ids.at(0), QStringLiteral("Marca <b>X</b>"));
    // The totals follow what was typed (computed by the server).
    const QString expectedTotal = db.scalar(QStringLiteral(
        "select replace(to_char(round(quantidade_compra * 12.5 * (1 + (percentual_icms + valor_imposto) / 100)"
        " + valor_icms_st - valor_desconto + valor_acrescimo, 2), 'FM999999999990.00'), '.', ',')"
        " from korva_mat.cotacao_compra_material where id_cotacao_compra_material = %1 and tipo_imposto = 'P'")
                                                .arg(ids.at(0)));
    // The query finds a row only when the tax type is P, so the comparison is skipped for other
    // types. As an example, 10 units at 12.5 with percentages adding up to 10 and no other amounts
    // give 10 * 12.5 * 1.1 = 137.5, shown as 137,50.
    if (!expectedTotal.isEmpty())
        QVERIFY2(dt.waitFor(QStringLiteral("document.getElementById('total-%1').textContent === '%2'")
                                .arg(ids.at(0), expectedTotal)),
            qPrintable(
                dt.eval(QStringLiteral("document.getElementById('total-%1').textContent").arg(ids.at(0))).toString()
                + QStringLiteral(" != ") + expectedTotal));

    // Meanwhile the buyer sets the freight to the recipient's account; the supplier saves
    // its prices without touching the freight: the buyer's freight stays and shows.
    QVERIFY(db.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set tipo_frete = 'F', valor_frete = 40"
                                   " where id_cotacao_compra_fornecedor = %1")
                        .arg(row)));
    QVERIFY(dt.click(QStringLiteral("gravar")));
    // The page was loaded before the buyer's change, so the value F can only come from what the
    // server returned after saving; its arrival also shows that the save has finished.
    QVERIFY2(dt.waitFor(QStringLiteral("document.getElementById('frete').value === 'F'")),
        qPrintable(dt.eval(QStringLiteral("document.getElementById('aviso').textContent")).toString()));
    QCOMPARE(
        dt.eval(QStringLiteral("document.getElementById('valor-frete').value")).toString(), QStringLiteral("40,00"));
    // With the freight set to F its value must remain open to the supplier.
    QVERIFY(!dt.eval(QStringLiteral("document.getElementById('valor-frete').disabled")).toBool());
    // The conversion to float8 drops trailing zeros, so a stored 40.00 compares as 40.
    QCOMPARE(db.scalar(QStringLiteral(
                 "select tipo_frete || '/' || valor_frete::float8 from korva_mat.cotacao_compra_fornecedor"
                 " where id_cotacao_compra_fornecedor = %1")
                           .arg(row)),
        QStringLiteral("F/40"));
    // a material's stored unit price
    auto preco = [&db](const QString &id) {
        return db.scalar(QStringLiteral(
            "select valor_unitario from korva_mat.cotacao_compra_material where id_cotacao_compra_material = %1")
                             .arg(id));
    };
    // Read before the buyer's correction below overwrites it, to show that the first save stored
    // this price.
    QCOMPARE(preco(ids.at(1)), QStringLiteral("0.12345"));
    // The buyer then corrects the second material's price; the supplier types only a brand
    // for that material and sends: what the supplier did not change keeps what the buyer
    // stored, so the buyer's price stays beside the supplier's brand.
    QVERIFY(
        db.exec(QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 7,"
                               " valor_total = round(quantidade_compra * 7, 2) where id_cotacao_compra_material = %1")
                    .arg(ids.at(1))));
    // The page still shows 0,12345 as this material's price. If sending wrote back every field on
    // the page, that old value would replace the buyer's 7.
    dt.type(QStringLiteral("m-") + ids.at(1), QStringLiteral("Outra"));

    QVERIFY(dt.click(QStringLiteral("enviar")));
    // The confirmation has to be visible before its button is clicked: a hidden element has an
    // empty box, and the click would land elsewhere.
    QVERIFY(dt.waitFor(QStringLiteral("!document.getElementById('confirmacao').hidden")));
    QVERIFY(dt.click(QStringLiteral("confirmar-envio")));
    // The thanks message marks the end of the sending, so the database is read only after it
    // appears.
    QVERIFY2(
        dt.waitFor(QStringLiteral("document.getElementById('aviso').textContent === 'Cotação enviada. Obrigado!'")),
        qPrintable(dt.eval(QStringLiteral("document.getElementById('aviso').textContent")).toString()));
    // The page is read-only now.
    QVERIFY(dt.eval(QStringLiteral("document.getElementById('u-%1').disabled").arg(ids.at(0))).toBool());

    QCOMPARE(db.scalar(QStringLiteral("select valor_unitario || '#' || marca from korva_mat.cotacao_compra_material"
                                      " where id_cotacao_compra_material = %1")
                           .arg(ids.at(0))),
        QStringLiteral("12.5#Marca <b>X</b>"));
    // Together with the brand checked next, this shows that a single send stored the supplier's
    // change and kept the buyer's price on the same row.
    QCOMPARE(preco(ids.at(1)), QStringLiteral("7"));
    QCOMPARE(db.scalar(QStringLiteral("select marca from korva_mat.cotacao_compra_material"
                                      " where id_cotacao_compra_material = %1")
                           .arg(ids.at(1))),
        QStringLiteral("Outra"));
    // Sending closes the supplier's quotation, the state that openSupplierRows required to be 0 at
    // the start.
    QCOMPARE(db.scalar(QStringLiteral("select encerrada from korva_mat.cotacao_compra_fornecedor"
                                      " where id_cotacao_compra_fornecedor = %1")
                           .arg(row)),
        QStringLiteral("1"));
    // Each typed price logged once, under the portal's user.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) || '#' || count(distinct id_cotacao_compra_material)"
                                      " from korva_mat.cotacao_compra_material_log where usuario = 'KORVA_WEB'"
                                      " and id_cotacao_compra_fornecedor = %1 and nome_campo = 'VALOR_UNITARIO'"
                                      " and valor_atual in ('12.5', '0.12345')")
                           .arg(row)),
        QStringLiteral("2#2"));
    // The markup the supplier typed stayed text on the page.
    QCOMPARE(dt.eval(QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0);
    // No script error and no blocked resource (the page keeps to its own security policy).
    for (const QJsonObject &e : dt.events()) {
        // Goes through the events of the whole session, from loading to sending. An uncaught
        // script exception fails the test whatever its text.
        const QString method = e.value("method").toString();
        QVERIFY2(method != QLatin1String("Runtime.exceptionThrown"), QJsonDocument(e).toJson().constData());
        // Log entries below the error level are let through.
        if (method == QLatin1String("Log.entryAdded"))
            QVERIFY2(e.value("params").toObject().value("entry").toObject().value("level").toString()
                    != QLatin1String("error"),
                QJsonDocument(e).toJson().constData());
    }
}

// The browser is a separate process and the test has no windows of its own, so an application
// object without a graphical display is enough; its event loop still serves the sockets and
// timers.
QTEST_GUILESS_MAIN(TestPortalBrowser)
#include "tst_portal_browser.moc"
