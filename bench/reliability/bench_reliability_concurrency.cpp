// Many buyers on one quotation at once, for longer than the test does: sessions held,
// actions per second, lost updates, deadlocks detected and retried, refusals, and every
// finding of the checks (see tests/reliability/concurrency/QuotationSessions.h).
//
//   bench_reliability_concurrency [sessions (20)] [actions per session (200)]
//
// Needs the demo data in KORVA_BENCH_CONNINFO; each run makes its own process
// ("CONCORRENCIA", year 2000, the next free number from 96001) and leaves it there.

#include "QuotationSessions.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <libpq-fe.h>

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--sessao") == 0) {
        QCoreApplication app(argc, argv);
        return concurrency::ExecutaSessao(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    const QString conninfo = qEnvironmentVariable("KORVA_BENCH_CONNINFO");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "set KORVA_BENCH_CONNINFO to the bench database (see bench/README.md)\n");
        return 2;
    }
    concurrency::Cenario c;
    c.conninfo = conninfo;
    c.sessoes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    c.acoes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;

    PGconn *db = PQconnectdb(conninfo.toUtf8().constData());
    PGresult *r = PQexec(db,
        "select greatest(coalesce(max(numero_processo), 96000), 96000) + 1"
        "  from korva_mat.processo_compra where ano_processo = 2000 and descricao = 'CONCORRENCIA'");
    c.processo = PQresultStatus(r) == PGRES_TUPLES_OK ? QString::fromUtf8(PQgetvalue(r, 0, 0)).toInt() : 96001;
    PQclear(r);
    const QString setup = QStringLiteral("insert into korva.empresa_usuario (usuario, codigo_empresa)"
                                         " select korva.usuario(), codigo_empresa from korva_fis.empresa"
                                         " on conflict do nothing;")
        + concurrency::SqlCenario(c);
    r = PQexec(db, setup.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "setup: %s\n", PQerrorMessage(db));
    PQclear(r);
    PQfinish(db);
    if (!ok)
        return 1;

    const concurrency::Resultado res = concurrency::Executa(c, QCoreApplication::applicationFilePath(), 30 * 60 * 1000);
    const double segundos = double(res.milissegundos) / 1000.0;
    std::printf("process 2000/%d: %d sessions held, %d of %d finished\n", c.processo, c.sessoes, res.sessoesConcluidas,
        c.sessoes);
    std::printf("%d actions in %.2f s: %.1f actions per second\n", res.acoes, segundos,
        segundos > 0 ? res.acoes / segundos : 0.0);
    std::printf("prices written %d, closings/reopenings %d, winner computations %d, clearings %d, suppliers added %d\n",
        res.precosGravados, res.encerramentos, res.apuracoes, res.cancelamentos, res.inclusoes);
    std::printf("refused with a message %d, deadlocks detected and retried %d\n", res.recusas, res.deadlocks);
    std::printf("lost updates %d, writes that landed though refused %d, other findings %lld\n", res.perdidas,
        res.fantasmas, static_cast<long long>(res.falhas.size()) - res.perdidas - res.fantasmas);
    for (const QString &f : res.falhas.mid(0, 20))
        std::printf("  %s\n", qPrintable(f));
    return res.falhas.isEmpty() ? 0 : 1;
}
