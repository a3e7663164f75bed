// The data module: the hand-over read, the stand-alone connection and the localizer file.
#include "module/GlobalRoutines.h"
#include "module/U_Datamodule_Library.h"

#include "data/DbExceptions.h"
#include "data/HandleRegistry.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "TestDatabase.h"
#include "module/TranslationDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QCalendarWidget>
#include <QTest>
#include "framework/controls/DBControls.h"
#include <memory>

using namespace korva;

// Tests the module's data module against a real PostgreSQL database: reading the hand-over rows
// over a lent connection, opening a connection of its own, and switching languages. The tests
// reach it through the global DataModule_Library, which init() fills and cleanup() empties around
// each test function and data row. Helpers such as AbreConsulta() and EmpresaAtual() take no
// connection argument, so the global and its Database1 have to be set up before they are called.
// In the lent case the test owns the connection and must detach and unregister it before closing
// it.
class TestModuleDataModule : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void leParametrosSessao_data();
    void leParametrosSessao();
    void leParametrosSessaoOutraSessao();
    void standAlone_data();
    void standAlone();
    void standAloneSemPapel();
    void storedParams();
    void localizer();
    void dispatcher();
    void qtTextsFollowTheLanguage_data();
    void qtTextsFollowTheLanguage();

private:
    // Qt Test runs init() and cleanup() for each data row too, so a row starts without the
    // hand-over rows of the one before.
    std::unique_ptr<TestDatabase> m_db;
};

void TestModuleDataModule::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    DataModule_Library = new TDataModule_Library;
}

void TestModuleDataModule::cleanup()
{
    // The data module goes before the database, so that its connection is not left to outlive what
    // it is connected to. The destructor is expected to clear the global pointer, which the next
    // line checks.
    delete DataModule_Library;
    QVERIFY(DataModule_Library == nullptr);
    m_db.reset();
}

// The expected text has one NAME=value per row, without the *BDE* prefix, joined by CR LF and with
// no line break at the end.
void TestModuleDataModule::leParametrosSessao_data()
{
    QTest::addColumn<QStringList>("rows"); // name|c_value|n_value
    QTest::addColumn<QString>("esperado");
    // Inserted as 2, 1 but expected as 1, 2: the order follows n_value, not the order of
    // insertion.
    QTest::newRow("in n_value order") << QStringList {"*BDE*USER NAME|comprador|2", "*BDE*LANGUAGE|2|1"}
                                      << "LANGUAGE=2\r\nUSER NAME=comprador";
    // The prefix is removed wherever it occurs in the name: "*BDE*DEFAULT*BDE* COMPANY" becomes
    // "DEFAULT COMPANY".
    QTest::newRow("prefix twice in one name") << QStringList {"*BDE*DEFAULT*BDE* COMPANY|3|1"} << "DEFAULT COMPANY=3";
    // A name belongs to the hand-over if it starts with *BDE*, so "XX*BDE*" is left out although
    // it contains the mark.
    QTest::newRow("other rows are not part of the hand-over")
        << QStringList {"*BDE*LANGUAGE|3|1", "OUTRO|x|0", "XX*BDE*|y|5"} << "LANGUAGE=3";
    // The empty middle field makes the test insert a null, which still yields a line with nothing
    // after the equals sign.
    QTest::newRow("null value") << QStringList {"*BDE*SERVER NAME||1"} << "SERVER NAME=";
    QTest::newRow("empty hand-over") << QStringList {} << "";
}

