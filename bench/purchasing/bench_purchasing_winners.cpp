// Computing the winners of a quotation of 500 materials with 5 and 20 suppliers (in two
// currencies): the server routine apurar_vencedor alone (one round trip, so its time is
// the server's), and the whole "&Obter Vencedor" click of the rules layer (state check,
// open suppliers, materials without value, minimum participants, the computation with
// the BRC coverage check in a transaction) and "Limpar Venced&or": statements, round
// trips and time. The click's round trips do not depend on the number of suppliers.
//
// The processes are created on the first run (demo data; keys from the sequences) and
// found again by their description.

#include "BenchSupport.h"
#include "data/TField.h"
#include "purchasing/quotation/Winners.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

using namespace korva;

using korva::purchasing::VencedoresCotacao;

namespace {

// Compares three steps on the same quotation: the server routine called directly, the clearing of
// winners and the full sequence of checks and computation. Cotacao() returns the quotation's id,
// building the data only when the description is not found. In each lap the steps feed one
// another: the routine leaves winners for the clearing to remove, and the clearing leaves the
// quotation ready for the full sequence. Any refusal, returned as a text that is not empty, ends
// the program, so the printed figures come from complete runs.
constexpr int kMateriais = 500;

// This text is the lookup key between runs, so changing it makes the next run build a second set
// of data. It is also pasted between quotes in the script below, so it must not contain an
// apostrophe.
QString Descricao(int fornecedores)
{
    return QStringLiteral("BANCADA VENCEDORES %1 FORNECEDORES").arg(fornecedores);
}

// The quotation of the bench process with `fornecedores` suppliers, created when missing.
double Cotacao(TDatabase &db, int fornecedores)
{
    // Used before and after the creation. It returns 0 for a missing quotation, which the caller
    // reads as false.
    auto busca = [&] {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("select c.id_cotacao_compra from korva_mat.processo_compra p"
                                     " join korva_mat.cotacao_compra c using (ano_processo, numero_processo)"
                                     " where p.descricao = :descricao"));
        q.ParamByName(QStringLiteral("descricao"))->SetAsString(Descricao(fornecedores));
        q.Open();
        return q.IsEmpty() ? 0.0 : q.Fields(0)->AsFloat();
    };
    if (const double id = busca())
        return id;
    // Process, suppliers and values are committed together, so a later lookup finds the whole
    // quotation or nothing.
    db.StartTransaction();
    // The modulo signs are followed by a space, as in n % 2, because arg() would take %2 without
    // it for a placeholder. Materials are numbered above the highest existing code. Supplier 1 and
    // material 1 give a price of 1 + 10 % 11 = 11 and a total of 110; prices run from 1 to 11, so
    // none is zero. Odd suppliers quote in currency 2 and even ones in currency 1.
    db.Execute(QStringLiteral(R"SQL(
do $$
declare
  v_num numeric := nextval('korva_mat.sq_numero_processo_compra');
  v_cot numeric := nextval('korva_mat.sq_cotacao_compra');
  v_mat numeric;
  v_ent numeric;
begin
  select coalesce(max(codigo_material), 0) into v_mat from korva_mat.material;
  insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,
                                         codigo_usuario, codigo_empresa, sequencial_local_entrega)
  values (2099, v_num, date_trunc('day', korva.sysdate()), '%1', 'D', korva.usuario(), 1, 1);
  insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (v_cot, 2099, v_num);
  insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)
  select v_mat + g, 'MATERIAL VENCEDOR ' || lpad(g::text, 3, '0'), 1, 1, 'KG' from generate_series(1, %3) g;
  for n in 1 .. %2 loop
    v_ent := nextval('korva_ven.sq_entidade');
    insert into korva_ven.entidade (id_entidade, nome) values (v_ent, 'FORNECEDOR VENCEDOR ' || n);
    insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)
    values (v_ent, v_ent, 'FORNECEDOR VENCEDOR ' || n);
    insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,
                                                     codigo_fornecedor, ordem, codigo_moeda, prazo_entrega, encerrada)
    values (nextval('korva_mat.sq_cotacao_compra_fornecedor'), v_cot, v_ent, n, 1 + n % 2, 5 + n % 4, 1);
  end loop;
  insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material, codigo_unidade_medida,
                                                 quantidade, quantidade_compra, valor_unitario, valor_total)
  select f.id_cotacao_compra_fornecedor, v_mat + g, 'KG', 10, 10, 1 + (f.ordem * 7 + g * 3) % 11,
         10 * (1 + (f.ordem * 7 + g * 3) % 11)
    from korva_mat.cotacao_compra_fornecedor f, generate_series(1, %3) g
   where f.id_cotacao_compra = v_cot;
  update korva_mat.cotacao_compra_fornecedor f
     set valor_total = (select sum(m.valor_total) from korva_mat.cotacao_compra_material m
                         where m.id_cotacao_compra_fornecedor = f.id_cotacao_compra_fornecedor)
   where f.id_cotacao_compra = v_cot;
