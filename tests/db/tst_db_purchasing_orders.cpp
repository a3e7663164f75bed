// Purchase-order routines on a real server: generation from the winners, installments
// to the cent, release, approval, changes, undo, the derived process status, the
// supplier payment-data check and the buyer's rights.

#include "tst_db_purchasing_fixture.h"

#include <QtTest>

using namespace purchasing;

namespace {

// Process 2026/1 with suppliers 100 (position 1, condition 1) and 101 (position 2,
// condition 2): 100 wins material 10 (100 x 2), 101 wins material 12 (7 x 1).
// `quotation` changes the quoted values before the winners are computed (they are
// frozen afterwards).
QString twoWinners(const QString &quotation = QString())
{
    // Call order matters, because the pieces run as one SQL text: suppliers and quotes first, then
    // closeAll(), the caller's changes, and the winner calculation last. Supplier 101 also quotes
    // material 10, at 3 against 2 from supplier 100, so position 1 wins it on price and position 2
    // keeps only material 12.
    return addSupplier(100, 1, 10, 1, 1) + addSupplier(101, 2, 5, 1, 2) + quote(1, 10, "2") + quote(2, 10, "3")
        + quote(2, 12, "1") + closeAll() + quotation
        + "call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N');";
}

// There is no trailing semicolon, so a caller that appends another statement must supply the
// separator itself, as the rows that add ";call ..." do.
const char *generate = "call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, 1)";

// The status is computed by the database on each call and is separate from the stored
// processo_compra.situacao. The tests expect "1" after a full undo, "2" while orders wait for a
// decision, "3" once one is approved, "4" when both are rejected, and "5" to "9" for the delivery
// stages.
QString status(const TestDatabase &db)
{
    return db.scalar("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2026, 1)");
}

} // namespace

// Qt Test runs each private slot as a test and uses a slot with the _data suffix as the row source
// of its namesake. Each test function builds its own TestDatabase and loads baseData(), once per
// row for the data-driven ones, so no test relies on rows left by another and their order does not
// matter.
class TstDbPurchasingOrders : public QObject
{
    Q_OBJECT

private slots:
    void oneOrderPerWinningSupplier();
    void severalWinnersOfOneMaterial();
    void winnerListQuantitiesBought();
    void installmentsAddUpToTheCent_data();
    void installmentsAddUpToTheCent();
    void generationRefused_data();
    void generationRefused();
    void releaseAndApproval();
    void releaseRefused_data();
    void releaseRefused();
    void approvalRefused_data();
    void approvalRefused();
    void changesReachUnapprovedOrdersOnly();
    void undoOnlyWhileUnapproved();
    void undoUnknownProcess();
    void statusAfterSendingAndReceiving_data();
    void statusAfterSendingAndReceiving();
    void paymentDataPending_data();
    void paymentDataPending();
    void buyerRights();
    void buyerWritesWhatTheWindowsWrite();
};

void TstDbPurchasingOrders::oneOrderPerWinningSupplier()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // The two type codes are read differently: 'P' takes 10 as a percentage of the 200 of goods,
    // giving 20.00, while 'V' takes 3 as an amount, giving 3.00. The change goes through the
    // helper's parameter because it has to be in place before the winners are computed.
    QVERIFY(db.exec(
        twoWinners("update korva_mat.cotacao_compra_fornecedor set valor_frete = 15, desconto = 10, tipo_desconto "
                   "= 'P',"
                   " acrescimo = 3, tipo_acrescimo = 'V', tipo_frete = 'F', observacao = 'entregar de manha'"
                   " where id_cotacao_compra_fornecedor = 501;")));
    QVERIFY(db.exec(generate));
    // Expected delivery is compared as an interval from the issue date, so the result does not
    // depend on the day the test runs: a term of 10 gives "10 days". A new order must start
    // undecided (aprovado null) and unsent.
    QCOMPARE(db.rows("select numero_ordem_compra, codigo_fornecedor, tipo_frete, prazo_entrega,"
                     " previsao_entrega - data_emissao, frete, valor_descontos, valor_acrescimos, observacao,"
                     " id_condicao_pagamento_compra, codigo_usuario, aprovado is null, enviada"
                     " from korva_mat.ordem_compra where ano_processo = 2026 and numero_processo = 1 order by 1"),
        QStringList({"1|100|F|10|10 days|15|20.00|3.00|entregar de manha|1|POSTGRES|t|0",
            "2|101|C|5|5 days|0|0.00|0.00|<null>|2|POSTGRES|t|0"}));
    // The item totals stay at quantity times price, 100 x 2 = 200, because the discount and
    // surcharge of order 1 are held on the order header and not spread over its items.
    QCOMPARE(db.rows("select numero_ordem_compra, codigo_material, quantidade, valor_unitario, valor_total"
                     " from korva_mat.item_compra order by 1, 2"),
        QStringList({"1|10|100|2|200", "2|12|7|1|7"}));
    // Generation moves the stored process state to 'E'; the undo test shows it going back to 'D'
    // once no orders remain.
    QCOMPARE(db.scalar("select situacao from korva_mat.processo_compra"), QString("E"));
    QCOMPARE(
        db.scalar("select korva_mat_pkg_cotacao_compra.concatena_ordem_compra(2026, 1)"), QString("2026/1; 2026/2"));
    // the requests point to the items that buy them
    QCOMPARE(db.rows("select s.numero_solicitacao, i.numero_ordem_compra from korva_mat.solicitacao_compra s"
                     " join korva_mat.item_compra i on i.id_item_compra = s.id_item_compra order by 1"),
        QStringList({"1|1", "2|2"}));
    // the process is now released for approval in the list's terms
    QCOMPARE(status(db), QString("2"));
}

