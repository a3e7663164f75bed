// Amounts on a real server: every amount column refuses NaN and the infinities; the winner,
// release and approval routines never let a non-finite amount through even where a column
// lacks its check; and installments, over thousands of random totals and payment
// conditions generated into orders, add up to the total to the cent, are never negative
// or zero, and number as many as the forms with a share (as many as the cents when the
// total has fewer).

#include "tst_db_purchasing_fixture.h"

#include <QtTest>

#include <random>

using namespace purchasing;

namespace {

// Carries no closing semicolon: it is either the last statement sent or is followed by text that
// starts with one. The process number is fixed at 2026/1, so it serves the fixture's process and
// not those of the random rounds.
const char *generate = "call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, 1)";

// Process 2026/1: supplier 100 (condition 1) wins material 10 at 100 x 2 and material 12
// at 7 x 1; supplier 101 quotes 10 at 3.
QString oneWinner()
{
    // The quotes must be in place and closed before the winner is worked out. The text ends with a
    // semicolon, so generate can be appended directly. Supplier 100 gets both materials, 100 x 2 +
    // 7 x 1 = 207.00, the order total that later tests expect.
    return addSupplier(100, 1, 10, 1, 1) + addSupplier(101, 2, 5, 1, 2) + quote(1, 10, "2") + quote(2, 10, "3")
        + quote(1, 12, "1") + closeAll() + "call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N');";
}

// "1234" cents -> "12.34"
QString money(qint64 cents)
{
    // Takes non-negative values only, since a negative one would put a sign into the decimals as
    // well. The padding keeps small amounts right: 5 gives "0.05", where plain digits would read
    // "0.5". It also formats percentages held in hundredths, so 10000 becomes "100.00".
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// "12.34" -> 1234 (two decimals, as the server rounds installments)
qint64 cents(const QString &text)
{
    // Works on the text with integers only, so large sums compare to the exact cent with no
    // floating-point rounding.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // A sum that came back as the literal 0 of a coalesce has no decimal point.
    if (point < 0)
        return text.toLongLong() * 100;
    // Padding goes on the right because the digits are decimals: "0.5" means 50 cents, not 5.
    // Digits past the second are dropped.
    QString fraction = text.mid(point + 1).leftJustified(2, QLatin1Char('0'));
    const qint64 whole = text.left(point).toLongLong();
    const qint64 part = fraction.left(2).toLongLong();
    // The sign is read from the text because the whole part can lose it: "-0.05" has a whole part
    // of 0, and only the leading minus makes the result -5 instead of 5.
    return text.startsWith(QLatin1Char('-')) ? whole * 100 - part : whole * 100 + part;
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row. Every test opens its own TestDatabase,
// so constraints dropped in one do not carry over through a shared object.
class TstDbPurchasingAmounts : public QObject
{
    Q_OBJECT

private slots:
    void everyAmountColumnIsChecked();
    void nonFiniteRefused_data();
    void nonFiniteRefused();
    void nonFiniteRefusedThroughTheMatrixRoutine();
    void nonFiniteNeverWins();
    void nonFiniteNeverReleasedNorApproved_data();
    void nonFiniteNeverReleasedNorApproved();
    void approvalRefusedWhenInstallmentsDiffer();
    void installmentsOfRandomOrders();
};

// Every numeric and floating-point column of the materials and finance tables carries
// its check, the demo data included.
void TstDbPurchasingAmounts::everyAmountColumnIsChecked()
{
    // The columns are read from the PostgreSQL catalog and not from a list kept here, so a numeric
    // column added later without its check fails this test by name.
    TestDatabase db(TestDatabase::Demo);
    // The where clause is left open so that further conditions can be appended. Positive attnum
    // leaves out system columns, and attisdropped leaves out columns that were removed but still
    // have a catalog row.
    const QString columns = "select n.nspname || '.' || t.relname || '.' || a.attname"
                            "  from pg_class t join pg_namespace n on n.oid = t.relnamespace"
                            "  join pg_attribute a on a.attrelid = t.oid"
                            " where n.nspname in ('korva_mat', 'korva_fin') and t.relkind = 'r'"
                            "   and a.attnum > 0 and not a.attisdropped"
                            "   and a.atttypid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype)";
    // Only a check on this single column counts (conkey equals just its number), and convalidated
    // rejects one added as NOT VALID, which existing rows might break. The pattern wants the three
    // values in the order NaN, Infinity, -Infinity, so a check that lists them differently is not
    // recognised.
    const QString checked = " and exists (select 1 from pg_constraint k where k.conrelid = t.oid and k.contype = 'c'"
                            "   and k.conkey = array[a.attnum] and k.convalidated"
                            "   and pg_get_constraintdef(k.oid) like '%NaN%Infinity%-Infinity%')";
    // mid(4) cuts the leading " and" so that the same condition can be negated. Comparing with an
    // empty list makes a failure show the columns that lack the check.
    QCOMPARE(db.rows(columns + " and not" + checked.mid(4) + " order by 1"), QStringList());
    // The comparison above would also pass if the query found no columns at all, for instance
    // after a schema was renamed. Finding these known columns shows that it really looks at the
    // tables.
    const QStringList all = db.rows(columns + " order by 1");
    for (const char *c :
        {"korva_mat.cotacao_compra_material.valor_unitario", "korva_mat.pagamento_compra.valor_parcela",
            "korva_mat.condicao_pagamento_compra_item.percentual_pagamento", "korva_mat.solicitacao_compra.quantidade",
            "korva_mat.ordem_compra.frete", "korva_fin.indice_valor.valor", "korva_fin.titulo_pagar.valor"})
        QVERIFY2(all.contains(QString::fromLatin1(c)), c);
    // and the demo data are finite
    QCOMPARE(
        db.scalar("select count(*) from korva_mat.cotacao_compra_material where valor_total in ('NaN', 'Infinity')"),
        QString("0"));
}

// Crosses every listed column with the three non-finite values: 13 columns give 39 rows, each
// named after its table, column and value.
void TstDbPurchasingAmounts::nonFiniteRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("orders"); // the row belongs to a generated order
    QTest::addColumn<QString>("value");
    // The where text picks the rows to change. For the three order tables it is "true", meaning
    // every row, since the rows there come from the order the test generates.
    const struct
    {
        const char *table, *column, *where;
    } cells[] = {
        {"korva_mat.cotacao_compra_material", "valor_unitario", "id_cotacao_compra_fornecedor = 501"},
        {"korva_mat.cotacao_compra_material", "valor_total", "id_cotacao_compra_fornecedor = 501"},
        {"korva_mat.cotacao_compra_material", "quantidade_compra", "id_cotacao_compra_fornecedor = 501"},
        {"korva_mat.cotacao_compra_material", "percentual_icms", "id_cotacao_compra_fornecedor = 501"},
        {"korva_mat.cotacao_compra_fornecedor", "valor_frete", "id_cotacao_compra_fornecedor = 501"},
        {"korva_mat.cotacao_compra_fornecedor", "desconto", "id_cotacao_compra_fornecedor = 501"},
        {"korva_mat.cotacao_compra_fornecedor", "valor_total", "id_cotacao_compra_fornecedor = 501"},
        {"korva_mat.condicao_pagamento_compra_item", "percentual_pagamento", "id_condicao_pagamento_compra = 1"},
        {"korva_mat.solicitacao_compra", "quantidade", "numero_solicitacao = 1"},
        {"korva_fin.indice_valor", "valor", "codigo_indice = 2"},
        {"korva_mat.ordem_compra", "frete", "true"},
        {"korva_mat.item_compra", "valor_unitario", "true"},
        {"korva_mat.pagamento_compra", "valor_parcela", "true"},
    };
    // The "is not null" condition keeps the update on rows that hold an amount. The pattern for
    // the orders flag is anchored at the end, so pagamento_compra matches but
    // condicao_pagamento_compra_item, which merely contains that name, does not.
    for (const auto &c : cells)
        for (const char *v : {"NaN", "Infinity", "-Infinity"})
            QTest::addRow("%s.%s %s", c.table, c.column, v)
                << QString::fromLatin1(c.table) << QString::fromLatin1(c.column)
                << QStringLiteral("%1 and %2 is not null").arg(QString::fromLatin1(c.where), c.column)
                << QString::fromLatin1(c.table).contains(
                       QRegularExpression("(ordem_compra|item_compra|pagamento_compra)$"))
                << QString::fromLatin1(v);
}

// Tries one non-finite value on one column: it reads the value, expects the update to fail, reads
// it again, then shows that an ordinary update of the same rows succeeds.
void TstDbPurchasingAmounts::nonFiniteRefused()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, where);
    QFETCH(bool, orders);
    QFETCH(QString, value);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // quoted values can change only while the quotation has no winners
    QVERIFY(db.exec(orders ? oneWinner() + generate
                           : addSupplier(100, 1) + quote(1, 10, "2")
                + "update korva_mat.cotacao_compra_fornecedor set valor_total = 200"));
    // Joins all the selected rows into one text, so a change in any of them shows. Ordering by
    // ctid, the physical position, is enough because a refused update leaves the visible rows
    // where they were.
    const QString read =
        QStringLiteral("select string_agg(%1::text, ',' order by ctid) from %2 where %3").arg(column, table, where);
    // An update that matches no row raises no error and tests nothing, so the row is required
    // first.
    const QString before = db.scalar(read);
    QVERIFY2(!before.isEmpty(), "the fixture has a row to change");
    const QString error =
        errorOf(db, QStringLiteral("update %1 set %2 = '%3' where %4").arg(table, column, value, where));
    // refused by the column's finite check, or by an older check (a range) or the
    // column's precision where one applies first
    QVERIFY2(error.contains(QStringLiteral("\"finito_%1\"").arg(column))
            || error.contains(QLatin1String("violates check constraint"))
            || error.contains(QLatin1String("numeric field overflow")),
        qPrintable(error));
    // NaN passes every ">= 0" check (numeric holds it greater than any number): only the
    // finite check stops it there
    if (value == QLatin1String("NaN") && table.contains(QLatin1String("cotacao_compra_")))
        QVERIFY2(error.contains(QStringLiteral("\"finito_%1\"").arg(column)), qPrintable(error));
    // The refused statement must leave every selected value as it was.
    QCOMPARE(db.scalar(read), before);
    // a finite value still goes in
    QVERIFY(db.exec(QStringLiteral("update %1 set %2 = %2 + 0 where %3").arg(table, column, where)));
}

