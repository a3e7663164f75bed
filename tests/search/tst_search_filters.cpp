// The two filter builders and their literal writing, run offscreen against a fresh
// database.

#include "framework/search/C_FiltroGlobal.h"
#include "framework/search/C_FiltroGlobal2.h"
#include "framework/C_EntryGrid.h"
#include "data/DbExceptions.h"
#include "framework/search/FilterSql.h"
#include "SearchFixture.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace korva;

using namespace korva::search;

namespace {
// Reads the codigo column row by row in dataset order, so comparing the result with a list checks
// the sorting as well as the selection. Rows are fetched by index, with no cursor stepping in the
// loop.
QStringList codes(TDataSet *ds)
{
    QStringList out;
    TField *f = ds->FieldByName("codigo");
    for (int r = 0; r < ds->RowCount(); ++r)
        out << ds->RowValue(r, f->Index()).toString();
    return out;
}

// Criteria in the tests refer to these five columns by name. Their order matters too:
// criteriaGridDefaultsAndCopies expects a newly included criterion to default to codigo, the first
// one.
const QString kList = QStringLiteral("select codigo, nome, cidade, nascimento, ativo from pessoa");

// A list query as a family-2 list holds it, open.
struct ListQuery
{
    TQuery q;
    TEstadoFiltro estado;
    // Counts every AfterOpen, the constructor's own Open included, so it stands at 1 once the
    // object is built. Tests save the value and compare it later to show that a call did not
    // reopen the list.
    int opens = 0;
    ListQuery()
    {
        q.SetDatabaseName("Data_Base");
        q.SQL.Add(kList);
        // Set before Open so that the first opening is counted. The handler captures this, so a
        // ListQuery has to stay where it was built; the tests keep it as a local and pass only
        // references or pointers to its members.
        q.AfterOpen = [this](TDataSet *) {
            ++opens;
        };
        q.Open();
        // Keeps the statement as it stood before filtering. It is taken from SQL.Text() rather
        // than from kList, so it matches what the query object itself returns.
        estado.SQL_INICIAL_Filtro = q.SQL.Text();
    }
};

// Picks an item by its whole text, so a descending column must be given as "nascimento desc".
// QVERIFY returns from this helper only: a missing item marks the test as failed, but the calling
// lambda carries on.
void select(QListWidget *list, const QString &text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    list->setCurrentItem(items.first());
}

// Drives the next TF_FiltroGlobal with fn.
void driveFilter(std::function<void(TF_FiltroGlobal *)> fn)
{
    // Must be armed before the call that opens the dialog, because fn runs while that call is
    // still in progress. A dialog of another class would reach fn as null, so use this only where
    // a TF_FiltroGlobal opens next.
    SearchFixture::drive([fn](QDialog *d) { fn(qobject_cast<TF_FiltroGlobal *>(d)); });
}

// Answers every input box with the next of the values.
void answer(QStringList values)
{
    // The responder is called long after this function has returned, so the queue lives in a
    // shared pointer that the lambda owns. Values are used up across boxes: a button asking for
    // two dates takes two entries.
    auto queue = std::make_shared<QStringList>(std::move(values));
    SetInputResponder([queue](const QString &, const QString &, QString &value) {
        // With no values left the box gets false and its value is not touched, so a box the test
        // did not plan for is never answered with an old value.
        if (queue->isEmpty())
            return false;
        value = queue->takeFirst();
        return true;
    });
}
} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Tests that need the database create a SearchFixture before any query, so
// the data exists when the query opens and the query is destroyed before the fixture.
class TstSearchFilters : public QObject
{
    Q_OBJECT
private slots:
    // Each row expects either a literal or an error and leaves the other one empty. Text is quoted
    // with its apostrophes doubled, while dates and numbers are parsed first and refused when any
    // part does not fit.
    void formatLiteral_data()
    {
        QTest::addColumn<int>("cls");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("error");
        // The class travels through the table as an int, a type QtTest already knows, and
        // formatLiteral casts it back to ValueClass.
        const int T = int(ValueClass::Text), D = int(ValueClass::DateTime), N = int(ValueClass::Number);
        QTest::newRow("text") << T << "abc"
                              << "'abc'" << QString();
        QTest::newRow("text with apostrophes") << T << "x' or '1'='1"
                                               << "'x'' or ''1''=''1'" << QString();
        QTest::newRow("date") << D << "05/01/1990"
                              << "TO_DATE('05/01/1990', 'DD-MM-YYYY')" << QString();
        // Day and month are written back with two digits, so 5/1/1990 gives the same literal as
        // 05/01/1990: the output is built from the parsed date, not copied from the input.
        QTest::newRow("date short") << D << "5/1/1990"
                                    << "TO_DATE('05/01/1990', 'DD-MM-YYYY')" << QString();
        // Well formed but not a calendar date, so checking the pattern alone would not be enough
        // to refuse it.
        QTest::newRow("bad date") << D << "31/02/2020" << QString() << MsgDataInvalida();
        QTest::newRow("date with SQL") << D << "01/01/2020') or (1=1" << QString() << MsgDataInvalida();
        QTest::newRow("number") << N << " 12 "
                                << "12" << QString();
        // A decimal comma becomes a point, since a comma in SQL would separate two values; -1,5 is
        // written as -1.5, without quotes.
        QTest::newRow("decimal comma") << N << "-1,5"
                                       << "-1.5" << QString();
        QTest::newRow("number with SQL") << N << "1 or 1=1" << QString() << MsgNumeroInvalido();
        QTest::newRow("empty number") << N << "" << QString() << MsgNumeroInvalido();
    }
    void formatLiteral()
    {
        QFETCH(int, cls);
        QFETCH(QString, value);
        QFETCH(QString, literal);
        QFETCH(QString, error);
        // Both start empty. When FormatLiteral throws, the assignment to got never happens, so
        // comparing both strings proves that a row gave its literal or its error and not a mix of
        // the two.
        QString got, err;
        try {
            got = FormatLiteral(ValueClass(cls), value, MsgDataInvalida());
        } catch (const ValueError &e) {
            err = e.message;
        }
        QCOMPARE(got, literal);
        QCOMPARE(err, error);
    }

