// The suppliers' payable credits: the pending credits of a participant, the read-only view
// of a credit with its identified payments, and the supplier panel's way into both the
// credits and the payment-condition register.

#include "PaymentsFixture.h"
#include "payments/conditions/U_CondicaoPagamentoCompra.h"
#include "payments/credits/U_IdentificacaoCreditoPagarDetalhe.h"
#include "purchasing/dialogs/credits/U_CotacaoCompraDetalheCredito.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/panels/SupplierPanel.h"

#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/controls/DBControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using namespace korva::purchasing;

namespace {

using Creditos = TF_CotacaoCompraDetalheCredito;
using Detalhe = TF_IdentificacaoCreditoPagarDetalhe;

// Must name the process that processo() creates with f.process(1, ...). The same number links the
// inserted suppliers to it, and comWorkspace looks for it in the list, so the 1 there and the + 1
// here change together.
constexpr int Processo = PurchasingFixture::Base + 1;

// Reads one column of an open dataset as text, in the dataset's own order. It leaves the cursor at
// the end, so a caller that needs a current row must locate it again; callers that compare with
// the server sort both lists first.
QStringList chaves(TDataSet *ds, const QString &campo)
{
    QStringList l;
    for (ds->First(); !ds->Eof(); ds->Next())
        l << ds->FieldByName(campo)->AsString();
    return l;
}

// A process with suppliers at positions 1.. (codes given), opened five days ago.
QString processo(PurchasingFixture &f, const QList<int> &fornecedores)
{
    // Only builds the SQL; the caller runs it with f.tdb.exec and checks the result. The process
    // comes first because the request and the supplier rows carry its number, and the request is
    // dated six days ago so that it precedes the process opened five days ago.
    QString sql = f.process(1, QDate::currentDate().addDays(-5).toString(Qt::ISODate))
        + QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,"
            " data, codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, 990001, 1, korva.sysdate() - interval '6 days', 1001, 10, 'S', 2000, %1);")
              .arg(Processo);
    // The index gives both the row id and the position. With {112, 101}, supplier 112 gets id
    // 90001 at position 1 and supplier 101 gets id 90002 at position 2, the positions the tests
    // later ask for with Painel(1) and Painel(2). Each is quoted 10 units at 10, hence the total
    // of 100.
    for (int i = 0; i < fornecedores.size(); ++i)
        sql += QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                              " id_cotacao_compra, codigo_fornecedor, ordem) values (90000 + %1, %2, %3, %1);"
                              "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
                              " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
                              " valor_total) values (90000 + %1, 1001, 'KG', 10, 10, 10, 100);")
                   .arg(i + 1)
                   .arg(Processo)
                   .arg(fornecedores[i]);
    return sql;
}

// Opens the workspace of the fixture's process from the list and runs the scenario on it;
// other modal windows go to `dialogo`.
void comWorkspace(
    const std::function<void(TF_CotacaoCompraDetalhe *)> &cenario, const std::function<int(QDialog *)> &dialogo)
{
    TF_CotacaoCompra list;
    list.show();
    QApplication::processEvents();
    // The range runs from 30 days ago to tomorrow, so a process opened five days ago falls well
    // inside it.
    list.edDataInicial->setDate(QDate::currentDate().addDays(-30));
    list.edDataFinal->setDate(QDate::currentDate().addDays(1));
    // Every status box is ticked so that the search does not depend on the status the new process
    // happens to have.
    for (QCheckBox *c : list.CaixasSituacao())
        c->setChecked(true);
    list.B_LocalizaClick();
    // Makes the process the current row before B_AlteraClick opens it. A failed check here returns
    // from this helper alone; the calling test goes on, already marked as failed.
    QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Processo)));
    bool executou = false;
    // The hook has to be in place before B_AlteraClick, since the workspace opens inside that
    // call. It tells the workspace from other windows by type, and it captures locals by
    // reference, so it must not outlive this function.
    SetModalHook([&](QDialog *d) {
        if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
            w->show();
            w->activateWindow();
            QApplication::processEvents();
            cenario(w);
            // Records that the scenario was reached, not that it passed: a failed check inside
            // cenario returns from that lambda only, and control still arrives here.
            executou = true;
            w->hide();
            return int(QDialog::Rejected);
        }
        // Windows opened from inside the scenario arrive here while cenario is still on the stack.
        // They are shown and their events processed first, so dialogo looks at a window that is
        // already on screen, and its return value becomes the dialog's result.
        d->show();
        QApplication::processEvents();
        return dialogo(d);
    });
    list.B_AlteraClick();
    // Removes the hook before its captured references go out of scope; a later modal window would
    // otherwise call into destroyed locals.
    SetModalHook({});
    // Without this check a workspace that never opened would let the test pass with none of its
    // scenario run.
    QVERIFY(executou);
}

