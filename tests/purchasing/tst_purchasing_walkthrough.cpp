// A buyer's whole way through a demo process ("EPI para a linha de biscoitos": prices
// typed, the first supplier closed), as from the program's start: the other suppliers
// closed with their buttons, winners computed, cleared and computed again, the purchase
// closed into orders, the orders reviewed in the closing dialog and released for
// approval; then the closing reopened and undone, and the purchase closed once more.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"
#include "purchasing/quotation/Closing.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/Winners.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/panels/SupplierPanel.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using namespace korva::purchasing;

namespace {

// Pasted between quotes into the SQL below and compared with descricao by equality, so it must
// match the demo row letter for letter and hold no apostrophe.
const QString kProcesso = QStringLiteral("EPI para a linha de biscoitos");

// A failed check returns from this helper only: the failure is recorded, the click is skipped and
// the caller goes on. Pending events are handled before returning, so callers can check the
// outcome at once.
void clica(QToolButton *b)
{
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

} // namespace

// The sequence is a single slot because each stage starts from the database and workspace state
// left by the stage before it.
class TstPurchasingWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    void fromTypedPricesToReleasedOrdersAndBack();
};

void TstPurchasingWalkthrough::fromTypedPricesToReleasedOrdersAndBack()
{
    PurchasingFixture f;
    // Year and number come back as one scalar and are split at the colon: "2020:15" would give ano
    // "2020" and numero "15".
    const QString chave = f.tdb.scalar(QStringLiteral(
        "select ano_processo || ':' || numero_processo from korva_mat.processo_compra where descricao = '%1'")
                                           .arg(kProcesso));
    QVERIFY(!chave.isEmpty());
    const QString ano = chave.section(QLatin1Char(':'), 0, 0);
    const QString numero = chave.section(QLatin1Char(':'), 1);
    // Queries the table afresh at each call and gives one "supplier:flag" string per order, such
    // as "7:1" for a released order of supplier 7.
    auto ordens = [&] {
        return f.tdb.rows(
            QStringLiteral("select codigo_fornecedor || ':' || liberada from korva_mat.ordem_compra"
                           " where ano_processo = %1 and numero_processo = %2 order by numero_ordem_compra")
                .arg(ano, numero));
    };
    // The process must start without orders, or the later counts would include older ones.
    QCOMPARE(ordens(), QStringList());

    // what the buyer does in the closing dialog, in turn
    enum class Passo { Liberar, Desfazer, Fechar };
    // One step is taken per opening of the dialog, so these must match, in number and order, the
    // three clicks on b_FecharCotacao below.
    QList<Passo> passos {Passo::Liberar, Passo::Desfazer, Passo::Fechar};
    QList<int> abas;
    auto dialogo = [&](QDialog *d) {
        auto *fechamento = qobject_cast<TF_CotacaoCompraDetalheFechamento *>(d);
        QVERIFY(fechamento);
        QVERIFY(!passos.isEmpty());
        // Counted before the step runs, since each step ends with the dialog hidden.
        abas << fechamento->tabOC->count();
        switch (passos.takeFirst()) {
        case Passo::Liberar:
            clica(fechamento->btnEnviarParaAprovacao);
            break;
        case Passo::Desfazer:
            clica(fechamento->btnDesfazerFechamento);
            break;
        case Passo::Fechar:
            // Escape leaves without releasing, which is why the last closing expects orders
            // flagged 0.
            QTest::keyClick(fechamento, Qt::Key_Escape);
            break;
        }
        QApplication::processEvents();
        QVERIFY(!fechamento->isVisible());
    };

    ComWorkspaceDaLista(
        numero.toInt(),
        [&](TF_CotacaoCompraDetalhe *w) {
            QVERIFY(w->Paineis().size() >= 2);
            // the last supplier's prices typed into its grid, material by material
            const int ultimo = w->Paineis().size();
            const QStringList precos {QStringLiteral("27,5"), QStringLiteral("12"), QStringLiteral("80,9")};
            for (int i = 0; i < precos.size(); ++i) {
                // Record numbers start at 1, so i = 0 selects the first material. The record must
                // be current before its price is typed.
                w->Q_Material->SetRecNo(i + 1);
                DigitaNaGrade(w, ultimo, QStringLiteral("VALOR_UNITARIO"), precos.at(i));
            }
            w->AtualizaDadosMateriais();
            // Counts stored rows rather than grid cells: the three typed prices must give exactly
            // 3 materials with a total above zero.
            QCOMPARE(
                f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material m"
                                            " join korva_mat.cotacao_compra_fornecedor cf"
                                            " using (id_cotacao_compra_fornecedor)"
                                            " where cf.id_cotacao_compra = %1 and cf.ordem = %2 and m.valor_total > 0")
                                 .arg(w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->AsString())
                                 .arg(ultimo)),
                QString::number(precos.size()));
            for (SupplierPanel *p : w->Paineis())
                if (p->TemFornecedor() && !p->Encerrado())
                    clica(p->btnEncerrarCotacao);
            // Also ensures the message list is empty before the winner clicks, whose check
            // compares the whole list.
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QStringLiteral(" | "))));
            for (SupplierPanel *p : w->Paineis())
                QVERIFY(!p->TemFornecedor() || p->Encerrado());

            // winners computed, cleared, computed again
            clica(w->b_vencedor);
            // The same button alternates: with winners present it asks to cancel them, otherwise
            // to compute them.
            clica(w->b_vencedor);
            clica(w->b_vencedor);
            QCOMPARE(f.messages,
                QStringList({TextosVencedor::ConfirmaApuracao(), TextosVencedor::ConfirmaCancelamento(),
                    TextosVencedor::ConfirmaApuracao()}));
            QVERIFY(VencedoresCotacao(Codigo(w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))))
                        .ExisteVencedor());

            // the purchase closed, its orders released in the closing dialog
            f.messages.clear();
            clica(w->b_FecharCotacao);
            // Only the first message is compared, because the dialog step run during this click
            // adds its own question to the list.
            QCOMPARE(f.messages.value(0), TextosEncerramento::ConfirmaFecharCompra());
            QVERIFY(f.messages.size() >= 2); // the release's question
            const QStringList liberadas = ordens();
            QVERIFY(!liberadas.isEmpty());
            for (const QString &o : liberadas)
                QVERIFY2(o.endsWith(QStringLiteral(":1")), qPrintable(o));
            // The dialog showed one tab per order.
            QCOMPARE(abas.value(0), liberadas.size());
            QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Reabrir Compra"));

            // reopened: the same orders, and the closing undone there
            f.messages.clear();
            clica(w->b_FecharCotacao);
            QCOMPARE(f.messages.value(0), TextosEncerramento::ConfirmaReabrirCompra());
            // The undo step removes the order rows themselves, not just their release flag.
            QCOMPARE(ordens(), QStringList());
            QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Fechar Compra"));
            QVERIFY(w->b_vencedor->isEnabled());
            for (SupplierPanel *p : w->Paineis())
                QVERIFY(!p->TemFornecedor() || p->PanelFornecedorBotoes->isEnabled());

            // closed once more: the orders again, not yet released
            f.messages.clear();
            clica(w->b_FecharCotacao);
            // The whole list is compared here: leaving with Escape must add no question.
            QCOMPARE(f.messages, QStringList {TextosEncerramento::ConfirmaFecharCompra()});
            const QStringList fechadas = ordens();
            QCOMPARE(fechadas.size(), liberadas.size());
            for (const QString &o : fechadas)
                QVERIFY2(o.endsWith(QStringLiteral(":0")), qPrintable(o));
            QVERIFY(!f.db->InTransaction());
        },
        dialogo);
    // Fails if the dialog opened fewer than three times, leaving steps unused.
    QVERIFY(passos.isEmpty());
    QCOMPARE(abas.size(), 3);
}

QTEST_MAIN(TstPurchasingWalkthrough)
#include "tst_purchasing_walkthrough.moc"
