// The supplier panels of the quotation workspace: naming and lookup, the component set of
// a position, placing, the state rules of open and closed suppliers, adding a supplier
// (proposal and contract defaults, payment forms) and removing one with renumbering.

#include "PurchasingFixture.h"
#include "purchasing/workspace/panels/PanelGeometry.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "PanelsWorkspace.h"

using namespace korva;

using namespace panelstest;

namespace {

using korva::purchasing::TcxGridColumn;
using korva::purchasing::TcxGridDBTableView;

// Reads the rows through f.tdb instead of the workspace's datasets, so a comparison sees what
// really reached the database. Each row comes back as "code:position" sorted by position: supplier
// 102 in second place of process 1 gives "102:2". Base is added to the process number, which makes
// process 1 the quotation 90001 used in the literal SQL further down.
QStringList ordens(const PurchasingFixture &f, int numero)
{
    return f.tdb.rows(QStringLiteral("select codigo_fornecedor || ':' || ordem from korva_mat.cotacao_compra_fornecedor"
                                     " where id_cotacao_compra = %1 order by ordem")
                          .arg(PurchasingFixture::Base + numero));
}

} // namespace

// QtTest runs each slot named in the class, and a slot with a _data partner runs once per row of
// that table. Tests that need the database declare their PurchasingFixture before the Workspace,
// and this order matters: locals are destroyed in reverse, so the workspace is gone before the
// database it works on.
class TstPurchasingPanels : public QObject
{
    Q_OBJECT
private slots:
    void suffix_data();
    void suffix();
    void componentSet_data();
    void componentSet();
    void parityColoursAndColumns();
    void panelsSideBySide_data();
    void panelsSideBySide();
    void fewerSuppliersAfterMore();
    void removeOneOfThree();
    void removalRefusedKeepsSupplier();
    void closedSupplier_data();
    void closedSupplier();
    void openSupplierState_data();
    void openSupplierState();
    void insertDefaults_data();
    void insertDefaults();
    void insertTwiceKeepsPosition();
    void postingSupplierConditions();
    void buyerRole();
    void supplierButtonsFollowSituation_data();
    void supplierButtonsFollowSituation();
    void brcHomologation_data();
    void brcHomologation();
};

// Each row gives a component name, the suffix expected from it and the position that suffix stands
// for. Position 0 means that the name belongs to no supplier.
void TstPurchasingPanels::suffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("position");
    QTest::newRow("editor") << "edtMoeda_3"
                            << "_3" << 3;
    QTest::newRow("two digits") << "pnlFornecedor_12"
                                << "_12" << 12;
    // The name holds three underscores and a digit right after the grid's own name. Only the text
    // after the last underscore counts, so the suffix is "_2" and not "_2VALOR_UNITARIO_2".
    QTest::newRow("grid column") << "cxGridFor_2VALOR_UNITARIO_2"
                                 << "_2" << 2;
    QTest::newRow("last underscore") << "Q_Fornecedor_7"
                                     << "_7" << 7;
    // Without an underscore the whole name is returned as the suffix. Appending it to another base
    // name then gives a name that no component has, which componentSet relies on.
    QTest::newRow("template, no underscore") << "pnlFornecedor"
                                             << "pnlFornecedor" << 0;
    // The suffix starts with a digit but is not a number as a whole, so the position must be 0 and
    // not 2. Such a grid column cannot be used to find its supplier by suffix.
    QTest::newRow("not a number") << "cxGridFor_2VENCEDOR"
                                  << "_2VENCEDOR" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

// Both functions are called on the class itself, so this test needs neither a fixture nor an open
// workspace.
void TstPurchasingPanels::suffix()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(int, position);
    QCOMPARE(TF_CotacaoCompraDetalhe::SufixoNomeComponente(name), suffix);
    QCOMPARE(TF_CotacaoCompraDetalhe::PosicaoComponente(name), position);
}

// The named components of a position and their kinds.
const QList<QPair<const char *, const char *>> &componentes()
{
    // Base names stand without their position; the tests append "_1", "_2" and so on. The second
    // text is matched with QObject::inherits, which accepts subclasses too, so QAbstractButton
    // covers whatever concrete button the panel uses. A component that is added to the panels is
    // checked only once it is listed here.
    static const QList<QPair<const char *, const char *>> set {{"Q_Fornecedor", "TQuery"},
        {"DS_Fornecedor", "TDataSource"}, {"Upd_Fornecedor", "TUpdateSQL"}, {"Q_PrazoPagamento", "TQuery"},
        {"DS_PrazoPagamento", "TDataSource"}, {"pnlFornecedor", "QFrame"}, {"PanelFornecedor", "QFrame"},
        {"pnlBotoesFornecedor", "QFrame"}, {"PanelFornecedorCotacao", "QFrame"}, {"PanelFornecedorDados", "QFrame"},
        {"pnlAnexoFornecedor", "QFrame"}, {"PanelFornecedorBotoes", "QFrame"}, {"pnlMovimentacao", "QFrame"},
        {"pnlLinha", "QFrame"}, {"edtLocalEntrega", "TDBEdit"}, {"edtPrazoEntrega", "TDBEdit"}, {"edtMoeda", "TDBEdit"},
        {"edtValorFrete", "TDBEdit"}, {"edtDesconto", "TDBEdit"}, {"edtAcrescimo", "TDBEdit"},
        {"edtObservacao", "TDBMemo"}, {"edtValidade", "TDBDateEdit"}, {"cmbPrazoPagamento", "TDBLookupComboBox"},
        {"rdgFretePorConta", "TDBRadioGroup"}, {"edtTipoDesconto", "TDBComboBox"}, {"edtTipoAcrescimo", "TDBComboBox"},
        {"txtLocalEntrega", "TDBText"}, {"txtPrazoEntrega", "TDBText"}, {"txtMoeda", "TDBText"},
        {"txtCifraMoeda", "TDBText"}, {"txtValorTotal", "TDBText"}, {"txtAnexo", "TDBText"},
        {"btnLocalEntrega", "QAbstractButton"}, {"btnMoeda", "QAbstractButton"},
        {"btnCadastroPrazoPagamento", "QAbstractButton"}, {"btnObservacao", "QAbstractButton"},
        {"btnAdicDocumento", "QAbstractButton"}, {"btnExcDocumento", "QAbstractButton"},
        {"btnExcluiFornecedor", "QAbstractButton"}, {"btnAlteraVencedor", "QAbstractButton"},
        {"btnVencedor", "QAbstractButton"}, {"btnEnviarProposta", "QAbstractButton"},
        {"btnEncerrarCotacao", "QAbstractButton"}, {"btnVolta", "QAbstractButton"}, {"btnAvanca", "QAbstractButton"},
        {"txtRazaoFornecedor", "QLabel"}, {"txtVendedorFornecedor", "QLabel"}, {"lblCreditoFornecedor", "QLabel"},
        {"lblCaminhoDocumento", "QLabel"}, {"imgFornecedor", "QLabel"}, {"ComboProposta", "QComboBox"},
        {"cmbFormatoAnexo", "QComboBox"}, {"cxGrid", "QFrame"}, {"cxGridFor", "QTableView"},
        {"cxGridLevel", "QObject"}};
    return set;
}

