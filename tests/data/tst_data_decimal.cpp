// Exact numbers: numeric columns read, computed, shown, typed and written back without
// ever passing through a double; what the client computes equals what the server does.
#include "DataTestSupport.h"
#include "framework/controls/BindView.h"

#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "data/TUpdateSQL.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using namespace korva;

using korva::DecimalExato;

namespace {

// Reads with the default separator of DeTexto, so literals here use a decimal point whatever the
// format settings say. Text that is refused throws EDatabaseError out of the helper, which
// outOfRangeIsRefused relies on when it passes "1e39".
DecimalExato dec(const char *texto)
{
    return DecimalExato::DeTexto(QString::fromLatin1(texto));
}

// The shortest text of a double, for showing where double arithmetic drifts.
QString textoDouble(double d)
{
    // Only finite doubles may come here, since DeDouble throws on NaN and the infinities. For 0.1
    // + 0.2 the result is "0.30000000000000004", so comparing it as text with an exact "0.3" makes
    // the drift visible.
    return DecimalExato::DeDouble(d).Texto();
}

// Values of numeric(38,10) that double cannot carry, written as literals.
const char *const kLiterais[] = {
    "1234567890123456789012345678.1234567890",
    "-99999999999999999999999999.9999999999",
    "0.1000000000",
    "-0.0000000001",
    "1000000000000000.0000000001",
    "0",
    "12.5",
};

} // namespace

// The slots share one database, filled once in initTestCase, and Qt Test runs them in declaration
// order. Several tests expect the three rows of public.preco to hold 1.5, 0.1 and 2.675 still, so
// a test that edits them must end with Cancel or CancelUpdates. A test that needs to write for
// real uses public.copia or a table it creates itself.
class TestDataDecimal : public QObject
{
    Q_OBJECT

    DataTestDb m_env;
    // Borrowed from m_env, which owns the server. It is null until initTestCase has started the
    // environment, so helpers that use it can only run from the test slots.
    TestDatabase *m_tdb = nullptr;

    // A single value computed by the server, read through a dataset.
    DecimalExato doServidor(const QString &expressao, QString *texto = nullptr)
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        // The same expression is fetched twice: once as a numeric column, decoded by the data
        // layer, and once as text written by the server itself. The parentheses make the cast
        // cover the whole expression, as `a + b::text` would cast b alone, and they let a caller
        // pass a complete select as a scalar subquery.
        q.SQL.Add("select (" + expressao + ") as v, (" + expressao + ")::text as t");
        q.Open();
        if (texto)
            *texto = q.FieldByName("t")->AsString();
        // QCOMPARE leaves the enclosing function with a plain `return;` on failure, which does not
        // compile in a function that returns a value. Inside this void lambda it can record the
        // failure, and the function goes on to return the decimal.
        [&] {
            QCOMPARE(q.FieldByName("v")->DataType(), ftFMTBcd);
        }();
        return q.FieldByName("v")->AsDecimal();
    }

    bool servidorConfirma(const QString &condicao)
    {
        // The server evaluates the condition, so no client conversion can hide a lost digit. The
        // condition may be a select of its own, thanks to the parentheses, but it must then give a
        // single row and column, or the server rejects it as a scalar subquery.
        return m_tdb->scalar("select (" + condicao + ")::text") == QLatin1String("true");
    }

