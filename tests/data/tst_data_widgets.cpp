// The table model and the data-aware controls over a shared current record.
#include "DataTestSupport.h"
#include "framework/controls/BindView.h"
#include "framework/controls/FieldItemDelegate.h"

#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace korva;

// Drives a table model and a set of data-bound controls against a real table, checking both
// directions: moving or editing the dataset must change what a widget shows, and input to a widget
// must reach the current record's field. The database is started once for the class, while each
// test opens its own query and hangs a TDataSource on it, to which the model or control under test
// is attached. Changes go into the query's cached updates and no test applies them, so the three
// seeded rows look the same to every test, whatever ran before.
class TestDataWidgets : public QObject
{
    Q_OBJECT

    DataTestDb m_env;
    TestDatabase *m_tdb = nullptr;
    TDatabase *m_db = nullptr;

    // Leaves the query open on the first of three rows: Parafuso, Porca, Arruela. The order by id
    // matters, because the tests address records by position (row 0 or RecNo 1 is Parafuso).
    void openItems(TQuery &q)
    {
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, nome, ativo, tipo, unidade, quando, obs, valor from public.item order by id");
        // With cached updates a Post or Delete stays inside the query, so tests may change rows
        // freely without disturbing the ones that follow.
        q.SetCachedUpdates(true);
        q.Open();
    }

private slots:
    // Qt Test calls this once before the other slots and skips them all if it fails. The seed
    // covers the cases the tests need: item 2 has null quando, obs and valor and an ativo of N,
    // and unit 30 belongs to no item until the lookup test picks it.
    void initTestCase()
    {
        QVERIFY(m_env.start("create table public.item(id numeric primary key, nome varchar(30), ativo varchar(1),"
                            " tipo numeric, unidade numeric, quando timestamp(0), obs text, valor numeric);"
                            "insert into public.item values"
                            " (1, 'Parafuso', 'S', 1, 10, '2024-01-10 08:30:00', 'linha 1', 1234.5),"
                            " (2, 'Porca', 'N', 2, 20, null, null, null),"
                            " (3, 'Arruela', 'S', 3, 10, '2024-03-01 00:00:00', 'x', 0.25);"
                            "create table public.unidade(codigo numeric primary key, sigla varchar(5));"
                            "insert into public.unidade values (10, 'UN'), (20, 'KG'), (30, 'CX');"));
        m_tdb = m_env.server.get();
        m_db = m_env.db.get();
    }

    // Runs after the last test. The queries are locals of the tests, so none is still open when
    // the server stops.
    void cleanupTestCase() { m_env.stop(); }

    void modelShowsFieldsAndFollowsTheCursor()
    {
        TQuery q;
        openItems(q);
        // Groups thousands and shows two decimals: 1234.5 becomes 1.234,50.
        q.FieldByName("valor")->SetDisplayFormat(",0.00");
        // The query selects eight fields; hiding this one leaves seven columns and shifts those
        // after it, which is why valor is looked up by name below.
        q.FieldByName("obs")->SetVisible(false);
        q.FieldByName("nome")->SetDisplayLabel("Nome");
        TDataSource ds;
        ds.SetDataSet(&q);
        TDataSetModel model(&ds);
        QTableView view;
        BindView(&model, &view);
        view.show();

        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 7); // obs hidden
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Nome"));
        const int cValor = model.ColumnOf("valor");
        QCOMPARE(model.data(model.index(0, cValor)).toString(), QString("1.234,50"));
        // The edit role carries the exact decimal, not the formatted text nor a double, so an
        // editor starts from the stored value.
        QCOMPARE(model.data(model.index(0, cValor), Qt::EditRole),
            QVariant::fromValue(korva::DecimalExato::DeTexto("1234.5")));
        // A null number shows as an empty cell, not as 0,00.
        QVERIFY(model.data(model.index(1, cValor)).toString().isEmpty());

        // Dataset -> view.
        QCOMPARE(view.currentIndex().row(), 0);
        q.Last();
        QCOMPARE(view.currentIndex().row(), 2);
        QVERIFY(q.Locate("nome", "Porca"));
        QCOMPARE(view.currentIndex().row(), 1);

        // View -> dataset.
        view.setCurrentIndex(model.index(2, 1));
        // Records count from 1 and view rows from 0, so row 2 is record 3.
        QCOMPARE(q.RecNo(), 3);
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Arruela"));

