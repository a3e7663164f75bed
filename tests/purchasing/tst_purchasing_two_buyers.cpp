// Two buyers with the same process open in two workspaces, each on a session of its own:
// the post of a matrix row writes only the suppliers whose cells that buyer changed, so a
// price another buyer saved for another supplier of the same row is kept (and the same
// cell goes to the last to save); a change of the row itself writes every supplier; an
// item removed under an open window is refused, not reported as saved; closing and
// reopening a supplier is one server step that leaves the supplier's conditions as
// stored; two buyers changing different conditions of one supplier keep both.

#include "GridTyping.h"
#include "PanelsWorkspace.h"
#include "PurchasingFixture.h"
#include "ValuationData.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/ExceptionHandler.h"
#include "purchasing/quotation/Closing.h"
#include "purchasing/quotation/ValuationStatements.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/workspace/valuation/MaterialValuation.h"

#include "framework/controls/DBControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace korva;
using namespace korva::purchasing;
using namespace valuationdata;

namespace {

constexpr int K = 7; // process Base + 7
const QString DataBase = QStringLiteral("Data_Base");

// Two sessions on the test database. The windows and the quotation layer find their
// session by the logical name "Data_Base"; the buyer whose turn it is holds that name, the
// other one waits under another. A dataset keeps the session it was opened on.
struct DoisCompradores
{
    PurchasingFixture &f;
    TDatabase *a;
    std::unique_ptr<TDatabase> b;
    explicit DoisCompradores(PurchasingFixture &fx) : f(fx), a(fx.db.get())
    {
        b = a->CloneConnection(QStringLiteral("Data_Base_B"));
        b->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
        vez(true);
    }
    ~DoisCompradores() { vez(true); }
    void vez(bool deA)
    {
        a->SetDatabaseName(deA ? DataBase : QStringLiteral("Data_Base_A"));
        b->SetDatabaseName(deA ? QStringLiteral("Data_Base_B") : DataBase);
    }
};

// Flour (1001) and sugar (1003) requested, 10 KG each; suppliers 104 (position 1) and 102
// (position 2), open, with a delivery term and payment condition and valid until
// tomorrow (neither holds a supply contract): 104 quotes flour 10 x 10 and sugar 10 x 6, 102 flour 10 x 9 and sugar 10 x 5;
// header totals as stored.
QString cotacao()
{
    return processo(K, {{1001, 10}, {1003, 10}}) + fornecedor(K, 1, 104) + fornecedor(K, 2, 102)
        + item(K, 1, 1001, 10, 100) + item(K, 1, 1003, 6, 60) + item(K, 2, 1001, 9, 90) + item(K, 2, 1003, 5, 50)
        + QStringLiteral("update korva_mat.cotacao_compra_fornecedor f set prazo_entrega = 10,"
                         " id_condicao_pagamento_compra = 3,"
                         " data_validade = date_trunc('day', korva.sysdate()) + interval '1 day',"
                         " valor_total = (select sum(m.valor_total) from korva_mat.cotacao_compra_material m"
                         "   where m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor)"
                         " where f.id_cotacao_compra = %1;")
              .arg(Base + K);
}

// "price/total" of a supplier position's item of a material as stored.
QString preco(PurchasingFixture &f, int posicao, int material)
{
    return f.tdb.scalar(QStringLiteral("select valor_unitario::float8 || '/' || valor_total::float8"
                                       " from korva_mat.cotacao_compra_material"
                                       " where id_cotacao_compra_fornecedor = %1 and codigo_material = %2")
                            .arg(idFornecedor(K, posicao))
                            .arg(material));
}

// The unit prices the change log recorded for a supplier position's item, in order.
QStringList precosNoLog(PurchasingFixture &f, int posicao, int material)
{
    return f.tdb.rows(QStringLiteral("select valor_atual::numeric::float8 from korva_mat.cotacao_compra_material_log"
                                     " where id_cotacao_compra_fornecedor = %1 and codigo_material = %2"
                                     "   and nome_campo = 'VALOR_UNITARIO'"
                                     " order by id_cotacao_compra_material_log")
                          .arg(idFornecedor(K, posicao))
                          .arg(material));
}

// Suppliers whose stored header total is not freight + items + surcharge - discount.
QStringList totaisErrados(PurchasingFixture &f)
{
    return f.tdb.rows(
        QStringLiteral("select f.ordem || ': ' || f.valor_total || ' <> ' || x.certo"
                       "  from korva_mat.cotacao_compra_fornecedor f"
                       "  cross join lateral (select coalesce(f.valor_frete, 0) + i.itens"
                       "       + case when coalesce(f.acrescimo, 0) = 0 then 0"
                       "              when coalesce(f.tipo_acrescimo, 'P') = 'P' then f.acrescimo / 100 * i.itens"
                       "              else f.acrescimo end"
                       "       - case when coalesce(f.desconto, 0) = 0 then 0"
                       "              when coalesce(f.tipo_desconto, 'P') = 'P' then f.desconto / 100 * i.itens"
                       "              else f.desconto end certo"
                       "         from (select coalesce(sum(m.valor_total), 0) itens"
                       "                 from korva_mat.cotacao_compra_material m"
                       "                where m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor) i) x"
                       " where f.id_cotacao_compra = %1 and f.valor_total is distinct from x.certo"
                       " order by f.ordem")
            .arg(Base + K));
}

// The buyer types a price into supplier n's unit-price cell of the current row, by the
// keyboard, and presses Enter (the row stays in editing).
void digitaCelula(TF_CotacaoCompraDetalhe *w, int n, const QString &texto)
{
    DigitaNaGrade(w, n, QStringLiteral("VALOR_UNITARIO"), texto);
    QCOMPARE(w->Q_Material->State(), dsEdit);
}

// The same on the flour row, then the buyer moves on to the other supplier's grid: leaving
// the grid saves the row.
void digitaPreco(panelstest::Workspace &ws, int n, const QString &texto)
{
    TF_CotacaoCompraDetalhe *w = &ws.w;
    QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 1001.0));
    digitaCelula(w, n, texto);
    auto *outra = qobject_cast<QWidget *>(w->BuscaComponenteFornecedor(QStringLiteral("cxGridFor_%1").arg(3 - n)));
    QVERIFY(outra);
    outra->setFocus();
    QApplication::processEvents();
    QCOMPARE(w->Q_Material->State(), dsBrowse);
}

} // namespace