    // ---- TF_FiltroGlobal ----------------------------------------------------------------
    void contendoWithApostrophe()
    {
        // The answer O'B has to come out as '%O''B%' in the criterion: the apostrophe is doubled
        // inside the literal and the wildcards are added around it. Only person 4 matches.
        SearchFixture fx;
        ListQuery list;
        QString memo;
        answer({"O'B"});
        driveFilter([&](TF_FiltroGlobal *f) {
            select(f->ListFieldWhere, "nome");
            f->B_Contendo->click();
            // Read inside the callback, while the dialog can still be reached. The text, leading
            // space included, is later compared with the criterion stored in the state.
            memo = f->MemoWhere->toPlainText();
            f->B_OK->click();
        });
        QVERIFY(AplicaFiltroGlobal(&list.q, list.estado));
        QCOMPARE(memo, QString(" \"nome\" like '%O''B%'"));
        QCOMPARE(codes(&list.q), QStringList {"4"});
        QCOMPARE(list.estado.ULTIMO_CRITERIO_Filtro, memo);
        // The original statement is wrapped whole as a subselect and the criterion is applied
        // outside it, so the list's own SQL does not have to be taken apart.
        QVERIFY(list.q.SQL.Text().startsWith("SELECT * FROM ( " + kList));
        QVERIFY(fx.messages.isEmpty());
    }

    void criterionWithExtraCondition()
    {
        SearchFixture fx;
        ListQuery list;
        list.estado.ULTIMO_CRITERIO_Filtro = "cidade = 'RECIFE'";
        // With true as the third argument no dialog is driven: the stored criterion and the extra
        // condition are applied directly. Each gets its own parentheses, so an OR inside one
        // cannot change the meaning of the other.
        QVERIFY(AplicaFiltroGlobal(&list.q, list.estado, true, "ativo = 1"));
        QVERIFY(list.q.SQL.Text().contains(" where (cidade = 'RECIFE') AND (ativo = 1)"));
        QCOMPARE(codes(&list.q), QStringList {"1"});
        QCOMPARE(list.estado.ULTIMA_CONDICAO_EXTRA, QString("ativo = 1"));
        // Only the extra condition.
        list.estado.ULTIMO_CRITERIO_Filtro.clear();
        // Three rows show that the filter is rebuilt from the initial statement. Had it been
        // stacked on the previous one, ativo = 1 and ativo = 0 together would have left none.
        QVERIFY(AplicaFiltroGlobal(&list.q, list.estado, true, "ativo = 0"));
        QVERIFY(list.q.SQL.Text().contains(" where (ativo = 0)"));
        QCOMPARE(codes(&list.q).size(), 3);
    }

