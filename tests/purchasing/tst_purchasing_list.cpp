// The purchase process list: derived statuses, status boxes, colours, refresh, new and
// deleted processes, the web link.

#include "PurchasingFixture.h"
#include "purchasing/processes/ProcessListSql.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/processes/WebLinkClient.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"

#include "framework/controls/DBControls.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <QHeaderView>
#include <QLayout>
#include "module/TranslationDispatcher.h"

using namespace korva;

namespace {

// Opens a list on company 1 for the year 2000 (the fixture's processes) with the given boxes.
struct OpenList
{
    // Held by value, so the form lives as long as the OpenList. The tests declare their
    // PurchasingFixture first, which makes C++ destroy the list before the fixture.
    TF_CotacaoCompra list;
    // The numbers in caixas are positions in CaixasSituacao(); the default ticks positions 0 to 6.
    // The constructor ends by running the search, so test rows must be in the database before an
    // OpenList is created, or the test has to call B_LocalizaClick again.
    explicit OpenList(const QList<int> &caixas = {0, 1, 2, 3, 4, 5, 6})
    {
        list.show();
        QApplication::processEvents();
        // Period and boxes are set once the form is shown and its pending events are handled, so
        // the search below runs with these values and not with those the form opened with.
        list.edDataInicial->setDate(QDate(2000, 1, 1));
        list.edDataFinal->setDate(QDate(2000, 12, 31));
        const QList<QCheckBox *> boxes = list.CaixasSituacao();
        // Sets each box both ways instead of only ticking the wanted ones, so the form's own
        // initial ticks cannot leak into a test. With {0} the first box ends ticked and the rest
        // cleared.
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(caixas.contains(i));
        list.B_LocalizaClick();
    }
    ~OpenList() { list.hide(); }
    TDataSet *q() const { return list.Q_Maintable; }
    // "number=status code" of every listed row, in list order.
    QStringList rows() const
    {
        // Walks the dataset itself, so the current row is lost: the cursor ends on the first
        // record. Call Locate after rows(), not before. The fixture's base is subtracted to keep
        // expectations short, so process 90001 in status 2 reads "1=2".
        QStringList r;
        for (q()->First(); !q()->Eof(); q()->Next())
            r << QStringLiteral("%1=%2")
                     .arg(q()->FieldByName("numero_processo")->AsInteger() - PurchasingFixture::Base)
                     .arg(q()->FieldByName("codigo_situacao_compra")->AsInteger());
        q()->First();
        return r;
    }
};

// A tiny HTTP server answering every request with one canned response (or none).
class FakeService : public QTcpServer
{
public:
    QByteArray response; // empty: never answer
    // Accumulates what all connections send and is not cleared between them, so a test that
    // inspects it should make one request per FakeService.
    QByteArray lastRequest;
    FakeService()
    {
        // No port is given, so the system picks a free one and url() reads it back with
        // serverPort(). Runs side by side therefore do not compete for a fixed port.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            // The socket is the context object of this connection, so the lambda is dropped when
            // the socket is destroyed. The socket itself is a child of the server and goes with it
            // at the latest.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                lastRequest += s->readAll();
                // A request may arrive in several pieces, so the blank line that ends the HTTP
                // headers is looked for in the accumulated bytes, not in the last piece. An empty
                // response leaves the socket open and silent, which is what webLinkTimeout relies
                // on.
                if (lastRequest.contains("\r\n\r\n") && !response.isEmpty()) {
                    s->write(response);
                    // disconnectFromHost waits for the pending bytes to be written before closing,
                    // so the response is not cut short.
                    s->disconnectFromHost();
                }
            });
        });
    }
    // Ends in "id=" because the caller's number is appended to it: 4711 gives the request path
    // /token?id=4711.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/token?id=").arg(serverPort()); }
    // Builds a complete response whose Content-Length is taken from the body, so the client knows
    // where it ends. The body "abc123" with its quotes gives a length of 8. The reason phrase is
    // just a filler; the status number is what varies.
    static QByteArray answer(int status, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }
};

} // namespace

// Qt Test runs the private slots in this order and calls a slot once per row of the slot of the
// same name ending in _data. Apart from webLinkTimeout, which needs no database, each test builds
// its own PurchasingFixture, changes the data through f.tdb, and then opens the list and compares
// what it shows.
class TstPurchasingList : public QObject
{
    Q_OBJECT
private slots:
    void statusRules_data();
    void statusRules();
    void demoStatusesMatchServer();
    void noBoxTicked();
    void receivedAloneIsSixSevenEight();
    void quotationColours_data();
    void quotationColours();
    void refreshKeepsOrLosesRow();
    void newProcessAtNewYear();
    void newProcessThroughWorkspace();
    void deleteWithDependants();
    void webLink_data();
    void webLink();
    void webLinkTimeout();
    void periodTypedWithKeys_data();
    void periodTypedWithKeys();
    void textsFitInEachLanguage_data();
    void textsFitInEachLanguage();
    void filteredListSaysSo();
    void requestListFromProcessList();
};

