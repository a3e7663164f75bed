// The workspace's grids: write rules of the row being typed, Enter, winner highlighting,
// cell hints, leaving a grid, no new rows, and nothing happening while the matrix reopens.

#include "PanelsWorkspace.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSource.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <limits>

#include "data/DbExceptions.h"

using namespace korva;

using namespace panelstest;
using korva::purchasing::CorWindows;
using korva::purchasing::TcxGridColumn;
using korva::purchasing::TcxGridDBTableView;

namespace {

TcxGridDBTableView *grade(const Workspace &ws, int n)
{
    return ws.c<TcxGridDBTableView>(QStringLiteral("cxGridFor_%1").arg(n));
}

// Puts the current cell of supplier n's grid on a column of the current matrix row.
void foca(const Workspace &ws, int n, const QString &coluna)
{
    TcxGridDBTableView *v = grade(ws, n);
    v->SetFocusedColumn(v->ColumnByName(QStringLiteral("cxGridFor_%1%2").arg(n).arg(coluna)));
}

QModelIndex celula(TcxGridDBTableView *v, int row, const QString &field)
{
    return v->Model()->index(row, v->Model()->ColumnOf(field));
}

// Three suppliers on materials 1001 and 1003: 1 open, 2 closed, 3 open without a row for 1003.
QString tresFornecedores()
{
    return process(1, {1001, 1003}) + supplier(1, 1, 101, {1001, 1003})
        + supplier(1, 2, 102, {1001, 1003}, "encerrada = 1") + supplier(1, 3, 103, {1001});
}

// The stored unit price of every material of supplier position n of process 1.
QStringList precosGravados(const PurchasingFixture &f)
{
    return f.tdb.rows(QStringLiteral("select id_cotacao_compra_fornecedor, codigo_material, valor_unitario"
                                     "  from korva_mat.cotacao_compra_material"
                                     " where id_cotacao_compra_fornecedor between 9000101 and 9000199"
                                     " order by 1, 2"));
}

// Row of a material in the matrix.
int linhaDo(const Workspace &ws, int material)
{
    TField *codigo = ws.w.Q_Material->FieldByName(QStringLiteral("CODIGO_MATERIAL"));
    for (int row = 0; row < ws.w.Q_Material->RowCount(); ++row)
        if (ws.w.Q_Material->RowValue(row, codigo->Index()).toInt() == material)
            return row;
    return -1;
}

// A left click on a cell of a grid, as the mouse does it.
void clica(TcxGridDBTableView *v, const QModelIndex &cell)
{
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cell).center());
}

// Keys typed through the window system: each reaches whatever has the keyboard focus at
// that moment, with no pause between them.
void digita(QWidget *janela, const QString &texto)
{
    for (const QChar c : texto)
        QTest::keyClick(janela->windowHandle(), c.toLatin1());
}

// A person's pause: longer than a double click.
void pausa()
{
    QTest::qWait(qMax(600, QApplication::doubleClickInterval() + 200));
}

} // namespace

class TstPurchasingGrid : public QObject
{
    Q_OBJECT
private slots:
    void writeProtection_data();
    void writeProtection();
    void typedKeyRefusedOnLockedCell();
    void enterGoesToNextCell();
    void winnerColours_data();
    void winnerColours();
    void supplierHints_data();
    void supplierHints();
    void materialHintAndTimer();
    void noNewRows_data();
    void noNewRows();
    void leavingGridPosts_data();
    void leavingGridPosts();
    void idleWhileMatrixReopens();
    void clickThenType_data();
    void clickThenType();
    void computedCellsReadOnly_data();
    void computedCellsReadOnly();
    void badNumberStaysInEditor_data();
    void badNumberStaysInEditor();
    void badNumberInDataEdit();
};

const char *const kFamilias[] = {"QUANTIDADE_COMPRA_", "UNIDADE_COMPRA_", "VALOR_UNITARIO_", "VALOR_IMPOSTO_",
    "PERCENTUAL_ICMS_", "TIPO_IMPOSTO_", "MARCA_", "VALOR_ACRESCIMO_", "VALOR_DESCONTO_", "VALOR_ICMS_ST_"};

