// The supplier web page's pieces without the network: link tokens, request framing,
// the checking of typed values, the totals, the language choice and the rate limits.

#include "services/portal/GuardedTcpServer.h"
#include "services/portal/PortalOptions.h"
#include "services/portal/PortalTexts.h"
#include "services/portal/PortalToken.h"
#include "services/portal/QuoteInput.h"
#include "services/portal/RateLimiter.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace korva;
using namespace korva::portal;

// Exercises the portal's parsing, signing, totalling and limiting code in one process, on strings
// and byte arrays built in memory and with clock values passed in, so no result hangs on a socket
// or the time of day. Qt Test runs each slot ending in _data first to fill a table, then runs the
// slot of the same name once per row, which fetches the columns by name. The class has no fields,
// so tests share nothing but the constants and body builders in this source. A new case is
// normally one more row.
class TestPortalParts : public QObject
{
    Q_OBJECT
private slots:
    void tokenRoundTripAndRefusals();
    void framing_data();
    void framing();
    void amounts_data();
    void amounts();
    void hostileFieldsRefused_data();
    void hostileFieldsRefused();
    void malformedBodies_data();
    void malformedBodies();
    void totalsFollowTheQuotationRules();
    void mergeKeepsWhatTheSupplierLeft_data();
    void mergeKeepsWhatTheSupplierLeft();
    void mergeOfAMaterial_data();
    void mergeOfAMaterial();
    void unknownMaterialAndNegativeTotalRefused();
    void language_data();
    void language();
    void rateLimitPerKey();
    void optionsRefuseUnsafeSettings_data();
    void optionsRefuseUnsafeSettings();
};

