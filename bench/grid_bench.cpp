// The grid over 100,000 rows: the query is read, the grid bound and its first screen painted; then
// scrolling paints other screens, and a filter runs over every row with the footer recomputed.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_grid

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace jxc;

namespace {

// Rows in the table; the goods repeat every 5000 rows, so each code and name stands on 20 of them.
constexpr int kRows = 100000;

// The database file lives in dir, which is declared before c: members are destroyed in reverse, so
// the connection is gone before the folder is removed.
struct Data {
    QTemporaryDir dir;
    db::Connection c;
    Data()
    {
        const QString path = dir.path() + QStringLiteral("/bench.mdb");
        db::Connection::createDatabase(path);
        c.open(path);
        c.exec(QStringLiteral("create table jxc_goodslist (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, g_sn TEXT, "
                              "g_name TEXT, gl_sl REAL, gl_dj REAL, gl_zje REAL, gl_kdrq TEXT)"));
        // One transaction spans all the inserts; without it each of the 100,000 rows would be
        // committed by itself, and the setup would take far longer.
        db::Transaction t(c);
        for (int i = 0; i < kRows; ++i) {
            // Quantities run from -3 to 13, so both halves of the display formats are used: row 0
            // has quantity -3, price 12.5 and total -37.5. The document numbers start again at row
            // 90,000.
            c.exec(QStringLiteral("insert into jxc_goodslist (gl_djh,g_sn,g_name,gl_sl,gl_dj,gl_zje,gl_kdrq) values (?,?,?,?,?,?,?)"),
                   {QStringLiteral("CJ240305%1").arg(10001 + i % 90000), QString::number(10000000 + i % 5000),
                    QStringLiteral("商品%1").arg(i % 5000), (i % 17) - 3.0, 12.5 + i % 100, ((i % 17) - 3.0) * (12.5 + i % 100),
                    QStringLiteral("2024-03-05")});
        }
        t.commit();
    }
};

// Filled at the first call and shared from then on. The library may call a benchmark function
// several times while it looks for an iteration count, and the static keeps those calls from
// filling the table again. The callers fetch it before their timed loop.
Data& data()
{
    static Data d;
    return d;
}

void openRows(db::Query& q) { q.open(QStringLiteral("select * from jxc_goodslist order by id")); }

// The grid gets a pointer to q, so q must outlive it; the callers declare the query first for that
// reason. The query is set last, when the columns, their formats and the footer are already in
// place.
std::unique_ptr<grid::DBGrid> makeGrid(db::Query& q)
{
    auto g = std::make_unique<grid::DBGrid>();
    g->resize(1000, 700);
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编码"), 90);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"))->setDisplayFormat(QStringLiteral("#0.00;-#.00")).setSummary(grid::SummaryKind::Sum, QStringLiteral("#0.00;-#.00"));
    g->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"))->setDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"));
    g->addColumn(QStringLiteral("gl_zje"), QStringLiteral("金额"))->setDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00")).setSummary(grid::SummaryKind::Sum, QStringLiteral("#,0.00;-#,0.00"));
    g->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("日期"), 90);
    g->setFooterVisible(true);
    g->setQuery(&q);
    return g;
}

// render draws the widget into the image without a window being shown. The image has the size
// given to the grid in makeGrid, and being static it adds no allocation to the later paints.
void paint(grid::DBGrid& g)
{
    static QImage img(1000, 700, QImage::Format_ARGB32_Premultiplied);
    g.render(&img);
}

// Reading the rows, binding the grid and painting the first screen.
void BM_GridOpen(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        // Query and grid are local to the iteration, so their destruction is timed too; the grid
        // goes first, then the query it points to.
        db::Query q(&d.c, QStringLiteral("Q_GoodsList"));
        openRows(q);
        auto g = makeGrid(q);
        paint(*g);
        benchmark::DoNotOptimize(g->rowCount());
    }
}
BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond);

// The grid's own part: binding an open query of 100,000 rows and painting the first screen.
void BM_GridBind(benchmark::State& state)
{
    db::Query q(&data().c, QStringLiteral("Q_GoodsList"));
    // Opened outside the loop: the difference between this time and that of BM_GridOpen is roughly
    // what reading the rows costs.
    openRows(q);
    for (auto _ : state) {
        auto g = makeGrid(q);
        paint(*g);
        benchmark::DoNotOptimize(g->rowCount());
    }
}
BENCHMARK(BM_GridBind)->Unit(benchmark::kMillisecond);

// One screen painted after a jump to another part of the rows.
void BM_GridScroll(benchmark::State& state)
{
    db::Query q(&data().c, QStringLiteral("Q_GoodsList"));
    openRows(q);
    auto g = makeGrid(q);
    QScrollBar* bar = g->view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // The remainder keeps the position within 0 to maximum. With a maximum of 99999, step 1
        // goes to 7919 and step 13, at 102947, wraps round to 2947, so successive paints show rows
        // far apart.
        bar->setValue((step++ * 7919) % (bar->maximum() + 1));
        paint(*g);
    }
}
BENCHMARK(BM_GridScroll)->Unit(benchmark::kMillisecond);

// A filter over every row, with the footer sums recomputed.
void BM_GridFilter(benchmark::State& state)
{
    db::Query q(&data().c, QStringLiteral("Q_GoodsList"));
    openRows(q);
    auto g = makeGrid(q);
    for (auto _ : state) {
        // The text is found in the names numbered 12, 120 to 129 and 1200 to 1299: 111 goods on 20
        // rows each, so 2220 rows remain. The codes are digits and cannot match.
        g->setFilter(grid::Filter::containsAny({QStringLiteral("g_name"), QStringLiteral("g_sn")}, QStringLiteral("商品12")));
        benchmark::DoNotOptimize(g->summaryValue(QStringLiteral("gl_zje")));
        // Clearing is part of the timed iteration; it gives the next one the full set of rows to
        // filter again.
        g->clearFilter();
    }
}
BENCHMARK(BM_GridFilter)->Unit(benchmark::kMillisecond);

// A local sort by a header click.
void BM_GridSort(benchmark::State& state)
{
    db::Query q(&data().c, QStringLiteral("Q_GoodsList"));
    openRows(q);
    auto g = makeGrid(q);
    bool desc = false;
    for (auto _ : state) {
        // The direction changes with each iteration, so a sort does not start from rows already in
        // the order it asks for.
        g->sortBy(QStringLiteral("gl_zje"), desc ? Qt::DescendingOrder : Qt::AscendingOrder);
        desc = !desc;
    }
}
BENCHMARK(BM_GridSort)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // it; a value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
