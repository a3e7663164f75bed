// Participants of a quotation: the two supplier lists with their searches and orderings,
// the checks and the adding through the workspace, and the supplier record that carries
// the contact data to the entity and its role records.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/dialogs/participants/AdicionaParticipantes.h"
#include "purchasing/dialogs/participants/AlteraParticipante.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/participants/U_CotacaoCompraDetalheFornecedor.h"
#include "purchasing/dialogs/participants/U_CotacaoCompraDetalheParticipante.h"
#include "framework/U_Loading.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace korva;

using Codes = QList<int>;
// The data tables carry supplier and material lists as columns, and QTest::addColumn and QFETCH
// pass each value through QVariant, so the list type has to be known to the meta-type system.
Q_DECLARE_METATYPE(Codes)

namespace {

// Serves as the process number and also as the quotation id. The SQL in processo() and
// participantes() repeats the same value as literal text, so a change here must be made there too.
constexpr int kProcesso = 90001;

// Process 2000/90001 (quotation 90001) of company 1 with one approved request per material.
QString processo(const Codes &materiais)
{
    // The quotation and the requests refer to the process by year and number, so its row is
    // inserted first. With an empty material list only the process and its quotation remain, which
    // the tests use for a process without requests.
    QString sql = QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, 90001, '2000-03-01 00:00', 'TESTE', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (90001, 2000, "
        "90001);");
    int n = 0;
    // Request numbers count up from 900001 in list order: {1001, 1003} gives request 900001 for
    // material 1001 and 900002 for material 1003. A test that adds its own request must pick a
    // number outside this run, as addingChecks_data() does with 900099.
    for (int m : materiais)
        sql += QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
            " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, %1, 1, '2000-02-01', %2, 10, 'S', 2000, 90001);")
                   .arg(900000 + ++n)
                   .arg(m);
    return sql;
}

// Suppliers already taking part, at positions 1, 2, ...
QString participantes(const Codes &fornecedores)
{
    // An empty list yields an empty string, so the result can be appended to processo() without a
    // condition. The quotation row must exist first, hence that order in the callers.
    QString sql;
    int ordem = 0;
    for (int f : fornecedores) {
        ++ordem;
        // The list order becomes the position: {102, 101} stores 102 as row 90001 at position 1
        // and 101 as row 90002 at position 2. supplierNameClick() depends on this to find 101 in
        // the second panel.
        sql += QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                              " id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda)"
                              " values (%1, 90001, %2, %3, 1);")
                   .arg(90000 + ordem)
                   .arg(f)
                   .arg(ordem);
    }
    return sql;
}

// Returns the supplier codes in the query's current row order, duplicates included. Tests that
// check ordering compare this result directly; the others pass it through ordenados() first, and a
// supplier listed twice would still make them fail.
Codes codigos(TQuery *q)
{
    Codes c;
    for (int r = 0; r < q->RowCount(); ++r)
        c << q->RowValue(r, q->FieldByName(QStringLiteral("Fornecedor"))->Index()).toInt();
    return c;
}

// Takes the list by value, so sorting does not disturb the caller's copy. Comparing a list with
// ordenados() of itself is how the tests assert that it is in code order.
Codes ordenados(Codes c)
{
    std::sort(c.begin(), c.end());
    return c;
}

// Every supplier of the demo data but the given ones.
Codes todosExceto(const Codes &fora)
{
    Codes c;
    // The demo data holds suppliers 101 to 116. The result is ascending and so compares directly
    // with ordenados(codigos(...)); for example, leaving out {104, 113} gives the 14 other codes.
    // A supplier added to the demo data means widening this range.
    for (int f = 101; f <= 116; ++f)
        if (!fora.contains(f))
            c << f;
    return c;
}

// Selects the rows of the given suppliers in a grid.
void seleciona(QTableView *grid, TQuery *q, const Codes &fornecedores)
{
    // The old selection goes first, so that exactly the wanted rows end up selected. A code that
    // is not in the list is passed over silently, which is why addingChecks() first verifies that
    // each chosen supplier is listed.
    grid->selectionModel()->clearSelection();
    const int col = q->FieldByName(QStringLiteral("Fornecedor"))->Index();
    // Relies on grid row r showing dataset row r. The rows are selected from top to bottom
    // whatever the order of the given codes, so {101, 102} and {102, 101} leave the same
    // selection.
    for (int r = 0; r < q->RowCount(); ++r)
        if (fornecedores.contains(q->RowValue(r, col).toInt()))
            grid->selectionModel()->select(
                grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Focus changes are delivered through the event loop, so the events are processed before
// returning. Without that a key press or a click on OK could come while another widget still holds
// the focus.
void focaGrade(QDialog *d, QTableView *grid)
{
    d->activateWindow();
    grid->setFocus();
    QApplication::processEvents();
}

// The dialog over process 2000/90001 without a workspace (lists only).
struct Dialogo
{
    // No workspace is assigned, so this helper suits tests of the lists, the searches and the
    // empty selection. Tests that really add a supplier go through Workspace or open the dialog
    // from a new process.
    TF_CotacaoCompraDetalheParticipante dlg;
    Dialogo()
    {
        // The keys are filled in before show(), because the lists depend on the process and its
        // quotation. When the constructor returns, both queries are open and can be read at once.
        dlg.ano_processo = 2000;
        dlg.numero_processo = kProcesso;
        dlg.id_cotacao_compra = kProcesso;
        dlg.show();
        QApplication::processEvents();
    }
};

// The list on the fixture's year, positioned on process 2000/90001.
struct Lista
{
    TF_CotacaoCompra list;
    Lista()
    {
        MostraTodaLista(list);
        // The result of Locate is not checked here. Workspace::abre() verifies the current row
        // itself, and newProcessIsSavedFirst() uses the list without having inserted process 90001
        // at all.
        list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(kProcesso));
    }
};

// Opens the workspace of process 2000/90001 from the list; the workspace goes to
// workspace(), the participant dialog to participante() and the supplier record to
// registro(), each while it is shown.
struct Workspace
{
    // Each callback is optional: the handler in abre() tests it before the call, so a test sets
    // just those for the dialogs it cares about. They must be assigned before abre(), which runs
    // them.
    std::function<void(TF_CotacaoCompraDetalhe *)> workspace;
    std::function<void(TF_CotacaoCompraDetalheParticipante *)> participante;
    std::function<void(TF_CotacaoCompraDetalheFornecedor *)> registro;
    bool aberto = false;

    // A failed QCOMPARE or QVERIFY leaves only the function or lambda it stands in. A failure
    // inside a callback therefore does not stop the test body, and the callers check their own
    // flags and results again after this returns.
    void abre()
    {
        Lista l;
        QCOMPARE(l.list.Q_Maintable->FieldByName(QStringLiteral("numero_processo"))->AsInteger(), kProcesso);
        // The handler is installed before the click that opens the workspace. Dialogs nest: while
        // the workspace callback is still running, its click on a button can open the participant
        // dialog or the supplier record, and the same handler is then entered again for that one.
        PurchasingFixture::drive([this](QDialog *d) {
            if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
                aberto = true;
                if (workspace)
                    workspace(w);
            } else if (auto *p = qobject_cast<TF_CotacaoCompraDetalheParticipante *>(d)) {
                if (participante)
                    participante(p);
            } else if (auto *r = qobject_cast<TF_CotacaoCompraDetalheFornecedor *>(d)) {
                if (registro)
                    registro(r);
            }
        });
        l.list.B_AlteraClick();
        // Without this check a workspace that never opened would skip every assertion placed in
        // the callbacks, and the test could pass without having tested anything.
        QVERIFY(aberto);
    }
};

} // namespace

