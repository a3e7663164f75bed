// The global database routines on the shared connection "Data_Base".
#include "module/GlobalRoutines.h"
#include "module/U_Datamodule_Library.h"

#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "data/HandleRegistry.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "TestDatabase.h"

#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace korva;

// The tests share one connection and the rows that initTestCase inserts, so a test that changes
// the current company, the configuration row or the text of teste_registro puts it back before it
// ends. Checks through scalar() run on the module's own session and see its uncommitted work and
// session rows. Checks through m_db run on another session and see what has been committed.
class TestModuleRoutines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void servidorUsuarioEmpresa();
    void nomeEmpresa_data();
    void nomeEmpresa();
    void nomeEmpresaSemConsulta();
    void logotipo();
    void buscaCampo_data();
    void buscaCampo();
    void buscaCampoRecusaIdentificador_data();
    void buscaCampoRecusaIdentificador();
    void leParametro();
    void proximoSequencial_data();
    void proximoSequencial();
    void clausulaIn_data();
    void clausulaIn();
    void clausulaInTipoInvalido_data();
    void clausulaInTipoInvalido();
    void limpaClausulaIn();
    void entidadeAtiva();
    void registroAlterado_data();
    void registroAlterado();
    void registroAlteradoSemRegistro();
    void habilitaControles();
    void alternaSecoesConsulta();
    void abreConsulta();
    void gravaLogAuditoria_data();
    void gravaLogAuditoria();
    void gravaLogAuditoriaNaTransacao();

private:
    // Valid from initTestCase to cleanupTestCase, while the data module exists.
    TDatabase *db() const { return DataModule_Library->Database1; }
    // Returns the first field of the first row as text. An empty result and an SQL null both give
    // a null string, so a caller cannot tell them apart. AbreConsulta hands over ownership of the
    // query, hence the unique_ptr.
    QString scalar(const QString &sql)
    {
        std::unique_ptr<TQuery> q(AbreConsulta(sql));
        return q->IsEmpty() || q->Fields(0)->IsNull() ? QString() : q->Fields(0)->AsString();
    }

    std::unique_ptr<TestDatabase> m_db;
    PGconn *m_conn = nullptr;
    int32_t m_handle = 0;
};

void TestModuleRoutines::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_conn = m_db->connect();
    QVERIFY(m_conn);
    m_handle = RegisterDbHandle(m_conn);
    // No entry point is called in this program, so the data module is created by hand and given
    // the test's connection. The global routines find the database through it.
    DataModule_Library = new TDataModule_Library;
    db()->AttachHandle(m_handle);
    // The configuration row is inserted with its key alone, so its other columns take the table's
    // defaults, which leParametro and the log tests build on. The sequence starts at 41, the lower
    // bound that proximoSequencial checks.
    QVERIFY(m_db->exec(QStringLiteral(
        "insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Metalúrgica Korva Ltda'), (2, "
        "'filial sul');"
        "insert into korva.config_korva (id_config_korva) values (1);"
        "insert into korva_ven.entidade (id_entidade, nome, ativa) values (10, 'Ativa', 1), (11, 'Inativa', 0);"
        "create table public.teste_registro (id numeric primary key, nome varchar(40), obs text, qtd numeric);"
        "insert into public.teste_registro values (1, 'um', null, 5);"
        "create sequence public.sq_teste start 41;")));
    // The current company is a setting of the database session, so it is set over the shared
    // connection. EmpresaAtual and LogotipoEmpresa depend on it.
    db()->Execute(QStringLiteral("CALL korva_pkg_korva.set_empresa(1)"));
}

void TestModuleRoutines::cleanupTestCase()
{
    // The data module goes first because its database still uses the connection. After that the
    // handle is withdrawn, the connection finished and the test database released.
    delete DataModule_Library;
    UnregisterDbHandle(m_handle);
    PQfinish(m_conn);
    m_db.reset();
}

