// The program's memory while the buyer opens and closes the workspace of a purchase of 20
// suppliers x 500 materials again and again: resident memory (RSS) after round 10 and
// after the last round (default 200), and the growth between them (goal: within 10 %).
// The process ("BANCADA MEMORIA 20 X 500") is created at the start and removed at the end
// of each run; its suppliers and materials are shared with the other benchmarks.

#include "BenchSupport.h"
#include "framework/ModalService.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

using namespace korva;

namespace {

const QString kDescricao = QStringLiteral("BANCADA MEMORIA 20 X 500");

// Resident memory of this process in KiB.
long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(20, std::atoi(argv[1])) : 200;
    auto db = BenchConnect();
    if (!db)
        return 2;
    BenchCreateProcesses(*db, {kDescricao}, BenchProcesso20x500Cotado(kDescricao));
    BenchCleanup cleanup(*db, {kDescricao});
    const double numero = BenchProcessNumber(kDescricao);

    TF_CotacaoCompra list;
    if (!BenchListaNoProcesso(list, numero))
        return 1;

    int rows = 0;
    SetModalHook([&](QDialog *d) {
        d->show(); // runs the opening sequence
        app.processEvents();
        rows = list.Detalhe->Q_Material->RecordCount();
        d->close();
        app.processEvents();
        return d->result();
    });
    long at10 = 0;
    long first = residentKiB();
    for (int i = 1; i <= rounds; ++i) {
        list.Q_Maintable->Locate(QStringLiteral("numero_processo"), numero);
        list.B_AlteraClick();
        if (i == 10) {
            malloc_trim(0);
            at10 = residentKiB();
        }
        if (i % 50 == 0)
            std::fprintf(stderr, "round %d: %ld KiB\n", i, residentKiB());
    }
    SetModalHook({});
    malloc_trim(0);
    const long last = residentKiB();
    std::printf("workspace opened and closed %d times (%d materials x 20 suppliers): RSS before %ld KiB, after "
                "round 10 %ld KiB, after round %d %ld KiB, growth %.1f %% (goal <= 10 %%)\n",
        rounds, rows, first, at10, rounds, last, at10 > 0 ? 100.0 * double(last - at10) / double(at10) : 0.0);
    list.hide();
    return 0;
}