// The matrix row written in one request takes its values from JSON, where "NaN" is text
// that numeric would accept.
void TstDbPurchasingAmounts::nonFiniteRefusedThroughTheMatrixRoutine()
{
    // Repeats the refusal by way of the stored routine, whose values arrive inside a JSON text and
    // not in a plain update.
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + quote(1, 10, "2")));
    for (const char *v : {"NaN", "Infinity", "-Infinity"}) {
        // The same value fills both the unit price and the total, so either column's check may be
        // the one that answers.
        const QString error = errorOf(db,
            QStringLiteral("select * from korva_mat_pkg_cotacao_compra_material.gravar_itens_material(10, 'UN',"
                           " '[{\"id_cotacao_compra_fornecedor\": 501, \"quantidade\": 100, \"quantidade_compra\": 100,"
                           " \"valor_unitario\": \"%1\", \"valor_total\": \"%1\", \"tipo_imposto\": \"%%\"}]')")
                .arg(QString::fromLatin1(v)));
        // The prefix has no closing quote so that it matches the check of valor_unitario as well
        // as that of valor_total. Only -Infinity may be stopped by the non-negative check instead,
        // since NaN and Infinity both count as greater than zero.
        QVERIFY2(error.contains("\"finito_valor_") || (qstrcmp(v, "-Infinity") == 0 && error.contains("nao_negativos")),
            qPrintable(error));
    }
    // The quote from before the loop, 100 x 2 = 200, must survive all three refused calls.
    QCOMPARE(db.rows("select valor_unitario, valor_total from korva_mat.cotacao_compra_material"
                     " where id_cotacao_compra_fornecedor = 501 and codigo_material = 10"),
        QStringList({"2|200"}));
}

