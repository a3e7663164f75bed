// Closing from the quotation workspace: each supplier's "Encerrar Cotação" / "Desfazer
// Encerramento Cotação" with its refusals and a screen another session made stale;
// "&Fechar Compra" generating the orders once and showing them in the closing dialog,
// "&Reabrir Compra" showing them again; "Excluir Solicitação" for one of two requests of a
// material and for its only request.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"
#include "purchasing/quotation/Closing.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/panels/SupplierPanel.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using namespace korva::purchasing;

namespace {

constexpr int Base = PurchasingFixture::Base;
// Serves as both numero_processo and id_cotacao_compra, so one value finds the process and its
// quotation in the queries below.
const int Processo = Base + 1;
// Quotation row ids are Base plus the supplier code, the same sum cotacao() builds with "%2 + f".
// Change one and the other must follow.
const int Linha1 = Base + 101; // supplier 101 at position 1
const int Linha2 = Base + 102; // supplier 102 at position 2

// Process Base + 1 (company 1): flour (1001) requested twice (6 and 4 KG, requests
// 900011 and 900012) and crystal sugar (1003) once (10 KG, request 900013); suppliers 101
// (position 1) and 102 (position 2), both open, with a delivery term and a payment
// condition: 101 quotes flour 10 x 10 and sugar 10 x 6, 102 flour 10 x 9 and no sugar.
QString cotacao()
{
    // Rows go in from process to quotation, requests, suppliers and items, since the later ones
    // carry the keys of the earlier ones. The quoted flour quantity of 10 is the sum of the two
    // requests, 6 + 4. The last update derives the header totals from the items: 100 + 60 = 160
    // for supplier 101 and 90 + 0 = 90 for 102.
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'FECHAMENTO', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900011, 1, date_trunc('day', korva.sysdate()), 1001, 6, 'S', 2000, %1),"
        "        (2000, 900012, 1, date_trunc('day', korva.sysdate()), 1001, 4, 'S', 2000, %1),"
        "        (2000, 900013, 1, date_trunc('day', korva.sysdate()), 1003, 10, 'S', 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada, prazo_entrega, id_condicao_pagamento_compra)"
        " select %2 + f, %1, f, f - 100, 1, 0, 10, 3 from generate_series(101, 102) f;"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
        " values (%2 + 101, 1001, 'KG', 10, 10, 10, 100), (%2 + 101, 1003, 'KG', 10, 10, 6, 60),"
        "        (%2 + 102, 1001, 'KG', 10, 10, 9, 90), (%2 + 102, 1003, 'KG', 10, 10, 0, 0);"
        "update korva_mat.cotacao_compra_fornecedor f set valor_total = (select sum(m.valor_total)"
        "  from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = "
        "f.id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1;")
        .arg(Processo)
        .arg(Base);
}

QString fechaTodos()
{
    // Writes the flag directly, so none of the button's checks run. The closing semicolon lets the
    // script be joined with the others.
    return QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 1 where id_cotacao_compra = %1;")
        .arg(Processo);
}

QString apura()
{
    // Picks the winners from the stored prices. The tests run it after fechaTodos(), matching the
    // screen, which offers winners only once both suppliers are closed.
    return QStringLiteral("call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, date_trunc('day', korva.sysdate()),"
                          " 'N');")
        .arg(Processo);
}

QString geraOrdens()
{
    // Needs the winners from apura(). It serves as setup for an already closed purchase and as the
    // other session's action in stalePurchase_data().
    return QStringLiteral("call korva_mat_pkg_cotacao_compra.gerar_ordem_compra(2000, %1);").arg(Processo);
}

QString encerrada(PurchasingFixture &f, int linha)
{
    // Reads the stored flag as text, independently of what the screen shows. With the row deleted
    // the result is expected to be empty, as in the "removed meanwhile" case.
    return f.tdb.scalar(QStringLiteral(
        "select encerrada from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = %1")
                            .arg(linha));
}

