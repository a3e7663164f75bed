// The purchase request list: the state filters with and without the write-off feature,
// the blocked material, the colours by state and the write-off of rows chosen with Ctrl+A.

#include "PurchasingFixture.h"
#include "requests/list/SolicitacaoCompraRegras.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// Requests 990001..990007 of company 1 in the states the list knows.
void criaSolicitacoes(PurchasingFixture &f)
{
    // The process goes in before the requests because 990005 refers to it. Requests 990002 and
    // 990003 differ only in the approval date, and 990007 differs from 990001 only in its company,
    // so each filter rule has a row that isolates it.
    f.tdb.exec(QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, 99001, korva.sysdate(), 'TESTE', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, quantidade, aprovado, data_aprovacao, ano_processo, numero_processo, data_baixa) values"
        " (2000, 990001, 1, korva.sysdate(), 1001, 5, 'P', null, null, null, null),"             // awaiting
        " (2000, 990002, 1, korva.sysdate(), 1001, 5, 'S', korva.sysdate(), null, null, null),"  // approved
        " (2000, 990003, 1, korva.sysdate(), 1001, 5, 'S', null, null, null, null),"             // approved, no date
        " (2000, 990004, 1, korva.sysdate(), 1001, 5, 'N', null, null, null, null),"             // not approved
        " (2000, 990005, 1, korva.sysdate(), 1001, 5, 'S', korva.sysdate(), 2000, 99001, null)," // in purchase
        " (2000, 990006, 1, korva.sysdate(), 1001, 5, 'S', korva.sysdate(), null, null, korva.sysdate())," // written off
        " (2000, 990007, 2, korva.sysdate(), 1001, 5, 'P', null, null, null, null)")); // other company
}

// Reads the whole result and leaves the cursor at its end. The "9900" prefix keeps only the
// requests made by criaSolicitacoes, so other rows in the database do not disturb the comparison.
// Being a set, it ignores order and would hide a row listed twice.
QSet<QString> numerosListados(TF_Solicitacao_Compra2_Novo &lista)
{
    QSet<QString> numeros;
    TDataSet *q = lista.Q_Solicitacao_Compra;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString n = q->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->AsString();
        if (n.startsWith(QLatin1String("9900")))
            numeros << n;
    }
    return numeros;
}

// Turns the short form of the data rows into full numbers: "2 6" becomes {990002, 990006}. Each
// part must be a single digit, since the prefix "99000" supplies the other five.
QSet<QString> conjunto(const QString &lista)
{
    QSet<QString> s;
    for (const QString &n : lista.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        s << QStringLiteral("99000") + n;
    return s;
}

} // namespace

class TstRequestsList : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its data by name, so a slot and its _data twin must be renamed
    // together.
    void filtrosDeSituacao_data();
    void filtrosDeSituacao();
    void materialBloqueado();
    void cores_data();
    void cores();
    void numerosDaBaixa();
    void baixaDeVariasLinhas();
    void baixaRecusadaEmProcesso();
};

// Each state box alone, with and without the write-off feature; company 1 only.
void TstRequestsList::filtrosDeSituacao_data()
{
    QTest::addColumn<bool>("comBaixa");
    QTest::addColumn<int>("caixa");
    QTest::addColumn<QString>("esperadas");
    QTest::newRow("sem baixa: aguardando") << false << 1 << "1";
    // Without the feature a write-off date is ignored, so 990006 still counts as approved, while
    // 990003 is left out because it has no approval date.
    QTest::newRow("sem baixa: aprovadas") << false << 2 << "2 6";
    QTest::newRow("sem baixa: não aprovadas") << false << 3 << "4";
    QTest::newRow("sem baixa: em compra") << false << 4 << "5";
    QTest::newRow("com baixa: aguardando") << true << 1 << "1";
    // With the feature the result shifts: 990003 is listed even without an approval date, and the
    // written-off 990006 leaves this box for box 6.
    QTest::newRow("com baixa: aprovadas") << true << 2 << "2 3";
    QTest::newRow("com baixa: não aprovadas") << true << 3 << "4";
    QTest::newRow("com baixa: em compra") << true << 4 << "5";
    QTest::newRow("com baixa: baixadas") << true << 6 << "6";
}