// Splits one material between two suppliers by changing the quoted purchase quantities themselves,
// before the winners exist. winnerListQuantitiesBought() covers the other way, where both quote
// everything and the winner list divides it.
void TstDbPurchasingOrders::severalWinnersOfOneMaterial()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // The two parts add up to the 100 requested: 60 at price 2 and 40 at price 3, each with a
    // total of 120. Price alone would make supplier 100 the only winner of material 10, so the
    // second winner has to be added explicitly afterwards.
    QVERIFY(db.exec(twoWinners("update korva_mat.cotacao_compra_material set quantidade_compra = 60, valor_total = 120"
                               " where id_cotacao_compra_fornecedor = 501 and codigo_material = 10;"
                               "update korva_mat.cotacao_compra_material set quantidade_compra = 40, valor_total = 120"
                               " where id_cotacao_compra_fornecedor = 502 and codigo_material = 10;")));
    QVERIFY(db.exec("insert into korva.clausula_in (chave, numero) values (0, 501), (0, 502), (1, 10);"
                    "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 10, 'divisao da entrega');"));
    QVERIFY(db.exec(generate));
    // Supplier 101 ends with one order holding two items, its share of material 10 and the
    // material 12 it had already won, which shows that items are grouped by supplier.
    QCOMPARE(db.rows("select o.codigo_fornecedor, i.codigo_material, i.quantidade from korva_mat.item_compra i"
                     " join korva_mat.ordem_compra o using (ano_ordem_compra, numero_ordem_compra) order by 1, 2"),
        QStringList({"100|10|60", "101|10|40", "101|12|7"}));
}

// The winner list gave each of two winners part of what both quoted: each order buys its
// part, its total in proportion; a single winner buys what it quoted.
void TstDbPurchasingOrders::winnerListQuantitiesBought()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // The discount makes the quoted total of supplier 101 differ from quantity times price: 100 x
    // 3 - 10 = 290. That lets the test tell a proportional total from one recalculated out of the
    // unit price.
    QVERIFY(db.exec(twoWinners("update korva_mat.cotacao_compra_material set valor_desconto = 10,"
                               " valor_total = quantidade_compra * valor_unitario - 10"
                               " where id_cotacao_compra_fornecedor = 502 and codigo_material = 10;")));
    // These updates run after the winners are computed and touch quantidade, the part to buy,
    // while quantidade_compra keeps the 100 that was quoted. The ratio between the two columns
    // drives the item totals.
    QVERIFY(db.exec("update korva_mat.cotacao_compra_material set quantidade = 60"
                    " where id_cotacao_compra_fornecedor = 501 and codigo_material = 10;"
                    "update korva_mat.cotacao_compra_material set quantidade = 40"
                    " where id_cotacao_compra_fornecedor = 502 and codigo_material = 10;"
                    "insert into korva.clausula_in (chave, numero) values (0, 501), (0, 502), (1, 10);"
                    "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 10, 'divisao da entrega');"));
    QVERIFY(db.exec(generate));
    // Supplier 101 buys 40 of the 100 it quoted for 290, so its item costs 290 x 40 / 100 =
    // 116.00, not 40 x 3 = 120. Supplier 100 pays 200 x 60 / 100 = 120.00.
    QCOMPARE(db.rows("select o.codigo_fornecedor, i.codigo_material, i.quantidade, i.valor_total"
                     " from korva_mat.item_compra i"
                     " join korva_mat.ordem_compra o using (ano_ordem_compra, numero_ordem_compra) order by 1, 2"),
        QStringList({"100|10|60|120.00", "101|10|40|116.00", "101|12|7|7"}));
    // the installments follow the orders' totals
    QCOMPARE(db.rows("select o.codigo_fornecedor, sum(p.valor_parcela) from korva_mat.pagamento_compra p"
                     " join korva_mat.ordem_compra o using (ano_ordem_compra, numero_ordem_compra)"
                     " group by 1 order by 1"),
        QStringList({"100|120.00", "101|123.00"}));
}