// Each test builds its own PurchasingFixture, puts its rows in the database and only then opens a
// dialog, since the lists are read on opening. The fixture also collects the messages shown, so an
// empty list of messages is how a test asserts that the user was told nothing.
class TstPurchasingParticipants : public QObject
{
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void namesWithAccentsInTheirPlace();
    void searches_data();
    void searches();
    void searchesReplaceEachOther_data();
    void searchesReplaceEachOther();
    void titleClickKeepsAscending_data();
    void titleClickKeepsAscending();
    void codeSearchNeedsANumber();
    void addingChecks_data();
    void addingChecks();
    void noSelection();
    void databaseErrorEndsThePass();
    void newProcessIsSavedFirst();
    void buyerRole();
    void supplierRecord_data();
    void supplierRecord();
    void supplierRecordFailureRollsBack();
    void supplierNameClick();
};

void TstPurchasingParticipants::lists_data()
{
    // The columns are the requested materials, the suppliers already in the quotation, SQL run
    // after those rows exist, and the expected content of each list in ascending code order. The
    // expected lists never overlap, and participating or blocked suppliers stand in neither.
    QTest::addColumn<Codes>("materiais");
    QTest::addColumn<Codes>("participando");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<Codes>("sugeridos");
    QTest::addColumn<Codes>("todos");
    // Flour (family 1, group 1): 101, 102 and 114 by material and by group; 113 is blocked.
    QTest::newRow("linked by material and group, one participating")
        << Codes {1001} << Codes {102} << QString() << Codes {101, 114} << todosExceto({101, 102, 113, 114});
    QTest::newRow("blocked supplier of the group listed nowhere")
        << Codes {1003} << Codes {} << QString() << Codes {102, 103} << todosExceto({102, 103, 113});
    // The added link takes 107 out of the list of all and puts it among the suggested, although
    // only the material itself points to it.
    QTest::newRow("linked by the material only")
        << Codes {1001} << Codes {}
        << QStringLiteral("insert into korva_mat.material_fornecedor values (1001, 107, null)")
        << Codes {101, 102, 107, 114} << todosExceto({101, 102, 107, 113, 114});
    // With its material links deleted, 114 stays suggested through the group alone, so either link
    // is enough.
    QTest::newRow("linked by the group only")
        << Codes {1001} << Codes {}
        << QStringLiteral("delete from korva_mat.material_fornecedor where codigo_fornecedor = 114")
        << Codes {101, 102, 114} << todosExceto({101, 102, 113, 114});
    // Once 101, 102 and 114 all take part, the suggested list is empty. They must not fall back
    // into the list of all either, which is why the same codes are left out there.
    QTest::newRow("all linked participating")
        << Codes {1001} << Codes {101, 102, 114} << QString() << Codes {} << todosExceto({101, 102, 113, 114});
    // Suggestions come from the materials of the requests. Without any, every supplier belongs to
    // the list of all, except participant 104 and blocked 113.
    QTest::newRow("no requests: nothing suggested")
        << Codes {} << Codes {104} << QString() << Codes {} << todosExceto({104, 113});
    // One update blocks a supplier of each list: 101 would be suggested for flour and 105 would be
    // among all. Both have to disappear, so each query needs its own check of the situation.
    QTest::newRow("supplier blocked later")
        << Codes {1001} << Codes {}
        << QStringLiteral("update korva_mat.fornecedor set situacao = 'B' where codigo_fornecedor in (101, 105)")
        << Codes {102, 114} << todosExceto({101, 102, 105, 113, 114});
}

void TstPurchasingParticipants::lists()
{
    QFETCH(Codes, materiais);
    QFETCH(Codes, participando);
    QFETCH(QString, extra);
    QFETCH(Codes, sugeridos);
    QFETCH(Codes, todos);
    PurchasingFixture f;
    // The rows go in as one batch and the extra SQL follows separately, because some rows of the
    // table update or delete data that must already be in its final place.
    QVERIFY(f.tdb.exec(processo(materiais) + participantes(participando)));
    if (!extra.isEmpty())
        QVERIFY(f.tdb.exec(extra));
    Dialogo d;
    QCOMPARE(d.dlg.windowTitle(), QStringLiteral("Adiciona Participante na Cotação de Compra"));
    QVERIFY(d.dlg.Q_Sugerido->Active() && d.dlg.Q_Todos->Active());
    // each supplier once, in name order
    QCOMPARE(ordenados(codigos(d.dlg.Q_Sugerido)), sugeridos);
    // Both results are sorted before comparing, so this test proves which suppliers are listed,
    // not their order. The order is covered by namesWithAccentsInTheirPlace().
    QCOMPARE(ordenados(codigos(d.dlg.Q_Todos)), todos);
    // listed by name from the start
    QVERIFY(d.dlg.Q_Todos->SQL.Text().trimmed().endsWith(QStringLiteral("ORDER BY \"Razão Social\"")));
    // ComboBox1 and ComboBox2 hold the column and operator of the suggested list, ComboBox3 and
    // ComboBox4 those of the list of all. The item data is compared rather than the visible text,
    // because searches() picks its entries by that data.
    QCOMPARE(d.dlg.ComboBox1->currentData().toString(), QStringLiteral("Razão Social"));
    QCOMPARE(d.dlg.ComboBox2->currentData().toString(), QStringLiteral("Contendo"));
    QCOMPARE(d.dlg.ComboBox3->currentData().toString(), QStringLiteral("Razão Social"));
    QCOMPARE(d.dlg.ComboBox4->currentData().toString(), QStringLiteral("Contendo"));
    // the grids show the code, names and the formatted document
    auto *model = d.dlg.DBGrid2->model();
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("CPF/CNPJ"));
    // Supplier 115 has an 11-digit CPF instead of a CNPJ. The query delivers both forms: the
    // formatted one for the grid and the bare digits, 67890123450, in the column that the searches
    // name.
    QVERIFY(d.dlg.Q_Todos->Locate(QStringLiteral("Fornecedor"), 115.0));
    QCOMPARE(
        d.dlg.Q_Todos->FieldByName(QStringLiteral("CNPJ_FORMATADO"))->AsString(), QStringLiteral("678.901.234-50"));
    QCOMPARE(d.dlg.Q_Todos->FieldByName(QStringLiteral("CNPJ"))->AsString(), QStringLiteral("67890123450"));
    QVERIFY(f.messages.isEmpty());
}

// The list of all suppliers reads in name order as a Brazilian reader expects: ÓLEOS
// among the O's, PAPELÃO before PAPELARIA.
void TstPurchasingParticipants::namesWithAccentsInTheirPlace()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo({1001}) + participantes({102})));
    Dialogo d;
    // Compared without sorting. Participant 102, suggested 101 and 114 and blocked 113 are
    // missing, which leaves twelve. Comparing by character code would put Ã after A and so
    // PAPELARIA first; with the accent set aside, PAPELAO comes before PAPELAR because O precedes
    // R.
    QCOMPARE(codigos(d.dlg.Q_Todos), (Codes {116, 108, 111, 115, 109, 104, 106, 110, 105, 112, 107, 103}));
    QVERIFY(f.messages.isEmpty());
}

