// Fail-over on a real replicated server: a primary and its synchronous streaming standby
// run on this machine; the data layer connects with a multi-host connection string that
// asks for the server accepting writes. The primary dies with work committed and a
// transaction open; the standby is promoted; the program's next actions reach the new
// primary, every committed row is there and the open transaction is not.

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "data/TUpdateSQL.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <libpq-fe.h>

#include <sys/stat.h>

using namespace korva;

namespace {

bool pair(const QString &command, const QString &dir, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(KORVA_REPLICA_PAIR), {command, dir});
    const bool ok = p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

QString valor(TDatabase *db, const QString &sql)
{
    TQuery q;
    q.SetDatabase(db);
    q.SQL.Add(sql);
    q.Open();
    return q.Fields(0)->AsString();
}

QString falha(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const EDatabaseError &e) {
        return e.Message().isEmpty() ? QStringLiteral("(sem texto)") : e.Message();
    }
    return {};
}

} // namespace

class TstReliabilityFailover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nextActionReachesPromotedStandby();
    void cleanupTestCase();

private:
    QTemporaryDir m_tmp;
    QString m_dir;
    bool m_started = false;
    QString conninfo() const
    {
        return QStringLiteral("host=%1/a,%1/b port=5433,5434 user=postgres dbname=postgres "
                              "target_session_attrs=read-write connect_timeout=10")
            .arg(m_dir);
    }
};

void TstReliabilityFailover::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // As root the servers run as the postgres user, which must reach the folder.
    QVERIFY(::chmod(QFile::encodeName(m_tmp.path()).constData(), 0755) == 0);
    m_dir = m_tmp.filePath(QStringLiteral("par"));
    QString out;
    m_started = pair(QStringLiteral("start"), m_dir, &out);
    QVERIFY2(m_started, qPrintable(out));
}

void TstReliabilityFailover::cleanupTestCase()
{
    QString out;
    if (!m_dir.isEmpty())
        QVERIFY2(pair(QStringLiteral("stop"), m_dir, &out), qPrintable(out));
}

void TstReliabilityFailover::nextActionReachesPromotedStandby()
{
    int avisos = 0;
    SetReconnectNotifier([&](TDatabase *) { ++avisos; });
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.Params = QStringList {QStringLiteral("CONNINFO=") + conninfo()};
    db.Open();
    QCOMPARE(valor(&db, QStringLiteral("select current_setting('port')")), QStringLiteral("5433"));
    QCOMPARE(valor(&db, QStringLiteral("select pg_is_in_recovery()::text")), QStringLiteral("false"));

    // Committed work of three kinds: statements on their own, a transaction, and a
    // dataset's cached updates applied in a transaction.
    db.Execute(QStringLiteral("create table public.rl_pedido (id int primary key, valor numeric(15,2) not null)"));
    for (int i = 1; i <= 20; ++i) {
        TParams p;
        p.CreateParam(QStringLiteral("id"), ftInteger)->SetAsInteger(i);
        p.CreateParam(QStringLiteral("v"), ftFMTBcd)
            ->SetAsDecimal(DecimalExato::DeTexto(QStringLiteral("%1.10").arg(i)));
        db.Execute(QStringLiteral("insert into public.rl_pedido values (:id, :v)"), &p);
    }
    db.StartTransaction();
    db.Execute(QStringLiteral("insert into public.rl_pedido select g, g * 0.01 from generate_series(21, 500) g"));
    db.Commit();
    {
        TQuery q;
        TUpdateSQL upd;
        q.SetDatabase(&db);
        q.SQL.Add(QStringLiteral("select id, valor from public.rl_pedido where id = 1"));
        upd.ModifySQL.Add(QStringLiteral("update public.rl_pedido set valor = :VALOR where id = :OLD_ID"));
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("valor"))->SetAsDecimal(DecimalExato::DeTexto(QStringLiteral("1234.56")));
        q.Post();
        db.StartTransaction();
        q.ApplyUpdates();
        db.Commit();
        q.CommitUpdates();
    }
    const QString soma = valor(&db, QStringLiteral("select count(*) || '/' || sum(valor) from public.rl_pedido"));
    QCOMPARE(soma, QStringLiteral("500/2695.86"));

    // Work in progress when the primary dies.
    db.StartTransaction();
    db.Execute(QStringLiteral("insert into public.rl_pedido values (999, 9.99)"));
    const int pid = PQbackendPID(db.Handle());

    QString out;
    QVERIFY2(pair(QStringLiteral("failover"), m_dir, &out), qPrintable(out));

    // The statement that meets the loss fails; the cut transaction must be ended first.
    const QString perda = falha([&] { db.Execute(QStringLiteral("insert into public.rl_pedido values (1000, 1)")); });
    QVERIFY(!perda.isEmpty());
    QVERIFY2(db.TransactionLost(), qPrintable(perda));
    QVERIFY(falha([&] { valor(&db, QStringLiteral("select 1")); }).contains(QLatin1String("inside a transaction")));
    QCOMPARE(avisos, 0);
    db.Rollback();

    // The next action reaches the promoted standby, which accepts writes.
    QCOMPARE(valor(&db, QStringLiteral("select current_setting('port')")), QStringLiteral("5434"));
    QCOMPARE(avisos, 1);
    QCOMPARE(db.Reconnections(), 1);
    QVERIFY(PQbackendPID(db.Handle()) != pid);
    QCOMPARE(valor(&db, QStringLiteral("select pg_is_in_recovery()::text")), QStringLiteral("false"));
    QCOMPARE(valor(&db, QStringLiteral("select count(*) || '/' || sum(valor) from public.rl_pedido")), soma);
    QCOMPARE(
        valor(&db, QStringLiteral("select valor::text from public.rl_pedido where id = 1")), QStringLiteral("1234.56"));
    QCOMPARE(valor(&db, QStringLiteral("select count(*) from public.rl_pedido where id = 999")), QStringLiteral("0"));
    QCOMPARE(db.Execute(QStringLiteral("insert into public.rl_pedido values (501, 0.50)")), 1);
    db.StartTransaction();
    QCOMPARE(db.Execute(QStringLiteral("update public.rl_pedido set valor = valor + 1 where id <= 10")), 10);
    db.Commit();

    // A program started now connects to the new primary directly.
    TDatabase outro;
    outro.SetDatabaseName(QStringLiteral("Outro"));
    outro.Params = db.Params;
    outro.Open();
    QCOMPARE(valor(&outro, QStringLiteral("select current_setting('port')")), QStringLiteral("5434"));
    QCOMPARE(valor(&outro, QStringLiteral("select count(*) || '/' || sum(valor) from public.rl_pedido")),
        QStringLiteral("501/2706.36"));
    QCOMPARE(outro.Reconnections(), 0);
    SetReconnectNotifier({});
}

QTEST_MAIN(TstReliabilityFailover)
#include "tst_reliability_failover.moc"