// The process's orders, "supplier:year/number" by number.
QStringList ordens(PurchasingFixture &f)
{
    // The sort is by order number, so positions in the list follow the order of generation. The
    // part after the colon has the form of a tab caption in the closing dialog.
    return f.tdb.rows(QStringLiteral("select codigo_fornecedor || ':' || ano_ordem_compra || '/' || numero_ordem_compra"
                                     " from korva_mat.ordem_compra where ano_processo = 2000 and numero_processo = %1"
                                     " order by numero_ordem_compra")
                          .arg(Processo));
}

void clica(QToolButton *b)
{
    // Qt ignores clicks on a disabled button, so this check reports the real cause instead of a
    // missing effect further on.
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus "_data". The class has no
// fields and each run builds its own PurchasingFixture, so the tests pass nothing to one another.
class TstPurchasingClosing : public QObject
{
    Q_OBJECT
private slots:
    void closeAndReopenSupplier();
    void supplierRefused_data();
    void supplierRefused();
    void closePurchaseAndShowAgain();
    void stalePurchase_data();
    void stalePurchase();
    void removeRequest_data();
    void removeRequest();
};

void TstPurchasingClosing::closeAndReopenSupplier()
{
    // The flags of suppliers 101 and 102 go from 0/0 to 1/0, 1/1 and 0/1. The winners button must
    // be enabled at 1/1 and disabled in the other three states.
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    ComWorkspaceDaLista(Processo, [&](TF_CotacaoCompraDetalhe *w) {
        // Painel takes the supplier's position, not its code: 1 is supplier 101, stored in row
        // Linha1. The same pointer is used after the clicks, so the panel has to survive them.
        SupplierPanel *p = w->Painel(1);
        QVERIFY(p);
        QCOMPARE(p->btnEncerrarCotacao->text(), QStringLiteral("Encerrar Cotação"));
        QVERIFY(!w->b_vencedor->isEnabled());
        clica(p->btnEncerrarCotacao);
        // An empty list means the close was neither refused nor preceded by a question.
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(encerrada(f, Linha1), QStringLiteral("1"));
        QCOMPARE(p->btnEncerrarCotacao->text(), QStringLiteral("Desfazer Encerramento Cotação"));
        // the supplier's editors are locked while it is closed
        QVERIFY(!p->edtObservacao->isEnabled());
        // one supplier still open: no winners yet
        QVERIFY(!w->b_vencedor->isEnabled());
        // Closes the last open supplier, which makes winners available and at the same time stops
        // requests from being added.
        clica(w->Painel(2)->btnEncerrarCotacao);
        QCOMPARE(encerrada(f, Linha2), QStringLiteral("1"));
        QVERIFY(w->b_vencedor->isEnabled());
        QVERIFY(!w->btnIncluirSolicitacao->isEnabled());

        // Reopening one supplier is enough to withdraw the winners button, although 102 was closed
        // and is not touched here.
        clica(p->btnEncerrarCotacao);
        QCOMPARE(f.messages, QStringList());
        QCOMPARE(encerrada(f, Linha1), QStringLiteral("0"));
        QCOMPARE(p->btnEncerrarCotacao->text(), QStringLiteral("Encerrar Cotação"));
        QVERIFY(p->edtObservacao->isEnabled());
        QVERIFY(!w->b_vencedor->isEnabled());
    });
}

// Refusals of "Encerrar Cotação" / "Desfazer Encerramento Cotação" for supplier 101:
// what the data say before the screen is read, what another session does after.
void TstPurchasingClosing::supplierRefused_data()
{
    // "antes" runs before the workspace opens and "outraSessao" while it is open. An empty script
    // is skipped.
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("outraSessao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("depois"); // encerrada stored afterwards
    // The supplier and item tables share this key column, so the same condition fits both and
    // limits the change to supplier 101. Its semicolon allows two statements to be chained.
    const QString linha = QStringLiteral(" where id_cotacao_compra_fornecedor = %1;").arg(Linha1);
    // This row and the next expect the same text: lacking either the term or the payment condition
    // is enough to be refused.
    QTest::newRow("no delivery term") << "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = null" + linha
                                      << QString() << TextosEncerramento::InformarPrazos() << "0";
    QTest::newRow("no payment condition")
        << "update korva_mat.cotacao_compra_fornecedor set id_condicao_pagamento_compra = null" + linha << QString()
        << TextosEncerramento::InformarPrazos() << "0";
    // Both items of supplier 101 go to zero. A single zero is no obstacle: supplier 102 has sugar
    // at 0 and still closes in closeAndReopenSupplier().
    QTest::newRow("every item at zero")
        << "update korva_mat.cotacao_compra_material set valor_unitario = 0, valor_total = 0" + linha << QString()
        << TextosEncerramento::DigitarValores() << "0";
    // cotacao() sets no validity date, so only this case has one to check. The text accepts the
    // current date, which makes yesterday the latest date to be refused.
    QTest::newRow("proposal expired yesterday")
        << "update korva_mat.cotacao_compra_fornecedor set data_validade = date_trunc('day', korva.sysdate()) - "
           "interval '1 day'"
            + linha
        << QString() << "A Data de Validade deve ser maior ou igual a data atual! "
        << "0";
    // The stored 1 comes from the other session. The refused click must not toggle it back to 0.
    QTest::newRow("closed meanwhile by another user")
        << QString() << "update korva_mat.cotacao_compra_fornecedor set encerrada = 1" + linha
        << TextosEncerramento::EncerradaPorOutroUsuario() << "1";
    // Supplier 101 starts closed, so the button offers the undo when the other session has already
    // done it.
    QTest::newRow("reopened meanwhile by another user")
        << "update korva_mat.cotacao_compra_fornecedor set encerrada = 1" + linha
        << "update korva_mat.cotacao_compra_fornecedor set encerrada = 0" + linha
        << TextosEncerramento::DesfeitaPorOutroUsuario() << "0";
    // Items are deleted before the supplier row they refer to. A vanished row gives the same
    // message as one closed by someone else, and encerrada() then yields an empty text.
    QTest::newRow("removed meanwhile by another user") << QString()
                                                       << "delete from korva_mat.cotacao_compra_material" + linha
            + "delete from korva_mat.cotacao_compra_fornecedor" + linha
                                                       << TextosEncerramento::EncerradaPorOutroUsuario() << "";
}

void TstPurchasingClosing::supplierRefused()
{
    QFETCH(QString, antes);
    QFETCH(QString, outraSessao);
    QFETCH(QString, mensagem);
    QFETCH(QString, depois);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    if (!antes.isEmpty())
        QVERIFY(f.tdb.exec(antes));
    ComWorkspaceDaLista(Processo, [&](TF_CotacaoCompraDetalhe *w) {
        SupplierPanel *p = w->Painel(1);
        // Taken before the other session acts, so the last comparison shows that the refused click
        // did not alter the caption.
        const QString texto = p->btnEncerrarCotacao->text();
        if (!outraSessao.isEmpty())
            QVERIFY(f.tdb.exec(outraSessao));
        clica(p->btnEncerrarCotacao);
        // Compares the whole list, so a second message or a question before the refusal would fail
        // too.
        QCOMPARE(f.messages, QStringList {mensagem});
        QCOMPARE(encerrada(f, Linha1), depois);
        // the screen keeps the state it showed until it is read again
        QCOMPARE(p->btnEncerrarCotacao->text(), texto);
        // A refusal must not leave a transaction open, as its locks would stay held while the
        // window is in use.
        QVERIFY(!f.db->InTransaction());
    });
}

// "&Fechar Compra" (through its mnemonic) generates one order per winning supplier and
// shows them in the closing dialog; "&Reabrir Compra" generates nothing more and shows the
// same orders again.
void TstPurchasingClosing::closePurchaseAndShowAgain()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao() + fechaTodos() + apura()));
    // Filled by the dialog callback and read by the workspace callback, one entry per opening:
    // index 0 belongs to closing the purchase, index 1 to showing it again.
    QList<QStringList> abas;
    QList<QVariantList> chaves;
    ComWorkspaceDaLista(
        Processo,
        [&](TF_CotacaoCompraDetalhe *w) {
            QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Fechar Compra"));
            QVERIFY(w->b_FecharCotacao->isEnabled());
            // The key is sent to the focused widget, as a typed one would be, or to the window
            // when nothing has focus.
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : w, Qt::Key_F, Qt::AltModifier);
            // An entry in abas is the sign that the closing dialog opened and its tabs were read.
            QVERIFY(QTest::qWaitFor([&] { return !abas.isEmpty(); }));
            QApplication::processEvents();
            QCOMPARE(f.messages, QStringList {TextosEncerramento::ConfirmaFecharCompra()});
            const QStringList geradas = ordens(f);
            QCOMPARE(geradas.size(), 2);
            // by position: 101 wins sugar (the only price), 102 flour (the cheaper)
            QVERIFY(geradas.at(0).startsWith(QStringLiteral("101:")));
            QVERIFY(geradas.at(1).startsWith(QStringLiteral("102:")));
            QStringList textos;
            // Drops the supplier prefix to get the expected tab caption: "101:2000/7" would become
            // "2000/7".
            for (const QString &g : geradas)
                textos << g.section(QLatin1Char(':'), 1);
            QCOMPARE(abas.at(0), textos);
            // The tab data holds year and number as two 64-bit integers, so "2000/7" must be
            // stored as {2000, 7}. The comparison just before ensures there are as many tabs as
            // texts, which keeps the index valid.
            for (int i = 0; i < textos.size(); ++i)
                QCOMPARE(chaves.at(0).at(i),
                    QVariant(QVariantList {textos.at(i).section(QLatin1Char('/'), 0, 0).toLongLong(),
                        textos.at(i).section(QLatin1Char('/'), 1).toLongLong()}));
            // orders generated: the window's situation
            QCOMPARE(w->b_FecharCotacao->text(), QStringLiteral("&Reabrir Compra"));
            // Editing is locked, but b_FecharCotacao has to remain enabled, since the click
            // further down depends on it.
            QVERIFY(!w->b_vencedor->isEnabled());
            QVERIFY(!w->btnIncluirParticipante->isEnabled());
            QVERIFY(!w->chkRedespacho->isEnabled());
            for (SupplierPanel *p : w->Paineis())
                QVERIFY(!p->PanelFornecedorBotoes->isEnabled());
            // Generating the orders must leave the main table on the same process and still in
            // edit state.
            QCOMPARE(w->MainTable->FieldByName(QStringLiteral("numero_processo"))->AsInteger(), Processo);
            QVERIFY(w->MainTable->State() == dsEdit);
            QCOMPARE(
                f.tdb.scalar(QStringLiteral("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2000, %1)")
                                 .arg(Processo)),
                QStringLiteral("2"));

            // Messages accumulate in the fixture, so they are cleared to let the next comparison
            // see this click alone.
            f.messages.clear();
            clica(w->b_FecharCotacao);
            QCOMPARE(f.messages, QStringList {TextosEncerramento::ConfirmaReabrirCompra()});
            // Order numbers are part of the comparison, so orders deleted and generated again
            // under new numbers would not pass.
            QCOMPARE(ordens(f), geradas);
            QCOMPARE(abas.size(), 2);
            QCOMPARE(abas.at(1), textos);

            // nothing the buyer typed is pending: back in the workspace, Esc closes it
            // without asking
            f.messages.clear();
            // The workspace must be active again before the focused widget is asked for, otherwise
            // Esc could go to another window.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QWidget *agora = QApplication::focusWidget();
            QTest::keyClick(agora ? agora : w, Qt::Key_Escape);
            QApplication::processEvents();
            QCOMPARE(f.messages, QStringList());
            QVERIFY(!w->isVisible());
        },
        [&](QDialog *d) {
            // The cast gives null for a dialog of another type, so this also checks which dialog
            // was opened.
            auto *fechamento = qobject_cast<TF_CotacaoCompraDetalheFechamento *>(d);
            QVERIFY(fechamento);
            QStringList textos;
            QVariantList dados;
            // Captions and data are collected in one pass, so the same index in both lists means
            // the same tab.
            for (int i = 0; i < fechamento->tabOC->count(); ++i) {
                textos << fechamento->tabOC->tabText(i);
                dados << fechamento->tabOC->tabData(i);
            }
            abas << textos;
            chaves << dados;
        });
    QVERIFY(!f.db->InTransaction());
}

