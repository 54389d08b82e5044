// The purchase receipt's entry on the purchasing set (50,000 goods with barcodes, 5,000 extra
// units, 5,000 extra barcodes, 1,000 suppliers, 10,000 audited receipts of 10 lines with their
// ledger rows):
//  - a scan to a line through the receipt window's own command, with 100 lines on screen and
//    extra units on: the scan written, the entry grid reopened and repainted, the payable summed;
//  - saving a 100-line receipt pending, and with audit on save;
//  - the receipt window's query tab, period "所有时间": each view through the tab's query command,
//    and one receipt's ledger rows (the document view's detail);
// each next to its floor (plain SQL doing the same rows), with the statements each command runs.
// With JXC_BENCH_ENGINE=pg all of it runs again on a PostgreSQL server ("server:<routine>"), for
// information beside the SQLite figures.

#include "benchdocs.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "posting/cancelaudit.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/receiptquery.h"
#include "purchasing/receiptservice.h"
#include "docframe/forms/querytab.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>

#include <chrono>
#include <functional>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

// One data module per engine, each with its receipt window; a benchmark makes its engine's module
// the current one first.
struct Engine : bench::EngineModule {
    TF_Cgjh* window = nullptr;
};
Engine* g_engine = nullptr;

db::Connection& conn() { return F_DataModule->ADOConn; }
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const QString kDate = QStringLiteral("2024-03-05");
QStringList g_codes;     // goods codes in id order
QStringList g_barcodes;  // their barcodes

// Goods barcodes, extra-unit and extra barcodes in turn.
QString scanCode(int i) { return bench::scanCandidate(i, g_barcodes); }

// The receipt window on the current engine, built and activated once, shown at 1366x720.
TF_Cgjh* window()
{
    if (!g_engine->window) {
        showCostPrice = true;
        g_engine->window = bench::shownWindow(new TF_Cgjh);
    }
    return g_engine->window;
}

const bench::DocumentRows kRows = bench::documentRows(
    QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_jhd"),
    QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs,dw_name,g_sptm) "
                   "values (?,?,2.5,4,10,'admin',4,1,'个','')"),
    g_codes);

// ---- scan ----------------------------------------------------------------------------------------

void scanBench(benchmark::State& state)
{
    csFzdw = QStringLiteral("1");
    csBarcode = QStringLiteral("0");
    bench::windowScanBench(state, window(), QStringLiteral("CJ24030599001"), scanCode, kRows);
}

// The plainest way to the same rows: the barcode looked up in the three tables at once, the
// price read, the line written, the 100 lines read back with their goods, the payable summed.
void floorScan(benchmark::State& state)
{
    const QString number = QStringLiteral("CJ24030599002");
    kRows.remove(number);
    kRows.draft(number, 100);
    int k = 0;
    for (auto _ : state) {
        const QString code = scanCode(k++);
        const auto t0 = Clock::now();
        const bench::FoundCode found = bench::findCode(conn(), code);
        const QString& goods = found.goods;
        db::Statement price(conn(), QStringLiteral("select g_pjjj,dw_name from jxc_goods where g_sn=?"), db::Statement::Quiet);
        price.bind(1, goods);
        price.next();
        db::Statement ins(conn(), QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,g_zhxs,jh_zsl,dw_name,g_sptm) "
                                                 "values (?,?,?,1,?,'admin',?,?,?,?)"),
                          db::Statement::Quiet);
        ins.bind(1, number).bind(2, goods).bind(3, price.real(0)).bind(4, price.real(0)).bind(5, found.factor);
        ins.bind(6, found.factor).bind(7, price.text(1)).bind(8, code).run();
        bench::readLinesBack(conn(), QStringLiteral("jxc_jhsp"), number);
        db::Statement sum(conn(), QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=?"), db::Statement::Quiet);
        sum.bind(1, number);
        sum.next();
        state.SetIterationTime(seconds(t0));
        if (goods.isEmpty()) state.SkipWithError("a barcode of the set was not found");
        kRows.removeLastLine(number);
    }
    kRows.remove(number);
}

// ---- save ----------------------------------------------------------------------------------------

void saveBench(benchmark::State& state, bool audit)
{
    csShdj = audit ? QStringLiteral("1") : QStringLiteral("0");
    csXsjgts = QStringLiteral("1");
    purchasing::ReceiptService service;
    int k = 0;
    double statements = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("CJ240305%1").arg(20001 + k++);
        kRows.remove(number);
        kRows.draft(number, 100);
        docframe::SaveInput in;
        in.number = number;
        in.date = kDate;
        in.partnerText = QStringLiteral("供货商1");
        in.partnerCode = QStringLiteral("G1");
        in.paid = 990;  // 10 short of the payable: a discount line as well
        in.settlement = 0;
        cmd::Answers yes;
        yes.accept(service.saveQuestion(docframe::EntrySettings::current()));
        QString saved;
        bench::StatementCount n;
        const auto t0 = Clock::now();
        const cmd::Outcome o = service.save(in, yes, &saved);
        state.SetIterationTime(seconds(t0));
        statements += static_cast<double>(n.count());
        if (!o.isDone() || !o.message.isEmpty()) state.SkipWithError("the save did not go through");
        // The audited receipt's postings are reversed, so that every run finds the set as generated.
        if (audit) {
            const cmd::Outcome c = posting::cancelAudit(conn(), posting::DocType::CJ, saved, {}, posting::CancelMode::Quiet);
            if (!c.isDone()) state.SkipWithError(("the audited receipt could not be cancelled: " + c.message.toStdString()).c_str());
        }
        kRows.remove(saved);
    }
    bench::reportStatements(state, statements);
    csShdj.clear();
}

