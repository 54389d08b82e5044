// The ledger report windows on the generated ledger set (10,000 goods with 100 ledger rows each
// and one item with 100,000, spread over three years from 2023-01-01):
//  - 入库统计表 over the year 2024, nothing chosen: the window's query command (the statement
//    built, the rows read into its data set, the grid rebuilt);
//  - 出库统计表 over the same year;
// each next to its floor (the same rows and columns stepped through by a plain statement). With
// JXC_BENCH_ENGINE=pg both run again on a PostgreSQL server ("server:<routine>"), for information
// beside the SQLite figures.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/statement.h"
#include "platform/grid/dbgrid.h"
#include "reports/forms/reportframe.h"
#include "reports/forms/rktj.h"

#include <QApplication>
#include <QDateEdit>

#include <chrono>
#include <functional>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct Engine {
    std::string prefix;
    TF_DataModule* module = nullptr;
    std::map<QString, reports::ReportWindow*> windows;
};
Engine* g_engine = nullptr;

reports::ReportWindow* window(const QString& cls)
{
    reports::ReportWindow*& w = g_engine->windows[cls];
    if (!w) {
        w = new reports::ReportWindow(cls == u"TF_Rktj" ? reports::rktjSpec() : reports::cktjSpec());
        w->resize(1366, 720);
        w->FormActivate();
        QApplication::processEvents();
    }
    return w;
}

void queryBench(benchmark::State& state, const QString& cls)
{
    reports::ReportWindow* w = window(cls);
    w->tdate1->setDate(QDate(2024, 1, 1));
    w->tdate2->setDate(QDate(2024, 12, 31));
    bench::StatementCount n;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w->btnSearch2Click();
        rows = w->cxGrid1->rowCount();
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
    state.counters["rows"] = rows;
    if (rows == 0) state.SkipWithError("the query listed nothing");
}

// The same statement and values stepped through, every column read once.
void floorQuery(benchmark::State& state, const QString& cls)
{
    const reports::ReportWindowSpec spec = cls == u"TF_Rktj" ? reports::rktjSpec() : reports::cktjSpec();
    reports::LedgerReportInput in;
    in.from = QDate(2024, 1, 1);
    in.to = QDate(2024, 12, 31);
    const reports::LedgerReportSql sql = reports::ledgerReportSql(spec.query, in);
    bench::StatementCount n;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        db::Statement st(F_DataModule->ADOConn, sql.sql);
        for (int i = 0; i < sql.params.size(); ++i) st.bind(i + 1, sql.params[i].toString());
        long long rows = 0;
        double sum = 0;
        while (st.next()) {
            for (int c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.text(c));
            sum += st.real(8);
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TF_DataModule sqlite, server;
    std::vector<Engine> engines{{"", &sqlite, {}}};
    std::printf("data set: %s\n", qPrintable(bench::openDataSet(sqlite.ADOConn)));
    if (const auto s = bench::benchServer()) {
        std::printf("server data set: %s\n", qPrintable(bench::openServerDataSet(server.ADOConn, *s)));
        engines.push_back({"server:", &server, {}});
    }
    for (Engine& e : engines) createMissingIndexes(e.module->ADOConn);
    F_DataModule = &sqlite;
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    showCostPrice = true;
    showSalePrice = true;

    bench::FloorReporter reporter;
    const struct {
        const char* name;
        const char* cls;
    } routines[] = {
        {"入库统计表/one year, nothing chosen", "TF_Rktj"},
        {"出库统计表/one year, nothing chosen", "TF_Cktj"},
    };
    for (Engine& e : engines) {
        Engine* engine = &e;
        for (const auto& r : routines) {
            const QString cls = QString::fromLatin1(r.cls);
            auto on = [engine](const std::function<void(benchmark::State&)>& f) {
                return [engine, f](benchmark::State& st) {
                    g_engine = engine;
                    F_DataModule = engine->module;
                    f(st);
                };
            };
            bench::timed(benchmark::RegisterBenchmark((engine->prefix + r.name).c_str(),
                                                      on([cls](benchmark::State& s) { queryBench(s, cls); })),
                         5);
            bench::timed(benchmark::RegisterBenchmark(("floor:" + engine->prefix + r.name).c_str(),
                                                      on([cls](benchmark::State& s) { floorQuery(s, cls); })),
                         5);
        }
    }
    // The window reads every row into its data set and grid; the floor only steps through them,
    // so only the time goal holds.
    for (const auto& r : routines) {
        reporter.setTarget(r.name, 1000000, 0);
        reporter.setInformation(std::string("server:") + r.name);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (Engine& e : engines)
        for (auto& [cls, w] : e.windows) delete w;
    F_DataModule = nullptr;
    return 0;
}
