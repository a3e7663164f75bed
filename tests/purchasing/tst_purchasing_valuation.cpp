// Valuation of the quotation matrix: the save path of a row (checks, totals, ideal value,
// writing the items) and the supplier header totals, through the real workspace.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "ValuationData.h"
#include "purchasing/workspace/valuation/MaterialValuation.h"
#include "data/DecimalExato.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include "data/DbExceptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <cmath>

using namespace korva;

using korva::purchasing::DefineModoGravacao;
using korva::purchasing::ModoGravacao;
using namespace valuationdata;

namespace {

// Opens the workspace of process Base + k from the list and runs body in it; a
// justification dialog opened meanwhile is handed to justifica (closed unanswered when
// that is empty). The workspace closes (saving what is pending) after body.
struct Bancada
{
    // Held by reference, so the fixture has to be declared before the Bancada and outlive it. The
    // tests here build it just above.
    PurchasingFixture &f;
    // May be set after construction, because the hook reads it only when a dialog opens. Handlers
    // can therefore capture the Bancada itself or the test's row data.
    std::function<void(TF_CotacaoCompraDetalheJustificativa *)> justifica;
    // Counts the dialogs opened, raised before the handler runs, so a dialog that is cancelled or
    // closed unanswered counts too.
    int justificativas = 0;

    // The body runs inside B_AlteraClick, in place of the workspace's modal loop. QVERIFY and
    // QCOMPARE return only from the function or lambda they stand in, so after a failed check in
    // body the window still closes and the test function goes on with its own checks.
    void abre(int k, const std::function<void(TF_CotacaoCompraDetalhe *)> &body)
    {
        TF_CotacaoCompra list;
        MostraTodaLista(list, QDate::currentDate().addYears(1));
        QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Base + k)));
        bool ran = false;
        // One hook serves both kinds of dialog and is re-entered. The workspace arrives first,
        // body posts a row, and a justification dialog opened by that post comes through the same
        // hook while the outer call is still running.
        SetModalHook([&](QDialog *d) {
            // The dialog is shown without a modal loop, so pending events are processed by hand
            // before the body looks at its widgets.
            d->show();
            QApplication::processEvents();
            if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
                // Set before body runs, so the check at the end tells "the workspace never opened"
                // apart from "a check in body failed".
                ran = true;
                body(w);
            } else if (auto *j = qobject_cast<TF_CotacaoCompraDetalheJustificativa *>(d)) {
                ++justificativas;
                if (justifica)
                    justifica(j);
            }
            // A handler that clicked OK or Cancel has already hidden the dialog, and it must not
            // be closed a second time. For the workspace this close is what saves a supplier
            // header still in edit, which is why several tests read the stored header total only
            // after abre has returned.
            if (d->isVisible())
                d->close();
            // Read after the close, so the caller sees the result the dialog ended with, as it
            // would from a modal call.
            return d->result();
        });
        list.B_AlteraClick();
        // The hook captures ran and body by reference. It has to be removed before they go out of
        // scope, or a later dialog would run it on dead variables.
        SetModalHook({});
        // Without this a workspace that never opened would let the test pass with none of the
        // checks in body executed.
        QVERIFY(ran);
    }
};

// Looks at the current row only. A test with several materials has to Locate its row first, and
// the suffix in the name is the supplier's position (valor_total_2 is supplier 2).
TField *campo(TF_CotacaoCompraDetalhe *w, const QString &nome)
{
    return w->Q_Material->FieldByName(nome);
}

// A double with every digit it holds (compares exactly, unlike QCOMPARE on doubles).
QString exato(double v)
{
    // Seventeen significant digits tell any two different doubles apart: 3 * 0.1 prints as
    // 0.30000000000000004 and 0.3 as 0.29999999999999999, while QCOMPARE on the doubles themselves
    // would accept them as equal.
    return QString::number(v, 'g', 17);
}
double valor(TF_CotacaoCompraDetalhe *w, const QString &nome)
{
    return campo(w, nome)->AsFloat();
}

// Types values into the current row's columns ("valor_unitario_1" = 5 ...) and posts it.
void digita(TF_CotacaoCompraDetalhe *w, const QVariantMap &valores)
{
    // The row must be in edit state before its fields can be set. An invalid QVariant among the
    // values clears the cell.
    w->Q_Material->Edit();
    // QVariantMap iterates in key order, not in the order written by the test: percentual_icms_1
    // is set before tipo_imposto_1, and that before valor_unitario_1. A test must not count on
    // another order of typing.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        campo(w, it.key())->SetValue(it.value());
    // Goes through the workspace's own save path, with its checks, totals and item writing. A
    // refused row leaves here by EAbort and stays in edit, so callers that expect success check
    // for dsBrowse afterwards.
    w->AtualizaDadosMateriais();
}

// The stored value of a column of supplier k/posicao's item of a material, as text.
QString gravado(PurchasingFixture &f, int k, int posicao, int material, const QString &coluna)
{
    // The cast to text makes the server print the number, so the comparison sees exactly the
    // decimals stored and no conversion to double hides a difference. The column name is spliced
    // into the statement, so pass only plain column names.
    return f.tdb.scalar(QStringLiteral("select %1::text from korva_mat.cotacao_compra_material"
                                       " where id_cotacao_compra_fornecedor = %2 and codigo_material = %3")
                            .arg(coluna)
                            .arg(idFornecedor(k, posicao))
                            .arg(material));
}

// Sum of the ideal values of every matrix row, read row by row.
double somaMenorValor(TF_CotacaoCompraDetalhe *w)
{
    // Adds up the rows independently of total_menor_valor, so that the footer can be checked
    // against it. Rows are read by index, from 0 to RowCount() - 1, without a Locate.
    TQuery *m = w->Q_Material;
    const int i = m->FieldByName("menor_valor")->Index();
    double soma = 0;
    for (int r = 0; r < m->RowCount(); ++r)
        soma += m->RowValue(r, i).toDouble();
    // Adding doubles leaves noise in the last digits. Rounding the sum to cents makes it
    // comparable through exato, for example with 106.67 after 60 + 26.67 + 20.
    return std::round(soma * 100) / 100;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot with the suffix _data first to fill the
// rows of the test of the same name. Tests that need the database build their own
// PurchasingFixture, so they share no state and can run alone or in any order.
class TstPurchasingValuation : public QObject
{
    Q_OBJECT
private slots:
    void itemTotal_data();
    void itemTotal();
    void idealValue_data();
    void idealValue();
    void allZerosKeepIdeal();
    void headerTotal_data();
    void headerTotal();
    void quantityCheck_data();
    void quantityCheck();
    void laterPostComparesWithSavedRow();
    void contractPrice_data();
    void contractPrice();
    void currencies_data();
    void currencies();
    void refusals_data();
    void refusals();
    void directCallWithoutPost();
    void setBasedEqualsPerSupplier_data();
    void setBasedEqualsPerSupplier();
    void buyerRoleWritesInSets();
    void clearedCellsStoredAsZero_data();
    void clearedCellsStoredAsZero();
    void roundingHalfAwayFromZero_data();
    void roundingHalfAwayFromZero();
    void storedAtDisplayScale_data();
    void storedAtDisplayScale();
    void headerTotalOfManyItems();
    void idealFooterFollowsEveryRow();
    void negativeValuesRefused_data();
    void negativeValuesRefused();
    void quantityBackToRequested_data();
    void quantityBackToRequested();
};

// The expected total is q x u, plus the taxes, plus ST, minus the discount, plus the surcharge.
// With type "%" ipi and icms are added together and applied to q x u; otherwise both are amounts
// for the whole item.
void TstPurchasingValuation::itemTotal_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("ipi");
    QTest::addColumn<double>("icms");
    QTest::addColumn<double>("st");
    QTest::addColumn<double>("desconto");
    QTest::addColumn<double>("acrescimo");
    QTest::addColumn<double>("total");
    // The letter the database holds for the tax type: P for "%", V for "$", and V as well when the
    // type was left empty.
    QTest::addColumn<QString>("gravado");
    QTest::newRow("percent: 50 x 22% = 11, total 61")
        << "%" << 10.0 << 5.0 << 10.0 << 12.0 << 0.0 << 0.0 << 0.0 << 61.0 << "P";
    // 10 x 5 = 50, then 3 and 2 are added once, not per unit: 55.
    QTest::newRow("amounts: 3 + 2 added as they stand")
        << "$" << 10.0 << 5.0 << 3.0 << 2.0 << 0.0 << 0.0 << 0.0 << 55.0 << "V";
    QTest::newRow("amounts whatever q and u") << "$" << 7.0 << 3.0 << 3.0 << 2.0 << 0.0 << 0.0 << 0.0 << 26.0 << "V";
    // 2 x 10 = 20, taxes 15% = 3, then + 4 ST - 2 discount + 1 surcharge = 26. ST, discount and
    // surcharge stay amounts even when the tax type is percent.
    QTest::newRow("ST, discount and surcharge")
        << "%" << 2.0 << 10.0 << 5.0 << 10.0 << 4.0 << 2.0 << 1.0 << 26.0 << "P";
    // 4 x 2.5 = 10, + 1 + 1 - 0.5 = 11.5. Read as percentages the taxes would give only 0.2 and a
    // total of 9.7.
    QTest::newRow("no tax type: amounts") << "" << 4.0 << 2.5 << 1.0 << 1.0 << 0.0 << 0.5 << 0.0 << 11.5 << "V";
}

