// The purchase receipt's entry on the purchasing set (50,000 goods with barcodes, 5,000 extra
// units, 5,000 extra barcodes, 1,000 suppliers, 10,000 audited receipts of 10 lines with their
// ledger rows):
//  - a scan to a line as the window runs it, with 100 lines on screen and extra units on: the
//    receipt service's scan, the entry grid's query reopened and the payable summed;
//  - saving a 100-line receipt pending, and with audit on save;
// each next to its floor (plain SQLite doing the same rows).

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "purchasing/receiptservice.h"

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

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations)
{
    return b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(iterations)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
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
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
