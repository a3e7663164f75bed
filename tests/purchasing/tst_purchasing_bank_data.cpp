// The payment preference and bank data of the suppliers whose orders wait for approval:
// the checks before a supplier row is saved, and the dialog driven by the keyboard on the
// demo suppliers with real purchase orders.

#include "PurchasingFixture.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoDadosBancarios.h"
#include "purchasing/suppliers/DadosBancarios.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/controls/DBControls.h"
#include "framework/search/C_PesquisaGlobal2.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace korva;
using namespace korva::purchasing;

// Lets CampoBancario travel in a QVariant, which QTest's addColumn and QFETCH need for the "foco"
// column; it stands at global scope because it specialises a Qt template.
Q_DECLARE_METATYPE(korva::purchasing::CampoBancario)

namespace {

constexpr int Base = PurchasingFixture::Base;

// These texts are compared whole, punctuation included, so a change of wording in the program has
// to be made here too.
const QString MsgBanco = QStringLiteral("Atenção! É obrigatório informar o Banco! Por favor, verifique!!");
const QString MsgAgencia = QStringLiteral("Atenção! É obrigatório informar a Agência! Por favor, verifique!!");
const QString MsgDigitoAgencia =
    QStringLiteral("Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!");
const QString MsgConta = QStringLiteral("Atenção! É obrigatório informar a Conta! Por favor, verifique!!");
const QString MsgDigitoConta =
    QStringLiteral("Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!");
const QString MsgTipoChave = QStringLiteral("Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!");
const QString MsgChave = QStringLiteral("Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!");
const QString MsgEmail = QStringLiteral("Padrão tipo chave E-mail está incorreto! Por favor, verifique!");
const QString MsgCpfCnpj = QStringLiteral("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!");
// Belongs to a key of the right length, 11 or 14 digits, whose check digits are wrong; a wrong
// length or other characters give MsgCpfCnpj instead.
const QString MsgDigitos =
    QStringLiteral("Chave Pix CPF/CNPJ inválida: os dígitos verificadores não conferem! Por favor, verifique!");
const QString MsgTelefone = QStringLiteral("Padrão tipo chave Telefone está incorreto! Por favor, verifique!");
const QString MsgBancoNaoLocalizado = QStringLiteral("ATENÇÃO! Fornecedor não localizado. Por favor verifique.");

using Dialogo = TF_CotacaoCompraDetalheFechamentoDadosBancarios;

// Other windows shown modally while the dialog is open (the bank search).
std::function<int(QDialog *)> outrasJanelas;

// A column of a supplier row as the server has it ("<null>" for null).
QString coluna(PurchasingFixture &f, int fornecedor, const char *nome)
{
    // Asks through tdb rather than the dialog's dataset, so it sees what was really saved. The
    // cast to text suits columns of different types, and the marker keeps null apart from an empty
    // string.
    return f.tdb.scalar(QStringLiteral("select coalesce(%1::text, '<null>') from korva_mat.fornecedor"
                                       " where codigo_fornecedor = %2")
                            .arg(QString::fromLatin1(nome))
                            .arg(fornecedor));
}

// One process with one order per supplier (order numbers Base + 1, + 2, ... in the order
// given), and the dialog with one tab per order, shown modally; body drives it.
void comDialogo(PurchasingFixture &f, const QList<int> &fornecedores, const std::function<void(Dialogo *)> &body,
    bool dadosNaAba = true)
{
    // The orders hang on process 2000/90001 and buy material 1001; two suppliers give orders 90001
    // and 90002.
    QString sql = f.process(1, QStringLiteral("2026-12-01"));
    for (int i = 0; i < fornecedores.size(); ++i)
        sql += PurchasingFixture::order(1, i + 1, fornecedores.at(i), 1001);
    // A failed check here leaves the helper, not the test that called it: body does not run, and
    // the caller's later comparisons still do.
    QVERIFY(f.tdb.exec(sql));
    Dialogo dlg;
    for (int i = 0; i < fornecedores.size(); ++i) {
        // The tab carries its order twice, as text such as 2000/90001 and as {year, number};
        // without dadosNaAba the text is what remains.
        const int t = dlg.TabOCFornecedor->addTab(QStringLiteral("2000/%1").arg(Base + i + 1));
        if (dadosNaAba)
            dlg.TabOCFornecedor->setTabData(t, QVariantList {2000, Base + i + 1});
    }
    bool executou = false;
    // The hook gets each window shown modally, not just this dialog, so anything else goes to
    // outrasJanelas and counts as rejected when no handler is set.
    SetModalHook([&](QDialog *d) {
        if (d != &dlg)
            return outrasJanelas ? outrasJanelas(d) : int(QDialog::Rejected);
        d->show();
        d->activateWindow();
        // A failing QVERIFY returns without a value, which this lambda with its int result cannot
        // do, so the check sits in a lambda of its own. The wait matters because hasFocus and the
        // focus widget depend on the window being active.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(d));
        }();
        QApplication::processEvents();
        executou = true;
        body(&dlg);
        // A check that fails inside body returns early and leaves the dialog open; closing it here
        // keeps the window from staying up after the hook returns.
        if (d->isVisible())
            d->close();
        return d->result();
    });
    ShowModal(&dlg);
    // The hook holds references to dlg, body and executou, and outrasJanelas may hold some to
    // locals of body, so both are dropped before this function ends.
    SetModalHook({});
    outrasJanelas = nullptr;
    // Without this, a hook that was never called would let a test go on with none of its checks in
    // body made.
    QVERIFY(executou);
}

