// The goods imports on the generated data set (10,000 goods, 1,000,000 ledger rows), from a
// generated 10,000-row workbook:
//   - the wizard's preview: the workbook read, the mapping written, the preview staged;
//   - the import itself with the row tests, the dictionaries and an opening row per item;
//   - the extra-unit import, staged and imported, of one unit for each of the 10,000 goods;
// each next to its floor, plain SQLite writing the same rows with prepared statements in one
// transaction. After each run the rows written are deleted (untimed), so the data set stays as
// generated.
//
//   bench_goods_import --grow [rows [goods|supplier]]
// instead runs the long imports on a set made just before each (21 goods, 2 suppliers), on SQLite
// and, with JXC_BENCH_ENGINE=pg (JXC_PG_HOST, JXC_PG_PORT, JXC_PG_USER), on the server beside it:
// 40,000 goods with their opening rows, as many suppliers with opening amounts, a stock take of as
// many lines. Each table grows from a page to tens of thousands of rows inside its one command,
// which is held on the set the whole time. Prints the time, the rate of the first and of the last
// thousand rows, and the server's time beside SQLite's; the goals: the server within 5 times
// SQLite's time, the last thousand rows no slower than the first on each engine.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "core/sysupdate.h"
#include "core/createtable.h"
#include "core/dbo.h"
#include "core/schemacatalog.h"
#include "masterdata/goodsimport.h"
#include "masterdata/partnerimport.h"
#include "masterdata/sideimports.h"
#include "platform/app/progress.h"
#include "platform/db/statement.h"
#include "platform/excel/workbookwriter.h"
#include "platform/win/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

// ---- Long imports on a set that grows under them ----

// The moments a long step reached each of its rows: the rate of its first and last thousand.
class RowClock : public progress::Sink {
public:
    void begin(const progress::Step& step) override
    {
        if (step.outer()) return;
        at_.clear();
        clock_.start();
        text_ = step.text();
    }
    void report(const progress::Step& step) override
    {
        if (step.text() != text_) return;
        const auto n = static_cast<size_t>(step.done());
        if (at_.size() <= n) at_.resize(n + 1, -1);
        if (at_[n] < 0) at_[n] = clock_.nsecsElapsed();
    }
    void end(const progress::Step&) override {}
    // Rows a second over [from, from + 1000).
    double rate(size_t from) const
    {
        const size_t to = from + 1000;
        if (to >= at_.size() || at_[from] < 0 || at_[to] < 0) return 0;
        return 1000.0 / (static_cast<double>(at_[to] - at_[from]) / 1e9);
    }
    size_t rows() const { return at_.empty() ? 0 : at_.size() - 1; }

private:
    QElapsedTimer clock_;
    QString text_;
    std::vector<qint64> at_;
};

struct Growth {
    double seconds = 0;
    double first = 0, last = 0;  // rows a second
    int imported = 0;
};

// A set made now in `folder` (a server's database when `server` is given): the schema with its
// factory rows, 21 goods and 2 suppliers, as a shop's set is before its first import; connected.
void makeSmallSet(const QString& folder, const std::optional<db::ServerConfig>& server)
{
    QDir().mkpath(folder + QStringLiteral("/data"));
    win::setProgramDir(folder);
    db::setServer(server);
    if (server) db::dropServerDatabases(*server);
    const QString path = win::dataPath(QStringLiteral("jxc.mdb"));
    db::Connection::createDatabase(path);
    conn().open(path);
    createAllTables(conn());
    createMissingIndexes(conn());
    db::Transaction tx(conn());
    for (int g = 0; g < 21; ++g)
        conn().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,dw_name,g_kc,g_pjjj,g_hyj,g_jj,g_gdcbj) "
                                   "values (?,?,'个',10,2,20,2,0)"),
                    {QStringLiteral("0001%1").arg(g, 4, 10, QLatin1Char('0')), QStringLiteral("原有商品%1").arg(g)});
    for (int p = 0; p < 2; ++p)
        conn().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje) values (?,?,0)"),
                    {QStringLiteral("S%1").arg(p), QStringLiteral("原有供货商%1").arg(p)});
    tx.commit();
    conn().refreshStatistics();
}

void writeBook(const QString& path, const excel::TableData& t) { excel::writeXlsx(path, t); }