void TestModuleRoutines::servidorUsuarioEmpresa()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime server = DataHoraServidor();
    QVERIFY(server.isValid());
    // The server runs on its real clock here, so up to two minutes of difference are allowed. The
    // zero milliseconds checked next show that the time comes in whole seconds.
    QVERIFY(qAbs(server.secsTo(now)) < 120);
    QCOMPARE(server.time().msec(), 0);
    QCOMPARE(UsuarioAtual(), QStringLiteral("POSTGRES"));
    QCOMPARE(EmpresaAtual(), QVariant(1));
    // Comparing two QVariants can succeed across numeric types, so the stored type is checked as
    // well: it must be int, not a floating-point number.
    QCOMPARE(EmpresaAtual().typeId(), int(QMetaType::Int));
}

void TestModuleRoutines::nomeEmpresa_data()
{
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<QString>("nome");
    // The row holds mixed case and the function returns capitals, the accented letter included:
    // "Metalúrgica" becomes "METALÚRGICA".
    QTest::newRow("upper-cased") << qint64(1) << QStringLiteral("METALÚRGICA KORVA LTDA");
    QTest::newRow("second company") << qint64(2) << QStringLiteral("FILIAL SUL");
    QTest::newRow("unknown company") << qint64(99) << QString();
    // Codes of zero and below stand for all companies, unlike 99, a positive code without a row,
    // which gives an empty name.
    QTest::newRow("zero: every company") << qint64(0) << QStringLiteral("<Todas>");
    QTest::newRow("negative: every company") << qint64(-1) << QStringLiteral("<Todas>");
}

void TestModuleRoutines::nomeEmpresa()
{
    QFETCH(qint64, codigo);
    QFETCH(QString, nome);
    QCOMPARE(NomeEmpresa(codigo), nome);
}

void TestModuleRoutines::nomeEmpresaSemConsulta()
{
    // Counts the trips to the server. Code 0 is answered without one; the call with code 1 then
    // shows that the counter does move when a query is made.
    db()->ResetRoundTrips();
    QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
    QCOMPARE(db()->RoundTrips(), quint64(0));
    NomeEmpresa(1);
    QVERIFY(db()->RoundTrips() > 0);
}

void TestModuleRoutines::logotipo()
{
    QVERIFY(LogotipoEmpresa().isNull()); // column null

    // PNG keeps pixels exactly, so the size of 4 by 3 and the pure red can be compared after the
    // trip through the database.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    TParams params;
    // The image goes in as a binary parameter, so its zero bytes and quotes need no escaping in
    // the SQL text.
    params.CreateParam(QStringLiteral("logo"), ftBlob)->SetAsBlob(png);
    db()->Execute(QStringLiteral("update korva_fis.empresa set logotipo = :logo where codigo_empresa = 1"), &params);

    const QImage logo = LogotipoEmpresa();
    QCOMPARE(logo.size(), QSize(4, 3));
    QCOMPARE(QColor(logo.pixel(1, 1)), QColor(Qt::red));

    // Company 77 has no row. The result is a null image, the same as for a company whose logo
    // column is null.
    db()->Execute(QStringLiteral("CALL korva_pkg_korva.set_empresa(77)"));
    QVERIFY(LogotipoEmpresa().isNull()); // no row
    // Later tests expect company 1 to be the current one.
    db()->Execute(QStringLiteral("CALL korva_pkg_korva.set_empresa(1)"));
}

void TestModuleRoutines::buscaCampo_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QVariant>("esperado");
    // Names may be given in capitals and the key as a floating-point number. The value comes back
    // as stored, "filial sul", not in capitals as NomeEmpresa returns it.
    QTest::newRow("numeric key") << "KORVA_FIS.EMPRESA"
                                 << "RAZAO_SOCIAL"
                                 << "CODIGO_EMPRESA" << QVariant(2.0) << "" << QVariant(QStringLiteral("filial sul"));
    QTest::newRow("integer key") << "korva_fis.empresa"
                                 << "razao_social"
                                 << "codigo_empresa" << QVariant(2) << "" << QVariant(QStringLiteral("filial sul"));
    QTest::newRow("text key") << "korva_ven.entidade"
                              << "id_entidade"
                              << "nome" << QVariant(QStringLiteral("Inativa")) << "" << QVariant(11.0);
    QTest::newRow("no row") << "korva_fis.empresa"
                            << "razao_social"
                            << "codigo_empresa" << QVariant(5) << "" << QVariant();
    // The extra condition is combined with the key. Entity 10 is active and is found; entity 11
    // exists, but "ativa = 1" rules it out and the result is null.
    QTest::newRow("condition holds") << "korva_ven.entidade"
                                     << "nome"
                                     << "id_entidade" << QVariant(10) << "ativa = 1"
                                     << QVariant(QStringLiteral("Ativa"));
    QTest::newRow("condition fails") << "korva_ven.entidade"
                                     << "nome"
                                     << "id_entidade" << QVariant(11) << "ativa = 1" << QVariant();
    // The quotes remain part of the text that is compared. No entity has that name, so the result
    // is null; read as SQL, the condition would match each row.
    QTest::newRow("a value stays a value") << "korva_ven.entidade"
                                           << "id_entidade"
                                           << "nome" << QVariant(QStringLiteral("x' or '1'='1")) << "" << QVariant();
}

