/*
 * Reads, recalculates and stores a supplier's quote in PostgreSQL, and turns rows and totals into
 * the portal's JSON. A PortalDatabase method borrows a connection through a Lease, sends its
 * opening statement with first() and the others with run(), and reports an Outcome. load and
 * compute read within one read-only snapshot; save opens a transaction, merges the input with the
 * stored values, has computeTotals check and total the result, and writes it. ConnectionPool
 * shares its idle connections and its count of open ones between threads under one mutex; a broken
 * connection may go back to it and is weeded out at the next acquire.
 */
#include "services/portal/PortalDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include <libpq-fe.h>

#include <memory>

namespace korva::portal {

namespace {

// Lets Result free its PGresult on every way out of a function; PQclear accepts null.
struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Runs a statement with text parameters (null for a missing value).
Result run(PGconn *c, const char *sql, const QVector<std::optional<QByteArray>> &params = {})
{
    // The pointers lead into params, which must stay alive during the call. A null pointer is sent
    // as SQL NULL, an empty QByteArray as an empty string.
    QVector<const char *> values;
    for (const auto &p : params)
        values.append(p ? p->constData() : nullptr);
    // No types are given, so the casts in the SQL decide them; the final 0 asks for results as
    // text, which the readers below depend on.
    return Result(PQexecParams(c, sql, int(values.size()), nullptr, values.constData(), nullptr, nullptr, 0));
}

// A null result counts as a failure too, as PQresultStatus reports a fatal error for it.
bool ok(const Result &r)
{
    const ExecStatusType s = PQresultStatus(r.get());
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// The portal's settings of a database session.
void prepareSession(PGconn *c)
{
    // PQexec takes several statements in one string, which PQexecParams does not. A lock wait ends
    // after 10 s, before the 15 s limit of the whole statement, and so shows up as state 55P03
    // rather than 57014; outcomeOfState makes both Busy.
    PQclear(PQexec(c,
        "set application_name = 'korva-portal'; set statement_timeout = '15s'; "
        "set lock_timeout = '10s'; set idle_in_transaction_session_timeout = '60s'"));
}

// The first statement of a request on a pooled connection. A session the server ended
// since the connection's last use (a restart, an administrator) is made again once and the
// statement run again: nothing had been done on it yet.
Result first(PGconn *c, const char *sql, const QVector<std::optional<QByteArray>> &params = {})
{
    Result r = run(c, sql, params);
    // An SQL error on a live connection goes back as it is; a lost connection alone leads to the
    // second try.
    if (ok(r) || PQstatus(c) != CONNECTION_BAD)
        return r;
    // PQreset makes a new session with the same parameters. The old session's settings are gone
    // with it, so prepareSession must run before the statement is repeated. If the server cannot
    // be reached, the first failure is returned.
    PQreset(c);
    if (PQstatus(c) != CONNECTION_OK)
        return r;
    prepareSession(c);
    return run(c, sql, params);
}

// Empty when the result carries no state, as with a connection lost on the client's side;
// outcomeOfState then gives Failed.
QString sqlState(const Result &r)
{
    return QString::fromLatin1(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE));
}

// The primary message alone, without the server's detail or hint lines.
QString errorText(const Result &r)
{
    return QString::fromUtf8(PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY));
}

// A column the result does not have reads like SQL null, as a null string. A column renamed in the
// database therefore raises no error here but shows up as an empty value; isNull and decimal
// follow the same rule.
QString text(const Result &r, int row, const char *column)
{
    const int c = PQfnumber(r.get(), column);
    if (c < 0 || PQgetisnull(r.get(), row, c))
        return QString();
    return QString::fromUtf8(PQgetvalue(r.get(), row, c));
}

bool isNull(const Result &r, int row, const char *column)
{
    const int c = PQfnumber(r.get(), column);
    return c < 0 || PQgetisnull(r.get(), row, c);
}

// Parses the server's text directly, so a numeric does not pass through a double and lose digits.
// Null or an absent column gives a default DecimalExato; callers that must tell null from a number
// ask isNull first.
DecimalExato decimal(const Result &r, int row, const char *column)
{
    const int c = PQfnumber(r.get(), column);
    DecimalExato v;
    if (c >= 0 && !PQgetisnull(r.get(), row, c))
        DecimalExato::DeAscii(PQgetvalue(r.get(), row, c), PQgetlength(r.get(), row, c), v);
    return v;
}

// Keeps the date of an ISO timestamp: "2026-12-01 00:00:00" gives "2026-12-01", and empty stays
// empty.
QString dateText(const QString &timestamp)
{
    return timestamp.left(10);
}

// Holds a pooled connection for one scope. The constructor may wait in acquire; when get() is
// null, error() says why. The destructor gives the connection back on every return path, and
// release ends a transaction left open. Copying is barred because two copies would release the
// same connection twice.
class Lease
{
public:
    explicit Lease(ConnectionPool *pool) : m_pool(pool) { m_conn = pool->acquire(&m_error); }
    ~Lease()
    {
        if (m_conn)
            m_pool->release(m_conn);
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    PGconn *get() const { return m_conn; }
    QString error() const { return m_error; }

private:
    ConnectionPool *m_pool;
    PGconn *m_conn = nullptr;
    QString m_error;
};

QByteArray number(qint64 v)
{
    return QByteArray::number(v);
}

// Maps the SQLSTATE of a failed statement to what the caller is told. States not listed here, the
// empty one included, become Failed.
Outcome outcomeOfState(const QString &state)
{
    if (state == QLatin1String("KP001"))
        return Outcome::Closed;
    if (state == QLatin1String("KP002"))
        return Outcome::Winners;
    if (state == QLatin1String("KP004"))
        return Outcome::NotFound;
    if (state == QLatin1String("KP003") || state == QLatin1String("KP006") || state == QLatin1String("KP007"))
        return Outcome::Invalid;
    if (state == QLatin1String("KP005"))
        return Outcome::Conflict;
    // Lock waits, deadlocks, serialization failures, a winners computation under way.
    if (state == QLatin1String("55P03") || state == QLatin1String("40001") || state == QLatin1String("40P01")
        || state == QLatin1String("57014"))
        return Outcome::Busy;
    return Outcome::Failed;
}

// The supplier row's columns of a result's first row (cabecalho, abrir_gravacao).
StoredHeader storedHeader(const Result &r)
{
    // Reads row 0, so callers first make sure there is one. Null columns leave their optional
    // empty instead of turning into 0.
    StoredHeader h;
    h.desconto = decimal(r, 0, "desconto");
    // "P" marks a percentage; any other value, null included, is taken as an amount.
    h.descontoPercentual = text(r, 0, "tipo_desconto") == QLatin1String("P");
    h.acrescimo = decimal(r, 0, "acrescimo");
    h.acrescimoPercentual = text(r, 0, "tipo_acrescimo") == QLatin1String("P");
    HeaderInput &c = h.condicoes;
    if (!isNull(r, 0, "id_condicao_pagamento_compra"))
        c.condicaoPagamento = decimal(r, 0, "id_condicao_pagamento_compra").ParaInteiro();
    // A missing freight type counts as "C"; load applies the same default to the page.
    const QString frete = text(r, 0, "tipo_frete");
    c.tipoFrete = frete.isEmpty() ? QStringLiteral("C") : frete;
    c.valorFrete = decimal(r, 0, "valor_frete");
    if (!isNull(r, 0, "data_validade"))
        c.validade = QDate::fromString(dateText(text(r, 0, "data_validade")), Qt::ISODate);
    if (!isNull(r, 0, "prazo_entrega"))
        c.prazoEntrega = int(decimal(r, 0, "prazo_entrega").ParaInteiro());
    c.observacao = text(r, 0, "observacao_fornecedor");
    return h;
}

// The form in which save hands an item to the database: numbers as text in Texto() form, not
// padded to fixed decimals as itemJson does for the page. The total is passed in apart, since it
// comes from computeTotals and not from the input.
QJsonObject itemPayload(const ItemInput &item, const DecimalExato &total)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), QString::number(item.id));
    o.insert(QStringLiteral("valor_unitario"), item.unitario.Texto());
    o.insert(QStringLiteral("tipo_imposto"), item.impostoPercentual ? QStringLiteral("%") : QStringLiteral("$"));
    o.insert(QStringLiteral("valor_imposto"), item.ipi.Texto());
    o.insert(QStringLiteral("percentual_icms"), item.icms.Texto());
    o.insert(QStringLiteral("valor_icms_st"), item.icmsSt.Texto());
    o.insert(QStringLiteral("valor_desconto"), item.desconto.Texto());
    o.insert(QStringLiteral("marca"), item.marca);
    o.insert(QStringLiteral("prazo_entrega"), QString::number(item.prazoEntrega));
    o.insert(QStringLiteral("observacao"), item.observacao);
    o.insert(QStringLiteral("valor_total"), total.Texto());
    return o;
}

} // namespace