        // Editing through the model edits the current record.
        QVERIFY(model.setData(model.index(0, 1), QString("Parafuso M6")));
        // The cursor stood on record 3 when row 0 was written: the model has to move the dataset
        // to that row before editing, or the text would land in Arruela.
        QCOMPARE(q.RecNo(), 1);
        QCOMPARE(q.State(), dsEdit);
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Parafuso M6"));
        view.setCurrentIndex(model.index(1, 1)); // leaving the row posts it
        QCOMPARE(q.State(), dsBrowse);
        // Posting only moved the change into the cache, so it still counts as pending.
        QVERIFY(q.UpdatesPending());
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString("Parafuso M6"));

        // Inserting and deleting show up as rows.
        q.Append();
        QCOMPARE(model.rowCount(), 4);
        // The appended record takes the row after the last, index 3, and the view follows it there
        // before anything is posted.
        QCOMPARE(view.currentIndex().row(), 3);
        q.Cancel();
        QCOMPARE(model.rowCount(), 3);
        q.First();
        q.Delete();
        // The deleted row vanishes at once, although the deletion is only cached, and Porca moves
        // up to row 0.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString("Porca"));

        q.Close();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }

    // SetColumns both filters and orders: with nome and id given, column 1 is id although the
    // query selects id first. Editability is then decided per field, so a read-only field loses
    // the flag while its neighbour keeps it.
    void modelChosenColumnsAndReadOnly()
    {
        TQuery q;
        openItems(q);
        q.FieldByName("id")->SetReadOnly(true);
        TDataSource ds;
        ds.SetDataSet(&q);
        TDataSetModel model(&ds);
        model.SetColumns({"nome", "id"});
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.FieldAt(1)->FieldName(), QString("id"));
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        // Without AutoEdit the model may not put a browsing dataset into edit by itself, so the
        // write is refused and the state does not change.
        ds.AutoEdit = false;
        QVERIFY(!model.setData(model.index(0, 0), QString("x")));
        QCOMPARE(q.State(), dsBrowse);
    }

    // Calls the delegate's steps by hand instead of opening an editor in the view, so loading, an
    // untouched commit, a real change and a bad input can each be checked. The risk guarded
    // against is the two-decimal display format rounding what gets stored.
    void gridEditorKeepsEveryDecimal()
    {
        TQuery q;
        openItems(q);
        q.FieldByName("valor")->SetDisplayFormat(",0.00");
        TDataSource ds;
        ds.SetDataSet(&q);
        TDataSetModel model(&ds);
        QTableView view;
        BindView(&model, &view);
        auto *delegate = qobject_cast<TFieldItemDelegate *>(view.itemDelegate());
        QVERIFY(delegate);
        const QModelIndex cell = model.index(0, model.ColumnOf("valor"));
        QWidget *editor = delegate->createEditor(view.viewport(), QStyleOptionViewItem(), cell);
        auto *line = qobject_cast<QLineEdit *>(editor);
        QVERIFY(line);
        delegate->setEditorData(editor, cell);
        // The editor is loaded with the plain edit text, without the thousands separator or the
        // padded zero of 1.234,50.
        QCOMPARE(line->text(), QString("1234,5"));
        delegate->setModelData(editor, &model, cell); // untouched
        // Committing unchanged text must not start an edit, or merely opening and leaving a cell
        // would mark the record as changed.
        QCOMPARE(q.State(), dsBrowse);
        line->setText("0,12345");
        delegate->setModelData(editor, &model, cell);
        QCOMPARE(q.State(), dsEdit);
        // All five decimals reach the field, while the cell below shows them formatted as 0,12.
        QCOMPARE(q.FieldByName("valor")->AsFloat(), 0.12345);
        QCOMPARE(model.data(cell).toString(), QString("0,12"));
        line->setText("abc");
        delegate->setModelData(editor, &model, cell); // refused, value kept
        QCOMPARE(q.FieldByName("valor")->AsFloat(), 0.12345);
        // The editor was created directly by the test and not opened by the view, so the test
        // disposes of it.
        delete editor;
        q.Cancel();
    }

    // Typing over an edit mask: literals are skipped, characters the mask refuses are
    // dropped, and the field gets the text with or without the literals as the mask says.
    void editFollowsTheMask_data()
    {
        // A mask has three parts split by semicolons: the pattern, whether literals are stored (1)
        // or dropped (0), and the character shown for a blank position. An empty editMask column
        // leaves the field's mask in force.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("fieldMask");
        QTest::addColumn<QString>("editMask"); // the edit's own, over the field's
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored"); // the field's text afterwards
        QTest::newRow("postal code without literals") << "obs"
                                                      << "00000-000;0;_"
                                                      << ""
                                                      << "01310100"
                                                      << "01310-100"
                                                      << "01310100";
        QTest::newRow("postal code with literals") << "obs"
                                                   << "00000-000;1;_"
                                                   << ""
                                                   << "01310100"
                                                   << "01310-100"
                                                   << "01310-100";
        // The refused letter uses up no position: 12a45678 leaves seven digits, which fill
        // 12456-78 and leave the last place blank. The 9 positions are optional, so the short text
        // is still accepted.
        QTest::newRow("letters refused where digits go") << "obs"
                                                         << "99999-999;0;_"
                                                         << ""
                                                         << "12a45678"
                                                         << "12456-78_"
                                                         << "1245678";
        // The > raises the letters that follow to upper case, so ab is both shown and stored as
        // AB.
        QTest::newRow("upper case letters") << "nome"
                                            << ">LL-0000;1;_"
                                            << ""
                                            << "ab1234"
                                            << "AB-1234"
                                            << "AB-1234";
        // The literals are kept here, so the field receives 15/03/2025 as text and turns it into a
        // date at midnight.
        QTest::newRow("date") << "quando"
                              << "!99/99/9999;1;_"
                              << ""
                              << "15032025"
                              << "15/03/2025"
                              << "15/03/2025";
        // Both masks are set, and the edit's decides storage as well as looks: its 0 drops the
        // literals that the field's 1 would have kept.
        QTest::newRow("the edit's own mask wins") << "obs"
                                                  << "00000-000;1;_"
                                                  << "(99) 9999-9999;0;_"
                                                  << "1132224444"
                                                  << "(11) 3222-4444"
                                                  << "1132224444";
    }
    void editFollowsTheMask()
    {
        QFETCH(QString, field);
        QFETCH(QString, fieldMask);
        QFETCH(QString, editMask);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        TQuery q;
        openItems(q);
        q.Next(); // Porca: obs and quando are null
        q.FieldByName(field)->SetEditMask(fieldMask);
        TDataSource ds;
        ds.SetDataSet(&q);
        TDBEdit edit;
        edit.EditMask = editMask;
        edit.SetDataSource(&ds);
        edit.SetDataField(field);
        QTest::qWait(0);
        edit.show();
        edit.activateWindow();
        // A widget has no keyboard focus until its window is active, so activation is awaited
        // before the focus is requested.
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.Editor()->setFocus();
        QTRY_VERIFY(edit.Editor()->hasFocus());
        // Clears the old text (nome holds Porca) and returns to the first position, so the typed
        // characters fill the mask from its start.
        QTest::keyClick(edit.Editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit.Editor(), Qt::Key_Delete);
        QTest::keyClick(edit.Editor(), Qt::Key_Home);
        QCOMPARE(edit.ActiveEditMask(), editMask.isEmpty() ? fieldMask : editMask);
        QTest::keyClicks(edit.Editor(), typed);
        // The display text includes the blank characters of unfilled positions, which the row with
        // refused letters relies on.
        QCOMPARE(edit.Editor()->displayText(), shown);
        QCOMPARE(q.State(), dsEdit);
        QTest::keyClick(edit.Editor(), Qt::Key_Return);
        QCOMPARE(q.FieldByName(field)->AsString(), stored);
        if (field == QLatin1String("quando"))
            QCOMPARE(q.FieldByName(field)->AsDateTime(), QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
        // Shown again from the field (another record and back): the same masked text.
        q.Post();
        q.Next();
        q.Prior();
        QCOMPARE(edit.Editor()->displayText(), shown);
        q.CancelUpdates();
    }

    void editWritesTheField()
    {
        TQuery q;
        openItems(q);
        TDataSource ds;
        ds.SetDataSet(&q);
        TDBEdit edit;
        edit.SetDataSource(&ds);
        edit.SetDataField("valor");
        q.FieldByName("valor")->SetDisplayFormat(",0.00");
        QCOMPARE(edit.Editor()->text(), QString("1.234,50")); // display format until focused
        q.Next();
        // The null valor of Porca gives an empty edit, not a formatted zero.
        QCOMPARE(edit.Editor()->text(), QString());
        q.Prior();
        edit.show();
        edit.activateWindow();
        edit.Editor()->setFocus();
        QTRY_VERIFY(edit.Editor()->hasFocus());
        QCOMPARE(edit.Editor()->text(), QString("1234,5")); // edit text while focused
        QTest::keyClick(edit.Editor(), Qt::Key_A, Qt::ControlModifier);
        // The selected text is replaced, and the comma is read as the decimal separator, giving
        // 99.5 in the field.
        QTest::keyClicks(edit.Editor(), "99,5");
        QCOMPARE(q.State(), dsEdit); // typing started the edit
        QTest::keyClick(edit.Editor(), Qt::Key_Return);
        QCOMPARE(q.FieldByName("valor")->AsFloat(), 99.5);

        // Pending input is written when the dataset posts.
        edit.SetDataField("nome");
        edit.SetText("Parafuso Sextavado");
        q.Post();
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Parafuso Sextavado"));
        QCOMPARE(q.State(), dsBrowse);

        // A read-only field cannot be typed into.
        q.FieldByName("nome")->SetReadOnly(true);
        edit.SetDataField("nome");
        QVERIFY(edit.Editor()->isReadOnly());
        edit.SetText("nada");
        // Setting text on a read-only field neither starts an edit nor touches the value.
        QCOMPARE(q.State(), dsBrowse);
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Parafuso Sextavado"));
    }

    void memoAndTextFollowTheRecord()
    {
        TQuery q;
        openItems(q);
        TDataSource ds;
        ds.SetDataSet(&q);
        TDBMemo memo;
        memo.SetDataSource(&ds);
        memo.SetDataField("obs");
        TDBText text;
        text.SetDataSource(&ds);
        text.SetDataField("quando");
        QCOMPARE(memo.Text(), QString("linha 1"));
        QCOMPARE(text.Caption(), QString("10/01/2024 08:30:00"));
        q.Next();
        QCOMPARE(memo.Text(), QString());
        QCOMPARE(text.Caption(), QString());
        memo.SetText("duas\nlinhas");
        QCOMPARE(q.State(), dsEdit);
        // SetText put the dataset into edit; UpdateData then writes the memo's text to the field
        // without a post or a change of focus. The line break must survive.
        QVERIFY(memo.UpdateData());
        QCOMPARE(q.FieldByName("obs")->AsString(), QString("duas\nlinhas"));
        QVERIFY(q.FieldByName("obs")->Modified());
        q.Post();
    }

    void checkBoxStoresItsValues()
    {
        TQuery q;
        openItems(q);
        TDataSource ds;
        ds.SetDataSet(&q);
        TDBCheckBox box;
        // The field holds text, so the box needs to know which value stands for each state; these
        // must match what the table stores in ativo.
        box.ValueChecked = "S";
        box.ValueUnchecked = "N";
        box.SetDataSource(&ds);
        box.SetDataField("ativo");
        QVERIFY(box.Checked());
        q.Next();
        QVERIFY(!box.Checked());
        box.show();
        QTest::mouseClick(box.CheckBox(), Qt::LeftButton);
        // A click writes the field at once, with no post or loss of focus needed.
        QCOMPARE(q.FieldByName("ativo")->AsString(), QString("S"));
        QCOMPARE(q.State(), dsEdit);
        box.SetChecked(false);
        QCOMPARE(q.FieldByName("ativo")->AsString(), QString("N"));
        q.Post();
    }

    void radioGroupStoresValues()
    {
        TQuery q;
        openItems(q);
        TDataSource ds;
        ds.SetDataSet(&q);
        TDBRadioGroup group;
        // Values and captions pair up by position: a tipo of 2 matches the second value and
        // selects index 1, Revenda. Both lists have to keep the same order.
        group.Values = QStringList {"1", "2", "3"};
        group.SetItems({"Consumo", "Revenda", "Serviço"});
        group.SetDataSource(&ds);
        group.SetDataField("tipo");
        QCOMPARE(group.ItemIndex(), 0);
        q.Next();
        QCOMPARE(group.ItemIndex(), 1);
        group.SetItemIndex(2);
        QCOMPARE(q.FieldByName("tipo")->AsFloat(), 3.0);
        QCOMPARE(group.ItemIndex(), 2);
        q.Cancel();
        // Cancelling restores tipo to 2, and the group goes back from index 2 to 1 with it.
        QCOMPARE(group.ItemIndex(), 1);
    }

    void lookupComboStoresTheKey()
    {
        TQuery q;
        openItems(q);
        TQuery units;
        units.SetDatabaseName("Data_Base");
        units.SQL.Add("select codigo, sigla from public.unidade order by codigo");
        units.Open();
        TDataSource ds, unitSource;
        ds.SetDataSet(&q);
        unitSource.SetDataSet(&units);
        TDBLookupComboBox combo;
        // The key is compared with unidade and the list field is what the user sees: 10 shows as
        // UN. Two sources are involved, one for the list and one for the record being edited.
        combo.KeyField = "codigo";
        combo.ListField = "sigla";
        combo.SetListSource(&unitSource);
        combo.SetDataSource(&ds);
        combo.SetDataField("unidade");
        QCOMPARE(combo.Combo()->count(), 3);
        QCOMPARE(combo.Text(), QString("UN"));
        q.Next();
        QCOMPARE(combo.Text(), QString("KG"));
        combo.SetKeyValue(30.0);
        // Choosing a key writes it into the item's own field; the unit table is only read.
        QCOMPARE(q.FieldByName("unidade")->AsFloat(), 30.0);
        QCOMPARE(combo.Text(), QString("CX"));
        QCOMPARE(units.RecNo(), 1); // the list's cursor did not move
    }

    void dateEditWritesTheDate()
    {
        TQuery q;
        openItems(q);
        TDataSource ds;
        ds.SetDataSet(&q);
        TDBDateEdit date;
        date.SetDataSource(&ds);
        date.SetDataField("quando");
        QCOMPARE(date.Date().date(), QDate(2024, 1, 10));
        date.SetDate(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
        // The date changes, the time of day stays.
        QCOMPARE(q.FieldByName("quando")->AsDateTime(), QDateTime(QDate(2024, 5, 2), QTime(8, 30)));
        q.Post();
        q.Next();
        // A null field shows as a null date. With no stored time to keep, the date picked next is
        // written at midnight, unlike the 08:30 kept above.
        QVERIFY(date.Date().isNull());
        date.Editor()->setDate(QDate(2025, 12, 31)); // as the user picks it
        QCOMPARE(q.FieldByName("quando")->AsDateTime(), QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
        date.SetDate(QDateTime());
        // A null date clears the field rather than storing some default day.
        QVERIFY(q.FieldByName("quando")->IsNull());
    }

    void dataSourceEvents()
    {
        TQuery q;
        openItems(q);
        TDataSource ds;
        QStringList log;
        // A null field in this event means the whole record may have changed, logged as an
        // asterisk; otherwise it names the one field that did.
        ds.OnDataChange = [&log](TDataSource *, TField *f) {
            log << (f ? f->FieldName() : QString("*"));
        };
        ds.OnStateChange = [&log, &q](TDataSource *) {
            log << QString("state%1").arg(int(q.State()));
        };
        ds.SetDataSet(&q);
        // Attaching the dataset raises events of its own, which are dropped here so the next
        // comparison sees only the move.
        log.clear();
        q.Next();
        QCOMPARE(log, QStringList {"*"});
        log.clear();
        q.Edit();
        q.FieldByName("nome")->SetAsString("x");
        // Edit reports the new state first (dsEdit, number 2), then the record; the assignment
        // adds its single field.
        QCOMPARE(log, (QStringList {"state2", "*", "nome"}));
        log.clear();
        ds.SetEnabled(false);
        q.Cancel();
        // A disabled source stays silent even though Cancel changes state and data; enabling it
        // again raises events so that listeners catch up.
        QVERIFY(log.isEmpty());
        ds.SetEnabled(true);
        QVERIFY(!log.isEmpty());
    }
};

// Widgets need a full QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestDataWidgets)
#include "tst_data_widgets.moc"
