// Pending requests of a material: both alternatives of the write-off feature, the
// company and warehouse filters, the total and the ordering by a column title.

#include "PurchasingFixture.h"

#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "requests/pending/U_SolicitacoesPendentes.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace {

// Fills a fresh purchasing database with requests of one material and checks what the pending
// requests window lists. Each test puts its rows in through the SQL text that pedido builds, calls
// atualiza_Grid, and reads the window's query back, mostly through listadas. The list is loaded by
// that call, so a test that changes a row calls atualiza_Grid again before it looks. The fixture
// is declared before the window, so the window is destroyed first.
constexpr int kMaterial = 1001;

// A request of 1999 of material 1001 (company 1, warehouse 1 unless told), dated 1999-06-10.
QString pedido(int numero, double quantidade, int empresa = 1, int almox = 1, const QString &extra = QString())
{
    // Each statement ends in a semicolon, so the tests can join several calls into one exec. The
    // double goes in with a decimal point whatever the locale: 20.25 stays 20.25.
    QString sql = QStringLiteral("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                                 " codigo_empresa, data, codigo_material, quantidade, aprovado, codigo_almoxarifado)"
                                 " values (1999, %1, %2, '1999-06-10 14:30', %3, %4, 'S', %5);")
                      .arg(numero)
                      .arg(empresa)
                      .arg(kMaterial)
                      .arg(quantidade)
                      .arg(almox);
    // extra is the body of a SET clause, such as aprovado = 'P', applied after the insert. It must
    // carry no percent markers of its own, because the second arg would fill those instead of %2.
    if (!extra.isEmpty())
        sql += QStringLiteral("update korva_mat.solicitacao_compra set %1 where ano_solicitacao = 1999"
                              " and numero_solicitacao = %2;")
                   .arg(extra)
                   .arg(numero);
    return sql;
}

// (number, quantity) of the listed requests of 1999.
QMap<int, QString> listadas(TF_SolicitacoesPendentes &w)
{
    // The map sorts by number, so it tells which requests are listed and not the order of their
    // rows.
    QMap<int, QString> m;
    TQuery *q = w.Q_SolicitacoesPendentes;
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("ano_solicitacao"))->AsInteger() == 1999)
            m.insert(q->FieldByName(QStringLiteral("numero_solicitacao"))->AsInteger(),
                q->FieldByName(QStringLiteral("quantidade"))->DisplayText());
    return m;
}

// Later than the default request date of 10 June, so a plain pedido falls before the base date.
const QDateTime kBase(QDate(1999, 6, 30), QTime(17, 0));

} // namespace

class TstRequestsPending : public QObject
{
    Q_OBJECT
private slots:
    void writeOffOn();
    void writeOffOff();
    void companyAndWarehouse_data();
    void companyAndWarehouse();
    void windowAndOrdering();
};

// Feature on: 10 units shown, 0 once written off up to the base date; a write-off after
// the base date still counts the request as open.
void TstRequestsPending::writeOffOn()
{
    PurchasingFixture f;
    // Request 1 keeps the default 'S', 2 becomes 'P' and 3 becomes 'N'; the list below holds 1 and
    // 2 only.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva.config_korva set utiliza_baixa_solicit_compra = 1;") + pedido(1, 10)
        + pedido(2, 2.5, 1, 1, QStringLiteral("aprovado = 'P'"))
        + pedido(3, 7, 1, 1, QStringLiteral("aprovado = 'N'"))));
    TF_SolicitacoesPendentes w;
    // The first two arguments are number and year of the edited request; 99 matches none of the
    // inserted ones. The two zeros leave warehouse and company unfiltered.
    w.atualiza_Grid(99, 1999, kBase, 0, 0, kMaterial);
    QCOMPARE(listadas(w), (QMap<int, QString> {{1, QStringLiteral("10,00")}, {2, QStringLiteral("2,50")}}));

    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.solicitacao_compra set data_baixa = '1999-07-02'"
                                      " where ano_solicitacao = 1999 and numero_solicitacao = 1")));
    w.atualiza_Grid(99, 1999, kBase, 0, 0, kMaterial);
    QCOMPARE(listadas(w).value(1), QStringLiteral("10,00"));

    // Written off at 18:00 while the base time is 17:00 the same day: it counts as written off
    // already, so the day decides and not the hour.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.solicitacao_compra set data_baixa = '1999-06-30 18:00'"
                                      " where ano_solicitacao = 1999 and numero_solicitacao = 1")));
    w.atualiza_Grid(99, 1999, kBase, 0, 0, kMaterial);
    // The request stays in the list with quantity zero; had it been dropped, value(1) would give
    // an empty string.
    QCOMPARE(listadas(w).value(1), QStringLiteral("0,00"));
}

