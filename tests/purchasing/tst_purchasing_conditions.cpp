// The supplier conditions of the quotation workspace: look-ups, freight, payment condition,
// the checks and the write of a supplier row, and the attached document.

#include "PurchasingFixture.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/ItemValuation.h"
#include "framework/PrivateFiles.h"
#include "purchasing/workspace/conditions/SupplierConditions.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace korva;

using namespace korva::purchasing;

namespace {

// Drives the quotation workspace through its real windows and compares what the supplier panels
// show, what the datasets hold and what the table stores afterwards. A scenario usually joins the
// SQL text of processo() and fornecedor(), runs it through a fresh PurchasingFixture, and hands a
// lambda to Workspace::run, which opens the workspace from the list and calls the lambda inside a
// modal hook. Look-up and file dialogs opened meanwhile come back through the same hook to
// Workspace::dialogo. Checks inside the lambda return from the lambda alone, so tests confirm
// afterwards that it ran and compare the messages gathered in the fixture.
constexpr int Processo = PurchasingFixture::Base + 1; // process number and quotation id

// Process 2000/90001 opened five days ago, with one request of 10 units of material 1001.
QString processo(PurchasingFixture &f)
{
    // The result is SQL text, ended by a semicolon, which the caller joins with supplier rows and
    // runs in one exec. The request is dated six days back, one day before the process. The five
    // days of the process matter to moeda(), which looks up the exchange rate for that same day.
    return f.process(1, QDate::currentDate().addDays(-5).toString(Qt::ISODate))
        + QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,"
            " data, codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, 990001, 1, korva.sysdate() - interval '6 days', 1001, 10, 'S', 2000, %1);")
              .arg(Processo);
}

// The supplier at a position (key 90000 + position) with extra columns, and its quoted item.
QString fornecedor(int posicao, int codigo, double totalItem, const QString &colunas = {}, const QString &valores = {})
{
    // The numbered places are filled from the lowest up, so the extra column text must not contain
    // a percent sign followed by a digit, or a later arg() would replace it. The quantity is fixed
    // at 10, so the unit price is a tenth of the total: fornecedor(3, 103, 300) stores supplier
    // row 90003 at position 3, with a unit price of 30 and a total of 300. The supplier row must
    // come first, because the item row refers to its key.
    return QStringLiteral(
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
        " id_cotacao_compra, codigo_fornecedor, ordem%4) values (90000 + %1, %2, %3, %1%5);"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
        " values (90000 + %1, 1001, 'KG', 10, 10, %6, %7);")
        .arg(posicao)
        .arg(Processo)
        .arg(codigo)
        .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas,
            valores.isEmpty() ? QString() : QStringLiteral(", ") + valores)
        .arg(totalItem / 10)
        .arg(totalItem);
}

template<typename T> T *comp(TF_CotacaoCompraDetalhe *w, const QString &modelo, int n)
{
    // Components are reached by model name and position, such as edtDesconto_1. A component that
    // is not a T gives null, as does a null look-up, so callers check the pointer before using it
    // where a wrong name would otherwise crash.
    return qobject_cast<T *>(w->BuscaComponenteFornecedor(modelo + QStringLiteral("_%1").arg(n)));
}

// Moves the keyboard focus as the user would (entering and leaving controls).
void foca(QWidget *control)
{
    // Many rules under test run when a control is entered or left, and Qt passes the focus on only
    // within an active window, which is why Workspace::run waits for activation first. Processing
    // the events afterwards lets work queued by the exit finish before the next check.
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Enters a code into a look-up editor of position n the ways the user can: typed and left
// (0), through the editor's button (1), or with F3 in the editor (2).
void informaCodigo(TF_CotacaoCompraDetalhe *w, const QString &editor, const QString &botao, int n, int modo, int codigo)
{
    // A failed check here returns from this helper alone, and the test goes on to its own
    // comparisons. Modes 1 and 2 do not use the code given: there the choice is made by the search
    // dialog, which Workspace::dialogo answers.
    auto *edt = comp<TDBEdit>(w, editor, n);
    QVERIFY(edt);
    if (modo == 0) {
        // The editor is entered before the text is set, so that moving to the delivery term is a
        // real exit and triggers the look-up of the typed code.
        foca(edt);
        edt->SetText(QString::number(codigo));
        foca(comp<TDBEdit>(w, "edtPrazoEntrega", n));
    } else if (modo == 1) {
        comp<QAbstractButton>(w, botao, n)->click();
    } else {
        // F3 is sent to the inner editor of the control, so that control has to hold the focus
        // first.
        foca(edt);
        QTest::keyClick(edt->Editor(), Qt::Key_F3);
    }
}

// Opens the workspace of the fixture's process from the list and runs the scenario on it;
// the other modal windows opened meanwhile (search, file choice) go to `dialogo`.
struct Workspace
{
    // Left empty, it makes the hook reject any modal window other than the workspace without
    // showing it.
    std::function<int(QDialog *)> dialogo;
    // Set once the scenario has returned, even if one of its checks failed, since QtTest records
    // that failure by itself. It stays false when the workspace never opened, which would
    // otherwise let a test pass without checking anything.
    bool executou = false;

    void run(const std::function<void(TF_CotacaoCompraDetalhe *)> &cenario)
    {
        TF_CotacaoCompra list;
        list.show();
        QApplication::processEvents();
        // The range runs from 30 days back to tomorrow, so it covers the process opened five days
        // ago and leaves a day to spare at the end.
        list.edDataInicial->setDate(QDate::currentDate().addDays(-30));
        list.edDataFinal->setDate(QDate::currentDate().addDays(1));
        for (QCheckBox *c : list.CaixasSituacao())
            c->setChecked(true);
        list.B_LocalizaClick();
        // The list has to stand on the process before B_AlteraClick opens it. When the row is
        // missing, this returns before the hook is installed and executou stays false.
        QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Processo)));
        // The hook is entered again while the scenario runs: the outer call holds the workspace,
        // and a look-up or file choice made inside it arrives as a nested call with another
        // dialog. The lambda keeps references to this object and to the scenario, so it must not
        // outlive run().
        SetModalHook([this, &cenario](QDialog *d) {
            if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
                w->show();
                w->activateWindow();
                // QVERIFY expands to a return without a value, which does not compile in a lambda
                // returning int, so it sits in a small void lambda of its own. If the window does
                // not become active, the failure is recorded and the scenario still runs.
                [&] {
                    QVERIFY(QTest::qWaitForWindowActive(w));
                }();
                QApplication::processEvents();
                cenario(w);
                executou = true;
                // what the scenario left pending is not saved on the way out
                for (SupplierPanel *p : w->Paineis())
                    if (p->Q_Fornecedor->Active())
                        p->Q_Fornecedor->CancelUpdates();
                // Pending matrix rows are dropped like the supplier rows above, so closing the
                // workspace cannot write something the test did not ask for or raise a question
                // nobody answers.
                if (w->Q_Material->Active())
                    w->Q_Material->CancelUpdates();
                w->hide();
                return int(QDialog::Rejected);
            }
            if (!dialogo)
                return int(QDialog::Rejected);
            d->show();
            QApplication::processEvents();
            return dialogo(d);
        });
        list.B_AlteraClick();
        // Removes the hook before the references it holds go out of scope.
        SetModalHook({});
    }
};

// Picks the row whose code is `codigo` in the search dialog.
std::function<int(QDialog *)> escolhe(double codigo, int *aberturas)
{
    // The closure serves as Workspace::dialogo. It counts only search dialogs, through a pointer
    // that must outlive the run, and rejects any other window. A code missing from the result list
    // is rejected too, but still counted, so the caller can tell a dialog that opened from one
    // that did not. After the click the dialog's own result is returned, so its OK handling
    // decides the outcome.
    return [codigo, aberturas](QDialog *d) {
        auto *s = qobject_cast<TF_PesquisaGlobal2 *>(d);
        if (!s)
            return int(QDialog::Rejected);
        ++*aberturas;
        if (!s->Query->Locate(QStringLiteral("Código"), codigo))
            return int(QDialog::Rejected);
        s->B_OK->click();
        return s->result();
    };
}

