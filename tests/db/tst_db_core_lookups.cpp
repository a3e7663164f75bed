// Formatting and look-up functions, currency values, due dates, unit factors, stock
// and purchasing figures.

#include "tst_db_core_support.h"

#include <QTest>

using core::Conn;

// Checks database look-up and figure functions by running them for real and comparing their
// answers as text. Except for one test, the work is done by Qt Test pairs: a _data slot lists
// expressions or arguments with the expected text, and the slot of the same base name puts each
// row into a select and compares. These pairs share the database and connection built by
// initTestCase() and run nothing but selects, so no row depends on an earlier one.
// pendingOrdersAndPaymentText() inserts its own orders and requests, which would shift the shared
// figures, and therefore works in a separate database.
class TestDbCoreLookups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void formatting_data();
    void formatting();
    void currencyValue_data();
    void currencyValue();
    void dueDate_data();
    void dueDate();
    void unitFactor_data();
    void unitFactor();
    void namesAndStates_data();
    void namesAndStates();
    void stockFigures_data();
    void stockFigures();
    void requestFigures_data();
    void requestFigures();
    void pendingOrdersAndPaymentText();

private:
    // Both pointers are owned by the class and stay null until initTestCase() fills them, so
    // cleanupTestCase() may delete them even when the set-up stopped at a failed check.
    TestDatabase *m_db = nullptr;
    Conn *m_c = nullptr;
};

// Qt Test calls this once before the first test. A failing QVERIFY returns from here immediately,
// and no test function runs after that.
void TestDbCoreLookups::initTestCase()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(core::masterData()));
    // Many expected texts below are worked out from these rows, so changing one date or quantity
    // can shift several results. Material 10 appears in two units on purpose: receipt 2 records
    // quantity 2 with a converted quantity of 24, and request 2 asks for 2 CX. The homologation
    // periods are offsets from korva.sysdate(), since their state depends on today: one ended
    // yesterday, one ends today, one starts tomorrow, and one covers today but is cancelled.
    QVERIFY(m_db->exec(R"SQL(
insert into korva_fis.feriado (codigo_empresa, data) values (1, '2026-04-03'), (1, '2026-04-06'), (2, '2026-12-25');
insert into korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, codigo_conta_contabil_pai)
  values (1, 1, '1', 'ATIVO', null), (2, 1, '1.1', 'ESTOQUE', 1), (3, 1, '1.1.1', 'MATERIAIS', 2);
-- stock: warehouse 1 (company 1): +100 on 01/01, -30 on 15/01, -20 on 10/02; warehouse 2: +5 on 01/02;
-- warehouse 3 (company 2): +40 on 01/01, -10 on 20/01
insert into korva_mat.saldo_estoque (codigo_almoxarifado, codigo_material, data_saldo, quantidade_entrada, quantidade_saida)
  values (1, 10, '2026-01-01', 100, 0), (1, 10, '2026-01-15', 0, 30), (1, 10, '2026-02-10', 0, 20),
         (2, 10, '2026-02-01', 5, 0), (3, 10, '2026-01-01', 40, 0), (3, 10, '2026-01-20', 0, 10),
         (1, 10, '2026-03-05', 0, 6);
-- receipts of material 10
insert into korva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, data_emissao, data_entrada)
  values (1, 1, 100, 'NF1', '2026-01-02', '2026-01-03'), (2, 1, 100, 'NF2', '2026-02-02', '2026-02-03'),
         (3, 2, 100, 'NF3', '2026-02-10', '2026-02-10');
insert into korva_mat.item_entrada (sequencial_nota_entrada, codigo_material, quantidade, quantidade_conversao, valor_total)
  values (1, 10, 10, 10, 30.00), (2, 10, 2, 24, 60.00), (3, 10, 1, 1, 9.99);
-- BRC homologations of supplier 100 around today
insert into korva_mat.brc_homolog_fornecedor (id_homolog_fornecedor, codigo_fornecedor, data_inicial, data_final, cancelada)
  values (1, 100, date_trunc('day', korva.sysdate()) - interval '400 days', date_trunc('day', korva.sysdate()) - interval '1 day', 0),
         (2, 100, date_trunc('day', korva.sysdate()) - interval '10 days', date_trunc('day', korva.sysdate()), 0),
         (3, 100, date_trunc('day', korva.sysdate()) + interval '1 day', date_trunc('day', korva.sysdate()) + interval '90 days', 0),
         (4, 100, date_trunc('day', korva.sysdate()) - interval '10 days', date_trunc('day', korva.sysdate()) + interval '90 days', 1);