// Types one supplier's whole item and follows the total through the three places that must agree:
// the matrix row, the stored item and the supplier header.
void TstPurchasingValuation::itemTotal()
{
    QFETCH(QString, tipo);
    QFETCH(double, q);
    QFETCH(double, u);
    QFETCH(double, ipi);
    QFETCH(double, icms);
    QFETCH(double, st);
    QFETCH(double, desconto);
    QFETCH(double, acrescimo);
    QFETCH(double, total);
    QFETCH(QString, gravado);
    PurchasingFixture f;
    // the request asks for the quantity typed, so the quantity check passes
    QVERIFY(f.tdb.exec(processo(1, {{1001, q}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 1, 10)));
    // No handler is given, as no justification is expected. Should a dialog open all the same, it
    // is closed unanswered.
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        // An empty type is typed as a null cell, not as an empty string, which is the state of a
        // cell the buyer never filled.
        digita(w,
            {{"tipo_imposto_1", tipo.isEmpty() ? QVariant() : QVariant(tipo)}, {"quantidade_compra_1", q},
                {"valor_unitario_1", u}, {"valor_imposto_1", ipi}, {"percentual_icms_1", icms}, {"valor_icms_st_1", st},
                {"valor_desconto_1", desconto}, {"valor_acrescimo_1", acrescimo}});
        // Back in browse state means that the post went through. A refusal would have kept the row
        // in dsEdit.
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        QCOMPARE(valor(w, "valor_total_1"), total);
        // The only supplier quotes without conversion, so the converted total equals the total, it
        // is also the ideal value, and its distance from the ideal is 0%.
        QCOMPARE(valor(w, "valor_total_convertido_1"), total);
        QCOMPARE(valor(w, "menor_valor"), total);
        QCOMPARE(valor(w, "percentual_menor_valor_1"), 0.0);
        const QString where =
            QStringLiteral(" from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1"
                           " and codigo_material = 1001")
                .arg(idFornecedor(1, 1));
        // Read while the workspace is still open, which shows that the post itself wrote the item
        // and not the closing of the window.
        QCOMPARE(f.tdb.scalar("select valor_total::float8" + where).toDouble(), total);
        QCOMPARE(f.tdb.scalar("select tipo_imposto" + where), gravado);
        // One sum covers three columns. In the row with 4, 2 and 1 it must give 7; the sign of the
        // discount matters only in the item total, not in the stored column.
        QCOMPARE(f.tdb.scalar("select valor_icms_st::float8 + valor_desconto + valor_acrescimo" + where).toDouble(),
            st + desconto + acrescimo);
        // the header total follows the items, waiting in edit state
        TQuery *forn = w->QueryFornecedor(1);
        // Posting an item recomputes the supplier's total but does not store it. The header stays
        // in edit until its own post, here when the window closes.
        QCOMPARE(forn->State(), dsEdit);
        QCOMPARE(forn->FieldByName("valor_total")->AsFloat(), total);
    });
    // The fixture collects the messages shown to the user, so an empty list means that no check
    // complained or asked anything.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// A percentage is how far a supplier's total lies above the ideal: (total - ideal) / ideal x 100,
// kept with two decimals.
void TstPurchasingValuation::idealValue_data()
{
    QTest::addColumn<QList<double>>("totais"); // typed as unit prices for 10 units
    QTest::addColumn<double>("ideal");
    QTest::addColumn<QList<double>>("percentuais"); // NaN: null
    // A QList<double> cannot hold a null, so NaN marks "the field must be null". It has to be
    // tested with isnan, because NaN compares unequal even to itself.
    const double nulo = std::nan("");
    // (100 - 80) / 80 = 25% and (110 - 80) / 80 = 37.5%. The supplier with the ideal value has 0,
    // not null.
    QTest::newRow("100, 110, 80") << QList<double> {100, 110, 80} << 80.0 << QList<double> {25, 37.5, 0};
    // A total of 0 means not quoted. It is passed over when the lowest is chosen, and its
    // percentage is null instead of -100.
    QTest::newRow("zero never the ideal") << QList<double> {0, 100, 110} << 100.0 << QList<double> {nulo, 0, 10};
    QTest::newRow("only one quotes") << QList<double> {0, 0, 70} << 70.0 << QList<double> {nulo, nulo, 0};
    // Both suppliers at 90 get 0%. The third is (120 - 90) / 90 = 33.333...%, held as 33.33.
    QTest::newRow("ties") << QList<double> {90, 90, 120} << 90.0 << QList<double> {0, 0, 33.33};
}

// Changes the prices of one material while a second one stays untouched, so that the row's ideal
// value and the footer sum can be told apart.
void TstPurchasingValuation::idealValue()
{
    QFETCH(QList<double>, totais);
    QFETCH(double, ideal);
    QFETCH(QList<double>, percentuais);
    PurchasingFixture f;
    // a second material contributes 20 to the footer sum of ideal values
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}, {1003, 10}}) + fornecedor(1, 1, 104) + fornecedor(1, 2, 102)
        + fornecedor(1, 3, 106) + item(1, 1, 1001, 5, 50) + item(1, 2, 1001, 5, 50) + item(1, 3, 1001, 5, 50)
        + item(1, 1, 1003, 2, 20) + item(1, 2, 1003, 3, 30) + item(1, 3, 1003, 4, 40)));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        QVERIFY(w->Q_Material->Locate("codigo_material", 1001.0));
        // Before the edit the ideal values are 50 for 1001, where all three suppliers tie, and 20
        // for 1003.
        QCOMPARE(valor(w, "total_menor_valor"), 70.0);
        const int linha = w->Q_Material->RecNo();
        // The tables give totals, but the buyer types unit prices. With 10 units a wanted total of
        // 80 is typed as 8. All suppliers are set before one single post.
        QVariantMap v;
        for (int i = 0; i < totais.size(); ++i)
            v.insert(QStringLiteral("valor_unitario_%1").arg(i + 1), totais[i] / 10);
        digita(w, v);
        QCOMPARE(w->Q_Material->RecNo(), linha); // the row stays current
        QCOMPARE(valor(w, "menor_valor"), ideal);
        // The row of 1003 keeps its ideal of 20, the lowest of 20, 30 and 40, whatever is typed in
        // 1001.
        QCOMPARE(valor(w, "total_menor_valor"), 20 + ideal);
        // Compares only the whole part, so the check does not depend on how the label writes
        // decimals. It works because the sums used here are whole and below 1000, with no
        // thousands separator.
        QVERIFY(w->lblTotalMenorValor->text().startsWith(QString::number(int(20 + ideal))));
        for (int i = 0; i < percentuais.size(); ++i) {
            TField *p = campo(w, QStringLiteral("percentual_menor_valor_%1").arg(i + 1));
            // Null and 0 have to be told apart here: 0 says that the supplier has the lowest
            // total, null that there is nothing to compare.
            if (std::isnan(percentuais[i]))
                QVERIFY2(p->IsNull(), qPrintable(p->FieldName()));
            else
                QCOMPARE(p->AsFloat(), percentuais[i]);
        }
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// With no total above zero there is no new lowest value. The row then keeps the ideal value it
// had, while the zero totals themselves are saved.
void TstPurchasingValuation::allZerosKeepIdeal()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 104) + fornecedor(1, 2, 102)
        + item(1, 1, 1001, 3, 30) + item(1, 2, 1001, 4, 40)));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(valor(w, "menor_valor"), 30.0);
        digita(w, {{"valor_unitario_1", 0.0}, {"valor_unitario_2", 0.0}});
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        QCOMPARE(valor(w, "valor_total_1"), 0.0);
        QCOMPARE(valor(w, "valor_total_2"), 0.0);
        // Still the 30 of supplier 1's former price. A plain minimum of the new totals would give
        // 0 here and in the footer.
        QCOMPARE(valor(w, "menor_valor"), 30.0);
        QCOMPARE(valor(w, "total_menor_valor"), 30.0);
        // Null although an ideal value is still shown, since the totals being compared are 0.
        QVERIFY(campo(w, "percentual_menor_valor_1")->IsNull());
        QVERIFY(campo(w, "percentual_menor_valor_2")->IsNull());
        // The ideal is kept only in the matrix. The items are written with the zeros that were
        // typed, without touching their former totals of 30 and 40.
        QCOMPARE(f.tdb
                     .scalar(QStringLiteral("select sum(valor_total)::float8 from korva_mat.cotacao_compra_material"
                                            " where id_cotacao_compra_fornecedor in (%1, %2)")
                                 .arg(idFornecedor(1, 1))
                                 .arg(idFornecedor(1, 2)))
                     .toDouble(),
            0.0);
    });
}

// The items add up to 1000 in all rows. The type P reads the discount or surcharge as a
// percentage, V as an amount, and freight is added as it stands.
void TstPurchasingValuation::headerTotal_data()
{
    QTest::addColumn<double>("desconto");
    QTest::addColumn<QString>("tipoDesconto");
    QTest::addColumn<double>("acrescimo");
    QTest::addColumn<QString>("tipoAcrescimo");
    QTest::addColumn<double>("frete");
    QTest::addColumn<double>("total");
    // 1000 - 100 + 50 + 30 = 980.
    QTest::newRow("discount 10%, surcharge $50, freight 30") << 10.0 << "P" << 50.0 << "V" << 30.0 << 980.0;
    // 1000 - 10 + 50 = 1040. The surcharge is taken on the items' 1000 and not on the discounted
    // 990, which would give 1039.5.
    QTest::newRow("discount $10, surcharge 5%") << 10.0 << "V" << 5.0 << "P" << 0.0 << 1040.0;
    QTest::newRow("neither, freight 15") << 0.0 << "P" << 0.0 << "P" << 15.0 << 1015.0;
}

