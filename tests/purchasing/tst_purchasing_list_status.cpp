// The process list's derived columns (status, order numbers, closed and total suppliers,
// history count) against the server's own routines, on the demo data and after every
// kind of change that moves a status; the per-process facts the server keeps for the
// list against a fresh computation; two sessions changing one process at once.

#include "../db/tst_db_purchasing_fixture.h"
#include "purchasing/processes/ProcessListSql.h"

#include "module/GlobalRoutines.h"
#include "data/TDatabase.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include <TestDatabase.h>

#include <QtTest>
#include <memory>

using namespace korva;

using namespace purchasing;

namespace {

// The logical database "Data_Base" on a test database, as the list uses it.
struct ListConnection
{
    std::unique_ptr<TDatabase> db;
    explicit ListConnection(const TestDatabase &tdb, const QString &user = QStringLiteral("postgres"))
    {
        db = std::make_unique<TDatabase>();
        db->SetDatabaseName(QStringLiteral("Data_Base"));
        db->Params = QStringList {QStringLiteral("CONNINFO=") + tdb.conninfo(user)};
        db->Open();
    }
    ~ListConnection() { db->Close(); }
};

// "year/number=status|orders|closed/total|history" of every process the list shows for a
// company and period with every status ticked, through the list's own statement.
QStringList listed(double empresa, const QDate &de, const QDate &ate)
{
    LimpaClausulaIn(ProcessList::ChaveSituacao);
    for (int codigo = 1; codigo <= 9; ++codigo)
        InsereClausulaIn(ProcessList::ChaveSituacao, codigo);
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(ProcessList::SqlMaintable());
    q.ParamByName(QStringLiteral("codigo_empresa"))->SetAsFloat(empresa);
    q.ParamByName(QStringLiteral("data_inicial"))->SetAsDateTime(de.startOfDay());
    q.ParamByName(QStringLiteral("data_final"))->SetAsDateTime(ate.startOfDay());
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const int codigo = q.FieldByName(QStringLiteral("codigo_situacao_compra"))->AsInteger();
        rows << QStringLiteral("%1=%2|%3|%4/%5|%6")
                    .arg(q.FieldByName(QStringLiteral("processo_compra"))->AsString())
                    .arg(codigo)
                    .arg(q.FieldByName(QStringLiteral("ordem_compra"))->AsString())
                    .arg(q.FieldByName(QStringLiteral("qtde_encerrada"))->AsInteger())
                    .arg(q.FieldByName(QStringLiteral("qtde_total"))->AsInteger())
                    .arg(q.FieldByName(QStringLiteral("existe_historico"))->AsInteger());
        if (q.FieldByName(QStringLiteral("situacao_compra"))->AsString() != ProcessList::TextoSituacao(codigo))
            rows << QStringLiteral("text of %1 is %2")
                        .arg(codigo)
                        .arg(q.FieldByName(QStringLiteral("situacao_compra"))->AsString());
    }
    q.Close();
    rows.sort();
    return rows;
}

// The same, computed directly from the orders and suppliers by the server's status and
// order-number routines (processes with a quotation and a known user, as the list shows).
QStringList expected(const TestDatabase &tdb, double empresa, const QDate &de, const QDate &ate)
{
    QStringList rows = tdb.rows(QStringLiteral(
        "select p.ano_processo || '/' || p.numero_processo || '=' || st.codigo || '|'"
        "       || coalesce(substr(korva_mat_pkg_cotacao_compra.concatena_ordem_compra(p.ano_processo, "
        "p.numero_processo), 1, 100), '')"
        "       || '|' || (select coalesce(sum(f.encerrada), 0) from korva_mat.cotacao_compra_fornecedor f"
        "                   where f.id_cotacao_compra = c.id_cotacao_compra)"
        "       || '/' || (select count(*) from korva_mat.cotacao_compra_fornecedor f"
        "                   where f.id_cotacao_compra = c.id_cotacao_compra)"
        "       || '|' || (select count(*) from korva_mat.hist_alt_cotacao_compra h"
        "                   where h.id_cotacao_compra = c.id_cotacao_compra)"
        "  from korva_mat.processo_compra p"
        "  join korva_mat.cotacao_compra c on c.ano_processo = p.ano_processo and c.numero_processo = p.numero_processo"
        "  join korva.all_users u on u.username = p.codigo_usuario"
        " cross join lateral (select korva_mat_pkg_cotacao_compra.situacao_processo_compra(p.ano_processo, "
        "p.numero_processo) codigo) st"
        " where p.codigo_empresa = %1 and p.data_abertura between '%2' and '%3' and st.codigo is not null")
                                    .arg(empresa)
                                    .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate)));
    rows.sort();
    return rows;
}

