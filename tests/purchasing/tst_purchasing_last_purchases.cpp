// The details of the workspace's current material ("DETALHES" of the material grid): the ten
// newest purchases with their unit value and the price chart, the stock per warehouse as the
// server computes it, the participants whose quoted quantity was adjusted, and their
// justification changed through "Alterar".

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/dialogs/details/U_CotacaoCompraUltimasCompras.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QAbstractButton>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// Opens the material details the way a user does, from the button in the workspace grid, and reads
// its three pages as plain text. ComDetalhes leads from the process list to the workspace and
// hands over the dialogs that open, first the details and, when asked for, the justification. The
// expected values are worked out from the rows seeded by processo() and compras(), or computed by
// the server's own stock function. The tests also require that no message was shown.
constexpr int Base = PurchasingFixture::Base;
// Also the id of the quotation and of supplier 101's row in it; supplier 102's row is this number
// plus one.
constexpr int Processo = Base + 1;

// Flour (1001, KG) requested 10; supplier 101 quotes 10, supplier 102 only 8 with a reason.
QString processo(PurchasingFixture &f)
{
    // The request is dated six days back, a day before the process that takes it up. Supplier
    // 102's row holds quantidade 8 against quantidade_compra 10, the difference that puts it on
    // the page of adjusted quantities, with a total of 8 x 3 = 24.
    return f.process(1, QDate::currentDate().addDays(-5).toString(Qt::ISODate))
        + QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,"
            " data, codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, 990001, 1, korva.sysdate() - interval '6 days', 1001, 10, 'S', 2000, %1);"
            "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
            " codigo_fornecedor, ordem) values (%1, %1, 101, 1), (%1 + 1, %1, 102, 2);"
            "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
            " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total,"
            " justificativa_quantidade)"
            " values (%1, 1001, 'KG', 10, 10, 3, 30, null),"
            "        (%1 + 1, 1001, 'KG', 8, 10, 3, 24, 'Fornecedor com estoque limitado');")
              .arg(Processo);
}

// Twelve purchases of flour from supplier 101, one a day up to yesterday; purchase k costs
// 100 + k for k kg (unit value (100 + k) / k).
QString compras()
{
    // Existing flour items are deleted first, so these twelve are the only purchases the dialog
    // can find. Purchase k is dated 13 - k days ago: number 12 is yesterday's and number 1 is
    // twelve days old. Unit values keep six decimals, so purchase 3 costs 103 / 3 = 34.333333.
    return QStringLiteral(
        "delete from korva_mat.item_entrada where codigo_material = 1001;"
        "insert into korva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor,"
        " nota_entrada, data_emissao, data_entrada)"
        " select 990000 + k, 1, 101, 'NF' || k, date_trunc('day', korva.sysdate()) - (13 - k) * interval '1 day',"
        "        date_trunc('day', korva.sysdate()) - (13 - k) * interval '1 day'"
        "   from generate_series(1, 12) k;"
        "insert into korva_mat.item_entrada (sequencial_nota_entrada, codigo_material, codigo_unidade_medida,"
        " quantidade, quantidade_conversao, valor_unitario, valor_total)"
        " select 990000 + k, 1001, 'KG', k, k, round((100 + k)::numeric / k, 6), 100 + k"
        "   from generate_series(1, 12) k;");
}

// Turns each grid row into one text, the chosen columns in the order given, joined by bars. It
// reads the display text, so number formats such as "12,00" are part of what the tests compare.
QStringList linhas(QTableView *v, std::initializer_list<int> colunas)
{
    QStringList l;
    QAbstractItemModel *m = v->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList c;
        for (int col : colunas)
            c << m->index(r, col).data().toString();
        l << c.join(QLatin1Char('|'));
    }
    return l;
}

// Opens the details of the workspace's first material and hands the dialog to body; the
// justification dialog opened from it goes to `justificativa`.
void ComDetalhes(const std::function<void(TF_CotacaoCompraUltimasCompras *)> &body,
    const std::function<void(TF_CotacaoCompraDetalheJustificativa *)> &justificativa = {})
{
    // The checks in body run only if the dialog really opens; without this flag a dialog that
    // never appeared would let the test pass.
    bool aberto = false;
    ComWorkspaceDaLista(
        Processo,
        [&](TF_CotacaoCompraDetalhe *w) {
            auto *b = w->findChild<QAbstractButton *>(QStringLiteral("cxGridDBTableView5DETALHES"));
            // A failed check leaves only this callback, not the test. The flag then stays false
            // and the check at the end fails as well.
            QVERIFY(b && b->isEnabled());
            b->click();
            QApplication::processEvents();
        },
        [&](QDialog *d) {
            // Both dialogs arrive through the same callback, so the type decides who handles each;
            // other dialogs are left alone.
            if (auto *u = qobject_cast<TF_CotacaoCompraUltimasCompras *>(d)) {
                // Set before body runs, so a failure inside it is not also reported as a dialog
                // that did not open.
                aberto = true;
                u->activateWindow();
                QApplication::setActiveWindow(u);
                body(u);
            } else if (auto *j = qobject_cast<TF_CotacaoCompraDetalheJustificativa *>(d)) {
                // The default is an empty function, and calling one would throw.
                if (justificativa)
                    justificativa(j);
            }
        });
    QVERIFY(aberto);
}

} // namespace