// Calls ValorTotalFornecedor directly, without posting an item, to check the header arithmetic and
// the dataset state it leaves behind.
void TstPurchasingValuation::headerTotal()
{
    QFETCH(double, desconto);
    QFETCH(QString, tipoDesconto);
    QFETCH(double, acrescimo);
    QFETCH(QString, tipoAcrescimo);
    QFETCH(double, frete);
    QFETCH(double, total);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}, {1003, 10}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 60, 600)
        + item(1, 1, 1003, 40, 400) + condicoes(1, 1, desconto, tipoDesconto, acrescimo, tipoAcrescimo, frete)));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        TQuery *forn = w->QueryFornecedor(1);
        QCOMPARE(forn->State(), dsBrowse);
        w->ValorTotalFornecedor(forn);
        // The call itself puts the dataset in edit and leaves it there; posting is up to the
        // caller or to the closing of the window.
        QCOMPARE(forn->State(), dsEdit);
        QCOMPARE(forn->FieldByName("valor_total")->AsFloat(), total);
        // a second call on the dataset in edit state gives the same total
        w->ValorTotalFornecedor(forn);
        QCOMPARE(forn->FieldByName("valor_total")->AsFloat(), total);
    });
    // the supplier's post (here: closing the window) stores it
    QCOMPARE(f.tdb
                 .scalar(QStringLiteral("select valor_total::float8 from korva_mat.cotacao_compra_fornecedor"
                                        " where id_cotacao_compra_fornecedor = %1")
                             .arg(idFornecedor(1, 1)))
                 .toDouble(),
        total);
}

// What matters is the offer converted to the unit of the request: 2 sacks x 50 KG = 100 KG
// matches, 4 x 50 = 200 KG does not. A match needs no dialog and drops an old justification; a
// difference needs a new one, or the quantity goes back to the saved 3.
void TstPurchasingValuation::quantityCheck_data()
{
    QTest::addColumn<double>("oferta");
    QTest::addColumn<QString>("texto"); // typed into the dialog; empty: cancelled
    QTest::addColumn<bool>("confirma"); // answer to the dialog's question
    QTest::addColumn<int>("dialogos");
    QTest::addColumn<double>("gravada");
    // The text stored at the end: empty when cleared, the seeded one when the quantity is
    // reverted, the typed one when it is kept.
    QTest::addColumn<QString>("justificativa");
    // 100 KG requested; the supplier offers sacks of 50 KG and offered 3 before.
    QTest::newRow("converts to the request: clears") << 2.0 << "" << true << 0 << 2.0 << "";
    QTest::newRow("differs, cancelled: reverts") << 4.0 << "" << true << 1 << 3.0 << "JUSTIFICATIVA ANTERIOR";
    QTest::newRow("differs, justified: kept")
        << 4.0 << "SACOS FECHADOS DE 50 KG" << true << 1 << 4.0 << "SACOS FECHADOS DE 50 KG";
    QTest::newRow("differs, question answered No: reverts")
        << 4.0 << "SACOS FECHADOS DE 50 KG" << false << 1 << 3.0 << "JUSTIFICATIVA ANTERIOR";
    // 2.001 x 50 = 100.05 KG, a small difference that must still be asked about and not be rounded
    // into a match with 100.
    QTest::newRow("fraction that rounds away from the request")
        << 2.001 << "SOBRA DE MATERIAL NO LOTE" << true << 1 << 2.001 << "SOBRA DE MATERIAL NO LOTE";
}

// Starts from an item that already carries a justification from another user. That way the test
// can tell cleared, kept and replaced apart, also by who is recorded as its author.
void TstPurchasingValuation::quantityCheck()
{
    QFETCH(double, oferta);
    QFETCH(QString, texto);
    QFETCH(bool, confirma);
    QFETCH(int, dialogos);
    QFETCH(double, gravada);
    QFETCH(QString, justificativa);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 100}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 2, 6, "SC", 3)
        + QStringLiteral("update korva_mat.cotacao_compra_material set justificativa_quantidade ="
                         " 'JUSTIFICATIVA ANTERIOR', data_justificativa_qtd = '2000-01-01',"
                         " usuario_justificativa_qtd = 'OUTRO'")));
    Bancada b {f, {}, 0};
    b.justifica = [&](TF_CotacaoCompraDetalheJustificativa *j) {
        // The same dialog class has a flag vencedor. It is false for a quantity justification, and
        // the label text confirms which question the buyer sees.
        QVERIFY(!j->vencedor);
        QCOMPARE(j->Label1->text(),
            QStringLiteral("Digite a justificativa para informar quantidade diferente da solicitada"));
        // An empty text in the table stands for the buyer cancelling the dialog.
        if (texto.isEmpty()) {
            j->B_Cancela->click();
            return;
        }
        j->Memo1->setPlainText(texto);
        // The answer must be queued before the click, because OK asks its question while the click
        // is still being handled.
        f.answers = {confirma ? MsgAnswer::Yes : MsgAnswer::No};
        j->B_OK->click();
        // The dialog closes on No as well as on Yes. It does not return to the text for another
        // try, and No then counts as not justified.
        QVERIFY(!j->isVisible());
    };
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(valor(w, "quantidade_compra_1"), 3.0);
        // The delivery time is typed in the same post to show that a reverted quantity does not
        // take the other changes with it: 9 is stored in all cases.
        digita(w, {{"quantidade_compra_1", oferta}, {"prazo_entrega_1", 9}});
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        // The row must show the quantity that was saved, so after a revert it holds 3 again and
        // the total below it is 3 x 2 = 6, not 4 x 2 = 8.
        QCOMPARE(valor(w, "quantidade_compra_1"), gravada);
        // the item total in cents (2.001 x 2 = 4.002 is stored as 4.00)
        QCOMPARE(valor(w, "valor_total_1"), std::round(gravada * 2 * 100) / 100);
    });
    // Checked after the window has closed, so a second question raised while closing would be
    // noticed as well.
    QCOMPARE(b.justificativas, dialogos);
    const QString where =
        QStringLiteral(" from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
            .arg(idFornecedor(1, 1));
    QCOMPARE(f.tdb.scalar("select quantidade_compra::float8" + where).toDouble(), gravada);
    QCOMPARE(f.tdb.scalar("select prazo_entrega::float8" + where).toDouble(), 9.0);
    QCOMPARE(f.tdb.scalar("select coalesce(justificativa_quantidade, '')" + where), justificativa);
    // The author follows the text. A cleared justification has none, a new one records POSTGRES,
    // and a reverted quantity leaves OUTRO untouched, which shows that the old justification was
    // not written again under a new name.
    const QString usuario = f.tdb.scalar("select coalesce(usuario_justificativa_qtd, '')" + where);
    if (justificativa.isEmpty())
        QCOMPARE(usuario, QString());
    else if (justificativa == texto)
        QCOMPARE(usuario, QStringLiteral("POSTGRES"));
    else
        QCOMPARE(usuario, QStringLiteral("OUTRO"));
}

// The quantity check has to compare with the row as last saved, not as first read. Otherwise 4
// sacks (200 KG against 100 requested) would look changed from 3 at each later post.
void TstPurchasingValuation::laterPostComparesWithSavedRow()
{
    // A justified quantity, then another change of the same row: the quantity is not
    // asked for again and stays as saved.
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 100}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 2, 6, "SC", 3)));
    Bancada b {f, {}, 0};
    // No answer is queued here, so the dialog's question gets the fixture's default one, which has
    // to accept for the quantity to stay at 4.
    b.justifica = [&](TF_CotacaoCompraDetalheJustificativa *j) {
        j->Memo1->setPlainText(QStringLiteral("SACOS FECHADOS DE 50 KG"));
        j->B_OK->click();
    };
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        digita(w, {{"quantidade_compra_1", 4.0}});
        QCOMPARE(b.justificativas, 1);
        // Only the price changes. The quantity still differs from the request, but it equals the
        // saved 4, so the count of dialogs stays at 1 and the total becomes 4 x 2.5 = 10.
        digita(w, {{"valor_unitario_1", 2.5}});
        QCOMPARE(b.justificativas, 1);
        QCOMPARE(valor(w, "quantidade_compra_1"), 4.0);
        QCOMPARE(valor(w, "valor_total_1"), 10.0);
        // cancelling a later edit goes back to the saved row
        w->Q_Material->Edit();
        // Set in the row but never posted. Cancel must bring back the 4 saved by the first post,
        // not the 3 the matrix was opened with.
        campo(w, "quantidade_compra_1")->SetAsFloat(7);
        w->Q_Material->Cancel();
        QCOMPARE(valor(w, "quantidade_compra_1"), 4.0);
    });
    // Quantity, total and justification in one text: the second post must have written the new
    // total without clearing the justification saved by the first.
    QCOMPARE(f.tdb.scalar(QStringLiteral(
                 "select quantidade_compra || '/' || valor_total::float8 || '/' || justificativa_quantidade"
                 " from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
                              .arg(idFornecedor(1, 1))),
        QStringLiteral("4/10/SACOS FECHADOS DE 50 KG"));
    QCOMPARE(f.messages.size(), 1); // the dialog's question, once
}

// A price that comes from a valid contract cannot be changed in the quotation. The link to the
// contract item alone is not enough: with an expired contract the typed price is accepted.
void TstPurchasingValuation::contractPrice_data()
{
    QTest::addColumn<int>("codigoFornecedor");
    QTest::addColumn<int>("material");
    QTest::addColumn<int>("itemContrato"); // 0: not from a contract
    QTest::addColumn<bool>("revertido");
    QTest::newRow("valid contract: price reverted") << 101 << 1001 << 1 << true;
    QTest::newRow("no contract: price saved") << 102 << 1001 << 0 << false;
    QTest::newRow("expired contract: price saved") << 105 << 2001 << 5 << false;
}

