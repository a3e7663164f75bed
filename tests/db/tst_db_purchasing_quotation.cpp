// Quotation routines on a real server: material rows of a quotation, the quotation
// unit, supplier positions, winners (computed, changed, several) and the change logs.

#include "tst_db_purchasing_fixture.h"

#include <QtTest>

using namespace purchasing;

// Runs the quotation procedures of the korva_mat schema on a PostgreSQL server and compares the
// rows, values and error texts that result with literal expectations. Every test body opens a
// TestDatabase of its own and loads baseData() before it adds requests, suppliers and prices, so
// no test builds on the rows of another. A participant's id is 500 plus its position: supplier 100
// at position 1 becomes 501. Suppliers have to be closed before apurar_vencedor is called, since
// an open one cannot win. A failing QVERIFY or QCOMPARE leaves the function at once, so later
// steps do not run on a half-built state.
class TstDbPurchasingQuotation : public QObject
{
    Q_OBJECT

private slots:
    void supplierRowsGetConvertedQuantities();
    void materialRowsOnePerSupplierWithoutDuplicates();
    void furtherRequestUpdatesOpenSuppliersOnly();
    void contractPriceOnNewRows();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs the body once for
    // each row added there; renaming only one of the two breaks the pair.
    void contractPriceInTheQuotationUnit_data();
    void contractPriceInTheQuotationUnit();
    void generationRefusesBadInput_data();
    void generationRefusesBadInput();
    void quotationUnit_data();
    void quotationUnit();
    void renumberingAfterRemoval();
    void removalOfWinnerRefused();
    void winner_data();
    void winner();
    void winnerRefusedOnceOrdersExist();
    void cancelClearsWinners();
    void severalWinnersFromInList();
    void inListIsPrivateToEachConnection();
    void changeSingleWinner();
    void changeWinnerRefusesBadInput_data();
    void changeWinnerRefusesBadInput();
    void itemChangesAreLogged();
    void closedSupplierExtensionsAreLogged();
    void supplierTotalAtTheCent_data();
    void supplierTotalAtTheCent();
    void creatingUserIsTheUserName();
    void participantsWithTheirSalesperson();
};

// Checks the quantities that addSupplier() leaves in the material rows; the test makes no
// generation call of its own. The extra request therefore has to go in before the supplier.
void TstDbPurchasingQuotation::supplierRowsGetConvertedQuantities()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // a further request of material 10 in boxes of 10: 100 UN + 3 CX = 130 UN
    QVERIFY(db.exec(addRequest(3, 10, "CX", 3)));
    QVERIFY(db.exec(addSupplier(100, 1)));
    // Both quantity columns have to hold the sum in the unit of the row, UN, and not in the unit
    // of the last request. Material 12 has no second request and shows that the conversion stays
    // with material 10.
    QCOMPARE(db.rows("select codigo_material, codigo_unidade_medida, quantidade, quantidade_compra"
                     " from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = 501"
                     " order by codigo_material"),
        QStringList({"10|UN|130|130", "12|UN|7|7"}));
}

// Generation has to fill gaps only: a row that exists for a participant and material is left as
// the single one, whichever way the generation is started.
void TstDbPurchasingQuotation::materialRowsOnePerSupplierWithoutDuplicates()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2)));
    // material 11 comes in with a new request; generating twice changes nothing
    QVERIFY(db.exec(addRequest(3, 11, "UN", 4)));
    // With 'M' the third argument is a material code and the rows are made for the participants of
    // the quotation; with 'F' it is a participant id and the rows are made for that participant's
    // materials.
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'M', 11)"));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'M', 11)"));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'F', 501)"));
    // Two participants times three materials give six rows. The query neither groups nor filters,
    // so a duplicate would show up as a seventh.
    QCOMPARE(db.rows("select id_cotacao_compra_fornecedor, codigo_material, quantidade"
                     " from korva_mat.cotacao_compra_material order by 1, 2"),
        QStringList({"501|10|100", "501|11|4", "501|12|7", "502|10|100", "502|11|4", "502|12|7"}));
}

// Generating a material again also refreshes quantities, but a closed participant has finished its
// offer and must keep the quantity it was quoted on.
void TstDbPurchasingQuotation::furtherRequestUpdatesOpenSuppliersOnly()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + quote(1, 10, "2")));
    // Closed directly, and before the new request, so that the generation call meets one open and
    // one closed participant.
    QVERIFY(db.exec(
        "update korva_mat.cotacao_compra_fornecedor set encerrada = 1 where id_cotacao_compra_fornecedor = 502"));
    QVERIFY(db.exec(addRequest(3, 10, "UN", 20)));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'M', 10)"));
    // the open supplier follows the new requested quantity (and its total), the closed one keeps its row
    QCOMPARE(db.rows("select id_cotacao_compra_fornecedor, quantidade, quantidade_compra, valor_total"
                     " from korva_mat.cotacao_compra_material where codigo_material = 10 order by 1"),
        QStringList({"501|120|120|240", "502|100|100|0"}));
}

