// The purchase request editor driven with the keyboard: a new request typed and saved,
// a blocked material refused, an approval given elsewhere kept, the account checked as a
// commitment or as an accounting account, the warehouse checks and the attachments.

#include "PurchasingFixture.h"
#include "requests/editor/U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/controls/DBControls.h"
#include "framework/search/C_PesquisaGlobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace korva;

namespace {

using Editor = TF_Detalhe_Solicitacao_Compra2_Novo;

// Tests compare this with the recorded messages as a whole string, so the wording here, down to
// the space before the exclamation mark, must follow the editor's text exactly.
const QString kBloqueado = QStringLiteral("Não é possível realizar esta operação com um material bloqueado !");
// The trailing space belongs to the text. semPendencias drops a message only on an exact match, so
// losing that space here would turn the harmless question into an unexpected message in many
// tests.
const QString kPendentes = QStringLiteral(
    "Já existem Solicitações de Compra/Ordens de Compra pendentes deste material. Realmente deseja continuar? ");

// The test login (POSTGRES) as a requester: an employee with cost objects 310, 320 and
// 110, allowed to request every group, with every material released for purchase.
void preparaSolicitante(PurchasingFixture &f)
{
    // The login name ties these rows together: POSTGRES is the employee's username and the owner
    // of the group permissions. The permission insert skips pairs that already exist, and the
    // release date is set a day back only where it was null. A failed QVERIFY leaves this helper
    // alone, so the calling test would still go on after recording the failure.
    QVERIFY(f.tdb.exec(QStringLiteral(
        "insert into korva_rh.funcionario (codigo_funcionario, nome, username, codigo_empresa,"
        " codigo_objeto_custo, alterar_empenho_solicit_compra) values (90, 'SOLICITANTE DE TESTE', 'POSTGRES', 1,"
        " 310, 1);"
        "insert into korva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario)"
        " values (310, 90), (320, 90), (110, 90);"
        "insert into korva_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo)"
        " select 'POSTGRES', codigo_familia, codigo_grupo from korva_mat.grupo on conflict do nothing;"
        "update korva_mat.material set data_visto = korva.sysdate() - interval '1 day' where data_visto is null;")));
}

// A request of company 1 awaiting approval: 2000/numero, 8 bags of sugar (1003) into the
// raw-materials warehouse, requested by the test employee.
QString pedido(int numero)
{
    // This only builds the statement; the caller runs it, and does so before the list is built.
    // The year is fixed at 2000, the same one solicitacao() looks for, so the number alone tells
    // the requests made here apart.
    return QStringLiteral(
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, tipo, forma, codigo_almoxarifado, codigo_empenho,"
        " codigo_funcionario, codigo_objeto_custo_orcamento, codigo_unidade_medida, previsao_entrega)"
        " values (2000, %1, 1, date_trunc('day', korva.sysdate()), 1003, 8, 'P', 1, 1, 2, 3101, 90, 110, 'SC',"
        " date_trunc('day', korva.sysdate()) + interval '5 days');")
        .arg(numero);
}

// Reads one value of a request made by pedido(). The column goes into the statement as plain SQL,
// so an expression works too, such as to_char(data_aprovacao, 'YYYY-MM-DD').
QString solicitacao(PurchasingFixture &f, int numero, const QString &coluna)
{
    // The two arg() calls run one after the other, so a column text containing a place marker of
    // its own would be filled in by the second call.
    return f.tdb.scalar(QStringLiteral("select %1 from korva_mat.solicitacao_compra"
                                       " where ano_solicitacao = 2000 and numero_solicitacao = %2")
                            .arg(coluna)
                            .arg(numero));
}

// Shows the editor opened by `abre` (made active) and runs `corpo` on it; every other modal
// window is refused.
void ComEditor(const std::function<void()> &abre, const std::function<void(Editor *)> &corpo)
{
    // Counts the editors opened, so that a button that opens nothing is noticed: without the count
    // the body would not run, and its checks would be skipped silently.
    int abertos = 0;
    // The hook takes the place of the modal run: it gets the dialog, drives it and returns its
    // result. A failed check inside the body returns from the body alone, so the hook still
    // finishes and the test continues after ComEditor; for this reason tests copy what they saw
    // into outer variables and check it later.
    SetModalHook([&](QDialog *d) {
        auto *e = qobject_cast<Editor *>(d);
        if (!e)
            return int(QDialog::Rejected);
        ++abertos;
        // The window has to be shown and active before the body starts, because the keyboard tests
        // depend on real focus: QApplication::focusWidget() reports a field only in the active
        // window. Processing the events lets the showing and activation take effect.
        e->show();
        e->activateWindow();
        QApplication::setActiveWindow(e);
        QApplication::processEvents();
        corpo(e);
        // A body may leave the window open, for example after a refused save. It is hidden here,
        // so a test that wants to know whether the save closed the editor must read isVisible()
        // inside the body; afterwards the answer would be the same in both cases.
        if (e->isVisible())
            e->hide();
        return e->result();
    });
    abre();
    // The hook holds references to locals of this function and to the body, so it must be removed
    // before they go out of scope.
    SetModalHook({});
    QCOMPARE(abertos, 1);
}

// Types text over the content of an edit and leaves it with Tab, as the user does.
void digita(QLineEdit *campo, const QString &texto)
{
    // Selecting the whole content first makes the typed text replace it, so the same helper can
    // correct a value that was refused earlier.
    campo->setFocus();
    campo->selectAll();
    // Typing an empty string sends no key at all and would leave the old content in place; Delete
    // on the selection empties the field instead.
    if (!texto.isEmpty())
        QTest::keyClicks(campo, texto);
    else
        QTest::keyClick(campo, Qt::Key_Delete);
    // Tab is what triggers the checks made on leaving a field. If the value is refused the focus
    // may stay where it was, so callers that care look at focusWidget() afterwards.
    QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents();
}

void digitaData(Editor *e, const QDate &data)
{
    // Eight digits are typed without separators, day first: 5 March 2031 goes in as 05032031.
    // Unlike digita(), nothing is selected beforehand, so the helper suits a date field that has
    // not been filled yet.
    QWidget *campo = e->DBDateEdit2->Editor();
    campo->setFocus();
    QTest::keyClicks(campo, data.toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents();
}

// Chooses a request type with the keyboard: focus on its button, Space.
void escolheTipo(Editor *e, int indice)
{
    // The buttons are taken in child order, so index 0 is the stock button and index 1 the direct
    // application one. The size check comes before at(), which must not be called with an index
    // out of range.
    const QList<QRadioButton *> botoes = e->AdrockDBRadioGroup1->findChildren<QRadioButton *>();
    QVERIFY(botoes.size() == 2);
    botoes.at(indice)->setFocus();
    QTest::keyClick(botoes.at(indice), Qt::Key_Space);
    QApplication::processEvents();
}

void grava(Editor *e)
{
    // The shortcut goes to the editor window and not to a field, so the values must have been left
    // with Tab before. The helper does not tell whether the save succeeded: a caller reads
    // isVisible(), since a successful save closes the window and a refused one keeps it open.
    QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
}

// Messages other than the question about pending requests of the material and the
// template's question about saving on closing.
QStringList semPendencias(const QStringList &mensagens)
{
    // Order and repetitions are kept, so callers can still count refusals: a list with the pending
    // question followed by a blocked material message comes back with just the latter.
    QStringList r;
    for (const QString &m : mensagens)
        if (m != kPendentes && m != QLatin1String("Dados alterados. Deseja gravar o registro?"))
            r << m;
    return r;
}

// The list shown over company 1's requests.
struct Lista
{
    // The tests declare this after the fixture, so it is destroyed first and its forms are gone
    // before the fixture is.
    TF_Solicitacao_Compra2_Novo lista;
    Lista()
    {
        // The list is shown at construction, so rows a test wants to find in it have to be
        // inserted before the object is declared.
        lista.show();
        QApplication::processEvents();
    }
    bool localiza(int numero) const
    {
        // Besides reporting whether the number was found, this moves the list to that row, which
        // is the one B_Altera then opens. The search goes by number without the year, so test
        // numbers should not repeat across years.
        return lista.Q_Solicitacao_Compra->Locate(QStringLiteral("NUMERO_SOLICITACAO"), QVariant(qint64(numero)));
    }
};

} // namespace

// Qt Test runs the slots in the order declared; a slot with a _data partner runs once per row of
// that partner's table. Every test builds its own fixture and then calls preparaSolicitante, so
// the login has the same permissions at the start of each run.
class TstRequestsEditor : public QObject
{
    Q_OBJECT
private slots:
    void novaSolicitacaoDigitada_data();
    void novaSolicitacaoDigitada();
    void novoGravaEComecaOutra();
    void materialBloqueado();
    void aprovacaoDadaEmOutroLugar();
    void contaOuEmpenho_data();
    void contaOuEmpenho();
    void almoxarifado_data();
    void almoxarifado();
    void saidasDosCampos_data();
    void saidasDosCampos();
    void anexos();
    void propostaDeConta_data();
    void propostaDeConta();
    void pesquisasComF3();
    void criaSolicitacao();
};

void TstRequestsEditor::novaSolicitacaoDigitada_data()
{
    // The columns down to the account are typed into the editor; those after it are what the saved
    // row must hold.
    QTest::addColumn<int>("tipo"); // button: 0 "Estoque", 1 "Aplicação Direta"
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("almoxarifado");
    QTest::addColumn<QString>("conta");
    // The quantity is typed with a decimal comma and read back from the database with a point, so
    // 12,5 must come back as 12.5. That is why typed and stored quantities have separate columns.
    QTest::addColumn<QString>("quantidadeGravada");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("empenho");
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QString>("aprovado");
    // stock: the group's account and the warehouse's cost object; raw material awaits approval
    QTest::newRow("estoque") << 0 << "1003"
                             << "12,5"
                             << "2"
                             << "3101"
                             << "12.5"
                             << "SC"
                             << "3101"
                             << "110"
                             << "P";
    // direct application: the typed commitment and the requester's cost object; a consumption
    // material is approved at once
    QTest::newRow("aplicação direta") << 1 << "4004"
                                      << "3"
                                      << "1"
                                      << "3302"
                                      << "3"
                                      << "GL"
                                      << "3302"
                                      << "310"
                                      << "S";
}

// A request typed field by field and saved with Ctrl+S is written with the defaults and the
// values the save check fills in.
void TstRequestsEditor::novaSolicitacaoDigitada()
{
    QFETCH(int, tipo);
    QFETCH(QString, material);
    QFETCH(QString, quantidade);
    QFETCH(QString, almoxarifado);
    QFETCH(QString, conta);
    QFETCH(QString, quantidadeGravada);
    QFETCH(QString, unidade);
    QFETCH(QString, empenho);
    QFETCH(QString, objeto);
    QFETCH(QString, aprovado);
    PurchasingFixture f;
    preparaSolicitante(f);
    Lista l;
    QString numero;
    bool fechou = false;
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            // The number is already in the field when a new request opens. It is kept now because
            // the checks after the window closes find the row by it.
            numero = e->DBEditNumero->Text();
            // The requester is filled in without typing: 90 is the employee whose username is the
            // test login.
            QCOMPARE(e->DBEdit11->Text(), QStringLiteral("90"));
            // The type goes first because later fields depend on it: leaving the material proposes
            // an account according to the type, and the type also decides what the account field
            // stands for.
            escolheTipo(e, tipo);
            digita(e->DBEdit2->Editor(), material);
            digita(e->DBEdit3->Editor(), quantidade);
            digitaData(e, QDate::currentDate().addDays(10));
            // The warehouse comes after the material because it is checked against it: a warehouse
            // that does not hold the material is refused.
            digita(e->DBEdit13->Editor(), almoxarifado);
            digita(e->DBEdit14->Editor(), conta);
            // Checking here, before the save, separates a complaint raised on leaving a field from
            // one raised by the save check; the same test is repeated after the window closes.
            QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
            grava(e);
            // Recorded inside the body because ComEditor hides a window that is still open, after
            // which the two outcomes could not be told apart.
            fechou = !e->isVisible();
        });
    QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
    QVERIFY(fechou);
    // An empty text converts to 0, so this also stops the test when the body did not get as far as
    // reading the number, before a statement with no number in it is run.
    QVERIFY(numero.toLongLong() > 0);
    // The common tail of the queries below; each puts its own select in front. The row count is
    // compared first, so the single-value reads that follow refer to exactly one request.
    const QString onde = QStringLiteral("from korva_mat.solicitacao_compra where numero_solicitacao = %1").arg(numero);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) ") + onde), QStringLiteral("1"));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_material ") + onde), material);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select quantidade ") + onde), quantidadeGravada);
    // The button index starts at 0 and the stored type at 1: "Estoque" is saved as 1 and
    // "Aplicação Direta" as 2.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select tipo ") + onde), QString::number(tipo + 1));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_almoxarifado ") + onde), almoxarifado);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_unidade_medida ") + onde), unidade);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_empenho ") + onde), empenho);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_objeto_custo_orcamento ") + onde), objeto);
    // One expected value serves two columns: the request's cost object and the budget one must
    // agree, whether it came from the warehouse (110) or from the requester (310).
    QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_objeto_custo ") + onde), objeto);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select aprovado ") + onde), aprovado);
    // The approval date must be present exactly when the request was approved by the save itself;
    // one still awaiting approval has none. PostgreSQL gives the boolean as t or f.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select data_aprovacao is not null ") + onde),
        aprovado == QLatin1String("S") ? QStringLiteral("t") : QStringLiteral("f"));
    // Four defaults checked in one read: company 1, employee 90, form 1 and priority 0. Joining
    // with || yields null as soon as one part is null, so a default left unset fails the
    // comparison too.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_empresa || '/' || codigo_funcionario || '/' || forma || '/'"
                                         " || prioridade ")
                 + onde),
        QStringLiteral("1/90/1/0"));
    // Year and day are compared inside the database against its own clock, so the result does not
    // depend on the clock of the machine running the test. The time of day is cut off on both
    // sides.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select ano_solicitacao = extract(year from korva.sysdate())"
                                         " and date_trunc('day', data) = date_trunc('day', korva.sysdate()) ")
                 + onde),
        QStringLiteral("t"));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select to_char(previsao_entrega, 'DD/MM/YYYY') ") + onde),
        QDate::currentDate().addDays(10).toString(QStringLiteral("dd/MM/yyyy")));
}