void TestPortalParts::tokenRoundTripAndRefusals()
{
    const PortalToken tokens(QByteArray(32, 'k'));
    // A fixed instant makes the expiry predictable: 1700000000 plus 30 days of 86400 seconds is
    // 1702592000.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const QString t = tokens.make(4711, now.addDays(30));
    TokenContent c;
    QCOMPARE(tokens.check(t, now, &c), TokenCheck::Valid);
    QCOMPARE(c.idFornecedor, qint64(4711));
    QCOMPARE(c.expiresAt, now.addDays(30).toSecsSinceEpoch());
    // The supplier row is not in clear sight of a guesser: the text is not the number.
    QVERIFY(!t.contains(QStringLiteral("4711")));

    // Expired: a second after the limit.
    QCOMPARE(tokens.check(t, now.addDays(30), &c), TokenCheck::Expired);
    // Another installation's key signs another token.
    const PortalToken other(QByteArray(32, 'x'));
    // Payload and check time are the same as in the valid case, so the key alone causes this
    // refusal.
    QCOMPARE(other.check(t, now, &c), TokenCheck::BadSignature);
    // The payload changed to another supplier row, signature kept.
    const QString forged =
        QString::fromLatin1(QByteArray("4712." + QByteArray::number(now.addDays(30).toSecsSinceEpoch()))
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
        + t.mid(t.indexOf(QLatin1Char('.')));
    // A token is the base64url text of "row.expiry", a dot, then the signature. That alphabet has
    // no dot, so the first dot found is the separator, and cutting there keeps the genuine
    // signature behind the new payload. The forged expiry still lies ahead, so the answer cannot
    // be Expired.
    QCOMPARE(tokens.check(forged, now, &c), TokenCheck::BadSignature);
    // One character of the signature changed.
    QString flipped = t;
    // The last character of unpadded base64 can carry spare bits that decoding ignores, so the one
    // before it is changed. Swapping A for B and anything else for A guarantees a real difference.
    flipped[flipped.size() - 2] =
        flipped.at(flipped.size() - 2) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // Any refusal will do here; the test does not fix which one.
    QVERIFY(tokens.check(flipped, now, &c) != TokenCheck::Valid);
    // Shapes that fail before a signature matters: empty, no separator, too many parts, a trailing
    // dot after a good token, characters outside the alphabet, and 300 characters without a dot.
    // Each must be told apart from a wrong signature.
    for (const QString &bad : {QString(), QStringLiteral("abc"), QStringLiteral("a.b.c"), t + QStringLiteral("."),
             QStringLiteral("%00.%00"), QString(300, QLatin1Char('A'))})
        QVERIFY2(tokens.check(bad, now, &c) == TokenCheck::Malformed, qPrintable(bad));

    // The anti-forgery value is bound to the token.
    QVERIFY(tokens.csrfMatches(t, tokens.csrfFor(t)));
    // Both tokens come from the same key and have the same expiry, so the supplier row alone makes
    // the values differ.
    QVERIFY(!tokens.csrfMatches(t, tokens.csrfFor(tokens.make(4712, now.addDays(30)))));
    // A request that leaves the value out must fail like one with a wrong value.
    QVERIFY(!tokens.csrfMatches(t, QString()));
}

// Each row lists the chunks in the order they arrive and the status expected after the last one. 0
// means carry on; other values are the HTTP status to answer with. The body limit of 1000 is set
// in framing().
void TestPortalParts::framing_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("status");
    const QByteArray head = "POST /api/cotacao/x HTTP/1.1\r\nHost: h\r\n";
    QTest::newRow("small body") << QList<QByteArray> {head + "Content-Length: 5\r\n\r\nabcde"} << 0;
    // No body follows the head, so the announced length alone decides: 1000 passes and 1001 in the
    // next row is refused before a byte of body is read.
    QTest::newRow("at the limit") << QList<QByteArray> {head + "Content-Length: 1000\r\n\r\n"} << 0;
    QTest::newRow("announced too large") << QList<QByteArray> {head + "Content-Length: 1001\r\n\r\n"} << 413;
    // A chunked body announces no total size, so it cannot be held against the limit up front; the
    // answer is 411, length required.
    QTest::newRow("chunked") << QList<QByteArray> {head + "Transfer-Encoding: chunked\r\n\r\n"} << 411;
    // Two different lengths leave it open where the body ends and the next request begins, so
    // neither is picked.
    QTest::newRow("two lengths") << QList<QByteArray> {head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n"} << 400;
    QTest::newRow("negative length") << QList<QByteArray> {head + "Content-Length: -1\r\n\r\n"} << 400;
    // The head has no closing blank line. The refusal must therefore come while the head is still
    // growing, or an endless head would be buffered without limit.
    QTest::newRow("head too long") << QList<QByteArray> {head + "X: " + QByteArray(17000, 'a')} << 431;
    // The size of the second request of a connection is checked as well, also when its
    // head arrives split, right after the first body.
    QTest::newRow("second request too large")
        << QList<QByteArray> {head + "Content-Length: 3\r\n\r\nab", "c" + head + "Content-Le", "ngth: 5000\r\n\r\n"}
        << 413;
    // Both requests sit in one chunk. The framing must step over exactly the three bytes "abc" to
    // find the second head; one byte off and it would misread the request line.
    QTest::newRow("keep-alive within limits")
        << QList<QByteArray> {head + "Content-Length: 3\r\n\r\nabc" + head + "Content-Length: 900\r\n\r\n"} << 0;
}

void TestPortalParts::framing()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, status);
    // One object takes all chunks of a row, because it has to remember where it stands inside a
    // head or body between calls.
    RequestFraming f(1000);
    int last = 0;
    for (const QByteArray &c : chunks)
        last = f.feed(c);
    // Just the status of the final chunk is compared, so a row has to end with the chunk that
    // brings the decision.
    QCOMPARE(last, status);
}

// The value column is the canonical text after parsing, with a dot as decimal separator. It stays
// empty for refused rows, where it is not compared.
void TestPortalParts::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("value");
    QTest::newRow("dot") << "12.345" << 5 << true << "12.345";
    QTest::newRow("comma") << "12,5" << 2 << true << "12.5";
    // An empty field counts as a typed zero and not as an error.
    QTest::newRow("empty is zero") << "" << 2 << true << "0";
    QTest::newRow("five decimals of a unit price") << "0.00001" << 5 << true << "0.00001";
    // Surplus decimals are refused and not rounded, so the supplier never sees a different amount
    // from the one typed. The same call with 5 decimals would have room for 1.005.
    QTest::newRow("too many decimals") << "1.005" << 2 << false << "";
    QTest::newRow("negative") << "-1" << 2 << false << "";
    QTest::newRow("plus") << "+1" << 2 << false << "";
    // This and the next rows hold spellings that common floating-point parsers accept but that are
    // no plain amount: NaN, Infinity and 1e3.
    QTest::newRow("NaN") << "NaN" << 2 << false << "";
    QTest::newRow("Infinity") << "Infinity" << 2 << false << "";
    QTest::newRow("exponent") << "1e3" << 2 << false << "";
    // Dot and comma are each accepted as the decimal separator, so a text with both would need a
    // guess about grouping; it is refused.
    QTest::newRow("grouping") << "1.000,50" << 2 << false << "";
    QTest::newRow("thirteen digits") << "1234567890123" << 2 << false << "";
    QTest::newRow("hex") << "0x10" << 2 << false << "";
    QTest::newRow("inner space") << "1 000" << 2 << false << "";
}