// A row created for a supplier with a valid contract starts with the contract's price, term and
// item id. The contracts are inserted before the suppliers because the prices are taken over when
// the rows are made.
void TstDbPurchasingQuotation::contractPriceOnNewRows()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // The valid contract ends 30 days after korva.sysdate(), so it does not run out as the
    // calendar moves on; the expired one has a fixed end in the past.
    QVERIFY(
        db.exec("insert into korva_mat.contrato_fornecedor (id_contrato_fornecedor, codigo_empresa, codigo_fornecedor,"
                " data_inicio, data_validade) values (1, 1, 101, '2026-01-01', korva.sysdate() + interval '30 days');"
                "insert into korva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item, id_contrato_fornecedor,"
                " codigo_material, valor_unitario, valor_imposto, prazo_entrega) values (9, 1, 10, 1.5, 0, 4);"
                // an expired contract of another supplier is ignored
                "insert into korva_mat.contrato_fornecedor (id_contrato_fornecedor, codigo_empresa, codigo_fornecedor,"
                " data_inicio, data_validade) values (2, 1, 100, '2020-01-01', '2020-12-31');"
                "insert into korva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item, id_contrato_fornecedor,"
                " codigo_material, valor_unitario) values (10, 2, 10, 1)"));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2)));
    // Supplier 101 gets 1.5 x 100 units = 150, the term of 4 and item 9. Supplier 100 has only the
    // expired contract and stays at zero; coalesce turns its missing contract item into 0.
    QCOMPARE(db.rows("select id_cotacao_compra_fornecedor, valor_unitario, valor_total, prazo_entrega,"
                     " coalesce(id_contrato_fornecedor_item, 0) from korva_mat.cotacao_compra_material"
                     " where codigo_material = 10 order by 1"),
        QStringList({"501|0|0|0|0", "502|1.5|150|4|9"}));
}

void TstDbPurchasingQuotation::contractPriceInTheQuotationUnit_data()
{
    // material 13 counted in KG, bought also by the sack of 50 KG and by the gram; the
    // contract prices it at 2.38 per KG with 10 % of tax
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("quantity");
    // The unit price is stored without tax and the total with it: 100 KG x 2.38 = 238, plus 10 % =
    // 261.8.
    QTest::addColumn<QStringList>("expected"); // unit|quantity|unit price|total|contract item
    QTest::addColumn<QString>("error");
    QTest::newRow("quoted in the contract's unit") << "KG" << 100 << QStringList {"KG|100|2.38|261.8|9"} << "";
    // The factor multiplies the price: 2.38 x 50 = 119 per sack, and 2 sacks make 238, or 261.8
    // with tax. The total equals that of the first row because 2 sacks are the same 100 KG.
    QTest::newRow("quoted in a larger unit") << "SC" << 2 << QStringList {"SC|2|119|261.8|9"} << "";
    // 2.38 x 0.001 = 0.00238 per gram, then 500 x 0.00238 = 1.19 and 1.309 with tax. Neither the
    // price nor the total may be cut to two decimals here, or small units would lose their value.
    QTest::newRow("quoted in a smaller unit") << "G" << 500 << QStringList {"G|500|0.00238|1.309|9"} << "";
    // UN is a known unit but has no conversion for material 13, so generation must fail and leave
    // no row, not fall back to the price per KG.
    QTest::newRow("unit without conversion")
        << "UN" << 4 << QStringList {} << "A unidade de medida UN não está cadastrada para o material 13.";
}