// "Novo" (the Insert key) saves the request being typed and starts another in the same window;
// the second is saved with Ctrl+S. Both are written, each with its own values.
void TstRequestsEditor::novoGravaEComecaOutra()
{
    PurchasingFixture f;
    preparaSolicitante(f);
    Lista l;
    QString primeiro;
    QString segundo;
    bool fechou = false;
    // Both requests use the same fields and differ only in quantity, so 3 and 5 show which one
    // ended up in which row.
    auto digitaSolicitacao = [](Editor *e, const QString &quantidade) {
        escolheTipo(e, 1);
        digita(e->DBEdit2->Editor(), QStringLiteral("4004"));
        digita(e->DBEdit3->Editor(), quantidade);
        digitaData(e, QDate::currentDate().addDays(10));
        digita(e->DBEdit13->Editor(), QStringLiteral("1"));
        digita(e->DBEdit14->Editor(), QStringLiteral("3302"));
    };
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            primeiro = e->DBEditNumero->Text();
            digitaSolicitacao(e, QStringLiteral("3"));
            // Insert is sent to the editor window, in the same way grava() sends Ctrl+S, and must
            // save without closing it.
            QTest::keyClick(e, Qt::Key_Insert);
            QApplication::processEvents();
            QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
            QVERIFY(e->isVisible());
            // the first is stored before the second is begun
            QCOMPARE(f.tdb.scalar(QStringLiteral(
                         "select quantidade from korva_mat.solicitacao_compra where numero_solicitacao = %1")
                                      .arg(primeiro)),
                QStringLiteral("3"));
            // The window is the same but the record is new: the number has changed, the material
            // is empty and the default requester is filled in again. If the fields still showed
            // the first request, the second typing would overwrite it instead of adding another.
            segundo = e->DBEditNumero->Text();
            QVERIFY(segundo != primeiro);
            QVERIFY(e->DBEdit2->Editor()->text().isEmpty());
            QCOMPARE(e->DBEdit11->Text(), QStringLiteral("90"));
            digitaSolicitacao(e, QStringLiteral("5"));
            grava(e);
            fechou = !e->isVisible();
        });
    QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
    QVERIFY(fechou);
    QVERIFY(segundo.toLongLong() > 0);
    // Both rows are read as one text ordered by number, which also expects the second number to be
    // the higher one: with 101 and 102 the result is 101:3,102:5. Replacing both markers in one
    // arg() call keeps one number from being taken for a marker of the other.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select string_agg(numero_solicitacao || ':' || quantidade, ',' order by"
                                         " numero_solicitacao) from korva_mat.solicitacao_compra"
                                         " where numero_solicitacao in (%1, %2)")
                              .arg(primeiro, segundo)),
        QStringLiteral("%1:3,%2:5").arg(primeiro, segundo));
}

