// The quotation layer without any window: the rules of the amounts (item total, converted
// total, ideal value, percentages, supplier header total, display scales) and the
// valuation and supplier statements over the demo data.

#include "PurchasingFixture.h"
#include "ValuationData.h"

#include "data/DecimalExato.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/ItemValuation.h"
#include "purchasing/quotation/MaterialQuery.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/quotation/QuotationStatements.h"
#include "purchasing/quotation/SupplierStatements.h"
#include "purchasing/quotation/ValuationStatements.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QtTest>
#include <optional>

using namespace korva;

using namespace korva::purchasing;
using namespace valuationdata;

Q_DECLARE_METATYPE(std::optional<korva::DecimalExato>)

namespace {

// Parses the digits as text, so a value such as 0.33333 does not pass through a double on its way
// in.
DecimalExato d(const char *texto)
{
    return DecimalExato::DeTexto(QString::fromLatin1(texto));
}

// Gives a missing value a text of its own, so that a string comparison tells "no value" from zero.
QString texto(const std::optional<DecimalExato> &v)
{
    return v ? v->Texto() : QStringLiteral("null");
}

QVector<DecimalExato> lista(const QStringList &textos)
{
    QVector<DecimalExato> l;
    for (const QString &t : textos)
        l << DecimalExato::DeTexto(t);
    return l;
}

// The matrix of process Base + k for n suppliers, opened as the workspace opens it.
void abreMatriz(TQuery &q, int k, int n)
{
    // Base + k is both the process number and the quotation id in the demo data, which is why the
    // same sum goes to ConverteMoedas and to ProcessoCompra. Without suppliers there are no
    // currencies to compare and the flag stays empty. An empty QTime makes the base date today at
    // midnight.
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    const QString converter = n > 0 ? ConverteMoedas(Base + k) : QString();
    MaterialQuery::Prepara(&q, n, ProcessoCompra {2000, Base + k}, QDateTime(QDate::currentDate(), QTime()), converter);
    q.Open();
}

// Supplier dataset of position n of process Base + k.
void abreFornecedor(TQuery &q, int k, int n)
{
    // The SQL is set before the values are bound, since the parameters come from its text. The
    // caller owns the query and reads the opened row from it.
    PreparaConsulta(q, SqlFornecedor());
    q.ParamByName(QStringLiteral("ordem"))->SetAsInteger(n);
    LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), 2000);
    LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), Base + k);
    q.Open();
}

} // namespace

// The first five tests, up to headerTotal, check pure calculations and need no database. The
// remaining ones each build a PurchasingFixture and compare the same rules, or the statements,
// with what the server holds.
class TstQuotationValuation : public QObject
{
    Q_OBJECT
private slots:
    void itemTotal_data();
    void itemTotal();
    void scales_data();
    void scales();
    void idealValue_data();
    void idealValue();
    void percentageFormula_data();
    void percentageFormula();
    void headerTotal_data();
    void headerTotal();
    void matrixRowAgreesWithServer();
    void supplierHeaderFromItsItems_data();
    void supplierHeaderFromItsItems();
    void writingItems_data();
    void writingItems();
    void currencyFactors_data();
    void currencyFactors();
    void suppliersOfTheQuotation();
};