// Process 1 has two orders (material 1001 from supplier 101, 1003 from 102), nothing
// approved, sent or received, and is in situation 'E' unless the change says otherwise.
void TstPurchasingList::statusRules_data()
{
    // SQL run after the two orders are created and before the list opens; an empty text leaves
    // them as they are.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("expected");
    // The fixture adds 90000 to the short numbers given to it, so orders 1 and 2 are stored as
    // 90001 and 90002.
    const QString o1 = "numero_ordem_compra = 90001";
    const QString o2 = "numero_ordem_compra = 90002";
    // Statements without a where also reach orders of other processes. The listing is unaffected
    // by those because OpenList searches the year 2000 only.
    QTest::newRow("1 no order")
        << "delete from korva_mat.ordem_compra; update korva_mat.processo_compra set situacao = 'D'" << 1;
    QTest::newRow("1 orders, still typing") << "update korva_mat.processo_compra set situacao = 'D'" << 1;
    QTest::newRow("2 released, awaiting approval") << "" << 2;
    // Order 2 is still pending here: one approved order is enough to move the process from 2 to 3.
    QTest::newRow("3 one approved, not sent") << "update korva_mat.ordem_compra set aprovado = 'S' where " + o1 << 3;
    QTest::newRow("4 every order rejected") << "update korva_mat.ordem_compra set aprovado = 'N'" << 4;
    // Pair of the row above: a rejection counts for status 4 only once no order is left undecided.
    // With order 1 rejected and order 2 pending the process stays at 2.
    QTest::newRow("4 not when one is pending") << "update korva_mat.ordem_compra set aprovado = 'N' where " + o1 << 2;
    // The boundary of being late: a delivery date at the start of today is still on time, while
    // the next row's date of one day ago is late.
    QTest::newRow("5 sent, due today") << "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1, "
                                          "previsao_entrega = date_trunc('day', korva.sysdate())"
                                       << 5;
    // Only order 1 is approved, sent and late; order 2 is still pending. One late order is enough
    // for status 6.
    QTest::newRow("6 sent, late") << "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1, previsao_entrega "
                                     "= korva.sysdate() - interval '1 day' where "
            + o1 << 6;
    // Order 2 is left unapproved and unsent, so a part receipt on order 1 alone is enough for
    // status 7.
    QTest::newRow("7 partly received and delivered")
        << "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1 where " + o1
            + ";"
              "update korva_mat.item_compra set quantidade_recebida = 4 where "
            + o1
            + ";"
              "insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra) values (2000, 90001)"
        << 7;
    QTest::newRow("8 everything received") << "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1;"
                                              "update korva_mat.item_compra set quantidade_recebida = quantidade;"
                                              "insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, "
                                              "numero_ordem_compra) values (2000, 90001), (2000, 90002)"
                                           << 8;
    // Order 1 is received in full and order 2 is written off after 3 units. A write-off with
    // something received closes the order as received, so the process counts as 8.
    QTest::newRow("8 one received, the other written off with part received")
        << "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1;"
           "update korva_mat.item_compra set quantidade_recebida = quantidade where "
            + o1
            + ";"
              "update korva_mat.item_compra set quantidade_recebida = 3 where "
            + o2
            + ";"
              "update korva_mat.ordem_compra set data_baixa = korva.sysdate() where "
            + o2
        << 8;
    // Differs from the row above only in that order 2 received nothing before its write-off. That
    // turns the result from 8 into 9, even though order 1 is complete.
    QTest::newRow("9 written off with nothing received")
        << "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1;"
           "update korva_mat.item_compra set quantidade_recebida = quantidade where "
            + o1
            + ";"
              "update korva_mat.ordem_compra set data_baixa = korva.sysdate() where "
            + o2
        << 9;
}

// Checks one derived status in three places: the code in the list's row, the text shown for that
// code, and the server routine called for the same process. The list and the server must change
// together, or this test fails.
void TstPurchasingList::statusRules()
{
    QFETCH(QString, change);
    QFETCH(int, expected);
    PurchasingFixture f;
    // The arguments of order() are process, order, supplier and material, all as short numbers
    // except the last two, which are used as they stand.
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01", "E") + PurchasingFixture::order(1, 1, 101, 1001)
        + PurchasingFixture::order(1, 2, 102, 1003)));
    if (!change.isEmpty())
        QVERIFY(f.tdb.exec(change));
    // Opened only after the change has been applied, because the constructor already runs the
    // search.
    OpenList l;
    // Comparing the whole list also proves that process 1 is the only row found for the year 2000.
    QCOMPARE(l.rows(), QStringList {QStringLiteral("1=%1").arg(expected)});
    // rows() has put the cursor back on the first record, so this reads the text of process 1.
    QCOMPARE(l.q()->FieldByName("situacao_compra")->AsString(), ProcessList::TextoSituacao(expected));
    // the server's own status routine agrees
    QCOMPARE(
        f.tdb.scalar("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(2000, 90001)").toInt(), expected);
}