void TestPortalParts::amounts()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, accepted);
    QFETCH(QString, value);
    // The start value 999 appears in no row. If parseAmount returned true without writing, "empty
    // is zero" would show 999 in place of 0.
    DecimalExato v = DecimalExato::DeTexto(QStringLiteral("999"));
    QCOMPARE(parseAmount(text, decimals, &v), accepted);
    if (accepted)
        QCOMPARE(v.Texto(), value);
}

namespace {

// A material that passes every check, so that a test replacing one field knows the cause of the
// error. Numbers are sent as JSON strings, which keeps their exact decimal text away from binary
// floating point.
QJsonObject validItem(const QString &id)
{
    return QJsonObject {{"id", id}, {"valor_unitario", "5"}, {"tipo_imposto", "%"}, {"valor_imposto", "10"},
        {"percentual_icms", "12"}, {"valor_icms_st", "0"}, {"valor_desconto", "0"}, {"marca", "ACME"},
        {"prazo_entrega", "7"}, {"observacao", "ok"}};
}

// Wraps head and items under the two keys the parser expects. It checks nothing, so broken content
// passes through as given.
QByteArray bodyWith(const QJsonObject &head, const QJsonArray &items)
{
    return QJsonDocument(QJsonObject {{"cabecalho", head}, {"itens", items}}).toJson();
}

// The header counterpart of validItem. The note holds a line break on purpose: it is allowed here,
// while the brand refuses one.
QJsonObject validHead()
{
    return QJsonObject {{"id_condicao_pagamento_compra", "1"}, {"tipo_frete", "F"}, {"valor_frete", "30"},
        {"data_validade", "2030-01-31"}, {"prazo_entrega", "10"}, {"observacao", "linha 1\nlinha 2"}};
}

} // namespace

// Each row spoils one field. inItem says whether it belongs to the material or the header, which
// matters because prazo_entrega and observacao exist in both; key is the error key expected back.
void TestPortalParts::hostileFieldsRefused_data()
{
    QTest::addColumn<bool>("inItem");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("key");
    QTest::newRow("unit price NaN") << true << "valor_unitario" << QJsonValue("NaN") << "numero_invalido";
    // The value 5.5 would be fine as text; its JSON type is what is refused. It is still reported
    // against the field and not as a broken request.
    QTest::newRow("unit price as a JSON number")
        << true << "valor_unitario" << QJsonValue(5.5) << "requisicao_invalida";
    QTest::newRow("tax type") << true << "tipo_imposto" << QJsonValue("P") << "opcao_invalida";
    // The limit applies to a rate: validItem sets tipo_imposto to "%", so 100.01 is read as a
    // percentage.
    QTest::newRow("IPI rate over 100") << true << "valor_imposto" << QJsonValue("100.01") << "percentual_invalido";
    QTest::newRow("ICMS Infinity") << true << "percentual_icms" << QJsonValue("Infinity") << "numero_invalido";
    QTest::newRow("ST exponent") << true << "valor_icms_st" << QJsonValue("1e9") << "numero_invalido";
    QTest::newRow("discount negative") << true << "valor_desconto" << QJsonValue("-3") << "numero_invalido";
    QTest::newRow("brand too long") << true << "marca" << QJsonValue(QString(101, QLatin1Char('x'))) << "texto_longo";
    QTest::newRow("brand with a line break") << true << "marca" << QJsonValue("a\nb") << "texto_invalido";
    // The string is built from QChar(0), since a literal starting with NUL would end there and
    // arrive empty.
    QTest::newRow("brand with NUL") << true << "marca" << QJsonValue(QString(QChar(0)) + "x") << "texto_invalido";
    // U+202E reverses the display direction of what follows, so the note would read differently on
    // screen from what is stored.
    QTest::newRow("observation with bidi override")
        << true << "observacao" << QJsonValue(QString::fromUtf16(u"a\u202Eb")) << "texto_invalido";
    QTest::newRow("item term") << true << "prazo_entrega" << QJsonValue("3651") << "dias_invalidos";
    QTest::newRow("item term fraction") << true << "prazo_entrega" << QJsonValue("1.5") << "dias_invalidos";
    // The id must be a number from end to end; a leading 1 is not enough.
    QTest::newRow("payment condition SQL")
        << false << "id_condicao_pagamento_compra" << QJsonValue("1 or 1=1") << "opcao_invalida";
    QTest::newRow("freight kind") << false << "tipo_frete" << QJsonValue("X") << "opcao_invalida";
    QTest::newRow("freight NaN") << false << "valor_frete" << QJsonValue("NaN") << "numero_invalido";
    // The form is right but February has no 30th day, so the calendar is checked as well as the
    // pattern.
    QTest::newRow("validity") << false << "data_validade" << QJsonValue("2030-02-30") << "data_invalida";
    QTest::newRow("validity other form") << false << "data_validade" << QJsonValue("31/01/2030") << "data_invalida";
    QTest::newRow("term") << false << "prazo_entrega" << QJsonValue("-1") << "dias_invalidos";
    QTest::newRow("observation too long")
        << false << "observacao" << QJsonValue(QString(4001, QLatin1Char('a'))) << "texto_longo";
}