void TestModuleDataModule::leParametrosSessao()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, esperado);
    // The connection belongs to the test. RegisterDbHandle() gives it a number, and AttachHandle()
    // makes Database1 work on it through that number.
    PGconn *conn = m_db->connect();
    const int32_t handle = RegisterDbHandle(conn);
    TDatabase *db = DataModule_Library->Database1;
    db->AttachHandle(handle);
    for (const QString &row : rows) {
        // Gives name, c_value and n_value; "*BDE*SERVER NAME||1" still splits into three parts,
        // the middle one empty.
        const QStringList c = row.split(QLatin1Char('|'));
        TParams p;
        p.CreateParam(QStringLiteral("n"), ftString)->SetAsString(c[0]);
        TParam *v = p.CreateParam(QStringLiteral("v"), ftString);
        // Without a value the parameter is sent as null rather than as an empty text.
        if (!c[1].isEmpty())
            v->SetAsString(c[1]);
        p.CreateParam(QStringLiteral("o"), ftFloat)->SetAsFloat(c[2].toDouble());
        db->Execute(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)"), &p);
    }

    QCOMPARE(DataModule_Library->LeParametrosSessao(), esperado);

    // The query object belongs to the caller, hence the unique_ptr.
    std::unique_ptr<TQuery> left(AbreConsulta(QStringLiteral("select name from korva.korva_session order by name")));
    QStringList names;
    for (left->First(); !left->Eof(); left->Next())
        names << left->Fields(0)->AsString();
    for (const QString &n : names)
        QVERIFY2(!n.startsWith(QLatin1String("*BDE*")), qPrintable(n));
    // Counts the rows that have to survive. In the row with OUTRO and XX*BDE* two of three remain,
    // so reading must delete the hand-over and nothing else.
    int others = 0;
    for (const QString &row : rows)
        others += row.startsWith(QLatin1String("*BDE*")) ? 0 : 1;
    QCOMPARE(names.size(), others);
    // Read again: consumed.
    QCOMPARE(DataModule_Library->LeParametrosSessao(), QString());

    // Detach first, then give up the number, then close. The status check in between shows that
    // detaching left the lent connection open.
    db->DetachHandle();
    UnregisterDbHandle(handle);
    QCOMPARE(PQstatus(conn), CONNECTION_OK);
    PQfinish(conn);
}

void TestModuleDataModule::leParametrosSessaoOutraSessao()
{
    // Rows written by another session are not this session's hand-over.
    QVERIFY(m_db->exec(
        QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)")));
    // A new connection is a new session to the server, so the row inserted above does not count as
    // its hand-over.
    PGconn *conn = m_db->connect();
    const int32_t handle = RegisterDbHandle(conn);
    DataModule_Library->Database1->AttachHandle(handle);
    QCOMPARE(DataModule_Library->LeParametrosSessao(), QString());
    DataModule_Library->Database1->DetachHandle();
    UnregisterDbHandle(handle);
    PQfinish(conn);
}

// The column holds a complete NAME=value line; an empty one means that the parameter is left out.
// Whatever does not give a usable whole number falls back to company 1.
void TestModuleDataModule::standAlone_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("esperado");
    QTest::newRow("DEFAULT COMPANY given") << "DEFAULT COMPANY=3" << 3;
    QTest::newRow("DEFAULT COMPANY missing") << "" << 1;
    QTest::newRow("DEFAULT COMPANY not a number") << "DEFAULT COMPANY=abc" << 1;
    // The value is judged as a number, not by its spelling: "2.0" is whole and gives 2, while
    // "2.5" in the next row is not rounded but replaced by 1.
    QTest::newRow("DEFAULT COMPANY written with decimals") << "DEFAULT COMPANY=2.0" << 2;
    QTest::newRow("DEFAULT COMPANY a fraction") << "DEFAULT COMPANY=2.5" << 1;
    // This one parses as a number but is far beyond what an integer can hold, so it must not be
    // converted.
    QTest::newRow("DEFAULT COMPANY beyond any code") << "DEFAULT COMPANY=1e30" << 1;
}