// Installments from condition items (payment form, percentage, fixed date), for one
// supplier winning material 10 at a unit price; expected amounts by payment form.
void TstDbPurchasingOrders::installmentsAddUpToTheCent_data()
{
    // Each items entry is a list of SQL tuples that is pasted into a VALUES clause, so it must
    // stay valid SQL with exactly three fields per tuple. The price is for one unit of the 100
    // bought, and taxes is either empty or the body of a SET clause.
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("taxes");
    QTest::addColumn<QStringList>("expected");
    // The total is 100 x 1 = 100.00, so the percentages are already exact cents and no rounding
    // difference has to be placed.
    QTest::newRow("thirds") << "(1, 33.33, null), (2, 33.33, null), (3, 33.34, null)"
                            << "1"
                            << "" << QStringList {"1|33.33", "2|33.33", "3|33.34"};
    // The total is 100 x 0.33337 = 33.337, rounded to 33.34. A share of 33.33 percent is 11.11,
    // twice that is 22.22, and the last form takes the remaining 11.12.
    QTest::newRow("thirds of an odd total") << "(1, 33.33, null), (2, 33.33, null), (3, 33.34, null)"
                                            << "0.33337"
                                            << "" << QStringList {"1|11.11", "2|11.11", "3|11.12"};
    // Percentages act as weights when they do not add up to 100: with 50 and 25 the sum is 75, so
    // the forms get 100 x 50 / 75 = 66.67 and the remaining 33.33.
    QTest::newRow("percentages not adding to 100") << "(1, 50, null), (2, 25, null)"
                                                   << "1"
                                                   << "" << QStringList {"1|66.67", "2|33.33"};
    // On goods worth 100.00 the total is 100 + 10 (tax) + 12.50 (ICMS) + 0.05 (ST) = 122.55. Half
    // of that is 61.275, so the first installment rounds up to 61.28 and the second gets 61.27.
    QTest::newRow("taxes and ST in the total")
        << "(1, 50, null), (2, 50, null)"
        << "1"
        << "tipo_imposto = 'P', valor_imposto = 10, percentual_icms = 12.5, valor_icms_st = 0.05"
        << QStringList {"1|61.28", "2|61.27"};
    // With type 'V' the 7.77 is an amount and not a percentage. On a base of 100.00 the total is
    // 100 + 7.77 + 3.33 = 111.10, in a single installment.
    QTest::newRow("taxes typed as amounts")
        << "(4, 100, null)"
        << "1"
        << "tipo_imposto = 'V', valor_imposto = 7.77, percentual_icms = 3.33" << QStringList {"4|111.10"};
    // The date must not change how the money is split. The due date itself is checked by the last
    // query of the test, which looks for this same date in the items text.
    QTest::newRow("fixed due date kept") << "(1, 50, '2030-07-10'), (2, 50, null)"
                                         << "1"
                                         << "" << QStringList {"1|50.00", "2|50.00"};
    // The weights add up to zero here, so a proportional split has nothing to divide by. The
    // expected result is equal parts, with the leftover cent on the last form.
    QTest::newRow("all zero percentages split evenly") << "(1, 0, null), (2, 0, null), (3, 0, null)"
                                                       << "1"
                                                       << "" << QStringList {"1|33.33", "2|33.33", "3|33.34"};
    // 1.00 over seven forms: never a negative or zero installment
    QTest::newRow("one real over seven")
        << "(1, 14.28, null), (2, 14.28, null), (3, 14.28, null), (4, 14.29, null), (5, 14.29, null),"
           " (6, 14.29, null), (7, 14.29, null)"
        << "0.01"
        << "" << QStringList {"1|0.14", "2|0.14", "3|0.14", "4|0.14", "5|0.14", "6|0.14", "7|0.16"};
    // The last form's share is 0.4 percent of 1.00, less than half a cent, yet it must still
    // receive 0.01. The other six then share 0.99, which is why they alternate between 0.16 and
    // 0.17.
    QTest::newRow("one real over six of 16.6 and one of 0.4")
        << "(1, 16.6, null), (2, 16.6, null), (3, 16.6, null), (4, 16.6, null), (5, 16.6, null),"
           " (6, 16.6, null), (7, 0.4, null)"
        << "0.01"
        << "" << QStringList {"1|0.16", "2|0.16", "3|0.17", "4|0.16", "5|0.17", "6|0.17", "7|0.01"};
    // The total is 100 x 0.0002 = 0.02, two cents for three forms. One form gets no installment
    // row at all, since a row of zero would break the rule that installments are positive.
    QTest::newRow("fewer cents than forms") << "(1, 33.33, null), (2, 33.33, null), (3, 33.34, null)"
                                            << "0.0002"
                                            << "" << QStringList {"2|0.01", "3|0.01"};
    // The total is 1234567.891, rounded to 1234567.89. Two shares of 33.33 percent are 411481.48
    // each, and the last form receives 1234567.89 - 822962.96 = 411604.93.
    QTest::newRow("a large order") << "(1, 33.33, null), (2, 33.33, null), (3, 33.34, null)"
                                   << "12345.67891"
                                   << "" << QStringList {"1|411481.48", "2|411481.48", "3|411604.93"};
}