void TstPurchasingGrid::writeProtection_data()
{
    QTest::addColumn<int>("material");
    QTest::addColumn<int>("focused");   // the supplier whose grid is focused on its unit price
    QTest::addColumn<bool>("writable"); // its ten typed columns afterwards
    QTest::newRow("closed supplier") << 1001 << 2 << false;
    QTest::newRow("open supplier") << 1001 << 1 << true;
    QTest::newRow("open supplier, other material") << 1003 << 1 << true;
    QTest::newRow("supplier without a row for the material") << 1003 << 3 << false;
    QTest::newRow("same supplier with a row") << 1001 << 3 << true;
}

// The first key typed anywhere settles the ten typed columns of the supplier whose grid is
// focused on one of them, for the current row: writable only when the supplier is open and
// has a row for the material. Suppliers whose grid has no typed column focused keep theirs.
void TstPurchasingGrid::writeProtection()
{
    QFETCH(int, material);
    QFETCH(int, focused);
    QFETCH(bool, writable);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(tresFornecedores()));
    Workspace ws(1);
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", double(material)));
    for (int n = 1; n <= 3; ++n)
        grade(ws, n)->setCurrentIndex({});
    foca(ws, focused, QStringLiteral("VALOR_UNITARIO_%1").arg(focused));
    QHash<QString, bool> antes;
    for (int n = 1; n <= 3; ++n)
        for (const char *family : kFamilias) {
            TField *fld = ws.w.Q_Material->FieldByName(QLatin1String(family) + QString::number(n));
            // the focused supplier starts the other way round, so that the rule must change it
            if (n == focused)
                fld->SetReadOnly(writable);
            antes.insert(fld->FieldName(), fld->ReadOnly());
        }
    // a key typed into the materials grid raises the rule for the row being edited
    QTest::keyClick(ws.w.cxGridDBTableView5, Qt::Key_5);
    for (int n = 1; n <= 3; ++n)
        for (const char *family : kFamilias) {
            TField *fld = ws.w.Q_Material->FieldByName(QLatin1String(family) + QString::number(n));
            QCOMPARE(fld->ReadOnly(), n == focused ? !writable : antes.value(fld->FieldName()));
        }
    // the grid honours the flags: a locked cell is not editable and refuses a value
    TcxGridDBTableView *v = grade(ws, focused);
    const QModelIndex cell = celula(v, ws.w.Q_Material->CurrentRow(), QStringLiteral("VALOR_UNITARIO_%1").arg(focused));
    QCOMPARE(bool(v->Model()->flags(cell) & Qt::ItemIsEditable), writable);
    if (!writable) {
        QVERIFY(!v->Model()->setData(cell, 99.0));
        QCOMPARE(ws.w.Q_Material->State(), dsBrowse);
    }
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingGrid::typedKeyRefusedOnLockedCell()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(tresFornecedores()));
    Workspace ws(1);
    ws.w.activateWindow();
    QApplication::setActiveWindow(&ws.w);
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", 1001.0));
    // closed supplier: typing into its unit price changes nothing
    foca(ws, 2, QStringLiteral("VALOR_UNITARIO_2"));
    QTest::keyClick(grade(ws, 2), Qt::Key_7);
    QVERIFY(!grade(ws, 2)->Editando());
    QCOMPARE(ws.w.Q_Material->State(), dsBrowse);
    // open supplier: the key opens the cell's editor with it
    foca(ws, 1, QStringLiteral("VALOR_UNITARIO_1"));
    QTest::keyClick(grade(ws, 1), Qt::Key_7);
    QVERIFY(grade(ws, 1)->Editando());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("7"));
}