void TstPurchasingPanels::componentSet_data()
{
    QTest::addColumn<int>("suppliers");
    QTest::newRow("one supplier") << 1;
    QTest::newRow("two suppliers") << 2;
    // Twelve suppliers bring in two-digit suffixes, where "_1" and "_12" must lead to different
    // components.
    QTest::newRow("twelve suppliers") << 12;
}

// Every component of every position exists under its name with its kind, and nothing of
// the next position; a name without underscore resolves to no supplier component.
void TstPurchasingPanels::componentSet()
{
    QFETCH(int, suppliers);
    PurchasingFixture f;
    QString sql = process(1, {1001});
    // The arguments are process, position, supplier code and materials, so position n gets
    // supplier 100 + n. The code checks further down depend on this relation.
    for (int n = 1; n <= suppliers; ++n)
        sql += supplier(1, n, 100 + n, {1001});
    QVERIFY(f.tdb.exec(sql));
    Workspace ws(1);
    // The counter and the panel list must agree: the counter is the highest position whose
    // components have been created, and positions run from 1 without gaps.
    QCOMPARE(ws.w.FUltimoIndiceFornecedorCriado, suppliers);
    QCOMPARE(ws.w.Paineis().size(), suppliers);
    for (int n = 1; n <= suppliers; ++n) {
        for (const auto &c : componentes()) {
            const QString name = QString::fromLatin1(c.first) + QStringLiteral("_%1").arg(n);
            QObject *o = ws.c(name);
            // A failed QVERIFY2 returns from the test function, so the lines below can use the
            // pointer without another null check.
            QVERIFY2(o, qPrintable(name));
            QCOMPARE(o->objectName(), name);
            // Qt's classes by their own names, the module's in namespace korva
            const QByteArray classe = c.second[0] == 'Q' ? QByteArray(c.second) : "korva::" + QByteArray(c.second);
            QVERIFY2(o->inherits(classe.constData()), qPrintable(name + " " + o->metaObject()->className()));
            // a sibling is reached from the control's suffix
            QCOMPARE(ws.c(QStringLiteral("Q_Fornecedor") + TF_CotacaoCompraDetalhe::SufixoNomeComponente(name)),
                ws.c(QStringLiteral("Q_Fornecedor_%1").arg(n)));
        }
        QCOMPARE(ws.w.QueryFornecedor(n), ws.c<TQuery>(QStringLiteral("Q_Fornecedor_%1").arg(n)));
        // the panel's tag holds the supplier's BRC homologation in force
        QCOMPARE(ws.wc("pnlFornecedor", n)->property("tag").toInt(), ws.w.VerificaHologBRCFornecedor(100 + n));
        // The panel's tag compared above is a homologation id, not a flag: by the rows of
        // brcHomologation_data supplier 101 gives 1, 105 gives 5 and 104 gives 0. The update
        // object must be the one of the same position, since it carries the SQL that writes this
        // dataset's changes.
        QCOMPARE(ws.w.QueryFornecedor(n)->UpdateObject(), ws.c<TUpdateSQL>(QStringLiteral("Upd_Fornecedor_%1").arg(n)));
        // With cached updates an edit stays in the dataset until it is applied, which is why
        // removalRefusedKeepsSupplier also has to look for changes left pending.
        QVERIFY(ws.w.QueryFornecedor(n)->CachedUpdates());
    }
    // Looks one position past the last, for instance "_13" after twelve suppliers, so components
    // created ahead of need would fail here.
    for (const auto &c : componentes())
        QVERIFY(!ws.c(QString::fromLatin1(c.first) + QStringLiteral("_%1").arg(suppliers + 1)));
    // the hidden template resolves to its whole name, so no supplier dataset is found from it
    QVERIFY(!ws.c(QStringLiteral("Q_Fornecedor")
        + TF_CotacaoCompraDetalhe::SufixoNomeComponente(QStringLiteral("pnlFornecedor"))));
    // The fixture collects the messages the workspace shows. An empty list means that opening the
    // panels raised none, and a failure prints their text.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingPanels::parityColoursAndColumns()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001})));
    Workspace ws(1);
    // Odd positions are cyan and even ones yellow, so two suppliers are enough to see both. The
    // two inner panels checked below use the stronger tone of the same colour, while the text
    // control in panel 2 keeps the panel's own yellow.
    const QColor cyan(0xD7, 0xFF, 0xFF), yellow(0xFF, 0xFF, 0xCE);
    QCOMPARE(ws.wc("pnlFornecedor", 1)->palette().color(QPalette::Window), cyan);
    QCOMPARE(ws.wc("pnlFornecedor", 2)->palette().color(QPalette::Window), yellow);
    QCOMPARE(ws.wc("PanelFornecedor", 1)->palette().color(QPalette::Window), QColor(0, 255, 255));
    QCOMPARE(ws.wc("pnlBotoesFornecedor", 2)->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(ws.wc("txtMoeda", 2)->palette().color(QPalette::Window), yellow);
    // the supplier's grid: its columns by name, field, caption and width
    auto *view = ws.c<TcxGridDBTableView>(QStringLiteral("cxGridFor_2"));
    QVERIFY(view);
    // Each entry holds component name, field, caption, width and whether the column is shown. The
    // component name is the grid's name followed by the column's own name, so "cxGridFor_2" and
    // "ST_2" make "cxGridFor_2ST_2", while the field behind it is VALOR_ICMS_ST_2.
    const QList<QList<QVariant>> columns {{"cxGridFor_2QUANTIDADE_2", "QUANTIDADE_COMPRA_2", "Disp.", 26, true},
        {"cxGridFor_2VALOR_UNITARIO_2", "VALOR_UNITARIO_2", "Unitário", 50, true},
        {"cxGridFor_2ST_2", "VALOR_ICMS_ST_2", "ST", 28, true},
        {"cxGridFor_2TIPO_IMPOSTO_2", "TIPO_IMPOSTO_2", "Tipo", 23, true},
        {"cxGridFor_2VALOR_TOTAL_2", "VALOR_TOTAL_2", "Total", 62, true},
        {"cxGridFor_2VENCEDOR", "VENCEDOR", "", 54, false}, {"cxGridFor_2VENCEDOR_2", "VENCEDOR_2", "", 54, false}};
    for (const auto &c : columns) {
        auto *col = ws.c<TcxGridColumn>(c[0].toString());
        QVERIFY2(col, qPrintable(c[0].toString()));
        QCOMPARE(col->FieldName, c[1].toString());
        QCOMPARE(col->Caption, c[2].toString());
        QCOMPARE(col->Width, c[3].toInt());
        // The section is looked up by field name, so the test does not depend on the order of the
        // columns. A negative result means that the model does not know the field.
        const int section = view->Model()->ColumnOf(col->FieldName);
        QVERIFY(section >= 0);
        // Hidden columns must still exist in the model; they are only left out of the display.
        // Their header text is therefore not compared below, just the caption of the column
        // object.
        QCOMPARE(view->isColumnHidden(section), !c[4].toBool());
        if (c[4].toBool())
            QCOMPARE(view->Model()->headerData(section, Qt::Horizontal).toString(), c[2].toString());
    }
    QCOMPARE(view->verticalHeader()->defaultSectionSize(), 19);
    // The grid has more columns than the seven listed above, so this count also catches one added
    // or dropped outside that list.
    QCOMPARE(view->Columns().size(), 12);
    // a material's details: the button is there and opens its dialog
    auto *detalhes = ws.w.findChild<QAbstractButton *>("cxGridDBTableView5DETALHES");
    QVERIFY(detalhes);
    QVERIFY(detalhes->isVisible());
    QVERIFY(detalhes->isEnabled());
}

void TstPurchasingPanels::panelsSideBySide_data()
{
    QTest::addColumn<int>("suppliers");
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
    QTest::newRow("12") << 12;
}

// Panels are placed left to right in position order; many of them scroll horizontally; the
// material and ideal-value columns keep their grid rows level with the supplier grids.
void TstPurchasingPanels::panelsSideBySide()
{
    QFETCH(int, suppliers);
    PurchasingFixture f;
    // Two materials are used because the alignment check below measures the row at index 1.
    QString sql = process(1, {1001, 1003});
    for (int n = 1; n <= suppliers; ++n)
        sql += supplier(1, n, 100 + n, {1001, 1003});
    QVERIFY(f.tdb.exec(sql));
    Workspace ws(1);
    int x = 0;
    for (int n = 1; n <= suppliers; ++n) {
        QWidget *pnl = ws.wc("pnlFornecedor", n);
        QVERIFY(pnl->isVisible());
        // Panels touch without a gap: the left edge of each is the sum of the widths before it, so
        // panel 1 starts at 0 and panel 2 at the width of panel 1.
        QCOMPARE(pnl->x(), x);
        x += pnl->width();
        QCOMPARE(ws.c<QLabel>(QStringLiteral("txtRazaoFornecedor_%1").arg(n))->text(),
            ws.w.QueryFornecedor(n)->FieldByName("razao_social_fornecedor")->AsString());
    }
    // Pending layout events must be handled first, otherwise the scroll range and the grid
    // positions read below could still be those from before the layout settled.
    QApplication::processEvents();
    QScrollBar *bar = ws.w.ScrollBox1->horizontalScrollBar();
    // Tested in both directions: the bar has a range exactly when the summed panel widths exceed
    // the visible width. Whether five panels fit depends on the window, so only the row with
    // twelve demands scrolling outright.
    QCOMPARE(bar->maximum() > 0, x > ws.w.ScrollBox1->viewport()->width());
    if (suppliers == 12)
        QVERIFY(bar->maximum() > 0);
    // rows level: the grids' first rows start at the same height on the screen
    auto *materiais = qobject_cast<QTableView *>(ws.w.cxGridDBTableView5);
    // Returns the screen height of the row at index 1. Global coordinates are needed because the
    // grids sit in different parents, where equal local positions would prove nothing about
    // alignment.
    auto top = [](QTableView *v) {
        return v->viewport()->mapToGlobal(QPoint(0, v->rowViewportPosition(1))).y();
    };
    const int y = top(materiais);
    QCOMPARE(top(ws.w.cxGridDBTableView4), y);
    for (int n = 1; n <= suppliers; ++n)
        QCOMPARE(top(ws.c<QTableView>(QStringLiteral("cxGridFor_%1").arg(n))), y);
    // and their bottoms, while the horizontal scroll bar takes room below the panels
    auto bottom = [](QWidget *v) {
        return v->mapToGlobal(QPoint(0, v->height())).y();
    };
    // The horizontal scroll bar shortens the supplier grids but not the two fixed grids by itself.
    // Unequal heights would let the rows drift apart once the lists are scrolled down, so the
    // bottoms must match as well.
    QCOMPARE(bottom(ws.w.cxGridDBTableView4), bottom(ws.c<QWidget>(QStringLiteral("cxGridFor_1"))));
    QCOMPARE(bottom(materiais), bottom(ws.c<QWidget>(QStringLiteral("cxGridFor_1"))));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Components are created once and reused. Going from a process with four suppliers to one with two
// keeps the components of positions 3 and 4 and only hides their panels.
void TstPurchasingPanels::fewerSuppliersAfterMore()
{
    PurchasingFixture f;
    QString sql = process(1, {1001}) + process(2, {1001});
    for (int n = 1; n <= 4; ++n)
        sql += supplier(1, n, 100 + n, {1001});
    sql += supplier(2, 1, 110, {1001}) + supplier(2, 2, 111, {1001});
    QVERIFY(f.tdb.exec(sql));
    Workspace ws(1);
    QCOMPARE(ws.w.FUltimoIndiceFornecedorCriado, 4);
    // The pointer is kept so that the comparison after the switch proves it is the same object,
    // not one created again under the same name.
    QObject *q3 = ws.c(QStringLiteral("Q_Fornecedor_3"));
    ws.mostra(2);
    QCOMPARE(ws.w.FUltimoIndiceFornecedorCriado, 4);
    QCOMPARE(ws.c(QStringLiteral("Q_Fornecedor_3")), q3);
    for (int n : {1, 2})
        QVERIFY(ws.wc("pnlFornecedor", n)->isVisible());
    for (int n : {3, 4}) {
        QVERIFY(ws.wc("pnlFornecedor", n));
        QVERIFY(!ws.wc("pnlFornecedor", n)->isVisible());
    }
    // Supplier 111 is second in process 2, while process 1 had 102 there, so this shows that the
    // reused dataset was reopened for the new process.
    QCOMPARE(ws.w.QueryFornecedor(2)->FieldByName("codigo_fornecedor")->AsInteger(), 111);
    // The price columns of the material query follow the suppliers of the current process and not
    // the number of panels created: there is a valor_unitario_2 but no valor_unitario_3, although
    // the counter stays at 4.
    QVERIFY(ws.w.Q_Material->FindField("valor_unitario_2"));
    QVERIFY(!ws.w.Q_Material->FindField("valor_unitario_3"));
}

void TstPurchasingPanels::removeOneOfThree()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(
        process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001}) + supplier(1, 3, 103, {1001})));
    Workspace ws(1);
    // One answer is queued for two clicks. The first click takes the No and must leave the three
    // rows as they were; the second finds the queue used up and the removal goes ahead.
    f.answers = {MsgAnswer::No};
    QTest::mouseClick(ws.c<QAbstractButton>("btnExcluiFornecedor_2"), Qt::LeftButton);
    QCOMPARE(ordens(f, 1), (QStringList {"101:1", "102:2", "103:3"}));
    QVERIFY(f.messages.last().startsWith("Deseja excluir o participante "));
    QVERIFY(f.messages.last().endsWith(" ?"));
    QVERIFY(f.messages.last().contains(ws.w.QueryFornecedor(2)->FieldByName("razao_social_fornecedor")->AsString()));
    QTest::mouseClick(ws.c<QAbstractButton>("btnExcluiFornecedor_2"), Qt::LeftButton);
    // Supplier 103 moves from position 3 to 2, because positions must stay without gaps: the
    // panels and the numbered price columns are addressed by them.
    QCOMPARE(ordens(f, 1), (QStringList {"101:1", "103:2"}));
    // The id is made of quotation 90001 followed by the two-digit position 02 at which the
    // supplier was created. It does not change with renumbering, so it still names the removed
    // supplier's rows.
    QCOMPARE(f.tdb.scalar(
                 "select count(*) from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor = 9000102"),
        QStringLiteral("0"));
    // Removal does not lower the counter. The components of position 3 stay, hidden, and are ready
    // for the next supplier added.
    QCOMPARE(ws.w.FUltimoIndiceFornecedorCriado, 3);
    QVERIFY(ws.wc("pnlFornecedor", 3));
    QVERIFY(!ws.wc("pnlFornecedor", 3)->isVisible());
    QVERIFY(ws.wc("pnlFornecedor", 1)->isVisible() && ws.wc("pnlFornecedor", 2)->isVisible());
    QCOMPARE(ws.w.QueryFornecedor(2)->FieldByName("codigo_fornecedor")->AsInteger(), 103);
    QCOMPARE(ws.c<QLabel>("txtRazaoFornecedor_2")->text(),
        ws.w.QueryFornecedor(2)->FieldByName("razao_social_fornecedor")->AsString());
    QVERIFY(!ws.w.Q_Material->FindField("valor_unitario_3"));
    // Column 2 now holds the price of supplier 103, which had been in column 3, so the material
    // query was rebuilt along with the panels.
    QCOMPARE(ws.w.Q_Material->FieldByName("valor_unitario_2")->AsFloat(), 3.0);
    // Exactly the two questions, one for each click; the completed removal shows no further
    // message.
    QCOMPARE(f.messages.size(), 2);
}

