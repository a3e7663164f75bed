// The closing dialog over the orders the server generated for a process with two winning
// suppliers: each tab's order and totals, the installments and their footer, moving a due
// date within the payment-term tolerance (typed with the keys into the condition editor),
// sending every order for approval (installment totals to the cent, the suppliers'
// payment data and the bank-data dialog), undoing the closing, and the buttons of a
// process that is no longer pending.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoCondicao.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoDadosBancarios.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/DbFormat.h"
#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"
#include "framework/controls/DBControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// Process, quotation and condition numbers are built as offsets from this one value. Processo and
// Condicao30 are both Base + 1, which does not clash because they are keys of different tables.
// The supplier quotations take Base + 101 and Base + 103.
constexpr int Base = PurchasingFixture::Base;
const int Processo = Base + 1;
const int Condicao30 = Base + 1;

// Process 2000/Base+1 (company 1) with flour (1001) and crystal sugar (1003) requested and
// two closed suppliers: 101 (position 1, condition "30/60 DDL", ICMS, IPI and ST on the
// flour) wins the flour, 103 (position 2, a condition of one installment at 30 days) wins
// the sugar. The winners are computed; the orders are not generated yet.
QString cotacao()
{
    // One batch, run with a single exec. %1 is the process (also used as the quotation id), %2 is
    // Base and %3 is the one-installment condition, and the arg calls below must keep that order.
    // The tests depend on the prices: flour costs 10.33 against 12, so 101 wins it, and sugar
    // costs 8 against 6.17, so 103 wins it. With quantity 10 the winning items are worth 103.30
    // and 61.70. Winners are computed last because apurar_vencedor needs the prices already in
    // place.
    return QStringLiteral(
        "insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao, desconto)"
        " values (%3, 'TESTE 30 DDL', 0);"
        "insert into korva_mat.condicao_pagamento_compra_item (id_condicao_pagamento_compra_i,"
        " id_condicao_pagamento_compra, codigo_forma_pagamento, percentual_pagamento) values (%3, %3, 3, 100);"
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'FECHAMENTO', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900001, 1, date_trunc('day', korva.sysdate()), 1001, 10, 'S', 2000, %1),"
        "        (2000, 900002, 1, date_trunc('day', korva.sysdate()), 1003, 10, 'S', 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada, prazo_entrega, id_condicao_pagamento_compra)"
        " values (%2 + 101, %1, 101, 1, 1, 1, 10, 3), (%2 + 103, %1, 103, 2, 1, 1, 12, %3);"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
        " select %2 + f, m, 'KG', 10, 10, 0, 0 from unnest(array[101, 103]) f, unnest(array[1001, 1003]) m;"
        "update korva_mat.cotacao_compra_material set valor_unitario = v.unitario, valor_total = 10 * v.unitario"
        "  from (values (%2 + 101, 1001, 10.33), (%2 + 101, 1003, 8), (%2 + 103, 1001, 12), (%2 + 103, 1003, 6.17))"
        "  v(id, material, unitario)"
        " where id_cotacao_compra_fornecedor = v.id and codigo_material = v.material;"
        "update korva_mat.cotacao_compra_material set tipo_imposto = 'P', valor_imposto = 5, percentual_icms = 12,"
        " valor_icms_st = 1.25 where id_cotacao_compra_fornecedor = %2 + 101 and codigo_material = 1001;"
        "update korva_mat.cotacao_compra_fornecedor f set valor_total = (select sum(m.valor_total)"
        "  from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = "
        "f.id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1;"
        "update korva_mat.cotacao_compra_fornecedor set valor_frete = 7.5 where id_cotacao_compra_fornecedor = %2 + "
        "101;"
        "call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, date_trunc('day', korva.sysdate()), 'N');")
        .arg(Processo)
        .arg(Base)
        .arg(Condicao30);
}

QString gerar()
{
    // Only builds the call. fecha runs it either before the list is opened or once the workspace
    // is up, and that choice decides which situation the process row shows.
    return QStringLiteral("call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2000, %1)").arg(Processo);
}

// The process's orders as "year/number", by number.
QStringList ordens(PurchasingFixture &f)
{
    // The ordering by number is relied on everywhere: index 0 is the order of supplier 101 with
    // two installments, index 1 the order of supplier 103 with one. The year/number text doubles
    // as the tab caption, and tests split it at the slash to build their queries.
    return f.tdb.rows(QStringLiteral("select ano_ordem_compra || '/' || numero_ordem_compra"
                                     " from korva_mat.ordem_compra where ano_processo = 2000 and numero_processo = %1"
                                     " order by numero_ordem_compra")
                          .arg(Processo));
}

DecimalExato decimal(const QString &texto)
{
    // Amounts arrive from the database as text and are parsed into an exact decimal, so
    // comparisons to the cent involve no binary rounding.
    return DecimalExato::DeTexto(texto);
}