// A column of the stored supplier row as the server returns it ("<null>" for null).
QString valor(PurchasingFixture &f, const QString &coluna, int posicao = 1)
{
    // Reads the table and not the dataset, so it shows what was really written and ignores an edit
    // in progress. The column text goes into the query as it stands, which lets callers pass
    // expressions such as encode(anexo, 'hex').
    return f.tdb.scalar(
        QStringLiteral("select %1 from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra_fornecedor = %2")
            .arg(coluna)
            .arg(PurchasingFixture::Base + posicao));
}

} // namespace

// QtTest runs the private slots in order of declaration and calls a test once per row of its _data
// slot. Apart from nomeArquivo, every test builds its own PurchasingFixture, so no test relies on
// rows left by another; what they share is the global search window made in initTestCase.
class TstPurchasingConditions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void panelTellsTheWindow();
    void moeda_data();
    void moeda();
    void localEntrega_data();
    void localEntrega();
    void frete_data();
    void frete();
    void totalNaSaida_data();
    void totalNaSaida();
    void condicaoPagamento_data();
    void condicaoPagamento();
    void alteraOrdens_data();
    void alteraOrdens();
    void validade_data();
    void validade();
    void fechamentoDeOutroCompradorMantido();
    void recusaComVencedor();
    void falhaNaGravacao();
    void linhaDaMatrizPendente();
    void tiposEModoEnvio_data();
    void tiposEModoEnvio();
    void anexa_data();
    void anexa();
    void removeAnexo();
    void anexoRecusadoEGravado_data();
    void anexoRecusadoEGravado();
    void removeAnexoPeloTeclado();
    void valoresNegativosDoFornecedor_data();
    void valoresNegativosDoFornecedor();
    void abreAnexo_data();
    void abreAnexo();
    void nomeArquivo_data();
    void nomeArquivo();
    void janelasDoPainel();
    void cliqueRazao();
};

void TstPurchasingConditions::initTestCase()
{
    // The search window is held in a global and created once for the whole run, before the look-up
    // tests that choose a row in it.
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
}

void TstPurchasingConditions::cleanupTestCase()
{
    delete F_PesquisaGlobal2;
    // Cleared after the delete so that nothing running later finds a dangling pointer.
    F_PesquisaGlobal2 = nullptr;
}

// ---- Currency and the conversion flag ------------------------------------------------------

void TstPurchasingConditions::moeda_data()
{
    // Currency 1 is the real and needs no conversion. The expected flag is the one after the save:
    // moving the third supplier from 1 to 2 or 3 turns it on, and the last row turns it off,
    // because that supplier was the only one given a foreign currency.
    QTest::addColumn<int>("inicial");
    QTest::addColumn<int>("nova");
    QTest::addColumn<int>("modo"); // 0 typed, 1 button, 2 F3
    QTest::addColumn<QString>("converter");
    QTest::newRow("third supplier typed to dollar") << 1 << 2 << 0 << "S";
    QTest::newRow("third supplier searched to dollar") << 1 << 2 << 1 << "S";
    QTest::newRow("third supplier to euro with F3") << 1 << 3 << 2 << "S";
    QTest::newRow("third supplier back to real") << 2 << 1 << 0 << "N";
}

void TstPurchasingConditions::moeda()
{
    QFETCH(int, inicial);
    QFETCH(int, nova);
    QFETCH(int, modo);
    QFETCH(QString, converter);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100) + fornecedor(2, 102, 200)
        + fornecedor(3, 103, 300, "codigo_moeda", QString::number(inicial))));
    // The rate is read for the day the process was opened, five days before the server's date,
    // because that is the rate the matrix is expected to convert with. A missing rate would read
    // as 0, so the check below stops the test before it compares against a product of zero.
    const double fator =
        f.tdb
            .scalar(QStringLiteral(
                "select korva_fin.valor_indice(%1, date_trunc('day', korva.sysdate()) - interval '5 days')")
                        .arg(nova))
            .toDouble();
    QVERIFY(fator > 0);
    // Description and symbol come from the table, so the test does not depend on the texts of the
    // currency register.
    const QString descricao =
        f.tdb.scalar(QStringLiteral("select descricao from korva_fin.indice where codigo_indice = %1").arg(nova));
    const QString cifra =
        f.tdb.scalar(QStringLiteral("select cifra from korva_fin.indice where codigo_indice = %1").arg(nova));
    int pesquisas = 0;
    Workspace ws;
    ws.dialogo = escolhe(nova, &pesquisas);
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(3);
        QVERIFY(q && q->Active());
        QCOMPARE(w->Q_Material->ParamByName("converter")->AsString(), inicial == 1 ? QString("N") : QString("S"));
        informaCodigo(w, "edtMoeda", "btnMoeda", 3, modo, nova);
        // A typed code must be resolved without a dialog, while the button and F3 each open the
        // search once.
        QCOMPARE(pesquisas, modo == 0 ? 0 : 1);
        // The look-up changes the row in the edit buffer and leaves the saving to the user; the
        // stored currency is compared only after the Post below.
        QCOMPARE(q->State(), dsEdit);
        QCOMPARE(q->FieldByName("codigo_moeda")->AsInteger(), nova);
        QCOMPARE(q->FieldByName("descricao_moeda")->AsString(), descricao);
        QCOMPARE(q->FieldByName("cifra_moeda")->AsString(), cifra);
        QCOMPARE(comp<TDBText>(w, "txtMoeda", 3)->Caption(), descricao);
        q->Post();
        QCOMPARE(q->State(), dsBrowse);
        // Post has to carry the row through to the table, leaving no cached update behind.
        QVERIFY(!q->UpdatesPending());
        QCOMPARE(valor(f, "codigo_moeda", 3).toInt(), nova);
        QCOMPARE(w->Q_Material->ParamByName("converter")->AsString(), converter);
        // the matrix was reopened with the new flag
        QVERIFY(w->Q_Material->Active());
        QVERIFY(w->Q_Material->Locate("codigo_material", 1001.0));
        // The converted total is the item total times the rate, rounded to cents. With a rate of
        // 5.4321, for example, 300 becomes 1629.63. Without conversion the column simply repeats
        // 300.
        const double convertido = w->Q_Material->FieldByName("valor_total_convertido_3")->AsFloat();
        if (converter == "S")
            QCOMPARE(convertido, std::round(300 * fator * 100) / 100);
        else
            QCOMPARE(convertido, 300.0);
        // The first supplier was given no currency, so its 100 stays as it is even while the
        // matrix is converting.
        QCOMPARE(w->Q_Material->FieldByName("valor_total_convertido_1")->AsFloat(), 100.0);
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// ---- Delivery place ------------------------------------------------------------------------

void TstPurchasingConditions::localEntrega_data()
{
    QTest::addColumn<int>("modo"); // 0 typed, 1 button, 2 F3
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("typed") << 0 << 3 << "FILIAL CURITIBA - RECEBIMENTO";
    // A code that is not registered is accepted without a message: the number stays in the field
    // and the description is emptied.
    QTest::newRow("typed, unknown place") << 0 << 77 << "";
    QTest::newRow("button") << 1 << 2 << "CENTRO DE DISTRIBUIÇÃO SUMARÉ";
    QTest::newRow("F3") << 2 << 2 << "CENTRO DE DISTRIBUIÇÃO SUMARÉ";
}

void TstPurchasingConditions::localEntrega()
{
    QFETCH(int, modo);
    QFETCH(int, codigo);
    QFETCH(QString, descricao);
    PurchasingFixture f;
    // The row starts at place 1, whose description is checked first, so a description left over
    // from before would be noticed.
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100, "sequencial_local_entrega", "1")));
    int pesquisas = 0;
    Workspace ws;
    ws.dialogo = escolhe(codigo, &pesquisas);
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        QCOMPARE(
            q->FieldByName("descricao_local")->AsString(), QStringLiteral("FÁBRICA CAMPINAS - DOCA DE RECEBIMENTO"));
        informaCodigo(w, "edtLocalEntrega", "btnLocalEntrega", 1, modo, codigo);
        QCOMPARE(pesquisas, modo == 0 ? 0 : 1);
        QCOMPARE(q->State(), dsEdit);
        QCOMPARE(q->FieldByName("sequencial_local_entrega")->AsInteger(), codigo);
        // For an unknown place the description has to be null, not an empty string.
        QCOMPARE(q->FieldByName("descricao_local")->IsNull(), descricao.isEmpty());
        QCOMPARE(q->FieldByName("descricao_local")->AsString(), descricao);
        QCOMPARE(comp<TDBText>(w, "txtLocalEntrega", 1)->Caption(), descricao);
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// ---- Freight -------------------------------------------------------------------------------