void TstPurchasingGrid::enterGoesToNextCell()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(tresFornecedores()));
    Workspace ws(1);
    QList<int> sent;
    korva::purchasing::SetObservadorTeclaSistema([&sent](int key) { sent << key; });
    ws.w.activateWindow();
    QApplication::setActiveWindow(&ws.w);
    TcxGridDBTableView *v = grade(ws, 1);
    v->setFocus();
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", 1001.0));
    foca(ws, 1, QStringLiteral("VALOR_UNITARIO_1"));
    // no editor: the grid moves to the next cell by itself
    QTest::keyClick(v, Qt::Key_Return);
    QCOMPARE(v->FocusedColumn()->objectName(), QStringLiteral("cxGridFor_1PERCENTUAL_ICMS_1"));
    QVERIFY(sent.isEmpty());
    // in a cell editor: the value is taken, a Tab key-down is sent and the next cell follows
    foca(ws, 1, QStringLiteral("VALOR_UNITARIO_1"));
    v->edit(v->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sent, QList<int> {Qt::Key_Tab});
    QTRY_COMPARE(v->FocusedColumn()->objectName(), QStringLiteral("cxGridFor_1PERCENTUAL_ICMS_1"));
    QCOMPARE(ws.w.Q_Material->FieldByName("VALOR_UNITARIO_1")->AsFloat(), 7.0);
    korva::purchasing::SetObservadorTeclaSistema({});
}

void TstPurchasingGrid::winnerColours_data()
{
    QTest::addColumn<int>("several");
    QTest::addColumn<QString>("winners"); // suppliers winning material 1001
    QTest::addColumn<bool>("buttons");
    QTest::newRow("single winner: position 2") << 0 << "2" << false;
    QTest::newRow("several winners: positions 1 and 2") << 1 << "1,2" << true;
    QTest::newRow("several winners: position 2") << 1 << "2" << true;
}

void TstPurchasingGrid::winnerColours()
{
    QFETCH(int, several);
    QFETCH(QString, winners);
    QFETCH(bool, buttons);
    PurchasingFixture f;
    QString sql = process(1, {1001, 1003}) + supplier(1, 1, 101, {1001, 1003}) + supplier(1, 2, 102, {1001, 1003})
        + QStringLiteral(
            "update korva_mat.parametro_materiais set permite_varios_vencedores = %1 where codigo_empresa = 1;")
              .arg(several);
    for (const QString &p : winners.split(','))
        sql += QStringLiteral("update korva_mat.cotacao_compra_material set vencedor = 1"
                              " where codigo_material = 1001 and id_cotacao_compra_fornecedor = 90001%1;")
                   .arg(p.toInt(), 2, 10, QLatin1Char('0'));
    QVERIFY(f.tdb.exec(sql));
    Workspace ws(1);
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", 1001.0));
    const int x = ws.w.Q_Material->CurrentRow();
    const int other = 1 - x;
    const QColor odd = CorWindows(16777175), even = CorWindows(13565951);
    for (int n : {1, 2}) {
        TcxGridDBTableView *v = grade(ws, n);
        const bool wins = winners.split(',').contains(QString::number(n));
        const QModelIndex cell = celula(v, x, QStringLiteral("VALOR_UNITARIO_%1").arg(n));
        const QColor expected = wins ? (n == 1 ? QColor(0, 255, 255) : CorWindows(8454143)) : (n == 1 ? odd : even);
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), expected);
        QCOMPARE(cell.data(Qt::FontRole).value<QFont>().bold(), wins);
        if (wins)
            QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        else
            QVERIFY(!cell.data(Qt::ForegroundRole).isValid());
        // the other material wins nowhere
        const QModelIndex pale = celula(v, other, QStringLiteral("VALOR_TOTAL_%1").arg(n));
        QCOMPARE(pale.data(Qt::BackgroundRole).value<QBrush>().color(), n == 1 ? odd : even);
        QCOMPARE(pale.data(Qt::FontRole).value<QFont>().bold(), false);
        QCOMPARE(ws.wc("btnAlteraVencedor", n)->isVisibleTo(ws.wc("pnlFornecedor", n)), buttons);
    }
}

