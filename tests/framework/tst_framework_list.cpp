// Record list templates: rights on the buttons, title-click ordering, the filter call
// point, the listing call point, the row refresh and the audit switch.

#include "framework/C_EntryGrid.h"
#include "framework/controls/BindView.h"
#include "FwTestSupport.h"

#include "module/GlobalRoutines.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korva;

namespace {

// A family-2 list of items with a plain grid whose title clicks order the list.
struct ItemList2 : TF_EntryGrid2
{
    // Owns the query that MainTable points to, so it has to stay alive for as long as the window
    // uses that pointer.
    ItemList list;
    TDataSource *ds = new TDataSource(this);
    QTableView *DBGrid1 = new QTableView(ClientArea());
    explicit ItemList2(TDatabase *db, const QString &order = QStringLiteral("order by id")) : list(db, order)
    {
        setWindowTitle("Itens");
        // The inherited pointer is set before the data source, model and grid are connected, since
        // each of them is built on the previous one. The title above matters too: the listing test
        // expects it in the report name.
        MainTable = list.q.get();
        ds->SetDataSet(MainTable);
        auto *model = new TDataSetModel(ds, DBGrid1);
        DBGrid1->setModel(model);
        BindView(model, DBGrid1);
        (new QVBoxLayout(ClientArea()))->addWidget(DBGrid1);
        ConnectTitleClicks(DBGrid1);
    }
    // Reads the ids in the query's current order, which is how the tests observe sorting and
    // filtering. It leaves the cursor at the end, so a test that needs a certain row must position
    // it afterwards.
    QStringList ids()
    {
        QStringList r;
        MainTable->First();
        while (!MainTable->Eof()) {
            r << MainTable->FieldByName("id")->AsString();
            MainTable->Next();
        }
        return r;
    }
};

struct ItemList5 : TF_EntryGrid5
{
    TDataSource *ds = new TDataSource(this);
    QTableView *DBGrid1 = new QTableView(ClientArea());
    ItemList5()
    {
        setWindowTitle("Itens");
        // Unlike the family 2 list, this one gets no query from outside: it only fills the SQL of
        // the MainTable it inherits and uses the inherited DS_MainTable for the model. The
        // statement is given without marker comments.
        MainTable->SQL.Assign({"select id, nome from public.fw_item"});
        auto *model = new TDataSetModel(DS_MainTable, DBGrid1);
        DBGrid1->setModel(model);
        (new QVBoxLayout(ClientArea()))->addWidget(DBGrid1);
        ConnectTitleClicks(DBGrid1);
    }
};

bool seedItems(const TestDatabase &tdb)
{
    // The values give a different order for each column: by id 1, 2, 3; by nome 2, 3, 1 (Arruela,
    // Bucha, Cabo); by obs 3, 1, 2. A sort on the wrong column therefore cannot pass. The && skips
    // the insert if the tables could not be created.
    return CreateItemTables(tdb)
        && tdb.exec("insert into public.fw_item values (1, 'Cabo', 'b'), (2, 'Arruela', 'c'), (3, 'Bucha', 'a')");
}

} // namespace