// A blocked material is refused on leaving the field, and at the save when it was blocked
// after it was typed; nothing is written.
void TstRequestsEditor::materialBloqueado()
{
    PurchasingFixture f;
    preparaSolicitante(f);
    Lista l;
    QString numero;
    bool aberto = false;
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            numero = e->DBEditNumero->Text();
            digita(e->DBEdit2->Editor(), QStringLiteral("4099"));
            // The unfiltered list is compared here, so the refusal must be the one message shown:
            // the question about pending requests must not come up for a blocked material.
            QCOMPARE(f.messages, QStringList {kBloqueado});
            // A refused material keeps the focus, although digita() pressed Tab.
            QCOMPARE(QApplication::focusWidget(), e->DBEdit2->Editor());
            digita(e->DBEdit2->Editor(), QStringLiteral("1003"));
            digita(e->DBEdit3->Editor(), QStringLiteral("5"));
            digitaData(e, QDate::currentDate().addDays(3));
            digita(e->DBEdit13->Editor(), QStringLiteral("2"));
            digita(e->DBEdit14->Editor(), QStringLiteral("3101"));
            // The messages have not been cleared since the first refusal, so this list still holds
            // that one and proves that the permitted material and the fields after it added none.
            QCOMPARE(semPendencias(f.messages), QStringList {kBloqueado});
            // The block is written straight to the database after the material field was left. The
            // check on leaving has already passed, so only the check made by the save can notice
            // it.
            QVERIFY(f.tdb.exec(QStringLiteral("insert into korva_mat.historico_bloqueio_material"
                                              " (codigo_material, data, tipo) values (1003, korva.sysdate(), 'B')")));
            // Clearing first makes the next comparison count the refusal from the save alone, not
            // the one from the field.
            f.messages.clear();
            grava(e);
            QCOMPARE(semPendencias(f.messages), QStringList {kBloqueado});
            aberto = e->isVisible();
            // The answer has to be in place before the exit button is pressed. Answers are used up
            // in order and a question without one is taken as Yes, as the second deletion in
            // anexos() shows; here that would ask for the save again.
            f.answers = {MsgAnswer::No}; // "Dados alterados. Deseja gravar o registro?"
            e->B_Sair->click();
            QApplication::processEvents();
        });
    QVERIFY(aberto);
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.solicitacao_compra where numero_solicitacao = %1")
                         .arg(numero)),
        QStringLiteral("0"));
}