// Amounts travel as text so that no row is changed by binary rounding before it reaches the rule.
// After the percentage flag come quantity, unit price, IPI, ICMS, ST, discount, surcharge and the
// expected total.
void TstQuotationValuation::itemTotal_data()
{
    QTest::addColumn<bool>("percentual");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("u");
    QTest::addColumn<QString>("ipi");
    QTest::addColumn<QString>("icms");
    QTest::addColumn<QString>("st");
    QTest::addColumn<QString>("desconto");
    QTest::addColumn<QString>("acrescimo");
    QTest::addColumn<QString>("total");
    QTest::newRow("percent: 50 x 22% = 11, total 61") << true << "10"
                                                      << "5"
                                                      << "10"
                                                      << "12"
                                                      << "0"
                                                      << "0"
                                                      << "0"
                                                      << "61";
    // 10 x 5 = 50, plus 3 and 2, gives 55: tax amounts belong to the whole item and are not
    // multiplied by the quantity.
    QTest::newRow("amounts: 3 + 2 added as they stand") << false << "10"
                                                        << "5"
                                                        << "3"
                                                        << "2"
                                                        << "0"
                                                        << "0"
                                                        << "0"
                                                        << "55";
    // 2 x 10 = 20, and 5% + 10% of it is 3. ST 4, discount 2 and surcharge 1 are amounts even when
    // the taxes are rates: 20 + 3 + 4 - 2 + 1 = 26.
    QTest::newRow("ST, discount and surcharge") << true << "2"
                                                << "10"
                                                << "5"
                                                << "10"
                                                << "4"
                                                << "2"
                                                << "1"
                                                << "26";
    // 3 x 0.33333 = 0.99999, which becomes 1 because the product is rounded and the unit price is
    // left with its five decimals.
    QTest::newRow("five-decimal price to the cent") << false << "3"
                                                    << "0.33333"
                                                    << "0"
                                                    << "0"
                                                    << "0"
                                                    << "0"
                                                    << "0"
                                                    << "1";
    // Rounding half to even would give 0.12 here.
    QTest::newRow("half a cent rounds away from zero") << false << "1"
                                                       << "0.125"
                                                       << "0"
                                                       << "0"
                                                       << "0"
                                                       << "0"
                                                       << "0"
                                                       << "0.13";
    // As a double, 1.005 is stored slightly below its written value and would round to 1.00; the
    // exact decimal gives 1.01.
    QTest::newRow("1.005 is not 1.00 (binary noise)") << false << "1"
                                                      << "1.005"
                                                      << "0"
                                                      << "0"
                                                      << "0"
                                                      << "0"
                                                      << "0"
                                                      << "1.01";
    // 5 - 7.5 stays at -2.5; the total is not held at zero.
    QTest::newRow("discount above the gross value goes negative") << false << "1"
                                                                  << "5"
                                                                  << "0"
                                                                  << "0"
                                                                  << "0"
                                                                  << "7.5"
                                                                  << "0"
                                                                  << "-2.5";
}

// Builds the item field by field and compares texts. The expected number goes through DeTexto as
// well, so both sides are written in the same form.
void TstQuotationValuation::itemTotal()
{
    QFETCH(bool, percentual);
    QFETCH(QString, q);
    QFETCH(QString, u);
    QFETCH(QString, ipi);
    QFETCH(QString, icms);
    QFETCH(QString, st);
    QFETCH(QString, desconto);
    QFETCH(QString, acrescimo);
    QFETCH(QString, total);
    ValoresItem item;
    item.quantidade = DecimalExato::DeTexto(q);
    item.unitario = DecimalExato::DeTexto(u);
    item.ipi = DecimalExato::DeTexto(ipi);
    item.icms = DecimalExato::DeTexto(icms);
    item.icmsSt = DecimalExato::DeTexto(st);
    item.desconto = DecimalExato::DeTexto(desconto);
    item.acrescimo = DecimalExato::DeTexto(acrescimo);
    item.impostoPercentual = percentual;
    QCOMPARE(TotalItem(item).Texto(), DecimalExato::DeTexto(total).Texto());
    // in the process currency at factor 1 the total stands; at 5.25 it is converted to the cent
    QCOMPARE(TotalConvertido(DecimalExato(1), TotalItem(item)).Texto(), DecimalExato::DeTexto(total).Texto());
    // The total is already in cents when it is multiplied, and the product is rounded again: 0.13
    // x 5.25 = 0.6825 becomes 0.68.
    QCOMPARE(TotalConvertido(d("5.25"), TotalItem(item)).Texto(),
        (d("5.25") * DecimalExato::DeTexto(total)).Arredondado(CasasValor).Texto());
}

