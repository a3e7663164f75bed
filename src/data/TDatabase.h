#pragma once
// A logical database: one libpq connection, either borrowed from the host through the
// handle registry (AttachHandle; never closed here) or opened by the object itself from
// its parameter list (Open; closed by Close and the destructor).
//
// Stand-alone parameters (Params, "NAME=value" lines, names without regard to case):
//   CONNINFO=<libpq conninfo>     used as the base when present
//   SERVER NAME=<host or socket>  -> host (a "host:port" or "host/port" gives the port too)
//   DATABASE NAME=<db>            -> dbname
//   USER NAME=<user>              -> user
//   PASSWORD=<secret>             -> password (never logged nor put in a message)
//   PORT=<n>                      -> port
// other lines (engine settings such as "DEFAULT COMPANY") are kept for whoever reads them.
//
// Outside a transaction every statement commits by itself; StartTransaction/Commit/
// Rollback run one statement each. RoundTrips() counts the requests sent to the server by
// this object (every statement of its datasets included).
//
// A lost connection (the server ended the session, restarted, or the network broke): the
// statement that meets the loss fails with the server's or libpq's words, and is never
// sent again (it may have been carried out before the loss). The next statement resets
// the connection (PQreset: the same parameters, so a multi-host connection string finds
// the server that now accepts writes), prepares the session again (AfterConnect for a
// connection of its own, AfterReset for every kind) and tells whoever listens
// (SetReconnectNotifier) before it runs. A transaction that was open when the connection
// went down was undone by the server: until the program ends it (Rollback, or Commit,
// which fails), every statement fails saying so, and nothing of it is replayed.

#include "data/DbTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace korva {

class TDataSet;
class TParams;

// One parameter value ready for the server.
struct TBoundValue
{
    unsigned int oid = 0; // server type
    QByteArray data;      // text (or binary for bytea) representation
    bool isNull = true;
    bool binary = false;
};

class TDatabase : public QObject
{
    Q_OBJECT
public:
    explicit TDatabase(QObject *parent = nullptr);
    ~TDatabase() override;

    // Logical name the datasets use ("Data_Base"); matched without regard to case.
    QString DatabaseName() const { return m_name; }
    void SetDatabaseName(const QString &name) { m_name = name; }
    // The first live database with that name, or nullptr.
    static TDatabase *FindDatabase(const QString &name);

    QStringList Params;
    // Runs after a stand-alone Open() connected (never after AttachHandle). An exception
    // thrown here closes the new connection and goes on to the caller of Open().
    std::function<void(TDatabase *)> AfterConnect;
    // Runs after the connection was reset (after AfterConnect when the object connected
    // by itself): session state the server forgot with the old session is set again.
    std::function<void(TDatabase *)> AfterReset;
    bool LoginPrompt = false; // kept for completeness; there is never a prompt

    void Open();
    void Close(); // closes the datasets, then the owned connection
    bool Connected() const { return m_conn != nullptr; }
    // True when the object holds a connection that the server or the network ended.
    bool ConnectionBroken() const;
    // True while a transaction that was open when the connection went down has not been
    // ended by the program (see above).
    bool TransactionLost() const { return m_txOpen && ConnectionBroken(); }
    // Resets a lost connection now (outside a transaction only). Returns false when the
    // connection was fine; throws EDatabaseError when it cannot be reset or a
    // transaction was lost.
    bool Reconnect();
    // How many times this object reset a lost connection.
    int Reconnections() const { return m_reconnections; }
    void SetConnected(bool value) { value ? Open() : Close(); }

    // Borrows the host's connection registered under the handle. Refuses (EDatabaseError)
    // an unknown handle, a handle of another engine session and a broken connection.
    // Closes the datasets and releases whatever connection the object had first.
    void AttachHandle(int32_t handle);
    // Forgets a borrowed connection (the connection stays open) after closing the datasets.
    void DetachHandle();
    bool Borrowed() const { return m_borrowed; }
    int32_t AttachedHandle() const { return m_handle; }

    void StartTransaction(); // EDatabaseError when one is already running
    void Commit();
    void Rollback();
    bool InTransaction() const;

    PGconn *Handle() const { return m_conn; }

    // Closes every open dataset bound to this database.
    void CloseDataSets();
    int DataSetCount() const { return int(m_dataSets.size()); }

    // Runs one statement with ":name" parameters from params (may be null); returns the
    // number of rows affected (0 when the command reports none).
    int Execute(const QString &sql, const TParams *params = nullptr);

    quint64 RoundTrips() const { return m_roundTrips; }
    void ResetRoundTrips() { m_roundTrips = 0; }

    // Low level, for the datasets: one request with positional parameters. Throws
    // EDBEngineError on failure; the caller owns the result (PQclear).
    PGresult *ExecPositional(const QString &sql, const std::vector<TBoundValue> &values);

    // Sends several statements in one request (libpq pipeline mode) and returns one result
    // per statement, in order; a statement that failed, or was skipped after a failure,
    // has its error result (CheckResult raises it). Counts as one round trip.
    struct TStatement
    {
        QString sql;
        std::vector<TBoundValue> values;
    };
    std::vector<PGresult *> ExecPipelined(const std::vector<TStatement> &statements);
    // Raises the server's error of a failed result (and frees it); returns it otherwise.
    PGresult *CheckResult(PGresult *res);

    // A second connection of its own to the same server, database and login as this
    // object's (borrowed or self-opened), named name; the caller owns it and it closes
    // with it. The parameters come from the open connection itself, so a password the
    // host used travels from connection to connection only: it is never written into
    // Params, a table or a message. The other Params lines (DEFAULT COMPANY...) are
    // copied; AfterConnect is not (set it on the result and reopen when needed).
    // EDatabaseError when this object is not connected or the server refuses.
    std::unique_ptr<TDatabase> CloneConnection(const QString &name, QObject *parent = nullptr) const;

    // libpq conninfo built from Params, with the password replaced by "***" when masked.
    QString BuildConnInfo(bool maskPassword) const;

    // Used by datasets.
    void RegisterDataSet(TDataSet *ds);
    void UnregisterDataSet(TDataSet *ds);

signals:
    void connectionChanged();
    // The connection was lost and has been reset (the session is new).
    void reconnected();

private:
    void requireConnected() const;
    // requireConnected, and a lost connection reset first (see above).
    void requireUsable();
    // Remembers whether the session is inside a transaction after a request.
    void noteTransactionState();
    // Marks the connection lost when a failed request says so.
    void noteFailure(const PGresult *res);
    void runCommand(const char *sql);
    void releaseConnection();

    QString m_name;
    PGconn *m_conn = nullptr;
    bool m_borrowed = false;
    int32_t m_handle = 0;
    quint64 m_roundTrips = 0;
    bool m_txOpen = false; // the session was inside a transaction after the last request
    bool m_lost = false;   // a request failed the way a lost connection fails
    int m_reconnections = 0;
    std::vector<TDataSet *> m_dataSets;
    // Connection keywords taken from another open connection (CloneConnection); used by
    // Open instead of Params when present.
    std::vector<std::pair<QByteArray, QByteArray>> m_inherited;
};

// Told after any database reset a lost connection (the module tells the user).
using ReconnectNotifier = std::function<void(TDatabase *)>;
void SetReconnectNotifier(ReconnectNotifier notifier);

// Converts parameters to their server form; throws EDatabaseError naming a parameter
// that has neither type nor value.
std::vector<TBoundValue> BindParams(const QStringList &names, const TParams &params);
TBoundValue BindValue(TFieldType type, const QVariant &value, const QString &name);

} // namespace korva