void TstPurchasingParticipants::searches_data()
{
    // The flag chooses which list's controls are used. Column and operator are the item data of
    // the combo boxes, the word is given as the user types it, and the expected codes are in
    // ascending order.
    QTest::addColumn<bool>("sugerido");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<Codes>("esperado");
    // Suggested for flour and sugar: 101, 102, 103, 114; all: the others but blocked 113.
    QTest::newRow("suggested: name in any case") << true << "Nome Fantasia"
                                                 << "Contendo"
                                                 << "moinho" << Codes {101};
    QTest::newRow("suggested: stored mixed case, typed upper") << true << "Nome Fantasia"
                                                               << "Contendo"
                                                               << "VALE" << Codes {102};
    // The two lists treat case differently. The suggested one finds trade name Moinho São Jorge
    // (101) from MOINHO, while the list of all compares the upper-cased word with the stored text
    // as it is, so PARANÁ finds no trade name. The next row finds 104 with the same word in the
    // company name.
    QTest::newRow("all: word upper-cased against the stored name") << false << "Nome Fantasia"
                                                                   << "Contendo"
                                                                   << "paraná" << Codes {};
    QTest::newRow("all: upper stored name matches") << false << "Razão Social"
                                                    << "Contendo"
                                                    << "paraná" << Codes {104};
    QTest::newRow("suggested: ends with") << true << "Razão Social"
                                          << "Finalizado"
                                          << "s.a." << Codes {101, 103};
    QTest::newRow("all: starts with") << false << "Razão Social"
                                      << "Iniciado"
                                      << "papel" << Codes {106, 110};
    QTest::newRow("all: starts with, not contained") << false << "Razão Social"
                                                     << "Iniciado"
                                                     << "ondulado" << Codes {};
    // For this column the punctuation is dropped from the word, so 72.345.678 is looked up as
    // 72345678 within the stored digits.
    QTest::newRow("all: CNPJ digits of a formatted number") << false << "CNPJ"
                                                            << "Contendo"
                                                            << "72.345.678" << Codes {104};
    QTest::newRow("all: CNPJ equal to the formatted number") << false << "CNPJ"
                                                             << "="
                                                             << "82.345.678/0001-85" << Codes {116};
    QTest::newRow("all: CPF digits") << false << "CNPJ"
                                     << "Iniciado"
                                     << "678.901" << Codes {115};
    QTest::newRow("suggested: CNPJ starts with") << true << "CNPJ"
                                                 << "Iniciado"
                                                 << "45.987.321/0001-04" << Codes {101};
    // Everything but digits is dropped here too: the word becomes 000133, which must stand at the
    // end of the number. A blank or letter left in would find nothing.
    QTest::newRow("suggested: CNPJ with letters and blanks") << true << "CNPJ"
                                                             << "Finalizado"
                                                             << "nº 0001-33 " << Codes {102};
    QTest::newRow("all: percent is no wildcard") << false << "Razão Social"
                                                 << "Contendo"
                                                 << "%" << Codes {};
    // As a wildcard the underscore would match the dot in S.A. and find supplier 101, MOINHO SÃO
    // JORGE S.A. An empty result shows that it is compared literally.
    QTest::newRow("suggested: underscore is no wildcard") << true << "Razão Social"
                                                          << "Contendo"
                                                          << "S_A" << Codes {};
    QTest::newRow("all: code at least") << false << "Fornecedor"
                                        << ">="
                                        << "115" << Codes {115, 116};
    // 105 is dropped by the condition and 113 because it is blocked. The other four are missing
    // because they are suggested for flour and sugar, so the search works within its own list.
    QTest::newRow("all: code other than") << false << "Fornecedor"
                                          << "<>"
                                          << "105" << todosExceto({101, 102, 103, 105, 113, 114});
    QTest::newRow("suggested: code equal") << true << "Fornecedor"
                                           << "="
                                           << "114" << Codes {114};
    // Containing treats the code as text: 101, 102 and 103 have a zero, 114 has none.
    QTest::newRow("suggested: code containing") << true << "Fornecedor"
                                                << "Contendo"
                                                << "0" << Codes {101, 102, 103};
    // If the word became part of the statement text, the condition would hold for every row and
    // the whole list would come back. As a value it is simply a name that no supplier has.
    QTest::newRow("all: quote in the word stays a value") << false << "Razão Social"
                                                          << "="
                                                          << "X' OR '1'='1" << Codes {};
    // An empty word is contained in every name, so it brings back the whole list.
    // searchesReplaceEachOther() uses this to undo an earlier search.
    QTest::newRow("all: empty word containing") << false << "Razão Social"
                                                << "Contendo"
                                                << "" << todosExceto({101, 102, 103, 113, 114});
}

void TstPurchasingParticipants::searches()
{
    QFETCH(bool, sugerido);
    QFETCH(QString, coluna);
    QFETCH(QString, operador);
    QFETCH(QString, palavra);
    QFETCH(Codes, esperado);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo({1001, 1003})));
    Dialogo d;
    QComboBox *col = sugerido ? d.dlg.ComboBox1 : d.dlg.ComboBox3;
    QComboBox *op = sugerido ? d.dlg.ComboBox2 : d.dlg.ComboBox4;
    QLineEdit *word = sugerido ? d.dlg.Word_Search1 : d.dlg.Word_Search2;
    TQuery *q = sugerido ? d.dlg.Q_Sugerido : d.dlg.Q_Todos;
    col->setCurrentIndex(col->findData(coluna));
    op->setCurrentIndex(op->findData(operador));
    // findData() returns -1 for an unknown entry, which would leave the combo box empty. This
    // guard turns a misspelled row of the table into a failure here instead of a puzzling search
    // result.
    QVERIFY(col->currentIndex() >= 0 && op->currentIndex() >= 0);
    // Kept from before the search, for the check below that the typed word has not entered the
    // statement.
    const QString inicial = q->SQL.Text();
    word->setFocus();
    word->insert(palavra); // as typed (accents included)
    // The box itself turns the typed text to upper case, so paraná is searched as PARANÁ.
    QCOMPARE(word->text(), palavra.toUpper());
    // Enter in the word box runs the search of its list
    QTest::keyClick(word, Qt::Key_Return);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // An order check would be out of place here, because the table states only which suppliers
    // match.
    QCOMPARE(ordenados(codigos(q)), esperado);
    // the word travels as a parameter, never inside the statement
    if (!palavra.trimmed().isEmpty())
        QCOMPARE(q->SQL.Text().count(palavra.toUpper()), inicial.count(palavra.toUpper()));
    // The parameter is expected for the empty word as well. The count check before it compares
    // with the initial text instead of zero, since short words such as 0 may occur in the
    // statement anyway; blank words are left out of it because they could match at nearly every
    // position.
    QVERIFY(q->SQL.Text().contains(QStringLiteral(":pParametro")));
}

void TstPurchasingParticipants::searchesReplaceEachOther_data()
{
    QTest::addColumn<bool>("sugerido");
    QTest::newRow("suggested") << true;
    QTest::newRow("all") << false;
}

