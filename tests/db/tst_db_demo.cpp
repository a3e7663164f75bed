// The demo data (db/install.sh --demo) and the scale generator (db/scale/scale.sql):
// what a buyer finds after the first start, and the counts a scale run produces.

#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <libpq-fe.h>

namespace {

// One libpq connection; statements return their first column or an error marker.
class Session
{
public:
    // The connection is opened in the initialiser and belongs to this object until the destructor.
    // Its outcome is not checked here, so a test that logs in as a particular role asks ok()
    // before it trusts any result.
    Session(const TestDatabase &db, const QString &user = QStringLiteral("postgres")) : m_conn(db.connect(user)) { }
    // libpq wants PQfinish even after a failed login, because the PGconn still holds memory then;
    // a null handle is accepted too.
    ~Session() { PQfinish(m_conn); }
    // A copy would hold the same PGconn and finish it a second time. Deleting the copy operations
    // also suppresses the implicit moves, so a Session stays in the scope that created it.
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // PQstatus reports CONNECTION_BAD for a null handle, so this can be asked whatever the login
    // attempt gave.
    bool ok() const { return PQstatus(m_conn) == CONNECTION_OK; }

    // First column of the first row; "ERROR: message" when the statement fails.
    QString scalar(const QString &sql)
    {
        // Outside an explicit transaction each PQexec call commits on its own, so another Session
        // can see a change as soon as scalar() returns. The temporary UTF-8 buffer lives until the
        // end of this full expression, which covers the call.
        PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
        QString out;
        const ExecStatusType st = PQresultStatus(r);
        // Queries and statements with a returning clause end in PGRES_TUPLES_OK; plain updates,
        // inserts and do blocks end in PGRES_COMMAND_OK. Both count as success. The result stays
        // empty for a command without rows, for a query without rows and for a null value, so
        // comparing with QString() means "it ran and had nothing to report".
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
            out = QStringLiteral("ERROR: ") + QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        else if (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
            out = QString::fromUtf8(PQgetvalue(r, 0, 0));
        // The value and error pointers point into the result, so it is cleared after their text
        // has been copied into the QString.
        PQclear(r);
        return out;
    }

    // The statement becomes a subquery, so it must be a select without a closing semicolon. A
    // failing statement gives "ERROR: ...", which toInt() turns into 0. A check for zero rows
    // therefore needs other proof that the statement runs, and checks for at least one row print
    // scalar() of the same statement to show the server's message.
    int count(const QString &sql) { return scalar(QStringLiteral("select count(*) from (%1) x").arg(sql)).toInt(); }

private:
    // Owned: finished once, by the destructor.
    PGconn *m_conn;
};

// The processes as the process list selects them (quotation, creating user among the
// login users, delivery place), with the list's derived status computed here from the
// orders, items and deliveries: the first rule that holds wins.
const char *const listedProcesses = R"SQL(
select p.ano_processo, p.numero_processo, p.codigo_empresa, p.data_abertura, p.descricao, c.id_cotacao_compra,
       case
         when a.baixada_sem_recebimento then 9
         when a.ordens > 0 and a.todas_recebidas then 8
         when a.parcial then 7
         when a.atrasada then 6
         when a.aguardando then 5
         when a.ordens > 0 and a.todas_reprovadas then 4
         when a.aprovada_nao_enviada then 3
         when p.situacao = 'E' and a.sem_decisao then 2
         when a.ordens = 0 or p.situacao <> 'E' then 1
       end as codigo
  from korva_mat.processo_compra p
  join korva_mat.cotacao_compra c on c.ano_processo = p.ano_processo and c.numero_processo = p.numero_processo
  join all_users u on u.username = p.codigo_usuario
  join korva_mat.local_entrega l on l.sequencial_local_entrega = p.sequencial_local_entrega
  cross join lateral (
    select count(*) as ordens,
           coalesce(bool_or(o.data_baixa is not null and o.nada_recebido), false) as baixada_sem_recebimento,
           coalesce(bool_and(o.data_baixa is not null or not o.diferente), false) as todas_recebidas,
           coalesce(bool_or(o.data_baixa is null and o.faltando and o.entregue), false) as parcial,
           coalesce(bool_or(o.enviada = 1 and o.previsao_entrega < o.hoje and not o.entregue), false) as atrasada,
           coalesce(bool_or(o.enviada = 1 and o.previsao_entrega >= o.hoje and not o.entregue), false) as aguardando,
           coalesce(bool_and(coalesce(o.aprovado = 'N', false)), false) as todas_reprovadas,
           coalesce(bool_or(coalesce(o.aprovado = 'S', false) and o.enviada = 0), false) as aprovada_nao_enviada,
           coalesce(bool_or(o.aprovado is null), false) as sem_decisao
      from (select oc.*, date_trunc('day', localtimestamp) as hoje,
                   exists (select 1 from korva_mat.ordem_compra_entregue e
                            where e.ano_ordem_compra = oc.ano_ordem_compra
                              and e.numero_ordem_compra = oc.numero_ordem_compra) as entregue,
                   exists (select 1 from korva_mat.item_compra i
                            where i.ano_ordem_compra = oc.ano_ordem_compra and i.numero_ordem_compra = oc.numero_ordem_compra
                              and i.quantidade_recebida = 0) as nada_recebido,
                   exists (select 1 from korva_mat.item_compra i
                            where i.ano_ordem_compra = oc.ano_ordem_compra and i.numero_ordem_compra = oc.numero_ordem_compra
                              and i.quantidade_recebida <> i.quantidade) as diferente,
                   exists (select 1 from korva_mat.item_compra i
                            where i.ano_ordem_compra = oc.ano_ordem_compra and i.numero_ordem_compra = oc.numero_ordem_compra
                              and i.quantidade_recebida < i.quantidade) as faltando
              from korva_mat.ordem_compra oc
             where oc.ano_processo = p.ano_processo and oc.numero_processo = p.numero_processo) o) a
)SQL";

// Raises an error naming the first foreign key of the purchasing schemas that some row
// breaks; succeeds silently when all hold.
const char *const everyForeignKeyHolds = R"SQL(
do $$
declare
  r record;
  n bigint;
begin
  for r in
      select con.conname, con.conrelid::regclass as filha, con.confrelid::regclass as mae,
             (select string_agg(format('c.%I = m.%I', a.attname, b.attname), ' and ')
                from unnest(con.conkey, con.confkey) k(filha, mae)
                join pg_attribute a on a.attrelid = con.conrelid and a.attnum = k.filha
                join pg_attribute b on b.attrelid = con.confrelid and b.attnum = k.mae) as igual,
             (select string_agg(format('c.%I is not null', a.attname), ' and ')
                from unnest(con.conkey) k(filha)
                join pg_attribute a on a.attrelid = con.conrelid and a.attnum = k.filha) as preenchida
        from pg_constraint con
       where con.contype = 'f'
         and con.connamespace in ('korva_mat'::regnamespace, 'korva_fin'::regnamespace, 'korva_ven'::regnamespace)
  loop
    execute format('select count(*) from %s c where %s and not exists (select 1 from %s m where %s)',
                   r.filha, r.preenchida, r.mae, r.igual) into n;
    if n > 0 then
      raise exception 'chave estrangeira % quebrada em % linhas', r.conname, n;
    end if;
  end loop;
end $$
)SQL";