// Where a column lacks its check (a database restored without it), a NaN or infinite
// item total is never a winner: the lowest finite total wins, and a material quoted only
// with such a total has no winner.
void TstDbPurchasingAmounts::nonFiniteNeverWins()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Only the total's check is dropped, which lets the updates below store values that the winner
    // routine must then handle by itself.
    QVERIFY(db.exec("alter table korva_mat.cotacao_compra_material drop constraint finito_valor_total"));
    // Before the updates, row 503 is the cheapest for material 10 (100 x 1) and row 502 the
    // dearest (100 x 3). Spoiling 501 and 503 leaves 502 as the only finite total, so the expected
    // winner is the one that would have lost.
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + addSupplier(102, 3) + quote(1, 10, "2")
        + quote(2, 10, "3") + quote(3, 10, "1") + quote(1, 12, "1") + quote(2, 12, "1")));
    // The totals are spoiled before the quotation is closed and the winner chosen. Material 12 is
    // the harder case: PostgreSQL sorts NaN above every number, but when all totals are NaN the
    // lowest one is still NaN, so sorting alone would give a winner.
    QVERIFY(db.exec("update korva_mat.cotacao_compra_material set valor_total = 'NaN'"
                    " where id_cotacao_compra_fornecedor = 501 and codigo_material = 10;"
                    "update korva_mat.cotacao_compra_material set valor_total = 'Infinity'"
                    " where id_cotacao_compra_fornecedor = 503 and codigo_material = 10;"
                    "update korva_mat.cotacao_compra_material set valor_total = 'NaN'"
                    " where codigo_material = 12;"
        + closeAll() + "call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')"));
    // The single line checks both rules: supplier 101 wins material 10, and the absence of
    // material 12 means that it has no winner.
    QCOMPARE(db.rows("select m.codigo_material || ':' || f.codigo_fornecedor from korva_mat.cotacao_compra_material m"
                     " join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)"
                     " where m.vencedor = 1 order by 1"),
        QStringList({"10:101"}));
}