// The credit the demo gives Protege EPI (112) from a return of n days ago.
QString creditoDe(PurchasingFixture &f, const QString &documento)
{
    // Follows the credit to its return and from there to the outgoing invoice whose number is
    // given. The supplier is not part of the condition, so detalheDoCredito can use it for other
    // suppliers' credits too and reads the supplier from the credit found.
    return f.tdb.scalar(QStringLiteral("select c.id_credito_pagar from korva_fin.credito_pagar c"
                                       " join korva_mat.nota_devolucao d using (id_nota_devolucao)"
                                       " join korva_mat.nota_saida n using (sequencial_nota_saida)"
                                       " where n.numero_nota_saida = '%1'")
                            .arg(documento));
}

} // namespace

// The tests set what the windows' datasets hold against SQL run separately through f.tdb, so a
// wrong query in a window shows up as a difference. Each test builds its own PurchasingFixture and
// the class has no fields, so no test relies on what another left behind in an object.
class TstPaymentsCredits : public QObject
{
    Q_OBJECT
private slots:
    void pendentesDoFornecedor_data();
    void pendentesDoFornecedor();
    void detalheDoCredito_data();
    void detalheDoCredito();
    void totalAcimaDoCredito();
    void painelAbreCreditos();
    void painelAbreCondicoes();
};

// Only the supplier's credits not yet identified are listed, with their pending values.
void TstPaymentsCredits::pendentesDoFornecedor_data()
{
    QTest::addColumn<int>("fornecedor");
    QTest::newRow("Protege EPI") << 112;
    QTest::newRow("Higipro") << 111;
    // The supplier expected to have nothing pending. The test body knows it by its code, so
    // another supplier without credits would need that condition extended as well.
    QTest::newRow("sem créditos") << 101;
}

void TstPaymentsCredits::pendentesDoFornecedor()
{
    QFETCH(int, fornecedor);
    PurchasingFixture f;
    Creditos dlg;
    // The parameter is set before Open because the query is run with the value it holds at that
    // moment.
    dlg.Q_Credito->ParamByName("codigo_fornecedor")->SetAsFloat(fornecedor);
    dlg.Q_Credito->Open();
    QStringList lidos;
    // Each record becomes one text of the form id|pending value|document, the same shape
    // f.tdb.rows gives a row of several columns, so the two lists can be compared directly.
    for (dlg.Q_Credito->First(); !dlg.Q_Credito->Eof(); dlg.Q_Credito->Next())
        lidos << dlg.Q_Credito->FieldByName("id_credito_pagar")->AsString() + '|'
                + dlg.Q_Credito->FieldByName("valor_pendente")->AsDecimal().Texto() + '|'
                + dlg.Q_Credito->FieldByName("documento")->AsString();
    lidos.sort();
    // Works out the pending value independently: the credit less the net sum of its payments, with
    // coalesce turning the null sum of a credit without payments into 0. trim_scale drops trailing
    // zeros, so 86.90 becomes 86.9, as Texto() writes it.
    QStringList servidor = f.tdb.rows(
        QStringLiteral("select c.id_credito_pagar, trim_scale(c.valor - coalesce((select sum(r.valor_liquido)"
                       "   from korva_fin.credito_pagar_identificado ci join korva_fin.pagamento_fatura r"
                       "  using (id_pagamento_fatura) where ci.id_credito_pagar = c.id_credito_pagar), 0)),"
                       " n.numero_nota_saida"
                       "  from korva_fin.credito_pagar c"
                       "  join korva_mat.nota_devolucao d using (id_nota_devolucao)"
                       "  join korva_mat.nota_saida n using (sequencial_nota_saida)"
                       " where c.codigo_fornecedor = %1 and c.data_identificacao is null")
            .arg(fornecedor));
    // Both lists are sorted here by the same rule, so neither the window's order nor the
    // database's collation matters.
    servidor.sort();
    QCOMPARE(lidos, servidor);
    // Keeps two empty lists from passing as a match: the result must be empty for 101 and must not
    // be for the other suppliers.
    QCOMPARE(lidos.isEmpty(), fornecedor == 101);
    // the identified credit of 112 is not among them
    if (fornecedor == 112)
        QVERIFY(!chaves(dlg.Q_Credito, "id_credito_pagar").contains(creditoDe(f, "000.112.310")));
    QVERIFY(f.messages.isEmpty());
}

