// The quotation's item and supplier triggers with statements of many rows: one update
// statement logs every changed value of every row it changed (and nothing else), the
// winner guard refuses a statement that changes a frozen value of any quotation with
// winners or one being computed (and only such a statement), and the process status
// follows a supplier's closing only when the closing flag changed.

#include "tst_db_purchasing_fixture.h"

#include <QtTest>

using namespace purchasing;

namespace {

const QString Encerrada = QStringLiteral("Não é possível alterar os dados, a cotação está encerrada!");
const QString Apurando = QStringLiteral(
    "Não é possível alterar os dados: o vencedor desta cotação está sendo apurado por outro usuário. Tente novamente.");

// Quotation 50 with suppliers 100 (row 501) and 101 (row 502) quoting materials 10 and 12.
QString cotacao50()
{
    return addSupplier(100, 1) + addSupplier(101, 2);
}

// A second process 2026/2 with quotation 51: supplier 100 (row 601) quoting material 10.
QString cotacao51()
{
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa)"
        "  values (2026, 2, '2026-12-01', 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (51, 2026, 2);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        "  codigo_fornecedor, ordem, codigo_moeda, id_condicao_pagamento_compra) values (601, 51, 100, 1, 1, 1);"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        "  codigo_unidade_medida, quantidade, quantidade_compra) values (601, 10, 'UN', 5, 5);");
}

const char *logRows = "select l.id_cotacao_compra_fornecedor || '|' || l.codigo_material || '|' || l.nome_campo"
                      "       || '|' || l.valor_anterior || '|' || l.valor_atual || '|' || l.usuario"
                      "       || '|' || (l.id_cotacao_compra_material = m.id_cotacao_compra_material)"
                      "  from korva_mat.cotacao_compra_material_log l"
                      "  join korva_mat.cotacao_compra_material m"
                      "    on m.id_cotacao_compra_fornecedor = l.id_cotacao_compra_fornecedor"
                      "   and m.codigo_material = l.codigo_material"
                      " order by l.id_cotacao_compra_fornecedor, l.codigo_material, l.id_cotacao_compra_material_log";

// Every value of the quoted rows, to compare before and after a refused statement.
const char *itemRows = "select m.* from korva_mat.cotacao_compra_material m order by m.id_cotacao_compra_material";

} // namespace

class TstDbPurchasingItemTriggers : public QObject
{
    Q_OBJECT

private slots:
    void oneStatementLogsEveryChangedValueOfEveryRow();
    void statementWithoutLoggedChangesLogsNothing_data();
    void statementWithoutLoggedChangesLogsNothing();
    void winnerGuardOverSeveralQuotations_data();
    void winnerGuardOverSeveralQuotations();
    void statementDuringAComputationIsRefusedAtOnce();
    void supplierClosingRecomputesItsProcessesOnly();
};

void TstDbPurchasingItemTriggers::oneStatementLogsEveryChangedValueOfEveryRow()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao50()));
    QCOMPARE(db.scalar("select count(*) from korva_mat.cotacao_compra_material_log"), QString("0"));
    // four rows in one statement: a price on material 10, a tax on supplier 502, a term on
    // every row; the purchase quantity rewritten with another scale but the same number
    // and an emptied ST (stored as 0 again) are no change; the brand is not logged here
    QVERIFY(db.exec("update korva_mat.cotacao_compra_material"
                    "   set valor_unitario = case codigo_material when 10 then 2.50 else valor_unitario end,"
                    "       valor_imposto = case id_cotacao_compra_fornecedor when 502 then 5 else valor_imposto end,"
                    "       prazo_entrega = 7,"
                    "       quantidade_compra = quantidade_compra * 1.00,"
                    "       valor_icms_st = null,"
                    "       marca = 'M'"
                    " where id_cotacao_compra_fornecedor in (501, 502)"));
    QCOMPARE(db.rows(logRows),
        QStringList({
            "501|10|VALOR_UNITARIO|0|2.50|POSTGRES|true",
            "501|10|PRAZO_ENTREGA|0|7|POSTGRES|true",
            "501|12|PRAZO_ENTREGA|0|7|POSTGRES|true",
            "502|10|VALOR_UNITARIO|0|2.50|POSTGRES|true",
            "502|10|VALOR_IMPOSTO|0|5|POSTGRES|true",
            "502|10|PRAZO_ENTREGA|0|7|POSTGRES|true",
            "502|12|VALOR_IMPOSTO|0|5|POSTGRES|true",
            "502|12|PRAZO_ENTREGA|0|7|POSTGRES|true",
        }));
    // each row's values are logged together, one after the other
    QCOMPARE(db.scalar("select count(*) from (select max(id_cotacao_compra_material_log)"
                       "   - min(id_cotacao_compra_material_log) + 1 - count(*) as buraco"
                       "   from korva_mat.cotacao_compra_material_log group by id_cotacao_compra_material) x"
                       " where buraco <> 0"),
        QString("0"));

    // a second statement adds its own rows after the first one's, with the values as
    // stored before and after it (the purchase quantity kept the scale the first
    // statement gave it)
    QVERIFY(db.exec("update korva_mat.cotacao_compra_material set quantidade_compra = 50, percentual_icms = 12,"
                    " valor_icms_st = 1.5 where id_cotacao_compra_fornecedor = 502 and codigo_material = 12"));
    QCOMPARE(
        db.rows("select nome_campo || '|' || valor_anterior || '|' || valor_atual"
                "  from korva_mat.cotacao_compra_material_log order by id_cotacao_compra_material_log desc limit 3"),
        QStringList({"VALOR_ICMS_ST|0|1.5", "PERCENTUAL_ICMS|0|12", "QUANTIDADE_COMPRA|7.00|50"}));
}

