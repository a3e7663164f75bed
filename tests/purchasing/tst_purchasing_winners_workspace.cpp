// Winner selection from the quotation workspace: "&Obter Vencedor" computes the winners
// and "Limpar Venced&or" clears them (clicked and through the keyboard), the tool bar and
// the supplier buttons following; a screen read before another session changed the
// winners or reopened a supplier; "Alterar Vencedor" and "Adicionar Vencedor" of a
// supplier.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedores.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/quotation/Winners.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/panels/SupplierPanel.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using namespace korva::purchasing;

// Tests how the workspace computes, clears and changes winners, and how its buttons follow each
// step. Each test loads one process with cotacao(), lets f.tdb play another session where needed,
// and works on the open workspace inside comWorkspace(). aciona() presses the winner button,
// confereSituacao() checks the resulting button states and vencedores() reads what was recorded.
// The order matters: changes made before the workspace opens are part of what it reads, while
// those made inside the callback leave its screen out of date.
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

constexpr int Base = PurchasingFixture::Base;
const int Processo = Base + 1;

// Process Base + 1 (company 1) with flour (1001) and crystal sugar (1003) requested and
// three closed suppliers at positions 1 to 3 (rows Base + 101 ...): 101 quotes flour for
// 100 and sugar for 60, 102 flour for 90, 103 nothing (totals 0).
QString cotacao()
{
    // Every supplier first gets a zero row for both materials, 3 x 2 = 6 rows, and three of them
    // then receive totals. Unit prices are a tenth of the total because each quantity is 10, and
    // the supplier totals become 160, 90 and 0. Flour therefore goes to 102 (90 against 100) and
    // sugar to 101, its one quote above zero.
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'VENCEDORES', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900001, 1, date_trunc('day', korva.sysdate()), 1001, 10, 'S', 2000, %1),"
        "        (2000, 900002, 1, date_trunc('day', korva.sysdate()), 1003, 10, 'S', 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada)"
        " select %2 + f, %1, f, f - 100, 1, 1 from generate_series(101, 103) f;"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
        " select %2 + f, m, 'KG', 10, 10, 0, 0 from generate_series(101, 103) f, unnest(array[1001, 1003]) m;"
        "update korva_mat.cotacao_compra_material set valor_total = v.total"
        "  from (values (%2 + 101, 1001, 100), (%2 + 101, 1003, 60), (%2 + 102, 1001, 90)) v(id, material, total)"
        " where id_cotacao_compra_fornecedor = v.id and codigo_material = v.material;"
        "update korva_mat.cotacao_compra_material set valor_unitario = valor_total / 10"
        " where id_cotacao_compra_fornecedor between %2 + 101 and %2 + 103;"
        "update korva_mat.cotacao_compra_fornecedor f set valor_total = (select sum(m.valor_total)"
        "  from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = "
        "f.id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1;")
        .arg(Processo)
        .arg(Base);
}

// The winners recorded in the quotation, "material:supplier" in order.
QString vencedores(PurchasingFixture &f)
{
    // Gives one line of text for the whole quotation, such as "1001:102 1003:101" when both
    // materials have a winner, and an empty string when none has.
    return f.tdb
        .rows(QStringLiteral("select m.codigo_material || ':' || f.codigo_fornecedor"
                             " from korva_mat.cotacao_compra_material m join korva_mat.cotacao_compra_fornecedor f"
                             " using (id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1 and m.vencedor = 1"
                             " order by 1")
                  .arg(Processo))
        .join(QLatin1Char(' '));
}

// Only builds the statement. The tests run it through f.tdb, either before the workspace opens to
// start with recorded winners, or while it is open to make the screen out of date.
QString apurarPorOutraSessao()
{
    return QStringLiteral("call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, date_trunc('day', korva.sysdate()),"
                          " 'N')")
        .arg(Processo);
}

void comWorkspace(
    const std::function<void(TF_CotacaoCompraDetalhe *)> &body, const std::function<void(QDialog *)> &dialogo = {})
{
    ComWorkspaceDaLista(Processo, body, dialogo);
}