class TstPurchasingTwoBuyers : public QObject
{
    Q_OBJECT
private slots:
    void sameRow_data();
    void sameRow();
    void rowChangeWritesEverySupplier();
    void missingItemRefused_data();
    void missingItemRefused();
    void closeThroughOneStep();
    void differentConditions_data();
    void differentConditions();
};

void TstPurchasingTwoBuyers::sameRow_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("posicaoB");     // the supplier buyer B types into (A types into 1)
    QTest::addColumn<QString>("flour1");   // supplier 1's flour afterwards
    QTest::addColumn<QString>("flour2");   // supplier 2's flour afterwards
    QTest::addColumn<QStringList>("log1"); // prices logged for supplier 1's flour
    QTest::addColumn<QStringList>("log2"); // and for supplier 2's
    for (int modo : {int(ModoGravacao::EmConjunto), int(ModoGravacao::PorFornecedor)}) {
        const char *nome = modo == int(ModoGravacao::EmConjunto) ? "in one request" : "per supplier";
        QTest::addRow("different suppliers, %s", nome) << modo << 2 << "8.5/85"
                                                       << "7.25/72.5" << QStringList {"8.5"} << QStringList {"7.25"};
        // the same cell: the last buyer to save wins
        QTest::addRow("same cell, %s", nome) << modo << 1 << "9/90"
                                             << "9/90" << QStringList {"8.5", "9"} << QStringList();
    }
}