QString campo(Dialogo *d, const char *nome)
{
    // Reads the dialog's own row, unsaved edits included, where coluna reads the server; tests
    // compare the two to tell typed from saved.
    TField *f = d->Qr_FornecedorDadosBancario->FieldByName(QString::fromLatin1(nome));
    return f->IsNull() ? QStringLiteral("<null>") : f->AsString();
}

QRadioButton *botao(TDBRadioGroup *g, int i)
{
    // Looks the button up by its caption, so the order in which findChildren returns the buttons
    // does not matter. An index without an item normally ends in null, which clica must not be
    // given.
    const auto botoes = g->findChildren<QRadioButton *>();
    for (QRadioButton *b : botoes)
        if (b->text() == g->Items().value(i))
            return b;
    return nullptr;
}

void clica(QWidget *w)
{
    // Clicks near the left edge, on the indicator: a radio button stretched wider than its caption
    // ignores clicks past the text.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    QApplication::processEvents();
}

void clicaAba(Dialogo *d, int i)
{
    // A real click leaves the dialog free to refuse the change, so the caller has to look at
    // currentIndex afterwards.
    QTest::mouseClick(d->TabOCFornecedor, Qt::LeftButton, {}, d->TabOCFornecedor->tabRect(i).center());
    QApplication::processEvents();
}

// Replaces what an edit holds by typing.
void digita(QWidget *editor, const QString &texto)
{
    // Ctrl+A and Backspace empty the edit first, so an empty texto leaves it blank. The focus
    // stays in the edit; a test that wants it left sends Tab itself.
    editor->setFocus();
    QApplication::processEvents();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, texto);
}

// Alt+G: the button's mnemonic clicks it a moment later, as a mouse click would.
void grava(Dialogo *d)
{
    // The flag shows that the click arrived, since it comes through the event loop after the key;
    // qWaitFor runs that loop until then or until it times out.
    bool clicado = false;
    const auto c = QObject::connect(d->SpB_Gravar, &QToolButton::clicked, d, [&clicado] { clicado = true; });
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : d, Qt::Key_G, Qt::AltModifier);
    const bool ok = QTest::qWaitFor([&clicado] { return clicado; });
    // Comes before the check, as a failing QVERIFY returns and would leave a connection that
    // writes to a local variable already gone.
    QObject::disconnect(c);
    QVERIFY(ok);
    QApplication::processEvents();
}

} // namespace

// The rules test calls ValidaDadosBancarios directly, without a database; the dialog tests build a
// PurchasingFixture of their own, drive the dialog with keys and clicks and then read from the
// server or the dataset what came of it. A slot ending in _data fills the table for the slot of
// the same name, which fetches the columns by name and type, so both have to change together.
class TstPurchasingBankData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rules_data();
    void rules();
    void pixKeyTyped_data();
    void pixKeyTyped();
    void tabSwitch_data();
    void tabSwitch();
    void gravaStopsOnTheFailingTab();
    void gravaFromAnotherTabStartsAtTheFirst();
    void saveRefusedByTheServer_data();
    void saveRefusedByTheServer();
    void sairKeepsTheRow();
    void boletoClearsBranchAndAccount();
    void emptyFormSavedUnchanged();
    void bankNotFoundKeepsTheFocus();
    void bankSearchedWithF3();
    void orderOfTheTab_data();
    void orderOfTheTab();
};

void TstPurchasingBankData::initTestCase()
{
    // bankSearchedWithF3 expects a search window of this type to open, so the global form has to
    // exist before the dialog tests run.
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
}

void TstPurchasingBankData::cleanupTestCase()
{
    // Runs while QApplication still exists, which a widget needs when it is destroyed.
    delete F_PesquisaGlobal2;
    F_PesquisaGlobal2 = nullptr;
}

// ---- the checks --------------------------------------------------------------------------

