// Refreshing the process list of company 1 over the last 30 days on a database with the
// scale data: time and round trips per refresh, with the default box ("Pendente") and
// with every status box ticked.

#include "BenchSupport.h"
#include "TDataSet.h"
#include "U_CotacaoCompra.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    TF_CotacaoCompra list;
    list.show();   // default period (30 days) and company 1
    app.processEvents();
    for (bool all : {false, true}) {
        for (QCheckBox *c : list.CaixasSituacao())
            c->setChecked(all || c == list.chkPendente);
        list.B_LocalizaClick();   // warm-up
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
        std::sort(ms.begin(), ms.end());
        std::printf("list refresh, %s: %d rows, median %.1f ms, min %.1f ms, max %.1f ms, %llu round trips\n",
                    all ? "every status" : "Pendente", list.Q_Maintable->RecordCount(), ms[ms.size() / 2],
                    ms.front(), ms.back(), static_cast<unsigned long long>(trips));
    }
    list.hide();
    return 0;
}
