// Session-private state (IN-list, hand-over rows, current company), rights flags,
// permitted companies and the buyer role's grants.

#include "tst_db_core_support.h"

#include <QTest>

using core::Conn;

// Checks what belongs to one database session or user and what a buyer may touch. The session
// tests open several connections to one fresh database and interleave statements, so state leaking
// from one to another shows up as a wrong row or value. The rights tests compare flags and
// permitted companies for different logins. buyerGrants() instead shares the database made in
// initTestCase(), and every row rolls its work back. Throughout, Conn::run() gives the error text,
// so an empty string means success.
class TestDbCoreSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void inListIsPrivateToEachSession();
    void rowsOfEndedSessionsAreRemoved();
    void handOverRowsReadInOrderAndConsumed();
    void companyIsPerSession();
    void dualAnswersClockAndUser();
    void rightsFlags_data();
    void rightsFlags();
    void permittedCompaniesPerUser();
    void buyerGrants_data();
    void buyerGrants();

private:
    TestDatabase *m_grants = nullptr; // shared by the grant rows, each run rolled back
};

// Only the grant rows use this database. They need the master data because their statements refer
// to material 10, supplier 100 and company 1.
void TestDbCoreSession::initTestCase()
{
    m_grants = new TestDatabase;
    QVERIFY(m_grants->isValid());
    QVERIFY(m_grants->exec(core::masterData()));
    // PostgreSQL roles belong to the whole server and not to one database, so this test's buyer
    // has a different name from the one in permittedCompaniesPerUser().
    core::ensureBuyer(*m_grants, "tst_core_buyer2");
}

void TestDbCoreSession::cleanupTestCase()
{
    delete m_grants;
}

// Two connections write the same key at once and must not see, block or empty each other's rows.
void TestDbCoreSession::inListIsPrivateToEachSession()
{
    TestDatabase db;
    Conn a(db), b(db);
    QVERIFY(a.ok() && b.ok());
    // Both buyers refresh their process list with the same key at the same time.
    QCOMPARE(a.run("begin"), QString());
    // Both transactions are now open in one thread. If a statement of one had to wait for rows
    // locked by the other, the test would hang here, since the commit that frees them comes later.
    QCOMPARE(b.run("begin"), QString());
    QCOMPARE(a.run("delete from korva.clausula_in where chave = 99"), QString());
    QCOMPARE(b.run("delete from korva.clausula_in where chave = 99"), QString());
    QCOMPARE(a.run("insert into korva.clausula_in (chave, numero) values (99, 1), (99, 2)"), QString());
    QCOMPARE(b.run("insert into korva.clausula_in (chave, numero) values (99, 5)"), QString());
    QCOMPARE(a.run("commit"), QString());
    QCOMPARE(b.run("commit"), QString());

    // Read after both commits, so the separation cannot come from uncommitted rows merely being
    // invisible.
    QCOMPARE(
        a.column("select numero from korva.clausula_in where chave = 99 order by numero"), QStringList({"1", "2"}));
    QCOMPARE(b.column("select numero from korva.clausula_in where chave = 99 order by numero"), QStringList({"5"}));

    // Emptying the key in one session leaves the other's filter alone.
    QCOMPARE(a.run("delete from korva.clausula_in where chave = 99"), QString());
    // Counts without a key filter: the session sees no row at all although the other still holds
    // its 5.
    QCOMPARE(a.scalar("select count(*) from korva.clausula_in"), QString("0"));
    QCOMPARE(b.column("select numero from korva.clausula_in where chave = 99"), QStringList({"5"}));

    // A membership sub-select sees only the session's own values.
    QCOMPARE(b.scalar("select count(*) from generate_series(1, 10) g "
                      "where g in (select numero from korva.clausula_in where chave = 99)"),
        QString("1"));

    // Another session's identity set by hand does not open its rows.
    QCOMPARE(a.run("insert into korva.clausula_in (chave, numero) values (99, 3)"), QString());
    // The session's identity is readable, so b can copy it into its own setting. The third
    // argument false makes the setting last beyond the statement's transaction. If rows were
    // chosen by that setting, b would now read the 3 just inserted by a instead of its own 5.
    const QString idA = a.scalar("select korva.sessao_id()");
    QVERIFY(idA.contains('@'));
    QCOMPARE(b.run("select set_config('korva.sessao', '" + idA + "', false)"), QString());
    QCOMPARE(b.column("select numero from korva.clausula_in where chave = 99"), QStringList({"5"}));

    // Dates and texts go to their own columns.
    QCOMPARE(a.run("insert into korva.clausula_in (chave, data) values (1, '2026-03-04')"), QString());
    QCOMPARE(a.run("insert into korva.clausula_in (chave, caracter) values (2, 'ABC')"), QString());
    QCOMPARE(
        a.scalar("select to_char(data, 'DD/MM/YYYY') from korva.clausula_in where chave = 1"), QString("04/03/2026"));
    QCOMPARE(a.scalar("select caracter from korva.clausula_in where chave = 2"), QString("ABC"));
}