void TestPortalParts::hostileFieldsRefused()
{
    QFETCH(bool, inItem);
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(QString, key);
    QJsonObject head = validHead();
    // The id 17 comes back in the error, which ties a message to its material.
    QJsonObject item = validItem(QStringLiteral("17"));
    (inItem ? item : head).insert(field, value);
    QuoteInput input;
    QVector<FieldError> errors;
    QString fatal;
    // The call fails while fatal stays empty: a bad field is reported in the list, and fatal is
    // kept for bodies whose structure cannot be read.
    QVERIFY(!parseQuoteInput(bodyWith(head, {item}), &input, &errors, &fatal));
    QVERIFY(fatal.isEmpty());
    // Exactly one error shows that the spoiled field does not drag valid neighbours along.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().field, field);
    QCOMPARE(errors.first().key, key);
    // Header errors carry item 0, so 0 cannot serve as a material's id.
    QCOMPARE(errors.first().item, inItem ? qint64(17) : qint64(0));

    // The same body with the valid value goes through, and markup is kept as text.
    QJsonObject cleanItem = validItem(QStringLiteral("17"));
    cleanItem.insert(QStringLiteral("marca"), QStringLiteral("<script>alert(1)</script>'; drop table x;--"));
    // The list still holds the error of the first call.
    errors.clear();
    QVERIFY(parseQuoteInput(bodyWith(validHead(), {cleanItem}), &input, &errors, &fatal));
    QCOMPARE(input.itens.first().marca, QStringLiteral("<script>alert(1)</script>'; drop table x;--"));
    // The line break survives both the JSON escaping and the text check.
    QCOMPARE(input.cabecalho.observacao, QStringLiteral("linha 1\nlinha 2"));
    QCOMPARE(input.cabecalho.valorFrete.Texto(), QStringLiteral("30"));
}

// These bodies are wrong in structure, so there is no field to point at and the whole request is
// refused.
void TestPortalParts::malformedBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not JSON") << QByteArray("valor=1");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("truncated") << QByteArray("{\"cabecalho\": {");
    QTest::newRow("no items") << QByteArray("{\"cabecalho\": {}}");
    QTest::newRow("items not a list") << QByteArray("{\"cabecalho\": {}, \"itens\": {}}");
    QTest::newRow("item not an object") << QByteArray("{\"cabecalho\": {}, \"itens\": [1]}");
    QTest::newRow("item id a number") << QByteArray("{\"cabecalho\": {}, \"itens\": [{\"id\": 5}]}");
    QTest::newRow("item id text") << QByteArray("{\"cabecalho\": {}, \"itens\": [{\"id\": \"5 or 1=1\"}]}");
    // With the same material twice it would be unclear which entry counts, so neither is taken.
    QTest::newRow("item twice") << QByteArray("{\"cabecalho\": {}, \"itens\": [{\"id\": \"5\"}, {\"id\": \"5\"}]}");
    // The ids run from 1 to MaxItems + 1 without repeats, so this row cannot be refused as a
    // duplicate; the count is one over the limit.
    QJsonArray many;
    for (int i = 1; i <= MaxItems + 1; ++i)
        many.append(QJsonObject {{"id", QString::number(i)}});
    QTest::newRow("too many items") << bodyWith(QJsonObject(), many);
}

