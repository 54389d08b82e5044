// The posting engine against its speed targets, each routine next to its floor: plain SQLite
// doing the same rows with one prepared statement in one transaction.
//
// The writing routines are timed the way the postings call them, inside the caller's transaction;
// the floor's updates likewise. The commit (one WAL sync, the same for both and paid once per
// command, not per routine) is left out of both timings: on a shared machine its sync time varies
// far more than the work measured.
//
// Every timed recompute really rewrites its rows: before each iteration the first row's quantity
// (or amount) is flipped, untimed, so every running figure after it changes.

#include "benchdata.h"

#include "posting/balances.h"
#include "posting/costprice.h"
#include "posting/stockledger.h"
#include "platform/db/statement.h"

#include <chrono>
#include <random>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

db::Connection g_db;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void sql(const char* text)
{
    g_db.exec(QString::fromUtf8(text));
}

// A statement of its own, outside the engine's cache.
class Raw : public db::Statement {
public:
    Raw(db::Connection& c, const char* text) : Statement(c, QString::fromUtf8(text), Quiet) {}
    explicit Raw(const char* text) : Raw(g_db, text) {}
    void done() { runAgain(); }
};

// Flips the quantity of a goods item's first row between its value and one more (committed).
void flipFirstRow(db::Connection& c, qint64 id, double base, bool up)
{
    Raw st(c, "update jxc_goodslist set gl_sl=? where id=?");
    st.bind(1, up ? base + 1 : base);
    st.bind(2, id);
    st.done();
}

double firstQuantity(db::Connection& c, qint64 id)
{
    Raw st(c, "select gl_sl from jxc_goodslist where id=?");
    st.bind(1, id);
    st.next();
    return st.real(0);
}

void recompute(benchmark::State& state, db::Connection& c, const QString& goods)
{
    const std::vector<qint64> ids = bench::ledgerIds(c, goods);
    const double base = firstQuantity(c, ids.front());
    bool up = false;
    double statements = 0;
    for (auto _ : state) {
        up = !up;
        db::Transaction caller(c);
        flipFirstRow(c, ids.front(), base, up);
        bench::StatementCount n;
        const auto t0 = Clock::now();
        posting::recalcStockLedger(c, ids.front(), false);
        state.SetIterationTime(seconds(t0));
        statements += n.count();
        caller.commit();
    }
    flipFirstRow(c, ids.front(), base, false);
    posting::recalcStockLedger(c, ids.front(), false);
    state.counters["rows"] = static_cast<double>(ids.size());
    bench::reportStatements(state, statements);
}

void recomputeFloor(benchmark::State& state, db::Connection& c, const QString& goods)
{
    const std::vector<qint64> ids = bench::ledgerIds(c, goods);
    bool up = false;
    {
        Raw st(c, "update jxc_goodslist set gl_sqsl=?,gl_sqje=?,gl_kc=?,gl_pjjj=?,gl_kczje=? where id=?");
        for (auto _ : state) {
            up = !up;
            c.exec(QStringLiteral("begin immediate"));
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
                st.done();
            }
            state.SetIterationTime(seconds(t0));
            c.exec(QStringLiteral("commit"));
        }
    }
    bench::reportStatements(state, static_cast<double>(state.iterations() * ids.size()));
    posting::recalcStockLedger(c, ids.front(), false);  // the data set as it was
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
    const std::vector<qint64> ids = bench::partnerRowIds(g_db, bench::bigPartnerCode(), QStringLiteral("kh"));
    bool up = false;
    double statements = 0;
    for (auto _ : state) {
        up = !up;
        db::Transaction caller(g_db);
        flipFirstBalanceRow(ids.front(), up);
        bench::StatementCount n;
        const auto t0 = Clock::now();
        posting::recalcBalances(g_db, bench::bigPartnerCode(), posting::Side::Customer, kFirstDay);
        state.SetIterationTime(seconds(t0));
        statements += n.count();
        caller.commit();
    }
    bench::reportStatements(state, statements);
    if (up) flipFirstBalanceRow(ids.front(), false);
    posting::recalcBalances(g_db, bench::bigPartnerCode(), posting::Side::Customer, kFirstDay);
    state.counters["rows"] = static_cast<double>(ids.size());
}

