/*
 * Turns the JSON body of a supplier's quotation into typed values, merges them with what is
 * stored, and computes the totals. `parseQuoteInput` reads two sets of values through the same
 * readers: what the supplier typed and what the page had shown. The merge functions compare the
 * two to tell a change from an untouched field, and take the stored value for the latter.
 * `computeTotals` combines the typed materials with the stored ones. Problems with single fields
 * are gathered in a list, so that one answer can report them together, while a body of the wrong
 * shape stops at once with a single key.
 */
#include "services/portal/QuoteInput.h"

#include "purchasing/quotation/ItemValuation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

namespace korva::portal {

namespace {

// A tab passes even in a single-line field; line feed and carriage return need `multiline`.
bool textAllowed(const QString &text, bool multiline)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\t' || u == u'\r') {
            if (!multiline && u != u'\t')
                return false;
            continue;
        }
        // Refuses the control characters, the byte order mark, and the Unicode marks that embed,
        // override or isolate text direction, which can make a text show in another order than it
        // is stored.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0xfeff || (u >= 0x202a && u <= 0x202e)
            || (u >= 0x2066 && u <= 0x2069))
            return false;
    }
    return true;
}

// Reads the fields of one JSON object and appends an error for each bad one, tagged with the
// material's id (0 for the header), without stopping. After an error the output value may be
// unusable, so callers must look at the error list before they use what was read.
class Reader
{
public:
    Reader(const QJsonObject &o, qint64 item, QVector<FieldError> *errors) : m_o(o), m_item(item), m_errors(errors) { }

    void fail(const QString &field, const char *key, const QString &argument = QString())
    {
        m_errors->append({m_item, field, QLatin1String(key), argument});
    }

    // A string field (absent: empty); anything else is an error.
    bool string(const char *name, QString *out)
    {
        const QJsonValue v = m_o.value(QLatin1String(name));
        if (v.isUndefined() || v.isNull()) {
            out->clear();
            return true;
        }
        if (!v.isString()) {
            fail(QLatin1String(name), "requisicao_invalida");
            return false;
        }
        *out = v.toString();
        return true;
    }

    void amount(const char *name, int decimals, DecimalExato *out)
    {
        QString t;
        if (!string(name, &t))
            return;
        if (!parseAmount(t, decimals, out))
            fail(QLatin1String(name), "numero_invalido", QString::number(decimals));
    }

    // Accepts 0 to 3650. With `emptyAllowed`, a blank field resets the value, which keeps "no term
    // given" apart from a typed 0. The four-digit pattern runs before toInt, so the number cannot
    // overflow.
    void days(const char *name, std::optional<int> *out, bool emptyAllowed)
    {
        QString t;
        if (!string(name, &t))
            return;
        t = t.trimmed();
        if (t.isEmpty() && emptyAllowed) {
            out->reset();
            return;
        }
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
        if (t.isEmpty() || !digits.match(t).hasMatch() || t.toInt() > 3650) {
            fail(QLatin1String(name), "dias_invalidos");
            return;
        }
        *out = t.toInt();
    }

    void text(const char *name, int maxLength, bool multiline, QString *out)
    {
        if (!string(name, out))
            return;
        // The length is measured before trimming, so surrounding spaces count towards the limit.
        if (out->size() > maxLength)
            fail(QLatin1String(name), "texto_longo", QString::number(maxLength));
        else if (!textAllowed(*out, multiline))
            fail(QLatin1String(name), "texto_invalido");
        else
            *out = out->trimmed();
    }

private:
    QJsonObject m_o;
    qint64 m_item;
    QVector<FieldError> *m_errors;
};

// Ids travel as strings; a JSON number is refused. At most 15 digits are let through, which fit a
// qint64.
bool parseKey(const QJsonValue &v, qint64 *id)
{
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,14}$"));
    if (!v.isString() || !digits.match(v.toString()).hasMatch())
        return false;
    *id = v.toString().toLongLong();
    return true;
}