void TstPurchasingGrid::supplierHints_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("percent");
    QTest::addColumn<QString>("hint");
    QTest::newRow("12.5 over the unit price") << "VALOR_UNITARIO_2" << QVariant(12.5) << "12,50% maior que o ideal";
    QTest::newRow("-3 over the total") << "VALOR_TOTAL_2" << QVariant(-3.0) << "3,00% menor que o ideal";
    QTest::newRow("0") << "VALOR_UNITARIO_2" << QVariant(0.0) << "Valor Ideal";
    QTest::newRow("1234.5") << "VALOR_TOTAL_2" << QVariant(1234.5) << "1.234,50% maior que o ideal";
    QTest::newRow("empty") << "VALOR_UNITARIO_2" << QVariant() << "";
    QTest::newRow("other column focused") << "MARCA_2" << QVariant(12.5) << "";
}

// Releasing the mouse over a supplier's cell while its unit price or total is focused
// tells how far the supplier is from the ideal value.
void TstPurchasingGrid::supplierHints()
{
    QFETCH(QString, column);
    QFETCH(QVariant, percent);
    QFETCH(QString, hint);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001})));
    Workspace ws(1);
    TcxGridDBTableView *v = grade(ws, 2);
    TcxGridColumn *col = nullptr;
    for (TcxGridColumn *c : v->Columns())
        if (c->FieldName == column)
            col = c;
    QVERIFY(col);
    v->SetFocusedColumn(col);
    ws.w.Q_Material->Edit();
    ws.w.Q_Material->FieldByName("percentual_menor_valor_2")->SetValue(percent);
    const QRect r = v->visualRect(celula(v, 0, QStringLiteral("MARCA_2")));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(ws.w.cxHintStyleController->HintText(), hint);
    QCOMPARE(ws.w.cxHintStyleController->HintVisible(), !hint.isEmpty());
    QCOMPARE(ws.w.FHintDisplayed, !hint.isEmpty());
    QCOMPARE(ws.w.Timer1->isActive(), !hint.isEmpty());
    QCOMPARE(ws.w.Timer1->interval(), 5000);
    ws.w.Q_Material->Cancel();
}

void TstPurchasingGrid::materialHintAndTimer()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001, 1003}) + supplier(1, 1, 101, {1001, 1003})
        + "update korva_mat.solicitacao_compra set codigo_funcionario = 1, marca = 'DONA BENTA'"
          " where numero_processo = 90001 and codigo_material = 1001"));
    Workspace ws(1);
    auto *v = qobject_cast<TcxGridDBTableView *>(ws.w.cxGridDBTableView5);
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", 1001.0));
    const int row = ws.w.Q_Material->CurrentRow();
    v->SetFocusedColumn(v->ColumnByName("cxGridDBTableView5NOME_MATERIAL"));
    const QPoint a = v->visualRect(celula(v, row, "NOME_MATERIAL")).center();
    const QPoint b = v->visualRect(celula(v, 1 - row, "NOME_MATERIAL")).center();
    QTest::mouseMove(v->viewport(), a);
    ws.w.cxGridForMouseMove(v, a);
    const QString nome = ws.w.Q_Material->FieldByName("NOME_MATERIAL")->AsString();
    QCOMPARE(ws.w.cxHintStyleController->HintText(),
        "Código: 1001\rDescrição: " + nome
            + "\r\rSolicitante: 1 - MARIANA COSTA RIBEIRO\rMarca Solicitada: DONA BENTA");
    QVERIFY(ws.w.Timer1->isActive());
    // the timer hides it; the same cell does not bring it back, another cell does
    ws.w.Timer1Timer();
    QVERIFY(!ws.w.cxHintStyleController->HintVisible());
    QVERIFY(!ws.w.FHintDisplayed);
    QVERIFY(!ws.w.Timer1->isActive());
    ws.w.cxGridForMouseMove(v, a);
    QVERIFY(ws.w.cxHintStyleController->HintVisible()); // cleared by the timer: shown again
    // moving off the cells hides it but keeps it "displayed": the same cell stays quiet
    ws.w.cxGridForMouseMove(v, QPoint(5, v->viewport()->height() - 2));
    QVERIFY(!ws.w.cxHintStyleController->HintVisible());
    QVERIFY(ws.w.FHintDisplayed);
    ws.w.cxGridForMouseMove(v, a);
    QVERIFY(!ws.w.cxHintStyleController->HintVisible());
    ws.w.cxGridForMouseMove(v, b);
    QVERIFY(ws.w.cxHintStyleController->HintVisible());
    QVERIFY(ws.w.cxHintStyleController->HintText().startsWith("Código: 1003\r"));
    QVERIFY(ws.w.cxHintStyleController->HintText().contains("Solicitante: \r"));
    // with another column focused no hint is shown
    ws.w.Timer1Timer();
    v->SetFocusedColumn(v->ColumnByName("cxGridDBTableView5CODIGO_UNIDADE_MEDIDA"));
    ws.w.cxGridForMouseMove(v, a);
    QVERIFY(!ws.w.cxHintStyleController->HintVisible());
}

