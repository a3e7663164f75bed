// The register of purchase payment conditions: the list by group, the editor with its
// installments typed into the grid, the exact 100 % check on closing, the cash-only
// advance and the supplier of a condition.

#include "PaymentsFixture.h"
#include "payments/conditions/U_CondicaoPagamentoCompra.h"
#include "payments/conditions/U_CondicaoPagamentoCompraDetalhe.h"

#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"
#include "framework/controls/DBControls.h"

#include <QComboBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// Drives the list of payment conditions and its modal editor with real clicks and keys, then reads
// the database directly to see what was stored. A test creates the fixture, shows the list and,
// for the editor, hands ComJanela a click that opens it and a body that works in it while that
// click is still running. Checks placed after ComJanela therefore see the state left once the
// editor is done. The messages shown meanwhile gather in the fixture and are compared with the
// texts below.
const QString kSoma = QStringLiteral("Soma do percentual das parcelas não atingiu 100%");
// The blank at the end belongs to the text, since messages are compared as whole strings.
const QString kInativo =
    QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
const QString kInexistente = QStringLiteral("Fornecedor inexistente ou inativo!");
const QString kAdiantamento = QStringLiteral(
    "Atenção! Não é permitido selecionar Gerar Adiantamento em Condição de Pagamento diferente de à vista");

using Editor = TF_CondicaoPagamentoCompraDetalhe;

// A new condition typed in the editor: description, then one installment per entry of
// (payment form, percentage), each added with "Inclui Itens Pedido".
void digitaCondicao(Editor *e, const QString &descricao, const QList<QPair<QString, QString>> &parcelas)
{
    e->DBEdit1->Editor()->setFocus();
    QTest::keyClicks(e->DBEdit1->Editor(), descricao);
    for (const auto &p : parcelas) {
        // DigitaCelula types into the current row of the grid, so the click has to leave the new
        // installment as the current row before the cells are filled.
        e->B_Adiciona->click();
        QApplication::processEvents();
        DigitaCelula(e->cxGridParcelas, Editor::ColunaDe(QStringLiteral("CODIGO_FORMA_PAGAMENTO")), p.first);
        DigitaCelula(e->cxGridParcelas, Editor::ColunaDe(QStringLiteral("PERCENTUAL_PAGAMENTO")), p.second);
    }
}

// Reads one value of the condition with this description, as text. The column is pasted into the
// query, so an expression such as count(*) works too; the description stands between single quotes
// and must not contain one. A null comes back as "<null>" and a condition that was not stored as
// an empty string.
QString condicaoDe(PurchasingFixture &f, const QString &descricao, const QString &coluna)
{
    return f.tdb.scalar(QStringLiteral("select %1 from korva_mat.condicao_pagamento_compra c"
                                       " where c.descricao = '%2'")
                            .arg(coluna, descricao));
}

} // namespace

// Nothing is kept in the class: every test builds its own fixture and list window. The fixture is
// declared before the window, so it is destroyed after it.
class TstPaymentsConditions : public QObject
{
    Q_OBJECT
private slots:
    void somaDasParcelas_data();
    void somaDasParcelas();
    void semParcelas();
    void adiantamentoSoAVista_data();
    void adiantamentoSoAVista();
    void formaSemDataLimpaData();
    void fornecedorDaCondicao_data();
    void fornecedorDaCondicao();
    void gruposDaLista();
};

// Installments typed with the keyboard; closing accepts exactly 100 % and nothing else.
void TstPaymentsConditions::somaDasParcelas_data()
{
    QTest::addColumn<QStringList>("percentuais");
    QTest::addColumn<bool>("fecha");
    // 33,33 + 33,33 + 33,34 is exactly 100,00; the last installment carries the odd hundredth.
    QTest::newRow("33,33 + 33,33 + 33,34") << QStringList {"33,33", "33,33", "33,34"} << true;
    // The sum is 99,99, and even one hundredth short must be refused.
    QTest::newRow("33,33 x 3") << QStringList {"33,33", "33,33", "33,33"} << false;
    QTest::newRow("50 + 30 + 20") << QStringList {"50", "30", "20"} << true;
    QTest::newRow("50 + 30") << QStringList {"50", "30"} << false;
    // The third decimal has to count: cut to two places these would be three times 33,33, or
    // 99,99, and the closing would be refused.
    QTest::newRow("33,333 + 33,333 + 33,334") << QStringList {"33,333", "33,333", "33,334"} << true;
}