// What each test does in the windows the closing opens; the workspace check runs after the
// closing dialog was shown.
struct Cenario
{
    // When true, gerar runs before the list is loaded, so the workspace opens on a process whose
    // orders exist and whose row is no longer "Pendente".
    bool geradasAntes = false; // the orders existed when the workspace opened
    // When false the tabs get only their caption, so the dialog has to find the order from the
    // "year/number" text alone.
    bool dadosDaAba = true;    // the tabs carry {year, number} besides their text
    // Each callback is optional; fecha tests it before calling. They run nested: a click inside
    // fechamento opens the editor or the bank-data dialog, whose callback finishes before that
    // click returns. Values set in fechamento before the click can therefore be read by the inner
    // callback.
    std::function<void(TF_CotacaoCompraDetalheFechamento *)> fechamento;
    std::function<void(TF_CotacaoCompraDetalheFechamentoCondicao *)> condicao;
    std::function<void(TF_CotacaoCompraDetalheFechamentoDadosBancarios *)> bancarios;
    std::function<void(TF_CotacaoCompraDetalhe *)> depois;
    // the messages up to the closing dialog's end (closing the workspace asks more)
    QStringList mensagens;
};

// Opens the process in the workspace from the list. Unless they exist already, the orders
// are generated then (the process row still reads "Pendente", as when the buyer closes the
// purchase); the closing dialog's tabs are filled as the workspace fills them and the
// dialog is shown.
void fecha(PurchasingFixture &f, Cenario &c)
{
    // Has to happen before the list is shown, because the workspace is opened from the list's row
    // and that row must already carry the later situation.
    if (c.geradasAntes)
        QVERIFY(f.tdb.exec(gerar()));
    TF_CotacaoCompra list;
    MostraTodaLista(list, QDate::currentDate().addYears(1));
    QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Processo)));
    // Set only when the workspace branch gets as far as showing the closing dialog. Without the
    // check at the end, a test whose callbacks never ran could pass without testing anything.
    bool mostrou = false;
    // One hook serves every modal window and picks the action by the window's type. It is entered
    // again while still running: the workspace branch calls ShowModal for the closing dialog, and
    // buttons in that dialog open further windows the same way.
    SetModalHook([&](QDialog *d) {
        // The window is really shown and its events processed before a callback runs, since the
        // tests check visibility and focus and send key presses and mouse clicks.
        d->show();
        QApplication::processEvents();
        if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
            // The steps sit in a lambda called on the spot because QVERIFY expands to a plain
            // return, which would not compile in a hook that returns a result. A failure here
            // leaves only the inner lambda, so the window below is still closed.
            [&] {
                if (!c.geradasAntes)
                    QVERIFY(f.tdb.exec(gerar()));
                // Comes after the orders were generated, so the toolbar is adjusted to a process
                // that has them.
                w->AjustaBarraFerramentas();
                TF_CotacaoCompraDetalheFechamento *dlg = w->FFechamento;
                // Tabs already there are dropped first, so the tab index always equals the index
                // in ordens, which the tests rely on.
                while (dlg->tabOC->count() > 0)
                    dlg->tabOC->removeTab(0);
                // QTabBar makes the first tab added to an empty bar the current one at once,
                // before its data is set on the next lines.
                for (const QString &oc : ordens(f)) {
                    const int i = dlg->tabOC->addTab(oc);
                    if (c.dadosDaAba)
                        dlg->tabOC->setTabData(i,
                            QVariantList {oc.section(QLatin1Char('/'), 0, 0).toLongLong(),
                                oc.section(QLatin1Char('/'), 1).toLongLong()});
                }
                mostrou = true;
                ShowModal(dlg);
                // A copy is taken here because f.messages goes on collecting during depois and
                // while the workspace closes. Tests that compare the whole message list use this
                // copy.
                c.mensagens = f.messages;
                if (c.depois)
                    c.depois(w);
            }();
        } else if (auto *dlg = qobject_cast<TF_CotacaoCompraDetalheFechamento *>(d)) {
            if (c.fechamento)
                c.fechamento(dlg);
        } else if (auto *ed = qobject_cast<TF_CotacaoCompraDetalheFechamentoCondicao *>(d)) {
            if (c.condicao)
                c.condicao(ed);
        } else if (auto *b = qobject_cast<TF_CotacaoCompraDetalheFechamentoDadosBancarios *>(d)) {
            if (c.bancarios)
                c.bancarios(b);
        }
        // A callback may already have closed its window, for example by saving or approving; only
        // one still open is closed here. The result is then handed back to the caller as the modal
        // result.
        if (d->isVisible())
            d->close();
        return d->result();
    });
    list.B_AlteraClick();
    // The hook captures this function's locals and the scenario by reference, so it must be
    // removed before they go out of scope.
    SetModalHook({});
    QVERIFY(mostrou);
}

int liberadas(PurchasingFixture &f)
{
    // Counts only this process's orders. Tests expect 2 when approval went through and 0 when it
    // was stopped, never a partial release.
    return f.tdb
        .scalar(QStringLiteral("select count(*) from korva_mat.ordem_compra where ano_processo = 2000"
                               " and numero_processo = %1 and liberada = 1")
                    .arg(Processo))
        .toInt();
}