// The view of a credit, opened with "&Detalhes": its identified payments, their total equal
// to the server's, and a pending value of the credit minus that total; nothing can be changed.
void TstPaymentsCredits::detalheDoCredito_data()
{
    QTest::addColumn<QString>("documento");
    QTest::addColumn<int>("pagamentos");
    QTest::addColumn<QString>("pendente");
    // pagamentos counts the linked payment rows, and pendente is the credit's value minus their
    // net sum, written without trailing zeros.
    QTest::newRow("parte identificada") << "000.112.401" << 1 << "850";
    QTest::newRow("nada identificado") << "000.112.455" << 0 << "86.9";
    // The count is 3 although two payments carry money, because the test also links one of value
    // zero. The credit is worth 540.75, so 540.75 - 40 - 60 leaves 440.75.
    QTest::newRow("dois pagamentos de 40 e 60") << "000.111.092" << 3 << "440.75";
}

void TstPaymentsCredits::detalheDoCredito()
{
    QFETCH(QString, documento);
    QFETCH(int, pagamentos);
    QFETCH(QString, pendente);
    PurchasingFixture f;
    const QString id = creditoDe(f, documento);
    // Net and gross differ on purpose: 41 - 1 = 40 and 59.5 + 0.5 = 60 make a net sum of 100,
    // while the gross sum is 100.5. A total taken from the gross values would leave 440.25 pending
    // instead of 440.75. The third payment, all zeros, must appear as a row yet leave the total as
    // it is.
    if (documento == "000.111.092") {
        // payments of net 40 and 60 (gross 41 with a discount of 1, 59,50 with an addition)
        QVERIFY(f.tdb.exec(
            QStringLiteral("insert into korva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa,"
                           " codigo_fornecedor, numero_titulo, valor, data_vencimento, sequencial_especie_titulo)"
                           " values (90001, 1, 111, 'T-1', 100, korva.sysdate(), 1);"
                           "insert into korva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar,"
                           " valor_bruto, desconto1, acrescimo1, valor_liquido) values"
                           " (90001, 90001, 41, 1, 0, 40), (90002, 90001, 59.5, 0, 0.5, 60),"
                           " (90003, 90001, 0, 0, 0, 0);"
                           "insert into korva_fin.credito_pagar_identificado values (%1, 90001), (%1, 90002),"
                           " (%1, 90003);")
                .arg(id)));
    }
    Creditos dlg;
    // The supplier is read from the credit itself, so the data rows need to give only the
    // document.
    dlg.Q_Credito->ParamByName("codigo_fornecedor")
        ->SetAsFloat(
            f.tdb.scalar("select codigo_fornecedor from korva_fin.credito_pagar where id_credito_pagar = " + id)
                .toDouble());
    dlg.Q_Credito->Open();
    // Puts the cursor on the credit under test, since the details are opened for the current
    // record.
    QVERIFY(dlg.Q_Credito->Locate("id_credito_pagar", id.toDouble()));
    dlg.show();
    QApplication::processEvents();
    // Set inside the window's callback and checked after it; if the button opened nothing, none of
    // the checks in the callback would run and the test would pass without them.
    bool viu = false;
    ComJanela<Detalhe>([&] { dlg.b_detalhes->click(); },
        [&](Detalhe *d) {
            viu = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Detalhes Crédito Fornecedor"));
            // Compares the number of rows before their ids, so the zero payment has to be listed
            // too.
            QCOMPARE(d->Q_Titulo->RecordCount(), pagamentos);
            // the grid's payments are the server's, and the total their net sum
            QStringList ids = chaves(d->Q_Titulo, "id_pagamento_fatura");
            ids.sort();
            QStringList servidor = f.tdb.rows(
                "select id_pagamento_fatura from korva_fin.credito_pagar_identificado where id_credito_pagar = " + id);
            servidor.sort();
            QCOMPARE(ids, servidor);
            TField *total = d->Q_Total->FieldByName("valor_total");
            const QString somaServidor = f.tdb.scalar(
                "select trim_scale(sum(r.valor_liquido)) from korva_fin.credito_pagar_identificado ci"
                " join korva_fin.pagamento_fatura r using (id_pagamento_fatura) where ci.id_credito_pagar = "
                + id);
            // A sum over no rows is null, not zero, so for the credit with nothing identified both
            // sides must read "<null>". The dataset's null is given that text to match the way
            // f.tdb.scalar reports one.
            QCOMPARE(total->IsNull() ? QStringLiteral("<null>") : total->AsDecimal().Texto(), somaServidor);
            // With no payments the total is null, yet the pending value must still be the whole
            // credit, 86.9, and not null as well.
            QCOMPARE(d->MainTable->FieldByName("valor_pendente")->AsDecimal().Texto(), pendente);
            // Checks that the value reaches the edit on screen and not just the dataset behind it.
            QCOMPARE(d->edValorPendente->Editor()->text().isEmpty(), false);
            // nothing can be changed here: buttons disabled, F3 in the search box does nothing
            for (QToolButton *b : {d->btnBaixar, d->btnBaixarDetalhes, d->btnModifica, d->btnExclui})
                QVERIFY(!b->isEnabled());
            // Saving is hidden while leaving stays enabled: B_Sair is the button the rest of this
            // check closes the view with.
            QVERIFY(!d->B_Grava->isVisible());
            QVERIFY(d->B_Sair->isEnabled());
            // Either state will do, as both keep the user from typing another value.
            QVERIFY(d->edValor->ReadOnly() || !d->edValor->isEnabled());
            // The row count after the key press must equal the count before it, which shows that
            // F3 neither added nor removed a payment.
            QTest::keyClick(d->edPesquisa, Qt::Key_F3);
            QCOMPARE(d->Q_Titulo->RecordCount(), pagamentos);
            d->B_Sair->click();
            QApplication::processEvents();
            QVERIFY(!d->isVisible());
        });
    QVERIFY(viu);
    // Closing with a total within the credit's value must raise no message; totalAcimaDoCredito
    // covers the opposite case.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // nothing was written
    QCOMPARE(
        f.tdb.scalar("select data_identificacao is null from korva_fin.credito_pagar where id_credito_pagar = " + id),
        QStringLiteral("t"));
}

