// The database side of the supplier's save, as korva-portal calls it (logged in as
// KORVA_WEB): abrir_gravacao and gravar in one transaction. What gravar refuses leaves
// nothing written; a save and a winner computation on the same quotation follow each
// other, so the save is either wholly in or refused; a save that changes nothing writes
// nothing.
#include "PortalFixture.h"

#include <QTest>

#include <libpq-fe.h>

namespace {

// Owns one libpq connection for the length of a test. A failing QCOMPARE or QVERIFY leaves the
// test function at once, so the destructor is what then ends the session, and the server rolls
// back its open transaction and drops its locks. It is built in place from db.connect and must not
// be copied, since both copies would finish the same connection.
struct Conn
{
    PGconn *c = nullptr;
    ~Conn()
    {
        if (c)
            PQfinish(c);
    }
    // Runs one statement; the SQLSTATE on failure, empty on success.
    QString run(const QString &sql) const
    {
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        const ExecStatusType s = PQresultStatus(r);
        // begin and commit end in COMMAND_OK and the function calls in TUPLES_OK, so both mean
        // success. The code is copied into a QString here because the error field belongs to the
        // result, which PQclear frees.
        const QString state = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK
            ? QString()
            : QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        PQclear(r);
        return state;
    }
    // The server process behind this session; another connection finds it by this number in
    // pg_stat_activity while this one is blocked.
    int pid() const { return PQbackendPID(c); }
};

// The call of gravar for every item of the supplier row at `price` (no taxes), with the
// header's total as the server values it (the supplier's discount and surcharge on the
// items' sum, freight "C"). `tweakItems` edits the items' JSON (a jsonb expression of
// `i`, the array). The arguments are read by the superuser: the portal's login reaches
// no table.
QString gravarCall(const TestDatabase &db, const QString &row, const QString &price, bool send = false,
    const QString &tweakItems = QStringLiteral("i"))
{
    // One query builds both JSON texts. Surcharge and discount percentages are both taken on the
    // items' sum: a sum of 200 with 10% surcharge and 5% discount gives 200 + 20 - 10 = 210.00. An
    // item of quantity 10 at 3.25 without valor_acrescimo totals 32.50. The items are aggregated
    // in id order, so i -> 0 is the lowest id. The header is valued on the untouched items and
    // does not follow tweakItems. The three-argument arg fills its marks in one pass, so nothing
    // inside tweakItems is expanded.
    const QString args = db.scalar(QStringLiteral(
        "select jsonb_build_object('tipo_frete', 'C', 'valor_frete', '0',"
        "   'valor_total', (select round(s + case when coalesce(cf.acrescimo, 0) = 0 then 0"
        "        when cf.tipo_acrescimo = 'P' then cf.acrescimo * s / 100 else cf.acrescimo end"
        "      - case when coalesce(cf.desconto, 0) = 0 then 0 when cf.tipo_desconto = 'P'"
        "        then cf.desconto * s / 100 else cf.desconto end, 2)::text"
        "      from korva_mat.cotacao_compra_fornecedor cf,"
        "           (select sum(round(m.quantidade_compra * %2 + m.valor_acrescimo, 2)) s"
        "              from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = %1) t"
        "     where cf.id_cotacao_compra_fornecedor = %1))::text || '~' ||"
        " (select (%3)::text from (select jsonb_agg(jsonb_build_object('id', m.id_cotacao_compra_material::text,"
        "   'valor_unitario', '%2', 'tipo_imposto', '%', 'valor_imposto', '0', 'percentual_icms', '0',"
        "   'valor_icms_st', '0', 'valor_desconto', '0', 'marca', 'MARCA %2', 'prazo_entrega', '7',"
        "   'observacao', '', 'valor_total', round(m.quantidade_compra * %2 + m.valor_acrescimo, 2)::text)"
        "   order by m.id_cotacao_compra_material) i"
        "   from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = %1) x)")
                                       .arg(row, price, tweakItems));
    // "header~items": neither JSON holds a '~' nor a quote.
    return QStringLiteral("select korva_mat_pkg_portal_fornecedor.gravar(%1, '%2'::jsonb, '%3'::jsonb, %4)")
        .arg(row, args.section(QLatin1Char('~'), 0, 0), args.section(QLatin1Char('~'), 1),
            send ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

// Each test opens its own TestDatabase and the class has no fields, so no test hands anything to
// the next. The korva_web connection plays the portal, while db reads the outcome from outside
// that session, which is why the written rows are checked after the commit or rollback.
class TestPortalSaveRoutine : public QObject
{
    Q_OBJECT
private slots:
    void savesEveryItemAndLogsIt();
    // Qt Test pairs this slot with refusalsWriteNothing by its name and runs that test once per
    // row added here.
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void unchangedSaveWritesNothing();
    void saveWaitsForAWinnerComputationAndIsRefused();
    void winnerComputationWaitsForAWholeSave();
};

// Checks the rows and then the log by counts, so it holds for however many items the demo row has.
// With 3 items the first check wants "3/3": items fully updated over items present. The second
// wants "MARCA=3,VALOR_TOTAL=3,VALOR_UNITARIO=3"; a field logged twice for one item fails the
// having clause and drops out of that string, so a double log entry shows up as well as a missing
// one.
void TestPortalSaveRoutine::savesEveryItemAndLogsIt()
{
    TestDatabase db(TestDatabase::Demo);
    QString row, other;
    QVERIFY(portaltest::openSupplierRows(db, &row, &other));
    Conn web {db.connect(QStringLiteral("korva_web"))};
    QCOMPARE(web.run(QStringLiteral("begin")), QString());
    // Must share the transaction with gravar: the lock this call takes on the quotation lasts
    // until commit or rollback, and so covers the whole save.
    QCOMPARE(web.run(QStringLiteral("select * from korva_mat_pkg_portal_fornecedor.abrir_gravacao(%1)").arg(row)),
        QString());
    QCOMPARE(web.run(gravarCall(db, row, QStringLiteral("3.25"))), QString());
    // Until this commit the new prices are visible to the web session alone, and the checks below
    // read through db.
    QCOMPARE(web.run(QStringLiteral("commit")), QString());

    // Every item at the new price and brand, with its total.
    QCOMPARE(
        db.scalar(QStringLiteral("select count(*) filter (where valor_unitario = 3.25 and marca = 'MARCA 3.25'"
                                 "   and valor_total = round(quantidade_compra * 3.25 + valor_acrescimo, 2))"
                                 "       || '/' || count(*)"
                                 "  from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
                      .arg(row)),
        QStringLiteral("%1/%1").arg(db.scalar(QStringLiteral(
            "select count(*) from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
                                                  .arg(row))));
    // Each item's price (by the item trigger) and brand and total (by the save) logged once,
    // under the portal's user.
    QCOMPARE(db.scalar(QStringLiteral(
                 "select string_agg(nome_campo || '=' || n, ',' order by nome_campo) from"
                 " (select nome_campo, count(distinct id_cotacao_compra_material) n"
                 "    from korva_mat.cotacao_compra_material_log where usuario = 'KORVA_WEB'"
                 "     and id_cotacao_compra_fornecedor = %1"
                 "     and nome_campo in ('VALOR_UNITARIO', 'MARCA', 'VALOR_TOTAL')"
                 "   group by nome_campo having count(*) = count(distinct id_cotacao_compra_material)) x")
                           .arg(row)),
        QStringLiteral("MARCA=%1,VALOR_TOTAL=%1,VALOR_UNITARIO=%1")
            .arg(db.scalar(QStringLiteral(
                "select count(*) from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
                               .arg(row))));
}

// Each tweak is a jsonb expression over `i`, the array of otherwise correct items, so a row
// departs from an acceptable save in one point only and the SQLSTATE can be tied to it.
void TestPortalSaveRoutine::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("tweak");
    // The SQLSTATE that gravar must raise for the tweak.
    QTest::addColumn<QString>("state");
    // OUTRO is another supplier's first item.
    QTest::newRow("a material of another supplier")
        << QStringLiteral("i || jsonb_build_array(jsonb_set(i -> 0, '{id}', to_jsonb('OUTRO'::text)))")
        << QStringLiteral("KP003");
    // Appends a copy of the first item, so ids 1, 2, 3 become 1, 2, 3, 1. The repeated id does
    // belong to the supplier; being there twice is enough for the refusal.
    QTest::newRow("the same material twice")
        << QStringLiteral("i || jsonb_build_array(i -> 0)") << QStringLiteral("KP003");
    // Only the total of the first item is replaced; its price and quantity still give the right
    // one.
    QTest::newRow("an item total that is not the server's")
        << QStringLiteral("jsonb_set(i, '{0,valor_total}', '\"999999.99\"')") << QStringLiteral("KP005");
    // In a jsonb path -1 counts from the end. The items before it are correct, so this row shows
    // that the check reaches the end of the array and does not stop at the first item.
    QTest::newRow("the last item's total")
        << QStringLiteral("jsonb_set(i, '{-1,valor_total}', '\"0.01\"')") << QStringLiteral("KP005");
}

// Compares a text snapshot from before the attempt with one from after it. The price sent is 4.5,
// so an item that slipped through would show in its price, brand or total.
void TestPortalSaveRoutine::refusalsWriteNothing()
{
    QFETCH(QString, tweak);
    QFETCH(QString, state);
    TestDatabase db(TestDatabase::Demo);
    QString row, other;
    QVERIFY(portaltest::openSupplierRows(db, &row, &other));
    // A real id that belongs to the other supplier, so the refusal is about whose item it is and
    // not about an id that does not exist.
    const QString otherItem =
        db.scalar(QStringLiteral("select min(id_cotacao_compra_material)::text from korva_mat.cotacao_compra_material"
                                 " where id_cotacao_compra_fornecedor = %1")
                      .arg(other));
    // Kept as query text because it runs twice. It joins price, brand and total of both suppliers'
    // items, the number of log rows and the header's total, parted by '#'. The coalesce on marca
    // matters: a null brand would make the whole item's text null, and string_agg would skip the
    // item.
    const QString snapshot = QStringLiteral(
        "select coalesce(string_agg(m.valor_unitario || '/' || coalesce(m.marca, '') || '/' || m.valor_total, ','"
        "  order by m.id_cotacao_compra_material), '') || '#' || (select count(*) from"
        "  korva_mat.cotacao_compra_material_log) || '#' || (select coalesce(valor_total::text, '') from"
        "  korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = %1)"
        "  from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor in (%1, %2)")
                                 .arg(row, other);
    const QString before = db.scalar(snapshot);

    Conn web {db.connect(QStringLiteral("korva_web"))};
    QCOMPARE(web.run(QStringLiteral("begin")), QString());
    QCOMPARE(web.run(QStringLiteral("select * from korva_mat_pkg_portal_fornecedor.abrir_gravacao(%1)").arg(row)),
        QString());
    // OUTRO is replaced in a copy of the tweak; tweaks without that word pass through as they are.
    QCOMPARE(web.run(gravarCall(
                 db, row, QStringLiteral("4.5"), false, QString(tweak).replace(QStringLiteral("OUTRO"), otherItem))),
        state);
    // After the error the transaction is aborted and the server refuses further queries in it, so
    // it is ended before the state is compared.
    QCOMPARE(web.run(QStringLiteral("rollback")), QString());
    QCOMPARE(db.scalar(snapshot), before);
}

// Relies on xmin, the id of the transaction that wrote a row version. PostgreSQL writes a new
// version even for an update that sets equal values, so an unchanged xmin proves that no update
// took place, which comparing the values could not.
void TestPortalSaveRoutine::unchangedSaveWritesNothing()
{
    TestDatabase db(TestDatabase::Demo);
    QString row, other;
    QVERIFY(portaltest::openSupplierRows(db, &row, &other));
    Conn web {db.connect(QStringLiteral("korva_web"))};
    // The first pass brings the row to price 6; the second sends the same arguments again.
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            // Before the second, identical save: the row versions and the logs as they are.
            QVERIFY(db.exec(QStringLiteral(
                "create table antes as select"
                " (select xmin::text from korva_mat.cotacao_compra_fornecedor"
                "   where id_cotacao_compra_fornecedor = %1) forn,"
                " (select string_agg(xmin::text, ',' order by id_cotacao_compra_material)"
                "   from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1) itens,"
                " (select count(*) from korva_mat.cotacao_compra_material_log) logs,"
                " (select count(*) from korva.log_korva) auditoria")
                                .arg(row)));
        }
        QCOMPARE(web.run(QStringLiteral("begin")), QString());
        QCOMPARE(web.run(QStringLiteral("select * from korva_mat_pkg_portal_fornecedor.abrir_gravacao(%1)").arg(row)),
            QString());
        QCOMPARE(web.run(gravarCall(db, row, QStringLiteral("6"))), QString());
        QCOMPARE(web.run(QStringLiteral("commit")), QString());
    }
    // Four answers in order: header row, item rows, item log, general log. They stay apart so that
    // a failure names its part: "true/false/true/true" means that items were rewritten without
    // being logged.
    QCOMPARE(db.scalar(QStringLiteral(
                 "select (a.forn = (select xmin::text from korva_mat.cotacao_compra_fornecedor"
                 "   where id_cotacao_compra_fornecedor = %1))::text || '/'"
                 " || (a.itens = (select string_agg(xmin::text, ',' order by id_cotacao_compra_material)"
                 "   from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1))::text"
                 " || '/' || (a.logs = (select count(*) from korva_mat.cotacao_compra_material_log))::text"
                 " || '/' || (a.auditoria = (select count(*) from korva.log_korva))::text from antes a")
                           .arg(row)),
        QStringLiteral("true/true/true/true"));
    // The first save did change the row.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material"
                                      " where id_cotacao_compra_fornecedor = %1 and valor_unitario <> 6")
                           .arg(row)),
        QStringLiteral("0"));
}

