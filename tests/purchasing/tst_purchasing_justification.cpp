// The single justification dialog of the quotation workspace: the quantity
// justification (asked and edited) with its minimum length, and the change of winner.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace korva;

// Drives the justification dialog against a seeded database and checks what it asks, whether it
// closes, what it reports to the workspace and what it stores. Each test builds its own fixture,
// loads the rows of cotacao() and works inside the comWorkspace callback, since the dialog is
// constructed on the workspace and gets its supplier query from it. With vencedor set to false the
// dialog handles the quantity justification; left as constructed, it handles the change of winner.
// The metatype lets MsgAnswer be a column of the data tables.
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

constexpr int Base = PurchasingFixture::Base;
// Serves both as the process number and as the quotation id, so one value fills every %1 of the
// seed.
const int Processo = Base + 1;
// Ids of the supplier rows within the quotation, not supplier codes: they belong to suppliers 101
// and 102, the codes that the audit text shows.
const int Fornecedor1 = Base + 101;
const int Fornecedor2 = Base + 102;

// Process Base + 1 with 100 KG of flour requested, two suppliers quoting it (the first
// the winner).
QString cotacao()
{
    // Supplier 1 quotes the requested 100 KG (100 x 2 = 200) and supplier 2 quotes 120 (120 x 2 =
    // 240), so only the second differs from the request. Exactly one row carries vencedor 1. No
    // justification is inserted, which is why the tests expect '<null>' until the dialog stores
    // one.
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'JUSTIFICATIVA', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900001, 1, date_trunc('day', korva.sysdate()), 1001, 100, 'S', 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada) values (%2, %1, 101, 1, 1, 1), (%3, %1, 102, 2, 1, 1);"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total, vencedor)"
        " values (%2, 1001, 'KG', 100, 100, 2, 200, 1), (%3, 1001, 'KG', 120, 120, 2, 240, 0);")
        .arg(Processo)
        .arg(Fornecedor1)
        .arg(Fornecedor2);
}

// Opens the workspace of the process and runs body in it.
void comWorkspace(const std::function<void(TF_CotacaoCompraDetalhe *)> &body)
{
    ComWorkspaceDaLista(Processo, body);
}

QString justificativaGravada(PurchasingFixture &f, int fornecedor)
{
    // The coalesce turns a null into a visible marker, so a justification never stored is not
    // mistaken for one stored as an empty text.
    return f.tdb.scalar(
        QStringLiteral("select coalesce(justificativa_quantidade, '<null>') from korva_mat.cotacao_compra_material"
                       " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
            .arg(fornecedor));
}

} // namespace

// Qt Test runs each _data slot first and then its partner once per row. Every run seeds its own
// fixture, so no row relies on what an earlier one stored.
class TstPurchasingJustification : public QObject
{
    Q_OBJECT
private slots:
    void quantityText_data();
    void quantityText();
    void quantityQuestion_data();
    void quantityQuestion();
    void memoLimit();
    void changeWinner_data();
    void changeWinner();
};

void TstPurchasingJustification::quantityText_data()
{
    QTest::addColumn<bool>("alteracao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem"); // empty: accepted
    // The same six rows run in both modes, because the length rule must not depend on whether the
    // text is asked for or edited.
    for (bool alteracao : {false, true}) {
        const char *uso = alteracao ? "editing" : "asking";
        QTest::addRow("%s: 14 characters refused", uso) << alteracao << "ABCDEFGHIJKLMN"
                                                        << "A justificativa deve ter no mínimo 15 caracteres";
        QTest::addRow("%s: 15 characters accepted", uso) << alteracao << "ABCDEFGHIJKLMNO"
                                                         << "";
        // Blanks at the ends do not count but inner ones do: 7 letters, a blank and 6 letters make
        // 14, although the raw text has 20 characters.
        QTest::addRow("%s: 14 characters between blanks refused", uso)
            << alteracao << "   ABCDEFG IJKLMN \n "
            << "A justificativa deve ter no mínimo 15 caracteres";
        // Trimming serves the length check only. The trimmed text has 15 characters, and the test
        // expects the untrimmed one in the database.
        QTest::addRow("%s: 15 characters between blanks accepted, stored as typed", uso)
            << alteracao << "  ABCDEFG IJKLMNO  "
            << "";
        // Nine blank characters must give the message for a missing text, not the one for a short
        // text.
        QTest::addRow("%s: blanks are empty", uso) << alteracao << "     \n   "
                                                   << "É necessário informar a justificativa!";
        QTest::addRow("%s: empty", uso) << alteracao << ""
                                        << "É necessário informar a justificativa!";
    }
}