void TestModuleDataModule::standAlone()
{
    QFETCH(QString, company);
    QFETCH(int, esperado);
    TDatabase *db = DataModule_Library->Database1;
    QStringList params {
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"), QStringLiteral("CONNINFO=") + m_db->conninfo()};
    if (!company.isEmpty())
        params << company;
    db->Params = params;
    // Setting Params does not connect yet; that happens with the first query below.
    QVERIFY(!db->Connected());

    // The first query opens the connection by itself and prepares the session.
    QCOMPARE(EmpresaAtual(), QVariant(esperado));
    QVERIFY(db->Connected());
    // Opened by the data module itself, in contrast to the handle attached in
    // leParametrosSessao().
    QVERIFY(!db->Borrowed());
    // The session works as korva_user although postgres logged in, and it reads dates day first.
    // UsuarioAtual() must still give the login, in capitals.
    std::unique_ptr<TQuery> q(AbreConsulta(QStringLiteral("select current_user, current_setting('DateStyle')")));
    QCOMPARE(q->Fields(0)->AsString(), QStringLiteral("korva_user"));
    QCOMPARE(q->Fields(1)->AsString(), QStringLiteral("ISO, DMY"));
    // The login's own name, not the role's.
    QCOMPARE(UsuarioAtual(), QStringLiteral("POSTGRES"));
}

void TestModuleDataModule::standAloneSemPapel()
{
    // A login that is not a member of the role cannot open the module's connection.
    QVERIFY(m_db->exec(
        QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'korva_sem_papel') "
                       "then create role korva_sem_papel login; end if; end $$")));
    TDatabase *db = DataModule_Library->Database1;
    db->Params = QStringList {QStringLiteral("CONNINFO=") + m_db->conninfo(QStringLiteral("korva_sem_papel"))};
    // The login itself is allowed; what it lacks is membership in the module's role. Open() has to
    // throw and leave the database closed rather than carry on under the login's own rights.
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, db->Open());
    QVERIFY(!db->Connected());
}