void TstPurchasingBankData::rules_data()
{
    // The eight strings go by position into DadosBancariosFornecedor in rules(), so their order
    // here has to match its members.
    QTest::addColumn<QStringList>("dados"); // form, bank, branch, digit, account, digit, key type, key
    QTest::addColumn<QString>("mensagem");  // empty: valid
    QTest::addColumn<CampoBancario>("foco");
    QTest::addColumn<QStringList>("limpos"); // columns cleared when valid

    // Lists are compared in order, so these have to follow the order in which the validator names
    // the cleared fields, account columns before key columns.
    const QStringList agenciaConta {QStringLiteral("CODIGO_AGENCIA"), QStringLiteral("DIGITO_AGENCIA"),
        QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("DIGITO_CONTA_CORRENTE")};
    const QStringList chave {QStringLiteral("TIPO_CHAVE"), QStringLiteral("CHAVE_PIX")};
    const auto ok = CampoBancario::Nenhum;

    // The bank code is not in the list expected, so boleto keeps 001 while the four account
    // columns and the two of the key go.
    QTest::newRow("B clears branch, account and key") << QStringList {"B", "001", "3412", "5", "28471", "3", "01",
        "+5511987654321"} << "" << ok << agenciaConta + chave;
    QTest::newRow("B without bank") << QStringList {"B", "", "3412", "5", "28471", "3", "", ""} << MsgBanco
                                    << CampoBancario::Banco << QStringList();
    // " B " still counts as B, and a bank of three blanks as missing.
    QTest::newRow("B bank of blanks") << QStringList {" B ", "   ", "", "", "", "", "", ""} << MsgBanco
                                      << CampoBancario::Banco << QStringList();
    // With everything missing just one message is expected: the checks go bank, branch, its digit,
    // account, its digit, and stop at the first gap. The rows that follow leave out one later
    // field at a time.
    QTest::newRow("D without anything: bank first")
        << QStringList {"D", "", "", "", "", "", "", ""} << MsgBanco << CampoBancario::Banco << QStringList();
    QTest::newRow("D without branch") << QStringList {"D", "001", " ", "5", "28471", "3", "", ""} << MsgAgencia
                                      << CampoBancario::Agencia << QStringList();
    QTest::newRow("D without branch digit") << QStringList {"D", "001", "3412", "", "28471", "3", "", ""}
                                            << MsgDigitoAgencia << CampoBancario::DigitoAgencia << QStringList();
    QTest::newRow("D without account") << QStringList {"D", "001", "3412", "5", "", "3", "", ""} << MsgConta
                                       << CampoBancario::ContaCorrente << QStringList();
    QTest::newRow("D without account digit") << QStringList {"D", "001", "3412", "5", "28471", "  ", "", ""}
                                             << MsgDigitoConta << CampoBancario::DigitoConta << QStringList();
    QTest::newRow("D complete clears the key")
        << QStringList {"D", "001", "3412", "5", "28471", "3", "03", "52998224725"} << "" << ok << chave;
    // A key is there, but without a type there is no pattern to hold it against, so the type is
    // asked for first.
    QTest::newRow("P without key type") << QStringList {"P", "", "", "", "", "", "", "x@y"} << MsgTipoChave
                                        << CampoBancario::TipoChavePix << QStringList();
    QTest::newRow("P without key") << QStringList {"P", "", "", "", "", "", "01", "  "} << MsgChave
                                   << CampoBancario::ChavePix << QStringList();
    // +55 and ten digits make 13 characters; the accepted form in the next row has 14, +55 with a
    // two-digit area code and nine digits.
    QTest::newRow("P telephone of 13 characters") << QStringList {"P", "", "", "", "", "", "01", "+551198765432"}
                                                  << MsgTelefone << CampoBancario::ChavePix << QStringList();
    QTest::newRow("P telephone +55 and 11 digits, bank kept")
        << QStringList {"P", "001", "3412", "5", "28471", "3", "01", "+5511987654321"} << "" << ok << agenciaConta;
    // 12 and 13 digits fall between the two valid lengths, 11 and 14, so a check for a range of
    // lengths would not do.
    QTest::newRow("P CPF/CNPJ of 12 digits") << QStringList {"P", "", "", "", "", "", "03", "529982247251"}
                                             << MsgCpfCnpj << CampoBancario::ChavePix << QStringList();
    QTest::newRow("P CPF/CNPJ of 13 digits") << QStringList {"P", "", "", "", "", "", "03", "1122233300018"}
                                             << MsgCpfCnpj << CampoBancario::ChavePix << QStringList();
    // The check digits work out: weights 10 to 2 over 529982247 give 295, remainder 9 by 11, digit
    // 11 - 9 = 2; weights 11 to 2 with that digit added give 347, remainder 6, digit 5.
    QTest::newRow("P CPF of 11 digits") << QStringList {"P", "", "", "", "", "", "03", "52998224725"} << "" << ok
                                        << agenciaConta;
    // The CNPJ weights run 5 to 2 and then 9 to 2: 112223330001 gives 102, remainder 3, digit 8.
    // With that digit added and the weights starting at 6, the sum is 120, remainder 10, digit 1.
    QTest::newRow("P CNPJ of 14 digits") << QStringList {"P", "", "", "", "", "", "03", "11222333000181"} << "" << ok
                                         << agenciaConta;
    // The first check digit is 3 instead of 2 and the second stays 5; the next row does the
    // reverse, so a validator that compared just one of them would fail here.
    QTest::newRow("P CPF first check digit wrong") << QStringList {"P", "", "", "", "", "", "03", "52998224735"}
                                                   << MsgDigitos << CampoBancario::ChavePix << QStringList();
    QTest::newRow("P CPF second check digit wrong") << QStringList {"P", "", "", "", "", "", "03", "52998224724"}
                                                    << MsgDigitos << CampoBancario::ChavePix << QStringList();
    // Equal digits satisfy the arithmetic: nine ones give 54, remainder 10, digit 1, and then 65,
    // again digit 1. The sums alone would let this key through, so it needs a refusal of its own.
    QTest::newRow("P CPF of equal digits") << QStringList {"P", "", "", "", "", "", "03", "11111111111"} << MsgDigitos
                                           << CampoBancario::ChavePix << QStringList();
    QTest::newRow("P CNPJ check digits wrong") << QStringList {"P", "", "", "", "", "", "03", "11222333000182"}
                                               << MsgDigitos << CampoBancario::ChavePix << QStringList();
    // Zeros pass the sums as well, since 0 leaves remainder 0 and digit 0, so this key too has to
    // be ruled out separately.
    QTest::newRow("P CNPJ of zeros") << QStringList {"P", "", "", "", "", "", "03", "00000000000000"} << MsgDigitos
                                     << CampoBancario::ChavePix << QStringList();
    // The dots and the dash bring the CPF to the length of a CNPJ. The message expected is about
    // the pattern, not the check digits, so the characters have to be looked at and not just
    // counted.
    QTest::newRow("P CPF with dots is 14 characters, not a CNPJ") << QStringList {"P", "", "", "", "", "", "03",
        "529.982.247-25"} << MsgCpfCnpj << CampoBancario::ChavePix << QStringList();
    QTest::newRow("P e-mail without @") << QStringList {"P", "", "", "", "", "", "02", "vendas.moinho.com.br"}
                                        << MsgEmail << CampoBancario::ChavePix << QStringList();
    // An @ alone is enough: the rule looks for the character, not for a full address.
    QTest::newRow("P e-mail with @") << QStringList {"P", "", "", "", "", "", "02", "@"} << "" << ok << agenciaConta;
    QTest::newRow("P random key") << QStringList {"P", "", "", "", "", "", "04", "a"} << "" << ok << agenciaConta;
    // Type 01 with an empty key would be refused under P; with no form chosen it passes, and the
    // branch 3412 is left as it is.
    QTest::newRow("empty form: nothing checked or cleared")
        << QStringList {"", "", "3412", "", "", "", "01", ""} << "" << ok << QStringList();
    QTest::newRow("unknown form: nothing checked or cleared")
        << QStringList {"X", "", "", "", "", "", "", ""} << "" << ok << QStringList();
}