void TstDbPurchasingItemTriggers::statementWithoutLoggedChangesLogsNothing_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("brand and supplier's note")
        << QStringLiteral("update korva_mat.cotacao_compra_material set marca = 'X', observacao_fornecedor = 'Y'");
    QTest::newRow("requested quantity") << QStringLiteral(
        "update korva_mat.cotacao_compra_material set quantidade = 3");
    QTest::newRow("winner flags and justifications")
        << QStringLiteral("update korva_mat.cotacao_compra_material set vencedor = 1, justificativa_vencedor = 'J'"
                          " where codigo_material = 10 and id_cotacao_compra_fornecedor = 501");
    QTest::newRow("the same values written again")
        << QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = valor_unitario,"
                          " quantidade_compra = quantidade_compra, prazo_entrega = prazo_entrega");
    QTest::newRow("the same numbers with another scale")
        << QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 4.000,"
                          " valor_total = 400 where valor_unitario = 4");
    QTest::newRow("no row") << QStringLiteral(
        "update korva_mat.cotacao_compra_material set valor_unitario = 9 where codigo_material = -1");
}

void TstDbPurchasingItemTriggers::statementWithoutLoggedChangesLogsNothing()
{
    QFETCH(QString, sql);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao50() + quote(1, 10, "4")));
    const QString antes = db.scalar("select count(*) from korva_mat.cotacao_compra_material_log");
    QCOMPARE(antes, QString("1"));
    QVERIFY(db.exec(sql));
    QCOMPARE(db.scalar("select count(*) from korva_mat.cotacao_compra_material_log"), antes);
}

void TstDbPurchasingItemTriggers::winnerGuardOverSeveralQuotations_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<int>("registros"); // change-log rows written
    QTest::newRow("a price in both quotations")
        << QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 3"
                          " where codigo_material = 10 and id_cotacao_compra_fornecedor in (502, 601)")
        << Encerrada << 0;
    QTest::newRow("the unit in both quotations")
        << QStringLiteral("update korva_mat.cotacao_compra_material set codigo_unidade_medida = 'CX'"
                          " where codigo_material = 10")
        << Encerrada << 0;
    QTest::newRow("a price in the quotation without winners")
        << QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 3"
                          " where id_cotacao_compra_fornecedor = 601")
        << QString() << 1;
    QTest::newRow("frozen values written unchanged, brand changed") << QStringLiteral(
        "update korva_mat.cotacao_compra_material set valor_unitario = valor_unitario,"
        " valor_total = valor_total, marca = 'NOVA'") << QString() << 0;
    QTest::newRow("requested quantity and justification with winners")
        << QStringLiteral("update korva_mat.cotacao_compra_material set quantidade = 60,"
                          " justificativa_quantidade = 'PARTE' where id_cotacao_compra_fornecedor in (501, 601)")
        << QString() << 0;
}

