// The purchase process list driven from the keyboard: the tool bar follows the current
// row, and the company box is read when it is left.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/processes/ProcessListSql.h"
#include "purchasing/processes/U_CotacaoCompra.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// A list on the fixture's year 2000 with every status box ticked, active and focused on
// the grid's first row.
struct KeyboardList
{
    TF_CotacaoCompra list;
    KeyboardList()
    {
        MostraTodaLista(list);
        list.activateWindow();
        QApplication::processEvents();
    }
    ~KeyboardList() { list.hide(); }
    TDataSet *q() const { return list.Q_Maintable; }
    int numero() const { return q()->FieldByName("numero_processo")->AsInteger() - PurchasingFixture::Base; }
    QStringList numeros() const
    {
        QStringList r;
        for (q()->First(); !q()->Eof(); q()->Next())
            r << QString::number(numero());
        q()->First();
        return r;
    }
    // "send,history" as the buttons and menu items show them; a button and its menu item
    // that disagree show up as "?".
    QString botoes() const
    {
        auto estado = [](QToolButton *b, QAction *a) {
            if (b->isEnabled() != a->isEnabled())
                return QStringLiteral("?");
            return b->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
        };
        return estado(list.b_EnviarOrdemCompra, list.EnviarOC1) + ","
            + estado(list.b_HistoricoProrrogacao, list.HistricoProrrogao1);
    }
};

// A process of company 2, otherwise like the fixture's.
QString processoEmpresa2(int numero)
{
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
        " situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, '2000-05-01', 'TESTE %1', 'D', 'POSTGRES', 2, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
        " values (%1, 2000, %1);")
        .arg(PurchasingFixture::Base + numero);
}

QString historico(int numero)
{
    return QStringLiteral("insert into korva_mat.hist_alt_cotacao_compra (id_cotacao_compra, nome_campo,"
                          " valor_anterior, valor_atual) values (%1, 'DATA_VALIDADE', '01/03/2000', '10/03/2000');")
        .arg(PurchasingFixture::Base + numero);
}

} // namespace

class TstPurchasingListRules : public QObject
{
    Q_OBJECT
private slots:
    void buttonsFollowTheRow();
    void buttonsOnEmptyList();
    void sendAndHistoryOpenForTheRow();
    void companyTypedAndLeft_data();
    void companyTypedAndLeft();
    void companyChosenFromTheList();
};