    void orderingWithDescending()
    {
        SearchFixture fx;
        ListQuery list;
        driveFilter([&](TF_FiltroGlobal *f) {
            select(f->ListFieldOrder, "cidade");
            f->B_Adiciona->click();
            // The box affects columns added from now on. cidade was added before it was ticked and
            // stays ascending; nascimento is added afterwards and gets " desc".
            f->CB_Decrescente->setChecked(true);
            select(f->ListFieldOrder, "nascimento");
            f->B_Adiciona->click();
            f->B_OK->click();
        });
        QVERIFY(AplicaFiltroGlobal(&list.q, list.estado));
        QVERIFY(list.q.SQL.Text().contains("/* Clausula ORDER BY */ order by \"cidade\",\"nascimento\" desc"));
        QCOMPARE(codes(&list.q), (QStringList {"5", "2", "4", "1", "3", "6"}));
        // The stored ordering is not SQL: it lists the entries separated by commas and quotes an
        // entry that contains a space, suffix included. In the statement the quotes enclose the
        // column name alone and desc follows them.
        QCOMPARE(list.estado.ULTIMO_ORDER_BY_Filtro, QString("cidade,\"nascimento desc\""));
        // The next run starts with that ordering; removing drops " desc".
        QStringList left, right;
        // The callback ends without clicking OK, so the call below returns false. The lists are
        // copied here because they belong to the dialog. cidade is missing on the left since it is
        // still selected on the right.
        driveFilter([&](TF_FiltroGlobal *f) {
            select(f->ListFieldOrderSelect, "nascimento desc");
            f->B_Remove->click();
            for (int i = 0; i < f->ListFieldOrder->count(); ++i)
                left << f->ListFieldOrder->item(i)->text();
            for (int i = 0; i < f->ListFieldOrderSelect->count(); ++i)
                right << f->ListFieldOrderSelect->item(i)->text();
        });
        QVERIFY(!AplicaFiltroGlobal(&list.q, list.estado)); // cancelled
        QCOMPARE(right, QStringList {"cidade"});
        QCOMPARE(left, (QStringList {"ativo", "codigo", "nascimento", "nome"}));
    }

    void sameStatementDoesNotReopen()
    {
        SearchFixture fx;
        ListQuery list;
        // Seeds the state so that the dialog opens with this text already in the memo; clicking OK
        // alone then applies it. It leaves persons 2 to 6, the five rows checked at the end.
        list.estado.ULTIMO_CRITERIO_Filtro = "codigo > 1";
        driveFilter([](TF_FiltroGlobal *f) { f->B_OK->click(); });
        QVERIFY(AplicaFiltroGlobal(&list.q, list.estado));
        // Taken after the filter was really applied. None of the three attempts that follow may
        // raise it: OK without a change, a change of letter case only, and Cancel.
        const int opens = list.opens;
        // OK again without a change.
        driveFilter([](TF_FiltroGlobal *f) { f->B_OK->click(); });
        QVERIFY(!AplicaFiltroGlobal(&list.q, list.estado));
        // The same statement in other letter case: the old criterion stays.
        driveFilter([](TF_FiltroGlobal *f) {
            f->MemoWhere->setPlainText("CODIGO > 1");
            f->B_OK->click();
        });
        QVERIFY(!AplicaFiltroGlobal(&list.q, list.estado));
        QCOMPARE(list.estado.ULTIMO_CRITERIO_Filtro, QString("codigo > 1"));
        // Cancel.
        driveFilter([](TF_FiltroGlobal *f) {
            f->MemoWhere->setPlainText("codigo > 4");
            f->B_Cancela->click();
        });
        QVERIFY(!AplicaFiltroGlobal(&list.q, list.estado));
        QCOMPARE(list.opens, opens);
        QCOMPARE(codes(&list.q).size(), 5);
        QVERIFY(fx.messages.isEmpty());
    }

