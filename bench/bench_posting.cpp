// The posting engine against its speed targets, each routine next to its floor: the same rows
// written in one transaction by the plainest statements the engine has, a prepared statement per
// row on SQLite and one set-based update per slice of rows on the server (the data layer's
// RowUpdate, which the routines write with too). With JXC_BENCH_ENGINE=pg every routine and floor
// runs again on a PostgreSQL server ("server:<routine>"), and the figures of both engines are
// printed side by side.
//
// The writing routines are timed the way the postings call them, inside the caller's transaction;
// the floor's updates likewise. On SQLite the commit (one WAL sync, the same for both and paid
// once per command, not per routine) is left out of both timings: on a shared machine its sync
// time varies far more than the work measured. On the server it is timed, since the batched writes
// still queued are sent with it.
//
// Every timed recompute really rewrites its rows: before each iteration the first row's quantity
// (or amount) is flipped, untimed, so every running figure after it changes.

#include "benchdata.h"

#include "posting/balances.h"
#include "posting/costprice.h"
#include "posting/stockledger.h"
#include "platform/db/rowupdate.h"
#include "platform/db/statement.h"

#include <chrono>
#include <functional>
#include <random>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

// The data set on SQLite, and on the server when one is set; each benchmark runs on `conn()`, which
// it points at its engine's connection first.
db::Connection g_sqlite, g_server;
db::Connection* g_current = &g_sqlite;
db::Connection& conn() { return *g_current; }

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Ends an iteration's transaction. On SQLite the commit (one WAL sync) is left out of the time;
// on the server it is in: batched writes still queued go out with it.
template <typename Commit>
void commitTimed(benchmark::State& state, Clock::time_point t0, Commit commit)
{
    if (conn().engine() == db::EngineKind::PostgreSQL) {
        commit();
        state.SetIterationTime(seconds(t0));
    } else {
        state.SetIterationTime(seconds(t0));
        commit();
    }
}

// A statement of its own, outside the engine's cache.
class Raw : public db::Statement {
public:
    explicit Raw(const char* text) : Statement(conn(), QString::fromUtf8(text), Quiet) {}
    void done() { runAgain(); }
};

// Flips the quantity of a goods item's first row between its value and one more (committed).
void flipFirstRow(qint64 id, double base, bool up)
{
    Raw st("update jxc_goodslist set gl_sl=? where id=?");
    st.bind(1, up ? base + 1 : base);
    st.bind(2, id);
    st.done();
}

double firstQuantity(qint64 id)
{
    Raw st("select gl_sl from jxc_goodslist where id=?");
    st.bind(1, id);
    st.next();
    return st.real(0);
}

void recompute(benchmark::State& state, const QString& goods)
{
    const std::vector<qint64> ids = bench::ledgerIds(conn(), goods);
    const double base = firstQuantity(ids.front());
    bool up = false;
    double statements = 0;
    for (auto _ : state) {
        up = !up;
        db::Transaction caller(conn());
        flipFirstRow(ids.front(), base, up);
        bench::StatementCount n;
        const auto t0 = Clock::now();
        posting::recalcStockLedger(conn(), ids.front(), false);
        statements += n.count();
        commitTimed(state, t0, [&] { caller.commit(); });
    }
    flipFirstRow(ids.front(), base, false);
    posting::recalcStockLedger(conn(), ids.front(), false);
    state.counters["rows"] = static_cast<double>(ids.size());
    bench::reportStatements(state, statements);
}