// Types price, delivery time and brand in one post, to show that the contract protects the price
// alone and does not refuse the row.
void TstPurchasingValuation::contractPrice()
{
    QFETCH(int, codigoFornecedor);
    QFETCH(int, material);
    QFETCH(int, itemContrato);
    QFETCH(bool, revertido);
    PurchasingFixture f;
    // 10 units at 2.38 give the 23.8 that must still stand after a revert.
    QString sql = processo(1, {{material, 10}}) + fornecedor(1, 1, codigoFornecedor) + item(1, 1, material, 2.38, 23.8);
    // Without this link the item is an ordinary one, whatever contracts the supplier has.
    if (itemContrato)
        sql += QStringLiteral("update korva_mat.cotacao_compra_material set id_contrato_fornecedor_item = %1;")
                   .arg(itemContrato);
    QVERIFY(f.tdb.exec(sql));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        digita(w, {{"valor_unitario_1", 3.0}, {"prazo_entrega_1", 12}, {"marca_1", "MARCA NOVA"}});
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        QCOMPARE(valor(w, "valor_unitario_1"), revertido ? 2.38 : 3.0);
        // The total is worked out after the price has been put back: 10 x 2.38 = 23.8. A total of
        // 30 beside a price of 2.38 would mean that the steps ran in the wrong order.
        QCOMPARE(valor(w, "valor_total_1"), revertido ? 23.8 : 30.0);
    });
    const QString where =
        QStringLiteral(" from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
            .arg(idFornecedor(1, 1));
    QCOMPARE(f.tdb.scalar("select valor_unitario::float8" + where).toDouble(), revertido ? 2.38 : 3.0);
    QCOMPARE(f.tdb.scalar("select prazo_entrega::float8" + where).toDouble(), 12.0);
    QCOMPARE(f.tdb.scalar("select marca" + where), QStringLiteral("MARCA NOVA"));
    // Exactly one message, compared as a whole list, so a repeated warning fails too. The post
    // still succeeds; the message informs and does not abandon the row.
    if (revertido)
        QCOMPARE(f.messages,
            QStringList {"Não é possível alterar o valor do item, pois o mesmo é de origem de um contrato!"});
    else
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingValuation::currencies_data()
{
    QTest::addColumn<int>("moeda2");
    QTest::newRow("one currency: factor 1") << 1;
    QTest::newRow("dollar") << 2;
    QTest::newRow("euro") << 3;
}

// Supplier 1 needs no conversion and supplier 2 uses the currency of the test row. The totals are
// compared after conversion, while each item is stored in its supplier's own currency.
void TstPurchasingValuation::currencies()
{
    QFETCH(int, moeda2);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 104) + fornecedor(1, 2, 102, moeda2)
        + item(1, 1, 1001, 1, 10) + item(1, 2, 1001, 1, 10)));
    // The rate is asked from the server for the current day, as the test must not depend on a
    // fixed one.
    const double fator = moeda2 == 1
        ? 1.0
        : f.tdb
              .scalar(QStringLiteral("select korva_fin.valor_indice(%1, date_trunc('day', korva.sysdate()))::float8")
                          .arg(moeda2))
              .toDouble();
    QVERIFY(fator > 0);
    // the converted total in cents, as the server rounds it when the matrix is read
    const double convertido = moeda2 == 1
        ? 17.0
        : f.tdb
              .scalar(QStringLiteral(
                  "select round(korva_fin.valor_indice(%1, date_trunc('day', korva.sysdate())) * 17, 2)::float8")
                          .arg(moeda2))
              .toDouble();
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        // Conversion is switched on only when the quotation mixes currencies. With a single one
        // the parameter is "N" and the factor is 1.
        QCOMPARE(w->Q_Material->ParamByName("converter")->AsString(), QString(moeda2 == 1 ? "N" : "S"));
        // For 10 units this gives totals of 500 and 17, each in the supplier's own currency.
        digita(w, {{"valor_unitario_1", 50.0}, {"valor_unitario_2", 1.7}});
        QCOMPARE(valor(w, "valor_total_1"), 500.0);
        QCOMPARE(valor(w, "valor_total_2"), 17.0);
        QCOMPARE(valor(w, "valor_total_convertido_1"), 500.0);
        // Compared digit for digit: the client computes the converted total after a post, the
        // server when it reads, and both roundings have to end at the same double.
        QCOMPARE(exato(valor(w, "valor_total_convertido_2")), exato(convertido));
        // The ideal is the lower converted total. Comparing the raw 500 and 17 would mix
        // currencies.
        QCOMPARE(valor(w, "menor_valor"), std::min(500.0, convertido));
        // read again, the server shows the same converted total
        w->B_LocalizaClick();
        QCOMPARE(exato(valor(w, "valor_total_convertido_2")), exato(convertido));
    });
    // the items keep the supplier's own currency
    QCOMPARE(f.tdb
                 .scalar(QStringLiteral("select valor_total::float8 from korva_mat.cotacao_compra_material"
                                        " where id_cotacao_compra_fornecedor = %1")
                             .arg(idFornecedor(1, 2)))
                 .toDouble(),
        17.0);
}

// Each row is a change that must stop the save with its own message. estado is a statement that
// first brings the quotation into the state needed, empty when the seeded one will do.
void TstPurchasingValuation::refusals_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("mensagem");
    // Once an item has a winner the quotation counts as closed, so even an ordinary price is
    // refused.
    QTest::newRow("winners recorded") << "update korva_mat.cotacao_compra_material set vencedor = 1" << 1001
                                      << "valor_unitario_1" << QVariant(9.0)
                                      << "Não é possível alterar os dados, a cotação está encerrada!";
    QTest::newRow("tax type other than % and $") << "" << 1001 << "tipo_imposto_1" << QVariant("X")
                                                 << "Tipo imposto inválido. Os valores permitidos são \"%\" e \"$\" !";
    QTest::newRow("unit not registered for the material")
        << "" << 1001 << "unidade_compra_1" << QVariant("CX")
        << "A unidade de medida informada não está cadastrada para o material 1001!\n"
           "Por favor informe uma unidade válida ou cadastre-a no Cadastro de Materiais, aba Compras , grupo Conversão "
           "de Unidades!";
    // Edits the row of 2003 while 1001 stands in the same quotation. The price itself is valid;
    // the mixture of the two items is what gets refused.
    QTest::newRow("untracked item among tracked ones")
        << "" << 2003 << "valor_unitario_1" << QVariant(9.0)
        << "ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor "
           "verifique.";
}

// A refusal has three sides, all checked: the message shown, the row left in edit with the typed
// value, and the database unchanged.
void TstPurchasingValuation::refusals()
{
    QFETCH(QString, estado);
    QFETCH(int, material);
    QFETCH(QString, coluna);
    QFETCH(QVariant, valor);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}, {2003, 10}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 1, 10)
        + item(1, 1, 2003, 1, 10, "UN")));
    // Runs after the seeding, since the statement updates items that must already exist.
    if (!estado.isEmpty())
        QVERIFY(f.tdb.exec(estado));
    // A picture of prices, totals and tax types in a fixed order, compared at the end with the
    // same query. The order by is needed because string_agg otherwise promises no order.
    const QString antes = f.tdb.scalar("select string_agg(valor_unitario || '/' || valor_total || '/' || tipo_imposto,"
                                       " ',' order by codigo_material) from korva_mat.cotacao_compra_material");
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        QVERIFY(w->Q_Material->Locate("codigo_material", double(material)));
        w->Q_Material->Edit();
        campo(w, coluna)->SetValue(valor);
        bool abandonado = false;
        // A refusal shows its message first and then leaves by EAbort, which carries no further
        // text for the user. Other exception types are not caught here and fail the test.
        try {
            w->AtualizaDadosMateriais();
        } catch (const EAbort &) {
            abandonado = true;
        }
        QVERIFY(abandonado);
        // the row stays in edit with what was typed
        QCOMPARE(w->Q_Material->State(), dsEdit);
        QCOMPARE(campo(w, coluna)->Value().toString(), valor.toString());
        // The window saves pending changes when it closes. Without the cancel the refused row
        // would be tried again and its message would appear twice.
        w->Q_Material->Cancel();
    });
    QCOMPARE(f.messages.join('\n'), mensagem);
    QCOMPARE(f.tdb.scalar("select string_agg(valor_unitario || '/' || valor_total || '/' || tipo_imposto,"
                          " ',' order by codigo_material) from korva_mat.cotacao_compra_material"),
        antes);
}

// The same calculation and writing as in a post, but called step by step on a row that stays in
// edit: RecalculaTotalItem fills the totals, Q_MaterialAfterPost writes the items.
void TstPurchasingValuation::directCallWithoutPost()
{
    // What the requests dialog does after adding contract suppliers: the row in edit,
    // its totals recomputed and written without a post.
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 104) + fornecedor(1, 2, 102)
        + item(1, 1, 1001, 1, 10) + item(1, 2, 1001, 2, 20)));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        w->Q_Material->Edit();
        campo(w, "valor_unitario_2")->SetAsFloat(0.5);
        w->RecalculaTotalItem();
        // 10 x 0.5 = 5 becomes the ideal, which puts supplier 1's 10 at (10 - 5) / 5 = 100% above
        // it. None of this is in the database yet.
        QCOMPARE(valor(w, "valor_total_2"), 5.0);
        QCOMPARE(valor(w, "menor_valor"), 5.0);
        QCOMPARE(valor(w, "percentual_menor_valor_1"), 100.0);
        // Called as a plain method, so the dataset's state does not change. The checks below show
        // the item written although the row was never posted.
        w->Q_MaterialAfterPost(w->Q_Material);
        QCOMPARE(w->Q_Material->State(), dsEdit);
        QCOMPARE(f.tdb
                     .scalar(QStringLiteral("select valor_total::float8 from korva_mat.cotacao_compra_material"
                                            " where id_cotacao_compra_fornecedor = %1")
                                 .arg(idFornecedor(1, 2)))
                     .toDouble(),
            5.0);
        // Both header totals are recomputed, also that of supplier 1, whose price was not touched.
        QCOMPARE(w->QueryFornecedor(2)->FieldByName("valor_total")->AsFloat(), 5.0);
        QCOMPARE(w->QueryFornecedor(1)->FieldByName("valor_total")->AsFloat(), 10.0);
        // Drops only the row's edit state; the item written above stays in the database.
        w->Q_Material->Cancel();
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Two sizes are needed to show that the cost of the set-based mode does not grow: the bound for
// one mode depends on n, for the other it is fixed.
void TstPurchasingValuation::setBasedEqualsPerSupplier_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("2 suppliers") << 2;
    QTest::newRow("7 suppliers") << 7;
}