// Each row gets its own payment condition, quoted by the only supplier, so exactly one order
// exists. Beyond the expected amounts, every row is checked against the same rules: the sum equals
// the order total, no installment is zero or negative, and the due dates follow the delivery date.
void TstDbPurchasingOrders::installmentsAddUpToTheCent()
{
    QFETCH(QString, items);
    QFETCH(QString, price);
    QFETCH(QString, taxes);
    QFETCH(QStringList, expected);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // The rows with seven installments need forms 5 to 7. They have to exist before the condition
    // items that use them.
    QVERIFY(db.exec("insert into korva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias)"
                    " values (5, '120 DIAS', 120), (6, '150 DIAS', 150), (7, '180 DIAS', 180)"));
    // Item ids are 91, 92 and so on, in step with the tuples. The cast to timestamp is needed
    // because a VALUES column holding only nulls or quoted dates has type text in PostgreSQL.
    QVERIFY(db.exec(
        "insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao) values (9, 'TESTE');"
        "insert into korva_mat.condicao_pagamento_compra_item (id_condicao_pagamento_compra_i, "
        "id_condicao_pagamento_compra,"
        " codigo_forma_pagamento, percentual_pagamento, data)"
        " select 90 + row_number() over (), 9, f, p, d::timestamp from (values "
        + items + ") v(f, p, d)"));
    // The last argument ties the supplier to condition 9, created just above. It is the sole
    // quote, so it wins material 10 whatever the price.
    QVERIFY(db.exec(addSupplier(100, 1, 10, 1, 9) + quote(1, 10, price) + closeAll()));
    // Taxes are set between quoting and the winner calculation, since quoted values can no longer
    // change afterwards.
    if (!taxes.isEmpty())
        QVERIFY(db.exec("update korva_mat.cotacao_compra_material set " + taxes + " where codigo_material = 10"));
    // The explicit QString is required: a string literal and a const char pointer cannot be joined
    // with +.
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N');" + QString(generate)));
    QCOMPARE(
        db.rows("select codigo_forma_pagamento, valor_parcela from korva_mat.pagamento_compra order by 1"), expected);
    // The comparison uses the database's own order total instead of a figure from the test, so
    // rounding of the total and rounding of the installments are held to the same result. One
    // order means one group and a single "t".
    QCOMPARE(db.scalar("select sum(p.valor_parcela) = "
                       "korva_mat_pkg_cotacao_compra.total_ordem_compra(o.ano_ordem_compra, o.numero_ordem_compra)"
                       " from korva_mat.ordem_compra o join korva_mat.pagamento_compra p using (ano_ordem_compra, "
                       "numero_ordem_compra)"
                       " group by o.ano_ordem_compra, o.numero_ordem_compra"),
        QString("t"));
    QCOMPARE(db.scalar("select count(*) from korva_mat.pagamento_compra where valor_parcela <= 0"), QString("0"));
    // due dates: the expected delivery plus the form's days, never before it
    QCOMPARE(db.scalar("select count(*) from korva_mat.pagamento_compra p join korva_mat.ordem_compra o"
                       " using (ano_ordem_compra, numero_ordem_compra)"
                       " where p.data_vencimento < o.previsao_entrega + make_interval(days => p.dias::int)"),
        QString("0"));
    // a fixed date of the condition is the due date itself
    QCOMPARE(db.scalar("select count(*) from korva_mat.pagamento_compra where data_vencimento = '2030-07-10'"),
        QString(items.contains("2030-07-10") ? "1" : "0"));
}

// The setup must succeed completely; only the separate call is expected to fail. Keeping them
// apart stops an error in the preparation from passing as the refusal under test.
void TstDbPurchasingOrders::generationRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    // The quotation is complete and closed, but the winner calculation is left out, so this
    // reaches the check for winners and not an earlier one.
    QTest::newRow("no winners")
        << addSupplier(100, 1) + quote(1, 10, "2") + closeAll() << generate
        << "O processo de compra 2026/1 não possui vencedores apurados. Apure o vencedor antes de fechar a compra.";
    // The first generation is part of the setup and must work. Its two orders are also why the
    // test compares counts before and after instead of expecting zero.
    QTest::newRow("second generation") << twoWinners() + generate + ";" << generate
                                       << "As ordens de compra do processo de compra 2026/1 já foram geradas.";
    // The base data is enough here, so the setup is empty and the test skips it.
    QTest::newRow("unknown process") << QString() << "call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, 99)"
                                     << "Processo de compra 2026/99 não encontrado.";
    // Process 2 is inserted without any cotacao_compra row, which separates a process that lacks a
    // quotation from one that does not exist.
    QTest::newRow("process without quotation")
        << "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa)"
           " values (2026, 2, '2026-12-01', 1);"
        << "call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, 2)"
        << "O processo de compra 2026/2 não possui cotação.";
}

void TstDbPurchasingOrders::generationRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, call);
    QFETCH(QString, message);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    if (!setup.isEmpty())
        QVERIFY(db.exec(setup));
    // The count is taken after the setup: 2 for the second generation and 0 where nothing was
    // generated. A refusal must leave it unchanged.
    const QString before = db.scalar("select count(*) from korva_mat.ordem_compra");
    // The whole message is compared, so changing the wording in the database routine means
    // changing it here too.
    QCOMPARE(errorOf(db, call), message);
    QCOMPARE(db.scalar("select count(*) from korva_mat.ordem_compra"), before);
}

// Follows the orders through release, approval, rejection and a second release, checking the
// derived status between steps. The steps build on each other, so their order cannot be changed.
void TstDbPurchasingOrders::releaseAndApproval()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(twoWinners() + generate));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1)"));
    QCOMPARE(db.rows("select numero_ordem_compra, liberada, usuario_liberacao, data_liberacao is not null"
                     " from korva_mat.ordem_compra order by 1"),
        QStringList({"1|1|POSTGRES|t", "2|1|POSTGRES|t"}));
    // Releasing does not change the derived status: it is "2" right after generation and still "2"
    // here.
    QCOMPARE(status(db), QString("2"));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 1, 'S', null)"));
    QCOMPARE(db.rows("select aprovado, usuario_aprovacao, data_aprovacao is not null from korva_mat.ordem_compra"
                     " where numero_ordem_compra = 1"),
        QStringList({"S|POSTGRES|t"}));
    // A decision is recorded twice, on the order itself and as a row in aprovacao_ordem_compra.
    // Only order 1 has been decided at this point, so there is one row.
    QCOMPARE(db.rows("select numero_ordem_compra, aprovado, usuario from korva_mat.aprovacao_ordem_compra"),
        QStringList({"1|S|POSTGRES"}));
    // One approved order is enough for status "3"; order 2 is still undecided.
    QCOMPARE(status(db), QString("3"));
    // both rejected: status 4
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 2, 'N', 'preco alto');"
                    "update korva_mat.ordem_compra set aprovado = 'N' where numero_ordem_compra = 1"));
    // Order 1 was switched to 'N' by a direct update because aprovar_ordem_compra refuses an order
    // that already has a decision. Status "4" needs both orders rejected, as a single approval
    // gives "3".
    QCOMPARE(status(db), QString("4"));
    // releasing again sends the rejected orders back to the approvers
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1)"));
    QCOMPARE(db.scalar("select count(*) from korva_mat.ordem_compra where aprovado is null"), QString("2"));
}

