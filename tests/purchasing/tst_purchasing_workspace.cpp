// The quotation workspace: the generated material query and the opening of the window.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/quotation/MaterialQuery.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSource.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// Process 2000/90001 opened on 2000-03-01 with its quotation (id 90001); requests of materials.
QString processWithRequests(const QList<QPair<int, double>> &requests)
{
    // Everything goes into one text that the caller executes together with the supplier and item
    // rows it appends. The process key 2000/90001 is repeated as a literal in each insert, so a
    // change here must be made in Matrix and OpenList too.
    QString sql = QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, 90001, '2000-03-01 00:00', 'TESTE', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (90001, 2000, "
        "90001);");
    int n = 0;
    // Each request takes its own number, 900001, 900002 and so on, so a material may appear twice
    // in the list without a key clash; materialRequestedTwiceIsSummed depends on that.
    for (const auto &r : requests)
        sql += QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
            " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, %1, 1, '2000-02-01', %2, %3, 'S', 2000, 90001);")
                   .arg(900000 + ++n)
                   .arg(r.first)
                   .arg(r.second);
    return sql;
}

// Supplier at a position (id = 90000 + position), in a currency.
QString supplier(int position, int fornecedor, int moeda = 1, int encerrada = 0)
{
    // The position appears twice: the server adds it to 90000 for the id, and it is stored as it
    // stands in ordem. Position 2 gives id 90002, the id that item() computes for the same
    // position, so both helpers must keep the same offset.
    return QStringLiteral(
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada) values (90000 + %1, 90001, %2, %1, %3, %4);")
        .arg(position)
        .arg(fornecedor)
        .arg(moeda)
        .arg(encerrada);
}

// A quoted item of the supplier at a position.
QString item(int position, int material, double unitario, double total, int vencedor = 0)
{
    // Both quantities are fixed at 10, and the total is stored as given, not worked out from the
    // unit price. A test can therefore pair a price of 2 with a total of 30. The supplier row of
    // the position has to come earlier in the same text.
    return QStringLiteral(
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total, vencedor)"
        " values (90000 + %1, %2, 'KG', 10, 10, %3, %4, %5);")
        .arg(position)
        .arg(material)
        .arg(unitario)
        .arg(total)
        .arg(vencedor);
}

// Opens the material statement for N positions the way the workspace does.
struct Matrix
{
    TQuery q;
    explicit Matrix(int n, const QString &converter = QStringLiteral("N"))
    {
        // The statement is assigned before the parameters are bound, because its text decides
        // which ones exist: Montar(n) repeats the quotation columns for positions 1 to n.
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.Assign(MaterialQuery::Montar(n));
        q.ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(2000);
        q.ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(90001);
        // With no position the statement has neither of these two parameters, as
        // noSupplierBindsNothing checks, so they are bound just for n above zero. The base date is
        // the opening day of the process at midnight.
        if (n > 0) {
            q.ParamByName(QStringLiteral("converter"))->SetAsString(converter);
            q.ParamByName(QStringLiteral("data_base"))->SetAsDateTime(QDateTime(QDate(2000, 3, 1), QTime(0, 0)));
        }
        q.Open();
    }
    // Reads from the row the cursor is on, so a test with several materials locates its row first.
    // Where null and zero must be told apart, the test asks the field for IsNull instead.
    double value(const QString &field) { return q.FieldByName(field)->AsFloat(); }
};

// The list on the fixture's year, positioned on process 2000/90001.
struct OpenList
{
    TF_CotacaoCompra list;
    OpenList()
    {
        // The list is loaded before the search, since Locate looks among the rows of the open
        // dataset. Its result is not checked here; openingAndToolBar confirms the process number
        // afterwards.
        MostraTodaLista(list);
        list.Q_Maintable->Locate(QStringLiteral("numero_processo"), 90001.0);
    }
};

} // namespace

