// The purchase receipt's entry on the purchasing set (50,000 goods with barcodes, 5,000 extra
// units, 5,000 extra barcodes, 1,000 suppliers, 10,000 audited receipts of 10 lines with their
// ledger rows):
//  - a scan to a line as the window runs it, with 100 lines on screen and extra units on: the
//    receipt service's scan, the entry grid's query reopened and the payable summed;
//  - saving a 100-line receipt pending, and with audit on save;
//  - the receipt window's query tab over 10,000 audited 10-line receipts with their ledger rows
//    (added on first use), period "所有时间": each view through the tab's query command, and one
//    receipt's ledger rows (the document view's detail);
// each next to its floor (plain SQLite doing the same rows).

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "purchasing/forms/cgjh.h"
#include "purchasing/receiptquery.h"
#include "purchasing/receiptservice.h"
#include "docframe/forms/querytab.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QDateEdit>

#include <chrono>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

db::Connection& conn() { return F_DataModule->ADOConn; }
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const QString kDate = QStringLiteral("2024-03-05");
QStringList g_codes;     // goods codes in id order
QStringList g_barcodes;  // their barcodes

void open()
{
    if (conn().isOpen()) return;
    const QString path = bench::openPurchasingSet(conn());
    createMissingIndexes(conn());
    std::fprintf(stderr, "data set: %s\n", qPrintable(path));
    db::Query q(&conn(), {});
    q.open(QStringLiteral("select g_sn,g_sptm from jxc_goods order by id"));
    for (q.first(); !q.eof(); q.next()) {
        g_codes << q.field(QStringLiteral("g_sn")).asString();
        g_barcodes << q.field(QStringLiteral("g_sptm")).asString();
    }
}

void draftLines(const QString& number, int n)
{
    db::Transaction tx(conn());
    db::Statement ins(conn(), QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs,dw_name,g_sptm) "
                                             "values (?,?,2.5,4,10,'admin',4,1,'个','')"));
    for (int i = 0; i < n; ++i) ins.bind(1, number).bind(2, g_codes[(i * 37) % g_codes.size()]).runAgain();
    tx.commit();
}

void removeDocument(const QString& number)
{
    db::Transaction tx(conn());
    for (const char* t : {"jxc_jhsp", "jxc_jhd", "jxc_goodslist", "jxc_ysyfk"})
        conn().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(QString::fromLatin1(t)), {number});
    tx.commit();
}

// ---- scan ----------------------------------------------------------------------------------------

void scanBench(benchmark::State& state)
{
    open();
    csFzdw = QStringLiteral("1");
    csBarcode = QStringLiteral("0");
    purchasing::ReceiptService service;
    const QString number = QStringLiteral("CJ24030599001");
    removeDocument(number);
    draftLines(number, 100);
    db::Query lines(&conn(), {});
    int k = 0;
    for (auto _ : state) {
        // Goods barcodes, extra-unit and extra barcodes in turn.
        const int i = k++;
        const QString code = i % 3 == 0 ? g_barcodes[(i * 131) % g_barcodes.size()]
                             : i % 3 == 1 ? QStringLiteral("DW%1").arg(i % 5000)
                                          : QStringLiteral("TM%1").arg(i % 5000);
        QString n = number;
        const auto t0 = Clock::now();
        service.scan(n, kDate, code);
        lines.open(service.draftSql(), service.draftParams(n));
        benchmark::DoNotOptimize(service.entryTotal(n));
        state.SetIterationTime(seconds(t0));
        conn().exec(QStringLiteral("delete from jxc_jhsp where id=(select max(id) from jxc_jhsp where gl_djh=?)"), {number});
    }
    removeDocument(number);
}

void floorScan(benchmark::State& state)
{
    open();
    const QString number = QStringLiteral("CJ24030599002");
    removeDocument(number);
    draftLines(number, 100);
    int k = 0;
    for (auto _ : state) {
        const QString code = g_barcodes[(k++ * 131) % g_barcodes.size()];
        const auto t0 = Clock::now();
        db::Statement find(conn(), QStringLiteral("select g_sn,g_pjjj,dw_name from jxc_goods where g_sn=? or g_sptm=? limit 1"), db::Statement::Quiet);
        find.bind(1, code).bind(2, code);
        find.next();
        const QString goods = find.text(0);
        db::Statement ins(conn(), QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name) values (?,?,1,1,1,'admin')"),
                          db::Statement::Quiet);
        ins.bind(1, number).bind(2, goods).run();
        db::Statement read(conn(), QStringLiteral("select b.*,a.g_name from jxc_goods a,jxc_jhsp b where a.g_sn=b.g_sn and b.gl_djh=? "
                                                  "order by b.id"),
                           db::Statement::Quiet);
        read.bind(1, number);
        while (read.next()) benchmark::DoNotOptimize(read.text(0));
        db::Statement sum(conn(), QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=?"), db::Statement::Quiet);
        sum.bind(1, number);
        sum.next();
        state.SetIterationTime(seconds(t0));
        conn().exec(QStringLiteral("delete from jxc_jhsp where id=(select max(id) from jxc_jhsp where gl_djh=?)"), {number});
    }
    removeDocument(number);
}