// The column family picks the number of decimals. The values sit on or near a rounding boundary,
// so a wrong scale or a wrong direction changes the result.
void TstQuotationValuation::scales_data()
{
    QTest::addColumn<QString>("familia");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("naEscala");
    QTest::newRow("unit price: 5 decimals") << "valor_unitario"
                                            << "1.234565"
                                            << "1.23457";
    // A double holds 2.675 slightly low and would give 2.67.
    QTest::newRow("total: cents") << "valor_total"
                                  << "2.675"
                                  << "2.68";
    QTest::newRow("negative away from zero") << "valor_desconto"
                                             << "-0.005"
                                             << "-0.01";
    QTest::newRow("tax rate: cents") << "percentual_icms"
                                     << "17.999"
                                     << "18";
    // Quantities have no fixed scale, so all eight decimals must come back.
    QTest::newRow("quantity as typed") << "quantidade_compra"
                                       << "1.23456789"
                                       << "1.23456789";
}

// The expected text is compared as written, which also fixes that Texto drops trailing zeros:
// 17.999 in cents reads 18, not 18.00.
void TstQuotationValuation::scales()
{
    QFETCH(QString, familia);
    QFETCH(QString, valor);
    QFETCH(QString, naEscala);
    QCOMPARE(NaEscala(familia, DecimalExato::DeTexto(valor)).Texto(), naEscala);
}

// The ideal value is the smallest total above zero. When there is none the result is null, not
// zero, so callers must check it before use.
void TstQuotationValuation::idealValue_data()
{
    QTest::addColumn<QStringList>("convertidos");
    QTest::addColumn<QString>("ideal");
    QTest::newRow("nobody quotes") << QStringList() << "null";
    QTest::newRow("all zero: none") << QStringList {"0", "0"} << "null";
    QTest::newRow("zeros never win") << QStringList {"30", "0", "20"} << "20";
    QTest::newRow("negatives never win") << QStringList {"-5", "10"} << "10";
    // 10.001 is returned with its third decimal; the rule picks one of the given values and does
    // not round it.
    QTest::newRow("cents decide") << QStringList {"10.01", "10.1", "10.001"} << "10.001";
}

void TstQuotationValuation::idealValue()
{
    QFETCH(QStringList, convertidos);
    QFETCH(QString, ideal);
    QCOMPARE(texto(ValorIdeal(lista(convertidos))), ideal);
}

// The percentage is (total - ideal) / ideal x 100 in two decimals, negative when the total lies
// below the ideal. An empty QVariant stands for a null result.
void TstQuotationValuation::percentageFormula_data()
{
    QTest::addColumn<double>("ideal");
    QTest::addColumn<double>("total");
    QTest::addColumn<QVariant>("percentual");
    QTest::newRow("10 above") << 100.0 << 110.0 << QVariant(10.0);
    QTest::newRow("20 below") << 100.0 << 80.0 << QVariant(-20.0);
    QTest::newRow("equal") << 100.0 << 100.0 << QVariant(0.0);
    // A zero total means no quote, so the answer is null and not 100% below.
    QTest::newRow("no total: null") << 100.0 << 0.0 << QVariant();
    QTest::newRow("half above") << 40.0 << 60.0 << QVariant(50.0);
    QTest::newRow("a third above, to the cent") << 30.0 << 40.0 << QVariant(33.33);
    QTest::newRow("two thirds of it: below") << 30.0 << 20.0 << QVariant(-33.33);
    // Null here also avoids dividing by zero.
    QTest::newRow("no ideal value: null") << 0.0 << 25.0 << QVariant();
}

void TstQuotationValuation::percentageFormula()
{
    QFETCH(double, ideal);
    QFETCH(double, total);
    QFETCH(QVariant, percentual);
    // The rule takes the total first and the ideal second, the reverse of the column order in the
    // table above. Swapped, 110 against 100 would give -9.09 instead of 10.
    const std::optional<DecimalExato> p =
        PercentualMenorValor(DecimalExato::DeDouble(total), DecimalExato::DeDouble(ideal));
    // A mismatch ends the test at this line, so p holds a value when it is dereferenced below.
    QCOMPARE(!p.has_value(), percentual.isNull());
    if (!percentual.isNull())
        QCOMPARE(p->Texto(), DecimalExato::DeDouble(percentual.toDouble()).Texto());
}