private slots:
    void initTestCase()
    {
        // numeric(38,10) leaves 28 digits before the point, which the first literal in kLiterais
        // fills completely. In preco the column valor is numeric(14,4) and medida is float8, so
        // the tests can set an exact column beside one that really is a double.
        QVERIFY(m_env.start("create table public.valores(id int primary key, v numeric(38,10));"
                            "create table public.copia(id int primary key, v numeric(38,10));"
                            "create table public.preco(id int primary key, descricao text, valor numeric(14,4),"
                            " medida float8);"
                            "insert into public.preco values (1, 'Parafuso', 1.5, 0.5), (2, 'Porca', 0.1, 0.25),"
                            " (3, 'Arruela', 2.675, 1);"));
        // The server object is there to be borrowed only once start has succeeded; the QVERIFY
        // above leaves the function before this line otherwise.
        m_tdb = m_env.server.get();
        QString values;
        // Builds "(1, ...),(2, ...)" with the comma left out before the first pair. The literals
        // go into the SQL as text, untouched by any client number type, and each id is the array
        // index plus one, which roundTripNumeric38_10 counts on when it walks table and array
        // together.
        for (size_t i = 0; i < std::size(kLiterais); ++i)
            values += QString("%1(%2, %3)").arg(i ? "," : "").arg(i + 1).arg(kLiterais[i]);
        QVERIFY(m_tdb->exec("insert into public.valores values " + values));
    }

    void cleanupTestCase() { m_env.stop(); }

    // Qt Test calls this before each test function and each data row, so a change of separators
    // cannot leak from one to the next. The expected texts with a decimal comma and grouping
    // points, such as "1.234,57", depend on these defaults.
    void init() { FormatSettings() = TFormatSettings(); }

    // ---- the type itself -------------------------------------------------------------

    void parsesAndPrints_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("esperado"); // empty: refused
        // The number of decimals left after trailing zeros are dropped. Refused rows carry 0
        // merely to fill the column, because the test returns before it looks at the scale.
        QTest::addColumn<int>("escala");
        QTest::newRow("plain") << "-12.345"
                               << "."
                               << "-12.345" << 3;
        QTest::newRow("trailing zeros dropped") << "1.5000000000"
                                                << "."
                                                << "1.5" << 1;
        QTest::newRow("comma") << "1234,56"
                               << ","
                               << "1234.56" << 2;
        // A positive exponent is written out as digits, so the scale is 0 and never negative.
        QTest::newRow("exponent") << "1e15"
                                  << "."
                                  << "1000000000000000" << 0;
        // One decimal in the mantissa plus three from the exponent give scale 4. The comma is only
        // the input separator: Texto prints a point whatever separator was read.
        QTest::newRow("negative exponent") << "-2,5E-3"
                                           << ","
                                           << "-0.0025" << 4;
        // Four decimals less an exponent of two leave scale 2.
        QTest::newRow("exponent inside the decimals") << "1.2345e2"
                                                      << "."
                                                      << "123.45" << 2;
        QTest::newRow("38 digits") << "12345678901234567890123456789012345678"
                                   << "."
                                   << "12345678901234567890123456789012345678" << 0;
        // The text has 25 decimals, one more than the 24 that are kept. The dropped digit is a 5
        // and rounds away from zero, so the result is the smallest negative step and not zero.
        QTest::newRow("tiny rounds half away") << "-0.0000000000000000000000005"
                                               << "."
                                               << "-0.000000000000000000000001" << 24;
        QTest::newRow("plus sign, spaces") << "  +7.0 "
                                           << "."
                                           << "7" << 0;
        // Empty text is an error and not a zero. In this row and the ones below, the empty third
        // column is what marks the input as refused.
        QTest::newRow("empty") << ""
                               << "."
                               << "" << 0;
        QTest::newRow("two separators") << "1.2.3"
                                        << "."
                                        << "" << 0;
        // The separator is strict: with a comma expected, a point is neither taken as the decimal
        // mark nor skipped as a grouping mark, which would turn 1.5 into 15.
        QTest::newRow("other separator") << "1.5"
                                         << ","
                                         << "" << 0;
        QTest::newRow("letters") << "12x"
                                 << "."
                                 << "" << 0;
        QTest::newRow("bare exponent") << "1e"
                                       << "."
                                       << "" << 0;
        QTest::newRow("NaN") << "NaN"
                             << "."
                             << "" << 0;
        QTest::newRow("inf") << "inf"
                             << "."
                             << "" << 0;
    }

    void parsesAndPrints()
    {
        QFETCH(QString, texto);
        QFETCH(QString, separador);
        QFETCH(QString, esperado);
        QFETCH(int, escala);
        DecimalExato d;
        // The separator column must never be empty, because at(0) needs a character.
        const bool ok = DecimalExato::TentaTexto(texto, d, separador.at(0));
        QCOMPARE(ok, !esperado.isEmpty());
        if (!ok) {
            // The two ways in must agree: whatever TentaTexto reports as false, DeTexto must turn
            // into an exception for the same text and separator.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, DecimalExato::DeTexto(texto, separador.at(0)));
            return;
        }
        QCOMPARE(d.Texto(), esperado);
        QCOMPARE(d.Escala(), escala);
        // Texto writes a point and DeTexto reads one by default, so printing and parsing again
        // must give the same value, even for rows that were first read with a comma.
        QCOMPARE(DecimalExato::DeTexto(d.Texto()), d);
    }

    void outOfRangeIsRefused()
    {
        // 1e39 would need 40 digits. The product on the next line also has 40, although each
        // factor has only 20, so overflow has to be detected in the arithmetic as well as in the
        // parser, and must throw instead of wrapping round.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, dec("1e39"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, dec("99999999999999999999") * dec("99999999999999999999"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, DecimalExato::DeDouble(std::nan("")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, DecimalExato::DeDouble(HUGE_VAL));
        // A default-constructed DecimalExato is zero, so this is the division by zero.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, DecimalExato::Divide(dec("1"), DecimalExato(), 2));
    }

    // Equal values are equal whatever their scale; order is by value, also across scales
    // and at the edges of the range.
    void comparesByValue()
    {
        QVERIFY(dec("1.50") == dec("1.5"));
        // There is no separate negative zero: the sign disappears when the digits are all zero.
        QVERIFY(dec("-0.0") == DecimalExato());
        QVERIFY(dec("0.1") + dec("0.2") == dec("0.3"));
        QVERIFY(dec("0.30000000000000004") != dec("0.3"));
        QVERIFY(dec("-2") < dec("-1.99999999999999999999"));
        // Bringing these two to a common scale would take 38 + 24 = 62 digits, far more than 128
        // bits can hold. The comparison must still give the right order here and in the negative
        // pair below, without throwing.
        QVERIFY(dec("12345678901234567890123456789012345678") > dec("0.000000000000000000000001"));
        QVERIFY(dec("-12345678901234567890123456789012345678") < dec("-0.000000000000000000000001"));
        QCOMPARE(DecimalExato::Compara(dec("2.675"), dec("2.6750")), 0);

        // in a QVariant, as records hold them
        const QVariant a = QVariant::fromValue(dec("1.50"));
        // QVariant compares through the operators of the stored type, so 1.50 and 1.5 have to be
        // equal here too. Ordering needs the type to be comparable as well: for a type without an
        // order, QVariant::compare would answer Unordered and not Less.
        const QVariant b = QVariant::fromValue(dec("1.5"));
        QVERIFY(a == b);
        QVERIFY(a != QVariant::fromValue(dec("1.51")));
        QCOMPARE(QVariant::compare(QVariant::fromValue(dec("1.49")), b), QPartialOrdering::Less);
    }

    // Generic code that asks a variant for a double, an int or a text keeps working.
    void variantConversions()
    {
        // Conversion to an integer rounds to the nearest and does not cut off: -1234.565 becomes
        // -1235, not -1234. The last check fixes the tie, 2.5 giving 3, where rounding half to
        // even would give 2.
        const QVariant v = QVariant::fromValue(dec("-1234.565"));
        QVERIFY(korva::EhDecimal(v));
        QCOMPARE(v.toString(), QString("-1234.565"));
        QCOMPARE(v.toDouble(), -1234.565);
        QCOMPARE(v.toInt(), -1235);
        QCOMPARE(v.toLongLong(), qlonglong(-1235));
        QVERIFY(v.toBool());
        QVERIFY(!QVariant::fromValue(DecimalExato()).toBool());
        QCOMPARE(QVariant::fromValue(dec("2.5")).toInt(), 3);
    }

    // ---- server and client compute the same ----------------------------------------------

    void clientComputesAsTheServer_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("doubleDesvia"); // the same computation in double is wrong
        // In double 0.1 * 3 comes out as 0.30000000000000004, hence true in the last column. That
        // column is checked as strictly as the result, so a new row needs the correct flag and not
        // just correct operands.
        QTest::newRow("3 x 0.1") << "0.1"
                                 << "*"
                                 << "3" << true;
        QTest::newRow("0.1 + 0.2") << "0.1"
                                   << "+"
                                   << "0.2" << true;
        QTest::newRow("1.1 - 1") << "1.1"
                                 << "-"
                                 << "1" << true;
        QTest::newRow("price 1e15 x quantity") << "1e15"
                                               << "*"
                                               << "1.00001" << true;
        QTest::newRow("price 1e15 and cents x quantity") << "1000000000000000.01"
                                                         << "*"
                                                         << "3.3333" << true;
        QTest::newRow("unit price x quantity") << "19.99"
                                               << "*"
                                               << "1234.567" << true;
        // For "round" rows b is the number of decimals, not an operand. The flag is false here
        // because 2.675 * 100 happens to land on 267.5 in double, which rounds to 268 and gives
        // 2.68, the same as the exact answer.
        QTest::newRow("round 2.675 to cents") << "2.675"
                                              << "round"
                                              << "2" << false;
        QTest::newRow("round -2.675 to cents") << "-2.675"
                                               << "round"
                                               << "2" << false;
        // Here double goes wrong: 1.005 * 100 yields 100.49999999999999, which rounds to 100 and
        // gives 1 where the exact answer is 1.01.
        QTest::newRow("round 1.005 to cents") << "1.005"
                                              << "round"
                                              << "2" << true;
        QTest::newRow("round -1.005 to cents") << "-1.005"
                                               << "round"
                                               << "2" << true;
        QTest::newRow("round 0.125 to cents") << "0.125"
                                              << "round"
                                              << "2" << false;
        QTest::newRow("round -0.125 to cents") << "-0.125"
                                               << "round"
                                               << "2" << false;
        QTest::newRow("round 1.234565 to 5 decimals") << "1.234565"
                                                      << "round"
                                                      << "5" << true;
        QTest::newRow("round -0.000005 to 5 decimals") << "-0.000005"
                                                       << "round"
                                                       << "5" << false;
        // "div2" divides and rounds to two decimals, as 10 / 3 has no finite decimal form that
        // client and server could compare digit by digit. The results are 3.33 here and -0.67 in
        // the next row.
        QTest::newRow("10 / 3 to cents") << "10"
                                         << "div2"
                                         << "3" << false;
        QTest::newRow("-2 / 3 to cents") << "-2"
                                         << "div2"
                                         << "3" << false;
    }

    void clientComputesAsTheServer()
    {
        QFETCH(QString, a);
        QFETCH(QString, op);
        QFETCH(QString, b);
        QFETCH(bool, doubleDesvia);
        const DecimalExato x = DecimalExato::DeTexto(a);
        const DecimalExato y = DecimalExato::DeTexto(b);
        // The server gets the operand spelled exactly as the client parsed it, and the cast keeps
        // its arithmetic in numeric from the start.
        const QString la = "'" + a + "'::numeric";
        const QString lb = "'" + b + "'::numeric";
        DecimalExato cliente;
        QString sql;
        double emDouble = 0;
        const double xd = a.toDouble(), yd = b.toDouble();
        if (op == "round") {
            const int casas = b.toInt();
            cliente = x.Arredondado(casas);
            sql = QString("round(%1, %2)").arg(la).arg(casas);
            // The usual way to round a double: scale up, round half away from zero, scale down.
            // The tie rule matches the exact one, so a different result comes from the binary
            // representation and not from another rounding rule.
            emDouble = std::round(xd * std::pow(10.0, casas)) / std::pow(10.0, casas);
        } else if (op == "div2") {
            cliente = DecimalExato::Divide(x, y, 2);
            sql = QString("round(%1 / %2, 2)").arg(la, lb);
            emDouble = std::round(xd / yd * 100) / 100;
        } else {
            cliente = op == "+" ? x + y : op == "-" ? x - y : x * y;
            sql = la + " " + op + " " + lb;
            emDouble = op == "+" ? xd + yd : op == "-" ? xd - yd : xd * yd;
        }
        QString textoServidor;
        const DecimalExato servidor = doServidor(sql, &textoServidor);
        // Three checks with different reach: the text against the decoded numeric column, the
        // value against the server's own text, and last the server comparing its result with the
        // client's digits. A decoding error that affected only the column would show up between
        // the first and the second.
        QCOMPARE(cliente.Texto(), servidor.Texto());
        QCOMPARE(cliente, DecimalExato::DeTexto(textoServidor)); // to the last digit
        QVERIFY(servidorConfirma(sql + " = " + cliente.Texto() + "::numeric"));
        // The drift has to match the flag in both directions, so a row marked false fails as well
        // if its double result starts to differ.
        QCOMPARE(textoDouble(emDouble) != cliente.Texto(), doubleDesvia);
    }

    // A thousand prices with four decimals: the client's sum of the fields equals the
    // server's sum(); summing the same fields as doubles does not.
    void sumOfAThousandPrices()
    {
        // The prices are generated by a fixed formula, so each run adds the same numbers: for g =
        // 1, 7919 / 10000 + 0.0001 gives 0.7920. The cast to numeric comes before the division, as
        // dividing integers would throw the decimals away.
        QVERIFY(m_tdb->exec("create table public.itens as select g as id,"
                            " round(((g * 7919) % 100000)::numeric / 10000 + 0.0001 * (g % 7), 4) as preco"
                            " from generate_series(1, 1000) g"));
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, preco from public.itens order by id");
        q.Open();
        // Makes sure the whole set is there before adding up, so that a short read is reported as
        // such and not as a wrong sum.
        QCOMPARE(q.RecordCount(), 1000);
        DecimalExato soma;
        double somaDouble = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            soma = soma + q.FieldByName("preco")->AsDecimal();
            somaDouble += q.FieldByName("preco")->AsFloat();
        }
        const DecimalExato servidor = doServidor("select sum(preco) from public.itens");
        QCOMPARE(soma.Texto(), servidor.Texto());
        QVERIFY(servidorConfirma("(select sum(preco) from public.itens) = " + soma.Texto()));
        // The double sum is required to drift. If it happened to come out exact, the data would no
        // longer show any difference between the two ways of adding. The message prints the double
        // sum for that case.
        QVERIFY2(textoDouble(somaDouble) != soma.Texto(), qPrintable(textoDouble(somaDouble)));
    }

    // ---- round trips through the data layer -----------------------------------------------

    // numeric(38,10) values: read exactly, sent back through a parameter, and through an
    // edited field posted by TUpdateSQL (whose WHERE on the old value must match exactly);
    // the server compares each with = to its original literal.
    void roundTripNumeric38_10()
    {
        // Gives copia the same ids as valores with every v at 0, so each update below finds its
        // row and no value left from before can pass for a written one.
        QVERIFY(m_tdb->exec("delete from public.copia; insert into public.copia select id, 0 from public.valores"));
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, v from public.valores order by id");
        q.Open();
        QCOMPARE(q.FieldByName("v")->DataType(), ftFMTBcd);
        TQuery ins;
        ins.SetDatabaseName("Data_Base");
        ins.SQL.Add("update public.copia set v = :v where id = :id");
        for (const char *literal : kLiterais) {
            // The dataset is ordered by id and moves one row per literal, so row and array entry
            // stay paired. Running out of rows early is caught here, before a field is read.
            QVERIFY(!q.Eof());
            const QVariant v = q.FieldByName("v")->Value();
            QVERIFY2(korva::EhDecimal(v), v.typeName());
            QCOMPARE(q.FieldByName("v")->AsDecimal(), dec(literal));
            // Equality ignores scale, so the text is compared as well: it also catches two equal
            // values that print differently.
            QCOMPARE(q.FieldByName("v")->AsDecimal().Texto(), dec(literal).Texto());
            ins.ParamByName("id")->SetAsInteger(q.FieldByName("id")->AsInteger());
            ins.ParamByName("v")->SetAsDecimal(q.FieldByName("v")->AsDecimal());
            // SetAsDecimal must also set the parameter's type, since no SetDataType call comes
            // before it.
            QCOMPARE(ins.ParamByName("v")->DataType(), ftFMTBcd);
            ins.ExecSQL();
            QCOMPARE(ins.RowsAffected(), 1);
            QVERIFY2(servidorConfirma(QString("select v = %1 from public.copia where id = %2")
                                          .arg(literal)
                                          .arg(q.FieldByName("id")->AsInteger())),
                literal);
            q.Next();
        }

        // The field's value, a parameter set from the variant, as generic code does it.
        TQuery porVariant;
        porVariant.SetDatabaseName("Data_Base");
        porVariant.SQL.Add("select count(*) as n from public.valores where v = :v");
        // The loop above has left q past its last row, so it must go back before the field is
        // read. The literals are all different, so exactly one row can match; a value that lost a
        // digit on the way would count 0.
        q.First();
        porVariant.ParamByName("v")->SetValue(q.FieldByName("v")->Value());
        porVariant.Open();
        QCOMPARE(porVariant.FieldByName("n")->AsInteger(), 1);

        // Edited in a cached dataset and posted through TUpdateSQL.
        TQuery c;
        c.SetDatabaseName("Data_Base");
        c.SQL.Add("select id, v from public.copia order by id");
        // With cached updates each Post below stays in memory, and nothing reaches the server
        // until ApplyUpdates. Two edits of the same row can therefore be posted before a single
        // statement is sent for it.
        c.SetCachedUpdates(true);
        TUpdateSQL upd;
        // The OLD_ parameters carry the values from before the edit. With v in the WHERE, an old
        // value that is off in its last digit matches no row, which makes this statement a test of
        // the old value as much as of the new one.
        upd.ModifySQL.Add("update public.copia set v = :v where id = :OLD_id and v = :OLD_v");
        c.SetUpdateObject(&upd);
        c.Open();
        for (const char *literal : kLiterais) {
            c.Edit();
            // out and back in: the old value in the WHERE must match to the last digit
            c.FieldByName("v")->SetAsDecimal(c.FieldByName("v")->AsDecimal() + DecimalExato(1));
            c.Post();
            c.Edit();
            // The way back goes through text, as a user would type it. DecimalToStr puts the
            // literal into the form SetText reads, whereas the literal itself is written with a
            // decimal point.
            c.FieldByName("v")->SetText(DecimalToStr(dec(literal)));
            c.Post();
            c.Next();
        }
        // The order matters: the rows are sent first and then accepted as the new base, because
        // the edit after this check posts the same row again and its OLD_v must equal what the
        // server now holds.
        c.ApplyUpdates();
        c.CommitUpdates();
        for (size_t i = 0; i < std::size(kLiterais); ++i)
            QVERIFY2(
                servidorConfirma(QString("select v = %1 from public.copia where id = %2").arg(kLiterais[i]).arg(i + 1)),
                kLiterais[i]);

        // A changed value goes out through the same path: the original plus a tenth.
        c.First();
        // The loop above put each value back where it was, so this edit makes a real difference:
        // row 1 must end in .2234567890 in place of .1234567890. The server adds the 0.1 itself in
        // the check, in numeric.
        c.Edit();
        c.FieldByName("v")->SetAsDecimal(c.FieldByName("v")->AsDecimal() + dec("0.1"));
        c.Post();
        c.ApplyUpdates();
        c.CommitUpdates();
        QVERIFY(servidorConfirma(QString("select v = %1 + 0.1 from public.copia where id = 1").arg(kLiterais[0])));
    }

    // NaN and the infinities are refused on every way into a record or a statement, and
    // the value before the attempt is kept.
    void nonFiniteNeverWritten_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<double>("valor");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // One numeric, one float8 and one text column: SetAsFloat must refuse the value on a text
        // field too, where it could otherwise be stored as a word.
        for (const char *campo : {"valor", "medida", "descricao"}) {
            QTest::addRow("SetAsFloat NaN %s", campo) << "SetAsFloat" << campo << nan;
            QTest::addRow("SetAsFloat inf %s", campo) << "SetAsFloat" << campo << inf;
            QTest::addRow("SetAsFloat -inf %s", campo) << "SetAsFloat" << campo << -inf;
        }
        QTest::newRow("SetValue NaN numeric") << "SetValue"
                                              << "valor" << nan;
        QTest::newRow("SetValue inf float8") << "SetValue"
                                             << "medida" << inf;
        QTest::newRow("SetText NaN numeric") << "SetText"
                                             << "valor" << nan;
        QTest::newRow("SetText inf numeric") << "SetText"
                                             << "valor" << inf;
        // The "TParam::" prefix sends a row to the parameter branch of the test. The campo of
        // these rows is not used, because the statement there names its column itself.
        QTest::newRow("param SetAsFloat NaN") << "TParam::SetAsFloat"
                                              << "valor" << nan;
        QTest::newRow("param SetAsFloat -inf") << "TParam::SetAsFloat"
                                               << "valor" << -inf;
        QTest::newRow("param SetValue NaN") << "TParam::SetValue"
                                            << "valor" << nan;
        QTest::newRow("param SetValue inf, typed numeric") << "TParam::SetValue ftFMTBcd"
                                                           << "valor" << inf;
        QTest::newRow("param text NaN, typed float") << "TParam::SetValue text"
                                                     << "valor" << nan;
    }

    void nonFiniteNeverWritten()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, campo);
        QFETCH(double, valor);
        if (caminho.startsWith("TParam::")) {
            TQuery u;
            u.SetDatabaseName("Data_Base");
            u.SQL.Add("update public.preco set valor = :v where id = 1");
            TParam *p = u.ParamByName("v");
            if (caminho == "TParam::SetAsFloat") {
                // The setter must throw and leave the parameter null. SetValue then puts the
                // number in without a check, so the ExecSQL below proves that the statement is
                // guarded separately from the setter.
                QVERIFY_THROWS_EXCEPTION(EDatabaseError, p->SetAsFloat(valor));
                QVERIFY(p->IsNull());
                p->SetValue(valor); // and if it got in anyway, it does not go out
            } else if (caminho == "TParam::SetValue ftFMTBcd") {
                // The type is set before the value, so that the infinity sits in a parameter
                // already declared numeric.
                p->SetDataType(ftFMTBcd);
                p->SetValue(valor);
            } else if (caminho == "TParam::SetValue text") {
                p->SetDataType(ftFloat);
                // Here the value is a word in a string and not a double, so testing the variant
                // for a non-finite double would miss it. With the parameter typed ftFloat the text
                // has to be recognised as well.
                p->SetValue(std::isnan(valor) ? QString("NaN") : QString("Infinity"));
            } else {
                p->SetValue(valor);
            }
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, u.ExecSQL());
            // Asks the server and not the client: row 1 still has the 1.5 inserted by
            // initTestCase, so the refused statement changed nothing.
            QVERIFY(servidorConfirma("select valor = 1.5 from public.preco where id = 1"));
            return;
        }
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, descricao, valor, medida from public.preco order by id");
        q.Open();
        TField *f = q.FieldByName(campo);
        const QVariant antes = f->Value();
        q.Edit();
        // Picks the setter under test. The last branch feeds SetText with what FloatToStr makes of
        // the value, so the library's own spelling of NaN and infinity is refused too.
        if (caminho == "SetAsFloat")
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, f->SetAsFloat(valor));
        else if (caminho == "SetValue")
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, f->SetValue(valor));
        else
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, f->SetText(FloatToStr(valor)));
        QCOMPARE(f->Value(), antes);
        // A refused assignment must not leave the field marked as changed, or a later Post could
        // treat the record as edited.
        QVERIFY(!f->Modified());
        q.Cancel();
    }

    // The words for NaN and infinity typed into a numeric, floating-point or integer field
    // (a grid cell, a data-bound edit) are refused; the field keeps its value.
    void typedNonFiniteWordsRefused_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        // Each word is tried on a numeric, a float8 and an integer field, giving 21 rows. "1e400"
        // is a well-formed number but lies above the largest double, about 1.8e308, so a careless
        // conversion would turn it into infinity.
        for (const char *campo : {"valor", "medida", "id"})
            for (const char *texto : {"NaN", "nan", "inf", "-inf", "Infinity", "-Infinity", "1e400"})
                QTest::addRow("%s %s", campo, texto) << QString::fromLatin1(campo) << QString::fromLatin1(texto);
    }
    void typedNonFiniteWordsRefused()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, descricao, valor, medida from public.preco order by id");
        q.Open();
        TField *f = q.FieldByName(campo);
        const QVariant antes = f->Value();
        q.Edit();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f->SetText(texto));
        // SetText and SetAsString are separate ways in and both must refuse. The checks after them
        // cover both attempts at once, since either one could have altered the field.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f->SetAsString(texto));
        QCOMPARE(f->Value(), antes);
        QVERIFY(!f->Modified());
        q.Cancel();
    }

    // A numeric NaN read from the server is shown, and cannot be written into a record.
    void serverNaNIsShownNotWritten()
    {
        QVERIFY(m_tdb->exec("create table public.especial(id int primary key, v numeric);"
                            "insert into public.especial values (1, 'NaN'), (2, 3.25)"));
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, v from public.especial order by id");
        q.SetCachedUpdates(true);
        q.Open();
        QVERIFY(std::isnan(q.FieldByName("v")->AsFloat()));
        QCOMPARE(q.FieldByName("v")->DisplayText(), QString("NAN"));
        // DecimalExato has no NaN, so AsDecimal throws where AsFloat and DisplayText can still
        // pass the value on.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.FieldByName("v")->AsDecimal());
        q.Edit();
        // Even the field's own current value is refused when written back, so code that copies a
        // record field by field gets an exception here and does not spread the NaN.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.FieldByName("v")->SetValue(q.FieldByName("v")->Value()));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.FieldByName("v")->SetAsFloat(q.FieldByName("v")->AsFloat()));
        q.Cancel();
        // The second row of the same column holds an ordinary number and must still read as an
        // exact decimal after the NaN before it.
        q.Next();
        QCOMPARE(q.FieldByName("v")->AsDecimal(), dec("3.25"));
    }

    // ---- display and comparisons -------------------------------------------------------

    void displayFormatsWithoutDouble_data()
    {
        // In a format the comma asks for grouping and the point marks the decimals; the characters
        // shown come from the format settings. So ",0.00" turns 1234.565 into "1.234,57", with the
        // tie rounded away from zero.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("exibido");
        QTest::newRow("cents") << "1234.565"
                               << ",0.00"
                               << "1.234,57";
        QTest::newRow("negative cents") << "-1234.565"
                                        << ",0.00"
                                        << "-1.234,57";
        QTest::newRow("2.675") << "2.675"
                               << ",0.00"
                               << "2,68";
        QTest::newRow("1.005") << "1.005"
                               << ",0.00"
                               << "1,01";
        QTest::newRow("unit price") << "0.000005"
                                    << ",0.00000"
                                    << "0,00001";
        QTest::newRow("negative unit price") << "-1.234565"
                                             << ",0.00000"
                                             << "-1,23457";
        // Twenty digits before the point are more than a double can hold, so a formatter that went
        // through double would show wrong digits long before the cents.
        QTest::newRow("beyond double") << "12345678901234567890.125"
                                       << ",0.00"
                                       << "12.345.678.901.234.567.890,13";
        QTest::newRow("no format") << "1234567890123456789012345678.123456789"
                                   << ""
                                   << "1234567890123456789012345678,123456789";
        // The sections stand for positive, negative and zero. The choice is made after rounding:
        // -0.004 becomes 0 at two decimals and takes the third section, not "(0,00)".
        QTest::newRow("rounds to zero, sections") << "-0.004"
                                                  << "0.00;(0.00);zero"
                                                  << "zero";
        // The negative section brings its own marks, so no minus sign is added: -3 gives "(3,00)".
        QTest::newRow("negative section") << "-3"
                                          << "#,##0.00;(#,##0.00)"
                                          << "(3,00)";
    }

    void displayFormatsWithoutDouble()
    {
        QFETCH(QString, valor);
        QFETCH(QString, formato);
        QFETCH(QString, exibido);
        QCOMPARE(FormatDecimal(formato, DecimalExato::DeTexto(valor)), exibido);
        // the same through a field of a record read from the server
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select " + valor + "::numeric as v");
        q.Open();
        q.FieldByName("v")->SetDisplayFormat(formato);
        QCOMPARE(q.FieldByName("v")->DisplayText(), exibido);
        // AsString ignores the display format: 1234.565 keeps all three decimals here although
        // DisplayText shows two.
        QCOMPARE(q.FieldByName("v")->AsString(), DecimalToStr(DecimalExato::DeTexto(valor)));
    }

    // Locate, Lookup and bookmarks by key find equal decimals whatever the key's kind.
    void locateAndKeysCompareExactly()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, descricao, valor from public.preco order by id");
        // Makes the decimal the key of the dataset, so the bookmark taken further down has to be
        // found again by its numeric value.
        q.KeyFields = "valor";
        q.Open();
        QVERIFY(q.Locate("valor", QVariant::fromValue(dec("2.6750"))));
        QCOMPARE(q.FieldByName("descricao")->AsString(), QString("Arruela"));
        // A text key is read with the decimal comma and compared as a number, so "1,50" finds the
        // stored 1.5.
        QVERIFY(q.Locate("valor", QString("1,50")));
        QCOMPARE(q.FieldByName("descricao")->AsString(), QString("Parafuso"));
        // A double key is taken by its shortest text, so 0.1 finds the exact 0.1. The check two
        // lines below is the other side of that rule: a double that has drifted is a different
        // number and finds nothing, with no tolerance applied.
        QVERIFY(q.Locate("valor", 0.1));
        QCOMPARE(q.FieldByName("descricao")->AsString(), QString("Porca"));
        QVERIFY(!q.Locate("valor", 0.1 + 0.2 - 0.2)); // 0.10000000000000003 is not 0.1
        QVERIFY(!q.Locate("valor", QVariant::fromValue(dec("2.67500001"))));
        QCOMPARE(q.Lookup("valor", QVariant::fromValue(dec("1.5")), "descricao").toString(), QString("Parafuso"));

        QVERIFY(q.Locate("valor", QVariant::fromValue(dec("2.675"))));
        // The dataset is closed and opened again before the bookmark is used, so it must lead back
        // to the row by its key and not through a record that was in memory.
        const TBookmark b = q.GetBookmark();
        q.Close();
        q.Open();
        QVERIFY(q.BookmarkValid(b));
        q.GotoBookmark(b);
        QCOMPARE(q.FieldByName("descricao")->AsString(), QString("Arruela"));

        // the same value written again is the same value
        q.Edit();
        // The text has one more trailing zero than the stored 2.675. Value and OldValue must still
        // be equal, so rewriting a number with another scale does not count as a change.
        q.FieldByName("valor")->SetAsString("2,6750");
        QCOMPARE(q.FieldByName("valor")->Value(), q.FieldByName("valor")->OldValue());
        q.Cancel();
    }

    // Legacy code that still reads and writes doubles goes through the decimal.
    void floatAccessStillWorks()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, valor, medida from public.preco order by id");
        q.Open();
        QCOMPARE(q.FieldByName("valor")->DataType(), ftFMTBcd);
        QCOMPARE(q.FieldByName("medida")->DataType(), ftFloat); // float8 stays a double
        QCOMPARE(q.FieldByName("medida")->Value().metaType().id(), int(QMetaType::Double));
        QCOMPARE(q.FieldByName("valor")->AsFloat(), 1.5);
        // Integer access rounds to the nearest, so 1.5 reads as 2, in line with the variant
        // conversions.
        QCOMPARE(q.FieldByName("valor")->AsInteger(), 2);
        q.Edit();
        // The decimal stored is 0.1 itself and not the longer binary expansion of the double, and
        // the field goes on holding a decimal after a double was assigned.
        q.FieldByName("valor")->SetAsFloat(0.1);
        QCOMPARE(q.FieldByName("valor")->AsDecimal(), dec("0.1"));
        QVERIFY(korva::EhDecimal(q.FieldByName("valor")->Value()));
        q.FieldByName("valor")->SetAsInteger(7);
        QCOMPARE(q.FieldByName("valor")->AsDecimal(), dec("7"));
        // The opposite direction: a float8 field accepts a decimal and converts it. 0.75 is exact
        // in binary, so nothing is lost here.
        q.FieldByName("medida")->SetAsDecimal(dec("0.75"));
        QCOMPARE(q.FieldByName("medida")->AsFloat(), 0.75);
        q.Cancel();
    }

    // ---- typing ------------------------------------------------------------------------

    // Typing "1.234,56" (Brazilian separators) into a grid cell of a numeric field stores
    // exactly 1234.56; malformed grouping is refused as any bad number.
    void gridTypingStoresTheExactValue_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado"); // empty: refused, value kept
        QTest::newRow("grouped") << "1.234,56"
                                 << "1234.56";
        QTest::newRow("plain") << "1234,56"
                               << "1234.56";
        QTest::newRow("many decimals") << "0,1234567891"
                                       << "0.1234567891";
        QTest::newRow("big") << "12.345.678.901.234.567,89"
                             << "12345678901234567.89";
        // A group after a point must have three digits, and "34" has two. Dropping the points
        // blindly would store 1234.5 for what is probably a typing error.
        QTest::newRow("bad grouping") << "12.34,5"
                                      << "";
        QTest::newRow("letters") << "12x"
                                 << "";
    }

    void gridTypingStoresTheExactValue()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, descricao, valor from public.preco order by id");
        q.SetCachedUpdates(true);
        q.Open();
        // Shows two decimals while the typed value may have more, so the test can tell the stored
        // number from the displayed one: "0,1234567891" is stored in full and shown as "0,12".
        q.FieldByName("valor")->SetDisplayFormat(",0.00");
        // Data runs from the query through the data source and the model to the grid. The objects
        // are declared in that order so that destruction runs backwards: the window with its grid
        // goes first, and each of the others goes before the one it points to.
        TDataSource ds;
        ds.SetDataSet(&q);
        TDataSetModel model(&ds);
        QWidget window;
        auto *grid = new QTableView(&window);
        auto *lay = new QVBoxLayout(&window);
        lay->addWidget(grid);
        BindView(&model, grid);
        window.show();
        window.activateWindow();
        // Without an active window QApplication::focusWidget returns null, and the cell editor
        // could not be found below.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList erros;
        // A refusal during typing is reported to this handler and is not thrown out of keyClick,
        // so it has to be collected. The lambda refers to the local list, so the handler must be
        // dropped with SetDataErrorHandler({}) before the list goes out of scope.
        SetDataErrorHandler([&](std::exception_ptr) { erros << "recusado"; });

        grid->setFocus();
        grid->setCurrentIndex(model.index(0, model.ColumnOf("valor")));
        // This key also becomes the first character in the editor, which is why only the rest of
        // the text, from mid(1), is typed afterwards.
        QTest::keyClick(grid, digitado.at(0).toLatin1()); // any key opens the cell editor
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, digitado.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        if (gravado.isEmpty()) {
            // Gives the event loop a turn, so that a report still waiting in the queue is counted
            // too. Exactly one is expected: a second would mean that the same bad text was
            // submitted twice.
            QTest::qWait(0);
            QCOMPARE(erros.size(), 1);
            QCOMPARE(q.FieldByName("valor")->AsDecimal(), dec("1.5"));
            SetDataErrorHandler({});
            return;
        }
        // The editor's value may reach the dataset only after some events have been handled, so
        // the test waits for the edit state. The record stays unposted, and Cancel at the end
        // drops the value.
        QVERIFY(QTest::qWaitFor([&] { return q.State() == dsEdit; }));
        QCOMPARE(q.State(), dsEdit);
        QVERIFY(erros.isEmpty());
        QVERIFY(korva::EhDecimal(q.FieldByName("valor")->Value()));
        QCOMPARE(q.FieldByName("valor")->AsDecimal().Texto(), gravado);
        QCOMPARE(q.FieldByName("valor")->AsDecimal(), DecimalExato::DeTexto(gravado));
        // The cell shows the formatted text while the field holds all the digits, and a numeric
        // column is aligned to the right.
        QCOMPARE(model.data(model.index(0, model.ColumnOf("valor"))).toString(),
            FormatDecimal(",0.00", DecimalExato::DeTexto(gravado)));
        QCOMPARE(model.data(model.index(0, model.ColumnOf("valor")), Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
        SetDataErrorHandler({});
        q.Cancel();
    }

    // A data-bound edit: typed amounts are stored exactly and add up exactly.
    void editTypingStoresTheExactValue()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, descricao, valor from public.preco order by id");
        q.SetCachedUpdates(true);
        q.Open();
        TDataSource ds;
        ds.SetDataSet(&q);
        TDBEdit edit;
        edit.SetDataSource(&ds);
        edit.SetDataField("valor");
        edit.show();
        edit.activateWindow();
        edit.Editor()->setFocus();
        // Focus arrives through the event loop, so the check is repeated until it holds; keys sent
        // earlier could be lost.
        QTRY_VERIFY(edit.Editor()->hasFocus());
        QCOMPARE(edit.Editor()->text(), QString("1,5"));
        // Selects the old text so that the typed amount replaces it and is not added to "1,5".
        QTest::keyClick(edit.Editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit.Editor(), "0,1");
        QTest::keyClick(edit.Editor(), Qt::Key_Return);
        // Return has handed the text to the field; Post then keeps the record in the update cache,
        // as the query uses cached updates.
        q.Post();
        q.Next();
        // This "0,1" is the second row's own value from initTestCase, not the text typed a moment
        // ago. It shows that the edit has followed the dataset to the next record.
        QCOMPARE(edit.Editor()->text(), QString("0,1"));
        QTest::keyClick(edit.Editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit.Editor(), "0,2");
        QTest::keyClick(edit.Editor(), Qt::Key_Return);
        q.Post();
        q.First();
        const DecimalExato a = q.FieldByName("valor")->AsDecimal();
        q.Next();
        const DecimalExato b = q.FieldByName("valor")->AsDecimal();
        QCOMPARE(a, dec("0.1"));
        QCOMPARE(b, dec("0.2"));
        // The same sum in double would print as 0.30000000000000004.
        QCOMPARE((a + b).Texto(), QString("0.3"));
        // Both posts exist only in the cache, and dropping them leaves public.preco as it was.
        q.CancelUpdates();
    }
};

// The main function made here sets up the application object that the grid and edit tests need.
// The .moc include after it is required because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestDataDecimal)
#include "tst_data_decimal.moc"
