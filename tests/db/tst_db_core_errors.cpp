// Error texts for the user (mensagem_erro) from real server errors, and the
// accounting inconsistency routines.

#include "tst_db_core_support.h"

#include <QTest>

using core::Conn;

// Checks, against a real PostgreSQL server, the database routine that turns error texts into
// sentences for the user, and the routines that list faulty accounting set-up. Error texts come
// either from statements made to fail, whose text Conn::run returns (empty on success), or from
// fixed strings for conditions that are awkward to provoke. The text is then passed back to the
// server as a parameter and the answer compared word for word. Each test function call creates its
// own TestDatabase, and those that touch tables load the master data first.
class TestDbCoreErrors : public QObject
{
    Q_OBJECT

private slots:
    void translatesServerErrors_data();
    void translatesServerErrors();
    void translatesTexts_data();
    void translatesTexts();
    void permissionDenied();
    void deadlockBetweenTwoSessions();
    void inconsistencies();
};

// Each statement must fail on the master data alone, since nothing else is loaded before it runs.
// The rows pair each kind of constraint with its expected sentence.
void TestDbCoreErrors::translatesServerErrors_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("expected");

    // The repeated value, 10, comes from the detail line the server adds to a unique violation, so
    // the error text has to be passed on with its details.
    QTest::newRow("unique key with words")
        << "insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)"
           " values (10, 'X', 1, 1, 'UN')"
        << "Registro já cadastrado (código do material).\nValor repetido: 10.";
    // Here the sentence names the table, Família de materiais, instead of describing the key as
    // the row above does.
    QTest::newRow("unique key, table comment") << "insert into korva_mat.familia (codigo_familia, nome) values (1, 'X')"
                                               << "Registro já cadastrado (Família de materiais).\nValor repetido: 1.";
    // A missing parent: the sentence names both the table that lacks the code ZZ and the table
    // being written.
    QTest::newRow("unknown code")
        << "insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)"
           " values (12, 'X', 1, 1, 'ZZ')"
        << "Código informado não cadastrado (Unidade de medida) ao gravar: Material.";
    // The opposite side of a foreign key: the row exists but is still referred to, so the sentence
    // names the table that uses it.
    QTest::newRow("record in use")
        << "delete from korva_mat.material where codigo_material = 11"
        << "Este registro (Material) não pode ser excluído ou alterado porque está sendo usado em: "
           "Material no almoxarifado.";
    QTest::newRow("required field") << "insert into korva_mat.familia (codigo_familia, nome) values (5, null)"
                                    << "Campo obrigatório não informado: nome (Família de materiais).";
    // 150 breaks the 0 to 100 range, and the sentence states that range instead of just naming the
    // table.
    QTest::newRow("check with words")
        << "insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao, desconto)"
           " values (1, 'X', 150)"
        << "Valor inválido: o desconto da condição de pagamento deve estar entre 0 e 100.";
    QTest::newRow("check, table comment") << "update korva_mat.material set lead_time = -1"
                                          << "Valor inválido: Material.";
    QTest::newRow("own routine's text unchanged") << "select korva_fin.valor_indice(9, '2026-01-01')"
                                                  << "Moeda 9 não cadastrada.";
    // An unrecognised error keeps the server's own message for support, without its severity
    // prefix or the lines that point into the query.
    QTest::newRow("anything else: generic sentence and the original")
        << "select * from korva_mat.tabela_que_nao_existe"
        << "Ocorreu um erro no banco de dados. Informe o suporte com o texto abaixo.\n"
           "relation \"korva_mat.tabela_que_nao_existe\" does not exist";
}

void TestDbCoreErrors::translatesServerErrors()
{
    QFETCH(QString, failing);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.exec(core::masterData()));
    Conn c(db);
    const QString error = c.run(failing);
    // Guards against a statement that unexpectedly succeeds, which would leave an empty text to
    // translate and a misleading comparison.
    QVERIFY2(!error.isEmpty(), "the statement should fail");
    // Passing the text as a parameter avoids escaping the quotes that server messages contain. The
    // failed statement ran outside an explicit transaction, so the same connection can be used
    // again.
    QCOMPARE(c.scalar1("select korva_pkg_erro.mensagem_erro($1) mensagem from dual", error), expected);
}