// One body serves the successful and the refused rows: errorOf() gives an empty string on success,
// which matches the empty error column, and the row query is compared in both cases.
void TstDbPurchasingQuotation::contractPriceInTheQuotationUnit()
{
    QFETCH(QString, unit);
    QFETCH(int, quantity);
    QFETCH(QStringList, expected);
    QFETCH(QString, error);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Factors say how many KG one unit holds: 50 for SC, 0.001 for G. UN gets no factor for this
    // material on purpose.
    QVERIFY(
        db.exec("insert into korva_mat.unidade_medida values ('KG', 'Quilograma'), ('SC', 'Saco'), ('G', 'Grama');"
                "insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo,"
                " codigo_unidade_medida) values (13, 'ACUCAR', 1, 1, 'KG');"
                "insert into korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao)"
                " values (13, 'SC', 50), (13, 'G', 0.001);"
                "insert into korva_mat.contrato_fornecedor (id_contrato_fornecedor, codigo_empresa, codigo_fornecedor,"
                " data_inicio, data_validade) values (1, 1, 101, '2026-01-01', korva.sysdate() + interval '30 days');"
                "insert into korva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item, id_contrato_fornecedor,"
                " codigo_material, valor_unitario, valor_imposto, prazo_entrega) values (9, 1, 13, 2.38, 10, 4);"));
    QVERIFY(db.exec(addRequest(3, 13, unit, quantity)));
    // The participant is inserted by hand instead of through addSupplier(), so that the generation
    // call below is the step whose result is judged. Id 501 stands for supplier 101 here, the one
    // that holds the contract.
    QVERIFY(db.exec("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
                    " codigo_fornecedor, ordem) values (501, 50, 101, 1)"));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'M', 13)"), error);
    QCOMPARE(db.rows("select codigo_unidade_medida, quantidade_compra, valor_unitario, valor_total,"
                     " id_contrato_fornecedor_item from korva_mat.cotacao_compra_material"
                     " where id_cotacao_compra_fornecedor = 501 and codigo_material = 13"),
        expected);
}

// Each row breaks one argument and leaves the others valid, so the message shows which check
// answered. The texts are compared in full, accents and punctuation included; rewording one in the
// database means changing it here too.
void TstDbPurchasingQuotation::generationRefusesBadInput_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown quotation")
        << "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(999, 'M', 10)"
        << "Cotação de compra 999 não encontrada.";
    QTest::newRow("bad type") << "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'X', 10)"
                              << "Tipo de geração da cotação inválido: \"X\". Os valores permitidos são \"M\" "
                                 "(material) e \"F\" (fornecedor).";
    QTest::newRow("supplier of no quotation")
        << "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'F', 777)"
        << "Participante 777 não pertence à cotação de compra 50.";
    // The material exists, but baseData() holds no request for it; other tests add one with
    // addRequest() before they generate it.
    QTest::newRow("material without request")
        << "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'M', 11)"
        << "O material 11 não possui solicitação no processo de compra 2026/1.";
}

// No supplier is added, so the refusals have to come from the arguments and the base data alone.
void TstDbPurchasingQuotation::generationRefusesBadInput()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QCOMPARE(errorOf(db, call), message);
}

// The three rows walk down the order of precedence: the unit already used in the quotation's rows,
// then the unit passed in, then the material's own.
void TstDbPurchasingQuotation::quotationUnit_data()
{
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    // CX is passed although the rows are in UN. The answer has to stay UN, otherwise one material
    // could be quoted in two units within the same quotation.
    QTest::newRow("unit of the quotation rows wins") << true << "CX"
                                                     << "UN";
    QTest::newRow("no rows: the unit given") << false << "CX"
                                             << "CX";
    QTest::newRow("no rows, no unit: the material's") << false << ""
                                                      << "UN";
}

void TstDbPurchasingQuotation::quotationUnit()
{
    QFETCH(bool, quoted);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Adding a supplier is what gives the quotation a row for material 10; without it the function
    // has to fall back on its argument or the material.
    if (quoted)
        QVERIFY(db.exec(addSupplier(100, 1)));
    // An empty cell becomes an unquoted SQL null; any other value is wrapped in quotes as a text
    // literal.
    const QString arg = given.isEmpty() ? QStringLiteral("null") : "'" + given + "'";
    QCOMPARE(db.scalar("select korva_mat_pkg_cotacao_compra_material.retorna_unidade_cotacao(50, 10, " + arg + ")"),
        expected);
}

// Positions must run without gaps after a participant leaves the middle of the list.
void TstDbPurchasingQuotation::renumberingAfterRemoval()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + addSupplier(102, 3)));
    // The removal and the renumbering are two separate steps here. Supplier 102 moves from
    // position 3 to 2 and supplier 100 keeps position 1.
    QVERIFY(db.exec("delete from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = 502;"
                    "call korva_mat_pkg_cotacao_compra_fornecedor.reorganiza_ordem(50)"));
    QCOMPARE(db.rows("select codigo_fornecedor, ordem from korva_mat.cotacao_compra_fornecedor order by ordem"),
        QStringList({"100|1", "102|2"}));
    // the removed supplier's material rows went with it
    QCOMPARE(
        db.scalar("select count(*) from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = 502"),
        QString("0"));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra_fornecedor.reorganiza_ordem(999)"),
        QString("Cotação de compra 999 não encontrada."));
}