int registrosAuditoria(PurchasingFixture &f)
{
    // Not limited to one process, so tests take the count before and after and compare the
    // difference instead of expecting a fixed number.
    return f.tdb.scalar(QStringLiteral("select count(*) from korva.log_korva where form = 'F_CotacaoCompraDetalhe'"))
        .toInt();
}

// Compared in full with the recorded messages, so the wording must match the dialog's text
// exactly. The tests queue no answer for this question and expect the operation to go ahead.
const QString Confirma =
    QStringLiteral("Todas as Ordens de Compra relacionadas a esse processo serão enviados para aprovação! Confirma?");
const QString ConfirmaDesfazer = QStringLiteral(
    "Este processo, cancelará as ordens de compra que foram liberadas para aprovação, deseja continuar ?");

} // namespace

// Qt Test runs each private slot as a test and calls the matching _data slot first to supply its
// rows. Every test creates its own PurchasingFixture and loads cotacao() itself, so no state is
// passed between them through this class.
class TstPurchasingClosingDialog : public QObject
{
    Q_OBJECT
private slots:
    void ordersAndTotals_data();
    void ordersAndTotals();
    void dueDateTolerance_data();
    void dueDateTolerance();
    void noInstallments();
    void approvalBlockedByACent();
    void paymentDataValidation_data();
    void paymentDataValidation();
    void undo();
    void undoWhenAnOrderRemains();
    void undoRefusedByTheServer();
    void notPending();
};

void TstPurchasingClosingDialog::ordersAndTotals_data()
{
    QTest::addColumn<bool>("dadosDaAba");
    QTest::addColumn<QString>("ajuste"); // applied to the process's orders before the tabs are read
    QTest::newRow("tab data") << true << QString();
    QTest::newRow("tab text only") << false << QString();
    // an item that is not approved is neither listed nor counted, as on the server
    QTest::newRow("an unapproved item")
        << true
        << QStringLiteral("insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,"
                          " quantidade, valor_unitario, valor_total, percentual_icms, aprovado)"
                          " select ano_ordem_compra, numero_ordem_compra, 1002, 5, 3, 15, 10, 0"
                          " from korva_mat.ordem_compra where ano_processo = 2000 and numero_processo = %1")
               .arg(Processo);
    // The checks stay the same as for the other rows: an order with no delivery place must still
    // load with its supplier, totals, item and installments.
    QTest::newRow("no delivery place") << true
                                       << QStringLiteral(
                                              "update korva_mat.ordem_compra set sequencial_local_entrega = null"
                                              " where ano_processo = 2000 and numero_processo = %1")
                                              .arg(Processo);
}

