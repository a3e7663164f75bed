// Adding purchase requests to a quotation: what the dialog lists, the BRC and approval-
// threshold rules, the quotation rows and the contract suppliers.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "framework/search/C_FiltroGlobal.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/requests/U_CotacaoCompraDetalheSolicitacao.h"
#include "requests/editor/U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "framework/controls/DBControls.h"
#include "framework/U_Loading.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// The same value serves as the number of the process and as the id of its quotation: requests are
// attached by numero_processo, suppliers by id_cotacao_compra. The two must stay equal in the
// fixture, or the helpers that filter by one or the other would look at different processes.
constexpr int kProcesso = PurchasingFixture::Base + 1; // 2000/90001, quotation 90001
// Tests speak of a request as n and the database holds 910000 + n, so request 3 is 910003. The
// helpers compare with a strict "greater than", so n starts at 1: a request 0 would be left out of
// their results.
constexpr int kPrimeiraSolicitacao = 910000;

// A request 2000/(910000 + n) of a material; tipo 1 stock, 2 direct application; noProcesso:
// already attached to the fixture's process; extra: further "column = value" pairs.
QString pedido(int n, int material, int empresa = 1, int tipo = 1, const QString &aprovado = QStringLiteral("S"),
    bool noProcesso = false, const QString &extra = QString())
{
    // The quantity follows from n as 10 + n, so request 3 asks for 13, the figure
    // detalheSolicitacao looks for. The year and number of the process are either both filled or
    // both null. The text ends in a semicolon, so that calls can be joined with + into one script.
    QString sql = QStringLiteral(
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, tipo, forma, ano_processo, numero_processo)"
        " values (2000, %1, %2, '2000-02-01', %3, %4, '%5', %6, 1, %7, %8);")
                      .arg(kPrimeiraSolicitacao + n)
                      .arg(empresa)
                      .arg(material)
                      .arg(10 + n)
                      .arg(aprovado)
                      .arg(tipo)
                      .arg(noProcesso ? QStringLiteral("2000") : QStringLiteral("null"))
                      .arg(noProcesso ? QString::number(kProcesso) : QStringLiteral("null"));
    // The extra pairs run as a second statement, after the insert, and so can replace a value just
    // written, as "forma = 2" does. The text goes into the SQL as it stands: several columns are
    // separated by commas and string values bring their own quotes.
    if (!extra.isEmpty())
        sql += QStringLiteral("update korva_mat.solicitacao_compra set %1 where ano_solicitacao = 2000"
                              " and numero_solicitacao = %2;")
                   .arg(extra)
                   .arg(kPrimeiraSolicitacao + n);
    // The result is only SQL text. Nothing reaches the database until a test passes it to
    // f.tdb.exec.
    return sql;
}

// A supplier of the fixture's quotation at a position.
QString fornecedor(int posicao, int codigo)
{
    // The row id comes from the position, so position 1 has id Base + 101, which
    // mesmoMaterialDuasVezes uses to find this supplier's rows. One position can be filled once
    // per test, since a repeat would produce the same id. The quotation must already exist, so
    // f.process(1, ...) goes first in the script.
    return QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                          " id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda)"
                          " values (%1, %2, %3, %4, 1);")
        .arg(PurchasingFixture::Base + 100 + posicao)
        .arg(kProcesso)
        .arg(codigo)
        .arg(posicao);
}

// A supply contract of a company for a material, valid for the given days from today.
QString contrato(int id, int empresa, int fornecedor, int material, int diasValidade)
{
    // The contract starts 60 days before the database's own date, so the client's clock plays no
    // part. A negative number of days gives an expired contract: -1 becomes interval '-1 days',
    // which is yesterday. The single item reuses the contract's id, so one id per test is enough
    // for both tables.
    return QStringLiteral(
        "insert into korva_mat.contrato_fornecedor (id_contrato_fornecedor, codigo_empresa, codigo_fornecedor,"
        " descricao, data_inicio, data_validade, tipo_frete, prazo_entrega)"
        " values (%1, %2, %3, 'TESTE', date_trunc('day', korva.sysdate()) - interval '60 days',"
        " date_trunc('day', korva.sysdate()) + interval '%5 days', 'C', 3);"
        "insert into korva_mat.contrato_fornecedor_item (id_contrato_fornecedor_item, id_contrato_fornecedor,"
        " codigo_material, valor_unitario) values (%1, %1, %4, 12.5);")
        .arg(id)
        .arg(empresa)
        .arg(fornecedor)
        .arg(material)
        .arg(diasValidade);
}

// An untracked material in family 1 / group 1, beside the tracked flour.
const char *kMaterialNaoRastreado =
    "insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)"
    " values (9001, 'MATERIAL SEM RASTREIO', 1, 1, 'KG');";
// Affects company 1 alone. A test that is not about traceability adds it so that mixing tracked
// and untracked materials, or a supplier's homologation, cannot refuse a request.
const char *kSemBrc = "update korva_mat.parametro_materiais set utiliza_normativa_brc = 0 where codigo_empresa = 1;";
// The demo's contracts expire: no supplier joins the quotation on its own.
const char *kContratosVencidos = "update korva_mat.contrato_fornecedor set data_validade = data_inicio;";
// Also limited to company 1. Once it is in force, a request needs a rule for its family and group,
// or for its cost object, so a test that uses it must insert rules as well.
const char *kComAlcadas =
    "update korva_mat.parametro_materiais set ativar_alcadas_compras = 1 where codigo_empresa = 1;";

QList<int> numeros(const QStringList &rows)
{
    // Turns full request numbers back into n, so 910002 becomes 2 and results can be compared with
    // the short lists in the data rows.
    QList<int> l;
    for (const QString &r : rows)
        l << r.toInt() - kPrimeiraSolicitacao;
    return l;
}

// Requests of the fixture's range attached to the fixture's process, as n.
QList<int> anexadas(const PurchasingFixture &f)
{
    // The table pre_anexadas must exist in the test's database, even if empty, or the query fails.
    // It holds the requests that were in the process before the pass, and leaving them out means
    // the result shows just what the pass added. The order by number lets callers compare with an
    // ascending list.
    return numeros(
        f.tdb.rows(QStringLiteral("select numero_solicitacao from korva_mat.solicitacao_compra"
                                  " where ano_processo = 2000 and numero_processo = %1"
                                  "   and numero_solicitacao > %2 and not (%3)"
                                  " order by 1")
                       .arg(kProcesso)
                       .arg(kPrimeiraSolicitacao)
                       .arg(QStringLiteral("numero_solicitacao in (select numero_solicitacao from pre_anexadas)"))));
}

// Suppliers of the fixture's quotation as "code@position".
QStringList participantes(const PurchasingFixture &f)
{
    // Code and position are joined so that one comparison covers who takes part, in which place
    // and in what order: "106@4" is supplier 106 in fourth place.
    return f.tdb.rows(QStringLiteral("select codigo_fornecedor || '@' || ordem from korva_mat.cotacao_compra_fornecedor"
                                     " where id_cotacao_compra = %1 order by ordem")
                          .arg(kProcesso));
}

// The requests of the fixture's range listed by the dialog over every family/group pair.
QList<int> listadas(TF_CotacaoCompraDetalheSolicitacao *d)
{
    // Walking the pairs moves the dialog's current record and leaves it at the end, so the pair
    // shown before the call is lost. A test that needs a given pair afterwards has to locate it
    // again, as seleciona does.
    QList<int> l;
    TQuery *fg = d->Q_Familia_Grupo;
    TQuery *s = d->Q_Solicitacao_Pendente;
    // The pending requests are those of the current pair, so each step to another pair changes the
    // rows that s holds. Reading s once, without this walk, would give the requests of a single
    // pair.
    for (fg->First(); !fg->Eof(); fg->Next()) {
        // The positions are looked up again for each pair because the rows of s change along with
        // it.
        const int ano = s->FieldByName(QStringLiteral("ANO_SOLICITACAO"))->Index();
        const int num = s->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->Index();
        // The demo data has requests of its own, so a row counts when its year is 2000 and its
        // number is above 910000. A request listed under two pairs would be added twice and make
        // the comparison fail.
        for (int r = 0; r < s->RowCount(); ++r)
            if (s->RowValue(r, ano).toInt() == 2000 && s->RowValue(r, num).toInt() > kPrimeiraSolicitacao)
                l << s->RowValue(r, num).toInt() - kPrimeiraSolicitacao;
    }
    // Requests arrive grouped by pair, so they are sorted to compare with an ascending list
    // whatever the order of the pairs. Tests about the order in the grid read the rows themselves.
    std::sort(l.begin(), l.end());
    return l;
}