void TstPurchasingParticipants::searchesReplaceEachOther()
{
    QFETCH(bool, sugerido);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo({1001, 1003})));
    Dialogo d;
    QLineEdit *word = sugerido ? d.dlg.Word_Search1 : d.dlg.Word_Search2;
    QToolButton *botao = sugerido ? d.dlg.B_PesquisaSugerido : d.dlg.B_PesquisaTodos;
    QTableView *grid = sugerido ? d.dlg.DBGrid1 : d.dlg.DBGrid2;
    TQuery *q = sugerido ? d.dlg.Q_Sugerido : d.dlg.Q_Todos;
    const Codes todos = ordenados(codigos(q));
    // Four suppliers are enough to tell a search that finds one, one that finds some and one that
    // finds all. The suggested list has exactly four here: 101, 102, 103 and 114.
    QVERIFY(todos.size() >= 4);
    // Each word is found in a single company name of its list: CEREALISTA in 102, ROLAMENTOS in
    // 107. The combo boxes are not touched, so the search runs with their starting choice, company
    // name containing the word.
    const QString primeiro = sugerido ? QStringLiteral("CEREALISTA") : QStringLiteral("ROLAMENTOS");
    word->setText(primeiro);
    botao->click();
    // Compared unsorted, which is enough for one hit. The same result is expected after the title
    // click below, which must reopen the query with the search condition and its parameter value
    // still in force.
    QCOMPARE(codigos(q), (Codes {sugerido ? 102 : 107}));
    // a title click orders what the search found
    grid->horizontalHeader()->sectionClicked(0);
    QCOMPARE(codigos(q), (Codes {sugerido ? 102 : 107}));
    // the next search replaces the condition (it does not narrow the previous one)
    word->setText(QString());
    // If the new condition were added to the old one, the result would still be the single
    // supplier found before. The full list shows that the first condition is gone.
    botao->click();
    QCOMPARE(codigos(q), todos); // ordered by code now
    // These four counts show that search and ordering rewrite their own part of the statement. A
    // clause appended on each click would raise a count to 2, even where the rows happened to come
    // out right.
    QCOMPARE(q->SQL.Text().count(QStringLiteral("/* Clausula WHERE */")), 1);
    QCOMPARE(q->SQL.Text().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
    QCOMPARE(q->SQL.Text().count(QStringLiteral(":pParametro")), 1);
    QCOMPARE(q->SQL.Text().count(QStringLiteral("ORDER BY \"")), 1);
    word->setText(QStringLiteral("LTDA"));
    botao->click();
    const Codes ltda = codigos(q);
    // The word must find some suppliers but not all, otherwise a search that did nothing would
    // pass.
    QVERIFY(!ltda.isEmpty() && ltda.size() < todos.size());
    // The ordering chosen by the title click outlives the searches: the result is still in code
    // order although two searches ran since.
    QCOMPARE(ltda, ordenados(ltda));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingParticipants::titleClickKeepsAscending_data()
{
    // The number is the grid column and the text is the field expected in ORDER BY. Column 3 shows
    // the document, so it is ordered by the formatted field.
    QTest::addColumn<bool>("sugerido");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("campo");
    QTest::newRow("suggested by code") << true << 0 << "Fornecedor";
    QTest::newRow("all by code") << false << 0 << "Fornecedor";
    QTest::newRow("all by trade name") << false << 2 << "Nome Fantasia";
    QTest::newRow("all by document") << false << 3 << "CNPJ_FORMATADO";
}

void TstPurchasingParticipants::titleClickKeepsAscending()
{
    QFETCH(bool, sugerido);
    QFETCH(int, coluna);
    QFETCH(QString, campo);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo({1001, 1003})));
    Dialogo d;
    QTableView *grid = sugerido ? d.dlg.DBGrid1 : d.dlg.DBGrid2;
    TQuery *q = sugerido ? d.dlg.Q_Sugerido : d.dlg.Q_Todos;
    const int antes = q->RecordCount();
    Codes primeiraOrdem;
    // Two clicks on the same title: the first sets the order and records it, the second must
    // repeat it. Each pass also checks that no row was lost and that the statement holds no DESC.
    for (int vez = 0; vez < 2; ++vez) {
        grid->horizontalHeader()->sectionClicked(coluna);
        QCOMPARE(q->RecordCount(), antes);
        QVERIFY(q->SQL.Text().contains(QStringLiteral("ORDER BY \"%1\"").arg(campo), Qt::CaseInsensitive));
        QVERIFY(!q->SQL.Text().contains(QStringLiteral(" DESC"), Qt::CaseInsensitive));
        const Codes ordem = codigos(q);
        if (campo == QLatin1String("Fornecedor"))
            QCOMPARE(ordem, ordenados(ordem));
        // the second click gives the same (ascending) order, not the reverse
        if (vez == 0)
            primeiraOrdem = ordem;
        else
            QCOMPARE(ordem, primeiraOrdem);
    }
    // ascending as the server compares the column
    TQuery ref;
    // The server itself judges the order of the text columns, because its collation decides where
    // accents and punctuation go. Sorting the values in the test would apply other rules and could
    // disagree.
    ref.SetDatabaseName(QStringLiteral("Data_Base"));
    // The values are numbered in list order and each is compared with its successor. For 104, 105,
    // 106 that gives true, true and null, and bool_and ignores the null of the last row. Equal
    // neighbours pass. Codes are cast to numeric, because as text 99 would come after 101.
    ref.SQL.SetText(
        QStringLiteral("select bool_and(a <= b) from (select %1 a, lead(%1) over (order by n) b"
                       " from unnest(:valores::text[]) with ordinality v(x, n)) s")
            .arg(campo == QLatin1String("Fornecedor") ? QStringLiteral("x::numeric") : QStringLiteral("x")));
    QStringList valores;
    const int idx = q->FieldByName(campo)->Index();
    // Null fields are skipped, so the check covers the order of the filled values only. Double
    // quotes are escaped because each value is quoted inside the array literal.
    for (int r = 0; r < q->RowCount(); ++r)
        if (!q->RowValue(r, idx).isNull())
            valores << q->RowValue(r, idx).toString().replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // Builds an array literal such as {"104","105"}. The quotes keep commas and blanks within a
    // name from splitting it into several elements.
    ref.ParamByName(QStringLiteral("valores"))
        ->SetAsString(QStringLiteral("{\"") + valores.join(QStringLiteral("\",\"")) + QStringLiteral("\"}"));
    ref.Open();
    // With an empty or single-element list the comparison would have no pair to judge, so at least
    // three values are required.
    QVERIFY(valores.size() > 2);
    QCOMPARE(ref.Fields(0)->AsBoolean(), true);
    QCOMPARE(q->SQL.Text().count(QStringLiteral("ORDER BY \"")), 1);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingParticipants::codeSearchNeedsANumber()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo({1001})));
    Dialogo d;
    const Codes antes = codigos(d.dlg.Q_Todos);
    d.dlg.ComboBox3->setCurrentIndex(d.dlg.ComboBox3->findData(QStringLiteral("Fornecedor")));
    d.dlg.ComboBox4->setCurrentIndex(d.dlg.ComboBox4->findData(QStringLiteral("=")));
    d.dlg.Word_Search2->setText(QStringLiteral("ABC"));
    d.dlg.B_PesquisaTodos->click();
    // Exactly one message naming the word, and the list compared unsorted with its earlier state:
    // the refused search must change neither the rows nor their order.
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QStringLiteral("ABC")));
    QCOMPARE(codigos(d.dlg.Q_Todos), antes);
}