void TstPurchasingConditions::frete_data()
{
    // Clicks number the choices from zero: 0 is Emitente, 1 Destinatário and 2 A Retirar. Only
    // Destinatário leaves the freight editor usable; the other two set the freight to 0 and lock
    // it, which brings the total to the 100 of the items.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("frete");
    QTest::addColumn<int>("encerrada");
    QTest::addColumn<int>("escolha"); // item clicked; -1: the freight rule run without a click
    QTest::addColumn<double>("freteFinal");
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<double>("total"); // -1: not recomputed
    QTest::addColumn<int>("estado");
    // items total 100
    QTest::newRow("Emitente zeroes the freight") << "F" << 30.0 << 0 << 0 << 0.0 << false << 100.0 << int(dsEdit);
    QTest::newRow("A Retirar zeroes the freight") << "F" << 30.0 << 0 << 2 << 0.0 << false << 100.0 << int(dsEdit);
    QTest::newRow("Destinatário unlocks the freight") << "C" << 0.0 << 0 << 1 << 0.0 << true << 100.0 << int(dsEdit);
    // Outside an edit the rule may only lock or unlock the editor. The freight of 30 and the
    // stored total stay untouched and the row remains in browse, so merely showing a supplier
    // never makes it look changed.
    QTest::newRow("after adding suppliers, not editing")
        << "C" << 30.0 << 0 << -1 << 30.0 << false << -1.0 << int(dsBrowse);
    QTest::newRow("closed supplier stays locked") << "F" << 30.0 << 1 << -1 << 30.0 << false << -1.0 << int(dsBrowse);
}

void TstPurchasingConditions::frete()
{
    QFETCH(QString, tipo);
    QFETCH(double, frete);
    QFETCH(int, encerrada);
    QFETCH(int, escolha);
    QFETCH(double, freteFinal);
    QFETCH(bool, habilitado);
    QFETCH(double, total);
    QFETCH(int, estado);
    PurchasingFixture f;
    // The stored total of 777 matches no sum of the items and freight used here. A total of 100
    // therefore proves a recalculation, and 777 proves that none took place.
    QVERIFY(f.tdb.exec(processo(f)
        + fornecedor(1, 101, 100, "tipo_frete, valor_frete, valor_total, encerrada",
            QStringLiteral("'%1', %2, 777, %3").arg(tipo).arg(frete).arg(encerrada))));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        auto *rdg = comp<TDBRadioGroup>(w, "rdgFretePorConta", 1);
        auto *edt = comp<TDBEdit>(w, "edtValorFrete", 1);
        QVERIFY(rdg && edt);
        if (escolha >= 0) {
            // The radio buttons are taken in the order in which they were created. An index
            // outside the list gives null, which the next check catches, and ItemIndex later
            // confirms that the right item was clicked.
            auto *botao = qobject_cast<QRadioButton *>(rdg->findChildren<QRadioButton *>().value(escolha));
            QVERIFY(botao && botao->isEnabled());
            botao->click();
            QApplication::processEvents();
            QCOMPARE(rdg->ItemIndex(), escolha);
        } else {
            // Called directly, because a click would change the freight type and put the row into
            // edit, which is just what these rows must not do.
            rdgFretePorContaClick(w, 1);
        }
        QCOMPARE(int(q->State()), estado);
        QCOMPARE(q->FieldByName("valor_frete")->AsFloat(), freteFinal);
        QCOMPARE(edt->isEnabled(), habilitado);
        QCOMPARE(q->FieldByName("valor_total")->AsFloat(), total < 0 ? 777.0 : total);
        if (encerrada) {
            // choosing "Destinatário" for a closed supplier does not unlock the freight
            q->Edit();
            // The type is set through the field, so the group is not clicked and the rule is run
            // by hand once more. Being closed outweighs the choice of Destinatário.
            q->FieldByName("tipo_frete")->SetAsString("F");
            rdgFretePorContaClick(w, 1);
            QVERIFY(!edt->isEnabled());
        }
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingConditions::totalNaSaida_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("valor"); // typed, or the item chosen in a type combo
    QTest::addColumn<double>("total");
    // items 1000, freight 30, discount 10 %, surcharge 50 $: 30 + 1000 + 50 - 100
    QTest::newRow("freight") << "edtValorFrete"
                             << "40" << 990.0;
    // A percentage is taken of the items alone, not of the freight: 20 % of 1000 gives 30 + 1000 +
    // 50 - 200 = 880.
    QTest::newRow("discount") << "edtDesconto"
                              << "20" << 880.0;
    // The number stays and its meaning changes: the discount of 10 becomes an amount, so 30 + 1000
    // + 50 - 10 = 1070.
    QTest::newRow("discount type") << "edtTipoDesconto"
                                   << "$" << 1070.0;
    QTest::newRow("surcharge") << "edtAcrescimo"
                               << "5" << 935.0;
    // The surcharge of 50 turns from an amount into 50 % of the items, so 30 + 1000 + 500 - 100 =
    // 1430.
    QTest::newRow("surcharge type") << "edtTipoAcrescimo"
                                    << "%" << 1430.0;
    // Leaving the editor without typing recalculates as well: the stored 777 gives way to 980 and
    // the row goes into edit.
    QTest::newRow("discount left unchanged") << "edtDesconto"
                                             << "" << 980.0;
}

void TstPurchasingConditions::totalNaSaida()
{
    QFETCH(QString, editor);
    // This local variable hides the helper valor() for the rest of the test, so the stored row
    // cannot be read through it here.
    QFETCH(QString, valor);
    QFETCH(double, total);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f)
        + fornecedor(1, 101, 1000,
            "tipo_frete, valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, valor_total",
            "'F', 30, 10, 'P', 50, 'V', 777")));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        QCOMPARE(q->FieldByName("valor_total")->AsFloat(), 777.0);
        // Fetched as a plain widget because the row may name either a text editor or a type combo;
        // the casts below decide which one it is.
        auto *controle = comp<QWidget>(w, editor, 1);
        QVERIFY(controle && controle->isEnabled());
        foca(controle);
        if (auto *combo = qobject_cast<TDBComboBox *>(controle)) {
            QVERIFY(!valor.isEmpty());
            combo->SetItemIndex(combo->Items().indexOf(valor));
        } else if (!valor.isEmpty()) {
            qobject_cast<TDBEdit *>(controle)->SetText(valor);
        }
        // While the focus is still in the control the total must not move. The recalculation
        // belongs to the exit that follows.
        QCOMPARE(q->FieldByName("valor_total")->AsFloat(), 777.0);
        foca(comp<TDBEdit>(w, "edtPrazoEntrega", 1));
        QCOMPARE(q->State(), dsEdit);
        QCOMPARE(q->FieldByName("valor_total")->AsFloat(), total);
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// ---- Payment condition ---------------------------------------------------------------------

void TstPurchasingConditions::condicaoPagamento_data()
{
    // The expected totals start from items of 200. Choosing 90010 brings its own 5 %, so 200 - 10
    // = 190. Choosing 90011 grants nothing and leaves the earlier discount of 7 in money, so 193.
    // A typed 3 % that survives re-entering gives 194.
    QTest::addColumn<int>("inicial");
    QTest::addColumn<double>("descontoInicial");
    QTest::addColumn<QString>("tipoInicial");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("nova");
    QTest::addColumn<double>("desconto");
    QTest::addColumn<QString>("tipoDesconto");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<double>("total"); // 777: not recomputed
    QTest::addColumn<QString>("mensagem");
    // 90010 grants 5 %, 90011 grants nothing, 90012 belongs to another supplier; items 200
    QTest::newRow("condition with discount 5 instead of another") << 90011 << 0.0 << "$"
                                                                  << "escolhe" << 90010 << 5.0 << "%"
                                                                  << "COM DESCONTO 5" << 190.0 << "";
    QTest::newRow("condition without discount keeps the discount") << 90010 << 7.0 << "$"
                                                                   << "escolhe" << 90011 << 7.0 << "$"
                                                                   << "SEM DESCONTO" << 193.0 << "";
    QTest::newRow("re-entering without change keeps a typed discount") << 90010 << 5.0 << "%"
                                                                       << "reentra" << 90010 << 3.0 << "%"
                                                                       << "COM DESCONTO 5" << 194.0 << "";
    // Clearing empties the description but takes back neither the discount nor the total, since no
    // new condition is there to apply.
    QTest::newRow("clearing the condition") << 90010 << 5.0 << "%"
                                            << "limpa" << 0 << 5.0 << "%"
                                            << "" << 777.0 << "";
    QTest::newRow("condition of another supplier")
        << 90011 << 0.0 << "%"
        << "outro" << 90012 << 0.0 << "%"
        << "SEM DESCONTO" << 777.0 << "Prazo Pagamento não localizado para o Fornecedor!";
}