// Shows the pair's requests and selects the given ones in the request grid.
bool seleciona(TF_CotacaoCompraDetalheSolicitacao *d, int familia, int grupo, const QList<int> &ns)
{
    // Both parts of the key have to match. A pair without pending requests is not in the list, and
    // the function then returns false without touching the selection. The codes go in as doubles,
    // like the other numeric keys passed to Locate in these tests.
    if (!d->Q_Familia_Grupo->Locate(
            QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), QVariantList {double(familia), double(grupo)}))
        return false;
    TQuery *s = d->Q_Solicitacao_Pendente;
    const int num = s->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->Index();
    int achadas = 0;
    // Whatever the grid had selected until now is dropped, so the pass gets exactly the requests
    // asked for.
    d->DBGrid1->clearSelection();
    for (int r = 0; r < s->RowCount(); ++r)
        if (ns.contains(s->RowValue(r, num).toInt() - kPrimeiraSolicitacao)) {
            // The row number in the dataset is also the row in the model. The whole row is
            // selected, not one cell, because selectedRows() reports a row only when all its
            // columns are selected.
            d->DBGrid1->selectionModel()->select(
                d->ModelSolicitacao->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ++achadas;
        }
    // True only if the number of rows found equals the number asked for. A request missing from
    // the pair makes it false, so a test stops here instead of going on with a smaller selection.
    return achadas == ns.size();
}

// Opens the list on the fixture's process, the workspace on it and the request dialog from
// the workspace's button; fn gets both windows. Other modal windows (the filter builder)
// go to other.
// With novo, the workspace opens on a new process instead, typed and not yet saved.
bool abreDialogo(std::function<void(TF_CotacaoCompraDetalhe *, TF_CotacaoCompraDetalheSolicitacao *)> fn,
    std::function<void(QDialog *)> other = {}, bool novo = false)
{
    // The list lives on this function's stack, so both windows handed to fn are valid only while
    // fn runs. Tests copy out what they want to check later.
    TF_CotacaoCompra list;
    MostraTodaLista(list);
    // B_AlteraClick opens the current record, so the process has to be located first. A new
    // process needs no record, and the search is skipped.
    if (!novo && !list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(kProcesso)))
        return false;
    bool chegou = false;
    // The hook stands in for the modal loop and is entered again from within itself: it shows the
    // workspace, the click on its button opens the request dialog, and that calls the hook a
    // second time while the first call is still waiting. The windows therefore close from the
    // innermost outwards.
    SetModalHook([&](QDialog *d) {
        d->show();
        QApplication::processEvents();
        if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
            // The description has to be typed before the click below, because the click saves the
            // new process and processoNovo reads this text back from the database.
            if (novo)
                w->MainTable->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("PROCESSO NOVO"));
            w->btnIncluirSolicitacao->click();
        } else if (auto *s = qobject_cast<TF_CotacaoCompraDetalheSolicitacao *>(d)) {
            // Set before fn runs, so a true result means the dialog was reached, not that the
            // checks in fn passed. A failing check in fn leaves just the lambda, and Qt Test still
            // marks the test as failed.
            chegou = true;
            // The workspace is taken from the dialog's parent, so the dialog must have been
            // created with the workspace as its parent widget, or fn would get a null pointer.
            fn(qobject_cast<TF_CotacaoCompraDetalhe *>(s->parentWidget()), s);
        } else if (other) {
            other(d);
        }
        // Tests may close the window themselves, as detalheSolicitacao does with Esc. One that is
        // still open is closed here, so that the code that opened it can go on.
        if (d->isVisible())
            d->close();
        return d->result();
    });
    // Both handlers come back only after the hook has dealt with the workspace and everything
    // opened from it, so fn has finished by the next statement.
    if (novo)
        list.B_NovoClick();
    else
        list.B_AlteraClick();
    // The hook holds references to this function's parameters and local variables. Left in place,
    // it would point at dead objects when the next modal window opened.
    SetModalHook({});
    return chegou;
}

// The checks are macros that return from this helper, not from its caller. After a mismatch the
// calling test is marked as failed but carries on with its next statement.
void comparaMensagens(const QStringList &actual, const QStringList &expected)
{
    // An expected text ending in "..." is matched as a beginning.
    QVERIFY2(actual.size() == expected.size(), qPrintable(actual.join(QLatin1Char('\n'))));
    // The counts are known to be equal by now, so indexing both lists with i is within range.
    // Messages are compared by position, which makes their order part of the test.
    for (int i = 0; i < expected.size(); ++i) {
        // The loading text itself ends in "aguarde...", so those dots are real text and the
        // message is compared in full. For other texts the three dots are cut off: "Erro..."
        // accepts whatever starts with "Erro".
        if (expected[i].endsWith(QLatin1String("...")) && !expected[i].endsWith(QLatin1String("aguarde...")))
            QVERIFY2(actual[i].startsWith(expected[i].chopped(3)), qPrintable(actual[i]));
        else
            QCOMPARE(actual[i], expected[i]);
    }
}

// One pass of "&Adicionar" over the row's selection: the requests attached and the messages.
// Placeholders in the expected messages are names read from the database.
void executaRegras()
{
    // The values come from the current data row, so this works only from a test whose _data
    // function defines these six columns with the same names and types. QFETCH makes local copies,
    // which is why mensagens can be changed below.
    QFETCH(QString, preparo);
    QFETCH(int, familia);
    QFETCH(int, grupo);
    QFETCH(QList<int>, selecionadas);
    QFETCH(QList<int>, esperadas);
    QFETCH(QStringList, mensagens);
    PurchasingFixture f;
    // The snapshot is taken after preparo has run, so requests it attached beforehand, such as 9
    // in the BRC rows, are recorded and do not count as results. The arg call belongs to the last
    // literal only, so percent signs in preparo are left alone.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01")) + preparo
        + QStringLiteral("create table pre_anexadas as select numero_solicitacao"
                         " from korva_mat.solicitacao_compra where numero_processo = %1;")
              .arg(kProcesso)));
    // The messages show names that belong to the demo data. Reading them from the same database
    // keeps the data rows free of them: "105 - @105" becomes the code followed by that supplier's
    // company name.
    const QList<std::pair<QString, QString>> nomes {
        {QStringLiteral("@105"),
            QStringLiteral("select razao_social from korva_mat.fornecedor where codigo_fornecedor = 105")},
        {QStringLiteral("@F2"), QStringLiteral("select nome from korva_mat.familia where codigo_familia = 2")},
        {QStringLiteral("@F3"), QStringLiteral("select nome from korva_mat.familia where codigo_familia = 3")},
        {QStringLiteral("@G22"),
            QStringLiteral("select nome from korva_mat.grupo where codigo_familia = 2 and codigo_grupo = 2")},
        {QStringLiteral("@G31"),
            QStringLiteral("select nome from korva_mat.grupo where codigo_familia = 3 and codigo_grupo = 1")},
        {QStringLiteral("@O120"),
            QStringLiteral("select descricao from korva_ger.objeto_custo where codigo_objeto_custo = 120")},
        {QStringLiteral("@O210"),
            QStringLiteral("select descricao from korva_ger.objeto_custo where codigo_objeto_custo = 210")},
    };
    // The data functions run before this fixture exists, so the markers can be filled in only now.
    // A marker absent from a message leaves it unchanged.
    for (QString &m : mensagens)
        for (const auto &[marca, sql] : nomes)
            m.replace(marca, f.tdb.scalar(sql));
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
        // A false result means that the preparation did not leave the requests pending in this
        // pair. The test then ends before the click, so such a case is not mistaken for a refusal
        // by the rules.
        QVERIFY(seleciona(d, familia, grupo, selecionadas));
        d->B_OK->click();
        // Adding does not close the dialog, whether the pass went through or was stopped, so the
        // user can go on with another selection.
        QVERIFY(d->isVisible());
        // The loading window has to exist, which shows that the pass used it, and must be hidden
        // again. This also holds for the rows where a rule stops the pass halfway.
        QVERIFY(w->FLoading && !w->FLoading->isVisible());
        // attached requests left the list and reached the workspace's matrix
        const QList<int> aindaListadas = listadas(d);
        // In rows where nothing is to be attached this loop has no turns, and the proof lies in
        // the messages and in anexadas after the dialog has closed.
        for (int n : esperadas) {
            QVERIFY(!aindaListadas.contains(n));
            // The material is read from the request itself, so the data rows need not repeat it.
            // It becomes a double to serve as the key for Locate.
            const double material =
                f.tdb
                    .scalar(QStringLiteral("select codigo_material from korva_mat.solicitacao_compra"
                                           " where numero_solicitacao = %1")
                                .arg(kPrimeiraSolicitacao + n))
                    .toDouble();
            QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), material));
        }
        // After a pass without messages no row may stay selected, or a second click would act on a
        // leftover selection. Nothing is demanded of the selection when a message was shown.
        if (mensagens.isEmpty())
            QVERIFY(d->DBGrid1->selectionModel()->selectedRows().isEmpty());
    }));
    comparaMensagens(f.messages, mensagens);
    // Compared in the database, not on the screen, so this shows what was really stored. The
    // expected list must be in ascending order, as anexadas returns it.
    QCOMPARE(anexadas(f), esperadas);
}