// The two ways of writing must leave the same matrix, items, change log and header totals. They
// may differ only in the number of round trips to the server.
void TstPurchasingValuation::setBasedEqualsPerSupplier()
{
    QFETCH(int, n);
    PurchasingFixture f;
    // Processes 1 and 2 hold the same quotation; 1 is valued one supplier at a time,
    // 2 in sets. Every third supplier quotes in dollars, every other has a discount.
    QString sql;
    for (int k : {1, 2}) {
        sql += processo(k, {{1001, 100}, {1003, 40}});
        for (int p = 1; p <= n; ++p) {
            sql += fornecedor(k, p, 104 + p, p % 3 == 0 ? 2 : 1) + item(k, p, 1001, p, 100 * p, "SC", 2)
                + item(k, p, 1003, 1.5 * p, 15 * p);
            if (p % 2 == 0)
                sql +=
                    QStringLiteral("update korva_mat.cotacao_compra_fornecedor set desconto = 5, tipo_desconto = 'P',"
                                   " acrescimo = 7.25, tipo_acrescimo = 'V', valor_frete = 3.1"
                                   " where id_cotacao_compra_fornecedor = %1;")
                        .arg(idFornecedor(k, p));
        }
    }
    QVERIFY(f.tdb.exec(sql));
    // Indexed by the process number, 1 or 2, so element 0 stays unused here and in viagens.
    QStringList matriz[3];
    quint64 viagens[3] = {0, 0, 0};
    for (int k : {1, 2}) {
        Bancada b {f, {}, 0};
        b.abre(k, [&](TF_CotacaoCompraDetalhe *w) {
            // Has to come before the first post, as the mode decides how that post writes its
            // items.
            DefineModoGravacao(w, k == 1 ? ModoGravacao::PorFornecedor : ModoGravacao::EmConjunto);
            QVERIFY(w->Q_Material->Locate("codigo_material", 1001.0));
            QVariantMap v;
            for (int p = 1; p <= n; ++p) {
                // Prices with endless decimals, 1/3 + 10.07 for supplier 1, force both modes to
                // round. Any difference in where they round then shows up in the comparison.
                v.insert(QStringLiteral("valor_unitario_%1").arg(p), 1.0 / (p + 2) + 10.07 * p);
                v.insert(QStringLiteral("valor_imposto_%1").arg(p), p % 2 ? 5.5 : 1.1);
                v.insert(QStringLiteral("percentual_icms_%1").arg(p), 12.0);
                // Suppliers alternate between percent and amount taxes, so one single post holds
                // both kinds.
                v.insert(QStringLiteral("tipo_imposto_%1").arg(p), p % 2 ? "%" : "$");
                v.insert(QStringLiteral("valor_icms_st_%1").arg(p), 0.33 * p);
                v.insert(QStringLiteral("marca_%1").arg(p), QStringLiteral("MARCA %1").arg(p));
            }
            // Measured around the first post only. Locating rows, opening the workspace and the
            // second post are left out of the count.
            const quint64 antes = f.db->RoundTrips();
            digita(w, v);
            viagens[k] = f.db->RoundTrips() - antes;
            QCOMPARE(w->Q_Material->State(), dsBrowse);
            QVERIFY(w->Q_Material->Locate("codigo_material", 1003.0));
            // A second, smaller post on another row: one price goes to 0 and two cells of supplier
            // 2 change, so that unchanged suppliers and a zero total are covered too.
            digita(w, {{"valor_unitario_1", 0.0}, {"valor_desconto_2", 1.25}, {"prazo_entrega_2", 4}});
            // Keeps each column of the current row with its name, so a failed comparison tells
            // which column differs.
            for (const QString &c : w->Q_Material->FieldNames())
                matriz[k] << c + '=' + w->Q_Material->FieldByName(c)->AsString();
            for (int p = 1; p <= n; ++p)
                matriz[k] << QString::number(w->QueryFornecedor(p)->FieldByName("valor_total")->AsFloat(), 'g', 17);
        });
    }
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Lists compared element by element, the set-based one against the one written per supplier,
    // which serves as the reference.
    QCOMPARE(matriz[2], matriz[1]);
    // The arg call with three strings replaces all its markers in one pass, so the %1 inside the
    // from text survives it and is filled by the following arg with the process number. Joining
    // the two calls differently would put the number in the wrong place.
    auto linhas = [&](int k, const QString &select, const QString &from) {
        return f.tdb.scalar(QStringLiteral("select string_agg(%1, E'\\n' order by %2) %3")
                                .arg(select, QStringLiteral("cf.ordem, x.codigo_material, x.ident"), from)
                                .arg(Base + k));
    };
    // Identifiers are left out on purpose, since they differ between the two processes. The
    // supplier is named by its order instead. concat_ws skips nulls, so an empty column leaves no
    // gap in the line.
    const QString itens =
        "concat_ws('|', cf.ordem, x.codigo_material, x.codigo_unidade_medida, x.quantidade, x.quantidade_compra,"
        " x.valor_unitario, x.tipo_imposto, x.valor_imposto, x.percentual_icms, x.valor_acrescimo,"
        " x.valor_desconto, x.valor_icms_st, x.valor_total, x.prazo_entrega, x.marca, x.vencedor,"
        " x.justificativa_quantidade)";
    // The inner select renames the item's identifier to ident, so the one order by in linhas fits
    // items, log and headers alike.
    const QString deItens =
        "from (select m.*, m.id_cotacao_compra_material ident from korva_mat.cotacao_compra_material m) x"
        " join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra_fornecedor = "
        "x.id_cotacao_compra_fornecedor"
        " where cf.id_cotacao_compra = %1";
    // The log has to match as well: both modes must record the same fields with the same old and
    // new values.
    const QString log = "concat_ws('|', cf.ordem, x.codigo_material, x.nome_campo, x.valor_anterior, x.valor_atual)";
    const QString deLog =
        "from (select l.*, l.id_cotacao_compra_material_log ident from korva_mat.cotacao_compra_material_log l) x"
        " join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra_fornecedor = "
        "x.id_cotacao_compra_fornecedor"
        " where cf.id_cotacao_compra = %1";
    // Two empty results would also be equal, so first make sure there is something to compare.
    QVERIFY(!linhas(1, itens, deItens).isEmpty());
    QCOMPARE(linhas(2, itens, deItens), linhas(1, itens, deItens));
    QVERIFY(!linhas(1, log, deLog).isEmpty());
    QCOMPARE(linhas(2, log, deLog), linhas(1, log, deLog));
    const QString cab = "concat_ws('|', cf.ordem, cf.valor_total)";
    // A header has neither material nor item identifier. The zeros supply the columns that the
    // shared order by names.
    const QString deCab = "from (select c.*, 0 ident, 0 codigo_material from korva_mat.cotacao_compra_fornecedor c) x"
                          " join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra_fornecedor = "
                          "x.id_cotacao_compra_fornecedor"
                          " where cf.id_cotacao_compra = %1";
    QCOMPARE(linhas(2, cab, deCab), linhas(1, cab, deCab));
    // one statement per supplier and step against a fixed number of requests
    QVERIFY2(viagens[1] >= quint64(3 * n), qPrintable(QString::number(viagens[1])));
    QVERIFY2(viagens[2] <= 5, qPrintable(QString::number(viagens[2])));
}