// Serves both the typed header and the one the page had shown. Both get the same trimming and
// defaults, and `mergeHeader` relies on that: a difference between them then means a change by the
// supplier.
HeaderInput readHeader(const QJsonObject &head, QVector<FieldError> *errors)
{
    HeaderInput h;
    Reader r(head, 0, errors);
    QString condicao;
    if (r.string("id_condicao_pagamento_compra", &condicao) && !condicao.trimmed().isEmpty()) {
        qint64 id = 0;
        if (parseKey(QJsonValue(condicao.trimmed()), &id))
            h.condicaoPagamento = id;
        else
            r.fail(QStringLiteral("id_condicao_pagamento_compra"), "opcao_invalida");
    }
    QString frete;
    if (r.string("tipo_frete", &frete)) {
        if (frete == QLatin1String("C") || frete == QLatin1String("F") || frete == QLatin1String("R"))
            h.tipoFrete = frete;
        else
            r.fail(QStringLiteral("tipo_frete"), "opcao_invalida");
    }
    r.amount("valor_frete", CasasValor, &h.valorFrete);
    // A freight amount counts only with type "F": type "C" with "50,00" gives zero. The amount is
    // parsed before this, so an unreadable one is still reported for the other types.
    if (h.tipoFrete != QLatin1String("F"))
        h.valorFrete = DecimalExato();
    QString validade;
    if (r.string("data_validade", &validade) && !validade.trimmed().isEmpty()) {
        static const QRegularExpression iso(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
        const QDate d = QDate::fromString(validade.trimmed(), Qt::ISODate);
        // The pattern fixes the shape, and isValid refuses days that don't exist, such as
        // 2025-02-30.
        if (!iso.match(validade.trimmed()).hasMatch() || !d.isValid() || d.year() < 2000 || d.year() > 2100)
            r.fail(QStringLiteral("data_validade"), "data_invalida");
        else
            h.validade = d;
    }
    r.days("prazo_entrega", &h.prazoEntrega, true);
    r.text("observacao", MaxObservacaoFornecedor, true, &h.observacao);
    return h;
}

// A material's fields (its id already read).
void readItem(const QJsonObject &o, ItemInput *item, QVector<FieldError> *errors)
{
    Reader r(o, item->id, errors);
    r.amount("valor_unitario", CasasValorUnitario, &item->unitario);
    QString tipo;
    if (r.string("tipo_imposto", &tipo)) {
        if (tipo == QLatin1String("%") || tipo.isEmpty())
            item->impostoPercentual = true;
        else if (tipo == QLatin1String("$"))
            item->impostoPercentual = false;
        else
            r.fail(QStringLiteral("tipo_imposto"), "opcao_invalida");
    }
    r.amount("valor_imposto", CasasValor, &item->ipi);
    r.amount("percentual_icms", CasasValor, &item->icms);
    // The limit applies only to percentages: 100 passes and 100.01 fails, while with "$" the same
    // fields are amounts without an upper bound. The kind must therefore be read before this
    // point.
    if (item->impostoPercentual) {
        if (item->ipi > DecimalExato(100))
            r.fail(QStringLiteral("valor_imposto"), "percentual_invalido");
        if (item->icms > DecimalExato(100))
            r.fail(QStringLiteral("percentual_icms"), "percentual_invalido");
    }
    r.amount("valor_icms_st", CasasValor, &item->icmsSt);
    r.amount("valor_desconto", CasasValor, &item->desconto);
    r.text("marca", MaxMarca, false, &item->marca);
    std::optional<int> prazo;
    r.days("prazo_entrega", &prazo, true);
    // For a material a blank term becomes 0, unlike the header's, which stays without a value.
    item->prazoEntrega = prazo.value_or(0);
    r.text("observacao", MaxObservacaoItem, true, &item->observacao);
}

} // namespace

// Takes a comma or a point as the decimal mark and no thousands separator. With two decimals,
// "1234,5" becomes "1234.5", while "1.234,56", "1.234" and "12," are refused. Blank text is a
// valid zero. Extra decimals are refused, not rounded.
bool parseAmount(const QString &text, int decimals, DecimalExato *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = DecimalExato();
        return true;
    }
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,12})(?:[.,]([0-9]+))?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch() || m.captured(2).size() > decimals)
        return false;
    QString plain = m.captured(1);
    if (!m.captured(2).isEmpty())
        plain += QLatin1Char('.') + m.captured(2);
    return DecimalExato::TentaTexto(plain, *value);
}