// Where the order's columns lack their checks, an order whose total or installment is
// NaN or infinite is neither released nor approved, even when the installments "equal"
// the total (NaN = NaN holds for numeric).
void TstDbPurchasingAmounts::nonFiniteNeverReleasedNorApproved_data()
{
    // Each row holds the statement that spoils the order, whether the order is released
    // beforehand, and the expected message, where %1 stands for the order's year and number.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("releaseFirst");
    QTest::addColumn<QString>("message");
    // Spoils the freight, which enters the total, and every installment. Both sides are then NaN
    // and compare as equal, so a routine that only compared the sums would let the order through.
    const QString nanTotal = "update korva_mat.ordem_compra set frete = 'NaN';"
                             "update korva_mat.pagamento_compra set valor_parcela = 'NaN'";
    QTest::newRow("NaN total and installment, release") << nanTotal << false
                                                        << "A ordem de compra %1 não pode ser liberada: o total da "
                                                           "compra (NaN) ou de uma parcela não é um valor válido.";
    QTest::newRow("NaN total and installment, approval") << nanTotal << true
                                                         << "A ordem de compra %1 não pode ser aprovada: o total da "
                                                            "compra (NaN) ou de uma parcela não é um valor válido.";
    // Only the freight is spoiled here, so the installments stay finite and the total alone must
    // cause the refusal.
    QTest::newRow("infinite freight, release")
        << "update korva_mat.ordem_compra set frete = 'Infinity'" << false
        << "A ordem de compra %1 não pode ser liberada: o total da compra (Infinity) ou de uma parcela não é um valor "
           "válido.";
    // The reverse case: the message prints a valid total, 207.00, and the refusal comes from the
    // installments alone.
    QTest::newRow("NaN installment, finite total, release")
        << "update korva_mat.pagamento_compra set valor_parcela = 'NaN'" << false
        << "A ordem de compra %1 não pode ser liberada: o total da compra (207.00) ou de uma parcela não é um valor "
           "válido.";
}