// Calls the database function directly with a hand-written list of items, without the workspace,
// to check its rights, its results and what it stores.
void TstPurchasingValuation::buyerRoleWritesInSets()
{
    // The buyer's role may call the set-based writing; it runs with the caller's rights.
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 102) + fornecedor(1, 2, 104)
        + item(1, 1, 1001, 1, 10) + item(1, 2, 1001, 2, 20) + item(1, 2, 1003, 3, 30)));
    // Applies to the session, so it stays in force for the query below until the role is reset.
    f.db->Execute(QStringLiteral("set role korva_user"));
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // One call writes the items of one material for several suppliers and returns, for each, the
    // sum of all its items, which the header total can start from.
    q.SQL.SetText(QStringLiteral("select G.id_cotacao_compra_fornecedor, G.total_itens from"
                                 " korva_mat_pkg_cotacao_compra_material.gravar_itens_material(:m, :u, :i::jsonb) G"));
    q.ParamByName("m")->SetAsFloat(1001);
    q.ParamByName("u")->SetAsString("KG");
    // One array element per supplier. The "%" given as a tax type is followed by a quote and not
    // by a digit, so arg leaves it alone and fills only %1 and %2.
    q.ParamByName("i")->SetAsString(QStringLiteral(
        "[{\"id_cotacao_compra_fornecedor\": %1, \"quantidade\": 10, \"quantidade_compra\": 10, \"valor_unitario\": "
        "0.1,"
        " \"valor_imposto\": 0, \"percentual_icms\": 0, \"tipo_imposto\": \"$\", \"valor_total\": 1.0000000000000002,"
        " \"prazo_entrega\": 3, \"marca\": null, \"valor_acrescimo\": 0, \"valor_desconto\": 0, \"valor_icms_st\": 0},"
        " {\"id_cotacao_compra_fornecedor\": %2, \"quantidade\": 10, \"quantidade_compra\": 10, \"valor_unitario\": 2,"
        " \"valor_imposto\": 5, \"percentual_icms\": 12, \"tipo_imposto\": \"%\", \"valor_total\": 23.4,"
        " \"prazo_entrega\": 0, \"marca\": \"X\", \"valor_acrescimo\": 0, \"valor_desconto\": 0, \"valor_icms_st\": "
        "0}]")
                                        .arg(idFornecedor(1, 1))
                                        .arg(idFornecedor(1, 2)));
    q.Open();
    QCOMPARE(q.RecordCount(), 2);
    QCOMPARE(q.Fields(0)->AsFloat(), double(idFornecedor(1, 1)));
    // The smallest double above 1. It shows that the function passes the value on without
    // rounding; the exact check is the text comparison further down, as QCOMPARE on doubles is
    // tolerant.
    QCOMPARE(q.Fields(1)->AsFloat(), 1.0000000000000002);
    q.Next();
    // 23.4 for the item just written plus 30 for material 1003, which was not part of the call.
    QCOMPARE(q.Fields(1)->AsFloat(), 53.4);
    q.Close();
    // Gives the session its own rights back before the results are checked.
    f.db->Execute(QStringLiteral("reset role"));
    // Supplier 1's line has no brand because concat_ws drops the null. The types "$" and "%"
    // arrive as V and P, and the untouched item of 1003 comes last.
    QCOMPARE(f.tdb.scalar(QStringLiteral(
                 "select string_agg(concat_ws('/', valor_total, tipo_imposto, prazo_entrega, marca),"
                 " ' ' order by id_cotacao_compra_fornecedor, codigo_material)"
                 " from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor in (%1, %2)")
                              .arg(idFornecedor(1, 1))
                              .arg(idFornecedor(1, 2))),
        QStringLiteral("1.0000000000000002/V/3 23.4/P/0/X 30/P/0"));
}

// A price or tax cell the buyer clears is saved as 0 in either writing mode, instead of the
// save being refused.
void TstPurchasingValuation::clearedCellsStoredAsZero_data()
{
    // The mode travels through the table as an int, which needs no metatype registration, and is
    // cast back to ModoGravacao before use.
    QTest::addColumn<int>("modo");
    QTest::newRow("per supplier") << int(ModoGravacao::PorFornecedor);
    QTest::newRow("in sets") << int(ModoGravacao::EmConjunto);
}

// The seeded price, tax and ST are all above zero, so the zeros read at the end can only come from
// the save.
void TstPurchasingValuation::clearedCellsStoredAsZero()
{
    QFETCH(int, modo);
    PurchasingFixture f;
    // only this process's item: the demo quotations of the material have winners, whose
    // values the server keeps
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 4, 40)
        + QStringLiteral("update korva_mat.cotacao_compra_material set valor_imposto = 5, valor_icms_st = 2"
                         " where codigo_material = 1001 and id_cotacao_compra_fornecedor = %1;")
              .arg(idFornecedor(1, 1))));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        DefineModoGravacao(w, ModoGravacao(modo));
        // An invalid QVariant leaves the cell null, as when the buyer deletes its content. The
        // quantity is kept, so the total is 10 x 0 = 0.
        digita(w, {{"valor_unitario_1", QVariant()}, {"valor_imposto_1", QVariant()}, {"valor_icms_st_1", QVariant()}});
        QCOMPARE(w->Q_Material->State(), dsBrowse);
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Cast to float8, so the four columns read "0" whatever scale they are stored with; rows()
    // joins them with "|".
    QCOMPARE(f.tdb.rows(QStringLiteral(
                 "select valor_unitario::float8, valor_imposto::float8, valor_icms_st::float8, valor_total::float8"
                 "  from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
                            .arg(idFornecedor(1, 1))),
        QStringList {"0|0|0|0"});
}

// The rounding of the valuation: from the decimal a double stands for, half away from zero.
void TstPurchasingValuation::roundingHalfAwayFromZero_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("arredondado");
    // The product is 0.30000000000000004 in binary and must end as the same double as the literal
    // 0.3.
    QTest::newRow("3 x 0.1") << 3 * 0.1 << 2 << 0.3;
    // This value and the next one lie just above and just below 94.164. Both must round to 94.16,
    // so the noise cannot tip the result.
    QTest::newRow("noise above") << 94.16400000000002 << 2 << 94.16;
    QTest::newRow("noise below") << 94.16399999999999 << 2 << 94.16;
    // The double nearest to 1.005 is slightly below it, so multiplying by 100 and rounding could
    // give 1.00. Starting from the decimal 1.005 gives 1.01.
    QTest::newRow("half up") << 1.005 << 2 << 1.01;
    QTest::newRow("half, binary below") << 2.675 << 2 << 2.68;
    // Away from zero means -1.01; rounding halves upwards would give -1.00.
    QTest::newRow("half negative") << -1.005 << 2 << -1.01;
    QTest::newRow("five decimals") << 1.234565 << 5 << 1.23457;
    // Fifteen significant digits, about as many as a double can hold reliably, and the half must
    // still be recognised.
    QTest::newRow("large") << 123456789012.345 << 2 << 123456789012.35;
    QTest::newRow("already at scale") << 17.5 << 2 << 17.5;
}

void TstPurchasingValuation::roundingHalfAwayFromZero()
{
    QFETCH(double, valor);
    QFETCH(int, casas);
    QFETCH(double, arredondado);
    // Compared as text with 17 digits. QCOMPARE on the doubles would accept a result that is off
    // in the last bit.
    QCOMPARE(exato(korva::ArredondaValor(valor, casas)), exato(arredondado));
}

// Computed amounts are stored at the scale they are shown with (cents for totals, five
// decimals for unit prices), rounded half away from zero, and the row holds what is stored.
void TstPurchasingValuation::storedAtDisplayScale_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("u");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("ipi");
    QTest::addColumn<double>("icms");
    QTest::addColumn<double>("desconto");
    // True: quantity, price and discount go through the grid as keystrokes. That path does not
    // type IPI and ICMS, so rows using it must leave them at 0.
    QTest::addColumn<bool>("teclado");
    QTest::addColumn<double>("total");
    // The two texts are what the server prints for the stored numbers, so surplus decimals cannot
    // hide behind a tolerant comparison.
    QTest::addColumn<QString>("totalGravado");
    QTest::addColumn<QString>("unitarioGravado");
    QTest::newRow("3 x 0.1") << 3.0 << 0.1 << "$" << 0.0 << 0.0 << 0.0 << false << 0.3 << "0.3"
                             << "0.1";
    // 3 x 31.388 = 94.164, stored as 94.16.
    QTest::newRow("31.388 x 3 typed") << 3.0 << 31.388 << "$" << 0.0 << 0.0 << 0.0 << true << 94.16 << "94.16"
                                      << "31.388";
    // 3 x 0.335 = 1.005, exactly half a cent, which goes up to 1.01.
    QTest::newRow("half a cent: away from zero") << 3.0 << 0.335 << "$" << 0.0 << 0.0 << 0.0 << false << 1.01 << "1.01"
                                                 << "0.335";
    // 7 x 1.2345 = 8.6415, plus 17% = 10.110555, stored as 10.11. The price keeps its four
    // decimals; only the total is cut to cents.
    QTest::newRow("percent taxes on a 4-decimal price")
        << 7.0 << 1.2345 << "%" << 5.0 << 12.0 << 0.0 << false << 10.11 << "10.11"
        << "1.2345";
    // The price becomes 1.23457 and the total 12.35. The row holds the price as typed until it is
    // saved.
    QTest::newRow("price beyond 5 decimals typed")
        << 10.0 << 1.234567 << "$" << 0.0 << 0.0 << 0.0 << true << 12.35 << "12.35"
        << "1.23457";
    QTest::newRow("discount with cents typed") << 3.0 << 0.7 << "$" << 0.0 << 0.0 << 0.1 << true << 2.0 << "2"
                                               << "0.7";
}