void TstPurchasingConditions::condicaoPagamento()
{
    QFETCH(int, inicial);
    QFETCH(double, descontoInicial);
    QFETCH(QString, tipoInicial);
    QFETCH(QString, acao);
    QFETCH(int, nova);
    QFETCH(double, desconto);
    QFETCH(QString, tipoDesconto);
    QFETCH(QString, descricao);
    QFETCH(double, total);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    // The percent and money signs shown on screen are stored as P and V, so the initial sign is
    // translated for the insert. Condition 90012 belongs to supplier 102, which makes it foreign
    // to supplier 101 used here.
    QVERIFY(f.tdb.exec(processo(f)
        + "insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao, desconto, "
          "codigo_fornecedor)"
          " values (90010, 'COM DESCONTO 5', 5, null), (90011, 'SEM DESCONTO', 0, null), (90012, 'DE OUTRO', 0, 102);"
        + fornecedor(1, 101, 200, "id_condicao_pagamento_compra, desconto, tipo_desconto, valor_total",
            QStringLiteral("%1, %2, '%3', 777")
                .arg(inicial)
                .arg(descontoInicial)
                .arg(tipoInicial == "%" ? "P" : "V"))));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        auto *cmb = comp<TDBLookupComboBox>(w, "cmbPrazoPagamento", 1);
        auto *prazo = comp<TDBEdit>(w, "edtPrazoEntrega", 1);
        QVERIFY(cmb && prazo);
        // the list holds the general conditions and the supplier's own
        QVERIFY(cmb->Combo()->findText("DE OUTRO") < 0);
        // The first two conditions have no supplier and so are offered to all; the check above
        // makes sure that another supplier's condition is left out.
        QVERIFY(cmb->Combo()->findText("COM DESCONTO 5") >= 0);
        if (acao == "escolhe") {
            foca(cmb);
            // Entering the combo remembers the condition held at that moment. The exit can then
            // tell a new choice from a mere visit, and only a new choice may bring in the
            // condition's discount.
            QCOMPARE(w->oldCondicaoPagamento.toInt(), inicial);
            cmb->SetKeyValue(double(nova));
            foca(prazo);
        } else if (acao == "reentra") {
            // Visits the combo once, types another discount, and visits it again. If the
            // condition's discount were applied on every exit, the typed 3 would go back to 5.
            foca(cmb);
            foca(prazo);
            auto *edtDesconto = comp<TDBEdit>(w, "edtDesconto", 1);
            foca(edtDesconto);
            edtDesconto->SetText("3");
            foca(cmb);
            foca(prazo);
        } else if (acao == "limpa") {
            foca(cmb);
            // Puts the row into edit and sets the total to the marker value after the combo was
            // entered, so any recalculation on leaving would show.
            q->Edit();
            q->FieldByName("valor_total")->SetAsFloat(777);
            cmb->SetKeyValue(QVariant());
            foca(prazo);
        } else {
            foca(cmb);
            // The combo does not offer this condition, so the code is put straight into the field
            // to reach the check made on exit.
            q->Edit();
            q->FieldByName("id_condicao_pagamento_compra")->SetAsFloat(nova);
            foca(prazo);
            // A refused condition keeps the user in the combo. The description and the total stay
            // those of the earlier condition, as the comparisons below show.
            QCOMPARE(QApplication::focusWidget(), cmb->Combo());
        }
        QCOMPARE(q->State(), dsEdit);
        QCOMPARE(q->FieldByName("desconto")->AsFloat(), desconto);
        QCOMPARE(q->FieldByName("descricao_tipo_desconto")->AsString(), tipoDesconto);
        QCOMPARE(q->FieldByName("descricao_condicao_pagamento")->AsString(), descricao);
        QCOMPARE(q->FieldByName("descricao_condicao_pagamento")->IsNull(), descricao.isEmpty());
        QCOMPARE(q->FieldByName("valor_total")->AsFloat(), total);
    });
    QVERIFY(ws.executou);
    QCOMPARE(f.messages, mensagem.isEmpty() ? QStringList() : QStringList {mensagem});
}

// ---- Writing a supplier row and the purchase orders ----------------------------------------

void TstPurchasingConditions::alteraOrdens_data()
{
    // The last column counts updates of the purchase order. Delivery term and payment condition
    // are passed on to existing orders; a discount is not, and without an order there is nothing
    // to update.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<double>("novo");
    QTest::addColumn<bool>("comOrdem");
    QTest::addColumn<int>("chamadas");
    QTest::newRow("delivery term, orders exist") << "prazo_entrega" << 25.0 << true << 1;
    QTest::newRow("payment condition, orders exist") << "id_condicao_pagamento_compra" << 3.0 << true << 1;
    QTest::newRow("discount only, orders exist") << "desconto" << 4.0 << true << 0;
    QTest::newRow("delivery term, no orders") << "prazo_entrega" << 25.0 << false << 0;
}

void TstPurchasingConditions::alteraOrdens()
{
    QFETCH(QString, campo);
    QFETCH(double, novo);
    QFETCH(bool, comOrdem);
    QFETCH(int, chamadas);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100, "prazo_entrega, id_condicao_pagamento_compra", "10, 1")
        + (comOrdem ? PurchasingFixture::order(1, 1, 101, 1001) : QString())));
    // Every update of an order records whether the supplier row it read was committed
    // by an earlier transaction.
    QVERIFY(f.tdb.exec("create table public.chamadas (comprometido boolean);"
                       "create function public.registra_chamada() returns trigger language plpgsql as $$"
                       " begin insert into public.chamadas select cf.xmin::text <> (txid_current() % 4294967296)::text"
                       "   from korva_mat.cotacao_compra_fornecedor cf where cf.id_cotacao_compra_fornecedor = 90001;"
                       "   return new; end $$;"
                       "create trigger registra_chamada after update on korva_mat.ordem_compra"
                       " for each row execute function public.registra_chamada();"));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        q->Edit();
        q->FieldByName(campo)->SetAsFloat(novo);
        q->Post();
        QCOMPARE(q->State(), dsBrowse);
        QVERIFY(!q->UpdatesPending());
        // The save and the update of the orders must both be finished when Post returns, with no
        // transaction left open.
        QVERIFY(!f.db->InTransaction());
        QCOMPARE(valor(f, campo).toDouble(), novo);
        QVERIFY(w->Q_Material->Active());
        // posting again without a change writes nothing new
        q->Edit();
        // Another column changes here, so the row is written again, but the term or condition is
        // the same as before and the orders must not be updated a second time.
        q->FieldByName("observacao_fornecedor")->SetAsString("sem mudança de prazo");
        q->Post();
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(f.tdb.scalar("select count(*) from public.chamadas").toInt(), chamadas);
    // Equal to the count above only if each recorded update saw a supplier row that had already
    // been committed.
    QCOMPARE(f.tdb.scalar("select count(*) from public.chamadas where comprometido").toInt(), chamadas);
    if (chamadas && campo == "prazo_entrega")
        QCOMPARE(f.tdb
                     .scalar(QStringLiteral(
                         "select prazo_entrega from korva_mat.ordem_compra where numero_ordem_compra = %1")
                                 .arg(PurchasingFixture::Base + 1))
                     .toDouble(),
            novo);
}