// Rounds first and then builds the text from the digits, so the sign is that of the rounded value.
// With two decimals 2.5 gives "2.50", and a value without whole digits gets a leading "0".
QString fixedText(const DecimalExato &value, int decimals)
{
    QString whole, fraction;
    const DecimalExato r = value.Arredondado(decimals);
    r.Digitos(whole, fraction);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString s = r.Sinal() < 0 ? QStringLiteral("-") + whole : whole;
    // leftJustified pads but does not cut; the rounding above already keeps the fraction within
    // the wanted length. A fraction "5" becomes "50".
    if (decimals > 0)
        s += QLatin1Char('.') + fraction.leftJustified(decimals, QLatin1Char('0'));
    return s;
}

// Uses the keys of the "cabecalho" object built by load, so a page can treat both alike. Missing
// values become empty strings here, while save sends JSON null to the database.
QJsonObject headerJson(const HeaderInput &h)
{
    QJsonObject o;
    o.insert(QStringLiteral("id_condicao_pagamento_compra"),
        h.condicaoPagamento ? QString::number(*h.condicaoPagamento) : QString());
    o.insert(QStringLiteral("tipo_frete"), h.tipoFrete);
    o.insert(QStringLiteral("valor_frete"), fixedText(h.valorFrete, CasasValor));
    o.insert(QStringLiteral("data_validade"), h.validade ? h.validade->toString(Qt::ISODate) : QString());
    o.insert(QStringLiteral("prazo_entrega"), h.prazoEntrega ? QString::number(*h.prazoEntrega) : QString());
    o.insert(QStringLiteral("observacao"), h.observacao);
    return o;
}