// An approval given by someone else while the request is being altered survives the save:
// the approval is read again before the request is written, and the approver's date and
// name are left alone.
void TstRequestsEditor::aprovacaoDadaEmOutroLugar()
{
    PurchasingFixture f;
    preparaSolicitante(f);
    // The row goes in before the list is created, since localiza() searches the rows the list
    // already has and does not read them again.
    QVERIFY(f.tdb.exec(pedido(990301)));
    Lista l;
    QVERIFY(l.localiza(990301));
    ComEditor([&] { l.lista.B_Altera->click(); },
        [&](Editor *e) {
            QCOMPARE(e->DBEdit2->Text(), QStringLiteral("1003"));
            // The order matters: the editor has loaded the request as awaiting approval and has a
            // change pending when the approval arrives directly in the database. Approving before
            // opening would let the editor load the approval and prove nothing about reading it
            // again.
            digita(e->DBEdit3->Editor(), QStringLiteral("20"));
            QVERIFY(f.tdb.exec(QStringLiteral(
                "update korva_mat.solicitacao_compra set aprovado = 'S', data_aprovacao = '2000-05-05',"
                " autorizante = 'GERENTE_COMPRAS' where ano_solicitacao = 2000 and numero_solicitacao = 990301")));
            grava(e);
            QVERIFY(!e->isVisible());
        });
    QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
    // The new quantity shows that the save did write the row; without it, an approval left alone
    // could simply mean that nothing was saved.
    QCOMPARE(solicitacao(f, 990301, QStringLiteral("quantidade")), QStringLiteral("20"));
    QCOMPARE(solicitacao(f, 990301, QStringLiteral("aprovado")), QStringLiteral("S"));
    // A date far in the past and a name other than the login make a stamp by the editor visible:
    // today's date or POSTGRES would appear here.
    QCOMPARE(
        solicitacao(f, 990301, QStringLiteral("to_char(data_aprovacao, 'YYYY-MM-DD')")), QStringLiteral("2000-05-05"));
    QCOMPARE(solicitacao(f, 990301, QStringLiteral("autorizante")), QStringLiteral("GERENTE_COMPRAS"));
}

void TstRequestsEditor::contaOuEmpenho_data()
{
    QTest::addColumn<QString>("antes"); // statement run before the window opens
    // Written to the configuration before the window opens: 1 turns the unified chart of accounts
    // on and 0 leaves the account as a commitment.
    QTest::addColumn<int>("unificado");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("objeto"); // typed; empty: not typed
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("mensagem"); // empty: saved
    QTest::addColumn<QString>("objetoGravado");
    // Compared as a whole string, trailing space included.
    const QString foraDoRateio =
        QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    const QString invalida = QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no "
                                            "Módulo Financeiro! É necessário configurá-la no cadastro de Plano de "
                                            "Contas! ");
    // a commitment knows no sharing table: any cost object of the user goes
    QTest::newRow("empenho, objeto de outra conta") << QString() << 0 << "3302"
                                                    << "110"
                                                    << "Empenho" << QString() << "110";
    // The same account and cost object as in the row before; only the unified chart differs, which
    // turns an accepted request into a refused one.
    QTest::newRow("conta contábil, objeto fora do rateio") << QString() << 1 << "3302"
                                                           << "110"
                                                           << "Conta Contábil" << foraDoRateio << QString();
    // Account 3302 with 320 in place of 110: the cost object is in the account's sharing table, so
    // the request is saved.
    QTest::newRow("conta contábil, objeto do rateio") << QString() << 1 << "3302"
                                                      << "320"
                                                      << "Conta Contábil" << QString() << "320";
    // an account shared out to one cost object gives it (the field is locked)
    QTest::newRow("conta contábil com um só objeto")
        << QString() << 1 << "3301" << QString() << "Conta Contábil" << QString() << "310";
    // not visible to the financial module
    QTest::newRow("conta contábil não financeira") << QString() << 1 << "3303"
                                                   << "110"
                                                   << "Conta Contábil" << invalida << QString();
    // a group that takes only its own accounts refuses another one on leaving the field
    QTest::newRow("conta contábil fora do grupo")
        << "update korva_mat.grupo set permite_todas_contas_consumo = 0 where codigo_familia = 4 and codigo_grupo = 2"
        << 1 << "3301" << QString() << "Conta Contábil"
        << "Conta contábil inválida para o material informado (Material: DETERGENTE NEUTRO CONCENTRADO).\n"
           "Só serão permitidas o uso das contas contábeis configuradas na aba \"Consumo\" do cadastro do grupo "
           "deste material(Grupo: MATERIAL DE LIMPEZA E HIGIENE)."
        << QString();
}