void TestPortalParts::malformedBodies()
{
    QFETCH(QByteArray, body);
    QuoteInput input;
    QVector<FieldError> errors;
    QString fatal;
    QVERIFY(!parseQuoteInput(body, &input, &errors, &fatal));
    // Every structural defect gives the same key, whichever check found it.
    QCOMPARE(fatal, QStringLiteral("requisicao_invalida"));
}

void TestPortalParts::totalsFollowTheQuotationRules()
{
    // Tax type "%": q = 10, u = 5, ICMS 12, IPI 10: 50 + 11 = 61. Tax type "$": 3 + 2 added.
    QVector<StoredItem> stored = {{1, DecimalExato(10), DecimalExato(), DecimalExato(), {}},
        {2, DecimalExato(4), DecimalExato(), DecimalExato(), {}},
        {3, DecimalExato(1), DecimalExato(), DecimalExato::DeTexto(QStringLiteral("934")), {}}};
    QuoteInput input;
    // The tax kind is left at its default, which has to mean percent: 22 % of 50 gives 61, whereas
    // 10 and 12 taken as amounts would give 72.
    ItemInput a;
    a.id = 1;
    a.unitario = DecimalExato(5);
    a.ipi = DecimalExato(10);
    a.icms = DecimalExato(12);
    ItemInput b;
    b.id = 2;
    b.unitario = DecimalExato::DeTexto(QStringLiteral("0.33333"));
    // With the flag off, ipi and icms hold money for the whole line, not per unit: 3 + 2 is added
    // once although the quantity is 4.
    b.impostoPercentual = false;
    b.ipi = DecimalExato(3);
    b.icms = DecimalExato(2);
    b.desconto = DecimalExato::DeTexto(QStringLiteral("0.33"));
    // Material 3 is left out on purpose. Its stored total of 934 must still enter the sum, or a
    // partly filled quotation would come out too low.
    input.itens = {a, b};
    input.cabecalho.valorFrete = DecimalExato(30);
    // Discount 10 % of the items, surcharge $ 50.
    StoredHeader header {DecimalExato(10), true, DecimalExato(50), false, {}};
    QuoteTotals t;
    QVector<FieldError> errors;
    QVERIFY(computeTotals(stored, header, input, &t, &errors));
    // Line totals are looked up by material id, not by position.
    QCOMPARE(t.itens.value(1).Texto(), QStringLiteral("61"));
    // 4 x 0.33333 = 1.33332 + 5 - 0.33 = 6.00332 -> 6.00 exactly, no binary fraction.
    QCOMPARE(t.itens.value(2).Texto(), QStringLiteral("6"));
    // Items 61 + 6 + 934 (untyped, stored) = 1001; 30 + 1001 + 50 - 100.1 = 980.9.
    QCOMPARE(t.somaItens.Texto(), QStringLiteral("1001"));
    // The base is the items' sum without freight: 10 % of 1001 is 100.1, while including the 30
    // would give 103.1.
    QCOMPARE(t.desconto.Texto(), QStringLiteral("100.1"));
    QCOMPARE(t.acrescimo.Texto(), QStringLiteral("50"));
    QCOMPARE(t.total.Texto(), QStringLiteral("980.9"));
}