// Rows of the kept facts that differ from a fresh computation, either way ("kept ..." or
// "fresh ...").
QStringList factsDrift(const TestDatabase &tdb)
{
    return tdb.rows(QStringLiteral("(select 'kept', * from korva_mat.processo_compra_situacao"
                                   "  except select 'kept', * from korva_mat.v_processo_compra_situacao)"
                                   " union all"
                                   " (select 'fresh', * from korva_mat.v_processo_compra_situacao"
                                   "  except select 'fresh', * from korva_mat.processo_compra_situacao)"));
}

// Process 2026/1 of the routine fixture: supplier 100 (position 1) wins material 10,
// supplier 101 (position 2) material 12; both closed, winners computed, no order yet.
QString twoWinners()
{
    return addSupplier(100, 1, 10, 1, 1) + addSupplier(101, 2, 5, 1, 2) + quote(1, 10, "2") + quote(2, 10, "3")
        + quote(2, 12, "1") + closeAll() + "call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N');";
}

// Conditions naming the order of supplier 100 (o1) and of supplier 101 (o2) of 2026/1.
const QString o1 = QStringLiteral(
    "(ano_ordem_compra, numero_ordem_compra) in (select ano_ordem_compra, numero_ordem_compra"
    " from korva_mat.ordem_compra where ano_processo = 2026 and numero_processo = 1 and codigo_fornecedor = 100)");
const QString o2 = QStringLiteral(
    "(ano_ordem_compra, numero_ordem_compra) in (select ano_ordem_compra, numero_ordem_compra"
    " from korva_mat.ordem_compra where ano_processo = 2026 and numero_processo = 1 and codigo_fornecedor = 101)");

QString approve(const QString &ordem, const char *decisao)
{
    return QStringLiteral(
        "do $$ declare o record; begin"
        " select ano_ordem_compra a, numero_ordem_compra n into o from korva_mat.ordem_compra where %1;"
        " call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(o.a, o.n, '%2'); end $$;")
        .arg(ordem, QString::fromLatin1(decisao));
}

QString deliver(const QString &ordem)
{
    return QStringLiteral("insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra)"
                          " select ano_ordem_compra, numero_ordem_compra from korva_mat.ordem_compra where %1;")
        .arg(ordem);
}

const QString generate = QStringLiteral("call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, 1);");
const QString release = QStringLiteral("call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1);");
const QString sendBoth = QStringLiteral(
    "update korva_mat.ordem_compra set enviada = 1, data_envio = korva.sysdate(),"
    " previsao_entrega = date_trunc('day', korva.sysdate()) + interval '3 days' where ano_processo = 2026;");

// A step: the status the process has after the statements, as "status:statements".
QString step(int codigo, const QString &sql)
{
    return QString::number(codigo) + QLatin1Char(':') + sql;
}
int statusOf(const QString &step)
{
    return step.section(QLatin1Char(':'), 0, 0).toInt();
}
QString statementsOf(const QString &step)
{
    return step.section(QLatin1Char(':'), 1);
}

// Both orders approved and sent (status 5).
QStringList sentSteps()
{
    return {step(1, twoWinners()), step(2, generate), step(2, release), step(3, approve(o1, "S")),
        step(3, approve(o2, "S")), step(5, sendBoth)};
}

} // namespace