// False comes in two kinds: `fatalKey` set for a body of the wrong shape, or entries in `errors`
// for bad values. The list must be empty on entry, because any entry in it makes the result false.
// `input` is written only on success.
bool parseQuoteInput(const QByteArray &body, QuoteInput *input, QVector<FieldError> *errors, QString *fatalKey)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *fatalKey = QStringLiteral("requisicao_invalida");
        return false;
    }
    const QJsonObject root = doc.object();
    const QJsonValue head = root.value(QStringLiteral("cabecalho"));
    const QJsonValue items = root.value(QStringLiteral("itens"));
    if (!head.isObject() || !items.isArray() || items.toArray().size() > MaxItems) {
        *fatalKey = QStringLiteral("requisicao_invalida");
        return false;
    }

    QuoteInput result;
    result.cabecalho = readHeader(head.toObject(), errors);
    const QJsonValue read = root.value(QStringLiteral("cabecalho_lido"));
    if (read.isObject()) {
        // Errors in the values the page had shown go to a list of their own, so they don't refuse
        // the request; the whole header read is dropped instead.
        QVector<FieldError> readErrors;
        const HeaderInput lido = readHeader(read.toObject(), &readErrors);
        if (readErrors.isEmpty())
            result.lido = lido;
    }

    QSet<qint64> seen;
    for (const QJsonValue &v : items.toArray()) {
        if (!v.isObject()) {
            *fatalKey = QStringLiteral("requisicao_invalida");
            return false;
        }
        const QJsonObject o = v.toObject();
        ItemInput item;
        // A repeated id is refused because totals are kept by id, and one entry would replace the
        // other.
        if (!parseKey(o.value(QStringLiteral("id")), &item.id) || seen.contains(item.id)) {
            *fatalKey = QStringLiteral("requisicao_invalida");
            return false;
        }
        seen.insert(item.id);
        readItem(o, &item, errors);
        result.itens.append(item);
    }
    // What the page showed of each material it sends ("itens_lidos"): an entry that is not
    // readable is left out, and its material is written as typed.
    for (const QJsonValue &v : root.value(QStringLiteral("itens_lidos")).toArray()) {
        ItemInput lido;
        QVector<FieldError> readErrors;
        if (!v.isObject() || !parseKey(v.toObject().value(QStringLiteral("id")), &lido.id))
            continue;
        readItem(v.toObject(), &lido, &readErrors);
        if (readErrors.isEmpty())
            result.itensLidos.insert(lido.id, lido);
    }
    if (!errors->isEmpty())
        return false;
    *input = result;
    return true;
}

// A three-way merge, field by field. If the page showed a term of 10 and the supplier left 10
// while 12 is now stored, 12 stays; if the supplier typed 11, 11 wins.
HeaderInput mergeHeader(const HeaderInput &typed, const HeaderInput &read, const HeaderInput &stored)
{
    // One condition: the supplier's when it changed it, else the stored one.
    auto pick = [&](auto HeaderInput::*field) {
        return typed.*field == read.*field ? stored.*field : typed.*field;
    };
    HeaderInput h;
    h.condicaoPagamento = pick(&HeaderInput::condicaoPagamento);
    h.tipoFrete = pick(&HeaderInput::tipoFrete);
    h.valorFrete = pick(&HeaderInput::valorFrete);
    h.validade = pick(&HeaderInput::validade);
    h.prazoEntrega = pick(&HeaderInput::prazoEntrega);
    h.observacao = pick(&HeaderInput::observacao);
    // Type and amount are picked separately and can come from different sides. If the supplier
    // raises the freight from 50 to 60 under "F" while the stored type has become "C", the result
    // is "C" with 60, so the amount must be cleared again.
    if (h.tipoFrete != QLatin1String("F"))
        h.valorFrete = DecimalExato();
    return h;
}