void TstPaymentsConditions::somaDasParcelas()
{
    QFETCH(QStringList, percentuais);
    QFETCH(bool, fecha);
    PurchasingFixture f;
    TF_CondicaoPagamentoCompra list;
    list.show();
    QApplication::processEvents();
    bool visivel = !fecha;
    ComJanela<Editor>([&] { list.B_Novo->click(); },
        [&](Editor *e) {
            // All installments use payment form 3, so only the percentages differ between the rows
            // of the table.
            QList<QPair<QString, QString>> parcelas;
            for (const QString &p : percentuais)
                parcelas << qMakePair(QStringLiteral("3"), p);
            digitaCondicao(e, QStringLiteral("PARCELAS DIGITADAS"), parcelas);
            // the condition was stored before its first installment
            QCOMPARE(condicaoDe(f, "PARCELAS DIGITADAS", "count(*)"), QStringLiteral("1"));
            e->B_Sair->click();
            QApplication::processEvents();
            // The outcome is noted here because the editor may be hidden by the next step.
            visivel = e->isVisible();
            // A refused close leaves the editor on screen. Hiding it takes it away without going
            // through the closing check again.
            if (visivel)
                e->hide();
        });
    QCOMPARE(visivel, !fecha);
    QCOMPARE(f.messages.contains(kSoma), !fecha);
    // On a refusal the message about the sum must also be the last one, with nothing reported
    // after it.
    if (!fecha)
        QCOMPARE(f.messages.last(), kSoma);
    // every installment was stored as it was posted, with the typed percentage
    const QString id = condicaoDe(f, "PARCELAS DIGITADAS", "id_condicao_pagamento_compra");
    // The count holds for refused sums as well: the installments are already in the database
    // before the closing check runs, so 50 + 30 leaves two rows.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.condicao_pagamento_compra_item"
                                         " where id_condicao_pagamento_compra = %1 and codigo_forma_pagamento = 3")
                              .arg(id)),
        QString::number(percentuais.size()));
    // The database does the comparison and answers "t" or "f". For 50 + 30 the sum is 80, so "f"
    // is expected.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select sum(percentual_pagamento) = 100"
                                         " from korva_mat.condicao_pagamento_compra_item"
                                         " where id_condicao_pagamento_compra = %1")
                              .arg(id)),
        fecha ? QStringLiteral("t") : QStringLiteral("f"));
}