// Qt Test runs the private slots in turn, and a slot ending in _data supplies the rows for the one
// with the same name. Every test builds its own PurchasingFixture and inserts its process again,
// which is why they can all use the same ids.
class TstPurchasingWorkspace : public QObject
{
    Q_OBJECT
private slots:
    void noSupplierBindsNothing();
    void positionsAboveFive();
    void materialRequestedTwiceIsSummed();
    void currencies_data();
    void currencies();
    void zeroQuoteNeverIdeal();
    void winnerPosition();
    void openingAndToolBar_data();
    void openingAndToolBar();
};

// A quotation without suppliers must still list the requested materials, with zero as winner and
// as lowest value and with no numbered column at all.
void TstPurchasingWorkspace::noSupplierBindsNothing()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processWithRequests({{1001, 10}, {1003, 5}})));
    Matrix m(0);
    // The list comparison fixes the order of the names as well as their number. The extra
    // parentheses keep the commas of the braced list from being read as further macro arguments.
    QCOMPARE(m.q.ServerParamNames(), (QStringList {"ano_processo", "numero_processo"}));
    QVERIFY(!m.q.SQL.Text().contains("converter") && !m.q.SQL.Text().contains("data_base"));
    QCOMPARE(m.q.RecordCount(), 2);
    for (m.q.First(); !m.q.Eof(); m.q.Next()) {
        QCOMPARE(m.value("vencedor"), 0.0);
        QCOMPARE(m.value("menor_valor"), 0.0);
    }
    QVERIFY(!m.q.FindField("valor_unitario_1"));
    // The loop above left the cursor past the last row. Going back to the first one checks the
    // order of the materials and that accented letters arrive intact.
    m.q.First();
    QCOMPARE(m.q.FieldByName("nome_material")->AsString(), QStringLiteral("AÇÚCAR CRISTAL"));
}

// Supplier p quotes a unit price of p and a total of 10p, so each column can be recognised by its
// value. The lowest total is 10 at position 1, and position 12 with 120 lies (120 - 10) / 10 =
// 1100% above it.
void TstPurchasingWorkspace::positionsAboveFive()
{
    PurchasingFixture f;
    QString sql = processWithRequests({{1001, 10}});
    for (int p = 1; p <= 12; ++p)
        sql += supplier(p, 100 + p) + item(p, 1001, p, p * 10);
    QVERIFY(f.tdb.exec(sql));
    Matrix m(12);
    QCOMPARE(m.q.RecordCount(), 1);
    // 5 and 6 lie on either side of the boundary in the test's name; 1 and 12 are the ends of the
    // range.
    for (int p : {1, 5, 6, 12}) {
        QCOMPARE(m.value(QStringLiteral("valor_unitario_%1").arg(p)), double(p));
        QCOMPARE(m.value(QStringLiteral("valor_total_convertido_%1").arg(p)), double(p * 10));
    }
    // Columns stop at the number of positions asked for, and a zero-padded suffix does not find
    // the column of position 12.
    QVERIFY(!m.q.FindField("valor_unitario_13"));
    QVERIFY(!m.q.FindField("valor_unitario_012"));
    QCOMPARE(m.value("menor_valor"), 10.0);
    QCOMPARE(m.value("percentual_menor_valor_12"), 1100.0);
    // Each family must have a column for the last position too; the message names the family that
    // lacks one.
    for (const QString &family : MaterialQuery::Familias())
        QVERIFY2(m.q.FindField(MaterialQuery::Coluna(family, 12)), qPrintable(family));
}