void TstPurchasingParticipants::addingChecks_data()
{
    // The chosen suppliers are given in any order, while the added ones are expected in position
    // order. An empty message means that the pass succeeds and the dialog closes; otherwise
    // exactly that message is shown and the dialog stays open.
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("sugerido");
    QTest::addColumn<Codes>("escolhidos");
    QTest::addColumn<Codes>("adicionados");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("gesto"); // how OK is given: button, Enter or double-click in the grid
    // Flour is a tracked material (type 1) and company 1 follows the BRC rules.
    const QString semHomologacao =
        QStringLiteral("ATENÇÃO! O Fornecedor não possui homologação BRC vigente. Por favor verifique.");
    const QString tipo105 = QStringLiteral("ATENÇÃO! O Tipo de Material 1 - INGREDIENTE ALIMENTÍCIO não está homologado"
                                           " para o fornecedor 105 - PLASTIFLEX EMBALAGENS LTDA. Por favor verifique.");
    QTest::newRow("homologated supplier added")
        << QString() << true << Codes {101} << Codes {101} << QString() << "button";
    QTest::newRow("Enter in the suggested grid")
        << QString() << true << Codes {102} << Codes {102} << QString() << "enter";
    // With the BRC rules switched off for company 1, supplier 106 needs no homologation, so this
    // row tests the gesture alone.
    QTest::newRow("double-click in the grid of all")
        << QStringLiteral("update korva_mat.parametro_materiais set utiliza_normativa_brc = 0 where codigo_empresa = 1")
        << false << Codes {106} << Codes {106} << QString() << "double-click";
    QTest::newRow("Enter on an inactive supplier")
        << QString() << false << Codes {116} << Codes {}
        << "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "
        << "enter";
    // list order (by name): CEREALISTA (102) before MOINHO (101)
    QTest::newRow("two added in list order")
        << QString() << true << Codes {101, 102} << Codes {102, 101} << QString() << "button";
    QTest::newRow("inactive entity refused")
        << QString() << false << Codes {116} << Codes {}
        << "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "
        << "button";
    QTest::newRow("no homologation refused")
        << QString() << true << Codes {114} << Codes {} << semHomologacao << "button";
    QTest::newRow("expired homologation refused")
        << QString() << false << Codes {104} << Codes {} << semHomologacao << "button";
    // Supplier 113 is blocked in the demo data and would not be listed at all. It is activated and
    // linked to the flour first, so that only its homologation can be the reason for the refusal.
    QTest::newRow("cancelled homologation refused")
        << QStringLiteral("update korva_mat.fornecedor set situacao = 'A' where codigo_fornecedor = 113;"
                          "insert into korva_mat.material_fornecedor values (1001, 113, null)")
        << true << Codes {113} << Codes {} << semHomologacao << "button";
    // The other rows show that 101 can be added with its existing homologation. The one added here
    // starts 300 days from now and is newer, and the newest one decides, so the supplier is
    // refused although an older one is in force.
    QTest::newRow("newest homologation not in force refused")
        << QStringLiteral("insert into korva_mat.brc_homolog_fornecedor (codigo_fornecedor, data_inicial, data_final)"
                          " values (101, date_trunc('day', korva.sysdate()) + interval '300 days',"
                          " date_trunc('day', korva.sysdate()) + interval '700 days')")
        << true << Codes {101} << Codes {} << semHomologacao << "button";
    QTest::newRow("material type not homologated")
        << QString() << false << Codes {105} << Codes {} << tipo105 << "button";
    // GLOBAL FOOD (114) comes before MOINHO (101): the pass stops at once
    QTest::newRow("first refused stops the pass")
        << QString() << true << Codes {101, 114} << Codes {} << semHomologacao << "button";
    // LUBRIFICANTES (109, given the type of flour) before PLASTIFLEX (105)
    QTest::newRow("added before the refusal stay") << QStringLiteral(
        "insert into korva_mat.brc_homolog_fornec_material (id_homolog_fornecedor, id_tipo_material_brc)"
        " values (6, 1)") << false << Codes {105, 109}
                                                   << Codes {109} << tipo105 << "button";
    // A process holding an untracked material beside the flour (made before the rules were
    // on): only the tracked material's type needs the supplier's homologation.
    const QString semTipo = QStringLiteral(
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2000, 900099, 1, '2000-02-01', 4001, 10, 'S', 2000, 90001)");
    // The extra request brings in material 4001, which has no type to be homologated. It must
    // neither block a homologated supplier nor, in the next row, take the place of the tracked
    // type in the message.
    QTest::newRow("untracked material beside a tracked one: homologated supplier added")
        << semTipo << true << Codes {101} << Codes {101} << QString() << "button";
    QTest::newRow("untracked material beside a tracked one: the tracked type is named")
        << semTipo << false << Codes {105} << Codes {} << tipo105 << "button";
    // Both suppliers fit badly under the rules: 104 is refused for an expired homologation in a
    // row above, and 109 needed the type of flour added. Here both go in, 109 first because it
    // stands before 104 in the name order.
    QTest::newRow("BRC rules off: any active supplier")
        << QStringLiteral("update korva_mat.parametro_materiais set utiliza_normativa_brc = 0 where codigo_empresa = 1")
        << false << Codes {104, 109} << Codes {109, 104} << QString() << "button";
}

void TstPurchasingParticipants::addingChecks()
{
    QFETCH(QString, extra);
    QFETCH(bool, sugerido);
    QFETCH(Codes, escolhidos);
    QFETCH(Codes, adicionados);
    QFETCH(QString, mensagem);
    QFETCH(QString, gesto);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo({1001})));
    if (!extra.isEmpty())
        QVERIFY(f.tdb.exec(extra));
    Workspace ws;
    // The variables below are filled by the callbacks through references and read after ws.abre()
    // has returned, when the dialogs are gone.
    bool dialogo = false;
    bool fechado = false;
    Codes listadosDepois;
    // Runs inside the click on the include button that the workspace callback makes further down,
    // so everything here happens before that callback goes on to count the suppliers.
    ws.participante = [&](TF_CotacaoCompraDetalheParticipante *d) {
        dialogo = true;
        QVERIFY(d->Workspace);
        QTableView *grid = sugerido ? d->DBGrid1 : d->DBGrid2;
        TQuery *q = sugerido ? d->Q_Sugerido : d->Q_Todos;
        for (int c : escolhidos)
            QVERIFY2(codigos(q).contains(c), qPrintable(QString::number(c)));
        // The selection is made before the grid gets the focus, and the focus is verified, because
        // Enter is sent to the grid itself.
        seleciona(grid, q, escolhidos);
        focaGrade(d, grid);
        QVERIFY(grid->hasFocus());
        if (gesto == QLatin1String("enter")) {
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (gesto == QLatin1String("double-click")) {
            // A double-click concerns one row, so a table row using this gesture may choose a
            // single supplier only.
            const QModelIndexList rows = grid->selectionModel()->selectedRows();
            QCOMPARE(rows.size(), 1);
            // the view's double-click signal on the row
            emit grid->doubleClicked(rows.first());
        } else {
            d->B_OK->click();
        }
        // Read while still in the dialog's handler: whether the gesture closed it, and what its
        // list holds after the pass.
        fechado = !d->isVisible();
        listadosDepois = codigos(q);
    };
    // Starts at -1 so that a workspace callback that never reached the count is not taken for a
    // quotation with no suppliers.
    int depois = -1;
    ws.workspace = [&](TF_CotacaoCompraDetalhe *w) {
        w->btnIncluirParticipante->click();
        // These flags belong to the adding pass and must be reset after a refusal just as after a
        // success. Left set, they would tell the workspace that an insertion was still going on.
        QVERIFY(!w->FInserindoFornecedor);
        QVERIFY(!w->FLoading);
        depois = w->TotalFornecedores(true);
        // every supplier has its dataset open, in position order
        for (int n = 1; n <= depois; ++n) {
            TQuery *q = w->QueryFornecedor(n);
            QVERIFY(q && q->Active() && !q->IsEmpty());
            QCOMPARE(q->FieldByName(QStringLiteral("codigo_fornecedor"))->AsInteger(), adicionados.value(n - 1));
        }
    };
    ws.abre();
    QVERIFY(dialogo);
    Codes naCotacao;
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // The stored rows are read in position order, so this checks the saved positions as well as
    // the suppliers, apart from what the workspace shows.
    q.SQL.SetText(QStringLiteral("select codigo_fornecedor from korva_mat.cotacao_compra_fornecedor"
                                 " where id_cotacao_compra = 90001 order by ordem"));
    q.Open();
    for (; !q.Eof(); q.Next())
        naCotacao << q.Fields(0)->AsInteger();
    // QVERIFY2 is used instead of a plain comparison so that a failure prints the messages shown
    // to the user, which usually tell why a supplier was not added.
    QVERIFY2(naCotacao == adicionados, qPrintable(f.messages.join('\n')));
    QCOMPARE(depois, int(adicionados.size()));
    if (mensagem.isEmpty()) {
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
        QVERIFY(fechado);
        return;
    }
    // The whole list is compared, so a second message would fail the test. With {101, 114}
    // supplier 114 is refused first, and 101 must be neither added nor mentioned.
    QCOMPARE(f.messages, QStringList {mensagem});
    QVERIFY(!fechado);
    // the suppliers added left the list; the refused ones are still there
    for (int c : escolhidos)
        QCOMPARE(listadosDepois.contains(c), !adicionados.contains(c));
}