// The editable fields of an item under the same keys as in load. The unit price has its own number
// of decimals, CasasValorUnitario; the other amounts use CasasValor.
QJsonObject itemJson(const ItemInput &v)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), QString::number(v.id));
    o.insert(QStringLiteral("valor_unitario"), fixedText(v.unitario, CasasValorUnitario));
    o.insert(QStringLiteral("tipo_imposto"), v.impostoPercentual ? QStringLiteral("%") : QStringLiteral("$"));
    o.insert(QStringLiteral("valor_imposto"), fixedText(v.ipi, CasasValor));
    o.insert(QStringLiteral("percentual_icms"), fixedText(v.icms, CasasValor));
    o.insert(QStringLiteral("valor_icms_st"), fixedText(v.icmsSt, CasasValor));
    o.insert(QStringLiteral("valor_desconto"), fixedText(v.desconto, CasasValor));
    o.insert(QStringLiteral("marca"), v.marca);
    o.insert(QStringLiteral("prazo_entrega"), QString::number(v.prazoEntrega));
    o.insert(QStringLiteral("observacao"), v.observacao);
    return o;
}

// Amounts go out as text with fixed decimals, so a reader need not take them through floating
// point. Item ids become text because JSON keys are strings.
QJsonObject totalsJson(const QuoteTotals &t)
{
    QJsonObject itens;
    for (auto it = t.itens.cbegin(); it != t.itens.cend(); ++it)
        itens.insert(QString::number(it.key()), fixedText(it.value(), CasasValor));
    QJsonObject o;
    o.insert(QStringLiteral("itens"), itens);
    o.insert(QStringLiteral("soma_itens"), fixedText(t.somaItens, CasasValor));
    o.insert(QStringLiteral("desconto"), fixedText(t.desconto, CasasValor));
    o.insert(QStringLiteral("acrescimo"), fixedText(t.acrescimo, CasasValor));
    o.insert(QStringLiteral("frete"), fixedText(t.frete, CasasValor));
    o.insert(QStringLiteral("total"), fixedText(t.total, CasasValor));
    return o;
}