update korva_mat.almoxarifado set ativo = 0 where codigo_almoxarifado = 2;
-- requests of material 10
insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material,
  codigo_unidade_medida, quantidade, aprovado, codigo_almoxarifado, observacao, data_baixa, tipo)
  values (2026, 1, 1, '2026-03-01 10:00', 10, 'UN', 6, 'S', 1, 'urgente', null, 1),
         (2026, 2, 1, '2026-03-02', 10, 'CX', 2, 'P', 2, 'cor azul', null, 1),
         (2026, 3, 1, '2026-03-03', 10, 'UN', 50, 'N', 1, null, null, 1),
         (2026, 4, 1, '2026-03-04', 10, 'UN', 7, 'S', 1, 'urgente', '2026-03-05', 1),
         (2026, 5, 2, '2026-03-01', 10, 'UN', 9, 'S', 3, null, null, 1),
         (2026, 6, 1, '2026-03-20', 10, 'UN', 11, 'S', 1, null, null, 1);
)SQL"));
    m_c = new Conn(*m_db);
    QVERIFY(m_c->ok());
}

void TestDbCoreLookups::cleanupTestCase()
{
    // The connection was opened from *m_db, so it is released before the database it belongs to.
    delete m_c;
    delete m_db;
}

// Each expression is complete except for the select around it, which lets one table cover
// functions from different schemas.
void TestDbCoreLookups::formatting_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cnpj digits") << "korva.formata_cnpj('12345678000195')"
                                 << "12.345.678/0001-95";
    QTest::newRow("cnpj already formatted") << "korva.formata_cnpj('12.345.678/0001-95')"
                                            << "12.345.678/0001-95";
    // A number with the wrong count of digits comes back as it was given, neither rejected nor
    // padded.
    QTest::newRow("cnpj wrong length kept") << "korva.formata_cnpj('1234')"
                                            << "1234";
    // The text <null> stands for SQL null in the expected column, which keeps null apart from an
    // empty string.
    QTest::newRow("cnpj null") << "korva.formata_cnpj(null)"
                               << "<null>";
    QTest::newRow("cpf digits") << "korva.formata_cpf('12345678909')"
                                << "123.456.789-09";
    // Other characters are dropped before the length is judged: the blanks go, 11 digits remain,
    // and the mask is applied to those.
    QTest::newRow("cpf with noise") << "korva.formata_cpf(' 123 456 789 09 ')"
                                    << "123.456.789-09";
    QTest::newRow("cpf wrong length kept") << "korva.formata_cpf('123456789')"
                                           << "123456789";
    QTest::newRow("digits only") << "korva.so_numero('12.345.678/0001-95')"
                                 << "12345678000195";
    // Text without a single digit gives an empty string and not null; a null result would read
    // <null> here and fail.
    QTest::newRow("digits of none") << "korva.so_numero('abc')"
                                    << "";
    // Account 3 (1.1.1) is nobody's parent, while account 2 (1.1) is the parent of account 3,
    // hence 0 here and 1 in the next row.
    QTest::newRow("leaf account") << "korva_fis_pkg_conta_contabil.possui_filhos(3)"
                                  << "0";
    QTest::newRow("account with children") << "korva_fis_pkg_conta_contabil.possui_filhos(2)"
                                           << "1";
}

void TestDbCoreLookups::formatting()
{
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    // The expression is pasted into the statement instead of being bound as a value, because it is
    // SQL to be evaluated. The final from dual also makes each row exercise the dual relation.
    QCOMPARE(m_c->scalar("select " + expr + " from dual"), expected);
}

