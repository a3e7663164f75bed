/*
 * Clones a template into a new database over a short administrative connection, opens a fresh
 * connection for each statement or query, and drops the database on destruction. The name, stored
 * only once cloning succeeds, links these steps: it goes into the connection strings, and while it
 * is empty the object is invalid and drops nothing. Session state such as temporary tables does
 * not carry over between the helper calls.
 */
#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QTest>
#include <QtGlobal>

namespace {

// Connects to the postgres database because a database cannot be dropped from a session inside it.
QByteArray adminConninfo()
{
    return QStringLiteral("host=%1 user=postgres dbname=postgres").arg(TestDatabase::clusterHost()).toUtf8();
}

bool runAdmin(const QString &sql, QString *error)
{
    // Even a failed attempt normally returns an object, which holds the error text and must still
    // be passed to PQfinish.
    PGconn *c = PQconnectdb(adminConninfo().constData());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok && error)
            *error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    } else if (error) {
        *error = QString::fromUtf8(PQerrorMessage(c));
    }
    PQfinish(c);
    return ok;
}

} // namespace

QString TestDatabase::clusterHost()
{
    const QByteArray h = qgetenv("KORVA_TEST_PGHOST");
    if (h.isEmpty())
        qFatal("KORVA_TEST_PGHOST is not set: run the tests through ctest (./test.sh)");
    return QString::fromLocal8Bit(h);
}

TestDatabase::TestDatabase(Template t)
{
    static QAtomicInt counter;
    // Process id and counter keep names apart between parallel test programs and within one, as in
    // t_4711_0 and t_4711_1.
    const QString name =
        QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    const QString templ = t == Demo ? QStringLiteral("korva_demo_template") : QStringLiteral("korva_template");
    QString error;
    // Another test may be cloning the same template at this moment; CREATE DATABASE
    // refuses a template with other sessions, so retry briefly.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (runAdmin(QStringLiteral("create database %1 template %2").arg(name, templ), &error)) {
            m_name = name;
            return;
        }
        // Other errors would not pass with time, so they end the loop at once. Fifty waits of 100
        // ms allow about five seconds.
        if (!error.contains(QLatin1String("being accessed by other users")))
            break;
        QTest::qWait(100);
    }
    qWarning("could not create test database: %s", qPrintable(error));
}

TestDatabase::~TestDatabase()
{
    // The force option ends sessions a test left open, which would otherwise block the drop.
    if (!m_name.isEmpty())
        runAdmin(QStringLiteral("drop database if exists %1 with (force)").arg(m_name), nullptr);
}

QString TestDatabase::conninfo(const QString &user) const
{
    return QStringLiteral("host=%1 user=%2 dbname=%3").arg(clusterHost(), user, m_name);
}

PGconn *TestDatabase::connect(const QString &user) const
{
    return PQconnectdb(conninfo(user).toUtf8().constData());
}

bool TestDatabase::exec(const QString &sql) const
{
    PGconn *c = connect();
    // Several statements in one string run as a single transaction unless they contain their own
    // transaction commands, and only the last result is returned.
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        qWarning("statement failed: %s\n%s", PQresultErrorMessage(r), qPrintable(sql));
    PQclear(r);
    PQfinish(c);
    return ok;
}

// A failed query also gives an empty list, with just the warning to tell it from no rows. A row of
// 1 and NULL becomes "1|<null>".
QStringList TestDatabase::rows(const QString &sql) const
{
    QStringList out;
    PGconn *c = connect();
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        for (int i = 0; i < PQntuples(r); ++i) {
            QStringList cols;
            for (int j = 0; j < PQnfields(r); ++j)
                cols << (PQgetisnull(r, i, j) ? QStringLiteral("<null>") : QString::fromUtf8(PQgetvalue(r, i, j)));
            out << cols.join(QLatin1Char('|'));
        }
    } else {
        qWarning("query failed: %s\n%s", PQresultErrorMessage(r), qPrintable(sql));
    }
    PQclear(r);
    PQfinish(c);
    return out;
}

QString TestDatabase::scalar(const QString &sql) const
{
    const QStringList r = rows(sql);
    if (r.isEmpty())
        return QString();
    return r.first().section(QLatin1Char('|'), 0, 0);
}