void TestModuleRoutines::buscaCampo()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(QString, chave);
    QFETCH(QVariant, valor);
    QFETCH(QString, condicao);
    QFETCH(QVariant, esperado);
    const QVariant v = BuscaCampo(tabela, coluna, chave, valor, condicao);
    // Null is checked apart from the value, since a null and an empty text would look alike as
    // strings. Values are then compared as text, where 11.0 reads "11".
    QCOMPARE(v.isNull(), esperado.isNull());
    if (!esperado.isNull())
        QCOMPARE(v.toString(), esperado.toString());
}

void TestModuleRoutines::buscaCampoRecusaIdentificador_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("chave");
    // Each row spoils one of the three names, because names become part of the SQL text and cannot
    // be passed as parameters.
    QTest::newRow("statement in the table") << "korva_fis.empresa; drop table korva.log_korva"
                                            << "razao_social"
                                            << "codigo_empresa";
    QTest::newRow("sub-select as column") << "korva_fis.empresa"
                                          << "(select 1)"
                                          << "codigo_empresa";
    QTest::newRow("comment in the key") << "korva_fis.empresa"
                                        << "razao_social"
                                        << "codigo_empresa--";
    QTest::newRow("empty") << ""
                           << "razao_social"
                           << "codigo_empresa";
}

void TestModuleRoutines::buscaCampoRecusaIdentificador()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(QString, chave);
    db()->ResetRoundTrips();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BuscaCampo(tabela, coluna, chave, 1));
    // The refusal happens before anything is sent to the server, so the counter stays at zero.
    QCOMPARE(db()->RoundTrips(), quint64(0));
    // The count also fails if the table named in the first data row were gone.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from korva.log_korva")), QStringLiteral("0"));
}

void TestModuleRoutines::leParametro()
{
    // The parameter name is a column of the configuration table, accepted in either case.
    QCOMPARE(LeParametro(QStringLiteral("ativa_log_auditoria")).toInt(), 1);
    QCOMPARE(LeParametro(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt(), 1058);
    QVERIFY(LeParametro(QStringLiteral("url_servico_web")).isNull());
    // Two different failures: text that is no column name is refused as an invalid argument, while
    // a well-formed name of a missing column is sent and comes back as a server error.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, LeParametro(QStringLiteral("1; delete from korva.config_korva")));
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, LeParametro(QStringLiteral("coluna_que_nao_existe")));

    // Without a configuration row the result is null instead of an error.
    db()->Execute(QStringLiteral("delete from korva.config_korva"));
    QVERIFY(LeParametro(QStringLiteral("ativa_log_auditoria")).isNull());
    // The log tests update this row to switch logging on and off, so it has to exist again.
    db()->Execute(QStringLiteral("insert into korva.config_korva (id_config_korva) values (1)"));
}

void TestModuleRoutines::proximoSequencial_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("erro");
    QTest::newRow("existing, trimmed") << "  PUBLIC.SQ_TESTE " << QString();
    QTest::newRow("missing") << "korva.sq_nada"
                             << "Sequence korva.sq_nada não existe!";
    // The message repeats the name as it was passed. Text that cannot be a name gives the same
    // kind of error as a sequence that does not exist.
    QTest::newRow("not a name") << "sq_teste; drop table x"
                                << "Sequence sq_teste; drop table x não existe!";
    // The name exists in the database, but as a table, so finding some object of that name is not
    // enough.
    QTest::newRow("a table is no sequence") << "korva.log_korva"
                                            << "Sequence korva.log_korva não existe!";
}

