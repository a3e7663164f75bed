// Winners on a real server: the values the winners were computed from are frozen while
// winners are recorded (the winner routines themselves still work), winners cleared and
// recomputed, and two sessions computing winners and writing a matrix row at once:
// they queue on the quotation instead of deadlocking, and the winners never come from a
// row written halfway.

#include "tst_db_purchasing_fixture.h"

#include <QtTest>

using namespace purchasing;

namespace {

// Compared for equality with the server's primary message, so this text must match the server's
// wording to the letter. Statements expected to succeed are compared with an empty QString
// instead.
const QString Encerrada = QStringLiteral("Não é possível alterar os dados, a cotação está encerrada!");

// Suppliers 100 (row 501) and 101 (row 502), both closed: material 10 (100 units) at 2
// and 3, material 12 (7 units) at 1 and 1.
QString cotacao()
{
    // Quotes come after both suppliers exist, and closeAll() comes last. Material 10 has a clear
    // cheapest supplier (2 against 3), while material 12 is a tie at 1, which the tests expect to
    // go to row 501.
    return addSupplier(100, 1) + addSupplier(101, 2) + quote(1, 10, "2") + quote(2, 10, "3") + quote(1, 12, "1")
        + quote(2, 12, "1") + closeAll();
}

// Kept as plain text so that it can be run alone, appended to a "begin; " string or sent without
// waiting. The last test does not use it, because it passes 'S' as the third argument.
const char *apurar = "call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')";

// The matrix row of material 10 written in one request, with both suppliers' unit prices.
QString gravaLinha(const QString &preco1, const QString &preco2)
{
    // Builds the JSON object of one supplier. The total is derived from the price and the fixed
    // quantity of 100, so a price of "2" gives 200 and unit price and total agree. The lone % of
    // tipo_imposto survives arg(), which replaces only a % followed by a digit.
    auto item = [](int id, const QString &preco) {
        return QStringLiteral("{\"id_cotacao_compra_fornecedor\": %1, \"quantidade\": 100, \"quantidade_compra\": 100,"
                              " \"valor_unitario\": %2, \"valor_total\": %3, \"tipo_imposto\": \"%\"}")
            .arg(id)
            .arg(preco)
            .arg(QString::number(preco.toDouble() * 100));
    };
    // Supplier rows 501 and 502 go in the same array, so both prices reach the server in one
    // statement. gravaLinha("2", "3") therefore repeats the prices that cotacao() quoted.
    return QStringLiteral("select count(*) from korva_mat_pkg_cotacao_compra_material.gravar_itens_material(10, 'UN',"
                          " '[%1, %2]')")
        .arg(item(501, preco1), item(502, preco2));
}

// Gives the winners as one comparable string, such as "10:501 12:502", and an empty string when
// none is recorded. The order is by material alone, so it is fixed while a material has a single
// winner.
QString vencedores(const TestDatabase &db)
{
    return db
        .rows("select codigo_material || ':' || id_cotacao_compra_fornecedor from korva_mat.cotacao_compra_material"
              " where vencedor = 1 order by codigo_material")
        .join(QLatin1Char(' '));
}

// Runs sql on `waiting` without waiting for it, then waits until that session waits for
// a lock (seen from `watcher`).
void enviaEsperaBloqueio(PGconn *waiting, PGconn *watcher, const QString &sql)
{
    // PQsendQuery returns once the command is sent. The connection then stays busy until
    // resultado() has read all its results, so no other command may go to it in between.
    QVERIFY(PQsendQuery(waiting, sql.toUtf8().constData()));
    // The filter on the backend's pid leaves out locks that other sessions wait for. A backend
    // waits for one lock at a time, so the count is 1 while it is blocked and 0 otherwise.
    const QString bloqueado =
        QStringLiteral("select count(*) from pg_locks where not granted and pid = %1").arg(PQbackendPID(waiting));
    // Polls for up to 20 seconds instead of sleeping for a fixed time, so the caller goes on once
    // the block is real. The question has to go through the watcher, because the waiting
    // connection cannot take another query.
    QTRY_COMPARE_WITH_TIMEOUT(scalarOn(watcher, bloqueado), QString("1"), 20000);
}

// Error of the statement sent with PQsendQuery ("" when it succeeded).
QString resultado(PGconn *c)
{
    QString erro;
    // PQgetResult has to be called until it returns null, or the connection refuses its next
    // command. It also blocks until the server answers, so this is where a test waits for the
    // released session.
    while (PGresult *r = PQgetResult(c)) {
        // Just the primary message is kept, without severity or context, so that it can be
        // compared directly with Encerrada.
        if (PQresultStatus(r) == PGRES_FATAL_ERROR)
            erro = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        PQclear(r);
    }
    return erro;
}

} // namespace

