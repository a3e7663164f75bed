// Datasets: fields, states and events, cached updates, bookmarks and searching.
#include "DataTestSupport.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"

#include <QSignalSpy>
#include <QTest>

using namespace korva;

namespace {

// The statements bind fields by parameter name. :nome takes the current value, while the old_
// prefix, in either case, takes the value from before the change, so the where clause still finds
// the row when the key itself was edited.
void setupUpdates(TQuery &q, TUpdateSQL &u)
{
    u.ModifySQL.Add("update public.item set nome = :nome, valor = :valor where id = :old_id");
    u.InsertSQL.Add("insert into public.item(id, nome, valor) values (:id, :nome, :valor)");
    u.DeleteSQL.Add("delete from public.item where id = :OLD_ID");
    q.SetUpdateObject(&u);
}

} // namespace

// The slots start from the same three rows because init recreates public.item before each of them.
// Queries under test go through m_db; m_tdb looks at the table and changes it from outside, as
// another user of the server would.
class TestDataDataSet : public QObject
{
    Q_OBJECT

    DataTestDb m_env;
    // Both pointers come from m_env, which owns the objects, so they are good only between
    // initTestCase and cleanupTestCase.
    TestDatabase *m_tdb = nullptr;
    TDatabase *m_db = nullptr;

