// Opening a wide result: 10 000 rows x 60 columns through TQuery and through plain libpq,
// in the same run, on the same connection. Prints the time ratio and the round trips
// each operation costs.
//
//   KORVA_BENCH_CONNINFO="host=/tmp/korva-bench dbname=postgres user=postgres" bench_data_open [iterations]
//
// The table lives in a temporary schema of the session and disappears with it.
#include "data/DbExceptions.h"
#include "data/HandleRegistry.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <vector>

using namespace korva;

namespace {

// Builds a temporary table over a raw libpq connection, lends that connection to a TDatabase
// through a registered handle, and times the same select both ways in every round. A temporary
// table is visible only to the session that created it, so both sides have to share the one
// connection. Samples collect in vectors that are reduced to medians after the loop, and two
// further statements are then run just to count round trips.
constexpr int kRows = 10000;
constexpr int kColumns = 60;

// PQexec accepts several statements separated by semicolons and returns the result of the last
// one, or of the first that failed, so one status check covers the whole string.
bool run(PGconn *c, const char *sql)
{
    PGresult *r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    // The error text belongs to the result, so it has to be printed before this clear.
    PQclear(r);
    return ok;
}

// Takes a copy, so sorting leaves the caller's samples in their order. An even count gives the
// upper middle value: 4 samples return index 2, the third smallest. The vector must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi turns text that is not a number into 0, which is raised to 1, so at least one measured
    // round remains after the warm-up.
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QByteArray conninfo = qgetenv("KORVA_BENCH_CONNINFO");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "set KORVA_BENCH_CONNINFO to a libpq connection string\n");
        return 2;
    }
    PGconn *conn = PQconnectdb(conninfo.constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(conn));
        return 2;
    }
    // 20 numeric, 20 text, 10 timestamp, 10 integer columns.
    QString cols, values;
    for (int i = 0; i < kColumns; ++i) {
        // Column 19 is still numeric, 20 to 39 are text, 40 to 49 timestamps and 50 to 59
        // integers. The kind indexes both arrays below, so their entries must stay in the same
        // order.
        const int kind = i < 20 ? 0 : i < 40 ? 1 : i < 50 ? 2 : 3;
        static const char *types[] = {"numeric", "varchar(40)", "timestamp(0)", "int4"};
        static const char *exprs[] = {"(g * 1.25 + %1)::numeric", "'texto ' || g || '-%1'",
            "timestamp '2024-01-01' + (g + %1) * interval '1 minute'", "g + %1"};
        cols += QStringLiteral(", c%1 %2").arg(i).arg(types[kind]);
        // The insert names no columns, so the expressions must be appended in the same order as
        // the column definitions. For i = 20 this adds 'texto ' || g || '-20'.
        values += QStringLiteral(", ") + QString::fromLatin1(exprs[kind]).arg(i);
    }
    const QByteArray ddl = QStringLiteral("create temporary table bench_t(id numeric%1);"
                                          "insert into bench_t select g%2 from generate_series(1, %3) g;"
                                          "analyze bench_t;")
                               .arg(cols, values)
                               .arg(kRows)
                               .toUtf8();
    if (!run(conn, ddl.constData()))
        return 1;

    const int32_t handle = RegisterDbHandle(conn);
    TDatabase db;
    // The queries hold no pointer to db, only this name, so the spelling must match theirs.
    db.SetDatabaseName("Data_Base");
    db.AttachHandle(handle);

    const char *sql = "select * from bench_t where id > $1";
    std::vector<double> plainOpen, queryOpen, plainRead, queryRead, valueRead;
    double checksum = 0;
    try {
        for (int it = 0; it < iterations + 1; ++it) { // first round warms the caches
            QElapsedTimer t;
            // Plain libpq: one typed request, rows stay in the result.
            t.start();
            // The parameter's type is stated by OID instead of being left to the server to infer;
            // its value still travels as text, and the final 0 asks for text results.
            const Oid oid = 1700;
            const char *param = "0";
            PGresult *r = PQexecParams(conn, sql, 1, &oid, &param, nullptr, nullptr, 0);
            const double po = t.nsecsElapsed() / 1e6;
            // The checksum is printed at the end, which keeps the compiler from dropping these
            // reads.
            for (int row = 0; row < PQntuples(r); ++row)
                for (int col = 0; col < PQnfields(r); ++col)
                    checksum += PQgetisnull(r, row, col) ? 0 : 1;
            // The timer has kept running since before the request, so this figure includes the
            // open time. The result is freed only afterwards, outside the measurement.
            const double pr = t.nsecsElapsed() / 1e6;
            PQclear(r);

            // TQuery: the same statement with a float parameter.
            TQuery q;
            q.SetDatabaseName("Data_Base");
            q.SQL.Add("select * from bench_t where id > :id");
            q.ParamByName("id")->SetAsFloat(0);
            // Restarted once the text and parameter are set, so qo covers Open alone.
            t.restart();
            q.Open();
            const double qo = t.nsecsElapsed() / 1e6;
            for (q.First(); !q.Eof(); q.Next())
                for (int col = 0; col < q.FieldCount(); ++col)
                    checksum += q.Fields(col)->IsNull() ? 0 : 1;
            const double qr = t.nsecsElapsed() / 1e6;
            // Every value read once, converted to its type.
            t.restart();
            for (q.First(); !q.Eof(); q.Next())
                for (int col = 0; col < q.FieldCount(); ++col)
                    checksum += q.Fields(col)->Value().isValid() ? 1 : 0;
            // Turns the total back into nanoseconds per field, the extra column being id: 610 ms
            // over 10 000 x 61 fields is 0.001 ms, or 1000 ns.
            valueRead.push_back(t.nsecsElapsed() / 1e6 / (double(kRows) * (kColumns + 1)) * 1e6);
            if (it > 0) {
                plainOpen.push_back(po);
                queryOpen.push_back(qo);
                plainRead.push_back(pr);
                queryRead.push_back(qr);
            }
        }

        // Round trips per operation.
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL.Add("select * from bench_t where id = :id");
        q.ParamByName("id")->SetAsFloat(5);
        // RoundTrips is a running total, so each operation's cost is the difference around it.
        quint64 before = db.RoundTrips();
        q.Open();
        const quint64 openTrips = db.RoundTrips() - before;
        TQuery u;
        u.SetDatabaseName("Data_Base");
        u.SQL.Add("update bench_t set c0 = c0 where id = :id");
        u.ParamByName("id")->SetAsFloat(5);
        before = db.RoundTrips();
        u.ExecSQL();
        const quint64 execTrips = db.RoundTrips() - before;

        const double mpo = median(plainOpen), mqo = median(queryOpen);
        const double mpr = median(plainRead), mqr = median(queryRead);
        std::printf("rows %d x columns %d, %d iterations (medians)\n", kRows, kColumns + 1, iterations);
        // The goal is only printed; a higher ratio does not change the exit code.
        std::printf(
            "open:            libpq %8.2f ms   TQuery %8.2f ms   ratio %.3f (goal <= 1.3)\n", mpo, mqo, mqo / mpo);
        std::printf("open + walk all: libpq %8.2f ms   TQuery %8.2f ms   ratio %.3f\n", mpr, mqr, mqr / mpr);
        std::printf("typed value read: %.0f ns per field\n", median(valueRead));
        std::printf("round trips: Open %llu, ExecSQL %llu\n", static_cast<unsigned long long>(openTrips),
            static_cast<unsigned long long>(execTrips));
        std::printf("(checksum %.0f)\n", checksum);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Undoes the setup in reverse, so the connection is closed only after db and the registry have
    // let go of it. The queries are already gone with the try block.
    db.DetachHandle();
    UnregisterDbHandle(handle);
    PQfinish(conn);
    return 0;
}
