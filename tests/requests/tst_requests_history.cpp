// Consumption and purchase history: the selection window's checks and range, the report
// read back from its PDF with and without consumption, the request dialog's path (preview
// or "Não Houve Compras ...") and F3 in the material box.

#include "PurchasingFixture.h"
#include "ReportTestSupport.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/controls/DBControls.h"
#include "framework/reports/U_Preview.h"
#include "framework/search/C_PesquisaGlobal.h"
#include "requests/consumption/U_Historico_Consumo_Compras.h"
#include "requests/consumption/U_Rel_Historico_Consumo_Compras.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A request of 2007 of material 1001, company 1, dated 2007-05-20.
QString pedido(int numero, const QString &data = QStringLiteral("2007-05-20"))
{
    // The text ends in a semicolon, so several calls can be joined with + and sent in one exec.
    // The values go in unescaped, so data must be a plain yyyy-mm-dd date.
    return QStringLiteral("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                          " codigo_empresa, data, codigo_material, quantidade, aprovado, observacao)"
                          " values (2007, %1, 1, '%2', 1001, 12.5, 'S', 'Reposição da linha 2');")
        .arg(numero)
        .arg(data);
}

// Walks the window's result set from first to last row, so the cursor is left at the end. Rows of
// other years are dropped and the rest keep the query's order, which makes a comparison with {5,
// 50} depend on order too.
QList<int> numeros(TF_Historico_Consumo_Compras &w)
{
    QList<int> l;
    TQuery *q = w.Q_Solicitacao;
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("ano_solicitacao"))->AsInteger() == 2007)
            l << q->FieldByName(QStringLiteral("numero_solicitacao"))->AsInteger();
    return l;
}

// Only fills the two date boxes; the query runs when the test clicks SpeedButton2 afterwards.
void periodo(TF_Historico_Consumo_Compras &w, const QDate &a, const QDate &b)
{
    TF_Historico_Consumo_Compras::SetData(w.DateEdit1, a);
    TF_Historico_Consumo_Compras::SetData(w.DateEdit2, b);
}

} // namespace

// Each slot builds its own PurchasingFixture before the window or report it tests, so the rows and
// messages of one test are not counted on by another.
class TstRequestsHistory : public QObject
{
    Q_OBJECT
private slots:
    void runChecksAndRange();
    void printRefusedWithoutSelection();
    void report_data();
    void report();
    void sixMonths();
    void requestDialogPath();
    void f3OpensSearch();
};

// Empty dates and a reversed period are refused; 2007/5 to 2007/50 picks 20075 to 200750.
void TstRequestsHistory::runChecksAndRange()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(pedido(4) + pedido(5) + pedido(50) + pedido(51) + pedido(300)));
    TF_Historico_Consumo_Compras w;
    // Both dates are still empty here, so the run stops at the first check and Button1 stays
    // disabled.
    w.SpeedButton2->click();
    QCOMPARE(f.messages, QStringList {QStringLiteral("Data Inicial ou Data Final não pode ser nula !")});
    QVERIFY(!w.Button1->isEnabled());
    periodo(w, QDate(2007, 6, 1), QDate(2007, 5, 1));
    w.SpeedButton2->click();
    QCOMPARE(f.messages.last(), QStringLiteral("Data Inicial não pode ser maior que Data Final !"));
    // The whole of May holds the 2007-05-20 given to all five requests, so the dates let them all
    // through and only the year and number bounds decide.
    periodo(w, QDate(2007, 5, 1), QDate(2007, 5, 31));
    w.AnoInicial->setValue(2007);
    w.NumeroInicial->setValue(5);
    w.AnoFinal->setValue(2007);
    w.NumeroFinal->setValue(50);
    w.SpeedButton2->click();
    // Still the two refusals from above: messages accumulate, so an unchanged size proves that the
    // valid run reported nothing.
    QCOMPARE(f.messages.size(), 2);
    QVERIFY(w.Button1->isEnabled());
    // 20075..200750 holds 20075, 200750 and 2007300 is above; 20074 below; 200751 above
    QCOMPARE(numeros(w), (QList<int> {5, 50}));
}