// What another session did to the purchase after this screen was read.
void TstPurchasingClosing::stalePurchase_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("outraSessao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("ordensDepois");
    // No order existed before and the refused click must generate none, hence 0.
    QTest::newRow("winners cleared")
        << apura() << QStringLiteral("call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(%1)").arg(Processo)
        << TextosEncerramento::FecharSemVencedor() << 0;
    // The 2 orders are the other session's, one per winning supplier. The click must not add to
    // them.
    QTest::newRow("purchase closed") << apura() << geraOrdens() << TextosEncerramento::FechadaPorOutroUsuario() << 2;
    // Orders exist when the screen is read, so the button offers to reopen. The other session then
    // deletes them and the count must stay at 0.
    QTest::newRow("purchase reopened")
        << apura() + geraOrdens()
        << QStringLiteral("call korva_mat_pkg_cotacao_compra.excluir_ordem_compra(2000, %1)").arg(Processo)
        << TextosEncerramento::ReabertaPorOutroUsuario() << 0;
}

void TstPurchasingClosing::stalePurchase()
{
    QFETCH(QString, antes);
    QFETCH(QString, outraSessao);
    QFETCH(QString, mensagem);
    QFETCH(int, ordensDepois);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao() + fechaTodos() + antes));
    bool fechamento = false;
    ComWorkspaceDaLista(
        Processo,
        [&](TF_CotacaoCompraDetalhe *w) {
            // Read before the other session's change, because the screen must keep this caption
            // after the refusal.
            const QString texto = w->b_FecharCotacao->text();
            QVERIFY(f.tdb.exec(outraSessao));
            clica(w->b_FecharCotacao);
            // The refusal stands alone: the confirmation seen in closePurchaseAndShowAgain() must
            // not be asked when the purchase has changed meanwhile.
            QCOMPARE(f.messages, QStringList {mensagem});
            QCOMPARE(ordens(f).size(), ordensDepois);
            // Any dialog sets the flag, which must still be false at the end because a refused
            // click shows no orders.
            QCOMPARE(w->b_FecharCotacao->text(), texto);
        },
        [&](QDialog *) { fechamento = true; });
    QVERIFY(!fechamento);
}