void TstDbPurchasingOrders::releaseRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    // Winners exist but generation was not run, so there is nothing to release.
    QTest::newRow("no orders") << twoWinners()
                               << "O processo de compra 2026/1 não possui ordens de compra para liberar.";
    // The cent is added to the installment of supplier 100 on form 1, so the installments reach
    // 200.01 against an order total of 200.00. Order 2 is left correct on purpose.
    QTest::newRow("installments off by a cent") << twoWinners() + generate
            + ";update korva_mat.pagamento_compra set valor_parcela = valor_parcela + 0.01"
              " where codigo_fornecedor = 100 and codigo_forma_pagamento = 1"
                                                << "A ordem de compra 2026/1 não pode ser liberada: o total das "
                                                   "parcelas (200.01) difere do total da compra (200.00).";
}

void TstDbPurchasingOrders::releaseRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(setup));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1)"), message);
    // A refusal applies to the whole process: in the row with the wrong cent, order 2 adds up
    // correctly and still must not be released.
    QCOMPARE(db.scalar("select count(*) from korva_mat.ordem_compra where liberada = 1"), QString("0"));
    // This check does not depend on the row's setup; an unknown process gets its own message,
    // distinct from a process without orders.
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 99)"),
        QString("Processo de compra 2026/99 não encontrado."));
}

// The calls here pass three arguments while others pass a fourth, the reason, so the procedure
// must keep a default for it.
void TstDbPurchasingOrders::approvalRefused_data()
{
    QTest::addColumn<bool>("release");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("not released") << false << "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 1, 'S')"
                                  << "A ordem de compra 2026/1 não foi liberada para aprovação.";
    // Two statements in one text: the first approves the order, the second tries to reject it. The
    // message must come from the second, which shows that a decision is final until the order is
    // released again.
    QTest::newRow("decided twice") << true
                                   << "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 1, 'S');"
                                      "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 1, 'N')"
                                   << "A ordem de compra 2026/1 já foi aprovada.";
    // Any code other than 'S' or 'N' is refused, and the message quotes the value received.
    QTest::newRow("bad decision")
        << true << "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 1, 'X')"
        << "Decisão de aprovação inválida: \"X\". Os valores permitidos são \"S\" (aprovar) e \"N\" (reprovar).";
    QTest::newRow("unknown order") << true << "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 99, 'S')"
                                   << "Ordem de compra 2026/99 não encontrada.";
}

void TstDbPurchasingOrders::approvalRefused()
{
    QFETCH(bool, release);
    QFETCH(QString, call);
    QFETCH(QString, message);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(twoWinners() + generate));
    // The rows about a repeated or invalid decision need released orders; without the release, the
    // missing-release refusal would be the one to expect.
    if (release)
        QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1)"));
    QCOMPARE(errorOf(db, call), message);
}

// Both orders are released but only order 2 is approved, so the same change to the quotation can
// be watched reaching one order and passing by the other.
void TstDbPurchasingOrders::changesReachUnapprovedOrdersOnly()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(twoWinners() + generate
        + ";call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1);"
          "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 2, 'S')"));
    // The update has no where clause, so both suppliers' quotes change. Any difference between the
    // orders afterwards therefore comes from alterar_ordem_compra and not from the data.
    QVERIFY(
        db.exec("update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 20, id_condicao_pagamento_compra = 2;"
                "call korva_mat_pkg_cotacao_compra.alterar_ordem_compra(2026, 1)"));
    // Order 1 takes the new term and its expected delivery is recalculated to 20 days after issue.
    // Order 2 keeps 5 days; its condition was already 2, so only the delivery columns prove that
    // it was left alone.
    QCOMPARE(
        db.rows(
            "select numero_ordem_compra, prazo_entrega, previsao_entrega - data_emissao, id_condicao_pagamento_compra"
            " from korva_mat.ordem_compra order by 1"),
        QStringList({"1|20|20 days|2", "2|5|5 days|2"}));
    // order 1 now has the one cash installment of condition 2, still adding up to its total
    QCOMPARE(db.rows("select codigo_fornecedor, codigo_forma_pagamento, valor_parcela from korva_mat.pagamento_compra "
                     "order by 1, 2"),
        QStringList({"100|4|200.00", "101|4|7.00"}));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.alterar_ordem_compra(2026, 99)"),
        QString("Processo de compra 2026/99 não encontrado."));
}