void TstRequestsHistory::printRefusedWithoutSelection()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(pedido(7) + pedido(8)));
    TF_Historico_Consumo_Compras w;
    periodo(w, QDate(2007, 5, 1), QDate(2007, 5, 31));
    w.AnoInicial->setValue(2007);
    w.AnoFinal->setValue(2007);
    w.SpeedButton2->click();
    // The handler below captures these counters by reference, so they are declared first and must
    // outlive the dialogs it is called for.
    int previas = 0;
    int paginas = 0;
    PurchasingFixture::drive([&](QDialog *d) {
        if (auto *p = qobject_cast<TF_Preview *>(d)) {
            ++previas;
            paginas = p->PageCount();
        }
    });
    // Drops any row the run left selected; without this the refusal could not be told from a
    // normal preview.
    w.DBGrid1->clearSelection();
    w.B_Visualiza->click();
    QCOMPARE(f.messages, QStringList {QStringLiteral("É necessário selecionar as solicitações !")});
    QCOMPARE(previas, 0);
    // Button1 selects every listed row, checked next against RecordCount, so the same preview
    // click that was refused now goes through.
    w.Button1->click();
    QCOMPARE(w.DBGrid1->selectionModel()->selectedRows().size(), w.Q_Solicitacao->RecordCount());
    w.B_Visualiza->click();
    QCOMPARE(previas, 1);
    QVERIFY(paginas >= 1);
    QCOMPARE(f.messages.size(), 1);
}

void TstRequestsHistory::report_data()
{
    QTest::addColumn<bool>("comConsumo");
    QTest::newRow("with consumption") << true;
    QTest::newRow("without consumption") << false;
}