// Currency 2 takes its values from the master data. A look-up uses the latest value dated on or
// before the requested moment, so the rows probe the exact day, a gap, both ends of the series and
// each kind of missing input.
void TestDbCoreLookups::currencyValue_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("expected"); // value, or "ERROR: " + message
    // Currency 1 answers 1 even for a date in 2020, before the first value of currency 2. The text
    // has no decimals, unlike the stored values with eight, and the comparison is textual, so that
    // difference counts.
    QTest::newRow("base currency") << "1, '2020-01-01'"
                                   << "1";
    QTest::newRow("exact date") << "2, '2026-01-07'"
                                << "5.25000000";
    // The value found for 07/01 still applies on 31/01 at 18:30, because the later 5.40 has not
    // started yet.
    QTest::newRow("between values: the earlier one") << "2, '2026-01-31 18:30'"
                                                     << "5.25000000";
    // Midnight of the first day already finds a value, so the lower bound is inclusive. One day
    // earlier, two rows below, there is nothing to fall back on and the function raises an error
    // instead of returning null or zero.
    QTest::newRow("first value") << "2, '2026-01-05 00:00'"
                                 << "5.10000000";
    QTest::newRow("after the last value") << "2, '2027-06-01'"
                                          << "5.40000000";
    QTest::newRow("before the first value") << "2, '2026-01-04'"
                                            << "ERROR: Não há cotação da moeda 2 em 04/01/2026 ou antes.";
    // An unregistered currency has its own message, distinct from a registered one that lacks a
    // value for the date.
    QTest::newRow("unknown currency") << "9, '2026-01-07'"
                                      << "ERROR: Moeda 9 não cadastrada.";
    QTest::newRow("no currency") << "null, '2026-01-07'"
                                 << "ERROR: Moeda não informada.";
    QTest::newRow("no date") << "2, null"
                             << "ERROR: Data da cotação da moeda 2 não informada.";
}

void TestDbCoreLookups::currencyValue()
{
    QFETCH(QString, args);
    QFETCH(QString, expected);
    QCOMPARE(m_c->scalar("select korva_fin.valor_indice(" + args + ") from dual"), expected);
}

// The first argument is the company, whose holidays are skipped along with weekends; the second is
// the date to move. The result is a day at midnight, so a time in the input is dropped.
void TestDbCoreLookups::dueDate_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("weekday stays") << "1, '2026-04-08 15:00'"
                                   << "2026-04-08 00:00:00";
    QTest::newRow("saturday to monday") << "1, '2026-04-11'"
                                        << "2026-04-13 00:00:00";
    QTest::newRow("sunday to monday") << "1, '2026-04-12'"
                                      << "2026-04-13 00:00:00";
    // The skipping has to repeat until a working day is reached: Friday 03/04 is a holiday, 04/04
    // and 05/04 are the weekend, Monday 06/04 is a holiday again, so the result is Tuesday 07/04.
    // One pass over weekends and one over holidays would stop too early.
    QTest::newRow("holiday friday, weekend and holiday monday") << "1, '2026-04-03'"
                                                                << "2026-04-07 00:00:00";
    // 25/12/2026 is a Friday and a holiday of company 2 only. Company 1 keeps the date, while
    // company 2 moves over the weekend to Monday 28/12.
    QTest::newRow("another company's holiday does not count") << "1, '2026-12-25'"
                                                              << "2026-12-25 00:00:00";
    QTest::newRow("own holiday") << "2, '2026-12-25'"
                                 << "2026-12-28 00:00:00";
    // A null date passes through as null, but a company that does not exist raises an error, as
    // the last row shows.
    QTest::newRow("no date") << "1, null"
                             << "<null>";
    QTest::newRow("unknown company") << "9, '2026-04-08'"
                                     << "ERROR: Empresa 9 não cadastrada.";
}

void TestDbCoreLookups::dueDate()
{
    QFETCH(QString, args);
    QFETCH(QString, expected);
    QCOMPARE(m_c->scalar("select korva_fin_pkg_financeiro.vencimento_prorrogado(" + args + ") from dual"), expected);
}

// The factor converts a purchase unit into the material's own unit. Material 10 is kept in UN and
// one CX holds 12 of them, so the quantity figures further down turn 2 CX into 24.
void TestDbCoreLookups::unitFactor_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own unit") << "10, 'UN'"
                              << "1";
    // A missing unit is taken as the material's own, giving factor 1.
    QTest::newRow("no unit") << "10, null"
                             << "1";
    QTest::newRow("box of twelve") << "10, 'CX'"
                                   << "12.00000000";
    // The unit is matched without regard to case.
    QTest::newRow("lower case unit") << "10, 'cx'"
                                     << "12.00000000";
    // An unregistered unit must fail loudly: falling back to 1 would turn a quantity in one unit
    // into the same number in another.
    QTest::newRow("unit not registered") << "10, 'KG'"
                                         << "ERROR: A unidade de medida KG não está cadastrada para o material 10.";
    QTest::newRow("unknown material") << "99, 'UN'"
                                      << "ERROR: Material 99 não cadastrado.";
}

void TestDbCoreLookups::unitFactor()
{
    QFETCH(QString, args);
    QFETCH(QString, expected);
    QCOMPARE(m_c->scalar("select korva_mat.f_fator_conversao_compra(" + args + ") from dual"), expected);
}