void TstRequestsList::filtrosDeSituacao()
{
    QFETCH(bool, comBaixa);
    QFETCH(int, caixa);
    QFETCH(QString, esperadas);
    PurchasingFixture f;
    criaSolicitacoes(f);
    // Set before the list is created, because the visibility of the write-off controls checked
    // below follows this setting.
    f.tdb.exec(QStringLiteral("update korva.config_korva set utiliza_baixa_solicit_compra = %1").arg(comBaixa ? 1 : 0));
    TF_Solicitacao_Compra2_Novo lista;
    lista.show();
    QApplication::processEvents();
    // isVisible is true only when the parent window is shown as well, so show must come before
    // these two checks.
    QCOMPARE(lista.CheckBox6->isVisible(), comBaixa);
    QCOMPARE(lista.B_Baixar->isVisible(), comBaixa);
    const QList<QCheckBox *> caixas {
        lista.CheckBox1, lista.CheckBox2, lista.CheckBox3, lista.CheckBox4, lista.CheckBox5, lista.CheckBox6};
    // caixa counts from 1 and the list from 0, hence i + 1. Every other box is cleared too, so the
    // boxes ticked at opening cannot add rows.
    for (int i = 0; i < caixas.size(); ++i)
        caixas.at(i)->setChecked(i + 1 == caixa);
    // Ticking boxes is not relied on to refresh the list; F9 runs the query with the new state
    // before the rows are read.
    QTest::keyClick(&lista, Qt::Key_F9);
    QApplication::processEvents();
    QCOMPARE(numerosListados(lista), conjunto(esperadas));
}

void TstRequestsList::materialBloqueado()
{
    PurchasingFixture f;
    // The fixture's own data already holds material 4099 as blocked, while 1001 is free.
    QVERIFY(solicitacoes::Material_Bloqueado(4099));
    QVERIFY(!solicitacoes::Material_Bloqueado(1001));
    // the newest entry counts: an unblock after the block frees the material
    f.tdb.exec(QStringLiteral("insert into korva_mat.historico_bloqueio_material (codigo_material, data, tipo)"
                              " values (4099, korva.sysdate(), 'D')"));
    QVERIFY(!solicitacoes::Material_Bloqueado(4099));
    // The reverse case: a free material becomes blocked by a single new 'B' entry.
    f.tdb.exec(QStringLiteral("insert into korva_mat.historico_bloqueio_material (codigo_material, data, tipo)"
                              " values (1001, korva.sysdate(), 'B')"));
    QVERIFY(solicitacoes::Material_Bloqueado(1001));
}

void TstRequestsList::cores_data()
{
    QTest::addColumn<QString>("aprovado");
    QTest::addColumn<bool>("dataAprovacao");
    // Zero means no process or no order. The values below are written as qint64(0) because Qt Test
    // requires the type streamed in to match the column type, and a bare 0 is an int.
    QTest::addColumn<qint64>("processo");
    QTest::addColumn<qint64>("ordem");
    QTest::addColumn<bool>("baixada");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("aprovada sem data nem processo")
        << "S" << false << qint64(0) << qint64(0) << false << QColor(0, 128, 0);
    // Process and order decide in steps: a process without an order is blue, and the same row with
    // order 7 turns black.
    QTest::newRow("em processo sem ordem") << "S" << true << qint64(5) << qint64(0) << false << QColor(Qt::blue);
    QTest::newRow("com ordem") << "S" << true << qint64(5) << qint64(7) << false << QColor(Qt::black);
    QTest::newRow("não aprovada") << "N" << false << qint64(0) << qint64(0) << false << QColor(Qt::red);
    QTest::newRow("aguardando") << "P" << false << qint64(0) << qint64(0) << false << QColor(128, 0, 128);
    // Approved with a date but written off: the write-off wins over the colour of the approval.
    QTest::newRow("baixada") << "S" << true << qint64(0) << qint64(0) << true << QColor(Qt::gray);
}

