// 库存查询 on the catalogue set (50,000 goods in 300 classes of three levels, every hundredth
// disabled):
//  - opened: the window built and shown, its activation (the class tree, the list of every enabled
//    goods item with the footer's count and sums, the column rules) and its first screenful
//    painted;
//  - the list ordered by a header click (the goods name), read again and painted;
// each next to its floor: plain SQL reading the same rows (every listed goods item's key and
// summed figures in the list's order, one block of whole rows, and for the opening the classes).
// With JXC_BENCH_ENGINE=pg all of it runs again on a PostgreSQL server ("server:<routine>"), for
// information beside the SQLite figures.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/grid/dbgrid.h"
#include "reports/forms/kccx.h"
#include "reports/stockqueries.h"

#include <QApplication>

#include <chrono>
#include <memory>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

db::Connection& conn() { return F_DataModule->ADOConn; }
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

int enabledGoods()
{
    return db::scalarText(conn(), QStringLiteral("select count(*) from jxc_goods where coalesce(g_jy,0)=0 and g_sn<>'00000000'"))
        .toInt();
}

void floorList(const db::Query::OnDemand& d) { bench::stepOnDemandList(conn(), d); }

// ---- opening --------------------------------------------------------------------------------------

void openBench(benchmark::State& state)
{
    const int expected = enabledGoods();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto w = std::make_unique<TF_Kccx>();
        w->show();
        QApplication::processEvents();
        state.SetIterationTime(seconds(t0));
        if (w->cxGrid1->rowCount() != expected) state.SkipWithError("the list does not hold every enabled goods item");
        if (w->cxGrid1->footerText(QStringLiteral("g_name")) != QString::number(expected))
            state.SkipWithError("the footer does not count every enabled goods item");
        w->hide();
        F_DataModule->Q_Kccx.close();
    }
}

void floorOpen(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        floorList(reports::stockQueryOnDemand({}));
        db::Statement classes(conn(), QStringLiteral("select * from jxc_goodsclass order by gc_key"), db::Statement::Quiet);
        bench::stepThrough(classes);
        state.SetIterationTime(seconds(t0));
    }
}

// ---- a header click --------------------------------------------------------------------------------

// By name, up and down in turn.
Qt::SortOrder sortOrder(int k) { return k % 2 ? Qt::DescendingOrder : Qt::AscendingOrder; }

void sortBench(benchmark::State& state)
{
    auto w = std::make_unique<TF_Kccx>();
    w->show();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        const Qt::SortOrder order = sortOrder(k++);
        const auto t0 = Clock::now();
        w->cxGrid1->sortBy(QStringLiteral("g_name"), order);
        QApplication::processEvents();
        state.SetIterationTime(seconds(t0));
        if (w->cxGrid1->rowCount() == 0) state.SkipWithError("a sort that lists nothing");
    }
    w->hide();
    F_DataModule->Q_Kccx.close();
}

void floorSort(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state) {
        reports::StockQueryInput in;
        in.sortField = QStringLiteral("g_name");
        in.descending = sortOrder(k++) == Qt::DescendingOrder;
        const auto t0 = Clock::now();
        floorList(reports::stockQueryOnDemand(in));
        state.SetIterationTime(seconds(t0));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The window is built offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TF_DataModule sqlite, server;
    std::vector<bench::EngineModule> engines = bench::openCatalogueEngines(sqlite, server);
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");
    showCostPrice = true;
    showSalePrice = true;

    bench::FloorReporter reporter;
    const std::string open = "stock query/opened over 50,000 goods";
    const std::string sort = "stock query/ordered by a header click (name)";
    for (bench::EngineModule& e : engines) {
        bench::EngineModule* engine = &e;
        auto add = [engine](const std::string& name, const bench::Routine& routine, const bench::Routine& floor, int iterations) {
            bench::addWithFloor(engine->prefix, [engine] { F_DataModule = engine->module; }, name, routine, floor, iterations);
        };
        add(open, openBench, floorOpen, 10);
        add(sort, sortBench, floorSort, 10);
    }
    // The window's figures include building and painting it offscreen, which plain SQL has no
    // share in: the time goal holds.
    reporter.setTarget(open, 300000, 0);
    reporter.setTarget(sort, 300000, 0);
    for (const std::string& name : {open, sort}) reporter.setInformation("server:" + name);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    F_DataModule = nullptr;
    return 0;
}