// Clicks the winner button with the mouse, or presses its mnemonic (Alt+O in both
// captions), which clicks it a moment later; every click asks or tells something first.
void aciona(TF_CotacaoCompraDetalhe *w, bool teclado, const QStringList &mensagens)
{
    // The count is taken before the click, and mensagens must be the fixture's own list, passed by
    // reference, so that the wait sees it grow. A copy would never change and the wait would run
    // into its timeout.
    const qsizetype antes = mensagens.size();
    if (teclado) {
        // The shortcut is sent to the focused widget, or to the workspace itself when nothing has
        // the focus, as QTest needs a widget to receive the key.
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : w, Qt::Key_O, Qt::AltModifier);
    } else {
        QTest::mouseClick(w->b_vencedor, Qt::LeftButton);
    }
    // The click through the mnemonic is delayed, so checking right after the key press would be
    // too early. Waiting for the first message covers both ways of clicking.
    QVERIFY(QTest::qWaitFor([&] { return mensagens.size() > antes; }));
    QApplication::processEvents();
}

// The tool bar and every supplier's buttons in the situation "winners recorded" (true) or
// "no winner" (false).
void confereSituacao(TF_CotacaoCompraDetalhe *w, bool comVencedor)
{
    // The caption tells which action the next click performs, so it is checked along with the
    // enabled states. The button itself stays enabled in both situations.
    QCOMPARE(
        w->b_vencedor->text(), comVencedor ? QStringLiteral("Limpar Venced&or") : QStringLiteral("&Obter Vencedor"));
    QVERIFY(w->b_vencedor->isEnabled());
    // Inviting and adding participants are possible only while no winner is recorded; closing the
    // quotation needs recorded winners.
    QCOMPARE(w->b_EnviarConvite->isEnabled(), !comVencedor);
    QCOMPARE(w->btnIncluirParticipante->isEnabled(), !comVencedor);
    QCOMPARE(w->b_FecharCotacao->isEnabled(), comVencedor);
    // The count keeps the loop below from passing on too few panels. The state is the same for
    // every supplier, including 103, which quoted nothing.
    QCOMPARE(w->Paineis().size(), 3);
    for (SupplierPanel *p : w->Paineis()) {
        QCOMPARE(p->btnEncerrarCotacao->isEnabled(), !comVencedor);
        // The two names are easily confused: btnVencedor opens the single justification dialog
        // that replaces the winner, while btnAlteraVencedor opens the winner list.
        QCOMPARE(p->btnVencedor->isEnabled(), comVencedor);
        QCOMPARE(p->btnAlteraVencedor->isEnabled(), comVencedor);
    }
}

// The matrix row of a material made current.
void materialAtual(TF_CotacaoCompraDetalhe *w, int codigo)
{
    // The fields vencedor_1 to vencedor_3 are read from the current row, so a test has to position
    // the matrix before reading them, and again after an action that reads the matrix anew.
    QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), double(codigo)));
}

} // namespace

// The slots ending in _data feed the slots of the same name. Every run starts from a new fixture
// and the freshly loaded process, so recorded winners and changed settings do not carry over.
class TstPurchasingWinnersWorkspace : public QObject
{
    Q_OBJECT
private slots:
    void computeAndClear_data();
    void computeAndClear();
    void answeredNo_data();
    void answeredNo();
    void staleScreen_data();
    void staleScreen();
    void stopsBeforeComputing_data();
    void stopsBeforeComputing();
    void changeWinner_data();
    void changeWinner();
    void addWinners_data();
    void addWinners();
};

void TstPurchasingWinnersWorkspace::computeAndClear_data()
{
    // Both rows run the same full cycle. The keyboard row matters twice, since the caption changes
    // in between and Alt+O has to work with both captions.
    QTest::addColumn<bool>("teclado");
    QTest::newRow("mouse") << false;
    QTest::newRow("Alt+O") << true;
}

