// Audits and cancels of whole documents on the generated data set, each next to its floor: plain
// statements writing the same rows (ledger rows, goods rows, rewritten later rows, layers and the
// lots they draw from, a sale's line costs) in one transaction, the later rows as the data layer's
// RowUpdate writes them (a statement per row on SQLite, one per slice on the server). Both sides
// are timed with their commit, since one command is one transaction. With JXC_BENCH_ENGINE=pg all
// of it runs again on a PostgreSQL server ("server:<routine>", the floor's statements batched
// there) and both engines' figures are printed side by side.
//
// Every iteration writes a fresh document (untimed) and afterwards takes it back (untimed), so the
// data set stays as generated. On a file each timed command, the floor's included, starts from a
// settled log: otherwise whether the copy-back of a full log falls inside the timing or outside
// it follows from how many pages the untimed steps happen to write, the same way in every
// iteration of a routine, and a routine's ratio moved by half from one order of runs to another.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "posting/auditcommand.h"
#include "posting/cancelaudit.h"
#include "posting/discount.h"
#include "platform/db/rowupdate.h"
#include "platform/db/statement.h"

#include <chrono>
#include <functional>
#include <memory>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 100;
const QString kToday = QStringLiteral("2025-01-10");     // after every generated row
const QString kYearBack = QStringLiteral("2022-12-31");  // before every generated row: 100 later rows per item

db::Connection& conn()
{
    return F_DataModule->ADOConn;
}

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

int g_serial = 10000;
QString nextNumber(const char* prefix)
{
    return QString::fromLatin1(prefix) + QStringLiteral("250110") + QString::number(++g_serial);
}

// The goods items of a document: 100 distinct ordinary items.
QString lineGoods(int line)
{
    return bench::goodsCode((line * 97 + 13) % 10000);
}

void writeReceipt(const QString& no, const QString& date, bool discount)
{
    db::Transaction tx(conn());
    for (int i = 0; i < kLines; ++i)
        conn().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,jh_zsl,g_zhxs,a_name,t_ph,t_lh) "
                                   "values (?,?,?,?,?,?,1,'admin','','')"),
                    {no, 4.5, 10.0, 45.0, lineGoods(i), 10.0});
    conn().exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_jhrq,j_yfje,j_sfje,j_note,a_name,j_status,j_jsfs,"
                               "gl_djh2) values (?,?,?,?,?,'','admin',0,?,'')"),
                {no, bench::partnerCode(1), date, 4500.0, discount ? 4400.0 : 4500.0, discount ? 0 : 1});
    if (discount) posting::applyDiscount(conn(), posting::DocType::CJ, no, 4400, 4500);
    tx.commit();
}

void writeSale(const QString& no, const QString& date)
{
    db::Transaction tx(conn());
    for (int i = 0; i < kLines; ++i)
        conn().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name,ls_dzl,ls_cbj,ls_zcb,"
                                   "ls_zsl,g_zhxs,t_zp,g_tmbz) values (?,?,9,2,18,'admin',1,4,8,2,1,'','')"),
                    {no, lineGoods(i)});
    conn().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,ls_note,a_name,ls_status,"
                               "ls_jsfs,gl_djh2) values (?,?,?,1800,1800,'','admin',0,1,'')"),
                {no, bench::partnerCode(0), date});
    tx.commit();
}

// A requisition of 2 of each item at cost to the factory department.
void writeRequisition(const QString& no, const QString& date)
{
    db::Transaction tx(conn());
    for (int i = 0; i < kLines; ++i)
        conn().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_zsl,g_zhxs,a_name,t_ph) "
                                   "values (?,?,2,4,8,1,2,1,'admin','')"),
                    {no, lineGoods(i)});
    conn().exec(QStringLiteral("insert into jxc_bmlyd (gl_djh,de_sn,ly_rq,ly_zje,ly_status,ly_note,xm_name,ly_flag,a_name) "
                               "values (?,'100001',?,800,0,'','默认项目',1,'admin')"),
                {no, date});
    tx.commit();
}

