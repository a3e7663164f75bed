// The global routines that work on text and values only.
#include "module/GlobalRoutines.h"

#include <QTest>

using namespace korva;

// Checks the global text and value routines against tables of inputs and expected results. Each
// test comes as a pair: the function ending in _data fills the rows, and Qt Test then runs its
// partner once for each row, which fetches the columns by name and type. The section tests compare
// whole SQL texts in both directions, and the round trip feeds the result of switching off back
// into switching on.
class TestModuleText : public QObject
{
    Q_OBJECT
private slots:
    void substituiTexto_data();
    void substituiTexto();
    void iif_data();
    void iif();
    void alternaSecoes_data();
    void alternaSecoes();
    void alternaSecoesRoundTrip_data();
    void alternaSecoesRoundTrip();
};

void TestModuleText::substituiTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("antigo");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("every occurrence") << "a-b-c"
                                      << "-"
                                      << "+"
                                      << "a+b+c";
    // The first match takes characters 0 and 1, and the single "a" left over cannot match again,
    // so "aaa" becomes "ba" and not "ab" or "bb".
    QTest::newRow("no overlap, left to right") << "aaa"
                                               << "aa"
                                               << "b"
                                               << "ba";
    // The new text contains the old one, so a search that went back over its own output would
    // never end.
    QTest::newRow("inserted text not searched again") << "xax"
                                                      << "a"
                                                      << "aa"
                                                      << "xaax";
    QTest::newRow("letter case matters") << "Abc abc"
                                         << "abc"
                                         << "z"
                                         << "Abc z";
    // Both markers go, and the blank that followed the second one stays as the separator in "USER
    // NAME".
    QTest::newRow("removal") << "*BDE*USER*BDE* NAME"
                             << "*BDE*"
                             << ""
                             << "USER NAME";
    QTest::newRow("absent") << "abc"
                            << "x"
                            << "y"
                            << "abc";
    // An empty text matches at every position, and a plain QString replace would give "yaybycy";
    // the routine has to return the input as it was.
    QTest::newRow("empty old changes nothing") << "abc"
                                               << ""
                                               << "y"
                                               << "abc";
}

void TestModuleText::substituiTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, antigo);
    QFETCH(QString, novo);
    QFETCH(QString, esperado);
    QCOMPARE(SubstituiTexto(texto, antigo, novo), esperado);
}

void TestModuleText::iif_data()
{
    // Both columns are QVariant because the condition may be a boolean or a number, and the two
    // outcomes differ in type, text against integer.
    QTest::addColumn<QVariant>("condicao");
    QTest::addColumn<QVariant>("esperado");
    QTest::newRow("true") << QVariant(true) << QVariant(QStringLiteral("sim"));
    QTest::newRow("false") << QVariant(false) << QVariant(42);
    QTest::newRow("non-zero number") << QVariant(7) << QVariant(QStringLiteral("sim"));
    QTest::newRow("zero") << QVariant(0) << QVariant(42);
}

void TestModuleText::iif()
{
    QFETCH(QVariant, condicao);
    QFETCH(QVariant, esperado);
    QCOMPARE(Iif(condicao, QStringLiteral("sim"), 42), esperado);
}

void TestModuleText::alternaSecoes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("secoes");
    QTest::addColumn<bool>("ativar");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("deactivate one parameter")
        << "select * from t where a = 1 /*FILTRO(I)*/ and b = :b /*FILTRO(F)*/ order by 1" << QStringList {"FILTRO"}
        << false << "select * from t where a = 1 /*FILTRO(R) and b = ::b FILTRO(R)*/ order by 1";
    QTest::newRow("activate one parameter")
        << "select * from t where a = 1 /*FILTRO(R) and b = ::b FILTRO(R)*/ order by 1" << QStringList {"FILTRO"}
        << true << "select * from t where a = 1 /*FILTRO(I)*/ and b = :b /*FILTRO(F)*/ order by 1";
    QTest::newRow("every section of the name, others untouched")
        << "x /*A(I)*/:p/*A(F)*/ y /*B(I)*/:q/*B(F)*/ z /*A(I)*/:r/*A(F)*/" << QStringList {"A"} << false
        << "x /*A(R)::pA(R)*/ y /*B(I)*/:q/*B(F)*/ z /*A(R)::rA(R)*/";
    // The list names B before A while the text has A first; both must still be switched.
    QTest::newRow("names in list order") << "/*A(R)::aA(R)*/ /*B(R)::bB(R)*/" << QStringList {"B", "A"} << true
                                         << "/*A(I)*/:a/*A(F)*/ /*B(I)*/:b/*B(F)*/";
    // There is no (R) marker to find, so nothing changes.
    QTest::newRow("already in the asked form")
        << "x /*A(I)*/:p/*A(F)*/" << QStringList {"A"} << true << "x /*A(I)*/:p/*A(F)*/";
    // Half a conversion would open a comment that nothing closes, so a section without its end
    // marker is left whole.
    QTest::newRow("end marker missing") << "x /*A(I)*/:p" << QStringList {"A"} << false << "x /*A(I)*/:p";
    QTest::newRow("text outside the section keeps its colons")
        << "select :x, '10:30' /*A(I)*/ and c = :c /*A(F)*/ where y = :y" << QStringList {"A"} << false
        << "select :x, '10:30' /*A(R) and c = ::c A(R)*/ where y = :y";
}

void TestModuleText::alternaSecoes()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, secoes);
    QFETCH(bool, ativar);
    QFETCH(QString, esperado);
    QCOMPARE(AlternaSecoesSQLTexto(sql, secoes, ativar), esperado);
}

void TestModuleText::alternaSecoesRoundTrip_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("one parameter") << "select 1 from dual where 1 = 1\n/*S(I)*/ and x = :x /*S(F)*/\n";
    // Colons that are already double, and one inside a quoted text, must survive too. If each
    // colon is doubled, ":v::numeric" becomes "::v::::numeric", and halving the pairs restores it.
    QTest::newRow("server cast inside") << "select 1 /*S(I)*/ , :v::numeric , 'a:b' /*S(F)*/ from dual";
    QTest::newRow("two sections") << "/*S(I)*/:a/*S(F)*/ and /*S(I)*/ :b and :c /*S(F)*/";
}

void TestModuleText::alternaSecoesRoundTrip()
{
    QFETCH(QString, sql);
    const QString off = AlternaSecoesSQLTexto(sql, {QStringLiteral("S")}, false);
    // Without this check a routine that changed nothing would pass the round trip.
    QVERIFY(off != sql);
    // No opening marker may remain, which with two sections proves that the second one was
    // switched as well.
    QVERIFY(!off.contains(QLatin1String("(I)*/")));
    QCOMPARE(AlternaSecoesSQLTexto(off, {QStringLiteral("S")}, true), sql);
}

QTEST_APPLESS_MAIN(TestModuleText)
#include "tst_module_text.moc"