// "Excluir Solicitação" on flour (two requests: the buyer picks 900012) or on sugar (its
// only request). Supplier 102 is closed and keeps its quantity; 101 is open and follows.
void TstPurchasingClosing::removeRequest_data()
{
    QTest::addColumn<int>("material");
    QTest::addColumn<bool>("escolhe");       // a request is chosen in the search
    QTest::addColumn<QStringList>("livres"); // requests detached from the process
    QTest::addColumn<QStringList>("itens");  // "row:material:quantity" of the quotation
    // Request 900012 is for 4 KG, so the open supplier 101 goes from 10 to 6 while the closed 102
    // stays at 10.
    QTest::newRow("one of two") << 1001 << true << QStringList {"900012"}
                                << QStringList {QStringLiteral("%1:1001:6").arg(Linha1),
                                       QStringLiteral("%1:1003:10").arg(Linha1),
                                       QStringLiteral("%1:1001:10").arg(Linha2),
                                       QStringLiteral("%1:1003:10").arg(Linha2)};
    // Leaving the search without a choice must change nothing: no request is detached and the four
    // items keep 10.
    QTest::newRow("one of two, none chosen")
        << 1001 << false << QStringList {}
        << QStringList {QStringLiteral("%1:1001:10").arg(Linha1), QStringLiteral("%1:1003:10").arg(Linha1),
               QStringLiteral("%1:1001:10").arg(Linha2), QStringLiteral("%1:1003:10").arg(Linha2)};
    // With its last request gone, sugar leaves the quotation of both suppliers, the closed 102
    // included. No search opens, so "escolhe" has no effect here.
    QTest::newRow("the only one") << 1003 << false << QStringList {"900013"}
                                  << QStringList {QStringLiteral("%1:1001:10").arg(Linha1),
                                         QStringLiteral("%1:1001:10").arg(Linha2)};
}

