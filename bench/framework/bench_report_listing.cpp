// A listing of 10 000 rows x 12 columns written as a PDF file through the list's listing
// (TF_Listagem over a grid): the time of the report alone and the memory it takes on top
// of the opened dataset, sampled while the pages are produced. The same listing of 2 500
// rows runs first: the report's own memory must not grow with the row count (each page
// is written and released).
//
//   export QT_QPA_PLATFORM=offscreen
//   KORVA_BENCH_CONNINFO="host=/tmp/korva-bench dbname=postgres user=postgres" bench_report_listing [rows]
#include "framework/reports/C_Relatorio_Default.h"

#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

using namespace korva;

namespace {

constexpr int kColumns = 12;

// Resident memory now, in MiB.
double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// CPU time of the process, in ms (the wall time of a busy shared machine says little).
double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Result
{
    double openMs = 0, reportMs = 0, reportCpuMs = 0, datasetMiB = 0, reportPeakMiB = 0, fileMiB = 0;
    int pages = 0;
};

Result runListing(TDatabase *db, int rows, const QString &file)
{
    Result res;
    const double before = rssMiB();
    TQuery q;
    q.SetDatabase(db);
    QStringList cols;
    for (int c = 1; c <= kColumns; ++c) {
        switch (c % 4) {
        case 0:
            cols << QStringLiteral("'Descrição %1 do item ' || g as c%1").arg(c);
            break;
        case 1:
            cols << QStringLiteral("(g * %1.37)::numeric(14,2) as c%1").arg(c);
            break;
        case 2:
            cols << QStringLiteral("timestamp '2026-01-01' + g * interval '1 hour' as c%1").arg(c);
            break;
        default:
            cols << QStringLiteral("(g % 97 + %1)::numeric(6) as c%1").arg(c);
            break;
        }
    }
    q.SQL.Assign({QStringLiteral("select ") + cols.join(QStringLiteral(", ")),
        QStringLiteral(" from generate_series(1, %1) g order by g").arg(rows)});
    QElapsedTimer t;
    t.start();
    q.Open();
    res.openMs = double(t.nsecsElapsed()) / 1e6;
    for (int c = 0; c < kColumns; ++c)
        if (q.Fields(c)->DataType() == ftFMTBcd)
            q.Fields(c)->SetDisplayFormat(QStringLiteral(",0.00"));
    TDataSource ds;
    ds.SetDataSet(&q);
    QTableView grid;
    TDataSetModel model(&ds);
    grid.setModel(&model);
    for (int c = 0; c < kColumns; ++c)
        grid.setColumnWidth(c, 86);
    const double withData = rssMiB();
    res.datasetMiB = withData - before;

    TF_Listagem rel;
    rel.CriaRelatorio(&grid);
    rel.QRLabel1->Caption = QStringLiteral("Listagem de bancada");
    double peak = withData;
    rel.DetailBand1->BeforePrint = [&](TReportBand &, const TReportContext &ctx) {
        if (ctx.Row.Row() % 250 == 0)
            peak = qMax(peak, rssMiB());
    };
    t.restart();
    const double cpu0 = cpuMs();
    rel.QuickRep1->ExportPdf(file);
    res.reportMs = double(t.nsecsElapsed()) / 1e6;
    res.reportCpuMs = cpuMs() - cpu0;
    peak = qMax(peak, rssMiB());
    res.reportPeakMiB = peak - withData;
    res.fileMiB = double(QFile(file).size()) / (1024.0 * 1024.0);
    res.pages = rel.QuickRep1->CountPages();
    return res;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const QByteArray conninfo = qgetenv("KORVA_BENCH_CONNINFO");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "set KORVA_BENCH_CONNINFO to a libpq connection string\n");
        return 2;
    }
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.Params = QStringList {QStringLiteral("CONNINFO=") + QString::fromUtf8(conninfo)};
    db.Open();
    QTemporaryDir dir;
    std::printf("%8s %6s %10s %10s %10s %12s %16s %9s\n", "rows", "pages", "open ms", "report ms", "CPU ms",
        "dataset MiB", "report peak MiB", "PDF MiB");
    for (int n : {rows / 4, rows}) {
        const Result r = runListing(&db, n, dir.filePath(QStringLiteral("listagem-%1.pdf").arg(n)));
        std::printf("%8d %6d %10.0f %10.0f %10.0f %12.1f %16.1f %9.1f\n", n, r.pages, r.openMs, r.reportMs,
            r.reportCpuMs, r.datasetMiB, r.reportPeakMiB, r.fileMiB);
    }
    std::printf("goal: report ms <= 3000 for %d rows; report peak MiB about the same for both row counts\n", rows);
    return 0;
}
