#pragma once
// Shared start-up of the purchasing benchmarks: the application, "Data_Base" on the
// database named by KORVA_BENCH_CONNINFO (schema, demo and scale data), company 1, and
// message boxes and errors printed instead of shown.

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "purchasing/processes/U_CotacaoCompra.h"

#include <QApplication>
#include <QCheckBox>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <utility>

using namespace korva;

inline std::unique_ptr<TDatabase> BenchConnect()
{
    const QString conninfo = qEnvironmentVariable("KORVA_BENCH_CONNINFO");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "set KORVA_BENCH_CONNINFO to the bench database (see bench/README.md)\n");
        return nullptr;
    }
    auto db = std::make_unique<TDatabase>();
    db->SetDatabaseName(QStringLiteral("Data_Base"));
    db->Params = QStringList {QStringLiteral("CONNINFO=") + conninfo};
    db->Open();
    db->Execute(
        QStringLiteral("insert into korva.empresa_usuario (usuario, codigo_empresa)"
                       " select korva.usuario(), codigo_empresa from korva_fis.empresa on conflict do nothing"));
    db->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
    SetMessageResponder([](MsgKind, const QString &t, MsgButtons) {
        std::fprintf(stderr, "message: %s\n", qPrintable(t));
        return MsgAnswer::No;
    });
    SetExceptionHandler(
        [](std::exception_ptr e) { std::fprintf(stderr, "error: %s\n", qPrintable(ExceptionMessage(e))); });
    return db;
}

// The benchmarks' own rows live side by side with the demo and scale data: every key
// is drawn from its sequence or picked free by query, never a fixed number, and a
// benchmark's processes are known by their descriptions (used by no other data).
// Suppliers "FORNECEDOR DE BANCADA n" and materials "MATERIAL DE BANCADA nnn" /
// "MATERIAL DE GRAVACAO nn" are shared catalogue rows: created once, kept and reused.

// Creates the bench suppliers 1..count that are missing, with free codes.
inline QString BenchSuppliersSql(int count)
{
    return QStringLiteral("insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)"
                          " select (select coalesce(max(codigo_fornecedor), 0) from korva_mat.fornecedor) + "
                          "row_number() over (order by g),"
                          "        (select min(id_entidade) from korva_ven.entidade), 'FORNECEDOR DE BANCADA ' || g"
                          "   from generate_series(1, %1) g"
                          "  where not exists (select 1 from korva_mat.fornecedor f where f.razao_social = 'FORNECEDOR "
                          "DE BANCADA ' || g)")
        .arg(count);
}

// The bench suppliers 1..count as (n, codigo_fornecedor), n being the supplier's number.
inline QString BenchSuppliersSelect(int count)
{
    return QStringLiteral("select substring(f.razao_social from '[0-9]+$')::int as n, f.codigo_fornecedor"
                          "  from korva_mat.fornecedor f"
                          " where f.razao_social ~ '^FORNECEDOR DE BANCADA [0-9]+$'"
                          "   and substring(f.razao_social from '[0-9]+$')::int <= %1")
        .arg(count);
}

// Creates the materials "<prefix> 001".."<prefix> <count>" that are missing, with free codes.
inline QString BenchMaterialsSql(const char *prefix, int count, int digits)
{
    return QStringLiteral(
        "insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)"
        " select (select coalesce(max(codigo_material), 0) from korva_mat.material) + row_number() over (order by g),"
        "        '%1 ' || lpad(g::text, %3, '0'), 1, 1, 'KG'"
        "   from generate_series(1, %2) g"
        "  where not exists (select 1 from korva_mat.material m where m.nome = '%1 ' || lpad(g::text, %3, '0'))")
        .arg(QString::fromLatin1(prefix))
        .arg(count)
        .arg(digits);
}

// The materials "<prefix> nnn" as (g, codigo_material), g being the material's number.
inline QString BenchMaterialsSelect(const char *prefix, int count)
{
    return QStringLiteral("select substring(m.nome from '[0-9]+$')::int as g, m.codigo_material"
                          "  from korva_mat.material m"
                          " where m.nome ~ '^%1 [0-9]+$' and substring(m.nome from '[0-9]+$')::int <= %2")
        .arg(QString::fromLatin1(prefix))
        .arg(count);
}

inline QString BenchDescricoesSql(const QStringList &descricoes)
{
    QStringList quoted;
    for (const QString &d : descricoes)
        quoted << QLatin1Char('\'') + QString(d).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

// The first statements of a bench process of 20 suppliers × 500 materials: the bench
// suppliers and materials, the temporary tables bancada_processo (ano, numero, id_cotacao)
// and bancada_fornecedor (id, n, codigo_fornecedor: a quoting row key per supplier), the
// process with its quotation and one approved request of 10 per material. The caller adds
// the suppliers' rows and prices.
inline QStringList BenchProcesso20x500(const QString &descricao)
{
    return {BenchSuppliersSql(20), BenchMaterialsSql("MATERIAL DE BANCADA", 500, 3),
        QStringLiteral("create temporary table bancada_processo on commit drop as"
                       " select extract(year from korva.sysdate()) as ano,"
                       "        nextval('korva_mat.sq_numero_processo_compra') as numero,"
                       "        nextval('korva_mat.sq_cotacao_compra') as id_cotacao"),
        QStringLiteral("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
                       "                                       situacao, codigo_usuario, codigo_empresa,"
                       "                                       sequencial_local_entrega)"
                       " select ano, numero, date_trunc('day', korva.sysdate()), %1, 'D', korva.usuario(), 1, 1"
                       "   from bancada_processo")
            .arg(BenchDescricoesSql({descricao})),
        QStringLiteral("insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                       " select id_cotacao, ano, numero from bancada_processo"),
        QStringLiteral("insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,"
                       "                                          data, codigo_material, quantidade, aprovado,"
                       "                                          ano_processo, numero_processo)"
                       " select p.ano, nextval('korva_mat.sq_solicitacao_compra'), 1,"
                       "        date_trunc('day', korva.sysdate()), m.codigo_material, 10, 'S', p.ano, p.numero"
                       "   from bancada_processo p, (%1) m order by m.g")
            .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 500)),
        QStringLiteral("create temporary table bancada_fornecedor on commit drop as"
                       " select nextval('korva_mat.sq_cotacao_compra_fornecedor') as id, f.n, f.codigo_fornecedor"
                       "   from (%1 order by 1) f")
            .arg(BenchSuppliersSelect(20))};
}