void TstPurchasingTwoBuyers::sameRow()
{
    QFETCH(int, modo);
    QFETCH(int, posicaoB);
    QFETCH(QString, flour1);
    QFETCH(QString, flour2);
    QFETCH(QStringList, log1);
    QFETCH(QStringList, log2);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    DoisCompradores dois(f);
    auto wa = std::make_unique<panelstest::Workspace>(K);
    DefineModoGravacao(&wa->w, ModoGravacao(modo));
    dois.vez(false);
    auto wb = std::make_unique<panelstest::Workspace>(K);
    DefineModoGravacao(&wb->w, ModoGravacao(modo));
    // both screens read before either saves
    dois.vez(true);
    digitaPreco(*wa, 1, QStringLiteral("8,5"));
    QCOMPARE(preco(f, 1, 1001), QStringLiteral("8.5/85"));
    dois.vez(false);
    digitaPreco(*wb, posicaoB, posicaoB == 1 ? QStringLiteral("9") : QStringLiteral("7,25"));
    // each window saves its suppliers' conditions (their totals follow the items)
    wb->w.AtualizaDadosFornecedor(0);
    dois.vez(true);
    wa->w.AtualizaDadosFornecedor(0);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));

    QCOMPARE(preco(f, 1, 1001), flour1);
    QCOMPARE(preco(f, 2, 1001), flour2);
    // the sugar row, which nobody changed, as stored
    QCOMPARE(preco(f, 1, 1003), QStringLiteral("6/60"));
    QCOMPARE(preco(f, 2, 1003), QStringLiteral("5/50"));
    QCOMPARE(precosNoLog(f, 1, 1001), log1);
    QCOMPARE(precosNoLog(f, 2, 1001), log2);
    QCOMPARE(totaisErrados(f), QStringList());
    // what the server holds shows after "Atualizar"
    dois.vez(false);
    wb->w.B_LocalizaClick();
    QVERIFY(wb->w.Q_Material->Locate(QStringLiteral("codigo_material"), 1001.0));
    QCOMPARE(wb->w.Q_Material->FieldByName(QStringLiteral("valor_unitario_1"))->AsFloat(),
        flour1.section('/', 0, 0).toDouble());
    wb.reset();
    dois.vez(true);
    wa.reset();
}

// A change of the row itself (its quotation unit) concerns every supplier of the row; a
// change of one supplier's cells concerns that supplier only; nothing changed, nobody.
void TstPurchasingTwoBuyers::rowChangeWritesEverySupplier()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    panelstest::Workspace ws(K);
    TQuery *m = ws.w.Q_Material;
    QVERIFY(m->Locate(QStringLiteral("codigo_material"), 1001.0));
    m->Edit();
    QCOMPARE(PosicoesAGravar(m, 2), QList<int>());
    m->FieldByName(QStringLiteral("marca_2"))->SetAsString(QStringLiteral("BOA"));
    QCOMPARE(PosicoesAGravar(m, 2), QList<int> {2});
    m->FieldByName(QStringLiteral("quantidade_compra_1"))->SetAsFloat(8);
    QCOMPARE(PosicoesAGravar(m, 2), QList<int>({1, 2}));
    m->Cancel();
    m->Edit();
    // the same value typed again is no change
    m->FieldByName(QStringLiteral("valor_unitario_1"))->SetAsFloat(10.0);
    QCOMPARE(PosicoesAGravar(m, 2), QList<int>());
    m->FieldByName(QStringLiteral("codigo_unidade_medida"))->SetAsString(QStringLiteral("SC"));
    QCOMPARE(PosicoesAGravar(m, 2), QList<int>({1, 2}));
    m->Cancel();
    m->Edit();
    m->FieldByName(QStringLiteral("qtde_convertida_solicitacao"))->SetAsFloat(4);
    QCOMPARE(PosicoesAGravar(m, 2), QList<int>({1, 2}));
    m->Cancel();

    // Saved: a change of the row writes every supplier of the row with what this screen
    // holds, also the one another session changed meanwhile (as before).
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_material set quantidade_compra = 6"
                                      " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                           .arg(idFornecedor(K, 2))));
    QVERIFY(m->Locate(QStringLiteral("codigo_material"), 1001.0));
    m->Edit();
    m->FieldByName(QStringLiteral("codigo_unidade_medida"))->SetAsString(QStringLiteral("KG"));
    m->FieldByName(QStringLiteral("qtde_convertida_solicitacao"))->SetAsFloat(4);
    ws.w.AtualizaDadosMateriais();
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
    // supplier 2's row was written from this screen (quantity 10 as read), like supplier 1's
    QCOMPARE(f.tdb.scalar(QStringLiteral("select quantidade_compra::float8 from korva_mat.cotacao_compra_material"
                                         " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                              .arg(idFornecedor(K, 2))),
        QStringLiteral("10"));
}

void TstPurchasingTwoBuyers::missingItemRefused_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("in one request") << int(ModoGravacao::EmConjunto);
    QTest::newRow("per supplier") << int(ModoGravacao::PorFornecedor);
}