void TstPurchasingBankData::rules()
{
    QFETCH(QStringList, dados);
    QFETCH(QString, mensagem);
    QFETCH(CampoBancario, foco);
    QFETCH(QStringList, limpos);
    // Guards the indexing below; a row with a string too few would otherwise read past the end of
    // the list.
    QCOMPARE(dados.size(), 8);
    const DadosBancariosFornecedor d {dados[0], dados[1], dados[2], dados[3], dados[4], dados[5], dados[6], dados[7]};
    const ResultadoDadosBancarios r = ValidaDadosBancarios(d);
    QCOMPARE(r.Valido, mensagem.isEmpty());
    QCOMPARE(r.Mensagem, mensagem);
    // Compared as int so that a failure prints both values.
    QCOMPARE(int(r.Foco), int(foco));
    QStringList colunas;
    // ColunaDe turns each field into its column name, the form in which limpos holds them.
    for (CampoBancario c : r.Limpar)
        colunas << ColunaDe(c);
    QCOMPARE(colunas, limpos);
}

// ---- the dialog --------------------------------------------------------------------------

void TstPurchasingBankData::pixKeyTyped_data()
{
    // Index 0 to 3 in the radio group, stored as 01 to 04: telephone, e-mail, CPF/CNPJ, random
    // key.
    QTest::addColumn<int>("tipo"); // button of the key type
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("chave");
    QTest::newRow("CPF/CNPJ: letters have no effect") << 2 << "52a99.82-2b47x25"
                                                      << "52998224725";
    // Sixteen digits are typed and the last two, 99, are dropped.
    QTest::newRow("CPF/CNPJ: at most 14 digits") << 2 << "1122233300018199"
                                                 << "11222333000181";
    QTest::newRow("telephone: +55 before the area code") << 0 << "11987654321"
                                                         << "+5511987654321";
    // Thirteen digits are typed; +55 takes three of the 14 characters, so eleven digits fit and
    // the final 99 is lost.
    QTest::newRow("telephone: letters have no effect, 14 at most") << 0 << "1x1 9(8)7654-32199"
                                                                   << "+5511987654321";
    QTest::newRow("e-mail as typed") << 1 << "Vendas@Plastiflex.ind.br"
                                     << "Vendas@Plastiflex.ind.br";
    QTest::newRow("random key as typed") << 3 << "abc-123"
                                         << "abc-123";
}