// Compares list and server over the demo data instead of constructed cases, widening the period
// from the year 2000 to 1990 up to two days from now and searching again.
void TstPurchasingList::demoStatusesMatchServer()
{
    PurchasingFixture f;
    OpenList l;
    l.list.edDataInicial->setDate(QDate(1990, 1, 1));
    l.list.edDataFinal->setDate(QDate::currentDate().addDays(2));
    l.list.B_LocalizaClick();
    QVERIFY(l.q()->RecordCount() >= 9);
    // Collects the distinct codes met, so that the final check can tell whether all nine statuses
    // took part in the comparison.
    QSet<int> seen;
    for (l.q()->First(); !l.q()->Eof(); l.q()->Next()) {
        const int ano = l.q()->FieldByName("ano_processo")->AsInteger();
        const int numero = l.q()->FieldByName("numero_processo")->AsInteger();
        const int code = l.q()->FieldByName("codigo_situacao_compra")->AsInteger();
        seen.insert(code);
        QCOMPARE(code,
            f.tdb
                .scalar(QStringLiteral("select korva_mat_pkg_cotacao_compra.situacao_processo_compra(%1, %2)")
                            .arg(ano)
                            .arg(numero))
                .toInt());
        // The list shows at most 100 characters of the joined order numbers and an empty text
        // where there are none; substr and coalesce bring the server's value to the same form.
        QCOMPARE(l.q()->FieldByName("ordem_compra")->AsString(),
            f.tdb.scalar(QStringLiteral(
                "select coalesce(substr(korva_mat_pkg_cotacao_compra.concatena_ordem_compra(%1, %2), 1, 100), '')")
                             .arg(ano)
                             .arg(numero)));
    }
    // Without this the loop could pass while some status had no demo process at all. Demo data
    // must keep at least one process in each of the nine statuses.
    QCOMPARE(seen.size(), 9);
}

void TstPurchasingList::noBoxTicked()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01")));
    // The empty list is passed explicitly, since leaving the argument out would tick all seven
    // boxes.
    OpenList l(QList<int> {});
    // With nothing ticked the query is still opened and simply returns no rows, so code that reads
    // the dataset afterwards does not meet a closed one.
    QVERIFY(l.q()->Active());
    QCOMPARE(l.q()->RecordCount(), 0);
    QCOMPARE(l.list.lblRodape->text(), QStringLiteral("Total: 0"));
    // Counted through a TQuery on the application's own database name and not through f.tdb. A
    // search with no box ticked must leave no rows in clausula_in under key 99.
    TQuery in;
    in.SetDatabaseName("Data_Base");
    in.SQL.SetText("select count(*) from korva.clausula_in where chave = 99");
    in.Open();
    QCOMPARE(in.Fields(0)->AsInteger(), 0);
}

// Shows that one box can stand for several status codes: position 5 selects 6, 7 and 8, leaving
// out its neighbours 5 and 9.
void TstPurchasingList::receivedAloneIsSixSevenEight()
{
    PurchasingFixture f;
    // one process per status 5..9, each with one sent order of material 1001
    QString sql;
    // Each process, and its order, is numbered after the status it should reach, so a correct row
    // reads "7=7". All start as approved and sent, which is already status 5.
    for (int p = 5; p <= 9; ++p)
        sql += f.process(p, "2000-03-01", "E") + PurchasingFixture::order(p, p, 101, 1001)
            + QStringLiteral(
                "update korva_mat.ordem_compra set aprovado = 'S', enviada = 1 where numero_ordem_compra = %1;")
                  .arg(PurchasingFixture::Base + p);
    // Moves four of the five on: 90006 becomes two days late, 90007 receives 5 units and 90008
    // receives 10, both with a delivery record, and 90009 is written off with nothing received.
    // Process 5 is left alone.
    sql += "update korva_mat.ordem_compra set previsao_entrega = korva.sysdate() - interval '2 days' where "
           "numero_ordem_compra = 90006;"
           "update korva_mat.item_compra set quantidade_recebida = 5 where numero_ordem_compra = 90007;"
           "update korva_mat.item_compra set quantidade_recebida = 10 where numero_ordem_compra = 90008;"
           "update korva_mat.ordem_compra set data_baixa = korva.sysdate() where numero_ordem_compra = 90009;"
           "insert into korva_mat.ordem_compra_entregue (ano_ordem_compra, numero_ordem_compra) values (2000, 90007), "
           "(2000, 90008);";
    QVERIFY(f.tdb.exec(sql));
    OpenList all;
    // The five share one opening date, so the expected order is by process number, highest first.
    QCOMPARE(all.rows(), (QStringList {"9=9", "8=8", "7=7", "6=6", "5=5"}));
    OpenList recebidas({5});
    QCOMPARE(recebidas.rows(), (QStringList {"8=8", "7=7", "6=6"}));
    QCOMPARE(ProcessList::CodigosDaCaixa(5), (QList<int> {6, 7, 8}));
}