// Typed against read: a condition left as read takes the stored one; a changed one is
// the supplier's. Amounts compare as numbers; freight has a value only when the
// recipient pays it.
void TestPortalParts::mergeKeepsWhatTheSupplierLeft_data()
{
    QTest::addColumn<QString>("typed"); // condition|freight kind|freight|validity|days|note
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("merged");
    // What the page showed when the supplier opened it. Rows using it differ in what was typed and
    // in what the store has held since.
    const QString read = QStringLiteral("3|C|0||10|a");
    QTest::newRow("nothing typed: all stored") << read << read << "4|F|40|2031-01-31|20|b"
                                               << "4|F|40|2031-01-31|20|b";
    QTest::newRow("each typed one kept") << "5|R|0|2030-12-01|12|c" << read << "4|F|40|2031-01-31|20|b"
                                         << "5|R|0|2030-12-01|12|c";
    // The decision falls field by field: days went from 10 to 15 and are kept, while the untouched
    // condition, kind, freight and note come from the store.
    QTest::newRow("typed days only") << "3|C|0||15|a" << read << "4|F|40||20|b"
                                     << "4|F|40||15|b";
    // A text comparison would see 10.50 as typed over 10.5 and lose the stored 12.
    QTest::newRow("10.5 read as 10.50 is no change") << "3|F|10.50||10|a"
                                                     << "3|F|10.5||10|a"
                                                     << "3|F|12||10|a"
                                                     << "3|F|12||10|a";
    QTest::newRow("freight value typed over the stored one") << "3|F|7||10|a"
                                                             << "3|F|40||10|a"
                                                             << "3|F|30||10|a"
                                                             << "3|F|7||10|a";
    // Freight kind and value must agree after the merge. Keeping the stored 40 beside the new kind
    // R would charge freight the recipient does not pay.
    QTest::newRow("kind typed away from recipient drops the value") << "3|R|0||10|a"
                                                                    << "3|F|40||10|a"
                                                                    << "3|F|40||10|a"
                                                                    << "3|R|0||10|a";
    // Clearing a field is a change too: the read 3 and 10 were emptied, so the stored 4 and 20
    // must not come back.
    QTest::newRow("emptied condition and days") << "|C|0|||a" << read << "4|C|0||20|a"
                                                << "|C|0|||a";
}

void TestPortalParts::mergeKeepsWhatTheSupplierLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QFETCH(QString, stored);
    QFETCH(QString, merged);
    // Turns a row's six parts into a header. An empty condition, date or term leaves the optional
    // unset, which differs from 0; the freight part goes through DeTexto.
    auto header = [](const QString &text) {
        const QStringList f = text.split(QLatin1Char('|'));
        HeaderInput h;
        if (!f.at(0).isEmpty())
            h.condicaoPagamento = f.at(0).toLongLong();
        h.tipoFrete = f.at(1);
        h.valorFrete = DecimalExato::DeTexto(f.at(2));
        if (!f.at(3).isEmpty())
            h.validade = QDate::fromString(f.at(3), Qt::ISODate);
        if (!f.at(4).isEmpty())
            h.prazoEntrega = f.at(4).toInt();
        h.observacao = f.at(5);
        return h;
    };
    // The three arguments have the same type, so a swapped order would compile; it is typed, read,
    // stored.
    const HeaderInput m = mergeHeader(header(typed), header(read), header(stored));
    // The result is written back in the table's form so that one comparison covers six fields and
    // a failure shows them together. Amounts print without trailing zeros, so the merged column
    // has to use the short form.
    const QString result =
        QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(m.condicaoPagamento ? QString::number(*m.condicaoPagamento) : QString(), m.tipoFrete,
                m.valorFrete.Texto(), m.validade ? m.validade->toString(Qt::ISODate) : QString(),
                m.prazoEntrega ? QString::number(*m.prazoEntrega) : QString(), m.observacao);
    QCOMPARE(result, merged);
}

// A material: each field the supplier left as read takes the stored one; the taxes' kind
// and both values are one field.
void TestPortalParts::mergeOfAMaterial_data()
{
    QTest::addColumn<QString>("typed"); // price|taxes in %|IPI|ICMS|ST|discount|brand|days|note
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("merged");
    const QString read = QStringLiteral("10|1|5|12|0|0|A|10|x");
    QTest::newRow("only the brand typed") << "10|1|5|12|0|0|B|10|x" << read << "7|1|5|12|0|0|A|10|x"
                                          << "7|1|5|12|0|0|B|10|x";
    QTest::newRow("price typed over the stored one") << "11|1|5|12|0|0|A|10|x" << read << "7|1|5|12|0|0|C|20|y"
                                                     << "11|1|5|12|0|0|C|20|y";
    // Only the days were typed. The stored taxes are amounts (kind 0, values 3 and 2); taking the
    // values without their kind would turn 3 in money into 3 %.
    QTest::newRow("taxes kept whole from the store") << "10|1|5|12|0|0|A|12|x" << read << "10|0|3|2|0|0|A|10|x"
                                                     << "10|0|3|2|0|0|A|12|x";
    // The reverse case: one typed rate of 6 brings the supplier's kind and ICMS 12 along, since 6
    // beside the stored kind 0 would become an amount.
    QTest::newRow("one tax typed: the three are the supplier's")
        << "10|1|6|12|0|0|A|10|x" << read << "10|0|3|2|0|0|A|10|x"
        << "10|1|6|12|0|0|A|10|x";
    // Price 10.00 and rate 5.00 equal the read 10 and 5, so the stored price 9, ST 1 and discount
    // 2 win.
    QTest::newRow("5.0 read as 5.00 is no change") << "10.00|1|5.00|12|0|0|A|10|x" << read << "9|1|5|12|1|2|A|10|x"
                                                   << "9|1|5|12|1|2|A|10|x";
}

