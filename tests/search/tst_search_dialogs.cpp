// The shared search dialogs and the column-ordering routine, run offscreen against a
// fresh database.

#include "framework/search/C_PesquisaGlobal.h"
#include "SearchFixture.h"
#include "data/TDataSet.h"
#include "data/DbExceptions.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace korva;

using namespace korva::search;

namespace {
// Runs the search dialogs and OrdenarGridPorColuna against the six people of SearchFixture and
// compares the rows, the statement text and the results. A dialog test hands a lambda to
// SearchFixture::drive and then calls Open, which runs the lambda while the dialog is shown; drive
// must come first, and the locals it captures must outlive Open. The lambda mostly records what it
// sees and the comparisons follow after Open, because a failed check inside it leaves the lambda
// and not the test. The ordering tests use a plain TQuery and need no dialog. column reads the
// rows in their current order, by row number.
QStringList column(TDataSet *ds, const QString &field)
{
    QStringList out;
    TField *f = ds->FieldByName(field);
    for (int r = 0; r < ds->RowCount(); ++r)
        out << ds->RowValue(r, f->Index()).toString();
    return out;
}

// Gives the section for a field name, so that a test can click a title without counting columns.
// The cast is unchecked: the grid's model has to be a TDataSetModel.
int headerOf(QTableView *grid, const QString &field)
{
    return static_cast<TDataSetModel *>(grid->model())->ColumnOf(field);
}

// Has no ORDER BY; tests whose result depends on the row order append one. Counted from 1, field 1
// is codigo, 2 nome and 3 cidade.
const QString kSql = QStringLiteral("select codigo, nome, cidade from pessoa");
} // namespace