// Discount and surcharge each carry their own percentage flag; freight has none and is added as an
// amount. The first row works out as 1000 - 100 + 50 + 30 = 980.
void TstQuotationValuation::headerTotal_data()
{
    QTest::addColumn<QString>("itens");
    QTest::addColumn<QString>("desconto");
    QTest::addColumn<bool>("descontoPercentual");
    QTest::addColumn<QString>("acrescimo");
    QTest::addColumn<bool>("acrescimoPercentual");
    QTest::addColumn<QString>("frete");
    QTest::addColumn<QString>("total");
    QTest::newRow("discount 10%, surcharge $50, freight 30") << "1000"
                                                             << "10" << true << "50" << false << "30"
                                                             << "980";
    // The surcharge rate applies to the sum of the items, not to what remains after the discount:
    // 1000 - 10 + 50 = 1040, whereas 5% of 990 would lead to 1039.50.
    QTest::newRow("discount $10, surcharge 5%") << "1000"
                                                << "10" << false << "5" << true << "0"
                                                << "1040";
    QTest::newRow("neither, freight 15") << "1000"
                                         << "0" << true << "0" << true << "15"
                                         << "1015";
    // The discount of 0.505 is not rounded by itself: 9.595 is rounded at the end to 9.60.
    // Rounding it first to 0.51 would give 9.59.
    QTest::newRow("rate of cents, half away from zero") << "10.10"
                                                        << "5" << true << "0" << false << "0"
                                                        << "9.6"; // 10.10 - 0.505
    QTest::newRow("many small items") << "0.3"
                                      << "0" << false << "0" << false << "0.1"
                                      << "0.4";
}

// Fills the conditions by hand, without a dataset; supplierHeaderFromItsItems repeats several of
// these cases with conditions read back from the database.
void TstQuotationValuation::headerTotal()
{
    QFETCH(QString, itens);
    QFETCH(QString, desconto);
    QFETCH(bool, descontoPercentual);
    QFETCH(QString, acrescimo);
    QFETCH(bool, acrescimoPercentual);
    QFETCH(QString, frete);
    QFETCH(QString, total);
    CondicoesFornecedor c;
    c.desconto = DecimalExato::DeTexto(desconto);
    c.descontoPercentual = descontoPercentual;
    c.acrescimo = DecimalExato::DeTexto(acrescimo);
    c.acrescimoPercentual = acrescimoPercentual;
    c.frete = DecimalExato::DeTexto(frete);
    QCOMPARE(TotalFornecedor(c, DecimalExato::DeTexto(itens)).Texto(), DecimalExato::DeTexto(total).Texto());
}