// Each tab shows its order; the dialog's order total is the server's, the footer the sum of
// the installments; the tabs are walked with the arrow keys.
void TstPurchasingClosingDialog::ordersAndTotals()
{
    QFETCH(bool, dadosDaAba);
    QFETCH(QString, ajuste);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    Cenario c;
    c.dadosDaAba = dadosDaAba;
    int vistos = 0;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        const QStringList oc = ordens(f);
        QCOMPARE(oc.size(), 2);
        QCOMPARE(d->windowTitle(), QStringLiteral("Fechamento Cotação de Compra"));
        QCOMPARE(d->tabOC->currentIndex(), 0);
        QVERIFY(d->btnEnviarParaAprovacao->isEnabled());
        QVERIFY(d->B_AlteraServico->isEnabled());
        QVERIFY(d->btnDesfazerFechamento->isEnabled());
        // The dialog has already loaded the first order by now, so after changing the data behind
        // it the first tab is read again. The second order is read when its tab is reached.
        if (!ajuste.isEmpty()) {
            QVERIFY(f.tdb.exec(ajuste));
            d->atualizaDados(0);
        }
        d->tabOC->setFocus();
        for (int i = 0; i < oc.size(); ++i) {
            // The first pass checks the tab that is current on opening. Only later passes press
            // the key, so the loop also proves that changing tab reloads the order.
            if (i > 0)
                QTest::keyClick(d->tabOC, Qt::Key_Right);
            QCOMPARE(d->tabOC->currentIndex(), i);
            const QString ano = oc[i].section(QLatin1Char('/'), 0, 0);
            const QString numero = oc[i].section(QLatin1Char('/'), 1);
            QCOMPARE(d->Valor(QStringLiteral("OC"))->Caption(), oc[i]);
            QCOMPARE(d->Valor(QStringLiteral("PROCESSO"))->Caption(), QStringLiteral("2000 / %1").arg(Processo));
            const QString fornecedor = f.tdb.scalar(
                QStringLiteral("select o.codigo_fornecedor || ' - ' || f.razao_social from korva_mat.ordem_compra o"
                               " join korva_mat.fornecedor f using (codigo_fornecedor)"
                               " where ano_ordem_compra = %1 and numero_ordem_compra = %2")
                    .arg(ano, numero));
            QCOMPARE(d->Valor(QStringLiteral("FORNECEDOR"))->Caption(), fornecedor);
            const DecimalExato total = decimal(f.tdb.scalar(
                QStringLiteral("select korva_mat_pkg_cotacao_compra.total_ordem_compra(%1, %2)").arg(ano, numero)));
            // Guards the comparisons that follow, which would also agree if both sides were zero.
            QVERIFY(!total.Zero());
            // The field is compared as exact text and the label as formatted text, so a rounding
            // difference hidden by the two displayed decimals would still show up here.
            QCOMPARE(d->Q_OrdemCompra->FieldByName(QStringLiteral("TOTAL_ORDEM"))->AsDecimal().Texto(), total.Texto());
            QCOMPARE(d->Valor(QStringLiteral("TOTAL_ORDEM"))->Caption(), FormatDecimal(QStringLiteral(",0.00"), total));
            // Summed from the installments and not taken from the order total, because the footer
            // has to show what the installments really add up to, even when the two differ.
            const QString soma =
                f.tdb.scalar(QStringLiteral("select sum(valor_parcela) from korva_mat.pagamento_compra"
                                            " where ano_ordem_compra = %1 and numero_ordem_compra = %2")
                                 .arg(ano, numero));
            QCOMPARE(d->lblTotalParcelas->text(), FormatDecimal(QStringLiteral("##,###,##0.00"), decimal(soma)));
            QCOMPARE(d->grdParcelas->model()->rowCount(),
                f.tdb
                    .scalar(QStringLiteral("select count(*) from korva_mat.pagamento_compra"
                                           " where ano_ordem_compra = %1 and numero_ordem_compra = %2")
                                .arg(ano, numero))
                    .toInt());
            // Each supplier won one material, so one line is expected. It stays at one in the row
            // that adds an item with aprovado = 0.
            QCOMPARE(d->grdItens->model()->rowCount(), 1);
            ++vistos;
        }
        // the first order's installments: two, of "30/60 DDL"
        QTest::keyClick(d->tabOC, Qt::Key_Left);
        QCOMPARE(d->grdParcelas->model()->rowCount(), 2);
        QCOMPARE(d->txtCondicaoPagamento->Caption(), QStringLiteral("30/60 DDL"));
        QCOMPARE(d->Valor(QStringLiteral("VALOR_FRETE"))->Caption(), QStringLiteral("7,50"));
        // 12% of the flour's 103.30 is 12.396, shown as 12,40. The unapproved item, 15.00 at 10%,
        // would add 1.50 if it were counted.
        QCOMPARE(d->Valor(QStringLiteral("TOTAL_ICMS"))->Caption(), QStringLiteral("12,40"));
        QCOMPARE(d->Valor(QStringLiteral("TOTAL_ST"))->Caption(), QStringLiteral("1,25"));
    };
    fecha(f, c);
    // Both orders must have been checked to the end; a comparison that fails inside the callback
    // returns early and leaves the counter short. Walking the tabs must also raise no message.
    QCOMPARE(vistos, 2);
    QVERIFY(c.mensagens.isEmpty());
}

void TstPurchasingClosingDialog::dueDateTolerance_data()
{
    // Type D gives the limit in days, P as a percentage of the average term. With one installment
    // at 30 days, 10% allows 3 days, so 3 passes and 4 does not. The limit itself is accepted, and
    // moving earlier counts the same as moving later.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("valor");
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("D 5: 5 days") << "D" << 5 << 5 << true;
    QTest::newRow("D 5: 5 days earlier") << "D" << 5 << -5 << true;
    QTest::newRow("D 5: 6 days") << "D" << 5 << 6 << false;
    QTest::newRow("10% of 30: 3 days") << "P" << 10 << 3 << true;
    QTest::newRow("10% of 30: 4 days") << "P" << 10 << 4 << false;
    QTest::newRow("10% of 30: 4 days earlier") << "P" << 10 << -4 << false;
}