// The validity date is checked only when the supplier is being closed, and the day itself still
// counts as valid. Yesterday is therefore refused for a closed supplier and accepted for an open
// one.
void TstPurchasingConditions::validade_data()
{
    QTest::addColumn<int>("dias");
    QTest::addColumn<int>("encerrada");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("closing with validity today") << 0 << 1 << true;
    QTest::newRow("closing with validity tomorrow") << 1 << 1 << true;
    QTest::newRow("closing with validity yesterday") << -1 << 1 << false;
    QTest::newRow("open supplier with validity yesterday") << -1 << 0 << true;
}

void TstPurchasingConditions::validade()
{
    QFETCH(int, dias);
    QFETCH(int, encerrada);
    QFETCH(bool, aceita);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100)));
    // Today is taken from the server, so a client clock or time zone on another day cannot shift
    // the limit of the check.
    const QDate hoje = QDate::fromString(f.tdb.scalar("select korva.sysdate()::date"), Qt::ISODate);
    QVERIFY(hoje.isValid());
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        q->Edit();
        // Midnight is earlier than the current time of day, so the row with validity today passes
        // only if whole days are compared.
        q->FieldByName("data_validade")->SetAsDateTime(hoje.addDays(dias).startOfDay());
        q->FieldByName("encerrada")->SetAsInteger(encerrada);
        bool abortado = false;
        try {
            q->Post();
        } catch (const EAbort &) {
            // EAbort ends the save after the user has been told, so it is caught here as the
            // expected refusal. Any other exception fails the test.
            abortado = true;
        }
        QCOMPARE(abortado, !aceita);
        QCOMPARE(q->State(), aceita ? dsBrowse : dsEdit);
        // A refused close is also undone in the edit buffer: encerrada goes back to 0 while the
        // row stays in edit, so the date can be corrected without the supplier appearing closed.
        QCOMPARE(q->FieldByName("encerrada")->AsInteger(), aceita ? encerrada : 0);
        QCOMPARE(valor(f, "encerrada").toInt(), aceita ? encerrada : 0);
        // The row was inserted without a validity date, so a null in the table shows that the
        // refused save wrote nothing.
        QCOMPARE(valor(f, "data_validade") == "<null>", !aceita);
    });
    QVERIFY(ws.executou);
    QCOMPARE(
        f.messages, aceita ? QStringList() : QStringList {"A Data de Validade deve ser maior ou igual a data atual! "});
}

void TstPurchasingConditions::fechamentoDeOutroCompradorMantido()
{
    // Another buyer closes the supplier after this screen read it; this screen then saves the
    // supplier's conditions: the close stays, the conditions are written.
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100)));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        QCOMPARE(q->FieldByName("encerrada")->AsInteger(), 0);
        // Changes the table behind the dataset, which still holds encerrada as 0. If the save sent
        // back that old value along with the delivery term, it would reopen the supplier.
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 1"
                                          " where id_cotacao_compra_fornecedor = %1")
                               .arg(PurchasingFixture::Base + 1)));
        q->Edit();
        q->FieldByName("prazo_entrega")->SetAsInteger(12);
        q->Post();
        QCOMPARE(valor(f, "prazo_entrega").toInt(), 12);
        QCOMPARE(valor(f, "encerrada").toInt(), 1);
    });
    QVERIFY(ws.executou);
}

void TstPurchasingConditions::recusaComVencedor()
{
    PurchasingFixture f;
    // The winner is marked on supplier 2, while the test edits supplier 1. A winner anywhere in
    // the quotation is enough to refuse the save.
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100) + fornecedor(2, 102, 90)
        + "update korva_mat.cotacao_compra_material set vencedor = 1 where id_cotacao_compra_fornecedor = 90002"));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        const QString antes = w->Q_Material->ParamByName("converter")->AsString();
        q->Edit();
        q->FieldByName("desconto")->SetAsFloat(9);
        // A foreign currency would turn the conversion flag on, so this edit shows whether the
        // flag is changed before the save has been accepted.
        q->FieldByName("codigo_moeda")->SetAsFloat(2);
        QVERIFY_THROWS_EXCEPTION(EAbort, q->Post());
        QCOMPARE(q->State(), dsEdit);
        // a refused save leaves the conversion flag as it was
        QCOMPARE(w->Q_Material->ParamByName("converter")->AsString(), antes);
    });
    QVERIFY(ws.executou);
    QCOMPARE(valor(f, "desconto").toDouble(), 0.0);
    QCOMPARE(f.messages, QStringList {"Não é possível alterar os dados, a cotação está encerrada!"});
}

void TstPurchasingConditions::falhaNaGravacao()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(
        processo(f) + fornecedor(1, 101, 100, "prazo_entrega", "10") + PurchasingFixture::order(1, 1, 101, 1001)));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        q->Edit();
        q->FieldByName("prazo_entrega")->SetAsFloat(20);
        q->FieldByName("tipo_frete")->SetAsString("X"); // refused by the server
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, q->Post());
        // After a server error the user keeps the typed values: the row stays in edit, its changes
        // remain pending and the transaction is gone. The stored term is still 10.
        QCOMPARE(q->State(), dsEdit);
        QVERIFY(q->UpdatesPending());
        QVERIFY(!f.db->InTransaction());
        QCOMPARE(valor(f, "prazo_entrega").toDouble(), 10.0);
        // once mended, the same change is written
        q->FieldByName("tipo_frete")->SetAsString("F");
        q->Post();
        QVERIFY(!q->UpdatesPending());
        QCOMPARE(valor(f, "prazo_entrega").toDouble(), 20.0);
        QCOMPARE(valor(f, "tipo_frete"), QStringLiteral("F"));
    });
    QVERIFY(ws.executou);
    // The order must receive the new term on the second attempt. This would fail if the first save
    // had already forgotten that the term was changed.
    QCOMPARE(
        f.tdb
            .scalar(QStringLiteral("select prazo_entrega from korva_mat.ordem_compra where numero_ordem_compra = %1")
                        .arg(PurchasingFixture::Base + 1))
            .toDouble(),
        20.0);
}

void TstPurchasingConditions::linhaDaMatrizPendente()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100) + fornecedor(2, 102, 200)));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        // Saving supplier 1 reopens the matrix, which at that moment has an unsaved price for
        // supplier 2 in its edit buffer. The row has to be posted first, because reopening throws
        // the buffer away.
        TQuery *m = w->Q_Material;
        QVERIFY(m->Locate("codigo_material", 1001.0));
        m->Edit();
        m->FieldByName("valor_unitario_2")->SetAsFloat(12);
        TQuery *q = w->QueryFornecedor(1);
        q->Edit();
        q->FieldByName("desconto")->SetAsFloat(1);
        q->Post();
        // the typed price was saved with its row, not dropped by the reopening
        QCOMPARE(m->State(), dsBrowse);
        QVERIFY(m->Locate("codigo_material", 1001.0));
        QCOMPARE(m->FieldByName("valor_unitario_2")->AsFloat(), 12.0);
        // The row total follows the typed price: 12 times the quantity of 10.
        QCOMPARE(m->FieldByName("valor_total_2")->AsFloat(), 120.0);
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(valor(f, "desconto").toDouble(), 1.0);
    QCOMPARE(f.tdb
                 .scalar("select valor_unitario from korva_mat.cotacao_compra_material where "
                         "id_cotacao_compra_fornecedor = 90002")
                 .toDouble(),
        12.0);
}

// The signs are stored as letters, percent as P and money as V, and the combo positions 0, 1 and 2
// as I, E and W. Discount and surcharge are given different signs in two rows, so mixing up the
// two columns would be noticed.
void TstPurchasingConditions::tiposEModoEnvio_data()
{
    QTest::addColumn<QString>("tipoDesconto");
    QTest::addColumn<QString>("tipoAcrescimo");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("gravadoDesconto");
    QTest::addColumn<QString>("gravadoAcrescimo");
    QTest::addColumn<QString>("formato");
    QTest::newRow("percent and amount, printed") << "%"
                                                 << "$" << 0 << "P"
                                                 << "V"
                                                 << "I";
    QTest::newRow("amount and percent, e-mail") << "$"
                                                << "%" << 1 << "V"
                                                << "P"
                                                << "E";
    QTest::newRow("percent both, web") << "%"
                                       << "%" << 2 << "P"
                                       << "P"
                                       << "W";
}

