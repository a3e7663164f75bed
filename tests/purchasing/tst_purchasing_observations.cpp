// The observation window of a supplier panel ("Alterar Observações") on the demo process
// "EPI para a linha de biscoitos" (2026/3): the server's change log of the supplier's items
// (a direct statement logged by the trigger, a change of the web page shown as
// "Fornecedor"), annotations written at once, no new rows, the buyer's observation saved with
// the supplier row, a closed supplier read-only and still printable, the printout read back
// from its PDF.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "../framework/ReportTestSupport.h"
#include "framework/controls/DBControls.h"
#include "framework/reports/C_Relatorio_Default.h"
#include "framework/reports/Report.h"
#include "framework/reports/U_Preview.h"
#include "purchasing/dialogs/observations/U_CotacaoCompraObservacao.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

constexpr int Processo = 3;  // demo: EPI para a linha de biscoitos
constexpr int Aberto = 3;    // supplier row of 111, position 2, open
constexpr int Encerrado = 2; // supplier row of 112, position 1, closed

QString valor(PurchasingFixture &f, const QString &sql)
{
    return f.tdb.scalar(sql);
}

// Opens the observation window of panel n from the workspace of the demo process and hands
// it to body; other dialogs (the preview) go to `outro`.
void ComObservacao(int n, const std::function<void(TF_CotacaoCompraDetalhe *, TF_CotacaoCompraObservacao *)> &body,
    const std::function<void(QDialog *)> &outro = {})
{
    bool aberta = false;
    TF_CotacaoCompraDetalhe *workspace = nullptr;
    ComWorkspaceDaLista(
        Processo,
        [&](TF_CotacaoCompraDetalhe *w) {
            workspace = w;
            auto *b = qobject_cast<QAbstractButton *>(
                w->BuscaComponenteFornecedor(QStringLiteral("btnObservacao_%1").arg(n)));
            QVERIFY(b);
            QVERIFY(b->isEnabled());
            b->click();
            QApplication::processEvents();
        },
        [&](QDialog *d) {
            if (auto *o = qobject_cast<TF_CotacaoCompraObservacao *>(d)) {
                aberta = true;
                o->activateWindow();
                QApplication::setActiveWindow(o);
                body(workspace, o);
            } else if (outro) {
                outro(d);
            }
        });
    QVERIFY(aberta);
}

QStringList linhasDaGrade(TF_CotacaoCompraObservacao *o)
{
    QStringList linhas;
    QAbstractItemModel *m = o->cxGrid1DBTableView1->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celulas;
        for (int c : {0, 2, 3, 4, 5, 6})
            celulas << m->index(r, c).data().toString();
        linhas << celulas.join(QLatin1Char('|'));
    }
    return linhas;
}

} // namespace

class TstPurchasingObservations : public QObject
{
    Q_OBJECT
private slots:
    void logAndAnnotations();
    void observationSavedWithSupplier();
    void closedSupplierReadOnlyAndPrintable();
    void printoutSections();
};