// The second order's only installment (30 days, so an average of 30) moved by `dias` from
// its reference date, typed with the keys into the editor.
void TstPurchasingClosingDialog::dueDateTolerance()
{
    QFETCH(QString, tipo);
    QFETCH(int, valor);
    QFETCH(int, dias);
    QFETCH(bool, aceito);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.parametro_materiais set tipo_tolerancia_prazo_pagto = '%1',"
                                      " valor_tolerancia_prazo_pagto = %2 where codigo_empresa = 1")
                           .arg(tipo)
                           .arg(valor)));
    // Filled in fechamento before the edit button is clicked and read by the editor's callback
    // during that click, so the date must be fetched first.
    QString antes;
    QString esperado;
    QString ordem;
    Cenario c;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        ordem = ordens(f).value(1);
        QTest::keyClick(d->tabOC, Qt::Key_Right);
        QCOMPARE(d->tabOC->currentIndex(), 1);
        QCOMPARE(d->grdParcelas->model()->rowCount(), 1);
        // Starts at "from" so that different select lists can be put in front of it.
        const QString where = QStringLiteral(" from korva_mat.pagamento_compra where ano_ordem_compra = %1"
                                             " and numero_ordem_compra = %2")
                                  .arg(ordem.section(QLatin1Char('/'), 0, 0), ordem.section(QLatin1Char('/'), 1));
        antes = f.tdb.scalar(QStringLiteral("select data_vencimento") + where);
        // The expected date comes from the server's own function, since the saved date may be
        // moved on from the typed one. The days are filled in before the clause is appended, and a
        // negative value gives, for example, '-5 days'.
        esperado =
            f.tdb.scalar(QStringLiteral("select korva_fin_pkg_financeiro.vencimento_prorrogado(1, data_vencimento"
                                        " + interval '%1 days')")
                             .arg(dias)
                + where);
        // Returns only after the editor has closed, so the checks below see the final outcome. A
        // refused date must leave the stored one untouched.
        QTest::mouseClick(d->B_AlteraServico, Qt::LeftButton);
        QCOMPARE(f.tdb.scalar(QStringLiteral("select data_vencimento") + where), aceito ? esperado : antes);
        QCOMPARE(d->Q_CondicaoPagamento->FieldByName(QStringLiteral("DATA_VENCIMENTO"))
                     ->AsDateTime()
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            aceito ? esperado : antes);
        // Holds in both cases: an accepted change has been written, and a refused one must not
        // stay behind as a pending update in the dataset.
        QVERIFY(!d->Q_CondicaoPagamento->UpdatesPending());
    };
    bool editou = false;
    c.condicao = [&](TF_CotacaoCompraDetalheFechamentoCondicao *ed) {
        editou = true;
        QCOMPARE(ed->windowTitle(), QStringLiteral("Condição de Pagamento"));
        QVERIFY(!ed->B_Novo->isVisible());
        const QDate nova = QDate::fromString(antes.left(10), Qt::ISODate).addDays(dias);
        QLineEdit *linha = ed->edVencimento->Editor()->findChild<QLineEdit *>();
        QVERIFY(linha);
        // The editor must open with the cursor in the due date; the focus may sit on the control
        // itself or on the line edit inside it.
        QVERIFY(linha->hasFocus() || ed->edVencimento->Editor()->hasFocus());
        // Home puts the cursor at the start, then eight digits are typed without separators, so 5
        // March 2030 is typed as 05032030.
        QTest::keyClick(ed->edVencimento->Editor(), Qt::Key_Home);
        QTest::keyClicks(ed->edVencimento->Editor(), nova.toString(QStringLiteral("ddMMyyyy")));
        QCOMPARE(ed->edVencimento->Date().date(), nova);
        QTest::mouseClick(ed->B_Grava, Qt::LeftButton);
        if (aceito) {
            QVERIFY(!ed->isVisible());
        } else {
            // refused: the editor stays open with the typed date, then is left without saving
            QVERIFY(ed->isVisible());
            QCOMPARE(ed->edVencimento->Date().date(), nova);
            // The answer has to be queued before the click, because the question about leaving is
            // asked while the click is being handled.
            f.answers << MsgAnswer::No;
            ed->B_Sair->click();
        }
    };
    fecha(f, c);
    QVERIFY(editou);
    // The two texts differ only in the unit after the limit. In the percentage version arg
    // replaces %1 and leaves the lone percent sign as it is.
    const QString aviso = tipo == QStringLiteral("D")
        ? QStringLiteral("Atenção! O prazo médio dos vencimentos ultrapassou o limite de dias de tolerância "
                         "parametrizado (%1 dias) nos parâmetros de Compra.")
              .arg(valor)
        : QStringLiteral("Atenção! O prazo médio dos vencimentos ultrapassou o limite de dias de tolerância "
                         "parametrizado (%1 %) nos parâmetros de Compra.")
              .arg(valor);
    // Looks for the one warning instead of comparing the whole list, because leaving the editor
    // after a refusal asks a further question. On failure all the messages are printed.
    if (aceito)
        QVERIFY2(!f.messages.contains(aviso), qPrintable(f.messages.join(QLatin1Char('\n'))));
    else
        QVERIFY2(f.messages.contains(aviso), qPrintable(f.messages.join(QLatin1Char('\n'))));
}

void TstPurchasingClosingDialog::noInstallments()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    Cenario c;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        // Removes the installments of both orders, then reloads the tab. An empty set must show
        // 0,00 in the footer, not a blank.
        QVERIFY(f.tdb.exec(QStringLiteral("delete from korva_mat.pagamento_compra where ano_processo = 2000"
                                          " and numero_processo = %1")
                               .arg(Processo)));
        d->atualizaDados(0);
        QCOMPARE(d->lblTotalParcelas->text(), QStringLiteral("0,00"));
        d->B_AlteraServico->click();
        QCOMPARE(f.messages,
            QStringList {QStringLiteral("Atenção! Não existem Parcelas cadastradas para a Condição de Pagamento "
                                        "informada. Por favor, verifique!")});
    };
    // The message has to replace the editor, so this flag must still be false at the end.
    bool editor = false;
    c.condicao = [&](TF_CotacaoCompraDetalheFechamentoCondicao *) {
        editor = true;
    };
    fecha(f, c);
    QVERIFY(!editor);
}