// Processes of company 1 opened in the list's default period (the last 30 days).
QString defaultPeriod()
{
    // Both ends of the between are inclusive and both are midnights: on 31 March the range runs
    // from 1 March 00:00 to 31 March 00:00. A process opened today is inside only when
    // data_abertura carries no time of day. The result is a bare select, so callers wrap it in
    // parentheses with an alias of their own.
    return QStringLiteral("select * from (%1) s where s.codigo_empresa = 1"
                          " and s.data_abertura between date_trunc('day', localtimestamp) - interval '30 days'"
                          "                         and date_trunc('day', localtimestamp)")
        .arg(QLatin1String(listedProcesses));
}

// Looks in PATH first and falls back to a fixed install path. The fallback is not checked here; if
// no program is there, runScale() fails to start it and returns -1.
QString psqlProgram()
{
    const QString inPath = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (!inPath.isEmpty())
        return inPath;
    return QStringLiteral("/usr/lib/postgresql/15/bin/psql");
}

// The path is built without looking at the disk. The scale test checks that the file exists before
// running it, so a wrong source directory shows up as that and not as a psql failure.
QString scaleScript()
{
    // The test runner names the source tree.
    return QDir(qEnvironmentVariable("KORVA_SOURCE_DIR")).filePath(QStringLiteral("db/scale/scale.sql"));
}