void TstPurchasingConditions::tiposEModoEnvio()
{
    QFETCH(QString, tipoDesconto);
    QFETCH(QString, tipoAcrescimo);
    QFETCH(int, modo);
    QFETCH(QString, gravadoDesconto);
    QFETCH(QString, gravadoAcrescimo);
    QFETCH(QString, formato);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100, "desconto, acrescimo", "2, 3")));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        auto *combo = comp<QComboBox>(w, "ComboProposta", 1);
        QVERIFY(combo && combo->count() == 3);
        // The choice is made before the row goes into edit and still has to reach formato_envio by
        // the time of the Post.
        combo->setCurrentIndex(modo);
        q->Edit();
        q->FieldByName("descricao_tipo_desconto")->SetAsString(tipoDesconto);
        q->FieldByName("descricao_tipo_acrescimo")->SetAsString(tipoAcrescimo);
        q->Post();
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(valor(f, "tipo_desconto"), gravadoDesconto);
    QCOMPARE(valor(f, "tipo_acrescimo"), gravadoAcrescimo);
    QCOMPARE(valor(f, "formato_envio"), formato);
}

// ---- Attached document ---------------------------------------------------------------------

void TstPurchasingConditions::anexa_data()
{
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("recusa"); // the server refuses the document
    QTest::newRow("file in a nested folder") << "a/b/c"
                                             << "proposta.pdf" << true << false;
    QTest::newRow("spaces and accents") << "pasta com espaço"
                                        << "Cotação final 2026.txt" << true << false;
    QTest::newRow("file that is gone") << "x"
                                       << "sumiu.pdf" << false << false;
    QTest::newRow("refused by the server") << "y"
                                           << "grande.pdf" << true << true;
}

void TstPurchasingConditions::anexa()
{
    QFETCH(QString, pasta);
    QFETCH(QString, arquivo);
    QFETCH(bool, existe);
    QFETCH(bool, recusa);
    PurchasingFixture f;
    // The supplier begins with an earlier document whose bytes are abc, or 616263 in hex, so the
    // failing rows can show that name and content survived together.
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100, "nome_anexo, anexo", "'anterior.doc', 'abc'::bytea")));
    // The trigger is limited to updates that set the anexo column, so saving the other conditions
    // still works and only the document is refused.
    if (recusa)
        QVERIFY(f.tdb.exec("create function public.recusa_anexo() returns trigger language plpgsql as $$"
                           " begin raise exception 'anexo recusado'; end $$;"
                           "create trigger recusa_anexo before update of anexo on korva_mat.cotacao_compra_fornecedor"
                           " for each row execute function public.recusa_anexo();"));
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    QVERIFY(QDir(raiz.path()).mkpath(pasta));
    const QString caminho = QDir(raiz.path()).filePath(pasta + "/" + arquivo);
    // The length is given because the content has a zero byte after the first four characters,
    // where a plain C string would end. Storing the document as text would lose what follows.
    QByteArray conteudo("%PDF\0\x01\x02 conteúdo", 18);
    if (existe) {
        // The file object ends with this block, which flushes and closes the file before the
        // workspace reads it.
        QFile arq(caminho);
        QVERIFY(arq.open(QIODevice::WriteOnly));
        arq.write(conteudo);
    }
    int escolhas = 0;
    Workspace ws;
    ws.dialogo = [&](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd)
            return int(QDialog::Rejected);
        ++escolhas;
        // typed into the dialog's file name box, then confirmed
        auto *nome = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The name box is found by the object name Qt gives it in its own file dialog. If the box
        // is not there, the choice is rejected and the checks that follow fail.
        if (!nome)
            return int(QDialog::Rejected);
        nome->setText(caminho);
        return int(QDialog::Accepted);
    };
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        q->Edit();
        q->FieldByName("desconto")->SetAsFloat(1.5); // pending change saved first
        comp<QAbstractButton>(w, "btnAdicDocumento", 1)->click();
        QCOMPARE(escolhas, 1);
        QVERIFY2(f.messages.size() == (existe && !recusa ? 0 : 1), qPrintable(f.messages.join('\n')));
        // The pending discount is saved before the document is sent, so it stays written even when
        // the server refuses the document. A missing file is noticed earlier still, and then not
        // even the discount is saved.
        QCOMPARE(valor(f, "desconto").toDouble(), existe ? 1.5 : 0.0);
        if (recusa) {
            QVERIFY(f.messages.first().startsWith("Erro ao Anexar o Arquivo. Por favor verifique."));
            QVERIFY(f.messages.first().contains("anexo recusado"));
            QCOMPARE(q->State(), dsEdit);
            // the name stays beside the content it belongs to
            QCOMPARE(q->FieldByName("nome_anexo")->AsString(), QStringLiteral("anterior.doc"));
            QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(), QStringLiteral("anterior.doc"));
            QCOMPARE(valor(f, "nome_anexo"), QStringLiteral("anterior.doc"));
            QCOMPARE(valor(f, "encode(anexo, 'hex')"), QStringLiteral("616263"));
            // Emptied because the comparison after the run expects no message for an existing
            // file, and this one has just been checked.
            f.messages.clear();
        } else if (existe) {
            QCOMPARE(q->State(), dsEdit);
            QCOMPARE(q->FieldByName("nome_anexo")->AsString(), arquivo);
            QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(), arquivo);
            QCOMPARE(valor(f, "nome_anexo"), arquivo);
            QCOMPARE(valor(f, "encode(anexo, 'hex')"), QString::fromLatin1(conteudo.toHex()));
        } else {
            QCOMPARE(q->FieldByName("nome_anexo")->AsString(), QStringLiteral("anterior.doc"));
            QCOMPARE(valor(f, "nome_anexo"), QStringLiteral("anterior.doc"));
        }
    });
    QVERIFY(ws.executou);
    QCOMPARE(f.messages, existe ? QStringList() : QStringList {"O arquivo não foi encontrado!"});
    if (!existe)
        QCOMPARE(valor(f, "encode(anexo, 'hex')"), QStringLiteral("616263"));
}

void TstPurchasingConditions::removeAnexo()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100, "nome_anexo, anexo", "'proposta.pdf', 'abc'::bytea")));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(), QStringLiteral("proposta.pdf"));
        comp<QAbstractButton>(w, "btnExcDocumento", 1)->click();
        QCOMPARE(q->State(), dsEdit);
        QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(), QStringLiteral("Nenhum"));
        // The button clears the stored document at once, before any Post, although the row is left
        // in edit.
        QCOMPARE(valor(f, "anexo"), QStringLiteral("<null>"));
        QCOMPARE(valor(f, "nome_anexo"), QStringLiteral("<null>"));
        q->Post();
        // "Nenhum" is only what the panel shows: no name is stored without a document
        QCOMPARE(valor(f, "nome_anexo"), QStringLiteral("<null>"));
        QCOMPARE(valor(f, "anexo"), QStringLiteral("<null>"));
        QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(), QStringLiteral("Nenhum"));
    });
    QVERIFY(ws.executou);
    // no question was asked
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingConditions::abreAnexo_data()
{
    // A stored name may carry a folder, and only its last part may be used for the file that is
    // opened. The row with ../../ in it must therefore end up as x.sh inside the private folder,
    // and a backslash counts as a separator too.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("arquivo"); // empty: nothing is opened
    QTest::newRow("plain name") << "orçamento.pdf" << QByteArray("PDF-1", 5) << "orçamento.pdf";
    QTest::newRow("name with a folder") << "../../etc/cron.d/x.sh" << QByteArray("echo", 4) << "x.sh";
    QTest::newRow("name with a Windows folder")
        << "C:\\Users\\compras\\proposta.xls" << QByteArray("\0\1", 2) << "proposta.xls";
    QTest::newRow("nothing stored") << "Nenhum" << QByteArray() << "";
}