// The rules read a row of the matrix as the server built it and reach the server's own
// ideal value and percentages.
void TstQuotationValuation::matrixRowAgreesWithServer()
{
    PurchasingFixture f;
    // The second material covers two edge cases: 10 x 4.12345 = 41.2345 must agree with the stored
    // 41.23, and the supplier at position 2 quotes zero, so it can be neither ideal nor have a
    // percentage.
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}, {1003, 10}}) + fornecedor(1, 1, 102) + fornecedor(1, 2, 104)
        + item(1, 1, 1001, 60, 600) + item(1, 2, 1001, 55, 550) + item(1, 1, 1003, 4.12345, 41.23)
        + item(1, 2, 1003, 0, 0)));
    TQuery q;
    abreMatriz(q, 1, 2);
    QCOMPARE(q.RecordCount(), 2);
    // Expected totals for each material, in the order of the positions.
    const QList<QPair<int, QStringList>> esperado {{1001, {"600", "550"}}, {1003, {"41.23", "0"}}};
    for (const auto &[material, totais] : esperado) {
        // LeItem reads the current row, so the cursor has to be on the material before its
        // positions are read.
        QVERIFY(q.Locate(QStringLiteral("codigo_material"), material));
        QVector<DecimalExato> convertidos;
        for (int n = 1; n <= 2; ++n) {
            const ValoresItem lido = LeItem(&q, n);
            QCOMPARE(lido.quantidade.Texto(), QStringLiteral("10"));
            // Positions count from 1 and the list from 0.
            QCOMPARE(TotalItem(lido).Texto(), totais[n - 1]);
            convertidos << TotalConvertido(DecimalExato(1), TotalItem(lido));
        }
        const std::optional<DecimalExato> ideal = ValorIdeal(convertidos);
        // Stops the test if no ideal value came out, since it is dereferenced several times below.
        QVERIFY(ideal);
        QCOMPARE(ideal->Texto(), Valor(q.FieldByName(QStringLiteral("menor_valor"))).Texto());
        for (int n = 1; n <= 2; ++n) {
            const std::optional<DecimalExato> p = PercentualMenorValor(convertidos[n - 1], *ideal);
            TField *servidor = q.FieldByName(MaterialQuery::Coluna(QStringLiteral("percentual_menor_valor"), n));
            // Null must match null: the zero quote of material 1003 has no percentage on either
            // side.
            QCOMPARE(p.has_value(), !servidor->IsNull());
            if (p)
                QCOMPARE(p->Texto(), Valor(servidor).Arredondado(CasasValor).Texto());
        }
    }
    // the ideal values of the rows sum as the server sums them
    QVector<DecimalExato> ideais;
    const TField *menor = q.FieldByName(QStringLiteral("menor_valor"));
    // Rows are addressed by number, so the loop does not move the cursor itself. A row without a
    // value is left out of the sum.
    for (int linha = 0; linha < q.RowCount(); ++linha)
        if (const std::optional<DecimalExato> v = ValorNaLinha(&q, linha, menor))
            ideais << *v;
    // 550 + 41.23 = 591.23. The fixed number comes first, so the comparison with the server cannot
    // pass merely because both sides share the same mistake.
    QCOMPARE(SomaValoresIdeais(ideais).Texto(), QStringLiteral("591.23"));
    QCOMPARE(SomaValoresIdeais(ideais).Texto(), Valor(q.FieldByName(QStringLiteral("total_menor_valor"))).Texto());
}

// The type letters are those stored in the database, P for a rate and V for an amount, so these
// rows also test their translation into the flags of the conditions.
void TstQuotationValuation::supplierHeaderFromItsItems_data()
{
    QTest::addColumn<double>("desconto");
    QTest::addColumn<QString>("tipoDesconto");
    QTest::addColumn<double>("acrescimo");
    QTest::addColumn<QString>("tipoAcrescimo");
    QTest::addColumn<double>("frete");
    QTest::addColumn<QString>("total");
    QTest::newRow("discount 10%, surcharge $50, freight 30") << 10.0 << "P" << 50.0 << "V" << 30.0 << "980";
    QTest::newRow("discount $10, surcharge 5%") << 10.0 << "V" << 5.0 << "P" << 0.0 << "1040";
    QTest::newRow("neither, freight 15") << 0.0 << "P" << 0.0 << "P" << 15.0 << "1015";
    // 0.05 is a rate of 0.05%, so it takes 0.5 off 1000. Read as a fraction it would take off 50.
    QTest::newRow("discount 0.05% of 1000") << 0.05 << "P" << 0.0 << "P" << 0.0 << "999.5";
}

