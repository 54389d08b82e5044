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
struct Engine {
    std::string prefix;
    TF_DataModule* module = nullptr;
    TF_Cgjh* window = nullptr;
};
Engine* g_engine = nullptr;

db::Connection& conn() { return F_DataModule->ADOConn; }
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const QString kDate = QStringLiteral("2024-03-05");
QStringList g_codes;     // goods codes in id order
QStringList g_barcodes;  // their barcodes

void readGoods()
{
    db::Query q(&conn(), {});
    q.open(QStringLiteral("select g_sn,g_sptm from jxc_goods where g_sn<>'00000000' order by id"));
    for (q.first(); !q.eof(); q.next()) {
        g_codes << q.field(QStringLiteral("g_sn")).asString();
        g_barcodes << q.field(QStringLiteral("g_sptm")).asString();
    }
}

// Goods barcodes, extra-unit and extra barcodes in turn.
QString scanCode(int i)
{
    return i % 3 == 0 ? g_barcodes[(i * 131) % g_barcodes.size()]
           : i % 3 == 1 ? QStringLiteral("DW%1").arg((i * 17) % 5000)
                        : QStringLiteral("TM%1").arg((i * 17) % 5000);
}

// The receipt window on the current engine, built and activated once, shown at 1366x720.
TF_Cgjh* window()
{
    if (!g_engine->window) {
        showCostPrice = true;
        auto* w = new TF_Cgjh;
        w->resize(1366, 720);
        w->show();
        w->FormActivate();
        QApplication::processEvents();
        g_engine->window = w;
    }
    return g_engine->window;
}

void draftLines(const QString& number, int n)
{
    db::Transaction tx(conn());
    db::Statement ins(conn(), QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs,dw_name,g_sptm) "
                                             "values (?,?,2.5,4,10,'admin',4,1,'个','')"));
    for (int i = 0; i < n; ++i) ins.bind(1, number).bind(2, g_codes[(i * 37) % g_codes.size()]).runAgain();
    tx.commit();
}

// The document's rows and its log rows: each run finds the set as generated.
void removeDocument(const QString& number)
{
    db::Transaction tx(conn());
    for (const char* t : {"jxc_jhsp", "jxc_jhd", "jxc_goodslist", "jxc_ysyfk"})
        conn().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(QString::fromLatin1(t)), {number});
    conn().exec(QStringLiteral("delete from jxc_log where log_note like ?"), {QStringLiteral("%") + number + QStringLiteral("%")});
    tx.commit();
}

void removeLastLine(const QString& number)
{
    conn().exec(QStringLiteral("delete from jxc_jhsp where id=(select max(id) from jxc_jhsp where gl_djh=?)"), {number});
}

const bench::DocumentRows kRows{draftLines, removeDocument, removeLastLine};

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
    removeDocument(number);
    draftLines(number, 100);
    int k = 0;
    for (auto _ : state) {
        const QString code = scanCode(k++);
        const auto t0 = Clock::now();
        db::Statement find(conn(), QStringLiteral("select g_sn,'' as dw_name,1 as g_zhxs from jxc_goods where g_sptm=? "
                                                  "union all select g_sn,dw_name,g_zhxs from jxc_goodsdw where g_sptm=? "
                                                  "union all select g_sn,'',1 from jxc_goodstm where g_sptm=?"),
                           db::Statement::Quiet);
        find.bind(1, code).bind(2, code).bind(3, code);
        find.next();
        const QString goods = find.text(0);
        db::Statement price(conn(), QStringLiteral("select g_pjjj,dw_name from jxc_goods where g_sn=?"), db::Statement::Quiet);
        price.bind(1, goods);
        price.next();
        db::Statement ins(conn(), QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,g_zhxs,jh_zsl,dw_name,g_sptm) "
                                                 "values (?,?,?,1,?,'admin',?,?,?,?)"),
                          db::Statement::Quiet);
        ins.bind(1, number).bind(2, goods).bind(3, price.real(0)).bind(4, price.real(0)).bind(5, find.real(2));
        ins.bind(6, find.real(2)).bind(7, price.text(1)).bind(8, code).run();
        db::Statement read(conn(), QStringLiteral("select b.*,a.g_name from jxc_goods a,jxc_jhsp b where a.g_sn=b.g_sn and b.gl_djh=? "
                                                  "order by b.id"),
                           db::Statement::Quiet);
        read.bind(1, number);
        const int n = read.columnCount();
        while (read.next())
            for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(read.text(c));
        db::Statement sum(conn(), QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=?"), db::Statement::Quiet);
        sum.bind(1, number);
        sum.next();
        state.SetIterationTime(seconds(t0));
        if (goods.isEmpty()) state.SkipWithError("a barcode of the set was not found");
        removeLastLine(number);
    }
    removeDocument(number);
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
        removeDocument(number);
        draftLines(number, 100);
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
        removeDocument(saved);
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