void TstPurchasingParticipants::noSelection()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processo({1001})));
    Dialogo d;
    focaGrade(&d.dlg, d.dlg.DBGrid1);
    // Cleared last, so that no row selected on opening or focusing can reach OK. The missing
    // selection has to be noticed before the workspace is needed, since this dialog has none.
    d.dlg.DBGrid1->selectionModel()->clearSelection();
    d.dlg.B_OK->click();
    QCOMPARE(f.messages, QStringList {"Selecione pelo menos um Fornecedor"});
    QVERIFY(d.dlg.isVisible());
}

void TstPurchasingParticipants::databaseErrorEndsThePass()
{
    PurchasingFixture f;
    // The constraint makes the server reject supplier 102 alone, a failure that the dialog's own
    // checks cannot foresee. With NOT VALID PostgreSQL does not examine the rows already there but
    // still enforces the check on new ones.
    QVERIFY(f.tdb.exec(processo({1001})
        + "alter table korva_mat.cotacao_compra_fornecedor"
          " add constraint tst_sem_102 check (codigo_fornecedor <> 102) not valid"));
    Workspace ws;
    bool aberto = false;
    Codes listados;
    ws.participante = [&](TF_CotacaoCompraDetalheParticipante *d) {
        // CEREALISTA (102) is added first and fails on the server; MOINHO (101) is not tried
        seleciona(d->DBGrid1, d->Q_Sugerido, {101, 102});
        focaGrade(d, d->DBGrid1);
        d->B_OK->click();
        // Captured inside the dialog and checked after ws.abre(): the dialog stays open and its
        // list still offers all three suppliers.
        aberto = d->isVisible();
        listados = codigos(d->Q_Sugerido);
        // Both rows stay selected, so the user can press OK again without choosing anew, and the
        // loading window must not be left over the dialog.
        QCOMPARE(d->DBGrid1->selectionModel()->selectedRows().size(), 2);
        QVERIFY(!d->Workspace->FLoading->isVisible());
    };
    ws.workspace = [&](TF_CotacaoCompraDetalhe *w) {
        w->btnIncluirParticipante->click();
        // The failed supplier must not leave a panel or a count behind in the workspace, just as
        // it leaves no row in the table.
        QCOMPARE(w->TotalFornecedores(true), 0);
    };
    ws.abre();
    QVERIFY(aberto);
    QCOMPARE(ordenados(listados), (Codes {101, 102, 114}));
    // the server's failure is shown, not swallowed
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.first().contains(QStringLiteral("tst_sem_102")), qPrintable(f.messages.first()));
    QCOMPARE(f.tdb.scalar("select count(*) from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = 90001"),
        QStringLiteral("0"));
}

void TstPurchasingParticipants::newProcessIsSavedFirst()
{
    PurchasingFixture f;
    Lista l;
    bool dialogo = false;
    QString estadoNoDialogo;
    double cotacao = 0;
    // A handler of its own is needed because Workspace::abre() opens an existing process, while
    // this test starts from the button for a new one.
    PurchasingFixture::drive([&](QDialog *d) {
        if (auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d)) {
            QCOMPARE(w->MainTable->State(), dsInsert);
            w->edDescricao->SetText(QStringLiteral("PROCESSO NOVO"));
            // The click does not return until the participant dialog has closed. In between, the
            // process must be saved, because a participant row needs the id of a stored quotation.
            w->btnIncluirParticipante->click();
            // the process was saved and is being edited again
            QCOMPARE(w->MainTable->State(), dsEdit);
            cotacao = w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->AsFloat();
            QCOMPARE(w->TotalFornecedores(true), 1);
        } else if (auto *p = qobject_cast<TF_CotacaoCompraDetalheParticipante *>(d)) {
            dialogo = true;
            // The state is noted while the dialog is open and compared at the end. This shows that
            // the saving came before the dialog and not just before the workspace regained
            // control.
            estadoNoDialogo =
                p->Workspace->MainTable->State() == dsEdit ? QStringLiteral("edit") : QStringLiteral("other");
            QVERIFY(p->id_cotacao_compra > 0);
            // a process without requests suggests nothing
            QCOMPARE(p->Q_Sugerido->RecordCount(), 0);
            seleciona(p->DBGrid2, p->Q_Todos, {101});
            focaGrade(p, p->DBGrid2);
            p->B_OK->click();
        }
    });
    l.list.B_NovoClick();
    QVERIFY(dialogo);
    QCOMPARE(estadoNoDialogo, QStringLiteral("edit"));
    QVERIFY(cotacao > 0);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Joins the three tables starting from the id read in the workspace. This proves that the
    // typed description was saved with the process and that the supplier hangs on that same
    // quotation at position 1.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select p.descricao || ';' || cf.codigo_fornecedor || ';' || cf.ordem"
                                         " from korva_mat.cotacao_compra_fornecedor cf"
                                         " join korva_mat.cotacao_compra c using (id_cotacao_compra)"
                                         " join korva_mat.processo_compra p using (ano_processo, numero_processo)"
                                         " where cf.id_cotacao_compra = %1")
                              .arg(cotacao)),
        QStringLiteral("PROCESSO NOVO;101;1"));
}

