// The stock take at scale on the generated data set (10,000 goods with 100 ledger rows each), each
// routine beside its floor: plain statements writing the same rows in one transaction.
// - the audit of a 5,000-line stock take of 5,000 goods, every line with a difference, dated
//   after the last ledger row (each new row its goods' last: one recompute step each);
// - its save (the two date guards, the header's sums, the header);
// - a 5,000-row import of counted quantities (staging with its row checks, then the transfer);
// - the cancel of every document after the last stock take: 100 audited ten-line receipts.
// With JXC_BENCH_ENGINE=pg all of it runs again on a PostgreSQL server ("server:<routine>").
//
// Every iteration writes its documents (untimed) and takes them back afterwards (untimed), so the
// data set stays as generated.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/sysupdate.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "posting/auditcommand.h"
#include "posting/cancelaudit.h"
#include "stockdocs/stocktakecancel.h"
#include "stockdocs/stocktakeimport.h"
#include "stockdocs/stocktakeservice.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

// countGoods doubles the line index, so 5,000 lines reach up to item 9,998 of the 10,000
// generated. A larger count would name codes the set lacks, and the insert-select in
// writeCountLines adds no line for a code it does not find.
constexpr int kCountLines = 5000;
constexpr int kReceipts = 100;
constexpr int kReceiptLines = 10;
// With 730 days from 2023-01-01 the last generated row falls on 2024-12-30, so this date leaves a
// gap. Moving it back into that span would give the new rows later ledger rows to recompute as
// well.
const QString kDay = QStringLiteral("2025-01-10");    // after every generated row
const QString kLater = QStringLiteral("2025-01-11");  // the documents the bulk cancel takes back
const QString kCountNumber = QStringLiteral("PD25011010001");

// Looked up afresh on every call, because the registered wrappers in main point F_DataModule at
// another module for the server runs. A reference kept from one run to the next could belong to
// the wrong engine.
db::Connection& conn()
{
    return F_DataModule->ADOConn;
}

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

QString countGoods(int i)
{
    return bench::goodsCode(i * 2);  // every other item, spread over the set
}

// The operator's draft lines: each goods counted one above its book stock.
void writeCountLines(const QString& no)
{
    db::Transaction tx(conn());
    // The book stock is read from the goods row at the moment of insertion, with null taken as 0,
    // so the counted quantity differs from it by exactly one on each line.
    db::Statement st(conn(), QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) "
                                            "select ?,g_sn,coalesce(g_kc,0)+1,coalesce(g_kc,0),'admin' from jxc_goods where g_sn=?"));
    for (int i = 0; i < kCountLines; ++i) st.bind(1, no).bind(2, countGoods(i)).runAgain();
    tx.commit();
}

// Writes the header as pending, with status 0 and sums of 0. auditCount and bulkCancel need it
// before they audit; saveCount leaves the header to the service it times.
void writeCountHeader(const QString& no)
{
    conn().exec(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_rq,pd_status,pd_note,pd_checker,pd_chkrq,a_name) "
                               "values (?,0,0,?,0,'','','','admin')"),
                {no, kDay});
}

void dropCount(const QString& no)
{
    // The cancel runs while the header and lines still exist. Deleting them first would take away
    // the document whose posted rows are to be undone.
    posting::cancelAudit(conn(), posting::DocType::PD, no, {}, posting::CancelMode::Quiet);
    conn().exec(QStringLiteral("delete from jxc_kcpdsp where gl_djh=?"), {no});
    conn().exec(QStringLiteral("delete from jxc_kcpd where gl_djh=?"), {no});
}

// Times the service's construction and its audit. Lines and header are written before the clock
// starts, and dropCount runs after the time has been taken.
void auditCount(benchmark::State& state)
{
    double statements = 0;
    for (auto _ : state) {
        writeCountLines(kCountNumber);
        writeCountHeader(kCountNumber);
        {
            // The counter starts at zero here and its hook goes away at the end of the block, so
            // the statements of writing and dropping the document stay out of the figure.
            bench::StatementCount n;
            const auto t0 = Clock::now();
            stockdocs::StockTakePendingService pending;
            // A refused audit ends the benchmark at once; otherwise the time of a refusal would be
            // reported as the time of an audit.
            if (!pending.audit(kCountNumber).isDone()) throw std::runtime_error("stock take not audited");
            state.SetIterationTime(seconds(t0));
            statements += n.count();
        }
        dropCount(kCountNumber);
    }
    bench::reportStatements(state, statements);
}

