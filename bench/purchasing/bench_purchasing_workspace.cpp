// Opening the quotation workspace of a process with 20 suppliers and 500 materials (one
// request each): time and round trips from "Altera" to the shown window. The process
// ("BANCADA 20 X 500") is created at the start and removed at the end of each run; its
// suppliers and materials are created on the first run and kept.

#include "BenchSupport.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

using namespace korva;

namespace {

const QString kDescricao = QStringLiteral("BANCADA 20 X 500");

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    BenchCreateProcesses(*db, {kDescricao}, BenchProcesso20x500Cotado(kDescricao));
    BenchCleanup cleanup(*db, {kDescricao});
    const int fornecedores = 20;
    const double numero = BenchProcessNumber(kDescricao);

    TF_CotacaoCompra list;
    if (!BenchListaNoProcesso(list, numero))
        return 1;

    std::vector<double> ms;
    quint64 trips = 0;
    int rows = 0;
    QElapsedTimer t;
    SetModalHook([&](QDialog *d) {
        t.start();
        db->ResetRoundTrips();
        d->show(); // runs the opening sequence
        ms.push_back(t.nsecsElapsed() / 1e6);
        trips = db->RoundTrips();
        rows = list.Detalhe->Q_Material->RecordCount();
        d->close();
        return d->result();
    });
    for (int i = 0; i < 4; ++i) {
        list.Q_Maintable->Locate(QStringLiteral("numero_processo"), numero);
        list.B_AlteraClick();
    }
    SetModalHook({});
    ms.erase(ms.begin()); // warm-up
    std::sort(ms.begin(), ms.end());
    std::printf("workspace open, %d suppliers x %d materials: median %.0f ms, min %.0f ms, max %.0f ms, "
                "%llu round trips (goal <= N + 15 = %d)\n",
        fornecedores, rows, ms[ms.size() / 2], ms.front(), ms.back(), static_cast<unsigned long long>(trips),
        fornecedores + 15);
    list.hide();
    return 0;
}