// Rows of a closed connection stay in the underlying tables until another session inserts; that
// insert clears them away.
void TestDbCoreSession::rowsOfEndedSessionsAreRemoved()
{
    TestDatabase db;
    {
        // The inner block ends this connection at its closing brace, without deleting its rows
        // first.
        Conn gone(db);
        QCOMPARE(gone.run("insert into korva.clausula_in (chave, numero) values (99, 1), (99, 2)"), QString());
        QCOMPARE(
            gone.run("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*X', 'Y', 1)"), QString());
    }
    Conn admin(db);
    // The ended backend may take a moment to leave pg_stat_activity.
    for (int i = 0; i < 50
         && admin.scalar("select count(*) from pg_stat_activity where datname = current_database()")
             != QLatin1String("1");
         ++i)
        QTest::qWait(100);
    // The _sessao table holds the rows of all sessions. Both rows are still there, so
    // disconnecting alone removes nothing.
    QCOMPARE(admin.scalar("select count(*) from korva.clausula_in_sessao"), QString("2"));

    Conn next(db);
    QCOMPARE(next.run("insert into korva.clausula_in (chave, numero) values (7, 7)"), QString());
    // The insert into clausula_in left only its own row: 2 old + 1 new became 1.
    QCOMPARE(admin.scalar("select count(*) from korva.clausula_in_sessao"), QString("1"));
    // The same insert also cleared the hand-over row of the ended session, although it wrote to
    // the other table.
    QCOMPARE(admin.scalar("select count(*) from korva.korva_session_sessao"), QString("0"));
    QCOMPARE(next.scalar("select numero from korva.clausula_in"), QString("7"));
}

// One side leaves named values in korva_session, and the reader takes those with the *BDE* prefix
// in order of n_value and then deletes them.
void TestDbCoreSession::handOverRowsReadInOrderAndConsumed()
{
    TestDatabase db;
    Conn host(db), other(db);
    QCOMPARE(host.run("insert into korva.korva_session (name, c_value, n_value) values "
                      "('*BDE*USER NAME', 'COMPRADOR', 2), ('*BDE*LANGUAGE', '1', 1), ('OUTRO', 'x', 3)"),
        QString());
    QCOMPARE(other.run("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)"),
        QString());
    // USER NAME was inserted first but carries n_value 2, so LANGUAGE comes out ahead of it. In
    // LIKE the asterisks are plain characters; only the percent sign is a wildcard.
    QCOMPARE(host.column("select replace(name, '*BDE*', '') || '=' || c_value from korva.korva_session "
                         "where name like '*BDE*%' order by n_value"),
        QStringList({"LANGUAGE=1", "USER NAME=COMPRADOR"}));
    // Consuming must be limited to the prefix and to the session: OUTRO stays, and so does the
    // other session's LANGUAGE row, which has the same name as a deleted one.
    QCOMPARE(host.run("delete from korva.korva_session where name like '*BDE*%'"), QString());
    QCOMPARE(host.column("select name from korva.korva_session"), QStringList({"OUTRO"}));
    QCOMPARE(other.column("select c_value from korva.korva_session"), QStringList({"3"}));
}