excel::TableData goodsTable(int rows)
{
    excel::TableData t;
    t.headers = {QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("商品条码"), QStringLiteral("所在库位"),
                 QStringLiteral("期初库存"), QStringLiteral("成本总额"), QStringLiteral("预设进价")};
    for (int i = 0; i < rows; ++i) {
        t.rows.push_back({QStringLiteral("导入商品%1").arg(i), i % 2 ? QStringLiteral("本") : QStringLiteral("支"),
                          QStringLiteral("IMP%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("A%1").arg(i % 20),
                          8 + i % 5, 100, i % 3 ? QVariant(3.5) : QVariant(QString())});
    }
    return t;
}

excel::TableData supplierTable(int rows)
{
    excel::TableData t;
    t.headers = {QStringLiteral("供货商名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("期初应付"),
                 QStringLiteral("所属地区")};
    for (int i = 0; i < rows; ++i)
        t.rows.push_back({QStringLiteral("导入供货商%1").arg(i), QStringLiteral("联系人%1").arg(i % 97),
                          QStringLiteral("0571-%1").arg(80000000 + i), i % 4 ? QVariant(100 + i % 50) : QVariant(0),
                          QStringLiteral("地区%1").arg(i % 12)});
    return t;
}

Growth timedImport(RowClock& rows, const std::function<int()>& import)
{
    Growth g;
    QElapsedTimer t;
    t.start();
    g.imported = import();
    g.seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    g.first = rows.rate(1);
    g.last = rows.rate(rows.rows() > 1001 ? rows.rows() - 1001 : 1);
    return g;
}

// The goods import of `rows` rows, staged untimed.
Growth growGoods(RowClock& clock, const QString& book, int rows)
{
    masterdata::GoodsImport imp;
    if (!imp.readColumns(book).isDone()) throw std::runtime_error("goods workbook not read");
    const masterdata::GoodsImportOptions o = options();
    imp.stagePreview(o);
    Growth g = timedImport(clock, [&] {
        masterdata::ImportCounts n;
        imp.runImport(o, &n);
        return n.imported;
    });
    if (g.imported != rows) throw std::runtime_error("goods import incomplete: " + std::to_string(g.imported));
    return g;
}

Growth growSuppliers(RowClock& clock, const QString& book, int rows)
{
    masterdata::PartnerImport imp(masterdata::PartnerSide::Supplier);
    if (!imp.readColumns(book).isDone()) throw std::runtime_error("supplier workbook not read");
    imp.stageRows(true);
    Growth g = timedImport(clock, [&] {
        masterdata::ImportCounts n;
        imp.runImport(&n);
        return n.imported;
    });
    if (g.imported != rows) throw std::runtime_error("supplier import incomplete: " + std::to_string(g.imported));
    return g;
}

int growMain(int rows, const QString& only)
{
    int argc = 1;
    char name[] = "bench_goods_import";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    progress::setReportInterval(0);
    RowClock clock;
    progress::setSink(&clock);
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");
    QTemporaryDir books;
    const QString goodsBook = books.filePath(QStringLiteral("goods.xlsx"));
    const QString supplierBook = books.filePath(QStringLiteral("suppliers.xlsx"));
    writeBook(goodsBook, goodsTable(rows));
    writeBook(supplierBook, supplierTable(rows));

    std::optional<db::ServerConfig> server = bench::benchServer();
    if (server) server->prefix = QStringLiteral("jxcbench_grow%1_").arg(QCoreApplication::applicationPid());
    struct Kind {
        const char* name;
        std::function<Growth()> run;
    };
    const std::vector<Kind> kinds{
        {"goods import", [&] { return growGoods(clock, goodsBook, rows); }},
        {"supplier import", [&] { return growSuppliers(clock, supplierBook, rows); }},
    };
    std::printf("%d rows into a set of 21 goods and 2 suppliers made just before each run\n", rows);
    std::printf("%-18s %-8s %10s %14s %14s %9s %12s %s\n", "command", "engine", "seconds", "first 1000/s", "last 1000/s",
                "last/1st", "x SQLite", "goal");
    bool ok = true;
    for (const Kind& k : kinds) {
        if (!only.isEmpty() && !QString::fromUtf8(k.name).startsWith(only)) continue;
        double sqliteSeconds = 0;
        for (const bool onServer : {false, true}) {
            if (onServer && !server) continue;
            QTemporaryDir folder;
            makeSmallSet(folder.path(), onServer ? server : std::nullopt);
            const Growth g = k.run();
            conn().close();
            if (onServer) db::dropServerDatabases(*server);
            db::setServer(std::nullopt);
            const double ratio = g.first > 0 ? g.last / g.first : 0;
            const double times = onServer && sqliteSeconds > 0 ? g.seconds / sqliteSeconds : 1;
            if (!onServer) sqliteSeconds = g.seconds;
            // The last thousand no slower than the first, give or take a tenth for the machine.
            const bool met = ratio >= 0.9 && times <= 5;
            ok = ok && met;
            std::printf("%-18s %-8s %10.2f %14.0f %14.0f %8.2fx %11.2fx %s\n", k.name, onServer ? "server" : "SQLite",
                        g.seconds, g.first, g.last, ratio, times, met ? "met" : "MISSED");
            std::fflush(stdout);
        }
    }
    progress::setSink(nullptr);
    std::printf("goals: the server within 5x SQLite's time, the last thousand rows no slower than the first: %s\n",
                ok ? "goal met" : "MISSED");
    return ok ? 0 : 1;
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b)
{
    return b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--grow") {
        db::registerBooleanColumns(booleanColumns());
        F_DataModule = new TF_DataModule();
        const int status = growMain(argc >= 3 ? std::atoi(argv[2]) : 40000, argc >= 4 ? QString::fromUtf8(argv[3]) : QString());
        delete F_DataModule;
        F_DataModule = nullptr;
        return status;
    }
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