void recomputeFloor(benchmark::State& state, const QString& goods)
{
    const std::vector<qint64> ids = bench::ledgerIds(conn(), goods);
    bool up = false;
    {
        using db::ColumnType;
        db::RowUpdate st(conn(), QStringLiteral("jxc_goodslist"),
                         {{QStringLiteral("gl_sqsl"), ColumnType::Real}, {QStringLiteral("gl_sqje"), ColumnType::Real},
                          {QStringLiteral("gl_kc"), ColumnType::Real}, {QStringLiteral("gl_pjjj"), ColumnType::Real},
                          {QStringLiteral("gl_kczje"), ColumnType::Real}});
        for (auto _ : state) {
            up = !up;
            conn().begin();
            const auto t0 = Clock::now();
            // Figures of the same kind as the routine writes: fractional, so stored as 8-byte reals.
            double k = up ? 1.25 : 0.25;
            for (qint64 id : ids) {
                k += 1;
                st.bind(1, k);
                st.bind(2, k * 3.57);
                st.bind(3, k + 1);
                st.bind(4, 3.57);
                st.bind(5, (k + 1) * 3.57);
                st.bind(6, id);
                st.add();
            }
            st.send();
            commitTimed(state, t0, [] { conn().commit(); });
        }
    }
    bench::reportStatements(state, static_cast<double>(state.iterations()) * bench::rowWrites(conn(), ids.size()));
    posting::recalcStockLedger(conn(), ids.front(), false);  // the data set as it was
}

void flipFirstBalanceRow(qint64 id, bool up)
{
    Raw st("update jxc_ysyfk set k_yfje=coalesce(k_yfje,0)+? where id=?");
    st.bind(1, up ? 1.0 : -1.0);
    st.bind(2, id);
    st.done();
}

const QString kFirstDay = QStringLiteral("2023-01-01");

void balances(benchmark::State& state)
{
    const std::vector<qint64> ids = bench::partnerRowIds(conn(), bench::bigPartnerCode(), QStringLiteral("kh"));
    bool up = false;
    double statements = 0;
    for (auto _ : state) {
        up = !up;
        db::Transaction caller(conn());
        flipFirstBalanceRow(ids.front(), up);
        bench::StatementCount n;
        const auto t0 = Clock::now();
        posting::recalcBalances(conn(), bench::bigPartnerCode(), posting::Side::Customer, kFirstDay);
        statements += n.count();
        commitTimed(state, t0, [&] { caller.commit(); });
    }
    bench::reportStatements(state, statements);
    if (up) flipFirstBalanceRow(ids.front(), false);
    posting::recalcBalances(conn(), bench::bigPartnerCode(), posting::Side::Customer, kFirstDay);
    state.counters["rows"] = static_cast<double>(ids.size());
}