// The same rows by plain statements: the operator's lines counted, the number checked against
// saved headers and other operators' lines, the payable summed, the header, the discount line and
// the log row written.
void floorSave(benchmark::State& state)
{
    bench::saveFloor(state, conn(),
                     {QStringLiteral("CJ240305"), QStringLiteral("jxc_jhsp"), QStringLiteral("jxc_jhd"), QStringLiteral("jh_zje"),
                      QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_status) values (?,'G1',?,?,990,0)"),
                      QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_zje,a_name) values (?,'00000000',-10,'admin')"), kDate},
                     kRows);
}

// ---- query tab -----------------------------------------------------------------------------------

void detailBench(benchmark::State& state)
{
    docframe::QueryTab* tab = window()->queryTab;
    bench::showAllTime(tab, docframe::QueryView::Documents);
    tab->btnSearchClick();
    grid::DBGrid* list = tab->listGrid(docframe::QueryView::Documents);
    int k = 0;
    for (auto _ : state) {
        list->setFocusedRow((k++ * 389) % list->rowCount());
        const auto t0 = Clock::now();
        tab->showDocumentDetail();
        state.SetIterationTime(seconds(t0));
        if (tab->detailGrid(docframe::QueryView::Documents)->rowCount() != 10) state.SkipWithError("a receipt without its 10 rows");
    }
}

void floorDetail(benchmark::State& state)
{
    const purchasing::ReceiptQuery source;
    int k = 0;
    for (auto _ : state) {
        const docframe::QuerySql q = source.documentDetail(bench::purchasingReceiptNumber((k++ * 389) % 10000));
        const auto t0 = Clock::now();
        db::Statement st(conn(), q.sql, db::Statement::Quiet);
        st.bindAll(q.params);
        const int n = st.columnCount();
        int rows = 0;
        while (st.next()) {
            ++rows;
            for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(st.text(c));
        }
        state.SetIterationTime(seconds(t0));
        if (rows != 10) state.SkipWithError("a receipt without its 10 rows");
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
    std::vector<Engine> engines;
    for (const bench::EngineModule& m : bench::openEngines(
             sqlite, server, [](db::Connection& c) { return bench::openPurchasingSet(c); },
             [](db::Connection& c, const db::ServerConfig& s) { return bench::openServerPurchasingSet(c, s); }))
        engines.push_back({m});
    for (Engine& e : engines) createMissingIndexes(e.module->ADOConn);
    bench::readGoods(conn(), g_codes, g_barcodes);
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");

    bench::FloorReporter reporter;
    const std::string scan = "receipt/scan to a line, 100 lines on screen, extra units on";
    const std::string save = "receipt/save of 100 lines, pending";
    const std::string audited = "receipt/save of 100 lines, audited on save";
    const std::vector<bench::QueryViewRoutine> views{
        {"receipt query/document view, all time, 10,000 receipts", docframe::QueryView::Documents, 150000},
        {"receipt query/per-goods view, all time, 100,000 lines", docframe::QueryView::GoodsTotals, 300000},
        {"receipt query/per-line view, all time, 100,000 ledger rows", docframe::QueryView::Lines, 600000},
    };
    const auto source = std::make_shared<purchasing::ReceiptQuery>();
    const std::string detail = "receipt query/one receipt's ledger rows";
    for (Engine& e : engines) {
        auto add = [&e](const std::string& name, const bench::Routine& routine, const bench::Routine& floor, int iterations) {
            bench::addOnEngine(e, [engine = &e] { g_engine = engine; }, name, routine, floor, iterations);
        };
        add(scan, scanBench, floorScan, 60);
        add(save, [](benchmark::State& s) { saveBench(s, false); }, floorSave, 20);
        add(audited, [](benchmark::State& s) { saveBench(s, true); }, floorSave, 20);
        bench::addQueryViews(add, views, [] { return window()->queryTab; }, source);
        add(detail, detailBench, floorDetail, 50);
    }
    // The window's figure includes repainting the entry tab with its grid (a few ms offscreen),
    // which plain SQL has no share in: only the time goal holds.
    reporter.setTarget(scan, 100000, 0);
    // Both the save and its floor are dominated by one commit's sync, which on a shared machine
    // varies more than the few statements between them (13 against 8): the time goal holds.
    reporter.setTarget(save, 50000, 0);
    // Its floor writes only the save's own rows; the audit's postings have their floors in
    // bench_posting2, so only the time goal holds here.
    reporter.setTarget(audited, 100000, 0);
    bench::setQueryViewGoals(reporter, views);
    reporter.setTarget(detail, 10000, 0);
    // The goals are SQLite's; the server's figures stand beside them for information.
    for (const std::string& name : {scan, save, audited, detail}) reporter.setInformation("server:" + name);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (Engine& e : engines) delete e.window;
    F_DataModule = nullptr;
    return 0;
}