// Requests of 10 and 5 for the same material become one row of 15. The supplier's total must stay
// 30: joining the quotation to each request separately would count it twice. With 7 for the other
// material the lowest values add up to 37.
void TstPurchasingWorkspace::materialRequestedTwiceIsSummed()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processWithRequests({{1001, 10}, {1001, 5}, {1003, 7}}) + supplier(1, 101) + item(1, 1001, 2, 30)
        + item(1, 1003, 1, 7)));
    Matrix m(1);
    QCOMPARE(m.q.RecordCount(), 2);
    QVERIFY(m.q.Locate("codigo_material", 1001.0));
    QCOMPARE(m.value("quantidade_solicitacao"), 15.0);
    QCOMPARE(m.value("qtde_convertida_solicitacao"), 15.0);
    QCOMPARE(m.value("valor_total_1"), 30.0);
    QCOMPARE(m.value("total_menor_valor"), 37.0);
}

// The second supplier quotes either in the same currency as the first or in another one; converter
// is the answer expected from the server for that pair.
void TstPurchasingWorkspace::currencies_data()
{
    QTest::addColumn<int>("secondCurrency");
    QTest::addColumn<QString>("converter");
    QTest::newRow("one currency") << 1 << "N";
    QTest::newRow("two currencies") << 2 << "S";
}

void TstPurchasingWorkspace::currencies()
{
    QFETCH(int, secondCurrency);
    QFETCH(QString, converter);
    PurchasingFixture f;
    // An index value may already exist for that day, in which case the insert does nothing. The
    // expected factor is therefore read from the server further down instead of being taken as
    // 5.1234.
    QVERIFY(f.tdb.exec(processWithRequests({{1001, 10}}) + supplier(1, 101) + supplier(2, 114, secondCurrency)
        + item(1, 1001, 10.5, 105.37) + item(2, 1001, 2, 20.123)
        + "insert into korva_fin.indice_valor (codigo_indice, data, valor) values (2, '2000-02-28', 5.1234)"
          " on conflict do nothing"));
    // the workspace asks the server whether to convert
    TQuery v;
    v.SetDatabaseName("Data_Base");
    // Exactly one distinct currency gives N; any other count gives S.
    v.SQL.SetText("select case count(distinct CF.codigo_moeda) when 1 then 'N' else 'S' end converter"
                  " from korva_mat.cotacao_compra_fornecedor CF where CF.id_cotacao_compra = 90001");
    v.Open();
    QCOMPARE(v.Fields(0)->AsString(), converter);
    Matrix m(2, converter);
    QCOMPARE(m.value("valor_total_1"), 105.37);
    QCOMPARE(m.value("valor_total_convertido_1"), 105.37);
    if (converter == "N") {
        // Without conversion the stored total passes through untouched, its third decimal
        // included.
        QCOMPARE(m.value("valor_total_convertido_2"), 20.123);
    } else {
        // The factor is asked for the same date that Matrix binds as data_base; another date could
        // pick another index value. The converted total is rounded to cents: at a factor of
        // 5.1234, 20.123 becomes 103.098... and then 103.10.
        const double factor = f.tdb.scalar("select korva_fin.valor_indice(2, '2000-03-01')").toDouble();
        QVERIFY(factor > 0);
        QCOMPARE(m.value("valor_total_convertido_2"), std::round(20.123 * factor * 100) / 100);
    }
}

// For material 1001 the totals are 0, 50 and 80: the lowest is 50, the zero quote has a null
// percentage, and 80 is 60% above. Material 1003 has nothing but zeros, so its lowest value is 0
// and adds nothing to the overall 50.
void TstPurchasingWorkspace::zeroQuoteNeverIdeal()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processWithRequests({{1001, 10}, {1003, 10}}) + supplier(1, 101) + supplier(2, 102)
        + supplier(3, 103) + item(1, 1001, 0, 0) + item(2, 1001, 5, 50) + item(3, 1001, 8, 80) + item(1, 1003, 0, 0)
        + item(2, 1003, 0, 0) + item(3, 1003, 0, 0)));
    Matrix m(3);
    QVERIFY(m.q.Locate("codigo_material", 1001.0));
    QCOMPARE(m.value("menor_valor"), 50.0);
    QVERIFY(m.q.FieldByName("percentual_menor_valor_1")->IsNull());
    QCOMPARE(m.value("percentual_menor_valor_2"), 0.0);
    QCOMPARE(m.value("percentual_menor_valor_3"), 60.0);
    QVERIFY(m.q.Locate("codigo_material", 1003.0));
    QCOMPARE(m.value("menor_valor"), 0.0);
    QCOMPARE(m.value("total_menor_valor"), 50.0);
}