void TestDbCoreErrors::translatesTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program's own message") << "Tipo de dado inválido!"
                                           << "Tipo de dado inválido!";
    // This text comes from the client library, so it has no ERROR prefix to recognise it by and
    // spans two lines.
    QTest::newRow("lost connection")
        << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally"
        << "A conexão com o banco de dados foi perdida. Feche o programa e entre novamente.";
    QTest::newRow("no connection") << "no connection to the server"
                                   << "A conexão com o banco de dados foi perdida. Feche o programa e entre novamente.";
    QTest::newRow("serialization failure") << "ERROR:  could not serialize access due to concurrent update"
                                           << "Outro usuário alterou estes dados ao mesmo tempo. Repita a operação.";
    // Only the routine's own sentence may remain: both the prefix and the CONTEXT line are
    // removed.
    QTest::newRow("raised by a routine, with context")
        << "ERROR:  Processo 2026/9 não encontrado.\nCONTEXT:  PL/pgSQL function x(numeric) line 5 at RAISE"
        << "Processo 2026/9 não encontrado.";
    QTest::newRow("empty") << ""
                           << "";
}

// Needs no master data, because the routine is given only a text and no table is touched.
void TestDbCoreErrors::translatesTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TestDatabase db;
    Conn c(db);
    QCOMPARE(c.scalar1("select korva_pkg_erro.mensagem_erro($1)", text), expected);
}

// The second connection logs in as a restricted role. That same role also asks for the
// translation, so it must be able to call the routine although it may not update the table.
void TestDbCoreErrors::permissionDenied()
{
    TestDatabase db;
    QVERIFY(db.exec(core::masterData()));
    core::ensureBuyer(db, "tst_core_buyer3");
    Conn buyer(db, "tst_core_buyer3");
    QVERIFY(buyer.ok());
    const QString error = buyer.run("update korva_mat.material set nome = 'X'");
    QVERIFY(error.contains("permission denied"));
    QCOMPARE(buyer.scalar1("select korva_pkg_erro.mensagem_erro($1)", error),
        QString("Usuário sem permissão para esta operação."));
}