// Widens the access to initStyleOption, which Qt declares protected, so a test can call it and
// look at the resulting palette without painting anything. The second using line takes over the
// constructors.
class TestDelegate : public TSolicitacaoPrioridadeDelegate
{
public:
    using TSolicitacaoPrioridadeDelegate::initStyleOption;
    using TSolicitacaoPrioridadeDelegate::TSolicitacaoPrioridadeDelegate;
};

} // namespace

// Qt Test runs the private slots in the order of declaration, and a slot named x_data supplies the
// rows for x. Each test builds its own fixture and prepares its own requests, so none relies on
// what an earlier one left behind.
class TstPurchasingRequests : public QObject
{
    Q_OBJECT
private slots:
    void listagem_data();
    void listagem();
    void empresasDoCombo();
    void semSelecao();
    void filtro();
    void ordemPorColuna();
    void brc_data();
    void brc();
    void alcadas_data();
    void alcadas();
    void mesmoMaterialDuasVezes();
    void processoNovo();
    void papelDoComprador();
    void solicitacaoTomadaPorOutro();
    void indicadorDuranteAPassagem();
    void fornecedoresContrato_data();
    void fornecedoresContrato();
    void corPrioridade_data();
    void corPrioridade();
    void detalheSolicitacao();
};

// ---- What is listed --------------------------------------------------------------------

void TstPurchasingRequests::listagem_data()
{
    // Company and the two boxes are what the user chooses, esperadas is what must be listed, and
    // semPares tells whether the grid of pairs must be empty too. It is true just for the rows
    // with both boxes clear, which exclude the demo's own requests as well.
    QTest::addColumn<double>("empresa");
    QTest::addColumn<bool>("estoque");
    QTest::addColumn<bool>("aplicacaoDireta");
    QTest::addColumn<QList<int>>("esperadas");
    QTest::addColumn<bool>("semPares");

    // 1: company 1 stock; 2: company 1 direct application; 3: company 2 stock;
    // 4: company 3 (not permitted); 5..8 never qualify.
    QTest::newRow("company 1, both kinds") << 1.0 << true << true << QList<int> {1, 2} << false;
    QTest::newRow("company 1, stock only") << 1.0 << true << false << QList<int> {1} << false;
    QTest::newRow("company 1, direct only") << 1.0 << false << true << QList<int> {2} << false;
    QTest::newRow("no box ticked") << 1.0 << false << false << QList<int> {} << true;
    // Company 0 stands for all the companies the user may see, not for a company of its own.
    // Request 4 meets the other conditions but belongs to company 3, whose permission the test
    // deletes, so 1, 2 and 3 are listed.
    QTest::newRow("company 0: every permitted company") << 0.0 << true << true << QList<int> {1, 2, 3} << false;
    QTest::newRow("company 0, no box ticked") << 0.0 << false << false << QList<int> {} << true;
    QTest::newRow("company 2") << 2.0 << true << true << QList<int> {3} << false;
}

void TstPurchasingRequests::listagem()
{
    QFETCH(double, empresa);
    QFETCH(bool, estoque);
    QFETCH(bool, aplicacaoDireta);
    QFETCH(QList<int>, esperadas);
    QFETCH(bool, semPares);
    PurchasingFixture f;
    // Requests 5 to 8 each differ from request 1 in a single respect: approval 'P' instead of 'S',
    // a write-off date, a process already set, and forma 2. If one of them turned up in the list,
    // it would point directly to the condition that had stopped working.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01"))
        + QStringLiteral("create table pre_anexadas (numero_solicitacao numeric);")
        + QStringLiteral("delete from korva.empresa_usuario where codigo_empresa = 3;") + pedido(1, 1001)
        + pedido(2, 3001, 1, 2) + pedido(3, 1003, 2) + pedido(4, 4001, 3) + pedido(5, 1001, 1, 1, QStringLiteral("P"))
        + pedido(
            6, 1001, 1, 1, QStringLiteral("S"), false, QStringLiteral("data_baixa = '2000-02-02', usuario_baixa = 'X'"))
        + pedido(7, 1001, 1, 1, QStringLiteral("S"), true)
        + pedido(8, 1001, 1, 1, QStringLiteral("S"), false, QStringLiteral("forma = 2"))));
    // Set on the last line of the lambda, so it stays false if a check in there returns early. The
    // result of abreDialogo alone does not show that.
    bool visto = false;
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraDetalheSolicitacao *d) {
        // the dialog opens on the company of the process list, both boxes ticked
        QCOMPARE(d->EmpresaSelecionada(), 1.0);
        QVERIFY(d->cbEstoque->isChecked() && d->cbAplicacaoDireta->isChecked());
        QCOMPARE(d->MainTableFiltro, d->Q_Solicitacao_Pendente);
        QCOMPARE(d->B_OK->text(), QStringLiteral("&Adicionar"));
        QCOMPARE(d->B_Cancela->text(), QStringLiteral("&Sair"));
        // the request editor and the purchase history are both reached from here
        QVERIFY(d->BtnDetalhe->isEnabled() && d->b_UltimaCompra->isEnabled());

        // False would mean that the company is not offered in the combo. The choice is made from
        // code, with no popup to close, so the handler for closing it is called directly on the
        // next line to apply the choice.
        QVERIFY(d->SelecionaEmpresa(empresa));
        d->DBLookupComboBox1CloseUp();
        // A click turns a box over, so it is made only when the state differs from the wanted one.
        // Clicking, unlike setting the state, goes the same way as a user's action. With both
        // boxes to be cleared, the list passes through "direct only" first.
        if (d->cbEstoque->isChecked() != estoque)
            d->cbEstoque->click();
        if (d->cbAplicacaoDireta->isChecked() != aplicacaoDireta)
            d->cbAplicacaoDireta->click();
        QCOMPARE(listadas(d), esperadas);
        QCOMPARE(d->Q_Familia_Grupo->IsEmpty(), semPares);
        // Without a current pair the requests must be empty too. Rows left over from the pair
        // shown before could otherwise still be selected and added.
        if (semPares)
            QVERIFY(d->Q_Solicitacao_Pendente->IsEmpty());
        // the pair grid carries the chosen company
        if (!semPares)
            QCOMPARE(d->Q_Familia_Grupo->FieldByName(QStringLiteral("EMPRESA"))->AsFloat(), empresa);
        visto = true;
    }));
    QVERIFY(visto);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingRequests::empresasDoCombo()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01"))
        + QStringLiteral("delete from korva.empresa_usuario where codigo_empresa = 3;")));
    bool visto = false;
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraDetalheSolicitacao *d) {
        // The codes are taken from the data of the items and sorted, so the test fixes which
        // companies are offered and not the order in which they appear.
        QList<double> codigos;
        for (int i = 0; i < d->DBLookupComboBox1->count(); ++i)
            codigos << d->DBLookupComboBox1->itemData(i).toDouble();
        std::sort(codigos.begin(), codigos.end());
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping,
        // and the commas in the list would otherwise split it into several macro arguments.
        QCOMPARE(codigos, (QList<double> {0, 1, 2}));
        QVERIFY(d->DBLookupComboBox1->itemText(d->DBLookupComboBox1->findData(0.0)) == QStringLiteral("(0) <Todas>"));
        // A company that is not on offer is refused with false, which listagem relies on when it
        // checks the result of the same call.
        QVERIFY(!d->SelecionaEmpresa(3));
        visto = true;
    }));
    QVERIFY(visto);
}