ItemInput mergeItem(const ItemInput &typed, const ItemInput &read, const ItemInput &stored)
{
    auto pick = [&](auto ItemInput::*field) {
        return typed.*field == read.*field ? stored.*field : typed.*field;
    };
    ItemInput m;
    m.id = typed.id;
    m.unitario = pick(&ItemInput::unitario);
    // the taxes' kind and their two values are one condition
    const bool impostos =
        typed.impostoPercentual == read.impostoPercentual && typed.ipi == read.ipi && typed.icms == read.icms;
    // Taking the three together avoids pairing a percentage sign with an amount in money. If the
    // page showed 5% and 18%, the supplier typed 5% and 12%, and 7% and 18% are stored, the result
    // is 5% and 12%.
    const ItemInput &taxas = impostos ? stored : typed;
    m.impostoPercentual = taxas.impostoPercentual;
    m.ipi = taxas.ipi;
    m.icms = taxas.icms;
    m.icmsSt = pick(&ItemInput::icmsSt);
    m.desconto = pick(&ItemInput::desconto);
    m.marca = pick(&ItemInput::marca);
    m.prazoEntrega = pick(&ItemInput::prazoEntrega);
    m.observacao = pick(&ItemInput::observacao);
    return m;
}

// Quantity and surcharge of each material, and the discount and surcharge of the whole, come from
// the stored rows, not from the request. On false, `errors` has entries and `totals` is untouched;
// entries already in the list on arrival also give false.
bool computeTotals(const QVector<StoredItem> &stored, const StoredHeader &header, const QuoteInput &input,
    QuoteTotals *totals, QVector<FieldError> *errors)
{
    // The map points into `stored`, which must not change while it is in use.
    QHash<qint64, const StoredItem *> byId;
    for (const StoredItem &s : stored)
        byId.insert(s.id, &s);
    QuoteTotals t;
    for (const ItemInput &item : input.itens) {
        const StoredItem *s = byId.value(item.id);
        if (!s) {
            errors->append({item.id, QStringLiteral("id"), QStringLiteral("material_desconhecido"), QString()});
            continue;
        }
        purchasing::ValoresItem v;
        v.quantidade = s->quantidade;
        v.unitario = item.unitario;
        v.ipi = item.ipi;
        v.icms = item.icms;
        v.icmsSt = item.icmsSt;
        v.desconto = item.desconto;
        v.acrescimo = s->acrescimo;
        v.impostoPercentual = item.impostoPercentual;
        const DecimalExato total = purchasing::TotalItem(v);
        // A total of exactly zero is accepted. A negative one is reported on the discount field.
        if (total.Sinal() < 0)
            errors->append({item.id, QStringLiteral("valor_desconto"), QStringLiteral("total_negativo"), QString()});
        t.itens.insert(item.id, total);
    }
    if (!errors->isEmpty())
        return false;
    QVector<DecimalExato> all;
    // Materials not sent keep their stored total. With stored totals of 100 and 50, and only the
    // second sent, now worth 60, the sum is 160.
    for (const StoredItem &s : stored)
        all.append(t.itens.contains(s.id) ? t.itens.value(s.id) : s.total);
    DecimalExato soma;
    for (const DecimalExato &v : all)
        soma = soma + v;
    t.somaItens = soma;
    t.frete = input.cabecalho.valorFrete;

    purchasing::CondicoesFornecedor c;
    c.frete = t.frete;
    c.desconto = header.desconto;
    c.descontoPercentual = header.descontoPercentual;
    c.acrescimo = header.acrescimo;
    c.acrescimoPercentual = header.acrescimoPercentual;
    t.total = purchasing::TotalFornecedor(c, soma);

    // The discount and surcharge as amounts, each by the same rule alone.
    purchasing::CondicoesFornecedor soDesconto;
    soDesconto.desconto = header.desconto;
    soDesconto.descontoPercentual = header.descontoPercentual;
    // Only the discount is set in these conditions, so the drop from the sum is its amount: if it
    // alone brings 200 to 180, the discount is 20. The surcharge below is the rise, with the
    // subtraction turned round.
    t.desconto = soma - purchasing::TotalFornecedor(soDesconto, soma);
    purchasing::CondicoesFornecedor soAcrescimo;
    soAcrescimo.acrescimo = header.acrescimo;
    soAcrescimo.acrescimoPercentual = header.acrescimoPercentual;
    t.acrescimo = purchasing::TotalFornecedor(soAcrescimo, soma) - soma;
    *totals = t;
    return true;
}

} // namespace korva::portal