// Undoes twice: first with one approved order, which must survive, then with none, which must
// return the process to the state before generation.
void TstDbPurchasingOrders::undoOnlyWhileUnapproved()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(twoWinners() + generate
        + ";call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1);"
          "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 2, 'S')"));
    // The call succeeds even though order 2 is approved: it removes what may be removed and skips
    // the rest without an error.
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.excluir_ordem_compra(2026, 1)"));
    // the approved order stays with its items and installments; the process stays closed
    QCOMPARE(db.rows("select numero_ordem_compra from korva_mat.ordem_compra"), QStringList({"2"}));
    QCOMPARE(db.rows("select distinct numero_ordem_compra from korva_mat.item_compra"), QStringList({"2"}));
    QCOMPARE(db.rows("select distinct codigo_fornecedor from korva_mat.pagamento_compra"), QStringList({"101"}));
    QCOMPARE(db.scalar("select situacao from korva_mat.processo_compra"), QString("E"));
    // Request 1 loses its link to the deleted item and can be bought again, while request 2 still
    // points to the item of the approved order.
    QCOMPARE(db.rows("select numero_solicitacao, id_item_compra is null from korva_mat.solicitacao_compra order by 1"),
        QStringList({"1|t", "2|f"}));

    // with no approved order left, undoing empties the process and reopens it
    QVERIFY(db.exec("update korva_mat.ordem_compra set aprovado = null;"
                    "call korva_mat_pkg_cotacao_compra.excluir_ordem_compra(2026, 1)"));
    QCOMPARE(db.scalar("select count(*) from korva_mat.ordem_compra"), QString("0"));
    QCOMPARE(db.scalar("select count(*) from korva_mat.pagamento_compra"), QString("0"));
    QCOMPARE(db.scalar("select situacao from korva_mat.processo_compra"), QString("D"));
    // The derived status falls back to "1" together with the stored state 'D'.
    QCOMPARE(status(db), QString("1"));
    // and orders can be generated again
    QVERIFY(db.exec(generate));
    // Both orders come back without a new winner calculation, so the undo must leave the winners
    // in place.
    QCOMPARE(db.scalar("select count(*) from korva_mat.ordem_compra"), QString("2"));
}

// An unknown process is an error, not a silent deletion of nothing.
void TstDbPurchasingOrders::undoUnknownProcess()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.excluir_ordem_compra(2026, 99)"),
        QString("Processo de compra 2026/99 não encontrado."));
}

// Both orders approved and then: changes to order 1 and 2 and receipts.
void TstDbPurchasingOrders::statusAfterSendingAndReceiving_data()
{
    // The change is plain SQL that stands in for sending and receiving goods. Dates are relative
    // to korva.sysdate(), so the rows give the same answer on any day.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("approved, not sent") << ""
                                        << "3";
    QTest::newRow("sent, due later")
        << "update korva_mat.ordem_compra set enviada = 1, previsao_entrega = korva.sysdate() + interval '3 days'"
        << "5";
    // The due date is today's midnight, already in the past by the clock, and the status must
    // still be "5". Lateness is therefore judged by day and not by time.
    QTest::newRow("sent, due today")
        << "update korva_mat.ordem_compra set enviada = 1, previsao_entrega = date_trunc('day', korva.sysdate())"
        << "5";
    // One day past the expected delivery with nothing received turns "5" into "6".
    QTest::newRow("sent, late")
        << "update korva_mat.ordem_compra set enviada = 1, previsao_entrega = korva.sysdate() - interval '1 day'"
        << "6";
    // Of the 100 of material 10 only 50 have arrived, and nothing of material 12, so the process
    // counts as partly received although order 1 has a row in ordem_compra_entregue.
    QTest::newRow("partly received")
        << "update korva_mat.ordem_compra set enviada = 1;"
           "update korva_mat.item_compra set quantidade_recebida = 50 where codigo_material = 10;"
           "insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra) values (2026, 1)"
        << "7";
    // All quantities match what was ordered and both orders have a delivery row.
    QTest::newRow("fully received") << "update korva_mat.ordem_compra set enviada = 1;"
                                       "update korva_mat.item_compra set quantidade_recebida = quantidade;"
                                       "insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, "
                                       "numero_ordem_compra) values (2026, 1), (2026, 2)"
                                    << "8";
    // Order 2 received only 3 of 7, but its write-off date closes the remaining 4, so the process
    // counts as complete just as if everything had arrived.
    QTest::newRow("one received, the other written off")
        << "update korva_mat.ordem_compra set enviada = 1;"
           "update korva_mat.item_compra set quantidade_recebida = quantidade where numero_ordem_compra = 1;"
           "update korva_mat.item_compra set quantidade_recebida = 3 where numero_ordem_compra = 2;"
           "update korva_mat.ordem_compra set data_baixa = korva.sysdate() where numero_ordem_compra = 2"
        << "8";
    // The where clause covers both assignments, so only order 2 is sent and written off while
    // order 1 stays approved and unsent. A write-off without any receipt gives "9" and not "8".
    QTest::newRow("written off with nothing received")
        << "update korva_mat.ordem_compra set enviada = 1, data_baixa = korva.sysdate() where numero_ordem_compra = 2"
        << "9";
}

// Both orders are released and approved before the row's change is applied, because approval is
// the common starting point of all the rows.
void TstDbPurchasingOrders::statusAfterSendingAndReceiving()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(twoWinners() + generate
        + ";call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1);"
          "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 1, 'S');"
          "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 2, 'S')"));
    if (!change.isEmpty())
        QVERIFY(db.exec(change));
    QCOMPARE(status(db), expected);
}

