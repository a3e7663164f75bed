// The winner dialogs of the quotation workspace: the winner list (suppliers quoting the
// material, quantities stored at once, the IN-list handed to the server), its
// justification step (winner and quantity texts, the exact requested quantity as the
// boundary) and the winner use of the single justification dialog. Typed with real key
// events.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedores.h"
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedoresJustificativa.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

Q_DECLARE_METATYPE(MsgAnswer)

namespace {

constexpr int Base = PurchasingFixture::Base;
const int Processo = Base + 1;
// Column positions in the winner list's model. They must follow the order of the headers checked
// in listAndServerChange(): code 0, supplier 1, quantity 2, winner 3.
constexpr int ColQuantidade = 2;
constexpr int ColVencedor = 3;

// Process Base + 1 with 100 KG of flour requested and three closed suppliers: 101 (row
// Base + 101) quotes 100 KG and wins, 102 quotes 120 KG, 103 quotes nothing (0 KG).
QString cotacao()
{
    // %1 is both the process number and the quotation id, so one value links the process, the
    // request and the suppliers; %2 is the base of the supplier row ids. The last statement
    // switches the audit log on, which auditoria() needs to find the entries of the dialogs.
    // Supplier 103 has a material row with quantity 0, not a missing row, so the tests can see
    // that it stays untouched.
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'VENCEDORES', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900001, 1, date_trunc('day', korva.sysdate()), 1001, 100, 'S', 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada)"
        " values (%2 + 101, %1, 101, 1, 1, 1), (%2 + 102, %1, 102, 2, 1, 1), (%2 + 103, %1, 103, 3, 1, 1);"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total, vencedor)"
        " values (%2 + 101, 1001, 'KG', 100, 100, 2, 200, 1), (%2 + 102, 1001, 'KG', 120, 120, 2.1, 252, 0),"
        "        (%2 + 103, 1001, 'KG', 0, 0, 0, 0, 0);"
        "update korva.config_korva set ativa_log_auditoria = 1;")
        .arg(Processo)
        .arg(Base);
}

using Justificativa = TF_CotacaoCompraDetalheVencedoresJustificativa;

// Opens the workspace of the process and runs body in it; the justification step of the
// winner list is handed to `justifica`.
void comWorkspace(const std::function<void(TF_CotacaoCompraDetalhe *)> &body,
    const std::function<void(Justificativa *)> &justifica = {})
{
    // The callback receives whatever dialog the workspace opens, so the cast picks out the
    // justification step and leaves others alone. The check on justifica matters because it
    // defaults to an empty std::function, and calling an empty one throws.
    ComWorkspaceDaLista(Processo, body, [&](QDialog *d) {
        if (auto *j = qobject_cast<Justificativa *>(d); j && justifica)
            justifica(j);
    });
}

// Types a quantity into a row's cell: F2 opens the editor, the old text is selected and
// replaced, Enter stores it.
void digitaQuantidade(QTableView *grid, int linha, const QString &texto)
{
    // The view needs the focus and a current cell before F2, since the key edits the current cell.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(linha, ColQuantidade));
    QTest::keyClick(grid, Qt::Key_F2);
    // The editor is found as the widget that took the focus. If the cell opened none, the focus
    // would still be on the grid and the text would go to the wrong place, hence the check.
    // QVERIFY leaves just this helper on failure; the calling test is marked failed but runs on.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// Ticks or unticks a row's winner box with the space bar.
void marcaVencedor(QTableView *grid, int linha)
{
    // Space toggles the box, so the result depends on its former state: row 0 starts ticked and is
    // unticked, row 1 starts unticked and is ticked.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(linha, ColVencedor));
    QTest::keyClick(grid, Qt::Key_Space);
    QApplication::processEvents();
}

// Types into a memo; a line break is the Enter key.
void digita(QPlainTextEdit *memo, const QString &texto)
{
    memo->setFocus();
    // Splitting keeps empty parts. "  \n  " becomes two lines of two blanks with one Enter between
    // them, while an empty text becomes one empty line, which sends no key at all.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, linhas[i]);
    }
}

