// Several workstations auditing on one account set made just before the run: ten-line purchase
// receipts over 1,000 goods items, ten a day, audited by 1 and by 4 workstation processes (each its own
// connection, as on a shop's network), each process taking every n-th receipt. Prints the rate of
// the first and of the last thousand audits: a set whose planner knows nothing of its growing
// tables slows down as they grow. Prints the longest single audit and the 99th percentile (a
// writer that loses the race for the set again and again shows there, not in the rates), and on
// the server the round trips one audit costs. Checks afterwards that every receipt was posted
// exactly once.
//
//   JXC_BENCH_ENGINE=pg JXC_PG_HOST=... JXC_PG_PORT=... JXC_PG_USER=... bench_workstations [receipts [n...]]
// Without JXC_BENCH_ENGINE=pg it runs on SQLite files (one machine's workstations).
// A process started as "bench_workstations --worker <program folder> <first> <step> <count>" is one
// workstation of the run.

#include "benchdata.h"

#include "core/createtable.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/schemacatalog.h"
#include "core/serverconfig.h"
#include "core/settings.h"
#include "platform/app/command.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/win/programdir.h"
#include "posting/auditcommand.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace jxc;

namespace {

constexpr int kGoods = 1000;
constexpr int kLines = 10;

// One clock for every process of the machine.
qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QString receiptNo(int i) { return QStringLiteral("CJ250110%1").arg(10000 + i); }

void useSettings()
{
    qtyDecimals = 2;
    moneyDecimals = 2;
    totalDecimals = QStringLiteral("2");
    csZjews = QStringLiteral("False");
    csKc = QStringLiteral("True");
    csXsjgts = QStringLiteral("1");
    csCs032 = QStringLiteral("0");
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");
}

int worker(const QStringList& args)
{
    win::setProgramDir(args[0]);
    QString error;
    if (!loadServerConfig(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    const int first = args[1].toInt(), step = args[2].toInt(), count = args[3].toInt();
    createDataModule();
    F_DataModule->DataModuleCreate();
    useSettings();
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    std::vector<std::pair<qint64, qint64>> done;  // end, duration
    done.reserve(static_cast<size_t>(count / step + 1));
    int errors = 0;
    const qint64 tripsBefore = currentDb().roundTrips();
    for (int i = first; i < count; i += step) {
        try {
            const qint64 t0 = nowNs();
            const cmd::Outcome r = cmd::run(
                [&](const cmd::Answers& a) {
                    return posting::auditDocument(currentDb(), posting::DocType::CJ, receiptNo(i), a);
                },
                [](const QString&) { return true; }, {});
            const qint64 t1 = nowNs();
            if (r.isDone()) done.emplace_back(t1, t1 - t0);
            else ++errors;
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            ++errors;
        }
    }
    std::printf("errors %d\n", errors);
    std::printf("trips %lld\n", static_cast<long long>(currentDb().roundTrips() - tripsBefore));
    for (const auto& [t, d] : done) std::printf("%lld %lld\n", static_cast<long long>(t), static_cast<long long>(d));
    std::fflush(stdout);
    destroyDataModule();
    return 0;
}

// A program folder whose data/jxc.mdb is a new account set with the goods and the pending receipts.
void makeSet(const QString& folder, const std::optional<db::ServerConfig>& server, int receipts)
{
    QDir().mkpath(folder + QStringLiteral("/data"));
    win::setProgramDir(folder);
    if (server) {
        QFile ini(folder + QStringLiteral("/data/server.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[server]\nhost=%1\nport=%2\nuser=%3\nprefix=%4\n")
                      .arg(server->host)
                      .arg(server->port)
                      .arg(server->user, server->prefix)
                      .toUtf8());
    }
    db::setServer(server);
    const QString path = win::dataPath(QStringLiteral("jxc.mdb"));
    if (server) db::dropServerDatabases(*server);
    db::Connection::createDatabase(path);
    db::Connection c;
    c.open(path);
    createAllTables(c);
    {
        db::Transaction tx(c);
        for (int g = 0; g < kGoods; ++g)
            c.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_hyj,g_jj,g_gdcbj) "
                                  "values (?,?,0,0,0,0,0)"),
                   {bench::goodsCode(g), QStringLiteral("商品%1").arg(g)});
        c.exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values ('S1','供应商',0)"));
        tx.commit();
    }
    // The drafts, as the receipt window saves them, ten a day as a busy shop's come in. All on one
    // date, each goods item would end the run with 24 rows on that day, each read again by every
    // later audit of the item, as an audit within a day must: the last thousand would measure a
    // day of 2,400 receipts, not the set's growth. (An audit's walk over an item's later rows is
    // timed against its floor in bench_posting2.)
    const QDate firstDay(2025, 1, 1);
    for (int i = 0; i < receipts; ++i) {
        db::Transaction tx(c);
        for (int l = 0; l < kLines; ++l)
            c.exec(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,jh_zsl,g_zhxs,a_name,t_ph,t_lh) "
                                  "values (?,4.5,10,45,?,10,1,'admin','','')"),
                   {receiptNo(i), bench::goodsCode((i * 37 + l * 101) % kGoods)});
        c.exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_note,a_name,j_status,j_jsfs,"
                              "gl_djh2) values (?,'S1',?,450,450,'','admin',0,1,'')"),
               {receiptNo(i), firstDay.addDays(i / 10).toString(QStringLiteral("yyyy-MM-dd"))});
        tx.commit();
    }
    // The goods arrive in a shop's set through the goods import, which refreshes the planner's
    // statistics, and the drafts one by one over days, which the server's own analyse follows.
    // Filled here within a second, they would leave the first audits planned for the set as it
    // was made (a goods table of one row): the run measures the audits, not that gap.
    c.refreshStatistics({QStringLiteral("jxc_goods"), QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_jhd")});
}

// The machine's load over the last 1, 5 and 15 minutes: a run on a busy machine says so beside its figures.
QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

struct Run {
    int workstations = 0;
    int audits = 0, errors = 0;
    double first = 0, last = 0, whole = 0;  // audits a second
    double longest = 0, p99 = 0;            // milliseconds of one audit, its wait for the set included
    double trips = 0;                       // round trips per audit (0 on SQLite)
    bool postedOnce = false;
};

Run run(const QString& self, const std::optional<db::ServerConfig>& server, int workstations, int receipts)
{
    QTemporaryDir dir;
    makeSet(dir.path(), server, receipts);
    // The set's pages still on their way to the disk would share it with the first audits' syncs
    // and make the first thousand's pace a matter of when the machine wrote them back.
    ::sync();
    Run r;
    r.workstations = workstations;
    std::vector<std::unique_ptr<QProcess>> ps;
    for (int k = 0; k < workstations; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(self, {QStringLiteral("--worker"), dir.path(), QString::number(k), QString::number(workstations),
                        QString::number(receipts)});
        p->waitForStarted();
        ps.push_back(std::move(p));
    }
    for (auto& p : ps) {
        while (!p->canReadLine() && p->waitForReadyRead(60000)) {
        }
        p->readLine();
    }
    const qint64 start = nowNs();
    for (auto& p : ps) {
        p->write("\n");
        p->waitForBytesWritten();
    }
    std::vector<qint64> done, durations;
    qint64 trips = 0;
    for (auto& p : ps) {
        p->waitForFinished(-1);
        const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
        for (const QByteArray& l : lines) {
            if (l.startsWith("errors ")) {
                r.errors += l.mid(7).toInt();
            } else if (l.startsWith("trips ")) {
                trips += l.mid(6).toLongLong();
            } else if (const QList<QByteArray> f = l.trimmed().split(' '); f.size() == 2) {
                done.push_back(f[0].toLongLong());
                durations.push_back(f[1].toLongLong());
            }
        }
    }
    std::sort(done.begin(), done.end());
    std::sort(durations.begin(), durations.end());
    if (!durations.empty()) {
        r.longest = static_cast<double>(durations.back()) / 1e6;
        r.p99 = static_cast<double>(durations[(durations.size() - 1) * 99 / 100]) / 1e6;
        r.trips = static_cast<double>(trips) / static_cast<double>(durations.size());
    }
    r.audits = static_cast<int>(done.size());
    const size_t n = done.size();
    const size_t k = std::min<size_t>(1000, n);
    if (k > 0) {
        r.first = static_cast<double>(k) / (static_cast<double>(done[k - 1] - start) / 1e9);
        const qint64 from = n > k ? done[n - k - 1] : start;
        r.last = static_cast<double>(k) / (static_cast<double>(done[n - 1] - from) / 1e9);
        r.whole = static_cast<double>(n) / (static_cast<double>(done[n - 1] - start) / 1e9);
    }
    db::Connection c;
    c.open(win::dataPath(QStringLiteral("jxc.mdb")));
    const QString audited = db::scalarText(c, QStringLiteral("select count(*) from jxc_jhd where j_status=1"));
    const QString rows = db::scalarText(c, QStringLiteral("select count(*) from jxc_goodslist"));
    r.postedOnce = audited.toInt() == receipts && rows.toInt() == receipts * kLines;
    c.close();
    if (server) db::dropServerDatabases(*server);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("--worker")) return worker(args.mid(2));
    db::registerBooleanColumns(booleanColumns());
    const int receipts = args.size() > 1 ? args[1].toInt() : 2400;
    std::optional<db::ServerConfig> server = bench::benchServer();
    if (server) server->prefix = QStringLiteral("jxcbench_ws%1_").arg(QCoreApplication::applicationPid());
    std::printf("%d ten-line receipts over %d goods on a set made just before the run, on %s\n", receipts, kGoods,
                server ? "the server" : "SQLite files");
    std::printf("%-14s %8s %7s %14s %14s %12s %8s %12s %9s %7s %-16s %s\n", "workstations", "audits", "errors",
                "first 1000/s", "last 1000/s", "overall/s", "last/1st", "longest ms", "99% ms", "trips", "load",
                "posted once");
    bool ok = true;
    // Further arguments name the numbers of workstations to run (1 and 4 when none is given).
    std::vector<int> counts;
    for (int i = 2; i < args.size(); ++i) counts.push_back(args[i].toInt());
    if (counts.empty()) counts = {1, 4};
    for (const int n : counts) {
        const Run r = run(args[0], server, n, receipts);
        const double ratio = r.first > 0 ? r.last / r.first : 0;
        std::printf("%-14d %8d %7d %14.1f %14.1f %12.1f %7.2fx %12.1f %9.1f %7.1f %-16s %s\n", n, r.audits, r.errors,
                    r.first, r.last, r.whole, ratio, r.longest, r.p99, r.trips, qPrintable(machineLoad()),
                    r.postedOnce ? "yes" : "NO");
        std::fflush(stdout);
        ok = ok && r.postedOnce && ratio >= 0.8;
        if (n == 4) ok = ok && r.whole >= 100;
        // Writers wait their turn in order: none waits much longer than the others' audits ahead of it.
        if (n == 4 && !server) ok = ok && r.longest <= 200;
        if (server) ok = ok && r.trips <= 20;
    }
    std::printf("goals: the last thousand within 20%% of the first, >= 100 a second from 4 workstations, %s: %s\n",
                server ? "at most 20 round trips an audit" : "no audit of 4 workstations longer than 200 ms",
                ok ? "goal met" : "MISSED");
    return ok ? 0 : 1;
}