void TstPurchasingGrid::noNewRows_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("insert") << false;
    QTest::newRow("append") << true;
}

void TstPurchasingGrid::noNewRows()
{
    QFETCH(bool, append);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(tresFornecedores()));
    Workspace ws(1);
    const int rows = ws.w.Q_Material->RecordCount();
    const int models = grade(ws, 1)->Model()->rowCount();
    if (append)
        ws.w.Q_Material->Append();
    else
        ws.w.Q_Material->Insert();
    QCOMPARE(ws.w.Q_Material->State(), dsBrowse);
    QCOMPARE(ws.w.Q_Material->RecordCount(), rows);
    QCOMPARE(grade(ws, 1)->Model()->rowCount(), models);
    QVERIFY(!ws.w.Q_Material->UpdatesPending());
}

void TstPurchasingGrid::leavingGridPosts_data()
{
    QTest::addColumn<bool>("winners");
    QTest::newRow("no winner recorded: the row is saved") << false;
    QTest::newRow("winners recorded: the row stays in edit") << true;
}

void TstPurchasingGrid::leavingGridPosts()
{
    QFETCH(bool, winners);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001})));
    if (winners)
        QVERIFY(f.tdb.exec(
            "update korva_mat.cotacao_compra_material set vencedor = 1 where id_cotacao_compra_fornecedor = 9000102"));
    Workspace ws(1);
    ws.w.activateWindow();
    QApplication::setActiveWindow(&ws.w);
    TcxGridDBTableView *v = grade(ws, 1);
    v->setFocus();
    QTRY_VERIFY(v->hasFocus());
    ws.w.Q_Material->Edit();
    ws.w.Q_Material->FieldByName("MARCA_1")->SetAsString("NOVA");
    ws.w.edDescricao->setFocus();
    QTRY_VERIFY(!v->hasFocus());
    QCOMPARE(ws.w.Q_Material->State(), winners ? dsEdit : dsBrowse);
    QCOMPARE(ws.w.Q_Material->FieldByName("MARCA_1")->AsString(), QStringLiteral("NOVA"));
}

void TstPurchasingGrid::idleWhileMatrixReopens()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(tresFornecedores()
        + "update korva_mat.cotacao_compra_material set vencedor = 1"
          " where id_cotacao_compra_fornecedor = 9000102"));
    Workspace ws(1);
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", 1001.0));
    foca(ws, 2, QStringLiteral("VALOR_UNITARIO_2"));
    ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2")->SetReadOnly(false);
    ws.w.FConsultandoMaterial = true;
    // keys, paints and the mouse change nothing
    QTest::keyClick(ws.w.cxGridDBTableView5, Qt::Key_5);
    QCOMPARE(ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2")->ReadOnly(), false);
    const QModelIndex cell = celula(grade(ws, 2), ws.w.Q_Material->CurrentRow(), "VALOR_UNITARIO_2");
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), CorWindows(13565951));
    QCOMPARE(cell.data(Qt::FontRole).value<QFont>().bold(), false);
    ws.w.cxGridForMouseUp(grade(ws, 2), grade(ws, 2)->visualRect(cell).center());
    QVERIFY(!ws.w.cxHintStyleController->HintVisible());
    QVERIFY(!ws.w.FHintDisplayed);
    // once the matrix is open again the rules apply
    ws.w.FConsultandoMaterial = false;
    QTest::keyClick(ws.w.cxGridDBTableView5, Qt::Key_5);
    QCOMPARE(ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2")->ReadOnly(), true);
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), CorWindows(8454143));
}

