// Reading a large workbook: an import of 100,000 rows must take seconds, not minutes.

#include "platform/excel/workbookreader.h"
#include "platform/excel/workbookwriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace jxc::excel;

namespace {

TableData goodsTable(int rows)
{
    TableData t;
    t.headers = QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("条码"),
                            QStringLiteral("单位"), QStringLiteral("进价"), QStringLiteral("售价"),
                            QStringLiteral("库存"), QStringLiteral("备注")};
    t.rows.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        t.rows.push_back({QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("测试商品第%1号").arg(i),
                          qint64(6901234000000) + i, QStringLiteral("个"), 12.5 + i % 100, 19.9 + i % 37, i % 500,
                          i % 3 ? QString() : QStringLiteral("备注%1").arg(i % 17)});
    }
    return t;
}

void readWorkbook(benchmark::State& state, bool xls, int rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(xls ? QStringLiteral("goods.xls") : QStringLiteral("goods.xlsx"));
    const TableData t = goodsTable(rows);
    xls ? writeXls(path, t) : writeXlsx(path, t);
    for (auto _ : state) {
        SheetData d = readSheet(path, QStringLiteral("Sheet1"));
        benchmark::DoNotOptimize(d.rows.data());
        if (d.rows.size() != t.rows.size()) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void writeWorkbook(benchmark::State& state, bool xls, int rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(xls ? QStringLiteral("out.xls") : QStringLiteral("out.xlsx"));
    const TableData t = goodsTable(rows);
    for (auto _ : state) xls ? writeXls(path, t) : writeXlsx(path, t);
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

BENCHMARK_CAPTURE(readWorkbook, xlsx_100k_rows, false, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readWorkbook, xls_65k_rows, true, 65534)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeWorkbook, xlsx_100k_rows, false, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeWorkbook, xls_65k_rows, true, 65534)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
