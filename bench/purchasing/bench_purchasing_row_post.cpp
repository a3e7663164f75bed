// Posting one row of the quotation matrix: round trips and time per posted row for 5 and
// 20 suppliers, valued one supplier at a time and in sets. Two kinds of edit: the buyer
// changes one supplier's unit price (the usual case) or every supplier's price in the
// row. The processes ("BANCADA GRAVACAO 5 X 10" and "BANCADA GRAVACAO 20 X 10", each
// with 10 materials) are created at the start and removed at the end of each run; their
// suppliers and materials are created on the first run and kept.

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

const QString kDescricao5 = QStringLiteral("BANCADA GRAVACAO 5 X 10");
const QString kDescricao20 = QStringLiteral("BANCADA GRAVACAO 20 X 10");

// The two processes with their quotations, one approved request per material and 5 or
// 20 suppliers (every fifth in the second currency) with a price for every material.
QStringList setup()
{
    return {BenchSuppliersSql(20), BenchMaterialsSql("MATERIAL DE GRAVACAO", 10, 2),
        QStringLiteral("create temporary table bancada_processo on commit drop as"
                       " select extract(year from korva.sysdate()) as ano,"
                       "        nextval('korva_mat.sq_numero_processo_compra') as numero,"
                       "        nextval('korva_mat.sq_cotacao_compra') as id_cotacao, v.total, v.descricao"
                       "   from (values (5, %1), (20, %2)) v(total, descricao)")
            .arg(BenchDescricoesSql({kDescricao5}), BenchDescricoesSql({kDescricao20})),
        QStringLiteral("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
                       "                                       situacao, codigo_usuario, codigo_empresa,"
                       "                                       sequencial_local_entrega)"
                       " select ano, numero, date_trunc('day', korva.sysdate()), descricao, 'D', korva.usuario(), 1, 1"
                       "   from bancada_processo"),
        QStringLiteral("insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                       " select id_cotacao, ano, numero from bancada_processo"),
        QStringLiteral("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,"
                       "                                          data, codigo_material, quantidade, aprovado,"
                       "                                          ano_processo, numero_processo)"
                       " select p.ano, nextval('korva_mat.sq_solicitacao_compra'), 1,"
                       "        date_trunc('day', korva.sysdate()), m.codigo_material, 10, 'S', p.ano, p.numero"
                       "   from bancada_processo p, (%1) m order by p.total, m.g")
            .arg(BenchMaterialsSelect("MATERIAL DE GRAVACAO", 10)),
        QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                       "                                                 id_cotacao_compra, codigo_fornecedor, ordem,"
                       "                                                 codigo_moeda)"
                       " select nextval('korva_mat.sq_cotacao_compra_fornecedor'), p.id_cotacao, f.codigo_fornecedor,"
                       "        f.n, case when f.n % 5 = 0 then 2 else 1 end"
                       "   from bancada_processo p, (%1) f"
                       "  where f.n <= p.total order by p.total, f.n")
            .arg(BenchSuppliersSelect(20)),
        QStringLiteral("insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
                       "                                               codigo_unidade_medida, quantidade,"
                       "                                               quantidade_compra, valor_unitario, valor_total)"
                       " select cf.id_cotacao_compra_fornecedor, m.codigo_material, 'KG', 10, 10,"
                       "        1 + (cf.ordem + m.g) % 7, 10 * (1 + (cf.ordem + m.g) % 7)"
                       "   from korva_mat.cotacao_compra_fornecedor cf"
                       "   join bancada_processo p on p.id_cotacao = cf.id_cotacao_compra, (%1) m")
            .arg(BenchMaterialsSelect("MATERIAL DE GRAVACAO", 10))};
}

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
    BenchCreateProcesses(*db, {kDescricao5, kDescricao20}, setup());
    BenchCleanup cleanup(*db, {kDescricao5, kDescricao20});
    const int numero5 = BenchProcessNumber(kDescricao5);
    const int numero20 = BenchProcessNumber(kDescricao20);

    TF_CotacaoCompra list;
    list.show();
    app.processEvents();
    list.edDataInicial->setDate(QDate::currentDate().addDays(-1));
    list.edDataFinal->setDate(QDate::currentDate().addDays(1));
    for (QCheckBox *c : list.CaixasSituacao())
        c->setChecked(true);
    list.B_LocalizaClick();

    std::printf("%-10s %-14s %-12s %10s %10s %22s\n", "suppliers", "mode", "edit", "trips/row", "ms/row",
        "at 20 ms latency, ms");
    for (const auto &[numero, fornecedores] : {std::pair {numero5, 5}, std::pair {numero20, 20}}) {
        if (!list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(numero))) {
            std::fprintf(stderr, "the bench process %d is not listed\n", numero);
            return 1;
        }
        SetModalHook([&, fornecedores = fornecedores](QDialog *d) {
            d->show();
            auto *w = qobject_cast<TF_CotacaoCompraDetalhe *>(d);
            if (!w) {
                d->close();
                return d->result();
            }
            for (ModoGravacao modo : {ModoGravacao::PorFornecedor, ModoGravacao::EmConjunto}) {
                DefineModoGravacao(w, modo);
                for (bool todos : {false, true}) {
                    Medida m;
                    int linhas = 0;
                    int passo = 0;
                    for (int volta = 0; volta < 3; ++volta) {
                        for (w->Q_Material->First(); !w->Q_Material->Eof(); w->Q_Material->Next()) {
                            ++passo;
                            w->Q_Material->Edit();
                            for (int n = 1; n <= (todos ? fornecedores : 1); ++n) {
                                TField *u = w->Q_Material->FieldByName(QStringLiteral("valor_unitario_%1").arg(n));
                                u->SetAsFloat(1 + (passo + n) % 11 + 0.25);
                            }
                            QElapsedTimer t;
                            t.start();
                            const quint64 antes = db->RoundTrips();
                            w->AtualizaDadosMateriais();
                            m.viagens += double(db->RoundTrips() - antes);
                            m.mediaMs += t.nsecsElapsed() / 1e6;
                            ++linhas;
                        }
                    }
                    m.viagens /= linhas;
                    m.mediaMs /= linhas;
                    std::printf("%-10d %-14s %-12s %10.1f %10.2f %22.0f\n", fornecedores,
                        modo == ModoGravacao::PorFornecedor ? "per supplier" : "in sets",
                        todos ? "all prices" : "one price", m.viagens, m.mediaMs, m.viagens * 20);
                }
            }
            d->close();
            return d->result();
        });
        list.B_AlteraClick();
        SetModalHook({});
    }
    list.hide();
    return 0;
}