void TstPurchasingClosing::removeRequest()
{
    QFETCH(int, material);
    QFETCH(bool, escolhe);
    QFETCH(QStringList, livres);
    QFETCH(QStringList, itens);
    PurchasingFixture f;
    // Only supplier 102 is closed, to set a locked quotation beside an open one in the same
    // removal.
    QVERIFY(f.tdb.exec(cotacao()
        + QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 1"
                         " where id_cotacao_compra_fornecedor = %1;")
              .arg(Linha2)));
    int pesquisas = 0;
    ComWorkspaceDaLista(
        Processo,
        [&](TF_CotacaoCompraDetalhe *w) {
            // The removal acts on the current material, so the grid's dataset is positioned before
            // the click.
            QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), double(material)));
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnExcluirSolicitacao")), Qt::LeftButton);
            QApplication::processEvents();
            // value(0) returns an empty text for an empty list, so a missing question shows up as
            // a failed comparison rather than an out-of-range access.
            QCOMPARE(f.messages.value(0), TextosEncerramento::ConfirmaExcluirSolicitacao());
            QCOMPARE(f.messages.size(), 1);
            // Flour must still be found, as at least one of its requests remains. Sugar must not
            // be, having lost its only one.
            QCOMPARE(w->Q_Material->Locate(QStringLiteral("codigo_material"), double(material)), material == 1001);
            QVERIFY(!w->Q_Material->IsEmpty());
        },
        [&](QDialog *d) {
            auto *pesquisa = qobject_cast<TF_PesquisaGlobal2 *>(d);
            QVERIFY(pesquisa);
            ++pesquisas;
            // the process's requests for the material, with their own keys
            QCOMPARE(pesquisa->Query->RecordCount(), 2);
            // Without a choice the callback returns and never presses OK, which stands for a buyer
            // who gives up the search.
            if (escolhe) {
                QVERIFY(pesquisa->Query->Locate(QStringLiteral("NUMERO_SOLICITACAO"), 900012.0));
                pesquisa->B_OKClick();
            }
        });
    // The search is needed only to tell several requests apart: it opens once for flour, chosen or
    // not, and never for sugar.
    QCOMPARE(pesquisas, material == 1001 ? 1 : 0);
    // A removed request keeps its row and only loses its process number, so it is looked for by
    // the null.
    QCOMPARE(f.tdb.rows(QStringLiteral("select numero_solicitacao from korva_mat.solicitacao_compra"
                                       " where numero_solicitacao between 900011 and 900013 and numero_processo is null"
                                       " order by 1")),
        livres);
    // trim_scale drops trailing zeros, so 6.000 reads as 6. The sort is on the joined text, and
    // the expected lists are written in that order: row 101 before 102, flour before sugar.
    QCOMPARE(f.tdb.rows(QStringLiteral("select m.id_cotacao_compra_fornecedor || ':' || m.codigo_material || ':' ||"
                                       " trim_scale(m.quantidade_compra) from korva_mat.cotacao_compra_material m"
                                       " where m.id_cotacao_compra_fornecedor in (%1, %2) order by 1")
                            .arg(Linha1)
                            .arg(Linha2)),
        itens);
    // the header totals follow the items
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_fornecedor f"
                                         " where f.id_cotacao_compra = %1 and f.valor_total <> (select"
                                         " coalesce(sum(m.valor_total), 0) from korva_mat.cotacao_compra_material m"
                                         " where m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor)")
                              .arg(Processo)),
        QStringLiteral("0"));
}

// Creates the QApplication that the windows need. The moc file is included below because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TstPurchasingClosing)
#include "tst_purchasing_closing.moc"