void TstPurchasingWinnersWorkspace::computeAndClear()
{
    QFETCH(bool, teclado);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        confereSituacao(w, false);
        materialAtual(w, 1001);
        // Confirms that the matrix starts without the winner, so that the 1 found after computing
        // comes from the click.
        QCOMPARE(w->Q_Material->FieldByName("vencedor_2")->AsInteger(), 0);

        aciona(w, teclado, f.messages);
        // No answer is queued, so the question is accepted and the computation goes ahead.
        QCOMPARE(f.messages, QStringList {TextosVencedor::ConfirmaApuracao()});
        QCOMPARE(vencedores(f), QStringLiteral("1001:102 1003:101"));
        // The module's connection must not keep a transaction open after the action, or its
        // changes would stay pending and its locks would be held.
        QVERIFY(!f.db->InTransaction());
        confereSituacao(w, true);
        // the matrix shows the winners
        materialAtual(w, 1001);
        // Position 2 is supplier 102, cheaper for flour at 90 than position 1 at 100, so one flag
        // is 1 and the other 0.
        QCOMPARE(w->Q_Material->FieldByName("vencedor_2")->AsInteger(), 1);
        QCOMPARE(w->Q_Material->FieldByName("vencedor_1")->AsInteger(), 0);

        // Empties the list so that the next comparison sees the clearing question alone. aciona()
        // takes a new count, so it waits correctly from zero.
        f.messages.clear();
        aciona(w, teclado, f.messages);
        QCOMPARE(f.messages, QStringList {TextosVencedor::ConfirmaCancelamento()});
        // Clearing removes the winners of both materials, not just that of the current row.
        QCOMPARE(vencedores(f), QString());
        QVERIFY(!f.db->InTransaction());
        confereSituacao(w, false);
        materialAtual(w, 1001);
        QCOMPARE(w->Q_Material->FieldByName("vencedor_2")->AsInteger(), 0);
    });
}

// No to the question changes nothing.
void TstPurchasingWinnersWorkspace::answeredNo_data()
{
    QTest::addColumn<bool>("comVencedor");
    // The starting state decides which question is asked: without winners the button computes,
    // with winners it clears.
    QTest::newRow("computing") << false;
    QTest::newRow("clearing") << true;
}

void TstPurchasingWinnersWorkspace::answeredNo()
{
    QFETCH(bool, comVencedor);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    // Computed before the workspace opens, so the screen starts in the situation "winners
    // recorded".
    if (comVencedor)
        QVERIFY(f.tdb.exec(apurarPorOutraSessao()));
    const QString antes = vencedores(f);
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        confereSituacao(w, comVencedor);
        // The reply is queued before the click because the question is asked while the click is
        // being handled.
        f.answers = {MsgAnswer::No};
        aciona(w, false, f.messages);
        QCOMPARE(f.messages,
            QStringList {comVencedor ? TextosVencedor::ConfirmaCancelamento() : TextosVencedor::ConfirmaApuracao()});
        confereSituacao(w, comVencedor);
    });
    QCOMPARE(vencedores(f), antes);
}

// What another session did after this screen was read (the test database's own
// connection is that other session).
void TstPurchasingWinnersWorkspace::staleScreen_data()
{
    // The last column holds the winners left by the other session. The workspace must add nothing
    // to them and take nothing away.
    QTest::addColumn<bool>("comVencedor"); // winners recorded when the screen was read
    QTest::addColumn<QString>("outraSessao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("depois");
    QTest::newRow("winners computed by another session")
        << false << apurarPorOutraSessao()
        << "O Vencedor já foi apurado por outro usuário! Por favor, saia e entre novamente neste Processo de Compra "
           "para Atualizar sua tela! "
        << "1001:102 1003:101";
    QTest::newRow("winners cleared by another session")
        << true << QStringLiteral("call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(%1)").arg(Processo)
        << "O processo de cancelamento da Apuração do Vencedor já foi feito por outro usuário! Por favor, saia e "
           "entre novamente neste Processo de Compra para Atualizar sua tela! "
        << "";
    // Two of the three suppliers are reopened, so the message has to name both, joined by "; ",
    // and leave out 102, which is still closed.
    QTest::newRow("two suppliers reopened by another session")
        << false
        << QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 0"
                          " where id_cotacao_compra_fornecedor in (%1 + 103, %1 + 101)")
               .arg(Base)
        << "Os participantes (MOINHO SÃO JORGE; USINA SANTA HELENA) ainda não encerraram a cotação !"
        << "";
}

void TstPurchasingWinnersWorkspace::staleScreen()
{
    QFETCH(bool, comVencedor);
    QFETCH(QString, outraSessao);
    QFETCH(QString, mensagem);
    QFETCH(QString, depois);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    if (comVencedor)
        QVERIFY(f.tdb.exec(apurarPorOutraSessao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        // Fixes what the screen knew before the other session acts. The update below must come
        // after this point, or the workspace would have read the new state.
        confereSituacao(w, comVencedor);
        QVERIFY(f.tdb.exec(outraSessao));
        aciona(w, false, f.messages);
        // stopped before any question
        QCOMPARE(f.messages, QStringList {mensagem});
        // The buttons still show the old situation, even when the database now differs: a stopped
        // action does not refresh the screen, which is why two of the messages ask the user to
        // leave and come back.
        confereSituacao(w, comVencedor);
    });
    QCOMPARE(vencedores(f), depois);
}

