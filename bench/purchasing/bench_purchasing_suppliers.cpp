// Adding the 12th supplier to a workspace of 500 materials and 11 suppliers (the supplier
// row, its material rows, its panel, the rebuilt matrix and the reopened supplier
// datasets), then removing it again (delete, renumbering, rebuilt matrix, reopened
// datasets): times and round trips of each. The process ("BANCADA 11 + 1 X 500") is
// created at the start and removed at the end of each run; its suppliers and materials
// are created on the first run and kept.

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

const QString kDescricao = QStringLiteral("BANCADA 11 + 1 X 500");

// The process with its quotation, one approved request per material and the bench
// suppliers 1..11 with a price for every material; supplier 12 is the one added.
QStringList setup()
{
    return {BenchSuppliersSql(12), BenchMaterialsSql("MATERIAL DE BANCADA", 500, 3),
        QStringLiteral("create temporary table bancada_processo on commit drop as"
                       " select extract(year from korva.sysdate()) as ano,"
                       "        nextval('korva_mat.sq_numero_processo_compra') as numero,"
                       "        nextval('korva_mat.sq_cotacao_compra') as id_cotacao"),
        QStringLiteral("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
                       "                                       situacao, codigo_usuario, codigo_empresa,"
                       "                                       sequencial_local_entrega)"
                       " select ano, numero, date_trunc('day', korva.sysdate()), %1, 'D', korva.usuario(), 1, 1"
                       "   from bancada_processo")
            .arg(BenchDescricoesSql({kDescricao})),
        QStringLiteral("insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                       " select id_cotacao, ano, numero from bancada_processo"),
        QStringLiteral("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,"
                       "                                          data, codigo_material, quantidade,"
                       "                                          codigo_unidade_medida, aprovado, ano_processo,"
                       "                                          numero_processo)"
                       " select p.ano, nextval('korva_mat.sq_solicitacao_compra'), 1,"
                       "        date_trunc('day', korva.sysdate()), m.codigo_material, 10, 'KG', 'S', p.ano, p.numero"
                       "   from bancada_processo p, (%1) m order by m.g")
            .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 500)),
        QStringLiteral("create temporary table bancada_fornecedor on commit drop as"
                       " select nextval('korva_mat.sq_cotacao_compra_fornecedor') as id, f.n, f.codigo_fornecedor"
                       "   from (%1 order by 1) f")
            .arg(BenchSuppliersSelect(11)),
        QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                       "                                                 id_cotacao_compra, codigo_fornecedor, ordem,"
                       "                                                 codigo_moeda)"
                       " select f.id, p.id_cotacao, f.codigo_fornecedor, f.n, 1"
                       "   from bancada_fornecedor f, bancada_processo p"),
        QStringLiteral("insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
                       "                                               codigo_unidade_medida, quantidade,"
                       "                                               quantidade_compra, valor_unitario, valor_total)"
                       " select f.id, m.codigo_material, 'KG', 10, 10, (f.n + m.g) % 17, 10 * ((f.n + m.g) % 17)"
                       "   from bancada_fornecedor f, (%1) m")
            .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 500))};
}

// One number from a query of one row and column.
double valor(const QString &sql)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.Open();
    return q.Fields(0)->AsFloat();
}

