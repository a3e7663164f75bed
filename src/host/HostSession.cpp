/*
 * Opens the host's PostgreSQL connection with libpq and stores the session parameters for the
 * module through it. A caller first connects, then builds the rows from the live connection, then
 * writes them on that same connection. Taking user, server and database from the connection rather
 * than from the options means that values libpq filled in by default are handed over too.
 */
#include "host/HostSession.h"

#include <QByteArray>
#include <QStringList>

#include <libpq-fe.h>

#include <vector>

namespace korva {

namespace {

QString trimmedMessage(const char *message)
{
    return QString::fromUtf8(message).trimmed();
}

} // namespace

QString conninfoValue(const QString &value)
{
    if (!value.isEmpty() && !value.contains(QLatin1Char(' ')) && !value.contains(QLatin1Char('\''))
        && !value.contains(QLatin1Char('\\')) && !value.contains(QLatin1Char('=')))
        return value;
    // An empty value ends up here as well and becomes '', which libpq reads as an empty value. As
    // an example, it's becomes 'it\'s'.
    QString quoted = value;
    // Backslashes go first; in the other order the ones added before quotes would be doubled
    // themselves.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

PGconn *openHostConnection(const QString &conninfo, const QString &user, QString *error)
{
    // The connection string is expanded first; the keywords after it override its values.
    const QByteArray info = conninfo.toUtf8();
    // The arrays below hold bare pointers, so info and userName must live until the connect call
    // returns.
    const QByteArray userName = user.toUtf8();
    std::vector<const char *> keys {"dbname", "application_name"};
    std::vector<const char *> values {info.constData(), "korva-host"};
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(userName.constData());
    }
    // libpq finds the end of both lists by the null key.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets libpq expand a connection string given as dbname.
    PGconn *conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn) {
        *error = QStringLiteral("out of memory while connecting");
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        *error = trimmedMessage(PQerrorMessage(conn));
        // A failed connection still owns memory, and its message belongs to it, so the text is
        // copied before PQfinish.
        PQfinish(conn);
        return nullptr;
    }
    return conn;
}

QList<HandOverRow> handOverRows(PGconn *conn, int language, int company)
{
    // The server as "host:port": the port last, so that a socket folder whose name ends
    // in digits is not taken for a port.
    const QString server = QString::fromUtf8(PQhost(conn)) + QLatin1Char(':') + QString::fromUtf8(PQport(conn));
    return {
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)},
        {QStringLiteral("USER NAME"), QString::fromUtf8(PQuser(conn))},
        {QStringLiteral("SERVER NAME"), server},
        {QStringLiteral("DATABASE NAME"), QString::fromUtf8(PQdb(conn))},
    };
}

bool writeHandOver(PGconn *conn, const QList<HandOverRow> &rows, QString *error)
{
    // Parameters travel as text, hence the cast that turns the position into a number.
    static const char sql[] = "insert into korva.korva_session (name, c_value, n_value) values ($1, $2, $3::numeric)";
    int position = 0;
    // Each row is a statement of its own and no transaction is opened here, so the first failure
    // ends the loop with the earlier rows already sent.
    for (const HandOverRow &row : rows) {
        const QByteArray name = "*BDE*" + row.name.toUtf8();
        const QByteArray value = row.value.toUtf8();
        const QByteArray n = QByteArray::number(++position);
        const char *params[] = {name.constData(), value.constData(), n.constData()};
        PGresult *r = PQexecParams(conn, sql, 3, nullptr, params, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            *error = QStringLiteral("could not write the session parameters: %1")
                         .arg(trimmedMessage(PQresultErrorMessage(r)));
        // The result is freed on both paths, after its message has been copied.
        PQclear(r);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace korva
