// Adding the 12th supplier to a workspace of 500 materials and 11 suppliers (the supplier
// row, its material rows, its panel, the rebuilt matrix and the reopened supplier
// datasets), then removing it again (delete, renumbering, rebuilt matrix, reopened
// datasets): times and round trips of each. The process (2099/990002) with its 500
// materials and 11 suppliers is created on the first run.

#include "BenchSupport.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

using namespace korva;

namespace {

// Repeats a full cycle on one open workspace: add the supplier at position 12, check the matrix,
// remove it, check again. Each cycle ends with 11 suppliers, which the next one needs, because
// position 12 and the column valor_unitario_12 are fixed in the code. One timer per half is read
// at several points, so the intermediate figures are cumulative. After the cycles the matrix
// statement is run in a plain query and then through the workspace, to tell the cost of the query
// from that of the rebuild.
const char *kSetup = R"SQL(
insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)
select 990100 + g, (select min(id_entidade) from korva_ven.entidade), 'FORNECEDOR DE BANCADA ' || g
  from generate_series(1, 12) g
on conflict do nothing;
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)
select 990000 + g, 'MATERIAL DE BANCADA ' || lpad(g::text, 3, '0'), 1, 1, 'KG'
  from generate_series(1, 500) g
on conflict do nothing;
insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,
                                       codigo_usuario, codigo_empresa, sequencial_local_entrega)
values (2099, 990002, date_trunc('day', korva.sysdate()), 'BANCADA 11 + 1 X 500', 'D', korva.usuario(), 1, 1);
insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)
values (990002, 2099, 990002);
insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material,
                                          quantidade, codigo_unidade_medida, aprovado, ano_processo, numero_processo)
select 2099, 991000 + g, 1, date_trunc('day', korva.sysdate()), 990000 + g, 10, 'KG', 'S', 2099, 990002
  from generate_series(1, 500) g;
insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor,
                                                 ordem, codigo_moeda)
select 990100 + n, 990002, 990100 + n, n, 1
  from generate_series(1, 11) n;
insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida,
                                               quantidade, quantidade_compra, valor_unitario, valor_total)
select 990100 + n, 990000 + g, 'KG', 10, 10, (n + g) % 17, 10 * ((n + g) % 17)
  from generate_series(1, 11) n, generate_series(1, 500) g;
)SQL";