// The plain vencedor column holds the position of the winner, here 2, or 0 when no item is marked;
// vencedor_2 holds the mark of that position's item. The percentage is measured from the lowest
// total, so 50 against 40 gives 25 and 60 against 50 gives 20.
void TstPurchasingWorkspace::winnerPosition()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(processWithRequests({{1001, 10}, {1003, 10}}) + supplier(1, 101) + supplier(2, 102)
        + item(1, 1001, 5, 50) + item(2, 1001, 4, 40, 1) + item(1, 1003, 5, 50) + item(2, 1003, 6, 60)));
    Matrix m(2);
    QVERIFY(m.q.Locate("codigo_material", 1001.0));
    QCOMPARE(m.value("vencedor"), 2.0);
    QCOMPARE(m.value("vencedor_2"), 1.0);
    QCOMPARE(m.value("percentual_menor_valor_1"), 25.0);
    QVERIFY(m.q.Locate("codigo_material", 1003.0));
    QCOMPARE(m.value("vencedor"), 0.0);
    QCOMPARE(m.q.FieldByName("percentual_menor_valor_2")->AsFloat(), 20.0);
}

// The state column is SQL run on top of the common data before the list opens; the others are what
// the tool bar must show. The ampersands belong to the captions, since text() returns the shortcut
// marks too.
void TstPurchasingWorkspace::openingAndToolBar_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("fechar");
    QTest::addColumn<bool>("fecharEnabled");
    QTest::addColumn<QString>("vencedor");
    QTest::addColumn<bool>("vencedorEnabled");
    QTest::addColumn<bool>("convites");
    // With no extra SQL both suppliers stay open: neither closing nor picking winners is possible,
    // but invitations are.
    QTest::newRow("quoting, one supplier open") << ""
                                                << "&Fechar Compra" << false << "&Obter Vencedor" << false << true;
    // Closing every supplier enables the choice of winners, while the purchase itself still waits
    // for them.
    QTest::newRow("quoting, all closed") << "update korva_mat.cotacao_compra_fornecedor set encerrada = 1"
                                         << "&Fechar Compra" << false << "&Obter Vencedor" << true << true;
    // Id 90002 is the supplier at position 2. Once a winner exists the purchase can be closed, the
    // winner button turns into the one that clears, and inviting ends.
    QTest::newRow("winners recorded")
        << "update korva_mat.cotacao_compra_fornecedor set encerrada = 1;"
           "update korva_mat.cotacao_compra_material set vencedor = 1 where id_cotacao_compra_fornecedor = 90002"
        << "&Fechar Compra" << true << "Limpar Venced&or" << true << false;
    // With the process in situation E and an order issued, the first button offers to reopen the
    // purchase, and the winners can no longer be cleared.
    QTest::newRow("orders generated")
        << "update korva_mat.cotacao_compra_fornecedor set encerrada = 1;"
           "update korva_mat.cotacao_compra_material set vencedor = 1 where id_cotacao_compra_fornecedor = 2;"
           "update korva_mat.processo_compra set situacao = 'E';"
           "insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo,"
           " codigo_fornecedor, codigo_empresa, codigo_indice, data_emissao, previsao_entrega, codigo_usuario)"
           " values (2000, 90077, 2000, 90001, 102, 1, 1, korva.sysdate(), korva.sysdate(), 'POSTGRES')"
        << "&Reabrir Compra" << true << "Limpar Venced&or" << false << false;
}