// Runs the scale script with psql variables; returns psql's exit code (-1 when it
// did not run) and leaves its output in *output.
int runScale(const TestDatabase &db, const QStringList &variables, QString *output)
{
    // -X keeps a personal psqlrc from changing the run and -q drops the informational output. The
    // connection string stands in the place of the database name, where libpq expands it.
    QStringList args {QStringLiteral("-X"), QStringLiteral("-q"), db.conninfo(), QStringLiteral("-f"), scaleScript()};
    // psql reads all its options before it runs the -f file, so variables added after the file
    // name are still set when the script starts. Each value is a separate argument with no shell
    // between, so blanks, quotes and semicolons reach psql unchanged.
    for (const QString &v : variables)
        args << QStringLiteral("-v") << v;
    QProcess p;
    // psql writes its errors to stderr; merging the channels puts them in the text that callers
    // search for messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(psqlProgram(), args);
    // The script gets 300000 ms, five minutes. On a timeout or a failed start *output holds Qt's
    // description of the process error, not what psql printed. A psql still running at that point
    // is killed when p goes out of scope.
    if (!p.waitForStarted() || !p.waitForFinished(300000)) {
        *output = p.errorString();
        return -1;
    }
    *output = QString::fromUtf8(p.readAll());
    // An exit code has a meaning only after a normal exit, so a crash is reported as -1, like a
    // run that never started.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// Each slot ending in _data fills a table of rows, and Qt Test calls the slot of the same name
// once per row. Every test function opens its own TestDatabase of the Demo kind and its own
// sessions, and the class holds no members, so no test takes objects from an earlier one. Tests
// about rights or visibility log in as a demo role; the others use the default login.
class TestDbDemo : public QObject
{
    Q_OBJECT

private slots:
    void everyStatusListedInDefaultPeriod_data();
    void everyStatusListedInDefaultPeriod();
    void quotationProgressColours_data();
    void quotationProgressColours();
    void buyerLogsInAndReadsAsBuyer();
    void pendingRequestsCanJoinAQuotation_data();
    void pendingRequestsCanJoinAQuotation();
    void requesterSavesApproverApproves();
    void supplierPaymentData_data();
    void supplierPaymentData();
    void masterData_data();
    void masterData();
    void nothingDatedInTheFuture_data();
    void nothingDatedInTheFuture();
    void openProcessesCanGoOn_data();
    void openProcessesCanGoOn();
    void namesSortAsReadersExpect_data();
    void namesSortAsReadersExpect();
    void scaleRunProducesAskedCounts();
    void scaleRunRefusesBadParameters();
};

// The number is compared with the codigo column that listedProcesses derives; the title only
// labels the row in the test output. Together the rows cover all nine results of its case
// expression.
void TestDbDemo::everyStatusListedInDefaultPeriod_data()
{
    QTest::addColumn<int>("codigo");
    QTest::newRow("1 Pendente") << 1;
    QTest::newRow("2 Liberado Aprovação") << 2;
    QTest::newRow("3 Aprovado") << 3;
    QTest::newRow("4 Reprovado") << 4;
    QTest::newRow("5 Aguardando Recebimento") << 5;
    QTest::newRow("6 Recebimento em Atraso") << 6;
    QTest::newRow("7 Recebimento Parcial") << 7;
    QTest::newRow("8 Recebimento Integral") << 8;
    QTest::newRow("9 Baixadas") << 9;
}

// The status comes from the case in listedProcesses, where the order of the rules matters. Take
// one order not written off, with a delivery row and items of 10 and 5 units, of which 10 and 0
// were received: it is not fully received, but something is missing and something was delivered,
// so it gives 7. A process without orders falls through to 1, because its aggregates over no rows
// are coalesced to false.
void TestDbDemo::everyStatusListedInDefaultPeriod()
{
    QFETCH(int, codigo);
    TestDatabase db(TestDatabase::Demo);
    // Read as the demo buyer, who is the one who sees the list.
    Session buyer(db, QStringLiteral("comprador"));
    // Without this check a refused login would surface later as a row count of zero, which looks
    // like missing demo data.
    QVERIFY(buyer.ok());
    // The second arg() call scans the text the first one inserted, so the listing must not contain
    // a percent sign followed by a digit. For status 7 the statement ends in "where d.codigo = 7".
    const QString sql = QStringLiteral("select * from (%1) d where d.codigo = %2").arg(defaultPeriod()).arg(codigo);
    // One process per status is enough. The message runs the statement through scalar(), which
    // tells a server error from an empty result.
    QVERIFY2(buyer.count(sql) >= 1, qPrintable(buyer.scalar(sql)));
    // Every demo process gets a status: none would silently vanish from the list.
    QCOMPARE(
        buyer.count(QStringLiteral("select * from (%1) s where s.codigo is null").arg(QLatin1String(listedProcesses))),
        0);
    // The listing uses inner joins, so a process without a quotation, a delivery place or a
    // creator found in all_users would drop out, and one with two quotations would appear twice.
    // Equal totals show that neither effect changes the number of rows.
    QCOMPARE(buyer.count(QLatin1String(listedProcesses)),
        buyer.count(QStringLiteral("select 1 from korva_mat.processo_compra")));
}

// The conditions read f, the participants summed up per quotation. With three participants whose
// encerrada values add up to 0, 2 and 3, the quotation is red, yellow and green in turn.
void TestDbDemo::quotationProgressColours_data()
{
    QTest::addColumn<QString>("condicao");
    // A quotation without participants has no row in f, so the left join leaves total null. The
    // coalesce turns that into 0; a plain comparison with null would drop the row.
    QTest::newRow("vermelho sem participantes") << QStringLiteral("coalesce(f.total, 0) = 0");
    // Also red, but a separate case: participants exist and none has closed. The test of total
    // keeps it apart from the row above.
    QTest::newRow("vermelho nenhum encerrado") << QStringLiteral("f.total > 0 and f.encerrados = 0");
    QTest::newRow("amarelo alguns encerrados") << QStringLiteral("f.encerrados > 0 and f.encerrados < f.total");
    QTest::newRow("verde todos encerrados") << QStringLiteral("f.total > 0 and f.encerrados = f.total");
}

// The left join is what keeps quotations without participants in the result, which the first data
// row needs. Status 1 is filtered from the derived codigo and not from a stored column.
void TestDbDemo::quotationProgressColours()
{
    QFETCH(QString, condicao);
    TestDatabase db(TestDatabase::Demo);
    Session s(db);
    // Among the pending processes of the default period.
    const QString sql =
        QStringLiteral("select 1 from (%1) d"
                       " left join (select id_cotacao_compra, sum(encerrada) as encerrados, count(*) as total"
                       "              from korva_mat.cotacao_compra_fornecedor group by id_cotacao_compra) f"
                       "   on f.id_cotacao_compra = d.id_cotacao_compra"
                       " where d.codigo = 1 and %2")
            .arg(defaultPeriod(), condicao);
    // Fails when no pending process of the period shows this colour, and prints the server's
    // message if the statement itself is wrong.
    QVERIFY2(s.count(sql) >= 1, qPrintable(s.scalar(sql)));
}

// Checks the rights of the demo buyer from inside the buyer's own session: first who the login is,
// then what it may read and write, and last what the server must refuse it.
void TestDbDemo::buyerLogsInAndReadsAsBuyer()
{
    TestDatabase db(TestDatabase::Demo);
    Session buyer(db, QStringLiteral("comprador"));
    QVERIFY(buyer.ok());
    // The login name is lower case while korva.usuario() returns it in upper case, which is why
    // the employee lookup below compares upper(username).
    QCOMPARE(buyer.scalar(QStringLiteral("select korva.usuario()")), QStringLiteral("COMPRADOR"));
    // A superuser passes every privilege check, so the refusals expected at the end would prove
    // nothing for such a role. libpq returns booleans as the text "t" or "f".
    QCOMPARE(buyer.scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")),
        QStringLiteral("f"));
    // MEMBER is satisfied by direct and by indirect membership, so the role may also be held
    // through another role.
    QCOMPARE(buyer.scalar(QStringLiteral("select pg_has_role('korva_user', 'MEMBER')")), QStringLiteral("t"));
    // The employee row, the rights and the companies of the buyer.
    QCOMPARE(buyer.scalar(
                 QStringLiteral("select count(*) from korva_rh.funcionario where upper(username) = korva.usuario()")),
        QStringLiteral("1"));
    // The same three companies have to come out of the formatted list further down. There to_char
    // with '09' keeps a leading blank for the sign, so company 1 reads " 01" and the joined text
    // starts with a blank.
    QCOMPARE(buyer.scalar(QStringLiteral("select count(*) from korva.empresas_permitidas")), QStringLiteral("3"));
    QCOMPARE(buyer.scalar(QStringLiteral("select korva.permissao_empresa(1)")), QStringLiteral("1"));
    QCOMPARE(buyer.scalar(QStringLiteral("select korva_pkg_korva.get_no_insert()")), QStringLiteral("0"));
    QCOMPARE(buyer.scalar(QStringLiteral("select korva_pkg_korva.get_no_delete()")), QStringLiteral("0"));
    // The companies box of the process list.
    QCOMPARE(
        buyer.scalar(QStringLiteral(
            "select string_agg(to_char(codigo_empresa, '09'), ',' order by codigo_empresa)"
            "  from korva_fis.empresa where codigo_empresa in (select codigo_empresa from korva.empresas_permitidas)")),
        QStringLiteral(" 01, 02, 03"));
    // Reads the purchasing data, writes the IN-list, but not other users' rights.
    QVERIFY(buyer.scalar(QStringLiteral("select count(*) from korva_mat.ordem_compra")).toInt() > 0);
    // An insert without a returning clause has no rows to report, so the empty string means it was
    // accepted. A refusal would give the ERROR marker instead.
    QCOMPARE(buyer.scalar(QStringLiteral("insert into korva.clausula_in (chave, numero) values (99, 1)")), QString());
    QVERIFY(buyer.scalar(QStringLiteral("select count(*) from korva.permissao_usuario"))
                .startsWith(QLatin1String("ERROR")));
    // Creating a table needs the CREATE privilege on the schema, which the buyer must not have.
    // The check looks only at the ERROR prefix, so it does not depend on the language or wording
    // of the server's message.
    QVERIFY(buyer.scalar(QStringLiteral("create table korva_mat.intrusa (x int)")).startsWith(QLatin1String("ERROR")));
}

// The rows name the combinations of company and request type that must be on offer. Company 2 is
// asked for type 1 only.
void TestDbDemo::pendingRequestsCanJoinAQuotation_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("tipo");
    QTest::newRow("empresa 1 estoque") << 1 << 1;
    QTest::newRow("empresa 1 aplicação direta") << 1 << 2;
    QTest::newRow("empresa 2 estoque") << 2 << 1;
}

