// The quotation's extension history from the process list: Ctrl+H on a process whose
// closed supplier had its term and total changed opens "Histórico de Alterações
// Efetuadas" with the changes newest first, blank values read as 0; Esc closes it.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "purchasing/dialogs/history/U_CotacaoCompraHistorico.h"

#include "data/TDataSet.h"
#include "data/TField.h"

#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

constexpr int Base = PurchasingFixture::Base;
const int Processo = Base + 1;

// Process Base + 1 with supplier 101 closed; its term goes from 10 to 15 and then to 20
// days, and a change recorded with blank values.
QString historico()
{
    // The script inserts only the blank VALOR_TOTAL history row itself; the two term rows appear
    // as the term is updated, so each update is followed by one that moves its row back in time.
    // The first shift takes 10 to 15 back two days. The second is limited to valor_atual = '20',
    // so it takes only 15 to 20 back, by one day. The last row is not shifted, which leaves it the
    // newest.
    return QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'HISTORICO', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada, prazo_entrega) values (%1, %1, 101, 1, 1, 1, 10);"
        "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 15 where id_cotacao_compra_fornecedor = %1;"
        "update korva_mat.hist_alt_cotacao_compra set data_alteracao = data_alteracao - interval '2 days'"
        " where id_cotacao_compra = %1;"
        "update korva_mat.cotacao_compra_fornecedor set prazo_entrega = 20 where id_cotacao_compra_fornecedor = %1;"
        "update korva_mat.hist_alt_cotacao_compra set data_alteracao = data_alteracao - interval '1 day'"
        " where id_cotacao_compra = %1 and valor_atual = '20';"
        "insert into korva_mat.hist_alt_cotacao_compra (id_cotacao_compra, nome_campo, valor_anterior, valor_atual)"
        " values (%1, 'VALOR_TOTAL', ' ', null);")
        .arg(Processo);
}

} // namespace

class TstPurchasingHistory : public QObject
{
    Q_OBJECT
private slots:
    void newestFirstBlanksAsZero();
};

void TstPurchasingHistory::newestFirstBlanksAsZero()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(historico()));
    TF_CotacaoCompra list;
    MostraTodaLista(list, QDate::currentDate().addYears(1));
    QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Processo)));
    QApplication::processEvents();
    QVERIFY(list.b_HistoricoProrrogacao->isEnabled());

    QStringList linhas;
    QString titulo;
    bool aberta = false;
    // The hook runs while the history window is open, so it has to be in place before the key
    // press. A QVERIFY that fails in here leaves only the lambda; aberta is what tells the test
    // itself that the right window came up.
    PurchasingFixture::drive([&](QDialog *d) {
        auto *h = qobject_cast<TF_CotacaoCompraHistorico *>(d);
        QVERIFY(h);
        aberta = true;
        titulo = h->windowTitle();
        QAbstractItemModel *m = h->cxGrid1DBTableView1->model();
        QStringList cabecalho;
        for (int c = 0; c < m->columnCount(); ++c)
            cabecalho << m->headerData(c, Qt::Horizontal).toString();
        linhas << cabecalho.join(QLatin1Char('|'));
        // Columns 0 and 1, date and user, depend on the run, so only the field and its two values
        // are kept.
        for (int r = 0; r < m->rowCount(); ++r)
            linhas << QStringLiteral("%1|%2|%3")
                          .arg(m->index(r, 2).data().toString(), m->index(r, 3).data().toString(),
                              m->index(r, 4).data().toString());
        // Escape is sent from inside the hook, so the window must already be hidden when the hook
        // returns.
        h->activateWindow();
        QTest::keyClick(h, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(!h->isVisible());
    });
    // A shortcut reaches only the active window, hence the wait before Ctrl+H.
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QTest::keyClick(&list, Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    // The hook refers to locals of this test and must not outlive them.
    SetModalHook({});
    QVERIFY(aberta);
    QCOMPARE(titulo, QStringLiteral("Histórico de Alterações Efetuadas"));
    // The first entry is the heading row. The total, stored as ' ' and null, reads 0 on both
    // sides.
    QCOMPARE(linhas,
        QStringList({QStringLiteral("Data|Usuário|Campo|Valor Anterior|Valor Novo"), QStringLiteral("VALOR_TOTAL|0|0"),
            QStringLiteral("PRAZO_ENTREGA|15|20"), QStringLiteral("PRAZO_ENTREGA|10|15")}));
}

QTEST_MAIN(TstPurchasingHistory)
#include "tst_purchasing_history.moc"