// A production receipt (flag 1) of 3 of each item at 5, or a rework return (flag -1) of 2 of each
// item at 5, from the factory department.
void writeProduction(const QString& no, const QString& date, int flag)
{
    const double qty = flag > 0 ? 3 : 2;
    db::Transaction tx(conn());
    for (int i = 0; i < kLines; ++i)
        conn().exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_dj,sc_sl,sc_zje,sc_flag,sc_zsl,g_zhxs,a_name,t_ph,dw_name,"
                                   "g_sptm) values (?,?,5,?,?,?,?,1,'admin','','','')"),
                    {no, lineGoods(i), qty, qty * 5, flag, qty});
    conn().exec(QStringLiteral("insert into jxc_scrkd (gl_djh,ghs_sn,de_sn,ck_sn,sc_rq,sc_yfje,sc_sfje,sc_status,sc_checker,sc_chkrq,"
                               "sc_flag,u_sn,sc_note,a_name,sc_yhje) values (?,'','100001','',?,?,?,0,'','',?,'','','admin',0)"),
                {no, date, flag * qty * 5 * kLines, flag * qty * 5 * kLines, flag});
    tx.commit();
}

void takeBack(posting::DocType t, const QString& no)
{
    posting::cancelAudit(conn(), t, no, {}, posting::CancelMode::Quiet);
    const posting::DocTypeInfo& k = posting::docTypeInfo(t);
    conn().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(QLatin1String(k.lines)), {no});
    conn().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(QLatin1String(k.header)), {no});
}

cmd::Outcome auditAnswered(posting::DocType t, const QString& no)
{
    const cmd::Outcome res = cmd::run([&](const cmd::Answers& a) { return posting::auditDocument(conn(), t, no, a); },
                                      [](const QString&) { return true; }, {});
    if (!res.isDone()) throw std::runtime_error("audit not posted");
    return res;
}

void auditReceipt(benchmark::State& state, const QString& date)
{
    double statements = 0;
    for (auto _ : state) {
        const QString no = nextNumber("CJ");
        writeReceipt(no, date, false);
        {
            bench::settleLog(conn());
            bench::StatementCount n;
            const auto t0 = Clock::now();
            auditAnswered(posting::DocType::CJ, no);
            state.SetIterationTime(seconds(t0));
            statements += n.count();
        }
        takeBack(posting::DocType::CJ, no);
    }
    bench::reportStatements(state, statements);
}

void cancelReceipt(benchmark::State& state)
{
    double statements = 0;
    for (auto _ : state) {
        const QString no = nextNumber("CJ");
        writeReceipt(no, kYearBack, true);
        auditAnswered(posting::DocType::CJ, no);
        {
            bench::settleLog(conn());
            bench::StatementCount n;
            const auto t0 = Clock::now();
            if (!posting::cancelAudit(conn(), posting::DocType::CJ, no, {}, posting::CancelMode::Quiet).isDone())
                throw std::runtime_error("cancel refused");
            state.SetIterationTime(seconds(t0));
            statements += n.count();
        }
        takeBack(posting::DocType::CJ, no);
    }
    bench::reportStatements(state, statements);
}

void fifoSale(benchmark::State& state)
{
    csCs032 = QStringLiteral("1");
    // Layers to consume: one receipt of every item, kept for the run.
    const QString layers = nextNumber("CJ");
    writeReceipt(layers, kToday, false);
    auditAnswered(posting::DocType::CJ, layers);
    double statements = 0;
    for (auto _ : state) {
        const QString no = nextNumber("XS");
        writeSale(no, kToday);
        {
            bench::settleLog(conn());
            bench::StatementCount n;
            const auto t0 = Clock::now();
            auditAnswered(posting::DocType::XS, no);
            state.SetIterationTime(seconds(t0));
            statements += n.count();
        }
        takeBack(posting::DocType::XS, no);
    }
    bench::reportStatements(state, statements);
    takeBack(posting::DocType::CJ, layers);
    csCs032 = QStringLiteral("0");
}