// Counts the requests a new quotation could take in the buyer's session, so the company filter
// uses the buyer's own empresas_permitidas.
void TestDbDemo::pendingRequestsCanJoinAQuotation()
{
    QFETCH(int, empresa);
    QFETCH(int, tipo);
    TestDatabase db(TestDatabase::Demo);
    Session buyer(db, QStringLiteral("comprador"));
    QVERIFY(buyer.ok());
    // Approved, in no process, not written off, in a permitted company.
    const QString sql =
        QStringLiteral("select 1 from korva_mat.solicitacao_compra s"
                       " where s.ano_processo is null and s.numero_processo is null"
                       "   and s.forma = 1 and s.aprovado = 'S'"
                       "   and s.data_baixa is null and s.usuario_baixa is null"
                       "   and s.codigo_empresa = %1 and s.tipo = %2"
                       "   and s.codigo_empresa in (select codigo_empresa from korva.empresas_permitidas)")
            .arg(empresa)
            .arg(tipo);
    // At least one match per combination is enough, so the demo data can gain requests without
    // breaking the test.
    QVERIFY2(buyer.count(sql) >= 1, qPrintable(buyer.scalar(sql)));
    // And some that cannot join: awaiting approval, rejected, written off.
    QVERIFY(buyer.count(QStringLiteral("select 1 from korva_mat.solicitacao_compra where aprovado = 'P'")) >= 1);
    QVERIFY(buyer.count(QStringLiteral("select 1 from korva_mat.solicitacao_compra where aprovado = 'N'")) >= 1);
    QVERIFY(
        buyer.count(QStringLiteral("select 1 from korva_mat.solicitacao_compra where data_baixa is not null")) >= 1);
}

// The demo requester finds every active stock material open to a request (released by
// purchasing, its group requestable by the login, a stock row, a default unit), writes one
// for flour, the purchasing manager approves it with the approver role only, and the buyer
// then sees it among the requests a quotation can take.
void TestDbDemo::requesterSavesApproverApproves()
{
    // Two logins work on one database here. Their statements commit one by one, so each session
    // sees what the other has finished.
    TestDatabase db(TestDatabase::Demo);
    Session buyer(db, QStringLiteral("comprador"));
    QVERIFY(buyer.ok());
    // The negation lists the materials that are not open: an active material of type M appears as
    // soon as one condition inside the parentheses fails. Asking for the offenders and not the
    // good ones lets the test demand an empty list and still name what is wrong.
    const QString fechados = QStringLiteral(
        "select m.codigo_material from korva_mat.material m"
        " where m.ativo = 1 and m.tipo_material = 'M' and not ("
        "   m.data_visto is not null"
        "   and exists (select 1 from korva_mat.grupo_usuario u join korva_mat.grupo g"
        "                 on g.codigo_familia = u.codigo_familia and g.codigo_grupo = u.codigo_grupo"
        "                where u.codigo_familia = m.codigo_familia and u.codigo_grupo = m.codigo_grupo"
        "                  and u.usuario = 'COMPRADOR' and u.solicita_compra = 1 and g.ativo = 1)"
        "   and exists (select 1 from korva_mat.estoque e where e.codigo_material = m.codigo_material"
        "                  and e.ativo = 1)"
        "   and exists (select 1 from korva_mat.conversao_unidade c where c.codigo_material = m.codigo_material"
        "                  and c.unidade_default = 1)"
        "   and exists (select 1 from korva_mat.identificacao i where i.codigo_identificacao = m.codigo_identificacao"
        "                  and i.compra = 1))");
    // string_agg over no rows is null, which scalar() returns as an empty string. On a failure the
    // comparison shows the offending codes joined by commas, and a broken statement shows its
    // error text.
    QCOMPARE(buyer.scalar(QStringLiteral("select string_agg(codigo_material::text, ',') from (%1) x").arg(fechados)),
        QString());
    // The select has no from clause, so exactly one row is inserted. The number comes from the
    // sequence and is handed back by returning, because the later steps must find this very
    // request among the demo ones. It starts as 'P', the state the approver's update looks for.
    const QString numero = buyer.scalar(QStringLiteral(
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, codigo_unidade_medida, quantidade, previsao_entrega, tipo, forma, aprovado,"
        " codigo_usuario, codigo_funcionario, codigo_almoxarifado, codigo_objeto_custo,"
        " codigo_objeto_custo_orcamento, codigo_empenho)"
        " select extract(year from korva.sysdate()), nextval('korva_mat.sq_solicitacao_compra'), 1,"
        " korva.sysdate(), 1001, 'SC', 40, korva.sysdate() + interval '10 days', 1, 1, 'P', 'COMPRADOR', 1,"
        " 2, 110, 110, 3101 returning numero_solicitacao"));
    // The text of a failed insert converts to 0, so this one check covers both a refusal and a
    // missing number, and prints the reason.
    QVERIFY2(numero.toLongLong() > 0, qPrintable(numero));
    {
        // The inner block ends the approver's connection before the buyer looks again. The buyer's
        // session stays open throughout.
        Session approver(db, QStringLiteral("gerente_compras"));
        QVERIFY(approver.ok());
        // An update that matches no row also succeeds with an empty result, so this shows only
        // that the approver may write these three columns. The buyer's count after the block
        // proves that the request really changed to 'S'.
        QCOMPARE(approver.scalar(QStringLiteral("update korva_mat.solicitacao_compra set aprovado = 'S',"
                                                " data_aprovacao = korva.sysdate(), autorizante = 'GERENTE_COMPRAS'"
                                                " where numero_solicitacao = %1 and aprovado = 'P'")
                                     .arg(numero)),
            QString());
        // nothing else of the request is theirs to change
        QVERIFY(approver
                    .scalar(QStringLiteral("update korva_mat.solicitacao_compra set quantidade = 1"
                                           " where numero_solicitacao = %1")
                                .arg(numero))
                    .startsWith(QLatin1String("ERROR: ")));
    }
    // The buyer's open session sees the approval because each of its statements takes a new
    // snapshot at the default isolation level. The filter on the request number makes the expected
    // count exactly one.
    QCOMPARE(buyer.count(QStringLiteral("select 1 from korva_mat.solicitacao_compra s"
                                        " where s.numero_solicitacao = %1 and s.aprovado = 'S'"
                                        "   and s.ano_processo is null and s.forma = 1 and s.data_baixa is null"
                                        "   and s.codigo_empresa in (select codigo_empresa"
                                        "                              from korva.empresas_permitidas)")
                             .arg(numero)),
        1);
}

