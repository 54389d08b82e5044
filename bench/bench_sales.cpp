// The sale's entry on the purchasing set (50,000 goods with barcodes, 5,000 extra units, 5,000
// extra barcodes, 10,000 audited receipts with their ledger rows) plus 1,000 customers on price
// levels and 100,000 customer quotes:
//  - a scan to a line through the sales window's own command, with 100 lines on screen and extra
//    units on: the goods found, the customer's price and the cost read, the stock tested, the line
//    written, the entry grid reopened and repainted, the receivable summed;
//  - a customer's price type and price of a goods item (getKhType + getSalePrice) with the quotes;
//  - saving a 100-line sale and auditing it (audit on save);
//  - the sales window's query tab over all time on 10,000 audited 10-line sales: each view through
//    the tab's own query command;
// each next to its floor (plain SQL doing the same rows), with the statements each command runs.
// With JXC_BENCH_ENGINE=pg all of it runs again on a PostgreSQL server ("server:<routine>") on a
// copy of the sales set, for information beside the SQLite figures.

#include "benchdocs.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/grid/dbgrid.h"
#include "posting/cancelaudit.h"
#include "docframe/forms/querytab.h"
#include "docframe/goodslookup.h"
#include "sales/forms/spxs.h"
#include "sales/salesquery.h"
#include "sales/salesservice.h"

#include <QDateEdit>

#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <functional>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

struct Engine : bench::EngineModule {
    TF_Spxs* window = nullptr;
};
Engine* g_engine = nullptr;

db::Connection& conn() { return F_DataModule->ADOConn; }
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

const QString kDate = QStringLiteral("2024-03-05");
constexpr int kCustomers = 1000;
constexpr int kQuotes = 100000;
QStringList g_codes;
QStringList g_barcodes;

QString customerCode(int i) { return QStringLiteral("K%1").arg(i); }

// The customers (every fifth a retail customer, the others on levels 1 to 4) and their quotes:
// 100 goods each, added once to the set.
void addCustomersAndQuotes()
{
    // The sales set brings quotes of its own customers (KH…): count only ours.
    const bool ours = !db::scalarText(conn(), QStringLiteral("select kh_sn from jxc_khxx where kh_sn=?"), {customerCode(kCustomers - 1)}).isEmpty();
    if (ours && db::scalarText(conn(), QStringLiteral("select count(*) from jxc_khbj")).toInt() >= kQuotes) return;
    db::Transaction tx(conn());
    conn().exec(QStringLiteral("delete from jxc_khbj"));
    conn().exec(QStringLiteral("delete from jxc_khxx where kh_sn like 'K%' and kh_sn not like 'KH%'"));
    db::Statement kh(conn(), QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lwje,kh_default,kh_forbid,kt_sn,kt_name) "
                                            "values (?,?,'',0,0,0,?,'')"));
    for (int i = 0; i < kCustomers; ++i)
        kh.bind(1, customerCode(i)).bind(2, QStringLiteral("客户%1").arg(i)).bind(3, QStringLiteral("100%1").arg(i % 5)).runAgain();
    db::Statement kb(conn(), QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_date,kb_note,a_name) values (?,?,?,'2024-01-01','','admin')"));
    for (int i = 0; i < kQuotes; ++i)
        kb.bind(1, g_codes[(i * 7) % g_codes.size()]).bind(2, customerCode(i % kCustomers)).bind(3, 1.0 + (i % 97)).runAgain();
    tx.commit();
}

// Goods barcodes, extra-unit and extra barcodes in turn, of goods with one base unit in stock:
// a timed scan never stops at the stock question.
QStringList g_scanCodes;

void pickScanCodes()
{
    for (int i = 0; g_scanCodes.size() < 600 && i < 6000; ++i) {
        const QString code = bench::scanCandidate(i, g_barcodes);
        const QString goods = docframe::findGoodsByCode(code, true, docframe::LookupOrder::SmallestCode);
        if (!goods.isEmpty() && db::scalarText(conn(), QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods}).toDouble() >= 1)
            g_scanCodes << code;
    }
}

QString scanCode(int i) { return g_scanCodes[i % g_scanCodes.size()]; }

TF_Spxs* window()
{
    if (!g_engine->window) {
        showCostPrice = true;
        showSalePrice = true;
        g_engine->window = bench::shownWindow(new TF_Spxs);
    }
    return g_engine->window;
}

const bench::DocumentRows kRows = bench::documentRows(
    QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"),
    QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name,ls_zsl,g_zhxs,dw_name,"
                   "g_sptm,ls_cbj,ls_zcb,ls_cbj2,t_zp,g_tmbz) values (?,?,2.5,4,1,10,'admin',4,1,'个','',1,4,1,'','')"),
    g_codes);