// Follows one amount from the typed cell to the row, the stored item and the supplier header, and
// expects the same double in all of them.
void TstPurchasingValuation::storedAtDisplayScale()
{
    QFETCH(double, q);
    QFETCH(double, u);
    QFETCH(QString, tipo);
    QFETCH(double, ipi);
    QFETCH(double, icms);
    QFETCH(double, desconto);
    QFETCH(bool, teclado);
    QFETCH(double, total);
    QFETCH(QString, totalGravado);
    QFETCH(QString, unitarioGravado);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, q}}) + fornecedor(1, 1, 102) + item(1, 1, 1001, 1, 10)));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        // Fifteen digits print 31.388 without binary noise, and the comma is the decimal separator
        // the grid expects from the keyboard.
        auto texto = [](double v) {
            return QString::number(v, 'g', 15).replace('.', ',');
        };
        if (teclado) {
            w->Q_Material->Edit();
            campo(w, "tipo_imposto_1")->SetValue(tipo);
            DigitaNaGrade(w, 1, "QUANTIDADE", texto(q));
            DigitaNaGrade(w, 1, "VALOR_UNITARIO", texto(u));
            if (desconto != 0)
                DigitaNaGrade(w, 1, "DESCONTO", texto(desconto));
            // Typing leaves the row in edit with the unrounded price, 1.234567 in one case.
            // Rounding belongs to the save and not to the keystrokes.
            QCOMPARE(w->Q_Material->State(), dsEdit);
            QCOMPARE(valor(w, "valor_unitario_1"), u);
            w->AtualizaDadosMateriais();
        } else {
            digita(w,
                {{"tipo_imposto_1", tipo}, {"quantidade_compra_1", q}, {"valor_unitario_1", u},
                    {"valor_imposto_1", ipi}, {"percentual_icms_1", icms}, {"valor_desconto_1", desconto}});
        }
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        QCOMPARE(exato(valor(w, "valor_total_1")), exato(total));
        QCOMPARE(exato(valor(w, "valor_total_convertido_1")), exato(total));
        QCOMPARE(exato(valor(w, "menor_valor")), exato(total));
        QCOMPARE(gravado(f, 1, 1, 1001, "valor_total"), totalGravado);
        QCOMPARE(gravado(f, 1, 1, 1001, "valor_unitario"), unitarioGravado);
        // the row holds what the server holds
        QCOMPARE(exato(valor(w, "valor_unitario_1")), exato(unitarioGravado.toDouble()));
        // With a single item and no header discount, surcharge or freight, the supplier's total
        // equals the item's.
        QCOMPARE(exato(w->QueryFornecedor(1)->FieldByName("valor_total")->AsFloat()), exato(total));
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select valor_total::text from korva_mat.cotacao_compra_fornecedor"
                                         " where id_cotacao_compra_fornecedor = %1")
                              .arg(idFornecedor(1, 1))),
        totalGravado);
}

// Prices with four decimals on many items: every item total is stored in cents and the
// supplier's total is the exact sum of them (freight, 10% discount) in cents.
void TstPurchasingValuation::headerTotalOfManyItems()
{
    PurchasingFixture f;
    const QList<int> materiais {1001, 1002, 1003, 1004, 1006, 1007, 1008};
    const QList<double> precos {1.2345, 2.3456, 3.4567, 4.5678, 5.6789, 6.7891, 7.8912};
    QList<QPair<int, double>> pedidos;
    QString itens;
    // Three units each, so a price with four decimals gives a total with more than two: 3 x 1.2345
    // = 3.7035, stored as 3.70.
    for (int m : materiais) {
        pedidos << qMakePair(m, 3.0);
        itens += item(1, 1, m, 1, 3, "KG", 3);
    }
    QVERIFY(f.tdb.exec(processo(1, pedidos) + fornecedor(1, 1, 102) + itens
        + QStringLiteral("update korva_mat.cotacao_compra_fornecedor set desconto = 10, tipo_desconto = 'P',"
                         " tipo_frete = 'F', valor_frete = 3.1 where id_cotacao_compra_fornecedor = %1;")
              .arg(idFornecedor(1, 1))));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        // One post per material, so the header total is recomputed seven times and the last result
        // must carry no noise from the earlier ones.
        for (int i = 0; i < materiais.size(); ++i) {
            QVERIFY(w->Q_Material->Locate("codigo_material", double(materiais[i])));
            digita(w, {{"valor_unitario_1", precos[i]}});
            QCOMPARE(w->Q_Material->State(), dsBrowse);
        }
        // 3.70 + 7.04 + 10.37 + 13.70 + 17.04 + 20.37 + 23.67 = 95.89; 3.10 + 95.89 - 9.589
        QCOMPARE(exato(w->QueryFornecedor(1)->FieldByName("valor_total")->AsFloat()), exato(89.4));
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    const QString de = QStringLiteral(" from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
                           .arg(idFornecedor(1, 1));
    QCOMPARE(f.tdb.scalar("select string_agg(valor_total::text, ' ' order by codigo_material)" + de),
        QStringLiteral("3.7 7.04 10.37 13.7 17.04 20.37 23.67"));
    // The sum is made by the server on the stored values, so an item kept with more than two
    // decimals would show up here.
    QCOMPARE(f.tdb.scalar("select sum(valor_total)::text" + de), QStringLiteral("95.89"));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select valor_total::text from korva_mat.cotacao_compra_fornecedor"
                                         " where id_cotacao_compra_fornecedor = %1")
                              .arg(idFornecedor(1, 1))),
        QStringLiteral("89.4"));
}

// The footer "Valor Ideal" is the sum of every row's ideal value after each posted row,
// whichever rows were edited before, and equals what the server sums when the matrix is
// read again.
void TstPurchasingValuation::idealFooterFollowsEveryRow()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}, {1003, 10}, {1008, 10}}) + fornecedor(1, 1, 104) + fornecedor(1, 2, 102)
        + item(1, 1, 1001, 5, 50) + item(1, 2, 1001, 6, 60) + item(1, 1, 1003, 3, 30) + item(1, 2, 1003, 4, 40)
        + item(1, 1, 1008, 2, 20) + item(1, 2, 1008, 2.5, 25)));
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        // Compares three sources: the label on screen, the sum over all rows, and the field in the
        // current row. A failed check returns only from this lambda, so the steps after it still
        // run.
        auto rodape = [w](double esperado) {
            QCOMPARE(w->lblTotalMenorValor->text(), campo(w, "total_menor_valor")->FormatValue(esperado));
            QCOMPARE(exato(somaMenorValor(w)), exato(esperado));
            QCOMPARE(exato(valor(w, "total_menor_valor")), exato(esperado));
        };
        // 50 for 1001, 30 for 1003 and 20 for 1008.
        rodape(100);
        // the ideal value of 1001 goes from supplier 1 to supplier 2 (typed)
        QVERIFY(w->Q_Material->Locate("codigo_material", 1001.0));
        // 10 x 7.123 = 71.23 is above supplier 2's 60, so the row's ideal rises from 50 to 60 and
        // the footer from 100 to 110.
        DigitaNaGrade(w, 1, "VALOR_UNITARIO", QStringLiteral("7,123"));
        w->AtualizaDadosMateriais();
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        QCOMPARE(valor(w, "menor_valor"), 60.0);
        rodape(110);
        // another row: its own old footer value must not come back
        QVERIFY(w->Q_Material->Locate("codigo_material", 1003.0));
        // 10 x 2.6666 = 26.666, rounded to 26.67. The footer is 60 + 26.67 + 20 = 106.67; starting
        // from the 100 this row was read with would give 96.67.
        digita(w, {{"valor_unitario_2", 2.6666}});
        QCOMPARE(valor(w, "menor_valor"), 26.67);
        rodape(106.67);
        // read again from the server: the same footer
        w->B_LocalizaClick();
        QCOMPARE(w->lblTotalMenorValor->text(), campo(w, "total_menor_valor")->FormatValue(106.67));
        QCOMPARE(exato(valor(w, "total_menor_valor")), exato(106.67));
        // every total of a row to 0: its ideal value stays, the footer still adds up the rows
        QVERIFY(w->Q_Material->Locate("codigo_material", 1008.0));
        // The 20 of the former prices is kept, so the footer does not move even though both totals
        // are now 0.
        digita(w, {{"valor_unitario_1", 0.0}, {"valor_unitario_2", 0.0}});
        QCOMPARE(valor(w, "menor_valor"), 20.0);
        rodape(106.67);
        // back to the first row
        QVERIFY(w->Q_Material->Locate("codigo_material", 1001.0));
        // 10 x 4 = 40 is now below supplier 2's 60: 40 + 26.67 + 20 = 86.67.
        digita(w, {{"valor_unitario_1", 4.0}});
        QCOMPARE(valor(w, "menor_valor"), 40.0);
        rodape(86.67);
        // a row given up shows the saved rows again
        w->Q_Material->Edit();
        campo(w, "valor_unitario_1")->SetAsFloat(1);
        // Recomputes without a post. The footer already follows the row being edited: 10 + 26.67 +
        // 20 = 56.67.
        w->RecalculaTotalItem();
        rodape(56.67);
        // The label has to follow the cancel as well, otherwise it would go on showing the 56.67
        // of values that were given up.
        w->Q_Material->Cancel();
        QCOMPARE(w->lblTotalMenorValor->text(), campo(w, "total_menor_valor")->FormatValue(86.67));
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Negative quantities, prices, taxes, discounts and surcharges, and an item total below
// zero, are refused: the post is abandoned, the row stays as typed, nothing is written and
// no negative value becomes the ideal value.
void TstPurchasingValuation::negativeValuesRefused_data()
{
    QTest::addColumn<QVariantMap>("valores");
    QTest::addColumn<bool>("teclado"); // price and discount typed into the grid
    QTest::addColumn<QString>("mensagem");
    // The arg call with the field's caption fills %1 only and leaves %2 for the supplier's name,
    // which is read from the database inside the test. The second text has just %2, and arg fills
    // the lowest marker present, so both take the name the same way.
    const QString negativo = QStringLiteral("Valores negativos não são permitidos: %1 do fornecedor %2.");
    const QString total =
        QStringLiteral("O valor total do item do fornecedor %2 ficaria negativo. Verifique o desconto informado.");
    QTest::newRow("quantity") << QVariantMap {{"quantidade_compra_1", -10.0}} << false << negativo.arg("Quantidade");
    QTest::newRow("unit price") << QVariantMap {{"valor_unitario_1", -8.38}} << false << negativo.arg("Valor Unitário");
    // Taken as 1% less tax the total would still be 49.5, so the refusal has to come from the sign
    // of the field and not from the total.
    QTest::newRow("IPI") << QVariantMap {{"tipo_imposto_1", "%"}, {"valor_imposto_1", -1.0}} << false
                         << negativo.arg("IPI");
    QTest::newRow("ICMS") << QVariantMap {{"percentual_icms_1", -12.0}} << false << negativo.arg("ICMS");
    QTest::newRow("ICMS ST") << QVariantMap {{"valor_icms_st_1", -0.5}} << false << negativo.arg("ICMS ST");
    // A negative discount would raise the total to 52. It is refused although the result is
    // positive.
    QTest::newRow("discount") << QVariantMap {{"valor_desconto_1", -2.0}} << false << negativo.arg("Desconto");
    QTest::newRow("surcharge") << QVariantMap {{"valor_acrescimo_1", -3.0}} << false << negativo.arg("Acréscimo");
    // No single value is negative here, but 10 x 0 - 5 = -5 is, so the check on the total has to
    // catch it.
    QTest::newRow("zero price with a discount")
        << QVariantMap {{"valor_unitario_1", 0.0}, {"valor_desconto_1", 5.0}} << false << total;
    // 10 x 1 - 10.01 = -0.01, the smallest negative total in cents.
    QTest::newRow("discount a cent above price x quantity, typed")
        << QVariantMap {{"valor_unitario_1", 1.0}, {"valor_desconto_1", 10.01}} << true << total;
}