// The report read back: the request, the consumption text and average, the stock labels
// and the sections of purchases and open requests.
void TstRequestsHistory::report()
{
    QFETCH(bool, comConsumo);
    PurchasingFixture f;
    // Order matters: old requests of the material go first so that only 2007/9 is left to report,
    // and the stock rows go last so that consumption comes solely from the insert below.
    QString sql = QStringLiteral("delete from korva_mat.solicitacao_compra where codigo_material = 1001;") + pedido(9)
        + QStringLiteral("delete from korva_mat.saldo_estoque where codigo_material = 1001;");
    // Only quantidade_saida counts as consumption, added up over both warehouses: April gives 30 +
    // 6 = 36 and March 12, while the 100 received in April changes nothing.
    if (comConsumo)
        sql += QStringLiteral("insert into korva_mat.saldo_estoque (codigo_almoxarifado, codigo_material, data_saldo,"
                              " quantidade_entrada, quantidade_saida) values"
                              " (1, 1001, '2007-04-03', 100, 30), (2, 1001, '2007-04-20', 0, 6),"
                              " (1, 1001, '2007-03-10', 0, 12);");
    QVERIFY(f.tdb.exec(sql));
    TF_Rel_Historico_Consumo_Compras rel;
    rel.Abre(TF_Rel_Historico_Consumo_Compras::SqlPadrao(), {TF_Historico_Consumo_Compras::Sequencial(2007, 9)});
    QCOMPARE(rel.Q_Relatorio->RecordCount(), 1);
    QTemporaryDir dir;
    // The file lives in a temporary directory that is deleted when dir goes out of scope, so text
    // and images must be read within this test.
    const QString pdf = dir.filePath(QStringLiteral("historico.pdf"));
    rel.QuickRep1->ExportPdf(pdf);
    const QString texto = PdfText(pdf);
    // The expected texts carry accents, hence fromUtf8. "12,50" is the 12.5 inserted by pedido,
    // printed with a decimal comma and two places.
    for (const char *esperado :
        {"Solicitação de Compras", "Solicitação:", "2007/9", "Consumo nos últimos 6 meses", "3 Últimas Compras",
            "4 Últimas Solicitações", "Reposição da linha 2", "12,50", "PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:2007/9"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    if (comConsumo) {
        QVERIFY2(texto.contains(QStringLiteral("APR/2007: 36,00")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("MAR/2007: 12,00")));
        // (36 + 12) / 6
        QVERIFY(texto.contains(QStringLiteral("8,00")));
        QVERIFY(PdfImages(pdf) >= 1);
    } else {
        // With no stock rows all six entries are blank months with zero, so the pattern must occur
        // exactly six times and no month label of 2007 may appear. The "2007/9" of the request
        // does not match "/2007:".
        QCOMPARE(texto.count(QStringLiteral(": 0,00 -")), 6);
        QVERIFY(!texto.contains(QStringLiteral("/2007:")));
    }
}

// Fewer than six months: the missing ones are empty entries with 0, the average over six.
void TstRequestsHistory::sixMonths()
{
    // Two months are given and four are missing. The average is (9 + 3.5) / 6 = 2.0833, kept as
    // 2.08; dividing by the two months present would give 6.25.
    const TConsumoSeisMeses s = ConsumoSeisMeses({{QStringLiteral("MAY/2007"), DecimalExato(9)},
        {QStringLiteral("APR/2007"), DecimalExato::DeTexto(QStringLiteral("3.5"))}});
    QCOMPARE(s.meses.size(), 6);
    QCOMPARE(s.media, DecimalExato::DeTexto(QStringLiteral("2.08")));
    // Each entry is followed by " - ", the last one included, and a missing month leaves nothing
    // before its colon.
    QCOMPARE(s.Texto(), QStringLiteral("MAY/2007: 9,00 - APR/2007: 3,50 - : 0,00 - : 0,00 - : 0,00 - : 0,00 - "));
}

// The request dialog's algorithm: the preview for a request in the six months up to its
// date, else the information with the period.
void TstRequestsHistory::requestDialogPath()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(pedido(11)));
    bool previa = false;
    // Stays true once a preview has been seen, whatever dialogs follow, so it has to be reset
    // before the second call.
    PurchasingFixture::drive([&](QDialog *d) { previa = previa || qobject_cast<TF_Preview *>(d); });
    // The request is dated on the very day passed as the end of the period, so this also proves
    // that the last day is included.
    MostraHistoricoSolicitacao(nullptr, 1001, 1, QDate(2007, 5, 20), 2007, 11);
    QVERIFY(previa);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // The global window pointer must be null again after the call, so this path leaves no
    // selection window behind.
    QVERIFY(!F_Historico_Consumo_Compras);

    previa = false;
    // Request 12 was never inserted. Six months back from 20/05/2007 is 20/11/2006, and both ends
    // appear in the message as day/month/year.
    MostraHistoricoSolicitacao(nullptr, 1001, 1, QDate(2007, 5, 20), 2007, 12);
    QVERIFY(!previa);
    QCOMPARE(f.messages, QStringList {QStringLiteral("Não Houve Compras no Período de 20/11/2006 à 20/05/2007")});
}

// F3 in the material box opens the material search; Esc closes it and the box keeps its text.
void TstRequestsHistory::f3OpensSearch()
{
    PurchasingFixture f;
    TF_Historico_Consumo_Compras w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QString aberta;
    // Takes the place of the blocking modal loop: it shows the dialog, notes its class, sends Esc
    // to the focused control, or to the dialog if none has focus, and hands back the result.
    // Without it the F3 key press would wait for a user.
    SetModalHook([&](QDialog *d) {
        d->show();
        QApplication::processEvents();
        aberta = QString::fromLatin1(d->metaObject()->className());
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        return d->result();
    });
    w.Edit1->setFocus();
    QTest::keyClick(w.Edit1, Qt::Key_F3);
    QCOMPARE(aberta, QStringLiteral("korva::TF_PesquisaGlobal"));
    QVERIFY(w.Edit1->text().isEmpty());
    QCOMPARE(w.L_Material->text(), QStringLiteral("< Todos >"));
    // The search dialog took the activation, so the window must be active again before the box can
    // receive focus.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Edit1->setFocus();
    QTest::keyClicks(w.Edit1, QStringLiteral("1001"));
    QCOMPARE(w.Edit1->text(), QStringLiteral("1001"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    QVERIFY2(!w.L_Material->text().isEmpty() && w.L_Material->text() != QStringLiteral("< Todos >"),
        qPrintable(w.L_Material->text() + f.messages.join('\n')));
}

QTEST_MAIN(TstRequestsHistory)
#include "tst_requests_history.moc"
