// The goods imports on the generated data set (10,000 goods, 1,000,000 ledger rows), from a
// generated 10,000-row workbook:
//   - the wizard's preview: the workbook read, the mapping written, the preview staged;
//   - the import itself with the row tests, the dictionaries and an opening row per item;
//   - the extra-unit import, staged and imported, of one unit for each of the 10,000 goods;
// each next to its floor, plain SQLite writing the same rows with prepared statements in one
// transaction. After each run the rows written are deleted (untimed), so the data set stays as
// generated.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/sysupdate.h"
#include "masterdata/goodsimport.h"
#include "masterdata/sideimports.h"
#include "platform/db/statement.h"
#include "platform/excel/workbookwriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 10000;

db::Connection& conn() { return F_DataModule->ADOConn; }

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

QTemporaryDir* g_dir = nullptr;
QString g_goodsBook;
QString g_unitBook;

// The seven columns of the wizard's example: every row a new item with opening stock.
void writeGoodsBook()
{
    excel::TableData t;
    t.headers = {QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("商品条码"), QStringLiteral("所在库位"),
                 QStringLiteral("期初库存"), QStringLiteral("成本总额"), QStringLiteral("预设进价")};
    for (int i = 0; i < kRows; ++i) {
        t.rows.push_back({QStringLiteral("导入商品%1").arg(i), i % 2 ? QStringLiteral("本") : QStringLiteral("支"),
                          QStringLiteral("IMP%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("A%1").arg(i % 20),
                          8 + i % 5, 100, i % 3 ? QVariant(3.5) : QVariant(QString())});
    }
    g_goodsBook = g_dir->filePath(QStringLiteral("goods.xlsx"));
    excel::writeXlsx(g_goodsBook, t);
}

// One extra unit for each goods item of the data set.
void writeUnitBook()
{
    excel::TableData t;
    t.headers = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("转换系数"),
                 QStringLiteral("商品条码")};
    db::Query q(&conn(), {});
    q.open(QStringLiteral("select g_sn,g_name from jxc_goods where g_sn<>'00000000' order by id limit ?"), {kRows});
    int i = 0;
    for (q.first(); !q.eof(); q.next(), ++i)
        t.rows.push_back({q.field(QStringLiteral("g_sn")).asString(), q.field(QStringLiteral("g_name")).asString(),
                          QStringLiteral("大箱"), 12, QStringLiteral("UNIT%1").arg(i, 8, 10, QLatin1Char('0'))});
    g_unitBook = g_dir->filePath(QStringLiteral("units.xlsx"));
    excel::writeXlsx(g_unitBook, t);
}

masterdata::GoodsImportOptions options()
{
    masterdata::GoodsImportOptions o;
    o.classSn = QStringLiteral("1000");
    o.classCid = QStringLiteral("2");
    o.uniqueName = true;
    o.uniqueBarcode = true;
    return o;
}

void removeImported()
{
    db::Transaction tx(conn());
    conn().exec(QStringLiteral("delete from jxc_goodslist where g_sn in (select g_sn from jxc_goods where g_sptm like 'IMP%')"));
    conn().exec(QStringLiteral("delete from jxc_goods where g_sptm like 'IMP%'"));
    conn().exec(QStringLiteral("delete from jxc_goods where g_sn like 'FLOOR%'"));
    conn().exec(QStringLiteral("delete from jxc_goodslist where g_sn like 'FLOOR%'"));
    tx.commit();
}

void previewBench(benchmark::State& state)
{
    for (auto _ : state) {
        masterdata::GoodsImport imp;
        const auto t0 = Clock::now();
        if (!imp.readColumns(g_goodsBook).isDone()) throw std::runtime_error("workbook not read");
        const int n = imp.stagePreview(options());
        state.SetIterationTime(seconds(t0));
        if (n != kRows) throw std::runtime_error("preview incomplete");
    }
}

void importBench(benchmark::State& state)
{
    for (auto _ : state) {
        masterdata::GoodsImport imp;
        imp.readColumns(g_goodsBook);
        imp.stagePreview(options());
        masterdata::ImportCounts n;
        const auto t0 = Clock::now();
        imp.runImport(options(), &n);
        state.SetIterationTime(seconds(t0));
        if (n.imported != kRows) throw std::runtime_error("import incomplete: " + std::to_string(n.imported));
        removeImported();
    }
}