// A cent typed onto the installment with its due date kept on the same day: the date is
// accepted as it is (no tolerance check, no move off the weekend), and the cent of
// difference between the installments and the order total then blocks the approval with
// the message, on the order that failed.
void TstPurchasingClosingDialog::approvalBlockedByACent()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    // A tolerance of zero days means that any checked move of the date would be refused.
    // Payment-data validation is switched off so that only the difference in amounts can stop the
    // approval.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.parametro_materiais set tipo_tolerancia_prazo_pagto = 'D',"
                                      " valor_tolerancia_prazo_pagto = 0, ativa_validacao_pagamento_oc = 0"
                                      " where codigo_empresa = 1")));
    QString ordem;
    QString where;
    QString sabado;
    DecimalExato parcela;
    Cenario c;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        ordem = ordens(f).value(1);
        where =
            QStringLiteral(" from korva_mat.pagamento_compra where ano_ordem_compra = %1 and numero_ordem_compra = %2")
                .arg(ordem.section(QLatin1Char('/'), 0, 0), ordem.section(QLatin1Char('/'), 1));
        // a Saturday at 10 o'clock, far from the reference date
        sabado = f.tdb.scalar(
            QStringLiteral("select (date_trunc('week', data_vencimento) + interval '33 days')::date") + where);
        // The update reuses the condition by cutting the clause from " where" on.
        // date_trunc('week') gives a Monday and 33 days later is a Saturday: 6 January 2025 leads
        // to 8 February. It runs before the second tab is opened, so the dialog loads the changed
        // date.
        QVERIFY(f.tdb.exec(
            QStringLiteral("update korva_mat.pagamento_compra set data_vencimento = '%1 10:00:00'").arg(sabado)
            + where.mid(where.indexOf(QStringLiteral(" where")))));
        parcela = decimal(f.tdb.scalar(QStringLiteral("select valor_parcela") + where));
        QTest::keyClick(d->tabOC, Qt::Key_Right);
        QTest::mouseClick(d->B_AlteraServico, Qt::LeftButton);
        // The editor is given only a day, so the 10:00:00 in the result shows that the stored time
        // survived. The columns come back joined by a bar.
        QCOMPARE(f.tdb.rows(QStringLiteral("select data_vencimento, valor_parcela") + where).value(0),
            sabado + QStringLiteral(" 10:00:00|") + (parcela + DecimalExato::DeTexto(QStringLiteral("0.01"))).Texto());
        QCOMPARE(d->lblTotalParcelas->text(),
            FormatDecimal(QStringLiteral("##,###,##0.00"), parcela + DecimalExato::DeTexto(QStringLiteral("0.01"))));
        // Goes back to the first order on purpose, so that the later check for tab 1 proves the
        // dialog itself moved to the order that failed.
        QTest::keyClick(d->tabOC, Qt::Key_Left);
        QCOMPARE(d->tabOC->currentIndex(), 0);

        // Drops what was recorded while editing, so the list below holds only the confirmation and
        // the refusal.
        f.messages.clear();
        d->btnEnviarParaAprovacao->click();
        const DecimalExato total =
            decimal(f.tdb.scalar(QStringLiteral("select korva_mat_pkg_cotacao_compra.total_ordem_compra(%1, %2)")
                                     .arg(ordem.section(QLatin1Char('/'), 0, 0), ordem.section(QLatin1Char('/'), 1))));
        // Shows that order and installment agreed before the edit, so the typed cent is the whole
        // difference: for 10 at 6.17, 61.71 in installments against 61.70.
        QCOMPARE(total, parcela);
        QCOMPARE(f.messages,
            QStringList({Confirma,
                QStringLiteral("Atenção! Ordem de Compra (%1), não confere os valores das parcelas com os valores da "
                               "compra, total das parcelas (%2), total da compra (%3).")
                    .arg(ordem, DecimalToStr(total + DecimalExato::DeTexto(QStringLiteral("0.01"))),
                        DecimalToStr(total))}));
        QVERIFY(d->isVisible());
        QCOMPARE(d->tabOC->currentIndex(), 1);
        QCOMPARE(d->Valor(QStringLiteral("OC"))->Caption(), ordem);
    };
    bool editou = false;
    c.condicao = [&](TF_CotacaoCompraDetalheFechamentoCondicao *ed) {
        editou = true;
        const QDate dia = QDate::fromString(sabado, Qt::ISODate);
        QCOMPARE(ed->edVencimento->Date().date(), dia);
        // The same day is typed again and the field left with Tab, so the date goes through the
        // editor's input as a user's entry would, although its value does not change.
        QTest::keyClick(ed->edVencimento->Editor(), Qt::Key_Home);
        QTest::keyClicks(ed->edVencimento->Editor(), dia.toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(ed->edVencimento->Editor(), Qt::Key_Tab);
        // Selects the old amount so that the typed one replaces it instead of being inserted into
        // it.
        QTest::keyClick(ed->edValorParcela->Editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(
            ed->edValorParcela->Editor(), DecimalToStr(parcela + DecimalExato::DeTexto(QStringLiteral("0.01"))));
        ed->B_Grava->click();
        QVERIFY(!ed->isVisible());
    };
    fecha(f, c);
    QVERIFY(editou);
    // The first order had no difference, yet it must not be released either: one order that fails
    // holds back the whole process.
    QCOMPARE(liberadas(f), 0);
}

void TstPurchasingClosingDialog::paymentDataValidation_data()
{
    // The value goes into the SQL without quotes, so "null" becomes a real NULL, which has to
    // behave like 0. completaNoDialogo matters only in the rows where validation is on.
    QTest::addColumn<QString>("validacao");
    QTest::addColumn<bool>("completaNoDialogo");
    QTest::addColumn<bool>("liberada");
    QTest::newRow("off (0)") << "0" << false << true;
    QTest::newRow("off (null)") << "null" << false << true;
    QTest::newRow("on, left incomplete") << "1" << false << false;
    QTest::newRow("on, completed in the dialog") << "1" << true << true;
}

// Supplier 103 (second order) has no payment form.
void TstPurchasingClosingDialog::paymentDataValidation()
{
    QFETCH(QString, validacao);
    QFETCH(bool, completaNoDialogo);
    QFETCH(bool, liberada);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.parametro_materiais set ativa_validacao_pagamento_oc = %1"
                                      " where codigo_empresa = 1;"
                                      "update korva_mat.fornecedor set forma_lancamento = null"
                                      " where codigo_fornecedor = 103")
                           .arg(validacao)));
    QStringList abas;
    bool dialogoBancario = false;
    bool fechou = false;
    Cenario c;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        d->btnEnviarParaAprovacao->click();
        // Read straight after the click, because fecha closes a dialog that is still open and the
        // difference would then be lost.
        fechou = !d->isVisible();
    };
    c.bancarios = [&](TF_CotacaoCompraDetalheFechamentoDadosBancarios *b) {
        dialogoBancario = true;
        for (int i = 0; i < b->TabOCFornecedor->count(); ++i)
            abas << b->TabOCFornecedor->tabText(i);
        // Stands in for the user filling in the form: the supplier is changed in the database
        // while the bank-data dialog is open. Approval is expected to continue afterwards without
        // a second click.
        if (completaNoDialogo)
            QVERIFY(f.tdb.exec(QStringLiteral(
                "update korva_mat.fornecedor set forma_lancamento = 'B' where codigo_fornecedor = 103")));
    };
    c.depois = [&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(w->MainTable->FieldByName(QStringLiteral("situacao_compra"))->AsString(),
            liberada ? QStringLiteral("Liberado Aprovação") : QStringLiteral("Pendente"));
    };
    fecha(f, c);
    QCOMPARE(dialogoBancario, validacao == QStringLiteral("1"));
    QCOMPARE(fechou, liberada);
    QCOMPARE(liberadas(f), liberada ? 2 : 0);
    if (dialogoBancario) {
        // Only the order whose supplier lacks payment data gets a tab. The message is expected
        // once in both rows, whether or not the data is completed afterwards.
        QCOMPARE(abas, QStringList {ordens(f).value(1)});
        QCOMPARE(c.mensagens,
            QStringList({Confirma,
                QStringLiteral("Não foi possível Enviar a Ordem de Compra para Aprovação porque o Fornecedor 103 está "
                               "com a Preferência de Pagamento e Dados Bancários incompletos! Por favor preencha essas "
                               "informações para prosseguir!")}));
    } else {
        QCOMPARE(c.mensagens, QStringList {Confirma});
    }
}