void TestPortalParts::mergeOfAMaterial()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QFETCH(QString, stored);
    QFETCH(QString, merged);
    // Unlike the header, a material has no optional parts here, so every one of the nine columns
    // needs a value. The id is not in the table; it is 7 in all three inputs and must come out
    // unchanged.
    auto item = [](const QString &text) {
        const QStringList f = text.split(QLatin1Char('|'));
        ItemInput i;
        i.id = 7;
        i.unitario = DecimalExato::DeTexto(f.at(0));
        i.impostoPercentual = f.at(1) == QLatin1String("1");
        i.ipi = DecimalExato::DeTexto(f.at(2));
        i.icms = DecimalExato::DeTexto(f.at(3));
        i.icmsSt = DecimalExato::DeTexto(f.at(4));
        i.desconto = DecimalExato::DeTexto(f.at(5));
        i.marca = f.at(6);
        i.prazoEntrega = f.at(7).toInt();
        i.observacao = f.at(8);
        return i;
    };
    const ItemInput m = mergeItem(item(typed), item(read), item(stored));
    QCOMPARE(m.id, qint64(7));
    QCOMPARE(QStringList({m.unitario.Texto(), m.impostoPercentual ? QStringLiteral("1") : QStringLiteral("0"),
                             m.ipi.Texto(), m.icms.Texto(), m.icmsSt.Texto(), m.desconto.Texto(), m.marca,
                             QString::number(m.prazoEntrega), m.observacao})
                 .join(QLatin1Char('|')),
        merged);
}

// Both materials are wrong in different ways, and both must be reported in one pass, in input
// order, so the supplier can correct them together.
void TestPortalParts::unknownMaterialAndNegativeTotalRefused()
{
    const QVector<StoredItem> stored = {{1, DecimalExato(2), DecimalExato(), DecimalExato(), {}}};
    QuoteInput input;
    ItemInput foreign;
    foreign.id = 99;
    ItemInput negative;
    negative.id = 1;
    negative.unitario = DecimalExato(1);
    // Quantity 2 at price 1 gives 2; less the discount of 3 the line is -1.
    negative.desconto = DecimalExato(3);
    negative.impostoPercentual = false;
    input.itens = {foreign, negative};
    QuoteTotals t;
    QVector<FieldError> errors;
    QVERIFY(!computeTotals(stored, StoredHeader(), input, &t, &errors));
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors.at(0).key, QStringLiteral("material_desconhecido"));
    QCOMPARE(errors.at(0).item, qint64(99));
    QCOMPARE(errors.at(1).key, QStringLiteral("total_negativo"));
}

// The header is the browser's Accept-Language text. Portuguese is the fallback when nothing in it
// can be served.
void TestPortalParts::language_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("lang");
    QTest::newRow("none") << QByteArray() << "pt";
    QTest::newRow("brazil") << QByteArray("pt-BR,pt;q=0.9") << "pt";
    // An entry without a weight counts as 1, so es-PY comes before es at 0.9 and en at 0.5; the
    // region is dropped to get "es".
    QTest::newRow("paraguay") << QByteArray("es-PY,es;q=0.9,en;q=0.5") << "es";
    // German and French weigh more but are not offered, so the best of the rest wins: en at 0.8
    // over es at 0.2.
    QTest::newRow("english first by weight") << QByteArray("de;q=1,fr;q=0.9,en;q=0.8,es;q=0.2") << "en";
    QTest::newRow("unknown only") << QByteArray("de-DE") << "pt";
    QTest::newRow("garbage") << QByteArray(";;;q=x,,") << "pt";
}