// Direct application: under the unified chart the account is an accounting account whose
// sharing table limits the cost object; otherwise it is a commitment.
void TstRequestsEditor::contaOuEmpenho()
{
    QFETCH(QString, antes);
    QFETCH(int, unificado);
    QFETCH(QString, conta);
    QFETCH(QString, objeto);
    QFETCH(QString, rotulo);
    QFETCH(QString, mensagem);
    QFETCH(QString, objetoGravado);
    PurchasingFixture f;
    preparaSolicitante(f);
    // Accounts 3301 and 3302 are marked for the financial module and 3303 is not touched, which
    // the row about the non-financial account relies on. The row's own statement runs after this
    // one, so it can build on these settings.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva.config_korva set plano_contas_unificado = %1;"
                                      "update korva_ger.empenho set tipo_empenho_financeiro = 1"
                                      " where codigo_empenho in (3301, 3302);")
                           .arg(unificado)));
    if (!antes.isEmpty())
        QVERIFY(f.tdb.exec(antes));
    Lista l;
    QString numero;
    bool fechou = false;
    QString rotuloVisto;
    bool objetoTravado = false;
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            numero = e->DBEditNumero->Text();
            escolheTipo(e, 1);
            QVERIFY(e->GroupBox1->isVisible());
            // The label is read after the type is chosen, because it belongs to the direct
            // application case, and before an account is typed, so it reflects the configuration
            // and not the account.
            rotuloVisto = e->LabelEmpenho->text();
            digita(e->DBEdit2->Editor(), QStringLiteral("4004"));
            digita(e->DBEdit3->Editor(), QStringLiteral("2"));
            digitaData(e, QDate::currentDate().addDays(4));
            digita(e->DBEdit13->Editor(), QStringLiteral("1"));
            digita(e->DBEdit14->Editor(), conta);
            // An empty cost object is not typed at all. Calling digita() with it would press
            // Delete in the field, whereas these rows want to see what leaving the account put
            // there by itself.
            if (!objeto.isEmpty())
                digita(e->DBEdit12->Editor(), objeto);
            // Read before the save, while the window is still in use.
            objetoTravado = e->DBEdit12->ReadOnly();
            grava(e);
            fechou = !e->isVisible();
            // A refused request leaves the editor open with changes pending, so it is closed here
            // by declining to save; that question is then filtered out by semPendencias().
            if (!fechou) {
                f.answers = {MsgAnswer::No};
                e->B_Sair->click();
                QApplication::processEvents();
            }
        });
    QCOMPARE(rotuloVisto, rotulo);
    // The field must be locked exactly in the rows that type no cost object. Both use account
    // 3301, which is shared out to a single one.
    QCOMPARE(objetoTravado, objeto.isEmpty());
    // a refusal on leaving the account comes again when saving from that field
    const QStringList esperadas = mensagem.isEmpty() ? QStringList {} : QStringList {mensagem};
    // Repetitions are dropped so that a refusal given once and one given twice, on leaving the
    // field and again on saving, compare equal; what remains is which messages appeared.
    QStringList vistas = semPendencias(f.messages);
    vistas.removeDuplicates();
    QCOMPARE(vistas, esperadas);
    // The window closes if and only if no refusal is expected, and the row count below must agree
    // with it: one row when it closed, none when it did not.
    QCOMPARE(fechou, mensagem.isEmpty());
    const QString onde = QStringLiteral("from korva_mat.solicitacao_compra where numero_solicitacao = %1").arg(numero);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) ") + onde), mensagem.isEmpty() ? "1" : "0");
    if (mensagem.isEmpty()) {
        QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_empenho ") + onde), conta);
        QCOMPARE(f.tdb.scalar(QStringLiteral("select codigo_objeto_custo_orcamento ") + onde), objetoGravado);
    }
}

void TstRequestsEditor::almoxarifado_data()
{
    QTest::addColumn<QString>("antes"); // statement run before the window opens
    QTest::addColumn<QString>("almoxarifado");
    QTest::addColumn<QString>("mensagem");
    // An unknown or inactive warehouse is wiped from the field, while one that exists but does not
    // suit the material stays as typed, so the user can see what was wrong with it.
    QTest::addColumn<bool>("limpo"); // the field is emptied
    const QString naoCadastrado = QStringLiteral("Almoxarifado não cadastrado ou inativo no Sistema!");
    QTest::newRow("inexistente") << QString() << "9" << naoCadastrado << true;
    QTest::newRow("desativado") << QString() << "6" << naoCadastrado << true;
    // The message names the warehouse, the company and the material, so this text holds only for
    // company 1 and material 1003, the values the test uses.
    QTest::newRow("sem o material") << QString() << "3"
                                    << "ATENÇÃO: O almoxarifado 3 não pertence a empresa 1, ou não pertence ao "
                                       "material 1003! Por favor, verifique! "
                                    << false;
    QTest::newRow("de outra empresa") << QString() << "4"
                                      << "ATENÇÃO: O almoxarifado 4 não pertence a empresa 1, ou não pertence ao "
                                         "material 1003! Por favor, verifique! "
                                      << false;
    // Warehouse 2 is the one the stock request is saved with in novaSolicitacaoDigitada. Only its
    // stock record for material 1003 is made inactive, so the refusal comes from that pair and not
    // from the warehouse itself.
    QTest::newRow("estoque inativo")
        << "update korva_mat.estoque set ativo = 0 where codigo_almoxarifado = 2 and codigo_material = 1003"
        << "2"
        << "Operação não permitida! Almoxarifado 2 desativado para o Material 1003! Verifique o cadastro de Materiais!"
        << false;
}

// The warehouse typed after the material: unknown or inactive, not holding the material for
// the company, or holding it inactive; the request cannot be saved with it.
void TstRequestsEditor::almoxarifado()
{
    QFETCH(QString, antes);
    QFETCH(QString, almoxarifado);
    QFETCH(QString, mensagem);
    QFETCH(bool, limpo);
    PurchasingFixture f;
    preparaSolicitante(f);
    if (!antes.isEmpty())
        QVERIFY(f.tdb.exec(antes));
    Lista l;
    QString numero, ficou;
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            numero = e->DBEditNumero->Text();
            digita(e->DBEdit2->Editor(), QStringLiteral("1003"));
            digita(e->DBEdit3->Editor(), QStringLiteral("1"));
            digitaData(e, QDate::currentDate().addDays(2));
            // The account is typed before the warehouse so that the warehouse is the last field
            // left; clearing the messages then removes earlier questions, and what follows belongs
            // to the warehouse alone.
            digita(e->DBEdit14->Editor(), QStringLiteral("3101"));
            f.messages.clear();
            digita(e->DBEdit13->Editor(), almoxarifado);
            QCOMPARE(f.messages, QStringList {mensagem});
            // Either empty or the number as typed; compared with the row's flag once the window
            // has closed.
            ficou = e->DBEdit13->Text();
            // Cleared again so that the list checked after the window closes holds just what the
            // save and the exit produced.
            f.messages.clear();
            grava(e);
            QVERIFY(e->isVisible());
            f.answers = {MsgAnswer::No};
            e->B_Sair->click();
            QApplication::processEvents();
        });
    // A wiped field and a kept one both end the same way: one refusal from the save check, and no
    // row written.
    QCOMPARE(ficou.isEmpty(), limpo);
    // the save check refuses the same warehouse (or an empty one)
    QCOMPARE(semPendencias(f.messages).size(), 1);
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.solicitacao_compra where numero_solicitacao = %1")
                         .arg(numero)),
        QStringLiteral("0"));
}