// The supplier's header total from its items' sum on the server and its stored conditions.
void TstQuotationValuation::supplierHeaderFromItsItems()
{
    QFETCH(double, desconto);
    QFETCH(QString, tipoDesconto);
    QFETCH(double, acrescimo);
    QFETCH(QString, tipoAcrescimo);
    QFETCH(double, frete);
    QFETCH(QString, total);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}, {1003, 10}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 60, 600)
        + item(1, 1, 1003, 40, 400) + condicoes(1, 1, desconto, tipoDesconto, acrescimo, tipoAcrescimo, frete)));
    ComandosValorizacao comandos;
    // The items of 600 and 400 are summed by the server; the header total is then calculated here
    // from that sum and the conditions.
    const DecimalExato itens = comandos.SomaItensFornecedor(idFornecedor(1, 1));
    QCOMPARE(itens.Texto(), QStringLiteral("1000"));
    TQuery fornecedor;
    abreFornecedor(fornecedor, 1, 1);
    QVERIFY(!fornecedor.IsEmpty());
    // LeCondicoes takes discount, surcharge and freight from the supplier row opened just before.
    QCOMPARE(TotalFornecedor(LeCondicoes(&fornecedor), itens).Texto(), total);
    // a supplier without items sums to zero, not null
    QVERIFY(f.tdb.exec("delete from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = "
        + QString::number(idFornecedor(1, 1))));
    // The same command object is asked again, so it must fetch the new sum and not return the
    // earlier 1000.
    QVERIFY(comandos.SomaItensFornecedor(idFornecedor(1, 1)).Zero());
}

void TstQuotationValuation::writingItems_data()
{
    // The mode travels as an int, which Qt Test can store without a metatype declaration for the
    // enum; the test converts it back.
    QTest::addColumn<int>("modo");
    QTest::newRow("per supplier") << int(ModoGravacao::PorFornecedor);
    QTest::newRow("in sets") << int(ModoGravacao::EmConjunto);
}

// Both ways write the same values, to the digit, and give the same items sums.
void TstQuotationValuation::writingItems()
{
    QFETCH(int, modo);
    PurchasingFixture f;
    // Before writing, the items add up to 410 for the first supplier and 20 for the second.
    // Material 1003 is not written again and has to remain in both sums.
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}, {1003, 10}}) + fornecedor(1, 1, 102) + fornecedor(1, 2, 104)
        + item(1, 1, 1001, 1, 10) + item(1, 2, 1001, 1, 10) + item(1, 1, 1003, 40, 400) + item(1, 2, 1003, 1, 10)));
    ComandosValorizacao comandos;
    comandos.Modo = ModoGravacao(modo);
    QList<ItemGravado> itens;
    for (int n = 1; n <= 2; ++n) {
        ItemGravado i;
        i.idFornecedor = idFornecedor(1, n);
        i.quantidade = d("10");
        i.quantidadeCompra = d("3");
        i.unitario = n == 1 ? d("0.33333") : d("12.34567");
        i.ipi = d("0.1");
        i.icms = d("0.2");
        // The totals fit the purchase quantity of 3 and the two taxes taken as amounts: 0.99999 +
        // 0.3 gives 1.30, and 37.03701 + 0.3 gives 37.34.
        i.total = n == 1 ? d("1.3") : d("37.34");
        i.prazoEntrega = d("7");
        i.acrescimo = std::nullopt; // a cleared cell
        i.desconto = d("0");
        i.icmsSt = d("0");
        // The dollar sign marks taxes given as amounts and must be stored as V, which is checked
        // below.
        i.tipoImposto = QStringLiteral("$");
        // The second supplier has a null brand, so both ways of writing have to accept a missing
        // text next to a filled one.
        i.marca = n == 1 ? QVariant(QStringLiteral("ACME")) : QVariant();
        itens << i;
    }
    QHash<qint64, DecimalExato> somas;
    // Writing in sets returns the new sums by supplier id. The other way writes item by item and
    // has to ask for each sum separately, so the test collects both into the same map.
    if (comandos.Modo == ModoGravacao::EmConjunto) {
        somas = comandos.GravaItens(1001, QStringLiteral("KG"), itens);
    } else {
        for (const ItemGravado &i : std::as_const(itens)) {
            // The sum is asked for after the write; in the opposite order it would still be the
            // old one, 410 for the first supplier.
            comandos.GravaItem(1001, QStringLiteral("KG"), i);
            somas.insert(i.idFornecedor, comandos.SomaItensFornecedor(i.idFornecedor));
        }
    }
    QCOMPARE(somas.size(), 2);
    // 1.3 + 400 for the first supplier and 37.34 + 10 for the second: the new value of material
    // 1001 plus the untouched 1003.
    QCOMPARE(somas.value(idFornecedor(1, 1)).Texto(), QStringLiteral("401.3"));
    QCOMPARE(somas.value(idFornecedor(1, 2)).Texto(), QStringLiteral("47.34"));
    // Reads one column back as text, so the digits are those the server stored and not those of a
    // double. The column name is placed into the SQL as it stands, so it has to be a literal from
    // this test.
    auto lido = [&](int n, const char *coluna) {
        return f.tdb.scalar(QStringLiteral("select %1::text from korva_mat.cotacao_compra_material"
                                           " where id_cotacao_compra_fornecedor = %2 and codigo_material = 1001")
                                .arg(QLatin1String(coluna))
                                .arg(idFornecedor(1, n)));
    };
    // Going through DecimalExato removes the zeros a numeric column may append, so 0.33333 matches
    // whatever scale the column shows.
    QCOMPARE(DecimalExato::DeTexto(lido(1, "valor_unitario")).Texto(), QStringLiteral("0.33333"));
    QCOMPARE(DecimalExato::DeTexto(lido(2, "valor_unitario")).Texto(), QStringLiteral("12.34567"));
    QCOMPARE(DecimalExato::DeTexto(lido(2, "valor_total")).Texto(), QStringLiteral("37.34"));
    QCOMPARE(DecimalExato::DeTexto(lido(1, "quantidade_compra")).Texto(), QStringLiteral("3"));
    QCOMPARE(DecimalExato::DeTexto(lido(1, "prazo_entrega")).Texto(), QStringLiteral("7"));
    QCOMPARE(lido(1, "tipo_imposto"), QStringLiteral("V"));
    QCOMPARE(lido(1, "marca"), QStringLiteral("ACME"));
    // the other material is left alone
    QCOMPARE(f.tdb
                 .scalar(QStringLiteral("select valor_total::text from korva_mat.cotacao_compra_material"
                                        " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1003")
                             .arg(idFornecedor(1, 1)))
                 .toDouble(),
        400.0);
}