// Stored payments beyond the credit's value are reported when the view closes; the view,
// which cannot change them, still closes.
void TstPaymentsCredits::totalAcimaDoCredito()
{
    PurchasingFixture f;
    const QString id = creditoDe(f, "000.112.455"); // 86,90
    // The payment exceeds the credit by a single cent, 86.91 against 86.90, so the test also fixes
    // the limit: the smallest excess in cents is already reported.
    QVERIFY(f.tdb.exec(QStringLiteral("insert into korva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa,"
                                      " codigo_fornecedor, numero_titulo, valor, data_vencimento)"
                                      " values (90001, 1, 112, 'T-9', 100, korva.sysdate());"
                                      "insert into korva_fin.pagamento_fatura (id_pagamento_fatura,"
                                      " sequencial_titulo_pagar, valor_bruto, valor_liquido)"
                                      " values (90001, 90001, 86.91, 86.91);"
                                      "insert into korva_fin.credito_pagar_identificado values (%1, 90001);")
                           .arg(id)));
    Creditos dlg;
    dlg.Q_Credito->ParamByName("codigo_fornecedor")->SetAsFloat(112);
    dlg.Q_Credito->Open();
    QVERIFY(dlg.Q_Credito->Locate("id_credito_pagar", id.toDouble()));
    ComJanela<Detalhe>([&] { dlg.b_detalhes->click(); },
        [&](Detalhe *d) {
            // 86.90 - 86.91 gives -0.01: the pending value goes below zero and is not cut off at
            // it.
            QCOMPARE(d->MainTable->FieldByName("valor_pendente")->AsDecimal().Texto(), QStringLiteral("-0.01"));
            d->B_Sair->click();
            QApplication::processEvents();
            QVERIFY(!d->isVisible());
        });
    // The whole list is compared, so the warning must appear exactly once, with this text and with
    // no other message beside it.
    QCOMPARE(f.messages,
        QStringList {QStringLiteral("ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !")});
}