void TstPurchasingJustification::quantityText()
{
    QFETCH(bool, alteracao);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        // 7 is neither of the values the dialog reports (0 or 1), so the 0 checked next proves
        // that constructing the dialog resets the flag.
        w->v_informouJustificativa = 7;
        TF_CotacaoCompraDetalheJustificativa d(w);
        QCOMPARE(w->v_informouJustificativa, 0);
        QCOMPARE(F_CotacaoCompraDetalheJustificativa, &d);
        // Positions start at 1: this is the supplier whose row is Fornecedor2, as the stored
        // values below confirm.
        d.QueryFornecedor = w->QueryFornecedor(2);
        // The mode is set after construction and before show(), because the caption checked below
        // depends on it.
        d.vencedor = false;
        d.alteracaoJustificativa = alteracao;
        d.show();
        QApplication::processEvents();
        QCOMPARE(d.Label1->text(),
            QStringLiteral("Digite a justificativa para informar quantidade diferente da solicitada"));
        QVERIFY(d.B_Cancela->isVisible());
        d.Memo1->setPlainText(texto);
        d.B_OK->click();
        QStringList esperadas;
        // Only the asking mode puts the question, and it comes before the text is checked, so a
        // refused text yields both messages in this order. No answer is queued here, yet the
        // accepted rows are stored.
        if (!alteracao)
            esperadas << "Deseja realmente informar uma quantidade diferente da solicitada do material FARINHA DE "
                         "TRIGO TIPO 1 ?";
        if (!mensagem.isEmpty())
            esperadas << mensagem;
        QCOMPARE(f.messages, esperadas);
        QCOMPARE(d.isVisible(), !mensagem.isEmpty());
        // The flag tells the workspace whether a justification was stored; a refusal leaves the
        // dialog open and the flag at 0.
        QCOMPARE(w->v_informouJustificativa, mensagem.isEmpty() ? 1 : 0);
        QCOMPARE(justificativaGravada(f, Fornecedor2), mensagem.isEmpty() ? texto : QStringLiteral("<null>"));
        QCOMPARE(justificativaGravada(f, Fornecedor1), QStringLiteral("<null>"));
        if (mensagem.isEmpty()) {
            // The date must equal today's midnight, so it is stored without a time of day. The
            // comparison is concatenated as text, hence the word true in the expected value.
            QCOMPARE(f.tdb.scalar(
                         QStringLiteral("select usuario_justificativa_qtd || ' ' || (data_justificativa_qtd ="
                                        " date_trunc('day', korva.sysdate())) from korva_mat.cotacao_compra_material"
                                        " where id_cotacao_compra_fornecedor = %1")
                             .arg(Fornecedor2)),
                QStringLiteral("POSTGRES true"));
        }
    });
    // The dialog was a local of the callback, so by now its destruction must have cleared the
    // global pointer.
    QCOMPARE(F_CotacaoCompraDetalheJustificativa, nullptr);
}

void TstPurchasingJustification::quantityQuestion_data()
{
    QTest::addColumn<MsgAnswer>("resposta");
    QTest::addColumn<bool>("cancela");
    QTest::addColumn<int>("informou");
    QTest::addColumn<QString>("gravada");
    QTest::newRow("Yes stores it") << MsgAnswer::Yes << false << 1 << "QUANTIDADE POR PALETE FECHADO";
    QTest::newRow("No closes without it") << MsgAnswer::No << false << 0 << "<null>";
    // Yes is queued here too, so the row shows that Cancela discards the text whatever answer is
    // waiting.
    QTest::newRow("Cancela closes without it") << MsgAnswer::Yes << true << 0 << "<null>";
}

void TstPurchasingJustification::quantityQuestion()
{
    QFETCH(MsgAnswer, resposta);
    QFETCH(bool, cancela);
    QFETCH(int, informou);
    QFETCH(QString, gravada);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        // Hiding the dialog does not destroy it, so result() can still be read after the click;
        // the explicit delete ends it while the workspace is still open.
        auto *d = new TF_CotacaoCompraDetalheJustificativa(w);
        d->QueryFornecedor = w->QueryFornecedor(1);
        d->vencedor = false;
        d->show();
        QApplication::processEvents();
        d->Memo1->setPlainText(QStringLiteral("QUANTIDADE POR PALETE FECHADO"));
        f.answers = {resposta};
        (cancela ? d->B_Cancela : d->B_OK)->click();
        QVERIFY(!d->isVisible());
        // Answering No also ends with Accepted, so the result does not tell whether a text was
        // stored. Only v_informouJustificativa does.
        QCOMPARE(d->result(), int(cancela ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(w->v_informouJustificativa, informou);
        delete d;
    });
    // Read once the workspace has closed, so the value is what remains in the database.
    QCOMPARE(justificativaGravada(f, Fornecedor1), gravada);
}