    // The order by id fixes the record numbers the tests rely on: Parafuso is 1, Porca 2 and
    // arruela 3. Passing false for cached makes each post write to the server at once.
    void openItems(TQuery &q, bool cached = true)
    {
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, nome, valor, quando from public.item order by id");
        q.SetCachedUpdates(cached);
        q.Open();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_env.start());
        m_tdb = m_env.server.get();
        m_db = m_env.db.get();
    }

    void init()
    {
        // The rows carry the edge cases: Porca has a null valor and quando, and arruela is in
        // lower case for the searches that compare case. The primary key and the not null on nome
        // give the tests writes that the server refuses.
        QVERIFY(m_tdb->exec("drop table if exists public.item;"
                            "create table public.item(id numeric primary key, nome varchar(30) not null, valor numeric,"
                            " quando timestamp(0));"
                            "insert into public.item values (1, 'Parafuso', 2.5, '2024-01-10 08:00:00'),"
                            " (2, 'Porca', null, null), (3, 'arruela', 0.1, '2024-03-01 00:00:00');"));
    }

    void cleanupTestCase() { m_env.stop(); }

    // IsNull and Value report the null, while the typed getters still return 0.0 or an empty
    // string. Code that reads only AsFloat therefore cannot tell a null from a zero.
    void nullNumberIsNullNotZero()
    {
        TQuery q;
        openItems(q);
        QVERIFY(q.Locate("id", 2.0));
        TField *v = q.FieldByName("VALOR");
        QVERIFY(v->IsNull());
        QVERIFY(v->Value().isNull());
        QCOMPARE(v->AsFloat(), 0.0);
        QCOMPARE(v->AsString(), QString());
        QCOMPARE(v->DisplayText(), QString());
        QVERIFY(q.FieldByName("quando")->AsDateTime().isNull());
        q.First();
        // The same TField pointer follows the cursor: back on the first record it reads 2.5
        // without a new lookup.
        QVERIFY(!v->IsNull());
        QCOMPARE(v->Value(), QVariant(2.5));
    }

    void oldAndNewValues()
    {
        TQuery q;
        openItems(q);
        TField *nome = q.FieldByName("nome");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, nome->SetAsString("x")); // browse state
        q.Edit();
        QVERIFY(!nome->Modified());
        nome->SetAsString("Parafuso M6");
        QCOMPARE(nome->OldValue(), QVariant(QString("Parafuso")));
        QCOMPARE(nome->NewValue(), QVariant(QString("Parafuso M6")));
        QVERIFY(nome->Modified());
        q.Post();
        // Still cached: the old value is the one read from the server.
        QCOMPARE(nome->OldValue(), QVariant(QString("Parafuso")));
        QCOMPARE(nome->AsString(), QString("Parafuso M6"));
        q.Edit();
        // This second edit is thrown away by Cancel, which brings valor back to 2.5 but keeps the
        // name posted before it.
        q.FieldByName("valor")->Clear();
        QVERIFY(q.FieldByName("valor")->IsNull());
        QCOMPARE(q.FieldByName("valor")->OldValue(), QVariant(2.5));
        q.Cancel();
        QCOMPARE(q.FieldByName("valor")->AsFloat(), 2.5);
        // CommitUpdates takes the posted values as the new starting point: OldValue goes from
        // Parafuso to Parafuso M6 and nothing is left pending.
        q.CommitUpdates();
        QCOMPARE(nome->OldValue(), QVariant(QString("Parafuso M6")));
        QVERIFY(!q.UpdatesPending());
    }

    void readOnlyFieldAndFormats()
    {
        TQuery q;
        openItems(q);
        TField *valor = q.FieldByName("valor");
        // The format applies to DisplayText only. With 1234.5 it gives 1.234,50, grouped and with
        // two decimals, while Text, the form used for typing, stays 1234,5.
        valor->SetDisplayFormat(",0.00");
        q.Edit();
        valor->SetAsFloat(1234.5);
        QCOMPARE(valor->DisplayText(), QString("1.234,50"));
        QCOMPARE(valor->Text(), QString("1234,5"));
        valor->SetText("7,25");
        QCOMPARE(valor->AsFloat(), 7.25);
        valor->SetReadOnly(true);
        // A refused write must leave the value alone: it is still 7.25 after the read only error
        // here and after the text that is no number below.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, valor->SetAsFloat(1));
        QCOMPARE(valor->AsFloat(), 7.25);
        valor->SetReadOnly(false);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, valor->SetText("abc"));
        QCOMPARE(valor->AsFloat(), 7.25);
        q.Cancel();
        // The field keeps its format across a reopen.
        q.Close();
        q.Open();
        QCOMPARE(q.FieldByName("valor")->DisplayFormat(), QString(",0.00"));
        // The same object must come back after a reopen, since callers keep TField pointers; a new
        // one would leave them dangling and lose the format.
        QCOMPARE(q.FieldByName("valor"), valor);
        // The two lookups differ on an unknown name: FieldByName throws, FindField returns null.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.FieldByName("nao_existe"));
        QVERIFY(q.FindField("nao_existe") == nullptr);
    }

    // The lists are compared whole, so an extra, missing or misplaced event fails the row.
    // Inserting raises the scroll events around OnNewRecord and AfterInsert, whereas the Cancel
    // that follows raises none.
    void eventsOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("open") << "open" << QStringList {"BeforeOpen", "AfterOpen", "AfterScroll"};
        QTest::newRow("close") << "close" << QStringList {"BeforeClose", "AfterClose"};
        QTest::newRow("next") << "next" << QStringList {"BeforeScroll", "AfterScroll"};
        QTest::newRow("edit post") << "editpost" << QStringList {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"};
        QTest::newRow("insert cancel") << "insertcancel"
                                       << QStringList {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                              "AfterScroll", "BeforeCancel", "AfterCancel"};
        QTest::newRow("delete") << "delete"
                                << QStringList {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"};
        // The implicit post finishes before the scroll events begin, so a BeforeScroll handler
        // finds the record already posted.
        QTest::newRow("moving posts the edit")
            << "editnext"
            << QStringList {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"};
    }

    void eventsOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select id, nome, valor, quando from public.item order by id");
        q.SetCachedUpdates(true);
        QStringList log;
        // The inner lambda copies name because the parameter is gone once rec returns, but takes
        // log by reference so that all handlers write to the same list.
        auto rec = [&log](const char *name) {
            return [&log, name](TDataSet *) {
                log << name;
            };
        };
        // Except when opening is itself the operation, the query is opened before the handlers are
        // set, which keeps the opening events out of the log.
        if (operation != "open")
            q.Open();
        q.BeforeOpen = rec("BeforeOpen");
        q.AfterOpen = rec("AfterOpen");
        q.BeforeClose = rec("BeforeClose");
        q.AfterClose = rec("AfterClose");
        q.BeforeScroll = rec("BeforeScroll");
        q.AfterScroll = rec("AfterScroll");
        q.BeforeEdit = rec("BeforeEdit");
        q.AfterEdit = rec("AfterEdit");
        q.BeforePost = rec("BeforePost");
        q.AfterPost = rec("AfterPost");
        q.BeforeInsert = rec("BeforeInsert");
        q.AfterInsert = rec("AfterInsert");
        q.OnNewRecord = rec("OnNewRecord");
        q.BeforeCancel = rec("BeforeCancel");
        q.AfterCancel = rec("AfterCancel");
        q.BeforeDelete = rec("BeforeDelete");
        q.AfterDelete = rec("AfterDelete");
        if (operation == "open") {
            q.Open();
        } else if (operation == "close") {
            q.Close();
        } else if (operation == "next") {
            q.Next();
        } else if (operation == "editpost") {
            // No field is changed between the two calls, and the post events are expected all the
            // same.
            q.Edit();
            q.Post();
        } else if (operation == "insertcancel") {
            q.Insert();
            q.Cancel();
        } else if (operation == "delete") {
            q.Delete();
        } else if (operation == "editnext") {
            q.Edit();
            q.FieldByName("nome")->SetAsString("Outro");
            q.Next();
        }
        QCOMPARE(log, expected);
    }

    void statesAndAbort()
    {
        TQuery q;
        QCOMPARE(q.State(), dsInactive);
        openItems(q);
        QCOMPARE(q.State(), dsBrowse);
        // Abort throws EAbort out of Post before the record is stored, so a handler can refuse a
        // post and leave the user in the same insertion.
        q.BeforePost = [](TDataSet *ds) {
            if (ds->FieldByName("nome")->AsString().isEmpty())
                Abort();
        };
        q.Append();
        QCOMPARE(q.State(), dsInsert);
        // The record being inserted is not counted until it is posted: 3 here, 4 after the Post
        // that succeeds.
        QCOMPARE(q.RecordCount(), 3);
        q.FieldByName("id")->SetAsFloat(9);
        QVERIFY_THROWS_EXCEPTION(EAbort, q.Post());
        QCOMPARE(q.State(), dsInsert); // the record stays as the user left it
        q.FieldByName("nome")->SetAsString("Prego");
        q.Post();
        QCOMPARE(q.State(), dsBrowse);
        QCOMPARE(q.RecordCount(), 4);
        QCOMPARE(q.UpdateStatus(), usInserted);
        QVERIFY(q.UpdatesPending());
    }

    void navigation()
    {
        TQuery q;
        openItems(q);
        QVERIFY(q.Bof());
        QVERIFY(!q.Eof());
        QCOMPARE(q.RecNo(), 1);
        QStringList names;
        // Next on the last record sets Eof but does not leave the record. That is why RecNo is 3
        // after the loop and Prior then goes to 2.
        while (!q.Eof()) {
            names << q.FieldByName("nome")->AsString();
            q.Next();
        }
        QCOMPARE(names, QStringList({"Parafuso", "Porca", "arruela"}));
        QCOMPARE(q.RecNo(), 3);
        q.Prior();
        QCOMPARE(q.RecNo(), 2);
        // From record 2 only one step forward is possible, so MoveBy(5) returns 1, the distance
        // really moved, and sets Eof.
        QCOMPARE(q.MoveBy(5), 1);
        QVERIFY(q.Eof());
        q.First();
        QVERIFY(q.Bof());

        TQuery e;
        e.SetDatabaseName("Data_Base");
        e.SQL.Add("select * from public.item where id < 0");
        e.Open();
        // An empty result is at both ends at once and has record number 0. Its fields still exist
        // and read as null, so code that shows a field needs no special case.
        QVERIFY(e.IsEmpty());
        QVERIFY(e.Eof() && e.Bof());
        QCOMPARE(e.RecNo(), 0);
        QVERIFY(e.FieldByName("nome")->IsNull());
    }

    // The cache gets one change of each kind: record 1 modified, record 2 deleted and record 10
    // inserted, each written by its own statement of the update object.
    void cachedUpdatesAppliedInATransaction()
    {
        TQuery q;
        TUpdateSQL u;
        setupUpdates(q, u);
        openItems(q);
        q.Edit();
        q.FieldByName("nome")->SetAsString("Parafuso M8");
        q.Post();
        q.Next();
        q.Delete();
        q.Append();
        q.FieldByName("id")->SetAsFloat(10);
        q.FieldByName("nome")->SetAsString("Bucha");
        q.FieldByName("valor")->SetAsFloat(0.35);
        q.Post();
        // Nothing reached the server yet.
        QCOMPARE(m_tdb->rows("select id, nome from public.item order by id"),
            QStringList({"1|Parafuso", "2|Porca", "3|arruela"}));
        QVERIFY(!m_db->InTransaction());
        // With no transaction open, ApplyUpdates starts and ends its own. The changes stay pending
        // until CommitUpdates, so a caller using a wider transaction can still apply them again if
        // that one fails.
        q.ApplyUpdates();
        QVERIFY(!m_db->InTransaction());
        QVERIFY(q.UpdatesPending()); // until CommitUpdates
        q.CommitUpdates();
        QVERIFY(!q.UpdatesPending());
        QCOMPARE(m_tdb->rows("select id, nome, valor from public.item order by id"),
            QStringList({"1|Parafuso M8|2.5", "3|arruela|0.1", "10|Bucha|0.35"}));
    }

    // The cache holds a good update of record 1 and an insert that repeats the key of record 2.
    // The update must not reach the table without the insert, whether the transaction is the
    // caller's or the dataset's own.
    void failedApplyRollsBackAndKeepsTheCache()
    {
        TQuery q;
        TUpdateSQL u;
        setupUpdates(q, u);
        openItems(q);
        q.Edit();
        q.FieldByName("nome")->SetAsString("Mudado");
        q.Post();
        q.Append();
        q.FieldByName("id")->SetAsFloat(2); // duplicate key: the insert fails
        q.FieldByName("nome")->SetAsString("Repetido");
        q.Post();
        // In this first round the transaction belongs to the test, which also has to roll it back
        // after the error.
        m_db->StartTransaction();
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, q.ApplyUpdates());
        m_db->Rollback();
        QCOMPARE(m_tdb->scalar("select nome from public.item where id = 1"), QString("Parafuso"));
        QVERIFY(q.UpdatesPending());
        QCOMPARE(q.RecordCount(), 4);
        // The cursor is still on the inserted record, and the Edit further down relies on that to
        // change its key from 2 to 20.
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Repetido"));

        // Without the caller's transaction the dataset uses its own.
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, q.ApplyUpdates());
        QVERIFY(!m_db->InTransaction());
        QCOMPARE(m_tdb->scalar("select nome from public.item where id = 1"), QString("Parafuso"));

        // Mend the record and apply the same cache again.
        q.Edit();
        q.FieldByName("id")->SetAsFloat(20);
        q.Post();
        // Both changes were kept through the two failures, so this one call writes the new name of
        // record 1 as well as record 20.
        q.ApplyUpdates();
        q.CommitUpdates();
        QCOMPARE(m_tdb->rows("select id, nome from public.item order by id"),
            QStringList({"1|Mudado", "2|Porca", "3|arruela", "20|Repetido"}));
    }

    void applyFromAfterPost()
    {
        // Datasets whose every posted change is written at once from their AfterPost.
        TQuery q;
        TUpdateSQL u;
        setupUpdates(q, u);
        openItems(q);
        // The handler runs inside Post, once the change is in the cache, so applying from there
        // must work. CommitUpdates then empties the cache before Post returns and makes 4.5 the
        // old value.
        q.AfterPost = [](TDataSet *ds) {
            ds->ApplyUpdates();
            ds->CommitUpdates();
        };
        q.Last();
        q.Edit();
        q.FieldByName("valor")->SetAsFloat(4.5);
        q.Post();
        QVERIFY(!q.UpdatesPending());
        QCOMPARE(m_tdb->scalar("select valor from public.item where id = 3"), QString("4.5"));
        QCOMPARE(q.FieldByName("valor")->OldValue(), QVariant(4.5));
    }

    // Undoes an edit, a deletion and an insertion in one call: Parafuso gets its name back,
    // arruela returns and the record with id 50 disappears. The rows must also be in the order in
    // which they were read.
    void cancelUpdatesBringsRowsBack()
    {
        TQuery q;
        openItems(q);
        q.Edit();
        q.FieldByName("nome")->SetAsString("X");
        q.Post();
        q.Last();
        q.Delete();
        q.Append();
        q.FieldByName("id")->SetAsFloat(50);
        q.FieldByName("nome")->SetAsString("Y");
        q.Post();
        q.CancelUpdates();
        QVERIFY(!q.UpdatesPending());
        QStringList names;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName("nome")->AsString();
        QCOMPARE(names, QStringList({"Parafuso", "Porca", "arruela"}));
    }

    // An update object without statements turns the query into a local work table. Applying sends
    // nothing, not even a transaction, as the unchanged RoundTrips shows, and committing keeps the
    // edited value on the client while the server's row stays as it was.
    void emptyStatementKeepsChangesLocal()
    {
        TQuery q;
        TUpdateSQL u; // no statements
        q.SetUpdateObject(&u);
        openItems(q);
        q.Edit();
        q.FieldByName("nome")->SetAsString("Local");
        q.Post();
        const quint64 before = m_db->RoundTrips();
        q.ApplyUpdates();
        q.CommitUpdates();
        QCOMPARE(m_db->RoundTrips(), before);
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Local"));
        QCOMPARE(m_tdb->scalar("select nome from public.item where id = 1"), QString("Parafuso"));
    }

    // With the cache off, Post and Delete run the update object's statement before they return, so
    // the table can be checked right after each call with no ApplyUpdates.
    void withoutCacheTheUpdateObjectWritesAtOnce()
    {
        TQuery q;
        TUpdateSQL u;
        setupUpdates(q, u);
        openItems(q, false);
        q.Edit();
        q.FieldByName("valor")->SetAsFloat(9.75);
        q.Post();
        QCOMPARE(m_tdb->scalar("select valor from public.item where id = 1"), QString("9.75"));
        q.Next();
        q.Delete();
        QCOMPARE(m_tdb->scalar("select count(*) from public.item"), QString("2"));
        // A failing write leaves the record in edit state with its values.
        q.Edit();
        // The column is not null, so the server refuses the update. Post must then stay in dsEdit,
        // where the user can correct the value or cancel.
        q.FieldByName("nome")->Clear();
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, q.Post());
        QCOMPARE(q.State(), dsEdit);
        q.Cancel();
    }

    // The row is deleted from outside after the query read it, so the update runs without a server
    // error but matches no row. That has to count as a failure, or the user's change would vanish
    // unnoticed.
    void lostRowIsReported()
    {
        TQuery q;
        TUpdateSQL u;
        setupUpdates(q, u);
        openItems(q);
        QVERIFY(m_tdb->exec("delete from public.item where id = 1"));
        q.Edit();
        q.FieldByName("nome")->SetAsString("Fantasma");
        q.Post();
        try {
            q.ApplyUpdates();
            QFAIL("no error");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains("Update failed"), qPrintable(e.Message()));
        }
        QVERIFY(q.UpdatesPending());
    }

    // PostgreSQL answers the commit of a failed transaction with a rollback and no error, so
    // Commit must notice this itself and throw. The transaction is over all the same, and the
    // second Commit fails because there is none left.
    void commitOfAFailedTransactionIsAnError()
    {
        m_db->StartTransaction();
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, m_db->Execute("insert into public.item(id) values (99)"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_db->Commit());
        QVERIFY(!m_db->InTransaction());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_db->Commit());
    }

    // A bookmark marks a record and not a position: deleting Parafuso moves Porca from record 2 to
    // record 1, and b must still lead to Porca. Once Porca itself is deleted the bookmark is no
    // longer valid.
    void bookmarks()
    {
        TQuery q;
        openItems(q);
        q.Next();
        const TBookmark b = q.GetBookmark();
        QVERIFY(q.BookmarkValid(b));
        q.First();
        q.Delete(); // another record goes
        q.Append();
        q.FieldByName("id")->SetAsFloat(0);
        q.FieldByName("nome")->SetAsString("Novo");
        q.Post();
        q.GotoBookmark(b);
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Porca"));
        q.Delete();
        QVERIFY(!q.BookmarkValid(b));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.GotoBookmark(b));
        TQuery other;
        openItems(other);
        QVERIFY(other.BookmarkValid(other.GetBookmark()));
        // A bookmark is tied to the dataset that made it, although both queries here run the same
        // statement on the same table.
        QVERIFY(!q.BookmarkValid(other.GetBookmark()));
        q.Close();
        QVERIFY(!q.BookmarkValid(b));
    }

    // A bookmark taken on a dataset that names its key fields finds its record again after
    // the statement ran anew (closed and opened, possibly rebuilt), as a window that keeps
    // its position across a rebuild of its query needs.
    void bookmarksSurviveReopenByKey_data()
    {
        QTest::addColumn<QString>("keyFields");
        QTest::addColumn<QString>("serverChange"); // run between close and open
        QTest::addColumn<QString>("newOrder");     // empty: same statement
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("recNo");
        QTest::newRow("same statement") << "id"
                                        << ""
                                        << "" << true << 2;
        // With ids 0 and 5 added, the descending order is 5, 3, 2, 1, 0, which puts Porca at
        // record 3.
        QTest::newRow("rows added before, order reversed")
            << "id"
            << "insert into public.item values (0, 'Anel', 1, null), (5, 'Bucha', 2, null)"
            << "order by id desc" << true << 3;
        // Porca is the only row with a null valor, so nulls first makes it record 1. The space
        // after the semicolon must not become part of the second field's name.
        QTest::newRow("two key fields") << "id; nome"
                                        << ""
                                        << "order by valor nulls first" << true << 1;
        // In the rows that find nothing, recNo is not compared; the test checks instead that the
        // cursor did not move.
        QTest::newRow("record gone") << "id"
                                     << "delete from public.item where id = 2"
                                     << "" << false << 0;
        // Id 2 still exists, but the bookmark also holds the name Porca, and all key fields have
        // to match.
        QTest::newRow("key changed on the server") << "id;nome"
                                                   << "update public.item set nome = 'Porca M8' where id = 2"
                                                   << "" << false << 0;
        // The same rows come back in the same order, yet without key fields nothing ties the old
        // bookmark to the rows read anew.
        QTest::newRow("no key fields: only while open") << ""
                                                        << ""
                                                        << "" << false << 0;
    }
    void bookmarksSurviveReopenByKey()
    {
        QFETCH(QString, keyFields);
        QFETCH(QString, serverChange);
        QFETCH(QString, newOrder);
        QFETCH(bool, found);
        QFETCH(int, recNo);
        TQuery q;
        q.KeyFields = keyFields;
        openItems(q);
        q.Next();
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Porca"));
        const TBookmark b = q.GetBookmark();
        q.Close();
        // While the query is closed there are no rows to search, so the bookmark is invalid even
        // with key fields; it can be valid again once the query is open.
        QVERIFY(!q.BookmarkValid(b));
        if (!serverChange.isEmpty())
            QVERIFY(m_tdb->exec(serverChange));
        // Assign replaces the whole statement, so the rows may return under other record numbers
        // and only the key can lead back to the right one.
        if (!newOrder.isEmpty())
            q.SQL.Assign({"select id, nome, valor, quando from public.item", newOrder});
        q.Open();
        // Porca is not the last record in any of the rows, so GotoBookmark really has to move, and
        // a failed one can be seen to leave the cursor alone.
        q.Last();
        QCOMPARE(q.BookmarkValid(b), found);
        if (found) {
            q.GotoBookmark(b);
            QCOMPARE(q.FieldByName("nome")->AsString(), QString("Porca"));
            QCOMPARE(q.RecNo(), recNo);
            // a new bookmark of the same record is resolved the ordinary way
            QVERIFY(q.BookmarkValid(q.GetBookmark()));
        } else {
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.GotoBookmark(b));
            QCOMPARE(q.RecNo(), q.RecordCount()); // the cursor stays where it was
        }
        // Another dataset never resolves it, even with the same statement and keys.
        TQuery other;
        other.KeyFields = keyFields;
        openItems(other);
        QVERIFY(!other.BookmarkValid(b));
    }

    void locate_data()
    {
        QTest::addColumn<QString>("fields");
        // A single value when one field is named, or a list in the order of the fields when there
        // are several.
        QTest::addColumn<QVariant>("values");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("recNo"); // 0: not found
        QTest::newRow("number") << "id" << QVariant(3.0) << 0 << 3;
        QTest::newRow("number as int") << "ID" << QVariant(2) << 0 << 2;
        QTest::newRow("text exact") << "nome" << QVariant("Porca") << 0 << 2;
        QTest::newRow("text case") << "nome" << QVariant("ARRUELA") << 0 << 0;
        QTest::newRow("case insensitive") << "nome" << QVariant("ARRUELA") << int(loCaseInsensitive) << 3;
        QTest::newRow("partial") << "nome" << QVariant("Para") << int(loPartialKey) << 1;
        QTest::newRow("partial not exact") << "nome" << QVariant("Para") << 0 << 0;
        QTest::newRow("two fields") << "id;nome" << QVariant(QVariantList {2.0, "Porca"}) << 0 << 2;
        // Id 1 and the name Porca both exist, but in different records; one record has to match
        // all the fields.
        QTest::newRow("two fields no match") << "id;nome" << QVariant(QVariantList {1.0, "Porca"}) << 0 << 0;
        // A null value looks for a null field, and only Porca has no valor. If null were compared
        // as zero or as an empty string, the search would find nothing.
        QTest::newRow("null") << "valor" << QVariant() << 0 << 2;
        QTest::newRow("date") << "quando" << QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0))) << 0 << 3;
    }

    void locate()
    {
        QFETCH(QString, fields);
        QFETCH(QVariant, values);
        QFETCH(int, options);
        QFETCH(int, recNo);
        TQuery q;
        openItems(q);
        // Starting from the last record shows that the search also covers rows before the cursor.
        // It also gives a failed search a known place, record 3, where the cursor must remain.
        q.Last();
        const bool found = q.Locate(fields, values, TLocateOptions(options));
        QCOMPARE(found, recNo > 0);
        QCOMPARE(q.RecNo(), recNo > 0 ? recNo : 3);
    }

    // One result field gives a plain value and several give a list, in which Porca's missing valor
    // stays null. A key that is not found gives a null QVariant, and the cursor is on record 1
    // after all three calls.
    void lookupDoesNotMove()
    {
        TQuery q;
        openItems(q);
        QCOMPARE(q.Lookup("id", 3.0, "nome"), QVariant(QString("arruela")));
        QCOMPARE(q.Lookup("id", 2.0, "nome;valor"), QVariant(QVariantList {QString("Porca"), QVariant()}));
        QVERIFY(q.Lookup("id", 7.0, "nome").isNull());
        QCOMPARE(q.RecNo(), 1);
    }

    void disableControlsSilencesSources()
    {
        TQuery q;
        openItems(q);
        TDataSource ds;
        ds.SetDataSet(&q);
        int changes = 0;
        ds.OnDataChange = [&changes](TDataSource *, TField *) {
            ++changes;
        };
        QSignalSpy resets(&ds, &TDataSource::recordsReset);
        int scrolls = 0;
        q.AfterScroll = [&scrolls](TDataSet *) {
            ++scrolls;
        };
        // The calls nest: after two of them the first EnableControls must change nothing, and only
        // the second lets the data source hear of the changes again.
        q.DisableControls();
        q.DisableControls();
        QVERIFY(q.ControlsDisabled());
        for (q.First(); !q.Eof(); q.Next()) { }
        QCOMPARE(changes, 0);
        // First scrolls once although the cursor is already there, and the three Next calls once
        // each, the last of them only reaching Eof.
        QCOMPARE(scrolls, 4); // events still run
        q.EnableControls();
        QCOMPARE(changes, 0);
        q.EnableControls();
        QVERIFY(!q.ControlsDisabled());
        QVERIFY(changes > 0);
        // However many moves were held back, the source gets a single reset when the controls come
        // back.
        QCOMPARE(resets.count(), 1);
    }

    // The row is changed from outside, so the new name can only come from reading the server
    // again, and the cursor must return to record 2 instead of starting at the first.
    void refreshKeepsPosition()
    {
        TQuery q;
        openItems(q);
        q.Next();
        QVERIFY(m_tdb->exec("update public.item set nome = 'Porca 2' where id = 2"));
        q.Refresh();
        QCOMPARE(q.RecNo(), 2);
        QCOMPARE(q.FieldByName("nome")->AsString(), QString("Porca 2"));
    }

    // Queries opened together: one request for all, each Open then reads its own answer;
    // a query whose parameters changed after the prefetch asks the server itself.
    void prefetchOpensTogether_data()
    {
        QTest::addColumn<bool>("changeSecond");
        // Requests counted from Prefetch up to the third Open: one when all the answers can be
        // used, two when the second query has to ask again.
        QTest::addColumn<quint64>("trips");
        QTest::addColumn<QString>("secondName");
        QTest::newRow("unchanged") << false << quint64(1) << QString("Porca");
        QTest::newRow("parameter changed") << true << quint64(2) << QString("arruela");
    }
    void prefetchOpensTogether()
    {
        QFETCH(bool, changeSecond);
        QFETCH(quint64, trips);
        QFETCH(QString, secondName);
        TQuery a, b, c;
        // The three statements have the same text and differ only in the parameter, so each answer
        // must be matched to its own query and not to the statement.
        for (TQuery *q : {&a, &b, &c}) {
            q->SetDatabaseName("Data_Base");
            q->SQL.Add("select id, nome from public.item where id = :id");
            q->ParamByName("id")->SetDataType(ftInteger);
        }
        a.ParamByName("id")->SetAsInteger(1);
        b.ParamByName("id")->SetAsInteger(2);
        // No row has id 99. An empty answer is still an answer, so opening this query must not
        // cost another request.
        c.ParamByName("id")->SetAsInteger(99);
        const quint64 before = m_db->RoundTrips();
        TQuery::Prefetch({&a, &b, &c});
        // The answer held for b belongs to id 2. If Open used it after this change, b would show
        // Porca instead of arruela.
        if (changeSecond)
            b.ParamByName("id")->SetAsInteger(3);
        a.Open();
        b.Open();
        c.Open();
        QCOMPARE(m_db->RoundTrips() - before, trips);
        QCOMPARE(a.FieldByName("nome")->AsString(), QString("Parafuso"));
        QCOMPARE(b.FieldByName("nome")->AsString(), secondName);
        QVERIFY(c.IsEmpty());
        // the prefetched answer serves one Open only
        a.Close();
        // The row changes after a has used up its prefetched answer; serving that answer a second
        // time would show Parafuso again.
        m_tdb->exec("update public.item set nome = 'Prego' where id = 1");
        a.Open();
        QCOMPARE(a.FieldByName("nome")->AsString(), QString("Prego"));
    }

    // A failing statement among prefetched ones raises its own error at its Open; the
    // connection stays usable.
    void prefetchFailureRaisedAtOpen()
    {
        TQuery good, bad;
        for (TQuery *q : {&good, &bad})
            q->SetDatabaseName("Data_Base");
        good.SQL.Add("select nome from public.item where id = 1");
        bad.SQL.Add("select 1 / 0 as x");
        // Prefetch must not throw for the bad statement. The error is kept for the query it
        // belongs to, and good opens as usual.
        TQuery::Prefetch({&good, &bad});
        good.Open();
        QCOMPARE(good.FieldByName("nome")->AsString(), QString("Parafuso"));
        try {
            bad.Open();
            QFAIL("division by zero was not raised");
        } catch (const EDBEngineError &e) {
            // The SQLSTATE shows that this is the server's own division by zero error and not a
            // general failure of the group.
            QCOMPARE(e.SqlState(), QString("22012"));
        }
        QVERIFY(!bad.Active());
        TQuery after;
        after.SetDatabaseName("Data_Base");
        after.SQL.Add("select count(*) from public.item");
        // A further query on the same connection shows that the failure left behind neither an
        // aborted transaction nor unread results.
        after.Open();
        QCOMPARE(after.Fields(0)->AsInteger(), 3);
    }

    // With no record to change, Edit turns into an insertion, and Cancel leaves the result empty
    // again. Delete has no such way out and throws.
    void editOnEmptyInserts()
    {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select * from public.item where id < 0");
        q.Open();
        q.Edit();
        QCOMPARE(q.State(), dsInsert);
        q.Cancel();
        QVERIFY(q.IsEmpty());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Delete());
    }
};

QTEST_GUILESS_MAIN(TestDataDataSet)
#include "tst_data_dataset.moc"