void TstPurchasingList::quotationColours_data()
{
    // Rows of an SQL values list: id, supplier, position and closed flag. The grid text is closed
    // suppliers over all suppliers, so flags 1 and 0 give "1/2".
    QTest::addColumn<QString>("suppliers");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("colour");
    // "0/0" is red, not green: closed equals total here as well, so a test on equality alone would
    // get this case wrong.
    QTest::newRow("no supplier") << ""
                                 << "0/0"
                                 << "vermelho";
    QTest::newRow("none closed") << "(1, 101, 1, 0), (2, 102, 2, 0)"
                                 << "0/2"
                                 << "vermelho";
    QTest::newRow("one of two closed") << "(1, 101, 1, 1), (2, 102, 2, 0)"
                                       << "1/2"
                                       << "amarelo";
    QTest::newRow("all closed") << "(1, 101, 1, 1), (2, 102, 2, 1)"
                                << "2/2"
                                << "verde";
}

// Checks the quotation count and colour name in the dataset first, then asks the grid's delegate
// for the style of the same cell, so both the query and the drawing are covered.
void TstPurchasingList::quotationColours()
{
    QFETCH(QString, suppliers);
    QFETCH(QString, grid);
    QFETCH(QString, colour);
    PurchasingFixture f;
    QString sql = f.process(1, "2000-03-01");
    // With no suppliers the insert would have an empty values list, which is not valid SQL, so the
    // statement is left out.
    if (!suppliers.isEmpty()) {
        // Quotation 90001 is the one belonging to process 1. Supplier row ids are moved up by
        // 90000 into the fixture's number range.
        sql += "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, codigo_fornecedor, "
               "ordem, encerrada, id_cotacao_compra)"
               " select 90000 + v.id, v.forn, v.ordem, v.enc, 90001 from (values "
            + suppliers + ") v(id, forn, ordem, enc)";
    }
    QVERIFY(f.tdb.exec(sql));
    OpenList l;
    QCOMPARE(l.q()->RecordCount(), 1);
    QCOMPARE(l.q()->FieldByName("qtde_grid")->AsString(), grid);
    QCOMPARE(l.q()->FieldByName("situacao_cor_grid")->AsString(), colour);
    // the cell is drawn in that colour
    auto *view = l.list.cxGrid1DBTableView1;
    const QModelIndex cell = view->model()->index(0, l.list.GridDelegate->ColunaCotacoes);
    QStyleOptionViewItem option;
    // Gives the option the view's own palette, so the text colour compared below is the delegate's
    // doing where it differs from the default.
    option.initFrom(view);
    struct Probe : TCotacaoCompraGridDelegate
    {
        using TCotacaoCompraGridDelegate::initStyleOption;
    };
    static_cast<Probe *>(l.list.GridDelegate)->initStyleOption(&option, cell);
    QCOMPARE(option.palette.color(QPalette::Text), TCotacaoCompraGridDelegate::CorTexto(colour));
    QCOMPARE(option.text, grid);
    // The check against CorTexto would also pass if that helper returned a wrong colour, so red is
    // pinned to the actual Qt colour.
    QVERIFY(colour != "vermelho" || option.palette.color(QPalette::Text) == QColor(Qt::red));
}

// A new search keeps the current process when it is still listed and falls back to the first row
// when it is not.
void TstPurchasingList::refreshKeepsOrLosesRow()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01") + f.process(2, "2000-03-02") + f.process(3, "2000-03-03")));
    // Position 0 is the "Pendente" box; the three processes have no orders and so are all in
    // status 1. They are listed newest first.
    OpenList l({0});
    QCOMPARE(l.rows(), (QStringList {"3=1", "2=1", "1=1"}));
    // Stands on the middle row, so that neither staying on the first nor jumping to the last row
    // could pass for keeping the process.
    QVERIFY(l.q()->Locate("numero_processo", 90002.0));
    l.list.B_LocalizaClick();
    QCOMPARE(l.q()->FieldByName("numero_processo")->AsInteger(), 90002);
    // process 2 is released for approval: it leaves the "Pendente" list
    QVERIFY(f.tdb.exec("update korva_mat.processo_compra set situacao = 'E' where numero_processo = 90002;"
        + PurchasingFixture::order(2, 20, 101, 1001)));
    l.list.B_LocalizaClick();
    QCOMPARE(l.q()->RecordCount(), 2);
    // RecNo counts from 1. The row that was current is gone, so the cursor is on the first one,
    // the newest process 90003.
    QCOMPARE(l.q()->RecNo(), 1);
    QCOMPARE(l.q()->FieldByName("numero_processo")->AsInteger(), 90003);
}