void relata(const char *what, std::vector<double> ms, const std::vector<quint64> &trips)
{
    std::sort(ms.begin(), ms.end());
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
    BenchCreateProcesses(*db, {kDescricao}, setup());
    BenchCleanup cleanup(*db, {kDescricao});
    const int numero = BenchProcessNumber(kDescricao);
    const double fornecedor12 =
        valor(QStringLiteral("select f.codigo_fornecedor from (%1) f where f.n = 12").arg(BenchSuppliersSelect(12)));
    const double material1 = valor(QStringLiteral("select m.codigo_material from (%1) m where m.g = 1")
                                       .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 1)));
    // the removal's question is answered Yes
    SetMessageResponder([](MsgKind, const QString &, MsgButtons) { return MsgAnswer::Yes; });

    TQuery processo;
    processo.SetDatabaseName(QStringLiteral("Data_Base"));
    processo.SQL.SetText(QStringLiteral(
        "select p.ano_processo, p.numero_processo, p.descricao, p.data_abertura, p.codigo_empresa,"
        "       p.sequencial_local_entrega, p.redespacho, null::varchar descricao_local,"
        "       p.ano_processo || '/' || p.numero_processo processo_compra, null::varchar ordem_compra,"
        "       c.id_cotacao_compra"
        "  from korva_mat.processo_compra p"
        "  join korva_mat.cotacao_compra c on c.ano_processo = p.ano_processo and c.numero_processo = p.numero_processo"
        " where p.numero_processo = %1")
                             .arg(numero));
    processo.Open();
    TF_CotacaoCompraDetalhe w;
    w.MainTable = &processo;
    w.show(); // opens the workspace with 11 suppliers
    app.processEvents();
    if (w.FUltimoIndiceFornecedorCriado != 11 || w.Q_Material->RecordCount() != 500) {
        std::fprintf(stderr, "the bench workspace did not open with 11 suppliers and 500 materials\n");
        return 1;
    }

    std::vector<double> adds, removes, inserts, opens;
    std::vector<quint64> addTrips, removeTrips;
    QElapsedTimer t;
    for (int i = 0; i < 4; ++i) {
        // adding: what "Incluir Participante" does for one confirmed supplier
        t.start();
        db->ResetRoundTrips();
        w.FInserindoFornecedor = true;
        const int n = w.InsereFornecedor(fornecedor12, material1);
        inserts.push_back(t.nsecsElapsed() / 1e6);
        w.FInserindoFornecedor = false;
        w.OpenQueryFornecedor();
        opens.push_back(t.nsecsElapsed() / 1e6);
        w.MontarAbrirQueryMaterial();
        w.HabilitaDesabilitaBotaoVencedor();
        app.processEvents();
        adds.push_back(t.nsecsElapsed() / 1e6);
        addTrips.push_back(db->RoundTrips());
        if (n != 12 || !w.Q_Material->FindField(QStringLiteral("valor_unitario_12"))) {
            std::fprintf(stderr, "the 12th supplier was not added\n");
            return 1;
        }
        // removing it again: delete, renumbering, rebuilt matrix, reopened datasets
        t.start();
        db->ResetRoundTrips();
        w.ExcluiFornecedor(12);
        app.processEvents();
        removes.push_back(t.nsecsElapsed() / 1e6);
        removeTrips.push_back(db->RoundTrips());
        if (w.Q_Material->FindField(QStringLiteral("valor_unitario_12"))) {
            std::fprintf(stderr, "the 12th supplier was not removed\n");
            return 1;
        }
    }
    {
        // the matrix statement alone, without the grids
        TQuery bare;
        bare.SetDatabaseName(QStringLiteral("Data_Base"));
        bare.SQL.Assign(w.Q_Material->SQL.Lines());
        for (int i = 0; i < w.Q_Material->ParamCount(); ++i)
            bare.Params.Items(i)->Assign(*w.Q_Material->Params.Items(i));
        t.start();
        bare.Open();
        std::printf("matrix statement alone (%d rows, %d columns): %.0f ms\n", bare.RecordCount(), bare.FieldCount(),
            t.nsecsElapsed() / 1e6);
        t.start();
        w.MontarAbrirQueryMaterial();
        std::printf("matrix rebuilt with the grids: %.0f ms\n", t.nsecsElapsed() / 1e6);
    }
    // the first add also creates the 12th panel; later ones reuse it
    std::printf("first add (panel created): %.0f ms\n", adds.front());
    relata("adding the 12th supplier (500 materials)", adds, addTrips);
    std::sort(inserts.begin(), inserts.end());
    std::printf(
        "  of which the supplier row, its material rows and its panel: median %.0f ms\n", inserts[inserts.size() / 2]);
    std::sort(opens.begin(), opens.end());
    std::printf("  and up to the reopened supplier datasets: median %.0f ms\n", opens[opens.size() / 2]);
    relata("removing it and reopening", removes, removeTrips);
    w.hide();
    return 0;
}