void TstRequestsList::cores()
{
    QFETCH(QString, aprovado);
    QFETCH(bool, dataAprovacao);
    QFETCH(qint64, processo);
    QFETCH(qint64, ordem);
    QFETCH(bool, baixada);
    QFETCH(QColor, cor);
    solicitacoes::EstadoLinha e {aprovado, dataAprovacao, processo, ordem, baixada};
    QCOMPARE(solicitacoes::CorDaSolicitacao(e, true), cor);
}

void TstRequestsList::numerosDaBaixa()
{
    bool ok = false;
    // Blanks around a number are accepted, and order and repeats are kept, so 12 comes back twice.
    QCOMPARE(solicitacoes::NumerosDaBaixa(QStringLiteral("12, 15,12"), &ok), (QList<qint64> {12, 15, 12}));
    QVERIFY(ok);
    // One bad part spoils the whole text: "12,x" gives an empty list, not {12}. ok is still true
    // from the call above, so the first round also shows that the function clears it.
    for (const char *ruim : {"12,x", "", "1;drop table x", "3,,4", "-2"}) {
        QVERIFY(solicitacoes::NumerosDaBaixa(QString::fromLatin1(ruim), &ok).isEmpty());
        QVERIFY2(!ok, ruim);
    }
}

// Rows chosen with Ctrl+A (one of them twice) are written off together; the undo clears them.
void TstRequestsList::baixaDeVariasLinhas()
{
    PurchasingFixture f;
    criaSolicitacoes(f);
    f.tdb.exec(QStringLiteral("update korva.config_korva set utiliza_baixa_solicit_compra = 1"));
    TF_Solicitacao_Compra2_Novo lista;
    lista.show();
    QApplication::processEvents();
    // The grid can only take keyboard focus in the active window, and the Ctrl+A below is aimed at
    // it.
    QApplication::setActiveWindow(&lista);
    lista.DBGrid1->setFocus();
    TDataSet *q = lista.Q_Solicitacao_Compra;
    // Ctrl+A adds the number of the current row to Edit_Solicitacao, so Locate has to move the
    // cursor before each key press. The third round repeats 990002, and it is added again.
    for (const char *n : {"990001", "990002", "990002"}) {
        QVERIFY(q->Locate(QStringLiteral("NUMERO_SOLICITACAO"), QString::fromLatin1(n).toDouble()));
        QTest::keyClick(lista.DBGrid1, Qt::Key_A, Qt::ControlModifier);
    }
    QCOMPARE(lista.Edit_Solicitacao->text(), QStringLiteral("990001,990002,990002"));
    lista.B_Baixar->click();
    QCOMPARE(f.messages.last(), QStringLiteral("Registro(s) baixado(s)!!"));
    // A successful write-off empties the box, which is what lets the second click below find
    // nothing chosen.
    QVERIFY(lista.Edit_Solicitacao->text().isEmpty());
    // The repeated number still leaves two rows written, each with its date and its user.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.solicitacao_compra"
                                         " where numero_solicitacao in (990001, 990002) and data_baixa is not null"
                                         " and usuario_baixa is not null")),
        QStringLiteral("2"));
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.solicitacao_compra"
                                    " where numero_solicitacao between 990003 and 990005 and data_baixa is not null")),
        QStringLiteral("0"));
    // "Baixar" with nothing chosen
    lista.B_Baixar->click();
    QCOMPARE(f.messages.last(), QStringLiteral("Selecione a(s) solicitação(ões) primeiro!"));
    // undo on the written-off rows, after a fresh run
    lista.CheckBox3->setChecked(true);
    // Box 6 brings back the written-off 990001 and box 3 the refused 990004, needed for the last
    // check.
    lista.CheckBox6->setChecked(true);
    lista.b_executaClick();
    QVERIFY(q->Locate(QStringLiteral("NUMERO_SOLICITACAO"), 990001.0));
    QTest::keyClick(lista.DBGrid1, Qt::Key_A, Qt::ControlModifier);
    // Index 1 turns the same button from writing off to undoing a write-off.
    lista.Combo_Tipo->setCurrentIndex(1);
    // The No stops the first attempt without losing the choice: the second click undoes the row
    // with no new Ctrl+A.
    f.answers = {MsgAnswer::No};
    lista.B_Baixar->click();
    QCOMPARE(f.messages.last(), QStringLiteral("Baixa(s) cancelada(s)!"));
    lista.B_Baixar->click();
    QCOMPARE(f.messages.last(), QStringLiteral("Registro(s) cancelado(s)!!"));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.solicitacao_compra"
                                         " where numero_solicitacao = 990001 and data_baixa is null")),
        QStringLiteral("1"));
    // "Cancelar" on a row that is not written off
    QVERIFY(q->Locate(QStringLiteral("NUMERO_SOLICITACAO"), 990004.0));
    // Only the cursor was moved to 990004, with no Ctrl+A, and the combo still says undo, so the
    // row under the cursor is enough to trigger this refusal.
    lista.B_Baixar->click();
    QCOMPARE(f.messages.last(), QStringLiteral("Tipo selecionado incorreto!! Selecione outro."));
}