// The defaults of a new process must come from the server's clock. Year, month and opening date
// are compared with one fixed server time, so a value taken from this machine's clock would show
// up as a different year.
void TstPurchasingList::newProcessAtNewYear()
{
    PurchasingFixture f;
    // the server is a few seconds before midnight of 31 December, years ahead of this machine
    QVERIFY(f.tdb.exec("create or replace function korva.sysdate() returns timestamp(0) language sql stable"
                       " as $$ select timestamp '2030-12-31 23:59:58' $$"));
    OpenList l;
    // Insert alone fills the defaults checked below, including the process number; nothing has
    // been posted at this point.
    l.q()->Insert();
    QCOMPARE(l.q()->FieldByName("ano_processo")->AsInteger(), 2030);
    // The opening date is stored without its time: 23:59:58 becomes midnight at the start of the
    // same day, not the next one.
    QCOMPARE(l.q()->FieldByName("data_abertura")->AsDateTime(), QDateTime(QDate(2030, 12, 31), QTime(0, 0)));
    QCOMPARE(l.q()->FieldByName("mes_abertura")->AsString(), QStringLiteral("12"));
    QCOMPARE(l.q()->FieldByName("ano_abertura")->AsString(), QStringLiteral("2030"));
    const int numero = l.q()->FieldByName("numero_processo")->AsInteger();
    QVERIFY(numero > 0);
    // The shown key is year, slash and number, so number 57 would read "2030/57".
    QCOMPARE(l.q()->FieldByName("processo_compra")->AsString(), QStringLiteral("2030/%1").arg(numero));
    QCOMPARE(l.q()->FieldByName("sequencial_local_entrega")->AsInteger(), 1);
    QCOMPARE(l.q()->FieldByName("situacao")->AsString(), QStringLiteral("D"));
    QCOMPARE(l.q()->FieldByName("situacao_compra")->AsString(), QStringLiteral("Pendente"));
    QCOMPARE(l.q()->FieldByName("codigo_empresa")->AsInteger(), 1);
    // Drops the unsaved record before the list is closed.
    l.q()->Cancel();
}

void TstPurchasingList::newProcessThroughWorkspace()
{
    PurchasingFixture f;
    OpenList l({0});
    // A process created now is dated today, outside the year 2000 that OpenList searches, so the
    // period is moved to surround the present.
    l.list.edDataInicial->setDate(QDate::currentDate().addDays(-40));
    l.list.edDataFinal->setDate(QDate::currentDate().addDays(1));
    l.list.B_LocalizaClick();
    // Other pending processes may fall in this period, so the test compares with the count before
    // and not with a fixed number.
    const int before = l.q()->RecordCount();
    QString caption;
    // Must be installed before B_NovoClick, because the callback does its work while the dialog is
    // open. A failing QVERIFY or QCOMPARE in here returns from the lambda only; the test function
    // itself goes on.
    PurchasingFixture::drive([&](QDialog *d) {
        auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d);
        QVERIFY(w);
        // Copied now, since the dialog is gone by the time the test compares the caption.
        caption = w->b_FecharCotacao->text();
        w->edDescricao->Editor()->setFocus();
        // Typed key by key through the editor, because the change to capitals under test happens
        // on input and setting the text directly might bypass it.
        QTest::keyClicks(w->edDescricao->Editor(), "papel a4");
        QCOMPARE(w->edDescricao->Editor()->text(), QStringLiteral("PAPEL A4"));
        w->B_GravaClick();
    });
    l.list.B_NovoClick();
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QCOMPARE(caption, QStringLiteral("&Fechar Compra"));
    // saved with its quotation, listed again with "0/0" in red
    const QStringList saved = f.tdb.rows(
        "select p.descricao, p.codigo_usuario, c.id_cotacao_compra is not null from korva_mat.processo_compra p"
        " join korva_mat.cotacao_compra c using (ano_processo, numero_processo) where p.descricao = 'PAPEL A4'");
    QCOMPARE(saved, QStringList {"PAPEL A4|POSTGRES|t"});
    // No search is made by the test after saving, so the list must have picked up the new process
    // itself.
    QCOMPARE(l.q()->RecordCount(), before + 1);
    QVERIFY(l.q()->Locate("descricao", "PAPEL A4"));
    QCOMPARE(l.q()->FieldByName("qtde_grid")->AsString(), QStringLiteral("0/0"));
    QCOMPARE(l.q()->FieldByName("situacao_cor_grid")->AsString(), QStringLiteral("vermelho"));
    QVERIFY(!l.q()->FieldByName("id_cotacao_compra")->IsNull());
}

// Deletes a process that has a quotation, two suppliers, a material for each and a history row,
// and checks that all of it goes while process 2 and its quotation stay.
void TstPurchasingList::deleteWithDependants()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01") + f.process(2, "2000-03-02")
        + "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, codigo_fornecedor, ordem, "
          "id_cotacao_compra)"
          " values (90001, 101, 1, 90001), (90002, 102, 2, 90001);"
          "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material) values "
          "(90001, 1001), (90002, 1001);"
          "insert into korva_mat.hist_alt_cotacao_compra (id_hist_alt_cotacao_compra, id_cotacao_compra, "
          "id_cotacao_compra_fornecedor, nome_campo)"
          " values (90001, 90001, 90001, 'PRAZO_ENTREGA')"));
    OpenList l({0});
    QVERIFY(l.q()->Locate("numero_processo", 90001.0));
    // Answers the confirmation with No first: both processes must still be in the table.
    f.answers = {MsgAnswer::No};
    l.list.B_ExcluiClick();
    QCOMPARE(
        f.tdb.scalar("select count(*) from korva_mat.processo_compra where ano_processo = 2000"), QStringLiteral("2"));
    f.answers = {MsgAnswer::Yes};
    l.list.B_ExcluiClick();
    // The same question twice and nothing else, which also rules out an error message from the
    // delete.
    QCOMPARE(f.messages, (QStringList {"Deseja excluir registro?", "Deseja excluir registro?"}));
    QCOMPARE(f.tdb.rows("select numero_processo from korva_mat.processo_compra where ano_processo = 2000"),
        QStringList {"90002"});
    // The one quotation left is that of process 2.
    QCOMPARE(
        f.tdb.scalar("select count(*) from korva_mat.cotacao_compra where ano_processo = 2000"), QStringLiteral("1"));
    QCOMPARE(f.tdb.scalar("select count(*) from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = 90001"),
        QStringLiteral("0"));
    QCOMPARE(f.tdb.scalar("select count(*) from korva_mat.cotacao_compra_material where id_cotacao_compra_fornecedor "
                          "in (90001, 90002)"),
        QStringLiteral("0"));
    QCOMPARE(f.tdb.scalar("select count(*) from korva_mat.hist_alt_cotacao_compra where id_cotacao_compra = 90001"),
        QStringLiteral("0"));
    // Read without searching again: the deleted row has to leave the open list by itself.
    QCOMPARE(l.q()->RecordCount(), 1);
}

