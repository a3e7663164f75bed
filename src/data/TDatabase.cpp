/*
 * Runs SQL over a libpq connection that is either opened here or borrowed through a handle. Values
 * travel from TParams through BindParams and BindValue into typed positional parameters, which
 * ExecPositional or ExecPipelined send. Before sending, requireUsable restores a lost connection;
 * afterwards noteTransactionState and noteFailure record whether a transaction was open and
 * whether the connection is gone. Those two flags decide if the next statement may reconnect or if
 * the program must first end the lost transaction with Commit or Rollback. Close, DetachHandle and
 * the destructor close the registered datasets before letting the connection go.
 */
#include "data/TDatabase.h"

#include "data/DbExceptions.h"
#include "data/HandleRegistry.h"
#include "data/TDataSet.h"
#include "data/TParams.h"
#include "data/SqlParams.h"
#include "data/DbFormat.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <libpq-fe.h>

namespace korva {

namespace {

// Server type identifiers (pg_type.oid) used for parameters.
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
// Integers are declared with this type, and BindValue changes to the 8-byte one when the value
// does not fit.
constexpr Oid kInt4Oid = 23;
constexpr Oid kTextOid = 25;
constexpr Oid kTimestampOid = 1114;
constexpr Oid kTimeOid = 1083;
// Floating types are bound as numeric too, so that decimal digits reach the server without binary
// rounding.
constexpr Oid kNumericOid = 1700;

// Holds plain pointers without owning them: the constructor adds an object and the destructor
// removes it, so FindDatabase never meets a destroyed one.
std::vector<TDatabase *> &allDatabases()
{
    static std::vector<TDatabase *> list;
    return list;
}

// Quotes a value for a libpq connection string, putting a backslash before quotes and backslashes:
// a'b\c becomes 'a\'b\\c'. An empty value becomes '', which libpq needs to see a value at all.
QString quoteConnValue(const QString &v)
{
    QString out = QStringLiteral("'");
    for (QChar c : v) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('\'');
}

QByteArray doubleText(double d)
{
    if (std::isnan(d))
        return QByteArrayLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // independent of the locale: 0.1 gives 0.1. That takes far fewer than 64 characters.
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return QByteArray(buf, int(res.ptr - buf));
}

// Copies the error into Qt strings, so the report outlives both the result and later calls on the
// connection. A null res is accepted; the text then comes from the connection.
TServerReport serverReport(const PGresult *res, PGconn *conn)
{
    auto field = [res](int code) {
        const char *v = res ? PQresultErrorField(res, code) : nullptr;
        return v ? QString::fromUtf8(v).trimmed() : QString();
    };
    TServerReport r;
    // The nonlocalized severity stays the same in whatever language the server writes its
    // messages. Servers that do not send it leave the localized one as fallback.
    r.severity = field(PG_DIAG_SEVERITY_NONLOCALIZED);
    if (r.severity.isEmpty())
        r.severity = field(PG_DIAG_SEVERITY);
    r.sqlState = field(PG_DIAG_SQLSTATE);
    r.primary = field(PG_DIAG_MESSAGE_PRIMARY);
    r.detail = field(PG_DIAG_MESSAGE_DETAIL);
    r.hint = field(PG_DIAG_MESSAGE_HINT);
    r.context = field(PG_DIAG_CONTEXT);
    r.constraint = field(PG_DIAG_CONSTRAINT_NAME);
    const bool broken = conn && PQstatus(conn) != CONNECTION_OK;
    if (r.primary.isEmpty() || broken) {
        // No fields (libpq's own failure) or the connection went down: keep libpq's words.
        QString text;
        if (r.primary.isEmpty() && res)
            text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        if (text.isEmpty() && conn)
            text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (text.isEmpty() && r.primary.isEmpty())
            text = QStringLiteral("Unknown database error");
        r.connectionText = text;
    }
    return r;
}

[[noreturn]] void throwEngineError(const PGresult *res, PGconn *conn)
{
    throw EDBEngineError(serverReport(res, conn));
}

// One notifier serves the whole process; setting another replaces it, and an empty one turns the
// notice off.
ReconnectNotifier &reconnectNotifier()
{
    static ReconnectNotifier n;
    return n;
}

// The words "no connection to the server" let the error translation recognise a lost
// connection in these texts as in libpq's own.
EDatabaseError lostTransaction(const QString &name)
{
    return EDatabaseError(QStringLiteral("no connection to the server: the connection to database '%1' was lost "
                                         "inside a transaction, which the server undid; nothing of it was saved")
                              .arg(name));
}

} // namespace

void SetReconnectNotifier(ReconnectNotifier notifier)
{
    reconnectNotifier() = std::move(notifier);
}

TDatabase::TDatabase(QObject *parent) : QObject(parent)
{
    allDatabases().push_back(this);
}

TDatabase::~TDatabase()
{
    CloseDataSets();
    for (TDataSet *ds : m_dataSets)
        ds->SetDatabase(nullptr);
    releaseConnection();
    auto &all = allDatabases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Names are compared without regard to case. If two databases share a name, the one created first
// is returned; null means none matches.
TDatabase *TDatabase::FindDatabase(const QString &name)
{
    for (TDatabase *db : allDatabases())
        if (db->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

// Translates the NAME=value lines of Params into a libpq connection string. Unknown keys and lines
// without an equals sign are ignored. With maskPassword the result is meant for display and cannot
// be used to connect.
QString TDatabase::BuildConnInfo(bool maskPassword) const
{
    QString base;
    QStringList parts;
    for (const QString &line : Params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        // Only the first equals sign separates, so PASSWORD=a=b keeps a=b. The password is also
        // the one quoted value that is not trimmed, since spaces can belong to it.
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("CONNINFO")) {
            base = value;
        } else if (key == QLatin1String("SERVER NAME")) {
            QString host = value.trimmed();
            QString port;
            // A trailing colon or slash followed by digits is taken as the port: db1:5433 gives
            // host db1 and port 5433, while db1 alone leaves the port to libpq's default.
            const qsizetype sep = host.lastIndexOf(QRegularExpression(QStringLiteral("[:/]\\d+$")));
            if (sep > 0) {
                port = host.mid(sep + 1);
                host = host.left(sep);
            }
            if (!host.isEmpty())
                parts << QStringLiteral("host=") + quoteConnValue(host);
            if (!port.isEmpty())
                parts << QStringLiteral("port=") + quoteConnValue(port);
        } else if (key == QLatin1String("DATABASE NAME")) {
            parts << QStringLiteral("dbname=") + quoteConnValue(value.trimmed());
        } else if (key == QLatin1String("USER NAME")) {
            parts << QStringLiteral("user=") + quoteConnValue(value.trimmed());
        } else if (key == QLatin1String("PASSWORD")) {
            parts << QStringLiteral("password=") + (maskPassword ? QStringLiteral("***") : quoteConnValue(value));
        } else if (key == QLatin1String("PORT")) {
            parts << QStringLiteral("port=") + quoteConnValue(value.trimmed());
        }
    }
    // A ready-made string can carry a password of its own, either quoted with backslash escapes or
    // as a bare word; both forms are replaced.
    if (maskPassword && !base.isEmpty())
        base.replace(QRegularExpression(QStringLiteral("password\\s*=\\s*('([^'\\\\]|\\\\.)*'|\\S+)")),
            QStringLiteral("password=***"));
    // The ready-made string goes first because libpq lets a later setting override an earlier one
    // with the same keyword.
    if (!base.isEmpty())
        parts.prepend(base);
    return parts.join(QLatin1Char(' '));
}

// Does nothing when a connection is already held. On failure it throws with nothing kept, and
// connectionChanged is sent only after AfterConnect has succeeded.
void TDatabase::Open()
{
    if (m_conn)
        return;
    PGconn *conn = nullptr;
    // A clone connects with the settings read from its origin's live connection; its Params are
    // not consulted here.
    if (!m_inherited.empty()) {
        std::vector<const char *> keywords, values;
        for (const auto &kv : m_inherited) {
            keywords.push_back(kv.first.constData());
            values.push_back(kv.second.constData());
        }
        // libpq finds the end of both arrays by a null entry. The pointers refer into m_inherited,
        // which stays unchanged during the call.
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        conn = PQconnectdbParams(keywords.data(), values.data(), 0);
    } else {
        const QByteArray conninfo = BuildConnInfo(false).toUtf8();
        conn = PQconnectdb(conninfo.constData());
    }
    ++m_roundTrips;
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed attempt still leaves a PGconn that has to be freed.
        const QString msg = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("out of memory");
        if (conn)
            PQfinish(conn);
        throw EDatabaseError(QStringLiteral("Unable to connect to database '%1': %2").arg(m_name, msg));
    }
    // SQL, parameters and messages are converted as UTF-8 throughout, so the session must use it
    // whatever the server's default is.
    PQsetClientEncoding(conn, "UTF8");
    // The state is complete before AfterConnect is called, since that hook may run statements
    // through this object.
    m_conn = conn;
    m_borrowed = false;
    m_handle = 0;
    m_txOpen = false;
    m_lost = false;
    try {
        if (AfterConnect)
            AfterConnect(this);
    } catch (...) {
        releaseConnection();
        throw;
    }
    emit connectionChanged();
}

void TDatabase::Close()
{
    // Datasets are closed even when no connection is held.
    CloseDataSets();
    if (!m_conn)
        return;
    releaseConnection();
    emit connectionChanged();
}

// Forgets the connection and all state tied to it. A borrowed connection belongs to its handle's
// owner and is not finished here. No signal is sent; callers that need one emit it afterwards.
void TDatabase::releaseConnection()
{
    if (m_conn && !m_borrowed)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_borrowed = false;
    m_handle = 0;
    m_txOpen = false;
    m_lost = false;
}

void TDatabase::AttachHandle(int32_t handle)
{
    // Every check comes before the present connection is touched, so a refused handle leaves the
    // database as it was.
    const auto entry = LookupDbHandle(handle);
    if (!entry)
        throw EDatabaseError(QStringLiteral("Invalid database handle %1").arg(handle));
    if (entry->session.compare(DefaultEngineSession, Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("Database handle %1 belongs to engine session '%2', not '%3'")
                                 .arg(handle)
                                 .arg(entry->session, DefaultEngineSession));
    if (!entry->conn || PQstatus(entry->conn) != CONNECTION_OK)
        throw EDatabaseError(QStringLiteral("Database handle %1 is not connected").arg(handle));
    CloseDataSets();
    releaseConnection();
    m_conn = entry->conn;
    m_borrowed = true;
    m_handle = handle;
    // The owner of the handle may already have a transaction open on this connection;
    // releaseConnection has just reset the flag, so it is read anew.
    noteTransactionState();
    emit connectionChanged();
}

void TDatabase::DetachHandle()
{
    if (!m_borrowed)
        return;
    CloseDataSets();
    releaseConnection();
    emit connectionChanged();
}

bool TDatabase::ConnectionBroken() const
{
    return m_conn && (m_lost || PQstatus(m_conn) != CONNECTION_OK);
}

void TDatabase::noteFailure(const PGresult *res)
{
    // A plain statement error, such as a unique violation with SQLSTATE 23505 and severity ERROR,
    // leaves the connection in use. Once m_lost is set, the next requireUsable goes through
    // Reconnect.
    if (!m_conn)
        return;
    // libpq does not always mark a connection whose server went away as bad (a write
    // that failed on a closed socket leaves it "OK"): an error that did not come from
    // the server (no SQLSTATE) or that ended the session (FATAL) means it is lost.
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const char *severity = res ? PQresultErrorField(res, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
    if (PQstatus(m_conn) != CONNECTION_OK || !state || !*state
        || (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0)))
        m_lost = true;
}

void TDatabase::noteTransactionState()
{
    // A connection that went down keeps what was known before: whether a transaction of
    // the program's was open when it was lost.
    if (!m_conn || ConnectionBroken())
        return;
    const PGTransactionStatusType st = PQtransactionStatus(m_conn);
    // A failed transaction still counts as open, because the server refuses further work until it
    // is ended.
    m_txOpen = st == PQTRANS_INTRANS || st == PQTRANS_INERROR;
}

// Returns false when the connection was fine and true when it was re-established; otherwise it
// throws. The failed statement is not repeated here: the reconnection serves the statement about
// to be sent.
bool TDatabase::Reconnect()
{
    requireConnected();
    if (!ConnectionBroken())
        return false;
    // The work of a transaction cut by the loss is gone; the program ends it first (it
    // decides what to tell the user), and nothing of it is sent again.
    if (m_txOpen)
        throw lostTransaction(m_name);
    // PQreset reconnects within the same PGconn, so the pointer stays valid for a borrowed
    // handle's owner as well.
    PQreset(m_conn);
    ++m_roundTrips;
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw EDatabaseError(QStringLiteral("no connection to the server: the connection to database '%1' was lost "
                                            "and could not be re-established: %2")
                                 .arg(m_name, QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
    PQsetClientEncoding(m_conn, "UTF8");
    // Both flags must be cleared before the hooks run: a statement sent from a hook passes through
    // requireUsable and would otherwise start another reconnection.
    m_lost = false;
    m_txOpen = false;
    ++m_reconnections;
    // The new session knows nothing of the old one: it is prepared as a new connection.
    if (!m_borrowed && AfterConnect)
        AfterConnect(this);
    if (AfterReset)
        AfterReset(this);
    emit reconnected();
    if (reconnectNotifier()) {
        try {
            reconnectNotifier()(this);
        } catch (...) {
            // a notice that cannot be shown does not stop the statement
        }
    }
    return true;
}

// Called before each statement is sent. It may throw because nothing is connected, because a
// transaction was lost, or because the server cannot be reached again.
void TDatabase::requireUsable()
{
    requireConnected();
    if (ConnectionBroken())
        Reconnect();
}

// Opens a second, independent connection with the same settings. They are read from the live
// connection rather than from Params, so this also works when the connection was borrowed through
// a handle.
std::unique_ptr<TDatabase> TDatabase::CloneConnection(const QString &name, QObject *parent) const
{
    requireConnected();
    PQconninfoOption *options = PQconninfo(m_conn);
    if (!options)
        throw EDatabaseError(QStringLiteral("Database '%1': the connection parameters cannot be read").arg(m_name));
    std::vector<std::pair<QByteArray, QByteArray>> inherited;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        // Unset options are left out, so libpq applies its defaults to them in the clone too.
        if (!o->val || !*o->val)
            continue;
        inherited.emplace_back(QByteArray(o->keyword), QByteArray(o->val));
    }
    // The option array holds the password too: wipe it before it goes back to libpq.
    for (PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "password") == 0)
            std::fill(o->val, o->val + qstrlen(o->val), '\0');
    PQconninfoFree(options);

    auto clone = std::make_unique<TDatabase>(parent);
    clone->SetDatabaseName(name);
    for (const QString &line : Params) {
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        // The password and the ready-made string stay out of the clone's visible Params; the clone
        // already has what it needs in m_inherited.
        if (key != QLatin1String("PASSWORD") && key != QLatin1String("CONNINFO"))
            clone->Params << line;
    }
    clone->m_inherited = std::move(inherited);
    // If this throws, the unique_ptr destroys the half-made clone.
    clone->Open();
    return clone;
}

void TDatabase::requireConnected() const
{
    if (!m_conn)
        throw EDatabaseError(QStringLiteral("Database '%1' is not connected").arg(m_name));
}

// Runs fixed SQL without parameters, used here for transaction control. The transaction flag is
// refreshed from libpq after the call, so BEGIN sets it and COMMIT or ROLLBACK clears it.
void TDatabase::runCommand(const char *sql)
{
    requireUsable();
    PGresult *res = PQexec(m_conn, sql);
    ++m_roundTrips;
    noteTransactionState();
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        noteFailure(res);
        try {
            // The exception copies what it needs from the result, which is then cleared on the way
            // out; clearing it earlier would lose the error fields.
            throwEngineError(res, m_conn);
        } catch (...) {
            PQclear(res);
            throw;
        }
    }
    PQclear(res);
}

bool TDatabase::InTransaction() const
{
    if (!m_conn)
        return false;
    if (ConnectionBroken())
        return m_txOpen; // lost with the connection, and still to be ended by the program
    const PGTransactionStatusType st = PQtransactionStatus(m_conn);
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR;
}

void TDatabase::StartTransaction()
{
    // The connection is checked first, so a loss noticed while idle is mended before BEGIN. If a
    // lost transaction has not been ended yet, this throws instead of starting a new one.
    requireUsable();
    if (InTransaction())
        throw EDatabaseError(QStringLiteral("A transaction is already active"));
    runCommand("BEGIN");
}

// Throws whenever the work was not saved. After a lost connection or an earlier failure the
// transaction is over when the exception arrives, so the caller can start a new one.
void TDatabase::Commit()
{
    requireConnected();
    if (!InTransaction())
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    if (ConnectionBroken()) {
        // The server undid it when the connection went down: the transaction is over.
        m_txOpen = false;
        throw lostTransaction(m_name);
    }
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        // The server would answer COMMIT with a silent rollback: say so.
        runCommand("ROLLBACK");
        throw EDatabaseError(
            QStringLiteral("The transaction failed earlier and was rolled back; nothing was committed"));
    }
    runCommand("COMMIT");
}

// Does nothing when no transaction is open, unlike Commit, so error handling can call it without
// asking first.
void TDatabase::Rollback()
{
    requireConnected();
    if (!InTransaction())
        return;
    if (ConnectionBroken()) {
        m_txOpen = false; // undone by the server with the lost session
        return;
    }
    runCommand("ROLLBACK");
}

void TDatabase::RegisterDataSet(TDataSet *ds)
{
    // Registering the same dataset twice has no effect, which keeps one entry per dataset.
    if (std::find(m_dataSets.begin(), m_dataSets.end(), ds) == m_dataSets.end())
        m_dataSets.push_back(ds);
}

void TDatabase::UnregisterDataSet(TDataSet *ds)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), ds), m_dataSets.end());
}