// A winning participant cannot be deleted while its win stands; the winner has to be cancelled
// first.
void TstDbPurchasingQuotation::removalOfWinnerRefused()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // With 100 units the totals are 200 and 300, so participant 501 wins. The refusal names it by
    // its supplier code, 100, not by its participant id.
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + quote(1, 10, "2") + quote(2, 10, "3") + closeAll()));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')"));
    QCOMPARE(errorOf(db, "delete from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = 501"),
        QString("Não é possível excluir o participante 100, pois ele é vencedor de materiais da cotação. "
                "Cancele a apuração do vencedor antes de excluí-lo."));
    // a supplier without winners may leave
    QVERIFY(db.exec("delete from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = 502"));
}

// Three suppliers quote material 10 (100 units). Columns: unit prices (0 = not
// quoted), delivery terms, currencies, closed flags, the conversion flag, BRC rules
// on/off with the suppliers homologated for material type 7, and the expected winner.
void TstDbPurchasingQuotation::winner_data()
{
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QList<int>>("terms");
    QTest::addColumn<QList<int>>("currencies");
    QTest::addColumn<QList<int>>("closed");
    QTest::addColumn<QString>("converter");
    QTest::addColumn<bool>("brc");
    QTest::addColumn<QList<int>>("homologated");
    QTest::addColumn<int>("winner");

    // t10 gives the three suppliers the same term, so that the term decides only in rows that set
    // their own.
    const QList<int> t10 {10, 10, 10}, real {1, 1, 1}, all {1, 1, 1}, none;
    // Totals of 300, 200 and 250.
    QTest::newRow("lowest total") << QStringList {"3", "2", "2.5"} << t10 << real << all << "N" << false << none << 101;
    // Suppliers 100 and 101 tie at 200, and 5 beats 10. Supplier 102 has the shortest term but
    // costs 300, which shows that the term counts only among equal totals.
    QTest::newRow("tie: shorter term") << QStringList {"2", "2", "3"} << QList<int> {10, 5, 1} << real << all << "N"
                                       << false << none << 101;
    // Suppliers 101 and 102 tie at 200 with the same term, so position 2 goes before position 3.
    QTest::newRow("tie and same term: lower position")
        << QStringList {"3", "2", "2"} << t10 << real << all << "N" << false << none << 101;
    // 100 x 2.00001 = 200.001, which counts as 200.00 and ties with supplier 101; the term of 1
    // then beats 5. Comparing unrounded totals would make 101 the winner.
    QTest::newRow("tie to the cent") << QStringList {"2.00001", "2", "3"} << QList<int> {1, 5, 1} << real << all << "N"
                                     << false << none << 100;
    // Zero means that no price was given. It must be left out before the lowest total is sought,
    // or it would win each time.
    QTest::newRow("zero quote never wins")
        << QStringList {"0", "4", "5"} << t10 << real << all << "N" << false << none << 101;
    // The 0 in the winner column stands for no winner at all.
    QTest::newRow("all zero: no winner") << QStringList {"0", "0", "0"} << t10 << real << all << "N" << false << none
                                         << 0;
    // Supplier 100 is the cheapest but still open, so the next best closed supplier wins.
    QTest::newRow("open supplier not eligible")
        << QStringList {"1", "2", "3"} << t10 << real << QList<int> {0, 1, 1} << "N" << false << none << 101;
    // This row and the next bracket the exchange rate of the test data. Here 60 in the foreign
    // currency must come to more than 260, there 50 must not: the rate has to lie above about 4.33
    // and no higher than 5.2, and a rate outside that range makes one of the two fail.
    QTest::newRow("two currencies: converted total decides")
        << QStringList {"0.6", "2.6", "3"} << t10 << QList<int> {2, 1, 1} << all << "S" << false << none << 101;
    QTest::newRow("two currencies: dollar cheaper after conversion")
        << QStringList {"0.5", "2.6", "3"} << t10 << QList<int> {2, 1, 1} << all << "S" << false << none << 100;
    // Supplier 102 is the dearest of the three but the only one homologated for the material's
    // type, so the filter has to come before the price.
    QTest::newRow("BRC: only homologated")
        << QStringList {"1", "2", "3"} << t10 << real << all << "N" << true << QList<int> {102} << 102;
    // Supplier 101 still has two homologations on file, but the one for type 7 has expired and the
    // current one is for type 8. Neither counts, so nobody wins.
    QTest::newRow("BRC: nobody homologated")
        << QStringList {"1", "2", "3"} << t10 << real << all << "N" << true << none << 0;
    // The same prices and missing homologations as above; with the rules off, the cheapest
    // supplier wins again.
    QTest::newRow("BRC rules off") << QStringList {"1", "2", "3"} << t10 << real << all << "N" << false << none << 100;
}