// A requisition audited with FIFO costing on, its lots taken from a receipt of every item.
void fifoRequisition(benchmark::State& state, const QString& date)
{
    csCs032 = QStringLiteral("1");
    const QString layers = nextNumber("CJ");
    writeReceipt(layers, kYearBack, false);
    auditAnswered(posting::DocType::CJ, layers);
    double statements = 0;
    for (auto _ : state) {
        const QString no = nextNumber("LY");
        writeRequisition(no, date);
        {
            bench::settleLog(conn());
            bench::StatementCount n;
            const auto t0 = Clock::now();
            auditAnswered(posting::DocType::LY, no);
            state.SetIterationTime(seconds(t0));
            statements += n.count();
        }
        takeBack(posting::DocType::LY, no);
    }
    bench::reportStatements(state, statements);
    takeBack(posting::DocType::CJ, layers);
    csCs032 = QStringLiteral("0");
}

// A production receipt audited (its layers written with FIFO costing on), or a rework return
// audited with FIFO costing on, its quantities taken from a production receipt of every item first.
void auditProduction(benchmark::State& state, const QString& date, bool rework)
{
    QString layers;
    if (rework) {
        csCs032 = QStringLiteral("1");
        layers = nextNumber("SC");
        writeProduction(layers, kYearBack, 1);
        auditAnswered(posting::DocType::SC, layers);
    }
    const posting::DocType type = rework ? posting::DocType::ST : posting::DocType::SC;
    double statements = 0;
    for (auto _ : state) {
        const QString no = nextNumber(rework ? "ST" : "SC");
        writeProduction(no, date, rework ? -1 : 1);
        {
            bench::settleLog(conn());
            bench::StatementCount n;
            const auto t0 = Clock::now();
            auditAnswered(type, no);
            state.SetIterationTime(seconds(t0));
            statements += n.count();
        }
        takeBack(type, no);
    }
    bench::reportStatements(state, statements);
    if (rework) {
        takeBack(posting::DocType::SC, layers);
        csCs032 = QStringLiteral("0");
    }
}

// What a FIFO audit writes for each line besides its ledger and goods rows: the consumption row and
// the remainder of the lot it draws from, and for a sale the line's cost too.
enum class Fifo { None, Lots, LotsAndLineCost };