void TDatabase::CloseDataSets()
{
    // Closing one dataset may unregister or destroy others. The copy keeps the loop valid, and the
    // second look at m_dataSets avoids calling a pointer that has left the list meanwhile.
    const std::vector<TDataSet *> copy = m_dataSets;
    for (TDataSet *ds : copy)
        if (std::find(m_dataSets.begin(), m_dataSets.end(), ds) != m_dataSets.end())
            ds->Close();
}

// Values are matched by position: values[0] is $1. The caller owns the returned result and must
// clear it with PQclear; on an error the result is cleared here and EDBEngineError is thrown.
PGresult *TDatabase::ExecPositional(const QString &sql, const std::vector<TBoundValue> &values)
{
    requireUsable();
    const QByteArray text = sql.toUtf8();
    const int n = int(values.size());
    std::vector<Oid> types(static_cast<size_t>(n));
    std::vector<const char *> data(static_cast<size_t>(n));
    std::vector<int> lengths(static_cast<size_t>(n));
    std::vector<int> formats(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TBoundValue &v = values[size_t(i)];
        types[size_t(i)] = v.oid;
        // A null pointer is how libpq is told of SQL NULL; an empty string is a valid pointer with
        // length 0. Lengths count for binary values, while text is read up to its terminating
        // zero.
        data[size_t(i)] = v.isNull ? nullptr : v.data.constData();
        lengths[size_t(i)] = int(v.data.size());
        formats[size_t(i)] = v.binary ? 1 : 0;
    }
    PGresult *res =
        PQexecParams(m_conn, text.constData(), n, types.data(), data.data(), lengths.data(), formats.data(), 0);
    ++m_roundTrips;
    noteTransactionState();
    return CheckResult(res);
}