// Reads the three suppliers' flour rows as "supplier|quantity|winner|winner text|quantity text".
// Subtracting Base turns the row id back into 101 to 103, and a null text shows as "-", so a text
// that was never written differs from one stored empty.
QStringList itens(PurchasingFixture &f)
{
    return f.tdb.rows(QStringLiteral("select id_cotacao_compra_fornecedor - %1, quantidade, vencedor,"
                                     " coalesce(justificativa_vencedor, '-'), coalesce(justificativa_quantidade, '-')"
                                     " from korva_mat.cotacao_compra_material where codigo_material = 1001"
                                     " and id_cotacao_compra_fornecedor between %2 and %3 order by 1")
                          .arg(Base)
                          .arg(Base + 101)
                          .arg(Base + 103));
}

// Joins the observations logged under a form name. Comparing the result with one full text also
// proves that there is a single entry, as a second would be appended after " / "; no entry gives
// an empty string.
QString auditoria(PurchasingFixture &f, const QString &form)
{
    return f.tdb.scalar(QStringLiteral("select coalesce(string_agg(observacao, ' / '), '') from korva.log_korva"
                                       " where form = '%1'")
                            .arg(form));
}

// The IN-list of the module's session (the keys belong to the session that wrote them).
QStringList clausulaIn(PurchasingFixture &f)
{
    // This query goes through the module's own connection, named Data_Base, and not through f.tdb,
    // because another session would not find these keys.
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // Keys 0 and 2 hold supplier row ids, which lose Base to read as 101 or 102; key 1 holds
    // material codes, which are left as they are. Row Base + 101 under key 0 comes out as "0:101",
    // material 1001 under key 1 as "1:1001".
    q.SQL.SetText(QStringLiteral("select chave || ':' || (numero - case when chave = 1 then 0 else %1 end)"
                                 " from korva.clausula_in where chave in (0, 1, 2) order by chave, numero")
                      .arg(Base));
    QStringList r;
    for (q.Open(); !q.Eof(); q.Next())
        r << q.Fields(0)->AsString();
    Q_UNUSED(f);
    return r;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which Qt Test runs once
// per row. Each run builds its own fixture and loads the process again, so no test relies on what
// another one left.
class TstPurchasingWinners : public QObject
{
    Q_OBJECT
private slots:
    void listAndServerChange();
    void requestedQuantityBoundary_data();
    void requestedQuantityBoundary();
    void untickEveryWinner();
    void blanksAreEmpty_data();
    void blanksAreEmpty();
    void cancelKeepsTypedQuantities();
    void memoLimits();
    void singleDialogLength_data();
    void singleDialogLength();
    void singleDialogNo();
};

// Supplier 103 quotes nothing: neither listed nor handed to the server. Ticking 102 makes
// both winners; their 220 KG exceed the 100 requested, so both texts are asked for.
void TstPurchasingWinners::listAndServerChange()
{
    // The fixture has to exist before the workspace opens, and the process must be loaded by then,
    // since the workspace is opened on it through the process list.
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    bool justificou = false;
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            TF_CotacaoCompraDetalheVencedores d(w);
            // Constructing the list registers it in its global pointer, which
            // requestedQuantityBoundary() uses to reach the list from within the justification
            // step.
            QCOMPARE(F_CotacaoCompraDetalheVencedores, &d);
            d.vencedor = true;
            d.show();
            QApplication::processEvents();
            QCOMPARE(d.windowTitle(), QStringLiteral("Vencedores"));
            QTableView *grid = d.cxGrid1DBTableView1;
            QAbstractItemModel *m = grid->model();
            // Three suppliers are in the quotation but two rows are listed, because 103 has
            // quantity 0. Row 0 is therefore 101 and row 1 is 102 in all the tests here.
            QCOMPARE(m->rowCount(), 2);
            QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
            QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fornecedor"));
            QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Quantidade"));
            QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Vencedor"));
            QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("101"));
            QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("102"));
            QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("Vale do Iguaçu"));
            // winners in light cyan
            QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xD7, 0xFF, 0xFF));
            QVERIFY(!m->index(1, 1).data(Qt::BackgroundRole).isValid());
            QCOMPARE(m->index(0, ColVencedor).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            // only the quantity and the box can change
            QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
            QVERIFY(m->flags(m->index(0, ColQuantidade)) & Qt::ItemIsEditable);
            // Before this tick 101 is the one winner, with 100 KG, which is not above the request.
            // The tick adds the 120 KG of 102 and so brings the quantity text into play.
            marcaVencedor(grid, 1);
            QCOMPARE(m->index(1, ColVencedor).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            QCOMPARE(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xD7, 0xFF, 0xFF));
            // the tick alone changes no winner on the server
            QCOMPARE(itens(f).value(1), QStringLiteral("102|120|0|-|-"));
            // The click returns after the nested justification step has finished, so the following
            // lines see its effects: the list closed, both flags cleared and the matrix reloaded.
            d.B_OK->click();
            QVERIFY(!d.isVisible());
            // The two lists are built differently. The earlier winners have no trailing separator,
            // while each current winner is followed by ", ", and the audit text below contains
            // both exactly in this form.
            QCOMPARE(d.vencedores_anteriores, QStringLiteral("101"));
            QCOMPARE(d.vencedores_atuais, QStringLiteral("101, 102, "));
            QVERIFY(!d.vencedor);
            QVERIFY(!d.quantidade);
            QVERIFY(justificou);
            // the matrix was read again
            QCOMPARE(w->Q_Material->FieldByName("vencedor_2")->AsInteger(), 1);
            QCOMPARE(w->Q_Material->FieldByName("codigo_material")->AsInteger(), 1001);
        },
        [&](Justificativa *j) {
            justificou = true;
            QCOMPARE(F_CotacaoCompraDetalheVencedoresJustificativa, j);
            QCOMPARE(j->windowTitle(), QStringLiteral("Justificativa"));
            QVERIFY(j->GroupBox1->isVisible());
            QVERIFY(j->GroupBox2->isVisible());
            // Once the quantity text is due, the step offers no way back: both groups are shown,
            // Cancel is hidden and the dialog has its full height of 228.
            QVERIFY(!j->B_Cancela->isVisible());
            QCOMPARE(j->height(), 228);
            QCOMPARE(j->GroupBox1->title(),
                QStringLiteral("Digite a justificativa por adicionar/remover vencedores na proposta de compra"));
            QCOMPARE(j->GroupBox2->title(),
                QStringLiteral("Digite a justificativa por informar quantidade maior que a solicitada"));
            digita(j->Memo1, QStringLiteral("DIVIDIR A ENTREGA"));
            digita(j->Memo2, QStringLiteral("ESTOQUE DE SEGURANCA"));
            j->B_OK->click();
            QVERIFY(!j->isVisible());
        });
    QCOMPARE(f.messages, QStringList());
    // The texts go to both listed suppliers, 101 included although its winner flag did not change.
    // Supplier 103 was not in the list and keeps null texts.
    QCOMPARE(itens(f),
        QStringList({"101|100|1|DIVIDIR A ENTREGA|ESTOQUE DE SEGURANCA",
            "102|120|1|DIVIDIR A ENTREGA|ESTOQUE DE SEGURANCA", "103|0|0|-|-"}));
    // Ticked suppliers are written under key 0, and the material is written once per listed
    // supplier under key 1, which is why 1001 appears twice.
    QCOMPARE(clausulaIn(f), QStringList({"0:101", "0:102", "1:1001", "1:1001"}));
    QCOMPARE(auditoria(f, "F_CotacaoCompraDetalheVencedoresJustificativa"),
        QStringLiteral("(Alteração) Adicionado/Removido Vencedor no Processo de Compra: 2000/%1 (Material: 1001"
                       " - Vencedor(es) Anterior(es): 101 - Vencedores Atuais: 101, 102, )")
            .arg(Processo));
}