void TstPurchasingConditions::abreAnexo()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, arquivo);
    PurchasingFixture f;
    // Quotes are doubled so that a name containing one stays a valid SQL literal.
    QString sql = processo(f) + fornecedor(1, 101, 100, "nome_anexo", "'" + QString(nome).replace("'", "''") + "'");
    QVERIFY(f.tdb.exec(sql));
    // A null array means that no document is stored. The two-byte content beginning with zero is
    // not null and is written like the others.
    if (!conteudo.isNull())
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set anexo = decode('%1', 'hex')")
                               .arg(QString::fromLatin1(conteudo.toHex()))));
    QStringList abertos;
    QByteArray lido;
    QFileDevice::Permissions permissoes;
    // Takes the place of the program that would open the document, so nothing is launched. Content
    // and folder permissions are read here, at the moment of opening, because the file is gone by
    // the time the run has ended.
    SetAbridorDocumento([&](const QString &caminho) {
        abertos << caminho;
        QFile arq(caminho);
        if (arq.open(QIODevice::ReadOnly))
            lido = arq.readAll();
        permissoes = QFileInfo(QFileInfo(caminho).path()).permissions();
        return true;
    });
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        auto *txt = comp<TDBText>(w, "txtAnexo", 1);
        QTest::mouseClick(txt->Label(), Qt::LeftButton);
        QCOMPARE(q->State(), dsEdit);
    });
    // The opener holds references to the local variables of this test and has to be removed before
    // they go away.
    SetAbridorDocumento({});
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    if (arquivo.isEmpty()) {
        QVERIFY(abertos.isEmpty());
        return;
    }
    QCOMPARE(abertos.size(), 1);
    const QFileInfo aberto(abertos.first());
    QCOMPARE(aberto.fileName(), arquivo);
    // The file must lie below the temporary folder but not directly in it, since the folder it
    // sits in carries the restricted permissions checked next.
    QVERIFY(aberto.absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(aberto.absolutePath().startsWith(QFileInfo(QDir::tempPath()).absoluteFilePath() + "/"));
    QCOMPARE(lido, conteudo);
    // The mask keeps only the rights of the group and of others, so an empty result means that the
    // owner alone can enter the folder.
    QCOMPARE(permissoes
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther
                | QFileDevice::ExeGroup | QFileDevice::ExeOther),
        QFileDevice::Permissions());
    // the private folder goes with the workspace's list
    QVERIFY(!aberto.exists());
}

void TstPurchasingConditions::nomeArquivo_data()
{
    // Both kinds of slash separate folders. When nothing usable is left after the last one, as
    // with docs/, x/.. or an empty name, the document is called anexo.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("plain") << "a.pdf"
                           << "a.pdf";
    QTest::newRow("unix folder") << "/tmp/x/a.pdf"
                                 << "a.pdf";
    QTest::newRow("windows folder") << "D:\\docs\\a b.pdf"
                                    << "a b.pdf";
    QTest::newRow("trailing slash") << "docs/"
                                    << "anexo";
    QTest::newRow("dot dot") << "x/.."
                             << "anexo";
    QTest::newRow("empty") << ""
                           << "anexo";
}

void TstPurchasingConditions::nomeArquivo()
{
    QFETCH(QString, nome);
    QFETCH(QString, arquivo);
    QCOMPARE(NomeArquivoAnexo(nome), arquivo);
}

// ---- The panel's side windows -----------------------------------------------------------------

void TstPurchasingConditions::janelasDoPainel()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100) + fornecedor(2, 102, 100)));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        // Each panel has its own pair of buttons, so both positions are checked.
        for (int n : {1, 2}) {
            auto *cadastro = comp<QAbstractButton>(w, "btnCadastroPrazoPagamento", n);
            auto *observacao = comp<QAbstractButton>(w, "btnObservacao", n);
            QVERIFY(cadastro && observacao);
            // the payment-condition register exists: its button opens it
            QVERIFY(cadastro->isEnabled());
            QCOMPARE(cadastro->toolTip(), QStringLiteral("Cadastrar Condições de Pagamento"));
            // the observation window exists: its button opens it
            QVERIFY(observacao->isEnabled());
            QCOMPARE(observacao->toolTip(), QStringLiteral("Alterar Observações"));
        }
    });
    QVERIFY(ws.executou);
}

// ---- The supplier's record -----------------------------------------------------------------

void TstPurchasingConditions::cliqueRazao()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100) + fornecedor(2, 102, 100)));
    QStringList abertos;
    Workspace ws;
    // Records the class of the window that opens and rejects it, so the supplier's name must read
    // the same afterwards.
    ws.dialogo = [&](QDialog *d) {
        abertos << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    };
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        auto *razao = comp<QLabel>(w, "txtRazaoFornecedor", 2);
        QVERIFY(razao);
        QCOMPARE(razao->text(), w->QueryFornecedor(2)->FieldByName("razao_social_fornecedor")->AsString());
        // Clicks the second supplier, whose name is compared with its own dataset, so a panel
        // wired to the wrong position would be noticed.
        QTest::mouseClick(razao, Qt::LeftButton);
        QCOMPARE(abertos, QStringList {"korva::TF_CotacaoCompraDetalheFornecedor"});
        QCOMPARE(razao->text(), w->QueryFornecedor(2)->FieldByName("razao_social_fornecedor")->AsString());
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// A document the server refuses, then the supplier saved: name and content stay those of
// the previous document (or none), chosen and saved with the keyboard.
void TstPurchasingConditions::anexoRecusadoEGravado_data()
{
    QTest::addColumn<bool>("anterior");
    QTest::newRow("a document before") << true;
    QTest::newRow("no document before") << false;
}

void TstPurchasingConditions::anexoRecusadoEGravado()
{
    QFETCH(bool, anterior);
    PurchasingFixture f;
    // The trigger stays in place for the whole test. The later save of the discount therefore
    // succeeds only if its update leaves the anexo column out.
    QVERIFY(f.tdb.exec(processo(f)
        + (anterior ? fornecedor(1, 101, 100, "nome_anexo, anexo", "'anterior.doc', 'abc'::bytea")
                    : fornecedor(1, 101, 100))
        + "create function public.recusa_anexo() returns trigger language plpgsql as $$"
          " begin raise exception 'anexo recusado'; end $$;"
          "create trigger recusa_anexo before update of anexo on korva_mat.cotacao_compra_fornecedor"
          " for each row execute function public.recusa_anexo();"));
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString caminho = QDir(raiz.path()).filePath("novo.pdf");
    {
        QFile arq(caminho);
        QVERIFY(arq.open(QIODevice::WriteOnly));
        arq.write("%PDF novo");
    }
    const QString nomeAntes = anterior ? QStringLiteral("anterior.doc") : QStringLiteral("<null>");
    const QString conteudoAntes = anterior ? QStringLiteral("616263") : QStringLiteral("<null>");
    Workspace ws;
    ws.dialogo = [&](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        auto *nome = fd ? fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!nome)
            return int(QDialog::Rejected);
        nome->clear();
        // The path is typed key by key into the emptied box, unlike in anexa(), where the text is
        // set in one go.
        QTest::keyClicks(nome, caminho);
        return int(QDialog::Accepted);
    };
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        auto *mais = comp<QAbstractButton>(w, "btnAdicDocumento", 1);
        mais->setFocus();
        QTest::keyClick(mais, Qt::Key_Space);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages.first().startsWith("Erro ao Anexar o Arquivo. Por favor verifique."));
        QCOMPARE(q->State(), dsEdit);
        // After the refusal the caption returns to the earlier document, or to the word for none,
        // and no longer shows the chosen file.
        QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(),
            anterior ? QStringLiteral("anterior.doc") : QStringLiteral("Nenhum"));
        // the next save writes the row with its name
        auto *desconto = comp<TDBEdit>(w, "edtDesconto", 1);
        foca(desconto);
        // Selecting the old text first makes the typed 2 replace it instead of being added to it.
        desconto->Editor()->selectAll();
        QTest::keyClicks(desconto->Editor(), "2");
        foca(comp<TDBEdit>(w, "edtPrazoEntrega", 1));
        q->Post();
        QCOMPARE(valor(f, "desconto"), QStringLiteral("2"));
        QCOMPARE(valor(f, "nome_anexo"), nomeAntes);
        QCOMPARE(valor(f, "encode(anexo, 'hex')"), conteudoAntes);
    });
    QVERIFY(ws.executou);
}