// The same steps serve both routines: releaseFirst selects whether approval or release is the one
// that must refuse.
void TstDbPurchasingAmounts::nonFiniteNeverReleasedNorApproved()
{
    QFETCH(QString, change);
    QFETCH(bool, releaseFirst);
    QFETCH(QString, message);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // With these two checks in place the change below would be refused by the table, and the
    // routines would not be put to the test.
    QVERIFY(db.exec("alter table korva_mat.ordem_compra drop constraint finito_frete;"
                    "alter table korva_mat.pagamento_compra drop constraint finito_valor_parcela"));
    QVERIFY(db.exec(oneWinner() + generate));
    // Release is called with the process number, but approval takes the order's own year and
    // number, so these are read back from the one generated order.
    const QString order =
        db.scalar("select ano_ordem_compra || '/' || numero_ordem_compra from korva_mat.ordem_compra");
    // Confirms the finite starting total, 200 + 7, so that a later refusal can only come from the
    // change.
    QCOMPARE(db.scalar("select korva_mat_pkg_cotacao_compra.total_ordem_compra(ano_ordem_compra, numero_ordem_compra)"
                       " from korva_mat.ordem_compra"),
        QString("207.00"));
    // For the approval rows the release must run before the change, while the amounts are still
    // finite; afterwards it would be refused and approval would not be reached.
    if (releaseFirst)
        QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1)"));
    QVERIFY(db.exec(change));
    if (releaseFirst) {
        // The order is kept as "year/number", the form used in the messages, and turned into
        // "year, number" for the call. The copy is needed because QString::replace changes the
        // string it is called on.
        QCOMPARE(errorOf(db,
                     "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(" + QString(order).replace('/', ", ")
                         + ", 'S')"),
            message.arg(order));
        // The coalesce turns a null into "-", so this states that no decision was recorded.
        QCOMPARE(db.scalar("select coalesce(aprovado, '-') from korva_mat.ordem_compra"), QString("-"));
        // rejecting it stays possible
        QVERIFY(db.exec(
            "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(" + QString(order).replace('/', ", ") + ", 'N')"));
    } else {
        QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1)"), message.arg(order));
        // The refused release must leave the order marked as not released.
        QCOMPARE(db.scalar("select liberada from korva_mat.ordem_compra"), QString("0"));
    }
}

// Covers finite amounts that do not match: one cent less in the installments is enough for a
// refusal, and putting it back is enough for approval.
void TstDbPurchasingAmounts::approvalRefusedWhenInstallmentsDiffer()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(oneWinner() + generate + ";call korva_mat_pkg_cotacao_compra.liberar_ordem_compra(2026, 1)"));
    const QString order =
        db.scalar("select ano_ordem_compra || ', ' || numero_ordem_compra from korva_mat.ordem_compra");
    // Takes the cent from a single form, so the installments add up to 207.00 - 0.01 = 206.99, the
    // figure expected in the message.
    QVERIFY(db.exec("update korva_mat.pagamento_compra set valor_parcela = valor_parcela - 0.01"
                    " where codigo_forma_pagamento = 1"));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra(" + order + ", 'S')"),
        QStringLiteral("A ordem de compra %1 não pode ser aprovada: o total das parcelas (206.99) difere do total da "
                       "compra (207.00).")
            .arg(QString(order).replace(", ", "/")));
    // Restoring the cent and approving in one request shows that the difference was the only
    // obstacle, and that the earlier refusal did not block the order for good.
    QVERIFY(db.exec("update korva_mat.pagamento_compra set valor_parcela = valor_parcela + 0.01"
                    " where codigo_forma_pagamento = 1;"
                    "call korva_mat_pkg_cotacao_compra.aprovar_ordem_compra("
        + order + ", 'S')"));
    QCOMPARE(db.scalar("select aprovado from korva_mat.ordem_compra"), QString("S"));
}