class TstPurchasingListStatus : public QObject
{
    Q_OBJECT
private slots:
    void demoData();
    void changes_data();
    void changes();
    void concurrentSessions_data();
    void concurrentSessions();
    void bulkRecompute();
    void rights_data();
    void rights();
};

void TstPurchasingListStatus::demoData()
{
    TestDatabase tdb(TestDatabase::Demo);
    ListConnection c(tdb);
    QVERIFY(factsDrift(tdb).isEmpty());
    const QDate de(1990, 1, 1), ate = QDate::currentDate().addDays(2);
    QSet<QString> codigos;
    for (const QString &empresa : tdb.rows("select codigo_empresa from korva_fis.empresa order by 1")) {
        const QStringList list = listed(empresa.toDouble(), de, ate);
        QCOMPARE(list, expected(tdb, empresa.toDouble(), de, ate));
        for (const QString &r : list)
            codigos.insert(r.section('=', 1).section('|', 0, 0));
    }
    // the demo data covers the nine statuses
    QCOMPARE(codigos.size(), 9);
    // a narrower period keeps exactly the processes opened in it
    const QString dia = tdb.scalar(
        "select to_char(min(data_abertura), 'YYYY-MM-DD') from korva_mat.processo_compra where codigo_empresa = 1");
    const QDate primeiro = QDate::fromString(dia, Qt::ISODate);
    QCOMPARE(listed(1, primeiro, primeiro), expected(tdb, 1, primeiro, primeiro));
    QVERIFY(!listed(1, primeiro, primeiro).isEmpty());
}