void saveCount(benchmark::State& state)
{
    csShdj = QStringLiteral("0");
    double statements = 0;
    // One service object serves all iterations, so its construction is outside the measured time,
    // unlike in auditCount.
    stockdocs::StockTakeService service;
    for (auto _ : state) {
        writeCountLines(kCountNumber);
        // The input carries number and date but no lines: those already lie in jxc_kcpdsp under
        // the same number.
        docframe::SaveInput in;
        in.number = kCountNumber;
        in.date = kDay;
        {
            bench::StatementCount n;
            const auto t0 = Clock::now();
            // The second callback answers yes to whatever the save asks, so no question can stop
            // the unattended run.
            const cmd::Outcome o =
                cmd::run([&](const cmd::Answers& a) { return service.save(in, a); }, [](const QString&) { return true; }, {});
            state.SetIterationTime(seconds(t0));
            statements += n.count();
            if (!o.isDone()) throw std::runtime_error("stock take not saved");
        }
        dropCount(kCountNumber);
    }
    bench::reportStatements(state, statements);
}

// Builds the sheet once and imports it afresh in each iteration. The importer is created and given
// its document before the clock starts, so the time covers staging and transfer.
void importCount(benchmark::State& state)
{
    std::vector<QStringList> sheet;
    // Each sheet row is a quantity followed by a goods code. Quantities run from 1 to 50 and start
    // over: row 49 has 50, row 50 has 1 again.
    for (int i = 0; i < kCountLines; ++i) sheet.push_back({QString::number(i % 50 + 1), countGoods(i)});
    stockdocs::StockTakeService service;
    double statements = 0;
    for (auto _ : state) {
        {
            stockdocs::StockTakeLineImport import(service);
            import.setDocument(kCountNumber, kDay);
            bench::StatementCount n;
            const auto t0 = Clock::now();
            import.stage(sheet);
            if (!import.importRows().isDone()) throw std::runtime_error("nothing imported");
            state.SetIterationTime(seconds(t0));
            statements += n.count();
        }
        // No header was written for this document, so removing its lines is enough to let the next
        // iteration import under the same number.
        conn().exec(QStringLiteral("delete from jxc_kcpdsp where gl_djh=?"), {kCountNumber});
    }
    bench::reportStatements(state, statements);
}

// Gives CJ25011110001 for receipt 0 and CJ25011110100 for receipt 99. The deletes in bulkCancel
// find the receipts by the shared start CJ250111, so the two must change together.
QString receiptNumber(int r)
{
    return QStringLiteral("CJ250111%1").arg(10001 + r);
}

// The stock take is audited once before the loop and stays in force through all iterations. Inside
// the loop the receipts are written, audited, cancelled under the clock and deleted.
void bulkCancel(benchmark::State& state)
{
    // The last stock take: one line counted as booked (no ledger row of its own).
    {
        db::Transaction tx(conn());
        conn().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,?,0,0,'admin')"),
                    {kCountNumber, countGoods(0)});
        writeCountHeader(kCountNumber);
        tx.commit();
    }
    if (!posting::auditDocument(conn(), posting::DocType::PD, kCountNumber).isDone()) throw std::runtime_error("no stock take");
    double statements = 0;
    for (auto _ : state) {
        {
            db::Transaction tx(conn());
            for (int r = 0; r < kReceipts; ++r) {
                // The index r * 10 + i runs from 0 to 999 over the 100 receipts, so each line
                // touches a different item and no cancelled row has another receipt's row behind
                // it.
                for (int i = 0; i < kReceiptLines; ++i)
                    conn().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,jh_zsl,g_zhxs,a_name,t_ph,t_lh) "
                                               "values (?,4.5,10,45,?,10,1,'admin','','')"),
                                {receiptNumber(r), countGoods(r * kReceiptLines + i)});
                // Ten lines of 10 pieces at 4.5 make 45 each and 450 together, the amount the
                // header gives as both due and paid.
                conn().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_note,a_name,j_status,j_jsfs,"
                                           "gl_djh2) values (?,?,?,450,450,'','admin',0,1,'')"),
                            {receiptNumber(r), bench::partnerCode(1), kLater});
            }
            tx.commit();
        }
        // Receipts are audited one by one after their common commit, still outside the measured
        // time. A single refusal stops the run, since the cancel would then have less to do.
        for (int r = 0; r < kReceipts; ++r)
            if (!posting::auditDocument(conn(), posting::DocType::CJ, receiptNumber(r)).isDone()) throw std::runtime_error("receipt");
        {
            bench::StatementCount n;
            const auto t0 = Clock::now();
            stockdocs::BulkCancelResult result;
            stockdocs::runCancelAfterLastStockTake(conn(), [](const QString&) { return true; }, &result);
            state.SetIterationTime(seconds(t0));
            statements += n.count();
            // The count must be exactly 100. A smaller one would mean that the measured time
            // covers less work than the benchmark's name says.
            if (result.cancelled != kReceipts) throw std::runtime_error("receipts left audited");
        }
        db::Transaction tx(conn());
        // The cancel takes back the postings but leaves headers and lines as drafts. They have to
        // go before the next iteration inserts the same numbers again.
        conn().exec(QStringLiteral("delete from jxc_jhsp where gl_djh like 'CJ250111%'"));
        conn().exec(QStringLiteral("delete from jxc_jhd where gl_djh like 'CJ250111%'"));
        tx.commit();
    }
    bench::reportStatements(state, statements);
    // Waits until the loop is over, because every iteration needs this stock take as the point
    // after which documents are cancelled.
    dropCount(kCountNumber);
}