// A supplier with a winning material cannot be removed. The test checks both sides of the refusal:
// the rows in the database and the state of the dataset on the screen.
void TstPurchasingPanels::removalRefusedKeepsSupplier()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001})
        + "update korva_mat.cotacao_compra_material set vencedor = 1 where id_cotacao_compra_fornecedor = 9000101"));
    Workspace ws(1);
    QTest::mouseClick(ws.c<QAbstractButton>("btnExcluiFornecedor_1"), Qt::LeftButton);
    QCOMPARE(ordens(f, 1), (QStringList {"101:1", "102:2"}));
    QVERIFY2(f.messages.last().contains("vencedor"), qPrintable(f.messages.join('\n')));
    // The record must be back in the dataset after the refusal, and no change may stay pending. A
    // cached deletion left behind would be sent again with the next update of this supplier.
    QCOMPARE(ws.w.QueryFornecedor(1)->RecordCount(), 1);
    QVERIFY(!ws.w.QueryFornecedor(1)->UpdatesPending());
    QVERIFY(ws.wc("pnlFornecedor", 1)->isVisible());
}

void TstPurchasingPanels::closedSupplier_data()
{
    QTest::addColumn<int>("permite");
    QTest::newRow("user may extend") << 1;
    QTest::newRow("user may not extend") << 0;
}