// The floor: the rows an audit writes, written plainly by statements of its own. laterRows: rows rewritten per item.
void floorRows(benchmark::State& state, int laterRows, Fifo fifo)
{
    auto prep = [](const char* sql) { return std::make_unique<db::Statement>(conn(), QString::fromUtf8(sql), db::Statement::Quiet); };
    auto ins = prep("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_kc,gl_pjjj,"
                    "gl_kczje) values ('fl','FLOOR','2025-01-10',?,4.5,10,45,0,0,0)");
    auto goods = prep("update jxc_goods set g_dzll=? where g_sn=?");
    db::RowUpdate later(conn(), QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_bz"), db::ColumnType::Text}});
    auto ck = prep("insert into jxc_cklist (gl_flag,gl_djh,g_sn,gl_sl) values ('fl','FLOOR',?,2)");
    auto lot = prep("update jxc_rklist set gl_sysl=? where id=?");
    auto lineCost = prep("update jxc_lsxssp set ls_cbj=?,ls_zcb=? where id=?");
    std::vector<std::vector<qint64>> ids;
    // The lots and the sale lines the floor's lines write to, made untimed as the routine's are.
    std::vector<qint64> lots, saleLines;
    for (int i = 0; i < kLines; ++i) {
        auto all = bench::ledgerIds(conn(), lineGoods(i));
        all.resize(std::min<size_t>(all.size(), static_cast<size_t>(laterRows)));
        ids.push_back(all);
        if (fifo != Fifo::None) {
            conn().exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl) "
                                       "values ('fl','FLOOR','2022-12-31',?,4.5,10,45,10)"),
                        {lineGoods(i)});
            lots.push_back(conn().lastInsertId());
        }
        if (fifo == Fifo::LotsAndLineCost) {
            conn().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name,ls_dzl,ls_cbj,ls_zcb,"
                                       "ls_zsl,g_zhxs,t_zp,g_tmbz) values ('FLOOR',?,9,2,18,'admin',1,4,8,2,1,'','')"),
                        {lineGoods(i)});
            saleLines.push_back(conn().lastInsertId());
        }
    }
    int k = 0;
    for (auto _ : state) {
        ++k;
        bench::settleLog(conn());
        const auto t0 = Clock::now();
        conn().begin();
        for (int i = 0; i < kLines; ++i) {
            const QByteArray g = lineGoods(i).toUtf8();
            ins->bind(1, g).runAgain();
            goods->bind(1, 1.0 + k).bind(2, g).runAgain();
            if (fifo != Fifo::None) {
                ck->bind(1, g).runAgain();
                lot->bind(1, 10.0 - (k % 5)).bind(2, lots[static_cast<size_t>(i)]).runAgain();
            }
            if (fifo == Fifo::LotsAndLineCost)
                lineCost->bind(1, 4.0 + k).bind(2, 8.0 + k).bind(3, saleLines[static_cast<size_t>(i)]).runAgain();
            for (qint64 id : ids[static_cast<size_t>(i)]) later.bind(1, QString::number(k)).bind(2, id).add();
        }
        later.send();
        conn().commit();
        state.SetIterationTime(seconds(t0));
    }
    // The floor's statements: begin, commit, and per line its rows.
    const int perLine = 2 + (fifo != Fifo::None ? 2 : 0) + (fifo == Fifo::LotsAndLineCost ? 1 : 0);
    bench::reportStatements(state, static_cast<double>(state.iterations()) *
                                       (2 + kLines * perLine +
                                        bench::rowWrites(conn(), static_cast<size_t>(kLines * laterRows))));
    conn().exec(QStringLiteral("delete from jxc_goodslist where gl_djh='FLOOR'; delete from jxc_cklist where gl_djh='FLOOR'; "
                               "delete from jxc_rklist where gl_djh='FLOOR'; delete from jxc_lsxssp where gl_djh='FLOOR'; "
                               "update jxc_goodslist set gl_bz=null where gl_bz is not null"));
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // One data module per engine; each benchmark makes its own the current one first.
    TF_DataModule sqlite, server;
    F_DataModule = &sqlite;
    const QString path = bench::openDataSet(sqlite.ADOConn);
    std::printf("data set: %s\n", qPrintable(path));
    struct Engine {
        std::string prefix;
        TF_DataModule* module;
    };
    std::vector<Engine> engines{{"", &sqlite}};
    if (const auto s = bench::benchServer()) {
        std::printf("server data set: %s\n", qPrintable(bench::openServerDataSet(server.ADOConn, *s)));
        engines.push_back({"server:", &server});
    }
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    adminRole = QStringLiteral("100001");
    csKc = QStringLiteral("True");
    csXsjgts = QStringLiteral("1");
    csCs032 = QStringLiteral("0");

    const std::string today = "auditPurchase/100 lines, dated today";
    const std::string back = "auditPurchase/100 lines, 100 later rows each";
    const std::string cancel = "cancelAudit CJ/100 lines + discount, back-dated";
    const std::string sale = "auditSales/100 lines, FIFO";
    const std::string requisition = "auditRequisition/100 lines, FIFO, dated today";
    const std::string requisitionBack = "auditRequisition/100 lines, FIFO, 100 later rows each";
    const std::string production = "auditProduction/100 lines, dated today";
    const std::string productionBack = "auditProduction/100 lines, 100 later rows each";
    const std::string rework = "auditRework/100 lines, FIFO, dated today";
    for (const Engine& e : engines) {
        auto add = [&](const std::string& name, std::function<void(benchmark::State&)> f) {
            TF_DataModule* m = e.module;
            timed(benchmark::RegisterBenchmark((name.rfind("floor:", 0) == 0 ? "floor:" + e.prefix + name.substr(6)
                                                                               : e.prefix + name)
                                                   .c_str(),
                                               [m, f](benchmark::State& st) {
                                                   F_DataModule = m;
                                                   f(st);
                                               }));
        };
        add(today, [](benchmark::State& s) { auditReceipt(s, kToday); });
        add("floor:" + today, [](benchmark::State& s) { floorRows(s, 0, Fifo::None); });
        add(back, [](benchmark::State& s) { auditReceipt(s, kYearBack); });
        add("floor:" + back, [](benchmark::State& s) { floorRows(s, 100, Fifo::None); });
        add(cancel, cancelReceipt);
        add("floor:" + cancel, [](benchmark::State& s) { floorRows(s, 100, Fifo::None); });
        add(sale, fifoSale);
        add("floor:" + sale, [](benchmark::State& s) { floorRows(s, 0, Fifo::LotsAndLineCost); });
        add(requisition, [](benchmark::State& s) { fifoRequisition(s, kToday); });
        add("floor:" + requisition, [](benchmark::State& s) { floorRows(s, 0, Fifo::Lots); });
        add(requisitionBack, [](benchmark::State& s) { fifoRequisition(s, kYearBack); });
        add("floor:" + requisitionBack, [](benchmark::State& s) { floorRows(s, 100, Fifo::Lots); });
        add(production, [](benchmark::State& s) { auditProduction(s, kToday, false); });
        add("floor:" + production, [](benchmark::State& s) { floorRows(s, 0, Fifo::None); });
        add(productionBack, [](benchmark::State& s) { auditProduction(s, kYearBack, false); });
        add("floor:" + productionBack, [](benchmark::State& s) { floorRows(s, 100, Fifo::None); });
        add(rework, [](benchmark::State& s) { auditProduction(s, kToday, true); });
        add("floor:" + rework, [](benchmark::State& s) { floorRows(s, 0, Fifo::Lots); });
    }

    bench::FloorReporter reporter;
    reporter.setTarget(today, 30000, 2.0);
    reporter.setTarget(back, 150000);
    reporter.setTarget(cancel, 150000);
    reporter.setTarget(sale, 50000, 2.0);
    reporter.setTarget(requisition, 50000, 2.0);
    reporter.setTarget(requisitionBack, 150000);
    // The server's goals: an audit of 100 lines dated today within 60 ms, back-dated within 300 ms.
    reporter.setTarget("server:" + today, 60000, 0);
    reporter.setTarget("server:" + back, 300000, 0);
    // A requisition on the server within the same bounds as a receipt.
    reporter.setTarget("server:" + requisition, 60000, 0);
    reporter.setTarget("server:" + requisitionBack, 300000, 0);
    reporter.setTarget(production, 30000, 2.0);
    reporter.setTarget(productionBack, 150000);
    reporter.setTarget(rework, 50000, 2.0);
    // Production documents on the server within the receipt's bounds.
    reporter.setTarget("server:" + production, 60000, 0);
    reporter.setTarget("server:" + productionBack, 300000, 0);
    reporter.setTarget("server:" + rework, 60000, 0);
    // The back-dated cancel within the back-dated audit's bound; the FIFO sale, which reads and
    // writes the lots of every line besides, within 100 ms.
    reporter.setTarget("server:" + cancel, 300000, 0);
    reporter.setTarget("server:" + sale, 100000, 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    F_DataModule = nullptr;
    return 0;
}
