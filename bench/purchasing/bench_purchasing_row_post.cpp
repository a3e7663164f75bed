// Posting one row of the quotation matrix: round trips and time per posted row for 5 and
// 20 suppliers, valued one supplier at a time and in sets. Two kinds of edit: the buyer
// changes one supplier's unit price (the usual case) or every supplier's price in the
// row. The processes (2099/990101 with 5 suppliers, 2099/990102 with 20), each with 10
// materials, are created on the first run.

#include "BenchSupport.h"
#include "purchasing/workspace/valuation/MaterialValuation.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TField.h"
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

using korva::purchasing::DefineModoGravacao;
using korva::purchasing::ModoGravacao;

namespace {

// Drives the real list and workspace windows to measure AtualizaDadosMateriais, the call that
// posts a matrix row. For each process main positions the list on it and calls B_AlteraClick, and
// the modal hook receives the workspace and runs the whole measurement before closing it. Inside,
// both saving modes are combined with both kinds of edit, each over three passes of the rows, and
// every combination prints one line. The script below has to be in the database before the list is
// refreshed, or Locate finds nothing.
const char *kSetup = R"SQL(
insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)
select 990000 + g, (select min(id_entidade) from korva_ven.entidade), 'FORNECEDOR DE BANCADA ' || g
  from generate_series(1, 20) g
on conflict do nothing;
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)
select 991000 + g, 'MATERIAL DE GRAVACAO ' || lpad(g::text, 2, '0'), 1, 1, 'KG'
  from generate_series(1, 10) g
on conflict do nothing;
insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,
                                       codigo_usuario, codigo_empresa, sequencial_local_entrega)
select 2099, p, date_trunc('day', korva.sysdate()), 'BANCADA GRAVACAO ' || p, 'D', korva.usuario(), 1, 1
  from (values (990101), (990102)) v(p);
insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
select p, 2099, p from (values (990101), (990102)) v(p);
insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material,
                                          quantidade, aprovado, ano_processo, numero_processo)
select 2099, 991000 + (p - 990101) * 100 + g, 1, date_trunc('day', korva.sysdate()), 991000 + g, 10, 'S', 2099, p
  from (values (990101), (990102)) v(p), generate_series(1, 10) g;
insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,
                                                 ordem, codigo_moeda)
select p * 100 + n, p, 990000 + n, n, case when n % 5 = 0 then 2 else 1 end
  from (values (990101, 5), (990102, 20)) v(p, total), generate_series(1, 20) n
 where n <= total;
insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida,
                                               quantidade, quantidade_compra, valor_unitario, valor_total)
select cf.id_cotacao_compra_fornecedor, 991000 + g, 'KG', 10, 10, 1 + (cf.ordem + g) % 7, 10 * (1 + (cf.ordem + g) % 7)
  from korva_mat.cotacao_compra_fornecedor cf, generate_series(1, 10) g
 where cf.id_cotacao_compra in (990101, 990102);
)SQL";

// Holds running sums while the rows are posted. They become averages per row only after the
// division that follows the loops.
struct Medida
{
    double mediaMs = 0;
    double viagens = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    // One key is enough because the script creates both processes together. Its request numbers
    // are shifted by 100 per process, 991001 to 991010 and 991101 to 991110, so they do not
    // collide within the year. Suppliers whose number divides by 5 quote in currency 2: one in the
    // small process, four in the large.
    BenchEnsureProcess(*db, 990101, kSetup);

    TF_CotacaoCompra list;
    list.show();
    app.processEvents();
    list.edDataInicial->setDate(QDate::currentDate().addDays(-1));
    list.edDataFinal->setDate(QDate::currentDate().addDays(1));
    // With all boxes ticked, no status box is left to hide the bench processes.
    for (QCheckBox *c : list.CaixasSituacao())
        c->setChecked(true);
    list.B_LocalizaClick();

    std::printf("%-10s %-14s %-12s %10s %10s %22s\n", "suppliers", "mode", "edit", "trips/row", "ms/row",
        "at 20 ms latency, ms");
    for (const auto &[numero, fornecedores] : {std::pair {990101, 5}, std::pair {990102, 20}}) {
        // B_AlteraClick takes no key, so the row made current here decides which process opens.
        if (!list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(numero))) {
            std::fprintf(stderr, "the bench process %d is not listed\n", numero);
            return 1;
        }
        // The supplier count is copied by an explicit capture because before C++20 a structured
        // binding cannot be captured through [&] alone.
        SetModalHook([&, fornecedores = fornecedores](QDialog *d) {
            d->show();
            auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d);
            // Another dialog is closed at once, so it neither waits for a user nor gets measured.
            if (!w) {
                d->close();
                return d->result();
            }
            for (ModoGravacao modo : {ModoGravacao::PorFornecedor, ModoGravacao::EmConjunto}) {
                // The mode is switched on the open workspace, so both modes post the same rows in
                // the same window.
                DefineModoGravacao(w, modo);
                for (bool todos : {false, true}) {
                    Medida m;
                    int linhas = 0;
                    // Runs on across the three passes instead of restarting, so a row gets a new
                    // price each time. With 10 rows, supplier 1 in the first row gets 3.25 at step
                    // 1 and 2.25 at step 11. The added 0.25 also sets it apart from the whole
                    // prices of the script.
                    int passo = 0;
                    for (int volta = 0; volta < 3; ++volta) {
                        for (w->Q_Material->First(); !w->Q_Material->Eof(); w->Q_Material->Next()) {
                            ++passo;
                            w->Q_Material->Edit();
                            // One price touches supplier 1 only, while all prices fills 5 or 20
                            // columns before a single post.
                            for (int n = 1; n <= (todos ? fornecedores : 1); ++n) {
                                TField *u = w->Q_Material->FieldByName(QStringLiteral("valor_unitario_%1").arg(n));
                                u->SetAsFloat(1 + (passo + n) % 11 + 0.25);
                            }
                            // Started after the fields are set, so filling the row is not charged
                            // to the post.
                            QElapsedTimer t;
                            t.start();
                            const quint64 antes = db->RoundTrips();
                            w->AtualizaDadosMateriais();
                            m.viagens += double(db->RoundTrips() - antes);
                            m.mediaMs += t.nsecsElapsed() / 1e6;
                            ++linhas;
                        }
                    }
                    // Ten materials over three passes make 30 posted rows to divide by.
                    m.viagens /= linhas;
                    m.mediaMs /= linhas;
                    // The last column counts waiting only: 4 round trips per row would give 80 ms,
                    // with the measured time not added.
                    std::printf("%-10d %-14s %-12s %10.1f %10.2f %22.0f\n", fornecedores,
                        modo == ModoGravacao::PorFornecedor ? "per supplier" : "in sets",
                        todos ? "all prices" : "one price", m.viagens, m.mediaMs, m.viagens * 20);
                }
            }
            d->close();
            return d->result();
        });
        list.B_AlteraClick();
        // The closure carries the supplier count of this process, so it goes before the next one
        // is opened.
        SetModalHook({});
    }
    list.hide();
    return 0;
}