// ---- save ----------------------------------------------------------------------------------------

void saveBench(benchmark::State& state, bool audit)
{
    open();
    csShdj = audit ? QStringLiteral("1") : QStringLiteral("0");
    csXsjgts = QStringLiteral("1");
    purchasing::ReceiptService service;
    int k = 0;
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
        const auto t0 = Clock::now();
        const cmd::Outcome o = service.save(in, yes, &saved);
        state.SetIterationTime(seconds(t0));
        if (!o.isDone()) state.SkipWithError("the save did not go through");
        removeDocument(saved);
    }
    csShdj.clear();
}

void floorSave(benchmark::State& state)
{
    open();
    int k = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("CJ240305%1").arg(30001 + k++);
        removeDocument(number);
        draftLines(number, 100);
        const auto t0 = Clock::now();
        conn().exec(QStringLiteral("begin"));
        db::Statement sum(conn(), QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=?"), db::Statement::Quiet);
        sum.bind(1, number);
        sum.next();
        db::Statement h(conn(), QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_status) values (?,'G1',?,?,990,0)"),
                        db::Statement::Quiet);
        h.bind(1, number).bind(2, kDate).bind(3, sum.real(0)).run();
        db::Statement d(conn(), QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_zje,a_name) values (?,'00000000',-10,'admin')"),
                        db::Statement::Quiet);
        d.bind(1, number).run();
        conn().exec(QStringLiteral("commit"));
        state.SetIterationTime(seconds(t0));
        removeDocument(number);
    }
}

// ---- query tab -----------------------------------------------------------------------------------

constexpr int kAuditedReceipts = 10000;

// 10,000 audited receipts of 10 lines each with their stock-ledger rows, spread over 2023 and
// early 2024 and over the first 200 suppliers, written straight (the audit's own speed has its
// bench in bench_posting2).
void addAuditedReceipts()
{
    if (db::scalarText(conn(), QStringLiteral("select count(*) from jxc_jhd where j_status=1 and gl_djh like 'CJ2%'")).toInt() >= kAuditedReceipts)
        return;
    db::Transaction tx(conn());
    db::Statement header(conn(), QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_note,a_name,j_status,j_checker,"
                                                "j_chkrq,j_yhje,j_jsfs,gl_djh2,ck_sn,u_sn) values (?,?,?,?,?,'','admin',1,'admin',?,0,1,'','','')"));
    db::Statement line(conn(), QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs,dw_name,g_sptm) "
                                              "values (?,?,?,?,?,'admin',?,1,'个','')"));
    db::Statement ledger(conn(), QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gl_dj,gl_sl,gl_zje,"
                                                "gl_checker,gl_chkrq,a_name,ghs_sn,ghs_name,gg_name,color_name,gl_djh2,t_ph,t_lh,gl_kc,"
                                                "gl_pjjj,gl_kczje) values ('cj',?,?,?,?,'个',?,?,?,'admin',?,'admin',?,?,'','','','','',0,0,0)"));
    const QDate first(2023, 1, 1);
    for (int r = 0; r < kAuditedReceipts; ++r) {
        const QDate day = first.addDays(r / 25);
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
        const QString number = QStringLiteral("CJ%1%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(10001 + r % 25);
        const int supplier = r % 200;
        double total = 0;
        for (int i = 0; i < 10; ++i) {
            const QString goods = g_codes[(r * 10 + i) * 7 % g_codes.size()];
            const double qty = 1 + (r + i) % 9;
            const double price = 2.5 + (i % 4);
            total += qty * price;
            line.bind(1, number).bind(2, goods).bind(3, price).bind(4, qty).bind(5, qty * price).bind(6, qty).runAgain();
            ledger.bind(1, number).bind(2, date).bind(3, goods).bind(4, QStringLiteral("商品")).bind(5, price).bind(6, qty)
                .bind(7, qty * price).bind(8, date).bind(9, QStringLiteral("G%1").arg(supplier))
                .bind(10, QStringLiteral("供货商%1").arg(supplier)).runAgain();
        }
        header.bind(1, number).bind(2, QStringLiteral("G%1").arg(supplier)).bind(3, date).bind(4, total).bind(5, total)
            .bind(6, date).runAgain();
    }
    tx.commit();
    conn().exec(QStringLiteral("analyze"));
}