// Each row is a sequence of steps on process 2026/1 ("status:statements"); after every
// step the list agrees with the server's routines and the kept facts with a fresh
// computation, and the process has the step's status.
void TstPurchasingListStatus::changes_data()
{
    QTest::addColumn<QStringList>("steps");
    const QString received =
        QStringLiteral("update korva_mat.item_compra set quantidade_recebida = quantidade where %1;");
    QTest::newRow("generated, released, approved, sent, late, partly and fully received") << (sentSteps()
        << step(6,
               "update korva_mat.ordem_compra set previsao_entrega = korva.sysdate() - interval '2 days' where " + o1)
        << step(7, "update korva_mat.item_compra set quantidade_recebida = 40 where " + o1 + ";" + deliver(o1))
        // o1 is complete; o2, sent and not delivered, is awaited
        << step(5, received.arg(o1))
        << step(8, received.arg(o2) + deliver(o2))
        // one more item nothing was received of, in a delivered order
        << step(7,
               "insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade)"
               " select ano_ordem_compra, numero_ordem_compra, 11, 5 from korva_mat.ordem_compra where "
                   + o1)
        << step(8, "delete from korva_mat.item_compra where codigo_material = 11"));
    QTest::newRow("rejected, released again")
        << QStringList {step(1, twoWinners()), step(2, generate), step(2, release), step(2, approve(o1, "N")),
               step(4, approve(o2, "N")), step(2, release), step(3, approve(o2, "S"))};
    QTest::newRow("written off with nothing received")
        << (sentSteps() << step(7,
                received.arg(o1) + deliver(o1) + "update korva_mat.item_compra set quantidade_recebida = 1 where " + o2
                    + ";" + deliver(o2))
                        << step(9,
                               "update korva_mat.ordem_compra set data_baixa = korva.sysdate() where " + o2
                                   + ";"
                                     "update korva_mat.item_compra set quantidade_recebida = 0 where "
                                   + o2)
                        << step(8, "update korva_mat.item_compra set quantidade_recebida = 3 where " + o2)
                        << step(7, "update korva_mat.ordem_compra set data_baixa = null where " + o2));
    QTest::newRow("orders deleted and generated again") << QStringList {step(1, twoWinners()), step(2, generate),
        step(2,
            "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 30 where id_cotacao_compra = 50;"
            "call korva_mat_pkg_cotacao_compra.alterar_ordem_compra(2026, 1);"),
        step(1, "call korva_mat_pkg_cotacao_compra.excluir_ordem_compra(2026, 1);"), step(2, generate)};
    QTest::newRow("one order cancelled, the other received")
        << (sentSteps() << step(8, received.arg(o1) + deliver(o1) + "delete from korva_mat.ordem_compra where " + o2)
                        << step(1,
                               "delete from korva_mat.ordem_compra where ano_processo = 2026;"
                               "update korva_mat.processo_compra set situacao = 'D'"));
    QTest::newRow("delivery undone, the days go by") << (sentSteps()
        << step(7, "update korva_mat.item_compra set quantidade_recebida = 10 where " + o1 + ";" + deliver(o1))
        << step(5, "delete from korva_mat.ordem_compra_entregue")
        // the server's clock moves past the expected deliveries: late without a change of rows
        << step(6,
               "create or replace function korva.sysdate() returns timestamp(0) language sql stable"
               " as $f$ select date_trunc('second', localtimestamp + interval '5 days')::timestamp(0) $f$")
        << step(6, "update korva_mat.ordem_compra set previsao_entrega = korva.sysdate() where " + o1)
        << step(5, "update korva_mat.ordem_compra set previsao_entrega = korva.sysdate() where ano_processo = 2026"));
    QTest::newRow("suppliers reopened, extended and removed") << QStringList {step(1, twoWinners()),
        step(1,
            "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 20 where id_cotacao_compra_fornecedor = "
            "501"),
        step(1,
            "call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(50);"
            "update korva_mat.cotacao_compra_fornecedor set encerrada = 0 where id_cotacao_compra_fornecedor = 502"),
        step(1, "delete from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = 502"),
        step(1, "delete from korva_mat.hist_alt_cotacao_compra")};
    QTest::newRow("quotation removed and recreated, process moved out of the period")
        << QStringList {step(1, twoWinners()),
               step(1,
                   "call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(50);"
                   "delete from korva_mat.hist_alt_cotacao_compra where id_cotacao_compra = 50;"
                   "delete from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = 50;"
                   "delete from korva_mat.cotacao_compra where id_cotacao_compra = 50"),
               step(1,
                   "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values "
                   "(51, 2026, 1)"),
               step(1, "update korva_mat.processo_compra set data_abertura = '2025-01-01' where numero_processo = 1"),
               step(1,
                   "update korva_mat.processo_compra set data_abertura = '2026-12-02', descricao = 'OUTRA' where "
                   "numero_processo = 1")};
}

void TstPurchasingListStatus::changes()
{
    QFETCH(QStringList, steps);
    TestDatabase tdb;
    QVERIFY(tdb.exec(baseData()));
    // a second process of the same period that no step touches
    QVERIFY(
        tdb.exec("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa)"
                 " values (2026, 2, '2026-12-03', 1);"
                 "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (60, "
                 "2026, 2)"));
    ListConnection c(tdb);
    const QDate de(2026, 1, 1), ate(2026, 12, 31);
    for (const QString &s : steps) {
        const int codigo = statusOf(s);
        QVERIFY2(tdb.exec(statementsOf(s)), qPrintable(s));
        const QStringList list = listed(1, de, ate);
        QCOMPARE(list, expected(tdb, 1, de, ate));
        QCOMPARE(factsDrift(tdb), QStringList());
        QCOMPARE(tdb.scalar("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2026, 1)").toInt(), codigo);
        // listed with that status while it has its quotation and is in the period
        const bool listavel = tdb.scalar("select count(*) from korva_mat.processo_compra p"
                                         " join korva_mat.cotacao_compra c using (ano_processo, numero_processo)"
                                         " where p.numero_processo = 1 and p.data_abertura >= '2026-01-01'")
            == "1";
        const QStringList nosso = list.filter(QRegularExpression("^2026/1="));
        QCOMPARE(nosso.size(), listavel ? 1 : 0);
        if (listavel)
            QCOMPARE(nosso.first().section('|', 0, 0), QStringLiteral("2026/1=%1").arg(codigo));
        // the untouched process stays as it was
        QCOMPARE(list.filter(QRegularExpression("^2026/2=")), QStringList {"2026/2=1||0/0|0"});
    }
}