// The buyer's role reads the lists and writes the contact data (entity, supplier, carrier).
void TstPurchasingParticipants::buyerRole()
{
    PurchasingFixture f;
    // PostgreSQL roles belong to the whole server and not to one database, so the role may remain
    // from an earlier run. It is therefore created only if it does not exist yet.
    QVERIFY(f.tdb.exec(processo({1001})
        + "insert into korva_ven.relacionamento_entidade values (101, 4);"
          "insert into korva_ven.transportadora (codigo_transportadora, id_entidade, razao_social, telefone, fax)"
          " values (90, 101, 'ANTIGO', '0000', '1111');"
          "do $$ begin if not exists (select 1 from pg_roles where rolname = 'comprador_teste') then"
          " create role comprador_teste login; end if; end $$;"
          "grant korva_user to comprador_teste"));
    // The application's connection is closed and opened again as the test role, then switched to
    // korva_user. From here on the dialogs work with that role's rights, and a missing grant would
    // show up as a message or a failed save.
    f.db->Close();
    f.db->Params = QStringList {QStringLiteral("CONNINFO=") + f.tdb.conninfo(QStringLiteral("comprador_teste"))};
    f.db->Open();
    f.db->Execute(QStringLiteral("set role korva_user"));
    {
        // The block ends the participant dialog before the supplier record is used, so the list
        // queries are gone by then.
        Dialogo d;
        QCOMPARE(ordenados(codigos(d.dlg.Q_Sugerido)), (Codes {101, 102, 114}));
        d.dlg.ComboBox3->setCurrentIndex(d.dlg.ComboBox3->findData(QStringLiteral("CNPJ")));
        // The operator stays at containing, so 83.456 is searched as the digits 83456 and finds
        // supplier 105.
        d.dlg.Word_Search2->setText(QStringLiteral("83.456"));
        d.dlg.B_PesquisaTodos->click();
        QCOMPARE(codigos(d.dlg.Q_Todos), Codes {105});
    }
    TF_CotacaoCompraDetalheFornecedor dlg;
    PurchasingFixture::drive([&](QDialog *) {
        dlg.DBEdit3->SetText(QStringLiteral("(19) 3000-1234"));
        dlg.DBEdit5->SetText(QStringLiteral("NOVO"));
        dlg.B_Grava->click();
    });
    dlg.Q_Fornecedor->ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(101);
    dlg.Q_Fornecedor->Open();
    QCOMPARE(dlg.AlteraRegistro(dlg.Q_Fornecedor), int(QDialog::Accepted));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // One telephone typed in the record must arrive in the entity, the supplier and the carrier.
    // Joining with || gives null as soon as one part is null, so a value that was not written
    // cannot go unnoticed.
    QCOMPARE(f.tdb.scalar("select e.fone || ';' || f.fone || ';' || f.nome_vendedor || ';' || t.telefone"
                          " from korva_ven.entidade e join korva_mat.fornecedor f using (id_entidade)"
                          " join korva_ven.transportadora t using (id_entidade) where f.codigo_fornecedor = 101"),
        QStringLiteral("(19) 3000-1234;(19) 3000-1234;NOVO;(19) 3000-1234"));
}

void TstPurchasingParticipants::supplierRecord_data()
{
    // The first column is SQL that gives entity 101 more roles, the second a query returning one
    // text, and the third that text after saving. The typed values are the same in every row.
    QTest::addColumn<QString>("papeis");
    QTest::addColumn<QString>("verifica");
    QTest::addColumn<QString>("esperado");
    // Two rows are needed for a role to count: the relation of the entity and the record of the
    // role itself. The old name and numbers are chosen so that an update of each one can be seen.
    const QString carrier = QStringLiteral(
        "insert into korva_ven.relacionamento_entidade values (101, 4);"
        "insert into korva_ven.transportadora (codigo_transportadora, id_entidade, razao_social, telefone, fax)"
        " values (90, 101, 'ANTIGO', '0000', '1111');");
    QTest::newRow("supplier only: entity and supplier")
        << QString()
        << "select e.fone || ';' || e.fax || ';' || e.e_mail || ';' || e.nome || ';' || f.fone || ';' || f.fax"
           " || ';' || f.e_mail || ';' || f.nome_vendedor from korva_ven.entidade e join korva_mat.fornecedor f"
           " using (id_entidade) where f.codigo_fornecedor = 101"
        << "(19) 3000-1234;(19) 3000-9999;novo@moinho.com.br;MOINHO SÃO JORGE S.A.;(19) 3000-1234;(19) 3000-9999"
           ";novo@moinho.com.br;JOÃO VENDEDOR";
    QTest::newRow("also a carrier") << carrier
                                    << "select razao_social || ';' || telefone || ';' || fax from "
                                       "korva_ven.transportadora where codigo_transportadora = 90"
                                    << "MOINHO SÃO JORGE S.A.;(19) 3000-1234;(19) 3000-9999";
    // The role tables name their columns differently, so this row picks different fields from
    // each. Every record starts with a one-letter name, which makes the copied values easy to
    // tell.
    QTest::newRow("also customer, representative and employee")
        << "insert into korva_ven.relacionamento_entidade values (101, 1), (101, 2), (101, 7);"
           "insert into korva_fin.cliente (codigo_cliente, id_entidade, razao_social) values (90, 101, 'C');"
           "insert into korva_fin.representante (codigo_representante, id_entidade, razao_social) values (90, 101, "
           "'R');"
           "insert into korva_rh.funcionario (codigo_funcionario, nome, id_entidade) values (90, 'F', 101);"
        << "select c.nome_fantazia || ';' || c.fone || ';' || c.e_mail || ';' || r.nome_fantasia || ';' || r.fax"
           " || ';' || fu.nome from korva_fin.cliente c, korva_fin.representante r, korva_rh.funcionario fu"
           " where c.codigo_cliente = 90 and r.codigo_representante = 90 and fu.codigo_funcionario = 90"
        << "Moinho São Jorge;(19) 3000-1234;novo@moinho.com.br;Moinho São Jorge;(19) 3000-9999;MOINHO SÃO JORGE S.A.";
    // The carrier record points to entity 101, but the relation row is missing. Its values must
    // stay ANTIGO, 0000 and 1111, so the entity id alone is not enough for a record to be updated.
    QTest::newRow("a record without the role is left alone")
        << "insert into korva_ven.transportadora (codigo_transportadora, id_entidade, razao_social, telefone, fax)"
           " values (90, 101, 'ANTIGO', '0000', '1111');"
        << "select razao_social || ';' || telefone || ';' || fax from korva_ven.transportadora where "
           "codigo_transportadora = 90"
        << "ANTIGO;0000;1111";
    // Supplier 101 is edited while 102 is read, which would catch an update that lacks its key
    // condition.
    QTest::newRow("another entity untouched")
        << carrier
        << "select e.fone || ';' || f.nome_vendedor from korva_ven.entidade e join korva_mat.fornecedor f"
           " using (id_entidade) where f.codigo_fornecedor = 102"
        << "(45) 3224-5500;Ana Cláudia Becker";
}