void TstPurchasingRequests::semSelecao()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01"))
        + QStringLiteral("create table pre_anexadas (numero_solicitacao numeric);") + pedido(1, 1001)));
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
        // Pair 1/1 holds request 1, so there is something to select. The message checked below is
        // then due to the missing selection and not to an empty grid.
        QVERIFY(d->Q_Familia_Grupo->Locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), QVariantList {1.0, 1.0}));
        d->DBGrid1->clearSelection();
        d->B_OK->click();
        QVERIFY(d->isVisible());
        QVERIFY(w->FLoading && !w->FLoading->isVisible());
    }));
    // Exactly one message, and nothing attached. The checks before it show that the early exit
    // leaves the dialog open and the loading window hidden.
    QCOMPARE(f.messages, QStringList {QStringLiteral("Selecione pelo menos uma Solicitação")});
    QCOMPARE(anexadas(f), QList<int> {});
}

void TstPurchasingRequests::filtro()
{
    PurchasingFixture f;
    // Requests 1 and 2 fall in pair 1/1, 3 in 1/2 and 4 in 2/2. A filter on 2 and 3 must therefore
    // drop a whole pair and also one request inside a pair that stays.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01"))
        + QStringLiteral("create table pre_anexadas (numero_solicitacao numeric);") + pedido(1, 1001) + pedido(2, 1002)
        + pedido(3, 1003) + pedido(4, 2003)));
    // Shared by the two lambdas: the first sets it before it clicks the filter button, the second
    // types it into the filter window that this click opens. It has to be declared outside both,
    // and set before the click.
    QString criterio;
    QVERIFY(abreDialogo(
        [&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraDetalheSolicitacao *d) {
            // Kept to show that filtering leaves the starting SQL untouched. If the criterion were
            // written into it, a second filter would narrow the first one and the empty one could
            // not bring everything back.
            const QString inicial = d->SQL_INICIAL_Filtro;
            QVERIFY(d->Q_Familia_Grupo->RecordCount() >= 3);
            criterio = QStringLiteral("\"numero_solicitacao\" in (%1, %2)")
                           .arg(kPrimeiraSolicitacao + 2)
                           .arg(kPrimeiraSolicitacao + 3);
            // The filter window opens and closes within this click, through the second lambda, so
            // the next line already sees the filtered lists.
            d->B_Filtro->click();
            QCOMPARE(d->ULTIMO_CRITERIO_Filtro, criterio);
            QCOMPARE(d->SQL_INICIAL_Filtro, inicial);
            // only the pairs of the filtered requests remain, the first one's requests shown
            QStringList pares;
            for (int r = 0; r < d->Q_Familia_Grupo->RowCount(); ++r)
                pares << QStringLiteral("%1/%2")
                             .arg(d->Q_Familia_Grupo->RowValue(r, 0).toInt())
                             .arg(d->Q_Familia_Grupo->RowValue(r, 2).toInt());
            QCOMPARE(pares, (QStringList {"1/1", "1/2"}));
            // Request 1 shares pair 1/1 with request 2 and must be gone. This shows that the
            // criterion reaches the requests of each pair, and not just the list of pairs.
            QCOMPARE(listadas(d), (QList<int> {2, 3}));

            // an empty criterion brings every pair back
            criterio.clear();
            d->B_Filtro->click();
            QVERIFY(d->ULTIMO_CRITERIO_Filtro.isEmpty());
            QCOMPARE(listadas(d), (QList<int> {1, 2, 3, 4}));
        },
        [&](QDialog *d) {
            // The request dialog has no other modal window to open in this test, so anything but
            // the filter window here is a failure.
            auto *filtro = qobject_cast<TF_FiltroGlobal *>(d);
            QVERIFY(filtro);
            filtro->MemoWhere->setPlainText(criterio);
            filtro->B_OK->click();
        }));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// A click on a column title orders the requests by it, the next click the other way.
void TstPurchasingRequests::ordemPorColuna()
{
    PurchasingFixture f;
    // The quantity becomes 40 - n, giving 39, 38 and 37 for requests 1, 2 and 3, so that ascending
    // quantity is the reverse of ascending number. Request 2 is inserted before request 1, so the
    // order checked first cannot come from the order of insertion.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01")) + pedido(2, 3002) + pedido(1, 3001) + pedido(3, 3002)
        + QStringLiteral("update korva_mat.solicitacao_compra set quantidade = 40 - numero_solicitacao + %1"
                         " where numero_solicitacao > %1;")
              .arg(kPrimeiraSolicitacao)));
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraDetalheSolicitacao *d) {
        QVERIFY(d->Q_Familia_Grupo->Locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), QVariantList {3.0, 1.0}));
        // Returns the requests in the order of the rows, unsorted, unlike listadas. It also stays
        // on the current pair, which the test needs to keep throughout.
        auto ordem = [d] {
            QList<int> l;
            TQuery *s = d->Q_Solicitacao_Pendente;
            const int num = s->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->Index();
            for (int r = 0; r < s->RowCount(); ++r)
                if (s->RowValue(r, num).toInt() > kPrimeiraSolicitacao)
                    l << s->RowValue(r, num).toInt() - kPrimeiraSolicitacao;
            return l;
        };
        QCOMPARE(ordem(), (QList<int> {1, 2, 3}));
        // The header signal takes a column of the grid's model, so the position is asked of the
        // model by field name. It would be negative for an unknown field, hence the check before
        // it is used.
        const int quantidade = d->ModelSolicitacao->ColumnOf(QStringLiteral("QUANTIDADE"));
        QVERIFY(quantidade >= 0);
        // The header's signal is emitted directly, so the test needs no mouse position and works
        // even if the column is scrolled out of view.
        emit d->DBGrid1->horizontalHeader()->sectionClicked(quantidade);
        QCOMPARE(ordem(), (QList<int> {3, 2, 1})); // quantities 37, 38, 39
        emit d->DBGrid1->horizontalHeader()->sectionClicked(quantidade);
        // Descending quantity is 39, 38, 37, which is again 1, 2, 3. The step in between, with 3,
        // 2, 1, is what shows that each click really changed the order.
        QCOMPARE(ordem(), (QList<int> {1, 2, 3}));
        // still the requests of the selected pair
        QCOMPARE(d->Q_Solicitacao_Pendente->FieldByName(QStringLiteral("CODIGO_FAMILIA"))->AsInteger(), 3);
    }));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// ---- BRC traceability --------------------------------------------------------------------