// The checks between the question and the server: each stops with its message, nothing
// recorded, the caption unchanged.
void TstPurchasingWinnersWorkspace::stopsBeforeComputing_data()
{
    // The statement in this column runs before the workspace opens, so these cases do not depend
    // on an outdated screen.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mensagem");
    // Sugar loses its single quote of 60, while flour keeps its quotes of 100 and 90. One material
    // without a value is enough to stop the whole computation.
    QTest::newRow("a material quoted by nobody")
        << QStringLiteral(
               "update korva_mat.cotacao_compra_material set valor_total = 0"
               " where codigo_material = 1003 and id_cotacao_compra_fornecedor between %1 + 101 and %1 + 103")
               .arg(Base)
        << "ATENÇÃO: Não foi digitado valor em nenhuma cotação para o material AÇÚCAR CRISTAL.";
    // The parameter asks for 4 participants and the process has 3, so the check fails by one.
    QTest::newRow("fewer participants than the value range asks")
        << QStringLiteral("update korva_mat.parametro_cotacao_participante set quantidade_participante = 4"
                          " where id_parametro_materiais = 1")
        << "ATENÇÃO. De acordo com o valor das cotações deste processo será necessário haver 4 fornecedores "
           "participantes. Por favor, adicione mais participantes ao processo para prosseguir";
    // flour gets its winner, sugar (tracked, quoted only by 101) none: the whole computation
    // is rolled back
    QTest::newRow("a tracked material left without winner")
        << QStringLiteral("update korva_mat.brc_homolog_fornecedor set data_final = date_trunc('day', korva.sysdate())"
                          " - interval '5 days' where codigo_fornecedor = 101")
        << "ATENÇÃO. Não foi possível obter o Vendedor para o Material (1003-AÇÚCAR CRISTAL, não há "
           "fornecedor(es) informado(s) com homologação BRC Vigente.";
}

void TstPurchasingWinnersWorkspace::stopsBeforeComputing()
{
    QFETCH(QString, sql);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    QVERIFY(f.tdb.exec(sql));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        aciona(w, false, f.messages);
        // The exact list proves the order: the question is asked and accepted first, and the check
        // then stops with its own message.
        QCOMPARE(f.messages, QStringList({TextosVencedor::ConfirmaApuracao(), mensagem}));
        // A computation that fails partway must leave no transaction open on the module's
        // connection.
        QVERIFY(!f.db->InTransaction());
        confereSituacao(w, false);
        // the matrix shows no winner either
        QStringList marcados;
        // Looks at every material and at all three supplier positions, and collects marks such as
        // "1001:2". An empty list shows that the matrix holds no partial result; the database is
        // checked separately after the workspace closes.
        for (w->Q_Material->First(); !w->Q_Material->Eof(); w->Q_Material->Next())
            for (int n = 1; n <= 3; ++n)
                if (w->Q_Material->FieldByName(QStringLiteral("vencedor_%1").arg(n))->AsInteger() == 1)
                    marcados << w->Q_Material->FieldByName("codigo_material")->AsString() + QLatin1Char(':')
                            + QString::number(n);
        QCOMPARE(marcados, QStringList());
    });
    QCOMPARE(vencedores(f), QString());
}

// "Alterar Vencedor" of a supplier on flour, with the winners computed (102 wins flour).
void TstPurchasingWinnersWorkspace::changeWinner_data()
{
    // The supplier's position in the quotation: 1 is supplier 101 and 3 is supplier 103.
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("depois");
    // Supplier 101 becomes the winner at 100 although 102 quoted 90, as a choice by hand is not
    // bound to the lowest total. Sugar keeps its winner because the change concerns the current
    // material alone.
    QTest::newRow("a supplier that quoted the material") << 1 << "1001:101 1003:101";
    QTest::newRow("a supplier with 0 for the material") << 3 << "1001:102 1003:101";
}