void TestPortalParts::language()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, lang);
    QCOMPARE(PortalTexts::language(header), lang);
    const PortalTexts texts;
    // Whatever language is picked must have a text for the send button.
    QVERIFY(!texts.text(lang, QStringLiteral("enviar")).isEmpty());
    QCOMPARE(texts.text(QStringLiteral("es"), QStringLiteral("enviar")), QStringLiteral("Enviar mi cotización"));
    QCOMPARE(texts.text(QStringLiteral("en"), QStringLiteral("gravar")), QStringLiteral("Save"));
}

void TestPortalParts::rateLimitPerKey()
{
    // Three tries are allowed per key. The times passed in are milliseconds, so the minute passes
    // without waiting.
    RateLimiter limiter(3);
    QVERIFY(limiter.allow(QStringLiteral("a"), 1000));
    QVERIFY(limiter.allow(QStringLiteral("a"), 1001));
    QVERIFY(limiter.allow(QStringLiteral("a"), 1002));
    QVERIFY(!limiter.allow(QStringLiteral("a"), 1003));
    QVERIFY(limiter.blocked(QStringLiteral("a"), 1004));
    // Another key is not affected.
    QVERIFY(limiter.allow(QStringLiteral("b"), 1004));
    // A flood keeps the key blocked; a quiet minute frees it.
    QVERIFY(!limiter.allow(QStringLiteral("a"), 50000));
    // The first three tries, at 1000 to 1002, are still less than 60000 ms back, so the key stays
    // refused.
    QVERIFY(!limiter.allow(QStringLiteral("a"), 50001));
    QVERIFY(limiter.blocked(QStringLiteral("a"), 50002));
    // The last try was at 50001, and this one at 110002 comes 60001 ms later, just past the
    // minute.
    QVERIFY(limiter.allow(QStringLiteral("a"), 50001 + 60001));
}

void TestPortalParts::optionsRefuseUnsafeSettings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("accepted");
    // A complete configuration that is accepted as it stands; the refused rows each change one
    // thing, so the cause is known. The key is written in base64 because it is raw bytes.
    const QByteArray good = "database = dbname=x\ntoken-key = " + QByteArray(32, 'k').toBase64()
        + "\nservice-user = u\nservice-password = 123456789012\n";
    QTest::newRow("loopback") << QStringList() << good << true;
    QTest::newRow("public address without proxy") << QStringList {"--listen", "0.0.0.0"} << good << false;
    // Same address as the row before; the added --behind-proxy alone turns the refusal into
    // acceptance.
    QTest::newRow("public address behind proxy")
        << QStringList {"--listen", "0.0.0.0", "--behind-proxy"} << good << true;
    // replace() edits in place, so it works on a copy and leaves the shared text intact.
    QTest::newRow("short key") << QStringList() << QByteArray(good).replace(QByteArray(32, 'k').toBase64(), "c2hvcnQ=")
                               << false;
    QTest::newRow("no password") << QStringList() << QByteArray(good).replace("service-password = 123456789012\n", "")
                                 << false;
    // An unknown name is an error and not skipped, so a misspelt setting cannot go unnoticed.
    QTest::newRow("unknown key") << QStringList() << good + "senha = x\n" << false;
}

void TestPortalParts::optionsRefuseUnsafeSettings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(bool, accepted);
    // The buffer reads straight from settings, which must outlive it, and has to be opened before
    // the parser can read.
    QBuffer in(&settings);
    in.open(QIODevice::ReadOnly);
    PortalOptions o;
    QString error;
    // With "-" as the configuration path the text comes from the device passed last. The empty
    // environment keeps variables of the machine running the test out of the result.
    const PortalParse r = parsePortalOptions(
        QStringList {"korva-portal", "--config", "-"} + arguments, QProcessEnvironment(), &o, &error, &in);
    // Every outcome other than Run counts as a refusal here, whatever its kind.
    QCOMPARE(r == PortalParse::Run, accepted);
    // A refusal never repeats a secret.
    QVERIFY(!error.contains(QStringLiteral("123456789012")));
    QVERIFY(!error.contains(QString::fromLatin1(QByteArray(32, 'k').toBase64())));
    // The option holds the 32 decoded bytes, not the base64 text from the settings.
    if (accepted)
        QCOMPARE(o.tokenKey, QByteArray(32, 'k'));
}

// Starts a core application without a window system, so the tests also run on a machine with no
// display. The .moc include that follows is needed because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestPortalParts)
#include "tst_portal_parts.moc"