// Another user removed supplier 2's flour item after the window read it: typing a price
// for supplier 2 and saving is refused with the error window, nothing of the row is
// written (not even supplier 1's price changed in the same edit) and the row stays in
// editing.
void TstPurchasingTwoBuyers::missingItemRefused()
{
    QFETCH(int, modo);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    panelstest::Workspace ws(K);
    TF_CotacaoCompraDetalhe *w = &ws.w;
    DefineModoGravacao(w, ModoGravacao(modo));
    QVERIFY(f.tdb.exec(QStringLiteral("delete from korva_mat.cotacao_compra_material"
                                      " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                           .arg(idFornecedor(K, 2))));
    QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 1001.0));
    // supplier 1's price, saved when the buyer moves on to supplier 2's grid
    digitaCelula(w, 1, QStringLiteral("8,5"));
    digitaCelula(w, 2, QStringLiteral("7"));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
    QCOMPARE(preco(f, 1, 1001), QStringLiteral("8.5/85"));
    // in the same edit as supplier 2's price, supplier 1's changes again
    w->Q_Material->FieldByName(QStringLiteral("valor_unitario_1"))->SetAsFloat(8);
    QVERIFY(!RunGuarded([&] { w->AtualizaDadosMateriais(); }));
    const QString esperada = ComandosValorizacao::ItemInexistente(1001);
    QVERIFY2(f.messages.size() == 1, qPrintable(f.messages.join('|')));
    QVERIFY2(f.messages.first().contains(esperada), qPrintable(f.messages.first()));
    QCOMPARE(w->Q_Material->State(), dsEdit);
    QCOMPARE(w->Q_Material->FieldByName(QStringLiteral("valor_unitario_2"))->AsFloat(), 7.0);
    // nothing of the row was written
    QCOMPARE(preco(f, 1, 1001), QStringLiteral("8.5/85"));
    QCOMPARE(precosNoLog(f, 1, 1001), QStringList {"8.5"});
    QVERIFY(!f.db->InTransaction());
    // the buyer gives up the row and refreshes
    w->Q_Material->Cancel();
}

// Buyer A closes supplier 1; buyer B, whose screen still shows it open and the freight as
// read, is told another user closed it. A's closing did not write the conditions on A's
// screen: the freight another session stored meanwhile stays, and the header total is
// computed by the server from it. Reopening works the same way.
void TstPurchasingTwoBuyers::closeThroughOneStep()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    DoisCompradores dois(f);
    auto wa = std::make_unique<panelstest::Workspace>(K);
    dois.vez(false);
    auto wb = std::make_unique<panelstest::Workspace>(K);
    const QString linha = QStringLiteral(" where id_cotacao_compra_fornecedor = %1").arg(idFornecedor(K, 1));
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set valor_frete = 30") + linha));

    dois.vez(true);
    SupplierPanel *pa = wa->w.Painel(1);
    QVERIFY(pa && pa->btnEncerrarCotacao->isEnabled());
    QTest::mouseClick(pa->btnEncerrarCotacao, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
    QCOMPARE(f.tdb.scalar("select encerrada || '/' || valor_frete::float8 || '/' || valor_total::float8"
                          " from korva_mat.cotacao_compra_fornecedor"
                 + linha),
        QStringLiteral("1/30/190"));
    QCOMPARE(pa->btnEncerrarCotacao->text(), QStringLiteral("Desfazer Encerramento Cotação"));
    QCOMPARE(totaisErrados(f), QStringList());

    dois.vez(false);
    SupplierPanel *pb = wb->w.Painel(1);
    QCOMPARE(pb->btnEncerrarCotacao->text(), QStringLiteral("Encerrar Cotação"));
    QTest::mouseClick(pb->btnEncerrarCotacao, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(f.messages, QStringList {TextosEncerramento::EncerradaPorOutroUsuario()});
    QCOMPARE(pb->btnEncerrarCotacao->text(), QStringLiteral("Encerrar Cotação"));
    QVERIFY(!dois.b->InTransaction());
    f.messages.clear();

    // A reopens; B, still showing it open, cannot "reopen" what it never saw closed, and a
    // second reopening by A's stale screen is told
    dois.vez(true);
    QTest::mouseClick(pa->btnEncerrarCotacao, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
    QCOMPARE(
        f.tdb.scalar("select encerrada || '/' || valor_frete::float8 from korva_mat.cotacao_compra_fornecedor" + linha),
        QStringLiteral("0/30"));
    QCOMPARE(pa->btnEncerrarCotacao->text(), QStringLiteral("Encerrar Cotação"));
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 1") + linha));
    wa->w.OpenQueryFornecedor();
    QCOMPARE(pa->btnEncerrarCotacao->text(), QStringLiteral("Desfazer Encerramento Cotação"));
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 0") + linha));
    QTest::mouseClick(pa->btnEncerrarCotacao, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(f.messages, QStringList {TextosEncerramento::DesfeitaPorOutroUsuario()});
    QVERIFY(!f.db->InTransaction());

    dois.vez(false);
    wb.reset();
    dois.vez(true);
    wa.reset();
}

// Both buyers read supplier 1; each types one of its conditions with the keyboard, leaves
// the field and saves the supplier. A change of a different condition by the other buyer
// stays; the same condition goes to the last to save; the stored total is the server's
// valuation of the conditions as stored.
void TstPurchasingTwoBuyers::differentConditions_data()
{
    QTest::addColumn<QString>("editorA");
    QTest::addColumn<QString>("textoA");
    QTest::addColumn<QString>("editorB");
    QTest::addColumn<QString>("textoB");
    QTest::addColumn<QString>("guardado"); // discount/freight/delivery term/total/discount kind afterwards
    // items 160, freight 5 paid by the recipient ("Destinatário"), no discount (in %), delivery term 10
    QTest::newRow("discount and delivery term") << "edtDesconto"
                                                << "10"
                                                << "edtPrazoEntrega"
                                                << "25"
                                                << "10/5/25/149/P";
    QTest::newRow("freight and discount") << "edtValorFrete"
                                          << "12,5"
                                          << "edtDesconto"
                                          << "5"
                                          << "5/12.5/10/164.5/P";
    QTest::newRow("same field, the last save wins") << "edtPrazoEntrega"
                                                    << "15"
                                                    << "edtPrazoEntrega"
                                                    << "20"
                                                    << "0/5/20/165/P";
    // a discount's kind and amount are one condition: never the kind of one buyer with
    // the amount of the other
    QTest::newRow("discount kind and amount together, the last save wins") << "edtDesconto"
                                                                           << "10"
                                                                           << "edtTipoDesconto"
                                                                           << "$"
                                                                           << "0/5/10/165/V";
}

void TstPurchasingTwoBuyers::differentConditions()
{
    QFETCH(QString, editorA);
    QFETCH(QString, textoA);
    QFETCH(QString, editorB);
    QFETCH(QString, textoB);
    QFETCH(QString, guardado);
    PurchasingFixture f;
    const QString linha = QStringLiteral(" where id_cotacao_compra_fornecedor = %1").arg(idFornecedor(K, 1));
    QVERIFY(f.tdb.exec(cotacao()
        + "update korva_mat.cotacao_compra_fornecedor set tipo_frete = 'F', valor_frete = 5,"
          " valor_total = valor_total + 5"
        + linha));
    DoisCompradores dois(f);
    auto wa = std::make_unique<panelstest::Workspace>(K);
    dois.vez(false);
    auto wb = std::make_unique<panelstest::Workspace>(K);

    // The buyer selects the field's text, types over it, leaves for the payment condition
    // and saves the supplier.
    auto digita = [](TF_CotacaoCompraDetalhe *w, const QString &editor, const QString &texto) {
        QObject *controle = w->BuscaComponenteFornecedor(editor + QStringLiteral("_1"));
        if (auto *combo = qobject_cast<TDBComboBox *>(controle)) {
            // a kind is chosen by its sign from the keyboard
            QVERIFY(combo->isEnabled());
            combo->Combo()->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(combo->Combo(), texto);
            QCOMPARE(combo->Combo()->currentText(), texto);
        } else {
            auto *edt = qobject_cast<TDBEdit *>(controle);
            QVERIFY(edt && edt->isEnabled());
            edt->Editor()->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClick(edt->Editor(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edt->Editor(), texto);
        }
        auto *saida = qobject_cast<TDBEdit *>(w->BuscaComponenteFornecedor(editor == QLatin1String("edtPrazoEntrega")
                ? QStringLiteral("edtDesconto_1")
                : QStringLiteral("edtPrazoEntrega_1")));
        QVERIFY(saida);
        saida->Editor()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        w->AtualizaDadosFornecedor(0);
    };
    dois.vez(true);
    digita(&wa->w, editorA, textoA);
    dois.vez(false);
    digita(&wb->w, editorB, textoB);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
    QCOMPARE(f.tdb.scalar("select coalesce(desconto, 0)::float8 || '/' || valor_frete::float8 || '/'"
                          " || prazo_entrega::float8 || '/' || valor_total::float8 || '/' || tipo_desconto"
                          " from korva_mat.cotacao_compra_fornecedor"
                 + linha),
        guardado);
    QCOMPARE(totaisErrados(f), QStringList());
    wb.reset();
    dois.vez(true);
    wa.reset();
}

QTEST_MAIN(TstPurchasingTwoBuyers)
#include "tst_purchasing_two_buyers.moc"
