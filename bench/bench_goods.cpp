// Adding a goods item on the generated data set (10,000 goods, 1,000,000 ledger rows): the whole
// save with its opening row, 3 extra units and 3 extra barcodes adopted from the operator's
// drafts, timed with its commit; next to its floor, plain SQLite writing the same rows with
// prepared statements in one transaction.
//
// Each iteration writes fresh drafts (untimed) and afterwards deletes the item (untimed), so the
// data set stays as generated.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/sysupdate.h"
#include "masterdata/addgoods.h"
#include "platform/db/statement.h"

#include <chrono>
#include <memory>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;

db::Connection& conn() { return F_DataModule->ADOConn; }

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

int g_serial = 0;

void writeDrafts(int k)
{
    db::Transaction tx(conn());
    for (int i = 0; i < 3; ++i) {
        conn().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,"
                                   "g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj,a_name) values "
                                   "('-1',?,?,?,1,2,2,2,2,2,2,2,1,1,1,'admin')"),
                    {QStringLiteral("单位%1").arg(i), QStringLiteral("U%1-%2").arg(k).arg(i), 6.0 * (i + 1)});
        conn().exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,'','admin')"),
                    {QStringLiteral("T%1-%2").arg(k).arg(i)});
    }
    tx.commit();
}

void removeGoods(const QString& code)
{
    db::Transaction tx(conn());
    for (const char* table : {"jxc_goods", "jxc_goodslist", "jxc_goodsdw", "jxc_goodstm"})
        conn().exec(QStringLiteral("delete from %1 where g_sn=?").arg(QLatin1String(table)), {code});
    tx.commit();
}

void addGoodsBench(benchmark::State& state)
{
    for (auto _ : state) {
        const int k = ++g_serial;
        writeDrafts(k);
        masterdata::GoodsDraft d;
        d.className = QStringLiteral("默认类别");
        d.classSn = QStringLiteral("1000");
        d.classCid = QStringLiteral("2");
        d.code = QStringLiteral("NEWG%1").arg(k, 7, 10, QLatin1Char('0'));
        d.name = QStringLiteral("基准商品%1").arg(k);
        d.unit = QStringLiteral("台");
        d.barcode = QStringLiteral("M%1").arg(k);
        d.purchasePrice = 2;
        d.average = 2.5;
        d.openingStock = 10;
        d.costTotal = 25;
        d.alertSameName = true;
        const auto t0 = Clock::now();
        const cmd::Outcome o = cmd::run([&d](const cmd::Answers& a) { return masterdata::addGoods(d, a); },
                                        [](const QString&) { return true; }, {});
        state.SetIterationTime(seconds(t0));
        if (!o.isDone()) throw std::runtime_error("goods not saved: " + o.message.toStdString());
        removeGoods(o.message);
    }
}

// The floor: the goods row, the opening row, 3 units and 3 barcodes written plainly.
void floorRows(benchmark::State& state)
{
    auto prep = [](const char* sql) {
        return std::make_unique<db::Statement>(conn(), QString::fromUtf8(sql), db::Statement::Quiet);
    };
    auto goods = prep("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_pjjj,g_kc) values (?,'floor','F','台',2,2.5,10)");
    auto list = prep("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_kc,gl_pjjj) "
                     "values ('qc','','2019-01-01',?,2,10,10,2.5)");
    auto unit = prep("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values (?,'箱',?,6)");
    auto code = prep("insert into jxc_goodstm (g_sn,g_sptm) values (?,?)");
    int k = 0;
    for (auto _ : state) {
        const QByteArray g = "FLOOR" + QByteArray::number(++k);
        const auto t0 = Clock::now();
        conn().exec(QStringLiteral("begin immediate"));
        goods->bind(1, g).runAgain();
        list->bind(1, g).runAgain();
        for (int i = 0; i < 3; ++i) {
            unit->bind(1, g).bind(2, g + "U" + QByteArray::number(i)).runAgain();
            code->bind(1, g).bind(2, g + "T" + QByteArray::number(i)).runAgain();
        }
        conn().exec(QStringLiteral("commit"));
        state.SetIterationTime(seconds(t0));
    }
    conn().exec(QStringLiteral("delete from jxc_goods where g_sn like 'FLOOR%'; delete from jxc_goodslist where g_sn like "
                               "'FLOOR%'; delete from jxc_goodsdw where g_sn like 'FLOOR%'; delete from jxc_goodstm "
                               "where g_sn like 'FLOOR%'"));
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
    F_DataModule = new TF_DataModule();
    const QString path = bench::openDataSet(conn());
    std::printf("data set: %s\n", qPrintable(path));
    // A set generated before the barcode indexes gets them as a login would give them.
    createMissingIndexes(conn());
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");

    const std::string add = "addGoods/opening row, 3 units, 3 barcodes";
    timed(benchmark::RegisterBenchmark(add.c_str(), addGoodsBench));
    timed(benchmark::RegisterBenchmark(("floor:" + add).c_str(), floorRows));

    bench::FloorReporter reporter;
    reporter.setTarget(add, 20000);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete F_DataModule;
    F_DataModule = nullptr;
    return 0;
}