// A condition without installments closes without a question about percentages.
void TstPaymentsConditions::semParcelas()
{
    PurchasingFixture f;
    TF_CondicaoPagamentoCompra list;
    list.show();
    QApplication::processEvents();
    ComJanela<Editor>([&] { list.B_Novo->click(); },
        [&](Editor *e) {
            QTest::keyClicks(e->DBEdit1->Editor(), QStringLiteral("SEM PARCELAS"));
            QTest::keyClick(e->DBEdit1->Editor(), Qt::Key_Tab);
            // The text goes to whatever widget Tab has reached. The check on "desconto" further
            // down relies on the discount being next after the description in the tab order.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2,5"));
            e->B_Grava->click();
            QApplication::processEvents();
            QVERIFY(!e->isVisible());
        });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Typed with a decimal comma, the value comes back from the database with a point.
    QCOMPARE(condicaoDe(f, "SEM PARCELAS", "desconto"), QStringLiteral("2.5"));
    QCOMPARE(condicaoDe(f, "SEM PARCELAS", "codigo_fornecedor"), QStringLiteral("<null>"));
    // opened again and left: still no question
    QVERIFY(list.MainTable->Locate(QStringLiteral("descricao"), QStringLiteral("SEM PARCELAS")));
    // The Locate before this makes the stored condition the current row of the list, and that is
    // the row the button opens.
    ComJanela<Editor>([&] { list.B_Altera->click(); },
        [&](Editor *e) {
            // Confirms the case under test: with no rows there is no sum of 100 either, and yet
            // leaving must raise no message.
            QVERIFY(e->Q_PagamentoItem->IsEmpty());
            e->B_Sair->click();
            QApplication::processEvents();
            QVERIFY(!e->isVisible());
        });
    // The messages add up over both openings, so this covers the first save and the second visit
    // together.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// "Gerar Adiantamento" (Space on its cell) is posted at once, and only a cash form takes it.
void TstPaymentsConditions::adiantamentoSoAVista_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("à vista") << QStringLiteral("1") << true;
    QTest::newRow("30 dias") << QStringLiteral("3") << false;
}

void TstPaymentsConditions::adiantamentoSoAVista()
{
    QFETCH(QString, forma);
    QFETCH(bool, aceita);
    PurchasingFixture f;
    TF_CondicaoPagamentoCompra list;
    list.show();
    QApplication::processEvents();
    ComJanela<Editor>([&] { list.B_Novo->click(); },
        [&](Editor *e) {
            // One installment of 100 % keeps the sum check quiet, so a message can only concern
            // the advance.
            digitaCondicao(e, QStringLiteral("ADIANTAMENTO"), {{forma, QStringLiteral("100")}});
            QTableView *g = e->cxGridParcelas;
            // The key acts on the current cell, so the cell of the advance in the only row is
            // selected before Space is sent.
            g->setCurrentIndex(g->model()->index(0, Editor::ColunaDe(QStringLiteral("GERAR_ADIANTAMENTO"))));
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Space);
            QApplication::processEvents();
            // Checked before the row or the window is left, because the refusal has to come from
            // the key press itself.
            QCOMPARE(f.messages.contains(kAdiantamento), !aceita);
            if (!aceita) {
                // the row stays being edited; cleared again it can be stored
                QTest::keyClick(g, Qt::Key_Space);
                QApplication::processEvents();
            }
            e->B_Sair->click();
            QApplication::processEvents();
            QVERIFY(!e->isVisible());
        });
    // A refused advance, cleared by the second Space, must be stored as 0 and not as null.
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select i.gerar_adiantamento from korva_mat.condicao_pagamento_compra_item i"
                                    " join korva_mat.condicao_pagamento_compra c using (id_condicao_pagamento_compra)"
                                    " where c.descricao = 'ADIANTAMENTO'")),
        aceita ? QStringLiteral("1") : QStringLiteral("0"));
}

