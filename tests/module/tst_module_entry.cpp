// The module library's exports: stand-alone use, DBSync with the hand-over and the
// language, the clock check of the list, and LibExit (last: nothing may follow it).
#include "entry/ModuleEntry.h"

#include "module/GlobalRoutines.h"
#include "data/DbFormat.h"
#include "framework/ExceptionHandler.h"
#include "data/HandleRegistry.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "TestDatabase.h"
#include "module/TranslationDispatcher.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"
#include "module/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/search/C_PesquisaGlobal.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "framework/search/C_PesquisaGlobal5.h"
#include "framework/search/C_PesquisaGlobal5Report.h"

#include "data/DbExceptions.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace korva;

namespace {
// The fixed instant that korva.sysdate() returns once initTestCase has replaced it. Tests set the
// local clock relative to this value, so it must stay equal to the timestamp literal in the SQL of
// initTestCase and clockReadFailure.
const QDateTime kServer(QDate(2026, 5, 10), QTime(12, 0, 0));

// Searches the application's top-level widgets instead of trusting F_CotacaoCompra, because that
// global refers to one list while dbSync has two open. A window that was closed but not yet
// deleted is still counted, so callers flush the deferred deletions first.
QList<TF_CotacaoCompra *> openLists()
{
    QList<TF_CotacaoCompra *> lists;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *l = qobject_cast<TF_CotacaoCompra *>(w))
            lists << l;
    return lists;
}
} // namespace

// Qt Test runs the slots in the order declared here, and they all share one started module, so the
// order matters. standAloneWithoutDBSync needs a process in which DBSync has not run yet, the
// tests after dbSync work on the borrowed connection, and libExitKeepsBorrowedConnection ends the
// module for good. The message responder and modal hook record into m_warnings and m_shown, which
// cleanup empties between tests.
class TestModuleEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void standAloneWithoutDBSync();
    void listPrintPreviewsListing();
    void dbSync_data();
    void dbSync();
    void dbSyncRefusesOtherSession();
    void clockModal_data();
    void clockModal();
    void clockNonModal();
    void clockReadFailure();
    void secondDbSyncClosesDataSets();
    void dataErrorsReachTheErrorWindow();
    void requestListEntry();
    void libExitKeepsBorrowedConnection();

private:
    // Writes the given name and value pairs to korva.korva_session over the host's connection, as
    // a host does before it calls DBSync.
    void handOver(const QList<QPair<QString, QString>> &rows);
    QString hostScalar(const char *sql);

    std::unique_ptr<TestDatabase> m_db;
    // Plays the host program's connection. The test opens and finishes it; the module merely
    // borrows it through m_handle, which is why libExitKeepsBorrowedConnection can still query it
    // after LibExit.
    PGconn *m_conn = nullptr;
    int32_t m_handle = 0;
    // Holds the bare text of plain warnings with an Ok button. Other boxes are stored with a
    // prefix, so a comparison with the expected text or with an empty list fails on them.
    QStringList m_warnings;
    QStringList m_shown;
};

void TestModuleEntry::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Makes the server time constant, so the clock tests can hit the three-hour limit to the
    // second.
    QVERIFY(m_db->exec(QStringLiteral("create or replace function korva.sysdate() returns timestamp(0) "
                                      "language sql volatile as $$ select timestamp '2026-05-10 12:00:00' $$")));
    m_conn = m_db->connect();
    QVERIFY(m_conn);
    m_handle = RegisterDbHandle(m_conn);
    // Has to be set before the first entry point runs: standAloneWithoutDBSync expects a
    // connection that the module opened by itself.
    qputenv("KORVA_DB_CONNINFO", m_db->conninfo().toUtf8());

    SetMessageResponder([this](MsgKind kind, const QString &text, MsgButtons buttons) {
        if (kind == MsgKind::Warning && buttons == MsgButtons::Ok)
            m_warnings << text;
        else
            m_warnings << QStringLiteral("unexpected box: ") + text;
        return MsgAnswer::Ok;
    });
    // Records the title and returns at once without running the dialog, so a modal call does not
    // block the test. If the global does not refer to the dialog being shown, a second entry is
    // added and clockModal's comparison with a single title fails.
    SetModalHook([this](QDialog *d) {
        m_shown << d->windowTitle();
        if (F_CotacaoCompra != d)
            m_shown << QStringLiteral("F_CotacaoCompra is not the shown list");
        return 0;
    });
}

