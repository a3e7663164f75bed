// The supplier web page under load, against the real korva-portal program on 127.0.0.1:
//   1. the page of a quotation of 500 materials: the HTML, its script and the quotation's
//      data, loaded 20 times one after the other (goal: <= 300 ms each);
//   2. 200 suppliers of one quotation saving their prices, each over its own connection,
//      all at the same instant (twice) and then spread over 10 s, every round with new
//      prices: latency of every save (goal: p99 < 200 ms) and every price read back from
//      the database (no lost write).
//
//   KORVA_BENCH_CONNINFO="host=/tmp/korva-bench dbname=bench user=postgres" bench_portal
//
// The database needs the schema and the demo data; the portal logs in as korva_web on the
// same server (KORVA_BENCH_PORTAL_CONNINFO overrides), with its default number of database
// connections (KORVA_BENCH_PORTAL_WORKERS overrides). Each round also prints the CPU the
// portal, its database sessions and the bench used (when the database runs here): on a
// machine where the three share the cores, a burst cannot end before their CPU per save
// times 200, divided by the cores. The processes "BANCADA DO PORTAL 20 X 500" and
// "BANCADA DO PORTAL 200 FORNECEDORES" are created at the start and removed at the end of
// each run.
#include "../purchasing/BenchSupport.h"

#include "services/portal/PortalOptions.h"
#include "services/portal/PortalToken.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using korva::portal::PortalToken;

namespace {

const QString kPagina = QStringLiteral("BANCADA DO PORTAL 20 X 500");
const QString kCarga = QStringLiteral("BANCADA DO PORTAL 200 FORNECEDORES");
constexpr int Suppliers = 200;
constexpr int MaterialsEach = 10;

QStringList bigQuotation()
{
    return BenchProcesso20x500(kPagina)
        + QStringList {QStringLiteral("insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                                      " id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda)"
                                      " select f.id, p.id_cotacao, f.codigo_fornecedor, f.n, 1"
                                      "   from bancada_fornecedor f, bancada_processo p"),
            QStringLiteral(
                "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
                " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
                " select f.id, m.codigo_material, 'KG', 10, 10, (f.n + m.g) % 17, 10 * ((f.n + m.g) % 17)"
                "   from bancada_fornecedor f, (%1) m")
                .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 500))};
}

QStringList manySuppliers()
{
    return {BenchSuppliersSql(Suppliers), BenchMaterialsSql("MATERIAL DE BANCADA", 500, 3),
        QStringLiteral("create temporary table bancada_processo on commit drop as"
                       " select extract(year from korva.sysdate()) as ano,"
                       "        nextval('korva_mat.sq_numero_processo_compra') as numero,"
                       "        nextval('korva_mat.sq_cotacao_compra') as id_cotacao"),
        QStringLiteral("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
                       " situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega)"
                       " select ano, numero, date_trunc('day', korva.sysdate()), %1, 'D', korva.usuario(), 1, 1"
                       "   from bancada_processo")
            .arg(BenchDescricoesSql({kCarga})),
        QStringLiteral("insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                       " select id_cotacao, ano, numero from bancada_processo"),
        QStringLiteral(
            "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
            " id_cotacao_compra, codigo_fornecedor, ordem, codigo_moeda)"
            " select nextval('korva_mat.sq_cotacao_compra_fornecedor'), p.id_cotacao, f.codigo_fornecedor, f.n, 1"
            "   from (%1) f, bancada_processo p")
            .arg(BenchSuppliersSelect(Suppliers)),
        QStringLiteral("insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
                       " codigo_unidade_medida, quantidade, quantidade_compra)"
                       " select cf.id_cotacao_compra_fornecedor, m.codigo_material, 'KG', 10, 10"
                       "   from korva_mat.cotacao_compra_fornecedor cf join bancada_processo p"
                       "     on p.id_cotacao = cf.id_cotacao_compra, (%1) m where m.g <= %2")
            .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 500))
            .arg(MaterialsEach)};
}

QStringList column(const QString &sql)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next())
        out << q.Fields(0)->AsString();
    return out;
}

QString rowsOf(const QString &descricao)
{
    return QStringLiteral("select cf.id_cotacao_compra_fornecedor from korva_mat.cotacao_compra_fornecedor cf"
                          " join korva_mat.cotacao_compra c on c.id_cotacao_compra = cf.id_cotacao_compra"
                          " join korva_mat.processo_compra p on p.ano_processo = c.ano_processo"
                          "  and p.numero_processo = c.numero_processo where p.descricao = %1 order by cf.ordem")
        .arg(BenchDescricoesSql({descricao}));
}