end $$)SQL")
                   .arg(Descricao(fornecedores))
                   .arg(fornecedores)
                   .arg(kMateriais));
    db.Commit();
    // Refreshes the planner's statistics after 2500 or 10000 new rows, so the first timed laps do
    // not run on plans made for the table's earlier size.
    db.Execute(QStringLiteral("analyze korva_mat.cotacao_compra_material"));
    // A do block returns no result, so the id drawn from the sequence inside it has to be looked
    // up.
    return busca();
}

// Sorts its own copy and gives 0 for an empty list. With an even count it takes the upper middle
// value.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Keeps the time of every lap, but only the round trips of the latest one.
struct Medida
{
    std::vector<double> ms;
    quint64 viagens = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    // Seven laps by default; an argument that is zero, negative or not a number becomes 1.
    const int voltas = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    // An empty QTime with a valid date means midnight, so the winners are computed for the start
    // of the day.
    const QDateTime hoje(QDate::currentDate(), QTime());

    std::printf("%-10s %-22s %12s %12s\n", "suppliers", "step", "round trips", "median ms");
    for (int fornecedores : {5, 20}) {
        const double id = Cotacao(*db, fornecedores);
        VencedoresCotacao v(static_cast<qint64>(id));
        Medida rotina, obter, limpar;
        for (int i = 0; i < voltas; ++i) {
            // Removes winners left by the previous lap or an earlier run, outside the timing, so
            // the routine starts from the same state each time.
            v.Cancela();
            // the routine alone: one round trip
            QElapsedTimer t;
            t.start();
            // The id is written with format 'f' and no decimals, since the default would turn
            // 1234567 into 1.23457e+06.
            db->Execute(QStringLiteral("call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, '%2', 'S')")
                            .arg(QString::number(id, 'f', 0), hoje.toString(Qt::ISODate)));
            rotina.ms.push_back(t.nsecsElapsed() / 1e6);
            // Set by hand and not measured: the step is a single Execute.
            rotina.viagens = 1;

            // "Limpar Venced&or"
            quint64 antes = db->RoundTrips();
            // The winners just computed by the routine are still there, so the clearing has real
            // rows to work on in every lap.
            t.restart();
            // The state check is timed as part of the clearing, because the button's action
            // includes it.
            if (!v.ConfereSituacao(false).isEmpty())
                return 1;
            v.Cancela();
            limpar.ms.push_back(t.nsecsElapsed() / 1e6);
            limpar.viagens = db->RoundTrips() - antes;

            // "&Obter Vencedor"
            antes = db->RoundTrips();
            t.restart();
            // The checks stop at the first one that returns a message, so Apura runs only when all
            // four pass. A partial run would show fewer round trips and less time, which is why ok
            // is tested before anything is printed.
            const bool ok = v.ConfereSituacao(true).isEmpty() && v.ConfereParticipantesAbertos().isEmpty()
                && v.ConfereMaterialSemValor().isEmpty() && v.ConfereMinimoParticipantes(1.0).isEmpty()
                && v.Apura(hoje, QStringLiteral("S"), true).isEmpty();
            obter.ms.push_back(t.nsecsElapsed() / 1e6);
            obter.viagens = db->RoundTrips() - antes;
            if (!ok) {
                std::fprintf(stderr, "the click stopped at a check\n");
                return 1;
            }
        }
        // The three lines for 5 suppliers come out before the quotation with 20 is looked up or
        // created, so its creation does not touch them.
        std::printf("%-10d %-22s %12llu %12.1f\n", fornecedores, "apurar_vencedor",
            static_cast<unsigned long long>(rotina.viagens), Mediana(rotina.ms));
        std::printf("%-10d %-22s %12llu %12.1f\n", fornecedores, "click Obter Vencedor",
            static_cast<unsigned long long>(obter.viagens), Mediana(obter.ms));
        std::printf("%-10d %-22s %12llu %12.1f\n", fornecedores, "click Limpar Vencedor",
            static_cast<unsigned long long>(limpar.viagens), Mediana(limpar.ms));
    }
    return 0;
}