// Winners 101 and 102 share the 100 KG requested: exactly 100 asks only for the winner
// text; one unit more asks for the quantity text and the dialog cannot be cancelled.
void TstPurchasingWinners::requestedQuantityBoundary_data()
{
    QTest::addColumn<QString>("segunda");
    QTest::addColumn<bool>("quantidade");
    // The first winner is set to 60, so the sums are 60 + 40 = 100, 60 + 41 = 101, 60 + 40,01 =
    // 100,01 and 60 + 39,5 = 99,5 against 100 requested. The comparison is strict: equality does
    // not ask for the quantity text, and a hundredth above is not rounded away. The decimals are
    // typed with a comma.
    QTest::newRow("exactly the requested quantity") << "40" << false;
    QTest::newRow("one unit above") << "41" << true;
    QTest::newRow("a hundredth above") << "40,01" << true;
    QTest::newRow("below") << "39,5" << false;
}

void TstPurchasingWinners::requestedQuantityBoundary()
{
    QFETCH(QString, segunda);
    QFETCH(bool, quantidade);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    bool viu = false;
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            TF_CotacaoCompraDetalheVencedores d(w);
            d.vencedor = true;
            d.show();
            QApplication::processEvents();
            QTableView *grid = d.cxGrid1DBTableView1;
            // Row 0 is already the winner, so typing 60 and ticking row 1 gives the two winners
            // whose quantities are added. The second quantity is typed after its tick, which shows
            // that the sum uses the value present at OK and not the one at the time of ticking.
            digitaQuantidade(grid, 0, QStringLiteral("60"));
            marcaVencedor(grid, 1);
            digitaQuantidade(grid, 1, segunda);
            // stored at once
            QCOMPARE(f.tdb.scalar(QStringLiteral("select quantidade from korva_mat.cotacao_compra_material"
                                                 " where id_cotacao_compra_fornecedor = %1")
                                      .arg(Base + 101)),
                QStringLiteral("60"));
            d.B_OK->click();
            QCOMPARE(d.quantidade, false); // consumed by the justification step
        },
        [&](Justificativa *j) {
            viu = true;
            // The list is still open beneath this step, and its flag is read before the step
            // consumes it. After OK the same flag is false whatever the row, so the expected value
            // can be checked only here.
            QCOMPARE(F_CotacaoCompraDetalheVencedores->quantidade, quantidade);
            QVERIFY(j->GroupBox1->isVisible());
            QCOMPARE(j->GroupBox2->isVisible(), quantidade);
            QCOMPARE(j->B_Cancela->isVisible(), !quantidade);
            // Without the quantity group the dialog shrinks from 228 to 150 and Cancel appears, so
            // the three checks switch together.
            QCOMPARE(j->height(), quantidade ? 228 : 150);
            digita(j->Memo1, QStringLiteral("DIVIDIR A ENTREGA"));
            if (quantidade)
                digita(j->Memo2, QStringLiteral("PERDA NO TRANSPORTE"));
            j->B_OK->click();
        });
    // The checks in the justification callback run only if the step opens. Without this flag the
    // test could skip them unnoticed.
    QVERIFY(viu);
    QCOMPARE(f.messages, QStringList());
    // Converts the typed text to the form the database returns: "40,01" becomes "40.01", "39,5"
    // becomes "39.5" and "40" stays "40".
    const QString q2 = QString::number(QLocale::c().toDouble(QString(segunda).replace(',', '.')));
    const QString texto = quantidade ? QStringLiteral("PERDA NO TRANSPORTE") : QStringLiteral("-");
    QCOMPARE(itens(f),
        QStringList(
            {"101|60|1|DIVIDIR A ENTREGA|" + texto, "102|" + q2 + "|1|DIVIDIR A ENTREGA|" + texto, "103|0|0|-|-"}));
}