void TstDbPurchasingItemTriggers::winnerGuardOverSeveralQuotations()
{
    QFETCH(QString, sql);
    QFETCH(QString, erro);
    QFETCH(int, registros);
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao50() + cotacao51() + quote(1, 10, "2") + quote(2, 10, "4")));
    // quotation 50 has a winner recorded; 51 has none
    QVERIFY(db.exec("update korva_mat.cotacao_compra_material set vencedor = 1"
                    " where id_cotacao_compra_fornecedor = 501 and codigo_material = 10"));
    const QStringList antes = db.rows(itemRows);
    const QString logAntes = db.scalar("select count(*) from korva_mat.cotacao_compra_material_log");
    QCOMPARE(errorOf(db, sql), erro);
    if (!erro.isEmpty())
        QCOMPARE(db.rows(itemRows), antes);
    else
        QVERIFY(db.rows(itemRows) != antes);
    QCOMPARE(
        db.scalar("select count(*) from korva_mat.cotacao_compra_material_log").toInt(), logAntes.toInt() + registros);
}

// Another session computes the winners of quotation 51 (it holds the quotation
// exclusively): a statement over items of 50 and 51 does not wait for it, it is refused
// at once and changes nothing; once the computation ends it goes through.
void TstDbPurchasingItemTriggers::statementDuringAComputationIsRefusedAtOnce()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao50() + cotacao51()));
    PGconn *a = db.connect();
    PGconn *b = db.connect();
    QCOMPARE(
        errorOf(b, "begin; select 1 from korva_mat.cotacao_compra where id_cotacao_compra = 51 for update"), QString());
    const QString sql = QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 8"
                                       " where codigo_material = 10");
    QCOMPARE(errorOf(a, sql), Apurando);
    QCOMPARE(
        db.scalar("select count(*) from korva_mat.cotacao_compra_material where valor_unitario = 8"), QString("0"));
    QCOMPARE(db.scalar("select count(*) from korva_mat.cotacao_compra_material_log"), QString("0"));
    QCOMPARE(errorOf(b, "commit"), QString());
    QCOMPARE(errorOf(a, sql), QString());
    QCOMPARE(
        db.scalar("select count(*) from korva_mat.cotacao_compra_material where valor_unitario = 8"), QString("3"));
    QCOMPARE(db.scalar("select count(*) from korva_mat.cotacao_compra_material_log"), QString("3"));
    PQfinish(a);
    PQfinish(b);
}

// Suppliers of two processes closed by one statement: both processes' status facts are
// recomputed. A change of other supplier columns recomputes nothing (the facts' row is
// not written again).
void TstDbPurchasingItemTriggers::supplierClosingRecomputesItsProcessesOnly()
{
    TestDatabase db;
    QVERIFY(db.exec(baseData()));
    QVERIFY(db.exec(cotacao50() + cotacao51()));
    const char *fatos = "select numero_processo || '|' || qtde_encerrada || '|' || qtde_total"
                        "  from korva_mat.processo_compra_situacao order by numero_processo";
    const char *versoes = "select xmin::text from korva_mat.processo_compra_situacao order by numero_processo";
    QCOMPARE(db.rows(fatos), QStringList({"1|0|2", "2|0|1"}));
    const QStringList antes = db.rows(versoes);
    QVERIFY(db.exec("update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 15, valor_total = 1"));
    QCOMPARE(db.rows(versoes), antes);
    QVERIFY(db.exec("update korva_mat.cotacao_compra_fornecedor set encerrada = 1"
                    " where id_cotacao_compra_fornecedor in (502, 601)"));
    QCOMPARE(db.rows(fatos), QStringList({"1|1|2", "2|1|1"}));
    // closing one and opening another supplier of the same quotation leaves its count
    QVERIFY(db.exec("update korva_mat.cotacao_compra_fornecedor set encerrada = 1 - encerrada"
                    " where id_cotacao_compra = 50"));
    QCOMPARE(db.rows(fatos), QStringList({"1|1|2", "2|1|1"}));
    QVERIFY(db.exec("update korva_mat.cotacao_compra_fornecedor set encerrada = 0 where id_cotacao_compra = 51"));
    QCOMPARE(db.rows(fatos), QStringList({"1|1|2", "2|0|1"}));
}

QTEST_GUILESS_MAIN(TstDbPurchasingItemTriggers)
#include "tst_db_purchasing_item_triggers.moc"