    // hidden chooses the way in: false types the text into the memo of the dialog, true passes it
    // as the extra condition with no dialog. Both ways must end in the same refusal, with data and
    // list unchanged.
    void criterionCannotChangeData_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("writing function, shown") << "apaga_pessoas()" << false;
        QTest::newRow("writing function, hidden") << "apaga_pessoas()" << true;
        QTest::newRow("second statement, shown") << "1=1) X; delete from pessoa; --" << false;
        QTest::newRow("second statement, hidden") << "1=1); delete from pessoa; select (1" << true;
        QTest::newRow("row lock") << "codigo in (select codigo from pessoa for update)" << true;
        QTest::newRow("nextval") << "nextval('seq_inexistente') > 0" << true;
    }
    void criterionCannotChangeData()
    {
        QFETCH(QString, memo);
        QFETCH(bool, hidden);
        SearchFixture fx;
        ListQuery list;
        const QString before = list.q.SQL.Text();
        bool stayedOpen = false;
        // Starts as true, the failing value, so only a call that returns false or throws EAbort
        // can satisfy the check below. Either form counts as a refusal.
        bool changed = true;
        if (hidden) {
            try {
                changed = AplicaFiltroGlobal(&list.q, list.estado, true, memo);
            } catch (const EAbort &) {
                changed = false;
            }
        } else {
            driveFilter([&](TF_FiltroGlobal *f) {
                f->MemoWhere->setPlainText(memo);
                f->B_OK->click();
                // A dialog still visible after OK has refused the criterion, and Cancel then ends
                // it. The state is recorded first because it decides whether there is anything
                // left to cancel.
                stayedOpen = f->isVisible();
                if (stayedOpen)
                    f->B_Cancela->click();
            });
            try {
                changed = AplicaFiltroGlobal(&list.q, list.estado);
            } catch (const EAbort &) {
                changed = false;
            }
        }
        QVERIFY(!changed);
        // The counts show that nothing was deleted from pessoa or written to vigia. The checks
        // after them cover the list, which must still be open with its old statement and all six
        // rows, and the connection, which must have no transaction left open.
        QCOMPARE(fx.pessoas(), 6);
        QCOMPARE(fx.vigia(), 0);
        QVERIFY(!fx.messages.isEmpty());
        QVERIFY(fx.messages.last().startsWith(MsgErroNoFiltro()));
        QCOMPARE(list.q.SQL.Text(), before);
        QVERIFY(list.q.Active());
        QCOMPARE(codes(&list.q).size(), 6);
        QVERIFY(list.estado.ULTIMO_CRITERIO_Filtro.isEmpty());
        QVERIFY(!fx.db->InTransaction());
    }

    // button is the object name looked up with findChild, values are the answers for the input
    // boxes in order, and memo is the exact criterion expected. An empty message means that none
    // may be shown.
    void valueBoxes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("message");
        QTest::newRow("= on text, injection")
            << "B_Igual"
            << "nome" << QStringList {"x' or '1'='1"} << " \"nome\" = 'x'' or ''1''=''1'" << QString();
        QTest::newRow("> on number") << "B_Maior"
                                     << "codigo" << QStringList {"4"} << " \"codigo\" > 4" << QString();
        QTest::newRow("= on number, injection")
            << "B_Igual"
            << "codigo" << QStringList {"1 or 1=1"} << QString() << MsgNumeroInvalido();
        QTest::newRow("<> on date") << "B_Diferente"
                                    << "nascimento" << QStringList {"01/05/1990"}
                                    << " \"nascimento\" <> TO_DATE('01/05/1990', 'DD-MM-YYYY')" << QString();
        // This button asks twice, so both dates are used up, first the lower bound and then the
        // upper one. In the next row the second date is invalid and the memo stays empty: no
        // half-built BETWEEN is written.
        QTest::newRow("Período")
            << "B_Periodo"
            << "nascimento" << QStringList {"01/01/1980", "31/12/1989"}
            << " \"nascimento\" BETWEEN TO_DATE('01/01/1980', 'DD-MM-YYYY') AND TO_DATE('31/12/1989', 'DD-MM-YYYY')"
            << QString();
        QTest::newRow("Período, bad date")
            << "B_Periodo"
            << "nascimento" << QStringList {"01/01/1980", "32/12/1989"} << QString() << MsgDataInvalida();
        // A like on a column that is not text casts the column to text and quotes the value as
        // text. So an input that = would refuse as a number is accepted here, with its apostrophes
        // doubled.
        QTest::newRow("Iniciado por on number")
            << "B_IniciadoPor"
            << "codigo" << QStringList {"1' or '1"} << " CAST(\"codigo\" AS text) like '1'' or ''1%'" << QString();
        QTest::newRow("no column") << "B_Igual" << QString() << QStringList {"1"} << QString()
                                   << "Selecione um campo disponível!";
        QTest::newRow("like, no column") << "B_Contendo" << QString() << QStringList {"1"} << QString()
                                         << "Nenhum campo foi selecionado !";
        // An empty answer writes no criterion and shows no message, unlike a value that cannot be
        // parsed.
        QTest::newRow("empty value") << "B_Igual"
                                     << "nome" << QStringList {""} << QString() << QString();
    }
    void valueBoxes()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(QStringList, values);
        QFETCH(QString, memo);
        QFETCH(QString, message);
        SearchFixture fx;
        ListQuery list;
        answer(values);
        QString seen;
        driveFilter([&](TF_FiltroGlobal *f) {
            if (!column.isEmpty())
                select(f->ListFieldWhere, column);
            f->findChild<QPushButton *>(button)->click();
            seen = f->MemoWhere->toPlainText();
            f->B_OK->click();
        });
        // The result is ignored on purpose: some rows produce a criterion and others leave the
        // memo empty. What counts is the memo text, the first message, and a list that is still
        // open over unchanged data.
        AplicaFiltroGlobal(&list.q, list.estado);
        QCOMPARE(seen, memo);
        QCOMPARE(fx.messages.isEmpty() ? QString() : fx.messages.first(), message);
        QCOMPARE(fx.pessoas(), 6);
        QVERIFY(list.q.Active());
    }

    // ---- TF_FiltroGlobal2 ---------------------------------------------------------------
    void criteriaGrid_data()
    {
        QTest::addColumn<QStringList>("rows"); // CONECTOR|CAMPO|OPERADOR|VALOR1|VALOR2
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message");
        // Descending, because the base statement orders by codigo desc. The refused rows expect
        // this same list, which means the filter was not applied at all.
        const QStringList all {"6", "5", "4", "3", "2", "1"};
        QTest::newRow("NULO") << QStringList {"E|nome|NULO||"} << QStringList {"5"} << QString();
        QTest::newRow("no rows: unfiltered, ordering kept") << QStringList {} << all << QString();
        // The values of DENTRO are split at commas and the spaces around them do not matter. 9
        // matches nobody, so with cidade equal to NATAL only 5 and 2 remain.
        QTest::newRow("IGUAL and DENTRO")
            << QStringList {"E|cidade|IGUAL|NATAL|", "E|codigo|DENTRO|2, 5, 9|"} << QStringList {"5", "2"} << QString();
        QTest::newRow("OU") << QStringList {"E|codigo|IGUAL|1|", "OU|codigo|MAIOR IGUAL|6|"} << QStringList {"6", "1"}
                            << QString();
        QTest::newRow("ENTRE dates") << QStringList {"E|nascimento|ENTRE|01/01/1980|31/12/1990"}
                                     << QStringList {"6", "2", "1"} << QString();
        QTest::newRow("CONTENDO with apostrophe")
            << QStringList {"E|nome|CONTENDO|O'B|"} << QStringList {"4"} << QString();
        QTest::newRow("INICIADO on number") << QStringList {"E|codigo|INICIADO|3|"} << QStringList {"3"} << QString();
        // On a text column the input is harmlessly quoted and simply matches no name: no rows and
        // no message. The number and date rows below are refused instead, because their values
        // must parse.
        QTest::newRow("value injection") << QStringList {"E|nome|IGUAL|x' or '1'='1|"} << QStringList {} << QString();
        QTest::newRow("number injection") << QStringList {"E|codigo|IGUAL|1) or (1=1|"} << all << MsgNumeroInvalido();
        QTest::newRow("date injection") << QStringList {"E|nascimento|MENOR|01/01/2000') or ('1'='1|"} << all
                                        << MsgDataInvalida2();
        // Column, operator and connector cannot be quoted as values, so each must be one the
        // builder knows; anything else is refused with the offending text repeated in the message.
        QTest::newRow("column injection") << QStringList {"E|nome\" is not null or \"codigo|IGUAL|1|"} << all
                                          << "Campo inválido no critério: \"nome\" is not null or \"codigo\"";
        QTest::newRow("operator injection")
            << QStringList {"E|codigo|= 1 or 1 =|1|"} << all << "Operador inválido no critério: \"= 1 or 1 =\"";
        QTest::newRow("connector injection") << QStringList {"E|codigo|IGUAL|1|", "OR 1=1 OR|codigo|IGUAL|2|"} << all
                                             << "Conector inválido no critério: \"OR 1=1 OR\"";
    }
    void criteriaGrid()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        SearchFixture fx;
        TQuery list;
        list.SetDatabaseName("Data_Base");
        // The marker comments are part of the statement this builder works on. The test ends by
        // checking that the ordering after the second marker is still the tail of the SQL, whether
        // or not a filter was applied.
        list.SQL.Assign({kList, "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"codigo\" desc"});
        list.Open();
        const QString before = list.SQL.Text();
        TF_FiltroGlobal2 dlg;
        bool stayedOpen = false;
        SearchFixture::drive([&](QDialog *) {
            for (const QString &row : rows) {
                // Each row needs all four bars even when values are empty: "E|nome|NULO||" splits
                // into five parts, the last two empty, and c[4] is read for every row.
                const QStringList c = row.split('|');
                dlg.Q_Criterio->Append();
                dlg.Q_Criterio->FieldByName("CONECTOR")->SetAsString(c[0]);
                dlg.Q_Criterio->FieldByName("CAMPO")->SetAsString(c[1]);
                dlg.Q_Criterio->FieldByName("OPERADOR")->SetAsString(c[2]);
                dlg.Q_Criterio->FieldByName("VALOR1")->SetAsString(c[3]);
                dlg.Q_Criterio->FieldByName("VALOR2")->SetAsString(c[4]);
                dlg.Q_Criterio->Post();
            }
            dlg.B_OK->click();
            stayedOpen = dlg.isVisible();
        });
        dlg.Filtro(&list);
        // An accepted filter sets OK and closes the dialog without a message; a refused one does
        // the opposite on all three counts and must leave the SQL exactly as it was.
        QCOMPARE(dlg.OK, message.isEmpty());
        QCOMPARE(stayedOpen, !message.isEmpty());
        QCOMPARE(fx.messages.isEmpty() ? QString() : fx.messages.first(), message);
        QVERIFY(list.Active());
        QCOMPARE(codes(&list), expected);
        QCOMPARE(fx.pessoas(), 6);
        if (!message.isEmpty())
            QCOMPARE(list.SQL.Text(), before);
        QVERIFY(list.SQL.Text().endsWith("/* Clausula ORDER BY */\nORDER BY \"codigo\" desc\n"));
    }

    void criteriaGridDefaultsAndCopies()
    {
        SearchFixture fx;
        TQuery list;
        list.SetDatabaseName("Data_Base");
        list.SQL.Assign({kList, "/* Clausula WHERE */"});
        list.Open();
        TF_FiltroGlobal2 first;
        SearchFixture::drive([&](QDialog *) {
            first.B_Incluir->click(); // CONECTOR "E", OPERADOR "IGUAL", the first column
            first.Q_Criterio->Edit();
            first.Q_Criterio->FieldByName("VALOR1")->SetAsString("3");
            // Given on purpose although the operator is IGUAL, to check that the unused second
            // value is cleared and does not stay in the saved row.
            first.Q_Criterio->FieldByName("VALOR2")->SetAsString("9");
            first.Q_Criterio->Post();
            first.B_OK->click();
        });
        first.Filtro(&list);
        QVERIFY(first.OK);
        QCOMPARE(first.Q_Criterio->FieldByName("CAMPO")->AsString(), QString("codigo"));
        QVERIFY(first.Q_Criterio->FieldByName("VALOR2")->IsNull()); // only ENTRE keeps it
        QCOMPARE(codes(&list), QStringList {"3"});

        // The list keeps the rows and hands them to the next builder.
        TQuery kept;
        kept.SetDatabaseName("Data_Base");
        // An empty result with the five criterion columns, typed and sized by the casts; where 1 =
        // 0 keeps it without rows. The query is not opened here, so CopiaCriterios has to leave it
        // open with the one copied row.
        kept.SQL.Add("select cast(null as varchar(2)) conector, cast(null as varchar(30)) campo,"
                     " cast(null as varchar(15)) operador, cast(null as varchar(40)) valor1,"
                     " cast(null as varchar(40)) valor2 where 1 = 0");
        TF_FiltroGlobal2::CopiaCriterios(first.Q_Criterio, &kept);
        QCOMPARE(kept.RecordCount(), 1);
        TF_FiltroGlobal2 second;
        TF_FiltroGlobal2::CopiaCriterios(&kept, second.Q_Criterio);
        SearchFixture::drive([&](QDialog *) {
            second.Q_Criterio->Edit();
            // Switching the copied row to NULO must drop the 3 it carried in VALOR1 by the time
            // Post returns. Every person has a codigo, so the filtered list ends up empty.
            second.Q_Criterio->FieldByName("OPERADOR")->SetAsString("NULO");
            second.Q_Criterio->Post();
            QVERIFY(second.Q_Criterio->FieldByName("VALOR1")->IsNull());
            second.B_OK->click();
        });
        second.Filtro(&list);
        QVERIFY(second.OK);
        QVERIFY(codes(&list).isEmpty());
    }

    // ---- The list templates' "&Filtro" -------------------------------------------------
    void family2ListFilter()
    {
        SearchFixture fx;
        // The list template tests call this before using a window's filter. From then on the
        // window keeps the filter state in its own fields, and list.estado plays no part in what
        // B_FiltroClick does.
        InstalaFiltrosNasListas();
        ListQuery list;
        TF_EntryGrid2 window;
        window.SetMaintableFiltro(&list.q);
        window.SQL_INICIAL_Filtro = list.q.SQL.Text();
        driveFilter([](TF_FiltroGlobal *f) {
            f->MemoWhere->setPlainText("codigo > 4");
            f->B_OK->click();
        });
        window.B_FiltroClick();
        QCOMPARE(codes(&list.q), (QStringList {"5", "6"}));
        QCOMPARE(window.ULTIMO_CRITERIO_Filtro, QString("codigo > 4"));
        const int opens = list.opens;
        // Unchanged: not reopened.
        driveFilter([](TF_FiltroGlobal *f) { f->B_OK->click(); });
        window.B_FiltroClick();
        QCOMPARE(list.opens, opens);
        // A criterion that writes is refused before the list reopens.
        const QString before = list.q.SQL.Text();
        driveFilter([](TF_FiltroGlobal *f) {
            f->MemoWhere->setPlainText("apaga_pessoas()");
            f->B_OK->click();
        });
        window.B_FiltroClick();
        QCOMPARE(fx.pessoas(), 6);
        QCOMPARE(list.q.SQL.Text(), before);
        QCOMPARE(window.ULTIMO_CRITERIO_Filtro, QString("codigo > 4"));
        QVERIFY(!fx.messages.isEmpty());
        QVERIFY(fx.messages.last().startsWith(MsgErroNoFiltro()));
    }

    // The list narrows itself by a condition of its own, kept with the user's criterion.
    void family2ListAplicaFiltro_data()
    {
        QTest::addColumn<QString>("criterio"); // the user's last criterion
        QTest::addColumn<QString>("condicao");
        // Expected both as the return value of AplicaFiltro and as a change in the SQL text. Rows
        // with false keep all six persons and end with a message.
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message"); // start of the message shown, if any
        QTest::newRow("condition alone") << QString() << "ativo = 1" << true << QStringList {"1", "2", "4"}
                                         << QString();
        QTest::newRow("condition and criterion") << "cidade = 'RECIFE'"
                                                 << "ativo = 1" << true << QStringList {"1"} << QString();
        QTest::newRow("condition on a date")
            << QString() << "nascimento >= DATE '1990-01-01'" << true << QStringList {"1", "4", "6"} << QString();
        QTest::newRow("condition that does not run") << QString() << "sem_coluna = 1" << false
                                                     << QStringList {"1", "2", "3", "4", "5", "6"} << MsgErroNoFiltro();
        QTest::newRow("condition that writes") << QString() << "apaga_pessoas()" << false
                                               << QStringList {"1", "2", "3", "4", "5", "6"} << MsgErroNoFiltro();
    }
    void family2ListAplicaFiltro()
    {
        QFETCH(QString, criterio);
        QFETCH(QString, condicao);
        QFETCH(bool, reopened);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        SearchFixture fx;
        InstalaFiltrosNasListas();
        ListQuery list;
        TF_EntryGrid2 window;
        window.MainTable = &list.q; // MainTableFiltro unset: the list's own dataset
        window.ULTIMO_CRITERIO_Filtro = criterio;
        const QString before = list.q.SQL.Text();
        // Starts as the opposite of the expected value, so the comparison below can pass only if
        // the call returned or threw.
        bool changed = !reopened;
        try {
            changed = window.AplicaFiltro(condicao);
        } catch (const EAbort &) {
            changed = false;
        }
        QCOMPARE(changed, reopened);
        QCOMPARE(list.q.SQL.Text() != before, reopened);
        QVERIFY(list.q.Active());
        QCOMPARE(codes(&list.q), expected);
        // AplicaFiltro itself fills in the dataset and the initial statement that the test left
        // unset. The condition is remembered even in the rows where it is refused, since these
        // checks run before the branch on message.
        QCOMPARE(window.MainTableFiltro, &list.q);
        QCOMPARE(window.SQL_INICIAL_Filtro, list.estado.SQL_INICIAL_Filtro);
        QCOMPARE(window.ULTIMA_CONDICAO_EXTRA, condicao);
        QCOMPARE(window.ULTIMO_CRITERIO_Filtro, criterio);
        QCOMPARE(fx.pessoas(), 6);
        QCOMPARE(fx.vigia(), 0);
        if (message.isEmpty()) {
            QVERIFY2(fx.messages.isEmpty(), qPrintable(fx.messages.join(" | ")));
        } else {
            QVERIFY(!fx.messages.isEmpty());
            QVERIFY(fx.messages.last().startsWith(message));
            return;
        }

        // The same condition again changes nothing and does not reopen.
        const int opensAfter = list.opens;
        QVERIFY(!window.AplicaFiltro(condicao));
        QCOMPARE(list.opens, opensAfter);

        // "&Filtro" keeps the condition under the criterion the user types.
        driveFilter([](TF_FiltroGlobal *f) {
            f->MemoWhere->setPlainText("cidade = 'NATAL'");
            f->B_OK->click();
        });
        window.B_FiltroClick();
        const QStringList natal {"2", "5"};
        QStringList both; // the condition alone and NATAL
        // Works out the expected rows by hand: {1, 2, 4} and NATAL {2, 5} share only 2, while {1,
        // 4, 6} shares nothing, so the date row expects an empty list. The typed criterion
        // replaces the RECIFE one, which therefore plays no part.
        for (const QString &c :
            condicao.startsWith("ativo") ? QStringList {"1", "2", "4"} : QStringList {"1", "4", "6"})
            if (natal.contains(c))
                both << c;
        QCOMPARE(codes(&list.q), both);
        QCOMPARE(window.ULTIMO_CRITERIO_Filtro, QString("cidade = 'NATAL'"));

        // An empty condition leaves only the user's criterion.
        QVERIFY(window.AplicaFiltro(QString()));
        QCOMPARE(codes(&list.q), natal);
        QVERIFY(window.ULTIMA_CONDICAO_EXTRA.isEmpty());
    }

    void family5ListFilter()
    {
        SearchFixture fx;
        InstalaFiltrosNasListas();
        TF_EntryGrid5 window;
        window.Q_MainTable->SQL.Assign(
            {kList, "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"codigo\""});
        window.Q_MainTable->Open();
        // The fields are in the order connector, column, operator, first and second value. The
        // criterion is set before the dialog opens, and the callback checks that it is there as
        // the single starting row.
        window.SetCriteriosFiltro({{"E", "nome", "NULO", "", ""}});
        SearchFixture::drive([](QDialog *d) {
            auto *f = qobject_cast<TF_FiltroGlobal2 *>(d);
            QCOMPARE(f->Q_Criterio->RecordCount(), 1);
            f->Q_Criterio->Append();
            f->Q_Criterio->FieldByName("CONECTOR")->SetAsString("OU");
            f->Q_Criterio->FieldByName("CAMPO")->SetAsString("codigo");
            f->Q_Criterio->FieldByName("OPERADOR")->SetAsString("IGUAL");
            f->Q_Criterio->FieldByName("VALOR1")->SetAsString("1");
            f->Q_Criterio->Post();
            f->B_OK->click();
        });
        window.B_FiltroClick();
        // Person 5 comes from the kept NULO row and person 1 from the row added with OU. Ascending
        // order puts 1 first, so the list's own ORDER BY is still in effect.
        QCOMPARE(codes(window.Q_MainTable), (QStringList {"1", "5"}));
        const QList<TCriterioFiltro> kept = window.CriteriosFiltro();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(1).operador, QString("IGUAL"));
        QVERIFY(fx.messages.isEmpty());
    }

    // ---- Read-only scope ----------------------------------------------------------------
    void readOnlyScopeInsideTransaction()
    {
        SearchFixture fx;
        fx.db->StartTransaction();
        // Written before the scope opens, so it shows whether work already pending in the caller's
        // transaction survives the scope.
        fx.db->Execute("insert into vigia values (1)");
        {
            ReadOnlyScope scope(fx.db.get());
            // The failed insert must not spoil the outer transaction: after the scope closes, the
            // third insert and the commit still have to work. Rows 1 and 3 remain, hence the count
            // of 2.
            QVERIFY_THROWS_EXCEPTION(EDBEngineError, fx.db->Execute("insert into vigia values (2)"));
        }
        QVERIFY(fx.db->InTransaction());
        fx.db->Execute("insert into vigia values (3)");
        fx.db->Commit();
        QCOMPARE(fx.vigia(), 2);
        {
            // With no transaction open, the scope starts one of its own and must end it when it is
            // destroyed; the inner braces fix that moment.
            ReadOnlyScope scope(fx.db.get());
            QVERIFY(fx.db->InTransaction());
        }
        QVERIFY(!fx.db->InTransaction());
    }
};

// Supplies main with the application object that the dialogs need. The .moc include is required
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstSearchFilters)
#include "tst_search_filters.moc"