// "-" pressed with the keyboard, then the supplier saved: neither name nor content stored.
void TstPurchasingConditions::removeAnexoPeloTeclado()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100, "nome_anexo, anexo", "'proposta.pdf', 'abc'::bytea")));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        auto *menos = comp<QAbstractButton>(w, "btnExcDocumento", 1);
        menos->setFocus();
        QTest::keyClick(menos, Qt::Key_Space);
        QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(), QStringLiteral("Nenhum"));
        QVERIFY(q->FieldByName("nome_anexo")->IsNull());
        q->Post();
        // Name and content are read as one text. Each is given a substitute, because joining a
        // null with || would make the whole result null.
        QCOMPARE(valor(f, "coalesce(nome_anexo, '<nenhum>') || '/' || coalesce(encode(anexo, 'hex'), '<nenhum>')"),
            QStringLiteral("<nenhum>/<nenhum>"));
        // the matrix was read again: the panel still says there is no document
        QCOMPARE(comp<TDBText>(w, "txtAnexo", 1)->Caption(), QStringLiteral("Nenhum"));
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// A negative discount, surcharge or freight typed into the panel is refused when the
// supplier is saved; nothing is written.
void TstPurchasingConditions::valoresNegativosDoFornecedor_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("discount") << "edtDesconto"
                              << "Desconto";
    QTest::newRow("surcharge") << "edtAcrescimo"
                               << "Acréscimo";
    QTest::newRow("freight") << "edtValorFrete"
                             << "Valor Frete";
}

void TstPurchasingConditions::valoresNegativosDoFornecedor()
{
    QFETCH(QString, editor);
    QFETCH(QString, rotulo);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f)
        + fornecedor(1, 101, 1000, "tipo_frete, valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo",
            "'F', 30, 10, 'P', 50, 'V'")));
    // The four stored amounts are joined into one text before the edit, so a single comparison at
    // the end shows that none of them changed.
    const QString antes = valor(f, "concat_ws('/', valor_frete, desconto, acrescimo, valor_total)");
    // The message names the supplier by its trade name, or by its company name when it has none.
    const QString nome = f.tdb.scalar("select coalesce(nome_fantasia, razao_social) from korva_mat.fornecedor"
                                      " where codigo_fornecedor = 101");
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        TQuery *q = w->QueryFornecedor(1);
        auto *e = comp<TDBEdit>(w, editor, 1);
        QVERIFY(e && e->isEnabled());
        foca(e);
        e->Editor()->selectAll();
        QTest::keyClicks(e->Editor(), "-5");
        foca(comp<TDBEdit>(w, "edtPrazoEntrega", 1));
        // Typing and leaving are still allowed with a negative value; the refusal comes when the
        // row is posted, and the row stays in edit for correction.
        QCOMPARE(q->State(), dsEdit);
        bool abandonado = false;
        try {
            q->Post();
        } catch (const EAbort &) {
            abandonado = true;
        }
        QVERIFY(abandonado);
        QCOMPARE(q->State(), dsEdit);
    });
    QVERIFY(ws.executou);
    QCOMPARE(f.messages,
        QStringList {QStringLiteral("Valores negativos não são permitidos: %1 do fornecedor %2.").arg(rotulo, nome)});
    QCOMPARE(valor(f, "concat_ws('/', valor_frete, desconto, acrescimo, valor_total)"), antes);
}

// Every position is a panel object: the components the names reach are its members, and it
// tells the window when the supplier's total changed, when its row was saved and when its
// quotation was closed or reopened while shown (the winner button follows).
void TstPurchasingConditions::panelTellsTheWindow()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo(f) + fornecedor(1, 101, 100) + fornecedor(2, 102, 80)));
    Workspace ws;
    ws.run([&](TF_CotacaoCompraDetalhe *w) {
        QCOMPARE(w->Paineis().size(), 2);
        SupplierPanel *p = w->Painel(1);
        QVERIFY(p);
        // Positions count from 1, so with two suppliers both 0 and 3 give null.
        QVERIFY(!w->Painel(0));
        QVERIFY(!w->Painel(3));
        QCOMPARE(p->Posicao(), 1);
        QCOMPARE(p->Q_Fornecedor, w->QueryFornecedor(1));
        // Pairs each searchable name with the member it must lead to. The suffix is the position,
        // and a grid column carries its own name after it, as in cxGridFor_1VENCEDOR.
        const QList<QPair<const char *, QObject *>> membros {{"edtDesconto_1", p->edtDesconto},
            {"cxGridFor_1", p->cxGridFor}, {"Q_PrazoPagamento_1", p->Q_PrazoPagamento},
            {"pnlFornecedor_1", p->pnlFornecedor}, {"btnEncerrarCotacao_1", p->btnEncerrarCotacao},
            {"cxGridFor_1VENCEDOR", p->cxGridFor->ColumnByName(QStringLiteral("cxGridFor_1VENCEDOR"))}};
        for (const auto &[nome, objeto] : membros) {
            // Checked first, because two null pointers would compare as equal.
            QVERIFY2(objeto, nome);
            QCOMPARE(w->BuscaComponenteFornecedor(QString::fromLatin1(nome)), objeto);
        }
        QVERIFY(p->Q_PrazoPagamento->Active());

        // a discount typed and left: the total is computed again and told, the row not saved
        QSignalSpy totais(p, &SupplierPanel::TotaisAlterados);
        // Watches the other panel, to show that a change in one supplier is not announced for its
        // neighbour.
        QSignalSpy outroTotal(w->Painel(2), &SupplierPanel::TotaisAlterados);
        QSignalSpy gravado(p, &SupplierPanel::Gravado);
        foca(p->edtDesconto);
        p->edtDesconto->Editor()->selectAll();
        QTest::keyClicks(p->edtDesconto->Editor(), "10");
        foca(p->edtPrazoEntrega);
        QCOMPARE(totais.count(), 1);
        QCOMPARE(totais.first().at(0).toInt(), 1);
        QCOMPARE(outroTotal.count(), 0);
        QCOMPARE(Valor(p->Q_Fornecedor->FieldByName("desconto")).Texto(), QStringLiteral("10"));
        // The expected total is worked out by the shared calculation from the conditions now in
        // the row and items of 100. Comparing decimal texts avoids differences that floating point
        // could hide or create.
        QCOMPARE(Valor(p->Q_Fornecedor->FieldByName("valor_total")).Texto(),
            TotalFornecedor(LeCondicoes(p->Q_Fornecedor), DecimalExato(100)).Texto());
        QCOMPARE(gravado.count(), 0);
        // Saving through the window is what makes the panel announce a stored row; the
        // recalculation before it left the count at 0.
        w->AtualizaDadosFornecedor(1);
        QCOMPARE(gravado.count(), 1);
        QCOMPARE(gravado.first().at(0).toInt(), 1);
        QCOMPARE(valor(f, "desconto"), QStringLiteral("10"));

        // both suppliers closed meanwhile and read again
        QSignalSpy encerrado(p, &SupplierPanel::EncerramentoAlterado);
        QVERIFY(!w->b_vencedor->isEnabled());
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 1"
                                          " where id_cotacao_compra = %1")
                               .arg(Processo)));
        // The table was changed behind the datasets, so each one is closed and opened to read the
        // new state. The panel compares it with what it showed before and announces the difference
        // once.
        for (int n : {1, 2}) {
            w->QueryFornecedor(n)->Close();
            w->QueryFornecedor(n)->Open();
        }
        QCOMPARE(encerrado.count(), 1);
        QCOMPARE(encerrado.first().at(0).toInt(), 1);
        QCOMPARE(encerrado.first().at(1).toBool(), true);
        QVERIFY(!p->edtMoeda->isEnabled());
        // The winner can be chosen only once every supplier is closed, so reopening the second one
        // below disables the button again.
        QVERIFY(w->b_vencedor->isEnabled());
        // the second one reopened: not every supplier is closed any more
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 0"
                                          " where id_cotacao_compra_fornecedor = 90002")));
        w->QueryFornecedor(2)->Close();
        w->QueryFornecedor(2)->Open();
        // The first supplier did not change this time, so its panel stays silent.
        QCOMPARE(encerrado.count(), 1);
        QVERIFY(!w->b_vencedor->isEnabled());
    });
    QVERIFY(ws.executou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstPurchasingConditions)
#include "tst_purchasing_conditions.moc"