// The buyer's winner computation holds the quotation exclusively and records a winner;
// the supplier's save started meanwhile waits for it and is then refused whole.
void TestPortalSaveRoutine::saveWaitsForAWinnerComputationAndIsRefused()
{
    TestDatabase db(TestDatabase::Demo);
    QString row, other;
    QVERIFY(portaltest::openSupplierRows(db, &row, &other));
    const QString quotation =
        db.scalar(QStringLiteral("select id_cotacao_compra from korva_mat.cotacao_compra_fornecedor"
                                 " where id_cotacao_compra_fornecedor = %1")
                      .arg(row));
    // Prices of the waiting supplier only. The winner is recorded on an item of the other one, so
    // this text has to stay the same throughout.
    const QString prices =
        QStringLiteral("select string_agg(valor_unitario::text, ',' order by id_cotacao_compra_material)"
                       " from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
            .arg(row);
    const QString before = db.scalar(prices);

    Conn buyer {db.connect()};
    QCOMPARE(buyer.run(QStringLiteral("begin")), QString());
    // Takes the lock that the web session will run into; it is held until the buyer's commit.
    QCOMPARE(buyer.run(QStringLiteral("select korva_mat_pkg_cotacao_compra.bloqueia_cotacao(%1)").arg(quotation)),
        QString());
    QCOMPARE(
        buyer.run(QStringLiteral("update korva_mat.cotacao_compra_material set vencedor = 1"
                                 " where id_cotacao_compra_material = (select min(id_cotacao_compra_material)"
                                 " from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1)")
                      .arg(other)),
        QString());

    Conn web {db.connect(QStringLiteral("korva_web"))};
    QCOMPARE(web.run(QStringLiteral("begin")), QString());
    // Sent without waiting for the answer. PQexec would block this thread, which is also the one
    // that has to commit for the buyer, and the test would never go on.
    QVERIFY(PQsendQuery(web.c,
        qPrintable(QStringLiteral("select * from korva_mat_pkg_portal_fornecedor.abrir_gravacao(%1)").arg(row))));
    // The save is waiting for the quotation's lock.
    bool waiting = false;
    // Asks up to 500 times with 20 ms between, about 10 seconds, and stops as soon as the server
    // reports the session as waiting for a lock.
    for (int i = 0; i < 500 && !waiting; ++i) {
        waiting = db.scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = %1"
                                           " and wait_event_type = 'Lock'")
                                .arg(web.pid()))
            == QLatin1String("1");
        if (!waiting)
            QTest::qWait(20);
    }
    // Without this check a save that began only after the commit would also be refused, and the
    // waiting would go unproved.
    QVERIFY(waiting);
    // Releases the quotation; abrir_gravacao now goes on and meets the recorded winner.
    QCOMPARE(buyer.run(QStringLiteral("commit")), QString());
    PGresult *r = PQgetResult(web.c);
    // The refusal already comes from abrir_gravacao, so gravar is not called in this test.
    QCOMPARE(QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)), QStringLiteral("KP002"));
    PQclear(r);
    // libpq counts a sent query as finished only when PQgetResult has returned null.
    while ((r = PQgetResult(web.c)))
        PQclear(r);
    QCOMPARE(web.run(QStringLiteral("rollback")), QString());
    QCOMPARE(db.scalar(prices), before);
}

