// The database object: borrowed connections, stand-alone connections, transactions.
#include "TestDatabase.h"

#include "data/DbExceptions.h"
#include "data/HandleRegistry.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

using namespace korva;

// The slots share the server database behind m_tdb, but each builds its TDatabase and TQuery
// objects as locals, so no test inherits a connection or an open query from another.
class TestDataDatabase : public QObject
{
    Q_OBJECT

    TestDatabase *m_tdb = nullptr;

private slots:
    void initTestCase()
    {
        m_tdb = new TestDatabase;
        QVERIFY(m_tdb->isValid());
    }

    void cleanupTestCase() { delete m_tdb; }

    // Takes a borrowed connection through DetachHandle, Close and destruction while attached. The
    // host keeps ownership of the PGconn, so the connection must stay usable after all three, and
    // PQfinish is called only here at the end.
    void borrowedConnectionIsNeverClosed()
    {
        PGconn *host = m_tdb->connect();
        QCOMPARE(PQstatus(host), CONNECTION_OK);
        const int32_t handle = RegisterDbHandle(host);
        {
            TDatabase db;
            db.SetDatabaseName("Data_Base");
            bool afterConnectRan = false;
            db.AfterConnect = [&afterConnectRan](TDatabase *) {
                afterConnectRan = true;
            };
            db.AttachHandle(handle);
            QVERIFY(db.Connected());
            QVERIFY(db.Borrowed());
            QCOMPARE(db.Handle(), host);
            // AfterConnect is for connections the object opens itself; attaching a handle must not
            // run it. standAloneOpenRunsAfterConnect covers the opposite case.
            QVERIFY(!afterConnectRan);

            TQuery q;
            // This name differs from Data_Base only in case, so the Open below depends on the
            // lookup ignoring case.
            q.SetDatabaseName("DATA_BASE");
            q.SQL.Add("select 41 + 1 as x");
            q.Open();
            QCOMPARE(q.FieldByName("x")->AsInteger(), 42);

            db.DetachHandle();
            QVERIFY(!db.Connected());
            QVERIFY(!q.Active()); // detaching closes the datasets
            QCOMPARE(PQstatus(host), CONNECTION_OK);

            db.AttachHandle(handle);
            q.Open();
            db.Close();
            QVERIFY(!q.Active());
            // Attached again with no Detach or Close after it, so that the end of the block runs
            // the destructor on a live borrowed connection.
            db.AttachHandle(handle);
        } // destroyed while attached
        QCOMPARE(PQstatus(host), CONNECTION_OK);
        // PQstatus only tells what libpq last knew of the connection; a real statement shows that
        // the session still answers.
        PGresult *r = PQexec(host, "select 1");
        QCOMPARE(PQresultStatus(r), PGRES_TUPLES_OK);
        PQclear(r);
        UnregisterDbHandle(handle);
        PQfinish(host);
    }