// The tests share no members: each builds its own TestDatabase and loads baseData() before adding
// its quotation. Qt Test runs the private slots and feeds each one from the slot of the same name
// ending in _data, where there is one.
class TstDbPurchasingWinners : public QObject
{
    Q_OBJECT

private slots:
    void frozenWhileWinnersAreRecorded_data();
    void frozenWhileWinnersAreRecorded();
    void clearedAndRecomputed();
    void computingWaitsForARowBeingWritten_data();
    void computingWaitsForARowBeingWritten();
    void rowWrittenAfterTheWinnersIsRefused();
    void severalSuppliersManyMaterialsInOnePass();
};

// Each row is one statement run after the winners are recorded, with the error it must give.
// Changes to prices, quantities bought, taxes, currency, discount and freight are refused. Notes,
// the quoted quantity and the winner routines go through.
void TstDbPurchasingWinners::frozenWhileWinnersAreRecorded_data()
{
    QTest::addColumn<bool>("ordens");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("erro"); // empty: accepted
    // The statements aim at supplier 502 and material 10, the dearer quote at 3 against 2. The
    // freeze therefore has to cover the losing rows as well, since a cheaper loser would have won.
    const QString item = QStringLiteral(" where id_cotacao_compra_fornecedor = 502 and codigo_material = 10");
    const QString fornecedor = QStringLiteral(" where id_cotacao_compra_fornecedor = 502");
    QTest::newRow("item unit price") << false
                                     << "update korva_mat.cotacao_compra_material set valor_unitario = 1" + item
                                     << Encerrada;
    QTest::newRow("item total") << false << "update korva_mat.cotacao_compra_material set valor_total = 1" + item
                                << Encerrada;
    QTest::newRow("item purchase quantity")
        << false << "update korva_mat.cotacao_compra_material set quantidade_compra = 1" + item << Encerrada;
    QTest::newRow("item taxes") << false
                                << "update korva_mat.cotacao_compra_material set valor_imposto = 5, percentual_icms = 1"
            + item << Encerrada;
    // The item's own delivery term takes part in breaking ties, as the query in
    // severalSuppliersManyMaterialsInOnePass shows, so it is frozen. The supplier's general term,
    // in a row further down, may still be extended.
    QTest::newRow("item delivery term") << false
                                        << "update korva_mat.cotacao_compra_material set prazo_entrega = 1" + item
                                        << Encerrada;
    QTest::newRow("matrix row in one request") << false << gravaLinha("1", "1") << Encerrada;
    // Writes back the prices already stored, 2 and 3. It must be accepted, so the refusal depends
    // on a value really changing and not on the row being written.
    QTest::newRow("matrix row written unchanged") << false << gravaLinha("2", "3") << QString();
    // This is quantidade, not the quantidade_compra that is refused above: the two quantities of
    // an item follow different rules.
    QTest::newRow("winner list: quoted quantity")
        << false << "update korva_mat.cotacao_compra_material set quantidade = 40" + item << QString();
    QTest::newRow("quantity justification")
        << false
        << "update korva_mat.cotacao_compra_material set justificativa_quantidade = 'ENTREGA PARCIAL',"
           " data_justificativa_qtd = korva.sysdate(), usuario_justificativa_qtd = 'X'"
            + item
        << QString();
    QTest::newRow("change of the single winner")
        << false << "call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(50, 502, 10, 'MELHOR PRAZO')"
        << QString();
    // The routine takes its lists from clausula_in: key 0 holds the supplier rows 501 and 502, key
    // 1 the material 10. The insert travels in the same string as the call, ahead of it.
    QTest::newRow("several winners")
        << false
        << "insert into korva.clausula_in (chave, numero) values (0, 501), (0, 502), (1, 10);"
           "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 10, 'DIVISAO')"
        << QString();
    QTest::newRow("supplier currency") << false
                                       << "update korva_mat.cotacao_compra_fornecedor set codigo_moeda = 2" + fornecedor
                                       << Encerrada;
    QTest::newRow("supplier discount") << false
                                       << "update korva_mat.cotacao_compra_fornecedor set desconto = 5" + fornecedor
                                       << Encerrada;
    QTest::newRow("supplier freight") << false
                                      << "update korva_mat.cotacao_compra_fornecedor set tipo_frete = 'F',"
                                         " valor_frete = 9"
            + fornecedor << Encerrada;
    QTest::newRow("supplier delivery term extended")
        << false << "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 30" + fornecedor << QString();
    QTest::newRow("supplier payment condition changed")
        << false << "update korva_mat.cotacao_compra_fornecedor set id_condicao_pagamento_compra = 2" + fornecedor
        << QString();
    QTest::newRow("supplier observation")
        << false << "update korva_mat.cotacao_compra_fornecedor set observacao = 'LIGAR ANTES'" + fornecedor
        << QString();
    // From here on the orders have been generated too. The three rows repeat statements used above
    // without orders and expect the same outcome, so generating orders neither loosens nor
    // tightens the freeze.
    QTest::newRow("delivery term extended after the orders")
        << true << "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 30" + fornecedor << QString();
    QTest::newRow("discount after the orders")
        << true << "update korva_mat.cotacao_compra_fornecedor set desconto = 5" + fornecedor << Encerrada;
    QTest::newRow("item price after the orders")
        << true << "update korva_mat.cotacao_compra_material set valor_unitario = 1" + item << Encerrada;
}

