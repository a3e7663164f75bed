// Display formats and day-based date-times.
#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/DbTypes.h"

#include <QTest>
#include <limits>

using namespace korva;

// Checks the conversions between text and numbers, exact decimals or date-times, with ',' as the
// decimal separator, '.' between thousands and day before month. Qt Test runs each private slot as
// a test; a slot ending in _data only fills the table whose rows the slot of the same name then
// fetches one at a time. Formatting is compared with fixed text, while several parsing tests also
// go back the other way. The slots share no state, so they need no particular order.
class TestDataFormat : public QObject
{
    Q_OBJECT
private slots:
    void formatFloat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouping") << ",0.00" << 1234.5 << "1.234,50";
        QTest::newRow("millions") << ",0.00" << 1234567.891 << "1.234.567,89";
        QTest::newRow("small") << ",0.00" << 0.5 << "0,50";
        QTest::newRow("negative") << ",0.00" << -1234.5 << "-1.234,50";
        // The double nearest to 2.675 lies slightly below it, so rounding the binary value would
        // give 2,67. Expecting 2,68 means the rounding must work on the decimal digits.
        QTest::newRow("half up") << "0.00" << 2.675 << "2,68";
        // Halves move away from zero on the negative side too: -0.125 gives -0,13, where
        // half-to-even would give -0,12.
        QTest::newRow("half up negative") << "0.00" << -0.125 << "-0,13";
        QTest::newRow("five decimals") << ",0.00000" << 3.14159265 << "3,14159";
        QTest::newRow("carry") << "0.00" << 9.999 << "10,00";
        QTest::newRow("optional digits") << "0.##" << 1.5 << "1,5";
        // An optional digit that is not needed takes the separator with it, so 2.0 gives "2" and
        // not "2,".
        QTest::newRow("optional none") << "0.##" << 2.0 << "2";
        // Without a 0 before the point no leading zero is written, hence ",5".
        QTest::newRow("hash only") << "#.##" << 0.5 << ",5";
        QTest::newRow("integer") << "0" << 41.6 << "42";
        QTest::newRow("literal") << "\"R$ \",0.00" << 10.0 << "R$ 10,00";
        // The percent sign is plain text here: 12.34 is not multiplied by 100.
        QTest::newRow("suffix") << "0.0 %" << 12.34 << "12,3 %";
        // The second section formats the magnitude and supplies its own sign marks, so no minus
        // appears inside the parentheses.
        QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << -3.0 << "(3,00)";
        // The section is chosen after rounding: 0.001 is positive, but at two decimals it becomes
        // 0.00 and so takes the third section.
        QTest::newRow("zero section") << "0.00;-0.00;zero" << 0.001 << "zero";
        // A result that rounds to zero loses its minus sign, even with a single section.
        QTest::newRow("negative rounds to zero") << "0.00" << -0.001 << "0,00";
        // Larger than a 32-bit integer can hold, so the whole part must not pass through one.
        QTest::newRow("big") << ",0" << 12345678901.0 << "12.345.678.901";
    }

    void formatFloat()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(format, value), expected);
        // the same picture on the exact value gives the same text
        QCOMPARE(FormatDecimal(format, korva::DecimalExato::DeDouble(value)), expected);
    }

    void floatText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 1.5 << "1,5";
        QTest::newRow("whole") << 100.0 << "100";
        // The sum is stored as 0.30000000000000004; the text must drop that tail.
        QTest::newRow("noise hidden") << 0.1 + 0.2 << "0,3";
        QTest::newRow("negative") << -0.25 << "-0,25";
    }

    void floatText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FloatToStr(value), text);
        // Text that hid the binary noise reads back as plain 0.3, so that row expects 0.3 instead
        // of the original sum.
        QCOMPARE(StrToFloat(text), value == 0.1 + 0.2 ? 0.3 : value);
    }

    void strToFloatRefusesGarbage()
    {
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, StrToFloat("12a"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, StrToFloat(""));
        // A lone '.' is accepted as the decimal separator as well as ','.
        QCOMPARE(StrToFloat("2.5"), 2.5);
    }

    // The words a C library would read as NaN or infinity, and numbers beyond the double
    // range, are no numbers: typed into any field or parameter they never become a value.
    void strToFloatRefusesNonFinite_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *t : {"NaN", "nan", "-nan", "inf", "-inf", "+inf", "INF", "Infinity", "-Infinity", "1e400",
                 "-1e400", "NAN", "-INF"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void strToFloatRefusesNonFinite()
    {
        QFETCH(QString, text);
        // A marker value: a refused conversion must leave the caller's variable untouched, so
        // callers may preset a default.
        double d = 42;
        QVERIFY(!TryStrToFloat(text, d));
        QCOMPARE(d, 42.0); // left as it was
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, StrToFloat(text));
        korva::DecimalExato x;
        QVERIFY(!TryStrToDecimal(text, x));
        // what FloatToStr writes for a non-finite double never reads back as a number
        QVERIFY(!TryStrToFloat(FloatToStr(std::numeric_limits<double>::quiet_NaN()), d));
    }

    // Typed numbers for exact fields: the decimal separator or '.', an exponent, and
    // thousands separators only in well-formed groups before the decimal separator.
    void strToDecimal_data()
    {
        QTest::addColumn<QString>("text");
        // This column holds the canonical text from Texto(): '.' as separator, no grouping, no
        // exponent and no trailing zeros, so " 0,10 " becomes 0.1 and 1,5e3 becomes 1500.
        QTest::addColumn<QString>("value"); // empty: refused
        QTest::newRow("comma") << "1234,56"
                               << "1234.56";
        QTest::newRow("point") << "2.5"
                               << "2.5";
        QTest::newRow("grouped") << "1.234,56"
                                 << "1234.56";
        QTest::newRow("grouped negative") << "-12.345.678,9"
                                          << "-12345678.9";
        QTest::newRow("exponent") << "1,5e3"
                                  << "1500";
        // With no comma present the '.' cannot be a thousands separator, so this is a little over
        // one, not one thousand two hundred thirty-four.
        QTest::newRow("point alone is the decimal point") << "1.234"
                                                          << "1.234";
        QTest::newRow("spaces") << " 0,10 "
                                << "0.1";
        QTest::newRow("bad groups") << "12.34,5"
                                    << "";
        QTest::newRow("group too long") << "1.2345,6"
                                        << "";
        QTest::newRow("two commas") << "1,2,3"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters") << "12a"
                                 << "";
        QTest::newRow("NaN") << "NaN"
                             << "";
        // 1e40 would fit a double, yet it is beyond what the exact decimal accepts.
        QTest::newRow("too big") << "1e40"
                                 << "";
    }

    void strToDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        korva::DecimalExato d;
        QCOMPARE(TryStrToDecimal(text, d), !value.isEmpty());
        if (value.isEmpty()) {
            // Both entry points must agree: where the Try form returns false, the throwing form
            // raises EDatabaseError.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, StrToDecimal(text));
            return;
        }
        QCOMPARE(d.Texto(), value);
        QCOMPARE(StrToDecimal(DecimalToStr(d)), d);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short date") << "dd/mm/yyyy"
                                    << "05/03/2024";
        QTest::newRow("date time") << "dd/mm/yyyy hh:nn:ss"
                                   << "05/03/2024 07:08:09";
        // "mm" means the month unless it follows the hours, where it means minutes: 08 here, not
        // 03.
        QTest::newRow("minutes after hours") << "hh:mm"
                                             << "07:08";
        QTest::newRow("short") << "d/m/yy"
                               << "5/3/24";
        QTest::newRow("literal") << "yyyy'-'mm"
                                 << "2024-03";
    }

    void formatDateTime()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // Day 5, month 3, hour 7, minute 8 and second 9 all differ, so a swapped field shows up in
        // the text.
        QCOMPARE(FormatDateTime(format, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), expected);
    }

    void dateText()
    {
        const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
        // A time of exactly midnight is left out of the text; one hour later the full time
        // appears, seconds included.
        QCOMPARE(DateTimeToStr(midnight), QString("05/03/2024"));
        QCOMPARE(DateTimeToStr(midnight.addSecs(3600)), QString("05/03/2024 01:00:00"));
        QCOMPARE(StrToDateTime("05/03/2024 01:00"), midnight.addSecs(3600));
        // Single-digit day and month are accepted, and the two-digit year 24 is read as 2024.
        QCOMPARE(StrToDateTime("5/3/24"), midnight);
        // A day that does not exist is refused rather than rolled over into March.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, StrToDateTime("31/02/2024"));
    }

    void delphiDateTime_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::newRow("epoch") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("one day") << 1.0 << QDateTime(QDate(1899, 12, 31), QTime(0, 0));
        QTest::newRow("noon") << 45000.5 << QDateTime(QDate(2023, 3, 15), QTime(12, 0));
        QTest::newRow("quarter") << 45292.25 << QDateTime(QDate(2024, 1, 1), QTime(6, 0));
        // Before the epoch the whole part counts days backwards but the fraction still runs
        // forwards within the day: -1 is 29 December and .25 is 06:00. Plain subtraction of 1.25
        // days would land on 28 December at 18:00.
        QTest::newRow("before epoch") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    }

    void delphiDateTime()
    {
        QFETCH(double, value);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(FromDelphiDateTime(value), dateTime);
        QCOMPARE(ToDelphiDateTime(dateTime), value);
    }
};

// Starts the tests without a GUI application. The .moc include below is needed because the
// Q_OBJECT class is defined in this .cpp rather than in a header.
QTEST_GUILESS_MAIN(TestDataFormat)
#include "tst_data_format.moc"