void TestModuleRoutines::proximoSequencial()
{
    QFETCH(QString, nome);
    QFETCH(QString, erro);
    if (erro.isEmpty()) {
        const qint64 first = ProximoSequencial(nome);
        // The sequence starts at 41 and handed-out numbers are not reused, so the test asks for at
        // least 41 and then for exactly one more.
        QVERIFY(first >= 41);
        QCOMPARE(ProximoSequencial(nome), first + 1);
        return;
    }
    try {
        ProximoSequencial(nome);
        // QFAIL returns from the function, so the check below the try block runs just when the
        // expected error was caught.
        QFAIL("no error raised");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.Message(), erro);
    }
    // The connection is still usable (the failure left no aborted transaction behind).
    QCOMPARE(UsuarioAtual(), QStringLiteral("POSTGRES"));
}

void TestModuleRoutines::clausulaIn_data()
{
    // Each row names the one column that must be filled; the other two must stay null.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("whole number") << QVariant(5) << "numero"
                                  << "5";
    // Too large for a 32-bit integer, whose highest value is 2147483647, so the number must not
    // pass through an int on its way.
    QTest::newRow("large whole number") << QVariant(qlonglong(123456789012LL)) << "numero"
                                        << "123456789012";
    QTest::newRow("real number") << QVariant(2.75) << "numero"
                                 << "2.75";
    // A date without a time is stored as midnight of that day.
    QTest::newRow("date") << QVariant(QDate(2026, 3, 4)) << "data"
                          << "2026-03-04 00:00:00";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 12, 31), QTime(13, 5, 9))) << "data"
                                   << "2026-12-31 13:05:09";
    QTest::newRow("text") << QVariant(QStringLiteral("O'Brien; --")) << "caracter"
                          << "O'Brien; --";
}

void TestModuleRoutines::clausulaIn()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, coluna);
    QFETCH(QString, esperado);
    // The data rows all use key 7, so the value of the row before is removed first; otherwise the
    // record count would not be 1.
    LimpaClausulaIn(7);
    InsereClausulaIn(7, valor);
    std::unique_ptr<TQuery> q(
        AbreConsulta(QStringLiteral("select to_char(numero, 'FM999999999999990.99999') as numero, "
                                    "to_char(data, 'YYYY-MM-DD HH24:MI:SS') as data, caracter "
                                    "from korva.clausula_in where chave = 7")));
    QCOMPARE(q->RecordCount(), 1);
    for (const QString &c : {QStringLiteral("numero"), QStringLiteral("data"), QStringLiteral("caracter")}) {
        TField *f = q->FieldByName(c);
        if (c == coluna) {
            QString text = f->AsString();
            // This to_char format leaves the decimal point behind a whole number: 5 comes back as
            // "5." and is cut to "5", while 2.75 is left as it is.
            if (c == QLatin1String("numero") && text.endsWith(QLatin1Char('.')))
                text.chop(1);
            QCOMPARE(text, esperado);
        } else {
            QVERIFY2(f->IsNull(), qPrintable(c));
        }
    }
}

void TestModuleRoutines::clausulaInTipoInvalido_data()
{
    QTest::addColumn<QVariant>("valor");
    // A Boolean is refused, not stored as 0 or 1, and a list must be inserted value by value.
    QTest::newRow("Boolean") << QVariant(true);
    QTest::newRow("null") << QVariant();
    QTest::newRow("bytes") << QVariant(QByteArray("abc"));
    QTest::newRow("list") << QVariant(QVariantList {1, 2});
}

void TestModuleRoutines::clausulaInTipoInvalido()
{
    QFETCH(QVariant, valor);
    LimpaClausulaIn(8);
    try {
        InsereClausulaIn(8, valor);
        QFAIL("no error raised");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Tipo de dado inválido!"));
    }
    // The type is checked before the insert, so no row with three empty columns is left under the
    // key.
    QCOMPARE(scalar(QStringLiteral("select count(*) from korva.clausula_in where chave = 8")), QStringLiteral("0"));
}