// A request already gathered into a purchase process is not written off: the whole choice
// is refused, naming it, and nothing is written.
void TstRequestsList::baixaRecusadaEmProcesso()
{
    PurchasingFixture f;
    criaSolicitacoes(f);
    f.tdb.exec(QStringLiteral("update korva.config_korva set utiliza_baixa_solicit_compra = 1"));
    TF_Solicitacao_Compra2_Novo lista;
    lista.show();
    QApplication::processEvents();
    QApplication::setActiveWindow(&lista);
    lista.DBGrid1->setFocus();
    TDataSet *q = lista.Q_Solicitacao_Compra;
    for (const char *n : {"990001", "990005"}) {
        QVERIFY(q->Locate(QStringLiteral("NUMERO_SOLICITACAO"), QString::fromLatin1(n).toLongLong()));
        QTest::keyClick(lista.DBGrid1, Qt::Key_A, Qt::ControlModifier);
    }
    // Puts the cursor back on the request that may be written off, so the refusal has to come from
    // the chosen numbers and not from the current row.
    QVERIFY(q->Locate(QStringLiteral("NUMERO_SOLICITACAO"), qint64(990001)));
    lista.B_Baixar->click();
    // Compares the complete message list, so this is the only message shown, and it names 990005
    // alone.
    QCOMPARE(f.messages,
        QStringList {QStringLiteral("Solicitação(ões) em processo de compra não pode(m) ser baixada(s): 990005")});
    // Unlike after a success, the chosen numbers stay in the box after the refusal.
    QCOMPARE(lista.Edit_Solicitacao->text(), QStringLiteral("990001,990005"));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.solicitacao_compra"
                                         " where numero_solicitacao in (990001, 990005) and data_baixa is not null")),
        QStringLiteral("0"));
    // the rules keep a request in a process out of any write-off
    QCOMPARE(solicitacoes::GravaBaixa({990001, 990005}, true), 1);
    // string_agg joins the numbers of the rows that now have a write-off date, so a wrongly
    // written 990005 would show up in the text.
    QCOMPARE(f.tdb.scalar(QStringLiteral("select string_agg(numero_solicitacao::text, ',') from"
                                         " korva_mat.solicitacao_compra where numero_solicitacao in (990001, 990005)"
                                         " and data_baixa is not null")),
        QStringLiteral("990001"));
}

QTEST_MAIN(TstRequestsList)
#include "tst_requests_list.moc"
