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
//    three lines each): the list opened and the first document's lines loaded, goal 500 ms;
//  - 进销存汇总表 over all time, at price and at cost, with "统计本期" ticked and cleared: the
//    build of the operator's work rows and their read-back, goal 1 s, next to the floor of one
//    grouped pass over the ledger;
//  - 进销存明细表 of one ordinary item (100 rows) over all time and of the 100,000-row item over
//    one month, by its exact code, goal 100 ms, next to the floor of that item's rows read through
//    its index.
// The stock ledger windows list goods through their class and the generated goods have none, so
// these two read a copy of the set whose goods stand in the factory class (with JXC_BENCH_ENGINE=pg
// also its copy on the server).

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
#include "reports/forms/jxchz.h"
#include "reports/forms/jxcmx.h"
#include "reports/forms/rktj.h"
#include "reports/stockqueries.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>

using namespace jxc;

namespace {

struct Engine : bench::EngineModule {
    std::map<QString, reports::ReportWindow*> windows;
};
Engine* g_engine = nullptr;

// Makes `e` the engine in use.
std::function<void()> selectEngine(Engine* e)
{
    return [e] {
        g_engine = e;
        F_DataModule = e->module;
    };
}

reports::ReportWindowSpec specOf(const QString& cls)
{
    if (cls == u"TF_Rktj") return reports::rktjSpec();
    if (cls == u"TF_Cktj") return reports::cktjSpec();
    if (cls == u"TF_Jxchz") return reports::jxchzSpec();
    return reports::jxcmxSpec();
}

reports::ReportWindow* window(const QString& cls)
{
    reports::ReportWindow*& w = g_engine->windows[cls];
    if (!w) {
        reports::ReportWindowSpec spec = specOf(cls);
        const auto make = spec.make;
        w = make ? make(std::move(spec)) : new reports::ReportWindow(std::move(spec));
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
    if (bench::searchBench(state, [w] {
            w->btnSearch2Click();
            return w->cxGrid1->rowCount();
        }) == 0)
        state.SkipWithError("the query listed nothing");
}

// The same statement and values stepped through, every column read once.
void floorQuery(benchmark::State& state, const QString& cls)
{
    const reports::ReportWindowSpec spec = cls == u"TF_Rktj" ? reports::rktjSpec() : reports::cktjSpec();
    reports::LedgerReportInput in;
    in.from = QDate(2024, 1, 1);
    in.to = QDate(2024, 12, 31);
    const reports::LedgerReportSql sql = reports::ledgerReportSql(F_DataModule->ADOConn, spec.query, in);
    bench::floorBench(state, [&sql] {
        db::Statement st(F_DataModule->ADOConn, sql.sql);
        for (int i = 0; i < sql.params.size(); ++i) st.bind(i + 1, sql.params[i].toString());
        double sum = 0;
        while (st.next()) {
            for (int c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.text(c));
            sum += st.real(8);
        }
        benchmark::DoNotOptimize(sum);
    });
}

// Steps through a statement's rows, every column read once.
void stepThrough(db::Connection& c, const reports::LedgerReportSql& sql)
{
    db::Statement st(c, sql.sql);
    for (int i = 0; i < sql.params.size(); ++i) st.bind(i + 1, sql.params[i].toString());
    bench::stepThrough(st);
}

TF_Kcbj* g_reminders = nullptr;

void remindersBench(benchmark::State& state)
{
    if (!g_reminders) {
        g_reminders = new TF_Kcbj;
        g_reminders->resize(1024, 700);
    }
    if (bench::searchBench(state, [] {
            g_reminders->btnSearch2Click();
            return g_reminders->cxGrid2->rowCount();
        }) == 0)
        state.SkipWithError("nobody owes anything");
}

void floorReminders(benchmark::State& state)
{
    const reports::LedgerReportSql sql = reports::receivableReminderSql(std::nullopt);
    bench::floorBench(state, [&sql] { stepThrough(F_DataModule->ADOConn, sql); });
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
    bench::searchBench(state, [] {
        g_documents->btnSearchClick();
        return g_documents->cxGrid1->rowCount() + g_documents->cxGrid2->rowCount();
    });
    if (g_documents->cxGrid2->rowCount() == 0) state.SkipWithError("no lines loaded");
}

void floorDocuments(benchmark::State& state)
{
    F_DataModule = g_documentSet;
    const reports::LedgerReportSql list = reports::documentQuerySql(QDate(2000, 1, 1), QDate(9999, 12, 31), QString());
    bench::floorBench(state, [&list] {
        stepThrough(g_documentSet->ADOConn, list);
        db::Statement first(g_documentSet->ADOConn, list.sql + QStringLiteral(" limit 1"));
        for (int i = 0; i < list.params.size(); ++i) first.bind(i + 1, list.params[i].toString());
        if (first.next()) stepThrough(g_documentSet->ADOConn, reports::documentLinesSql(first.text(0)));
    });
}

// The summary: one build and read-back per iteration, as "汇总(F2)" runs them.
void summaryBench(benchmark::State& state, bool atCost, bool periodOnly)
{
    auto* w = static_cast<reports::TF_Jxchz*>(window(QStringLiteral("TF_Jxchz")));
    w->tdate1->setDate(QDate(2000, 1, 1));
    w->tdate2->setDate(QDate(9999, 12, 31));
    w->chkCbj->setChecked(atCost);
    w->chkBq->setChecked(periodOnly);
    if (bench::searchBench(state, [w] {
            w->btnSearch1Click();
            return w->cxGrid1->rowCount();
        }) == 0)
        state.SkipWithError("the summary listed nothing");
}

// The least any summary must do: one grouped pass over the whole ledger, item by item through
// the goods index, stepped through.
void floorSummary(benchmark::State& state)
{
    bench::floorBench(state, [] {
        db::Statement st(g_engine->module->ADOConn,
                         QStringLiteral("select g.g_sn,sum(abs(l.gl_sl)),sum(abs(l.gl_zje)),max(l.id) from jxc_goods g "
                                        "cross join jxc_goodslist l where l.g_sn=g.g_sn and l.gl_kdrq>=? and l.gl_kdrq<=? "
                                        "group by g.g_sn"));
        st.bind(1, QStringLiteral("2000-01-01")).bind(2, QStringLiteral("9999-12-31 23:59:59"));
        double sum = 0;
        while (st.next()) sum += st.real(1) + st.real(2);
        benchmark::DoNotOptimize(sum);
    });
}

struct DetailCase {
    QString goods;
    QDate from, to;
};
DetailCase detailCase(bool big)
{
    if (big) return {bench::bigGoodsCode(), QDate(2024, 3, 1), QDate(2024, 3, 31)};
    return {bench::goodsCode(17), QDate(2000, 1, 1), QDate(9999, 12, 31)};
}

// The detail of one item by its exact code, as the stock query opens it.
void detailBench(benchmark::State& state, bool big)
{
    const DetailCase k = detailCase(big);
    auto* w = static_cast<reports::TF_Jxcmx*>(window(QStringLiteral("TF_Jxcmx")));
    w->tdate1->setDate(k.from);
    w->tdate2->setDate(k.to);
    w->tKey->setText(k.goods);
    w->chkJq->setChecked(true);
    if (bench::searchBench(state, [w] {
            w->btnSearch1Click();
            return w->cxGrid1->rowCount();
        }) == 0)
        state.SkipWithError("the detail listed nothing");
}

// The item's rows of the period read through the goods index, every column of the detail's
// width stepped once.
void floorDetail(benchmark::State& state, bool big)
{
    const DetailCase k = detailCase(big);
    bench::floorBench(state, [&k] {
        db::Statement st(g_engine->module->ADOConn,
                         QStringLiteral("select * from jxc_goodslist where g_sn=? and gl_kdrq>=? and gl_kdrq<=? "
                                        "order by gl_kdrq,id"));
        st.bind(1, k.goods).bind(2, k.from.toString(Qt::ISODate)).bind(3, k.to.toString(Qt::ISODate) + QStringLiteral(" 23:59:59"));
        bench::stepThrough(st);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TF_DataModule sqlite, server, documents;
    std::vector<Engine> engines;
    for (const bench::EngineModule& m : bench::openEngines(
             sqlite, server, [](db::Connection& c) { return bench::openDataSet(c); },
             [](db::Connection& c, const db::ServerConfig& s) { return bench::openServerDataSet(c, s); }))
        engines.push_back({m, {}});
    std::printf("document set: %s\n", qPrintable(bench::openDocumentSet(documents.ADOConn)));
    g_documentSet = &documents;
    // The stock ledger windows list goods through their class; the generated goods have none, so
    // they read a copy of the set whose goods stand in the factory class.
    TF_DataModule classed;
    {
        const QString copy = QFileInfo(bench::openDataSet(sqlite.ADOConn)).dir().filePath(QStringLiteral("ledger-classed.mdb"));
        bench::openGenerated(classed.ADOConn, copy, [&](db::Connection& c) {
            c.close();
            QFile::remove(copy);
            sqlite.ADOConn.exec(QStringLiteral("vacuum into ?"), {copy});
            c.open(copy);
            c.exec(QStringLiteral("update jxc_goods set gc_sn='1000'"));
        });
    }
    // A user's set carries no planner statistics (the program gathers none on files); the
    // generator's would hold for indexes the set had then and mislead the planner about newer ones.
    classed.ADOConn.exec(QStringLiteral("drop table if exists sqlite_stat1"));
    Engine classedEngine{{"", &classed}, {}};
    createMissingIndexes(classed.ADOConn);
    TF_DataModule serverClassed;
    Engine serverClassedEngine{{"server:", &serverClassed}, {}};
    std::vector<Engine*> classedEngines{&classedEngine};
    if (const auto s = bench::benchServer()) {
        std::printf("server ledger set in the factory class: %s\n",
                    qPrintable(bench::openServerFileCopy(serverClassed.ADOConn, *s, classed.ADOConn.fileName())));
        createMissingIndexes(serverClassed.ADOConn);
        classedEngines.push_back(&serverClassedEngine);
    }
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
        for (const auto& r : routines) {
            const QString cls = QString::fromLatin1(r.cls);
            bench::addWithFloor(e.prefix, selectEngine(&e), r.name, [cls](benchmark::State& s) { queryBench(s, cls); },
                                [cls](benchmark::State& s) { floorQuery(s, cls); }, 5);
        }
    }
    bench::addWithFloor("", [&sqlite] { F_DataModule = &sqlite; }, "今日事件提醒/receivables", remindersBench, floorReminders, 10);
    bench::addWithFloor("", [] {}, "单据查询/all time, first lines", documentsBench, floorDocuments, 5);
    reporter.setTarget("今日事件提醒/receivables", 100000, 0);
    reporter.setTarget("单据查询/all time, first lines", 500000, 0);
    const struct {
        const char* name;
        bool atCost;
        bool periodOnly;
    } summaries[] = {
        {"进销存汇总表/all time, at price, 统计本期", false, true},
        {"进销存汇总表/all time, at price, every item", false, false},
        {"进销存汇总表/all time, at cost, 统计本期", true, true},
        {"进销存汇总表/all time, at cost, every item", true, false},
    };
    const struct {
        const char* name;
        bool big;
    } details[] = {
        {"进销存明细表/an item of 100 rows, all time, exact code", false},
        {"进销存明细表/the 100,000-row item, one month, exact code", true},
    };
    for (Engine* engine : classedEngines) {
        for (const auto& r : summaries) {
            const bool atCost = r.atCost, periodOnly = r.periodOnly;
            bench::addWithFloor(engine->prefix, selectEngine(engine),
                                r.name, [atCost, periodOnly](benchmark::State& s) { summaryBench(s, atCost, periodOnly); },
                                floorSummary, 5);
        }
        for (const auto& r : details) {
            const bool big = r.big;
            bench::addWithFloor(engine->prefix, selectEngine(engine), r.name, [big](benchmark::State& s) { detailBench(s, big); },
                                [big](benchmark::State& s) { floorDetail(s, big); }, 5);
        }
    }
    // The summary writes and reads back what its floor only sums; the detail adds the goods and
    // class and the grid: their time goals hold (1 s, 1.5 s on the server, and 100 ms), not a ratio.
    for (const auto& r : summaries) {
        reporter.setTarget(r.name, 1000000, 0);
        reporter.setTarget(std::string("server:") + r.name, 1500000, 0);
    }
    for (const auto& r : details) {
        reporter.setTarget(r.name, 100000, 0);
        reporter.setInformation(std::string("server:") + r.name);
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
    for (Engine* e : classedEngines)
        for (auto& [cls, w] : e->windows) delete w;
    delete g_reminders;
    delete g_documents;
    F_DataModule = nullptr;
    return 0;
}