// Builds one quotation from the data row, computes the winner once and checks the material under
// test as well as the rest of the quotation.
void TstDbPurchasingQuotation::winner()
{
    QFETCH(QStringList, prices);
    QFETCH(QList<int>, terms);
    QFETCH(QList<int>, currencies);
    QFETCH(QList<int>, closed);
    QFETCH(QString, converter);
    QFETCH(bool, brc);
    QFETCH(QList<int>, homologated);
    QFETCH(int, winner);

    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // the BRC cases quote material 11 (type 7); the others material 10
    const int material = QByteArray(QTest::currentDataTag()).startsWith("BRC") ? 11 : 10;
    // The base data has no request for material 11, so it is added, and before the suppliers,
    // whose rows quote() then prices. The material follows from the tag's first three letters: a
    // new row meant for these rules has to start with "BRC".
    if (material == 11)
        QVERIFY(db.exec(addRequest(3, 11, "UN", 100)));
    QString sql;
    // Supplier 100 + i takes position i + 1. The closed flag is set for each one from the data
    // row; closeAll() would not allow a mix of open and closed. The arg() calls belong to the
    // literal alone, not to the whole concatenation.
    for (int i = 0; i < 3; ++i)
        sql += addSupplier(100 + i, i + 1, terms[i], currencies[i]) + quote(i + 1, material, prices[i])
            + QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = %1 where ordem = %2;")
                  .arg(closed[i])
                  .arg(i + 1);
    QVERIFY(db.exec(sql));
    // Written in both directions, so the result does not hang on the value the base data happens
    // to carry.
    QVERIFY(db.exec(
        QStringLiteral("update korva_mat.parametro_materiais set utiliza_normativa_brc = %1").arg(brc ? 1 : 0)));
    // supplier 101 holds an expired homologation and one for another type
    QVERIFY(db.exec(
        "insert into korva_mat.brc_homolog_fornecedor (id_homolog_fornecedor, codigo_fornecedor, data_inicial, "
        "data_final)"
        " values (90, 101, '2020-01-01', '2020-12-31'), (91, 101, '2026-01-01', korva.sysdate() + interval '1 day');"
        "insert into korva_mat.brc_homolog_fornec_material (id_homolog_fornecedor, id_tipo_material_brc)"
        " values (90, 7), (91, 8)"));
    // The supplier code doubles as the homologation id, which keeps clear of ids 90 and 91 used
    // above.
    for (int code : homologated)
        QVERIFY(db.exec(QStringLiteral("insert into korva_mat.brc_homolog_fornecedor (id_homolog_fornecedor, "
                                       "codigo_fornecedor, data_inicial, data_final)"
                                       " values (%1, %1, '2026-01-01', korva.sysdate() + interval '1 day');"
                                       "insert into korva_mat.brc_homolog_fornec_material (id_homolog_fornecedor, "
                                       "id_tipo_material_brc) values (%1, 7)")
                            .arg(code)));

    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', '" + converter + "')"));
    // The query does not limit its result, so a second winner for the material would make the list
    // longer and fail the comparison.
    const QStringList winners =
        db.rows(QStringLiteral("select f.codigo_fornecedor from korva_mat.cotacao_compra_material m"
                               " join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)"
                               " where m.vencedor = 1 and m.codigo_material = %1")
                    .arg(material));
    QCOMPARE(winners, winner ? QStringList {QString::number(winner)} : QStringList {});
    // every other material that somebody quoted keeps no stray winner
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material"
                                      " where vencedor = 1 and codigo_material <> %1")
                           .arg(material)),
        QString("0"));
}

// Purchase orders rest on the winners, so once a process has orders, the winners can be neither
// computed again nor cancelled.
void TstDbPurchasingQuotation::winnerRefusedOnceOrdersExist()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Both materials are priced, so each has a winner when the orders are generated.
    QVERIFY(db.exec(addSupplier(100, 1) + quote(1, 10, "2") + quote(1, 12, "1") + closeAll()));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N');"
                    "call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2026, 1)"));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')"),
        QString("Não é possível apurar o vencedor: o processo de compra 2026/1 já possui ordens de compra."));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(50)"),
        QString(
            "Não é possível cancelar a apuração do vencedor: o processo de compra 2026/1 já possui ordens de compra."));
    // An unknown quotation has to be reported as such and not with the message about orders.
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.apurar_vencedor(999, '2026-12-01', 'N')"),
        QString("Cotação de compra 999 não encontrada."));
}