// Supplier 2 stays untouched throughout; it is there so that the message has to name the right
// supplier and the ideal value has something to compare with.
void TstPurchasingValuation::negativeValuesRefused()
{
    QFETCH(QVariantMap, valores);
    QFETCH(bool, teclado);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(1, {{1001, 10}}) + fornecedor(1, 1, 102) + fornecedor(1, 2, 104)
        + item(1, 1, 1001, 5, 50) + item(1, 2, 1001, 6, 60)));
    // The name the message must show: the trade name, or the company name when there is none.
    const QString nome = f.tdb.scalar("select coalesce(nome_fantasia, razao_social) from korva_mat.fornecedor"
                                      " where codigo_fornecedor = 102");
    // Taken after the seeding, over all the amounts the test types, and compared at the end with
    // the same query.
    const QString antes =
        f.tdb.scalar("select string_agg(concat_ws('/', quantidade_compra, valor_unitario, valor_imposto,"
                     " percentual_icms, valor_icms_st, valor_desconto, valor_acrescimo, valor_total), ' '"
                     " order by id_cotacao_compra_fornecedor) from korva_mat.cotacao_compra_material");
    Bancada b {f, {}, 0};
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        w->Q_Material->Edit();
        if (teclado) {
            // The map holds numbers with a decimal point, and the grid is typed with a comma:
            // 10.01 becomes "10,01". Only price and discount are typed, so a keyboard row in the
            // table must use just these two.
            DigitaNaGrade(w, 1, "VALOR_UNITARIO", valores.value("valor_unitario_1").toString().replace('.', ','));
            DigitaNaGrade(w, 1, "DESCONTO", valores.value("valor_desconto_1").toString().replace('.', ','));
        } else {
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                campo(w, it.key())->SetValue(it.value());
        }
        bool abandonado = false;
        try {
            w->AtualizaDadosMateriais();
        } catch (const EAbort &) {
            abandonado = true;
        }
        QVERIFY(abandonado);
        QCOMPARE(w->Q_Material->State(), dsEdit);
        // All typed values must survive the refusal, so that the buyer can correct them instead of
        // typing the row again.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            QCOMPARE(campo(w, it.key())->Value().toString(), it.value().toString());
        // Still the 50 of the seeded prices. A negative total would otherwise be the lowest one
        // and become the ideal.
        QCOMPARE(valor(w, "menor_valor"), 50.0);
        // Needed before the window closes, which would try to save the pending row and show the
        // message a second time.
        w->Q_Material->Cancel();
    });
    QCOMPARE(f.messages, QStringList {mensagem.arg(nome)});
    QCOMPARE(f.tdb.scalar("select string_agg(concat_ws('/', quantidade_compra, valor_unitario, valor_imposto,"
                          " percentual_icms, valor_icms_st, valor_desconto, valor_acrescimo, valor_total), ' '"
                          " order by id_cotacao_compra_fornecedor) from korva_mat.cotacao_compra_material"),
        antes);
}

// The offered quantity changed (justified) and then put back to the requested quantity:
// nothing is asked the second time and the stored justification is cleared.
void TstPurchasingValuation::quantityBackToRequested_data()
{
    QTest::addColumn<QString>("unidade");
    // The sign carries the unit: 100 is 100 KG, while -2 is a request for 2 sacks.
    QTest::addColumn<double>("pedido");      // requested, in KG (negative: that many sacks)
    QTest::addColumn<QString>("diferente");  // typed first (justified)
    QTest::addColumn<QString>("igual");      // typed back: converts to the request
    QTest::addColumn<bool>("rele");          // the matrix read again in between
    QTest::addColumn<bool>("porFornecedor"); // one statement per supplier
    QTest::newRow("same unit") << "KG" << 10.0 << "12"
                               << "10" << false << false;
    QTest::newRow("same unit, read again") << "KG" << 10.0 << "12"
                                           << "10" << true << false;
    QTest::newRow("fraction of the request") << "KG" << 10.5 << "12,25"
                                             << "10,5" << false << false;
    // 3 x 50 = 150 KG differs from the 100 requested and has to be justified; 2 x 50 = 100 KG is
    // the request again.
    QTest::newRow("sacks of 50 KG") << "SC" << 100.0 << "3"
                                    << "2" << false << false;
    QTest::newRow("sacks of 50 KG, read again") << "SC" << 100.0 << "3"
                                                << "2" << true << false;
    // requested in sacks (2 SC = 100 KG) and quoted in sacks
    QTest::newRow("requested in sacks") << "SC" << -2.0 << "3"
                                        << "2" << false << false;
    QTest::newRow("requested in sacks, per supplier") << "SC" << -2.0 << "3"
                                                      << "2" << false << true;
}

// Two posts on the same item: the first stores a justification, the second must remove it. In
// between the matrix may be read again, so the result cannot depend on what the workspace still
// remembers from opening.
void TstPurchasingValuation::quantityBackToRequested()
{
    QFETCH(QString, unidade);
    QFETCH(double, pedido);
    QFETCH(QString, diferente);
    QFETCH(QString, igual);
    QFETCH(bool, rele);
    QFETCH(bool, porFornecedor);
    PurchasingFixture f;
    // a negative request: that many sacks requested (the request's own unit)
    const bool emSacos = pedido < 0;
    // Turns -2 into 100 KG, so the lines below can work in KG for both kinds of request.
    if (emSacos)
        pedido = -pedido * 50;
    // The item starts with exactly the requested quantity in its own unit, 100 / 50 = 2 sacks, so
    // the first change is a real departure from the request.
    const double inicial = unidade == "SC" ? pedido / 50 : pedido;
    QVERIFY(f.tdb.exec(processo(1, {{1001, emSacos ? pedido / 50 : pedido}}) + fornecedor(1, 1, 102)
        + item(1, 1, 1001, 5, 5 * inicial, unidade, inicial)));
    // The request was created with the quantity 2, and only this update makes those 2 units sacks.
    // It must run before the workspace reads the request.
    if (emSacos)
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.solicitacao_compra set codigo_unidade_medida = 'SC'"
                                          " where numero_processo = %1")
                               .arg(Base + 1)));
    Bancada b {f, {}, 0};
    b.justifica = [&](TF_CotacaoCompraDetalheJustificativa *j) {
        j->Memo1->setPlainText(QStringLiteral("ENTREGA EM FARDOS FECHADOS"));
        j->B_OK->click();
    };
    const QString where =
        QStringLiteral(" from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = %1")
            .arg(idFornecedor(1, 1));
    // Typed with a comma, but the server prints a point: "10,5" is stored as 10.5.
    const QString final = QString(igual).replace(',', '.');
    b.abre(1, [&](TF_CotacaoCompraDetalhe *w) {
        if (porFornecedor)
            DefineModoGravacao(w, ModoGravacao::PorFornecedor);
        DigitaNaGrade(w, 1, "QUANTIDADE", diferente);
        w->AtualizaDadosMateriais();
        QCOMPARE(b.justificativas, 1);
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        // Makes sure that there is a justification to clear. Otherwise the nulls expected at the
        // end would prove nothing.
        QCOMPARE(f.tdb.scalar("select justificativa_quantidade" + where), QStringLiteral("ENTREGA EM FARDOS FECHADOS"));
        if (rele)
            w->B_LocalizaClick();
        // Reading the matrix again may leave another row current, so the row is located before
        // typing.
        QVERIFY(w->Q_Material->Locate("codigo_material", 1001.0));
        DigitaNaGrade(w, 1, "QUANTIDADE", igual);
        w->AtualizaDadosMateriais();
        QCOMPARE(w->Q_Material->State(), dsBrowse);
        QCOMPARE(b.justificativas, 1);
        // The text, its date and its user have to go together. coalesce writes the word null for
        // an empty column, because concat_ws would leave it out and the text would not show which
        // one was empty.
        QCOMPARE(
            f.tdb.scalar("select concat_ws('/', quantidade_compra, coalesce(justificativa_quantidade, 'null'),"
                         " coalesce(data_justificativa_qtd::text, 'null'), coalesce(usuario_justificativa_qtd, 'null'))"
                + where),
            final + QStringLiteral("/null/null/null"));
    });
    // Repeated after the window has closed, because closing saves as well and must not ask again.
    QCOMPARE(b.justificativas, 1);
}

// Supplies main() with a QApplication, which the widgets of the workspace need. The generated moc
// code is included after it because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(TstPurchasingValuation)
#include "tst_purchasing_valuation.moc"
