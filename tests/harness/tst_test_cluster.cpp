// The test cluster itself: every other test relies on a fresh database per test,
// cloned from the templates, that sees neither other tests' data nor leaves any.
#include "TestDatabase.h"

#include <QTest>

class TestCluster : public QObject
{
    Q_OBJECT
private slots:
    void freshDatabasesAreIsolated()
    {
        TestDatabase a;
        TestDatabase b;
        QVERIFY(a.isValid());
        QVERIFY(b.isValid());
        QVERIFY(a.name() != b.name());
        QVERIFY(a.exec("create table korva.probe(x int); insert into korva.probe values (1)"));
        QCOMPARE(a.scalar("select count(*) from korva.probe"), QString("1"));
        QCOMPARE(b.scalar("select count(*) from pg_tables where schemaname = 'korva' and tablename = 'probe'"),
            QString("0"));
    }

    void databaseIsDroppedWithItsObject()
    {
        QString name;
        {
            TestDatabase a;
            name = a.name();
            QVERIFY(a.isValid());
        }
        TestDatabase other;
        QCOMPARE(
            other.scalar(QString("select count(*) from pg_database where datname = '%1'").arg(name)), QString("0"));
    }

    void demoTemplateHoldsTheSchema()
    {
        TestDatabase demo(TestDatabase::Demo);
        QVERIFY(demo.isValid());
        QCOMPARE(demo.scalar("select count(*) from pg_namespace where nspname = 'korva_mat'"), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TestCluster)
#include "tst_test_cluster.moc"