// One process per status 1..9 (number = status), processes 3 and 8 with extension history.
// Moving down the grid with the arrow key sets both buttons for each row.
void TstPurchasingListRules::buttonsFollowTheRow()
{
    PurchasingFixture f;
    QString sql;
    for (int p = 1; p <= 9; ++p)
        sql += f.process(p, "2000-03-01", p == 1 ? "D" : "E");
    for (int p = 2; p <= 9; ++p)
        sql += PurchasingFixture::order(p, p, 101, 1001);
    const auto o = [](int p) {
        return QStringLiteral(" where numero_ordem_compra = %1;").arg(PurchasingFixture::Base + p);
    };
    sql += "update korva_mat.ordem_compra set aprovado = 'S'" + o(3)
        + "update korva_mat.ordem_compra set aprovado = 'N'" + o(4)
        + "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1, previsao_entrega = korva.sysdate() + "
          "interval '5 days'"
        + o(5)
        + "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1, previsao_entrega = korva.sysdate() - "
          "interval '2 days'"
        + o(6) + "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1" + o(7)
        + "update korva_mat.item_compra set quantidade_recebida = 4" + o(7)
        + "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1" + o(8)
        + "update korva_mat.item_compra set quantidade_recebida = 10" + o(8)
        + "insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra) values (2000, 90007), "
          "(2000, 90008);"
        + "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1, data_baixa = korva.sysdate()" + o(9)
        + historico(3) + historico(8);
    QVERIFY(f.tdb.exec(sql));

    KeyboardList l;
    QCOMPARE(l.numeros(), (QStringList {"9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    // each process shows the status of its number
    for (l.q()->First(); !l.q()->Eof(); l.q()->Next())
        QCOMPARE(l.q()->FieldByName("codigo_situacao_compra")->AsInteger(), l.numero());
    l.q()->First();

    // expected "send,history" for process 9 down to 1
    const QStringList esperado = {
        "on,off", "on,on", "on,off", "on,off", "on,off", "off,off", "on,on", "off,off", "off,off"};
    QTableView *grid = l.list.cxGrid1DBTableView1;
    grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QVERIFY(grid->hasFocus());
    for (int i = 0; i < esperado.size(); ++i) {
        if (i > 0)
            QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(l.numero(), 9 - i);
        QVERIFY2(l.botoes() == esperado[i], qPrintable(QStringLiteral("process %1: %2").arg(9 - i).arg(l.botoes())));
    }
    // and back up: the rule runs on every change of row, not only going forward
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(l.numero(), 2);
    QCOMPARE(l.botoes(), QStringLiteral("off,off"));
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(l.numero(), 3);
    QCOMPARE(l.botoes(), QStringLiteral("on,on"));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Without a row nothing can be sent or shown, whatever the row before showed.
void TstPurchasingListRules::buttonsOnEmptyList()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(3, "2000-03-01", "E") + PurchasingFixture::order(3, 3, 101, 1001)
        + "update korva_mat.ordem_compra set aprovado = 'S';" + historico(3)));
    KeyboardList l;
    QCOMPARE(l.botoes(), QStringLiteral("on,on"));
    // unticking "Aprovado" by keyboard empties the list
    l.list.chkAprovado->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(l.list.chkAprovado, Qt::Key_Space);
    QVERIFY(!l.list.chkAprovado->isChecked());
    QCOMPARE(l.q()->RecordCount(), 0);
    QCOMPARE(l.botoes(), QStringLiteral("off,off"));
    // Ctrl+O and Ctrl+H then open nothing
    int aberturas = 0;
    l.list.AbreEnvioOrdemCompra = [&](qint64, qint64) {
        ++aberturas;
    };
    l.list.AbreHistoricoProrrogacao = [&](qint64) {
        ++aberturas;
    };
    l.list.cxGrid1DBTableView1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(l.list.cxGrid1DBTableView1, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(l.list.cxGrid1DBTableView1, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(aberturas, 0);
}

// The short-cuts open the windows of the current process only when its row allows them;
// after sending, the list is read again (the status may have changed).
void TstPurchasingListRules::sendAndHistoryOpenForTheRow()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(2, "2000-03-01", "E") + PurchasingFixture::order(2, 2, 101, 1001)
        + f.process(3, "2000-03-01", "E") + PurchasingFixture::order(3, 3, 101, 1001)
        + "update korva_mat.ordem_compra set aprovado = 'S' where numero_ordem_compra = 90003;" + historico(3)));
    KeyboardList l;
    QStringList abertos;
    l.list.AbreEnvioOrdemCompra = [&](qint64 ano, qint64 numero) {
        abertos << QStringLiteral("envio %1/%2").arg(ano).arg(numero);
        // the orders go out meanwhile
        f.tdb.exec(
            "update korva_mat.ordem_compra set enviada = 1, previsao_entrega = korva.sysdate() + interval '3 days'"
            " where numero_ordem_compra = 90003");
    };
    l.list.AbreHistoricoProrrogacao = [&](qint64 id) {
        abertos << QStringLiteral("historico %1").arg(id);
    };
    QTableView *grid = l.list.cxGrid1DBTableView1;
    grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QCOMPARE(l.numero(), 3);
    QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(abertos, (QStringList {"historico 90003", "envio 2000/90003"}));
    // read again, still on process 3, now awaiting receipt
    QCOMPARE(l.numero(), 3);
    QCOMPARE(l.q()->FieldByName("codigo_situacao_compra")->AsInteger(), 5);
    // process 2 awaits approval and has no history: the short-cuts do nothing there
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(l.numero(), 2);
    QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(abertos.size(), 2);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Company 1 has process 1, company 2 process 2, company 3 is not permitted to the user.
// A code or a unique part of the name typed in the box and left with Tab selects that
// company and lists its processes; anything else is refused and company 1 stays.
void TstPurchasingListRules::companyTypedAndLeft_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("empresa"); // 1 when refused
    QTest::addColumn<QStringList>("listados");
    QTest::addColumn<QString>("mensagem"); // empty when accepted
    QTest::newRow("code of another company") << "2" << 2 << QStringList {"2"} << "";
    QTest::newRow("code with leading zero") << "02" << 2 << QStringList {"2"} << "";
    QTest::newRow("part of the name") << "curitiba" << 2 << QStringList {"2"} << "";
    QTest::newRow("same company") << "1" << 1 << QStringList {"1"} << "";
    QTest::newRow("unknown code") << "77" << 1 << QStringList {"1"} << "Empresa não encontrada: 77.";
    QTest::newRow("company not permitted") << "3" << 1 << QStringList {"1"} << "Empresa não encontrada: 3.";
    QTest::newRow("name of several companies") << "korva" << 1 << QStringList {"1"} << "Empresa não encontrada: korva.";
    QTest::newRow("nothing typed") << "" << 1 << QStringList {"1"} << "Informe a empresa.";
}

