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
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

using namespace korva;

namespace {

const QString kDescricao = QStringLiteral("BANCADA 20 X 500");

// The process with its quotation, one approved request per material and 20 suppliers
// (every fifth in the second currency) with a price for every material.
QStringList setup()
{
    return BenchProcesso20x500(kDescricao)
        + QStringList {
            QStringLiteral(
                "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                "                                                 id_cotacao_compra, codigo_fornecedor, ordem,"
                "                                                 codigo_moeda)"
                " select f.id, p.id_cotacao, f.codigo_fornecedor, f.n, case when f.n % 5 = 0 then 2 else 1 end"
                "   from bancada_fornecedor f, bancada_processo p"),
            QStringLiteral(
                "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
                "                                               codigo_unidade_medida, quantidade,"
                "                                               quantidade_compra, valor_unitario, valor_total)"
                " select f.id, m.codigo_material, 'KG', 10, 10, (f.n + m.g) % 17, 10 * ((f.n + m.g) % 17)"
                "   from bancada_fornecedor f, (%1) m")
                .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 500))};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    BenchCreateProcesses(*db, {kDescricao}, setup());
    BenchCleanup cleanup(*db, {kDescricao});
    const int fornecedores = 20;
    const double numero = BenchProcessNumber(kDescricao);

    TF_CotacaoCompra list;
    list.show();
    app.processEvents();
    for (QCheckBox *c : list.CaixasSituacao())
        c->setChecked(c == list.chkPendente);
    list.B_LocalizaClick();
    if (!list.Q_Maintable->Locate(QStringLiteral("numero_processo"), numero)) {
        std::fprintf(stderr, "the bench process is not listed\n");
        return 1;
    }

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