// A form that asks for a date lets the date be typed; choosing one that does not empties it.
void TstPaymentsConditions::formaSemDataLimpaData()
{
    PurchasingFixture f;
    TF_CondicaoPagamentoCompra list;
    list.show();
    QApplication::processEvents();
    ComJanela<Editor>([&] { list.B_Novo->click(); },
        [&](Editor *e) {
            // Form 8 is the one described as "DATA FIXA", which makes the date cell editable.
            digitaCondicao(e, QStringLiteral("COM DATA"), {{QStringLiteral("8"), QStringLiteral("100")}});
            TDataSet *q = e->Q_PagamentoItem;
            QCOMPARE(q->FieldByName("descricao_forma_pagamento")->AsString(), QStringLiteral("DATA FIXA"));
            const int colData = Editor::ColunaDe(QStringLiteral("DATA"));
            // Whether the date can be typed depends on the form of the row, so the flags are asked
            // of the model for that row: editable with form 8, and no longer so once form 3 is
            // chosen.
            QVERIFY(e->ModelParcelas->flags(e->ModelParcelas->index(0, colData)) & Qt::ItemIsEditable);
            // The date is typed as day, month and year: 15/03/2031 has to arrive as 15 March 2031.
            DigitaCelula(e->cxGridParcelas, colData, QStringLiteral("15/03/2031"));
            QCOMPARE(q->FieldByName("data")->AsDateTime().date(), QDate(2031, 3, 15));
            DigitaCelula(e->cxGridParcelas, Editor::ColunaDe(QStringLiteral("CODIGO_FORMA_PAGAMENTO")), "3");
            // The old date has to go along with the form, since the cell is now locked and a user
            // could not empty it by hand.
            QVERIFY(q->FieldByName("data")->IsNull());
            QVERIFY(!(e->ModelParcelas->flags(e->ModelParcelas->index(0, colData)) & Qt::ItemIsEditable));
            // an unknown form is reported and leaves no description
            DigitaCelula(e->cxGridParcelas, Editor::ColunaDe(QStringLiteral("CODIGO_FORMA_PAGAMENTO")), "77");
            // value(0) gives an empty string when there is no message, so the comparison fails
            // normally where at(0) would stop the program.
            QCOMPARE(f.messages.value(0), QStringLiteral("Atenção! Forma de Pagamento não cadatrada!"));
            QVERIFY(q->FieldByName("descricao_forma_pagamento")->IsNull());
            // A known form is put back before leaving; the query at the end expects the
            // installment to be stored with form 3.
            DigitaCelula(e->cxGridParcelas, Editor::ColunaDe(QStringLiteral("CODIGO_FORMA_PAGAMENTO")), "3");
            e->B_Sair->click();
            QApplication::processEvents();
            QVERIFY(!e->isVisible());
        });
    // Only the unknown form may have caused a message; changing from 8 to 3 and emptying the date
    // happen silently.
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.tdb.scalar("select i.data is null and i.codigo_forma_pagamento = 3"
                          " from korva_mat.condicao_pagamento_compra_item i"
                          " join korva_mat.condicao_pagamento_compra c using (id_condicao_pagamento_compra)"
                          " where c.descricao = 'COM DATA'"),
        QStringLiteral("t"));
}

// The supplier typed into the header: an active one shows its name, an unknown or inactive
// one is cleared, one whose entity is inactive is reported and refused when saved.
void TstPaymentsConditions::fornecedorDaCondicao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("razao");
    QTest::addColumn<QStringList>("mensagens");
    // Three kinds of value: a code that was stored, "<null>" for a condition stored without
    // supplier, and an empty string when the save was refused and there is no row. The empty
    // string also tells the test to expect the editor still open.
    QTest::addColumn<QString>("gravado");
    QTest::newRow("ativo") << "101" << QStringLiteral("MOINHO SÃO JORGE S.A.") << QStringList {} << "101";
    // The unknown code is cleared on leaving the field, so the save goes through with no supplier
    // and no second message.
    QTest::newRow("inexistente") << "99999" << QString() << QStringList {kInexistente} << "<null>";
    QTest::newRow("inativo") << "116" << QString() << QStringList {kInexistente} << "<null>";
    // The name is shown and the code stays, so the same message is due twice: once on leaving the
    // field and once when the save is refused.
    QTest::newRow("entidade inativa") << "108" << QStringLiteral("ELETRO INDUSTRIAL PAULISTA LTDA")
                                      << QStringList {kInativo, kInativo} << "";
}