// Cancelling works on the whole quotation and not on one participant.
void TstDbPurchasingQuotation::cancelClearsWinners()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Supplier 100 prices only material 10 and supplier 101 only material 12, so the two winners
    // belong to different participants.
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + quote(1, 10, "2") + quote(2, 12, "1") + closeAll()));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')"));
    // Counting before the cancellation makes sure there is something to clear; without this check
    // the zero below would prove nothing.
    QCOMPARE(db.scalar("select count(*) from korva_mat.cotacao_compra_material where vencedor = 1"), QString("2"));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(50)"));
    QCOMPARE(db.scalar("select count(*) from korva_mat.cotacao_compra_material where vencedor = 1"), QString("0"));
    QCOMPARE(errorOf(db, "call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(999)"),
        QString("Cotação de compra 999 não encontrada."));
}

// adicionar_vencedor gets its participants through korva.clausula_in and not as arguments: key 0
// lists the new winners, key 1 the material and key 2 the participants that stop being winners.
void TstDbPurchasingQuotation::severalWinnersFromInList()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + addSupplier(102, 3) + quote(1, 10, "2")
        + quote(2, 10, "3") + quote(3, 10, "4") + closeAll()));
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')"));
    // The list belongs to the connection that wrote it, so filling it and calling the procedure
    // have to share one connection.
    PGconn *c = db.connect();
    // winners 502 and 503, no longer winner 501, for material 10; one session
    const QString sql =
        "delete from korva.clausula_in where chave in (0, 1, 2);"
        "insert into korva.clausula_in (chave, numero) values (0, 502), (0, 503), (1, 10), (2, 501);"
        "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 10, 'dois fornecedores dividem a entrega')";
    QCOMPARE(errorOf(c, sql), QString());
    PQfinish(c);
    // The justification and its user are written to the row that lost as well as to the rows that
    // won, so each changed row explains itself. The "t" is PostgreSQL's text form of true.
    QCOMPARE(db.rows("select id_cotacao_compra_fornecedor, vencedor, coalesce(justificativa_vencedor, '-'), "
                     "usuario_justificativa_vencedor is not null"
                     " from korva_mat.cotacao_compra_material where codigo_material = 10 order by 1"),
        QStringList({"501|0|dois fornecedores dividem a entrega|t", "502|1|dois fornecedores dividem a entrega|t",
            "503|1|dois fornecedores dividem a entrega|t"}));

    // A new connection starts with an empty list, which is why the delete is not needed here.
    c = db.connect();
    QCOMPARE(errorOf(c,
                 "insert into korva.clausula_in (chave, numero) values (0, 777), (1, 10);"
                 "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 10, 'x')"),
        QString("Participante 777 não pertence à cotação de compra 50."));
    // Blanks alone count as no justification. The wording differs from the one mudar_vencedor uses
    // for the same mistake.
    QCOMPARE(errorOf(c, "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 10, '  ')"),
        QString("É necessário informar a justificativa por adicionar/remover vencedores no Processo de Compra!"));
    PQfinish(c);
}

// Two users may choose winners at the same moment; the rows one session puts in the list must not
// reach the other's call.
void TstDbPurchasingQuotation::inListIsPrivateToEachConnection()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(
        db.exec(addSupplier(100, 1) + addSupplier(101, 2) + addSupplier(102, 3) + quote(1, 10, "2") + quote(2, 10, "3")
            + quote(3, 10, "4") + quote(1, 12, "2") + quote(2, 12, "3") + quote(3, 12, "4") + closeAll()));
    // Participant 501 has the lowest price for both materials and wins both, so each session has a
    // winner to take away.
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')"));
    PGconn *a = db.connect();
    PGconn *b = db.connect();
    // both sessions fill the same keys at the same time with different winners
    QCOMPARE(errorOf(a, "insert into korva.clausula_in (chave, numero) values (0, 502), (1, 10), (2, 501)"), QString());
    // Session b fills its list before session a makes its call. This overlap is the point of the
    // test: run one after the other, the sessions could pass even with a shared table.
    QCOMPARE(errorOf(b, "insert into korva.clausula_in (chave, numero) values (0, 503), (1, 12), (2, 501)"), QString());
    // Session a sees its own three rows only; with a shared table 0:503 and 1:12 would be among
    // them.
    QCOMPARE(
        scalarOn(a, "select string_agg(chave || ':' || numero, ',' order by chave, numero) from korva.clausula_in"),
        QString("0:502,1:10,2:501"));
    QCOMPARE(
        errorOf(a, "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 10, 'sessao a')"), QString());
    QCOMPARE(
        errorOf(b, "call korva_mat_pkg_cotacao_compra_material.adicionar_vencedor(50, 12, 'sessao b')"), QString());
    PQfinish(a);
    PQfinish(b);
    // Had the lists mixed, 503 could turn up as a winner of material 10, or 502 of material 12.
    // Participant 501 is gone from both.
    QCOMPARE(db.rows("select codigo_material, id_cotacao_compra_fornecedor from korva_mat.cotacao_compra_material"
                     " where vencedor = 1 order by 1, 2"),
        QStringList({"10|502", "12|503"}));
}

