#include "benchdata.h"

#include "core/createtable.h"
#include "core/settings.h"
#include "platform/db/copy.h"
#include "platform/db/dberror.h"
#include "posting/balances.h"
#include "platform/db/statement.h"
#include "posting/stockledger.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace jxc::bench {

namespace {

const QDate kFirstDay(2023, 1, 1);
constexpr int kDays = 730;

QString dayText(int day)
{
    return kFirstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

QString dataDir()
{
    const QString env = qEnvironmentVariable("JXC_BENCH_DIR");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/jxc-bench") : env;
}

// Raised whenever the generated rows or the schema they need change, so that an older file is not
// reused.
constexpr int kGeneration = 2;

QString fileFor(const DataSetSpec& s)
{
    return dataDir() + QStringLiteral("/bench%7-g%1x%2-b%3-p%4x%5-bp%6.mdb")
                           .arg(s.goods)
                           .arg(s.rowsPerGoods)
                           .arg(s.bigGoodsRows)
                           .arg(s.partnerRows)
                           .arg(s.partners)
                           .arg(s.bigPartnerRows)
                           .arg(kGeneration);
}

bool complete(db::Connection& c)
{
    if (!c.tableExists(QStringLiteral("bench_dataset"))) return false;
    db::Statement st(c, QStringLiteral("select count(*) from bench_dataset"));
    return st.next() && st.integer(0) > 0;
}

void removeFile(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
}

// One goods item's movement number j: an opening row, receipts twice in ten rows, a purchase
// return and a customer return once in ten, sales otherwise. Stock grows slowly, so the walk
// sees every branch of the averaging but rarely a negative stock.
struct Movement {
    const char* flag;
    double qty;
    double price;
};

Movement movement(int item, int j)
{
    const double price = 3.0 + (item % 600) / 100.0 + (j % 5) * 0.25;
    if (j == 0) return {"qc", 50.0, price};
    switch (j % 10) {
    case 0:
    case 5: return {"cj", 20.0 + (j % 7) * 3.0, price};
    case 7: return {"ct", -2.0, price + 0.5};
    case 9: return {"xt", -1.0, price * 1.5};
    default: return {"xs", 1.0 + (j % 5), price * 1.5};
    }
}

void insertGoods(db::Connection& c, const QString& code, int item, int rows, int days)
{
    db::Statement goods(c, QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_kc,g_pjjj,g_hyj,g_jj,g_gdcbj) "
                                               "values (?,?,?,0,0,0,?,0)"));
    goods.bind(1, code).bind(2, QStringLiteral("商品") + code).bind(3, code).bind(4, 3.0 + (item % 600) / 100.0);
    goods.run();

    const QByteArray codeUtf8 = code.toUtf8();
    db::Statement row(c, QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,"
                                             "gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje,a_name) "
                                             "values (?,?,?,?,?,?,?,0,0,0,0,0,'admin')"));
    for (int j = 0; j < rows; ++j) {
        const Movement m = movement(item, j);
        const int day = static_cast<int>(static_cast<qint64>(j) * days / rows) + (rows <= days / 7 ? item % 7 : 0);
        row.bind(1, QByteArray(m.flag)).bind(2, QByteArray("BENCH")).bind(3, dayText(day).toUtf8()).bind(4, codeUtf8);
        row.bind(5, m.price).bind(6, m.qty).bind(7, m.qty * m.price);
        row.run();
        row.reset();
    }
}

void settleGoods(db::Connection& c, const QString& code)
{
    db::Statement first(c, QStringLiteral("select id from jxc_goodslist where g_sn=? order by gl_kdrq,id limit 1"));
    first.bind(1, code);
    if (!first.next()) return;
    const qint64 id = first.integer(0);
    first.reset();
    posting::recalcStockLedger(c, id, false);
}

void insertPartner(db::Connection& c, const QString& code, const QString& side, int rows)
{
    const bool customer = side == QLatin1String("kh");
    db::Statement master(c, customer ? QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values (?,?,0)")
                                          : QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values (?,?,0)"));
    master.bind(1, code).bind(2, QStringLiteral("往来") + code);
    master.run();

    db::Statement row(c, QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_qcje,k_yfje,k_sfje,k_yhje,k_ljje,"
                                             "k_type,k_ghskh) values ('BENCH',?,?,?,?,0,0,?,?)"));
    const QByteArray codeUtf8 = code.toUtf8();
    const QByteArray sideUtf8 = side.toUtf8();
    for (int r = 0; r < rows; ++r) {
        const int day = static_cast<int>(static_cast<qint64>(r) * kDays / rows);
        const double opening = r == 0 ? 1000.0 : 0.0;
        const double due = r % 3 == 0 ? 0.0 : 100.0 + (r % 17) * 7.5;
        const double paid = r % 3 == 0 ? 150.0 + (r % 11) * 3.25 : 0.0;
        row.bind(1, dayText(day).toUtf8()).bind(2, opening).bind(3, due).bind(4, paid).bind(5, sideUtf8).bind(6, codeUtf8);
        row.run();
        row.reset();
    }
}