// The floors: the rows each routine writes, written by plain statements in one transaction.
void floorAudit(benchmark::State& state)
{
    // The number FLOOR marks the rows this floor adds, so the delete after the timing finds them
    // without touching generated rows.
    db::Statement ins(conn(), QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_kc,gl_pjjj,"
                                             "gl_kczje) values ('fl','FLOOR','2025-01-10',?,4.5,1,4.5,11,4.5,49.5)"),
                      db::Statement::Quiet);
    db::Statement goods(conn(), QStringLiteral("update jxc_goods set g_dzll=? where g_sn=?"), db::Statement::Quiet);
    int k = 0;
    for (auto _ : state) {
        ++k;
        const auto t0 = Clock::now();
        conn().begin();
        for (int i = 0; i < kCountLines; ++i) {
            const QByteArray g = countGoods(i).toUtf8();
            ins.bind(1, g).runAgain();
            // The value follows the iteration, 2.0 in the first and 3.0 in the second, so a
            // further iteration does not write back what is already stored.
            goods.bind(1, 1.0 + k).bind(2, g).runAgain();
        }
        conn().commit();
        state.SetIterationTime(seconds(t0));
        conn().exec(QStringLiteral("delete from jxc_goodslist where gl_djh='FLOOR'"));
    }
    // Worked out rather than counted: begin and commit plus an insert and an update for each line,
    // 2 + 2 * 5,000 = 10,002 an iteration.
    bench::reportStatements(state, static_cast<double>(state.iterations()) * (2 + 2 * kCountLines));
}

void floorSave(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        conn().begin();
        db::scalarText(conn(), QStringLiteral("select pd_rq from jxc_kcpd where pd_rq>? limit 1"), {kDay});
        // Dates are compared as text. The end-of-day time keeps a ledger row such as 2025-01-10
        // 10:00:00 from counting as later than the stock take's own day.
        db::scalarText(conn(), QStringLiteral("select gl_kdrq from jxc_goodslist where gl_kdrq>? order by gl_kdrq limit 1"),
                       {kDay + QStringLiteral(" 23:59:59")});
        db::scalarText(conn(), QStringLiteral("select sum(pd_sl) from jxc_kcpdsp where gl_djh=?"), {kCountNumber});
        conn().exec(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_rq,pd_status,a_name) values ('FLOOR',?,0,'admin')"), {kDay});
        conn().commit();
        state.SetIterationTime(seconds(t0));
        conn().exec(QStringLiteral("delete from jxc_kcpd where gl_djh='FLOOR'"));
    }
    // Six statements an iteration: begin, the two date guards, the sum, the header's insert and
    // commit.
    bench::reportStatements(state, static_cast<double>(state.iterations()) * 6);
}

void floorImport(benchmark::State& state)
{
    db::Statement ins(conn(), QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_zje,ts_dzl,a_name) values (?,1,0,0,'floor')"),
                      db::Statement::Quiet);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        conn().begin();
        for (int i = 0; i < kCountLines; ++i) ins.bind(1, countGoods(i).toUtf8()).runAgain();
        // Ordering by the staging id keeps the transferred lines in the order in which they were
        // staged.
        conn().exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) select 'FLOOR',g_sn,ts_sl,ts_zje,a_name "
                                   "from jxc_tempspxf where a_name='floor' order by id"));
        conn().exec(QStringLiteral("delete from jxc_tempspxf where a_name='floor'"));
        conn().commit();
        state.SetIterationTime(seconds(t0));
        conn().exec(QStringLiteral("delete from jxc_kcpdsp where gl_djh='FLOOR'"));
    }
    // Begin, transfer, clearing of the staging rows and commit make four, besides one insert per
    // line: 5,004 an iteration.
    bench::reportStatements(state, static_cast<double>(state.iterations()) * (4 + kCountLines));
}