void TstPurchasingList::webLink_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("link"); // empty: the error message is expected
    // The service returns the token in quotes; they are stripped and the token is put after the
    // web address set in the parameters, giving "...?c=abc123".
    QTest::newRow("token in quotes") << FakeService::answer(200, "\"abc123\"") << "https://web.example/p?c=abc123";
    // Has a valid token in its body, so only the status code can make it fail.
    QTest::newRow("server error") << FakeService::answer(500, "\"abc123\"") << "";
    QTest::newRow("not found") << FakeService::answer(404, "") << "";
    // Status 200 with a body of two quotes and nothing between them: a successful answer without a
    // token counts as an error too.
    QTest::newRow("too short") << FakeService::answer(200, "\"\"") << "";
}

// Runs the link request against FakeService and checks the resulting link or error, the address
// requested and the credentials sent. The server lives in this same thread, so it can answer only
// while the call keeps events running.
void TstPurchasingList::webLink()
{
    QFETCH(QByteArray, response);
    QFETCH(QString, link);
    PurchasingFixture f;
    FakeService service;
    service.response = response;
    // The list takes the service's user and password from these variables, so they have to be set
    // before the link is requested.
    qputenv("KORVA_WEB_USER", "servico");
    qputenv("KORVA_WEB_PASSWORD", "s3gredo");
    // Points the company's parameters at the local server. Its address is known only now, because
    // the port was chosen when FakeService started listening.
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01")
        + QStringLiteral("update korva_mat.parametro_materiais set url_criptografia_cotacao = '%1',"
                         " url_processo_web = 'https://web.example/p?c=' where codigo_empresa = 1")
              .arg(service.url())));
    OpenList l({0});
    // A link left from an earlier request must not survive a failure, so the field starts with a
    // value that neither outcome may keep.
    l.list.URLcriptografado = "stale";
    bool failed = false;
    try {
        l.list.LinkCotacaoWebFornecedor(4711);
    } catch (const std::exception &e) {
        failed = true;
        QCOMPARE(
            QString::fromUtf8(e.what()), QStringLiteral("Erro ao comunicar com o servidor referente ao Processo WEB!"));
    }
    // An empty expected link and an exception go together: each row must either give a link or
    // raise the error, not both.
    QCOMPARE(failed, link.isEmpty());
    QCOMPARE(l.list.URLcriptografado, link);
    QVERIFY(service.lastRequest.startsWith("GET /token?id=4711 "));
    // Basic authentication sends user and password joined by a colon and encoded in Base64.
    QVERIFY(service.lastRequest.contains("Authorization: Basic " + QByteArray("servico:s3gredo").toBase64()));
    qunsetenv("KORVA_WEB_USER");
    qunsetenv("KORVA_WEB_PASSWORD");
}

void TstPurchasingList::webLinkTimeout()
{
    FakeService silent; // accepts the connection and never answers
    bool failed = false;
    try {
        // Calls the client directly, with a short limit as its last argument, so the test does not
        // wait for the one the list uses. The "1" completes the address that ends in "id=".
        FetchQuotedToken(silent.url() + "1", {"u", "p"}, 300);
    } catch (const std::runtime_error &) {
        failed = true;
    }
    QVERIFY(failed);
    // Shows that the request did reach the server, so the failure comes from the missing answer
    // and not from a refused connection.
    QVERIFY(silent.lastRequest.startsWith("GET "));
}

// The period is typed in the boxes (day, month, year, with or without the slashes),
// reaching the second box with Tab; the list uses the typed dates.
void TstPurchasingList::periodTypedWithKeys_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QStringList>("listados");
    // Process 1 is dated 1 March and process 2 10 April, so a period of 1 February to 15 March
    // lists only the first.
    QTest::newRow("digits only") << "01022000"
                                 << "15032000" << QDate(2000, 2, 1) << QDate(2000, 3, 15) << QStringList {"1=1"};
    // Also fixes the day-month order: 02/03 is 2 March and leaves out process 1 of 1 March. Read
    // as 3 February it would have listed both.
    QTest::newRow("with slashes") << "02/03/2000"
                                  << "31/12/2000" << QDate(2000, 3, 2) << QDate(2000, 12, 31) << QStringList {"2=1"};
    QTest::newRow("both processes") << "01/01/2000"
                                    << "30062000" << QDate(2000, 1, 1) << QDate(2000, 6, 30)
                                    << QStringList {"2=1", "1=1"};
}