// mudar_vencedor replaces the winner of one material in a single call, here by a dearer supplier
// (300 against 200), which is why it demands a justification. The reason is stored on the old
// winner's row too.
void TstDbPurchasingQuotation::changeSingleWinner()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + quote(1, 10, "2") + quote(2, 10, "3") + closeAll()));
    QVERIFY(
        db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N');"
                "call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(50, 502, 10, 'entrega mais confiavel')"));
    QCOMPARE(db.rows("select id_cotacao_compra_fornecedor, vencedor, coalesce(justificativa_vencedor, '-')"
                     " from korva_mat.cotacao_compra_material where codigo_material = 10 order by 1"),
        QStringList({"501|0|entrega mais confiavel", "502|1|entrega mais confiavel"}));
}

// As with generation, each row has a single thing wrong, and the full text tells which check
// refused it.
void TstDbPurchasingQuotation::changeWinnerRefusesBadInput_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown quotation")
        << "call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(999, 502, 10, 'justificativa')"
        << "Cotação de compra 999 não encontrada.";
    QTest::newRow("supplier of another quotation")
        << "call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(50, 777, 10, 'justificativa')"
        << "Participante 777 não pertence à cotação de compra 50.";
    // Participant 502 has a price for material 10 only. For material 12 it is still at zero, and a
    // zero quote may not be made the winner by hand either.
    QTest::newRow("no values typed")
        << "call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(50, 502, 12, 'justificativa')"
        << "Este fornecedor não poderá ser o vencedor, pois não foram digitados os valores para o mesmo !";
    QTest::newRow("no justification") << "call korva_mat_pkg_cotacao_compra_material.mudar_vencedor(50, 502, 10, '')"
                                      << "É necessário informar a justificativa!";
}

void TstDbPurchasingQuotation::changeWinnerRefusesBadInput()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2) + quote(1, 10, "2") + quote(2, 10, "3") + closeAll()));
    // A winner has to exist first, so that the final query can show that the refused call left 501
    // in place.
    QVERIFY(db.exec("call korva_mat_pkg_cotacao_compra.apurar_vencedor(50, '2026-12-01', 'N')"));
    QCOMPARE(errorOf(db, call), message);
    // nothing changed
    QCOMPARE(db.scalar("select id_cotacao_compra_fornecedor from korva_mat.cotacao_compra_material"
                       " where vencedor = 1 and codigo_material = 10"),
        QString("501"));
}

// The item log takes one entry per changed field with the old and the new value, in the order of
// the changes.
void TstDbPurchasingQuotation::itemChangesAreLogged()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1) + quote(1, 10, "2")));
    QVERIFY(db.exec("update korva_mat.cotacao_compra_material set valor_unitario = 2.5, marca = 'X'"
                    " where id_cotacao_compra_fornecedor = 501 and codigo_material = 10"));
    // The price goes from 0 to 2 through quote() and then to 2.5. The query has no filter, so the
    // list also states what is not logged: the brand changed in the same update, and the creation
    // of the rows. The user name is expected in upper case.
    QCOMPARE(db.rows("select codigo_material, nome_campo, valor_anterior, valor_atual, usuario"
                     " from korva_mat.cotacao_compra_material_log order by id_cotacao_compra_material_log"),
        QStringList({"10|VALOR_UNITARIO|0|2|POSTGRES", "10|VALOR_UNITARIO|2|2.5|POSTGRES"}));
}

// Once a participant is closed, a change of its terms is an extension and goes into the history,
// one entry for each field.
void TstDbPurchasingQuotation::closedSupplierExtensionsAreLogged()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(addSupplier(100, 1)));
    // changes while open are not extensions
    QVERIFY(db.exec(
        "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 12 where id_cotacao_compra_fornecedor = 501"));
    QVERIFY(db.exec(closeAll()));
    // Both fields change in one statement and still give two entries. The change from the earlier
    // term to 12 must not appear as a third, since the participant was open then; 12 shows up only
    // as the old value.
    QVERIFY(
        db.exec("update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 20, id_condicao_pagamento_compra = 2"
                " where id_cotacao_compra_fornecedor = 501"));
    QCOMPARE(db.rows("select id_cotacao_compra, nome_campo, valor_anterior, valor_atual"
                     " from korva_mat.hist_alt_cotacao_compra order by nome_campo"),
        QStringList({"50|ID_CONDICAO_PAGAMENTO_COMPRA|1|2", "50|PRAZO_ENTREGA|12|20"}));
}