void TestModuleEntry::cleanupTestCase()
{
    // Both lambdas capture this, so they are removed before the test object goes away.
    SetMessageResponder({});
    SetModalHook({});
    // The handle is withdrawn while its connection is still open, and the database object goes
    // last, after the test's connection to it is finished.
    UnregisterDbHandle(m_handle);
    PQfinish(m_conn);
    m_db.reset();
}

void TestModuleEntry::cleanup()
{
    // Runs after each test function and each data row. The recorded texts, the replaced clock and
    // the open lists would otherwise leak into the next row.
    m_warnings.clear();
    m_shown.clear();
    SetLocalClock({});
    for (TF_CotacaoCompra *l : openLists())
        l->close(); // deleted on close
    // close() merely queues the deletion, and no event loop runs between tests, so the queued
    // deletions are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestModuleEntry::handOver(const QList<QPair<QString, QString>> &rows)
{
    // The position goes into n_value and fixes the order of the rows. In dbSync, LANGUAGE gets 1,
    // USER NAME 2 and DEFAULT COMPANY 3, and Database1's Params are compared in that order.
    int position = 1;
    for (const auto &row : rows) {
        // These byte arrays own the text that values points into, so they must live until
        // PQexecParams has returned.
        const QByteArray name = row.first.toUtf8(), value = row.second.toUtf8(), n = QByteArray::number(position++);
        const char *values[] = {name.constData(), value.constData(), n.constData()};
        PGresult *r = PQexecParams(m_conn,
            "insert into korva.korva_session (name, c_value, n_value) values ($1, $2, $3::numeric)", 3, nullptr, values,
            nullptr, nullptr, 0);
        // A failed check returns from this helper but not from the calling test, which carries on
        // with the rows written so far.
        QCOMPARE(PQresultStatus(r), PGRES_COMMAND_OK);
        PQclear(r);
    }
}

QString TestModuleEntry::hostScalar(const char *sql)
{
    PGresult *r = PQexec(m_conn, sql);
    // A failed statement and an empty result both give "<error>", which no expected value equals.
    // An SQL null gives an empty string.
    const QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                                                               : QStringLiteral("<error>");
    PQclear(r);
    return v;
}

void TestModuleEntry::standAloneWithoutDBSync()
{
    // A day's difference is far over the limit, yet no warning is expected below, because the list
    // is not opened modally.
    SetLocalClock([] { return kServer.addDays(1); });
    // The first entry call starts the module: it creates the data module, the error window and the
    // search windows checked below, and opens the module's own connection.
    Ex_F_CotacaoCompra(0, false);
    QVERIFY(KorvaModuleStarted());
    QVERIFY(DataModule_Library);
    QVERIFY(F_Erro);
    QVERIFY(F_PesquisaGlobal);
    QVERIFY(F_PesquisaGlobal2);
    QVERIFY(F_PesquisaGlobal5);
    QVERIFY(F_PesquisaGlobal5Report);
    QCOMPARE(FormatSettings().ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    TDatabase *db = DataModule_Library->Database1;
    QVERIFY(db->Connected());
    QVERIFY(!db->Borrowed());
    QCOMPARE(EmpresaAtual(), QVariant(1));
    QCOMPARE(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
    QVERIFY(!GetExceptionHandler()); // installed by DBSync only
    QVERIFY(m_warnings.isEmpty());
    QVERIFY(m_shown.isEmpty());
    QVERIFY(F_CotacaoCompra);
    QVERIFY(F_CotacaoCompra->isVisible());
    QCOMPARE(F_CotacaoCompra->windowTitle(), QStringLiteral("Compra de Suprimentos"));
    F_CotacaoCompra->close();
    // F_CotacaoCompra becomes null when the window is really deleted, not when it is closed, so
    // the deletion is forced before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!F_CotacaoCompra);
    QVERIFY(openLists().isEmpty());
}

// The module installs the listing at start-up: "&Imprime" of the process list previews it.
void TestModuleEntry::listPrintPreviewsListing()
{
    SetLocalClock([] { return kServer; });
    Ex_F_CotacaoCompra(0, false);
    QVERIFY(F_CotacaoCompra);
    QStringList previews;
    // This hook captures a local by reference, so the recording hook must be put back before the
    // function returns.
    SetModalHook([&](QDialog *d) {
        previews << d->windowTitle();
        return 0;
    });
    F_CotacaoCompra->B_PrintClick();
    SetModalHook([this](QDialog *d) {
        m_shown << d->windowTitle();
        if (F_CotacaoCompra != d)
            m_shown << QStringLiteral("F_CotacaoCompra is not the shown list");
        return 0;
    });
    QCOMPARE(previews, QStringList {QStringLiteral("Visualização")});
    QVERIFY(m_warnings.isEmpty());
}

void TestModuleEntry::dbSync_data()
{
    QTest::addColumn<QString>("language"); // empty: no LANGUAGE row
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("title");
    // The rows build on each other, since the module keeps its language between them. "dois" comes
    // after Spanish, so ending at 1 shows a real fall back to Portuguese and not a language left
    // unchanged.
    QTest::newRow("2: Spanish") << "2" << 2 << "Compra de Suministros";
    QTest::newRow("3: English") << "3" << 3 << "Purchase of Supplies";
    QTest::newRow("1: Portuguese") << "1" << 1 << "Compra de Suprimentos";
    // The blanks are ignored when the number is read, giving 2, but they stay in the parameter:
    // the expected entry is "LANGUAGE= 2 ".
    QTest::newRow("back to Spanish") << " 2 " << 2 << "Compra de Suministros";
    QTest::newRow("not a number: Portuguese") << "dois" << 1 << "Compra de Suprimentos";
    QTest::newRow("missing: Portuguese") << "" << 1 << "Compra de Suprimentos";
}

void TestModuleEntry::dbSync()
{
    QFETCH(QString, language);
    QFETCH(int, active);
    QFETCH(QString, title);

    // A list already open follows the language, and so does one opened afterwards.
    Ex_F_CotacaoCompra(0, false);
    // Keeps hold of the first list after the global has moved on to the second, and turns null if
    // that window is deleted meanwhile.
    QPointer<TF_CotacaoCompra> before = F_CotacaoCompra;
    QVERIFY(before);

    QList<QPair<QString, QString>> rows {{QStringLiteral("*BDE*USER NAME"), QStringLiteral("postgres")}};
    if (!language.isEmpty())
        rows.prepend({QStringLiteral("*BDE*LANGUAGE"), language});
    // The marker occurs twice in this name and both are taken out: "*BDE*DEFAULT*BDE* COMPANY"
    // arrives as "DEFAULT COMPANY".
    rows << qMakePair(QStringLiteral("*BDE*DEFAULT*BDE* COMPANY"), QStringLiteral("1"));
    handOver(rows);
    // A row without the marker belongs to somebody else. DBSync must neither pass it on as a
    // parameter nor delete it.
    PQclear(PQexec(m_conn, "insert into korva.korva_session (name, c_value, n_value) values ('OUTRA', 'x', 0)"));

    DBSync(0, m_handle, 0);

    QVERIFY(GetExceptionHandler());
    TDatabase *db = DataModule_Library->Database1;
    QVERIFY(db->Borrowed());
    QCOMPARE(db->Handle(), m_conn);
    QStringList expected;
    if (!language.isEmpty())
        expected << QStringLiteral("LANGUAGE=") + language;
    expected << QStringLiteral("USER NAME=postgres") << QStringLiteral("DEFAULT COMPANY=1");
    QCOMPARE(db->Params, expected);
    // In LIKE the asterisk is an ordinary character and the percent sign is the wildcard, so this
    // counts just the marked rows. They are consumed by DBSync.
    QCOMPARE(hostScalar("select count(*) from korva.korva_session where name like '*BDE*%'"), QStringLiteral("0"));
    QCOMPARE(hostScalar("select count(*) from korva.korva_session where name = 'OUTRA'"), QStringLiteral("1"));
    // Removes the remaining 'OUTRA' row, so the next data row starts with an empty table and
    // counts 1 again.
    PQclear(PQexec(m_conn, "delete from korva.korva_session"));
    // No password travels through the hand-over; the borrowed connection has its own.
    QVERIFY(TDataModule_Library::ParamValue(db->Params, QStringLiteral("PASSWORD")).isNull());

    QCOMPARE(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), active);
    // Delivers language change events that are still queued, because no event loop runs here and
    // the title of the open list is read next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(before);
    QCOMPARE(before->windowTitle(), title);
    Ex_F_CotacaoCompra(0, false);
    QVERIFY(F_CotacaoCompra != before.data());
    QCOMPARE(F_CotacaoCompra->windowTitle(), title);
    QCOMPARE(openLists().size(), 2);
}

void TestModuleEntry::dbSyncRefusesOtherSession()
{
    handOver({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3")}});
    // The waiting row asks for language 3 while 2 is active. Still finding 2 after the refusal
    // shows that the row was not applied.
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(2);
    const QStringList paramsBefore = DataModule_Library->Database1->Params;
    PGconn *other = m_db->connect();
    // This handle is registered under a session name of its own, unlike m_handle, and DBSync
    // refuses it by throwing.
    const int32_t handle = RegisterDbHandle(other, QStringLiteral("OutraSessao"));
    bool refused = false;
    try {
        DBSync(0, handle, 0);
    } catch (const std::exception &) {
        refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(DataModule_Library->Database1->Params, paramsBefore);
    QCOMPARE(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);
    UnregisterDbHandle(handle);
    PQfinish(other);
    // The hand-over is still there for the next DBSync.
    QCOMPARE(hostScalar("select count(*) from korva.korva_session"), QStringLiteral("1"));
    DBSync(0, m_handle, 0);
    QCOMPARE(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);
    // Goes back to Portuguese, since the clock tests that follow compare the Portuguese title and
    // warning.
    handOver({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")}});
    DBSync(0, m_handle, 0);
}

void TestModuleEntry::clockModal_data()
{
    QTest::addColumn<int>("serverAheadSecs"); // server time minus local time
    QTest::addColumn<bool>("opens");
    // The limit is inclusive and works in both directions. 2 h 59 min is 10740 seconds and opens,
    // exactly 3 h is 10800 and opens, and 3 h 01 min is 10860 and is refused.
    QTest::newRow("same time") << 0 << true;
    QTest::newRow("server 2 h 59 min ahead") << (2 * 3600 + 59 * 60) << true;
    QTest::newRow("server exactly 3 h ahead") << 3 * 3600 << true;
    QTest::newRow("server exactly 3 h behind") << -3 * 3600 << true;
    QTest::newRow("server 3 h 01 min ahead") << (3 * 3600 + 60) << false;
    QTest::newRow("server 3 h 01 min behind") << -(3 * 3600 + 60) << false;
    QTest::newRow("server a day behind") << -86400 << false;
}

void TestModuleEntry::clockModal()
{
    QFETCH(int, serverAheadSecs);
    QFETCH(bool, opens);
    // Local time is server time minus the lead: with 10860 seconds the server says 12:00 and the
    // computer 08:59. The value is captured by copy because the clock stays installed until
    // cleanup, after this function has returned.
    SetLocalClock([serverAheadSecs] { return kServer.addSecs(-serverAheadSecs); });

    Ex_F_CotacaoCompra(0, true);

    if (opens) {
        QCOMPARE(m_shown, QStringList {QStringLiteral("Compra de Suprimentos")});
        QVERIFY(m_warnings.isEmpty());
    } else {
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(
            m_warnings, QStringList {QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
    }
    // Freed before returning, in both cases.
    QVERIFY(!F_CotacaoCompra);
    QVERIFY(openLists().isEmpty());
}

void TestModuleEntry::clockNonModal()
{
    // The same gap is refused by clockModal; opened without blocking, the list appears and no
    // warning is given.
    SetLocalClock([] { return kServer.addDays(-1); });
    Ex_F_CotacaoCompra(0, false);
    QVERIFY(m_warnings.isEmpty());
    QVERIFY(m_shown.isEmpty()); // not modal
    QVERIFY(F_CotacaoCompra);
    QVERIFY(F_CotacaoCompra->isVisible());
}

void TestModuleEntry::clockReadFailure()
{
    // Makes the clock query itself fail. The error must reach the caller as an exception, with no
    // list left behind and no message box shown.
    QVERIFY(m_db->exec(
        QStringLiteral("create or replace function korva.sysdate() returns timestamp(0) language plpgsql volatile "
                       "as $$ begin raise exception 'relogio indisponivel'; end $$")));
    bool failed = false;
    try {
        Ex_F_CotacaoCompra(0, true);
    } catch (const std::exception &) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(!F_CotacaoCompra);
    QVERIFY(openLists().isEmpty());
    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_warnings.isEmpty());
    // Later tests need the fixed clock again, so the working function is put back.
    QVERIFY(m_db->exec(QStringLiteral("create or replace function korva.sysdate() returns timestamp(0) "
                                      "language sql volatile as $$ select timestamp '2026-05-10 12:00:00' $$")));
    QCOMPARE(DataHoraServidor(), kServer); // the connection is still usable
}

void TestModuleEntry::secondDbSyncClosesDataSets()
{
    // A query open on the shared connection stands for one that a window left open. DBSync closes
    // it even though the same handle is attached again.
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.Add(QStringLiteral("select 1 as um"));
    q.Open();
    QVERIFY(q.Active());
    DBSync(0, m_handle, 0);
    QVERIFY(!q.Active());
    QCOMPARE(DataModule_Library->Database1->Handle(), m_conn);
}

// Start-up routes what the data layer raises inside Qt's event handling (a grid posting a
// row the server refuses, a data edit writing a bad number) to the module's handler: the
// error dialog once DBSync installed it. Without it the text went to the warning log only.
void TestModuleEntry::dataErrorsReachTheErrorWindow()
{
    handOver({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("1")}});
    DBSync(0, m_handle, 0);
    QStringList errorWindow;
    // Reads the memo while the dialog is being shown, and records it just for F_Erro. Accepted
    // lets the handler carry on as if the user had confirmed.
    SetModalHook([&](QDialog *d) {
        if (d == F_Erro)
            errorWindow << F_Erro->Memo1->toPlainText();
        return int(QDialog::Accepted);
    });
    QString technical;
    try {
        // Fails on the server with SQLSTATE 22012, division by zero. The user sees a general
        // sentence in the memo, while the server's own text goes to sMensagemTecnica.
        DataModule_Library->Database1->Execute(QStringLiteral("select 1/0"));
    } catch (...) {
        ReportDataError(std::current_exception());
    }
    technical = F_Erro->sMensagemTecnica;
    SetModalHook([this](QDialog *d) {
        m_shown << d->windowTitle();
        if (F_CotacaoCompra != d)
            m_shown << QStringLiteral("F_CotacaoCompra is not the shown list");
        return 0;
    });
    QCOMPARE(errorWindow.size(), 1);
    QVERIFY2(errorWindow.first().startsWith(QStringLiteral("Ocorreu um erro no banco de dados.")),
        qPrintable(errorWindow.first()));
    QVERIFY2(technical.contains(QStringLiteral("division by zero"))
            && technical.contains(QStringLiteral("SQLSTATE:  22012")),
        qPrintable(technical));
    QVERIFY(m_warnings.isEmpty());
}

// The second entry point opens the purchase request list: modally (released when it
// returns) or without blocking (released when closed); the clock is not checked.
void TestModuleEntry::requestListEntry()
{
    SetLocalClock([] { return kServer.addDays(2); });
    QStringList shown;
    bool listaReferenciada = false;
    SetModalHook([&](QDialog *d) {
        shown << d->windowTitle();
        // The global is compared inside the hook because the modal call has released the window by
        // the time it returns.
        listaReferenciada = F_Solicitacao_Compra2_Novo == d;
        return 0;
    });
    Ex_F_SolicitacaoCompra(0, true);
    SetModalHook([this](QDialog *d) {
        m_shown << d->windowTitle();
        if (F_CotacaoCompra != d)
            m_shown << QStringLiteral("F_CotacaoCompra is not the shown list");
        return 0;
    });
    QCOMPARE(shown, QStringList {QStringLiteral("Solicitação de Compra")});
    QVERIFY(listaReferenciada);
    QVERIFY(!F_Solicitacao_Compra2_Novo);
    QVERIFY(m_warnings.isEmpty());

    Ex_F_SolicitacaoCompra(0, false);
    QVERIFY(m_warnings.isEmpty());
    QVERIFY(m_shown.isEmpty());
    QVERIFY(F_Solicitacao_Compra2_Novo);
    QVERIFY(F_Solicitacao_Compra2_Novo->isVisible());
    QVERIFY(F_Solicitacao_Compra2_Novo->Q_Solicitacao_Compra->Active());
    F_Solicitacao_Compra2_Novo->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!F_Solicitacao_Compra2_Novo);
}

void TestModuleEntry::libExitKeepsBorrowedConnection()
{
    SetLocalClock([] { return kServer; });
    // Leaves a list open on purpose: LibExit has to remove it together with the module's own
    // windows.
    Ex_F_CotacaoCompra(0, false);
    QVERIFY(F_CotacaoCompra);

    LibExit();

    QVERIFY(!DataModule_Library);
    QVERIFY(!F_Erro);
    QVERIFY(!F_PesquisaGlobal);
    QVERIFY(!F_PesquisaGlobal2);
    QVERIFY(!F_PesquisaGlobal5);
    QVERIFY(F_PesquisaGlobal5Report); // released with the library, not by LibExit
    QVERIFY(!GetExceptionHandler());
    QVERIFY(!KorvaModuleStarted());
    QVERIFY(openLists().isEmpty());
    QVERIFY(!F_CotacaoCompra);
    // LibExit lets go of the borrowed connection without closing it, so the host can go on running
    // queries on it.
    QCOMPARE(PQstatus(m_conn), CONNECTION_OK);
    QCOMPARE(hostScalar("select 40 + 2"), QStringLiteral("42"));
    // Nothing may be called after LibExit.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, Ex_F_CotacaoCompra(0, false));
    LibExit(); // a second call does nothing
}

QTEST_MAIN(TestModuleEntry)
#include "tst_module_entry.moc"