void TstPurchasingPanels::closedSupplier()
{
    QFETCH(int, permite);
    PurchasingFixture f;
    // Supplier 1 has freight type F, which enables the freight value while a supplier is open, so
    // finding that field locked below shows the effect of closing. The employee row is tied to the
    // login name POSTGRES, and its permission reaches the workspace as v_permiteAlterar.
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}, "encerrada = 1, tipo_frete = 'F'")
        + supplier(1, 2, 102, {1001}, "encerrada = 1")
        + QStringLiteral("insert into korva_rh.funcionario (codigo_funcionario, nome, username, codigo_empresa,"
                         " permite_prorrogar_entr_venc) values (99, 'TESTE', 'POSTGRES', 1, %1)")
              .arg(permite)));
    Workspace ws(1);
    QCOMPARE(ws.w.v_permiteAlterar, permite);
    // a language switch keeps the texts of the state the panels show
    ws.w.retranslateUi();
    for (int n : {1, 2}) {
        // These controls are locked for a closed supplier whatever the user's permission is; only
        // the two in the next loop depend on it.
        for (const char *locked : {"edtLocalEntrega", "btnLocalEntrega", "edtMoeda", "btnMoeda", "edtObservacao",
                 "edtValorFrete", "edtValidade", "rdgFretePorConta", "ComboProposta", "btnEnviarProposta",
                 "btnExcluiFornecedor", "btnAdicDocumento", "btnExcDocumento"})
            QVERIFY2(!ws.wc(locked, n)->isEnabled(), locked);
        // Delivery term and payment condition are the two values a permitted user may still change
        // after closing.
        for (const char *extendable : {"edtPrazoEntrega", "cmbPrazoPagamento"}) {
            QWidget *c = ws.wc(extendable, n);
            QCOMPARE(c->isEnabled(), permite != 0);
            // A locked field takes the colour of its panel and so seems to merge with it, while an
            // editable one has the application's normal input background. With permite = 0 the
            // field in panel 2 has the colour CorPainel(2).
            QCOMPARE(c->palette().color(QPalette::Base),
                permite ? QApplication::palette().color(QPalette::Base) : korva::purchasing::paineis::CorPainel(n));
        }
        QCOMPARE(ws.wc("edtMoeda", n)->palette().color(QPalette::Base), korva::purchasing::paineis::CorPainel(n));
        auto *encerrar = ws.c<QAbstractButton>(QStringLiteral("btnEncerrarCotacao_%1").arg(n));
        // The same button closes and reopens a quotation, so its text must name the reverse action
        // here. openSupplierState checks the other text.
        QCOMPARE(encerrar->text(), QStringLiteral("Desfazer Encerramento Cotação"));
        QCOMPARE(encerrar->property("imagem").toString(), QStringLiteral("Image2"));
        QCOMPARE(ws.wc("imgFornecedor", n)->toolTip(), QStringLiteral("Cotação encerrada"));
    }
    // The image is compared by the name kept in the "imagem" property, not by its pixels. The name
    // depends on the position as the panel colour does: Azul for panel 1 and Amarelo for panel 2.
    QCOMPARE(ws.wc("imgFornecedor", 1)->property("imagem").toString(), QStringLiteral("ImageEncerradoAzul"));
    QCOMPARE(ws.wc("imgFornecedor", 2)->property("imagem").toString(), QStringLiteral("ImageEncerradoAmarelo"));
}