void generate(db::Connection& c, const DataSetSpec& spec)
{
    useFactoryDecimals();
    db::Transaction tx(c);
    createAllTables(c);
    std::fprintf(stderr, "generating %d goods x %d ledger rows, one of %d rows ...\n", spec.goods, spec.rowsPerGoods,
                 spec.bigGoodsRows);
    for (int i = 0; i < spec.goods; ++i) insertGoods(c, goodsCode(i), i, spec.rowsPerGoods, kDays);
    insertGoods(c, bigGoodsCode(), spec.goods, spec.bigGoodsRows, kDays);
    const int perPartner = spec.partners > 0 ? (spec.partnerRows - spec.bigPartnerRows) / spec.partners : 0;
    for (int i = 0; i < spec.partners; ++i) insertPartner(c, partnerCode(i), partnerSide(i), perPartner);
    insertPartner(c, bigPartnerCode(), QStringLiteral("kh"), spec.bigPartnerRows);

    std::fprintf(stderr, "settling the running figures ...\n");
    for (int i = 0; i < spec.goods; ++i) settleGoods(c, goodsCode(i));
    settleGoods(c, bigGoodsCode());
    for (int i = 0; i < spec.partners; ++i)
        posting::recalcBalances(c, partnerCode(i), partnerSide(i), dayText(0));
    posting::recalcBalances(c, bigPartnerCode(), QStringLiteral("kh"), dayText(0));

    c.exec(QStringLiteral("create table bench_dataset (done int)"));
    c.exec(QStringLiteral("insert into bench_dataset (done) values (1)"));
    tx.commit();
    c.exec(QStringLiteral("pragma wal_checkpoint(truncate)"));
    c.exec(QStringLiteral("analyze"));
    std::fprintf(stderr, "done\n");
}

}  // namespace

QString goodsCode(int i)
{
    return QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0'));
}

QString bigGoodsCode()
{
    return QStringLiteral("B0000001");
}

QString partnerCode(int i)
{
    return QString::number(300000 + i);
}

QString partnerSide(int i)
{
    return i % 2 == 0 ? QStringLiteral("kh") : QStringLiteral("ghs");
}

QString bigPartnerCode()
{
    return QStringLiteral("299999");
}

void useFactoryDecimals()
{
    qtyDecimals = 2;
    moneyDecimals = 2;
    totalDecimals = QStringLiteral("2");
    csZjews = QStringLiteral("False");
    csKc = QStringLiteral("True");
}

QString openDataSet(db::Connection& c, const DataSetSpec& spec)
{
    useFactoryDecimals();
    QDir().mkpath(dataDir());
    const QString path = fileFor(spec);
    if (QFile::exists(path)) {
        c.open(path);
        if (complete(c)) return path;
        c.close();
        removeFile(path);
    }
    db::Connection::createDatabase(path);
    c.open(path);
    try {
        generate(c, spec);
    } catch (...) {
        c.close();
        removeFile(path);
        throw;
    }
    return path;
}

std::optional<db::ServerConfig> benchServer()
{
    if (qEnvironmentVariable("JXC_BENCH_ENGINE") != QLatin1String("pg")) return std::nullopt;
    db::ServerConfig s;
    s.host = qEnvironmentVariable("JXC_PG_HOST", QStringLiteral("localhost"));
    s.port = qEnvironmentVariableIntValue("JXC_PG_PORT");
    if (s.port == 0) s.port = 5432;
    s.user = qEnvironmentVariable("JXC_PG_USER");
    s.prefix = QStringLiteral("jxcbench_");
    return s;
}

namespace {

// Opens (making it when missing) the server database of the data set file and fills it from the
// file unless it is complete; the server is the one set.
QString fillServerDataSet(db::Connection& c, db::Connection& file, const QString& path, const QString& name)
{
    if (db::Connection::databaseExists(path)) {
        c.open(path);
        if (complete(c)) return name;
    } else {
        db::Connection::createDatabase(path);
        c.open(path);
    }
    std::fprintf(stderr, "copying the data set onto the server as %s ...\n", qPrintable(name));
    QElapsedTimer t;
    t.start();
    const db::CopyResult r = db::copyDatabase(file, c);
    if (!r.ok) throw db::DbError(r.message, name);
    std::fprintf(stderr, "%s in %.1f s\n", qPrintable(r.message), static_cast<double>(t.elapsed()) / 1000.0);
    c.exec(QStringLiteral("analyze"));
    return name;
}

}  // namespace