// Connects nothing yet; open or acquire does.
ConnectionPool::ConnectionPool(QString conninfo, int size) : m_conninfo(std::move(conninfo)), m_size(size)
{ }

// Closes the idle connections. One still on loan is not in m_free, and its Lease would come back
// to a destroyed pool, so every Lease must have ended before this.
ConnectionPool::~ConnectionPool()
{
    for (PGconn *c : std::as_const(m_free))
        PQfinish(c);
}

// Takes all the connections before giving any back, since acquire would otherwise hand out the
// same one again. One success is enough: with size 8 and a failure at the third, two stay in the
// pool and the result is true. Call it before others lease connections, or acquire may wait for
// theirs.
bool ConnectionPool::open(QString *error)
{
    QVector<PGconn *> taken;
    QString why;
    for (int i = 0; i < m_size; ++i) {
        PGconn *c = acquire(&why);
        if (!c)
            break; // the rest are made when needed (the server may be short of connections now)
        taken.append(c);
    }
    for (PGconn *c : std::as_const(taken))
        release(c);
    if (taken.isEmpty())
        *error = why;
    return !taken.isEmpty();
}

// Gives out an idle connection, opens a new one while fewer than m_size exist, or waits, without a
// time limit, until one is released. Returns null with *error set when a new connection fails.
// m_open counts idle and lent connections as well as those being opened.
PGconn *ConnectionPool::acquire(QString *error)
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_free.isEmpty()) {
            PGconn *c = m_free.takeLast();
            // PQstatus is what the client last knew and asks nothing of the server. A session
            // ended by the server in the meantime can pass this test, which is why requests begin
            // with first().
            if (PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) == PQTRANS_IDLE)
                return c;
            PQfinish(c);
            // The closed connection gives up its place, so the loop can end in opening a new one.
            --m_open;
        }
        if (m_open < m_size)
            break;
        // The wait lets go of the mutex and takes it again on waking. Another thread may have been
        // quicker, so the loop looks at everything afresh.
        m_released.wait(&m_mutex);
    }
    // The place is taken before the lock is dropped. Connecting can be slow and must not hold up
    // other threads, yet they must already see this connection counted or together they would
    // exceed m_size.
    ++m_open;
    lock.unlock();
    PGconn *c = PQconnectdb(m_conninfo.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // libpq's message names the server and the user, never the password.
        *error = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        // libpq wants PQfinish even for a connection that failed to open.
        PQfinish(c);
        QMutexLocker again(&m_mutex);
        // Hands the place back and wakes one waiter, which can then try to connect itself; without
        // the wake-up it might sleep on although there is room.
        --m_open;
        m_released.wakeOne();
        return nullptr;
    }
    prepareSession(c);
    return c;
}

void ConnectionPool::release(PGconn *conn)
{
    // Ends whatever transaction an early return left open, so the next user starts from a clean
    // state. It runs before the lock is taken, because the round trip to the server would
    // otherwise block the whole pool.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        PQclear(PQexec(conn, "rollback"));
    QMutexLocker lock(&m_mutex);
    // A broken connection is put back too and keeps its place in m_open until acquire finds and
    // closes it.
    m_free.append(conn);
    m_released.wakeOne();
}

