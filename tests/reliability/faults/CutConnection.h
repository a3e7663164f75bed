#pragma once
// Cutting the program's server session from outside, as a server restart, an
// administrator or a broken network would:
//
//   Bloqueio   another session holding a lock, so that the program's next statement that
//              needs it waits in the middle of its work;
//   CorteNaEspera
//              a watcher on its own connection that ends the program's backend
//              (pg_terminate_backend) as soon as that backend waits for a lock;
//   Corta      ends the backend at once, between two statements.

#include "TestDatabase.h"

#include <QByteArray>
#include <QString>
#include <QTest>
#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <thread>

namespace cortes {

// A session of its own that begins a transaction and runs `sql` (a lock), holding it
// until it goes out of scope.
class Bloqueio
{
public:
    Bloqueio(const TestDatabase &tdb, const QString &sql) : m_conn(tdb.connect())
    {
        m_ok = run("begin") && run(sql.toUtf8());
    }
    ~Bloqueio()
    {
        run("rollback");
        PQfinish(m_conn);
    }
    bool ok() const { return m_ok; }

private:
    bool run(const QByteArray &sql)
    {
        PGresult *r = PQexec(m_conn, sql.constData());
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!good)
            qWarning("lock session: %s", PQresultErrorMessage(r));
        PQclear(r);
        return good;
    }
    PGconn *m_conn;
    bool m_ok = false;
};

// Watches backend `pid` from its own connection and terminates it once it waits for a
// lock (at most about a minute of watching).
class CorteNaEspera
{
public:
    CorteNaEspera(const TestDatabase &tdb, int pid)
    {
        const QByteArray conninfo = tdb.conninfo().toUtf8();
        m_thread = std::thread([this, conninfo, pid] {
            PGconn *c = PQconnectdb(conninfo.constData());
            const QByteArray espera =
                QByteArray("select count(*) from pg_locks where not granted and pid = ") + QByteArray::number(pid);
            const QByteArray corta =
                QByteArray("select pg_terminate_backend(") + QByteArray::number(pid) + QByteArray(", 30000)");
            for (int i = 0; i < 3000 && !m_parar && PQstatus(c) == CONNECTION_OK; ++i) {
                PGresult *r = PQexec(c, espera.constData());
                const bool esperando = PQresultStatus(r) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(r, 0, 0)) != "0";
                PQclear(r);
                if (esperando) {
                    PGresult *t = PQexec(c, corta.constData());
                    m_cortou = PQresultStatus(t) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(t, 0, 0)) == "t";
                    PQclear(t);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            PQfinish(c);
        });
    }
    ~CorteNaEspera()
    {
        m_parar = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // True once the backend was terminated while it waited.
    bool cortou()
    {
        m_parar = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_cortou;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_parar {false};
    std::atomic<bool> m_cortou {false};
};

// Runs sql on the cluster's maintenance database (what cannot run on the test database
// itself, such as closing it to new sessions).
inline bool Administra(const TestDatabase &tdb, const QString &sql)
{
    PGconn *c = PQconnectdb((tdb.conninfo() + QStringLiteral(" dbname=postgres")).toUtf8().constData());
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        qWarning("%s: %s", qPrintable(sql), PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    return ok;
}

// Ends backend `pid` now and waits until it is gone.
inline bool Corta(const TestDatabase &tdb, int pid)
{
    return tdb.scalar(QStringLiteral("select pg_terminate_backend(%1, 30000)").arg(pid)) == QStringLiteral("t");
}

} // namespace cortes
