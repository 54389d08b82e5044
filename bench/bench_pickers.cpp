// The goods picker on the catalogue set (50,000 goods in 300 classes of three levels, every
// hundredth disabled), as the purchase receipt's picker shows it:
//  - opened: the window built and shown, its class tree, its first screenful of goods and its
//    staged rows read and painted;
//  - a keystroke in the search box (a name's first two characters and its third, one after the
//    other), and the first character of a search, each with the list read again and painted;
//  - a class picked in the class tab (two leaf classes of about 200 goods in turn);
// each next to its floor: plain SQL reading the same rows (every listed goods item's id and code
// in the list's order, and one block of whole rows). With JXC_BENCH_ENGINE=pg all of it runs again
// on a PostgreSQL server ("server:<routine>"), for information beside the SQLite figures.

#include "benchdocs.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "docframe/goodslist.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "purchasing/forms/cgjh_add.h"
#include "purchasing/receiptservice.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <chrono>
#include <memory>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

db::Connection& conn() { return F_DataModule->ADOConn; }
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const QString kNumber = QStringLiteral("CJ24030599001");
const QString kDate = QStringLiteral("2024-03-05");
// The receipt picker's list without a supplier, as the floors read it.
const QString kList = QStringLiteral("select *,g_kc as kc_sl from jxc_goods where coalesce(g_jy,0)=0 and g_sn<>'00000000' "
                                     "order by g_cgpl desc,g_sn");

int enabledGoods()
{
    return static_cast<int>(db::scalarText(conn(), QStringLiteral("select count(*) from jxc_goods where coalesce(g_jy,0)=0 and "
                                                                  "g_sn<>'00000000'"))
                                .toInt());
}

std::unique_ptr<TF_Cgjh_Add> openPicker(purchasing::ReceiptService& service)
{
    auto p = std::make_unique<TF_Cgjh_Add>(service, kNumber, kDate, QString(), false);
    p->FormCreate();
    p->show();
    QApplication::processEvents();
    return p;
}

// The list's keys stepped through, then the first block of whole rows: what the picker reads.
int floorList(const db::Query::OnDemand& d) { return bench::stepOnDemandList(conn(), d); }

// ---- opening --------------------------------------------------------------------------------------

void openBench(benchmark::State& state)
{
    purchasing::ReceiptService service;
    const int expected = enabledGoods();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::unique_ptr<TF_Cgjh_Add> p = openPicker(service);
        state.SetIterationTime(seconds(t0));
        if (p->goodsGrid1->rowCount() != expected) state.SkipWithError("the picker does not list every enabled goods item");
        p->hide();
    }
}

void floorOpen(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        floorList(docframe::goodsListOnDemand(kList, {}, {}));
        db::Statement classes(conn(), QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by gc_key"),
                              db::Statement::Quiet);
        while (classes.next()) {
            for (int c = 0; c < classes.columnCount(); ++c) (void)classes.value(c);
        }
        state.SetIterationTime(seconds(t0));
    }
}

// ---- the search box ------------------------------------------------------------------------------

// A name's first characters, as typed: the second and the third one in turn.
QString typedKey(int k, int length) { return bench::catalogueGoodsName(12345).left(length + k % 2); }

void keystrokeBench(benchmark::State& state, int length)
{
    purchasing::ReceiptService service;
    std::unique_ptr<TF_Cgjh_Add> p = openPicker(service);
    int k = 0;
    double statements = 0;
    for (auto _ : state) {
        const QString key = typedKey(k++, length);
        bench::StatementCount n;
        const auto t0 = Clock::now();
        p->tkey->setText(key);
        p->hcjSx();
        QApplication::processEvents();
        state.SetIterationTime(seconds(t0));
        statements += static_cast<double>(n.count());
        if (p->goodsGrid1->rowCount() == 0) state.SkipWithError("a search that lists nothing");
    }
    bench::reportStatements(state, statements);
    p->hide();
}

void floorKeystroke(benchmark::State& state, int length)
{
    int k = 0;
    for (auto _ : state) {
        const QString key = typedKey(k++, length);
        const auto t0 = Clock::now();
        floorList(docframe::goodsListOnDemand(kList, {}, key));
        state.SetIterationTime(seconds(t0));
    }
}

// ---- the class tab -------------------------------------------------------------------------------

// Two leaf classes in turn.
QString classCode(int k) { return k % 2 ? bench::catalogueClassCode(1, 2, 3) : bench::catalogueClassCode(0, 0, 0); }

void classBench(benchmark::State& state)
{
    purchasing::ReceiptService service;
    std::unique_ptr<TF_Cgjh_Add> p = openPicker(service);
    p->cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        const QString key = db::scalarText(conn(), QStringLiteral("select gc_key from jxc_goodsclass where gc_sn=?"), {classCode(k++)});
        const auto t0 = Clock::now();
        p->classTree->selectByKey(key);
        p->cxPageChange();
        QApplication::processEvents();
        state.SetIterationTime(seconds(t0));
        if (p->goodsGrid2->rowCount() == 0) state.SkipWithError("a class that lists nothing");
    }
    p->hide();
}

void floorClass(benchmark::State& state)
{
    const QString list = QStringLiteral("select *,g_kc as kc_sl from jxc_goods where coalesce(g_jy,0)=0 and g_sn<>'00000000' "
                                        "and gc_sn=? order by g_cgpl desc,g_sn");
    int k = 0;
    for (auto _ : state) {
        const QString cls = classCode(k++);
        const auto t0 = Clock::now();
        floorList(docframe::goodsListOnDemand(list, {cls}, {}));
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

    bench::FloorReporter reporter;
    const std::string open = "picker/opened over 50,000 goods";
    const std::string keystroke = "picker/keystroke in the search box (2nd and 3rd character)";
    const std::string first = "picker/first character in the search box";
    const std::string cls = "picker/class picked (about 200 goods)";
    for (bench::EngineModule& e : engines) {
        bench::EngineModule* engine = &e;
        auto add = [engine](const std::string& name, const bench::Routine& routine, const bench::Routine& floor, int iterations) {
            bench::addWithFloor(engine->prefix, [engine] { F_DataModule = engine->module; }, name, routine, floor, iterations);
        };
        add(open, openBench, floorOpen, 10);
        add(keystroke, [](benchmark::State& s) { keystrokeBench(s, 2); }, [](benchmark::State& s) { floorKeystroke(s, 2); }, 24);
        add(first, [](benchmark::State& s) { keystrokeBench(s, 1); }, [](benchmark::State& s) { floorKeystroke(s, 1); }, 24);
        add(cls, classBench, floorClass, 24);
    }
    // The window's figures include building and painting it offscreen, which plain SQL has no
    // share in: the time goals hold.
    reporter.setTarget(open, 300000, 0);
    reporter.setTarget(keystroke, 50000, 0);
    reporter.setTarget(cls, 100000, 0);
    // A first character lists most of the catalogue again: shown beside the keystroke's goal.
    reporter.setInformation(first);
    for (const std::string& name : {open, keystroke, first, cls}) reporter.setInformation("server:" + name);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    F_DataModule = nullptr;
    return 0;
}