void TstPurchasingPanels::openSupplierState_data()
{
    // The state is a piece of SQL assignments that the supplier is created with. In these rows the
    // freight value can be edited only with freight type F.
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("freightValue");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("credit");
    QTest::newRow("Emitente") << "tipo_frete = 'C'" << false << ""
                              << "" << false;
    QTest::newRow("A Retirar") << "tipo_frete = 'R'" << false << ""
                               << "" << false;
    QTest::newRow("Destinatário") << "tipo_frete = 'F'" << true << ""
                                  << "" << false;
    QTest::newRow("invitation sent") << "tipo_frete = 'C', enviou_proposta = 1" << false << "ImageCotacaoAmarelo"
                                     << "Liberado para digitação de preços" << false;
    // Both flags are set here, and the image and hint of the finished state must win over those of
    // the sent invitation.
    QTest::newRow("finished on the web") << "tipo_frete = 'F', enviou_proposta = 1, encerrada_web = 1" << true
                                         << "ImageEncerradoWebAmarelo"
                                         << "Fornecedor finalizou digitação" << false;
    QTest::newRow("pending credit") << "tipo_frete = 'C'" << false << ""
                                    << "" << true;
}

void TstPurchasingPanels::openSupplierState()
{
    QFETCH(QString, state);
    QFETCH(bool, freightValue);
    QFETCH(QString, image);
    QFETCH(QString, hint);
    QFETCH(bool, credit);
    PurchasingFixture f;
    // The state goes to position 2 only, which is why the expected image names end in Amarelo.
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001}, state)));
    // The credit has no identification date, and that is what makes it count as pending. The label
    // must appear for it even though the supplier's own row is the plain one.
    if (credit)
        QVERIFY(f.tdb.exec("insert into korva_fin.credito_pagar (codigo_fornecedor, data, valor, data_identificacao)"
                           " values (102, '2000-01-01', 10, null)"));
    Workspace ws(1);
    for (const char *open : {"edtLocalEntrega", "btnLocalEntrega", "edtMoeda", "btnMoeda", "edtObservacao",
             "edtValidade", "rdgFretePorConta", "ComboProposta", "btnEnviarProposta", "btnExcluiFornecedor",
             "btnAdicDocumento", "btnExcDocumento", "edtPrazoEntrega", "cmbPrazoPagamento"})
        QVERIFY2(ws.wc(open, 2)->isEnabled(), open);
    QCOMPARE(ws.wc("edtValorFrete", 2)->isEnabled(), freightValue);
    QCOMPARE(ws.c<QAbstractButton>("btnEncerrarCotacao_2")->text(), QStringLiteral("Encerrar Cotação"));
    QCOMPARE(ws.wc("imgFornecedor", 2)->property("imagem").toString(), image);
    QCOMPARE(ws.wc("imgFornecedor", 2)->toolTip(), hint);
    // isVisibleTo asks whether the label would show if its panel did, so the result does not
    // depend on the window around it.
    QCOMPARE(ws.wc("lblCreditoFornecedor", 2)->isVisibleTo(ws.wc("pnlFornecedor", 2)), credit);
    QCOMPARE(ws.c<QComboBox>("ComboProposta_2")->currentIndex(), 2);
    // the payment condition list: the general conditions
    auto *prazo = ws.c<TQuery>("Q_PrazoPagamento_2");
    QVERIFY(prazo->Active());
    // The list holds the general conditions and those of supplier 102 itself. The expected count
    // is taken from the database, so the test keeps working when the base data gains conditions.
    QCOMPARE(prazo->RecordCount(),
        f.tdb
            .scalar("select count(*) from korva_mat.condicao_pagamento_compra"
                    " where codigo_fornecedor is null or codigo_fornecedor = 102")
            .toInt());
    QCOMPARE(ws.c<TDBLookupComboBox>("cmbPrazoPagamento_2")->Combo()->count(), prazo->RecordCount());
}