void TstPurchasingBankData::pixKeyTyped()
{
    QFETCH(int, tipo);
    QFETCH(QString, digitado);
    QFETCH(QString, chave);
    PurchasingFixture f;
    // 105: PIX by telephone, no key yet
    comDialogo(f, {105}, [&](Dialogo *d) {
        QVERIFY(d->DBRG_TipoChavePix->isEnabled());
        QVERIFY(d->DBM_ChavePix->isEnabled());
        QRadioButton *b = botao(d->DBRG_TipoChavePix, tipo);
        QVERIFY(b);
        // For tipo 0 the row already has this type, and the click is still expected to move the
        // focus to the key and set V_Alterou.
        clica(b);
        QCOMPARE(d->DBRG_TipoChavePix->ItemIndex(), tipo);
        // choosing a key type goes to the key
        QVERIFY(d->DBM_ChavePix->Editor()->hasFocus());
        QVERIFY(d->V_Alterou);
        QTest::keyClicks(d->DBM_ChavePix->Editor(), digitado);
        QCOMPARE(d->DBM_ChavePix->Text(), chave);
        grava(d);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(coluna(f, 105, "chave_pix"), chave);
    QCOMPARE(coluna(f, 105, "tipo_chave"), QStringLiteral("0%1").arg(tipo + 1));
}

void TstPurchasingBankData::tabSwitch_data()
{
    // A trailing * means the focus stays in the edit when the tab is clicked; without it the edit
    // is left with Tab first.
    QTest::addColumn<QString>("controle"); // edit typed into; empty: nothing typed
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem"); // empty: the tab changes
    // tabSwitch sets the branch to 9999 on the server while the dialog is open, so 9999 read back
    // means nothing was posted, and 3412, the value loaded earlier, means the row was written.
    QTest::addColumn<QString>("agencia");  // branch of supplier 101 read back
    QTest::addColumn<QString>("conta");    // account digit read back
    QTest::newRow("nothing changed: nothing posted") << ""
                                                     << ""
                                                     << ""
                                                     << "9999"
                                                     << "3";
    QTest::newRow("text typed and left: posted") << "DBE_DigitoConta"
                                                 << "7"
                                                 << ""
                                                 << "3412"
                                                 << "7";
    QTest::newRow("text typed, focus still in the edit: posted") << "DBE_DigitoConta*"
                                                                 << "8"
                                                                 << ""
                                                                 << "3412"
                                                                 << "8";
    QTest::newRow("branch emptied: refused, tab kept") << "DBE_Agencia"
                                                       << "" << MsgAgencia << "9999"
                                                       << "3";
}

void TstPurchasingBankData::tabSwitch()
{
    QFETCH(QString, controle);
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    QFETCH(QString, agencia);
    QFETCH(QString, conta);
    PurchasingFixture f;
    // 101: deposit, complete; 106: no payment form
    comDialogo(f, {101, 106}, [&](Dialogo *d) {
        QCOMPARE(d->TabOCFornecedor->currentIndex(), 0);
        QVERIFY(campo(d, "NOME_FORNECEDOR").startsWith(QStringLiteral("101   MOINHO")));
        QCOMPARE(d->Qr_FornecedorDadosBancario->State(), dsEdit);
        QVERIFY(!d->V_Alterou);
        // someone else changes the branch meanwhile: only a post would write it back
        QVERIFY(f.tdb.exec(
            QStringLiteral("update korva_mat.fornecedor set codigo_agencia = '9999' where codigo_fornecedor = 101")));
        // "DBE_DigitoConta*" becomes "DBE_DigitoConta", which findChild looks up as the object
        // name.
        const bool ficaNoCampo = controle.endsWith(QLatin1Char('*'));
        const QString nome = ficaNoCampo ? controle.chopped(1) : controle;
        if (!nome.isEmpty()) {
            auto *e = d->findChild<TDBEdit *>(nome);
            QVERIFY(e);
            digita(e->Editor(), digitado);
            // Leaving the edit is expected to set V_Alterou. In the other case the typed text has
            // not been left yet, and the tab change itself has to pick it up.
            if (!ficaNoCampo) {
                QTest::keyClick(e->Editor(), Qt::Key_Tab);
                QVERIFY(d->V_Alterou);
                QCOMPARE(d->V_IndiceAbaErro, 0);
            }
        }
        clicaAba(d, 1);
        if (mensagem.isEmpty()) {
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
            QCOMPARE(d->TabOCFornecedor->currentIndex(), 1);
            QVERIFY(campo(d, "NOME_FORNECEDOR").startsWith(QStringLiteral("106   PAPEL")));
            QCOMPARE(d->Qr_FornecedorDadosBancario->State(), dsEdit);
            QVERIFY(!d->V_Alterou);
        } else {
            QCOMPARE(f.messages, QStringList {mensagem});
            QCOMPARE(d->TabOCFornecedor->currentIndex(), 0);
            QVERIFY(campo(d, "NOME_FORNECEDOR").startsWith(QStringLiteral("101")));
            QCOMPARE(d->Qr_FornecedorDadosBancario->State(), dsEdit);
            // The refusal has to lead to the emptied field, although the click was on the tab bar.
            QVERIFY(d->DBE_Agencia->Editor()->hasFocus());
        }
    });
    // Read after the dialog has closed, so this also shows that closing it posted nothing more.
    QCOMPARE(coluna(f, 101, "codigo_agencia"), agencia);
    QCOMPARE(coluna(f, 101, "digito_conta_corrente"), conta);
}

void TstPurchasingBankData::gravaStopsOnTheFailingTab()
{
    PurchasingFixture f;
    // with the buyers' rights only
    f.db->Execute(QStringLiteral("set role korva_user"));
    // 101: deposit, complete; 105: PIX by telephone without the key
    comDialogo(f, {101, 105}, [&](Dialogo *d) {
        // The edit is not left before saving, so the save has to take over text still being typed.
        digita(d->DBE_DigitoConta->Editor(), QStringLiteral("x"));
        QCOMPARE(d->DBE_DigitoConta->Text(), QStringLiteral("X")); // upper case
        grava(d);
        QCOMPARE(f.messages, QStringList {MsgChave});
        QVERIFY(d->isVisible());
        // Supplier 101 passed and 105 has no key: saving stops there, shows its tab and leaves the
        // row in edit state, ready for the missing key.
        QCOMPARE(d->TabOCFornecedor->currentIndex(), 1);
        QVERIFY(campo(d, "NOME_FORNECEDOR").startsWith(QStringLiteral("105   PLASTIFLEX")));
        QCOMPARE(d->Qr_FornecedorDadosBancario->State(), dsEdit);
        QVERIFY(d->DBM_ChavePix->Editor()->hasFocus());
        // the first tab was saved on the way
        QCOMPARE(coluna(f, 101, "digito_conta_corrente"), QStringLiteral("X"));
        QCOMPARE(coluna(f, 105, "chave_pix"), QStringLiteral("<null>"));
        // the key typed, "&Grava" again saves both and closes
        f.messages.clear();
        // Typed without setting the focus, which the refusal left in the key; the 11 digits become
        // +5547991886600.
        QTest::keyClicks(d->DBM_ChavePix->Editor(), QStringLiteral("47991886600"));
        grava(d);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QVERIFY(!d->isVisible());
    });
    f.db->Execute(QStringLiteral("reset role"));
    QCOMPARE(coluna(f, 105, "chave_pix"), QStringLiteral("+5547991886600"));
    QCOMPARE(coluna(f, 105, "forma_lancamento"), QStringLiteral("P"));
    QCOMPARE(coluna(f, 101, "digito_conta_corrente"), QStringLiteral("X"));
    // the server no longer reports either supplier
    QCOMPARE(f.tdb.scalar(QStringLiteral("select korva_mat_pkg_fornecedor.verifica_pendencia_forma_pagto(105)")),
        QStringLiteral("0"));
}

void TstPurchasingBankData::boletoClearsBranchAndAccount()
{
    PurchasingFixture f;
    comDialogo(f, {101}, [&](Dialogo *d) {
        QVERIFY(d->DBE_Agencia->isEnabled());
        QVERIFY(!d->DBRG_TipoChavePix->isEnabled());
        QVERIFY(!d->DBM_ChavePix->isEnabled());
        QCOMPARE(
            d->DBE_Agencia->Editor()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
        // the form is focused on "Depósito"; the arrow chooses "Boleto Bancário"
        QCOMPARE(QApplication::focusWidget(), botao(d->DBRG_FormaLancamento, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QApplication::processEvents();
        QCOMPARE(d->DBRG_FormaLancamento->ItemIndex(), 1);
        QCOMPARE(campo(d, "FORMA_LANCAMENTO"), QStringLiteral("B"));
        QVERIFY(d->V_Alterou);
        for (TDBEdit *e : {d->DBE_Agencia, d->DBE_DigitoAgencia, d->DBE_ContaCorrente, d->DBE_DigitoConta}) {
            QVERIFY(!e->isEnabled());
            // Disabled edits take the palette's button colour, enabled ones the base colour
            // checked above, so the state can be seen.
            QCOMPARE(e->Editor()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
        }
        // PIX enables the key type; the key waits for a type
        clica(botao(d->DBRG_FormaLancamento, 2));
        QVERIFY(d->DBRG_TipoChavePix->isEnabled());
        QVERIFY(!d->DBM_ChavePix->isEnabled());
        QVERIFY(!d->DBE_Agencia->isEnabled());
        // The form goes from boleto to PIX and back, so the saved row has to follow the last
        // choice and keep nothing of the visit to PIX.
        clica(botao(d->DBRG_FormaLancamento, 1));
        grava(d);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(coluna(f, 101, "forma_lancamento"), QStringLiteral("B"));
    // The bank survives, while the columns of branch, account and key come back null and not as
    // empty strings, which coluna tells apart.
    QCOMPARE(coluna(f, 101, "codigo_banco"), QStringLiteral("001"));
    for (const char *c : {"codigo_agencia", "digito_agencia", "conta_corrente_fornecedor", "digito_conta_corrente",
             "tipo_chave", "chave_pix"})
        QCOMPARE(coluna(f, 101, c), QStringLiteral("<null>"));
}

void TstPurchasingBankData::emptyFormSavedUnchanged()
{
    PurchasingFixture f;
    // Takes the whole row as one text, so a change in a column that the test does not name would
    // show too.
    const QString antes = f.tdb.scalar(QStringLiteral("select row(f.*)::text from korva_mat.fornecedor f"
                                                      " where codigo_fornecedor = 106"));
    comDialogo(f, {106}, [&](Dialogo *d) {
        // -1 means no button is chosen; such a row is saved without a check, as the rules test
        // expects of an empty form.
        QCOMPARE(d->DBRG_FormaLancamento->ItemIndex(), -1);
        QVERIFY(!d->DBE_Agencia->isEnabled());
        grava(d);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select row(f.*)::text from korva_mat.fornecedor f where codigo_fornecedor = 106")),
        antes);
    // The supplier stays pending on the server: saving with an empty form is allowed but settles
    // nothing.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select korva_mat_pkg_fornecedor.verifica_pendencia_forma_pagto(106)")),
        QStringLiteral("1"));
}

void TstPurchasingBankData::bankNotFoundKeepsTheFocus()
{
    PurchasingFixture f;
    // 104: deposit at bank 748 without branch digit and account
    comDialogo(f, {104}, [&](Dialogo *d) {
        QCOMPARE(campo(d, "DESCRICAO_BANCO"), QStringLiteral("Banco Cooperativo Sicredi S.A."));
        // 99 matches no bank, so Tab is expected to report it, clear the description and keep the
        // focus in the edit.
        digita(d->DBE_Banco->Editor(), QStringLiteral("99"));
        QTest::keyClick(d->DBE_Banco->Editor(), Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(f.messages, QStringList {MsgBancoNaoLocalizado});
        QVERIFY(d->DBE_Banco->Editor()->hasFocus());
        QCOMPARE(campo(d, "DESCRICAO_BANCO"), QStringLiteral("<null>"));
        // "&Grava" with the bank refused saves nothing and keeps the focus
        f.messages.clear();
        // Saving meets the same refusal again: exactly one message, with no further complaint
        // about the missing branch digit.
        grava(d);
        QCOMPARE(f.messages, QStringList {MsgBancoNaoLocalizado});
        QVERIFY(d->isVisible());
        QVERIFY(d->DBE_Banco->Editor()->hasFocus());
        f.messages.clear();
        digita(d->DBE_Banco->Editor(), QStringLiteral("23745")); // three characters at most
        QCOMPARE(d->DBE_Banco->Text(), QStringLiteral("237"));
        QTest::keyClick(d->DBE_Banco->Editor(), Qt::Key_Tab);
        QApplication::processEvents();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QVERIFY(d->DBE_Agencia->Editor()->hasFocus());
        QCOMPARE(campo(d, "DESCRICAO_BANCO"), QStringLiteral("Banco Bradesco S.A."));
        QCOMPARE(d->New_Banco, QStringLiteral("237"));
        QVERIFY(d->V_Alterou);
        // still incomplete: the branch digit is asked for
        grava(d);
        // The account is missing as well, but the branch digit comes earlier in the checks, so
        // just that is reported.
        QCOMPARE(f.messages, QStringList {MsgDigitoAgencia});
        QVERIFY(d->DBE_DigitoAgencia->Editor()->hasFocus());
        f.messages.clear();
        QTest::keyClicks(d->DBE_DigitoAgencia->Editor(), QStringLiteral("1"));
        QTest::keyClick(d->DBE_DigitoAgencia->Editor(), Qt::Key_Tab);
        // Typing into whatever has the focus also tests the tab order: 55012 has to land in the
        // account and x in its digit, as the columns read at the end confirm.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("55012"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        grava(d);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(coluna(f, 104, "codigo_banco"), QStringLiteral("237"));
    // Not typed in this test: the branch was in the row already and keeps its leading zero.
    QCOMPARE(coluna(f, 104, "codigo_agencia"), QStringLiteral("0719"));
    QCOMPARE(coluna(f, 104, "digito_agencia"), QStringLiteral("1"));
    QCOMPARE(coluna(f, 104, "conta_corrente_fornecedor"), QStringLiteral("55012"));
    QCOMPARE(coluna(f, 104, "digito_conta_corrente"), QStringLiteral("X"));
}

void TstPurchasingBankData::bankSearchedWithF3()
{
    PurchasingFixture f;
    f.db->Execute(QStringLiteral("set role korva_user"));
    comDialogo(f, {103}, [&](Dialogo *d) {
        int aberturas = 0;
        // The hook in comDialogo passes the search window here without showing it. The handler
        // picks bank 341 in the result, presses OK and hands back the window's result; a different
        // window or a missing bank counts as cancelled.
        outrasJanelas = [&](QDialog *dlg) {
            auto *s = qobject_cast<TF_PesquisaGlobal2 *>(dlg);
            if (!s)
                return int(QDialog::Rejected);
            ++aberturas;
            if (!s->Query->Locate(QStringLiteral("Código"), QStringLiteral("341")))
                return int(QDialog::Rejected);
            s->B_OK->click();
            return s->result();
        };
        d->DBE_Banco->Editor()->setFocus();
        QApplication::processEvents();
        QTest::keyClick(d->DBE_Banco->Editor(), Qt::Key_F3);
        QApplication::processEvents();
        // The handler refers to aberturas, a local of body; comDialogo would clear it only after
        // body had ended and that variable was gone.
        outrasJanelas = nullptr;
        QCOMPARE(aberturas, 1);
        QCOMPARE(campo(d, "CODIGO_BANCO"), QStringLiteral("341"));
        QCOMPARE(campo(d, "DESCRICAO_BANCO"), QStringLiteral("Itaú Unibanco S.A."));
        QVERIFY(d->DBE_Banco->Editor()->hasFocus());
        grava(d);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
    });
    f.db->Execute(QStringLiteral("reset role"));
    QCOMPARE(coluna(f, 103, "codigo_banco"), QStringLiteral("341"));
    QCOMPARE(coluna(f, 103, "forma_lancamento"), QStringLiteral("B"));
}

void TstPurchasingBankData::gravaFromAnotherTabStartsAtTheFirst()
{
    PurchasingFixture f;
    // 104: deposit without branch digit and account; 101: deposit, complete
    comDialogo(f, {104, 101}, [&](Dialogo *d) {
        // Supplier 104 is incomplete, yet the tab changes without a message: with nothing edited,
        // the row is not held back on the way out.
        clicaAba(d, 1);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QCOMPARE(d->TabOCFornecedor->currentIndex(), 1);
        digita(d->DBE_DigitoAgencia->Editor(), QStringLiteral("9"));
        grava(d);
        // the tab shown was saved, then every tab from the first: the first is refused
        QCOMPARE(f.messages, QStringList {MsgDigitoAgencia});
        QVERIFY(d->isVisible());
        QCOMPARE(d->TabOCFornecedor->currentIndex(), 0);
        QVERIFY(campo(d, "NOME_FORNECEDOR").startsWith(QStringLiteral("104")));
        QVERIFY(d->DBE_DigitoAgencia->Editor()->hasFocus());
        // The digit typed on the second tab is already on the server although the save stopped at
        // the first, so one refused tab does not undo another.
        QCOMPARE(coluna(f, 101, "digito_agencia"), QStringLiteral("9"));
    });
    QCOMPARE(coluna(f, 104, "digito_agencia"), QStringLiteral("<null>"));
}

void TstPurchasingBankData::saveRefusedByTheServer_data()
{
    QTest::addColumn<bool>("porGrava"); // else by changing the tab
    QTest::newRow("Grava: the error is shown") << true;
    QTest::newRow("tab change: nothing reported") << false;
}

void TstPurchasingBankData::saveRefusedByTheServer()
{
    QFETCH(bool, porGrava);
    PurchasingFixture f;
    // Makes the server refuse a value that the dialog's own rules accept, as Z is a filled-in
    // digit. The name of the constraint is what the error text is searched for.
    QVERIFY(f.tdb.exec(QStringLiteral("alter table korva_mat.fornecedor add constraint tst_digito_conta"
                                      " check (digito_conta_corrente <> 'Z')")));
    comDialogo(f, {101, 106}, [&](Dialogo *d) {
        // The edit turns z into Z, the value the constraint refuses; a lower-case z would get past
        // it.
        digita(d->DBE_DigitoConta->Editor(), QStringLiteral("z"));
        QTest::keyClick(d->DBE_DigitoConta->Editor(), Qt::Key_Tab);
        if (porGrava) {
            grava(d);
            QCOMPARE(f.messages.size(), 1);
            QVERIFY2(f.messages.first().contains(QStringLiteral("tst_digito_conta")), qPrintable(f.messages.first()));
        } else {
            // Here the failed save shows only in the tab staying where it was.
            clicaAba(d, 1);
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        }
        QVERIFY(d->isVisible());
        QCOMPARE(d->TabOCFornecedor->currentIndex(), 0);
        // Both ways end in the same state: first tab, row still in edit with the typed Z, and the
        // old digit 3 on the server, so the value can be corrected and saved again.
        QCOMPARE(d->Qr_FornecedorDadosBancario->State(), dsEdit);
        QVERIFY(campo(d, "NOME_FORNECEDOR").startsWith(QStringLiteral("101")));
        QCOMPARE(campo(d, "DIGITO_CONTA_CORRENTE"), QStringLiteral("Z"));
        QCOMPARE(coluna(f, 101, "digito_conta_corrente"), QStringLiteral("3"));
        // corrected, the same row is saved
        f.messages.clear();
        digita(d->DBE_DigitoConta->Editor(), QStringLiteral("4"));
        grava(d);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(coluna(f, 101, "digito_conta_corrente"), QStringLiteral("4"));
}

void TstPurchasingBankData::sairKeepsTheRow()
{
    PurchasingFixture f;
    comDialogo(f, {101}, [&](Dialogo *d) {
        digita(d->DBE_ContaCorrente->Editor(), QStringLiteral("11111"));
        QTest::keyClick(d->DBE_ContaCorrente->Editor(), Qt::Key_Tab);
        QVERIFY(d->V_Alterou);
        QCOMPARE(d->New_ContaCorrente, QStringLiteral("11111"));
        // Esc leaves without saving and without a question; the fixture would have recorded one in
        // messages, which is checked to be empty below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(!d->isVisible());
    });
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
    QCOMPARE(coluna(f, 101, "conta_corrente_fornecedor"), QStringLiteral("28471"));
}

// The order of a tab: its data {year, number} when the opener set them, else its text.
void TstPurchasingBankData::orderOfTheTab_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("dados");
    QTest::addColumn<QString>("fornecedor"); // start of NOME_FORNECEDOR; empty: nothing loaded
    // Text and data disagree on purpose: the text names order 90001, which belongs to supplier
    // 102, and the data order 90002 of supplier 107.
    QTest::newRow("data win over the text") << QStringLiteral("OC 2000/%1 (107)").arg(Base + 1)
                                            << QVariant(QVariantList {2000, Base + 2}) << "107   ROLAMENTOS";
    QTest::newRow("text year/number") << QStringLiteral("2000/%1").arg(Base + 2) << QVariant() << "107   ROLAMENTOS";
    QTest::newRow("text with blanks") << QStringLiteral(" 2000 / %1 ").arg(Base + 1) << QVariant()
                                      << "102   CEREALISTA";
    // Gives 9000001, longer than the five digits of the other orders; orderOfTheTab creates it as
    // Base + Base * 99 + 1.
    QTest::newRow("longer number") << QStringLiteral("2000/%1").arg(Base * 100 + 1) << QVariant() << "103   USINA";
    // There is no slash, so no order is read from the text; one message and a dataset left closed
    // are expected.
    QTest::newRow("not an order") << QStringLiteral("2000-%1").arg(Base + 1) << QVariant() << "";
}

void TstPurchasingBankData::orderOfTheTab()
{
    QFETCH(QString, texto);
    QFETCH(QVariant, dados);
    QFETCH(QString, fornecedor);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2026-12-01")) + PurchasingFixture::order(1, 1, 102, 1001)
        + PurchasingFixture::order(1, 2, 107, 1001) + PurchasingFixture::order(1, Base * 99 + 1, 103, 1001)));
    Dialogo d;
    const int t = d.TabOCFornecedor->addTab(texto);
    // An invalid QVariant stands for a tab whose data were not set, which sends the dialog to the
    // text.
    if (dados.isValid())
        d.TabOCFornecedor->setTabData(t, dados);
    // The checks run once drive has shown the dialog and processed its events, so the tab's order
    // has been looked up by then; drive closes the dialog afterwards.
    PurchasingFixture::drive([&](QDialog *) {
        if (fornecedor.isEmpty()) {
            QVERIFY(!d.Qr_FornecedorDadosBancario->Active());
            QCOMPARE(f.messages.size(), 1);
        } else {
            QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
            QVERIFY2(campo(&d, "NOME_FORNECEDOR").startsWith(fornecedor), qPrintable(campo(&d, "NOME_FORNECEDOR")));
            QCOMPARE(d.Qr_FornecedorDadosBancario->State(), dsEdit);
        }
    });
    ShowModal(&d);
    // The hook still refers to d, f and fornecedor, which go when this function ends.
    SetModalHook({});
}

// Creates the QApplication that the widgets need and runs the test slots; the .moc is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstPurchasingBankData)
#include "tst_purchasing_bank_data.moc"