// ---- scan ----------------------------------------------------------------------------------------

void scanBench(benchmark::State& state)
{
    csFzdw = QStringLiteral("1");
    csBarcode = QStringLiteral("0");
    csCs013 = QStringLiteral("1");
    csXsdj = QStringLiteral("1");
    TF_Spxs* w = window();
    curKhSn = customerCode(7);
    bench::windowScanBench(state, w, QStringLiteral("XS24030599001"), scanCode, kRows);
}

// The plainest way to the same rows: the code looked up in the three tables at once, the goods
// row, the customer's type and quote, the last ledger cost read, the line written, the 100 lines
// read back with their goods, the receivable summed.
void floorScan(benchmark::State& state)
{
    const QString number = QStringLiteral("XS24030599002");
    kRows.remove(number);
    kRows.draft(number, 100);
    const QString customer = customerCode(7);
    int k = 0;
    auto one = [&](const QString& sql, const QVariantList& params) {
        db::Statement st(conn(), sql, db::Statement::Quiet);
        st.bindAll(params);
        st.next();
        return st.text(0);
    };
    for (auto _ : state) {
        const QString code = scanCode(k++);
        const auto t0 = Clock::now();
        const bench::FoundCode found = bench::findCode(conn(), code);
        const QString& goods = found.goods;
        db::Statement row(conn(), QStringLiteral("select g_sj,g_kc,dw_name from jxc_goods where g_sn=?"), db::Statement::Quiet);
        row.bind(1, goods);
        row.next();
        one(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=?"), {customer});
        const QString quote = one(QStringLiteral("select kb_dj from jxc_khbj where kh_sn=? and g_sn=?"), {customer, goods});
        const QString cost = one(QStringLiteral("select gl_pjjj from jxc_goodslist where g_sn=? and gl_kdrq<=? order by gl_kdrq desc,id desc limit 1"),
                                 {goods, kDate});
        db::Statement ins(conn(), QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje,a_name,g_zhxs,ls_zsl,dw_name,"
                                                 "g_sptm,ls_cbj,ls_zcb,ls_cbj2) values (?,?,?,1,1,?,'admin',?,?,?,?,?,?,?)"),
                          db::Statement::Quiet);
        const double p = quote.isEmpty() ? row.real(0) : quote.toDouble();
        ins.bind(1, number).bind(2, goods).bind(3, p).bind(4, p).bind(5, found.factor).bind(6, found.factor).bind(7, row.text(2));
        ins.bind(8, code).bind(9, cost.toDouble()).bind(10, cost.toDouble()).bind(11, cost.toDouble()).run();
        bench::readLinesBack(conn(), QStringLiteral("jxc_lsxssp"), number);
        one(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=? and a_name='admin' and g_sn<>'00000000'"), {number});
        state.SetIterationTime(seconds(t0));
        if (goods.isEmpty()) state.SkipWithError("a barcode of the set was not found");
        kRows.removeLastLine(number);
    }
    kRows.remove(number);
}

// ---- price ---------------------------------------------------------------------------------------

void priceBench(benchmark::State& state)
{
    csCs013 = QStringLiteral("1");
    csXsdj = QStringLiteral("1");
    int k = 0;
    double statements = 0;
    for (auto _ : state) {
        // Retail customers (quotes) and level customers in turn.
        const QString customer = customerCode((k * 13) % kCustomers);
        const QString goods = g_codes[(k++ * 7) % g_codes.size()];
        bench::StatementCount n;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(getKhType(customer));
        const QString p = getSalePrice(customer, goods);
        state.SetIterationTime(seconds(t0));
        statements += static_cast<double>(n.count());
        if (p.isEmpty()) state.SkipWithError("no price");
    }
    bench::reportStatements(state, statements);
}

void floorPrice(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state) {
        const QString customer = customerCode((k * 13) % kCustomers);
        const QString goods = g_codes[(k++ * 7) % g_codes.size()];
        const auto t0 = Clock::now();
        db::Statement st(conn(), QStringLiteral("select b.kt_sn,q.kb_dj,g.g_sj,g.g_sj1,g.g_sj2,g.g_sj3,g.g_sj4 from jxc_goods g "
                                                "join jxc_khxx b on b.kh_sn=? left join jxc_khbj q on q.kh_sn=b.kh_sn and q.g_sn=g.g_sn "
                                                "where g.g_sn=?"),
                         db::Statement::Quiet);
        st.bind(1, customer).bind(2, goods);
        st.next();
        benchmark::DoNotOptimize(st.text(1));
        state.SetIterationTime(seconds(t0));
    }
}

// ---- save and audit ------------------------------------------------------------------------------