void queryBench(benchmark::State& state, docframe::QueryView view) { bench::queryTabBench(state, window()->queryTab, view); }

void floorQuery(benchmark::State& state, docframe::QueryView view)
{
    bench::queryFloor(state, conn(), purchasing::ReceiptQuery(), view);
}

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
    std::vector<Engine> engines{{"", &sqlite}};
    std::printf("data set: %s\n", qPrintable(bench::openPurchasingSet(sqlite.ADOConn)));
    if (const auto s = bench::benchServer()) {
        std::printf("server data set: %s\n", qPrintable(bench::openServerPurchasingSet(server.ADOConn, *s)));
        engines.push_back({"server:", &server});
    }
    for (Engine& e : engines) createMissingIndexes(e.module->ADOConn);
    F_DataModule = &sqlite;
    readGoods();
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");

    bench::FloorReporter reporter;
    const std::string scan = "receipt/scan to a line, 100 lines on screen, extra units on";
    const std::string save = "receipt/save of 100 lines, pending";
    const std::string audited = "receipt/save of 100 lines, audited on save";
    const struct {
        const char* name;
        docframe::QueryView view;
        double target;
    } views[] = {
        {"receipt query/document view, all time, 10,000 receipts", docframe::QueryView::Documents, 150000},
        {"receipt query/per-goods view, all time, 100,000 lines", docframe::QueryView::GoodsTotals, 300000},
        {"receipt query/per-line view, all time, 100,000 ledger rows", docframe::QueryView::Lines, 600000},
    };
    const std::string detail = "receipt query/one receipt's ledger rows";
    for (Engine& e : engines) {
        Engine* engine = &e;
        // A routine and its floor on e's data module, timed `iterations` times.
        auto add = [engine](const std::string& name, const bench::Routine& routine, const bench::Routine& floor, int iterations) {
            bench::addWithFloor(engine->prefix, [engine] {
                g_engine = engine;
                F_DataModule = engine->module;
            }, name, routine, floor, iterations);
        };
        add(scan, scanBench, floorScan, 60);
        add(save, [](benchmark::State& s) { saveBench(s, false); }, floorSave, 20);
        add(audited, [](benchmark::State& s) { saveBench(s, true); }, floorSave, 20);
        for (const auto& v : views) {
            const docframe::QueryView view = v.view;
            add(v.name, [view](benchmark::State& s) { queryBench(s, view); }, [view](benchmark::State& s) { floorQuery(s, view); }, 5);
        }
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
    // The window reads every row into the grid's data set; the floor only steps through them.
    for (const auto& v : views) reporter.setTarget(v.name, v.target, 0);
    reporter.setTarget(detail, 10000, 0);
    // The goals are SQLite's; the server's figures stand beside them for information.
    for (const std::string& name : {scan, save, audited, detail}) reporter.setInformation("server:" + name);
    for (const auto& v : views) reporter.setInformation(std::string("server:") + v.name);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (Engine& e : engines) delete e.window;
    F_DataModule = nullptr;
    return 0;
}