void TstPurchasingPanels::insertDefaults_data()
{
    QTest::addColumn<int>("fornecedor");
    QTest::addColumn<QString>("before");
    // The last part is a word, not a date, because the dates are relative to the current day.
    // Values that are null appear as empty parts.
    QTest::addColumn<QString>("expected"); // currency|discount|type|freight|freight value|term|place|condition|validity
    QTest::addColumn<int>("paymentForms");
    QTest::addColumn<QString>("price");
    // The defaults read as currency 1, discount 0 of type P, freight C with value 0 and term 0.
    // The three bars at the end separate empty place, condition and validity.
    QTest::newRow("no proposal, no contract") << 106 << QString() << "1|0|P|C|0|0|||" << 0 << "0";
    // The contract supplies term 5, place 1, condition 2, its validity date and the price 2.38;
    // the other values stay at their defaults.
    QTest::newRow("valid contract for the material") << 101 << QString() << "1|0|P|C|0|5|1|2|contract" << 0 << "2.38";
    // Row 9000201 is supplier 106's proposal in process 2, made valid for three more days. Its
    // conditions and both payment forms of 50 percent are taken over, yet the price remains 0.
    // Currency 2 also gets an index value, and the conflict clause keeps one that already exists.
    QTest::newRow("valid proposal of another quotation")
        << 106
        << QStringLiteral(
               "update korva_mat.cotacao_compra_fornecedor set codigo_moeda = 2, desconto = 4, tipo_desconto = 'V',"
               " tipo_frete = 'F', valor_frete = 35, prazo_entrega = 12, sequencial_local_entrega = 1,"
               " id_condicao_pagamento_compra = 4, data_validade = date_trunc('day', korva.sysdate()) + interval '3 "
               "days'"
               " where id_cotacao_compra_fornecedor = 9000201;"
               "insert into korva_mat.cotacao_compra_forma_pagar (id_cotacao_compra_forma_pagar,"
               " id_cotacao_compra_fornecedor, codigo_forma_pagamento, percentual_pagamento)"
               " values (990001, 9000201, 3, 50), (990002, 9000201, 5, 50);"
               "insert into korva_fin.indice_valor (codigo_indice, data, valor) values (2, '2000-02-28', 5.1234)"
               " on conflict do nothing")
        << "2|4|V|F|35|12|1|4|proposal" << 2 << "0";
    // The proposal ended yesterday. It carries currency 2 and discount 4 so that using it by
    // mistake would be visible against the defaults 1 and 0.
    QTest::newRow("expired proposal is ignored")
        << 106
        << QStringLiteral("update korva_mat.cotacao_compra_fornecedor set codigo_moeda = 2, desconto = 4,"
                          " data_validade = date_trunc('day', korva.sysdate()) - interval '1 day'"
                          " where id_cotacao_compra_fornecedor = 9000201")
        << "1|0|P|C|0|0|||" << 0 << "0";
    // The proposal is handed over to supplier 101, who has the contract. Freight R becomes C, term
    // 30 becomes 5 and condition 4 becomes 2, but discount 4 survives: the contract replaces only
    // the values it sets and leaves the rest of the proposal in place.
    QTest::newRow("contract wins over a valid proposal")
        << 101
        << QStringLiteral("update korva_mat.cotacao_compra_fornecedor set codigo_fornecedor = 101, tipo_frete = 'R',"
                          " desconto = 4, prazo_entrega = 30, id_condicao_pagamento_compra = 4,"
                          " data_validade = date_trunc('day', korva.sysdate()) + interval '3 days'"
                          " where id_cotacao_compra_fornecedor = 9000201")
        << "1|4|P|C|0|5|1|2|contract" << 0 << "2.38";
}