// Unticking the only winner leaves the material without winner; the current list in the
// audit text is empty.
void TstPurchasingWinners::untickEveryWinner()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            TF_CotacaoCompraDetalheVencedores d(w);
            d.vencedor = true;
            d.show();
            QApplication::processEvents();
            // Row 1 quotes 120 KG, more than the 100 requested, but it is not ticked. With row 0
            // unticked too, no quantity counts towards the sum and the quantity text is not asked
            // for.
            marcaVencedor(d.cxGrid1DBTableView1, 0);
            QVERIFY(!d.cxGrid1DBTableView1->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
            d.B_OK->click();
            // With no current winner there is no separator either, so the audit text ends right
            // after "Vencedores Atuais: ".
            QCOMPARE(d.vencedores_atuais, QString());
            QCOMPARE(w->Q_Material->FieldByName("vencedor")->AsInteger(), 0);
        },
        [&](Justificativa *j) {
            QVERIFY(!j->GroupBox2->isVisible());
            QVERIFY(j->B_Cancela->isVisible());
            digita(j->Memo1, QStringLiteral("SEM FORNECEDOR"));
            j->B_OK->click();
        });
    QCOMPARE(itens(f), QStringList({"101|100|0|SEM FORNECEDOR|-", "102|120|0|SEM FORNECEDOR|-", "103|0|0|-|-"}));
    // Both suppliers now appear under key 2, the key for listed suppliers left unticked, and
    // nothing is under key 0. The material is still written once per supplier.
    QCOMPARE(clausulaIn(f), QStringList({"1:1001", "1:1001", "2:101", "2:102"}));
    QCOMPARE(auditoria(f, "F_CotacaoCompraDetalheVencedoresJustificativa"),
        QStringLiteral("(Alteração) Adicionado/Removido Vencedor no Processo de Compra: 2000/%1 (Material: 1001"
                       " - Vencedor(es) Anterior(es): 101 - Vencedores Atuais: )")
            .arg(Processo));
}