// Runs the statement twice: first with no winners, where it must succeed, then with winners
// recorded, where it must give the row's error. The first run shows that a later refusal comes
// from the winners and not from a faulty statement.
void TstDbPurchasingWinners::frozenWhileWinnersAreRecorded()
{
    QFETCH(bool, ordens);
    QFETCH(QString, sql);
    QFETCH(QString, erro);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao()));
    // without winners everything may change
    PGconn *c = db.connect();
    QCOMPARE(errorOf(c, "begin; " + sql), QString());
    // Undoes the trial and releases its locks, so that the winners are computed from the quoted
    // values and the computation finds nothing held by this session.
    QCOMPARE(errorOf(c, "rollback"), QString());
    QVERIFY(db.exec(apurar));
    // Orders are generated from the recorded winners, so this has to follow the computation.
    if (ordens)
        QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, 1)"));
    // A picture of every column of the items joined with their suppliers, ordered by the item's
    // key so that two readings can be compared as text.
    const QString antes = db.rows("select m.*, f.* from korva_mat.cotacao_compra_material m"
                                  " join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)"
                                  " order by m.id_cotacao_compra_material")
                              .join('\n');
    QCOMPARE(errorOf(c, sql), erro);
    PQfinish(c);
    // A refused statement must leave no trace, not even in a column it did not name. Accepted
    // statements are skipped here because they are meant to change something.
    if (!erro.isEmpty())
        QCOMPARE(db.rows("select m.*, f.* from korva_mat.cotacao_compra_material m"
                         " join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)"
                         " order by m.id_cotacao_compra_material")
                     .join('\n'),
            antes);
}

void TstDbPurchasingWinners::clearedAndRecomputed()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao()));
    QVERIFY(db.exec(apurar));
    // Material 10 goes to 501 at 2 against 3, and the tie on material 12 also goes to 501.
    QCOMPARE(vencedores(db), QString("10:501 12:501"));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(50, 502, 12, 'MELHOR PRAZO')"));
    QCOMPARE(vencedores(db), QString("10:501 12:502"));
    // The very same write is accepted further down, once the winners are cleared, so the recorded
    // winners alone explain this refusal.
    QCOMPARE(errorOf(db, gravaLinha("4", "3")), Encerrada);
    // Clearing has to remove the justification left by mudar_vencedor as well as the winner marks.
    // Both are checked next.
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(50)"));
    QCOMPARE(vencedores(db), QString());
    QCOMPARE(
        db.scalar("select count(*) from korva_mat.cotacao_compra_material where justificativa_vencedor is not null"),
        QString("0"));
    // open again: the row is written, and the winners follow the new prices
    QCOMPARE(errorOf(db, gravaLinha("4", "3")), QString());
    QVERIFY(db.exec(apurar));
    // With prices 4 and 3 material 10 moves to 502. Material 12 returns to 501, so the choice of
    // 502 made by hand before the clearing does not survive.
    QCOMPARE(vencedores(db), QString("10:502 12:501"));
    // computing again replaces the winners and their justifications
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(50, 501, 10, 'QUALIDADE')"));
    // This time there is no clearing first: the computation runs over recorded winners and must
    // drop the manual choice of 501 together with its justification.
    QVERIFY(db.exec(apurar));
    QCOMPARE(vencedores(db), QString("10:502 12:501"));
    QCOMPARE(
        db.scalar("select count(*) from korva_mat.cotacao_compra_material where justificativa_vencedor is not null"),
        QString("0"));
}