void TestDbCoreErrors::deadlockBetweenTwoSessions()
{
    TestDatabase db;
    QVERIFY(db.exec(core::masterData()));
    Conn a(db), b(db);
    // Each session locks one row and keeps its transaction open. The short timeout makes the
    // server look for a deadlock after 50 ms instead of the default second.
    QCOMPARE(
        a.run("set deadlock_timeout = '50ms'; begin; update korva_mat.familia set nome = 'A' where codigo_familia = 1"),
        QString());
    QCOMPARE(
        b.run("set deadlock_timeout = '50ms'; begin; update korva_mat.grupo set nome = 'B' where codigo_grupo = 1"),
        QString());
    // b waits for a's row; a then waits for b's: one of them is chosen as the victim.
    QVERIFY(PQsendQuery(b.handle(), "update korva_mat.familia set nome = 'B' where codigo_familia = 1"));
    // This call blocks, so b's statement had to be sent without waiting for its result; a blocking
    // call there would have hung the only thread before a could close the cycle.
    const QString errA = a.run("update korva_mat.grupo set nome = 'A' where codigo_grupo = 1");
    QString errB;
    // Results must be read until null before the connection accepts another command, and each one
    // has to be cleared.
    while (PGresult *r = PQgetResult(b.handle())) {
        if (PQresultStatus(r) == PGRES_FATAL_ERROR)
            errB = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    // The server may cancel either session, so the error is taken from whichever one failed.
    const QString error = errA.isEmpty() ? errB : errA;
    QVERIFY2(error.contains("deadlock"), qPrintable(errA + " / " + errB));
    // The victim's transaction is aborted and would refuse the next select until rolled back; the
    // other still holds its locks.
    a.run("rollback");
    b.run("rollback");
    QCOMPARE(a.scalar1("select korva_pkg_erro.mensagem_erro($1)", error),
        QString("A operação entrou em conflito com a de outro usuário e foi cancelada. Repita a operação."));
}

// Follows the list through its life: filled by one session, hidden from another, rebuilt after the
// set-up is mended, and cleared. Account 1 has children, so group 1/1 must not use it, and group
// 1/2 has no account at all.
void TestDbCoreErrors::inconsistencies()
{
    TestDatabase db;
    QVERIFY(db.exec(core::masterData()));
    QVERIFY(db.exec(R"SQL(
insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, codigo_conta_contabil_pai, ativa)
  values (1, 1, '1', 'ATIVO', null, 1), (2, 1, '1.1', 'ESTOQUE', 1, 1), (3, 1, '1.2', 'ANTIGA', 1, 0);
update korva_mat.grupo set conta_contabil = 1 where codigo_grupo = 1;  -- not a leaf
update korva_mat.grupo set conta_contabil = null where codigo_grupo = 2;  -- none
)SQL"));
    Conn a(db), b(db);
    QCOMPARE(a.run("call korva_pkg_korva.set_empresa(1)"), QString());
    // Committed on purpose: otherwise b would miss the rows simply because a's transaction was
    // still open.
    QCOMPARE(a.run("begin; call korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia(); commit;"), QString());
    QCOMPARE(a.column("select descricao_erro from korva_fis.inconsistencia_contabilizacao order by 1"),
        QStringList({"A conta contábil 1 - ATIVO do grupo 1/1 não é analítica (possui contas filhas).",
            "Grupo de materiais 1/2 - PORCAS sem conta contábil de estoque."}));
    // Another session sees none of them, and its clean-up leaves them alone.
    QCOMPARE(b.scalar("select count(*) from korva_fis.inconsistencia_contabilizacao"), QString("0"));
    QCOMPARE(b.run("call korva_fis_pkg_inconsistencia_contabil.zera_inconsistencia(); "
                   "delete from korva_fis.inconsistencia_contabilizacao"),
        QString());
    // Neither b's clean-up routine nor its plain delete reached a's two rows.
    QCOMPARE(a.scalar("select count(*) from korva_fis.inconsistencia_contabilizacao"), QString("2"));

    // Company 2 stocks material 10 of group 1/1 too; its own run lists only its rows.
    QCOMPARE(
        b.run("call korva_pkg_korva.set_empresa(2); call korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia()"),
        QString());
    QCOMPARE(b.column("select codigo_empresa || ':' || chave from korva_fis.inconsistencia_contabilizacao order by 1"),
        QStringList({"2:1/1"}));

    // Mended set-up: nothing left; clearing empties the session's list.
    QVERIFY(db.exec("update korva_mat.grupo set conta_contabil = 3 where codigo_grupo = 2;"
                    "update korva_fis.conta_contabil set ativa = 1 where codigo_conta_contabil = 3;"
                    "insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao,"
                    " codigo_conta_contabil_pai) values (4, 1, '1.1.1', 'MATERIAIS', 2);"
                    "update korva_mat.grupo set conta_contabil = 4 where codigo_grupo = 1;"));
    QCOMPARE(a.run("call korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia()"), QString());
    // Group 1/1 now uses account 4, which has no children, and group 1/2 uses account 3, now
    // active. The run also discarded the two earlier rows, as nothing cleared them in between.
    QCOMPARE(a.scalar("select count(*) from korva_fis.inconsistencia_contabilizacao"), QString("0"));
    QCOMPARE(a.run("update korva_mat.grupo set conta_contabil = null"), QString());
    QCOMPARE(a.run("call korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia()"), QString());
    // Both groups lack an account now, giving one row each.
    QCOMPARE(a.scalar("select count(*) from korva_fis.inconsistencia_contabilizacao"), QString("2"));
    QCOMPARE(a.run("call korva_fis_pkg_inconsistencia_contabil.zera_inconsistencia()"), QString());
    // The set-up is still faulty here, so the zero comes from clearing the list and not from a new
    // check.
    QCOMPARE(a.scalar("select count(*) from korva_fis.inconsistencia_contabilizacao"), QString("0"));
}

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestDbCoreErrors)
#include "tst_db_core_errors.moc"