class TstPurchasingLastPurchases : public QObject
{
    Q_OBJECT
private slots:
    void tenNewestPurchasesAndChart();
    void stockPerWarehouse();
    void adjustedQuantitiesAndJustification();
};

void TstPurchasingLastPurchases::tenNewestPurchasesAndChart()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + compras()));
    // Read from the database, so the test does not depend on the name the fixture gives supplier
    // 101.
    const QString fornecedor =
        f.tdb.scalar(QStringLiteral("select razao_social from korva_mat.fornecedor where codigo_fornecedor = 101"));
    ComDetalhes([&](TF_CotacaoCompraUltimasCompras *u) {
        QCOMPARE(u->windowTitle(), QStringLiteral("Detalhes"));
        QVERIFY(u->windowState() & Qt::WindowMaximized);
        QCOMPARE(u->lblMaterial->text(), QStringLiteral("1001"));
        QCOMPARE(u->lblDescricao->text(), QStringLiteral("FARINHA DE TRIGO TIPO 1"));
        // Only the start and the end are checked, 10 and the unit, which leaves the number of
        // decimals open.
        QVERIFY2(u->lbnTextQtde->text().endsWith(QStringLiteral(" KG")), qPrintable(u->lbnTextQtde->text()));
        QVERIFY(u->lbnTextQtde->text().startsWith(QStringLiteral("10")));
        QCOMPARE(u->PageControl1->currentIndex(), 0);
        QCOMPARE(u->PageControl1->tabText(0), QStringLiteral("Últimas Compras"));
        // newest first, only ten: purchases 12 down to 3; value = total / quantity
        const QStringList l = linhas(u->GridUltimasCompras, {2, 3, 5, 6});
        QCOMPARE(l.size(), 10);
        // 112 / 12 = 9.333..., shown with two decimals and a decimal comma.
        QCOMPARE(l.first(), QStringLiteral("NF12|12,00|9,33|") + fornecedor);
        // Row 0 is purchase 12, so row 8 is purchase 4: 104 / 4 = 26.
        QCOMPARE(l.at(8), QStringLiteral("NF4|4,00|26,00|") + fornecedor);
        QVERIFY(l.last().startsWith(QStringLiteral("NF3|3,00|34,33|")));
        // The closing bar matters: without it "NF1" would also match NF10, NF11 and NF12, which
        // belong in the list.
        QVERIFY(l.filter(QStringLiteral("NF1|")).isEmpty() && l.filter(QStringLiteral("NF2|")).isEmpty());
        QAbstractItemModel *m = u->GridUltimasCompras->model();
        QStringList cabecalho;
        for (int c = 0; c < m->columnCount(); ++c)
            cabecalho << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(cabecalho.join(QLatin1Char('|')),
            QStringLiteral("Data|Empresa|Nota Entrada|Quantidade|Und|Valor|Fornecedor"));
        // the chart: the same ten, oldest first, with the exact unit values
        const auto pontos = u->PontosDoGrafico();
        QCOMPARE(pontos.size(), 10);
        // The chart keeps the six decimals of the stored unit value, where the grid shows 34,33.
        // The first point is purchase 3 and the last purchase 12, the reverse of the grid.
        QCOMPARE(pontos.first().second.Texto(), QStringLiteral("34.333333"));
        QCOMPARE(pontos.last().second.Texto(), QStringLiteral("9.333333"));
        // The first member of each point is its place in time, so it must grow from the oldest
        // purchase to the newest.
        QVERIFY(pontos.first().first < pontos.last().first);
        QVERIFY(u->GraficoPreco->isVisible());
        // the picture of the documentation: with KORVA_SCREENSHOT_DIR set, the dialog as shown
        const QString pasta = qEnvironmentVariable("KORVA_SCREENSHOT_DIR");
        // Skipped in a normal run. The dialog opens maximized, so it is restored first; the fixed
        // size then keeps the picture independent of the screen.
        if (!pasta.isEmpty()) {
            u->showNormal();
            u->resize(1100, 520);
            QApplication::processEvents();
            QVERIFY(u->grab().save(QDir(pasta).filePath(QStringLiteral("material-details.png"))));
        }
        QTest::keyClick(u, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(!u->isVisible());
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Stock per warehouse from the server's balance; a material without stock rows shows an
// empty page (and no purchases: no chart).
void TstPurchasingLastPurchases::stockPerWarehouse()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f)));
    // Built by the same server function the page should reflect, in the order the grid must
    // follow. The translate swaps the separators, turning 1,234.50 into 1.234,50.
    const QString esperado = f.tdb.scalar(QStringLiteral(
        "select string_agg(e.codigo_empresa || '/' || a.nome || '/' ||"
        " translate(to_char(korva_mat.estoque_atual_almoxarifado(1001, a.codigo_almoxarifado, korva.sysdate()),"
        " 'FM999,999,990.00'), ',.', '.,'), ';' order by e.codigo_empresa, a.codigo_almoxarifado)"
        " from korva_mat.estoque e join korva_mat.almoxarifado a using (codigo_almoxarifado)"
        " where e.codigo_material = 1001"));
    // Without stock rows the aggregate would be empty, and an empty grid would then match it and
    // prove nothing.
    QVERIFY(!esperado.isEmpty());
    ComDetalhes([&](TF_CotacaoCompraUltimasCompras *u) {
        u->PageControl1->setCurrentIndex(1);
        QCOMPARE(u->PageControl1->tabText(1), QStringLiteral("Estoque"));
        // Rows are joined by semicolons and the bars become slashes, to give the same shape as the
        // text built by the query.
        QCOMPARE(linhas(u->GridEstoque, {0, 2, 3}).join(QLatin1Char(';')).replace(QLatin1Char('|'), QLatin1Char('/')),
            esperado);
    });
    // Deleted between two openings in the same database, so the second dialog must read everything
    // again and find neither stock nor purchases.
    QVERIFY(f.tdb.exec(QStringLiteral("delete from korva_mat.estoque where codigo_material = 1001;"
                                      "delete from korva_mat.item_entrada where codigo_material = 1001;")));
    ComDetalhes([&](TF_CotacaoCompraUltimasCompras *u) {
        QCOMPARE(u->GridEstoque->model()->rowCount(), 0);
        QCOMPARE(u->GridUltimasCompras->model()->rowCount(), 0);
        QVERIFY(u->PontosDoGrafico().isEmpty());
        QVERIFY(!u->GraficoPreco->isVisible());
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Only the participant whose quoted quantity differs is listed; "Alterar" opens the
// justification with its text, a new text typed there is stored and shown at once.
void TstPurchasingLastPurchases::adjustedQuantitiesAndJustification()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f)));
    // Filled inside the callbacks and checked after the dialogs have closed; had the justification
    // never opened, the text would stay empty and the mode false.
    QString textoInicial;
    bool modoAlteracao = false;
    QStringList depois;
    ComDetalhes(
        [&](TF_CotacaoCompraUltimasCompras *u) {
            u->PageControl1->setCurrentIndex(2);
            QCOMPARE(u->PageControl1->tabText(2), QStringLiteral("Quantidades Ajustadas"));
            // Supplier 101 quoted the 10 requested and is left out; supplier 102 quoted 8.
            QCOMPARE(linhas(u->GridQtdeAjustada, {0, 2, 3, 4}),
                QStringList({QStringLiteral("102|8,00|KG|Fornecedor com estoque limitado")}));
            QCOMPARE(u->btnAlterar->toolTip(), QStringLiteral("Alterar Remessa"));
            u->btnAlterar->click();
            QApplication::processEvents();
            // Read from the dialog that is still open, so the grid must have refreshed itself
            // after the change.
            depois = linhas(u->GridQtdeAjustada, {0, 4});
        },
        [&](TF_CotacaoCompraDetalheJustificativa *j) {
            textoInicial = j->Memo1->toPlainText();
            // The button must open the justification in its editing mode and for the quantity, not
            // for a change of winner.
            modoAlteracao = j->alteracaoJustificativa && !j->vencedor;
            j->activateWindow();
            j->Memo1->setFocus();
            // Selecting everything makes the typed text replace the old one instead of being added
            // to it.
            j->Memo1->selectAll();
            QTest::keyClicks(j->Memo1, QStringLiteral("Fornecedor entrega 8 agora e 2 no mes seguinte"));
            j->B_OK->click();
            QApplication::processEvents();
        });
    QCOMPARE(textoInicial, QStringLiteral("Fornecedor com estoque limitado"));
    QVERIFY(modoAlteracao);
    QCOMPARE(depois, QStringList({QStringLiteral("102|Fornecedor entrega 8 agora e 2 no mes seguinte")}));
    // The grid alone could show a text that was not saved, so the row of supplier 102 is read as
    // well.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select justificativa_quantidade from korva_mat.cotacao_compra_material"
                                         " where id_cotacao_compra_fornecedor = %1 + 1")
                              .arg(Processo)),
        QStringLiteral("Fornecedor entrega 8 agora e 2 no mes seguinte"));
    // Editing an existing justification asks no question, so an accepted text leaves the list of
    // messages empty.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

QTEST_MAIN(TstPurchasingLastPurchases)
#include "tst_purchasing_last_purchases.moc"