// The result is "1" when data is missing or unusable and "0" when a payment could be made. Each
// entry is the body of a SET clause applied to supplier 100.
void TstDbPurchasingOrders::paymentDataPending_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no form") << "forma_lancamento = null"
                             << "1";
    // A deposit needs bank, branch and account together; the next two rows each leave one of them
    // out.
    QTest::newRow("deposit complete")
        << "forma_lancamento = 'D', codigo_banco = '001', codigo_agencia = '1234', conta_corrente_fornecedor = '99'"
        << "0";
    // The account holds a single space, which must count as missing, so a test for null alone is
    // not enough.
    QTest::newRow("deposit without account")
        << "forma_lancamento = 'D', codigo_banco = '001', codigo_agencia = '1234', conta_corrente_fornecedor = ' '"
        << "1";
    QTest::newRow("deposit without bank")
        << "forma_lancamento = 'D', codigo_agencia = '1234', conta_corrente_fornecedor = '99'"
        << "1";
    // A boleto needs no bank details and no key, so the form alone is complete.
    QTest::newRow("boleto") << "forma_lancamento = 'B'"
                            << "0";
    // The key type decides how the key is checked: '01' is a telephone, '02' an e-mail and '03' a
    // CPF or CNPJ.
    QTest::newRow("pix complete") << "forma_lancamento = 'P', tipo_chave = '02', chave_pix = 'a@b.com'"
                                  << "0";
    QTest::newRow("pix without key") << "forma_lancamento = 'P', tipo_chave = '02'"
                                     << "1";
    // keys a payment would be refused for
    QTest::newRow("pix e-mail without @") << "forma_lancamento = 'P', tipo_chave = '02', chave_pix = '56321987000109'"
                                          << "1";
    // After +55 come ten digits here and eleven in the accepted row below, so the key is one digit
    // short.
    QTest::newRow("pix telephone too short") << "forma_lancamento = 'P', tipo_chave = '01', chave_pix = '+551999887766'"
                                             << "1";
    QTest::newRow("pix telephone") << "forma_lancamento = 'P', tipo_chave = '01', chave_pix = '+5519998877665'"
                                   << "0";
    // The same number is refused above as an e-mail, so validity depends on the key together with
    // its type.
    QTest::newRow("pix cnpj") << "forma_lancamento = 'P', tipo_chave = '03', chave_pix = '56321987000109'"
                              << "0";
    // Only the two final check digits differ from the accepted row, 33 instead of 09, so checking
    // the length is not enough.
    QTest::newRow("pix cnpj wrong digits") << "forma_lancamento = 'P', tipo_chave = '03', chave_pix = '56321987000133'"
                                           << "1";
    QTest::newRow("pix cpf") << "forma_lancamento = 'P', tipo_chave = '03', chave_pix = '52998224725'"
                             << "0";
    // One changed final digit, 4 instead of 5, must be enough to refuse the key.
    QTest::newRow("pix cpf wrong digits") << "forma_lancamento = 'P', tipo_chave = '03', chave_pix = '52998224724'"
                                          << "1";
    // A CPF made of one repeated digit satisfies the check-digit arithmetic, so it needs a rule of
    // its own to be refused.
    QTest::newRow("pix cpf of one digit") << "forma_lancamento = 'P', tipo_chave = '03', chave_pix = '11111111111'"
                                          << "1";
    QTest::newRow("pix cpf/cnpj with an e-mail")
        << "forma_lancamento = 'P', tipo_chave = '03', chave_pix = 'financeiro@centralpapelaria.com.br'"
        << "1";
    // These are the digits of the accepted CPF with dots and a dash. The key has to be stored as
    // digits only; the check does not strip the punctuation.
    QTest::newRow("pix cpf with punctuation") << "forma_lancamento = 'P', tipo_chave = '03', chave_pix = '529.982.247-25'"
                                              << "1";
}

void TstDbPurchasingOrders::paymentDataPending()
{
    QFETCH(QString, data);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Bank 001 is inserted before the supplier update because the deposit rows refer to it.
    QVERIFY(db.exec("insert into korva_fin.banco (codigo_banco, nome) values ('001', 'BANCO');"
                    "update korva_mat.fornecedor set "
        + data + " where codigo_fornecedor = 100"));
    QCOMPARE(db.scalar("select korva_mat_pkg_fornecedor.verifica_pendencia_forma_pagto(100)"), expected);
    // An unknown supplier raises an error instead of returning "1", so callers can tell it from a
    // supplier with pending data.
    QCOMPARE(errorOf(db, "select korva_mat_pkg_fornecedor.verifica_pendencia_forma_pagto(999)"),
        QString("Fornecedor 999 não encontrado."));
}

// Runs the purchasing steps over a second connection as an ordinary buyer, then tries what a buyer
// may not do. Both halves matter: rights that are too narrow fail the first calls, rights that are
// too wide fail the later ones.
void TstDbPurchasingOrders::buyerRights()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Roles belong to the whole PostgreSQL server and not to one database, so the role may already
    // exist from another test or run. Creating it unconditionally would then fail.
    QVERIFY(db.exec("do $$ begin if not exists (select 1 from pg_roles where rolname = 'comprador_teste') then"
                    " create role comprador_teste login; end if; end $$;"
                    "grant korva_user to comprador_teste"));
    PGconn *c = db.connect("comprador_teste");
    QCOMPARE(PQstatus(c), CONNECTION_OK);
    // Changes the role in effect for the buyer's session, while the login stays comprador_teste.
    // The orders must carry the login's name, so the name has to come from the session user and
    // not from the role in effect.
    const QString setRole = "set role korva_user;";
    QCOMPARE(errorOf(c, setRole + twoWinners() + generate), QString());
    // the orders carry the connected buyer's name
    QCOMPARE(scalarOn(c, "select string_agg(distinct codigo_usuario, ',') from korva_mat.ordem_compra"),
        QString("COMPRADOR_TESTE"));
    // sending marks and installment moves are the buyer's; everything else goes through the routines
    QCOMPARE(errorOf(c,
                 "update korva_mat.ordem_compra set enviada = 1, data_envio = korva.sysdate() where "
                 "numero_ordem_compra = 1"),
        QString());
    // Updating the sending columns of this same table has just succeeded, so the right is granted
    // per column; granting update on the whole table would let a buyer approve orders directly.
    // The text is PostgreSQL's own, so the comparison relies on English server messages.
    QCOMPARE(errorOf(c, "update korva_mat.ordem_compra set aprovado = 'S'"),
        QString("permission denied for table ordem_compra"));
    QCOMPARE(errorOf(c, "delete from korva_mat.item_compra"), QString("permission denied for table item_compra"));
    // Approval is kept from buyers at the procedure itself, not only on the table, because the
    // procedure would otherwise be a way around the denied update.
    QCOMPARE(errorOf(c, "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(2026, 1, 'S')"),
        QString("permission denied for procedure aprovar_ordem_compra"));
    QCOMPARE(errorOf(c, "create table korva_mat.x (a int)"), QString("permission denied for schema korva_mat"));
    PQfinish(c);
}