void TestDbCoreSession::companyIsPerSession()
{
    TestDatabase db;
    Conn a(db), b(db);
    // Before the first set_empresa() the company is null, with no error and no default.
    QCOMPARE(a.scalar("select korva_pkg_korva.get_empresa()"), QString("<null>"));
    QCOMPARE(a.run("call korva_pkg_korva.set_empresa(3)"), QString());
    QCOMPARE(b.run("call korva_pkg_korva.set_empresa(1)"), QString());
    QCOMPARE(a.scalar("select korva_pkg_korva.get_empresa() from dual"), QString("3"));
    QCOMPARE(b.scalar("select korva_pkg_korva.get_empresa() from dual"), QString("1"));
    // Set inside a transaction that commits: it stays for the session.
    QCOMPARE(a.run("begin; call korva_pkg_korva.set_empresa(4); commit"), QString());
    // The value outlives the transaction that set it. A setting local to the transaction would
    // have been gone after the commit, leaving something other than 4.
    QCOMPARE(a.scalar("select korva_pkg_korva.get_empresa()"), QString("4"));
    QCOMPARE(a.run("call korva.set_nls_parameters()"), QString());
    // The routine switches date input to day first, so 04/03/2026 is 4 March. Read month first,
    // the same text would give 2026-04-03.
    QCOMPARE(a.scalar("select to_char('04/03/2026'::timestamp, 'YYYY-MM-DD')"), QString("2026-03-04"));
}

// dual must hold exactly one row, since each select from it would otherwise return none or
// several, and it also supplies the user name and the clock.
void TestDbCoreSession::dualAnswersClockAndUser()
{
    TestDatabase db;
    Conn c(db);
    QCOMPARE(c.scalar("select count(*) from dual"), QString("1"));
    // The login name is given in upper case, the form in which the rights and company tables store
    // their users.
    QCOMPARE(c.scalar("select usuario from dual"), QString("POSTGRES"));
    // The clock has whole seconds: the microseconds field includes the seconds, and the remainder
    // by one million isolates the fraction, which must be 0.
    QCOMPARE(c.scalar("select extract(microseconds from sysdate)::bigint % 1000000 from dual"), QString("0"));
    // A clock cut to seconds may differ from localtimestamp by a fraction of a second, so a
    // difference below 2 seconds is accepted.
    QCOMPARE(c.scalar("select abs(extract(epoch from (korva.sysdate() - localtimestamp))) < 2"), QString("t"));
    // Within a transaction the clock moves on from one statement to the next.
    QCOMPARE(c.run("begin"), QString());
    const QString first = c.scalar("select sysdate from dual");
    // With a clock in whole seconds a shorter pause could give the same reading twice; 1.1 seconds
    // is sure to cross a second.
    QTest::qWait(1100);
    const QString second = c.scalar("select sysdate from dual");
    QCOMPARE(c.run("commit"), QString());
    // Comparing as strings works because the timestamps are written from year down to second. A
    // clock fixed at the start of the transaction, as now() is, would give equal texts and fail.
    QVERIFY2(second > first, qPrintable(first + " / " + second));
    // An update that leaves the value alone is accepted, while one that changes it must produce an
    // error.
    QCOMPARE(c.run("update dual set dummy = dummy"), QString());
    QVERIFY(!c.run("update dual set dummy = 'Y'").isEmpty());
}