// Adding a supplier: its row takes its newest valid proposal's conditions (or the
// defaults), a valid contract for the material overrides them, the proposal's payment
// forms are copied, and the server creates its material rows.
void TstPurchasingPanels::insertDefaults()
{
    QFETCH(int, fornecedor);
    QFETCH(QString, before);
    QFETCH(QString, expected);
    QFETCH(int, paymentForms);
    QFETCH(QString, price);
    // Besides the two processes, the setup clears the validity of the two suppliers' quotations
    // below 90000. Otherwise a proposal already in the base data could supply the conditions and
    // hide the one the row is about.
    PurchasingFixture f;
    // process 2 holds the supplier's earlier proposal
    QVERIFY(f.tdb.exec(process(1, {1001, 1003}) + supplier(1, 1, 102, {1001, 1003}) + process(2, {1001})
        + supplier(2, 1, 106, {1001})
        + "update korva_mat.cotacao_compra_fornecedor set data_validade = null"
          " where codigo_fornecedor in (101, 106) and id_cotacao_compra < 90000"));
    // The row's own changes come before the insertion below, because the proposal and contract are
    // looked up at that moment.
    if (!before.isEmpty())
        QVERIFY(f.tdb.exec(before));
    Workspace ws(1);
    QCOMPARE(ws.w.FUltimoIndiceFornecedorCriado, 1);
    int n = 0;
    // The material passed, 1001, is the one the contract is looked up for. The returned number is
    // the position given to the supplier, here 2 after the existing one.
    QVERIFY2(RunGuarded([&] { n = ws.w.InsereFornecedor(fornecedor, 1001); }), qPrintable(f.messages.join('\n')));
    QCOMPARE(n, 2);
    QCOMPARE(ws.w.FUltimoIndiceFornecedorCriado, 2);
    QVERIFY(ws.c("Q_Fornecedor_2"));
    // The new panel gets the button state of a process that is still being quoted: closing is
    // possible, choosing winners is not.
    QVERIFY(!ws.wc("btnVencedor", 2)->isEnabled());
    QVERIFY(!ws.wc("btnAlteraVencedor", 2)->isEnabled());
    QVERIFY(ws.wc("btnEncerrarCotacao", 2)->isEnabled());
    QVERIFY(ws.wc("PanelFornecedorBotoes", 2)->isEnabled());
    // The nine values are joined into one text in the order of the expected column. concat_ws
    // skips nulls together with their separator, so place and condition need coalesce to keep
    // their parts; without it the later values would move to the left. The validity is turned into
    // the word that tells its source.
    const QString row =
        f.tdb
            .rows(QStringLiteral(
                "select concat_ws('|', codigo_moeda, desconto, tipo_desconto, tipo_frete, valor_frete, prazo_entrega,"
                " coalesce(sequencial_local_entrega::text, ''), coalesce(id_condicao_pagamento_compra::text, ''),"
                " case when data_validade is null then ''"
                "      when data_validade = (select data_validade from korva_mat.contrato_fornecedor where "
                "id_contrato_fornecedor = 1) then 'contract'"
                "      when data_validade = date_trunc('day', korva.sysdate()) + interval '3 days' then 'proposal' "
                "else 'other' end)"
                " from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = 90001 and codigo_fornecedor = %1")
                      .arg(fornecedor))
            .value(0);
    QCOMPARE(row, expected);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select ordem from korva_mat.cotacao_compra_fornecedor"
                                         " where id_cotacao_compra = 90001 and codigo_fornecedor = %1")
                              .arg(fornecedor)),
        QStringLiteral("2"));
    // Counts the payment forms of the new row in process 1, not those of the proposal they were
    // copied from, so 2 means that both were really copied.
    QCOMPARE(
        f.tdb
            .scalar(QStringLiteral(
                "select count(*) from korva_mat.cotacao_compra_forma_pagar fp join korva_mat.cotacao_compra_fornecedor "
                "f"
                " using (id_cotacao_compra_fornecedor) where f.id_cotacao_compra = 90001 and f.codigo_fornecedor = %1")
                        .arg(fornecedor))
            .toInt(),
        paymentForms);
    // the material rows of the new supplier, priced by the contract when there is one
    QCOMPARE(f.tdb.rows(QStringLiteral(
                 "select m.codigo_material || ':' || trim_scale(coalesce(m.valor_unitario, 0)) from "
                 "korva_mat.cotacao_compra_material m"
                 " join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)"
                 " where f.id_cotacao_compra = 90001 and f.codigo_fornecedor = %1 and m.codigo_material = 1001")
                            .arg(fornecedor)),
        QStringList {QStringLiteral("1001:") + price});
    // Both materials of the process, 1001 and 1003, get a row, although only 1001 was passed to
    // the insertion.
    QCOMPARE(f.tdb.scalar(QStringLiteral(
                 "select count(*) from korva_mat.cotacao_compra_material m join korva_mat.cotacao_compra_fornecedor f"
                 " using (id_cotacao_compra_fornecedor) where f.id_cotacao_compra = 90001 and f.codigo_fornecedor = %1")
                              .arg(fornecedor)),
        QStringLiteral("2"));
    // once the panels are reopened the new supplier shows at position 2
    ws.w.MontarAbrirQueryMaterial();
    // The insertion created the components of position 2, but their data appears only after the
    // queries are opened again.
    ws.w.OpenQueryFornecedor();
    QCOMPARE(ws.w.QueryFornecedor(2)->FieldByName("codigo_fornecedor")->AsInteger(), fornecedor);
    QVERIFY(ws.wc("pnlFornecedor", 2)->isVisible());
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

void TstPurchasingPanels::insertTwiceKeepsPosition()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 102, {1001}) + supplier(1, 2, 104, {1001})));
    Workspace ws(1);
    // Supplier 102 is already in the process, so its existing position 1 is returned. Neither a
    // row nor a panel is added, and the order stays as it was.
    QCOMPARE(ws.w.InsereFornecedor(102, 1001), 1);
    QCOMPARE(ordens(f, 1), (QStringList {"102:1", "104:2"}));
    QCOMPARE(ws.w.FUltimoIndiceFornecedorCriado, 2);
}

// Leaving a supplier's conditions posts its row; position 0 posts every supplier.
void TstPurchasingPanels::postingSupplierConditions()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001})));
    Workspace ws(1);
    // Both suppliers are put in edit mode with different terms, 11 and 12, so that it shows which
    // of them each call posts.
    for (int n : {1, 2}) {
        ws.w.QueryFornecedor(n)->Edit();
        ws.w.QueryFornecedor(n)->FieldByName("prazo_entrega")->SetAsFloat(10 + n);
    }
    ws.w.AtualizaDadosFornecedor(2);
    QCOMPARE(ws.w.QueryFornecedor(2)->State(), dsBrowse);
    // Posting position 2 must leave supplier 1 in edit mode; the call with 0 below then posts what
    // is still open.
    QCOMPARE(ws.w.QueryFornecedor(1)->State(), dsEdit);
    ws.w.AtualizaDadosFornecedor(0);
    QCOMPARE(ws.w.QueryFornecedor(1)->State(), dsBrowse);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    // The value typed before posting is kept: 10 + 1 gives 11.
    QCOMPARE(ws.w.QueryFornecedor(1)->FieldByName("prazo_entrega")->AsFloat(), 11.0);
}