void floorCancel(benchmark::State& state)
{
    const int rows = kReceipts * kReceiptLines;
    db::Statement ins(conn(), QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl) values ('fl','FLOOR',?,?,10)"),
                      db::Statement::Quiet);
    db::Statement goods(conn(), QStringLiteral("update jxc_goods set g_dzll=? where g_sn=?"), db::Statement::Quiet);
    db::Statement del(conn(), QStringLiteral("delete from jxc_goodslist where id=?"), db::Statement::Quiet);
    int k = 0;
    for (auto _ : state) {
        ++k;
        conn().begin();
        // Preparing the 1,000 ledger rows is committed before the clock starts; the timed part
        // deletes them again, so no cleanup follows it.
        for (int i = 0; i < rows; ++i) ins.bind(1, kLater).bind(2, countGoods(i).toUtf8()).runAgain();
        conn().commit();
        std::vector<qint64> ids;
        {
            // The block closes the reading statement before the timed transaction begins. The
            // order by id makes ids[i] the row inserted for countGoods(i).
            db::Statement st(conn(), QStringLiteral("select id from jxc_goodslist where gl_djh='FLOOR' order by id"), db::Statement::Quiet);
            while (st.next()) ids.push_back(st.integer(0));
        }
        const auto t0 = Clock::now();
        conn().begin();
        for (int i = 0; i < rows; ++i) {
            del.bind(1, ids[static_cast<size_t>(i)]).runAgain();
            goods.bind(1, 1.0 + k).bind(2, countGoods(i).toUtf8()).runAgain();
        }
        conn().commit();
        state.SetIterationTime(seconds(t0));
    }
    // Begin and commit plus a delete and an update for each of the 1,000 rows: 2,002 an iteration.
    bench::reportStatements(state, static_cast<double>(state.iterations()) * (2 + 2 * rows));
}

}  // namespace

// Benchmark options are taken out of the arguments first, so a mistyped one ends the program
// before a data set is opened or generated. Registration only stores the routines; they run in
// RunSpecifiedBenchmarks, after the settings below have been made.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TF_DataModule sqlite, server;
    F_DataModule = &sqlite;
    const QString path = bench::openDataSet(sqlite.ADOConn);
    std::printf("data set: %s\n", qPrintable(path));
    // A set generated before the stock take's ledger index gets it as a login would give it.
    createMissingIndexes(sqlite.ADOConn);
    struct Engine {
        // Put in front of the routine's name. The reporter pairs server:name with the bare name
        // for its table of both engines, so the SQLite prefix stays empty.
        std::string prefix;
        TF_DataModule* module;
    };
    std::vector<Engine> engines{{"", &sqlite}};
    if (const auto s = bench::benchServer()) {
        std::printf("server data set: %s\n", qPrintable(bench::openServerDataSet(server.ADOConn, *s)));
        createMissingIndexes(server.ADOConn);
        engines.push_back({"server:", &server});
    }
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");
    csKc = QStringLiteral("True");
    csCs032 = QStringLiteral("0");

    const std::string audit = "audit PD/5000 lines, every line a difference";
    const std::string save = "save PD/5000 lines";
    const std::string import = "import PD/5000 rows";
    const std::string cancel = "cancel after stock take/100 receipts of 10 lines";
    bench::FloorReporter reporter;
    for (const Engine& e : engines) {
        auto add = [&](const std::string& name, const bench::Routine& routine, const bench::Routine& floor, int iterations,
                       double target) {
            // The wrappers outlive this loop, so they hold the module pointer and the routine by
            // value instead of a reference to e.
            TF_DataModule* m = e.module;
            auto on = [m](const bench::Routine& f) {
                return [m, f](benchmark::State& st) {
                    // Set at the start of every run, since runs on the two engines follow each
                    // other in one process and conn() reads this pointer.
                    F_DataModule = m;
                    f(st);
                };
            };
            // The closing 0 switches off the limit on the ratio to the floor. What remains is the
            // target in microseconds: 5e6 allows the audit five seconds.
            bench::registerRoutine(reporter, e.prefix + name, on(routine), on(floor), iterations, target, 0);
        };
        add(audit, auditCount, floorAudit, 1, 5e6);
        add(save, saveCount, floorSave, 3, 3e5);
        add(import, importCount, floorImport, 1, 3e6);
        add(cancel, bulkCancel, floorCancel, 1, 3e6);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Cleared before the two modules go out of scope, so the global does not point at a destroyed
    // one.
    F_DataModule = nullptr;
    return 0;
}