void TstPurchasingGrid::clickThenType_data()
{
    QTest::addColumn<QString>("antes"); // what happens before the click
    QTest::addColumn<QString>("texto");
    QTest::newRow("first click on a cell of another row") << "outra linha"
                                                          << "53";
    QTest::newRow("first click on a cell of the current row") << "mesma linha"
                                                              << "69";
    QTest::newRow("click on the current cell") << "celula atual"
                                               << "48";
    QTest::newRow("second click on the current cell") << "segundo clique"
                                                      << "53";
    QTest::newRow("right after Localiza") << "localiza"
                                          << "48";
    QTest::newRow("click on another row while the typed row waits") << "linha editada"
                                                                    << "48";
}

// Every key typed right after a click on a unit-price cell lands, in order, in that cell;
// posting the row stores the typed price for that material and supplier and nothing else.
void TstPurchasingGrid::clickThenType()
{
    QFETCH(QString, antes);
    QFETCH(QString, texto);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001, 1003, 1008}) + supplier(1, 1, 101, {1001, 1003, 1008})
        + supplier(1, 2, 102, {1001, 1003, 1008})));
    const QStringList inicio = precosGravados(f);
    Workspace ws(1);
    ws.w.activateWindow();
    QApplication::setActiveWindow(&ws.w);
    QVERIFY(QTest::qWaitForWindowActive(&ws.w));
    TcxGridDBTableView *v = grade(ws, 2);
    const int alvo = linhaDo(ws, 1003);
    QVERIFY(alvo >= 0);
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", antes == "outra linha" ? 1001.0 : 1003.0));
    if (antes == "mesma linha") {
        // another grid made the row current; this grid's current cell is another column
        foca(ws, 2, QStringLiteral("MARCA_2"));
    } else if (antes == "celula atual") {
        foca(ws, 2, QStringLiteral("VALOR_UNITARIO_2"));
    } else if (antes == "segundo clique") {
        clica(v, celula(v, alvo, QStringLiteral("VALOR_UNITARIO_2")));
        pausa();
        if (v->Editando()) // the first click opened the editor: leave it untouched
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (antes == "linha editada") {
        // a price typed into the first material, taken by Enter: the row waits in edit
        clica(v, celula(v, linhaDo(ws, 1001), QStringLiteral("VALOR_UNITARIO_2")));
        digita(&ws.w, QStringLiteral("11"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        pausa();
        QCOMPARE(ws.w.Q_Material->State(), dsEdit);
        QCOMPARE(ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2")->AsFloat(), 11.0);
    } else if (antes == "localiza") {
        foca(ws, 2, QStringLiteral("VALOR_UNITARIO_2"));
        QTest::mouseClick(ws.w.B_Localiza, Qt::LeftButton);
        QVERIFY(ws.w.Q_Material->Active());
        QVERIFY(ws.w.Q_Material->Locate("codigo_material", 1003.0));
    }
    QCOMPARE(linhaDo(ws, 1003), alvo);
    const QModelIndex cell = celula(v, alvo, QStringLiteral("VALOR_UNITARIO_2"));
    clica(v, cell);
    digita(&ws.w, texto);
    pausa();
    // the cell clicked holds every key, in order
    QVERIFY(v->Editando());
    QCOMPARE(v->currentIndex(), cell);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), texto);
    QTest::keyClick(editor, Qt::Key_Return);
    pausa();
    QCOMPARE(ws.w.Q_Material->FieldByName("CODIGO_MATERIAL")->AsInteger(), 1003);
    QCOMPARE(ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2")->AsFloat(), texto.toDouble());
    ws.w.AtualizaDadosMateriais();
    QCOMPARE(ws.w.Q_Material->State(), dsBrowse);
    QStringList esperado = inicio;
    for (QString &linha : esperado)
        if (linha.startsWith(QLatin1String("9000102|1003|")))
            linha = QStringLiteral("9000102|1003|") + texto;
        else if (antes == "linha editada" && linha.startsWith(QLatin1String("9000102|1001|")))
            linha = QStringLiteral("9000102|1001|11");
    QCOMPARE(precosGravados(f), esperado);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingGrid::computedCellsReadOnly_data()
{
    QTest::addColumn<QString>("grid");   // object name of the view
    QTest::addColumn<QString>("column"); // field of the clicked cell
    QTest::newRow("supplier total") << "cxGridFor_2"
                                    << "VALOR_TOTAL_2";
    QTest::newRow("ideal value") << "cxGridDBTableView4"
                                 << "MENOR_VALOR";
    QTest::newRow("material name") << "cxGridDBTableView5"
                                   << "NOME_MATERIAL";
}

// Computed cells take no typing: no editor opens, by click, double click or key, and the
// typed keys change neither the value nor the current row.
void TstPurchasingGrid::computedCellsReadOnly()
{
    QFETCH(QString, grid);
    QFETCH(QString, column);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001, 1003, 1008}) + supplier(1, 1, 101, {1001, 1003, 1008})
        + supplier(1, 2, 102, {1001, 1003, 1008})));
    const QStringList inicio = precosGravados(f);
    Workspace ws(1);
    ws.w.activateWindow();
    QApplication::setActiveWindow(&ws.w);
    QVERIFY(QTest::qWaitForWindowActive(&ws.w));
    auto *v = ws.w.findChild<TcxGridDBTableView *>(grid);
    QVERIFY(v);
    const int alvo = linhaDo(ws, 1003);
    QVERIFY(ws.w.Q_Material->Locate("codigo_material", 1003.0));
    TField *campo = ws.w.Q_Material->FieldByName(column);
    const QVariant antes = campo->Value();
    const QModelIndex cell = celula(v, alvo, column);
    QVERIFY(cell.isValid());
    QVERIFY(!(v->Model()->flags(cell) & Qt::ItemIsEditable));
    clica(v, cell);
    pausa();
    clica(v, cell); // a click on the current cell
    digita(&ws.w, QStringLiteral("10"));
    pausa();
    QVERIFY(!v->Editando());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cell).center());
    digita(&ws.w, QStringLiteral("4"));
    pausa();
    QVERIFY(!v->Editando());
    QTest::keyClick(v, Qt::Key_F2);
    QVERIFY(!v->Editando());
    QVERIFY(!v->Model()->setData(cell, 99.0));
    QCOMPARE(ws.w.Q_Material->State(), dsBrowse);
    QCOMPARE(ws.w.Q_Material->FieldByName("CODIGO_MATERIAL")->AsInteger(), 1003);
    QCOMPARE(campo->Value(), antes);
    QCOMPARE(precosGravados(f), inicio);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingGrid::badNumberStaysInEditor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("saida"); // how the buyer tries to leave the cell
    QTest::newRow("letters, Enter") << "abc"
                                    << "enter";
    QTest::newRow("1e309, Enter") << "1e309"
                                  << "enter";
    QTest::newRow("12,3,4, Tab") << "12,3,4"
                                 << "tab";
    QTest::newRow("not a number, click on another cell") << "nan"
                                                         << "clique";
    QTest::newRow("infinite, click on another grid") << "-inf"
                                                     << "outra grade";
    QTest::newRow("1e400 unit price, Enter") << "1e400"
                                             << "enter";
}