void TstPurchasingListRules::companyTypedAndLeft()
{
    QFETCH(QString, digitado);
    QFETCH(int, empresa);
    QFETCH(QStringList, listados);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01") + processoEmpresa2(2)
        + "delete from korva.empresa_usuario where codigo_empresa = 3;"));
    KeyboardList l;
    QComboBox *box = l.list.cbEmpresa;
    QCOMPARE(l.list.EmpresaSelecionada().toInt(), 1);
    const QString textoAntes = box->currentText();
    QCOMPARE(l.numeros(), QStringList {"1"});

    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QVERIFY(box->hasFocus());
    QVERIFY(box->lineEdit());
    QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), digitado);
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();

    QCOMPARE(l.list.EmpresaSelecionada().toInt(), empresa);
    QCOMPARE(box->currentData().toInt(), empresa);
    QCOMPARE(box->currentIndex(), l.list.Q_Empresa->RecNo() - 1);
    if (empresa == 1)
        QCOMPARE(box->currentText(), textoAntes);
    else
        QVERIFY2(box->currentText().contains(QStringLiteral("CURITIBA")), qPrintable(box->currentText()));
    QCOMPARE(l.list.Q_Maintable->ParamByName(QStringLiteral("codigo_empresa"))->AsInteger(), empresa);
    QCOMPARE(l.numeros(), listados);
    QCOMPARE(f.messages, mensagem.isEmpty() ? QStringList {} : QStringList {mensagem});
    // a refused company keeps the focus in the box for correction
    QCOMPARE(box->hasFocus(), !mensagem.isEmpty());
    if (!mensagem.isEmpty()) {
        // a second try, this time a known code, is taken
        QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box->lineEdit(), QStringLiteral("2"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QCOMPARE(l.list.EmpresaSelecionada().toInt(), 2);
        QCOMPARE(l.numeros(), QStringList {"2"});
        QCOMPARE(f.messages.size(), 1);
    }
}

// Stepping through the companies with the arrow key lists each one's processes at once;
// leaving the box then keeps that company.
void TstPurchasingListRules::companyChosenFromTheList()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01") + processoEmpresa2(2)));
    KeyboardList l;
    QComboBox *box = l.list.cbEmpresa;
    QCOMPARE(box->currentData().toInt(), 1);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentData().toInt(), 2);
    QCOMPARE(l.list.EmpresaSelecionada().toInt(), 2);
    QCOMPARE(l.numeros(), QStringList {"2"});
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
    QCOMPARE(l.list.EmpresaSelecionada().toInt(), 2);
    QCOMPARE(l.numeros(), QStringList {"2"});
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

QTEST_MAIN(TstPurchasingListRules)
#include "tst_purchasing_list_rules.moc"