void TestModuleRoutines::limpaClausulaIn()
{
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    // Two values under key 1 and one under key 2 make 3 rows. Clearing key 1 takes its two and
    // leaves the one of key 2.
    InsereClausulaIn(1, 10);
    InsereClausulaIn(1, 11);
    InsereClausulaIn(2, 20);
    QCOMPARE(
        scalar(QStringLiteral("select count(*) from korva.clausula_in where chave in (1, 2)")), QStringLiteral("3"));
    LimpaClausulaIn(1);
    QCOMPARE(scalar(QStringLiteral("select count(*) from korva.clausula_in where chave = 1")), QStringLiteral("0"));
    QCOMPARE(scalar(QStringLiteral("select count(*) from korva.clausula_in where chave = 2")), QStringLiteral("1"));
    // Another session does not see this session's rows.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from korva.clausula_in")), QStringLiteral("0"));
}

void TestModuleRoutines::entidadeAtiva()
{
    QCOMPARE(EntidadeAtiva(10), 1);
    QCOMPARE(EntidadeAtiva(11), 0);
    // An unknown entity gives 0, just like an inactive one, so the result alone does not tell
    // whether the entity exists.
    QCOMPARE(EntidadeAtiva(999), 0);
}

void TestModuleRoutines::registroAlterado_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("esperado");
    QTest::newRow("browse") << "browse" << false;
    QTest::newRow("edit, nothing changed") << "edit" << false;
    // Writing "um" over "um" is no change: what counts is whether the value differs, not whether
    // the field was assigned.
    QTest::newRow("edit, same value written again") << "edit-same" << false;
    QTest::newRow("edit, value changed") << "edit-change" << true;
    QTest::newRow("edit, value cleared") << "edit-clear" << true;
    QTest::newRow("insert, nothing set") << "insert" << false;
    // A value set by OnNewRecord counts as a change although the user typed nothing, whereas an
    // insert with all fields empty does not.
    QTest::newRow("insert whose only value is a default") << "insert-default" << true;
    QTest::newRow("memo written in edit") << "edit-memo" << true;
}

void TestModuleRoutines::registroAlterado()
{
    QFETCH(QString, acao);
    QFETCH(bool, esperado);
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.Add(QStringLiteral("select id, nome, obs, qtd from public.teste_registro order by id"));
    q.Open();
    // Must be assigned before Insert(), which is where the handler runs and fills in the default.
    if (acao == QLatin1String("insert-default"))
        q.OnNewRecord = [](TDataSet *ds) {
            ds->FieldByName(QStringLiteral("qtd"))->SetAsFloat(1);
        };
    // The prefix covers "edit" and its variants. Nothing in this test posts the record, so the row
    // stays at "um" and 5 for the data rows that follow.
    if (acao.startsWith(QLatin1String("edit")))
        q.Edit();
    if (acao.startsWith(QLatin1String("insert")))
        q.Insert();
    if (acao == QLatin1String("edit-same"))
        q.FieldByName(QStringLiteral("nome"))->SetAsString(QStringLiteral("um"));
    if (acao == QLatin1String("edit-change"))
        q.FieldByName(QStringLiteral("qtd"))->SetAsFloat(6);
    if (acao == QLatin1String("edit-clear"))
        q.FieldByName(QStringLiteral("nome"))->Clear();
    if (acao == QLatin1String("edit-memo"))
        q.FieldByName(QStringLiteral("obs"))->SetAsString(QStringLiteral("nota"));
    QCOMPARE(RegistroAlterado(&q), esperado);
}

void TestModuleRoutines::registroAlteradoSemRegistro()
{
    // A null data set, a closed one and an open one without rows all count as unchanged, so
    // callers need not check first.
    QVERIFY(!RegistroAlterado(nullptr));
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.Add(QStringLiteral("select id, nome from public.teste_registro where id < 0"));
    QVERIFY(!RegistroAlterado(&q)); // closed
    q.Open();
    QVERIFY(!RegistroAlterado(&q)); // no current row
}