void balancesFloor(benchmark::State& state)
{
    const std::vector<qint64> ids = bench::partnerRowIds(g_db, bench::bigPartnerCode(), QStringLiteral("kh"));
    bool up = false;
    {
        Raw st("update jxc_ysyfk set k_ljje=? where id=?");
        for (auto _ : state) {
            up = !up;
            sql("begin immediate");
            const auto t0 = Clock::now();
            double balance = up ? 1.25 : 0.25;
            for (qint64 id : ids) {
                balance += 12.37;
                st.bind(1, balance);
                st.bind(2, id);
                st.done();
            }
            state.SetIterationTime(seconds(t0));
            sql("commit");
        }
    }
    bench::reportStatements(state, static_cast<double>(state.iterations() * ids.size()));
    posting::recalcBalances(g_db, bench::bigPartnerCode(), posting::Side::Customer, kFirstDay);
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
        sum += posting::getCostPrice(g_db, codes[i++ & 1023], kReadDate);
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
        n += posting::getBalanceAt(g_db, codes[k], sides[k], kReadDate).size();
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
    const QString path = bench::openDataSet(g_db, spec);
    std::printf("data set: %s\n", qPrintable(path));
    if (qEnvironmentVariableIsSet("JXC_BENCH_CACHE")) sql(qgetenv("JXC_BENCH_CACHE").constData());

    const QString item = bench::goodsCode(4242);
    const QString big = bench::bigGoodsCode();
    bench::FloorReporter reporter;

    const std::string r100 = "recalcStockLedger/100 rows";
    const std::string r100k = "recalcStockLedger/100000 rows";
    const std::string rb = "recalcBalances/10000 rows";
    const std::string cp = "getCostPrice";
    const std::string ba = "getBalanceAt";
    timed(benchmark::RegisterBenchmark(r100.c_str(), [&](benchmark::State& s) { recompute(s, g_db, item); }));
    timed(benchmark::RegisterBenchmark(("floor:" + r100).c_str(), [&](benchmark::State& s) { recomputeFloor(s, g_db, item); }));
    timed(benchmark::RegisterBenchmark(r100k.c_str(), [&](benchmark::State& s) { recompute(s, g_db, big); }))->Iterations(3);
    timed(benchmark::RegisterBenchmark(("floor:" + r100k).c_str(), [&](benchmark::State& s) { recomputeFloor(s, g_db, big); }))
        ->Iterations(3);
    timed(benchmark::RegisterBenchmark(rb.c_str(), balances))->Iterations(20);
    timed(benchmark::RegisterBenchmark(("floor:" + rb).c_str(), balancesFloor))->Iterations(20);
    timed(benchmark::RegisterBenchmark(cp.c_str(), [&](benchmark::State& s) { costPrice(s, spec.goods); }));
    timed(benchmark::RegisterBenchmark(("floor:" + cp).c_str(), [&](benchmark::State& s) { costPriceFloor(s, spec.goods); }));
    timed(benchmark::RegisterBenchmark(ba.c_str(), [&](benchmark::State& s) { balanceAt(s, spec.partners); }));
    timed(benchmark::RegisterBenchmark(("floor:" + ba).c_str(), [&](benchmark::State& s) { balanceAtFloor(s, spec.partners); }));

    // The per-row check at a million rows of one item, on a generated set of its own (a few
    // minutes to build the first time, so only when asked for).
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
        timed(benchmark::RegisterBenchmark(r1m.c_str(), [&](benchmark::State& s) { recompute(s, million, big); }))->Iterations(1);
        timed(benchmark::RegisterBenchmark(("floor:" + r1m).c_str(), [&](benchmark::State& s) { recomputeFloor(s, million, big); }))
            ->Iterations(1);
    }

    reporter.setTarget(r100, 1000);
    reporter.setTarget(r100k, 250000);
    reporter.setTarget(rb, 50000);
    reporter.setTarget(cp, 50);
    reporter.setTarget(ba, 50);
    if (withMillion) reporter.setTarget(r1m, 2500000);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (withMillion) {
        // Per row at a million rows against per row at 100,000: within 10%.
        const double at100k = reporter.median(r100k) / 100000.0;
        const double at1m = reporter.median(r1m) / 1000000.0;
        if (at100k > 0 && at1m > 0)
            std::printf("\nper row: %.3f us at 100,000 rows, %.3f us at 1,000,000 rows: %.2fx (goal 1.10x)  %s\n", at100k, at1m,
                        at1m / at100k, at1m / at100k <= 1.10 ? "goal met" : "MISSED");
    }
    benchmark::Shutdown();
    million.close();
    g_db.close();
    return 0;
}