// A session writes the row of material 10 in an open transaction (supplier 1 becomes
// the dearer one); another computes the winners meanwhile: it waits, and the winners
// follow the whole row once it is committed.
void TstDbPurchasingWinners::computingWaitsForARowBeingWritten_data()
{
    // The first statement runs before the computation starts, the remaining ones while it is
    // already waiting. The list therefore decides how much of the row is written when the other
    // session arrives.
    QTest::addColumn<QStringList>("escrita"); // statements of the writing session, in order
    QTest::newRow("one request") << QStringList {gravaLinha("5", "3")};
    // After the first update the prices are 5 and 3, after the second 5 and 4. Supplier 502 must
    // win, whereas the old prices of 2 and 3 would give 501.
    QTest::newRow("one supplier after the other")
        << QStringList {"update korva_mat.cotacao_compra_material set valor_unitario = 5, valor_total = 500"
                        " where id_cotacao_compra_fornecedor = 501 and codigo_material = 10",
               "update korva_mat.cotacao_compra_material set valor_unitario = 4, valor_total = 400"
               " where id_cotacao_compra_fornecedor = 502 and codigo_material = 10"};
}

// Session a writes, session b computes and the watcher looks at the locks. The order is a's first
// statement, b blocked, the rest of a's statements, a's commit, and only then b's result.
void TstDbPurchasingWinners::computingWaitsForARowBeingWritten()
{
    QFETCH(QStringList, escrita);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao()));
    PGconn *a = db.connect();
    PGconn *b = db.connect();
    PGconn *watcher = db.connect();
    // a deadlock would be found at once instead of after a second
    QCOMPARE(errorOf(a, "set deadlock_timeout = '20ms'; begin"), QString());
    QCOMPARE(errorOf(b, "set deadlock_timeout = '20ms'"), QString());
    // Runs inside the transaction opened just above and leaves it open, so its locks are held when
    // the computation starts.
    QCOMPARE(errorOf(a, escrita.first()), QString());
    enviaEsperaBloqueio(b, watcher, apurar);
    // Empty for the single request. Otherwise the second supplier's update must succeed while b
    // waits, which requires that b holds nothing this update needs. If it did, the two sessions
    // would deadlock.
    for (const QString &sql : escrita.mid(1))
        QCOMPARE(errorOf(a, sql), QString());
    QCOMPARE(errorOf(a, "commit"), QString());
    QCOMPARE(resultado(b), QString());
    QCOMPARE(vencedores(db), QString("10:502 12:501"));
    // The winning row must carry the committed total: 3 times 100 gives 300 for the single
    // request, and the second update sets 400 in the other case.
    QCOMPARE(db.scalar("select valor_total from korva_mat.cotacao_compra_material m where vencedor = 1 and"
                       " codigo_material = 10"),
        escrita.size() == 1 ? QString("300") : QString("400"));
    PQfinish(a);
    PQfinish(b);
    PQfinish(watcher);
}