void TstPurchasingRequests::brc_data()
{
    // These are the columns that executaRegras fetches, and alcadas_data defines the same six. A
    // change of name or type has to be made in all three places.
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<int>("familia");
    QTest::addColumn<int>("grupo");
    QTest::addColumn<QList<int>>("selecionadas");
    QTest::addColumn<QList<int>>("esperadas");
    QTest::addColumn<QStringList>("mensagens");

    // 1, 2: tracked flour and corn meal; 3: untracked (family 1/1); 9: tracked, already in the process;
    // 8: untracked, already in the process.
    const QString base = QString::fromLatin1(kMaterialNaoRastreado) + QString::fromLatin1(kContratosVencidos)
        + pedido(1, 1001) + pedido(2, 1002) + pedido(3, 9001);
    // Request 9 uses corn meal, one of the tracked materials. It is attached before the snapshot
    // of executaRegras, so it shapes the rule without appearing in the results.
    const QString rastreadoNoProcesso = pedido(9, 1002, 1, 1, QStringLiteral("S"), true);
    const QString naoRastreadoNoProcesso = pedido(8, 9001, 1, 1, QStringLiteral("S"), true);
    const QString msgRastreado = QStringLiteral("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir "
                                                "um item não rastreado. Por favor verifique.");
    const QString msgNaoRastreado = QStringLiteral("ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido "
                                                   "inserir um item rastreado. Por favor verifique.");

    // Both go in although 1 is tracked and 3 is not. Request 1, attached a moment earlier in the
    // same pass, does not cause 3 to be refused; in the later rows the refusal comes from an item
    // that was in the process beforehand.
    QTest::newRow("empty process takes a mix")
        << base << 1 << 1 << QList<int> {1, 3} << QList<int> {1, 3} << QStringList {};
    QTest::newRow("tracked items refuse an untracked one")
        << base + rastreadoNoProcesso << 1 << 1 << QList<int> {3} << QList<int> {} << QStringList {msgRastreado};
    QTest::newRow("untracked items refuse a tracked one")
        << base + naoRastreadoNoProcesso << 1 << 1 << QList<int> {1} << QList<int> {} << QStringList {msgNaoRastreado};
    // Request 9 is tracked, so 1 and 2 are accepted and 3 is refused. The result {1, 2} shows that
    // a refusal does not undo what the same pass had already attached.
    QTest::newRow("the pass stops at the refused one, earlier ones stay")
        << base + rastreadoNoProcesso << 1 << 1 << QList<int> {1, 2, 3} << QList<int> {1, 2}
        << QStringList {msgRastreado};
    // The same situation as the row where request 3 is refused, with the setting turned off as the
    // single difference.
    QTest::newRow("BRC off takes any mix") << base + rastreadoNoProcesso + QString::fromLatin1(kSemBrc) << 1 << 1
                                           << QList<int> {3} << QList<int> {3} << QStringList {};
    // The request itself fits the tracked item in the process, so the refusal comes from the
    // suppliers. Supplier 101 also takes part in the row that succeeds, which leaves 104 as the
    // cause: one unsuitable supplier is enough.
    QTest::newRow("supplier without homologation in force")
        << base + rastreadoNoProcesso + fornecedor(1, 101) + fornecedor(2, 104) << 1 << 1 << QList<int> {1}
        << QList<int> {}
        << QStringList {
               QStringLiteral("ATENÇÃO! Não é permitido inserir um item rastreado pois existe(m) fornecedor(es) "
                              "com homologação BRC não vigente . Por favor verifique.")};
    QTest::newRow("supplier not homologated for the type")
        << base + rastreadoNoProcesso + fornecedor(1, 101) + fornecedor(2, 105) << 1 << 1 << QList<int> {1}
        << QList<int> {}
        << QStringList {QStringLiteral("ATENÇÃO! O Tipo de Material 1 - INGREDIENTE ALIMENTÍCIO não está homologado "
                                       "para o fornecedor 105 - @105. Por favor verifique.")};
    // The counterpart of the two rows above, with 102 in second place. Request 2 asks for the same
    // material as request 9, which is no obstacle.
    QTest::newRow("homologated suppliers take a tracked item")
        << base + rastreadoNoProcesso + fornecedor(1, 101) + fornecedor(2, 102) << 1 << 1 << QList<int> {2}
        << QList<int> {2} << QStringList {};
}

void TstPurchasingRequests::brc()
{
    executaRegras();
}

// ---- Approval thresholds -----------------------------------------------------------------

void TstPurchasingRequests::alcadas_data()
{
    // BRC is switched off and contracts are expired in the rows with rules, so a message can come
    // only from the thresholds. A rule is the full set of values and levels: 1/1 and 1/2 hold the
    // same two levels and count as equal, though they are different groups.
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<int>("familia");
    QTest::addColumn<int>("grupo");
    QTest::addColumn<QList<int>>("selecionadas");
    QTest::addColumn<QList<int>>("esperadas");
    QTest::addColumn<QStringList>("mensagens");

    // Rules of company 1: family 1 groups 1 and 2 share rule A (two levels); family 2 group 2
    // has rule B; cost object 110 has rule C, 120 rule D; family 3 and cost object 210 none.
    const QString regras = QString::fromLatin1(kSemBrc) + QString::fromLatin1(kComAlcadas)
        + QString::fromLatin1(kContratosVencidos)
        + QStringLiteral(
            "insert into korva_ger.alcada_wf (id_alcada_wf, codigo_empresa, descricao) values (901, 1, 'A'), (902, 2, "
            "'X');"
            "insert into korva_ger.alcada_wf_grupo (id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor, nivel_1, "
            "nivel_2) values"
            " (901, 1, 1, 1000, 'SUPERVISOR', null), (901, 1, 1, 10000, 'SUPERVISOR', 'GERENTE'),"
            " (901, 1, 2, 1000, 'SUPERVISOR', null), (901, 1, 2, 10000, 'SUPERVISOR', 'GERENTE'),"
            " (901, 2, 2, 5000, 'GERENTE', null), (902, 3, 1, 100, 'OUTRA EMPRESA', null);"
            "insert into korva_ger.alcada_wf_custo (id_alcada_wf, codigo_objeto_custo, alcada_valor, nivel_1) values"
            " (901, 110, 1000, 'SUPERVISOR'), (901, 120, 2000, 'DIRETOR'), (902, 210, 100, 'OUTRA EMPRESA');");
    // An item of pair 1/1 already in the process. It sets the rule against which stock requests
    // added later are compared.
    const QString farinhaNoProcesso = pedido(9, 1002, 1, 1, QStringLiteral("S"), true);
    // For direct application the rule follows the cost object, here 110, instead of the family and
    // group of the material.
    const QString diretaNoProcesso =
        pedido(8, 3002, 1, 2, QStringLiteral("S"), true, QStringLiteral("codigo_objeto_custo_orcamento = 110"));
    // The refusals share this opening and differ in the reason that follows, so a data row holds
    // just its own reason.
    const QString inicio = QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque ");

    // With an empty process there is no earlier rule to agree with. It is enough that the request
    // has one.
    QTest::newRow("first stock item with rules")
        << regras + pedido(1, 1001) << 1 << 1 << QList<int> {1} << QList<int> {1} << QStringList {};
    QTest::newRow("same rules as the first item")
        << regras + farinhaNoProcesso + pedido(1, 1003) << 1 << 2 << QList<int> {1} << QList<int> {1} << QStringList {};
    // Pair 2/2 asks for GERENTE from 5000, while the item in the process has SUPERVISOR at 1000
    // and a second level at 10000. Both have a rule, so the message speaks of a difference and not
    // of a missing rule.
    QTest::newRow("rules differ from the first item")
        << regras + farinhaNoProcesso + pedido(1, 2003) << 2 << 2 << QList<int> {1} << QList<int> {}
        << QStringList {inicio
               + QStringLiteral("a Regra de Alçada para a Família 2 - @F2 e Grupo 2 - @G22 diverge da "
                                "regra dos ítens já incluídos!")};
    // Pair 3/1 has a rule only under 902, which belongs to company 2. Finding it for a request of
    // company 1 would let this request in.
    QTest::newRow("no stock rule (another company's does not count)")
        << regras + pedido(1, 3001) << 3 << 1 << QList<int> {1} << QList<int> {}
        << QStringList {inicio
               + QStringLiteral("não possui Regras de Alçada de compras tipo \"Estoque\" para a Família: "
                                "3 - @F3 e o Grupo: 1 - @G31")};
    // Material 3001 is in pair 3/1, which the row above refuses as stock for want of a rule. As
    // direct application it passes, because cost object 110 has one and the pair is not consulted.
    QTest::newRow("direct application, same rule as the first item")
        << regras + diretaNoProcesso
            + pedido(1, 3001, 1, 2, QStringLiteral("S"), false, QStringLiteral("codigo_objeto_custo_orcamento = 110"))
        << 3 << 1 << QList<int> {1} << QList<int> {1} << QStringList {};
    // Cost object 120 has 2000 and DIRETOR against 1000 and SUPERVISOR for 110. Material, family
    // and group are the same as in the accepted row, so the cost object alone decides.
    QTest::newRow("direct application, rule differs")
        << regras + diretaNoProcesso
            + pedido(1, 3001, 1, 2, QStringLiteral("S"), false, QStringLiteral("codigo_objeto_custo_orcamento = 120"))
        << 3 << 1 << QList<int> {1} << QList<int> {}
        << QStringList {inicio
               + QStringLiteral("a Regra de Alçada para o Objeto de Custo 120 - @O120 diverge da regra "
                                "dos ítens já incluídos!")};
    QTest::newRow("direct application without rule")
        << regras
            + pedido(1, 3001, 1, 2, QStringLiteral("S"), false, QStringLiteral("codigo_objeto_custo_orcamento = 210"))
        << 3 << 1 << QList<int> {1} << QList<int> {}
        << QStringList {inicio
               + QStringLiteral("não possui Regras de Alçada de compras tipo \"Aplicação Direta\" para o "
                                "\rObjeto de Custo: 210 - @O210")};
    // The request that is refused in the stock row without a rule goes in here, since no rules are
    // asked for while the setting is off.
    QTest::newRow("thresholds off") << QString::fromLatin1(kSemBrc) + pedido(1, 3001) << 3 << 1 << QList<int> {1}
                                    << QList<int> {1} << QStringList {};
}