// The window's query tab, built once; its views are queried through its own command.
TF_Cgjh* queryWindow()
{
    static TF_Cgjh* w = [] {
        auto* window = new TF_Cgjh;
        window->resize(1366, 720);
        showCostPrice = true;
        window->queryTab->tdate1->setDate(QDate(2000, 1, 1));
        window->queryTab->tdate2->setDate(QDate(9999, 12, 31));
        return window;
    }();
    return w;
}

void queryBench(benchmark::State& state, docframe::QueryView view)
{
    open();
    addAuditedReceipts();
    docframe::QueryTab* tab = queryWindow()->queryTab;
    tab->setView(view);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tab->btnSearchClick();
        state.SetIterationTime(seconds(t0));
        if (tab->listGrid(view)->rowCount() < 100) state.SkipWithError("the view lists too few rows");
    }
}

// The same statement stepped through with every column read as text.
void floorQuery(benchmark::State& state, docframe::QueryView view)
{
    open();
    addAuditedReceipts();
    const purchasing::ReceiptQuery source;
    const docframe::QueryFilter f = docframe::QueryFilter::make(QDate(2000, 1, 1), QDate(9999, 12, 31), {}, {});
    const docframe::QuerySql q = source.list(view, f);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        db::Statement st(conn(), q.sql, db::Statement::Quiet);
        st.bindAll(q.params);
        const int n = st.columnCount();
        while (st.next())
            for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(st.text(c));
        state.SetIterationTime(seconds(t0));
    }
}

void detailBench(benchmark::State& state)
{
    open();
    addAuditedReceipts();
    docframe::QueryTab* tab = queryWindow()->queryTab;
    tab->setView(docframe::QueryView::Documents);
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
    open();
    addAuditedReceipts();
    const purchasing::ReceiptQuery source;
    int k = 0;
    for (auto _ : state) {
        const QDate day = QDate(2023, 1, 1).addDays((k * 389) % 400);
        const QString number = QStringLiteral("CJ%1%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(10001 + k++ % 25);
        const docframe::QuerySql q = source.documentDetail(number);
        const auto t0 = Clock::now();
        db::Statement st(conn(), q.sql, db::Statement::Quiet);
        st.bindAll(q.params);
        const int n = st.columnCount();
        while (st.next())
            for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(st.text(c));
        state.SetIterationTime(seconds(t0));
    }
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations)
{
    return b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(iterations)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
    // The query tab is the window's; it is built offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    F_DataModule = new TF_DataModule();
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");

    bench::FloorReporter reporter;
    const std::string scan = "receipt/scan to a line, 100 lines on screen, extra units on";
    timed(benchmark::RegisterBenchmark(scan.c_str(), scanBench), 60);
    timed(benchmark::RegisterBenchmark(("floor:" + scan).c_str(), floorScan), 60);
    reporter.setTarget(scan, 100000);
    const std::string save = "receipt/save of 100 lines, pending";
    timed(benchmark::RegisterBenchmark(save.c_str(), [](benchmark::State& s) { saveBench(s, false); }), 20);
    timed(benchmark::RegisterBenchmark(("floor:" + save).c_str(), floorSave), 20);
    reporter.setTarget(save, 50000);
    const std::string audited = "receipt/save of 100 lines, audited on save";
    timed(benchmark::RegisterBenchmark(audited.c_str(), [](benchmark::State& s) { saveBench(s, true); }), 20);
    timed(benchmark::RegisterBenchmark(("floor:" + audited).c_str(), floorSave), 20);
    // Its floor writes only the save's own rows; the audit's postings have their floors in
    // bench_posting2, so only the time goal holds here.
    reporter.setTarget(audited, 100000, 10.0);
    const struct {
        const char* name;
        docframe::QueryView view;
        double target;
    } views[] = {
        {"receipt query/document view, all time, 10,000 receipts", docframe::QueryView::Documents, 150000},
        {"receipt query/per-goods view, all time, 100,000 lines", docframe::QueryView::GoodsTotals, 300000},
        {"receipt query/per-line view, all time, 100,000 ledger rows", docframe::QueryView::Lines, 600000},
    };
    for (const auto& v : views) {
        const std::string name = v.name;
        const docframe::QueryView view = v.view;
        timed(benchmark::RegisterBenchmark(name.c_str(), [view](benchmark::State& s) { queryBench(s, view); }), 5);
        timed(benchmark::RegisterBenchmark(("floor:" + name).c_str(), [view](benchmark::State& s) { floorQuery(s, view); }), 5);
        // The window reads every row into the grid's data set; the floor only steps through them.
        reporter.setTarget(name, v.target, 0);
    }
    const std::string detail = "receipt query/one receipt's ledger rows";
    timed(benchmark::RegisterBenchmark(detail.c_str(), detailBench), 50);
    timed(benchmark::RegisterBenchmark(("floor:" + detail).c_str(), floorDetail), 50);
    reporter.setTarget(detail, 10000, 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