void saveBench(benchmark::State& state)
{
    csShdj = QStringLiteral("1");
    csXsjgts = QStringLiteral("1");
    csKc = QStringLiteral("1");
    sales::SalesService service;
    int k = 0;
    double statements = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("XS240305%1").arg(20001 + k++);
        kRows.remove(number);
        kRows.draft(number, 100);
        docframe::SaveInput in;
        in.number = number;
        in.date = kDate;
        in.partnerText = QStringLiteral("客户7");
        in.partnerCode = customerCode(7);
        in.paid = 990;  // 10 short of the receivable: a discount line as well
        in.settlement = 0;
        cmd::Answers yes;
        yes.accept(service.saveQuestion(docframe::EntrySettings::current()));
        QString saved;
        bench::StatementCount n;
        const auto t0 = Clock::now();
        cmd::Outcome o = service.save(in, yes, &saved);
        // A short stock is asked once; the timed save answers it.
        if (o.status == cmd::Status::Question) {
            yes.accept(o.message);
            o = service.save(in, yes, &saved);
        }
        state.SetIterationTime(seconds(t0));
        statements += static_cast<double>(n.count());
        if (!o.isDone() || !o.message.isEmpty()) state.SkipWithError(("the save did not go through: " + o.message.toStdString()).c_str());
        const cmd::Outcome c = posting::cancelAudit(conn(), posting::DocType::XS, saved, {}, posting::CancelMode::Quiet);
        if (!c.isDone()) state.SkipWithError(("the audited sale could not be cancelled: " + c.message.toStdString()).c_str());
        kRows.remove(saved);
    }
    bench::reportStatements(state, statements);
    csShdj.clear();
    csKc = QStringLiteral("0");
}

// The save's own rows by plain statements (the audit's postings have their floors in
// bench_posting2): lines counted, the number checked, the receivable summed, the header, the
// discount line, the status and the log row.
void floorSave(benchmark::State& state)
{
    bench::saveFloor(state, conn(),
                     {QStringLiteral("XS240305"), QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_zje"),
                      QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status) values (?,'K7',?,?,990,1)"),
                      QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_zje,a_name) values (?,'00000000',-10,'admin')"), kDate},
                     kRows);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TF_DataModule sqlite, server;
    std::vector<Engine> engines;
    // The purchasing shape with 10,000 audited sales on it.
    for (const bench::EngineModule& m : bench::openEngines(
             sqlite, server, [](db::Connection& c) { return bench::openSalesSet(c); },
             [](db::Connection& c, const db::ServerConfig& s) { return bench::openServerSalesSet(c, s); }))
        engines.push_back({m});
    bench::readGoods(conn(), g_codes, g_barcodes);
    pickScanCodes();
    for (Engine& e : engines) {
        F_DataModule = e.module;
        addCustomersAndQuotes();
        createMissingIndexes(e.module->ADOConn);
    }
    F_DataModule = &sqlite;
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");

    bench::FloorReporter reporter;
    const std::string scan = "sale/scan to a line, 100 lines on screen, extra units on";
    const std::string price = "sale/customer's price type and price, 100,000 quotes";
    const std::string save = "sale/save and audit of 100 lines";
    const std::vector<bench::QueryViewRoutine> views{
        {"sales query/document view, all time, 10,000 sales", docframe::QueryView::Documents, 150000},
        {"sales query/per-goods view, all time, 100,000 lines", docframe::QueryView::GoodsTotals, 300000},
        {"sales query/per-line view, all time, 100,000 ledger rows", docframe::QueryView::Lines, 600000},
    };
    const auto source = std::make_shared<sales::SalesQuery>();
    for (Engine& e : engines) {
        auto add = [&e](const std::string& name, const bench::Routine& routine, const bench::Routine& floor, int iterations) {
            bench::addOnEngine(e, [engine = &e] { g_engine = engine; }, name, routine, floor, iterations);
        };
        add(scan, scanBench, floorScan, 60);
        add(price, priceBench, floorPrice, 500);
        add(save, saveBench, floorSave, 20);
        bench::addQueryViews(add, views, [] { return window()->queryTab; }, source);
    }
    // The window's figure includes repainting the entry tab with its grid, which plain SQL has no
    // share in; the save's floor writes only the save's own rows (the audit's postings have their
    // floors in bench_posting2): only the time goals hold for these two.
    reporter.setTarget(scan, 100000, 0);
    reporter.setTarget(price, 1000, 0);
    reporter.setTarget(save, 60000, 0);
    bench::setQueryViewGoals(reporter, views);
    for (const std::string& name : {scan, price, save}) reporter.setInformation("server:" + name);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (Engine& e : engines) delete e.window;
    F_DataModule = nullptr;
    return 0;
}