// The floor of both goods benchmarks: the goods rows and their opening rows written plainly.
void floorGoods(benchmark::State& state)
{
    auto goods = std::make_unique<db::Statement>(
        conn(), QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_sptm,hj_name,g_jj,g_pjjj,g_kc,g_hyj) "
                               "values (?,?,'F','本',?,'A1',3.5,12.5,8,100)"),
        db::Statement::Quiet);
    auto list = std::make_unique<db::Statement>(
        conn(), QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_kc,gl_pjjj,gl_zje) "
                               "values ('qc','','2019-01-01',?,3.5,8,8,12.5,100)"),
        db::Statement::Quiet);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        conn().exec(QStringLiteral("begin immediate"));
        for (int i = 0; i < kRows; ++i) {
            const QByteArray g = "FLOOR" + QByteArray::number(i);
            goods->bind(1, g).bind(2, g).bind(3, g).runAgain();
            list->bind(1, g).runAgain();
        }
        conn().exec(QStringLiteral("commit"));
        state.SetIterationTime(seconds(t0));
        removeImported();
    }
}

void removeUnits()
{
    db::Transaction tx(conn());
    conn().exec(QStringLiteral("delete from jxc_goodsdw where dw_name='大箱' or g_sptm like 'FLOOR%'"));
    conn().exec(QStringLiteral("update jxc_goods set dw_name2=dw_name,g_zhxs=1 where dw_name2='大箱'"));
    tx.commit();
}

void unitBench(benchmark::State& state)
{
    for (auto _ : state) {
        masterdata::UnitImport units;
        const auto t0 = Clock::now();
        units.stageFile(g_unitBook);
        units.import();
        state.SetIterationTime(seconds(t0));
        const qint64 n =
            db::scalarText(conn(), QStringLiteral("select count(*) from jxc_goodsdw where dw_name='大箱'")).toLongLong();
        if (n != kRows) throw std::runtime_error("units incomplete: " + std::to_string(n));
        removeUnits();
    }
}

void floorUnits(benchmark::State& state)
{
    auto unit = std::make_unique<db::Statement>(
        conn(), QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj) values (?,'大箱',?,12,24,36)"),
        db::Statement::Quiet);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        conn().exec(QStringLiteral("begin immediate"));
        for (int i = 0; i < kRows; ++i) {
            const QByteArray g = "FLOOR" + QByteArray::number(i);
            unit->bind(1, g).bind(2, g).runAgain();
        }
        conn().exec(QStringLiteral("commit"));
        state.SetIterationTime(seconds(t0));
        removeUnits();
    }
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    F_DataModule = new TF_DataModule();
    const QString path = bench::openDataSet(conn());
    std::printf("data set: %s\n", qPrintable(path));
    createMissingIndexes(conn());
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    QTemporaryDir dir;
    g_dir = &dir;
    writeGoodsBook();
    writeUnitBook();
    removeImported();
    removeUnits();

    const std::string preview = "goodsImport/preview of 10,000 rows";
    const std::string run = "goodsImport/import of 10,000 rows with opening rows";
    const std::string units = "unitImport/10,000 rows staged and imported";
    timed(benchmark::RegisterBenchmark(preview.c_str(), previewBench));
    timed(benchmark::RegisterBenchmark(("floor:" + preview).c_str(), floorGoods));
    timed(benchmark::RegisterBenchmark(run.c_str(), importBench));
    timed(benchmark::RegisterBenchmark(("floor:" + run).c_str(), floorGoods));
    timed(benchmark::RegisterBenchmark(units.c_str(), unitBench));
    timed(benchmark::RegisterBenchmark(("floor:" + units).c_str(), floorUnits));

    bench::FloorReporter reporter;
    // Targets in microseconds; the imports test every row, so their floors are far below them.
    reporter.setTarget(preview, 2e6, 1000);
    reporter.setTarget(run, 10e6, 1000);
    reporter.setTarget(units, 5e6, 1000);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete F_DataModule;
    F_DataModule = nullptr;
    return 0;
}