    // A handle registered under another session's name is refused, and so are a number that was
    // not registered and a handle already unregistered. The refusals must leave the host's
    // connection open.
    void foreignSessionHandleIsRefused()
    {
        PGconn *host = m_tdb->connect();
        const int32_t other = RegisterDbHandle(host, "Session2");
        TDatabase db;
        try {
            db.AttachHandle(other);
            QFAIL("attached a handle of another session");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains("Session2"), qPrintable(e.Message()));
        }
        QVERIFY(!db.Connected());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.AttachHandle(987654));
        UnregisterDbHandle(other);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.AttachHandle(other));
        QCOMPARE(PQstatus(host), CONNECTION_OK);
        PQfinish(host);
    }

    // The two host connections have different backend processes, so the pid tells which one a
    // query ran on. Attaching hb over ha must close the open query; otherwise it would go on
    // showing rows of the old session.
    void reattachingClosesTheDataSets()
    {
        PGconn *a = m_tdb->connect();
        PGconn *b = m_tdb->connect();
        const int32_t ha = RegisterDbHandle(a);
        const int32_t hb = RegisterDbHandle(b);
        TDatabase db;
        db.SetDatabaseName("Data_Base");
        db.AttachHandle(ha);
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select pg_backend_pid() as pid");
        q.Open();
        const int pidA = q.FieldByName("pid")->AsInteger();
        db.AttachHandle(hb);
        QVERIFY(!q.Active());
        q.Open();
        QVERIFY(q.FieldByName("pid")->AsInteger() != pidA);
        QCOMPARE(PQstatus(a), CONNECTION_OK);
        UnregisterDbHandle(ha);
        UnregisterDbHandle(hb);
        // db still borrows b here, so it lets go before PQfinish frees that connection.
        db.DetachHandle();
        PQfinish(a);
        PQfinish(b);
    }

    void standAloneOpenRunsAfterConnect()
    {
        TDatabase db;
        db.SetDatabaseName("Data_Base");
        db.Params << "CONNINFO=" + m_tdb->conninfo() << "DEFAULT COMPANY=3";
        QStringList log;
        // The callback already has a connection that runs statements. The query reads the
        // application name back, which shows that the callback ran on the same session and before
        // the query's own statement.
        db.AfterConnect = [&log](TDatabase *d) {
            log << "after";
            d->Execute("set application_name = 'korva'");
        };
        TQuery q;
        q.SetDatabaseName("data_base");
        q.SQL.Add("select current_setting('application_name') as app");
        q.Open(); // opens the database
        QCOMPARE(log, QStringList {"after"});
        QVERIFY(db.Connected());
        QVERIFY(!db.Borrowed());
        QCOMPARE(q.FieldByName("app")->AsString(), QString("korva"));
    }

    // The connection succeeds and only the callback's statement fails. Open passes that error on
    // and must leave the object closed, so that nobody goes on with a session whose setup did not
    // finish.
    void failingAfterConnectLeavesNoConnection()
    {
        TDatabase db;
        db.SetDatabaseName("Data_Base");
        db.Params << "CONNINFO=" + m_tdb->conninfo();
        db.AfterConnect = [](TDatabase *d) {
            d->Execute("select * from tabela_que_nao_existe");
        };
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, db.Open());
        QVERIFY(!db.Connected());
    }

    // SERVER NAME splits at the colon into host and port, and ROWSET SIZE is no connection
    // setting, so it is left out. With CONNINFO the given text is kept and USER NAME is added
    // after it.
    void connInfoFromParams_data()
    {
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("masked");
        // The password contains a quote, so the mask has to cover the whole value and not end at
        // that character.
        QTest::newRow("names") << QStringList {"SERVER NAME=db.local:5433", "USER NAME=comprador", "PASSWORD=s3cr'et",
            "DATABASE NAME=korva", "ROWSET SIZE=20"}
                               << "host='db.local' port='5433' user='comprador' password=*** dbname='korva'";
        QTest::newRow("conninfo") << QStringList {"CONNINFO=host=/tmp dbname=k password=abc", "USER NAME=u"}
                                  << "host=/tmp dbname=k password=*** user='u'";
    }

    void connInfoFromParams()
    {
        QFETCH(QStringList, params);
        QFETCH(QString, masked);
        TDatabase db;
        db.Params = params;
        QCOMPARE(db.BuildConnInfo(true), masked);
        QVERIFY(!db.BuildConnInfo(true).contains("s3cr"));
        QVERIFY(!db.BuildConnInfo(true).contains("abc"));
    }

    // The socket directory does not exist, so Open fails before any login. The password was among
    // the parameters all the same, and the error text must not repeat it.
    void badConnectionMessageHidesThePassword()
    {
        TDatabase db;
        db.SetDatabaseName("x");
        db.Params << "SERVER NAME=/nonexistent-socket-dir"
                  << "USER NAME=ninguem"
                  << "PASSWORD=SEGREDO123";
        try {
            db.Open();
            QFAIL("connected");
        } catch (const EDatabaseError &e) {
            QVERIFY(!e.Message().contains("SEGREDO123"));
        }
        QVERIFY(!db.Connected());
    }

    // A second connection of its own from a borrowed one: the host logged in with a
    // password the module never sees in its parameters; the new connection still logs in
    // (the test cluster asks this login for its password), and nothing of the password
    // shows in the parameters or in a failure's message.
    void secondConnectionFromBorrowedOne_data()
    {
        // Both rows go through the same checks. They differ in where the password was given: in
        // the host's own PQconnectdb call, or in the CONNINFO parameter.
        QTest::addColumn<bool>("borrowed");
        QTest::newRow("borrowed from the host") << true;
        QTest::newRow("opened by itself") << false;
    }
    void secondConnectionFromBorrowedOne()
    {
        QFETCH(bool, borrowed);
        const QString user = "korva_tst_senha";
        // Being random, the password cannot turn up in a message or parameter by chance. Its tail
        // adds a quote, a backslash and a space, which need escaping in a connection string.
        const QString password = "Sx" + QString::number(QRandomGenerator::global()->generate64(), 36) + "'q\\ 9";
        QString quoted = password;
        // An SQL literal doubles the quote, while the connection string below puts a backslash
        // before it, so each use needs its own escaped copy.
        quoted.replace("'", "''");
        // Roles belong to the whole cluster and not to one database, so the role may exist from
        // the row before. It is created only when absent, but its password is set again each time.
        QVERIFY(m_tdb->exec(QString("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then"
                                    " create role %1 login; end if; end $$;"
                                    "alter role %1 password '%2';")
                                .arg(user, quoted)));
        // The login really needs its password here.
        PGconn *without = m_tdb->connect(user);
        // If the server let this login in without a password, the checks below would pass even
        // when the clone had lost it.
        QCOMPARE(PQstatus(without), CONNECTION_BAD);
        PQfinish(without);

        QString escaped = password;
        // Backslashes are doubled first; in the other order the ones just put before the quotes
        // would be doubled too.
        escaped.replace("\\", "\\\\").replace("'", "\\'");
        const QString withPassword = m_tdb->conninfo(user) + " password='" + escaped + "'";
        PGconn *host = nullptr;
        int32_t handle = 0;
        TDatabase db;
        db.SetDatabaseName("Data_Base");
        if (borrowed) {
            host = PQconnectdb(withPassword.toUtf8().constData());
            QCOMPARE(PQstatus(host), CONNECTION_OK);
            handle = RegisterDbHandle(host);
            db.AttachHandle(handle);
            // Params are set after attaching and hold no password, so the clone can only take it
            // from the live connection.
            db.Params = QStringList {"USER NAME=" + user, "DEFAULT COMPANY=3"}; // as handed over
        } else {
            db.Params = QStringList {"CONNINFO=" + withPassword, "DEFAULT COMPANY=3"};
            db.Open();
        }
        {
            std::unique_ptr<TDatabase> second = db.CloneConnection("dbAnexo");
            QVERIFY(second->Connected());
            QVERIFY(!second->Borrowed());
            QVERIFY(second->Handle() != db.Handle());
            QCOMPARE(second->DatabaseName(), QString("dbAnexo"));
            QCOMPARE(TDatabase::FindDatabase("data_base"), &db);
            // The CONNINFO entry, which holds the password, must be gone from the clone's Params.
            // The row opened by itself is left with DEFAULT COMPANY alone; the borrowed one also
            // keeps USER NAME.
            QStringList expectedParams {"DEFAULT COMPANY=3"};
            if (borrowed)
                expectedParams.prepend("USER NAME=" + user);
            QCOMPARE(second->Params, expectedParams);
            QVERIFY(!second->BuildConnInfo(false).contains(password));
            TQuery q;
            q.SetDatabase(second.get());
            q.SQL.Add("select session_user::text as u, current_database()::text as d, pg_backend_pid() as p");
            q.Open();
            QCOMPARE(q.FieldByName("u")->AsString(), user);
            QCOMPARE(q.FieldByName("d")->AsString(), m_tdb->name());
            QVERIFY(q.FieldByName("p")->AsInteger() != PQbackendPID(db.Handle()));
            // Its own session: a transaction there is not the module's.
            second->StartTransaction();
            QVERIFY(!db.InTransaction());
            second->Rollback();
            // Reopened, it logs in again with what it took over.
            second->Close();
            second->Open();
            QVERIFY(second->Connected());
        }
        // The password changed since: the refusal names no password.
        QVERIFY(m_tdb->exec(
            QString("alter role %1 password 'outra_senha_%2'").arg(user).arg(QRandomGenerator::global()->generate())));
        // PostgreSQL checks a password only at login, so db's open session goes on while the new
        // login of the clone is refused.
        try {
            db.CloneConnection("dbAnexo");
            QFAIL("the server should refuse the old password");
        } catch (const EDatabaseError &e) {
            QVERIFY(!e.Message().contains(password));
            QVERIFY(e.Message().contains("password authentication failed"));
        }
        QCOMPARE(PQstatus(db.Handle()), CONNECTION_OK); // the first one is untouched
        // In the borrowed row db still uses the host's connection, so it closes before PQfinish.
        // Both rows then reach the last check unconnected.
        db.Close();
        if (host) {
            QCOMPARE(PQstatus(host), CONNECTION_OK);
            UnregisterDbHandle(handle);
            PQfinish(host);
        }
        // Not connected: nothing to take the parameters from.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.CloneConnection("dbAnexo"));
    }

    void findDatabaseIgnoresCase()
    {
        TDatabase db;
        db.SetDatabaseName("Data_Base_Teste");
        QCOMPARE(TDatabase::FindDatabase("data_base_teste"), &db);
        QCOMPARE(TDatabase::FindDatabase("DATA_BASE_TESTE"), &db);
        QVERIFY(TDatabase::FindDatabase("outra") == nullptr);
        TQuery q;
        q.SetDatabaseName("outra");
        q.SQL.Add("select 1");
        // Setting an unknown database name is accepted; the error comes only when the query is
        // opened.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Open());
    }

    // The query is declared outside the block, so the database goes first. Its destructor must
    // close the query and clear the query's pointer to it; otherwise the last Open would follow a
    // dangling pointer instead of throwing.
    void dataSetOutlivesItsDatabase()
    {
        TQuery q;
        q.SQL.Add("select 1 as x");
        {
            TDatabase db;
            db.Params << "CONNINFO=" + m_tdb->conninfo();
            q.SetDatabase(&db);
            q.Open();
            QVERIFY(q.Active());
            QCOMPARE(db.DataSetCount(), 1);
        }
        QVERIFY(!q.Active());
        QVERIFY(q.Database() == nullptr);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Open());
    }

    void transactions()
    {
        TDatabase db;
        db.SetDatabaseName("Data_Base");
        db.Params << "CONNINFO=" + m_tdb->conninfo();
        db.Open();
        db.Execute("create table public.tx(a int)");
        QVERIFY(!db.InTransaction());
        db.StartTransaction();
        QVERIFY(db.InTransaction());
        // A second start is an error, not a savepoint, and the transaction already running is the
        // one Rollback ends below.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.StartTransaction());
        db.Execute("insert into public.tx values (1)");
        db.Rollback();
        // m_tdb does not read through db, so it sees only committed rows: 0 after the rollback, 1
        // after the commit, 2 after the insert made outside a transaction.
        QCOMPARE(m_tdb->scalar("select count(*) from public.tx"), QString("0"));
        db.StartTransaction();
        db.Execute("insert into public.tx values (2)");
        db.Commit();
        QCOMPARE(m_tdb->scalar("select count(*) from public.tx"), QString("1"));
        db.Execute("insert into public.tx values (3)"); // commits by itself
        QCOMPARE(m_tdb->scalar("select count(*) from public.tx"), QString("2"));
        const quint64 before = db.RoundTrips();
        db.StartTransaction();
        db.Commit();
        // One request for the start and one for the commit; a hidden status query would show up
        // here as a third.
        QCOMPARE(db.RoundTrips() - before, quint64(2));
    }
};

QTEST_GUILESS_MAIN(TestDataDatabase)
#include "tst_data_database.moc"