// Each entry in rows is user, program, then the flags no_insert, no_update and no_delete, where 1
// takes the right away. The program * marks the user's general row.
void TestDbCoreSession::rightsFlags_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("programa");  // set with set_programa; empty = none
    QTest::addColumn<QString>("argumento"); // passed to the functions; empty = none
    QTest::addColumn<QString>("expected");  // insert|update|delete

    // A user without rows is not restricted: the absence of a row means 0 for each flag.
    QTest::newRow("no rows: no restriction") << ""
                                             << ""
                                             << ""
                                             << "0|0|0";
    QTest::newRow("general row") << "('POSTGRES','*',1,0,1)"
                                 << ""
                                 << ""
                                 << "1|0|1";
    // The program's row replaces the general one as a whole. Combining 1,1,1 with 0,1,0 would give
    // 1|1|1, but 0|1|0 is expected. The program is set in mixed case and stored in upper case, so
    // the match ignores case.
    QTest::newRow("program row wins over general") << "('POSTGRES','*',1,1,1),('POSTGRES','F_COTACAOCOMPRA',0,1,0)"
                                                   << "f_CotacaoCompra"
                                                   << ""
                                                   << "0|1|0";
    // F_OUTRO has no row, so the general row applies and not that of the other program.
    QTest::newRow("other program falls back to general")
        << "('POSTGRES','*',0,0,1),('POSTGRES','F_COTACAOCOMPRA',1,1,1)"
        << "F_OUTRO"
        << ""
        << "0|0|1";
    // Naming the program in the call works without a prior set_programa().
    QTest::newRow("argument names the program") << "('POSTGRES','F_COTACAOCOMPRA',1,0,0)"
                                                << ""
                                                << "F_CotacaoCompra"
                                                << "1|0|0";
    QTest::newRow("another user's rows do not count") << "('COMPRADOR2','*',1,1,1)"
                                                      << ""
                                                      << ""
                                                      << "0|0|0";
}

void TestDbCoreSession::rightsFlags()
{
    QFETCH(QString, rows);
    QFETCH(QString, programa);
    QFETCH(QString, argumento);
    QFETCH(QString, expected);
    // A fresh database for every row keeps the permission entries of one case from influencing the
    // next.
    TestDatabase db;
    if (!rows.isEmpty())
        QVERIFY(db.exec(
            "insert into korva.permissao_usuario (usuario, programa, no_insert, no_update, no_delete) values " + rows));
    Conn c(db);
    if (!programa.isEmpty())
        QCOMPARE(c.run(QStringLiteral("call korva_pkg_korva.set_programa('%1')").arg(programa)), QString());
    // Without a program the functions are called with empty parentheses, so they use the one set
    // for the session, if there is one.
    const QString arg = argumento.isEmpty() ? QString() : QStringLiteral("'%1'").arg(argumento);
    // All three %1 markers are filled by the single arg() call. The innermost select is given the
    // alias korva, so korva.pkg_i names its column and not something in the schema korva. coalesce
    // turns a null flag into 0 before the flags are joined.
    const QString sql =
        QStringLiteral("select nvl_i || '|' || nvl_u || '|' || nvl_d from (select "
                       "coalesce(korva.pkg_i, 0) nvl_i, coalesce(korva.pkg_u, 0) nvl_u, "
                       "coalesce(korva.pkg_d, 0) nvl_d from (select "
                       "korva_pkg_korva.get_no_insert(%1) pkg_i, korva_pkg_korva.get_no_update(%1) pkg_u, "
                       "korva_pkg_korva.get_no_delete(%1) pkg_d from dual) korva) x")
            .arg(arg);
    QCOMPARE(c.scalar(sql), expected);
}