void TstPurchasingWinnersWorkspace::changeWinner()
{
    QFETCH(int, posicao);
    QFETCH(QString, depois);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    QVERIFY(f.tdb.exec(apurarPorOutraSessao()));
    // Counts the dialogs opened, so the refused case can prove that none appeared and the accepted
    // one that exactly one did.
    int aberturas = 0;
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            confereSituacao(w, true);
            // The change applies to the material that is current in the matrix, so flour has to be
            // selected before the button is clicked.
            materialAtual(w, 1001);
            QTest::mouseClick(w->Painel(posicao)->btnVencedor, Qt::LeftButton);
            QApplication::processEvents();
            if (posicao == 3) {
                // A total of 0 counts as not quoted. The refusal comes before the dialog opens, so
                // no justification is asked for, and the return skips the checks of the accepted
                // case.
                QCOMPARE(aberturas, 0);
                QCOMPARE(f.messages,
                    QStringList {"Este fornecedor não poderá ser o vencedor, pois não foram digitados os valores para "
                                 "o mesmo !"});
                return;
            }
            QCOMPARE(aberturas, 1);
            QCOMPARE(f.messages, QStringList {"Deseja mudar o vencedor do material FARINHA DE TRIGO TIPO 1 ?"});
            // the dialog read the matrix again
            materialAtual(w, 1001);
            // The winner has moved from position 2 to position 1, and the screen shows it without
            // being opened again.
            QCOMPARE(w->Q_Material->FieldByName("vencedor_1")->AsInteger(), 1);
            QCOMPARE(w->Q_Material->FieldByName("vencedor_2")->AsInteger(), 0);
            confereSituacao(w, true);
        },
        [&](QDialog *d) {
            auto *j = qobject_cast<TF_CotacaoCompraDetalheJustificativa *>(d);
            QVERIFY(j);
            ++aberturas;
            // The dialog serves more than one use, and these two flags select the one for choosing
            // a winner.
            QVERIFY(j->vencedor);
            QVERIFY(!j->alteracaoJustificativa);
            // The dialog must work on the dataset of the supplier whose button was clicked.
            // Position 1 can be fixed here because the other row never opens the dialog.
            QCOMPARE(j->QueryFornecedor.data(), static_cast<TDataSet *>(F_CotacaoCompraDetalhe->QueryFornecedor(1)));
            j->Memo1->setFocus();
            // The text has 23 characters, above the minimum of 15, so OK is not refused and the
            // dialog closes.
            QTest::keyClicks(j->Memo1, QStringLiteral("MELHOR PRAZO DE ENTREGA"));
            QTest::mouseClick(j->B_OK, Qt::LeftButton);
            QVERIFY(!j->isVisible());
        });
    QCOMPARE(vencedores(f), depois);
}

// "Adicionar Vencedor" opens the winner list only when several winners are allowed.
void TstPurchasingWinnersWorkspace::addWinners_data()
{
    QTest::addColumn<int>("varios");
    QTest::newRow("several winners allowed") << 1;
    QTest::newRow("one winner per material") << 0;
}

void TstPurchasingWinnersWorkspace::addWinners()
{
    QFETCH(int, varios);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    QVERIFY(f.tdb.exec(apurarPorOutraSessao()));
    // The setting is changed before the workspace opens, so the workspace already finds it when it
    // is created.
    QVERIFY(f.tdb.exec(QStringLiteral(
        "update korva_mat.parametro_materiais set permite_varios_vencedores = %1 where codigo_empresa = 1")
                           .arg(varios)));
    QStringList abertos;
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            materialAtual(w, 1001);
            QToolButton *b = w->Painel(2)->btnAlteraVencedor;
            // The button is enabled in both rows because winners are recorded. With one winner per
            // material it is hidden, not disabled.
            QVERIFY(b->isEnabled());
            if (varios)
                QTest::mouseClick(b, Qt::LeftButton);
            else
                b->click(); // hidden while only one winner is allowed
            QApplication::processEvents();
            // Names the dialogs that were opened: the winner list once when the setting allows it,
            // and none otherwise. No message is given in either case.
            QCOMPARE(abertos, varios ? QStringList {"F_CotacaoCompraDetalheVencedores"} : QStringList());
            QCOMPARE(f.messages, QStringList());
        },
        [&](QDialog *d) {
            abertos << d->objectName();
            if (auto *v = qobject_cast<TF_CotacaoCompraDetalheVencedores *>(d)) {
                QVERIFY(v->vencedor);
                // Cancelling closes the list without a justification step, so the recorded winners
                // must be the same at the end in both rows.
                QTest::mouseClick(v->B_Cancela, Qt::LeftButton);
            }
        });
    QCOMPARE(vencedores(f), QStringLiteral("1001:102 1003:101"));
}

// Creates the QApplication and runs the slots. The moc output included below belongs to the
// Q_OBJECT class declared in this source file.
QTEST_MAIN(TstPurchasingWinnersWorkspace)
#include "tst_purchasing_winners_workspace.moc"
