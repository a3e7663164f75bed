// Filling the closing dialog for each of the 20 orders of a closed purchase (25 items and
// 3 installments per order): time and round trips per tab. The three statements of a tab
// (header, items, installments) travel in one request, so the round trips per tab do not
// depend on the order shown.
//
// The process is created at the start of each run and removed at the end (also one an
// interrupted run left); its keys come from the sequences, its suppliers and materials are
// the shared bench rows.

#include "BenchSupport.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>
#include <algorithm>
#include <vector>

using namespace korva;

namespace {

// Creates one process with an order per supplier, puts each order's key on a tab of the closing
// dialog, and then refreshes the tabs round after round, recording time and round trips. The
// shared suppliers and materials must exist before the orders are built, because the creating SQL
// selects them by name. Two scope objects delete the data again after the workspace has been
// destroyed.
constexpr int kOrdens = 20;
constexpr int kItens = 25;
// The run recognises its own rows by this text: creation writes it, and the order query and both
// removals match on it. CriaOrdens places it between quotes as it stands, so it must not contain
// an apostrophe.
const QString kDescricao = QStringLiteral("BANCADA FECHAMENTO 20 ORDENS");

// One process with its quotation, one supplier per order, and the orders with their items
// and installments (payment forms 3, 5 and 6 of the demo data).
QString CriaOrdens()
{
    // The three-argument arg() fills the markers in one pass. "order by 1" sorts the supplier
    // select by its number n, which is also stored as ordem. Items derive from the material
    // number: for g = 3 the quantity is 13, the price 4.5 and the total 58.5. Installments fall
    // due 10 days plus their own term from today, so the 30-day one is due in 40 days.
    return QStringLiteral(R"SQL(
do $$
declare
  v_num numeric := nextval('korva_mat.sq_numero_processo_compra');
  v_cot numeric := nextval('korva_mat.sq_cotacao_compra');
  v_oc  numeric;
  r     record;
begin
  insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,
                                         codigo_usuario, codigo_empresa, sequencial_local_entrega)
  values (2099, v_num, date_trunc('day', korva.sysdate()), '%1', 'E', korva.usuario(), 1, 1);
  insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (v_cot, 2099, v_num);
  for r in %2 order by 1 loop
    insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,
                                                     codigo_fornecedor, ordem, codigo_moeda, encerrada,
                                                     id_condicao_pagamento_compra)
    values (nextval('korva_mat.sq_cotacao_compra_fornecedor'), v_cot, r.codigo_fornecedor, r.n, 1, 1, 4);
    v_oc := nextval('korva_mat.sq_numero_ordem_compra');
    insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo,
                                        codigo_fornecedor, codigo_empresa, codigo_indice, tipo_frete, data_emissao,
                                        prazo_entrega, previsao_entrega, frete, sequencial_local_entrega,
                                        codigo_usuario)
    values (2099, v_oc, 2099, v_num, r.codigo_fornecedor, 1, 1, 'C', date_trunc('day', korva.sysdate()), 10,
            date_trunc('day', korva.sysdate()) + interval '10 days', 12.5, 1, korva.usuario());
    insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,
                                       codigo_unidade_medida, quantidade, valor_unitario, valor_total,
                                       percentual_ipi, percentual_icms, valor_icms_st)
    select 2099, v_oc, m.codigo_material, 'KG', 10 + m.g, 1.5 + m.g, (10 + m.g) * (1.5 + m.g), 5, 12, 0.5
      from (%3) m;
    insert into korva_mat.pagamento_compra (ano_processo, numero_processo, codigo_fornecedor,
                                            codigo_forma_pagamento, ano_ordem_compra, numero_ordem_compra, dias,
                                            data_vencimento, valor_parcela)
    select 2099, v_num, r.codigo_fornecedor, p.forma, 2099, v_oc, p.dias,
           date_trunc('day', korva.sysdate()) + make_interval(days => 10 + p.dias), 100
      from (values (3, 30), (5, 60), (6, 90)) p(forma, dias);
  end loop;
end $$)SQL")
        .arg(kDescricao, BenchSuppliersSelect(kOrdens), BenchMaterialsSelect("MATERIAL DE BANCADA", kItens));
}

// Reaches the orders through their process's description, so it must run while the process row
// still exists. With nothing left over it simply deletes no rows.
void RemoveOrdens(TDatabase &db)
{
    db.Execute(QStringLiteral("delete from korva_mat.ordem_compra o using korva_mat.processo_compra p"
                              " where o.ano_processo = p.ano_processo and o.numero_processo = p.numero_processo"
                              "   and p.descricao = %1")
                   .arg(BenchDescricoesSql({kDescricao})));
}