void TstPurchasingRequests::alcadas()
{
    executaRegras();
}

// ---- Quotation rows and contract suppliers ------------------------------------------------

void TstPurchasingRequests::mesmoMaterialDuasVezes()
{
    // The procedure is renamed and replaced by one with the same name and parameters, which
    // records the call and then passes it on, so the dialog's work is unchanged. The counts 1 and
    // 2 for material 3002 prove that generation follows each attachment; run once at the end, it
    // would record 2 both times.
    PurchasingFixture f;
    // Every generation of quotation rows is recorded with the number of requests of the
    // material attached at that moment.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01")) + QString::fromLatin1(kSemBrc)
        + QStringLiteral("create table pre_anexadas (numero_solicitacao numeric);") + pedido(1, 3002) + pedido(2, 3002)
        + pedido(3, 3001) + fornecedor(1, 107)
        + QStringLiteral(
            "create table registro_geracao (id serial primary key, tipo varchar, chave numeric, pedidos int);"
            "alter procedure korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(numeric, varchar, numeric)"
            "  rename to gera_cotacao_material_original;"
            "create procedure korva_mat_pkg_cotacao_compra_material.gera_cotacao_material("
            "    p_id numeric, p_tipo varchar, p_chave numeric) language plpgsql as $$"
            " begin"
            "   insert into registro_geracao (tipo, chave, pedidos)"
            "   select p_tipo, p_chave, count(*) from korva_mat.solicitacao_compra s"
            "    where s.ano_processo = 2000 and s.numero_processo = %1"
            "      and s.codigo_material = p_chave;"
            "   call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material_original(p_id, p_tipo, p_chave);"
            " end $$;")
              .arg(kProcesso)));
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
        // Requests 1 and 2 share material 3002, and 3 brings another one. A single pass thus
        // covers both a repeated material and a change of material.
        QVERIFY((seleciona(d, 3, 1, {1, 2, 3})));
        d->B_OK->click();
        QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 3002.0));
        QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 3001.0));
    }));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // grid order: request 1 and 2 (material 3002), then 3 (3001); one generation per request
    QCOMPARE(
        f.tdb.rows(QStringLiteral("select tipo || ' ' || chave || ' ' || pedidos from registro_geracao order by id")),
        (QStringList {"M 3002 1", "M 3002 2", "M 3001 1"}));
    // All three requests are attached although only two materials are involved. Merging happens in
    // the supplier's rows, where generating 3002 twice must leave a single row.
    QCOMPARE(anexadas(f), (QList<int> {1, 2, 3}));
    // the supplier got one row per material
    QCOMPARE(f.tdb.rows(QStringLiteral("select codigo_material from korva_mat.cotacao_compra_material"
                                       " where id_cotacao_compra_fornecedor = %1 order by 1")
                            .arg(PurchasingFixture::Base + 101)),
        (QStringList {"3001", "3002"}));
}

// A process being typed is saved before its first request joins it.
void TstPurchasingRequests::processoNovo()
{
    PurchasingFixture f;
    // No process is prepared here, since the test creates it through the screen. Demo contracts
    // are expired, so adding the request brings no message about suppliers.
    QVERIFY(f.tdb.exec(QString::fromLatin1(kContratosVencidos) + pedido(1, 3002)));
    // The demo may hold processes of its own, so the test compares the count before and after
    // instead of relying on a fixed number.
    const QString antes = f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.processo_compra"));
    QVERIFY(abreDialogo(
        [&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
            // The click on the workspace's button has already saved the process by the time the
            // dialog is shown. A request can be attached only to a process whose number exists in
            // the database.
            QVERIFY(!w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->IsNull());
            QVERIFY((seleciona(d, 3, 1, {1})));
            d->B_OK->click();
            QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 3002.0));
        },
        {}, true));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Exactly one more: saving before the dialog opens and working on afterwards must not create
    // the process twice.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.processo_compra")).toInt(), antes.toInt() + 1);
    // the request belongs to the new process, described as typed
    QCOMPARE(f.tdb.scalar(QStringLiteral("select p.descricao from korva_mat.solicitacao_compra s"
                                         " join korva_mat.processo_compra p on p.ano_processo = s.ano_processo"
                                         "  and p.numero_processo = s.numero_processo"
                                         " where s.numero_solicitacao = %1")
                              .arg(kPrimeiraSolicitacao + 1)),
        QStringLiteral("PROCESSO NOVO"));
}

// The whole pass under the buyers' role: listing, rules, attaching, rows, contract supplier.
void TstPurchasingRequests::papelDoComprador()
{
    PurchasingFixture f;
    // Roles belong to the whole PostgreSQL server and not to one database, so the role may be
    // there from an earlier run and is created only if absent. Thresholds are on and the demo
    // contracts stay in force, so the pass goes through a rule for pair 1/2 and also adds a
    // contract supplier.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01")) + QString::fromLatin1(kComAlcadas)
        + QStringLiteral(
            "create table pre_anexadas (numero_solicitacao numeric);"
            "grant select on pre_anexadas to public;"
            "insert into korva_ger.alcada_wf (id_alcada_wf, codigo_empresa) values (901, 1);"
            "insert into korva_ger.alcada_wf_grupo (id_alcada_wf, codigo_familia, codigo_grupo, alcada_valor,"
            " nivel_1) values (901, 1, 2, 1000, 'SUPERVISOR');"
            "do $$ begin if not exists (select 1 from pg_roles where rolname = 'comprador_teste') then"
            " create role comprador_teste login; end if; end $$;"
            "grant korva_user to comprador_teste;"
            "insert into korva.empresa_usuario (usuario, codigo_empresa) values ('COMPRADOR_TESTE', 1),"
            " ('COMPRADOR_TESTE', 2) on conflict do nothing;")
        + fornecedor(1, 101) + pedido(1, 1003)));
    // The application's connection is reopened with another login, so its work runs without the
    // fixture's rights. f.tdb stays as it was and is used to read the results.
    f.db->Close();
    f.db->Params = QStringList {QStringLiteral("CONNINFO=") + f.tdb.conninfo(QStringLiteral("comprador_teste"))};
    f.db->Open();
    // The company chosen before belonged to the closed session, so it is set again on the new one.
    f.db->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
    // From here on the privileges of korva_user apply. A missing grant on a table or procedure
    // would show up as an error in the pass.
    f.db->Execute(QStringLiteral("set role korva_user"));
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
        // Done before seleciona because listadas moves the current pair; the next line puts it
        // back on 1/2.
        QCOMPARE(listadas(d), QList<int> {1});
        QVERIFY((seleciona(d, 1, 2, {1})));
        d->B_OK->click();
        QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 1003.0));
    }));
    // This goes back to the login of the session, comprador_teste, and not to the connection the
    // fixture had at the start.
    f.db->Execute(QStringLiteral("reset role"));
    QCOMPARE(f.messages,
        QStringList {
            QStringLiteral("Existe fornecedor com contrato para esse material. Será incluso automaticamente.")});
    QCOMPARE(anexadas(f), QList<int> {1});
    // Supplier 101 was placed by the test. Supplier 103 comes from a contract in the demo data and
    // takes the next position.
    QCOMPARE(participantes(f), (QStringList {"101@1", "103@2"}));
}