// Qt Test runs each private slot, once for each row of the _data slot of the same name where there
// is one. Tests that touch the database build their own SearchFixture, so a row deleted or a table
// created in one run does not reach the next.
class TstSearchDialogs : public QObject
{
    Q_OBJECT
private slots:
    // ---- Variant 1 ----------------------------------------------------------------------
    void variant1Patterns_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("word");
        // The value expected in the :WordSearch parameter; an empty one skips that comparison.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        // With no word typed, the list is the one Open loads by itself. The pattern %% matches any
        // text but not a null, so person 5, who has no name, is missing.
        QTest::newRow("first list: every non-null name")
            << 1 << QString() << "%%" << QStringList {"ANA", "ABEL", "BRUNO", "O'BRIEN", "CARLA"};
        // The blank is trimmed and the word put in upper case before the percent sign is added:
        // "ab " becomes AB%, which fits ABEL and not ANA.
        QTest::newRow("Iniciado por, trailing blank") << 2 << "ab "
                                                      << "AB%" << QStringList {"ABEL"};
        QTest::newRow("Conteúdo, lower case") << 1 << "br"
                                              << "%BR%" << QStringList {"BRUNO", "O'BRIEN"};
        // The percent sign goes in front: %A fits ANA and CARLA, which end in A.
        QTest::newRow("Finalizado por") << 3 << "a"
                                        << "%A" << QStringList {"ANA", "CARLA"};
        // The quotes and semicolons are part of the value searched for, so no name matches and the
        // count of people further down stays at six.
        QTest::newRow("injection stays a value")
            << 1 << "x' or '1'='1'; delete from pessoa; --" << QString() << QStringList {};
    }
    void variant1Patterns()
    {
        QFETCH(int, mode);
        QFETCH(QString, word);
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        SearchFixture fx;
        TF_PesquisaGlobal dlg;
        // This variant runs the caller's own statement, which has to hold the :WordSearch
        // parameter; the dialog fills in the value. The rows are later read by the alias "Nome".
        dlg.Query->SQL.Add("select codigo \"Código\", nome \"Nome\" from pessoa");
        dlg.Query->SQL.Add("Where nome like :WordSearch order by codigo");
        dlg.ResultField = 2;
        dlg.WordSearch = true;
        (mode == 1 ? dlg.RadioButton1 : mode == 2 ? dlg.RadioButton2 : dlg.RadioButton3)->setChecked(true);
        QStringList seen;
        QString bound;
        SearchFixture::drive([&](QDialog *) {
            if (!word.isEmpty()) {
                dlg.Word_Search->setText(word);
                dlg.B_Pesquisa->click();
            }
            // Read while the dialog is still open, because the query is closed by the time Open
            // returns, as variant1OpenResults checks.
            bound = dlg.Query->ParamByName("WordSearch")->AsString();
            seen = column(dlg.Query, "Nome");
        });
        dlg.Open();
        if (!pattern.isEmpty())
            QCOMPARE(bound, pattern);
        QCOMPARE(seen, names);
        // Shows that no word of the data rows ran as a statement of its own.
        QCOMPARE(fx.pessoas(), 6);
        QVERIFY(fx.messages.isEmpty());
    }

    void variant1OpenResults()
    {
        SearchFixture fx;
        TF_PesquisaGlobal dlg;
        dlg.Query->SQL.Add("select codigo, nome, cidade from pessoa where nome like :WordSearch order by codigo");
        dlg.ResultField = 2;
        SearchFixture::drive([&](QDialog *) {
            // OK answers with the current record, so moving to code 3 picks BRUNO; ResultField 2
            // then selects the name.
            dlg.Query->Locate("codigo", 3.0);
            dlg.B_OK->click();
        });
        QCOMPARE(dlg.Open().toString(), QString("BRUNO"));
        // GetResults counts fields from 1 and still answers after Open has closed the query, so
        // the chosen row's values outlive the list.
        QCOMPARE(dlg.GetResults(1).toInt(), 3);
        QCOMPARE(dlg.GetResults(3).toString(), QString("RECIFE"));
        QVERIFY(!dlg.Query->Active());
        // Cancel gives Null; the statement stays for the next caller.
        SearchFixture::drive([&](QDialog *) { dlg.B_Cancela->click(); });
        QVERIFY(dlg.Open().isNull());
        // Cancelling does not clear the SQL, which lets the next Open below use the same dialog
        // without setting it again.
        QVERIFY(dlg.Query->SQL.Text().contains("pessoa"));
        // OK on an empty list gives Null.
        SearchFixture::drive([&](QDialog *) {
            dlg.Word_Search->setText("nobody");
            dlg.B_Pesquisa->click();
            // A failure here leaves the lambda before OK is clicked; drive then hides the dialog
            // and Open still returns.
            QVERIFY(dlg.Query->IsEmpty());
            dlg.B_OK->click();
        });
        QVERIFY(dlg.Open().isNull());
    }

    // ---- Variants 2 and 5 -------------------------------------------------------------
    void operatorPositions_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("defaultOperator");
        QTest::addColumn<QString>("item");
        // The number is a position in the operator list, counted from 1, and the two variants
        // order their lists differently: 1 is Contendo in variant 2 but Iniciado in variant 5. A
        // number cannot be carried over from one to the other.
        QTest::newRow("v2 1") << 2 << 1 << "Contendo";
        QTest::newRow("v2 3") << 2 << 3 << "Finalizado";
        QTest::newRow("v2 4") << 2 << 4 << "=";
        QTest::newRow("v2 9") << 2 << 9 << "<>";
        QTest::newRow("v5 1") << 5 << 1 << "Iniciado";
        QTest::newRow("v5 3") << 5 << 3 << "Contendo";
        QTest::newRow("v5 6") << 5 << 6 << "<=";
    }
    void operatorPositions()
    {
        QFETCH(int, variant);
        QFETCH(int, defaultOperator);
        QFETCH(QString, item);
        SearchFixture fx;
        // Variant 5 derives from variant 2, so one pointer type holds both and the same Open call
        // below serves them.
        std::unique_ptr<TF_PesquisaGlobal2> dlg(variant == 2 ? new TF_PesquisaGlobal2 : new TF_PesquisaGlobal5);
        QString op, col;
        SearchFixture::drive([&](QDialog *) {
            op = dlg->ComboBox2->currentText();
            col = dlg->ComboBox1->currentText();
        });
        // The arguments are the statement, the result field, the default column, the default
        // operator and the style. Column 2 of kSql is nome, which the first combo box must show.
        dlg->Open(kSql, 1, 2, defaultOperator, pgWordSearch);
        QCOMPARE(op, item);
        QCOMPARE(col, QString("nome"));
    }

    // Each column is as wide as its title and its texts (the description is not cut to
    // the default width), in each language of the titles; the last one fills the grid.
    void columnsFitTitlesAndTexts_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::newRow("short title") << "Descrição";
        QTest::newRow("long title") << "Descrição completa do material ou serviço";
    }
    void columnsFitTitlesAndTexts()
    {
        QFETCH(QString, titulo);
        SearchFixture fx;
        TF_PesquisaGlobal2 dlg;
        QList<int> larguras, necessarias;
        int ultima = -1, visivel = -1;
        SearchFixture::drive([&](QDialog *) {
            // Lets pending layout and resize events run, so the widths measured below are the
            // final ones.
            QApplication::processEvents();
            QHeaderView *h = dlg.DBGrid1->horizontalHeader();
            const QFontMetrics fm(h->font());
            const QFontMetrics cells(dlg.DBGrid1->font());
            // The width a column needs is that of its title or of its longest cell text, whichever
            // is larger, each measured in the font it is drawn with.
            for (int c = 0; c < dlg.DBGrid1->model()->columnCount(); ++c) {
                int need = fm.horizontalAdvance(dlg.DBGrid1->model()->headerData(c, Qt::Horizontal).toString());
                for (int r = 0; r < dlg.DBGrid1->model()->rowCount(); ++r)
                    need = qMax(need, cells.horizontalAdvance(dlg.DBGrid1->model()->index(r, c).data().toString()));
                larguras << h->sectionSize(c);
                // The demand stops at 480 pixels: a text 600 wide requires a section of at least
                // 480, one 200 wide a section of at least 200.
                necessarias << qMin(need, 480);
            }
            // The right edge of the last section. At or beyond the viewport's width, no empty
            // strip is left beside the columns.
            ultima = h->sectionViewportPosition(h->count() - 1) + h->sectionSize(h->count() - 1);
            visivel = dlg.DBGrid1->viewport()->width();
        });
        // The title goes in as a quoted alias, so blanks and accents are allowed in it. The city
        // is coalesced because a null would turn the whole description into null.
        dlg.Open(QStringLiteral(
                     "select codigo, nome || ' ' || coalesce(cidade, '') || ' - CADASTRO DE PESSOAS DA REGIAO NORDESTE'"
                     " as \"%1\" from pessoa")
                     .arg(titulo),
            1, 2, 1, pgWordSearch);
        // Also proves that the lambda ran; with an empty list the loop below would compare nothing
        // and pass.
        QCOMPARE(larguras.size(), 2);
        for (int c = 0; c < larguras.size(); ++c)
            QVERIFY2(larguras.at(c) >= necessarias.at(c),
                qPrintable(QStringLiteral("%1: %2 < %3").arg(c).arg(larguras.at(c)).arg(necessarias.at(c))));
        QVERIFY2(ultima >= visivel, qPrintable(QStringLiteral("%1 < %2").arg(ultima).arg(visivel)));
        QVERIFY(fx.messages.isEmpty());
    }

    // Plays a search, a title click and a second search on one open dialog. The click must keep
    // the filter of the first search, and the second search must replace that filter while keeping
    // the ordering of the click.
    void searchAndTitleClickKeepEachOther()
    {
        SearchFixture fx;
        TF_PesquisaGlobal2 dlg;
        QStringList afterSearch, afterClick, afterSecondSearch;
        QString sqlAfterClick, sqlAfterSearch;
        SearchFixture::drive([&](QDialog *) {
            // The word is put in upper case and compared with the upper-case city, so "natal"
            // finds persons 2 and 5.
            dlg.ComboBox1->setCurrentText("cidade");
            dlg.ComboBox2->setCurrentText("=");
            dlg.Word_Search->setText("natal");
            dlg.findChild<QToolButton *>("B_Pesquisa")->click();
            afterSearch = column(dlg.Query, "codigo");
            // Orders the two hits by name without a new search; the word and the operator are left
            // as they are.
            dlg.DBGrid1->horizontalHeader()->sectionClicked(headerOf(dlg.DBGrid1, "nome"));
            afterClick = column(dlg.Query, "codigo");
            sqlAfterClick = dlg.Query->SQL.Text();
            // Column, operator and word all change here, so anything left over from the first
            // search would show in the rows or in the text.
            dlg.ComboBox1->setCurrentText("nome");
            dlg.ComboBox2->setCurrentText("Contendo");
            dlg.Word_Search->setText("a");
            dlg.findChild<QToolButton *>("B_Pesquisa")->click();
            afterSecondSearch = column(dlg.Query, "nome");
            sqlAfterSearch = dlg.Query->SQL.Text();
        });
        // The statement brings its own ordering by code, which the title click has to replace with
        // the one by name.
        dlg.Open(kSql + " order by codigo", 1, 2, 1, pgWordSearch);
        QCOMPARE(afterSearch.size(), 2);
        QCOMPARE(afterClick, (QStringList {"2", "5"})); // ABEL before the null name
        // The word is held in the parameter PESQUISA_VALOR, and the text of the statement names
        // just the column and the operator.
        QVERIFY(sqlAfterClick.contains("WHERE Upper(\"cidade\") = :PESQUISA_VALOR"));
        QVERIFY(sqlAfterClick.contains("ORDER BY \"nome\""));
        QVERIFY(sqlAfterSearch.contains("ORDER BY \"nome\""));
        QVERIFY(sqlAfterSearch.contains("WHERE Upper(\"nome\") LIKE :PESQUISA_VALOR"));
        // Conditions do not pile up: if the one on the city had stayed, ANA and CARLA could not be
        // in the second list.
        QVERIFY(!sqlAfterSearch.contains("cidade\") ="));
        QCOMPARE(afterSecondSearch, (QStringList {"ABEL", "ANA", "CARLA"}));
        QVERIFY(fx.messages.isEmpty());
    }

    // The names are stored in capitals, so each row tells which sides of the comparison are
    // converted.
    void caseModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("hits");
        QTest::newRow("upper") << "RadioMaiuscula"
                               << "ana" << 1;
        // Finds ANA among names stored in capitals, so the choice of lower case brings the column
        // and the word to the same case and does not convert the word alone.
        QTest::newRow("lower") << "RadioMinuscula"
                               << "ANA" << 1;
        // With no conversion "ana" differs from the stored ANA.
        QTest::newRow("identical misses") << "RadioIdentico"
                                          << "ana" << 0;
        QTest::newRow("identical hits") << "RadioIdentico"
                                        << "ANA" << 1;
    }
    void caseModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, word);
        QFETCH(int, hits);
        SearchFixture fx;
        TF_PesquisaGlobal2 dlg;
        // Starts at -1 so that a lambda that did not run is not taken for a search with no hits.
        int seen = -1;
        SearchFixture::drive([&](QDialog *) {
            dlg.findChild<QRadioButton *>(mode)->setChecked(true);
            // Equality instead of the default Contendo, so a hit means the whole name matched.
            dlg.ComboBox2->setCurrentText("=");
            dlg.Word_Search->setText(word);
            dlg.B_PesquisaClick();
            seen = dlg.Query->RecordCount();
        });
        dlg.Open(kSql, 1, 2, 1, pgWordSearch);
        QCOMPARE(seen, hits);
    }

    // In variant 5 a search that leaves a single row confirms the dialog at once; with none or
    // several it stays open for the user.
    void variant5SingleHitConfirms_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("count");
        // Only BRUNO begins with BRU, so the dialog closes without OK and Open gives his code, 3.
        QTest::newRow("one hit") << "BRU" << true << 1 << QVariant(3) << 1;
        // ANA and ABEL both begin with A. The list stays open on its first row, hence record
        // number 1 with a count of 2.
        QTest::newRow("two hits") << "A" << false << 1 << QVariant() << 2;
        // An empty list has record number 0, and the dialog stays open.
        QTest::newRow("no hit") << "ZZZ" << false << 0 << QVariant() << 0;
    }
    void variant5SingleHitConfirms()
    {
        QFETCH(QString, word);
        QFETCH(bool, confirmed);
        QFETCH(int, rows);
        QFETCH(QVariant, result);
        QFETCH(int, count);
        SearchFixture fx;
        TF_PesquisaGlobal5 dlg;
        bool stillOpen = false;
        int recNo = -1, seenCount = -1;
        SearchFixture::drive([&](QDialog *d) {
            dlg.Word_Search->setText(word);
            dlg.findChild<QToolButton *>("B_Localiza")->click();
            // Taken right after the click: a dialog that confirmed itself is already hidden at
            // this point.
            stillOpen = d->isVisible();
            // The query can still be read after the dialog has confirmed itself, because Open has
            // not returned yet.
            recNo = dlg.Query->RecNo();
            seenCount = dlg.Query->RecordCount();
        });
        // Default column "nome", operator 1 "Iniciado".
        const QVariant v = dlg.Open(kSql, 1, 2, 1, pgWordSearch, "codigo");
        QCOMPARE(stillOpen, !confirmed);
        QCOMPARE(recNo, rows);
        // Without a confirmation the data row holds an empty variant, so the result is tested for
        // null instead of being compared as a number.
        if (confirmed)
            QCOMPARE(v.toInt(), result.toInt());
        else
            QVERIFY(v.isNull());
        QCOMPARE(seenCount, count);
    }

    void variant5HidesRowIdAndStyleSingle()
    {
        SearchFixture fx;
        TF_PesquisaGlobal5 dlg;
        QStringList columns;
        QStringList shown;
        // Both start as true, the opposite of what the second opening must give, so a lambda that
        // did not run makes the test fail.
        bool panel = true, searchEnabled = true;
        SearchFixture::drive([&](QDialog *) {
            for (int i = 0; i < dlg.ComboBox1->count(); ++i)
                columns << dlg.ComboBox1->itemText(i);
            for (int c = 0; c < dlg.Model->columnCount(); ++c)
                shown << dlg.Model->headerData(c, Qt::Horizontal).toString();
        });
        // A field named rowid is fetched but left out of the column box and of the grid alike.
        // Fields keep their number in the statement, so the name is still field 2.
        dlg.Open("select codigo as rowid, nome from pessoa", 2, 1, 1, pgWordSearch);
        QCOMPARE(columns, QStringList {"nome"});
        QCOMPARE(shown, QStringList {"nome"});
        // The same dialog object is opened again, now in the single-choice style: the search panel
        // is hidden and the search action disabled, so neither the mouse nor a shortcut starts a
        // search.
        SearchFixture::drive([&](QDialog *) {
            panel = dlg.Panel1->isVisible();
            searchEnabled = dlg.findChild<QAction *>("Pesquisar1")->isEnabled();
            dlg.B_OK->click();
        });
        // Nothing moves the cursor, so OK takes the first row. The ordering by code makes that
        // ANA, and result field 2 gives the name.
        const QVariant v = dlg.Open(kSql + " order by codigo", 2, 1, 1, pgSingle);
        QVERIFY(!panel);
        QVERIFY(!searchEnabled);
        QCOMPARE(v.toString(), QString("ANA"));
    }

    void wordBoxInjection_data()
    {
        // Both ways of comparing are covered: LIKE with a pattern and plain equality.
        QTest::addColumn<QString>("op");
        QTest::newRow("like") << "Contendo";
        QTest::newRow("equal") << "=";
    }
    void wordBoxInjection()
    {
        QFETCH(QString, op);
        SearchFixture fx;
        TF_PesquisaGlobal2 dlg;
        int rows = -1;
        SearchFixture::drive([&](QDialog *) {
            dlg.ComboBox2->setCurrentText(op);
            dlg.Word_Search->setText("x') or 1=1 or ('a'='a'; delete from pessoa; --");
            dlg.B_PesquisaClick();
            rows = dlg.Query->RecordCount();
        });
        dlg.Open(kSql, 1, 2, 1, pgWordSearch);
        // The whole text is compared as one value and fits no name. A statement broken by the
        // quotes would have left a text in fx.messages, which has to be empty.
        QCOMPARE(rows, 0);
        QCOMPARE(fx.pessoas(), 6);
        QVERIFY(fx.messages.isEmpty());
    }

    void searchOnNumericColumn()
    {
        SearchFixture fx;
        TF_PesquisaGlobal2 dlg;
        QStringList seen;
        SearchFixture::drive([&](QDialog *) {
            // The column is numeric and the word is text, so the search has to compare 4 as a
            // number; an upper-case text comparison is meant for names.
            dlg.ComboBox1->setCurrentText("codigo");
            dlg.ComboBox2->setCurrentText("=");
            dlg.Word_Search->setText("4");
            dlg.B_PesquisaClick();
            seen = column(dlg.Query, "nome");
        });
        dlg.Open(kSql, 1, 1, 1, pgWordSearch);
        QCOMPARE(seen, QStringList {"O'BRIEN"});
    }

    // Return has two meanings in the three variants: in the word box it searches and moves on to
    // the grid, in the grid it confirms the current row. Pressing it twice from the word box
    // therefore picks the first hit.
    void enterKeys_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("v1 word box searches") << 1 << false << false;
        QTest::newRow("v1 grid confirms") << 1 << true << true;
        QTest::newRow("v2 word box searches") << 2 << false << false;
        QTest::newRow("v2 grid confirms") << 2 << true << true;
        QTest::newRow("v5 word box searches") << 5 << false << false;
        QTest::newRow("v5 grid confirms") << 5 << true << true;
    }
    void enterKeys()
    {
        QFETCH(int, variant);
        QFETCH(bool, inGrid);
        QFETCH(bool, confirmed);
        SearchFixture fx;
        std::unique_ptr<TF_PesquisaBase> dlg;
        // Variant 1 needs its statement before Open, and Query is filled through the concrete type
        // before the pointer to the common base takes ownership.
        if (variant == 1) {
            auto *d = new TF_PesquisaGlobal;
            d->Query->SQL.Add("select codigo, nome from pessoa where nome like :WordSearch order by codigo");
            dlg.reset(d);
        } else if (variant == 2) {
            dlg.reset(new TF_PesquisaGlobal2);
        } else {
            dlg.reset(new TF_PesquisaGlobal5);
        }
        int rows = -1;
        bool gridFocused = false;
        SearchFixture::drive([&](QDialog *d) {
            dlg->Word_Search->setText("A");
            // Variants 2 and 5 have an operator box and variant 1 does not, where the cast gives
            // null. Without this line variant 5 would use Iniciado and find ANA and ABEL but not
            // CARLA.
            if (auto *w = qobject_cast<TF_PesquisaWrapped *>(d))
                w->ComboBox2->setCurrentText("Contendo");
            QTest::keyClick(inGrid ? static_cast<QWidget *>(dlg->DBGrid1) : dlg->Word_Search, Qt::Key_Return);
            rows = dlg->Query->RecordCount();
            // hasFocus is true only in an active window, which an offscreen run may lack; the
            // dialog's focusWidget remembers the choice either way.
            gridFocused = dlg->DBGrid1->hasFocus() || dlg->focusWidget() == dlg->DBGrid1;
        });
        QVariant v;
        // Open is called on the concrete class because its arguments differ: variant 1 takes none
        // and works from its fields, the others take the statement and the defaults.
        if (variant == 1)
            v = static_cast<TF_PesquisaGlobal *>(dlg.get())->Open();
        else if (variant == 2)
            v = static_cast<TF_PesquisaGlobal2 *>(dlg.get())->Open(kSql + " order by codigo", 1, 2, 1, pgWordSearch);
        else
            v = static_cast<TF_PesquisaGlobal5 *>(dlg.get())->Open(kSql + " order by codigo", 1, 2, 1, pgWordSearch);
        QCOMPARE(!v.isNull(), confirmed);
        // The rows and the focus matter just for the search; from the grid no search was made and
        // the dialog is already confirmed.
        if (!inGrid) {
            QCOMPARE(rows, 3); // ANA, ABEL, CARLA
            QVERIFY(gridFocused);
        }
    }

    void variant1WithoutWordSearch()
    {
        SearchFixture fx;
        TF_PesquisaGlobal dlg;
        dlg.Query->SQL.Add("select codigo, nome from pessoa where nome like :WordSearch");
        // With WordSearch off the caller binds the parameter, and Open must leave it alone. Had
        // Open put in its %% pattern, all five named people would be listed instead of CARLA.
        dlg.Query->ParamByName("WordSearch")->SetAsString("C%");
        dlg.WordSearch = false;
        bool panel = true;
        QStringList seen;
        SearchFixture::drive([&](QDialog *) {
            panel = dlg.Panel1->isVisible();
            seen = column(dlg.Query, "nome");
        });
        dlg.Open();
        QVERIFY(!panel);
        QCOMPARE(seen, QStringList {"CARLA"});
    }

    void reportSingleRowAtOpenConfirms()
    {
        SearchFixture fx;
        TF_PesquisaGlobal5Report dlg;
        dlg.parametrosPesquisa.Sql = "select codigo, nome from pessoa where codigo = 3";
        bool driven = false;
        // drive calls the lambda only when the dialog is still open after being shown. A first
        // list with a single row confirms itself, so the flag stays false.
        SearchFixture::drive([&](QDialog *) { driven = true; });
        const auto r = dlg.Open();
        QVERIFY(!driven);
        // The report variant returns an optional list of texts: no value after a cancel, a value
        // after a confirmation. With no multiple choice and no result field set, the list holds
        // the fields of the row in their order.
        QVERIFY(r.has_value());
        QCOMPARE(*r, (QStringList {"3", "BRUNO"}));
    }

    // ---- OrdenarGridPorColuna -----------------------------------------------------------
    void orderingToggles()
    {
        SearchFixture fx;
        TQuery q;
        // Data_Base is the logical database that the fixture opens, so the fixture has to exist
        // before the query does.
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select codigo, nome from pessoa where codigo < :limite");
        // Bound once. The calls below rewrite the statement and open it again, and the value has
        // to survive each of them.
        q.ParamByName("limite")->SetAsFloat(5);
        q.Open();
        // The first call orders ascending: ABEL, ANA, BRUNO, O'BRIEN, that is codes 2, 1, 3, 4.
        OrdenarGridPorColuna(&q, "nome");
        QCOMPARE(column(&q, "codigo"), (QStringList {"2", "1", "3", "4"}));
        // The direction is written into the statement as a trailing comment, so the text itself
        // shows which way the list is ordered.
        QVERIFY(q.SQL.Text().contains(" order by \"nome\" ASC /* ORDER ASC */"));
        // The same field again turns the direction round; a third call turns it back.
        OrdenarGridPorColuna(&q, "nome");
        QCOMPARE(column(&q, "codigo"), (QStringList {"4", "3", "1", "2"}));
        QVERIFY(q.SQL.Text().contains(" order by \"nome\" DESC /* ORDER DESC */"));
        OrdenarGridPorColuna(&q, "nome");
        QCOMPARE(column(&q, "codigo"), (QStringList {"2", "1", "3", "4"}));
        // Another field starts ascending, whatever the direction of the field before it.
        OrdenarGridPorColuna(&q, "codigo");
        QCOMPARE(column(&q, "codigo"), (QStringList {"1", "2", "3", "4"}));
        // The new ordering follows the condition directly, which shows that the one by name was
        // replaced and not kept in front of it.
        QVERIFY(q.SQL.Text().contains(" where codigo < :limite order by \"codigo\" ASC"));
        QCOMPARE(q.ParamByName("limite")->AsFloat(), 5.0);
        QVERIFY(fx.messages.isEmpty());
    }

    void orderingThroughGridTitle()
    {
        SearchFixture fx;
        TF_PesquisaGlobal dlg;
        dlg.Query->SQL.Add("select codigo, nome from pessoa where nome like :WordSearch");
        QStringList first, second;
        SearchFixture::drive([&](QDialog *) {
            // The grid's title click has to lead to the same toggling as a direct call: ascending
            // first, then descending.
            dlg.DBGrid1->horizontalHeader()->sectionClicked(headerOf(dlg.DBGrid1, "codigo"));
            first = column(dlg.Query, "codigo");
            dlg.DBGrid1->horizontalHeader()->sectionClicked(headerOf(dlg.DBGrid1, "codigo"));
            second = column(dlg.Query, "codigo");
        });
        dlg.Open();
        // Code 5 is missing because its name is null and the pattern does not match a null. The
        // click keeps this filter.
        QCOMPARE(first, (QStringList {"1", "2", "3", "4", "6"}));
        QCOMPARE(second, (QStringList {"6", "4", "3", "2", "1"}));
    }

    // Ordering keeps the statement's filter, whatever sub-selects, literals, names and
    // comments hold the words WHERE and ORDER BY; repeated clicks toggle the direction.
    void orderingOnFilteredStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        // The inner condition keeps the active people 1, 2 and 4, the outer one drops 1. Taking
        // the inner WHERE for the outer one would cut the statement inside its parentheses.
        QTest::newRow("where in a sub-select")
            << "select * from (select codigo, nome from pessoa where ativo = 1) x where codigo > 1"
            << "nome" << QStringList {"2", "4"} << QStringList {"4", "2"};
        // The alias contains the letters of WHERE, which must not count as the clause since they
        // are part of a longer word.
        QTest::newRow("where inside a name") << "select codigo, nome as nowhere_nome from pessoa where codigo < 3"
                                             << "nowhere_nome" << QStringList {"2", "1"} << QStringList {"1", "2"};
        // The inner ORDER BY decides with its LIMIT which three people come through, so it has to
        // stay; the new ordering belongs after the outer condition.
        QTest::newRow("order by inside a sub-select")
            << "select * from (select codigo, nome from pessoa order by codigo limit 3) x where codigo > 1"
            << "nome" << QStringList {"2", "3"} << QStringList {"3", "2"};
        // The outer ordering is replaced. Left in front, it would still decide the order, as each
        // code occurs once.
        QTest::newRow("an order by already there")
            << "select codigo, nome from pessoa where codigo < 5 order by codigo desc"
            << "nome" << QStringList {"2", "1", "3", "4"} << QStringList {"4", "3", "1", "2"};
        // The city is compared with a text that happens to hold both clause names. Cutting there
        // would leave an open quote.
        QTest::newRow("clause words in a text literal")
            << "select codigo, nome from pessoa where coalesce(cidade, '') <> 'X WHERE Y ORDER BY Z'"
               " and codigo in (1, 2, 3)"
            << "nome" << QStringList {"2", "1", "3"} << QStringList {"3", "1", "2"};
        // The sub-select sits inside the outer condition, so the outer WHERE comes first and the
        // inner one must be passed over. Active people are 1, 2 and 4.
        QTest::newRow("where in a sub-select of the condition")
            << "select codigo, nome from pessoa p where exists (select 1 from pessoa q where q.codigo = p.codigo"
               " and q.ativo = 1) order by codigo"
            << "nome" << QStringList {"2", "1", "4"} << QStringList {"4", "1", "2"};
        // If the comment were read as SQL, the search for the clauses would start in the middle of
        // it; the real condition gives codes 1 and 2.
        QTest::newRow("clause words in a comment")
            << "select codigo, nome from pessoa /* where ativo = 1 order by nome */ where codigo < 3"
            << "codigo" << QStringList {"1", "2"} << QStringList {"2", "1"};
        // ORDER BY has to be recognised in capitals, at the start of a line and with several
        // blanks between its words.
        QTest::newRow("several blanks and a line break")
            << "select codigo, nome from pessoa\nWHERE codigo < 3\nORDER   BY nome"
            << "codigo" << QStringList {"1", "2"} << QStringList {"2", "1"};
    }
    void orderingOnFilteredStatements()
    {
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        SearchFixture fx;
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add(sql);
        q.Open();
        OrdenarGridPorColuna(&q, field);
        // Checked before the rows, so that a refused statement shows its message and not just a
        // list that differs.
        QVERIFY2(fx.messages.isEmpty(), qPrintable(fx.messages.join('\n')));
        QCOMPARE(column(&q, "codigo"), ascending);
        QVERIFY(q.SQL.Text().contains(QStringLiteral(" order by \"%1\" ASC /* ORDER ASC */").arg(field)));
        OrdenarGridPorColuna(&q, field);
        QVERIFY2(fx.messages.isEmpty(), qPrintable(fx.messages.join('\n')));
        QCOMPARE(column(&q, "codigo"), descending);
        // The third call has to bring back the first order, which shows that the direction marker
        // is replaced each time.
        OrdenarGridPorColuna(&q, field);
        QCOMPARE(column(&q, "codigo"), ascending);
        QVERIFY(fx.messages.isEmpty());
    }

    // A field the statement lacks makes the database refuse the new ordering. The user sees one
    // message, the caller gets EAbort, and the query goes back to its former text and is open
    // again.
    void orderingFailureRestoresTheStatement()
    {
        SearchFixture fx;
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select codigo, nome from pessoa where codigo < 3");
        q.Open();
        const QString before = q.SQL.Text();
        // EAbort stops the caller's work after the message has been shown; the fixture's responder
        // records that message.
        QVERIFY_THROWS_EXCEPTION(EAbort, OrdenarGridPorColuna(&q, "sem_coluna"));
        QCOMPARE(fx.messages, QStringList {"Erro no filtro!"});
        QCOMPARE(q.SQL.Text(), before);
        // The old statement has been opened again, so a grid on this query would still have its
        // two rows.
        QVERIFY(q.Active());
        QCOMPARE(column(&q, "codigo").size(), 2);
    }

    // PosicaoClausulaExterna gives the offset of a clause of the outermost statement, counted from
    // 0, or -1 when there is none. It works on text alone, so no fixture is needed.
    void outerClausePosition_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<int>("position");
        // "select a from t " has 16 characters, so the clause begins at offset 16.
        QTest::newRow("plain") << "select a from t where b = 1"
                               << "where" << 16;
        QTest::newRow("none") << "select a from t"
                              << "where" << -1;
        // The only WHERE is inside the parentheses, and those are passed over as a whole.
        QTest::newRow("inside parentheses only") << "select a from (select a from t where b = 1) x"
                                                 << "where" << -1;
        QTest::newRow("part of a word") << "select somewhere from t"
                                        << "where" << -1;
        // A name in double quotes is an identifier, even when it spells a keyword.
        QTest::newRow("quoted name") << "select \"where\" from t"
                                     << "where" << -1;
        // A line comment runs up to the line break, so the word in it does not count.
        QTest::newRow("line comment") << "select a from t -- where\n"
                                      << "where" << -1;
        // Any run of blanks or line breaks may part the two words; the offset is that of the first
        // one.
        QTest::newRow("order by with blanks") << "select a from t order\n  by a"
                                              << "order by" << 16;
        QTest::newRow("order alone") << "select \"order\" from t"
                                     << "order by" << -1;
    }
    void outerClausePosition()
    {
        QFETCH(QString, sql);
        QFETCH(QString, clause);
        QFETCH(int, position);
        // The cast gives QCOMPARE the same type on both sides.
        QCOMPARE(int(PosicaoClausulaExterna(sql, clause)), position);
    }

    // ---- Dates and numbers are compared as such ---------------------------------------
    void typedWordOnDateAndNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message"); // start of the warning; empty: none
        const QString badDate = QStringLiteral("Data inválida");
        const QString badNumber = QStringLiteral("Número inválido");
        // A date stands for its whole day: rows 1, 2 and 6 are at 10:30, 00:00 and 23:59 of 15
        // March.
        QTest::newRow("date =, time of day ignored") << "validade"
                                                     << "="
                                                     << "15/03/2024" << QStringList {"1", "2", "6"} << QString();
        // Text operators such as Contendo make no sense on a date and are taken as equality.
        QTest::newRow("date Contendo is equality") << "validade"
                                                   << "Contendo"
                                                   << "15/03/2024" << QStringList {"1", "2", "6"} << QString();
        QTest::newRow("date Iniciado, short form") << "validade"
                                                   << "Iniciado"
                                                   << "16/3/2024" << QStringList {"3"} << QString();
        // Later than the day means from the next midnight on, so row 6, at 23:59 on the 15th, is
        // out and row 3 is in.
        QTest::newRow("date >") << "validade"
                                << ">"
                                << "15/03/2024" << QStringList {"3"} << QString();
        // The last day is included up to its end: row 5 is at 08:00 on 31 December.
        QTest::newRow("date <= across the year") << "validade"
                                                 << "<="
                                                 << "31/12/2023" << QStringList {"5"} << QString();
        // Row 4 has no date. A comparison with null is not true in SQL, so it is missing here as
        // well as under equality.
        QTest::newRow("date <>") << "validade"
                                 << "<>"
                                 << "15/03/2024" << QStringList {"3", "5"} << QString();
        // The form is right but February has no 31st, so the word is refused and not moved on into
        // March.
        QTest::newRow("impossible date") << "validade"
                                         << "="
                                         << "31/02/2024" << QStringList {} << badDate;
        // Dates are accepted as day, month and year with slashes; the order with the year first
        // gets the warning.
        QTest::newRow("date in another form") << "validade"
                                              << "="
                                              << "2024-03-15" << QStringList {} << badDate;
        QTest::newRow("date with SQL") << "validade"
                                       << "="
                                       << "15/03/2024') or (1=1" << QStringList {} << badDate;
        // The comma is the decimal sign. Rows 1 and 3 were written as 1234.50 and 1234.5, which
        // are the same number.
        QTest::newRow("number, decimal comma") << "preco"
                                               << "="
                                               << "1234,5" << QStringList {"1", "3"} << QString();
        QTest::newRow("number, thousands point") << "preco"
                                                 << "Finalizado"
                                                 << "1.234,50" << QStringList {"1", "3"} << QString();
        // Each point parts a group of three digits, so this reads as 1234567.89, the price of row
        // 6.
        QTest::newRow("number, two thousands points") << "preco"
                                                      << "Contendo"
                                                      << "1.234.567,89" << QStringList {"6"} << QString();
        // Compared as numbers, 1234.5 is above 12 and 0.5 below it.
        QTest::newRow("number >=") << "preco"
                                   << ">="
                                   << "12" << QStringList {"1", "2", "3", "6"} << QString();
        // The sign is accepted. Each row with a price is above -0.5, and row 4, whose price is
        // null, stays out.
        QTest::newRow("negative number") << "preco"
                                         << ">"
                                         << "-0,5" << QStringList {"1", "2", "3", "5", "6"} << QString();
        QTest::newRow("integer column") << "codigo"
                                        << "<"
                                        << "3" << QStringList {"1", "2"} << QString();
        // A point is read as a thousands mark, and one followed by a single digit fits no such
        // group, so the word is refused and not guessed at.
        QTest::newRow("number with the decimal point") << "preco"
                                                       << "="
                                                       << "1234.5" << QStringList {} << badNumber;
        QTest::newRow("not a number") << "preco"
                                      << "="
                                      << "doze" << QStringList {} << badNumber;
        QTest::newRow("number with SQL") << "preco"
                                         << "="
                                         << "1; delete from artigo" << QStringList {} << badNumber;
        // Words on text columns are still put in upper case and matched as a pattern: P% gives
        // PARAFUSO, PORCA and PREGO.
        QTest::newRow("text column still by its text") << "nome"
                                                       << "Iniciado"
                                                       << "p" << QStringList {"1", "2", "6"} << QString();
    }
    void typedWordOnDateAndNumber()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, word);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        SearchFixture fx;
        // The rows place times at the edges of a day, the same price written in two ways, and one
        // row with neither date nor price.
        QVERIFY(fx.tdb.exec("create table artigo (codigo integer primary key, nome varchar(40), validade timestamp(0),"
                            "  preco numeric(14,2));"
                            "insert into artigo values"
                            " (1, 'PARAFUSO', '2024-03-15 10:30:00', 1234.50),"
                            " (2, 'PORCA', '2024-03-15 00:00:00', 12),"
                            " (3, 'ARRUELA', '2024-03-16 00:00:00', 1234.5),"
                            " (4, 'BUCHA', NULL, NULL),"
                            " (5, 'CABO', '2023-12-31 08:00:00', 0.5),"
                            " (6, 'PREGO', '2024-03-15 23:59:00', 1234567.89);"));
        const QString sql = "select codigo, nome, validade, preco from artigo order by codigo";
        const QStringList all {"1", "2", "3", "4", "5", "6"};

        // The same word must behave alike in the three dialogs. They share one fixture, so the
        // messages are cleared at the start of each round.
        for (int variant : {2, 5, 6}) { // 6: the report kind
            fx.messages.clear();
            std::unique_ptr<TF_PesquisaWrapped> dlg;
            if (variant == 2)
                dlg.reset(new TF_PesquisaGlobal2);
            else if (variant == 5)
                dlg.reset(new TF_PesquisaGlobal5);
            else
                dlg.reset(new TF_PesquisaGlobal5Report);
            QStringList seen;
            QString textBefore, textAfter;
            bool stillOpen = false;
            SearchFixture::drive([&](QDialog *) {
                dlg->ComboBox1->setCurrentText(field);
                // Setting a text that the box does not hold leaves its choice unchanged. This
                // check and the one on the operator keep a wrong name from testing the default
                // instead.
                QCOMPARE(dlg->ComboBox1->currentText(), field);
                dlg->ComboBox2->setCurrentText(op);
                QCOMPARE(dlg->ComboBox2->currentText(), op);
                // The list before: every row (the report kind searched its first list).
                textBefore = dlg->Query->SQL.Text();
                dlg->Word_Search->clear();
                dlg->Word_Search->setFocus();
                // The word is typed key by key and searched with Return, so it goes through the
                // word box's own key handling and not just through its text.
                QTest::keyClicks(dlg->Word_Search, word);
                QTest::keyClick(dlg->Word_Search, Qt::Key_Return);
                textAfter = dlg->Query->SQL.Text();
                seen = column(dlg->Query, "codigo");
                // Looked at only in the rows with a warning; a search with a single hit may
                // rightly have closed variant 5 or the report kind.
                stillOpen = dlg->isVisible() && dlg->result() == 0;
            });
            if (variant == 2)
                static_cast<TF_PesquisaGlobal2 *>(dlg.get())->Open(sql, 1, 1, 1, pgWordSearch);
            else if (variant == 5)
                static_cast<TF_PesquisaGlobal5 *>(dlg.get())->Open(sql, 1, 1, 1, pgWordSearch);
            else {
                // The report kind takes its statement and defaults from parametrosPesquisa instead
                // of from arguments of Open.
                auto *report = static_cast<TF_PesquisaGlobal5Report *>(dlg.get());
                report->parametrosPesquisa.Sql = sql;
                report->Open();
            }
            const QByteArray where = QByteArray("variant ") + QByteArray::number(variant);
            if (message.isEmpty()) {
                QVERIFY2(fx.messages.isEmpty(), qPrintable(where + ": " + fx.messages.join(" | ")));
                // The variant is put in the failure text because the three rounds share one data
                // row. The check that follows skips words of one or two characters: a "p" occurs
                // in the statement anyway, in preco.
                QVERIFY2(seen == codes, qPrintable(where + ": " + seen.join(",")));
                // The word never reaches the statement's text.
                if (word.size() > 2)
                    QVERIFY2(!textAfter.contains(word), qPrintable(where));
            } else {
                // One warning for one search. Its text gives the reason first and repeats the word
                // as typed.
                QCOMPARE(fx.messages.size(), 1);
                QVERIFY2(fx.messages.first().startsWith(message), qPrintable(where + ": " + fx.messages.first()));
                QVERIFY2(fx.messages.first().contains(word), qPrintable(where));
                // The list stays as it was and the dialog stays open for a correction.
                QCOMPARE(textAfter, textBefore);
                // A refused word must not run a search at all: the rows are still the six of the
                // opening.
                QVERIFY2(seen == all, qPrintable(where + ": " + seen.join(",")));
                QVERIFY2(stillOpen, qPrintable(where));
            }
        }
        QCOMPARE(fx.tdb.scalar("select count(*) from artigo"), QString("6"));
    }

    // An empty word is not an invalid date or number. It gives no warning and leaves the rows that
    // have a value in the chosen column.
    void emptyWordOnDateOrNumberKeepsRowsWithValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::newRow("date, Contendo") << "validade"
                                        << "Contendo";
        QTest::newRow("number, =") << "preco"
                                   << "=";
    }
    void emptyWordOnDateOrNumberKeepsRowsWithValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        SearchFixture fx;
        QStringList seen;
        TF_PesquisaGlobal2 dlg;
        SearchFixture::drive([&](QDialog *) {
            dlg.ComboBox1->setCurrentText(field);
            dlg.ComboBox2->setCurrentText(op);
            dlg.Word_Search->clear();
            QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
            seen = column(dlg.Query, "codigo");
        });
        // Both columns are derived from the people table. Person 5 has no birth date, so validade
        // is null there, while preco is 5 * 1.5 = 7.5; person 6 is left out by the statement
        // itself.
        dlg.Open("select codigo, nascimento as validade, codigo * 1.5 as preco, nome from pessoa"
                 " where codigo <> 6 order by codigo",
            1, 1, 1, pgWordSearch);
        QVERIFY(fx.messages.isEmpty());
        // On the date person 5 drops out for want of a value; on the number the same person stays.
        QCOMPARE(
            seen, field == "validade" ? (QStringList {"1", "2", "3", "4"}) : (QStringList {"1", "2", "3", "4", "5"}));
    }

    // ---- Report variant -----------------------------------------------------------------
    void reportActiveFilter_data()
    {
        QTest::addColumn<bool>("ativos");
        QTest::addColumn<bool>("inativos");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("message");
        // The list opens with active people only. Person 5 is in none of the lists, having no
        // name.
        QTest::newRow("only active (opening)") << true << false << QStringList {"1", "2", "4"} << false;
        QTest::newRow("only inactive") << false << true << QStringList {"3", "6"} << false;
        QTest::newRow("both") << true << true << QStringList {"1", "2", "3", "4", "6"} << false;
        // Clearing the second box too is refused with a message. The rows stay those of the last
        // valid choice, the inactive ones.
        QTest::newRow("none: list unchanged") << false << false << QStringList {"3", "6"} << true;
    }
    void reportActiveFilter()
    {
        QFETCH(bool, ativos);
        QFETCH(bool, inativos);
        QFETCH(QStringList, codes);
        QFETCH(bool, message);
        SearchFixture fx;
        TF_PesquisaGlobal5Report dlg;
        dlg.parametrosPesquisa.Sql = "select codigo, nome, ativo from pessoa order by codigo";
        QStringList seen;
        bool panel = false;
        SearchFixture::drive([&](QDialog *) {
            panel = dlg.pnlAtivo->isVisible();
            // The order of these steps matters, because each change filters again. For the last
            // row the lists are both kinds, then the inactive alone, and then no change but a
            // message.
            dlg.chkInativos->setChecked(true); // both: every row with a name
            dlg.chkAtivos->setChecked(ativos);
            dlg.chkInativos->setChecked(inativos);
            seen = column(dlg.Query, "codigo");
        });
        const auto r = dlg.Open();
        QVERIFY(panel);
        // The lambda presses no button, so the dialog ends without a confirmation and Open gives
        // no value.
        QVERIFY(!r.has_value());
        QCOMPARE(seen, codes);
        QCOMPARE(fx.messages.contains("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), message);
        QCOMPARE(dlg.parametrosPesquisa.Sql, QString()); // reset after Cancel
    }

    void reportTitleClickOrders_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::newRow("single choice") << false;
        QTest::newRow("multi-select keeps the marks") << true;
    }
    void reportTitleClickOrders()
    {
        QFETCH(bool, multi);
        SearchFixture fx;
        TF_PesquisaGlobal5Report dlg;
        // In multiple choice the first column, SEL, holds the mark of each row: 0 for none, 1 for
        // marked.
        dlg.parametrosPesquisa.Sql = multi ? "select 0 as SEL, codigo, nome from pessoa order by codigo"
                                           : "select codigo, nome, cidade from pessoa order by codigo";
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        dlg.parametrosPesquisa.ResultField = 1; // codigo
        QStringList first, second, other, searched, marksAfter;
        SearchFixture::drive([&](QDialog *) {
            QHeaderView *header = dlg.DBGrid1->horizontalHeader();
            // A real mouse click in the middle of the title, where other tests emit the signal.
            // The position is relative to the header's viewport, so the event goes there.
            auto clickTitle = [&](const QString &field) {
                const int s = headerOf(dlg.DBGrid1, field);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(s) + header->sectionSize(s) / 2, header->height() / 2));
            };
            if (multi) { // mark BRUNO (3) and CARLA (6)
                for (int r = 0; r < dlg.Query->RowCount(); ++r) {
                    const QString c = dlg.Query->RowValue(r, dlg.Query->FieldByName("codigo")->Index()).toString();
                    if (c == "3" || c == "6")
                        QVERIFY(dlg.DBGrid1->model()->setData(
                            dlg.DBGrid1->model()->index(r, 0), Qt::Checked, Qt::CheckStateRole));
                }
            }
            clickTitle("nome");
            first = column(dlg.Query, "codigo");
            if (multi) {
                // Ordering opens the query again and the statement selects SEL as 0, so the marks
                // have to be put back by the dialog. They are looked up by code because the rows
                // have moved.
                for (int r = 0; r < dlg.Query->RowCount(); ++r)
                    if (dlg.Query->RowValue(r, dlg.Query->FieldByName("SEL")->Index()).toInt() == 1)
                        marksAfter << dlg.Query->RowValue(r, dlg.Query->FieldByName("codigo")->Index()).toString();
            }
            clickTitle("nome");
            second = column(dlg.Query, "codigo");
            // Two clicks: the first makes the code the ordering field, ascending, and the second
            // turns it descending.
            clickTitle("codigo");
            clickTitle("codigo");
            other = column(dlg.Query, "codigo");
            // A search keeps the order of the titles.
            dlg.ComboBox1->setCurrentText("nome");
            // Contendo with "a" finds CARLA, ABEL and ANA, listed by descending code because the
            // last title click still holds.
            dlg.ComboBox2->setCurrentText("Contendo");
            dlg.Word_Search->clear();
            QTest::keyClicks(dlg.Word_Search, "a");
            QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
            searched = column(dlg.Query, "codigo");
            if (multi) { // marks again after the search (it discards them), then OK
                // OK on several rows without marks gives an empty list, so the rows are marked
                // again before it.
                dlg.Marcar(TF_PesquisaGlobal5Report::Marca::Todos);
                dlg.B_OK->click();
            } else {
                dlg.B_Cancela->click();
            }
        });
        const auto r = dlg.Open();
        QVERIFY(fx.messages.isEmpty());
        QCOMPARE(first, (QStringList {"2", "1", "3", "6", "4"})); // ABEL, ANA, BRUNO, CARLA, O'BRIEN
        QCOMPARE(second, (QStringList {"4", "6", "3", "1", "2"}));
        QCOMPARE(other, (QStringList {"6", "4", "3", "2", "1"}));
        QCOMPARE(searched, (QStringList {"6", "2", "1"})); // CARLA, ABEL, ANA
        if (multi) {
            // BRUNO comes before CARLA in the ordering by name, hence 3 before 6.
            QCOMPARE(marksAfter, (QStringList {"3", "6"}));
            QVERIFY(r.has_value());
            // The marked rows come back in the order shown on screen, not in the order of the
            // statement.
            QCOMPARE(*r, (QStringList {"6", "2", "1"}));
        } else {
            QVERIFY(!r.has_value());
        }
    }

    // The focused row is white on navy, inactive people are red and the rest black. The focus wins
    // over the inactive colour, which has to return once the focus moves on.
    void reportFocusedRowColours()
    {
        SearchFixture fx;
        TF_PesquisaGlobal5Report dlg;
        dlg.parametrosPesquisa.Sql = "select codigo, nome, ativo from pessoa order by codigo";
        const QColor navy(10, 36, 106);
        QList<QColor> fg0, bg0, fg1, bg1, fg2;
        QColor painted, paintedOther;
        SearchFixture::drive([&](QDialog *) {
            // Gives the rows 0 to 4 the codes 1, 2, 3, 4 and 6, so the inactive BRUNO is row 2.
            dlg.chkInativos->setChecked(true); // every row with a name: 1, 2, 3 (inactive), 4, 6
            QAbstractItemModel *m = dlg.DBGrid1->model();
            const int last = m->columnCount() - 1;
            // Asks the model and not the screen. Column 0 stands for its whole row.
            auto colour = [&](int row, int role) {
                return m->data(m->index(row, 0), role).value<QColor>();
            };
            dlg.DBGrid1->setFocus();
            fg0 << colour(0, Qt::ForegroundRole) << colour(1, Qt::ForegroundRole) << colour(2, Qt::ForegroundRole);
            bg0 << colour(0, Qt::BackgroundRole) << colour(1, Qt::BackgroundRole);
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Down); // the inactive row
            // Row 0 has lost the focus and turns black again; row 2 is inactive and focused, so it
            // shows white and not red.
            fg1 << colour(0, Qt::ForegroundRole) << colour(2, Qt::ForegroundRole);
            bg1 << colour(0, Qt::BackgroundRole) << colour(2, Qt::BackgroundRole);
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);
            // With the focus on row 3, row 2 goes back to red.
            fg2 << colour(2, Qt::ForegroundRole) << colour(3, Qt::ForegroundRole);
            // What the grid draws: the focused row's cells in navy, the others not.
            const QImage img = dlg.DBGrid1->viewport()->grab().toImage();
            // The grid could still paint a selection colour over what the model says, so one pixel
            // near the top right corner of a cell is compared as well, in the focused row and in
            // row 0.
            const QRect focused = dlg.DBGrid1->visualRect(m->index(3, last));
            const QRect plain = dlg.DBGrid1->visualRect(m->index(0, last));
            painted = img.pixelColor(focused.right() - 4, focused.top() + 3);
            paintedOther = img.pixelColor(plain.right() - 4, plain.top() + 3);
            dlg.B_Cancela->click();
        });
        dlg.Open();
        QCOMPARE(fg0, (QList<QColor> {Qt::white, Qt::black, Qt::red}));
        QCOMPARE(bg0.at(0), navy);
        QVERIFY(bg0.at(1) != navy);
        QCOMPARE(fg1, (QList<QColor> {Qt::black, Qt::white}));
        QVERIFY(bg1.at(0) != navy);
        QCOMPARE(bg1.at(1), navy);
        QCOMPARE(fg2, (QList<QColor> {Qt::red, Qt::white}));
        QCOMPARE(painted, navy);
        QVERIFY(paintedOther != navy);
    }

    void reportMultiSelect_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("marks"); // "", "all", "dbl"
        QTest::addColumn<QStringList>("result");
        // A search with one hit confirms by itself, and with nothing marked the whole row comes
        // back, the 0 of SEL included.
        QTest::newRow("one row, unmarked: all its fields") << "BRU"
                                                           << "" << QStringList {"0", "3", "BRUNO"};
        // Still a confirmation: Open gives a value that holds an empty list, which differs from
        // the missing value of a cancel.
        QTest::newRow("several rows, no marks: empty") << "A"
                                                       << "" << QStringList {};
        // With marks the list holds just the result field of each marked row, here the codes of
        // ANA and ABEL.
        QTest::newRow("several rows, all marked") << "A"
                                                  << "all" << QStringList {"1", "2"};
        // The double-click marks the current row, ANA after First, and confirms in one step.
        QTest::newRow("double-click marks and confirms") << "A"
                                                         << "dbl" << QStringList {"1"};
    }
    void reportMultiSelect()
    {
        QFETCH(QString, word);
        QFETCH(QString, marks);
        QFETCH(QStringList, result);
        SearchFixture fx;
        TF_PesquisaGlobal5Report dlg;
        dlg.parametrosPesquisa.Sql = "select 0 as SEL, codigo, nome from pessoa order by codigo";
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
        // With SEL in front, 1 selects codigo as the result and 2 selects nome as the column to
        // search.
        dlg.parametrosPesquisa.ResultField = 1;
        dlg.parametrosPesquisa.DefaultField = 2;    // nome
        dlg.parametrosPesquisa.DefaultOperator = 1; // Iniciado
        SearchFixture::drive([&](QDialog *d) {
            dlg.Word_Search->setText(word);
            dlg.B_PesquisaClick();
            // The word BRU has already closed the dialog, so there is nothing left to mark or
            // confirm.
            if (!d->isVisible())
                return;
            if (marks == "all")
                dlg.Marcar(TF_PesquisaGlobal5Report::Marca::Todos);
            if (marks == "dbl") {
                dlg.Query->First();
                dlg.DBGrid1DblClick();
                return;
            }
            dlg.B_OK->click();
        });
        const auto r = dlg.Open();
        QVERIFY(r.has_value());
        QCOMPARE(*r, result);
        // Open puts the parameters back to their defaults, so a caller sets them again before each
        // opening.
        QCOMPARE(dlg.parametrosPesquisa.utilizaMultiplasSelecao, false);
        QCOMPARE(fx.tdb.scalar("select count(*) from pessoa"), QString("6"));
    }
};

// Makes the main function with a QApplication and runs the slots. The moc include after it is
// needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstSearchDialogs)
#include "tst_search_dialogs.moc"