void TestModuleRoutines::habilitaControles()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("Gravar"), &window);
    auto *label = new QLabel(QStringLiteral("Nome"), &window);
    // The check box and line edit inside the group show that the call also reaches controls nested
    // in containers.
    auto *group = new QGroupBox(&window);
    auto *inner = new QVBoxLayout(group);
    auto *check = new QCheckBox(group);
    auto *innerEdit = new QLineEdit(group);
    inner->addWidget(check);
    inner->addWidget(innerEdit);
    auto *grid = new QTableView(&window);
    auto *dbEdit = new TDBEdit(&window);
    // The casts give the list one common pointer type, which the compiler cannot deduce from
    // different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(button), static_cast<QWidget *>(label),
             static_cast<QWidget *>(group), static_cast<QWidget *>(grid), static_cast<QWidget *>(dbEdit)})
        layout->addWidget(w);

    // Line edits become read-only but stay enabled, while buttons, check boxes and grids are
    // disabled. The group must stay enabled, because Qt disables the children of a disabled widget
    // and innerEdit would go with it.
    HabilitaControles(&window, false);
    QVERIFY(edit->isReadOnly());
    QVERIFY(edit->isEnabled());
    QVERIFY(innerEdit->isReadOnly());
    QVERIFY(!button->isEnabled());
    QVERIFY(!check->isEnabled());
    QVERIFY(!grid->isEnabled());
    // The data-bound edit is switched through its own ReadOnly property, and the editor inside it
    // stays enabled.
    QVERIFY(dbEdit->ReadOnly());
    QVERIFY(dbEdit->Editor()->isEnabled());
    QVERIFY(label->isEnabled());
    QVERIFY(group->isEnabled());

    HabilitaControles(&window, true);
    QVERIFY(!edit->isReadOnly());
    QVERIFY(!innerEdit->isReadOnly());
    QVERIFY(button->isEnabled());
    QVERIFY(check->isEnabled());
    QVERIFY(grid->isEnabled());
    QVERIFY(!dbEdit->ReadOnly());

    HabilitaControles(nullptr, false); // nothing to do, no crash
}

void TestModuleRoutines::alternaSecoesConsulta()
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // The markers are SQL comments, so the text runs as it stands with the section switched on.
    // Switching off removes the section between them.
    const QString original = QStringLiteral("select id from public.teste_registro where 1 = 1\n"
                                            "/*NOME(I)*/ and nome = :nome /*NOME(F)*/\n"
                                            "order by id");
    q.SQL.SetText(original);
    // Read back from the query, so the later comparison uses the text in the form the SQL list
    // returns it.
    const QString before = q.SQL.Text();
    q.ParamByName(QStringLiteral("nome"))->SetAsString(QStringLiteral("um"));
    q.Open();
    QCOMPARE(q.RecordCount(), 1);

    // Changing the text closes the query. With the section gone the filter is gone too, and the
    // table's single row is found without a parameter.
    AlternaSecoesSQL(&q, {QStringLiteral("NOME")}, false);
    QVERIFY(!q.Active());
    QCOMPARE(q.ParamCount(), 0); // the removed section declares no parameter
    q.Open();
    QCOMPARE(q.RecordCount(), 1);

    AlternaSecoesSQL(&q, {QStringLiteral("NOME")}, true);
    // Switching the section on again must restore the text exactly, markers and line breaks
    // included, so that it can be switched any number of times.
    QCOMPARE(q.SQL.Text(), before);
    QCOMPARE(q.ParamCount(), 1);
    // The parameter has been created anew and needs a value. No row is called "dois", so zero
    // records show that the filter works again.
    q.ParamByName(QStringLiteral("nome"))->SetAsString(QStringLiteral("dois"));
    q.Open();
    QCOMPARE(q.RecordCount(), 0);
}

void TestModuleRoutines::abreConsulta()
{
    // The query is returned already open, and the caller has to delete it.
    std::unique_ptr<TQuery> q(AbreConsulta(QStringLiteral("select nome from korva_ven.entidade order by id_entidade")));
    QVERIFY(q->Active());
    QCOMPARE(q->RecordCount(), 2);
    QCOMPARE(q->Fields(0)->AsString(), QStringLiteral("Ativa"));
    QCOMPARE(q->Database(), db());
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, AbreConsulta(QStringLiteral("select * from tabela_que_nao_existe")));
}