void TstPurchasingParticipants::supplierRecord()
{
    QFETCH(QString, papeis);
    QFETCH(QString, verifica);
    QFETCH(QString, esperado);
    PurchasingFixture f;
    if (!papeis.isEmpty())
        QVERIFY(f.tdb.exec(papeis));
    TF_CotacaoCompraDetalheFornecedor dlg;
    bool mostrado = false;
    // Installed before AlteraRegistro() is called below, because that call returns only when the
    // record has been closed. The checks in here run while it is open.
    PurchasingFixture::drive([&](QDialog *d) {
        QCOMPARE(d, &dlg);
        mostrado = true;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Detalhes Participante"));
        QVERIFY(!dlg.B_Novo->isVisible());
        QVERIFY(!dlg.DBEdit1->isEnabled() && !dlg.DBEdit2->isEnabled());
        QVERIFY(dlg.DBEditCodigo->ReadOnly() && dlg.DBEditCGC->ReadOnly());
        QCOMPARE(dlg.DBEdit1->Text(), QStringLiteral("MOINHO SÃO JORGE S.A."));
        QCOMPARE(dlg.DBEditCGC->Text(), QStringLiteral("45.987.321/0001-04"));
        // The record is already in edit state when it is shown, so the fields can be typed into at
        // once.
        QCOMPARE(dlg.Q_Fornecedor->State(), dsEdit);
        // the telephone takes 15 characters; e-mail lower case, salesperson upper case
        dlg.DBEdit3->Editor()->setFocus();
        dlg.DBEdit3->Editor()->selectAll();
        // The text has 22 characters and the field stops at the 15th, which is the blank after the
        // number. The value is then set again without that blank, because the expected results
        // compare the stored number exactly.
        QTest::keyClicks(dlg.DBEdit3->Editor(), QStringLiteral("(19) 3000-1234 ramal 5"));
        QCOMPARE(dlg.DBEdit3->Text(), QStringLiteral("(19) 3000-1234 "));
        dlg.DBEdit3->SetText(QStringLiteral("(19) 3000-1234"));
        dlg.DBEdit6->SetText(QStringLiteral("(19) 3000-9999"));
        dlg.DBEdit4->Editor()->setFocus();
        dlg.DBEdit4->Editor()->selectAll();
        QTest::keyClicks(dlg.DBEdit4->Editor(), QStringLiteral("Novo@Moinho.com.BR"));
        dlg.DBEdit5->Editor()->setFocus();
        dlg.DBEdit5->Editor()->selectAll();
        // Inserted as one text because it holds accented letters, which simulated key presses do
        // not deliver reliably. The field still converts it to upper case.
        dlg.DBEdit5->Editor()->insert(QStringLiteral("joão vendedor"));
        QCOMPARE(dlg.DBEdit5->Text(), QStringLiteral("JOÃO VENDEDOR"));
        dlg.B_Grava->click();
        QVERIFY(!dlg.isVisible());
    });
    // The parameter selects the supplier and must be set before Open(). AlteraRegistro() then
    // edits the row on which the query stands.
    dlg.Q_Fornecedor->ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(101);
    dlg.Q_Fornecedor->Open();
    QCOMPARE(dlg.AlteraRegistro(dlg.Q_Fornecedor), int(QDialog::Accepted));
    QVERIFY(mostrado);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Saving writes several tables, so a transaction left open here would leave later work on the
    // same connection hanging on it.
    QVERIFY(!f.db->InTransaction());
    QCOMPARE(f.tdb.scalar(verifica), esperado);
}

void TstPurchasingParticipants::supplierRecordFailureRollsBack()
{
    PurchasingFixture f;
    // The carrier's present fax 1111 satisfies the new constraint, so it can be added. The fax
    // typed below is passed on to the carrier and breaks it there, which makes one part of the
    // save fail while the entity and the supplier are acceptable.
    QVERIFY(f.tdb.exec(
        "insert into korva_ven.relacionamento_entidade values (101, 4);"
        "insert into korva_ven.transportadora (codigo_transportadora, id_entidade, razao_social, telefone, fax)"
        " values (90, 101, 'ANTIGO', '0000', '1111');"
        "alter table korva_ven.transportadora add constraint tst_fax check (fax <> '666')"));
    TF_CotacaoCompraDetalheFornecedor dlg;
    bool aberto = false;
    PurchasingFixture::drive([&](QDialog *) {
        dlg.DBEdit3->SetText(QStringLiteral("(19) 3000-1234"));
        dlg.DBEdit6->SetText(QStringLiteral("666"));
        dlg.B_Grava->click();
        // the failure reaches the error handling; the record stays in the editor
        aberto = dlg.isVisible();
        // The dataset is still being edited and the typed number is still shown, so the user can
        // correct the value and save again.
        QCOMPARE(dlg.Q_Fornecedor->State(), dsEdit);
        QCOMPARE(dlg.DBEdit3->Text(), QStringLiteral("(19) 3000-1234"));
        // closing asks nothing and drops the change
        dlg.B_Sair->click();
    });
    dlg.Q_Fornecedor->ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(101);
    dlg.Q_Fornecedor->Open();
    QCOMPARE(dlg.AlteraRegistro(dlg.Q_Fornecedor), int(QDialog::Rejected));
    QVERIFY(aberto);
    // A single message also proves that closing the record asked no question after the failed
    // save.
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.first().contains(QStringLiteral("tst_fax")), qPrintable(f.messages.first()));
    // The rollback must have ended the transaction. The queries after this read the old values of
    // all three tables, of which the carrier alone was rejected by the server.
    QVERIFY(!f.db->InTransaction());
    // nothing of the save stayed: neither the entity nor the supplier
    QCOMPARE(
        f.tdb.scalar("select fone from korva_ven.entidade where id_entidade = 101"), QStringLiteral("(19) 3254-1800"));
    QCOMPARE(f.tdb.scalar("select fone from korva_mat.fornecedor where codigo_fornecedor = 101"),
        QStringLiteral("(19) 3254-1800"));
    QCOMPARE(f.tdb.scalar("select telefone from korva_ven.transportadora where codigo_transportadora = 90"),
        QStringLiteral("0000"));
}

void TstPurchasingParticipants::supplierNameClick()
{
    PurchasingFixture f;
    // The order puts 102 at position 1 and 101 at position 2, so a click that always opened the
    // first supplier would be noticed.
    QVERIFY(f.tdb.exec(processo({1001}) + participantes({102, 101})));
    Workspace ws;
    bool registro = false;
    ws.registro = [&](TF_CotacaoCompraDetalheFornecedor *r) {
        registro = true;
        QCOMPARE(r->Q_Fornecedor->FieldByName(QStringLiteral("codigo_fornecedor"))->AsInteger(), 101);
        r->DBEdit5->SetText(QStringLiteral("NOVO VENDEDOR"));
        r->B_Grava->click();
    };
    QString vendedor;
    ws.workspace = [&](TF_CotacaoCompraDetalhe *w) {
        // a click on the second panel's supplier name opens its record
        auto *nome = qobject_cast<QLabel *>(w->BuscaComponenteFornecedor(QStringLiteral("txtRazaoFornecedor_2")));
        QVERIFY(nome);
        // The record opens and closes within this click, so the lines after it already see the
        // result of the save.
        QTest::mouseClick(nome, Qt::LeftButton);
        QVERIFY(registro);
        TQuery *q = w->QueryFornecedor(2);
        QVERIFY(q && q->Active());
        // The supplier's dataset must have been read again after the save, and the label must
        // follow it.
        vendedor = q->FieldByName(QStringLiteral("Vendedor"))->AsString();
        // the panel's labels show the record as it is now
        auto *label = qobject_cast<QLabel *>(w->BuscaComponenteFornecedor(QStringLiteral("txtVendedorFornecedor_2")));
        QVERIFY(label);
        QCOMPARE(label->text(), vendedor);
        auto *razao = qobject_cast<QLabel *>(w->BuscaComponenteFornecedor(QStringLiteral("txtRazaoFornecedor_2")));
        QVERIFY(razao);
        QCOMPARE(razao->text(), q->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString());
        QVERIFY(!razao->text().isEmpty());
        // the other position is not touched
        QCOMPARE(w->QueryFornecedor(1)->FieldByName(QStringLiteral("codigo_fornecedor"))->AsInteger(), 102);
        // a position without a supplier opens nothing
        registro = false;
        korva::purchasing::AlteraParticipante(w, 3);
        QVERIFY(!registro);
        registro = true;
    };
    ws.abre();
    QVERIFY(registro);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // Only the beginning is compared, because the field shown in the panel may carry more than the
    // name. The stored name itself is compared exactly in the last check.
    QVERIFY2(vendedor.startsWith(QStringLiteral("NOVO VENDEDOR")), qPrintable(vendedor));
    QCOMPARE(f.tdb.scalar("select nome_vendedor from korva_mat.fornecedor where codigo_fornecedor = 101"),
        QStringLiteral("NOVO VENDEDOR"));
}

// Creates the QApplication that the dialogs need and runs the test slots. The test class is
// declared in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TstPurchasingParticipants)
#include "tst_purchasing_participants.moc"
