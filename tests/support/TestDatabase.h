#pragma once
// A fresh database per test, cloned from a template of the test cluster.
//
//   TestDatabase db;                         // schema only
//   TestDatabase demo(TestDatabase::Demo);   // schema and demo data
//   PGconn *c = db.connect();                // superuser connection, caller PQfinish()es
//   db.exec("insert ...");                   // fails the test on error
//
// The database is dropped when the object goes out of scope.

#include <QString>
#include <QStringList>
#include <libpq-fe.h>

class TestDatabase
{
public:
    enum Template { Schema, Demo };
    explicit TestDatabase(Template t = Schema);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; }
    // libpq connection string for this database (socket of the test cluster).
    QString conninfo(const QString &user = QStringLiteral("postgres")) const;
    PGconn *connect(const QString &user = QStringLiteral("postgres")) const;

    // Runs statements on a short-lived superuser connection; returns false and
    // records a test failure message on error.
    bool exec(const QString &sql) const;
    // First column of the first row as text, or a null QString when there is no row.
    QString scalar(const QString &sql) const;
    // Every row, columns joined by '|'.
    QStringList rows(const QString &sql) const;

    static QString clusterHost();

private:
    QString m_name;
};