void TestModuleRoutines::gravaLogAuditoria_data()
{
    // Kept as text because it is appended to the update statement as it is.
    QTest::addColumn<QString>("ativa");
    QTest::addColumn<bool>("listaCriada");
    QTest::addColumn<bool>("grava");
    QTest::newRow("switched on, list created") << "1" << true << true;
    // The switch is on for 2 as well, so the setting is tested for being non-zero, not for being
    // 1.
    QTest::newRow("switched on by another non-zero value") << "2" << true << true;
    QTest::newRow("switched off") << "0" << true << false;
    // The setting alone is not enough: nothing is logged until a list window has been created.
    QTest::newRow("no list window created yet") << "1" << false << false;
}

void TestModuleRoutines::gravaLogAuditoria()
{
    QFETCH(QString, ativa);
    QFETCH(bool, listaCriada);
    QFETCH(bool, grava);
    db()->Execute(QStringLiteral("update korva.config_korva set ativa_log_auditoria = ") + ativa);
    db()->Execute(QStringLiteral("delete from korva.log_korva"));
    // The flag belongs to the process and outlives a data row, so it is cleared before each one
    // and set just where the row asks for it.
    ResetListWindowCreated();
    if (listaCriada)
        MarkListWindowCreated();
    QCOMPARE(ListWindowCreated(), listaCriada);

    GravaLogAuditoria(QStringLiteral("Processo 2026/15 alterado"), QStringLiteral("UPDATE"),
        QStringLiteral("F_CotacaoCompraDetalhe"));

    // Read on another session: the row is committed.
    const QStringList rows =
        m_db->rows(QStringLiteral("select usuario, form, action, observacao, "
                                  "(abs(extract(epoch from (data - localtimestamp))) < 120) from korva.log_korva"));
    if (!grava) {
        QVERIFY(rows.isEmpty());
        return;
    }
    QCOMPARE(rows, QStringList {QStringLiteral("POSTGRES|F_CotacaoCompraDetalhe|UPDATE|Processo 2026/15 alterado|t")});
}

void TestModuleRoutines::gravaLogAuditoriaNaTransacao()
{
    db()->Execute(QStringLiteral("update korva.config_korva set ativa_log_auditoria = 1"));
    db()->Execute(QStringLiteral("delete from korva.log_korva"));
    MarkListWindowCreated();

    // A failing write (action too long) leaves the caller's transaction usable.
    db()->StartTransaction();
    db()->Execute(QStringLiteral("update public.teste_registro set nome = 'tx' where id = 1"));
    // In PostgreSQL a failed statement blocks its transaction until a rollback. That the next
    // entry is written and the Commit works shows that the failure was undone on its own, without
    // raising an error to the caller.
    GravaLogAuditoria(QStringLiteral("x"), QString(200, QLatin1Char('A')), QStringLiteral("F"));
    GravaLogAuditoria(QStringLiteral("ok"), QStringLiteral("UPDATE"), QStringLiteral("F"));
    QVERIFY(db()->InTransaction());
    // Nothing of the caller's work was committed by the log.
    QCOMPARE(m_db->scalar(QStringLiteral("select nome from public.teste_registro where id = 1")), QStringLiteral("um"));
    db()->Commit();
    QCOMPARE(m_db->scalar(QStringLiteral("select nome from public.teste_registro where id = 1")), QStringLiteral("tx"));
    // The entry with the long action is missing, and the one written after it was committed
    // together with the caller's update.
    QCOMPARE(m_db->rows(QStringLiteral("select observacao from korva.log_korva")), QStringList {QStringLiteral("ok")});

    // Rolled back with the caller's transaction.
    db()->StartTransaction();
    // Inside a transaction the entry belongs to the caller's work, so an action that is rolled
    // back leaves no trace in the log.
    GravaLogAuditoria(QStringLiteral("desfeito"), QStringLiteral("DELETE"), QStringLiteral("F"));
    db()->Rollback();
    QCOMPARE(m_db->rows(QStringLiteral("select observacao from korva.log_korva")), QStringList {QStringLiteral("ok")});
    // Puts back the name that initTestCase inserted.
    db()->Execute(QStringLiteral("update public.teste_registro set nome = 'um' where id = 1"));
}

QTEST_MAIN(TestModuleRoutines)
#include "tst_module_routines.moc"