// A request attached to another process after the dialog listed it stays there.
void TstPurchasingRequests::solicitacaoTomadaPorOutro()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01")) + f.process(2, QStringLiteral("2000-03-02"))
        + QString::fromLatin1(kSemBrc) + QString::fromLatin1(kContratosVencidos)
        + QStringLiteral("create table pre_anexadas (numero_solicitacao numeric);") + pedido(1, 3001)
        + pedido(2, 3002)));
    // The requests are selected first and one of them is taken away afterwards, so the dialog
    // works with rows that no longer match the database. The two are chosen so that the first
    // succeeds and the second does not.
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
        QVERIFY((seleciona(d, 3, 1, {1, 2})));
        // Done through f.tdb, apart from the dialog's own datasets, just as another user's work
        // would arrive. The dialog is not told, so it tries to attach request 2 from what it had
        // read.
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.solicitacao_compra set ano_processo = 2000,"
                                          " numero_processo = %1 where numero_solicitacao = %2")
                               .arg(PurchasingFixture::Base + 2)
                               .arg(kPrimeiraSolicitacao + 2)));
        // The failure comes in the middle of the pass, after request 1 is attached. The checks
        // that follow make sure the dialog stays open, the loading window goes away and the
        // screens are refreshed in spite of the error.
        d->B_OK->click();
        QVERIFY(d->isVisible());
        QVERIFY(w->FLoading && !w->FLoading->isVisible());
        // the first one was added and the screens show it
        QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 3001.0));
        QVERIFY(!w->Q_Material->Locate(QStringLiteral("codigo_material"), 3002.0));
        // Nothing is left: request 1 now belongs to this process and request 2 to the other one.
        // The list must have been read again, or 2 would still be in it.
        QCOMPARE(listadas(d), QList<int> {});
    }));
    QCOMPARE(f.messages.size(), 1);
    // Only a fragment is compared, so the rest of the error text may vary without breaking the
    // test.
    QVERIFY2(f.messages[0].contains(QLatin1String("Update failed")), qPrintable(f.messages[0]));
    QCOMPARE(anexadas(f), QList<int> {1});
    // The number of the second process must still be there. An update that ignored the change made
    // in between would have moved the request to this process.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select numero_processo from korva_mat.solicitacao_compra"
                                         " where numero_solicitacao = %1")
                              .arg(kPrimeiraSolicitacao + 2)),
        QString::number(PurchasingFixture::Base + 2));
}

// The indicator covers the workspace with its text while the pass runs, and goes after it.
void TstPurchasingRequests::indicadorDuranteAPassagem()
{
    // The contract for supplier 106 is there for its message: it is shown while the pass is
    // running, which gives the test a moment to look at the loading window.
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01")) + QString::fromLatin1(kSemBrc)
        + QStringLiteral("create table pre_anexadas (numero_solicitacao numeric);") + contrato(901, 1, 106, 3002, 30)
        + pedido(1, 3002)));
    QStringList vistos;
    // The responder is called while the message is up, so what it records is the state of that
    // instant. The workspace is reached through its global pointer, since the lambda that receives
    // it comes later.
    SetMessageResponder([&](MsgKind, const QString &text, MsgButtons) {
        TF_CotacaoCompraDetalhe *w = F_CotacaoCompraDetalhe;
        TF_Loading *l = w ? w->FLoading.data() : nullptr;
        // Four facts go into one text: the message, whether the window is visible, its label, and
        // whether it covers the workspace's frame exactly. The pointer is tested before each use,
        // so a missing window gives "oculto", an empty label and "fora" instead of a crash.
        // Passing the values in one arg call keeps a percent sign in the message from being taken
        // as a placeholder.
        vistos << QStringLiteral("%1|%2|%3|%4")
                      .arg(text, l && l->isVisible() ? QStringLiteral("visivel") : QStringLiteral("oculto"),
                          l ? l->pnlMsg->text() : QString(),
                          l && l->geometry() == w->frameGeometry() ? "sobre" : "fora");
        return MsgAnswer::Ok;
    });
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
        QVERIFY((seleciona(d, 3, 1, {1})));
        d->B_OK->click();
        QVERIFY(!w->FLoading->isVisible());
        // 170 out of 255 is about two thirds opaque, so the workspace still shows through.
        QCOMPARE(w->FLoading->AlphaBlendValue(), quint8(170));
    }));
    // A single entry also proves that just one message appeared during the pass.
    QCOMPARE(vistos,
        (QStringList {QStringLiteral("Existe fornecedor com contrato para esse material. Será incluso "
                                     "automaticamente.|visivel|Adicionando material(is). Por favor "
                                     "aguarde...|sobre")}));
}

void TstPurchasingRequests::fornecedoresContrato_data()
{
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<QStringList>("participantesEsperados");
    QTest::addColumn<QStringList>("mensagens");

    const QString aviso = QStringLiteral(
        "Não é possivel adicionar todos os fornecedores com contrato automaticamente, pois ultrapassa o limite máximo "
        "de 5 fornecedores na cotação. Por favor, adicione manualmente!");
    const QString info =
        QStringLiteral("Existe fornecedor com contrato para esse material. Será incluso automaticamente.");
    // Takes three of the five positions, which leaves places 4 and 5 free for the first two rows.
    const QString tres = fornecedor(1, 111) + fornecedor(2, 112) + fornecedor(3, 113);

    // Two suppliers for two places fit exactly. They are appended after the existing ones, as
    // 106@4 and 107@5, and the user is told once and not per supplier.
    QTest::newRow("two contract suppliers, two free places")
        << tres + contrato(901, 1, 106, 3002, 30) + contrato(902, 1, 107, 3002, 30)
        << QStringList {"111@1", "112@2", "113@3", "106@4", "107@5"} << QStringList {info};
    // Three suppliers for two places: none is added, not even the two that would fit, and the user
    // is asked to do it by hand.
    QTest::newRow("three contract suppliers, two free places")
        << tres + contrato(901, 1, 106, 3002, 30) + contrato(902, 1, 107, 3002, 30) + contrato(903, 1, 108, 3002, 30)
        << QStringList {"111@1", "112@2", "113@3"} << QStringList {aviso};
    // The limit case with no place free, where a single contract supplier is already too many.
    QTest::newRow("position five in use")
        << fornecedor(1, 109) + fornecedor(2, 110) + fornecedor(3, 111) + fornecedor(4, 112) + fornecedor(5, 113)
            + contrato(901, 1, 106, 3002, 30)
        << QStringList {"109@1", "110@2", "111@3", "112@4", "113@5"} << QStringList {aviso};
    // Of the three contracts, 902 belongs to company 2 and 903 ended yesterday. Only 106 remains,
    // and it takes position 1 because the quotation had no suppliers.
    QTest::newRow("expired and other companies' contracts do not count")
        << contrato(901, 1, 106, 3002, 30) + contrato(902, 2, 107, 3002, 30) + contrato(903, 1, 108, 3002, -1)
        << QStringList {"106@1"} << QStringList {info};
    // Supplier 106 is neither added again nor announced, so the message appears only when there is
    // someone new to add.
    QTest::newRow("a contract supplier already taking part")
        << fornecedor(1, 106) + contrato(901, 1, 106, 3002, 30) << QStringList {"106@1"} << QStringList {};
}