void TstRequestsEditor::saidasDosCampos_data()
{
    // A plain word that the test turns into the field to type in and the label to read.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");  // empty: accepted
    QTest::addColumn<QString>("descricao"); // the label beside the field afterwards
    QTest::newRow("empresa sem permissão") << "empresa"
                                           << "3"
                                           << "Usuário não tem Permissão para esta Empresa! - Verifique!" << QString();
    QTest::newRow("empresa permitida") << "empresa"
                                       << "2" << QString() << "KORVA ALIMENTOS S.A. - FILIAL CURITIBA";
    QTest::newRow("solicitante inexistente") << "solicitante"
                                             << "999"
                                             << "Funcionário Inexistente !" << QString();
    QTest::newRow("solicitante") << "solicitante"
                                 << "2" << QString() << "CARLOS EDUARDO MARTINS";
    QTest::newRow("ordem de serviço encerrada") << "ordem"
                                                << "7002"
                                                << "Ordem de Serviço Inexistente ou Encerrada!" << QString();
    QTest::newRow("ordem de serviço aberta")
        << "ordem"
        << "7001" << QString() << "Troca dos rolamentos do misturador da linha de massas";
    QTest::newRow("objeto de custo inexistente") << "objeto"
                                                 << "999"
                                                 << "Objeto de Custo Inexistente !" << QString();
    // An inactive cost object is refused but its name is still shown, unlike one that does not
    // exist, whose label stays empty. The inactive commitment below behaves the same way.
    QTest::newRow("objeto de custo inativo") << "objeto"
                                             << "120"
                                             << "Objeto de Custo não esta Ativo!!"
                                             << "PRODUÇÃO - LINHA DE BISCOITOS";
    QTest::newRow("empenho inexistente") << "conta"
                                         << "999"
                                         << "Empenho Inexistente !" << QString();
    QTest::newRow("empenho desativado") << "conta"
                                        << "3201"
                                        << "Empenho Desativado!!"
                                        << "MANUTENÇÃO DE MÁQUINAS E EQUIPAMENTOS";
}

// Leaving the company, the requester, the service order, the cost object and the account:
// a refused value keeps the focus in its field; an accepted one shows its description.
void TstRequestsEditor::saidasDosCampos()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(QString, descricao);
    PurchasingFixture f;
    preparaSolicitante(f);
    // Prepares the refused rows: company 3 loses its permission, service order 7002 is closed, and
    // cost object 120 and commitment 3201 become inactive. The accepted rows use other codes
    // (company 2, order 7001) that this does not touch.
    QVERIFY(f.tdb.exec(QStringLiteral(
        "delete from korva.empresa_usuario where usuario = 'POSTGRES' and codigo_empresa = 3;"
        "update korva_man.ordem_servico set data_fechamento = korva.sysdate() where sequencial_ordem_servico = 7002;"
        "update korva_ger.objeto_custo set ativo = 0 where codigo_objeto_custo = 120;"
        "update korva_ger.empenho set ativo = 0 where codigo_empenho = 3201;")));
    Lista l;
    QStringList mensagens;
    QString rotulo;
    bool focoFicou = false;
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            escolheTipo(e, 1); // direct application: the service order is open to typing
            f.messages.clear();
            QLineEdit *edit = nullptr;
            QLabel *label = nullptr;
            if (campo == QLatin1String("empresa")) {
                edit = e->DBEdit1->Editor();
                label = e->L_Empresa;
            } else if (campo == QLatin1String("solicitante")) {
                edit = e->DBEdit11->Editor();
                label = e->L_Funcionario;
                // The requester is enabled by hand because a disabled field takes neither focus
                // nor keys, and the check made on leaving it could not be reached.
                e->DBEdit11->setEnabled(true);
            } else if (campo == QLatin1String("ordem")) {
                edit = e->edtOrdemServico->Editor();
                label = e->L_OrdemServico;
            } else if (campo == QLatin1String("objeto")) {
                edit = e->DBEdit12->Editor();
                label = e->L_ObjetoCusto;
            } else {
                // The remaining word, "conta", ends up here.
                edit = e->DBEdit14->Editor();
                label = e->L_Empenho;
            }
            // Makes a field that cannot be typed in fail at once; otherwise the missing message
            // could pass for an accepted value.
            QVERIFY(edit->isEnabled());
            digita(edit, texto);
            // Messages, label and focus are copied before the exit, which adds its own question
            // about saving to the list and takes the focus away with the window.
            mensagens = f.messages;
            rotulo = label->text();
            focoFicou = QApplication::focusWidget() == edit;
            f.answers = {MsgAnswer::No};
            e->B_Sair->click();
            QApplication::processEvents();
        });
    QCOMPARE(mensagens, mensagem.isEmpty() ? QStringList {} : QStringList {mensagem});
    QCOMPARE(rotulo, descricao);
    // The focus must stay exactly when a message is expected; an accepted value lets Tab move on.
    QCOMPARE(focoFicou, !mensagem.isEmpty());
}