// Takes charge of the result: a good one is handed back to the caller, a failed one is cleared
// before the exception leaves.
PGresult *TDatabase::CheckResult(PGresult *res)
{
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        noteFailure(res);
        try {
            throwEngineError(res, m_conn);
        } catch (...) {
            PQclear(res);
            throw;
        }
    }
    return res;
}

// Sends all statements before reading any answer, which costs one round trip for the batch.
// Results come back in statement order, one for each, and the caller must clear them. A statement
// refused by the server does not throw here: its result carries the error, and the statements
// after it come back as aborted by the pipeline.
std::vector<PGresult *> TDatabase::ExecPipelined(const std::vector<TStatement> &statements)
{
    requireUsable();
    std::vector<PGresult *> results;
    if (statements.empty())
        return results;
    if (PQenterPipelineMode(m_conn) != 1)
        throwEngineError(nullptr, m_conn);
    // Leaving pipeline mode is possible only when no result is pending, the answer to the sync
    // included. A null result separates statements, so it is not proof of the end; the exit is
    // tried at each one. A broken connection ends the loop, as it would never become empty.
    auto leave = [this] {
        // drain whatever is left so the connection is usable again
        while (PQpipelineStatus(m_conn) != PQ_PIPELINE_OFF) {
            PGresult *r = PQgetResult(m_conn);
            if (r) {
                PQclear(r);
                continue;
            }
            if (PQexitPipelineMode(m_conn) == 1)
                break;
            if (PQstatus(m_conn) != CONNECTION_OK)
                break;
        }
        noteTransactionState();
    };
    bool sent = true;
    for (const TStatement &st : statements) {
        const QByteArray text = st.sql.toUtf8();
        const int n = int(st.values.size());
        std::vector<Oid> types(static_cast<size_t>(n));
        std::vector<const char *> data(static_cast<size_t>(n));
        std::vector<int> lengths(static_cast<size_t>(n));
        std::vector<int> formats(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const TBoundValue &v = st.values[size_t(i)];
            types[size_t(i)] = v.oid;
            data[size_t(i)] = v.isNull ? nullptr : v.data.constData();
            lengths[size_t(i)] = int(v.data.size());
            formats[size_t(i)] = v.binary ? 1 : 0;
        }
        // libpq copies the text and parameters into its own buffer before returning, so the arrays
        // may go out of scope with this pass.
        if (PQsendQueryParams(m_conn, text.constData(), n, types.data(), data.data(), lengths.data(), formats.data(), 0)
            != 1) {
            sent = false;
            break;
        }
    }
    if (!sent || PQpipelineSync(m_conn) != 1) {
        noteFailure(nullptr);
        // The report is taken before leave, whose libpq calls can replace the connection's error
        // message.
        const TServerReport report = serverReport(nullptr, m_conn);
        leave();
        throw EDBEngineError(report);
    }
    ++m_roundTrips;
    results.reserve(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        PGresult *res = PQgetResult(m_conn);
        if (!res) {
            // the connection broke: what is missing fails like a lost connection
            for (PGresult *r : results)
                PQclear(r);
            noteFailure(nullptr);
            const TServerReport report = serverReport(nullptr, m_conn);
            leave();
            throw EDBEngineError(report);
        }
        results.push_back(res);
        // libpq ends each statement's results with a null. It has to be read here, or the next
        // pass would take it for a lost connection.
        while (PGresult *extra = PQgetResult(m_conn)) // end of this statement's results
            PQclear(extra);
    }
    leave();
    return results;
}