// The conditions are appended after "and", so those containing "or" carry their own parentheses;
// without them the or would also let in suppliers that are not active. The flag says whether the
// payment data is complete, which decides the answer expected from the server function.
void TestDbDemo::supplierPaymentData_data()
{
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<bool>("completo");
    QTest::newRow("sem forma de pagamento") << QStringLiteral("forma_lancamento is null") << false;
    QTest::newRow("depósito sem conta") << QStringLiteral(
        "forma_lancamento = 'D' and (codigo_banco is null or codigo_agencia is null"
        " or conta_corrente_fornecedor is null)")
                                        << false;
    QTest::newRow("PIX sem chave") << QStringLiteral(
        "forma_lancamento = 'P' and (tipo_chave is null or chave_pix is null)")
                                   << false;
    QTest::newRow("depósito completo") << QStringLiteral(
        "forma_lancamento = 'D' and codigo_banco is not null and codigo_agencia is not null"
        " and conta_corrente_fornecedor is not null")
                                       << true;
    QTest::newRow("PIX completo") << QStringLiteral(
        "forma_lancamento = 'P' and tipo_chave is not null and chave_pix is not null")
                                  << true;
    // This form counts as complete without a bank account or a key, so the condition names no
    // further column.
    QTest::newRow("boleto") << QStringLiteral("forma_lancamento = 'B'") << true;
}

// Each row is checked in three steps: a supplier in this state exists, the matching suppliers all
// have an e-mail row, and the server function agrees with the flag.
void TestDbDemo::supplierPaymentData()
{
    QFETCH(QString, condicao);
    QFETCH(bool, completo);
    TestDatabase db(TestDatabase::Demo);
    Session s(db);
    const QString sql =
        QStringLiteral("select codigo_fornecedor from korva_mat.fornecedor where situacao = 'A' and %1").arg(condicao);
    // This also guards the next check, where a failing statement would count as zero and look like
    // success.
    QVERIFY2(s.count(sql) >= 1, qPrintable(s.scalar(sql)));
    // Every such supplier has its e-mail row and entity.
    QCOMPARE(s.count(QStringLiteral("select 1 from (%1) f join korva_mat.fornecedor x using (codigo_fornecedor)"
                                    " where not exists (select 1 from korva_ven.entidade_email e"
                                    "                    where e.id_entidade = x.id_entidade)")
                         .arg(sql)),
        0);
    // The closing dialog's check agrees.
    const QString pendencia =
        s.scalar(QStringLiteral("select korva_mat_pkg_fornecedor.verifica_pendencia_forma_pagto(x.codigo_fornecedor)"
                                "  from (%1 order by codigo_fornecedor limit 1) x")
                     .arg(sql));
    // The function answers 1 when something is pending, so a complete supplier expects "0". One
    // supplier is asked, the lowest code that matches, which keeps the choice the same from run to
    // run.
    QCOMPARE(pendencia, completo ? QStringLiteral("0") : QStringLiteral("1"));
}

// Each row holds a query and the least number of rows it must return. Queries with group by and
// having return one row per group that meets the condition, so their minimum counts groups and not
// table rows.
void TestDbDemo::masterData_data()
{
    QTest::addColumn<QString>("consulta");
    // A lower bound lets the demo data grow freely. Exact demands sit inside the queries: the rate
    // query wants 91 values per currency, because a window from 90 days ago to today includes both
    // end days.
    QTest::addColumn<int>("minimo");
    // One value a day for the last 90 days, for each foreign currency.
    QTest::newRow("cotações diárias das moedas") << QStringLiteral(
        "select i.codigo_indice from korva_fin.indice i"
        " where i.moeda_base = 0"
        "   and (select count(*) from korva_fin.indice_valor v where v.codigo_indice = i.codigo_indice"
        "          and v.data between date_trunc('day', localtimestamp) - interval '90 days'"
        "                         and date_trunc('day', localtimestamp)) = 91")
                                                 << 2;
    // One row marks the base currency, which the query above leaves out by asking for moeda_base =
    // 0.
    QTest::newRow("uma moeda base") << QStringLiteral("select 1 from korva_fin.indice where moeda_base = 1") << 1;
    QTest::newRow("materiais rastreados BRC")
        << QStringLiteral("select 1 from korva_mat.material where id_tipo_material_brc is not null") << 5;
    QTest::newRow("homologação BRC vigente")
        << QStringLiteral("select 1 from korva_mat.v_brc_homolog_forncedor where descricao_situacao = 'VIGENTE'") << 3;
    QTest::newRow("homologação BRC vencida")
        << QStringLiteral("select 1 from korva_mat.v_brc_homolog_forncedor where descricao_situacao = 'VENCIDA'") << 1;
    // Rows with a factor of 1 convert nothing and are not counted.
    QTest::newRow("conversões de unidade")
        << QStringLiteral("select 1 from korva_mat.conversao_unidade where fator_conversao > 1") << 10;
    // The join counts contract items, so one valid contract with two items is enough. Both dates
    // are tested, which leaves out contracts that have expired or have not started.
    QTest::newRow("contrato de fornecimento vigente") << QStringLiteral(
        "select 1 from korva_mat.contrato_fornecedor c join korva_mat.contrato_fornecedor_item i"
        " using (id_contrato_fornecedor) where c.data_validade >= localtimestamp"
        " and c.data_inicio <= localtimestamp") << 2;
    // "group by 1" means the first output column, the condition's id. Installments of 30, 30 and
    // 40 percent add up to 100 and count as one condition.
    QTest::newRow("condições de pagamento somando 100%")
        << QStringLiteral("select id_condicao_pagamento_compra from korva_mat.condicao_pagamento_compra_item"
                          " group by 1 having sum(percentual_pagamento) = 100")
        << 5;
    QTest::newRow("condições de um fornecedor")
        << QStringLiteral("select 1 from korva_mat.condicao_pagamento_compra where codigo_fornecedor is not null") << 3;
    QTest::newRow("formas de pagamento à vista e com data")
        << QStringLiteral("select tipo from korva_mat.forma_pagamento where tipo = 'VI' or data = 1") << 2;
    // A participant still quoting has pending credits; one credit is partly identified.
    QTest::newRow("créditos pendentes de participante") << QStringLiteral(
        "select 1 from korva_fin.credito_pagar c where c.data_identificacao is null and exists"
        " (select 1 from korva_mat.cotacao_compra_fornecedor f where f.codigo_fornecedor = c.codigo_fornecedor"
        " and f.encerrada = 0)") << 1;
    // Partly identified means that identification rows exist while the credit's own
    // data_identificacao is still null. The inner join requires the first and the where clause the
    // second.
    QTest::newRow("crédito parcialmente identificado") << QStringLiteral(
        "select 1 from korva_fin.credito_pagar c join korva_fin.credito_pagar_identificado i using (id_credito_pagar)"
        " where c.data_identificacao is null") << 1;
    // The quantity comes from the server function at the present moment, not from a column of
    // estoque, so the balances behind it must be loaded as well.
    QTest::newRow("estoque positivo") << QStringLiteral(
        "select 1 from korva_mat.estoque e"
        " where korva_mat.estoque_atual_almoxarifado(e.codigo_material, e.codigo_almoxarifado, localtimestamp) > 0")
                                      << 20;
    QTest::newRow("almoxarifados ativos") << QStringLiteral("select 1 from korva_mat.v_almoxarifado") << 4;
    QTest::newRow("local de entrega padrão")
        << QStringLiteral("select 1 from korva_mat.local_entrega where local_default = 1") << 1;
    // The inner join yields a row only for a company that has its parameters, so three rows are
    // needed for the three demo companies.
    QTest::newRow("parâmetros de compras por empresa") << QStringLiteral(
        "select 1 from korva_fis.empresa e join korva_mat.parametro_materiais p using (codigo_empresa)")
                                                       << 3;
    QTest::newRow("histórico de prorrogação") << QStringLiteral("select 1 from korva_mat.hist_alt_cotacao_compra") << 1;
    QTest::newRow("vencedor justificado") << QStringLiteral(
        "select 1 from korva_mat.cotacao_compra_material where vencedor = 1 and justificativa_vencedor is not null")
                                          << 1;
    // Orders released with installments that add up to the order, as the release demands.
    QTest::newRow("parcelas das ordens") << QStringLiteral(
        "select o.numero_ordem_compra from korva_mat.ordem_compra o"
        " join korva_mat.pagamento_compra p using (ano_ordem_compra, numero_ordem_compra)"
        " where o.liberada = 1 group by 1 having sum(p.valor_parcela) > 0")
                                         << 10;
    // The purchasing steps carry the demo users, not the installing one.
    QTest::newRow("ordens do comprador") << QStringLiteral(
        "select 1 from korva_mat.ordem_compra where codigo_usuario = 'COMPRADOR'"
        " and usuario_liberacao = 'COMPRADOR'")
                                         << 10;
    QTest::newRow("decisões do gerente") << QStringLiteral(
        "select 1 from korva_mat.aprovacao_ordem_compra where usuario = 'GERENTE_COMPRAS'")
                                         << 10;
}