// Sorts a copy and returns the middle sample, the third smallest for 5 rounds and the upper middle
// one for an even count. An empty vector gives 0.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    const int voltas = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    // Without these rows the selects inside CriaOrdens would find too few suppliers or materials.
    // Only missing ones are inserted, and the selects stop at numbers 20 and 25, so larger sets
    // already in the catalogue add nothing.
    db->Execute(BenchSuppliersSql(kOrdens));
    db->Execute(BenchMaterialsSql("MATERIAL DE BANCADA", kItens, 3));
    RemoveOrdens(*db);
    BenchCreateProcesses(*db, {kDescricao}, {CriaOrdens()});
    // Deletes the orders when the scope ends, early returns included. The destructor catches
    // everything because an exception leaving it would terminate the program. It keeps a
    // reference, so the database must outlive it.
    struct Limpeza
    {
        TDatabase &db;
        ~Limpeza()
        {
            try {
                RemoveOrdens(db);
            } catch (...) {
                std::fprintf(stderr, "error: the benchmark's orders were not removed\n");
            }
        }
    };
    // Locals are destroyed in reverse order: limpeza deletes the orders first, then cleanup
    // removes the process, and db goes last. Swapped, RemoveOrdens would find no process left to
    // join.
    BenchCleanup cleanup(*db, {kDescricao});
    Limpeza limpeza {*db};

    TQuery ordens;
    ordens.SetDatabaseName(QStringLiteral("Data_Base"));
    ordens.SQL.SetText(QStringLiteral("select o.ano_ordem_compra, o.numero_ordem_compra from korva_mat.ordem_compra o"
                                      " join korva_mat.processo_compra p using (ano_processo, numero_processo)"
                                      " where p.descricao = :descricao order by o.numero_ordem_compra"));
    ordens.ParamByName(QStringLiteral("descricao"))->SetAsString(kDescricao);
    ordens.Open();

    {
        // The inner block destroys the workspace, and the dialog reached through it, before the
        // rows are deleted.
        TF_CotacaoCompraDetalhe workspace;
        TF_CotacaoCompraDetalheFechamento *dialogo = workspace.FFechamento;
        for (ordens.First(); !ordens.Eof(); ordens.Next()) {
            const qint64 ano = ordens.Fields(0)->AsDecimal().ParaInteiro();
            const qint64 numero = ordens.Fields(1)->AsDecimal().ParaInteiro();
            const int aba = dialogo->tabOC->addTab(QStringLiteral("%1/%2").arg(ano).arg(numero));
            // atualizaDados is given only a tab index, so the order's key travels with the tab,
            // ano first and numero second.
            dialogo->tabOC->setTabData(aba, QVariantList {ano, numero});
        }
        // The loops below run to kOrdens without asking the tab bar, so the count has to match
        // exactly. A missing supplier would give fewer tabs, a leftover order more.
        if (dialogo->tabOC->count() != kOrdens) {
            std::fprintf(stderr, "expected %d orders, found %d\n", kOrdens, dialogo->tabOC->count());
            return 1;
        }

        std::vector<std::vector<double>> ms(kOrdens);
        std::vector<quint64> viagens(kOrdens, 0);
        // Rounds are the outer loop, so consecutive refreshes show different orders and no tab is
        // loaded twice in a row.
        for (int v = 0; v < voltas; ++v) {
            for (int aba = 0; aba < kOrdens; ++aba) {
                db->ResetRoundTrips();
                QElapsedTimer t;
                t.start();
                dialogo->atualizaDados(aba);
                ms[aba].push_back(t.nsecsElapsed() / 1e6);
                // Overwritten in each round, so the report shows the last round's count, while ms
                // keeps a sample from every round.
                viagens[aba] = db->RoundTrips();
                // Checked after the clock is read, so it costs no measured time. It stops the run
                // if a tab loaded the wrong number of rows, whose timing would mean nothing.
                if (dialogo->Q_Materiais->RecordCount() != kItens || dialogo->Q_CondicaoPagamento->RecordCount() != 3) {
                    std::fprintf(stderr, "tab %d: unexpected rows\n", aba + 1);
                    return 1;
                }
            }
        }
        std::printf("%-6s %-14s %12s %12s\n", "tab", "order", "round trips", "median ms");
        // Both bounds start from the first tab, so equal values at the end mean that every order
        // cost the same number of round trips.
        quint64 minimo = viagens[0];
        quint64 maximo = viagens[0];
        for (int aba = 0; aba < kOrdens; ++aba) {
            std::printf("%-6d %-14s %12llu %12.2f\n", aba + 1, qPrintable(dialogo->tabOC->tabText(aba)),
                static_cast<unsigned long long>(viagens[aba]), Mediana(ms[aba]));
            minimo = std::min(minimo, viagens[aba]);
            maximo = std::max(maximo, viagens[aba]);
        }
        std::printf("round trips per tab: %llu to %llu\n", static_cast<unsigned long long>(minimo),
            static_cast<unsigned long long>(maximo));
    }
    return 0;
}