// One HTTP/1.1 exchange over its own connection; the time from connecting to the end of
// the answer.
struct Exchange
{
    std::unique_ptr<QTcpSocket> socket;
    QByteArray request, answer;
    QElapsedTimer clock;
    qint64 ms = -1;
    int status = 0;
};

void runAll(std::vector<Exchange> &all, quint16 port, int spreadMs = 0)
{
    int open = int(all.size());
    QEventLoop loop;
    for (Exchange &e : all) {
        e.socket = std::make_unique<QTcpSocket>();
        QTcpSocket *s = e.socket.get();
        QObject::connect(s, &QTcpSocket::connected, s, [&e, s] { s->write(e.request); });
        // Done when the whole answer is in (its Content-Length), or when the portal closes.
        auto finish = [&e, &open, &loop] {
            if (e.ms >= 0)
                return;
            e.ms = e.clock.elapsed();
            e.status = e.answer.mid(9, 3).toInt();
            if (--open == 0)
                loop.quit();
        };
        QObject::connect(s, &QTcpSocket::readyRead, s, [&e, s, finish] {
            e.answer += s->readAll();
            const qsizetype head = e.answer.indexOf("\r\n\r\n");
            if (head < 0)
                return;
            static const QRegularExpression length(
                QStringLiteral("\r\ncontent-length: *([0-9]+)"), QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = length.match(QString::fromLatin1(e.answer.left(head)));
            if (m.hasMatch() && e.answer.size() - head - 4 >= m.captured(1).toLongLong()) {
                finish();
                s->abort();
            }
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, finish);
    }
    for (Exchange &e : all) {
        auto go = [&e, port] {
            e.clock.start();
            e.socket->connectToHost(QHostAddress::LocalHost, port);
        };
        if (spreadMs > 0)
            QTimer::singleShot(int(QRandomGenerator::global()->bounded(spreadMs)), e.socket.get(), go);
        else
            go();
    }
    QTimer::singleShot(120000 + spreadMs, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray get(const QString &path)
{
    return "GET " + path.toLatin1()
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: pt-BR\r\nConnection: close\r\n\r\n";
}

// CPU time (user + system, ms) a process of this machine has used so far; -1 when it is
// not here (a database on another host) or not a PostgreSQL server process.
qint64 cpuMs(qint64 pid, const QByteArray &expectedName = {})
{
    if (!expectedName.isEmpty()) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().trimmed().startsWith(expectedName))
            return -1;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold spaces): state is field 3,
    // utime and stime fields 14 and 15.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return -1;
    static const long ticks = sysconf(_SC_CLK_TCK);
    return (f.at(11).toLongLong() + f.at(12).toLongLong()) * 1000 / ticks;
}

qint64 ownCpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// CPU used so far by the portal, by each of its database sessions and by this program.
struct CpuUse
{
    qint64 portal = -1, bench = -1;
    QHash<QString, qint64> sessions; // by server process id
};

CpuUse cpuNow(qint64 portalPid, const QStringList &sessionPids)
{
    CpuUse u;
    u.portal = cpuMs(portalPid);
    u.bench = ownCpuMs();
    for (const QString &pid : sessionPids) {
        const qint64 ms = cpuMs(pid.toLongLong(), "postgres");
        if (ms >= 0)
            u.sessions.insert(pid, ms);
    }
    return u;
}

// The database's share between two readings: sessions opened in between count from 0.
qint64 databaseMs(const CpuUse &before, const CpuUse &after)
{
    if (after.sessions.isEmpty())
        return -1;
    qint64 ms = 0;
    for (auto it = after.sessions.cbegin(); it != after.sessions.cend(); ++it)
        ms += it.value() - before.sessions.value(it.key(), 0);
    return ms;
}

qint64 percentile(std::vector<qint64> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.at(std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto db = BenchConnect();
    if (!db)
        return 2;
    BenchCreateProcesses(*db, {kPagina}, bigQuotation());
    BenchCreateProcesses(*db, {kCarga}, manySuppliers());
    BenchCleanup cleanup(*db, {kPagina, kCarga});

    // The portal with a key of this run; the bench makes the links itself.
    const QByteArray key = [] {
        QByteArray k(32, Qt::Uninitialized);
        for (char &c : k)
            c = char(QRandomGenerator::system()->bounded(256));
        return k;
    }();
    const PortalToken tokens(key);
    QString portalConninfo = qEnvironmentVariable("KORVA_BENCH_PORTAL_CONNINFO");
    if (portalConninfo.isEmpty())
        portalConninfo = qEnvironmentVariable("KORVA_BENCH_CONNINFO") + QStringLiteral(" user=korva_web");
    // The portal's pool of database connections (its default unless KORVA_BENCH_PORTAL_WORKERS).
    const QByteArray workers = qgetenv("KORVA_BENCH_PORTAL_WORKERS").isEmpty()
        ? QByteArray::number(korva::portal::PortalOptions().workers)
        : qgetenv("KORVA_BENCH_PORTAL_WORKERS");
    QProcess portal;
    // The portal's log stays out of the figures.
    portal.setStandardErrorFile(QProcess::nullDevice());
    portal.start(QCoreApplication::applicationDirPath() + QStringLiteral("/korva-portal"),
        {QStringLiteral("--config"), QStringLiteral("-"), QStringLiteral("--port"), QStringLiteral("0")});
    if (!portal.waitForStarted()) {
        std::fprintf(stderr, "korva-portal did not start\n");
        return 1;
    }
    portal.write("database = " + portalConninfo.toUtf8() + "\ntoken-key = " + key.toBase64()
        + "\nservice-user = bancada\nservice-password = " + QByteArray(24, 'b').toHex()
        + "\nrate-token = 100000\nrate-address = 1000000\nworkers = " + workers + "\n");
    portal.closeWriteChannel();
    QByteArray line;
    while (!line.contains('\n') && portal.waitForReadyRead(30000))
        line += portal.readAllStandardOutput();
    const quint16 port = quint16(line.trimmed().split(' ').value(2).toUInt());
    if (port == 0) {
        std::fprintf(stderr, "korva-portal did not listen\n");
        return 1;
    }
    auto stop = qScopeGuard([&portal] {
        portal.terminate();
        portal.waitForFinished(15000);
    });
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addDays(1);

    // 1. The page of 500 materials.
    const QString big = column(rowsOf(kPagina)).value(0);
    const QString bigToken = tokens.make(big.toLongLong(), expiry);
    std::vector<qint64> pageTimes;
    qint64 bytes = 0;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        qint64 b = 0;
        for (const QString &path : {QStringLiteral("/cotacao/") + bigToken, QStringLiteral("/static/portal.js"),
                 QStringLiteral("/static/portal.css"), QStringLiteral("/api/cotacao/") + bigToken}) {
            std::vector<Exchange> one(1);
            one[0].request = get(path);
            runAll(one, port);
            if (one[0].status != 200) {
                std::fprintf(stderr, "page request failed: %d\n", one[0].status);
                return 1;
            }
            b += one[0].answer.size();
        }
        if (i > 0) // the first load warms the server's plans
            pageTimes.push_back(t.elapsed());
        bytes = b;
    }
    std::printf("page of 500 materials (HTML, script, style, data; %lld bytes): median %lld ms, max %lld ms "
                "(goal <= 300 ms)\n",
        static_cast<long long>(bytes), static_cast<long long>(percentile(pageTimes, 0.5)),
        static_cast<long long>(*std::max_element(pageTimes.begin(), pageTimes.end())));

    // 2. 200 suppliers saving at once. Each round sends prices of its own (supplier n quotes
    // n + 0.r2345 for every material), so that every save of every round writes.
    const QStringList rows = column(rowsOf(kCarga));
    std::vector<QString> tokensOf;
    std::vector<QStringList> itemsOf;
    for (const QString &row : rows) {
        tokensOf.push_back(tokens.make(row.toLongLong(), expiry));
        itemsOf.push_back(
            column(QStringLiteral("select id_cotacao_compra_material from korva_mat.cotacao_compra_material"
                                  " where id_cotacao_compra_fornecedor = %1")
                       .arg(row)));
    }
    auto requestsOfRound = [&](int r) {
        std::vector<QByteArray> requests;
        for (size_t i = 0; i < tokensOf.size(); ++i) {
            QJsonArray list;
            for (const QString &id : itemsOf[i])
                list.append(QJsonObject {{"id", id},
                    {"valor_unitario", QStringLiteral("%1.%2").arg(i + 1).arg((r + 1) * 10000 + 2345)},
                    {"tipo_imposto", "%"}, {"valor_imposto", "5"}, {"percentual_icms", "12"}, {"valor_icms_st", "0"},
                    {"valor_desconto", "0"}, {"marca", QStringLiteral("MARCA %1").arg(i + 1)}, {"prazo_entrega", "10"},
                    {"observacao", ""}});
            const QByteArray body = QJsonDocument(
                QJsonObject {{"cabecalho", QJsonObject {{"tipo_frete", "C"}}},
                    {"itens", list}}).toJson(QJsonDocument::Compact);
            requests.push_back("POST /api/cotacao/" + tokensOf[i].toLatin1()
                + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nX-Korva-CSRF: "
                + tokens.csrfFor(tokensOf[i]).toLatin1()
                + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
        return requests;
    };
    // Three rounds: all 200 at the same instant right after the page loads (the first
    // burst the portal's database sessions see), the same again, and each at a random
    // moment of 10 s (200 suppliers at work side by side).
    struct Round
    {
        int spread;
        const char *name;
    };
    const Round plan[] = {
        {0, "at the same instant, first burst"}, {0, "at the same instant, again"}, {10000, "spread over 10 s"}};
    bool allOk = true;
    int r = 0;
    for (const Round &round_ : plan) {
        const std::vector<QByteArray> requests = requestsOfRound(r++);
        std::vector<Exchange> round(requests.size());
        for (size_t i = 0; i < requests.size(); ++i)
            round[i].request = requests[i];
        const QString sessions =
            QStringLiteral("select pid from pg_stat_activity where application_name = 'korva-portal'");
        const CpuUse before = cpuNow(portal.processId(), column(sessions));
        QElapsedTimer wall;
        wall.start();
        runAll(round, port, round_.spread);
        const qint64 wallMs = wall.elapsed();
        const CpuUse after = cpuNow(portal.processId(), column(sessions));
        std::vector<qint64> times;
        int ok = 0;
        for (const Exchange &e : round) {
            times.push_back(e.ms);
            ok += e.status == 200 ? 1 : 0;
        }
        allOk = allOk && ok == int(round.size());
        std::printf("%d suppliers saving %d prices each, %s: %d answered 200, p50 %lld ms, p95 %lld ms, p99 %lld ms, "
                    "max %lld ms, all in %lld ms (goal p99 < 200 ms)\n",
            int(round.size()), MaterialsEach, round_.name, ok, static_cast<long long>(percentile(times, 0.5)),
            static_cast<long long>(percentile(times, 0.95)), static_cast<long long>(percentile(times, 0.99)),
            static_cast<long long>(*std::max_element(times.begin(), times.end())), static_cast<long long>(wallMs));
        // Where the time went: CPU of the three parties over the round (the database's only
        // when it runs on this machine).
        const qint64 dbMs = databaseMs(before, after);
        std::printf("  CPU over the round: portal %lld ms, its database sessions %s, this program %lld ms; "
                    "per save: portal %.2f ms, database %s\n",
            static_cast<long long>(after.portal - before.portal),
            dbMs < 0 ? "(not on this machine)" : qPrintable(QStringLiteral("%1 ms").arg(dbMs)),
            static_cast<long long>(after.bench - before.bench),
            double(after.portal - before.portal) / double(round.size()),
            dbMs < 0 ? "-" : qPrintable(QStringLiteral("%1 ms").arg(double(dbMs) / double(round.size()), 0, 'f', 2)));
    }
    // Every supplier's prices, as it sent them.
    const QString lost =
        column(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material m"
                              " join korva_mat.cotacao_compra_fornecedor cf"
                              "   on cf.id_cotacao_compra_fornecedor = m.id_cotacao_compra_fornecedor"
                              " where m.id_cotacao_compra_fornecedor in (%1)"
                              "   and (m.valor_unitario <> cf.ordem + 0.32345"
                              "        or m.valor_total <> round(10 * (cf.ordem + 0.32345) * 1.17, 2))")
                   .arg(rowsOf(kCarga)))
            .value(0);
    std::printf("prices not as sent by the last round: %s (goal: none lost)\n", qPrintable(lost));
    return allOk && lost == QLatin1String("0") ? 0 : 1;
}