// The winners are being computed in an open transaction; a matrix row written meanwhile
// waits for them and is then refused.
void TstDbPurchasingWinners::rowWrittenAfterTheWinnersIsRefused()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao()));
    PGconn *a = db.connect();
    PGconn *b = db.connect();
    PGconn *watcher = db.connect();
    QCOMPARE(errorOf(a, "set deadlock_timeout = '20ms'"), QString());
    // The transaction stays open after the call, so the computed winners are not yet visible to
    // others and its locks remain held.
    QCOMPARE(errorOf(b, QStringLiteral("set deadlock_timeout = '20ms'; begin; ") + apurar), QString());
    enviaEsperaBloqueio(a, watcher, gravaLinha("1", "1"));
    QCOMPARE(errorOf(b, "commit"), QString());
    // After b's commit the waiting write goes on and must see the new winners. It is refused
    // although none were visible when it was sent.
    QCOMPARE(resultado(a), Encerrada);
    // one supplier's statement during a computation already holds its item, which the
    // computation may need: it does not wait, it is refused at once
    const QString item = QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 1,"
                                        " valor_total = 100 where id_cotacao_compra_fornecedor = 502"
                                        " and codigo_material = 10");
    // Clears and computes again, once more leaving b's transaction open, to set up the case of a
    // plain update of one item.
    QCOMPARE(errorOf(b,
                 QStringLiteral("call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(50); begin; ") + apurar),
        QString());
    QCOMPARE(errorOf(a, item),
        QString("Não é possível alterar os dados: o vencedor desta cotação está sendo apurado por outro usuário."
                " Tente novamente."));
    QCOMPARE(errorOf(b, "commit"), QString());
    // With the computation committed, the same statement now gets the ordinary message for a
    // closed quotation instead of the request to try again.
    QCOMPARE(errorOf(a, item), Encerrada);
    QCOMPARE(vencedores(db), QString("10:501 12:501"));
    // Still the quoted 3. Had any of the refused writes got through, the price would be 1.
    QCOMPARE(db.scalar("select valor_unitario from korva_mat.cotacao_compra_material"
                       " where id_cotacao_compra_fornecedor = 502 and codigo_material = 10"),
        QString("3"));
    PQfinish(a);
    PQfinish(b);
    PQfinish(watcher);
}

// Twenty suppliers in two currencies quoting thirty materials: the set-based computation
// gives the same winners as the rule applied one material at a time.
void TstDbPurchasingWinners::severalSuppliersManyMaterialsInOnePass()
{
    // cotacao() is not used here. The test generates its own suppliers and prices, so that
    // computed and expected winners are compared over many ties.
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Prices run from 1 to 11: supplier 1 on material 1 gives (7 + 3) % 11 + 1 = 11, a total of
    // 110. Suppliers eleven apart, such as 1 and 12, quote equal prices but in different
    // currencies, because the currency alternates with the supplier number. Delivery terms vary
    // from 10 to 12.
    QVERIFY(db.exec(R"SQL(
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)
  select 1000 + g, 'MATERIAL ' || g, 1, 1, 'UN' from generate_series(1, 30) g;
insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material,
  codigo_unidade_medida, quantidade, aprovado, ano_processo, numero_processo)
  select 2026, 100 + g, 1, '2026-11-30', 1000 + g, 'UN', 10, 'S', 2026, 1 from generate_series(1, 30) g;
insert into korva_ven.entidade (id_entidade, nome) select 9000 + g, 'F' || g from generate_series(1, 20) g;
insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)
  select 9000 + g, 9000 + g, 'F' || g from generate_series(1, 20) g;
insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,
  ordem, prazo_entrega, codigo_moeda, encerrada)
  select 600 + g, 50, 9000 + g, g, 10 + g % 3, 1 + g % 2, 1 from generate_series(1, 20) g;
insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida,
  quantidade, quantidade_compra, valor_unitario, valor_total)
  select 600 + f, 1000 + m, 'UN', 10, 10, ((f * 7 + m * 3) % 11) + 1, 10 * (((f * 7 + m * 3) % 11) + 1)
    from generate_series(1, 20) f, generate_series(1, 30) m;
)SQL"));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'S')"));
    // States the rule independently: distinct on keeps the first row of each material in the given
    // order. That order is the total converted by the currency's index and rounded to cents, then
    // the delivery term (the item's own if above zero, else the supplier's), then the supplier's
    // order.
    const QStringList esperado = db.rows(R"SQL(
select distinct on (cm.codigo_material) cm.codigo_material || ':' || cm.id_cotacao_compra_fornecedor
  from korva_mat.cotacao_compra_material cm
  join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)
 where f.id_cotacao_compra = 50 and cm.valor_total > 0
 order by cm.codigo_material, round(cm.valor_total * korva_fin.valor_indice(f.codigo_moeda, '2026-12-01'), 2),
          case when cm.prazo_entrega > 0 then cm.prazo_entrega else f.prazo_entrega end, f.ordem)SQL");
    // Makes sure that the expected list covers all thirty materials, since two empty lists would
    // also compare equal.
    QCOMPARE(esperado.size(), 30);
    QCOMPARE(db.rows("select cm.codigo_material || ':' || cm.id_cotacao_compra_fornecedor"
                     " from korva_mat.cotacao_compra_material cm where vencedor = 1 order by cm.codigo_material"),
        esperado);
}

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstDbPurchasingWinners)
#include "tst_db_purchasing_winners.moc"