// The buyer is entitled to company 2 and the administrator to 1 and 2, so an answer taken from the
// wrong user would differ.
void TestDbCoreSession::permittedCompaniesPerUser()
{
    TestDatabase db;
    QVERIFY(db.exec(core::masterData()));
    core::ensureBuyer(db, "tst_core_buyer1");
    QVERIFY(
        db.exec("insert into korva.empresa_usuario values ('TST_CORE_BUYER1', 2), ('POSTGRES', 1), ('POSTGRES', 2)"));
    Conn buyer(db, "tst_core_buyer1");
    QVERIFY(buyer.ok());
    QCOMPARE(buyer.column("select codigo_empresa from korva.empresas_permitidas"), QStringList({"2"}));
    // One digit per company asked for: 0 for company 1, 1 for company 2 and 0 for 99, which does
    // not exist and yields no error.
    QCOMPARE(buyer.column("select korva.permissao_empresa(1) || '' || korva.permissao_empresa(2) || '' || "
                          "korva.permissao_empresa(99)"),
        QStringList({"010"}));
    QCOMPARE(buyer.column("select e.codigo_empresa from korva_fis.empresa e "
                          "where korva.permissao_empresa(e.codigo_empresa) = 1"),
        QStringList({"2"}));
    Conn admin(db);
    QCOMPARE(admin.column("select codigo_empresa from korva.empresas_permitidas order by 1"), QStringList({"1", "2"}));
    // Enabling the role keeps the user's own name and companies.
    QCOMPARE(buyer.run("set role korva_user"), QString());
    // set role changes current_user in PostgreSQL but not session_user. The name and companies
    // must follow the login, or every buyer would turn into korva_user and lose the entries made
    // for them.
    QCOMPARE(buyer.column("select usuario from dual"), QStringList({"TST_CORE_BUYER1"}));
    QCOMPARE(buyer.column("select codigo_empresa from korva.empresas_permitidas"), QStringList({"2"}));
}