// Attachments are stored in the database under the file's own name and opened from a
// private folder, under their stored name reduced to a plain file name.
void TstRequestsEditor::anexos()
{
    PurchasingFixture f;
    preparaSolicitante(f);
    QVERIFY(f.tdb.exec(pedido(990401)));
    QTemporaryDir origem;
    QVERIFY(origem.isValid());
    const QString arquivo = origem.filePath(QStringLiteral("ficha técnica.pdf"));
    const QByteArray conteudo("%PDF-1.4\n\x00\x01\x02 ficha\n", 22);
    {
        // The inner block closes the file before the editor reads it, so the whole content has
        // been written by then.
        QFile a(arquivo);
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write(conteudo);
    }
    Lista l;
    QVERIFY(l.localiza(990401));
    QStringList abertos;
    QList<QByteArray> lidos;
    // Starts at a value no row count can have, so a body that stops early is not mistaken for an
    // empty list.
    int linhasDepoisDoNao = -1;
    ComEditor([&] { l.lista.B_Altera->click(); },
        [&](Editor *e) {
            // The two callbacks stand in for the file dialog and for the program that would open
            // the attachment, so the test runs without either. Both refer to locals of the test
            // and are called while the editor is being driven.
            e->EscolheArquivo = [&] {
                return arquivo;
            };
            e->AbreArquivo = [&](const QString &caminho) {
                abertos << caminho;
                QFile a(caminho);
                // The content is read at the moment of opening; an unreadable file gives a marker
                // text that matches neither expected content.
                lidos << (a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray("<ilegível>"));
            };
            e->B_AdicionaAnexo->click();
            QApplication::processEvents();
            QCOMPARE(e->Q_Anexos->RecordCount(), 1);
            e->B_VisualizaAnexo->click();
            // a name stored with folders opens as its last part, inside the private folder
            QVERIFY(f.tdb.exec(QStringLiteral(
                "insert into korva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao,"
                " numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor) values (990499, 2000, 990401,"
                " '../../fora/segredo.txt', 'abc'::bytea, 0)")));
            e->B_AdicionaAnexo->setEnabled(true);
            e->EscolheArquivo = [] {
                return QString();
            }; // no file chosen: the list is just read again
            // With an empty choice this click adds nothing but reads the list again, which is how
            // the row inserted behind the editor's back appears and the count goes from 1 to 2.
            e->B_AdicionaAnexo->click();
            QCOMPARE(e->Q_Anexos->RecordCount(), 2);
            // Viewing and deleting act on the current row, so the list is moved to the inserted
            // attachment first.
            QVERIFY(e->Q_Anexos->Locate(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS"), QVariant(qint64(990499))));
            e->B_VisualizaAnexo->click();
            // deleting asks first
            f.answers = {MsgAnswer::No};
            e->B_ExcluiAnexo->click();
            linhasDepoisDoNao = e->Q_Anexos->RecordCount();
            // The row is located again before the second attempt. If the refused deletion had
            // moved the list, the wrong attachment would go and the checks on the remaining one
            // would fail.
            QVERIFY(e->Q_Anexos->Locate(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS"), QVariant(qint64(990499))));
            // The single prepared answer was used by the first question, so this deletion is
            // confirmed.
            e->B_ExcluiAnexo->click(); // Yes
            QCOMPARE(e->Q_Anexos->RecordCount(), 1);
            e->B_Sair->click();
            QApplication::processEvents();
        });
    QCOMPARE(linhasDepoisDoNao, 2);
    QVERIFY(f.messages.contains(QStringLiteral("Deseja excluir o arquivo?")));
    // Just one attachment is left, the one chosen from disk, and its stored name carries no folder
    // although a full path was chosen.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select nome_arquivo from korva_mat.solicitacao_compra_anexos"
                                         " where numero_solicitacao = 990401")),
        QStringLiteral("ficha técnica.pdf"));
    // The bytes are compared as hexadecimal text, which also covers the non-printing ones. The
    // other two parts are the values the editor fills in: the supplier flag at 1 and the login
    // that added the file.
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select encode(anexo, 'hex') || '/' || enviar_fornecedor || '/' || usuario"
                                    " from korva_mat.solicitacao_compra_anexos where numero_solicitacao = 990401")),
        QString::fromLatin1(conteudo.toHex()) + QStringLiteral("/1/POSTGRES"));
    QCOMPARE(abertos.size(), 2);
    QCOMPARE(QFileInfo(abertos.at(0)).fileName(), QStringLiteral("ficha técnica.pdf"));
    QCOMPARE(lidos.at(0), conteudo);
    QCOMPARE(QFileInfo(abertos.at(1)).fileName(), QStringLiteral("segredo.txt"));
    QCOMPARE(lidos.at(1), QByteArray("abc"));
    const QString pasta = QFileInfo(abertos.at(0)).absolutePath();
    // Both attachments share one folder although the second name was stored with ../../ in it, so
    // the stored folders had no effect. The two checks after this make sure that folder is neither
    // the one the file came from nor the current directory.
    QCOMPARE(QFileInfo(abertos.at(1)).absolutePath(), pasta);
    QVERIFY(pasta != QFileInfo(arquivo).absolutePath());
    QVERIFY(pasta != QDir::currentPath());
    // the private folder goes with the editor's owner
    QVERIFY(QFileInfo::exists(pasta));
}

void TstRequestsEditor::propostaDeConta_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("tipo");
    // The account must appear as a result of leaving the material, since the test types none.
    QTest::addColumn<QString>("conta"); // proposed on leaving the material; empty: none
    QTest::addColumn<QString>("descricao");
    QTest::newRow("estoque: a conta do grupo") << QString() << 0 << "3101"
                                               << "MATÉRIA-PRIMA PARA PRODUÇÃO";
    // Material 1003 has commitments of its own in its group, so for direct application nothing is
    // proposed and the choice is left to the user.
    QTest::newRow("aplicação direta: grupo com empenhos") << QString() << 1 << QString() << QString();
    // Three steps leave one candidate: the group loses its commitments, is limited to its own
    // consumption accounts, and 3302 is marked for the financial module. With a single account
    // possible, it is proposed.
    QTest::newRow("aplicação direta: grupo sem empenhos, uma só conta")
        << "delete from korva_mat.grupo_objeto_empenho where codigo_familia = 1 and codigo_grupo = 2;"
           "update korva_mat.grupo set permite_todas_contas_consumo = 0 where codigo_familia = 1 and codigo_grupo = 2;"
           "update korva_ger.empenho set tipo_empenho_financeiro = 1 where codigo_empenho = 3302;"
        << 1 << "3302"
        << "MATERIAL DE LIMPEZA E HIGIENE";
    // The same preparation with 3301 marked as well: two accounts are possible, so none is
    // proposed.
    QTest::newRow("aplicação direta: grupo sem empenhos, várias contas")
        << "delete from korva_mat.grupo_objeto_empenho where codigo_familia = 1 and codigo_grupo = 2;"
           "update korva_mat.grupo set permite_todas_contas_consumo = 0 where codigo_familia = 1 and codigo_grupo = 2;"
           "update korva_ger.empenho set tipo_empenho_financeiro = 1 where codigo_empenho in (3301, 3302);"
        << 1 << QString() << QString();
}

// Leaving the material proposes the request's account: the first one the group allows for
// a stock request, the only allowed one for a group without commitments of its own.
void TstRequestsEditor::propostaDeConta()
{
    QFETCH(QString, antes);
    QFETCH(int, tipo);
    QFETCH(QString, conta);
    QFETCH(QString, descricao);
    PurchasingFixture f;
    preparaSolicitante(f);
    if (!antes.isEmpty())
        QVERIFY(f.tdb.exec(antes));
    Lista l;
    QString proposta, rotulo;
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            // Chosen before the material because the proposal is made on leaving that field and
            // depends on the type; changed afterwards, it would test a different path.
            escolheTipo(e, tipo);
            digita(e->DBEdit2->Editor(), QStringLiteral("1003"));
            // Account and description are read before the exit, while the fields still show the
            // request.
            proposta = e->DBEdit14->Text();
            rotulo = e->L_Empenho->text();
            f.answers = {MsgAnswer::No};
            e->B_Sair->click();
            QApplication::processEvents();
        });
    QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(proposta, conta);
    QCOMPARE(rotulo, descricao);
}