// These rows hold whole statements and string lists because several of them read views that return
// more than one row. The list comparison is sensitive to order, which is why those statements
// carry an order by.
void TestDbCoreLookups::namesAndStates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("supplier's own name of the material")
        << "select korva_mat.nome_material(10, 100)" << QStringList {"PARAFUSO SEXTAVADO M10"};
    // Supplier 101 has no name of its own for the material, so the material's general name is
    // returned.
    QTest::newRow("material name for another supplier")
        << "select korva_mat.nome_material(10, 101)" << QStringList {"PARAFUSO 10MM"};
    QTest::newRow("material name without supplier")
        << "select korva_mat.nome_material(11)" << QStringList {"PORCA 10MM"};
    QTest::newRow("active supplier") << "select korva_mat.situacao_fornecedor(100)" << QStringList {"A"};
    QTest::newRow("blocked supplier") << "select korva_mat.situacao_fornecedor(101)" << QStringList {"B"};
    // An unknown supplier yields null, in contrast to the currency, unit and due date functions,
    // which raise errors for unknown keys.
    QTest::newRow("unknown supplier") << "select korva_mat.situacao_fornecedor(999)" << QStringList {"<null>"};
    QTest::newRow("units of a material, own unit included")
        << "select unidade_medida_conversao || '=' || fator_conversao::numeric(10,2) from "
           "korva_mat.v_conversao_unidade "
           "where codigo_material = 10 order by 1"
        << QStringList {"CX=12.00", "UN=1.00"};
    // Homologation 2 ends today and is still VIGENTE, so the last day counts; 1 ended yesterday
    // and is VENCIDA. Number 4 covers today, yet its cancellation outranks the dates. Rows 3 and 4
    // end on the same day, and the second sort key, the text itself, puts 3 first.
    QTest::newRow("homologation states")
        << "select id_homolog_fornecedor || ':' || descricao_situacao from korva_mat.v_brc_homolog_forncedor "
           "where codigo_fornecedor = 100 order by data_final desc, 1"
        << QStringList {"3:FUTURA", "4:CANCELADA", "2:VIGENTE", "1:VENCIDA"};
    // Warehouse 2 is missing because the seed sets its ativo to 0. Its stock still counts in the
    // company balance tested below.
    QTest::newRow("warehouses in use") << "select codigo_almoxarifado from korva_mat.v_almoxarifado order by 1"
                                       << QStringList {"1", "3"};
    // The key is the year followed directly by the request number: 2026 and 5 become 20265.
    QTest::newRow("history rows with their request key")
        << "select sequencial_solicitacao || ':' || familia || ':' || grupo from korva_mat.v_historico_consumo_compra "
           "where numero_solicitacao in (1, 5) order by 1"
        << QStringList {"20261:FERRAGENS:PARAFUSOS", "20265:FERRAGENS:PARAFUSOS"};
    // A request without an order shows 0 as its order number and not null, and the unit appears as
    // its description instead of its code.
    QTest::newRow("requests with their order number")
        << "select numero_solicitacao || ':' || ordem_compra || ':' || familia || ':' || unidade_medida "
           "from korva_mat.v_solicitacao_compra_aberto where numero_solicitacao in (1, 2) order by 1"
        << QStringList {"1:0:FERRAGENS:Unidade", "2:0:FERRAGENS:Caixa"};
}

void TestDbCoreLookups::namesAndStates()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    QCOMPARE(m_c->column(sql), expected);
}