PortalDatabase::PortalDatabase(ConnectionPool *pool) : m_pool(pool)
{ }

// *days is set with Ok alone and *detail with Failed alone; a null answer from the database
// function means NotFound.
Outcome PortalDatabase::validity(qint64 idFornecedor, int *days, QString *detail)
{
    Lease lease(m_pool);
    if (!lease.get()) {
        *detail = lease.error();
        return Outcome::Failed;
    }
    const Result r = first(
        lease.get(), "select korva_mat_pkg_portal_fornecedor.validade_link($1::numeric) dias", {number(idFornecedor)});
    if (!ok(r)) {
        *detail = errorText(r);
        return Outcome::Failed;
    }
    if (isNull(r, 0, "dias"))
        return Outcome::NotFound;
    *days = int(decimal(r, 0, "dias").ParaInteiro());
    return Outcome::Ok;
}

// Builds the whole page as one JSON object: process data, state, header, payment terms, items and
// totals. *page is assigned at the very end, so it stays untouched on any other outcome than Ok.
Outcome PortalDatabase::load(qint64 idFornecedor, QJsonObject *page, QString *detail)
{
    Lease lease(m_pool);
    if (!lease.get()) {
        *detail = lease.error();
        return Outcome::Failed;
    }
    PGconn *c = lease.get();
    // One snapshot for the three reads.
    const Result begin = first(c, "begin isolation level repeatable read read only");
    const QByteArray id = number(idFornecedor);
    const Result h = run(c, "select * from korva_mat_pkg_portal_fornecedor.cabecalho($1::numeric)", {id});
    const Result it = run(c, "select * from korva_mat_pkg_portal_fornecedor.itens($1::numeric)", {id});
    const Result cp = run(c, "select * from korva_mat_pkg_portal_fornecedor.condicoes_pagamento($1::numeric)", {id});
    const Result end = run(c, "commit");
    // Checked in the order they ran. After an error PostgreSQL rejects the following statements of
    // the transaction, so the first failure is the one that names the cause.
    for (const Result *r : {&begin, &h, &it, &cp, &end}) {
        if (!ok(*r)) {
            *detail = errorText(*r);
            return Outcome::Failed;
        }
    }
    // The header row decides whether the quote exists; a quote without items still gives a page.
    if (PQntuples(h.get()) == 0)
        return Outcome::NotFound;

    QJsonObject p;
    p.insert(QStringLiteral("processo"), text(h, 0, "processo"));
    p.insert(QStringLiteral("descricao"), text(h, 0, "descricao_processo"));
    p.insert(QStringLiteral("empresa"), text(h, 0, "razao_social_empresa"));
    p.insert(QStringLiteral("comprador"), text(h, 0, "nome_comprador"));
    p.insert(QStringLiteral("email_comprador"), text(h, 0, "e_mail_comprador"));
    p.insert(QStringLiteral("local_entrega"), text(h, 0, "descricao_local"));
    p.insert(QStringLiteral("endereco_entrega"), text(h, 0, "endereco_local"));
    p.insert(QStringLiteral("data_entrega"), dateText(text(h, 0, "data_entrega")));
    p.insert(QStringLiteral("fornecedor"), text(h, 0, "razao_social_fornecedor"));
    p.insert(QStringLiteral("moeda"), text(h, 0, "cifra_moeda"));
    // Any value other than zero closes the quote, and closed takes precedence over winners in the
    // state below.
    const bool closed = decimal(h, 0, "encerrada").Sinal() != 0;
    const bool winners = text(h, 0, "possui_vencedor") == QLatin1String("t");
    p.insert(QStringLiteral("estado"),
        closed        ? QStringLiteral("encerrada")
            : winners ? QStringLiteral("vencedores")
                      : QStringLiteral("aberta"));

    QJsonObject head;
    head.insert(QStringLiteral("id_condicao_pagamento_compra"), text(h, 0, "id_condicao_pagamento_compra"));
    const QString frete = text(h, 0, "tipo_frete");
    head.insert(QStringLiteral("tipo_frete"), frete.isEmpty() ? QStringLiteral("C") : frete);
    head.insert(QStringLiteral("valor_frete"), fixedText(decimal(h, 0, "valor_frete"), CasasValor));
    head.insert(QStringLiteral("data_validade"), dateText(text(h, 0, "data_validade")));
    head.insert(QStringLiteral("prazo_entrega"), text(h, 0, "prazo_entrega"));
    head.insert(QStringLiteral("observacao"), text(h, 0, "observacao_fornecedor"));
    p.insert(QStringLiteral("cabecalho"), head);

    QJsonArray conditions;
    for (int i = 0; i < PQntuples(cp.get()); ++i) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), text(cp, i, "id_condicao_pagamento_compra"));
        o.insert(QStringLiteral("descricao"), text(cp, i, "descricao"));
        conditions.append(o);
    }
    p.insert(QStringLiteral("condicoes_pagamento"), conditions);

    QJsonArray items;
    QVector<StoredItem> stored;
    for (int i = 0; i < PQntuples(it.get()); ++i) {
        QJsonObject o;
        const DecimalExato total = decimal(it, i, "valor_total");
        o.insert(QStringLiteral("id"), text(it, i, "id_cotacao_compra_material"));
        o.insert(QStringLiteral("codigo_material"), text(it, i, "codigo_material"));
        o.insert(QStringLiteral("nome"), text(it, i, "nome_material"));
        o.insert(QStringLiteral("unidade"), text(it, i, "unidade"));
        // The quantity keeps its own decimals, while the amounts below are brought to a fixed
        // number.
        o.insert(QStringLiteral("quantidade"), decimal(it, i, "quantidade_compra").Texto());
        o.insert(QStringLiteral("valor_unitario"), fixedText(decimal(it, i, "valor_unitario"), CasasValorUnitario));
        // "V" marks an amount and becomes "$"; all else, null included, becomes "%". save reads
        // the stored type by the same rule.
        o.insert(QStringLiteral("tipo_imposto"),
            text(it, i, "tipo_imposto") == QLatin1String("V") ? QStringLiteral("$") : QStringLiteral("%"));
        // These four bear the same name in the row and in the JSON.
        for (const char *f : {"valor_imposto", "percentual_icms", "valor_icms_st", "valor_desconto"})
            o.insert(QLatin1String(f), fixedText(decimal(it, i, f), CasasValor));
        o.insert(QStringLiteral("marca"), text(it, i, "marca"));
        o.insert(QStringLiteral("prazo_entrega"), decimal(it, i, "prazo_entrega").Texto());
        o.insert(QStringLiteral("observacao"), text(it, i, "observacao_fornecedor"));
        o.insert(QStringLiteral("observacao_solicitacao"), text(it, i, "observacao_solicitacao"));
        o.insert(QStringLiteral("valor_total"), fixedText(total, CasasValor));
        items.append(o);
        // The last member stays empty here and in compute; save fills it because it merges the
        // input with the stored values.
        stored.append({decimal(it, i, "id_cotacao_compra_material").ParaInteiro(), decimal(it, i, "quantidade_compra"),
            decimal(it, i, "valor_acrescimo"), total, {}});
    }
    p.insert(QStringLiteral("itens"), items);

    QuoteInput current;
    // The stored freight enters the totals when the type is "F" and counts as zero otherwise,
    // although the header above shows the stored value in either case. current holds no items, so
    // the item figures can come from the stored rows alone.
    current.cabecalho.valorFrete = frete == QLatin1String("F") ? decimal(h, 0, "valor_frete") : DecimalExato();
    QuoteTotals totals;
    QVector<FieldError> errors;
    computeTotals(stored, storedHeader(h), current, &totals, &errors);
    p.insert(QStringLiteral("totais"), totalsJson(totals));
    *page = p;
    return Outcome::Ok;
}