void TstPurchasingWorkspace::openingAndToolBar()
{
    QFETCH(QString, state);
    QFETCH(QString, fechar);
    QFETCH(bool, fecharEnabled);
    QFETCH(QString, vencedor);
    QFETCH(bool, vencedorEnabled);
    QFETCH(bool, convites);
    PurchasingFixture f;
    // The lowest totals are 40 for material 1001 and 20 for 1003, which gives the 60 expected in
    // the window.
    QVERIFY(f.tdb.exec(processWithRequests({{1001, 10}, {1003, 4}}) + supplier(1, 101) + supplier(2, 102)
        + item(1, 1001, 5, 50) + item(2, 1001, 4, 40) + item(1, 1003, 5, 20) + item(2, 1003, 6, 24)));
    if (!state.isEmpty())
        QVERIFY(f.tdb.exec(state));
    OpenList l;
    QCOMPARE(l.list.Q_Maintable->FieldByName("numero_processo")->AsInteger(), 90001);
    bool inspected = false;
    // The callback is handed over before the click because the window is inspected while
    // B_AlteraClick runs. A failed check inside the lambda returns from the lambda alone, so the
    // flag set on its last line tells the test whether all of them passed.
    PurchasingFixture::drive([&](QDialog *d) {
        auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Detalhes Compra de Suprimentos"));
        QCOMPARE(w->Q_Material->RecordCount(), 2);
        QCOMPARE(w->Paineis().size(), 2);
        QCOMPARE(w->FUltimoIndiceFornecedorCriado, 2);
        QCOMPARE(w->Q_Material->FieldByName("total_menor_valor")->AsFloat(), 60.0);
        QCOMPARE(w->lblTotalMenorValor->text(), w->Q_Material->FieldByName("total_menor_valor")->DisplayText());
        // Just the start is compared, leaving decimals and separator to the display format.
        QVERIFY(w->lblTotalMenorValor->text().startsWith("60"));
        QCOMPARE(w->Q_Material->FieldByName("valor_unitario_1")->DisplayFormat(), QStringLiteral(",0.00000"));
        // a closed supplier's columns cannot be typed into
        const bool closed = !state.isEmpty();
        // Every state that is not empty closes all suppliers, so a non-empty text is enough to
        // know that the price must be locked.
        QCOMPARE(w->Q_Material->FieldByName("valor_unitario_1")->ReadOnly(), closed);
        QCOMPARE(w->Q_Material->FieldByName("valor_total_1")->ReadOnly(), false);
        // company 1 follows the BRC rules; flour and sugar are tracked materials
        QCOMPARE(w->FItensRastreados, 2);
        QCOMPARE(w->b_FecharCotacao->text(), fechar);
        QCOMPARE(w->b_FecharCotacao->isEnabled(), fecharEnabled);
        QCOMPARE(w->b_vencedor->text(), vencedor);
        QCOMPARE(w->b_vencedor->isEnabled(), vencedorEnabled);
        QCOMPARE(w->b_EnviarConvite->isEnabled(), convites);
        QCOMPARE(w->btnIncluirParticipante->isEnabled(), convites);
        // The expected caption doubles as the sign that orders were generated. isVisibleTo asks
        // whether the control would show along with the window, so the answer does not depend on
        // the window being on screen.
        QCOMPARE(w->txtOrdemCompra->isVisibleTo(w), fechar == "&Reabrir Compra");
        QCOMPARE(w->chkRedespacho->isEnabled(), fechar != "&Reabrir Compra");
        QCOMPARE(w->txtProcessoCompra->Caption(), QStringLiteral("2000/90001"));
        inspected = true;
    });
    l.list.B_AlteraClick();
    QVERIFY(inspected);
    // Opening the window must not raise a message; if one came up, its text is printed with the
    // failure.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// The class with Q_OBJECT is declared in this source file, so the generated moc file has to be
// included after it.
QTEST_MAIN(TstPurchasingWorkspace)
#include "tst_purchasing_workspace.moc"