// Every order can go: the orders are deleted, the audit record written, the workspace put
// back in its situation with winners, the process row "Pendente" again.
void TstPurchasingClosingDialog::undo()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    QStringList antes;
    bool fechou = false;
    Cenario c;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        // Kept before the click because the audit text names the deleted orders and they can no
        // longer be queried afterwards.
        antes = ordens(f);
        QCOMPARE(antes.size(), 2);
        d->btnDesfazerFechamento->click();
        fechou = !d->isVisible();
    };
    c.depois = [&](TF_CotacaoCompraDetalhe *w) {
        // The button's caption tells the state of the workspace: "Fechar" when the purchase can be
        // closed, "Reabrir" while it has orders. The winner button is enabled again, and the
        // process stays in edit state.
        QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Fechar Compra"));
        QVERIFY(w->b_FecharCotacao->isEnabled());
        QVERIFY(w->b_vencedor->isEnabled());
        QVERIFY(!w->txtOrdemCompra->isVisible());
        QCOMPARE(w->MainTable->FieldByName(QStringLiteral("situacao_compra"))->AsString(), QStringLiteral("Pendente"));
        QCOMPARE(w->MainTable->State(), dsEdit);
    };
    const int auditoriaAntes = registrosAuditoria(f);
    fecha(f, c);
    QVERIFY(fechou);
    QCOMPARE(c.mensagens, QStringList {ConfirmaDesfazer});
    QVERIFY(ordens(f).isEmpty());
    QCOMPARE(registrosAuditoria(f), auditoriaAntes + 1);
    // Reads the newest audit row by its id. The text is compared exactly, including the carriage
    // return and the order numbers joined by "; " in ascending order.
    QCOMPARE(f.tdb
                 .rows(QStringLiteral("select action, observacao from korva.log_korva"
                                      " where form = 'F_CotacaoCompraDetalhe' order by id_log_korva desc limit 1"))
                 .value(0),
        QStringLiteral("UPDATE|Reaberto a cotaçao do Processo de Compra: 2000/%1.\rExcluída as ordens de compra: %2")
            .arg(Processo)
            .arg(antes.join(QStringLiteral("; "))));
    QVERIFY(!f.db->InTransaction());
}