// Rounds of 40 suppliers, each winning its own material with a random total (item price
// plus, sometimes, freight) under its own random payment condition of 1 to 7 forms;
// every order generated is checked. Seeded, so a failure repeats; the seed and the order's
// data are in the failure message.
void TstDbPurchasingAmounts::installmentsOfRandomOrders()
{
    constexpr int Rounds = 50;
    // The generate_series(0, 39) calls below repeat this number by hand and must change with it.
    // It must also stay at 100 or less, because the ids leave two digits per round for the
    // supplier.
    constexpr int Suppliers = 40;
    constexpr unsigned Seed = 20260417;
    std::mt19937_64 random(Seed);
    // Both bounds are included. Every draw comes from the same generator, so adding or moving one
    // call changes all the data after it. The C++ standard fixes the engine's output but not the
    // distribution's, so the same seed can give other data with another standard library.
    auto between = [&](qint64 lo, qint64 hi) {
        return std::uniform_int_distribution<qint64>(lo, hi)(random);
    };

    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Adds payment forms 5 to 7, so that conditions can use forms 1 to 7, and gives each supplier
    // its own material, both numbered 200 + k.
    QVERIFY(db.exec(
        "insert into korva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias)"
        " values (5, '120 DIAS', 120), (6, '150 DIAS', 150), (7, '180 DIAS', 180);"
        "insert into korva_ven.entidade (id_entidade, nome) select 200 + k, 'FORN ' || k from generate_series(0, 39) k;"
        "insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)"
        " select 200 + k, 200 + k, 'FORN ' || k from generate_series(0, 39) k;"
        "insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)"
        " select 200 + k, 'MATERIAL ' || k, 1, 1, 'UN' from generate_series(0, 39) k;"));

    struct Expected
    {
        // Held in cents, so that comparisons are exact.
        qint64 total = 0;
        int count = 0;
        QString description;
    };
    int checked = 0;
    int fewerCentsThanForms = 0;
    int fallback = 0; // totals where a form's rounded share would be nothing
    for (int round = 0; round < Rounds; ++round) {
        // Each round has its own process and quotation, so the orders of earlier rounds stay in
        // the database without mixing with the new ones.
        const int process = 100 + round;
        const int quotation = 1000 + round;
        QString sql = QStringLiteral(
            "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa)"
            " values (2026, %1, '2026-12-01', 1);"
            "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
            " values (%2, 2026, %1);")
                          .arg(process)
                          .arg(quotation);
        // The orders are read back by condition, and since each supplier has a condition of its
        // own, that id is enough to find what was expected.
        QHash<QString, Expected> expected; // by payment condition
        for (int k = 0; k < Suppliers; ++k) {
            // Ids stay distinct across rounds because k is below 100: round 3, supplier 7 gives
            // condition 10307 and row 100307.
            const int condition = 10000 + round * 100 + k;
            const int row = 100000 + round * 100 + k;
            // the total in cents: mostly small ones, where the split is hard
            qint64 total = 0;
            // Three draws in ten fall in each of the first three ranges and one in ten in the
            // last, which reaches 100000000000 cents, or 1000000000.00.
            switch (between(0, 9)) {
            case 0:
            case 1:
            case 2:
                total = between(1, 20);
                break;
            case 3:
            case 4:
            case 5:
                total = between(21, 1000);
                break;
            case 6:
            case 7:
            case 8:
                total = between(1001, 10000000);
                break;
            default:
                total = between(10000001, 100000000000LL);
                break;
            }
            // About one order in five draws a freight, at most total - 1 so that the price is at
            // least one cent. A total of one cent therefore always has zero freight.
            const qint64 freight = between(0, 4) == 0 ? between(0, total - 1) : 0; // the item has a price
            const qint64 price = total - freight;

            const int forms = int(between(1, 7));
            QList<qint64> percent; // hundredths of a percent, per form 1..forms
            switch (between(0, 3)) {
            case 0: { // adding up to 100 %, some forms possibly at 0 %
                // Cuts the range 0 to 10000 at random points and takes the gaps as percentages.
                // With three forms and cuts at 7000 and 2500, the sorted list 0, 2500, 7000, 10000
                // gives 25.00, 45.00 and 30.00. Equal cuts give a form 0 %, and without the sort a
                // gap could be negative.
                QList<qint64> cuts {0, 10000};
                for (int i = 1; i < forms; ++i)
                    cuts << between(0, 10000);
                std::sort(cuts.begin(), cuts.end());
                for (int i = 0; i < forms; ++i)
                    percent << cuts[i + 1] - cuts[i];
                break;
            }
            case 1: // no percentages: equal shares
                for (int i = 0; i < forms; ++i)
                    percent << 0;
                break;
            // These can add up to far less or far more than 100 %, yet the installments must still
            // add up to the order total.
            case 2: // any percentages
                for (int i = 0; i < forms; ++i)
                    percent << between(1, 9999);
                break;
            // With a single form the tiny share is the only one, so a form at 1 % or less must
            // carry the whole total.
            default: // one tiny share among large ones
                for (int i = 0; i < forms; ++i)
                    percent << (i == forms - 1 ? between(1, 100) : between(1000, 3000));
                break;
            }
            int withShare = 0;
            for (qint64 p : percent)
                withShare += p > 0 ? 1 : 0;
            // When no form has a percentage, all of them share equally and each one counts.
            if (withShare == 0)
                withShare = forms;
            Expected e;
            e.total = total;
            // No installment may be below one cent, so the total in cents limits their number: 3
            // cents over 5 forms with a share give 3 installments.
            e.count = int(qMin<qint64>(withShare, total));
            QStringList pcs;
            for (qint64 p : percent)
                pcs << money(p);
            e.description = QStringLiteral("seed %1 round %2 supplier %3: total %4 (freight %5), percentages %6")
                                .arg(Seed)
                                .arg(round)
                                .arg(k)
                                .arg(money(total), money(freight), pcs.join(QLatin1Char(' ')));
            if (total < withShare)
                ++fewerCentsThanForms;
            // Counts forms, not orders, so one order can add several. For example, 20 cents at
            // 3.00 % is 20 * 300 / 10000, which is 0 in integer division. The largest product,
            // 10^11 * 10^4, fits in 64 bits.
            for (int i = 0; i < forms; ++i)
                if (percent[i] > 0 && total * percent[i] / 10000 < 1)
                    ++fallback;
            expected.insert(QString::number(condition), e);

            sql += QStringLiteral("insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra,"
                                  " descricao) values (%1, 'C%1');")
                       .arg(condition);
            // The item id is the condition id with one more digit for the form, which has room
            // because i stays below 7.
            for (int i = 0; i < forms; ++i)
                sql += QStringLiteral(
                    "insert into korva_mat.condicao_pagamento_compra_item (id_condicao_pagamento_compra_i,"
                    " id_condicao_pagamento_compra, codigo_forma_pagamento, percentual_pagamento)"
                    " values (%1, %2, %3, %4);")
                           .arg(qint64(condition) * 10 + i)
                           .arg(condition)
                           .arg(i + 1)
                           .arg(money(percent[i]));
            // With a quantity of 1 the unit price equals the item total, so %7 fills both. The
            // supplier's material has no other quote, so each supplier should win and receive one
            // order. The last arg call fills %6 and %7 together.
            sql += QStringLiteral(
                "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
                " codigo_fornecedor, ordem, prazo_entrega, codigo_moeda, id_condicao_pagamento_compra, valor_frete,"
                " encerrada) values (%1, %2, %3, %4, 10, 1, %5, %6, 1);"
                "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
                " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
                " values (%1, %3, 'UN', 1, 1, %7, %7);")
                       .arg(row)
                       .arg(quotation)
                       .arg(200 + k)
                       .arg(k + 1)
                       .arg(condition)
                       .arg(money(freight), money(price));
        }
        sql += QStringLiteral("call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, '2026-12-01', 'N');"
                              "call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, %2);")
                   .arg(quotation)
                   .arg(process);
        // The whole round goes in one request: conditions, quotes, choice of winners and
        // generation of the orders.
        QVERIFY(db.exec(sql));

        // The left join keeps an order that has no installments: it comes back with a count and
        // sum of 0 and fails the checks below with its description, where an inner join would drop
        // it.
        const QStringList orders = db.rows(QStringLiteral(
            "select o.id_condicao_pagamento_compra,"
            "       korva_mat_pkg_cotacao_compra.total_ordem_compra(o.ano_ordem_compra, o.numero_ordem_compra),"
            "       count(p.valor_parcela), coalesce(sum(p.valor_parcela), 0), coalesce(min(p.valor_parcela), 0),"
            "       coalesce(string_agg(p.valor_parcela::text, ' ' order by p.data_vencimento,"
            "                           p.codigo_forma_pagamento), '')"
            "  from korva_mat.ordem_compra o"
            "  left join korva_mat.pagamento_compra p using (ano_ordem_compra, numero_ordem_compra)"
            " where o.ano_processo = 2026 and o.numero_processo = %1"
            " group by o.ano_ordem_compra, o.numero_ordem_compra, o.id_condicao_pagamento_compra")
                                               .arg(process));
        // One order per supplier; a missing one would otherwise go unnoticed, since the loop looks
        // only at the rows returned.
        QCOMPARE(orders.size(), Suppliers);
        for (const QString &line : orders) {
            // The fields follow the select: condition, order total, number of installments, their
            // sum, the smallest one, and the list of them, which is separated by spaces so that it
            // does not break this split.
            const QStringList c = line.split(QLatin1Char('|'));
            QVERIFY(expected.contains(c[0]));
            const Expected &e = expected[c[0]];
            const QString why = e.description + QStringLiteral(" -> installments %1").arg(c[5]);
            // The order total is compared with the generated one first, so a wrong total is not
            // mistaken for a wrong split.
            QVERIFY2(cents(c[1]) == e.total, qPrintable(QStringLiteral("order total %1; ").arg(c[1]) + why));
            QVERIFY2(cents(c[3]) == e.total, qPrintable(QStringLiteral("installments add up to %1; ").arg(c[3]) + why));
            // Checking the smallest installment is enough to rule out a zero or negative one
            // anywhere in the order.
            QVERIFY2(cents(c[4]) > 0, qPrintable(QStringLiteral("smallest installment %1; ").arg(c[4]) + why));
            QVERIFY2(c[2].toInt() == e.count,
                qPrintable(QStringLiteral("%1 installments, %2 expected; ").arg(c[2]).arg(e.count) + why));
            ++checked;
        }
    }
    // Every one of the 50 x 40 = 2000 orders must have gone through the checks.
    QCOMPARE(checked, Rounds * Suppliers);
    // the generator reached the hard cases
    QVERIFY2(fewerCentsThanForms > 50, qPrintable(QString::number(fewerCentsThanForms)));
    // These lower limits keep the test from passing on easy data alone: if the ranges or the seed
    // change and small shares become rare, it fails here.
    QVERIFY2(fallback > 200, qPrintable(QString::number(fallback)));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstDbPurchasingAmounts)
#include "tst_db_purchasing_amounts.moc"