// Balances are entries minus exits up to the given day. Where a function takes a company, 0 means
// every company.
void TestDbCoreLookups::stockFigures_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected");
    // The exit of 30 booked on 15/01 is included although the time asked for is 08:00: 100 - 30 =
    // 70. The whole day counts.
    QTest::newRow("warehouse balance at a day's end")
        << "korva_mat.estoque_atual_almoxarifado(10, 1, '2026-01-15 08:00')"
        << "70";
    QTest::newRow("warehouse balance before any movement")
        << "korva_mat.estoque_atual_almoxarifado(10, 1, '2025-12-31')"
        << "0";
    // Warehouse 1 has 100 - 30 - 20 = 50 and warehouse 2 adds 5, which makes 55; the exit of 6 on
    // 05/03 is too late. With company 0 in the next row, warehouse 3 brings another 40 - 10 = 30,
    // giving 85.
    QTest::newRow("company balance over its warehouses") << "korva_mat.estoque_atual(10, '2026-02-28', 1)"
                                                         << "55";
    QTest::newRow("balance of every company") << "korva_mat.estoque_atual(10, '2026-02-28', 0)"
                                              << "85";
    QTest::newRow("exits of a month") << "korva_mat.saidas(10, '2026-01-01', '2026-01-31', 1)"
                                      << "30";
    QTest::newRow("exits of a month, every company") << "korva_mat.saidas(10, '2026-01-01', '2026-01-31', 0)"
                                                     << "40";
    // The base date in April selects January to March, whose exits in company 1 are 30, 20 and 6:
    // 56 / 3 = 18.6667. The 10 that left warehouse 3 belong to company 2 and stay out.
    QTest::newRow("quarter average before April")
        << "korva_mat_pkg_solicitacao_compra.consumo_medio_trimestre(10, '2026-04-15', 1)"
        << "18.6667";
    // No exits must average to zero and not to null, with the same four decimals.
    QTest::newRow("quarter average without exits")
        << "korva_mat_pkg_solicitacao_compra.consumo_medio_trimestre(11, '2026-04-15', 1)"
        << "0.0000";
}

void TestDbCoreLookups::stockFigures()
{
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    QCOMPARE(m_c->scalar("select " + expr + " from dual"), expected);
}

// Arguments of quantidade_solicitacao are material, warehouse, company, base date, then year and
// number of a request to leave out. Zero switches the matching filter off.
void TestDbCoreLookups::requestFigures_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected");
    // Requests 1 (6 UN) and 2 (2 CX = 24 UN) are pending in company 1; 3 was refused,
    // 4 written off, 5 is of company 2 and 6 is later than the base date.
    QTest::newRow("pending in the company")
        << "korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(10, 0, 1, '2026-03-10', 0, 0)"
        << "30";
    QTest::newRow("pending in one warehouse")
        << "korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(10, 2, 1, '2026-03-10', 0, 0)"
        << "24";
    // Without request 2 and its 24 units only the 6 of request 1 remain.
    QTest::newRow("leaving out the request itself")
        << "korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(10, 0, 1, '2026-03-10', 2026, 2)"
        << "6";
    // Request 5 of company 2 joins in: 30 + 9 = 39.
    QTest::newRow("every company")
        << "korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(10, 0, 0, '2026-03-10', 0, 0)"
        << "39";
    // The price is the total over the converted quantity: receipt 2 gives 60.00 / 24 = 2.50 per
    // unit. Dividing by the quantity of 2 would give the price of a box.
    QTest::newRow("last purchase price in the company")
        << "korva_mat_pkg_solicitacao_compra.valor_ultima_compra(10, '2026-03-01', 1)"
        << "2.500000";
    // Receipt 2 was issued on 02/02 and entered on 03/02, and this base date leaves it out.
    // Receipt 1 remains: 30.00 / 10 = 3.00.
    QTest::newRow("last purchase before a date")
        << "korva_mat_pkg_solicitacao_compra.valor_ultima_compra(10, '2026-02-02', 1)"
        << "3.000000";
    // Receipt 3 of company 2 is the latest of all, 9.99 for one unit.
    QTest::newRow("last purchase of every company")
        << "korva_mat_pkg_solicitacao_compra.valor_ultima_compra(10, '2026-03-01', 0)"
        << "9.990000";
    QTest::newRow("never bought") << "korva_mat_pkg_solicitacao_compra.valor_ultima_compra(11, '2026-03-01', 1)"
                                  << "<null>";
}

void TestDbCoreLookups::requestFigures()
{
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    QCOMPARE(m_c->scalar("select " + expr + " from dual"), expected);
}

// Follows purchase orders and the requests that led to them in a database of its own, first
// checking the order figures and then adding requests to processes that already have orders.
void TestDbCoreLookups::pendingOrdersAndPaymentText()
{
    // Declared ahead of the connection, so C++ destroys it last, after the connection has closed.
    TestDatabase db;
    QVERIFY(db.exec(core::masterData()));
    // The four orders differ in approval and closing date: approved, refused, written off and
    // undecided. The two payments are inserted with the later due date first, so the expected text
    // also proves that the function sorts them.
    QVERIFY(db.exec(R"SQL(
insert into korva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) values (1, '30 DIAS', 30), (2, '60 DIAS', 60);
insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa)
  values (2026, 1, '2026-03-01', 1), (2026, 2, '2026-03-01', 1);
insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo,
  codigo_fornecedor, codigo_empresa, codigo_indice, data_emissao, previsao_entrega, codigo_usuario, aprovado, data_baixa)
  values (2026, 1, 2026, 1, 100, 1, 1, '2026-03-02', '2026-03-12', 'X', 'S', null),
         (2026, 2, 2026, 1, 100, 1, 1, '2026-03-02', '2026-03-12', 'X', 'N', null),
         (2026, 3, 2026, 2, 100, 1, 1, '2026-03-02', '2026-03-12', 'X', null, '2026-03-20'),
         (2026, 4, 2026, 2, 100, 1, 1, '2026-03-02', '2026-03-12', 'X', null, null);
insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, codigo_unidade_medida,
  quantidade, quantidade_recebida)
  values (2026, 1, 10, 'CX', 3, 1), (2026, 2, 10, 'UN', 100, 0), (2026, 3, 10, 'UN', 100, 0), (2026, 4, 10, 'UN', 5, 0),
         (2026, 4, 11, 'UN', 8, 8);
insert into korva_mat.pagamento_compra (ano_processo, numero_processo, codigo_fornecedor, codigo_forma_pagamento,
  ano_ordem_compra, numero_ordem_compra, dias, data_vencimento, valor_parcela)
  values (2026, 1, 100, 2, 2026, 1, 60, '2026-05-11', 1234.5), (2026, 1, 100, 1, 2026, 1, 30, '2026-04-13', 1000);
)SQL"));
    Conn c(db);
    // Order 1: 2 boxes of 12 still to come; order 4: 5 units. Rejected and written-off
    // orders and fully received items do not count.
    QCOMPARE(c.scalar("select korva_mat_pkg_ordem_compra.quantidade_pendente(10, 1)"), QString("29"));
    // Material 11 is on order 4 with 8 ordered and 8 received, so nothing is outstanding.
    QCOMPARE(c.scalar("select korva_mat_pkg_ordem_compra.quantidade_pendente(11, 1)"), QString("0"));
    QCOMPARE(c.scalar("select korva_mat_pkg_ordem_compra.quantidade_pendente(10, 2)"), QString("0"));
    QCOMPARE(c.scalar("select korva_mat.f_condicao_pagamento(2026, 1)"),
        QString("30 DIAS 13/04/2026 1,000.00; 60 DIAS 11/05/2026 1,234.50"));
    // Order 4 has no payment rows, and the result is null instead of an empty text.
    QCOMPARE(c.scalar("select korva_mat.f_condicao_pagamento(2026, 4)"), QString("<null>"));
    // A request that became an order item shows the order's number; its process has
    // orders, so it is no longer pending.
    QVERIFY(
        db.exec("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
                " codigo_material, quantidade, aprovado, ano_processo, numero_processo, id_item_compra, observacao)"
                " select 2026, 9, 1, '2026-03-01', 10, 4, 'S', 2026, 1, id_item_compra, 'entregar cedo'"
                " from korva_mat.item_compra where numero_ordem_compra = 1"));
    // Requests 10 and 11 belong to the same process but point to no order item. Request 11 repeats
    // the remark of request 9 for the check on joined remarks.
    QVERIFY(
        db.exec("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
                " codigo_material, quantidade, aprovado, ano_processo, numero_processo, observacao)"
                " values (2026, 10, 1, '2026-03-01', 10, 1, 'S', 2026, 1, 'cor azul'),"
                " (2026, 11, 1, '2026-03-01', 10, 1, 'S', 2026, 1, 'entregar cedo')"));
    QCOMPARE(c.scalar("select ordem_compra from korva_mat.v_solicitacao_compra_aberto where numero_solicitacao = 9"),
        QString("1"));
    // All three requests fall before the base date and are approved, yet count nothing, because
    // process 2026/1 already has orders. Counting them as well would demand the same goods twice,
    // once as requests and once as pending orders.
    QCOMPARE(c.scalar("select korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(10, 0, 1, '2026-03-10', 0, 0)"),
        QString("0"));
    // The remarks are gathered per process and material. The repeated one appears once, and the
    // order follows the requests, not the alphabet, which would put cor azul first.
    QCOMPARE(c.scalar("select korva_mat_pkg_solicitacao_compra.observacao(2026, 1, 10)"),
        QString("entregar cedo / cor azul"));
    QCOMPARE(c.scalar("select korva_mat_pkg_solicitacao_compra.observacao(2026, 1, 11)"), QString("<null>"));
}

// Supplies a main() with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDbCoreLookups)
#include "tst_db_core_lookups.moc"
