// Refreshing the process list of company 1 over the last 30 days on a database with the
// scale data: time and round trips per refresh, with the default box ("Pendente") and
// with every status box ticked. Then what keeping the list's status facts costs a
// writer: one statement that receives an order item, with the status trigger and with
// it disabled (inside a transaction that is rolled back, so nothing is changed).

#include "BenchSupport.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/processes/U_CotacaoCompra.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

using namespace korva;

namespace {

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void writerCost(TDatabase &db)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(
        QStringLiteral("select i.id_item_compra from korva_mat.item_compra i"
                       "  join korva_mat.ordem_compra o on o.ano_ordem_compra = i.ano_ordem_compra and "
                       "o.numero_ordem_compra = i.numero_ordem_compra"
                       "  join korva_mat.processo_compra p on p.ano_processo = o.ano_processo and p.numero_processo = "
                       "o.numero_processo"
                       " where p.codigo_empresa = 1 order by p.data_abertura desc, i.id_item_compra limit 1"));
    q.Open();
    if (q.Eof()) {
        std::printf("no order item: load the scale data (bench/README.md)\n");
        return;
    }
    const QString update =
        QStringLiteral("update korva_mat.item_compra set quantidade_recebida = quantidade_recebida + 1"
                       " where id_item_compra = %1")
            .arg(q.Fields(0)->AsFloat(), 0, 'f', 0);
    q.Close();
    for (bool trigger : {true, false}) {
        std::vector<double> ms;
        for (int i = 0; i < 21; ++i) {
            db.StartTransaction();
            if (!trigger)
                db.Execute(
                    QStringLiteral("alter table korva_mat.item_compra disable trigger item_compra_situacao_upd"));
            QElapsedTimer t;
            t.start();
            db.Execute(update);
            ms.push_back(t.nsecsElapsed() / 1e6);
            db.Rollback();
        }
        std::printf("one order item received, %s: median %.2f ms\n",
            trigger ? "status facts kept" : "status trigger disabled", median(ms));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    TF_CotacaoCompra list;
    list.show(); // default period (30 days) and company 1
    app.processEvents();
    for (bool all : {false, true}) {
        for (QCheckBox *c : list.CaixasSituacao())
            c->setChecked(all || c == list.chkPendente);
        list.B_LocalizaClick(); // warm-up
        std::vector<double> ms;
        quint64 trips = 0;
        for (int i = 0; i < 10; ++i) {
            db->ResetRoundTrips();
            QElapsedTimer t;
            t.start();
            list.B_LocalizaClick();
            ms.push_back(t.nsecsElapsed() / 1e6);
            trips = db->RoundTrips();
        }
        const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
        std::printf("list refresh, %s: %d rows, median %.1f ms, min %.1f ms, max %.1f ms, %llu round trips\n",
            all ? "every status" : "Pendente", list.Q_Maintable->RecordCount(), median(ms), *lo, *hi,
            static_cast<unsigned long long>(trips));
    }
    list.hide();
    writerCost(*db);
    return 0;
}