// A bench process of 20 suppliers × 500 materials ready for the workspace: the process of
// BenchProcesso20x500, its 20 suppliers (every fifth in the second currency) with a price
// for every material.
inline QStringList BenchProcesso20x500Cotado(const QString &descricao)
{
    return BenchProcesso20x500(descricao)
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

// Removes the processes with these descriptions with their orders, quotations, quoted
// rows, payment forms, logs and requests: what a run created, or what an interrupted run left.
inline void BenchRemoveProcesses(TDatabase &db, const QStringList &descricoes)
{
    const QString processos = QStringLiteral("select p.ano_processo, p.numero_processo from korva_mat.processo_compra p"
                                             " where p.descricao in (%1)")
                                  .arg(BenchDescricoesSql(descricoes));
    db.StartTransaction();
    // orders a run generated, with their items and installments
    db.Execute(QStringLiteral("update korva_mat.solicitacao_compra s set id_item_compra = null"
                              " where (s.ano_processo, s.numero_processo) in (%1) and s.id_item_compra is not null")
                   .arg(processos));
    db.Execute(QStringLiteral("delete from korva_mat.ordem_compra o where (o.ano_processo, o.numero_processo) in (%1)")
                   .arg(processos));
    // winners first: a winning participant cannot be removed
    db.Execute(QStringLiteral("select korva_mat_pkg_cotacao_compra.limpa_vencedores(c.id_cotacao_compra)"
                              "  from korva_mat.cotacao_compra c where (c.ano_processo, c.numero_processo) in (%1)")
                   .arg(processos));
    db.Execute(QStringLiteral("delete from korva_mat.cotacao_compra_fornecedor cf using korva_mat.cotacao_compra c"
                              " where cf.id_cotacao_compra = c.id_cotacao_compra"
                              "   and (c.ano_processo, c.numero_processo) in (%1)")
                   .arg(processos));
    db.Execute(
        QStringLiteral("delete from korva_mat.cotacao_compra c where (c.ano_processo, c.numero_processo) in (%1)")
            .arg(processos));
    db.Execute(
        QStringLiteral("delete from korva_mat.solicitacao_compra s where (s.ano_processo, s.numero_processo) in (%1)")
            .arg(processos));
    db.Execute(QStringLiteral("delete from korva_mat.processo_compra p where p.descricao in (%1)")
                   .arg(BenchDescricoesSql(descricoes)));
    db.Commit();
}

// Creates a benchmark's processes afresh: first removes those left by an earlier or
// interrupted run (by their descriptions), then runs the statements in one transaction.
inline void BenchCreateProcesses(TDatabase &db, const QStringList &descricoes, const QStringList &statements)
{
    BenchRemoveProcesses(db, descricoes);
    db.StartTransaction();
    for (const QString &statement : statements)
        db.Execute(statement);
    db.Commit();
}

// Removes the benchmark's processes when the run ends (declare it before the windows,
// so that they are gone first).
class BenchCleanup
{
public:
    BenchCleanup(TDatabase &db, QStringList descricoes) : m_db(db), m_descricoes(std::move(descricoes)) { }
    BenchCleanup(const BenchCleanup &) = delete;
    BenchCleanup &operator=(const BenchCleanup &) = delete;
    ~BenchCleanup()
    {
        try {
            if (m_db.InTransaction())
                m_db.Rollback();
            BenchRemoveProcesses(m_db, m_descricoes);
        } catch (...) {
            std::fprintf(stderr, "error: the benchmark's processes were not removed: %s\n",
                qPrintable(ExceptionMessage(std::current_exception())));
        }
    }

private:
    TDatabase &m_db;
    QStringList m_descricoes;
};

// Number of the process with this description (0 when there is none).
inline int BenchProcessNumber(const QString &descricao)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("select coalesce(max(numero_processo), 0) from korva_mat.processo_compra"
                                 " where descricao = %1")
                      .arg(BenchDescricoesSql({descricao})));
    q.Open();
    return q.Fields(0)->AsInteger();
}

// Shows the process list on the pending processes, as a buyer opens it, with the bench
// process `numero` as its current row; false (and a line on stderr) when it is not listed.
inline bool BenchListaNoProcesso(TF_CotacaoCompra &list, double numero)
{
    list.show();
    QApplication::processEvents();
    for (QCheckBox *c : list.CaixasSituacao())
        c->setChecked(c == list.chkPendente);
    list.B_LocalizaClick();
    if (!list.Q_Maintable->Locate(QStringLiteral("numero_processo"), numero)) {
        std::fprintf(stderr, "the bench process is not listed\n");
        return false;
    }
    return true;
}