// Takes the times by value, so sorting leaves the caller's vector in measuring order. The trips
// shown are those of the last cycle, not a median. The vectors must not be empty.
void relata(const char *what, std::vector<double> ms, const std::vector<quint64> &trips)
{
    std::sort(ms.begin(), ms.end());
    // With four cycles the median is the third smallest time, the upper of the two middle ones.
    std::printf("%s: median %.0f ms, min %.0f ms, max %.0f ms, %llu round trips (goal < 1000 ms)\n", what,
        ms[ms.size() / 2], ms.front(), ms.back(), static_cast<unsigned long long>(trips.back()));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    // The script makes 12 suppliers but puts only 11 in the quotation, leaving 990112 free to be
    // added. It fills 5500 priced cells with (n + g) % 17, so some are zero: supplier 1 with
    // material 16 gives 17 % 17 = 0.
    BenchEnsureProcess(*db, 990002, kSetup);
    // a supplier left over by an interrupted run goes
    db->Execute(QStringLiteral("delete from korva_mat.cotacao_compra_fornecedor"
                               " where id_cotacao_compra = 990002 and ordem > 11"));
    // the removal's question is answered Yes
    SetMessageResponder([](MsgKind, const QString &, MsgButtons) { return MsgAnswer::Yes; });

    // Declared before the workspace, which keeps a pointer to it, so it is destroyed after the
    // workspace.
    TQuery processo;
    processo.SetDatabaseName(QStringLiteral("Data_Base"));
    processo.SQL.SetText(QStringLiteral(
        "select p.ano_processo, p.numero_processo, p.descricao, p.data_abertura, p.codigo_empresa,"
        "       p.sequencial_local_entrega, p.redespacho, null::varchar descricao_local,"
        "       p.ano_processo || '/' || p.numero_processo processo_compra, null::varchar ordem_compra,"
        "       c.id_cotacao_compra"
        "  from korva_mat.processo_compra p"
        "  join korva_mat.cotacao_compra c on c.ano_processo = p.ano_processo and c.numero_processo = p.numero_processo"
        " where p.numero_processo = 990002"));
    // Opened and assigned to MainTable before show(), because showing the window is what opens the
    // workspace on this process.
    processo.Open();
    TF_CotacaoCompraDetalhe w;
    w.MainTable = &processo;
    w.show(); // opens the workspace with 11 suppliers
    app.processEvents();
    // The cycles assume that the next free position is 12, so a workspace with any other number of
    // suppliers would measure something else or fail its checks.
    if (w.FUltimoIndiceFornecedorCriado != 11 || w.Q_Material->RecordCount() != 500) {
        std::fprintf(stderr, "the bench workspace did not open with 11 suppliers and 500 materials\n");
        return 1;
    }

    // inserts and opens are readings on the way to adds, taken from the same timer, so they
    // overlap and must not be summed.
    std::vector<double> adds, removes, inserts, opens;
    std::vector<quint64> addTrips, removeTrips;
    QElapsedTimer t;
    for (int i = 0; i < 4; ++i) {
        // adding: what "Incluir Participante" does for one confirmed supplier
        t.start();
        // Reset for each half, so the count read at its end belongs to the add or to the removal
        // alone.
        db->ResetRoundTrips();
        // The flag is up for the insert only and goes down before the supplier datasets are
        // reopened. Keep this order, or the cycle no longer matches the user's action.
        w.FInserindoFornecedor = true;
        // Returns the position given to the new supplier, which the check further down expects to
        // be 12.
        const int n = w.InsereFornecedor(990112, 990001);
        inserts.push_back(t.nsecsElapsed() / 1e6);
        w.FInserindoFornecedor = false;
        w.OpenQueryFornecedor();
        // The timer was not restarted: if the insert read 120 ms and this reads 300, reopening the
        // datasets took 180.
        opens.push_back(t.nsecsElapsed() / 1e6);
        // The matrix gains its columns for the new supplier here, which is why FindField is asked
        // only after this call.
        w.MontarAbrirQueryMaterial();
        w.HabilitaDesabilitaBotaoVencedor();
        // Handles the pending repaints inside the measured time, so the result is closer to what a
        // user waits for.
        app.processEvents();
        adds.push_back(t.nsecsElapsed() / 1e6);
        addTrips.push_back(db->RoundTrips());
        // Both sides are checked: the position returned by the insert and the column in the
        // rebuilt matrix.
        if (n != 12 || !w.Q_Material->FindField(QStringLiteral("valor_unitario_12"))) {
            std::fprintf(stderr, "the 12th supplier was not added\n");
            return 1;
        }
        // removing it again: delete, renumbering, rebuilt matrix, reopened datasets
        t.start();
        db->ResetRoundTrips();
        // Takes the position, not the supplier code. As 12 is the last one, no other supplier has
        // to change its number.
        w.ExcluiFornecedor(12);
        app.processEvents();
        removes.push_back(t.nsecsElapsed() / 1e6);
        removeTrips.push_back(db->RoundTrips());
        // A column still present would mean the matrix was not rebuilt, and the next add would
        // start from the wrong state.
        if (w.Q_Material->FindField(QStringLiteral("valor_unitario_12"))) {
            std::fprintf(stderr, "the 12th supplier was not removed\n");
            return 1;
        }
    }
    {
        // the matrix statement alone, without the grids
        TQuery bare;
        bare.SetDatabaseName(QStringLiteral("Data_Base"));
        // Copies the statement as the last removal left it, with 11 suppliers. The values are then
        // matched by index, which works because the same text gives the same parameters in the
        // same order.
        bare.SQL.Assign(w.Q_Material->SQL.Lines());
        for (int i = 0; i < w.Q_Material->ParamCount(); ++i)
            bare.Params.Items(i)->Assign(*w.Q_Material->Params.Items(i));
        t.start();
        bare.Open();
        std::printf("matrix statement alone (%d rows, %d columns): %.0f ms\n", bare.RecordCount(), bare.FieldCount(),
            t.nsecsElapsed() / 1e6);
        t.start();
        // Builds and opens the same matrix again, so the time beyond the figure above is what the
        // workspace adds to the bare query.
        w.MontarAbrirQueryMaterial();
        std::printf("matrix rebuilt with the grids: %.0f ms\n", t.nsecsElapsed() / 1e6);
    }
    // the first add also creates the 12th panel; later ones reuse it
    std::printf("first add (panel created): %.0f ms\n", adds.front());
    relata("adding the 12th supplier (500 materials)", adds, addTrips);
    // Sorted in place, as the order of the cycles is not needed any more for these two vectors.
    std::sort(inserts.begin(), inserts.end());
    std::printf(
        "  of which the supplier row, its material rows and its panel: median %.0f ms\n", inserts[inserts.size() / 2]);
    std::sort(opens.begin(), opens.end());
    std::printf("  and up to the reopened supplier datasets: median %.0f ms\n", opens[opens.size() / 2]);
    relata("removing it and reopening", removes, removeTrips);
    w.hide();
    return 0;
}