// The server keeps a sent order: nothing on the screen changes and no audit record.
void TstPurchasingClosingDialog::undoWhenAnOrderRemains()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    bool aberto = false;
    Cenario c;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        const QStringList oc = ordens(f);
        // Marks the first order as sent, while the dialog is open, so the undo can delete only the
        // second one.
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.ordem_compra set enviada = 1 where ano_ordem_compra = %1"
                                          " and numero_ordem_compra = %2")
                               .arg(oc[0].section(QLatin1Char('/'), 0, 0), oc[0].section(QLatin1Char('/'), 1))));
        d->btnDesfazerFechamento->click();
        aberto = d->isVisible();
        // The second order is really gone, but with one left the undo does not count as done: the
        // dialog stays open and the workspace keeps its closed state.
        QCOMPARE(ordens(f), QStringList {oc[0]});
    };
    c.depois = [&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Reabrir Compra"));
        QVERIFY(!w->b_vencedor->isEnabled());
        QVERIFY(w->txtOrdemCompra->isVisible());
        QCOMPARE(w->MainTable->FieldByName(QStringLiteral("situacao_compra"))->AsString(), QStringLiteral("Pendente"));
    };
    const int auditoriaAntes = registrosAuditoria(f);
    fecha(f, c);
    QVERIFY(aberto);
    QCOMPARE(c.mensagens, QStringList {ConfirmaDesfazer});
    QCOMPARE(registrosAuditoria(f), auditoriaAntes);
    QVERIFY(!f.db->InTransaction());
}

// The server refuses to delete the orders: the transaction is rolled back, the error shown,
// the orders and the screen stay as they were, and no audit record is written.
void TstPurchasingClosingDialog::undoRefusedByTheServer()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    // A trigger that raises an exception on any delete from the order table makes the server call
    // fail partway, with a text the test can recognise.
    QVERIFY(f.tdb.exec(QStringLiteral("create function korva_mat.recusa_exclusao() returns trigger language plpgsql as"
                                      " $$ begin raise exception 'exclusao recusada'; end $$;"
                                      "create trigger recusa_exclusao before delete on korva_mat.ordem_compra"
                                      " for each row execute function korva_mat.recusa_exclusao();")));
    QStringList antes;
    bool aberto = false;
    Cenario c;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        antes = ordens(f);
        d->btnDesfazerFechamento->click();
        aberto = d->isVisible();
        // Checked inside the callback, right after the click, so a transaction left open by the
        // failed call is seen before any other step could end it.
        QVERIFY(!f.db->InTransaction());
    };
    c.depois = [&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Reabrir Compra"));
        QVERIFY(w->txtOrdemCompra->isVisible());
    };
    const int auditoriaAntes = registrosAuditoria(f);
    fecha(f, c);
    QVERIFY(aberto);
    QCOMPARE(c.mensagens.size(), 2);
    QCOMPARE(c.mensagens[0], ConfirmaDesfazer);
    // Only part of the text is matched, since the database error can carry more around the raised
    // message.
    QVERIFY2(c.mensagens[1].contains(QStringLiteral("exclusao recusada")), qPrintable(c.mensagens[1]));
    QCOMPARE(ordens(f), antes);
    // Without this the comparison above would also hold for two empty lists.
    QCOMPARE(antes.size(), 2);
    QCOMPARE(registrosAuditoria(f), auditoriaAntes);
}

void TstPurchasingClosingDialog::notPending()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    bool visto = false;
    Cenario c;
    c.geradasAntes = true;
    c.fechamento = [&](TF_CotacaoCompraDetalheFechamento *d) {
        visto = true;
        QCOMPARE(d->tabOC->count(), 2);
        QVERIFY(!d->btnEnviarParaAprovacao->isEnabled());
        QVERIFY(!d->B_AlteraServico->isEnabled());
        // Undo stays available for a process already sent for approval; only sending and changing
        // the installments are closed off.
        QVERIFY(d->btnDesfazerFechamento->isEnabled());
        // the orders are still shown
        QCOMPARE(d->Valor(QStringLiteral("OC"))->Caption(), ordens(f).value(0));
    };
    c.depois = [&](TF_CotacaoCompraDetalhe *w) {
        // The situation comes from the orders existing when the list was read; this test never
        // presses the approval button.
        QCOMPARE(w->MainTable->FieldByName(QStringLiteral("situacao_compra"))->AsString(),
            QStringLiteral("Liberado Aprovação"));
    };
    fecha(f, c);
    QVERIFY(visto);
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstPurchasingClosingDialog)
#include "tst_purchasing_closing_dialog.moc"