void TestDbDemo::masterData()
{
    QFETCH(QString, consulta);
    QFETCH(int, minimo);
    TestDatabase db(TestDatabase::Demo);
    Session s(db);
    const int n = s.count(consulta);
    // The message gives the count reached and the first value found, or the server's error when
    // the query does not run.
    QVERIFY2(n >= minimo, qPrintable(QStringLiteral("%1 rows: %2").arg(n).arg(s.scalar(consulta))));
}

// Table and column names are put into the statement as text, since a query parameter can stand for
// a value but not for an identifier.
void TestDbDemo::nothingDatedInTheFuture_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::newRow("abertura do processo")
        << QStringLiteral("korva_mat.processo_compra") << QStringLiteral("data_abertura");
    QTest::newRow("encerramento do processo")
        << QStringLiteral("korva_mat.processo_compra") << QStringLiteral("data_encerramento");
    QTest::newRow("data da cotação") << QStringLiteral("korva_mat.cotacao_compra") << QStringLiteral("data_cotacao");
    QTest::newRow("data da solicitação") << QStringLiteral("korva_mat.solicitacao_compra") << QStringLiteral("data");
    QTest::newRow("aprovação da solicitação")
        << QStringLiteral("korva_mat.solicitacao_compra") << QStringLiteral("data_aprovacao");
    QTest::newRow("emissão da ordem") << QStringLiteral("korva_mat.ordem_compra") << QStringLiteral("data_emissao");
    QTest::newRow("liberação da ordem") << QStringLiteral("korva_mat.ordem_compra") << QStringLiteral("data_liberacao");
    QTest::newRow("aprovação da ordem") << QStringLiteral("korva_mat.ordem_compra") << QStringLiteral("data_aprovacao");
    QTest::newRow("envio da ordem") << QStringLiteral("korva_mat.ordem_compra") << QStringLiteral("data_envio");
    QTest::newRow("baixa da ordem") << QStringLiteral("korva_mat.ordem_compra") << QStringLiteral("data_baixa");
    QTest::newRow("entrega") << QStringLiteral("korva_mat.ordem_compra_entregue") << QStringLiteral("data_entrega");
    QTest::newRow("cotação da moeda") << QStringLiteral("korva_fin.indice_valor") << QStringLiteral("data");
    QTest::newRow("movimento de estoque") << QStringLiteral("korva_mat.saldo_estoque") << QStringLiteral("data_saldo");
    QTest::newRow("e-mail enviado") << QStringLiteral("korva.notificacao") << QStringLiteral("data_envio");
    QTest::newRow("alteração de preço") << QStringLiteral("korva_mat.cotacao_compra_material_log")
                                        << QStringLiteral("data_alteracao");
}

// The limit is the moment the test runs and not the end of the day: a row stamped 23:00 today
// counts as future when the test runs at 10:00.
void TestDbDemo::nothingDatedInTheFuture()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    TestDatabase db(TestDatabase::Demo);
    Session s(db);
    // The column is filled somewhere, and never after the moment of loading.
    QVERIFY(s.count(QStringLiteral("select 1 from %1 where %2 is not null").arg(tabela, coluna)) > 0);
    // A null date compares as unknown and is filtered out, so steps that have not happened yet do
    // not count as future.
    QCOMPARE(s.count(QStringLiteral("select 1 from %1 where %2 > localtimestamp").arg(tabela, coluna)), 0);
}

// The processes still being quoted (no order yet) can be taken on by the buyer: under
// the BRC rules a process holds tracked or untracked materials, never both (an untracked
// row could never be quoted beside a tracked one), each participant is homologated for
// every tracked type, and one more supplier can still be added.
namespace {
// Limited to companies whose parameters switch the BRC rules on. It is used as a subquery named p,
// and its three columns are what the statements below join on.
const char *const openBrcProcesses = R"SQL(
select p.ano_processo, p.numero_processo, c.id_cotacao_compra
  from korva_mat.processo_compra p
  join korva_mat.cotacao_compra c on c.ano_processo = p.ano_processo and c.numero_processo = p.numero_processo
  join korva_mat.parametro_materiais pm on pm.codigo_empresa = p.codigo_empresa and pm.utiliza_normativa_brc = 1
 where not exists (select 1 from korva_mat.ordem_compra o
                    where o.ano_processo = p.ano_processo and o.numero_processo = p.numero_processo)
)SQL";
// Refers to an outer p that it does not define, so it works only inside a lateral join or a
// correlated subquery where p supplies the process key. A process with untracked materials only
// gives no rows.
const char *const trackedTypes = R"SQL(
select distinct m.id_tipo_material_brc
  from korva_mat.solicitacao_compra s join korva_mat.material m on m.codigo_material = s.codigo_material
 where s.ano_processo = p.ano_processo and s.numero_processo = p.numero_processo
   and m.id_tipo_material_brc is not null
)SQL";
} // namespace