// The first group holds statements a buyer's work needs and the second those that must be refused.
// Several pairs meet on the same table and mark exactly where the right ends.
void TestDbCoreSession::buyerGrants_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("read materials") << "select count(*) from korva_mat.material" << true;
    QTest::newRow("read companies") << "select razao_social, logotipo from korva_fis.empresa" << true;
    QTest::newRow("read request view") << "select count(*) from korva_mat.v_solicitacao_compra_aberto" << true;
    // sysdate_x.d is a marker that buyerGrants() replaces with korva.sysdate() before running the
    // statement; it is not a table.
    QTest::newRow("write a request")
        << "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, "
           "codigo_material, quantidade) values (2026, nextval('korva_mat.sq_solicitacao_compra'), 1, sysdate_x.d, 10, "
           "1)"
        << true;
    QTest::newRow("write a payment condition")
        << "insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao) "
           "values (nextval('korva_mat.sq_condicao_pagamento_compra'), 'A VISTA')"
        << true;
    // The right to update suppliers goes by column: codigo_agencia may be changed, while situacao
    // on the same table is refused further down.
    QTest::newRow("change supplier bank data") << "update korva_mat.fornecedor set codigo_agencia = '1'" << true;
    QTest::newRow("queue a notification") << "insert into korva.notificacao (id_notificacao, destinatario) values "
                                             "(nextval('korva.sq_notificacao'), 'a@b')"
                                          << true;
    // The log is append-only for a buyer: inserting works, but reading it is among the refused
    // statements.
    QTest::newRow("write the audit log")
        << "insert into korva.log_korva (usuario, data, form, action) values (user, korva.sysdate(), 'F', 'UPDATE')"
        << true;
    // The function answers although the buyer cannot read permissao_usuario directly, so one's own
    // flags are available without showing those of others.
    QTest::newRow("read own rights flags") << "select korva_pkg_korva.get_no_insert()" << true;
    // Several statements run in one go, and an error in one of them fails the row.
    QTest::newRow("session routines")
        << "call korva_pkg_korva.set_empresa(1); call korva.set_nls_parameters(); "
           "call korva_pkg_korva.set_programa('F_X'); select korva_pkg_korva.get_empresa(), korva.permissao_empresa(1)"
        << true;
    QTest::newRow("error texts") << "select korva_pkg_erro.mensagem_erro('ERROR:  deadlock detected')" << true;
    QTest::newRow("look-ups")
        << "select korva_fin.valor_indice(1, korva.sysdate()), korva_mat.f_fator_conversao_compra(10, 'CX'), "
           "korva_mat.nome_material(10, 100), korva_mat.situacao_fornecedor(100), korva.formata_cnpj('1'), "
           "korva_fin_pkg_financeiro.vencimento_prorrogado(1, korva.sysdate()), "
           "korva_fis_pkg_conta_contabil.possui_filhos(1)"
        << true;
    QTest::newRow("stock and purchasing figures")
        << "select korva_mat.estoque_atual(10, korva.sysdate(), 1), korva_mat.saidas(10, korva.sysdate(), "
           "korva.sysdate(), 1), "
           "korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(10, 0, 1, korva.sysdate(), 0, 0), "
           "korva_mat_pkg_solicitacao_compra.valor_ultima_compra(10, korva.sysdate(), 1), "
           "korva_mat_pkg_solicitacao_compra.consumo_medio_trimestre(10, korva.sysdate(), 1), "
           "korva_mat_pkg_solicitacao_compra.observacao(2026, 1, 10), "
           "korva_mat_pkg_ordem_compra.quantidade_pendente(10, 1), korva_mat.f_condicao_pagamento(2026, 1), "
           "(select count(ordem_compra) from korva_mat.v_solicitacao_compra_aberto)"
        << true;
    QTest::newRow("accounting checks") << "call korva_fis_pkg_inconsistencia_contabil.grava_inconsistencia(); "
                                          "call korva_fis_pkg_inconsistencia_contabil.zera_inconsistencia()"
                                       << true;
    QTest::newRow("read others' rights") << "select * from korva.permissao_usuario" << false;
    QTest::newRow("read companies of other users") << "select * from korva.empresa_usuario" << false;
    // Reading the underlying table directly would show the rows of other sessions, so the buyer is
    // kept out of it.
    QTest::newRow("read other sessions' rows") << "select * from korva.clausula_in_sessao" << false;
    QTest::newRow("change a material") << "update korva_mat.material set nome = 'X'" << false;
    QTest::newRow("change a supplier's state") << "update korva_mat.fornecedor set situacao = 'A'" << false;
    QTest::newRow("change currency values") << "delete from korva_fin.indice_valor" << false;
    QTest::newRow("read the audit log") << "select * from korva.log_korva" << false;
    QTest::newRow("create a table") << "create table korva_mat.x (a int)" << false;
    QTest::newRow("create in public") << "create table public.x (a int)" << false;
    QTest::newRow("drop a table") << "drop table korva_mat.material" << false;
    QTest::newRow("empty dual") << "delete from dual" << false;
}

// Runs one statement as a buyer with the korva_user role and checks that it succeeds or is refused
// for lack of rights.
void TestDbCoreSession::buyerGrants()
{
    QFETCH(QString, sql);
    QFETCH(bool, allowed);
    Conn buyer(*m_grants, "tst_core_buyer2");
    QVERIFY(buyer.ok());
    // The role is set before the transaction starts, because PostgreSQL undoes a set role when the
    // transaction that issued it rolls back.
    QCOMPARE(buyer.run("set role korva_user"), QString());
    QCOMPARE(buyer.run("begin"), QString());
    sql.replace("sysdate_x.d", "korva.sysdate()");
    // The error is kept before the rollback, which is needed in either case: it undoes the writes
    // of allowed statements and ends the transaction a refused one has aborted. Sequence values
    // drawn by nextval() are not given back, and no row relies on them.
    const QString err = buyer.run(sql);
    buyer.run("rollback");
    // A refusal must be about rights. A misspelt table or a broken constraint would also produce
    // an error, and accepting that would hide a missing restriction. Dropping a table is reported
    // by PostgreSQL as a matter of ownership, hence the second text.
    if (allowed)
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.contains("permission denied") || err.contains("must be owner"), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestDbCoreSession)
#include "tst_db_core_session.moc"