void TstPurchasingWinners::blanksAreEmpty_data()
{
    QTest::addColumn<QString>("vencedor");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("mensagem");
    // Each row spoils one memo and fills the other properly, so the expected message can come only
    // from the memo being tested.
    QTest::newRow("winner text of blanks")
        << "   "
        << "PERDA NO TRANSPORTE"
        << "É necessário informar a justificativa por adicionar/remover vencedores no Processo de Compra!";
    QTest::newRow("winner text empty") << ""
                                       << "PERDA NO TRANSPORTE"
                                       << "É necessário informar a justificativa por adicionar/remover vencedores no "
                                          "Processo de Compra!";
    QTest::newRow("quantity text of blanks and line breaks")
        << "DIVIDIR A ENTREGA"
        << "  \n  "
        << "É necessário informar a justificativa por informar quantidade maior que a solicitada!";
}

// A refused text leaves the dialog open and the database as it was.
void TstPurchasingWinners::blanksAreEmpty()
{
    QFETCH(QString, vencedor);
    QFETCH(QString, quantidade);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    // Taken before the workspace opens. Comparing it at the end shows that neither the tick nor
    // the refused texts reached the winner rows.
    const QStringList antes = itens(f);
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            TF_CotacaoCompraDetalheVencedores d(w);
            d.vencedor = true;
            d.show();
            QApplication::processEvents();
            marcaVencedor(d.cxGrid1DBTableView1, 1);
            d.B_OK->click();
        },
        [&](Justificativa *j) {
            digita(j->Memo1, vencedor);
            digita(j->Memo2, quantidade);
            j->B_OK->click();
            QVERIFY(j->isVisible());
            QCOMPARE(f.messages, QStringList {mensagem});
            // The focus moves to the memo that was refused. The winner text is blank in the first
            // two rows, which selects Memo1; in the third it is filled, which selects Memo2.
            QCOMPARE(QApplication::focusWidget(), vencedor.trimmed().isEmpty() ? j->Memo1 : j->Memo2);
            // Blanks are ignored for the check only; the memo keeps the text exactly as it was
            // typed.
            QCOMPARE(j->Memo1->toPlainText(), vencedor);
        });
    QCOMPARE(itens(f), antes);
}

// Quantities typed in the list stay stored when the list is cancelled.
void TstPurchasingWinners::cancelKeepsTypedQuantities()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        TF_CotacaoCompraDetalheVencedores d(w);
        d.vencedor = true;
        d.show();
        QApplication::processEvents();
        // The quantity is written when the cell editor closes, before any button is pressed.
        // Cancel thus has nothing to undo: 120 has become 75.5, while winners, texts and audit log
        // are unchanged.
        digitaQuantidade(d.cxGrid1DBTableView1, 1, QStringLiteral("75,5"));
        d.B_Cancela->click();
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(itens(f), QStringList({"101|100|1|-|-", "102|75.5|0|-|-", "103|0|0|-|-"}));
    QCOMPARE(auditoria(f, "F_CotacaoCompraDetalheVencedoresJustificativa"), QString());
}

// Both memos stop at 200 characters and drop what is typed beyond that: 210 and 205 keys each
// leave 200. The winners' 220 KG exceed the request, so both memos are visible and the full 200
// characters of each can be followed into the database.
void TstPurchasingWinners::memoLimits()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace(
        [&](TF_CotacaoCompraDetalhe *w) {
            TF_CotacaoCompraDetalheVencedores d(w);
            d.vencedor = true;
            d.show();
            QApplication::processEvents();
            marcaVencedor(d.cxGrid1DBTableView1, 1);
            d.B_OK->click();
        },
        [&](Justificativa *j) {
            digita(j->Memo1, QString(210, QLatin1Char('a')));
            digita(j->Memo2, QString(205, QLatin1Char('b')));
            QCOMPARE(j->Memo1->toPlainText(), QString(200, QLatin1Char('a')));
            QCOMPARE(j->Memo2->toPlainText(), QString(200, QLatin1Char('b')));
            j->B_OK->click();
        });
    QCOMPARE(itens(f).value(1), QStringLiteral("102|120|1|%1|%2").arg(QString(200, 'a'), QString(200, 'b')));
}