// Runs one statement with named parameters and returns the number of rows it affected. Commands
// without a row count, such as CREATE TABLE, give an empty text and therefore 0.
int TDatabase::Execute(const QString &sql, const TParams *params)
{
    const ParsedSql parsed = ParseSqlParams(sql);
    TParams empty;
    // With a null params the empty set is used, so SQL without parameters runs and SQL that names
    // one throws.
    const std::vector<TBoundValue> values = BindParams(parsed.names, params ? *params : empty);
    PGresult *res = ExecPositional(parsed.text, values);
    // The count's text belongs to the result and is converted before the result is cleared.
    const int rows = QByteArray(PQcmdTuples(res)).toInt();
    PQclear(res);
    return rows;
}

// Turns a variant into what libpq sends, in two steps: the first switch picks the server type, the
// second writes the data. A null value stops between them, so it still carries its type. With
// ftUnknown the type is deduced from the value; if that fails, it throws.
TBoundValue BindValue(TFieldType type, const QVariant &value, const QString &name)
{
    TBoundValue b;
    const bool null = !value.isValid() || value.isNull();
    if (type == ftUnknown)
        type = TParam::TypeOfVariant(value);
    if (type == ftUnknown) {
        if (null)
            throw EDatabaseError(QStringLiteral("Parameter '%1' has no value and no type").arg(name));
        throw EDatabaseError(QStringLiteral("Parameter '%1' has a value of unsupported kind '%2'")
                                 .arg(name, QString::fromLatin1(value.typeName())));
    }
    auto bad = [&]() {
        return EDatabaseError(QStringLiteral("Parameter '%1': '%2' is not a valid %3 value")
                                  .arg(name, value.toString(), FieldTypeName(type)));
    };
    switch (type) {
    case ftFloat:
    case ftFMTBcd:
        b.oid = kNumericOid;
        break;
    case ftInteger:
        b.oid = kInt4Oid;
        break;
    case ftString:
    case ftMemo:
        b.oid = kTextOid;
        break;
    case ftDate:
    case ftDateTime:
        b.oid = kTimestampOid;
        break;
    case ftTime:
        b.oid = kTimeOid;
        break;
    case ftBoolean:
        b.oid = kBoolOid;
        break;
    case ftBlob:
        b.oid = kByteaOid;
        // Bytes go unescaped in binary form, and zero bytes survive because the length is sent
        // along.
        b.binary = true;
        break;
    case ftUnknown:
        break;
    }
    if (null)
        return b;
    b.isNull = false;
    const int mt = value.metaType().id();
    switch (type) {
    case ftFMTBcd:
    case ftFloat: {
        // Decimals, integers, doubles (their shortest form) and number texts go as their own
        // digits.
        korva::DecimalExato exato;
        bool exact = false;
        try {
            // The exact decimal reading comes first, so 0.1 or a long amount is not passed through
            // a double. Text gets two attempts, the second with TryStrToDecimal.
            exact = mt == QMetaType::QString
                ? korva::DecimalExato::TentaTexto(value.toString(), exato) || TryStrToDecimal(value.toString(), exato)
                : VariantToDecimal(value, exato);
        } catch (const EDatabaseError &) {
            exact = false; // beyond 38 digits: read below as before
        }
        if (exact) {
            b.data = exato.Texto().toLatin1();
            break;
        }
        bool ok = true;
        double d = 0;
        if (mt == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            // The C locale is tried before TryStrToFloat, so 1.5 means one and a half whatever the
            // machine's settings are.
            d = QLocale::c().toDouble(s, &ok);
            if (!ok)
                ok = TryStrToFloat(s, d);
        } else if (mt == QMetaType::QDateTime || mt == QMetaType::QDate) {
            d = ToDelphiDateTime(value.toDateTime());
        } else {
            d = value.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d)) // NaN and infinities are never written
            throw bad();
        b.data = doubleText(d);
        break;
    }
    case ftInteger: {
        bool ok = true;
        qlonglong v = 0;
        if (mt == QMetaType::Double || mt == QMetaType::Float) {
            const double d = value.toDouble();
            if (!std::isfinite(d))
                throw bad();
            // Rounds to the nearest integer with halves going away from zero: 2.5 becomes 3 and
            // -2.5 becomes -3.
            v = qlonglong(std::llround(d));
        } else if (korva::EhDecimal(value)) {
            v = value.value<korva::DecimalExato>().ParaInteiro();
        } else {
            v = value.toLongLong(&ok);
            if (!ok)
                throw bad();
        }
        // 3000000000 is above 2147483647 and would be refused as a 4-byte integer, so it is
        // declared as an 8-byte one.
        if (v < INT32_MIN || v > INT32_MAX)
            b.oid = kInt8Oid;
        b.data = QByteArray::number(v);
        break;
    }
    case ftString:
    case ftMemo:
        // Doubles use the same shortest form as numeric parameters. A date and time is written to
        // the second here, so 07:08:09.250 loses its fraction, which the ftDateTime case keeps.
        if (mt == QMetaType::Double || mt == QMetaType::Float)
            b.data = doubleText(value.toDouble());
        else if (mt == QMetaType::QDateTime)
            b.data = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        else
            b.data = value.toString().toUtf8();
        break;
    case ftDate:
    case ftDateTime: {
        QDateTime dt;
        if (mt == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (mt == QMetaType::QDate)
            dt = value.toDate().startOfDay();
        else if (mt == QMetaType::Double || mt == QMetaType::Float || mt == QMetaType::Int || mt == QMetaType::LongLong)
            dt = FromDelphiDateTime(value.toDouble());
        else if (mt == QMetaType::QString) {
            // Text is sent as it stands, without a check here: a wrong date comes back as a server
            // error, and a time of day within it is not removed for ftDate.
            b.data = value.toString().toUtf8(); // the server reads it
            break;
        }
        // Kinds that none of the branches take, such as a boolean, leave dt invalid and are
        // refused here too.
        if (!dt.isValid())
            throw bad();
        // Dates are bound as timestamps, so the time is zeroed: 2024-03-05 14:30 is sent as
        // 2024-03-05 00:00:00.000.
        if (type == ftDate)
            dt.setTime(QTime(0, 0));
        b.data = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        break;
    }
    case ftTime: {
        QTime t;
        if (mt == QMetaType::QTime)
            t = value.toTime();
        else if (mt == QMetaType::QDateTime)
            t = value.toDateTime().time();
        else if (mt == QMetaType::Double || mt == QMetaType::Float)
            t = FromDelphiDateTime(value.toDouble()).time();
        else if (mt == QMetaType::QString) {
            b.data = value.toString().toUtf8();
            break;
        }
        if (!t.isValid())
            throw bad();
        b.data = t.toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
        break;
    }
    case ftBoolean:
        if (mt == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            // Case and surrounding spaces do not matter, but the word must match in full: " T " is
            // true, while "yes" is in neither list and throws.
            if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1")
                || s == QLatin1String("s") || s == QLatin1String("y"))
                b.data = "t";
            else if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0")
                || s == QLatin1String("n"))
                b.data = "f";
            else
                throw bad();
        } else {
            // Other kinds follow Qt's conversion, so the number 0 is false and any other integer
            // true.
            b.data = value.toBool() ? "t" : "f";
        }
        break;
    case ftBlob:
        // Text is stored as its UTF-8 bytes.
        b.data = mt == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
        break;
    case ftUnknown:
        break;
    }
    return b;
}

// Builds the values in the order of names, which must be the order of the placeholders in the
// parsed SQL. A name listed twice is bound twice, and one missing from params throws before
// anything is sent.
std::vector<TBoundValue> BindParams(const QStringList &names, const TParams &params)
{
    std::vector<TBoundValue> out;
    out.reserve(size_t(names.size()));
    for (const QString &name : names) {
        const TParam *p = params.FindParam(name);
        if (!p)
            throw EDatabaseError(QStringLiteral("Parameter '%1' has no value and no type").arg(name));
        out.push_back(BindValue(p->DataType(), p->Value(), p->Name()));
    }
    return out;
}

} // namespace korva
