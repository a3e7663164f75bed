#pragma once
// The host's own database session: the connection it opens and lends to the module,
// and the hand-over rows it leaves for the module's DBSync.

#include <QList>
#include <QString>

typedef struct pg_conn PGconn;

namespace korva {

struct HandOverRow
{
    QString name; // without the "*BDE*" prefix
    QString value;
};

// Opens a connection. `user`, when not empty, replaces the connection string's user.
// Returns nullptr and the server's (or libpq's) message on failure.
PGconn *openHostConnection(const QString &conninfo, const QString &user, QString *error);

// The rows the host hands over, in this order: LANGUAGE, DEFAULT COMPANY, USER NAME,
// SERVER NAME ("host:port", the host being a socket folder for local connections) and
// DATABASE NAME: what the module needs to open a second connection to the same
// database. Never the password: the module takes it from the lent connection.
QList<HandOverRow> handOverRows(PGconn *conn, int language, int company);

// Writes the rows into korva.korva_session on `conn` (the connection the module will
// borrow: the table shows each session only its own rows), positions 1..n.
bool writeHandOver(PGconn *conn, const QList<HandOverRow> &rows, QString *error);

// Quotes a value for a libpq connection string.
QString conninfoValue(const QString &value);

} // namespace korva
