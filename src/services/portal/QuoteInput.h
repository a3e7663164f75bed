#pragma once
// What a supplier sends from its page, checked field by field before anything reaches
// the database, and the totals it gives under the quotation's own valuation rules
// (purchasing/quotation/ItemValuation).
//
// Amounts travel as JSON strings of decimal text ("1234.5" or "1234,5"): a JSON number
// would pass through binary floating point. Signs, exponents, grouping, NaN and Infinity
// are refused.

#include "data/DecimalExato.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

namespace korva::portal {

struct FieldError
{
    qint64 item = 0;  // the material row (id_cotacao_compra_material); 0 for the conditions
    QString field;    // the field's name in the request
    QString key;      // text key (PortalTexts)
    QString argument; // replaces %1 in the text
};

struct ItemInput
{
    qint64 id = 0;
    DecimalExato unitario;
    bool impostoPercentual = true;
    DecimalExato ipi;
    DecimalExato icms;
    DecimalExato icmsSt;
    DecimalExato desconto;
    QString marca;
    int prazoEntrega = 0;
    QString observacao;
};

struct HeaderInput
{
    std::optional<qint64> condicaoPagamento;
    QString tipoFrete = QStringLiteral("C"); // C sender, F recipient, R picked up
    DecimalExato valorFrete;                 // counts only when tipoFrete is F
    std::optional<QDate> validade;
    std::optional<int> prazoEntrega;
    QString observacao;
};

struct QuoteInput
{
    HeaderInput cabecalho;
    QVector<ItemInput> itens;
    // The conditions as the page showed them before the supplier typed ("cabecalho_lido"):
    // a condition the supplier left as shown keeps what the server holds (mergeHeader), so
    // that a change the buyer made meanwhile is not undone. Absent (or not readable): the
    // conditions are written as typed.
    std::optional<HeaderInput> lido;
    // Likewise each sent material as the page showed it ("itens_lidos"), by id: a field the
    // supplier left as shown keeps what the server holds (mergeItem).
    QHash<qint64, ItemInput> itensLidos;
};

// A material to store: each field the supplier changed as typed, every other one as stored.
// The taxes' kind and values are one field.
ItemInput mergeItem(const ItemInput &typed, const ItemInput &read, const ItemInput &stored);

// The conditions to store: each one the supplier changed (typed differs from read) as
// typed, every other one as stored. The freight's value counts only for freight paid by
// the recipient.
HeaderInput mergeHeader(const HeaderInput &typed, const HeaderInput &read, const HeaderInput &stored);

constexpr int MaxItems = 5000;
constexpr int MaxMarca = 100;
constexpr int MaxObservacaoItem = 500;
constexpr int MaxObservacaoFornecedor = 4000;

// Reads a request body. False with `fatalKey` set when it is not a JSON object of the
// expected shape; false with `errors` filled when fields are wrong.
bool parseQuoteInput(const QByteArray &body, QuoteInput *input, QVector<FieldError> *errors, QString *fatalKey);

// The stored values a supplier's totals are computed from.
struct StoredItem
{
    qint64 id = 0;
    DecimalExato quantidade;
    DecimalExato acrescimo;
    DecimalExato total;
    ItemInput valores; // what the supplier types, as stored
};
struct StoredHeader
{
    DecimalExato desconto;
    bool descontoPercentual = false;
    DecimalExato acrescimo;
    bool acrescimoPercentual = false;
    HeaderInput condicoes; // the supplier's own conditions as stored
};

struct QuoteTotals
{
    QHash<qint64, DecimalExato> itens; // the typed items' totals
    DecimalExato somaItens;            // every item of the supplier
    DecimalExato desconto;             // the buyer's discount on the items, as an amount
    DecimalExato acrescimo;            // and surcharge
    DecimalExato frete;
    DecimalExato total;
};

// Totals of the typed items over the stored ones (items not sent keep their stored
// total). An unknown material or an item whose discount exceeds its value is an error.
bool computeTotals(const QVector<StoredItem> &stored, const StoredHeader &header, const QuoteInput &input,
    QuoteTotals *totals, QVector<FieldError> *errors);

// Decimal text with at most `decimals` decimals and 12 whole digits, no sign. Empty is 0.
bool parseAmount(const QString &text, int decimals, DecimalExato *value);

} // namespace korva::portal
