// Statement parameters: where they are found, how they travel, what is refused.
#include "DataTestSupport.h"

#include "data/DbExceptions.h"
#include "data/SqlParams.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QTest>

using namespace korva;

// Follows statement parameters from the SQL text to the PostgreSQL server and back. ParseSqlParams
// is tested on text alone; the other tests set values through TQuery, and most of them run the
// statement against a database that initTestCase fills and cleanupTestCase stops. Those tests
// share the tables chave and tipos, and what they write leaves the rows the others rely on as they
// were. The database object's round-trip counter shows when the server was contacted and how
// often.
class TestDataParams : public QObject
{
    Q_OBJECT

    DataTestDb m_env;
    // Both pointers are borrowed from m_env with get(): they must not be deleted here, and must
    // not be used after m_env.stop().
    TestDatabase *m_tdb = nullptr;
    TDatabase *m_db = nullptr;

private slots:
    void initTestCase()
    {
        // If this check fails, Qt Test runs none of the test slots. The 20000 rows make an index
        // lookup clearly cheaper than a full scan, and "analyze" gives the planner the statistics
        // to see it; floatKeyUsesTheNumericIndex depends on both. Row g is named 'n' followed by
        // g, so id 1234 has nome n1234.
        QVERIFY(
            m_env.start("create table public.chave(id numeric primary key, nome varchar(40));"
                        "insert into public.chave select g, 'n' || g from generate_series(1, 20000) g;"
                        "analyze public.chave;"
                        "create table public.tipos(n numeric, i int4, t text, d timestamp(0), b bytea, f boolean);"));
        m_tdb = m_env.server.get();
        m_db = m_env.db.get();
    }

    void cleanupTestCase() { m_env.stop(); }

    void parse_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        // Names in order of first appearance: the entry at index 0 belongs to $1, index 1 to $2,
        // and so on.
        QTest::addColumn<QStringList>("names");