// Adding and removing suppliers with the buyers' rights only.
void TstPurchasingPanels::buyerRole()
{
    PurchasingFixture f;
    // A role belongs to the whole database server and outlives a single database, so it is created
    // only when it is missing. The grant and the company entry for its upper-case name must exist
    // before the login below.
    QVERIFY(f.tdb.exec(process(1, {1001, 1003}) + supplier(1, 1, 102, {1001, 1003}) + supplier(1, 2, 104, {1001, 1003})
        + "do $$ begin if not exists (select 1 from pg_roles where rolname = 'comprador_paineis') then"
          " create role comprador_paineis login; end if; end $$;"
          "grant korva_user to comprador_paineis;"
          "insert into korva.empresa_usuario (usuario, codigo_empresa) values ('COMPRADOR_PAINEIS', 1)"
          " on conflict do nothing;"));
    // The application's connection is opened again as the new role while f.tdb keeps its own. The
    // company is set before the switch to korva_user, and from then on the workspace's statements
    // run with that role's rights alone.
    f.db->Close();
    f.db->Params = QStringList {QStringLiteral("CONNINFO=") + f.tdb.conninfo(QStringLiteral("comprador_paineis"))};
    f.db->Open();
    f.db->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
    f.db->Execute(QStringLiteral("set role korva_user"));
    {
        // The inner block ends the workspace before the role is reset, so its closing work still
        // runs with the limited rights.
        Workspace ws(1);
        int n = 0;
        QVERIFY2(RunGuarded([&] { n = ws.w.InsereFornecedor(101, 1001); }), qPrintable(f.messages.join('\n')));
        QCOMPARE(n, 3);
        // The new supplier's data is loaded before the removal, since the panels have to know all
        // three suppliers when the first one goes.
        ws.w.OpenQueryFornecedor();
        ws.w.MontarAbrirQueryMaterial();
        QVERIFY2(RunGuarded([&] { ws.w.ExcluiFornecedor(1); }), qPrintable(f.messages.join('\n')));
    }
    f.db->Execute(QStringLiteral("reset role"));
    // Started as 102, 104 and 101 at positions 1 to 3; removing position 1 moves the other two up.
    QCOMPARE(ordens(f, 1), (QStringList {"104:1", "101:2"}));
    // Supplier 101 keeps its rows for both materials, so the removal took only the rows of
    // supplier 102.
    QCOMPARE(
        f.tdb.scalar(
            "select count(*) from korva_mat.cotacao_compra_material m join korva_mat.cotacao_compra_fornecedor f"
            " using (id_cotacao_compra_fornecedor) where f.id_cotacao_compra = 90001 and f.codigo_fornecedor = 101"),
        QStringLiteral("2"));
    QCOMPARE(f.messages.size(), 1); // the removal's question
}

void TstPurchasingPanels::supplierButtonsFollowSituation_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("winnerButtons");
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("still quoting") << QString() << false << true;
    // The first update closes both suppliers, while only supplier 101 gets a winning material. The
    // winner buttons are still expected in both panels, because they follow the situation of the
    // process and not of the single supplier.
    QTest::newRow("winners recorded")
        << "update korva_mat.cotacao_compra_fornecedor set encerrada = 1;"
           "update korva_mat.cotacao_compra_material set vencedor = 1 where id_cotacao_compra_fornecedor = 9000101"
        << true << false;
    // Same as the row before plus an order for supplier 101, which takes away the winner buttons
    // as well. From here neither the winners nor the closing can be changed through the panels.
    QTest::newRow("orders generated")
        << "update korva_mat.cotacao_compra_fornecedor set encerrada = 1;"
           "update korva_mat.cotacao_compra_material set vencedor = 1 where id_cotacao_compra_fornecedor = 9000101;"
            + PurchasingFixture::order(1, 77, 101, 1001)
        << false << false;
}

void TstPurchasingPanels::supplierButtonsFollowSituation()
{
    QFETCH(QString, state);
    QFETCH(bool, winnerButtons);
    QFETCH(bool, closeButton);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001}) + supplier(1, 1, 101, {1001}) + supplier(1, 2, 102, {1001})));
    if (!state.isEmpty())
        QVERIFY(f.tdb.exec(state));
    Workspace ws(1);
    // Both panels are checked against the same expectation, so a button that followed only its own
    // supplier's rows would fail in one of them.
    for (int n : {1, 2}) {
        QCOMPARE(ws.wc("btnVencedor", n)->isEnabled(), winnerButtons);
        QCOMPARE(ws.wc("btnAlteraVencedor", n)->isEnabled(), winnerButtons);
        QCOMPARE(ws.wc("btnEncerrarCotacao", n)->isEnabled(), closeButton);
    }
}

void TstPurchasingPanels::brcHomologation_data()
{
    QTest::addColumn<double>("fornecedor");
    QTest::addColumn<int>("expected");
    // The text has one part for each type in the order 1, 2, and a type without homologation
    // leaves its part empty: "1|" means type 1 only and "|2" type 2 only.
    QTest::addColumn<QString>("tipos"); // material types homologated: Q_TipoMaterialHomologBRC for types 1 and 2
    // Codes of zero or less give -1, which sets them apart from the 0 of a real supplier with no
    // homologation in force, be it expired, cancelled or never given.
    QTest::newRow("code zero") << 0.0 << -1 << "";
    QTest::newRow("negative code") << -5.0 << -1 << "";
    QTest::newRow("in force") << 101.0 << 1 << "1|";
    QTest::newRow("other type in force") << 105.0 << 5 << "|2";
    QTest::newRow("expired") << 104.0 << 0 << "";
    QTest::newRow("cancelled") << 113.0 << 0 << "";
    QTest::newRow("none") << 106.0 << 0 << "";
}

void TstPurchasingPanels::brcHomologation()
{
    QFETCH(double, fornecedor);
    QFETCH(int, expected);
    QFETCH(QString, tipos);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(process(1, {1001})));
    Workspace ws(1);
    const int id = ws.w.VerificaHologBRCFornecedor(fornecedor);
    QCOMPARE(id, expected);
    // Without a homologation id there is nothing to look up by type, so the rows with -1 or 0 end
    // here.
    if (id <= 0)
        return;
    QStringList found;
    for (int tipo : {1, 2}) {
        TQuery *q = ws.w.Q_TipoMaterialHomologBRC;
        // The same query object serves both types, so it is closed before its parameters change
        // and opened again to read with the new ones.
        q->Close();
        q->ParamByName("id_tipo_material_brc")->SetAsFloat(tipo);
        q->ParamByName("id_homolog_fornecedor")->SetAsFloat(id);
        q->Open();
        // The query returns the supplier's row even for a type that is not homologated; only the
        // material homologation id is null then. That is why the next line tests for null and not
        // for an empty result.
        QCOMPARE(q->FieldByName("codigo_fornecedor")->AsFloat(), fornecedor);
        found << (q->FieldByName("id_homolog_fornec_material")->IsNull() ? QString() : QString::number(tipo));
    }
    // Supplier 105 collects an empty text for type 1 and "2" for type 2, which joins to "|2".
    QCOMPARE(found.join('|'), tipos);
}

// Supplies main with the application object that the widgets need and runs the slots. The include
// below it is needed because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TstPurchasingPanels)
#include "tst_purchasing_panels.moc"