void TstPurchasingList::periodTypedWithKeys()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(QStringList, listados);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01") + f.process(2, "2000-04-10")));
    OpenList l;
    // a period far from the typed one first
    l.list.edDataInicial->setDate(QDate(2010, 5, 20));
    l.list.edDataFinal->setDate(QDate(2010, 6, 25));
    l.list.activateWindow();
    // Arrives as if by Tab, the way a user working with the keyboard enters the box; typing must
    // then start at the day.
    l.list.edDataInicial->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QVERIFY(l.list.edDataInicial->hasFocus());
    QTest::keyClicks(l.list.edDataInicial, inicial);
    // The date must be complete as soon as the last digit is typed, before the box loses focus.
    QCOMPARE(l.list.edDataInicial->date(), de);
    // One Tab has to leave the box. A date box can also use Tab to step between day, month and
    // year, which would leave the focus here.
    QTest::keyClick(l.list.edDataInicial, Qt::Key_Tab);
    QVERIFY(l.list.edDataFinal->hasFocus());
    QTest::keyClicks(l.list.edDataFinal, final);
    QCOMPARE(l.list.edDataFinal->date(), ate);
    // Whether typed with or without slashes, the box shows the same two-digit form.
    QCOMPARE(l.list.edDataInicial->text(), de.toString(QStringLiteral("dd/MM/yyyy")));
    l.list.B_Localiza->click();
    // Checks the query's own parameters as well as the rows, since a slightly wrong period could
    // still list the same processes.
    QCOMPARE(l.list.Q_Maintable->ParamByName(QStringLiteral("data_inicial"))->AsDateTime().date(), de);
    QCOMPARE(l.list.Q_Maintable->ParamByName(QStringLiteral("data_final"))->AsDateTime().date(), ate);
    QCOMPARE(l.rows(), listados);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// In each language: the columns have distinct captions, each column is at least as wide
// as its caption, the status is shown in the language, and the total line is not cut.
void TstPurchasingList::textsFitInEachLanguage_data()
{
    // The number handed to SetActiveLanguage, followed by the text expected for status 1.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("pendente");
    QTest::newRow("Portuguese") << 1 << "Pendente";
    QTest::newRow("Spanish") << 2 << "Pendiente";
    QTest::newRow("English") << 3 << "Pending";
}

void TstPurchasingList::textsFitInEachLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, pendente);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01")));
    // Language is chosen before the form is built, so the form opens with it already active.
    TsiLangDispatcher idioma;
    idioma.SetActiveLanguage(language);
    OpenList l;
    // Delivers language-change events still waiting, for all receivers, so captions and widths are
    // measured in their final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    l.list.B_LocalizaClick();
    QApplication::processEvents();
    QTableView *grid = l.list.cxGrid1DBTableView1;
    QHeaderView *header = grid->horizontalHeader();
    QStringList captions;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // Hidden columns are skipped: their captions may repeat or be empty without anyone seeing
        // it.
        if (grid->isColumnHidden(c))
            continue;
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(!caption.isEmpty(), qPrintable(QString::number(c)));
        QVERIFY2(!captions.contains(caption), qPrintable(caption));
        captions << caption;
        // Width of the bare text without header margins, so this is the least a column needs for
        // its caption not to be cut.
        const int needed = header->fontMetrics().horizontalAdvance(caption);
        QVERIFY2(header->sectionSize(c) >= needed,
            qPrintable(QStringLiteral("%1: %2 < %3").arg(caption).arg(header->sectionSize(c)).arg(needed)));
    }
    // the process's description and the delivery place's are told apart
    if (language == 1) {
        // Columns are addressed by model position, so inserting or moving a column means updating
        // 3, 10 and the 8 used below.
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        QCOMPARE(grid->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Descrição Local Entrega"));
    }
    // the status of the row, in the language
    const int situacao = 8;
    QCOMPARE(grid->model()->index(0, situacao).data().toString(), pendente);
    // Translation applies to display only. The field keeps the Portuguese text in each language,
    // so code that compares the field's value is not affected by the language.
    QCOMPARE(l.q()->FieldByName(QStringLiteral("situacao_compra"))->AsString(), QStringLiteral("Pendente"));
    // the total line lies wholly inside the window, at its full height
    QLabel *rodape = l.list.lblRodape;
    QVERIFY(rodape->isVisible());
    // The label may sit inside nested containers, so its corner is converted to the form's
    // coordinates before the two rectangles are compared.
    const QRect r(rodape->mapTo(&l.list, QPoint(0, 0)), rodape->size());
    QVERIFY2(l.list.rect().contains(r),
        qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(l.list.width())
                       .arg(l.list.height())));
    // A label squeezed to a few pixels would still lie inside the window, hence the separate check
    // on its height.
    QVERIFY(rodape->height() >= rodape->sizeHint().height());
    // Optional pictures for looking at by eye: when the variable names a folder, the form is saved
    // there as lista_1.png and so on by language number.
    if (!qEnvironmentVariableIsEmpty("KORVA_SCREENSHOTS"))
        l.list.grab().save(
            QStringLiteral("%1/lista_%2.png").arg(qEnvironmentVariable("KORVA_SCREENSHOTS")).arg(language));
}

