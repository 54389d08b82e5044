// The ledger report windows on the generated ledger set (10,000 goods with 100 ledger rows each
// and one item with 100,000, spread over three years from 2023-01-01):
//  - 入库统计表 over the year 2024, nothing chosen: the window's query command (the statement
//    built, the rows read into its data set, the grid rebuilt);
//  - 出库统计表 over the same year;
// each next to its floor (the same rows and columns stepped through by a plain statement). With
// JXC_BENCH_ENGINE=pg both run again on a PostgreSQL server ("server:<routine>"), for information
// beside the SQLite figures. Besides:
//  - 今日事件提醒, the receivables page over the set's 100,000 partner-ledger rows (it runs after
//    every login): goal 100 ms;
//  - 单据查询 over "所有时间" on the document set (100,000 audited documents of the eight kinds with
//    three lines each): the list opened and the first document's lines loaded, goal 500 ms.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/statement.h"
#include "platform/grid/dbgrid.h"
#include "reports/forms/reportframe.h"
#include "reports/forms/djcx.h"
#include "reports/forms/kcbj.h"
#include "reports/forms/rktj.h"
#include "reports/stockqueries.h"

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

// Steps through a statement's rows, every column read once.
void stepThrough(db::Connection& c, const reports::LedgerReportSql& sql)
{
    db::Statement st(c, sql.sql);
    for (int i = 0; i < sql.params.size(); ++i) st.bind(i + 1, sql.params[i].toString());
    long long rows = 0;
    while (st.next()) {
        for (int col = 0; col < st.columnCount(); ++col) benchmark::DoNotOptimize(st.text(col));
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
}

TF_Kcbj* g_reminders = nullptr;

void remindersBench(benchmark::State& state)
{
    if (!g_reminders) {
        g_reminders = new TF_Kcbj;
        g_reminders->resize(1024, 700);
    }
    bench::StatementCount n;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        g_reminders->btnSearch2Click();
        rows = g_reminders->cxGrid2->rowCount();
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
    state.counters["rows"] = rows;
    if (rows == 0) state.SkipWithError("nobody owes anything");
}

void floorReminders(benchmark::State& state)
{
    const reports::LedgerReportSql sql = reports::receivableReminderSql(std::nullopt);
    bench::StatementCount n;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        stepThrough(F_DataModule->ADOConn, sql);
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
}

TF_Djcx* g_documents = nullptr;
TF_DataModule* g_documentSet = nullptr;

void documentsBench(benchmark::State& state)
{
    F_DataModule = g_documentSet;
    if (!g_documents) {
        g_documents = new TF_Djcx;
        g_documents->resize(1024, 700);
    }
    g_documents->tdate1->setDate(QDate(2000, 1, 1));
    g_documents->tdate2->setDate(QDate(9999, 12, 31));
    bench::StatementCount n;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        g_documents->btnSearchClick();
        rows = g_documents->cxGrid1->rowCount() + g_documents->cxGrid2->rowCount();
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
    state.counters["rows"] = rows;
    if (g_documents->cxGrid2->rowCount() == 0) state.SkipWithError("no lines loaded");
}

void floorDocuments(benchmark::State& state)
{
    F_DataModule = g_documentSet;
    const reports::LedgerReportSql list = reports::documentQuerySql(QDate(2000, 1, 1), QDate(9999, 12, 31), QString());
    bench::StatementCount n;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        stepThrough(g_documentSet->ADOConn, list);
        db::Statement first(g_documentSet->ADOConn, list.sql + QStringLiteral(" limit 1"));
        for (int i = 0; i < list.params.size(); ++i) first.bind(i + 1, list.params[i].toString());
        if (first.next()) stepThrough(g_documentSet->ADOConn, reports::documentLinesSql(first.text(0)));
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

    TF_DataModule sqlite, server, documents;
    std::vector<Engine> engines{{"", &sqlite, {}}};
    std::printf("data set: %s\n", qPrintable(bench::openDataSet(sqlite.ADOConn)));
    if (const auto s = bench::benchServer()) {
        std::printf("server data set: %s\n", qPrintable(bench::openServerDataSet(server.ADOConn, *s)));
        engines.push_back({"server:", &server, {}});
    }
    std::printf("document set: %s\n", qPrintable(bench::openDocumentSet(documents.ADOConn)));
    g_documentSet = &documents;
    for (Engine& e : engines) createMissingIndexes(e.module->ADOConn);
    createMissingIndexes(documents.ADOConn);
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
    {
        auto onSqlite = [&sqlite](const std::function<void(benchmark::State&)>& f) {
            return [&sqlite, f](benchmark::State& st) {
                F_DataModule = &sqlite;
                f(st);
            };
        };
        bench::timed(benchmark::RegisterBenchmark("今日事件提醒/receivables", onSqlite(remindersBench)), 10);
        bench::timed(benchmark::RegisterBenchmark("floor:今日事件提醒/receivables", onSqlite(floorReminders)), 10);
        bench::timed(benchmark::RegisterBenchmark("单据查询/all time, first lines", documentsBench), 5);
        bench::timed(benchmark::RegisterBenchmark("floor:单据查询/all time, first lines", floorDocuments), 5);
        reporter.setTarget("今日事件提醒/receivables", 100000, 0);
        reporter.setTarget("单据查询/all time, first lines", 500000, 0);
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
    delete g_reminders;
    delete g_documents;
    F_DataModule = nullptr;
    return 0;
}