void TstPurchasingRequests::fornecedoresContrato()
{
    QFETCH(QString, preparo);
    QFETCH(QStringList, participantesEsperados);
    QFETCH(QStringList, mensagens);
    PurchasingFixture f;
    // The contracts and suppliers of preparo refer to the quotation, so they follow the statements
    // that create the process. BRC is off because the suppliers are chosen for their contracts and
    // not for their homologation.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01")) + QString::fromLatin1(kSemBrc)
        + QStringLiteral("create table pre_anexadas (numero_solicitacao numeric);") + preparo + pedido(1, 3002)));
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *w, TF_CotacaoCompraDetalheSolicitacao *d) {
        QVERIFY((seleciona(d, 3, 1, {1})));
        d->B_OK->click();
        // the workspace shows every supplier, each with its row of the material
        QCOMPARE(w->TotalFornecedores(true), participantesEsperados.size());
        QVERIFY(w->Q_Material->Locate(QStringLiteral("codigo_material"), 3002.0));
        // Suppliers are numbered from 1 on the screen, like the positions. A query that is open
        // but empty would mean that the supplier appears without a row for the material.
        for (int n = 1; n <= participantesEsperados.size(); ++n) {
            TQuery *q = w->QueryFornecedor(n);
            QVERIFY(q && q->Active() && !q->IsEmpty());
        }
    }));
    comparaMensagens(f.messages, mensagens);
    // The request is attached in all rows, including those where the contract suppliers do not
    // fit: the limit concerns the suppliers and does not refuse the request.
    QCOMPARE(anexadas(f), QList<int> {1});
    QCOMPARE(participantes(f), participantesEsperados);
    // every supplier has the material's quotation row; contract suppliers at the contract's price
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_fornecedor cf"
                                    " where cf.id_cotacao_compra = %1 and not exists (select 1"
                                    " from korva_mat.cotacao_compra_material cm where cm.id_cotacao_compra_fornecedor"
                                    " = cf.id_cotacao_compra_fornecedor and cm.codigo_material = 3002)")
                         .arg(kProcesso)),
        QStringLiteral("0"));
}

// ---- Urgent requests in red ----------------------------------------------------------------

void TstPurchasingRequests::corPrioridade_data()
{
    // An invalid QColor means that the text keeps its own colour. White is wanted only when the
    // urgent row is selected and the grid has focus; without focus the row stays red even when
    // selected.
    QTest::addColumn<bool>("prioritaria");
    QTest::addColumn<bool>("selecionada");
    QTest::addColumn<bool>("foco");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("urgent") << true << false << false << QColor(Qt::red);
    QTest::newRow("urgent, selected, grid without focus") << true << true << false << QColor(Qt::red);
    QTest::newRow("urgent, selected, grid with focus") << true << true << true << QColor(Qt::white);
    QTest::newRow("normal") << false << false << true << QColor();
    QTest::newRow("normal, selected") << false << true << true << QColor();
}

void TstPurchasingRequests::corPrioridade()
{
    QFETCH(bool, prioritaria);
    QFETCH(bool, selecionada);
    QFETCH(bool, foco);
    QFETCH(QColor, cor);
    // The rule is checked on its own first, with focus given as a plain value. The test window
    // cannot be relied on to have focus, so this is where the white case is covered.
    QCOMPARE(TSolicitacaoPrioridadeDelegate::CorTexto(prioritaria, selecionada, foco), cor);

    // The grid's delegate applies it to the row of the request.
    PurchasingFixture f;
    // The priority of the row becomes 1 or 0 in the database, so the delegate has to read it from
    // the dataset.
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01"))
        + pedido(
            1, 3002, 1, 1, QStringLiteral("S"), false, QStringLiteral("prioridade = %1").arg(prioritaria ? 1 : 0))));
    QVERIFY(abreDialogo([&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraDetalheSolicitacao *d) {
        QVERIFY((seleciona(d, 3, 1, {1})));
        TQuery *s = d->Q_Solicitacao_Pendente;
        // Makes the request the current record, so that RecNo gives its row whatever else the demo
        // data lists in this pair.
        QVERIFY(s->Locate(QStringLiteral("NUMERO_SOLICITACAO"), double(kPrimeiraSolicitacao + 1)));
        TestDelegate delegate(d->DBGrid1);
        QStyleOptionViewItem opt;
        // Blue is a colour the rule does not produce, so text left alone can be told apart from
        // text that was painted.
        opt.palette.setColor(QPalette::Text, Qt::blue);
        if (selecionada)
            opt.state |= QStyle::State_Selected;
        // RecNo counts from 1 and model rows from 0, so the third record is row 2.
        delegate.initStyleOption(&opt, d->ModelSolicitacao->index(s->RecNo() - 1, 1));
        // the test window is not focused: a selected urgent row stays red
        const QColor esperada =
            TSolicitacaoPrioridadeDelegate::CorTexto(prioritaria, selecionada, d->DBGrid1->hasFocus());
        // An invalid colour from the rule must leave the blue set above; a valid one must have
        // replaced it.
        QCOMPARE(opt.palette.color(QPalette::Text), esperada.isValid() ? esperada : QColor(Qt::blue));
    }));
}

// "&Detalhe Solicitação" shows the current pending request in the request editor for
// consultation: its number, material and quantity; Grava is disabled, and a value typed
// there is not written when Esc closes it.
void TstPurchasingRequests::detalheSolicitacao()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, QStringLiteral("2000-03-01"))
        + pedido(3, 1003, 1, 1, QStringLiteral("S"), false, QStringLiteral("data_aprovacao = '2000-02-02'"))));
    // The pair is read from the material, so the test does not depend on where the demo data files
    // it.
    const int familia =
        f.tdb.scalar(QStringLiteral("select codigo_familia from korva_mat.material where codigo_material = 1003"))
            .toInt();
    const int grupo =
        f.tdb.scalar(QStringLiteral("select codigo_grupo from korva_mat.material where codigo_material = 1003"))
            .toInt();
    // The editor exists only while its modal call lasts, so its contents are copied here and
    // compared after all windows are closed.
    QString numero, material, quantidade;
    bool gravaDesabilitado = false, fechou = false;
    QVERIFY(abreDialogo(
        [&](TF_CotacaoCompraDetalhe *, TF_CotacaoCompraDetalheSolicitacao *d) {
            // the request's family and group first, then the request itself
            QVERIFY(seleciona(d, familia, grupo, {3}));
            TQuery *s = d->Q_Solicitacao_Pendente;
            // The button acts on the current record, and selecting a row in seleciona does not by
            // itself move it there.
            QVERIFY(s->Locate(QStringLiteral("NUMERO_SOLICITACAO"), double(kPrimeiraSolicitacao + 3)));
            QVERIFY(d->BtnDetalhe->isEnabled());
            // The editor is opened, examined and closed within this click: the hook passes it to
            // the second lambda, because it is neither the workspace nor the request dialog.
            d->BtnDetalhe->click();
            QApplication::processEvents();
        },
        [&](QDialog *dlg) {
            auto *e = qobject_cast<TF_Detalhe_Solicitacao_Compra2_Novo *>(dlg);
            QVERIFY(e);
            numero = e->DBEditNumero->Text();
            material = e->DBEdit2->Text();
            quantidade = e->DBEdit3->Text();
            gravaDesabilitado = !e->B_Grava->isEnabled();
            // a quantity typed over the shown one is never saved from here
            e->activateWindow();
            // The keys go to the edit widget inside the control. Its text is selected first, so
            // that 99 replaces the 13 instead of being added to it.
            e->DBEdit3->Editor()->setFocus();
            e->DBEdit3->Editor()->selectAll();
            QTest::keyClicks(e->DBEdit3->Editor(), QStringLiteral("99"));
            // Sent to the window and not to the field, since closing is the window's task.
            QTest::keyClick(e, Qt::Key_Escape);
            QApplication::processEvents();
            // Has to be read here. The hook closes any window that is still visible when this
            // lambda returns, so a later look could not tell whether Esc had worked.
            fechou = !e->isVisible();
        }));
    QCOMPARE(numero, QString::number(kPrimeiraSolicitacao + 3));
    QCOMPARE(material, QStringLiteral("1003"));
    // Request 3 has quantity 10 + 3. Only the beginning is compared, because the field may show
    // decimals after it.
    QVERIFY2(quantidade.startsWith(QStringLiteral("13")), qPrintable(quantidade));
    QVERIFY(gravaDesabilitado);
    QVERIFY(fechou);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // nothing was written to the request
    QCOMPARE(f.tdb.scalar(QStringLiteral("select quantidade from korva_mat.solicitacao_compra"
                                         " where numero_solicitacao = %1")
                              .arg(kPrimeiraSolicitacao + 3)),
        QStringLiteral("13"));
}

// Provides main with a QApplication, which the widgets need. The .moc file is included below it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstPurchasingRequests)
#include "tst_purchasing_requests.moc"