// Two sessions receive one order each of a process whose two orders are delivered with
// nothing received yet (status 7); the second blocks until the first commits. In read
// committed it then computes from the first one's rows (the process is fully received,
// 8); in repeatable read its snapshot misses them and it is refused with a serialization
// error, leaving the first session's state (7). Either way the kept facts are right.
void TstPurchasingListStatus::concurrentSessions_data()
{
    QTest::addColumn<QString>("isolation");
    QTest::addColumn<QString>("sqlstate"); // of the second session's statement
    QTest::addColumn<int>("codigo");
    QTest::newRow("read committed") << "read committed"
                                    << "" << 8;
    QTest::newRow("repeatable read") << "repeatable read"
                                     << "40001" << 7;
    QTest::newRow("serializable") << "serializable"
                                  << "40001" << 7;
}

void TstPurchasingListStatus::concurrentSessions()
{
    QFETCH(QString, isolation);
    QFETCH(QString, sqlstate);
    QFETCH(int, codigo);
    TestDatabase tdb;
    QVERIFY(tdb.exec(baseData()));
    for (const QString &s : sentSteps())
        QVERIFY(tdb.exec(statementsOf(s)));
    QVERIFY(tdb.exec(deliver(o1) + deliver(o2)));
    QCOMPARE(tdb.scalar("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2026, 1)"), QString("7"));

    PGconn *a = tdb.connect();
    PGconn *b = tdb.connect();
    PGconn *watcher = tdb.connect();
    QVERIFY(errorOf(a, "begin").isEmpty());
    QVERIFY(errorOf(a, "update korva_mat.item_compra set quantidade_recebida = quantidade where " + o1).isEmpty());
    QVERIFY(errorOf(b, "begin isolation level " + isolation).isEmpty());
    QVERIFY(PQsendQuery(
        b, ("update korva_mat.item_compra set quantidade_recebida = quantidade where " + o2).toUtf8().constData()));
    // b waits for a's lock on the process
    const QString waiting =
        QStringLiteral("select count(*) from pg_locks where not granted and pid = %1").arg(PQbackendPID(b));
    QTRY_COMPARE_WITH_TIMEOUT(scalarOn(watcher, waiting), QString("1"), 20000);
    QVERIFY(errorOf(a, "commit").isEmpty());
    QString state;
    while (PGresult *r = PQgetResult(b)) {
        if (PQresultStatus(r) == PGRES_FATAL_ERROR)
            state = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        PQclear(r);
    }
    QCOMPARE(state, sqlstate);
    QVERIFY(errorOf(b, sqlstate.isEmpty() ? "commit" : "rollback").isEmpty());
    PQfinish(a);
    PQfinish(b);
    PQfinish(watcher);

    QCOMPARE(tdb.scalar("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2026, 1)").toInt(), codigo);
    QCOMPARE(factsDrift(tdb), QStringList());
    ListConnection c(tdb);
    const QStringList list = listed(1, QDate(2026, 1, 1), QDate(2026, 12, 31));
    QCOMPARE(list, expected(tdb, 1, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    QCOMPARE(list.filter(QRegularExpression("^2026/1=")).value(0).section('|', 0, 0),
        QStringLiteral("2026/1=%1").arg(codigo));
}

// Rows written with the triggers off (as the scale loader writes) are missing from the
// kept facts until the bulk recompute fills them in; the list then shows them.
void TstPurchasingListStatus::bulkRecompute()
{
    TestDatabase tdb;
    QVERIFY(tdb.exec(baseData()));
    QVERIFY(tdb.exec(twoWinners() + generate));
    QVERIFY(tdb.exec(
        "begin; set local session_replication_role = replica;"
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa,"
        " codigo_usuario, situacao) values (2026, 3, '2026-12-04', 1, 'POSTGRES', 'E');"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (70, 2026, 3);"
        "update korva_mat.ordem_compra set ano_processo = 2026, numero_processo = 3 where "
        + o2
        + ";"
          "commit"));
    ListConnection c(tdb);
    const QDate de(2026, 1, 1), ate(2026, 12, 31);
    QVERIFY(!factsDrift(tdb).isEmpty());
    QVERIFY(listed(1, de, ate) != expected(tdb, 1, de, ate));
    QVERIFY(tdb.exec("select korva_mat.recalcula_situacao_processos()"));
    QCOMPARE(factsDrift(tdb), QStringList());
    const QStringList list = listed(1, de, ate);
    QCOMPARE(list, expected(tdb, 1, de, ate));
    QCOMPARE(list.size(), 2);
}

// The buyer and the approver change orders as their windows and routines do (the facts
// follow, written with the server's rights) and read the facts; neither writes them.
void TstPurchasingListStatus::rights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error"); // start of the refusal, empty when allowed
    QTest::addColumn<int>("codigo");
    QTest::newRow("approver approves") << "aprovador_teste" << approve(o1, "S") << "" << 3;
    QTest::newRow("approver rejects both") << "aprovador_teste" << approve(o1, "N") + approve(o2, "N") << "" << 4;
    QTest::newRow("buyer undoes the orders") << "comprador_teste"
                                             << "call korva_mat_pkg_cotacao_compra.excluir_ordem_compra(2026, 1)"
                                             << "" << 1;
    QTest::newRow("buyer reads the facts") << "comprador_teste"
                                           << "select count(*) from korva_mat.processo_compra_situacao"
                                           << "" << 2;
    QTest::newRow("buyer writes the facts")
        << "comprador_teste"
        << "update korva_mat.processo_compra_situacao set aguardando_aprovacao = false"
        << "permission denied" << 2;
    QTest::newRow("buyer recomputes") << "comprador_teste"
                                      << "select korva_mat.recalcula_situacao_processos()"
                                      << "permission denied" << 2;
    QTest::newRow("approver recomputes one process") << "aprovador_teste"
                                                     << "select korva_mat.atualiza_situacao_processos('{2026}', '{1}')"
                                                     << "permission denied" << 2;
}

void TstPurchasingListStatus::rights()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    QFETCH(QString, error);
    QFETCH(int, codigo);
    TestDatabase tdb;
    QVERIFY(tdb.exec(baseData()));
    QVERIFY(tdb.exec("do $$ begin"
                     " if not exists (select 1 from pg_roles where rolname = 'comprador_teste') then create role "
                     "comprador_teste login; end if;"
                     " if not exists (select 1 from pg_roles where rolname = 'aprovador_teste') then create role "
                     "aprovador_teste login; end if;"
                     " end $$;"
                     "grant korva_user to comprador_teste; grant korva_aprovador to aprovador_teste;"
                     "insert into korva.empresa_usuario (usuario, codigo_empresa) values ('COMPRADOR_TESTE', 1) on "
                     "conflict do nothing"));
    QVERIFY(tdb.exec(twoWinners() + generate + release));
    PGconn *c = tdb.connect(user);
    QCOMPARE(PQstatus(c), CONNECTION_OK);
    const QString got = errorOf(c, sql);
    PQfinish(c);
    QVERIFY2(error.isEmpty() ? got.isEmpty() : got.startsWith(error), qPrintable(got));
    QCOMPARE(tdb.scalar("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2026, 1)").toInt(), codigo);
    QCOMPARE(factsDrift(tdb), QStringList());
    // the buyer's list shows it
    ListConnection buyer(tdb, QStringLiteral("comprador_teste"));
    const QStringList list = listed(1, QDate(2026, 1, 1), QDate(2026, 12, 31));
    QCOMPARE(list, expected(tdb, 1, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    QCOMPARE(list.value(0).section('|', 0, 0), QStringLiteral("2026/1=%1").arg(codigo));
}

QTEST_MAIN(TstPurchasingListStatus)
#include "tst_purchasing_list_status.moc"