void TstPurchasingJustification::memoLimit()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        TF_CotacaoCompraDetalheJustificativa d(w);
        d.QueryFornecedor = w->QueryFornecedor(1);
        d.vencedor = false;
        d.alteracaoJustificativa = true;
        // The memo cuts the text when it is set, 600 characters down to 500, and not just when it
        // is saved.
        d.Memo1->setPlainText(QString(600, QLatin1Char('x')));
        QCOMPARE(d.Memo1->toPlainText().size(), 500);
        // The handler is called directly on a dialog never shown, and the editing mode spares the
        // question.
        d.B_OKClick();
        QCOMPARE(justificativaGravada(f, Fornecedor1), QString(500, QLatin1Char('x')));
    });
}

void TstPurchasingJustification::changeWinner_data()
{
    QTest::addColumn<MsgAnswer>("resposta");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("erro"); // after the question; empty: none
    QTest::addColumn<int>("vencedor"); // position of the winner afterwards
    QTest::addColumn<bool>("fechado");
    QTest::newRow("Yes with a reason: supplier 2 wins") << MsgAnswer::Yes << "MELHOR PRAZO DE ENTREGA"
                                                        << "" << 2 << true;
    // Six letters, a blank, five letters, a blank and one letter make 14, one short. This message
    // writes "minimo" without the accent, unlike the quantity one, and the comparison is exact.
    QTest::newRow("Yes with 14 characters: refused")
        << MsgAnswer::Yes << "MELHOR PRAZO E"
        << "A justificativa deve ter no minimo 15 caracteres" << 1 << false;
    QTest::newRow("Yes with blanks: refused") << MsgAnswer::Yes << "    "
                                              << "É necessário informar a justificativa!" << 1 << false;
    // The empty text draws no error here, because the question comes first and No ends the matter
    // before the text is checked.
    QTest::newRow("No: nothing changes, the dialog closes") << MsgAnswer::No << ""
                                                            << "" << 1 << true;
}

void TstPurchasingJustification::changeWinner()
{
    QFETCH(MsgAnswer, resposta);
    QFETCH(QString, texto);
    QFETCH(QString, erro);
    QFETCH(int, vencedor);
    QFETCH(bool, fechado);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao()));
    // Turned on before the workspace opens, so that the change of winner leaves the audit entry
    // read at the end.
    QVERIFY(f.tdb.exec("update korva.config_korva set ativa_log_auditoria = 1"));
    comWorkspace([&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(w->Q_Material->FieldByName("vencedor")->AsInteger(), 1);
        // vencedor is left as constructed, which selects the change of winner.
        TF_CotacaoCompraDetalheJustificativa d(w);
        d.QueryFornecedor = w->QueryFornecedor(2);
        d.show();
        QApplication::processEvents();
        QCOMPARE(
            d.Label1->text(), QStringLiteral("Digite a justificativa para mudar o vencedor da proposta de compra"));
        d.Memo1->setPlainText(texto);
        f.answers = {resposta};
        d.B_OK->click();
        QStringList esperadas {"Deseja mudar o vencedor do material FARINHA DE TRIGO TIPO 1 ?"};
        if (!erro.isEmpty())
            esperadas << erro;
        QCOMPARE(f.messages, esperadas);
        QCOMPARE(!d.isVisible(), fechado);
        // Unlike the quantity question, No also sets the flag to 1 here: it follows the closing of
        // the dialog, not a change of winner.
        QCOMPARE(w->v_informouJustificativa, fechado ? 1 : 0);
        // the matrix was read again when the dialog finished
        QCOMPARE(w->Q_Material->FieldByName("vencedor")->AsInteger(), vencedor);
    });
    // Both rows are compared at once, so the old winner must lose its mark when the new one gains
    // it: 1 and 0 become 0 and 1.
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select string_agg(id_cotacao_compra_fornecedor || ':' || vencedor, ','"
                                    " order by id_cotacao_compra_fornecedor) from korva_mat.cotacao_compra_material"
                                    " where id_cotacao_compra_fornecedor in (%1, %2)")
                         .arg(Fornecedor1)
                         .arg(Fornecedor2)),
        QStringLiteral("%1:%2,%3:%4")
            .arg(Fornecedor1)
            .arg(vencedor == 1 ? 1 : 0)
            .arg(Fornecedor2)
            .arg(vencedor == 2 ? 1 : 0));
    // The aggregate over no entries is null, which the coalesce turns into an empty text. A second
    // entry would appear after a slash and fail the comparison.
    const QString auditoria = f.tdb.scalar("select coalesce(string_agg(observacao, ' / '), '') from korva.log_korva"
                                           " where form = 'F_CotacaoCompraDetalheJustificativa'");
    if (vencedor == 2)
        QCOMPARE(auditoria,
            QStringLiteral("(Alteração) Alterado o Vencedor do Processo de Compra: 2000/%1 (Material: 1001"
                           " - Vencedor Anterior: 101 - Vencedor Atual: 102)")
                .arg(Processo));
    else
        QCOMPARE(auditoria, QString());
}

QTEST_MAIN(TstPurchasingJustification)
#include "tst_purchasing_justification.moc"