// The winner use of the single dialog: at least 15 characters once trimmed.
void TstPurchasingWinners::singleDialogLength_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceito");
    // "MELHOR PRAZO E" has 6 + 1 + 5 + 1 + 1 = 14 characters. With two blanks on each side it has
    // 18, but trimming brings it back to 14 and it is refused; one more letter reaches the limit.
    QTest::newRow("14 characters") << "MELHOR PRAZO E" << false;
    QTest::newRow("14 characters between blanks") << "  MELHOR PRAZO E  " << false;
    QTest::newRow("15 characters") << "MELHOR PRAZO EN" << true;
}

void TstPurchasingWinners::singleDialogLength()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceito);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        TF_CotacaoCompraDetalheJustificativa d(w);
        // Names the supplier that is to win: position 2 is supplier 102. It is set before the
        // dialog is shown.
        d.QueryFornecedor = w->QueryFornecedor(2);
        d.show();
        QApplication::processEvents();
        digita(d.Memo1, texto);
        d.B_OK->click();
        // The question comes before the length check, so a text that is too short produces the
        // question first and the refusal after it.
        QStringList esperadas {"Deseja mudar o vencedor do material FARINHA DE TRIGO TIPO 1 ?"};
        if (!aceito)
            esperadas << "A justificativa deve ter no minimo 15 caracteres";
        QCOMPARE(f.messages, esperadas);
        QCOMPARE(d.isVisible(), !aceito);
        QCOMPARE(d.Memo1->toPlainText(), texto);
    });
    // Unlike the winner list, this dialog replaces the winner: 101 loses its flag as 102 gains it.
    // The text is stored on both rows and the quantity text stays null.
    QCOMPARE(itens(f),
        aceito ? QStringList({"101|100|0|MELHOR PRAZO EN|-", "102|120|1|MELHOR PRAZO EN|-", "103|0|0|-|-"})
               : QStringList({"101|100|1|-|-", "102|120|0|-|-", "103|0|0|-|-"}));
    QCOMPARE(auditoria(f, "F_CotacaoCompraDetalheJustificativa"),
        aceito ? QStringLiteral("(Alteração) Alterado o Vencedor do Processo de Compra: 2000/%1 (Material: 1001"
                                " - Vencedor Anterior: 101 - Vencedor Atual: 102)")
                     .arg(Processo)
               : QString());
}

// No to the winner question: the server is not asked, but the flag is set and the matrix
// read again (it then shows a change made meanwhile by another session).
void TstPurchasingWinners::singleDialogNo()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        TF_CotacaoCompraDetalheJustificativa d(w);
        d.QueryFornecedor = w->QueryFornecedor(2);
        d.show();
        QApplication::processEvents();
        // The matrix still holds the state read when the workspace opened. Without this check, the
        // 0 found at the end would not prove that it was read again.
        QCOMPARE(w->Q_Material->FieldByName("vencedor")->AsInteger(), 1);
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_material set vencedor = 0"
                                          " where id_cotacao_compra_fornecedor = %1")
                               .arg(Base + 101)));
        // Taken after the other session's update, so the comparison below isolates what the dialog
        // itself writes, which is nothing.
        const QStringList antes = itens(f);
        digita(d.Memo1, QStringLiteral("MELHOR PRAZO DE ENTREGA"));
        // Queues the reply to the next question. The text typed is long enough, so the refusal
        // comes from this answer and not from the length check.
        f.answers = {MsgAnswer::No};
        d.B_OK->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(w->v_informouJustificativa, 1);
        QCOMPARE(itens(f), antes);
        QCOMPARE(w->Q_Material->FieldByName("vencedor")->AsInteger(), 0);
        QCOMPARE(w->Q_Material->FieldByName("codigo_material")->AsInteger(), 1001);
    });
    QCOMPARE(auditoria(f, "F_CotacaoCompraDetalheJustificativa"), QString());
}

// Provides the QApplication that the widgets and key events need. The generated moc code is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstPurchasingWinners)
#include "tst_purchasing_winners.moc"