void TstPaymentsConditions::fornecedorDaCondicao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, razao);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, gravado);
    PurchasingFixture f;
    // Prepares the two inactive cases before any window opens: for 116 the supplier record itself
    // is inactive, for 108 only the entity behind it.
    QVERIFY(f.tdb.exec("update korva_mat.fornecedor set situacao = 'I' where codigo_fornecedor = 116;"
                       "update korva_ven.entidade set ativa = 0 where id_entidade = 108"));
    TF_CondicaoPagamentoCompra list;
    list.show();
    QApplication::processEvents();
    ComJanela<Editor>([&] { list.B_Novo->click(); },
        [&](Editor *e) {
            QTest::keyClicks(e->DBEdit1->Editor(), QStringLiteral("DO FORNECEDOR"));
            e->DBEdit3->Editor()->setFocus();
            QTest::keyClicks(e->DBEdit3->Editor(), codigo);
            // Leaving the field with Tab ends the entry, and the name and any message are expected
            // right after it.
            QTest::keyClick(e->DBEdit3->Editor(), Qt::Key_Tab);
            QApplication::processEvents();
            TDataSet *cab = e->MainTable;
            QCOMPARE(cab->FieldByName("razao_social_fornecedor")->AsString(), razao);
            // With no name found, the typed code must not remain in the record, or it would be
            // saved.
            if (razao.isEmpty())
                QVERIFY(cab->FieldByName("codigo_fornecedor")->IsNull());
            e->B_Grava->click();
            QApplication::processEvents();
            // a refused save keeps the editor open
            QCOMPARE(e->isVisible(), gravado.isEmpty());
            // Needed for the refused save, which leaves the editor open; after an accepted one the
            // window is already hidden and this does nothing.
            e->hide();
        });
    // Comparing the whole list fixes the number and the order of the messages, so an extra one
    // fails too.
    QCOMPARE(f.messages, mensagens);
    // coalesce turns a null supplier into the text "<null>", which keeps a condition without
    // supplier apart from a missing row.
    QCOMPARE(condicaoDe(f, "DO FORNECEDOR", "coalesce(codigo_fornecedor::text, '<null>')"), gravado);
}

// "Globais" lists the conditions without supplier; a supplier's entry only its own.
void TstPaymentsConditions::gruposDaLista()
{
    PurchasingFixture f;
    TF_CondicaoPagamentoCompra list;
    list.show();
    QApplication::processEvents();
    QCOMPARE(list.DBLookupComboBox1->itemText(0), QStringLiteral("Globais"));
    // Group 0 stands for the global entry, the one selected when the list opens.
    QCOMPARE(list.GrupoAtual(), qint64(0));
    // Walks the main table from first to last and joins the identifiers, so it shows what the list
    // holds at the time of the call and leaves the cursor at the end. They are sorted as text,
    // "10" before "9", which is why the queries also order by the identifier cast to text.
    auto ids = [&] {
        QStringList l;
        for (list.MainTable->First(); !list.MainTable->Eof(); list.MainTable->Next())
            l << list.MainTable->FieldByName("id_condicao_pagamento_compra")->AsString();
        l.sort();
        return l.join(',');
    };
    QCOMPARE(ids(),
        f.tdb.scalar(
            "select string_agg(id_condicao_pagamento_compra::text, ',' order by id_condicao_pagamento_compra::text)"
            " from korva_mat.condicao_pagamento_compra where codigo_fornecedor is null"));
    // the suppliers owning conditions follow the global entry
    QCOMPARE(list.DBLookupComboBox1->count(),
        1 + f.tdb.scalar("select count(distinct codigo_fornecedor) from korva_mat.condicao_pagamento_compra").toInt());
    // The group is chosen by supplier code, not by position in the box; the next call of ids()
    // reads the table again for that supplier.
    list.SelecionaGrupo(112);
    QCOMPARE(ids(),
        f.tdb.scalar(
            "select string_agg(id_condicao_pagamento_compra::text, ',' order by id_condicao_pagamento_compra::text)"
            " from korva_mat.condicao_pagamento_compra where codigo_fornecedor = 112"));
    // Makes sure supplier 112 does own conditions, so the comparison above was not made on an
    // empty list.
    QVERIFY(!ids().isEmpty());
}

// Unlike a test of plain routines, this one needs the application object that QTEST_MAIN creates,
// since it shows windows and sends them events.
QTEST_MAIN(TstPaymentsConditions)
#include "tst_payments_conditions.moc"
