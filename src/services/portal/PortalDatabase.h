#pragma once
// The portal's side of the database: a small pool of libpq connections of the login
// KORVA_WEB, used from the worker threads, and the reads and writes of one supplier row
// through the routines of korva_mat_pkg_portal_fornecedor (the role reaches nothing else).

#include "services/portal/QuoteInput.h"

#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QVector>
#include <QWaitCondition>

#include <optional>

struct pg_conn;

namespace korva::portal {

class ConnectionPool
{
public:
    ConnectionPool(QString conninfo, int size);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool &) = delete;
    ConnectionPool &operator=(const ConnectionPool &) = delete;

    // A connection for the caller alone (waits while all are taken); null with `error`
    // when the server cannot be reached.
    pg_conn *acquire(QString *error);
    void release(pg_conn *conn);
    // Opens the pool's connections now (start-up), so that the first suppliers of a busy
    // moment do not wait for connections to be made; those the server refuses now are made
    // when needed. False with `error` when not even one can be made.
    bool open(QString *error);

private:
    QString m_conninfo;
    int m_size;
    int m_open = 0;
    QVector<pg_conn *> m_free;
    QMutex m_mutex;
    QWaitCondition m_released;
};

enum class Outcome { Ok, NotFound, Closed, Winners, Invalid, Conflict, Busy, Failed };

struct SaveResult
{
    Outcome outcome = Outcome::Failed;
    QuoteTotals totals;
    HeaderInput cabecalho;    // the conditions as stored by a save
    QVector<ItemInput> itens; // and the materials it wrote, as stored
    QVector<FieldError> errors;
    QString detail; // for the log only: never shown to the supplier
};

class PortalDatabase
{
public:
    explicit PortalDatabase(ConnectionPool *pool);

    // Days a new link of the supplier row stays valid; nothing when the row does not exist.
    // Failed (with detail) when the database cannot be asked.
    Outcome validity(qint64 idFornecedor, int *days, QString *detail);
    // Everything the page shows of one supplier row.
    Outcome load(qint64 idFornecedor, QJsonObject *page, QString *detail);
    // The totals the typed values would give, nothing written.
    SaveResult compute(qint64 idFornecedor, const QuoteInput &input);
    // Writes the typed values (and closes the supplier's quotation when `send`).
    SaveResult save(qint64 idFornecedor, const QuoteInput &input, bool send);

private:
    ConnectionPool *m_pool;
};

// Fixed decimal text ("12.50").
QString fixedText(const DecimalExato &value, int decimals);
// The totals as the page shows them.
QJsonObject totalsJson(const QuoteTotals &totals);
// The supplier's conditions as the page shows them.
QJsonObject headerJson(const HeaderInput &header);
// A material's typed fields as the page shows them.
QJsonObject itemJson(const ItemInput &item);

} // namespace korva::portal