void TestDbDemo::openProcessesCanGoOn_data()
{
    // In the first statement "is null" reduces each material to true or false, so more than one
    // distinct value means a mix: types 3, 3 and null give false, false and true, two values, and
    // the process is listed. It also covers processes that already have orders, since it does not
    // start from openBrcProcesses.
    QTest::addColumn<QString>("falhas");
    // Every row of these statements names a process that cannot go on.
    QTest::newRow("tracked and untracked materials in one process")
        << QStringLiteral("select p.numero_processo from korva_mat.processo_compra p"
                          "  join korva_mat.parametro_materiais pm on pm.codigo_empresa = p.codigo_empresa"
                          "   and pm.utiliza_normativa_brc = 1"
                          "  join korva_mat.solicitacao_compra s on s.ano_processo = p.ano_processo"
                          "   and s.numero_processo = p.numero_processo"
                          "  join korva_mat.material m on m.codigo_material = s.codigo_material"
                          " group by p.ano_processo, p.numero_processo"
                          " having count(distinct (m.id_tipo_material_brc is null)) > 1");
    // The lateral join pairs every participant with every tracked type of the process: two
    // participants and two types make four checks, and one that comes out false lists the process.
    // Without tracked types there are no pairs and nothing to fail.
    QTest::newRow("participant not homologated for a tracked type")
        << QStringLiteral("select p.numero_processo from (%1) p"
                          "  join korva_mat.cotacao_compra_fornecedor f on f.id_cotacao_compra = p.id_cotacao_compra"
                          "  cross join lateral (%2) t"
                          " where not korva_mat_pkg_cotacao_compra.homologado_brc(f.codigo_fornecedor,"
                          "                                                     t.id_tipo_material_brc)")
               .arg(QLatin1String(openBrcProcesses), QLatin1String(trackedTypes));
    // A process is listed when no supplier passes all the tests: an active entity, not yet a
    // participant, and no tracked type without homologation. For a process without tracked types
    // the last test holds for everyone, so any active supplier outside the quotation will do.
    QTest::newRow("no supplier left that could be added")
        << QStringLiteral("select p.numero_processo from (%1) p"
                          " where not exists ("
                          "   select 1 from korva_mat.fornecedor f"
                          "     join korva_ven.entidade e on e.id_entidade = f.id_entidade and e.ativa = 1"
                          "    where not exists (select 1 from korva_mat.cotacao_compra_fornecedor x"
                          "                       where x.id_cotacao_compra = p.id_cotacao_compra"
                          "                         and x.codigo_fornecedor = f.codigo_fornecedor)"
                          "      and not exists (select 1 from (%2) t"
                          "                       where not korva_mat_pkg_cotacao_compra.homologado_brc("
                          "                                   f.codigo_fornecedor, t.id_tipo_material_brc)))")
               .arg(QLatin1String(openBrcProcesses), QLatin1String(trackedTypes));
}

void TestDbDemo::openProcessesCanGoOn()
{
    QFETCH(QString, falhas);
    TestDatabase db(TestDatabase::Demo);
    Session s(db);
    // the statements themselves run (an error would count as no row)
    QVERIFY2(!s.scalar(QStringLiteral("select count(*) from (%1) x").arg(falhas)).startsWith(QLatin1String("ERROR")),
        qPrintable(s.scalar(falhas)));
    // With no open process two of the three statements would have nothing to examine and would
    // pass for that reason alone.
    QVERIFY(s.count(QLatin1String(openBrcProcesses)) >= 3);
    // No failing process makes string_agg null and so an empty string. Otherwise the comparison
    // prints the process numbers that cannot go on.
    QCOMPARE(
        s.scalar(QStringLiteral("select string_agg(numero_processo::text, ', ') from (%1) x").arg(falhas)), QString());
}

// The expected orders depend on the collation the database sorts with. A plain byte order would
// move accented capitals behind Z and lower case behind upper case.
void TestDbDemo::namesSortAsReadersExpect_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("ordem");
    // accents and case do not move a name out of its letter
    QTest::newRow("materials") << QStringLiteral("select string_agg(nome, '|' order by nome) from korva_mat.material"
                                                 " where codigo_material in (4005, 4001, 4004)")
                               << QStringLiteral(
                                      "ÁLCOOL ETÍLICO 70%|DETERGENTE NEUTRO CONCENTRADO|PAPEL SULFITE A4 75G/M²");
    // BOLETO is added by hand to have a B between the A and D entries. À VISTA comes before
    // ANTECIPADO only if the blank counts in sorting; with blanks ignored, AVISTA would follow
    // ANTECIPADO because N precedes V.
    QTest::newRow("payment conditions among the digits and letters")
        << QStringLiteral("select string_agg(x, '|' order by x) from (select descricao x from korva_mat.forma_pagamento"
                          " union all values ('BOLETO')) c")
        << QStringLiteral("28 DIAS|30 DIAS|45 DIAS|60 DIAS|90 DIAS|À VISTA|ANTECIPADO|BOLETO|DATA FIXA");
    // PAPELÃO comes before PAPELARIA because Ã sorts as A and the next letters are O and R. In
    // byte order Ã would follow R and the two would change places.
    QTest::newRow("suppliers") << QStringLiteral(
        "select string_agg(razao_social, '|' order by razao_social) from korva_mat.fornecedor"
        " where codigo_fornecedor in (104, 106, 110, 101)")
                               << QStringLiteral(
                                      "MOINHO SÃO JORGE S.A.|ÓLEOS VEGETAIS PARANÁ LTDA|PAPELÃO ONDULADO SUL LTDA|"
                                      "PAPELARIA E INFORMÁTICA CENTRAL LTDA");
    // Byte order would give Zebra, abacaxi, Ébano, so this row fails under a collation that
    // ignores letters and compares bytes.
    QTest::newRow("lower case beside upper case")
        << QStringLiteral("select string_agg(x, '|' order by x) from (values ('Zebra'), ('abacaxi'), ('Ébano')) v(x)")
        << QStringLiteral("abacaxi|Ébano|Zebra");
}

void TestDbDemo::namesSortAsReadersExpect()
{
    QFETCH(QString, sql);
    QFETCH(QString, ordem);
    TestDatabase db(TestDatabase::Demo);
    Session buyer(db, QStringLiteral("comprador"));
    QVERIFY(buyer.ok());
    // The sorting happens in the server inside string_agg, so what is compared is the database's
    // order and not Qt's.
    QCOMPARE(buyer.scalar(sql), ordem);
}