// Combines both modes with both currency cases, since the two ways of fetching factors must give
// the same answer.
void TstQuotationValuation::currencyFactors_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("moeda2");
    QTest::newRow("per supplier, one currency") << int(ModoGravacao::PorFornecedor) << 1;
    QTest::newRow("in sets, one currency") << int(ModoGravacao::EmConjunto) << 1;
    QTest::newRow("per supplier, dollar") << int(ModoGravacao::PorFornecedor) << 2;
    QTest::newRow("in sets, dollar") << int(ModoGravacao::EmConjunto) << 2;
}

// One factor per position: 1 while all quote in one currency, else the currency's index
// on the base date (a position without a supplier row has none).
void TstQuotationValuation::currencyFactors()
{
    QFETCH(int, modo);
    QFETCH(int, moeda2);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 102) + fornecedor(1, 2, 104, moeda2)));
    // The flag comes from the server's own look at the quotation's currencies, and that same flag
    // is then passed on to the factors.
    const QString converter = ConverteMoedas(Base + 1);
    QCOMPARE(converter, moeda2 == 1 ? QStringLiteral("N") : QStringLiteral("S"));
    ComandosValorizacao comandos;
    comandos.Modo = ModoGravacao(modo);
    // The base date is today at midnight by the local clock, while the expected index below uses
    // the server's date cut to the day; both must fall on the same day for the comparison to hold.
    const QDateTime hoje(QDate::currentDate(), QTime());
    // The list has one entry per position, in order, and the result keeps that order.
    const QVector<DecimalExato> fatores =
        comandos.FatoresConversao(converter, {std::optional<qint64>(1), std::optional<qint64>(moeda2)}, hoje);
    QCOMPARE(fatores.size(), 2);
    QCOMPARE(fatores[0].Texto(), QStringLiteral("1"));
    const QString indice = f.tdb.scalar(
        QStringLiteral("select korva_fin.valor_indice(%1, date_trunc('day', korva.sysdate()))::text").arg(moeda2));
    QCOMPARE(fatores[1].Texto(), moeda2 == 1 ? QStringLiteral("1") : DecimalExato::DeTexto(indice).Texto());
    // If the index happened to be 1, the comparison above would pass even with no conversion made;
    // this line rules that out.
    if (moeda2 != 1)
        QVERIFY(fatores[1] != DecimalExato(1));
    // No positions give an empty list of factors, whatever the flag says.
    QVERIFY(comandos.FatoresConversao(converter, {}, hoje).isEmpty());
}