void TstDbPurchasingQuotation::supplierTotalAtTheCent_data()
{
    // Items of 10.01 + 7.00 = 17.01; the workspace's rule: freight + items + surcharge -
    // discount, rounded half away from zero to the cent at the end.
    QTest::addColumn<QString>("condicoes");
    QTest::addColumn<QString>("total");
    // 3.33 % of 17.01 is 0.566433, which leaves 16.443567, so 16.44.
    QTest::newRow("percentage discount") << "desconto = 3.33, tipo_desconto = 'P'"
                                         << "16.44";
    // 1.5 % of the items is 0.25515; with the freight, 17.01 + 0.25515 + 2.35 = 19.61515, so
    // 19.62. The percentage applies to the items and not to the freight, which would give 19.65.
    QTest::newRow("percentage surcharge and freight") << "acrescimo = 1.5, tipo_acrescimo = 'P', valor_frete = 2.35"
                                                      << "19.62";
    // Half of 17.01 is 8.505, exactly on the edge. Rounding to even would give 8.50, and so would
    // rounding the discount to 8.51 before subtracting it.
    QTest::newRow("half a cent rounds away from zero") << "desconto = 50, tipo_desconto = 'P'"
                                                       << "8.51";
    QTest::newRow("amount discount") << "desconto = 1, tipo_desconto = 'V'"
                                     << "16.01";
    QTest::newRow("no conditions") << "desconto = 0"
                                   << "17.01";
}

// The data row's text goes straight into the set clause, so one body covers different combinations
// of columns.
void TstDbPurchasingQuotation::supplierTotalAtTheCent()
{
    QFETCH(QString, condicoes);
    QFETCH(QString, total);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // 100 x 0.1001 = 10.01 and 7 x 1 = 7.00, the item sum on which the expected totals are based.
    QVERIFY(db.exec(addSupplier(100, 1) + quote(1, 10, "0.1001") + quote(1, 12, "1")));
    QVERIFY(db.exec(
        "update korva_mat.cotacao_compra_fornecedor set " + condicoes + " where id_cotacao_compra_fornecedor = 501"));
    // atualiza_total both returns the total and stores it, so the result and the column are
    // checked in turn. The cast to text makes the comparison cover the decimals as well.
    QCOMPARE(db.scalar("select korva_mat_pkg_cotacao_compra_fornecedor.atualiza_total(501)::text"), total);
    QCOMPARE(db.scalar("select valor_total::text from korva_mat.cotacao_compra_fornecedor"
                       " where id_cotacao_compra_fornecedor = 501"),
        total);
}

void TstDbPurchasingQuotation::creatingUserIsTheUserName()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // the numeric user id (as Oracle's UID) and an empty value both become the user's name
    QVERIFY(
        db.exec("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa, "
                "codigo_usuario)"
                " select 2026, 2, '2026-12-01', 1, oid::text from pg_roles where rolname = 'postgres';"
                "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa)"
                " values (2026, 3, '2026-12-01', 1)"));
    // The join drops a process whose user is not a known name, so three rows prove that the
    // numeric id and the missing value were both resolved. Process 1 comes from the base data.
    QCOMPARE(db.rows("select p.numero_processo, u.username from korva_mat.processo_compra p"
                     " join all_users u on u.username = p.codigo_usuario order by 1"),
        QStringList({"1|POSTGRES", "2|POSTGRES", "3|POSTGRES"}));
}

void TstDbPurchasingQuotation::participantsWithTheirSalesperson()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    // Both suppliers get the same salesperson, so a different name in the result can only come
    // from the quotation's own row.
    QVERIFY(db.exec("update korva_mat.fornecedor set nome_vendedor = 'ANA', fone_vendedor = '111' where "
                    "codigo_fornecedor in (100, 101)"));
    QVERIFY(db.exec(addSupplier(100, 1) + addSupplier(101, 2)));
    QVERIFY(db.exec("update korva_mat.cotacao_compra_fornecedor set nome_vendedor = 'BETO', fone_vendedor = '222'"
                    " where codigo_fornecedor = 101"));
    // the quotation's salesperson, else the supplier's
    QCOMPARE(db.rows("select ano_processo, numero_processo, codigo_fornecedor, vendedor, fone_vendedor"
                     " from korva_mat.participante_compra order by ordem"),
        QStringList({"2026|1|100|ANA|111", "2026|1|101|BETO|222"}));
}

// Provides main() with a QCoreApplication, so the tests need no display. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstDbPurchasingQuotation)
#include "tst_db_purchasing_quotation.moc"
