// Period settlement of the generated account set at the middle day of its stock ledger (about half
// of every goods item's rows carried forward into one opening row, the partner ledger likewise),
// rolled back after each run so every run settles the same rows. Goal: median at most 15 s, a
// fixed number of statements whatever the ledger's length. With JXC_BENCH_ENGINE=pg it runs again
// on a PostgreSQL server ("server:<routine>"), for information.

#include "benchdata.h"

#include "admin/settlement.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/sysupdate.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The day on which half of the stock ledger lies behind.
QDate middleDay()
{
    const qint64 rows = db::scalarText(currentDb(), QStringLiteral("select count(*) from jxc_goodslist")).toLongLong();
    const QString day = db::scalarText(currentDb(), QStringLiteral("select gl_kdrq from jxc_goodslist order by gl_kdrq limit 1 offset ?"),
                                       {rows / 2});
    return fmt::parseDate(day.left(10));
}

void settleBench(benchmark::State& state)
{
    const QDate day = middleDay();
    cmd::Answers yes;
    yes.accept(admin::settleAgainQuestion(day));
    yes.accept(admin::settleQuestion(day));
    bench::StatementCount n;
    qint64 carried = 0;
    for (auto _ : state) {
        db::Transaction outer(currentDb());
        const auto t0 = Clock::now();
        if (!admin::settlePeriod(day, yes).isDone()) state.SkipWithError("not settled");
        state.SetIterationTime(seconds(t0));
        carried = db::scalarText(currentDb(), QStringLiteral("select count(*) from jxc_goodslist where gl_flag='qc' and gl_note=?"),
                                 {admin::kSettlementCarried})
                      .toLongLong();
        // outer rolls back: the next run settles the same rows
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
    state.counters["carried"] = static_cast<double>(carried);
    if (carried == 0) state.SkipWithError("nothing was carried forward");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TF_DataModule sqlite, server;
    const std::vector<bench::EngineModule> engines = bench::openEngines(
        sqlite, server, [](db::Connection& c) { return bench::openDataSet(c); },
        [](db::Connection& c, const db::ServerConfig& s) { return bench::openServerDataSet(c, s); });
    for (const auto& e : engines) createMissingIndexes(e.module->ADOConn);
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");

    bench::FloorReporter reporter;
    for (const auto& [prefix, module] : engines) {
        auto on = [m = module](const bench::Routine& f) { return bench::onModule(m, f); };
        const std::string name = prefix + "数据结算/账簿中间日";
        bench::registerRoutine(reporter, name, on(settleBench), {}, 3, 15000000, 0);
        if (!prefix.empty()) reporter.setInformation(name);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    F_DataModule = nullptr;
    return 0;
}