// Counting, adding and numbering the suppliers of a quotation, and its winners.
void TstQuotationValuation::suppliersOfTheQuotation()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 102) + fornecedor(1, 2, 104)
        + item(1, 1, 1001, 1, 10) + item(1, 2, 1001, 2, 20)));
    // Counting takes the process key, while the functions further down take the quotation id; in
    // the demo data both are built on Base + 1.
    const ProcessoCompra p {2000, Base + 1};
    QCOMPARE(ContaFornecedores(p), 2);
    // A process that does not exist counts zero suppliers.
    QCOMPARE(ContaFornecedores(ProcessoCompra {2000, Base + 99}), 0);
    QVERIFY(!ExisteVencedor(Base + 1));

    // The result tells whether a row was created, its position and its key. Positions 1 and 2 are
    // taken, so the new supplier gets 3.
    const FornecedorInserido novo = InsereFornecedorNaCotacao(Base + 1, 103, 1001, 1);
    QVERIFY(novo.novo);
    QCOMPARE(novo.ordem, 3);
    QVERIFY(novo.chave > 0);
    QCOMPARE(ContaFornecedores(p), 3);
    // its quotation rows were made for the material
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material"
                                         " where id_cotacao_compra_fornecedor = %1")
                              .arg(novo.chave)),
        QStringLiteral("1"));
    // a supplier already there keeps its row and position
    const FornecedorInserido de_novo = InsereFornecedorNaCotacao(Base + 1, 104, 1001, 1);
    // Supplier 104 already sits at position 2, so nothing is inserted and the count stays at 3.
    QVERIFY(!de_novo.novo);
    QCOMPARE(de_novo.ordem, 2);
    QCOMPARE(de_novo.chave, qint64(idFornecedor(1, 2)));
    QCOMPARE(ContaFornecedores(p), 3);

    // positions numbered again from 1 once one goes
    QVERIFY(f.tdb.exec(QStringLiteral("delete from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor"
                                      " = %1; delete from korva_mat.cotacao_compra_fornecedor where"
                                      " id_cotacao_compra_fornecedor = %1")
                           .arg(idFornecedor(1, 1))));
    // Deleting position 1 leaves 2 and 3. Renumbering must close the gap and keep the rows, so the
    // ordered list reads 1,2.
    ReorganizaOrdemFornecedores(Base + 1);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select string_agg(ordem::text, ',' order by ordem) from"
                                         " korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = %1")
                              .arg(Base + 1)),
        QStringLiteral("1,2"));

    // A single marked item is enough for the quotation to have a winner; ExisteVencedor was false
    // for this same quotation at the start.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_material set vencedor = 1"
                                      " where id_cotacao_compra_fornecedor = %1")
                           .arg(idFornecedor(1, 2))));
    QVERIFY(ExisteVencedor(Base + 1));
    // A code of zero or below yields -1.
    QCOMPARE(HomologacaoBRCVigente(0), -1);
    QCOMPARE(HomologacaoBRCVigente(-3), -1);
}

// Provides the main function that runs the class; the moc include after it is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstQuotationValuation)
#include "tst_quotation_valuation.moc"