// F3 in the material field lists the materials the user may request (a blocked one is not
// there) and the chosen one is taken with its description; F3 in the requester field
// searches the employees by name.
void TstRequestsEditor::pesquisasComF3()
{
    PurchasingFixture f;
    preparaSolicitante(f);
    Lista l;
    QStringList dialogos;
    // The starting values are the opposite of the expected ones, so the test fails if the material
    // search does not open at all.
    bool bloqueadoListado = true, acucarListado = false;
    QString material, descricao, solicitante, nomeSolicitante;
    ComEditor([&] { l.lista.B_Novo->click(); },
        [&](Editor *e) {
            // Replaces the hook ComEditor installed, which would refuse a search window as it does
            // any dialog other than the editor. While this one is in place the two searches are
            // driven by it.
            SetModalHook([&](QDialog *d) {
                dialogos << QString::fromLatin1(d->metaObject()->className());
                d->show();
                QApplication::processEvents();
                if (auto *p2 = qobject_cast<TF_PesquisaGlobal2 *>(d)) {
                    TQuery *q = p2->Query;
                    // The order of the two lookups matters: OK takes the current row, so the
                    // material to be chosen must be located last. Looking for the blocked one
                    // afterwards could leave the list on another row.
                    bloqueadoListado = q->Locate(QStringLiteral("Código"), QVariant(qint64(4099)));
                    acucarListado = q->Locate(QStringLiteral("Código"), QVariant(qint64(1003)));
                    p2->B_OK->click();
                } else if (auto *p1 = qobject_cast<TF_PesquisaGlobal *>(d)) {
                    // This search works by name: the word is typed, the search run and the
                    // resulting row accepted.
                    QTest::keyClicks(p1->Word_Search, QStringLiteral("carlos"));
                    p1->B_PesquisaClick();
                    p1->B_OK->click();
                }
                return d->result();
            });
            e->DBEdit2->Editor()->setFocus();
            // F3 is pressed in the field itself, so the search that opens depends on which field
            // has the focus. Its dialog is handled within this key press, and the chosen code can
            // be read right after it.
            QTest::keyClick(e->DBEdit2->Editor(), Qt::Key_F3);
            material = e->DBEdit2->Text();
            // The description comes from the field behind the text control; with no field attached
            // an empty text is kept, which the later comparison rejects.
            descricao = e->DBTextMaterial->Field() ? e->DBTextMaterial->Field()->AsString() : QString();
            // Enabled by hand, as in saidasDosCampos, so that the field can take the focus and the
            // key.
            e->DBEdit11->setEnabled(true);
            e->DBEdit11->Editor()->setFocus();
            QTest::keyClick(e->DBEdit11->Editor(), Qt::Key_F3);
            solicitante = e->DBEdit11->Text();
            nomeSolicitante = e->L_Funcionario->text();
            // The hook refers to locals of this test, so it is taken away as soon as the searches
            // are over.
            SetModalHook({});
            f.answers = {MsgAnswer::No};
            e->B_Sair->click();
            QApplication::processEvents();
        });
    // Checks both kinds and their order: the material field opens the second search class and the
    // requester field the first.
    QCOMPARE(dialogos,
        (QStringList {QStringLiteral("korva::TF_PesquisaGlobal2"), QStringLiteral("korva::TF_PesquisaGlobal")}));
    QVERIFY(acucarListado);
    QVERIFY(!bloqueadoListado);
    QCOMPARE(material, QStringLiteral("1003"));
    QCOMPARE(descricao, QStringLiteral("AÇÚCAR CRISTAL"));
    QCOMPARE(solicitante, QStringLiteral("2"));
    QCOMPARE(nomeSolicitante, QStringLiteral("CARLOS EDUARDO MARTINS"));
    QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
}

// A request created for a material, quantity, cost object and requester opens with them
// and is saved as typed on.
void TstRequestsEditor::criaSolicitacao()
{
    PurchasingFixture f;
    preparaSolicitante(f);
    // The list form is used without being shown, since the request is started by a direct call and
    // not by its button.
    TF_Solicitacao_Compra2_Novo lista;
    QString material, quantidade, solicitante, numero;
    ComEditor(
        [&] {
            // The values handed over are requester 2, cost object 320, quantity 7.5 and material
            // 1003. The requester is deliberately not employee 90, so a default taken from the
            // login would be noticed.
            lista.Detalhe->CriaSolicitacao(
                lista.Q_Solicitacao_Compra, 2, 320, DecimalExato::DeTexto(QStringLiteral("7.5")), 1003);
        },
        [&](Editor *e) {
            numero = e->DBEditNumero->Text();
            // Read before anything is typed, so these are the values the call itself put in the
            // fields. The quantity given as 7.5 shows as 7,5 in the editor and is stored as 7.5.
            material = e->DBEdit2->Text();
            quantidade = e->DBEdit3->Text();
            solicitante = e->DBEdit11->Text();
            // Only the date, the warehouse and the account are missing; the values given in the
            // call are not typed again and must survive the save.
            digitaData(e, QDate::currentDate().addDays(6));
            digita(e->DBEdit13->Editor(), QStringLiteral("2"));
            digita(e->DBEdit14->Editor(), QStringLiteral("3101"));
            grava(e);
        });
    QVERIFY2(semPendencias(f.messages).isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(material, QStringLiteral("1003"));
    QCOMPARE(quantidade, QStringLiteral("7,5"));
    QCOMPARE(solicitante, QStringLiteral("2"));
    const QString onde = QStringLiteral("from korva_mat.solicitacao_compra where numero_solicitacao = %1").arg(numero);
    // Material, quantity and requester are joined into one text; a null in one of them would make
    // the whole result null and fail the comparison.
    QCOMPARE(f.tdb.scalar(
                 QStringLiteral("select codigo_material || '/' || quantidade || '/' || codigo_funcionario ") + onde),
        QStringLiteral("1003/7.5/2"));
}

// Generates main() with a QApplication, which the widgets and the keyboard events need. The
// generated moc source is included after it because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(TstRequestsEditor)
#include "tst_requests_editor.moc"
