// TNumEdit: reading the value, the typing rules with real key events, the range check on
// leaving, and the painted text, under the Portuguese, Spanish and English locales.

#include "framework/controls/NumEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <limits>

using namespace korva;

namespace {

// Each row of the locale-driven tables is added once per entry, so the same rules run with a comma
// as the decimal separator (pt_BR, es_ES) and with a point (en_US).
const char *const kLocales[] = {"pt_BR", "es_ES", "en_US"};

// Texts are written with ',' as the decimal separator and '.' for thousands; for a
// locale whose decimal separator is '.', both are swapped.
QString local(const QString &s, const QLocale &l)
{
    if (l.decimalPoint() == QLatin1String(","))
        return s;
    QString r = s;
    // One pass with an else branch, so a character just swapped is not swapped back: for en_US
    // "1.234,56" becomes "1,234.56". The length stays the same, which lets caret positions in the
    // tables hold for every locale.
    for (QChar &c : r) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return r;
}

// A shown window with the control and a plain edit beside it, so that focus has somewhere to go.
// The widget must stay the first member: the two edits take its address as parent when they are
// initialised, and it deletes them when it is destroyed.
struct Window
{
    QWidget w;
    TNumEdit *edit = new TNumEdit(&w);
    QLineEdit *other = new QLineEdit(&w);
    Window()
    {
        auto *l = new QVBoxLayout(&w);
        l->addWidget(edit);
        l->addWidget(other);
        w.show();
        // Keyboard focus is given only inside an active window, and the tests built on this struct
        // send keys to the focused control or check what changes as focus moves.
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. QFETCH finds a column by its name and type, so both must match between
// the pair.
class TstFrameworkNumEdit : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each row as well as each plain test. The default locale is shared by the whole
    // process, so a locale set by one test would otherwise carry over to the next. The tests set
    // theirs before creating the control.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void readsValue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        for (const char *loc : kLocales) {
            const QString L = QString::fromLatin1(loc);
            // The locale goes into the row name so that the same case can be told apart in the
            // three runs. The order of the streamed values must follow the order of the columns.
            auto row = [&](const char *name, const char *text, double v) {
                QTest::newRow(qPrintable(L + ": " + name)) << L << QString::fromUtf8(text) << v;
            };
            row("empty", "", 0);
            row("only decimals", ",5", 0.5);
            row("thousands skipped", "1.234,56", 1234.56);
            // Only the first decimal separator splits the number; the digits after a later one
            // simply go on as decimals, so "1,2,3" reads as 1 followed by .23.
            row("later separators skipped", "1,2,3", 1.23);
            // A minus counts only at the front. Between digits it is dropped and the digits join
            // up: 12 and 3 give 123.
            row("inner minus ignored", "12-3", 123);
            row("negative zero", "-0,00", 0);
            row("negative", "-12,5", -12.5);
            row("letters skipped", "a1b2", 12);
        }
    }
    void readsValue()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        TNumEdit e;
        e.setText(local(text, QLocale()));
        QCOMPARE(e.Value(), value);
        // Comparing cannot tell -0.0 from 0.0, so the sign bit is checked apart: "-0,00" must read
        // as plain zero, while -12.5 may carry its sign.
        QVERIFY(!std::signbit(e.Value()) || value < 0);
        // the exact reading agrees
        QCOMPARE(e.ExactValue(), DecimalExato::DeDouble(value));
    }

    // Amounts beyond a double's digits pass exactly both ways: written with the control's
    // decimals (half away from zero) and read back.
    void exactValue_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("decimais");
        QTest::addColumn<QString>("texto"); // pt_BR
        // Near this amount neighbouring doubles are 1/64 apart, so a double can only come close to
        // .54. The decimal path has to carry the amount itself.
        QTest::newRow("more digits than a double holds") << "98765432109876.54" << 2 << "98765432109876,54";
        // Exactly halfway between 0.12 and 0.13, so it tells half away from zero apart from half
        // to even, which would give 0,12. The 2.5 row does the same with no decimals: 3, not 2.
        QTest::newRow("rounded half away from zero") << "0.125" << 2 << "0,13";
        QTest::newRow("negative, padded") << "-1234.5" << 2 << "-1234,50";
        QTest::newRow("no decimals") << "2.5" << 0 << "3";
        QTest::newRow("five decimals") << "12.345678" << 5 << "12,34568";
        QTest::newRow("zero") << "0" << 2 << "0,00";
    }
    void exactValue()
    {
        QFETCH(QString, valor);
        QFETCH(int, decimais);
        QFETCH(QString, texto);
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        TNumEdit e;
        // The decimals are set before the value because writing rounds to the decimals in force at
        // that moment.
        e.SetDecimals(decimais);
        e.SetExactValue(DecimalExato::DeTexto(valor));
        QCOMPARE(e.text(), texto);
        // What is read back is the rounded amount, not the one written: 12.345678 with five
        // decimals returns as 12.34568.
        QCOMPARE(e.ExactValue(), DecimalExato::DeTexto(valor).Arredondado(decimais));
    }

    // Typed keys on a focused control: start text, caret (-1: whole text selected),
    // decimals, keys ("\b" is backspace) -> text, caret, beeps.
    void typing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretAfter");
        QTest::addColumn<int>("beeps");
        for (const char *loc : kLocales) {
            const QString L = QString::fromLatin1(loc);
            auto row = [&](const char *name, const char *start, int caret, int dec, const char *keys, const char *text,
                           int caretAfter, int beeps) {
                QTest::newRow(qPrintable(L + ": " + name))
                    << L << QString::fromUtf8(start) << caret << dec << QString::fromUtf8(keys)
                    << QString::fromUtf8(text) << caretAfter << beeps;
            };
            row("digit typed", "12,50", 2, 2, "9", "129,50", 3, 0);
            row("no separator with 0 decimals (comma)", "12", 2, 0, ",", "12", 2, 1);
            row("no separator with 0 decimals (point)", "12", 2, 0, ".", "12", 2, 1);
            // The 7 goes in at the caret, giving "12,750", and the last digit drops off to keep
            // two decimals: "12,75", with the caret after the 7. In the next row the caret is at
            // the end, where no digit is left to push out, so the key is refused.
            row("full decimals: digit pushes the last out", "12,50", 3, 2, "7", "12,75", 4, 0);
            row("full decimals: caret at end beeps", "12,50", 5, 2, "7", "12,50", 5, 1);
            row("full decimals: backspace passes", "12,50", 5, 2, "\b", "12,5", 4, 0);
            row("second separator jumps after the first", "12,50", 1, 2, ",", "12,50", 3, 0);
            // For en_US the key is swapped as well, so this row types a comma there. Together with
            // the row above, both keys are tried in each locale.
            row("point is the separator too", "12,50", 1, 2, ".", "12,50", 3, 0);
            // The separator splits the number at the caret and the digits after it become
            // decimals: "12,345" is cut to two places, "12,34".
            row("separator cuts to the decimals", "12345", 2, 2, ",", "12,34", 3, 0);
            row("separator at the end", "12", 2, 2, ",5", "12,5", 4, 0);
            // The minus goes to the front wherever the caret is, and the caret moves one place
            // right to stay between the same digits. Removing the minus moves it one place back.
            // At position 0 it stays put, in front of the new sign.
            row("minus on positive prefixes", "12,50", 3, 2, "-", "-12,50", 4, 0);
            row("minus at the start stays at the start", "12,50", 0, 2, "-", "-12,50", 0, 0);
            row("minus on negative removes", "-12,50", 4, 2, "-", "12,50", 3, 0);
            row("minus on zero does nothing", "0,00", 1, 2, "-", "0,00", 1, 0);
            row("minus over the whole text replaces it", "12,50", -1, 2, "-", "-", 1, 0);
            row("digit before the minus beeps", "-12,50", 0, 2, "5", "-12,50", 0, 1);
            row("letter beeps", "12", 2, 2, "a", "12", 2, 1);
            row("whole text replaced by a digit", "12,50", -1, 2, "7", "7", 1, 0);
            // The 7 is a third decimal typed at the end, so it is the one key refused, and the
            // text stops at seven characters.
            row("typed number", "", 0, 2, "1234,567", "1234,56", 7, 1);
            // words a number parser would take for NaN and infinity are refused key by key
            row("NaN typed", "12,50", 5, 2, "NaN", "12,50", 5, 3);
            row("inf typed", "12,50", 0, 2, "inf", "12,50", 0, 3);
            // The minus replaces the selected text and is accepted; the eight letters that follow
            // are refused one by one, hence eight beeps.
            row("Infinity typed over the text", "12,50", -1, 2, "-Infinity", "-", 1, 8);
        }
    }

    // Nothing pasted or written makes a value that is not a finite number: the text
    // "NaN" or "inf" reads as its digits (none), a run of digits beyond any amount reads
    // as 0, and a non-finite value written shows and reads as 0.
    void nonFiniteNeverAValue_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<double>("value");
        QTest::newRow("NaN") << "NaN" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("-Infinity") << "-Infinity" << 0.0;
        // The letter is skipped and the digits on both sides join, so this reads as 1400 and not
        // as a power of ten.
        QTest::newRow("1e400") << "1e400" << 1400.0;
        // As a number this is far above the largest double (about 1.8e308), so the reading has to
        // fall back to 0 instead of infinity.
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << 0.0;
        QTest::newRow("nan with digits") << "nan5" << 5.0;
    }
    void nonFiniteNeverAValue()
    {
        QFETCH(QString, pasted);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        Window win;
        TNumEdit *e = win.edit;
        e->setFocus();
        e->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        // Pasting, unlike typing, leaves the letters in the text; it is the reading that skips
        // them. This must be checked before the focus moves, because coming back rewrites the text
        // from the value.
        QCOMPARE(e->text(), pasted);
        QVERIFY(std::isfinite(e->Value()));
        QCOMPARE(e->Value(), value);
        QCOMPARE(e->ExactValue(), DecimalExato::DeDouble(value));
        // leaving and coming back shows the value read, digits only
        win.other->setFocus();
        QVERIFY(!e->DisplayText().contains(QLatin1String("nan"), Qt::CaseInsensitive));
        QVERIFY(!e->DisplayText().contains(QLatin1String("inf"), Qt::CaseInsensitive));
        e->setFocus();
        QCOMPARE(e->text(), e->FixedText(value));
    }

    void nonFiniteWrittenShowsZero_data()
    {
        QTest::addColumn<double>("written");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }
    void nonFiniteWrittenShowsZero()
    {
        QFETCH(double, written);
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        TNumEdit e;
        // Starting from 12.5 shows that the zero comes from the non-finite write and is not just
        // the control's initial state.
        e.SetValue(12.5);
        e.SetValue(written);
        QCOMPARE(e.text(), QStringLiteral("0,00"));
        QCOMPARE(e.Value(), 0.0);
        QCOMPARE(e.DisplayText(), QStringLiteral("0,00"));
    }
    void typing()
    {
        QFETCH(QString, locale);
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(int, decimals);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, caretAfter);
        QFETCH(int, beeps);
        QLocale::setDefault(QLocale(locale));
        const QLocale l;
        Window win;
        TNumEdit *e = win.edit;
        e->SetDecimals(decimals);
        e->setFocus();
        QVERIFY(e->hasFocus());
        e->setText(local(start, l));
        if (caret < 0)
            e->selectAll();
        else
            e->setCursorPosition(caret);
        // Created after the text and caret are set up, so that it counts only refusals caused by
        // the keys.
        QSignalSpy refused(e, &TNumEdit::refused);
        // Keys are sent one at a time because backspace has to go as a key code, not as text. It
        // passes through the locale swap unchanged.
        for (QChar k : local(keys, l)) {
            if (k == QLatin1Char('\b'))
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                QTest::keyClicks(e, QString(k));
        }
        QCOMPARE(e->text(), local(text, l));
        QCOMPARE(e->cursorPosition(), caretAfter);
        QCOMPARE(int(refused.count()), beeps);
        // A lone minus is a valid state while typing and reads as zero until a digit follows.
        if (caret < 0 && keys == "-")
            QCOMPARE(e->Value(), 0.0);
    }

    void textDoesNotGrowBeyondTheBox()
    {
        QLocale::setDefault(QLocale("pt_BR"));
        Window win;
        TNumEdit *e = win.edit;
        e->SetDecimals(0);
        // Room for five digits plus 30 pixels for the frame and margins, so at least five digits
        // must fit but the fifteen typed below cannot.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 30);
        e->setFocus();
        e->selectAll();
        QSignalSpy refused(e, &TNumEdit::refused);
        QTest::keyClicks(e, QStringLiteral("123456789012345"));
        QVERIFY(refused.count() > 0);
        QVERIFY(e->text().size() >= 5);
        QVERIFY(e->text().size() < 15);
        // The text kept is the beginning of what was typed: once the box is full, further digits
        // are refused and nothing already there is pushed out.
        QVERIFY(QStringLiteral("123456789012345").startsWith(e->text()));
        // Room again after a backspace.
        const QString full = e->text();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QStringLiteral("7"));
        QCOMPARE(e->text(), full.chopped(1) + QLatin1Char('7'));
    }

    void enteringSelectsFixedText()
    {
        QLocale::setDefault(QLocale("pt_BR"));
        Window win;
        win.edit->SetValue(12345.5);
        QCOMPARE(win.edit->DisplayText(), QStringLiteral("12.345,50"));
        win.other->setFocus();
        // Focus comes back through the keyboard, as a user would do it with Shift+Tab, and the
        // whole text has to arrive selected.
        QTest::keyClick(win.other, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(win.edit->hasFocus());
        QCOMPARE(win.edit->text(), QStringLiteral("12345,50"));
        QCOMPARE(win.edit->selectedText(), QStringLiteral("12345,50"));
        // Changing the decimals while the control has focus rewrites the text being edited at
        // once. The thousands separator, switched off next, shows only in the display text, since
        // the edited text never had one here.
        win.edit->SetDecimals(3);
        QCOMPARE(win.edit->text(), QStringLiteral("12345,500"));
        win.edit->SetShowSeparator(false);
        QCOMPARE(win.edit->DisplayText(), QStringLiteral("12345,500"));
    }

    void range_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("below") << 1.0 << 10.0 << "0" << false;
        QTest::newRow("above") << 1.0 << 10.0 << "11" << false;
        QTest::newRow("upper bound") << 1.0 << 10.0 << "10" << true;
        QTest::newRow("lower bound") << 1.0 << 10.0 << "1" << true;
        // Both limits at zero mean no check at all. With only the upper limit set, the zero below
        // is a real limit: -5 is held back and 0 passes.
        QTest::newRow("no range") << 0.0 << 0.0 << "999999" << true;
        QTest::newRow("only max, negative") << 0.0 << 10.0 << "-5" << false;
        QTest::newRow("only max, zero") << 0.0 << 10.0 << "0" << true;
    }
    void range()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QString, typed);
        QFETCH(bool, leaves);
        QLocale::setDefault(QLocale("pt_BR"));
        Window win;
        TNumEdit *e = win.edit;
        e->SetDecimals(0);
        e->MinValue = minValue;
        e->MaxValue = maxValue;
        int outOfRange = 0, exits = 0;
        e->OnOutOfRange = [&](TNumEdit *sender) {
            QCOMPARE(sender, e);
            ++outOfRange;
        };
        e->OnExit = [&](TNumEdit *) {
            ++exits;
        };
        e->setFocus();
        e->selectAll();
        // "-5": the minus replaces the selected text, then the digit follows it.
        QTest::keyClicks(e, typed);
        // Tab tries to leave the control, which triggers the range check. A value out of range
        // keeps the focus and calls OnOutOfRange once; OnExit is called only when the control is
        // really left.
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(e->hasFocus(), !leaves);
        QCOMPARE(outOfRange, leaves ? 0 : 1);
        QCOMPARE(exits, leaves ? 1 : 0);
        // After a refused exit the whole text is selected, so the next key typed replaces the
        // wrong value.
        if (!leaves)
            QCOMPARE(e->selectedText(), e->text());
    }

    void paintsFormattedValueWithoutFocus_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        QTest::newRow("pt_BR") << "pt_BR"
                               << "12.345,50"
                               << "12345,50";
        QTest::newRow("es_ES") << "es_ES"
                               << "12.345,50"
                               << "12345,50";
        QTest::newRow("en_US") << "en_US"
                               << "12,345.50"
                               << "12345.50";
    }
    void paintsFormattedValueWithoutFocus()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        QLocale::setDefault(QLocale(locale));
        Window win;
        win.edit->SetValue(12345.5);
        win.other->setFocus();
        // The two texts live side by side: the grouped one is only for painting, while text()
        // keeps the plain form used for editing.
        QCOMPARE(win.edit->DisplayText(), shown);
        QCOMPARE(win.edit->text(), edited);
        // The unfocused control paints the formatted text: it differs from a plain edit's.
        QLineEdit plain(&win.w);
        // Same size, alignment and parent as the control, so that the text is what should make the
        // pictures differ. Declared after the window, the plain edit is destroyed first and
        // removes itself from its parent.
        plain.setGeometry(win.edit->geometry());
        plain.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        plain.setText(shown);
        QImage painted = win.edit->grab().toImage();
        QImage expected = plain.grab().toImage();
        plain.setText(edited);
        QImage unformatted = plain.grab().toImage();
        QVERIFY(painted != unformatted);
        // Guards the check above: if the two texts gave the same picture in a plain edit, a
        // difference in the control would prove nothing about the format.
        QVERIFY(expected != unformatted);
        // Disabled: grey text.
        win.edit->setEnabled(false);
        QVERIFY(win.edit->grab().toImage() != painted);
    }
};

QTEST_MAIN(TstFrameworkNumEdit)
#include "tst_framework_numedit.moc"