QString openServerDataSet(db::Connection& c, const db::ServerConfig& server, const DataSetSpec& spec)
{
    // The file first, with no server set: its name is a file's.
    db::Connection file;
    const QString path = openDataSet(file, spec);
    db::setServer(server);
    try {
        const QString name = fillServerDataSet(c, file, path, server.databaseName(path));
        db::setServer(std::nullopt);
        return name;
    } catch (...) {
        db::setServer(std::nullopt);
        throw;
    }
}

std::vector<qint64> ledgerIds(db::Connection& c, const QString& goods)
{
    std::vector<qint64> ids;
    db::Statement st(c, QStringLiteral("select id from jxc_goodslist where g_sn=? order by gl_kdrq,id"));
    st.bind(1, goods);
    while (st.next()) ids.push_back(st.integer(0));
    return ids;
}

std::vector<qint64> partnerRowIds(db::Connection& c, const QString& partner, const QString& side)
{
    std::vector<qint64> ids;
    db::Statement st(c, QStringLiteral("select id from jxc_ysyfk where k_ghskh=? and k_type=? order by k_rq,id"));
    st.bind(1, partner).bind(2, side);
    while (st.next()) ids.push_back(st.integer(0));
    return ids;
}

namespace {
long g_statements = 0;
}  // namespace

StatementCount::StatementCount()
{
    g_statements = 0;
    db::Connection::setStatementHook([](int, const QString&) { ++g_statements; });
}

StatementCount::~StatementCount()
{
    db::Connection::setStatementHook({});
}

long StatementCount::count() const
{
    return g_statements;
}

void reportStatements(benchmark::State& state, double total)
{
    state.counters["statements"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void FloorReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        if (r.aggregate_name != "median") continue;
        const std::string name = r.run_name.function_name;
        const double us = r.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        if (!medians_.count(name)) order_.push_back(name);
        medians_[name] = us;
        const auto st = r.counters.find("statements");
        if (st != r.counters.end()) statements_[name] = st->second.value;
    }
}

void FloorReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %13s %13s %7s %11s %11s %9s  %s\n", "routine (median)", "time", "floor", "ratio", "statements",
                "floor's", "goal", "");
    for (const std::string& name : order_) {
        if (name.rfind("floor:", 0) == 0) continue;
        const double t = medians_[name];
        const auto floor = medians_.find("floor:" + name);
        const auto target = targets_.find(name);
        const double maxRatio = ratios_.count(name) ? ratios_[name] : 1.5;
        char floorText[32] = "-", ratioText[32] = "-", goalText[48] = "-", stText[32] = "-", floorStText[32] = "-";
        bool ok = true;
        if (floor != medians_.end()) {
            std::snprintf(floorText, sizeof floorText, "%.1f us", floor->second);
            const double ratio = t / floor->second;
            std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
            ok = ok && (maxRatio <= 0 || ratio <= maxRatio);
        }
        if (target != targets_.end()) {
            if (maxRatio > 0) std::snprintf(goalText, sizeof goalText, "%.0f us, %.1fx", target->second, maxRatio);
            else std::snprintf(goalText, sizeof goalText, "%.0f us", target->second);
            ok = ok && t <= target->second;
        }
        if (statements_.count(name)) std::snprintf(stText, sizeof stText, "%.0f", statements_[name]);
        if (statements_.count("floor:" + name)) std::snprintf(floorStText, sizeof floorStText, "%.0f", statements_["floor:" + name]);
        std::printf("%-48s %10.1f us %13s %7s %11s %11s %9s  %s\n", name.c_str(), t, floorText, ratioText, stText,
                    floorStText, goalText, ok ? "goal met" : "MISSED");
    }
    // Each routine on both engines, side by side.
    const std::string server = "server:";
    bool header = false;
    for (const std::string& name : order_) {
        if (name.rfind(server, 0) != 0) continue;
        const std::string routine = name.substr(server.size());
        if (!medians_.count(routine)) continue;
        if (!header) {
            std::printf("\n%-48s %13s %13s %7s\n", "routine (median)", "SQLite", "PostgreSQL", "ratio");
            header = true;
        }
        std::printf("%-48s %10.1f us %10.1f us %6.2fx\n", routine.c_str(), medians_[routine], medians_[name],
                    medians_[name] / medians_[routine]);
    }
    std::fflush(stdout);
}

}  // namespace jxc::bench