// A save opened first holds the quotation shared: the winner computation waits until the
// save has committed, and then finds every item of it.
void TestPortalSaveRoutine::winnerComputationWaitsForAWholeSave()
{
    TestDatabase db(TestDatabase::Demo);
    QString row, other;
    QVERIFY(portaltest::openSupplierRows(db, &row, &other));
    const QString quotation =
        db.scalar(QStringLiteral("select id_cotacao_compra from korva_mat.cotacao_compra_fornecedor"
                                 " where id_cotacao_compra_fornecedor = %1")
                      .arg(row));
    Conn web {db.connect(QStringLiteral("korva_web"))};
    QCOMPARE(web.run(QStringLiteral("begin")), QString());
    QCOMPARE(web.run(QStringLiteral("select * from korva_mat_pkg_portal_fornecedor.abrir_gravacao(%1)").arg(row)),
        QString());

    // The computation cannot take the quotation while the save is open...
    Conn buyer {db.connect()};
    QCOMPARE(buyer.run(QStringLiteral("begin")), QString());
    // Makes the blocked attempt fail after 50 ms with 55P03, PostgreSQL's lock_not_available. As
    // `set local` it ends with the rollback, so the second attempt below can wait as long as the
    // save needs.
    QCOMPARE(buyer.run(QStringLiteral("set local lock_timeout = '50ms'")), QString());
    QCOMPARE(buyer.run(QStringLiteral("select korva_mat_pkg_cotacao_compra.bloqueia_cotacao(%1)").arg(quotation)),
        QStringLiteral("55P03"));
    QCOMPARE(buyer.run(QStringLiteral("rollback")), QString());
    QCOMPARE(buyer.run(QStringLiteral("begin")), QString());
    // Two statements in one send: the lock, then the count. Under READ COMMITTED, PostgreSQL's
    // default, the count takes its own snapshot after the lock is granted and so sees what the
    // save committed. It goes out unawaited because this same thread still has to finish the save.
    QVERIFY(PQsendQuery(buyer.c,
        qPrintable(QStringLiteral("select korva_mat_pkg_cotacao_compra.bloqueia_cotacao(%1);"
                                  " select count(*) filter (where valor_unitario = 8.75) || '/' || count(*)"
                                  "   from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %2")
                       .arg(quotation, row))));
    // ...and reads the items once the save is in, all of them.
    QCOMPARE(web.run(gravarCall(db, row, QStringLiteral("8.75"))), QString());
    QCOMPARE(web.run(QStringLiteral("commit")), QString());
    QString seen;
    // Each of the two statements yields its own result. A lock result of one row and one column
    // would land in `seen` too, but the count comes last and overwrites it.
    while (PGresult *r = PQgetResult(buyer.c)) {
        QVERIFY2(PQresultStatus(r) == PGRES_TUPLES_OK, PQresultErrorMessage(r));
        if (PQnfields(r) == 1 && PQntuples(r) == 1)
            seen = QString::fromLatin1(PQgetvalue(r, 0, 0));
        PQclear(r);
    }
    const QString count = db.scalar(
        QStringLiteral("select count(*) from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
            .arg(row));
    // With 3 items this wants "3/3"; a smaller first number would mean that the buyer saw part of
    // a save.
    QCOMPARE(seen, count + QLatin1Char('/') + count);
    QCOMPARE(buyer.run(QStringLiteral("rollback")), QString());
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPortalSaveRoutine)
#include "tst_portal_save_routine.moc"