void TestModuleDataModule::storedParams()
{
    // The variables are set just for the one call and removed before the first check, so that a
    // failed check cannot leave them behind for later tests.
    qputenv("KORVA_DB_HOST", "/tmp/sock");
    qputenv("KORVA_DB_USER", "comprador");
    qputenv("KORVA_DEFAULT_COMPANY", "4");
    const QStringList params = TDataModule_Library::StoredConnectionParams();
    qunsetenv("KORVA_DB_HOST");
    qunsetenv("KORVA_DB_USER");
    qunsetenv("KORVA_DEFAULT_COMPANY");
    QVERIFY(params.contains(QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")));
    QVERIFY(params.contains(QStringLiteral("LANGDRIVER=BLLT1PT0")));
    // Asked for in lower case on purpose: the lookup of a parameter name ignores case.
    QCOMPARE(TDataModule_Library::ParamValue(params, QStringLiteral("server name")), QStringLiteral("/tmp/sock"));
    QCOMPARE(TDataModule_Library::ParamValue(params, QStringLiteral("USER NAME")), QStringLiteral("comprador"));
    QCOMPARE(TDataModule_Library::ParamValue(params, QStringLiteral("DEFAULT COMPANY")), QStringLiteral("4"));
    // A missing parameter gives a null string, which the caller can tell from one that is present
    // but empty.
    QVERIFY(TDataModule_Library::ParamValue(params, QStringLiteral("LANGUAGE")).isNull());

    // Read again with the variables gone: the company falls back to 1 instead of being left out.
    const QStringList defaults = TDataModule_Library::StoredConnectionParams();
    QCOMPARE(TDataModule_Library::ParamValue(defaults, QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
}

void TestModuleDataModule::localizer()
{
    QVERIFY(!DataModule_Library->LocalizerActive());
    QVERIFY(DataModule_Library->LocalizerFile().isEmpty());

    // The file is looked for beside the running program, here the test's own executable.
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Spanish]\n");
    file.close();
    // The file is there while this object is constructed and removed before the checks. That shows
    // the constructor finds it, and keeps the file from reaching later tests if a check fails.
    TDataModule_Library other;
    QFile::remove(path);
    QVERIFY(other.LocalizerActive());
    QCOMPARE(other.LocalizerFile(), path);
}

void TestModuleDataModule::dispatcher()
{
    TsiLangDispatcher *d = DataModule_Library->siLangDispatcher_Main;
    QCOMPARE(d->LangNames(), (QStringList {"Portuguese", "Spanish", "English"}));
    QCOMPARE(d->ActiveLanguage(), 1);
    const QString source = QStringLiteral("Compra de Suprimentos");
    // Looks the text up anew at each call, since a string translated earlier would not change with
    // the language. Context and source text together form the key, so both literals must match the
    // translation files exactly.
    auto title = [&] {
        return QCoreApplication::translate("korva::TF_CotacaoCompra", "Compra de Suprimentos");
    };
    d->SetActiveLanguage(2);
    QCOMPARE(title(), QStringLiteral("Compra de Suministros"));
    // Message boxes' captions and buttons follow too.
    QCOMPARE(QCoreApplication::translate("MessageService", "&Sim"), QStringLiteral("&Sí"));
    // Reads the same in Spanish, so the expected text equals the source.
    QCOMPARE(QCoreApplication::translate("MessageService", "Aviso"), QStringLiteral("Aviso"));
    QCOMPARE(QCoreApplication::translate("KorvaModule", "Data/hora do servidor é muito diferente do computador local."),
        QStringLiteral("La fecha/hora del servidor es muy diferente de la del ordenador local."));
    d->SetActiveLanguage(3);
    QCOMPARE(title(), QStringLiteral("Purchase of Supplies"));
    d->SetActiveLanguage(7); // outside 1..3: kept, shows Portuguese
    QCOMPARE(d->ActiveLanguage(), 7);
    QCOMPARE(title(), source);
    // Language 7 already shows Portuguese, so Spanish comes in between to make the return to 1 a
    // visible change.
    d->SetActiveLanguage(2);
    d->SetActiveLanguage(1);
    QCOMPARE(title(), source);
}

// Qt's own texts (message-box buttons, dialogs) and the calendars of the date boxes
// follow the module's language.
void TestModuleDataModule::qtTextsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<int>("calendar"); // QLocale::Language
    // Portuguese and Spanish share "Cancelar"; the text for yes and the calendar's language are
    // what tell these two rows apart.
    QTest::newRow("Portuguese") << 1 << "&Sim"
                                << "Cancelar" << int(QLocale::Portuguese);
    QTest::newRow("Spanish") << 2 << "&Sí"
                             << "Cancelar" << int(QLocale::Spanish);
    QTest::newRow("English") << 3 << "&Yes"
                             << "Cancel" << int(QLocale::English);
}

void TestModuleDataModule::qtTextsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, yes);
    QFETCH(QString, cancel);
    QFETCH(int, calendar);
    TsiLangDispatcher *d = DataModule_Library->siLangDispatcher_Main;
    TDateEdit before; // made before the change: follows it
    before.show();
    // Goes through another language first, so that the next call is a real change: 1 is reached by
    // way of 3, and 2 or 3 by way of 1.
    d->SetActiveLanguage(language == 1 ? 3 : 1);
    d->SetActiveLanguage(language);
    // Qt posts the language change as an event when translators change. No event loop runs here,
    // so it is delivered by hand before the widgets are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // the module's own texts still win over Qt's
    if (language == 2)
        QCOMPARE(QCoreApplication::translate("korva::TF_CotacaoCompra", "Compra de Suprimentos"),
            QStringLiteral("Compra de Suministros"));
    // Made after the change, so it has to pick up the current language by itself, while the first
    // box had to react to the event.
    TDateEdit after;
    after.show();
    QCOMPARE(int(before.calendarWidget()->locale().language()), calendar);
    QCOMPARE(int(after.calendarWidget()->locale().language()), calendar);
    // the box itself keeps the fixed day/month/year format
    before.setDate(QDate(2026, 3, 15));
    QCOMPARE(before.text(), QStringLiteral("15/03/2026"));
    d->SetActiveLanguage(1);
}

// The date boxes are widgets and need a full QApplication, unlike the host tests with their
// guiless main.
QTEST_MAIN(TestModuleDataModule)
#include "tst_module_datamodule.moc"