void balancesFloor(benchmark::State& state)
{
    const std::vector<qint64> ids = bench::partnerRowIds(conn(), bench::bigPartnerCode(), QStringLiteral("kh"));
    bool up = false;
    {
        db::RowUpdate st(conn(), QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_ljje"), db::ColumnType::Real}});
        for (auto _ : state) {
            up = !up;
            conn().begin();
            const auto t0 = Clock::now();
            double balance = up ? 1.25 : 0.25;
            for (qint64 id : ids) {
                balance += 12.37;
                st.bind(1, balance);
                st.bind(2, id);
                st.add();
            }
            st.send();
            commitTimed(state, t0, [] { conn().commit(); });
        }
    }
    bench::reportStatements(state, static_cast<double>(state.iterations()) * bench::rowWrites(conn(), ids.size()));
    posting::recalcBalances(conn(), bench::bigPartnerCode(), posting::Side::Customer, kFirstDay);
}

// Random goods items and partners for the reads, drawn once.
std::vector<QString> sample(int n, QString (*code)(int), int count)
{
    std::mt19937 gen(42);
    std::uniform_int_distribution<int> pick(0, count - 1);
    std::vector<QString> out;
    for (int i = 0; i < n; ++i) out.push_back(code(pick(gen)));
    return out;
}

const QString kReadDate = QStringLiteral("2024-01-15");

void costPrice(benchmark::State& state, int goods)
{
    const auto codes = sample(1024, bench::goodsCode, goods);
    size_t i = 0;
    double sum = 0;
    bench::StatementCount n;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sum += posting::getCostPrice(conn(), codes[i++ & 1023], kReadDate);
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
    benchmark::DoNotOptimize(sum);
}

void costPriceFloor(benchmark::State& state, int goods)
{
    const auto codes = sample(1024, bench::goodsCode, goods);
    std::vector<QByteArray> utf8;
    for (const QString& c : codes) utf8.push_back(c.toUtf8());
    const QByteArray date = kReadDate.toUtf8();
    Raw goodsRow("select g_gdcbj,g_jj,g_pjjj from jxc_goods where g_sn=? limit 1");
    Raw ledgerRow("select gl_pjjj from jxc_goodslist where g_sn=? and gl_kdrq<=? order by gl_kdrq desc,id desc limit 1");
    size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        const QByteArray& g = utf8[i++ & 1023];
        const auto t0 = Clock::now();
        goodsRow.bind(1, g);
        if (goodsRow.next()) sum += goodsRow.real(2);
        goodsRow.reset();
        ledgerRow.bind(1, g);
        ledgerRow.bind(2, date);
        if (ledgerRow.next()) sum += ledgerRow.real(0);
        ledgerRow.reset();
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, 2.0 * static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(sum);
}

void balanceAt(benchmark::State& state, int partners)
{
    const auto codes = sample(1024, bench::partnerCode, partners);
    std::vector<posting::Side> sides;
    for (const QString& c : codes) sides.push_back(bench::partnerLedger(c.toInt() - 300000));
    size_t i = 0;
    qsizetype n = 0;
    bench::StatementCount count;
    for (auto _ : state) {
        const size_t k = i++ & 1023;
        const auto t0 = Clock::now();
        n += posting::getBalanceAt(conn(), codes[k], sides[k], kReadDate).size();
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(count.count()));
    benchmark::DoNotOptimize(n);
}

void balanceAtFloor(benchmark::State& state, int partners)
{
    const auto codes = sample(1024, bench::partnerCode, partners);
    std::vector<QByteArray> utf8, sides;
    for (const QString& c : codes) {
        utf8.push_back(c.toUtf8());
        sides.push_back(bench::partnerSide(c.toInt() - 300000).toUtf8());
    }
    const QByteArray date = kReadDate.toUtf8();
    Raw st("select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? and k_rq<=? order by k_rq desc,id desc limit 1");
    size_t i = 0;
    double sum = 0;
    for (auto _ : state) {
        const size_t k = i++ & 1023;
        const auto t0 = Clock::now();
        st.bind(1, utf8[k]);
        st.bind(2, sides[k]);
        st.bind(3, date);
        if (st.next()) sum += st.real(0);
        st.reset();
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(sum);
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    bench::DataSetSpec spec;
    const QString path = bench::openDataSet(g_sqlite, spec);
    std::printf("data set: %s\n", qPrintable(path));
    // A statement run on each SQLite connection first ("pragma cache_size=-32768"), to measure how
    // the page cache's size changes the figures.
    const QByteArray cachePragma = qgetenv("JXC_BENCH_CACHE");
    if (!cachePragma.isEmpty()) g_sqlite.exec(QString::fromUtf8(cachePragma));
    // Each routine on SQLite, then (JXC_BENCH_ENGINE=pg) the same on the server, "server:<routine>".
    struct Engine {
        std::string prefix;
        db::Connection* c;
    };
    std::vector<Engine> engines{{"", &g_sqlite}};
    if (const auto server = bench::benchServer()) {
        std::printf("server data set: %s\n", qPrintable(bench::openServerDataSet(g_server, *server, spec)));
        engines.push_back({"server:", &g_server});
    }

    const QString item = bench::goodsCode(4242);
    const QString big = bench::bigGoodsCode();
    bench::FloorReporter reporter;

    const std::string r100 = "recalcStockLedger/100 rows";
    const std::string r100k = "recalcStockLedger/100000 rows";
    const std::string rb = "recalcBalances/10000 rows";
    const std::string cp = "getCostPrice";
    const std::string ba = "getBalanceAt";
    for (const Engine& e : engines) {
        // A benchmark and its floor, both on e's connection.
        auto add = [&](const std::string& name, std::function<void(benchmark::State&)> routine,
                       std::function<void(benchmark::State&)> floor) {
            db::Connection* c = e.c;
            auto on = [c](std::function<void(benchmark::State&)> f) {
                return [c, f](benchmark::State& s) {
                    g_current = c;
                    f(s);
                };
            };
            return std::make_pair(timed(benchmark::RegisterBenchmark((e.prefix + name).c_str(), on(routine))),
                                  timed(benchmark::RegisterBenchmark(("floor:" + e.prefix + name).c_str(), on(floor))));
        };
        add(r100, [&](benchmark::State& s) { recompute(s, item); }, [&](benchmark::State& s) { recomputeFloor(s, item); });
        auto [big1, big2] =
            add(r100k, [&](benchmark::State& s) { recompute(s, big); }, [&](benchmark::State& s) { recomputeFloor(s, big); });
        big1->Iterations(3);
        big2->Iterations(3);
        auto [rb1, rb2] = add(rb, balances, balancesFloor);
        rb1->Iterations(20);
        rb2->Iterations(20);
        add(cp, [&](benchmark::State& s) { costPrice(s, spec.goods); }, [&](benchmark::State& s) { costPriceFloor(s, spec.goods); });
        add(ba, [&](benchmark::State& s) { balanceAt(s, spec.partners); },
            [&](benchmark::State& s) { balanceAtFloor(s, spec.partners); });
    }

    // The per-row check at a million rows of one item, on a generated set of its own (minutes to
    // build the first time, so only when asked for), against the 100,000 rows above.
    const std::string r1m = "recalcStockLedger/1000000 rows";
    db::Connection million;
    const bool withMillion = qEnvironmentVariableIsSet("JXC_BENCH_MILLION");
    if (withMillion) {
        bench::DataSetSpec m;
        m.goods = 0;
        m.rowsPerGoods = 0;
        m.bigGoodsRows = 1000000;
        m.partnerRows = 0;
        m.partners = 0;
        m.bigPartnerRows = 0;
        std::printf("data set: %s\n", qPrintable(bench::openDataSet(million, m)));
        if (!cachePragma.isEmpty()) million.exec(QString::fromUtf8(cachePragma));
        auto onMillion = [&million](void (*f)(benchmark::State&, const QString&), const QString& goods) {
            return [&million, f, goods](benchmark::State& s) {
                g_current = &million;
                f(s, goods);
            };
        };
        timed(benchmark::RegisterBenchmark(r1m.c_str(), onMillion(recompute, big)))->Iterations(1);
        timed(benchmark::RegisterBenchmark(("floor:" + r1m).c_str(), onMillion(recomputeFloor, big)))->Iterations(1);
        reporter.setTarget(r1m, 2500000);
    }

    reporter.setTarget(r100, 1000);
    reporter.setTarget(r100k, 250000);
    reporter.setTarget(rb, 50000);
    reporter.setTarget(cp, 50);
    reporter.setTarget(ba, 50);
    // The server's goals, each routine its own: a recompute of 100 rows within 3 ms and of 100,000
    // within 3 s, a partner's 10,000 balances within 150 ms, a cost-price or balance read within
    // 0.2 ms. A statement there costs a round trip, a local socket's tens of microseconds, which a
    // file's floor does not pay: no ratio to its floor (plain statements batched the same way) is
    // set.
    reporter.setTarget("server:" + r100, 3000, 0);
    reporter.setTarget("server:" + r100k, 3000000, 0);
    reporter.setTarget("server:" + rb, 150000, 0);
    reporter.setTarget("server:" + cp, 200, 0);
    reporter.setTarget("server:" + ba, 200, 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (withMillion) {
        // Per row at a million rows against per row at 100,000: within 10%.
        const double at100k = reporter.median(r100k) / 100000.0;
        const double at1m = reporter.median(r1m) / 1000000.0;
        if (at100k > 0 && at1m > 0)
            std::printf("\nper row: %.3f us at 100,000 rows, %.3f us at 1,000,000 rows: %.2fx (goal 1.10x)  %s\n", at100k,
                        at1m, at1m / at100k, at1m / at100k <= 1.10 ? "goal met" : "MISSED");
    }
    benchmark::Shutdown();
    million.close();
    g_server.close();
    g_sqlite.close();
    return 0;
}