// A list narrowed by the filter builder says so in its total line.
void TstPurchasingList::filteredListSaysSo()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01") + f.process(2, "2000-04-10")));
    OpenList l;
    QCOMPARE(l.list.lblRodape->text(), QStringLiteral("Total: 2"));
    // Stands in for the filter dialog, which would otherwise wait for a user. The result carries a
    // criterion text and the list's SQL wrapped as a subquery, here limited to number 90001.
    TF_EntryGrid2::SetFiltroGlobalRunner([](TF_EntryGrid2 *, TQuery *, const TFiltroPedido &p) {
        TFiltroResultado r;
        r.Executado = true;
        r.Criterio = QStringLiteral("Processo = 1");
        r.Sql = QStringLiteral("select * from (\n%1\n) filtro where filtro.numero_processo = %2")
                    .arg(p.SqlInicial)
                    .arg(PurchasingFixture::Base + 1);
        return r;
    });
    l.list.B_Filtro->click();
    // The runner is set on the class and not on this list, so it is removed at once to keep it
    // from serving other lists.
    TF_EntryGrid2::SetFiltroGlobalRunner({});
    QCOMPARE(l.rows(), QStringList {"1=1"});
    QCOMPARE(l.list.lblRodape->text(), QStringLiteral("Total: 1 (filtrados)"));
    // the filter taken away: the plain total again
    TF_EntryGrid2::SetFiltroGlobalRunner([](TF_EntryGrid2 *, TQuery *, const TFiltroPedido &p) {
        TFiltroResultado r;
        r.Executado = true;
        r.Sql = p.SqlInicial;
        return r;
    });
    l.list.B_Filtro->click();
    TF_EntryGrid2::SetFiltroGlobalRunner({});
    QCOMPARE(l.q()->RecordCount(), 2);
    QCOMPARE(l.list.lblRodape->text(), QStringLiteral("Total: 2"));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Ctrl+L on the process list (and its button, with no process listed) opens the purchase
// request list over the current company's requests, released when it closes.
void TstPurchasingList::requestListFromProcessList()
{
    PurchasingFixture f;
    // One request for company 1 and one for company 2; only 990101 may appear, since the list is
    // opened for company 1.
    QVERIFY(f.tdb.exec(f.process(1, "2000-03-01")
        + QStringLiteral("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                         " codigo_empresa, data, codigo_material, quantidade, aprovado)"
                         " values (2000, 990101, 1, korva.sysdate(), 1001, 4, 'P'),"
                         " (2000, 990102, 2, korva.sysdate(), 1001, 6, 'P')")));
    OpenList l;
    QStringList titulos;
    QList<QStringList> numeros;
    // Runs once per opening and notes the title and the request numbers, so the test can compare
    // them after the dialog has closed.
    PurchasingFixture::drive([&](QDialog *d) {
        titulos << d->windowTitle();
        auto *lista = qobject_cast<TF_Solicitacao_Compra2_Novo *>(d);
        QVERIFY(lista);
        // The global pointer must refer to the dialog while it is open; after closing it is
        // checked to be null again.
        QCOMPARE(F_Solicitacao_Compra2_Novo, lista);
        QStringList n;
        TDataSet *q = lista->Q_Solicitacao_Compra;
        QVERIFY(q->Active());
        // Keeps only numbers beginning with 9901, so other requests in the database do not disturb
        // the comparison.
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->AsString().startsWith(QLatin1String("9901")))
                n << q->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->AsString();
        numeros << n;
    });
    // Shortcuts are matched only in the active window, so the list is activated before Ctrl+L is
    // sent to its grid.
    QApplication::setActiveWindow(&l.list);
    l.list.cxGrid1DBTableView1->setFocus();
    QTest::keyClick(l.list.cxGrid1DBTableView1, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(titulos, QStringList {QStringLiteral("Solicitação de Compra")});
    // value(0) gives an empty list if the dialog did not open, so the test reports a difference
    // instead of stopping on a bad index.
    QCOMPARE(numeros.value(0), QStringList {QStringLiteral("990101")});
    QVERIFY(!F_Solicitacao_Compra2_Novo);
    // with no process listed the button still opens it
    for (QCheckBox *c : l.list.CaixasSituacao())
        c->setChecked(false);
    l.list.B_LocalizaClick();
    QVERIFY(l.q()->IsEmpty());
    QVERIFY(l.list.b_SolicitacaoCompra->isEnabled());
    l.list.b_SolicitacaoCompra->click();
    // The callback holds references to this function's local lists, so it is removed before they
    // go out of scope.
    SetModalHook({});
    QCOMPARE(titulos.size(), 2);
    QVERIFY(!F_Solicitacao_Compra2_Novo);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
}

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because a Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstPurchasingList)
#include "tst_purchasing_list.moc"