// The credit notice shows for a supplier with pending credits; a click lists them.
void TstPaymentsCredits::painelAbreCreditos()
{
    PurchasingFixture f;
    // Supplier 112 has pending credits in the demo and 101 has none, so panel 1 must show the
    // notice and panel 2 must not.
    QVERIFY(f.tdb.exec(processo(f, {112, 101})));
    QStringList abertos;
    QStringList listados;
    int outros = 0;
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            QLabel *aviso1 = w->Painel(1)->lblCreditoFornecedor;
            QLabel *aviso2 = w->Painel(2)->lblCreditoFornecedor;
            // isVisible() is true only when the parent windows are shown as well; this relies on
            // comWorkspace showing the workspace before it runs the scenario.
            QVERIFY(aviso1->isVisible());
            QVERIFY(!aviso2->isVisible());
            QCOMPARE(aviso1->text(), QStringLiteral("Existem Créditos..."));
            // A real mouse click is sent because the notice is a label and has no click() of its
            // own. The window it opens goes to the second lambda below.
            QTest::mouseClick(aviso1, Qt::LeftButton);
            QApplication::processEvents();
        },
        [&](QDialog *d) {
            // Collects the class of each window opened besides the workspace, so the comparison at
            // the end catches a wrong window, a missing one and one opened twice.
            abertos << QString::fromLatin1(d->metaObject()->className());
            if (auto *c = qobject_cast<Creditos *>(d)) {
                // The ids are copied out here, while the window and its dataset certainly exist;
                // the comparison with the server happens after the workspace has closed.
                listados = chaves(c->Q_Credito, "id_credito_pagar");
                // Counts records of other suppliers, each comparison adding 1 or 0. chaves() has
                // left the cursor at the end, so the loop starts again from the first record.
                for (c->Q_Credito->First(); !c->Q_Credito->Eof(); c->Q_Credito->Next())
                    outros += c->Q_Credito->FieldByName("codigo_fornecedor")->AsInteger() != 112;
            }
            return int(QDialog::Rejected);
        });
    QCOMPARE(abertos, QStringList {"korva::TF_CotacaoCompraDetalheCredito"});
    QCOMPARE(outros, 0);
    listados.sort();
    // The expected list uses the supplier and the missing identification date alone, apart from
    // the window's own query.
    QStringList pendentes =
        f.tdb.rows("select id_credito_pagar from korva_fin.credito_pagar where codigo_fornecedor = 112"
                   " and data_identificacao is null");
    pendentes.sort();
    QCOMPARE(listados, pendentes);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// "Cadastrar Condições de Pagamento" opens the register; a condition added there for the
// supplier is offered to it (not to the other supplier) once its dataset is reopened.
void TstPaymentsCredits::painelAbreCondicoes()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f, {112, 101})));
    QStringList abertos;
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            SupplierPanel *p1 = w->Painel(1);
            SupplierPanel *p2 = w->Painel(2);
            // the demo's condition of 112 is offered only to 112
            QVERIFY(chaves(p1->Q_PrazoPagamento, "id_condicao_pagamento_compra").contains("7"));
            // The second panel is checked as well, because a list that ignored the supplier would
            // also contain 7 in the first panel.
            QVERIFY(!chaves(p2->Q_PrazoPagamento, "id_condicao_pagamento_compra").contains("7"));
            QVERIFY(p1->btnCadastroPrazoPagamento->isEnabled());
            p1->btnCadastroPrazoPagamento->click();
            QApplication::processEvents();
            // The new condition is already in the database at this point, but the panel's dataset
            // still holds the rows it read earlier. Only the reopening that follows brings it in.
            QVERIFY(!chaves(p1->Q_PrazoPagamento, "id_condicao_pagamento_compra").contains("900"));
            w->OpenQueryFornecedor();
            QApplication::processEvents();
            // The panels are asked for again rather than reached through p1 and p2, so these
            // checks do not depend on the panel objects surviving the reopening.
            QVERIFY(chaves(w->Painel(1)->Q_PrazoPagamento, "id_condicao_pagamento_compra").contains("900"));
            QVERIFY(!chaves(w->Painel(2)->Q_PrazoPagamento, "id_condicao_pagamento_compra").contains("900"));
        },
        [&](QDialog *d) {
            abertos << QString::fromLatin1(d->metaObject()->className());
            // Stands in for the user's entry by writing straight to the table while the register
            // is open. The test therefore covers opening the register and offering the new
            // condition, not the register's own editing. The fixed id 900 is the one the scenario
            // looks for.
            if (qobject_cast<TF_CondicaoPagamentoCompra *>(d))
                f.tdb.exec("insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao,"
                           " desconto, codigo_fornecedor) values (900, 'NOVA DO FORNECEDOR', 0, 112)");
            return int(QDialog::Rejected);
        });
    QCOMPARE(abertos, QStringList {"korva::TF_CondicaoPagamentoCompra"});
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// These tests create widgets, so they need the full application object that this macro sets up.
QTEST_MAIN(TstPaymentsCredits)
#include "tst_payments_credits.moc"