// A text that is no finite number shows the error and stays in the cell editor for
// correction; the field keeps its value and nothing is written.
void TstPurchasingGrid::badNumberStaysInEditor()
{
    QFETCH(QString, texto);
    QFETCH(QString, saida);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001, 1003, 1008}) + supplier(1, 1, 101, {1001, 1003, 1008})
        + supplier(1, 2, 102, {1001, 1003, 1008})));
    const QStringList inicio = precosGravados(f);
    Workspace ws(1);
    ws.w.activateWindow();
    QApplication::setActiveWindow(&ws.w);
    QVERIFY(QTest::qWaitForWindowActive(&ws.w));
    TcxGridDBTableView *v = grade(ws, 2);
    const int alvo = linhaDo(ws, 1003);
    const QModelIndex cell = celula(v, alvo, QStringLiteral("VALOR_UNITARIO_2"));
    clica(v, cell);
    pausa();
    digita(&ws.w, texto);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), texto);
    if (saida == "enter")
        QTest::keyClick(editor, Qt::Key_Return);
    else if (saida == "tab")
        QTest::keyClick(editor, Qt::Key_Tab);
    else if (saida == "clique")
        clica(v, celula(v, linhaDo(ws, 1001), QStringLiteral("VALOR_UNITARIO_2")));
    else
        clica(grade(ws, 1), celula(grade(ws, 1), linhaDo(ws, 1008), QStringLiteral("MARCA_1")));
    pausa();
    // the error is shown, once, and the bad text waits in the editor of the same cell
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.first().contains(texto), qPrintable(f.messages.first()));
    QVERIFY(v->Editando());
    QCOMPARE(v->currentIndex(), cell);
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->text(), texto);
    QCOMPARE(ws.w.Q_Material->FieldByName("CODIGO_MATERIAL")->AsInteger(), 1003);
    QCOMPARE(ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2")->AsFloat(), 2.0);
    QCOMPARE(ws.w.Q_Material->State(), dsBrowse);
    // corrected, it is taken
    editor->selectAll();
    digita(&ws.w, QStringLiteral("7,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    pausa();
    QCOMPARE(ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2")->AsFloat(), 7.5);
    ws.w.AtualizaDadosMateriais();
    QCOMPARE(ws.w.Q_Material->State(), dsBrowse);
    QStringList esperado = inicio;
    for (QString &linha : esperado)
        if (linha.startsWith(QLatin1String("9000102|1003|")))
            linha = QStringLiteral("9000102|1003|7.5");
    QCOMPARE(precosGravados(f), esperado);
    QCOMPARE(f.messages.size(), 1);
    // no way round: a non-finite number never reaches a field
    ws.w.Q_Material->Edit();
    TField *preco = ws.w.Q_Material->FieldByName("VALOR_UNITARIO_2");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, preco->SetAsFloat(qInf()));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, preco->SetValue(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, preco->SetText(texto));
    QCOMPARE(preco->AsFloat(), 7.5);
    ws.w.Q_Material->Cancel();
}

// The same for a numeric data-bound edit of a supplier panel: the error is shown, the text
// stays, the field keeps its value.
void TstPurchasingGrid::badNumberInDataEdit()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001})));
    Workspace ws(1);
    ws.w.activateWindow();
    QApplication::setActiveWindow(&ws.w);
    QVERIFY(QTest::qWaitForWindowActive(&ws.w));
    auto *desconto = ws.c<TDBEdit>(QStringLiteral("edtDesconto_1"));
    QVERIFY(desconto && desconto->isEnabled());
    TField *campo = desconto->Field();
    QVERIFY(campo);
    const QVariant antes = campo->Value();
    QTest::mouseClick(desconto->Editor(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), desconto->Editor());
    desconto->Editor()->selectAll();
    digita(&ws.w, QStringLiteral("1e309"));
    QTest::keyClick(desconto->Editor(), Qt::Key_Tab);
    pausa();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.first().contains(QStringLiteral("1e309")), qPrintable(f.messages.first()));
    QCOMPARE(desconto->Text(), QStringLiteral("1e309"));
    QCOMPARE(QApplication::focusWidget(), desconto->Editor());
    QCOMPARE(campo->Value(), antes);
    // corrected, it is taken; the error was shown only once
    desconto->Editor()->selectAll();
    digita(&ws.w, QStringLiteral("5"));
    QTest::keyClick(desconto->Editor(), Qt::Key_Tab);
    pausa();
    QCOMPARE(campo->AsFloat(), 5.0);
    QCOMPARE(f.messages.size(), 1);
}

QTEST_MAIN(TstPurchasingGrid)
#include "tst_purchasing_grid.moc"