// Works out the totals for the given input without writing anything. The input is used as it
// stands, without the merge that save performs, so the two can differ when the stored quote has
// changed. On a database failure detail is set and outcome keeps its initial value.
SaveResult PortalDatabase::compute(qint64 idFornecedor, const QuoteInput &input)
{
    SaveResult result;
    Lease lease(m_pool);
    if (!lease.get()) {
        result.detail = lease.error();
        return result;
    }
    PGconn *c = lease.get();
    const QByteArray id = number(idFornecedor);
    const Result begin = first(c, "begin isolation level repeatable read read only");
    const Result h = run(c, "select * from korva_mat_pkg_portal_fornecedor.cabecalho($1::numeric)", {id});
    const Result it = run(c, "select * from korva_mat_pkg_portal_fornecedor.itens($1::numeric)", {id});
    const Result end = run(c, "commit");
    // As in load, the first failed result in running order supplies the text.
    for (const Result *r : {&begin, &h, &it, &end}) {
        if (!ok(*r)) {
            result.detail = errorText(*r);
            return result;
        }
    }
    if (PQntuples(h.get()) == 0) {
        result.outcome = Outcome::NotFound;
        return result;
    }
    QVector<StoredItem> stored;
    for (int i = 0; i < PQntuples(it.get()); ++i)
        stored.append({decimal(it, i, "id_cotacao_compra_material").ParaInteiro(), decimal(it, i, "quantidade_compra"),
            decimal(it, i, "valor_acrescimo"), decimal(it, i, "valor_total"), {}});
    // The totals and errors are handed back in both cases, so the caller can point at the fields
    // that made the input invalid.
    result.outcome =
        computeTotals(stored, storedHeader(h), input, &result.totals, &result.errors) ? Outcome::Ok : Outcome::Invalid;
    return result;
}