        QTest::newRow("plain") << "select * from t where a = :a and b = :B"
                               << "select * from t where a = $1 and b = $2" << QStringList {"a", "B"};
        // Names are compared without regard to case and the first spelling is kept: :X reuses $1
        // of :x, so three markers need just two values.
        QTest::newRow("repeated name binds one value") << "select :x, :y, :X"
                                                       << "select $1, $2, $1" << QStringList {"x", "y"};
        QTest::newRow("string literal") << "select ':no', :yes"
                                        << "select ':no', $1" << QStringList {"yes"};
        QTest::newRow("doubled quote in literal") << "select 'it''s :no' || :yes"
                                                  << "select 'it''s :no' || $1" << QStringList {"yes"};
        // In an E'' string the backslash escapes the quote after it, so the literal runs on past
        // :no to the next quote.
        QTest::newRow("escape string") << "select E'a\\' :no', :yes"
                                       << "select E'a\\' :no', $1" << QStringList {"yes"};
        QTest::newRow("quoted identifier") << "select \"a:no\" from t where c = :c"
                                           << "select \"a:no\" from t where c = $1" << QStringList {"c"};
        QTest::newRow("line comment") << "select 1 -- :no\n, :yes"
                                      << "select 1 -- :no\n, $1" << QStringList {"yes"};
        QTest::newRow("block comment") << "select /*PRG# 7131 :no*/ :yes"
                                       << "select /*PRG# 7131 :no*/ $1" << QStringList {"yes"};
        QTest::newRow("nested block comment") << "select /* a /* :no */ :no2 */ :yes"
                                              << "select /* a /* :no */ :no2 */ $1" << QStringList {"yes"};
        // A doubled colon is a cast and is copied as it is, even directly after a parameter name.
        QTest::newRow("cast is not a parameter") << "select :v::numeric, x::text"
                                                 << "select $1::numeric, x::text" << QStringList {"v"};
        QTest::newRow("doubled colon of a removed section") << "select 1 /*S(R) and a = ::a S(R)*/"
                                                            << "select 1 /*S(R) and a = ::a S(R)*/" << QStringList {};
        QTest::newRow("doubled colon outside comments") << "where a = ::a and b = :b"
                                                        << "where a = ::a and b = $1" << QStringList {"b"};
        // The colon of ":=" has no name after it and stays; the next colon starts a real
        // parameter.
        QTest::newRow("assignment") << "x := :v"
                                    << "x := $1" << QStringList {"v"};
        // Everything between the $$ marks is one literal to the server, so a marker inside it must
        // not be replaced.
        QTest::newRow("dollar quoted body") << "do $$ begin x := :no; end $$; select :yes"
                                            << "do $$ begin x := :no; end $$; select $1" << QStringList {"yes"};
        QTest::newRow("tagged dollar quote") << "select $f$ :no $f$, :yes"
                                             << "select $f$ :no $f$, $1" << QStringList {"yes"};
        QTest::newRow("numeric name") << "where k = :1"
                                      << "where k = $1" << QStringList {"1"};
        QTest::newRow("lone colon") << "select ':' || : "
                                    << "select ':' || : " << QStringList {};
        // A literal that is never closed extends to the end of the text, so :b is not a parameter.
        // The parser raises nothing and returns the text unchanged from there on.
        QTest::newRow("unterminated literal") << "select :a, 'abc :b"
                                              << "select $1, 'abc :b" << QStringList {"a"};
    }

    void parse()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        const ParsedSql p = ParseSqlParams(sql);
        QCOMPARE(p.text, text);
        QCOMPARE(p.names, names);
    }

    void queryKeepsValuesOfParametersThatStay()
    {
        // No database name is set: the parameter list comes from the statement text alone, so
        // values can be set before any connection is involved.
        TQuery q;
        q.SQL.Add("select :a, :b");
        q.ParamByName("a")->SetAsFloat(1.5);
        q.ParamByName("b")->SetAsString("x");
        q.SQL.SetText("select :b, :c"); // one change: values of names that stay are kept
        QCOMPARE(q.ParamCount(), 2);
        // Values follow the name, not the position: b was second and is now first, still with its
        // type and value. The new c starts untyped, and a is gone, so asking for it throws.
        QCOMPARE(q.Params[0]->Name(), QString("b"));
        QCOMPARE(q.Params[0]->AsString(), QString("x"));
        QCOMPARE(q.Params[0]->DataType(), ftString);
        QCOMPARE(q.Params[1]->DataType(), ftUnknown);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.ParamByName("a"));
        // Clear followed by Add is two changes. After the first no names are left to match, so the
        // later :b is a new, untyped, null parameter, unlike with SetText above.
        q.SQL.Clear(); // an emptied statement keeps nothing
        q.SQL.Add("select :b");
        QCOMPARE(q.ParamByName("b")->DataType(), ftUnknown);
        QVERIFY(q.ParamByName("b")->IsNull());
    }

    void typesTravelTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expectedType");
        QTest::newRow("float") << int(ftFloat) << "numeric";
        QTest::newRow("integer") << int(ftInteger) << "integer";
        QTest::newRow("string") << int(ftString) << "text";
        QTest::newRow("date") << int(ftDate) << "timestamp without time zone";
        QTest::newRow("datetime") << int(ftDateTime) << "timestamp without time zone";
        QTest::newRow("blob") << int(ftBlob) << "bytea";
        QTest::newRow("boolean") << int(ftBoolean) << "boolean";
    }

    void typesTravelTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, expectedType);
        TQuery q;
        // Lower case here, Data_Base in the other tests: both spellings must find the database.
        q.SetDatabaseName("data_base");
        q.SQL.Add("select pg_typeof(:p)::text as tipo, :p is null as nulo");
        // Setting a type without a value makes a typed null, so pg_typeof reports the type that
        // was sent and "nulo" must be true. Both date kinds arrive as timestamp, ftFloat as
        // numeric.
        q.ParamByName("p")->SetDataType(TFieldType(kind));
        q.Open();
        QCOMPARE(q.FieldByName("tipo")->AsString(), expectedType);
        QVERIFY(q.FieldByName("nulo")->AsBoolean());
    }

    void floatIsNotRoundedByTheServer()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select :b + 1 as r, :b * 3 as t");
        q.ParamByName("b")->SetAsFloat(0.1);
        q.Open();
        QCOMPARE(q.FieldByName("r")->AsFloat(), 1.1);
        // As numeric, 0.1 * 3 is exactly 0.3; in double arithmetic it would be
        // 0.30000000000000004.
        QCOMPARE(q.FieldByName("t")->AsFloat(), 0.3); // numeric arithmetic, no binary noise
    }

    void floatKeyUsesTheNumericIndex()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        // The id column is numeric. Were the value sent as a double, the server would convert the
        // column for the comparison and could not use the primary key index.
        q.SQL.Add("explain select nome from public.chave where id = :id");
        q.ParamByName("id")->SetAsFloat(1234);
        q.Open();
        QString plan;
        // EXPLAIN returns its plan as one text column with a row per line, so the lines are joined
        // before searching.
        for (q.First(); !q.Eof(); q.Next())
            plan += q.Fields(0)->AsString() + "\n";
        QVERIFY2(plan.contains("Index Scan") || plan.contains("Index Only Scan"), qPrintable(plan));
        QVERIFY2(!plan.contains("Seq Scan"), qPrintable(plan));

        q.SQL.Clear();
        q.SQL.Add("select nome from public.chave where id = :id");
        // Emptying the statement dropped the earlier value of id, so it has to be set again.
        q.ParamByName("id")->SetAsFloat(1234);
        q.Open();
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("n1234"));
    }

    void valuesRoundTrip()
    {
        const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7));
        // The explicit length is required: the first byte is zero, and a length taken from the C
        // string would be 0. The bytes also include a colon and a quote, which must pass through
        // as data.
        const QByteArray bytes("\x00\x01\xff:x'", 6);
        TQuery ins;
        ins.SetDatabaseName("Data_Base");
        ins.SQL.Add("insert into public.tipos values (:n, :i, :t, :d, :b, :f)");
        ins.ParamByName("n")->SetAsFloat(12345.678);
        ins.ParamByName("i")->SetAsInteger(-7);
        // A quote and something that looks like a parameter: the value travels apart from the
        // statement, so neither may be interpreted.
        ins.ParamByName("t")->SetAsString("Olá ' :t");
        ins.ParamByName("d")->SetAsDateTime(when);
        ins.ParamByName("b")->SetAsBlob(bytes);
        ins.ParamByName("f")->SetAsBoolean(true);
        ins.ExecSQL();
        QCOMPARE(ins.RowsAffected(), 1);

        TQuery q;
        q.SetDatabaseName("Data_Base");
        // No other test writes to tipos, so the row inserted above is the only one.
        q.SQL.Add("select * from public.tipos");
        q.Open();
        // A numeric column comes back as ftFloat, the same type with which the value was sent.
        QCOMPARE(q.FieldByName("n")->DataType(), ftFloat);
        QCOMPARE(q.FieldByName("n")->AsFloat(), 12345.678);
        QCOMPARE(q.FieldByName("i")->DataType(), ftInteger);
        QCOMPARE(q.FieldByName("i")->AsInteger(), -7);
        QCOMPARE(q.FieldByName("t")->AsString(), QString("Olá ' :t"));
        QCOMPARE(q.FieldByName("d")->DataType(), ftDateTime);
        QCOMPARE(q.FieldByName("d")->AsDateTime(), when);
        QCOMPARE(q.FieldByName("b")->DataType(), ftBlob);
        QCOMPARE(q.FieldByName("b")->AsBlob(), bytes);
        QCOMPARE(q.FieldByName("f")->AsBoolean(), true);
    }

    void unboundParameterIsRefusedBeforeTheServer_data()
    {
        QTest::addColumn<bool>("exec");
        QTest::newRow("open") << false;
        QTest::newRow("execsql") << true;
    }

    void unboundParameterIsRefusedBeforeTheServer()
    {
        QFETCH(bool, exec);
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select * from public.chave where id = :id and nome = :nome_cliente");
        q.ParamByName("id")->SetAsFloat(1);
        // Taken after the parameters are set, so the counter covers nothing but the Open or
        // ExecSQL call.
        const quint64 before = m_db->RoundTrips();
        try {
            if (exec)
                q.ExecSQL();
            else
                q.Open();
            // Reached only when the call wrongly succeeds; QFAIL records the failure and leaves
            // the slot.
            QFAIL("no error");
        } catch (const EDatabaseError &e) {
            // The message must name the parameter lacking a value; id was set, so nome_cliente is
            // the one to report.
            QVERIFY2(e.Message().contains("nome_cliente"), qPrintable(e.Message()));
        }
        // An unchanged counter proves the refusal happened locally, without contacting the server.
        QCOMPARE(m_db->RoundTrips(), before);
        QVERIFY(!q.Active());
    }

    void typedNullIsAccepted()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select count(*) as c from public.chave where id = :id");
        // A type with no value counts as a deliberate null, unlike a parameter that was never
        // touched. Comparing id with null matches no row, but count(*) still returns one row
        // holding 0.
        q.ParamByName("id")->SetDataType(ftFloat);
        q.Open();
        QCOMPARE(q.FieldByName("c")->AsInteger(), 0);
    }

    void oneRoundTripPerOpenAndExec()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, nome from public.chave where id <= :n order by id");
        q.ParamByName("n")->SetAsFloat(100);
        quint64 before = m_db->RoundTrips();
        q.Open();
        // Parameter types must go along with the statement: a separate request to prepare or
        // describe it would make this more than 1.
        QCOMPARE(m_db->RoundTrips() - before, quint64(1));
        before = m_db->RoundTrips();
        int n = 0;
        for (q.First(); !q.Eof(); q.Next())
            n += q.FieldByName("id")->AsInteger() > 0;
        QCOMPARE(n, 100);
        // Opening has already brought all 100 rows over, so walking through them costs no further
        // round trip.
        QCOMPARE(m_db->RoundTrips(), before);

        TQuery u;
        u.SetDatabaseName("Data_Base");
        // Assigning nome to itself counts as one affected row but leaves the data as it was for
        // the other tests.
        u.SQL.Add("update public.chave set nome = nome where id = :id");
        u.ParamByName("id")->SetAsFloat(5);
        before = m_db->RoundTrips();
        u.ExecSQL();
        QCOMPARE(m_db->RoundTrips() - before, quint64(1));
        QCOMPARE(u.RowsAffected(), 1);
    }

    void serverErrorCarriesItsCode()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("insert into public.chave(id, nome) values (:id, 'x')");
        // Id 1 exists from the setup, so the insert breaks the primary key and adds nothing.
        q.ParamByName("id")->SetAsFloat(1);
        try {
            q.ExecSQL();
            QFAIL("no error");
        } catch (const EDBEngineError &e) {
            // 23505 is PostgreSQL's code for a unique violation, and chave_pkey is the name it
            // gives by default to the primary key of chave. Code can thus tell errors apart
            // without reading the message, whose language depends on the server.
            QCOMPARE(e.SqlState(), QString("23505"));
            QCOMPARE(e.ConstraintName(), QString("chave_pkey"));
        }
    }
};

QTEST_GUILESS_MAIN(TestDataParams)
#include "tst_data_params.moc"