// A price typed by a direct statement is logged by the server with the database user; a
// change of the web page's user shows as "Fornecedor"; an annotation typed in the grid is on
// the server as soon as the row is left, and the grid never gains a row.
void TstPurchasingObservations::logAndAnnotations()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(QStringLiteral(
        "update korva_mat.cotacao_compra_material set valor_unitario = 123.45"
        " where id_cotacao_compra_fornecedor = %1 and codigo_material ="
        " (select min(codigo_material) from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1);"
        "insert into korva_mat.cotacao_compra_material_log (id_cotacao_compra_material, id_cotacao_compra_fornecedor,"
        " codigo_material, usuario, nome_campo, valor_anterior, valor_atual, data_alteracao)"
        " select id_cotacao_compra_material, id_cotacao_compra_fornecedor, codigo_material, 'KORVA_WEB',"
        " 'PRAZO_ENTREGA', '10', '7', korva.sysdate() + interval '1 hour'"
        " from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1"
        " order by codigo_material limit 1;")
                           .arg(Aberto)));
    // the trigger logged the statement with the session's user
    QCOMPARE(valor(f,
                 QStringLiteral("select usuario || '/' || nome_campo || '/' || valor_atual"
                                " from korva_mat.cotacao_compra_material_log"
                                " where id_cotacao_compra_fornecedor = %1 and valor_atual = '123.45'")
                     .arg(Aberto)),
        QStringLiteral("POSTGRES/VALOR_UNITARIO/123.45"));
    const int antes = valor(f,
        QStringLiteral("select count(*) from korva_mat.cotacao_compra_material_log"
                       " where id_cotacao_compra_fornecedor = %1")
            .arg(Aberto))
                          .toInt();

    ComObservacao(2, [&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraObservacao *o) {
        QCOMPARE(o->windowTitle(),
            QStringLiteral("Observações e Histórico - ")
                + w->QueryFornecedor(2)->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString());
        QVERIFY(o->B_Grava->isEnabled());
        QStringList linhas = linhasDaGrade(o);
        QCOMPARE(linhas.size(), antes);
        QVERIFY2(linhas.filter(QStringLiteral("|POSTGRES|VALOR_UNITARIO|")).size() == 1, qPrintable(linhas.join('\n')));
        QVERIFY2(linhas.filter(QStringLiteral("|Fornecedor|PRAZO_ENTREGA|10|7|")).size() == 1,
            qPrintable(linhas.join('\n')));
        QVERIFY(linhas.filter(QStringLiteral("KORVA_WEB")).isEmpty());
        QAbstractItemModel *m = o->cxGrid1DBTableView1->model();
        QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Observações"));

        // annotate the first row with real keys; leaving the grid writes it
        QTableView *v = o->cxGrid1DBTableView1;
        v->setFocus();
        v->setCurrentIndex(m->index(0, 6));
        QTest::keyClick(v, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("preco de tabela"));
        QTest::keyClick(editor, Qt::Key_Return);
        // the values themselves cannot be typed over
        QVERIFY(!(m->flags(m->index(0, 5)) & Qt::ItemIsEditable));
        // moving below the last row adds nothing
        v->setCurrentIndex(m->index(m->rowCount() - 1, 6));
        QTest::keyClick(v, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(m->rowCount(), antes);
        o->DBMemo1->Editor()->setFocus();
        QApplication::processEvents();
        const QString id = o->Q_Historico->FieldByName(QStringLiteral("ID_COTACAO_COMPRA_MATERIAL_LOG"))->AsString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(valor(f,
                     QStringLiteral("select count(*) from korva_mat.cotacao_compra_material_log"
                                    " where id_cotacao_compra_fornecedor = %1 and observacao = 'preco de tabela'")
                         .arg(Aberto)),
            QStringLiteral("1"));
        QTest::keyClick(o, Qt::Key_Escape);
        QApplication::processEvents();
    });
    QVERIFY2(f.messages.filter(QStringLiteral("rro")).isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(valor(f,
                 QStringLiteral("select count(*) from korva_mat.cotacao_compra_material_log"
                                " where id_cotacao_compra_fornecedor = %1")
                     .arg(Aberto))
                 .toInt(),
        antes);
}

// The buyer's observation typed in the memo is saved with the supplier row by "Grava"; the
// supplier's own observation cannot be typed into.
void TstPurchasingObservations::observationSavedWithSupplier()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set observacao = null,"
                                      " observacao_fornecedor = 'Entrega em 5 dias'"
                                      " where id_cotacao_compra_fornecedor = %1")
                           .arg(Aberto)));
    ComObservacao(2, [&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraObservacao *o) {
        QCOMPARE(o->DBMemo2->Editor()->toPlainText(), QStringLiteral("Entrega em 5 dias"));
        QVERIFY(o->DBMemo2->Editor()->isReadOnly());
        QVERIFY(!o->DBMemo1->Editor()->isReadOnly());
        o->DBMemo1->Editor()->setFocus();
        QTest::keyClicks(o->DBMemo1->Editor(), QStringLiteral("Negociar frete CIF"));
        QTest::keyClick(o, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        QVERIFY(!o->isVisible());
    });
    QVERIFY2(f.messages.filter(QStringLiteral("rro")).isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(valor(f,
                 QStringLiteral("select observacao from korva_mat.cotacao_compra_fornecedor"
                                " where id_cotacao_compra_fornecedor = %1")
                     .arg(Aberto)),
        QStringLiteral("Negociar frete CIF"));
}

// A closed supplier: Grava disabled, memo and grid read-only, printing still shows the preview.
void TstPurchasingObservations::closedSupplierReadOnlyAndPrintable()
{
    PurchasingFixture f;
    bool previa = false;
    int paginas = 0;
    ComObservacao(
        1,
        [&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraObservacao *o) {
            QVERIFY(!o->B_Grava->isEnabled());
            QVERIFY(!o->Grava1->isEnabled());
            QVERIFY(o->DBMemo1->Editor()->isReadOnly());
            QAbstractItemModel *m = o->cxGrid1DBTableView1->model();
            QVERIFY(m->rowCount() > 0);
            QVERIFY(!(m->flags(m->index(0, 6)) & Qt::ItemIsEditable));
            QVERIFY(o->B_Print->isEnabled());
            QTest::keyClick(o, Qt::Key_P, Qt::ControlModifier);
            QApplication::processEvents();
        },
        [&](QDialog *d) {
            if (auto *p = qobject_cast<TF_Preview *>(d)) {
                previa = true;
                paginas = p->PageCount();
            }
        });
    QVERIFY(previa);
    QCOMPARE(paginas, 1);
    QVERIFY2(f.messages.filter(QStringLiteral("rro")).isEmpty(), qPrintable(f.messages.join('\n')));
}

// The printout read back: title with the process, the supplier, the three sections with the
// log's rows and both observations.
void TstPurchasingObservations::printoutSections()
{
    PurchasingFixture f;
    QVERIFY(
        f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set observacao = 'Conferir CA das luvas',"
                                  " observacao_fornecedor = 'Preços válidos por 15 dias'"
                                  " where id_cotacao_compra_fornecedor = %1;"
                                  "update korva_mat.cotacao_compra_material_log set observacao = 'Reajuste aceito'"
                                  " where id_cotacao_compra_fornecedor = %1;")
                       .arg(Encerrado)));
    QTemporaryDir dir;
    QString texto;
    ComObservacao(1, [&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraObservacao *o) {
        std::unique_ptr<TF_Relatorio_Default> doc = o->MontaRelatorio(QStringLiteral("2026/3"));
        const QString pdf = dir.filePath(QStringLiteral("observacoes.pdf"));
        doc->QuickRep1->ExportPdf(pdf);
        texto = PdfText(pdf);
        QVERIFY(
            texto.contains(w->QueryFornecedor(1)->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString()));
        QCOMPARE(PdfPages(pdf), 1);
        QTest::keyClick(o, Qt::Key_Escape);
    });
    for (const char *esperado : {"Observações e Histórico do Processo 2026/3", "Fornecedor:",
             "Histórico Alterações Materiais", "Valor Anterior", "Observações Proposta", "Conferir CA das luvas",
             "Observações Fornecedor", "Preços válidos por 15 dias", "Reajuste aceito", "Pag.: 1"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)),
            qPrintable(QString::fromUtf8(esperado) + QStringLiteral(" in ") + texto));
    // the sections come in their order
    QVERIFY(texto.indexOf(QStringLiteral("Histórico Alterações Materiais"))
        < texto.indexOf(QStringLiteral("Observações Proposta")));
    QVERIFY(texto.indexOf(QStringLiteral("Observações Proposta"))
        < texto.indexOf(QStringLiteral("Observações Fornecedor")));
}

QTEST_MAIN(TstPurchasingObservations)
#include "tst_purchasing_observations.moc"