// Stores the quote in one transaction: opens the stored rows, merges, checks and totals, writes,
// commits. Any failure rolls everything back. cabecalho and itens of the result are filled on Ok
// alone, totals and errors also on Invalid.
SaveResult PortalDatabase::save(qint64 idFornecedor, const QuoteInput &input, bool send)
{
    SaveResult result;
    Lease lease(m_pool);
    if (!lease.get()) {
        result.detail = lease.error();
        return result;
    }
    PGconn *c = lease.get();
    const QByteArray id = number(idFornecedor);
    // Turns a failed statement into the result and ends the transaction. A deadlock gives Busy
    // with the detail "40P01 deadlock detected". r owns its data, so the rollback does not disturb
    // it.
    auto failWith = [&](const Result &r) {
        result.outcome = outcomeOfState(sqlState(r));
        result.detail = sqlState(r) + QLatin1Char(' ') + errorText(r);
        PQclear(PQexec(c, "rollback"));
        return result;
    };

    const Result begin = first(c, "begin");
    if (!ok(begin))
        return failWith(begin);
    // One result serves twice: each row gives an item, under columns starting with "item_", and
    // row 0 also gives the header.
    const Result stored = run(c, "select * from korva_mat_pkg_portal_fornecedor.abrir_gravacao($1::numeric)", {id});
    if (!ok(stored))
        return failWith(stored);

    QVector<StoredItem> items;
    for (int i = 0; i < PQntuples(stored.get()); ++i) {
        StoredItem item {decimal(stored, i, "id_cotacao_compra_material").ParaInteiro(),
            decimal(stored, i, "quantidade_compra"), decimal(stored, i, "valor_acrescimo"),
            decimal(stored, i, "valor_total"), {}};
        // The values as stored now, one side of the merge further down.
        ItemInput &v = item.valores;
        v.id = item.id;
        v.unitario = decimal(stored, i, "item_valor_unitario");
        v.impostoPercentual = text(stored, i, "item_tipo_imposto") != QLatin1String("V");
        v.ipi = decimal(stored, i, "item_valor_imposto");
        v.icms = decimal(stored, i, "item_percentual_icms");
        v.icmsSt = decimal(stored, i, "item_valor_icms_st");
        v.desconto = decimal(stored, i, "item_valor_desconto");
        v.marca = text(stored, i, "item_marca");
        v.prazoEntrega = int(decimal(stored, i, "item_prazo_entrega").ParaInteiro());
        v.observacao = text(stored, i, "item_observacao");
        items.append(item);
    }
    StoredHeader header;
    QuoteInput merged = input;
    // Without rows the header keeps its defaults and the input's own header is used as it came.
    if (PQntuples(stored.get()) > 0) {
        header = storedHeader(stored);
        if (input.lido)
            merged.cabecalho = mergeHeader(input.cabecalho, *input.lido, header.condicoes);
    }
    // The map points into items, so items must not grow or detach from here on; as_const keeps the
    // loop from detaching it.
    QHash<qint64, const StoredItem *> storedById;
    for (const StoredItem &s : std::as_const(items))
        storedById.insert(s.id, &s);
    for (ItemInput &item : merged.itens) {
        // The lookups go to input, since merged is being changed in this loop. An item is merged
        // when input holds its earlier reading and the database still has the row; otherwise the
        // entered values go on to computeTotals unchanged.
        const auto lido = input.itensLidos.constFind(item.id);
        const StoredItem *s = storedById.value(item.id);
        if (lido != input.itensLidos.cend() && s)
            item = mergeItem(item, *lido, s->valores);
    }
    // Runs on the merged values, so what is checked and totalled is exactly what gets written, not
    // just what was typed in.
    if (!computeTotals(items, header, merged, &result.totals, &result.errors)) {
        PQclear(PQexec(c, "rollback"));
        result.outcome = Outcome::Invalid;
        return result;
    }

    QJsonArray itemsJson;
    // Each item takes its total from the map by id.
    for (const ItemInput &item : merged.itens)
        itemsJson.append(itemPayload(item, result.totals.itens.value(item.id)));
    QJsonObject head;
    const HeaderInput &h = merged.cabecalho;
    // A missing value is sent as JSON null, not as an empty string, so the database can tell it
    // from text.
    head.insert(QStringLiteral("id_condicao_pagamento_compra"),
        h.condicaoPagamento ? QJsonValue(QString::number(*h.condicaoPagamento)) : QJsonValue());
    head.insert(QStringLiteral("tipo_frete"), h.tipoFrete);
    head.insert(QStringLiteral("valor_frete"), h.valorFrete.Texto());
    head.insert(
        QStringLiteral("data_validade"), h.validade ? QJsonValue(h.validade->toString(Qt::ISODate)) : QJsonValue());
    head.insert(
        QStringLiteral("prazo_entrega"), h.prazoEntrega ? QJsonValue(QString::number(*h.prazoEntrega)) : QJsonValue());
    head.insert(QStringLiteral("observacao"), h.observacao);
    head.insert(QStringLiteral("valor_total"), result.totals.total.Texto());

    // Both documents travel as text parameters and are cast to jsonb by the server. The send flag
    // becomes the function's fourth argument.
    const Result write = run(c,
        "select korva_mat_pkg_portal_fornecedor.gravar($1::numeric, $2::jsonb, $3::jsonb, $4::boolean)",
        {id, QJsonDocument(head).toJson(QJsonDocument::Compact),
            QJsonDocument(itemsJson).toJson(QJsonDocument::Compact), send ? QByteArray("true") : QByteArray("false")});
    if (!ok(write))
        return failWith(write);
    // A commit can still fail, so Ok is set after it and not after the write.
    const Result commit = run(c, "commit");
    if (!ok(commit))
        return failWith(commit);
    result.outcome = Outcome::Ok;
    // The caller gets the merged values back, which may differ from what it passed in.
    result.cabecalho = merged.cabecalho;
    result.itens = merged.itens;
    return result;
}

} // namespace korva::portal