// The statements the windows run themselves, as a buyer: a new process and its
// quotation, a supplier with its payment forms, typed values, a note on the item log, a
// removal with renumbering, and finally deleting the whole process.
void TstDbPurchasingOrders::buyerWritesWhatTheWindowsWrite()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec("do $$ begin if not exists (select 1 from pg_roles where rolname = 'comprador_teste') then"
                    " create role comprador_teste login; end if; end $$;"
                    "grant korva_user to comprador_teste"));
    PGconn *c = db.connect("comprador_teste");
    QCOMPARE(PQstatus(c), CONNECTION_OK);
    // The process number is the sequence value plus 100 and is then used as 101, which holds
    // because the sequence starts at 1 in a new database. The user column is given the role's
    // numeric id, while the final check expects the role's name there.
    QCOMPARE(errorOf(c,
                 "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, situacao, "
                 "codigo_usuario,"
                 " codigo_empresa) select 2026, nextval('korva_mat.sq_numero_processo_compra') + 100, "
                 "date_trunc('day', korva.sysdate()), 'D',"
                 " oid::text, 1 from pg_roles where rolname = 'comprador_teste';"
                 "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                 " select nextval('korva_mat.sq_cotacao_compra') + 100, 2026, 101;"),
        QString());
    const QString cot =
        scalarOn(c, "select id_cotacao_compra from korva_mat.cotacao_compra where numero_processo = 101");
    // The id is pasted into the SQL below, so an empty result has to stop the test here and not
    // surface as a confusing syntax error.
    QVERIFY(!cot.isEmpty());
    // Runs on the test's own connection and not the buyer's: linking the requests to the new
    // process is preparation, not one of the rights being tested.
    QVERIFY(db.exec("update korva_mat.solicitacao_compra set numero_processo = 101"));
    // One id fills every %1. Suppliers 100 and 101 enter at positions 1 and 2, and one payment
    // form is added for each. Supplier 100 is then deleted, which leaves a gap at position 1 for
    // reorganiza_ordem to close. The typed total matches the price: 100 x 2 = 200.
    QCOMPARE(
        errorOf(c,
            QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, "
                           "id_cotacao_compra, codigo_fornecedor, ordem)"
                           " values (nextval('korva_mat.sq_cotacao_compra_fornecedor') + 900, %1, 100, 1),"
                           "        (nextval('korva_mat.sq_cotacao_compra_fornecedor') + 900, %1, 101, 2);"
                           "insert into korva_mat.cotacao_compra_forma_pagar (id_cotacao_compra_forma_pagar, "
                           "id_cotacao_compra_fornecedor, codigo_forma_pagamento)"
                           " select nextval('korva_mat.sq_cotacao_compra_forma_pagar'), id_cotacao_compra_fornecedor, 1"
                           "   from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = %1;"
                           "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(%1, 'M', 10);"
                           "update korva_mat.cotacao_compra_material set valor_unitario = 2, valor_total = 200 where "
                           "codigo_material = 10;"
                           "update korva_mat.cotacao_compra_material_log set observacao = 'preco negociado';"
                           "delete from korva_mat.cotacao_compra_fornecedor where codigo_fornecedor = 100 and "
                           "id_cotacao_compra = %1;"
                           "call korva_mat_pkg_cotacao_compra_fornecedor.reorganiza_ordem(%1);")
                .arg(cot)),
        QString());
    // Supplier 101 was inserted at position 2 and is now expected at 1, which proves the
    // renumbering. The same row shows the buyer's name on the process and the note kept on the
    // log.
    QCOMPARE(scalarOn(c,
                 "select p.codigo_usuario || ' ' || f.codigo_fornecedor || ' ' || f.ordem || ' ' || l.observacao"
                 " from korva_mat.processo_compra p, korva_mat.cotacao_compra_fornecedor f,"
                 " korva_mat.cotacao_compra_material_log l where p.numero_processo = 101"),
        QString("COMPRADOR_TESTE 101 1 preco negociado"));
    // the list's delete of a process: history, suppliers, quotation, process
    QCOMPARE(errorOf(c,
                 QStringLiteral("delete from korva_mat.hist_alt_cotacao_compra where id_cotacao_compra = %1;"
                                "delete from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = %1;"
                                "delete from korva_mat.cotacao_compra where id_cotacao_compra = %1;"
                                "delete from korva_mat.processo_compra where numero_processo = 101;")
                     .arg(cot)),
        QString());
    PQfinish(c);
    // No statement above deletes from cotacao_compra_material directly, so the zero shows that the
    // material lines go away with the supplier and quotation rows they belong to.
    QCOMPARE(db.scalar("select count(*) from korva_mat.cotacao_compra_material"), QString("0"));
}

// The guiless main creates only a QCoreApplication, so the tests run without a display. The moc
// include below it is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TstDbPurchasingOrders)
#include "tst_db_purchasing_orders.moc"