class TstFrameworkList : public QObject
{
    Q_OBJECT
private slots:
    void titleClicksToggleDirection_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("expectWrap");
        // The two rows cover both ways to replace an order: without the marker the whole statement
        // becomes a subquery under "SELECT * FROM (", with it the text from the marker on can be
        // exchanged and no outer select is added.
        QTest::newRow("statement without marker is wrapped") << "order by id" << true;
        QTest::newRow("statement with marker is cut") << "/* Clausula ORDER BY */\norder by id" << false;
    }
    void titleClicksToggleDirection()
    {
        QFETCH(QString, order);
        QFETCH(bool, expectWrap);
        TestDatabase tdb;
        QVERIFY(seedItems(tdb));
        FwConnection c(tdb);
        ItemList2 w(c.db.get(), order);
        w.show();
        QCOMPARE(w.ids(), (QStringList {"1", "2", "3"}));
        auto *header = w.DBGrid1->horizontalHeader();
        const int nome = static_cast<TDataSetModel *>(w.DBGrid1->model())->ColumnOf("nome");
        const int obs = static_cast<TDataSetModel *>(w.DBGrid1->model())->ColumnOf("obs");
        // Created after the window is shown and checked at the end, so an error reported during
        // the title clicks fails the test even if the rows come out right.
        ErrorRecorder errors;

        // The header's signal is emitted directly, which avoids depending on pixel positions. The
        // section number comes from the field name, so the test does not rely on column order.
        emit header->sectionClicked(nome);
        QCOMPARE(w.ids(), (QStringList {"2", "3", "1"}));
        const QString first = w.MainTable->SQL.Text();
        QVERIFY(first.contains("ORDER BY \"nome\" ASC /* ORDER ASC */"));
        QCOMPARE(first.startsWith("SELECT * FROM ("), expectWrap);
        QCOMPARE(w.ULTIMO_ORDER_BY_Filtro, QString("\"nome\""));

        // A second click on the same title turns the order round: 2, 3, 1 becomes 1, 3, 2. The
        // third click must bring back exactly the statement saved after the first.
        emit header->sectionClicked(nome);
        QCOMPARE(w.ids(), (QStringList {"1", "3", "2"}));
        QVERIFY(w.MainTable->SQL.Text().contains("ORDER BY \"nome\" DESC /* ORDER DESC */"));

        emit header->sectionClicked(nome);
        QCOMPARE(w.ids(), (QStringList {"2", "3", "1"}));
        QCOMPARE(w.MainTable->SQL.Text(), first); // later clicks replace only the order clause

        // The last click on nome left an ascending order, so simply flipping the direction would
        // give DESC here. A newly clicked column starts with ASC instead.
        emit header->sectionClicked(obs);
        QCOMPARE(w.ids(), (QStringList {"3", "1", "2"}));
        QVERIFY(w.MainTable->SQL.Text().contains("ORDER BY \"obs\" ASC /* ORDER ASC */"));
        QCOMPARE(w.MainTable->SQL.Text().count("/* Clausula ORDER BY */"), 1);
        // After four clicks there is still one marker and at most one outer select, so repeated
        // ordering does not nest the statement deeper each time.
        QCOMPARE(w.MainTable->SQL.Text().count("SELECT * FROM ("), expectWrap ? 1 : 0);
        QVERIFY(errors.messages.isEmpty());
        // The starting statement must survive the clicks unchanged, since the filter call passes
        // it on as SqlInicial. Each line ends in a line break, including the last.
        QCOMPARE(w.SQL_INICIAL_Filtro, QString("select id, nome, obs from public.fw_item\n") + order + "\n");
    }

    void family5TitleClickKeepsWhereMarker()
    {
        TestDatabase tdb;
        QVERIFY(seedItems(tdb));
        FwConnection c(tdb);
        ItemList5 w;
        w.show();
        const int nome = static_cast<TDataSetModel *>(w.DBGrid1->model())->ColumnOf("nome");
        ErrorRecorder errors;
        emit w.DBGrid1->horizontalHeader()->sectionClicked(nome);
        // The second click is meant to change nothing: family 5 writes the order without a
        // direction, so Arruela stays first instead of giving way to Cabo.
        emit w.DBGrid1->horizontalHeader()->sectionClicked(nome);
        // The select was assigned without markers, yet both are expected in the result, with the
        // WHERE marker kept ahead of the order clause.
        QCOMPARE(w.MainTable->SQL.Lines(),
            (QStringList {"select id, nome from public.fw_item", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                "ORDER BY \"nome\""}));
        QCOMPARE(w.MainTable->FieldByName("nome")->AsString(), QString("Arruela"));
        QVERIFY(errors.messages.isEmpty());
    }

    void rightsOnButtons_data()
    {
        QTest::addColumn<int>("noInsert");
        QTest::addColumn<int>("noUpdate");
        QTest::addColumn<int>("noDelete");
        QTest::addColumn<QString>("alteraCaption");
        QTest::newRow("all rights") << 0 << 0 << 0 << "&Altera";
        QTest::newRow("no insert") << 1 << 0 << 0 << "&Altera";
        // A flag of 1 takes the right away. Losing update does not disable the button but changes
        // its caption to "&Visualiza", so the record can still be opened from it.
        QTest::newRow("no update") << 0 << 1 << 0 << "&Visualiza";
        QTest::newRow("no delete") << 0 << 0 << 1 << "&Altera";
    }
    void rightsOnButtons()
    {
        QFETCH(int, noInsert);
        QFETCH(int, noUpdate);
        QFETCH(int, noDelete);
        QFETCH(QString, alteraCaption);
        TestDatabase tdb;
        QVERIFY(seedItems(tdb));
        // The rights row is written before either window is created, and both windows are then
        // checked against the same row.
        QVERIFY(
            tdb.exec(QString("insert into korva.permissao_usuario (usuario, programa, no_insert, no_update, no_delete)"
                             " values ('POSTGRES', '*', %1, %2, %3)")
                         .arg(noInsert)
                         .arg(noUpdate)
                         .arg(noDelete)));
        FwConnection c(tdb);
        {
            ItemList2 w(c.db.get());
            w.show();
            QVERIFY(w.MainTable->Active());
            QCOMPARE(w.B_Novo->isEnabled(), !noInsert);
            QCOMPARE(w.Novo1->isEnabled(), !noInsert);
            QCOMPARE(w.B_Altera->text(), alteraCaption);
            QCOMPARE(w.B_Exclui->isEnabled(), !noDelete);
            QCOMPARE(w.Exclui1->isEnabled(), !noDelete);
            QVERIFY(!w.B_Print->isEnabled()); // starts disabled in family 2
            QCOMPARE(w.Permissoes1->text(), QString("Permissões"));
        }
        {
            ItemList5 w;
            w.show();
            QCOMPARE(w.B_Novo->isEnabled(), !noInsert);
            QVERIFY(w.B_Altera->isEnabled());
            // Printing is enabled here, unlike in family 2. The seeded rows matter for this: on an
            // empty list family 5 keeps the same button disabled.
            QVERIFY(w.B_Print->isEnabled());
            QCOMPARE(w.B_Exclui->isEnabled(), !noDelete);
            QCOMPARE(w.Exclui1->isEnabled(), !noDelete);
            QCOMPARE(w.Imprime1->isEnabled(), true);
        }
    }

    void family5EmptyListDisablesRowButtons()
    {
        TestDatabase tdb;
        // The tables are created without items and no rights are set, so what is disabled below
        // follows from the list being empty. Inserting stays possible, as it is the way out of
        // that state.
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        ItemList5 w;
        w.show();
        QVERIFY(w.B_Novo->isEnabled());
        QVERIFY(!w.B_Altera->isEnabled());
        QVERIFY(!w.B_Exclui->isEnabled());
        QVERIFY(!w.B_Print->isEnabled());
        QVERIFY(!w.Altera1->isEnabled());
        // A posted row switches them on.
        w.MainTable->Append();
        w.MainTable->FieldByName("id")->SetAsFloat(1);
        w.MainTable->FieldByName("nome")->SetAsString("x");
        // No refresh is requested after posting. The buttons have to follow the change in the
        // dataset on their own.
        w.MainTable->Post();
        QVERIFY(w.B_Altera->isEnabled());
        QVERIFY(w.B_Exclui->isEnabled());
    }

    void filterCallPoint_data()
    {
        QTest::addColumn<bool>("sameStatement");
        QTest::newRow("same statement in other case keeps everything") << true;
        QTest::newRow("new statement reopens with parameters") << false;
    }
    void filterCallPoint()
    {
        QFETCH(bool, sameStatement);
        TestDatabase tdb;
        QVERIFY(seedItems(tdb));
        FwConnection c(tdb);
        ItemList2 w(c.db.get());
        w.show();
        // An old criterion is planted so that the test can see whether the window keeps it or
        // takes the one returned by the runner.
        w.ULTIMO_CRITERIO_Filtro = "antigo";
        TFiltroPedido received;
        // The runner replaces the filter window: it gets the request and returns a statement, a
        // criterion, an order and parameters. The request is copied to a local variable so it can
        // be checked after the click.
        TF_EntryGrid2::SetFiltroGlobalRunner([&](TF_EntryGrid2 *, TQuery *q, const TFiltroPedido &p) {
            received = p;
            TFiltroResultado r;
            r.Executado = true;
            r.Criterio = "nome > B";
            r.OrderBy = "\"nome\"";
            if (sameStatement) {
                // The statement differs from the current one in letter case only. It must count as
                // unchanged, so the returned criterion is dropped as well and "antigo" remains.
                r.Sql = q->SQL.Text().toUpper();
            } else {
                r.Sql = "select id, nome, obs from public.fw_item where nome > :p1 order by nome";
                r.Parametros.append({QVariant(QString("B")), "p1", int(ftString)});
            }
            return r;
        });
        w.B_Filtro->click();
        // This class has no cleanup slot, so the runner is removed here. It captures local
        // variables by reference and must not outlive the test.
        TF_EntryGrid2::SetFiltroGlobalRunner({});
        QCOMPARE(received.SqlInicial, w.SQL_INICIAL_Filtro);
        QCOMPARE(received.Criterio, QString("antigo"));
        if (sameStatement) {
            QCOMPARE(w.ULTIMO_CRITERIO_Filtro, QString("antigo"));
            QCOMPARE(w.ids(), (QStringList {"1", "2", "3"}));
        } else {
            QCOMPARE(w.ULTIMO_CRITERIO_Filtro, QString("nome > B"));
            QCOMPARE(w.ULTIMO_ORDER_BY_Filtro, QString("\"nome\""));
            // With p1 = "B" the condition drops Arruela and keeps Bucha and Cabo; ordered by nome
            // that gives 3, 1. The result also shows that the parameter reached the reopened
            // query.
            QCOMPARE(w.ids(), (QStringList {"3", "1"}));
            QCOMPARE(w.GetCriterioFiltro(), QString("nome > B"));
        }
    }

    void listingCallPoint_data()
    {
        QTest::addColumn<bool>("gridSet");
        QTest::newRow("grid set") << true;
        QTest::newRow("no grid") << false;
    }
    void listingCallPoint()
    {
        QFETCH(bool, gridSet);
        TestDatabase tdb;
        QVERIFY(seedItems(tdb));
        FwConnection c(tdb);
        ItemList2 w(c.db.get());
        w.show();
        // The listing works on the Grid member, not on whatever table the window happens to
        // contain. Left unset, the click must not reach the hook at all.
        if (gridSet)
            w.Grid = w.DBGrid1;
        QStringList titles;
        QTableView *printed = nullptr;
        TF_EntryGridBase::SetListingHook([&](QWidget *, QTableView *g, const QString &t) {
            titles << t;
            printed = g;
        });
        // Family 2 starts with this button disabled, and click() does nothing on a disabled
        // button, so without this line the "grid set" row would fail.
        w.B_Print->setEnabled(true);
        w.B_Print->click();
        TF_EntryGridBase::SetListingHook({});
        QCOMPARE(titles, gridSet ? QStringList {"Listagem Itens"} : QStringList {});
        QCOMPARE(printed, gridSet ? w.DBGrid1 : nullptr);
    }

    void atualizaValueFieldsRefreshesCurrentRow()
    {
        TestDatabase tdb;
        QVERIFY(seedItems(tdb));
        FwConnection c(tdb);
        ItemList2 w(c.db.get());
        w.show();
        QVERIFY(w.MainTable->Locate("id", 2.0));
        // The row is changed directly in the database, past the open query, so the window still
        // holds the old values until it is asked to refresh.
        QVERIFY(tdb.exec("update public.fw_item set nome = 'Arruela lisa', obs = 'z' where id = 2"));
        const QStringList modifyBefore = w.list.upd->ModifySQL.Lines();
        w.AtualizaValueFields("id");
        QCOMPARE(w.MainTable->FieldByName("nome")->AsString(), QString("Arruela lisa"));
        QCOMPARE(w.MainTable->FieldByName("obs")->AsString(), QString("z"));
        QCOMPARE(w.MainTable->FieldByName("id")->AsInteger(), 2);
        // The refresh must leave no trace: the update statement is as before, no change is waiting
        // to be written, and the dataset is back in browse state. Otherwise values merely read
        // could later be saved as edits.
        QCOMPARE(w.list.upd->ModifySQL.Lines(), modifyBefore);
        QVERIFY(!w.MainTable->UpdatesPending());
        QCOMPARE(w.MainTable->State(), dsBrowse);
        QCOMPARE(tdb.rows("select id, nome from public.fw_item order by id"),
            (QStringList {"1|Cabo", "2|Arruela lisa", "3|Bucha"}));
    }

    void creatingListSwitchesAuditOn()
    {
        // The flag is global and the earlier tests also create lists, so it is reset first;
        // otherwise the final check would pass without this window.
        ResetListWindowCreated();
        QVERIFY(!ListWindowCreated());
        TestDatabase tdb;
        QVERIFY(CreateItemTables(tdb));
        FwConnection c(tdb);
        // Constructing the window is enough to set the flag; it is not shown here.
        ItemList2 w(c.db.get());
        QVERIFY(ListWindowCreated());
    }
};

QTEST_MAIN(TstFrameworkList)
#include "tst_framework_list.moc"