// Feature off: the edited request and a request whose process has an order are left out;
// a request dated after the base date too.
void TstRequestsPending::writeOffOff()
{
    PurchasingFixture f;
    const QString ordem = QStringLiteral(
        "insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo,"
        " codigo_fornecedor, codigo_empresa, codigo_indice, data_emissao, previsao_entrega, codigo_usuario)"
        " select 2000, %1, 2000, %1, (select min(codigo_fornecedor) from korva_mat.fornecedor), 1,"
        " (select min(codigo_indice) from korva_fin.indice), '2000-03-02', '2000-03-20', 'POSTGRES';")
                              .arg(PurchasingFixture::Base + 1);
    // The processes come first because the order and the requests refer to them. Request 2 is the
    // edited one, 3 has a process with an order, 4 a process without one, and 5 is dated one day
    // after the base date. That leaves 1 and 4.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva.config_korva set utiliza_baixa_solicit_compra = 0;")
        + f.process(1, QStringLiteral("2000-03-01")) + f.process(2, QStringLiteral("2000-03-01")) + ordem
        + pedido(1, 10) + pedido(2, 4)
        + pedido(
            3, 5, 1, 1, QStringLiteral("ano_processo = 2000, numero_processo = %1").arg(PurchasingFixture::Base + 1))
        + pedido(
            4, 6, 1, 1, QStringLiteral("ano_processo = 2000, numero_processo = %1").arg(PurchasingFixture::Base + 2))
        + pedido(5, 8, 1, 1, QStringLiteral("data = '1999-07-01'"))));
    TF_SolicitacoesPendentes w;
    w.atualiza_Grid(2, 1999, kBase, 0, 0, kMaterial);
    QCOMPARE(listadas(w), (QMap<int, QString> {{1, QStringLiteral("10,00")}, {4, QStringLiteral("6,00")}}));
    // Ties the label to Total() in the same number format; the sum itself is checked in
    // windowAndOrdering.
    QVERIFY(w.L_Total->text().contains(FormatDecimal(QStringLiteral(" ,0.00"), w.Total())));
}

void TstRequestsPending::companyAndWarehouse_data()
{
    QTest::addColumn<double>("empresa");
    QTest::addColumn<double>("almoxarifado");
    QTest::addColumn<QList<int>>("esperadas");
    // Zero means no filter on that side.
    QTest::newRow("every company and warehouse") << 0.0 << 0.0 << QList<int> {1, 2, 3};
    QTest::newRow("company 1, any warehouse") << 1.0 << 0.0 << QList<int> {1, 2};
    QTest::newRow("any company, warehouse 2") << 0.0 << 2.0 << QList<int> {2};
    QTest::newRow("company 2") << 2.0 << 0.0 << QList<int> {3};
}

void TstRequestsPending::companyAndWarehouse()
{
    QFETCH(double, empresa);
    QFETCH(double, almoxarifado);
    QFETCH(QList<int>, esperadas);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(pedido(1, 1) + pedido(2, 2, 1, 2) + pedido(3, 3, 2, 4)));
    TF_SolicitacoesPendentes w;
    // Warehouse goes before company here, the reverse of the data columns. Both are doubles, so
    // swapping them would still compile.
    w.atualiza_Grid(99, 1999, kBase, almoxarifado, empresa, kMaterial);
    QCOMPARE(listadas(w).keys(), esperadas);
}

// Only "&Sair" is left; the footer totals; a click on "Quantidade" orders by it; Esc closes.
void TstRequestsPending::windowAndOrdering()
{
    PurchasingFixture f;
    // Other requests of the material would enter the footer total, so they are removed first: 30 +
    // 10 + 20.25 = 60.25.
    QVERIFY(f.tdb.exec(QStringLiteral("delete from korva_mat.solicitacao_compra where codigo_material = 1001;")
        + pedido(1, 30) + pedido(2, 10) + pedido(3, 20.25)));
    TF_SolicitacoesPendentes w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Solicitações Pendentes"));
    w.show();
    QVERIFY(!w.B_Localizar->isVisible() && !w.B_Detalhes->isVisible() && !w.B_Imprime->isVisible());
    QVERIFY(!w.B_Grafico->isVisible() && w.B_Sair->isVisible());
    w.atualiza_Grid(99, 1999, kBase, 0, 0, kMaterial);
    QCOMPARE(w.L_Total->text().trimmed(), QStringLiteral("60,25"));
    // same date: ordered by number
    QCOMPARE(listadas(w).keys(), (QList<int> {1, 2, 3}));
    // Emits the header's signal directly, with section 4 standing for the quantity column.
    w.cxGrid1DBTableView1->horizontalHeader()->sectionClicked(4);
    QVERIFY(w.Q_SolicitacoesPendentes->SQL.Text().contains(QStringLiteral("ORDER BY \"quantidade\"")));
    // Read row by row, since listadas would sort by number. Quantities 10, 20.25 and 30 belong to
    // requests 2, 3 and 1.
    QList<int> ordem;
    TQuery *q = w.Q_SolicitacoesPendentes;
    for (q->First(); !q->Eof(); q->Next())
        ordem << q->FieldByName(QStringLiteral("numero_solicitacao"))->AsInteger();
    QCOMPARE(ordem, (QList<int> {2, 3, 1}));
    // a second click replaces the ordering instead of adding another one
    w.cxGrid1DBTableView1->horizontalHeader()->sectionClicked(3);
    QCOMPARE(q->SQL.Lines().filter(QRegularExpression(QStringLiteral("^ORDER BY"))).size(), 1);
    // a name that is not a field of the query is refused
    QVERIFY(!w.CliqueTitulo(q, QStringLiteral("quantidade\" desc; drop table x --")));
    QCOMPARE(q->SQL.Lines().filter(QRegularExpression(QStringLiteral("^ORDER BY"))).size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.cxGrid1DBTableView1->setFocus();
    // The key goes to the grid and not to the window, so closing has to work while the grid has
    // the focus.
    QTest::keyClick(w.cxGrid1DBTableView1, Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(!w.isVisible());
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

QTEST_MAIN(TstRequestsPending)
#include "tst_requests_pending.moc"