// Takes counts, runs the generator, compares the growth, then checks the generated rows. The
// foreign key block returns no rows, so empty text means success and a broken key arrives as an
// ERROR text; rows with a null in a key column are skipped, as the default match rule does. In the
// installment check the -1 makes an order without installments differ from its item total, so it
// is caught too.
void TestDbDemo::scaleRunProducesAskedCounts()
{
    TestDatabase db(TestDatabase::Demo);
    Session s(db);
    // Captures the session by reference, so it must not outlive s. The table name goes in as plain
    // text and comes from the literals below.
    const auto countOf = [&s](const char *table) {
        return s.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    };
    // The demo database already has rows in these tables, so the totals before the run are
    // subtracted later.
    const int processos = countOf("korva_mat.processo_compra");
    const int cotacoes = countOf("korva_mat.cotacao_compra");
    const int participantes = countOf("korva_mat.cotacao_compra_fornecedor");
    const int solicitacoes = countOf("korva_mat.solicitacao_compra");
    const int cotados = countOf("korva_mat.cotacao_compra_material");

    QVERIFY(QFileInfo::exists(scaleScript()));
    QString out;
    // The parameters are small but all different, so a generator that mixed up two of them would
    // miss the expected products. 45 is a multiple of nine, which the even spread over the
    // statuses relies on.
    QCOMPARE(runScale(db,
                 {QStringLiteral("processos=45"), QStringLiteral("fornecedores=3"), QStringLiteral("materiais=4"),
                     QStringLiteral("solicitacoes=2")},
                 &out),
        0);
    // psql can end with code 0 after a failed statement when ON_ERROR_STOP is not set, so the
    // output is searched as well.
    QVERIFY2(!out.contains(QLatin1String("ERROR")), qPrintable(out));

    // One quotation per process, so both tables grow by 45.
    QCOMPARE(countOf("korva_mat.processo_compra") - processos, 45);
    QCOMPARE(countOf("korva_mat.cotacao_compra") - cotacoes, 45);
    // Three participants in each of the 45 quotations make 135 rows.
    QCOMPARE(countOf("korva_mat.cotacao_compra_fornecedor") - participantes, 45 * 3);
    // The solicitacoes parameter counts per material: 45 processes with 4 materials and 2 requests
    // each make 360.
    QCOMPARE(countOf("korva_mat.solicitacao_compra") - solicitacoes, 45 * 4 * 2);
    // Every participant quotes every material: 45 times 3 times 4 makes 540.
    QCOMPARE(countOf("korva_mat.cotacao_compra_material") - cotados, 45 * 3 * 4);

    // The generator loads without checking foreign keys row by row: every one of them holds.
    QCOMPARE(s.scalar(QLatin1String(everyForeignKeyHolds)), QString());

    // Spread evenly over the nine statuses, each process listable.
    const QString escala = QStringLiteral("select codigo from (%1) x where x.descricao like 'Processo de escala %'")
                               .arg(QLatin1String(listedProcesses));
    // 45 processes over nine statuses give five each. The condition can be appended because escala
    // ends inside its where clause, with the alias x still in scope. The two-argument arg() fills
    // both markers in one pass, so the percent sign of the like pattern is left alone.
    for (int codigo = 1; codigo <= 9; ++codigo)
        QCOMPARE(s.count(QStringLiteral("%1 and x.codigo = %2").arg(escala, QString::number(codigo))), 5);
    // One winner per material past status 1, each supplier 1..N within its quotation.
    QCOMPARE(s.count(QStringLiteral("select 1 from korva_mat.cotacao_compra_material m"
                                    " join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)"
                                    " join korva_mat.processo_compra p on p.descricao like 'Processo de escala %'"
                                    " join korva_mat.cotacao_compra c on c.id_cotacao_compra = f.id_cotacao_compra"
                                    "  and c.ano_processo = p.ano_processo and c.numero_processo = p.numero_processo"
                                    " where p.situacao = 'E' group by c.id_cotacao_compra, m.codigo_material"
                                    " having sum(m.vencedor) <> 1")),
        0);
    // Installments match the order totals to the cent.
    QCOMPARE(s.count(QStringLiteral("select 1 from korva_mat.ordem_compra o"
                                    " where coalesce((select sum(p.valor_parcela)"
                                    "   from korva_mat.pagamento_compra p where p.ano_ordem_compra = o.ano_ordem_compra"
                                    "    and p.numero_ordem_compra = o.numero_ordem_compra), -1)"
                                    "  <> (select sum(round(i.valor_total, 2)) from korva_mat.item_compra i"
                                    "       where i.ano_ordem_compra = o.ano_ordem_compra"
                                    "         and i.numero_ordem_compra = o.numero_ordem_compra)"
                                    "   and o.id_cotacao_compra_fornecedor in (select id_cotacao_compra_fornecedor"
                                    "        from korva_mat.cotacao_compra_fornecedor f join korva_mat.cotacao_compra c"
                                    "          using (id_cotacao_compra) join korva_mat.processo_compra p"
                                    "          using (ano_processo, numero_processo)"
                                    "       where p.descricao like 'Processo de escala %')")),
        0);
}

// Two refusals are checked, a number out of range and a text that is no number, followed by proof
// that neither run changed the database.
void TestDbDemo::scaleRunRefusesBadParameters()
{
    TestDatabase db(TestDatabase::Demo);
    Session s(db);
    const QString before = s.scalar(QStringLiteral("select count(*) from korva_mat.processo_compra"));
    QString out;
    // A psql that could not be started also returns a non-zero value, so the message check that
    // follows is what shows that the script itself refused.
    QVERIFY(runScale(db, {QStringLiteral("processos=0")}, &out) != 0);
    QVERIFY2(out.contains(QLatin1String("maiores que zero")), qPrintable(out));
    // A text where a number belongs is refused as a value, never run as a statement.
    QVERIFY(runScale(db, {QStringLiteral("processos=1); drop table korva_mat.material; --")}, &out) != 0);
    // Taken after both runs, so it covers rows left behind by either of them.
    QCOMPARE(s.scalar(QStringLiteral("select count(*) from korva_mat.processo_compra")), before);
    // to_regclass gives null for a missing table where a direct cast would raise an error, so a
    // dropped table would read "f" here.
    QCOMPARE(s.scalar(QStringLiteral("select to_regclass('korva_mat.material') is not null")), QStringLiteral("t"));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDbDemo)
#include "tst_db_demo.moc"
