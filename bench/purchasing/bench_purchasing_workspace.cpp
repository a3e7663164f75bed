// Opening the quotation workspace of a process with 20 suppliers and 500 materials (one
// request each): time and round trips from "Altera" to the shown window. The process
// (2099/990001) and its 500 materials are created on the first run.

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

const char *kSetup = R"SQL(
insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)
select 990000 + g, (select min(id_entidade) from korva_ven.entidade), 'FORNECEDOR DE BANCADA ' || g
  from generate_series(1, 20) g
on conflict do nothing;
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)
select 990000 + g, 'MATERIAL DE BANCADA ' || lpad(g::text, 3, '0'), 1, 1, 'KG'
  from generate_series(1, 500) g
on conflict do nothing;
insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,
                                       codigo_usuario, codigo_empresa, sequencial_local_entrega)
values (2099, 990001, date_trunc('day', korva.sysdate()), 'BANCADA 20 X 500', 'D', korva.usuario(), 1, 1);
insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
values (990001, 2099, 990001);
insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material,
                                          quantidade, aprovado, ano_processo, numero_processo)
select 2099, 990000 + g, 1, date_trunc('day', korva.sysdate()), 990000 + g, 10, 'S', 2099, 990001
  from generate_series(1, 500) g;
insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,
                                                 ordem, codigo_moeda)
select 990000 + n, 990001, f.codigo_fornecedor, n, case when n % 5 = 0 then 2 else 1 end
  from (select codigo_fornecedor, row_number() over (order by codigo_fornecedor) n from korva_mat.fornecedor
         where codigo_fornecedor > 990000) f
 where n <= 20;
insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida,
                                               quantidade, quantidade_compra, valor_unitario, valor_total)
select 990000 + n, 990000 + g, 'KG', 10, 10, (n + g) % 17, 10 * ((n + g) % 17)
  from generate_series(1, 20) n, generate_series(1, 500) g;
)SQL";

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    BenchEnsureProcess(*db, 990001, kSetup);
    const int fornecedores = 20;

    TF_CotacaoCompra list;
    list.show();
    app.processEvents();
    for (QCheckBox *c : list.CaixasSituacao())
        c->setChecked(c == list.chkPendente);
    list.B_LocalizaClick();
    if (!list.Q_Maintable->Locate(QStringLiteral("numero_processo"), 990001.0)) {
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
        list.Q_Maintable->Locate(QStringLiteral("numero_processo"), 990001.0);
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
