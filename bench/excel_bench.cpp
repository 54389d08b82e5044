// Reading a large workbook: an import of 100,000 rows must take seconds, not minutes.

#include "platform/excel/workbookreader.h"
#include "platform/excel/workbookwriter.h"
#include "goodstable.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace jxc::excel;
using jxc::bench::goodsTable;

namespace {

// The workbook is written once before the loop, so the time measured is that of readSheet alone. A
// result with another row count than the table marks the run as failed, so a fast but incomplete
// read does not pass as a good time.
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
    // Table and path are made outside the loop; from the second iteration on the write meets the
    // file left by the one before.
    for (auto _ : state) xls ? writeXls(path, t) : writeXlsx(path, t);
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

BENCHMARK_CAPTURE(readWorkbook, xlsx_100k_rows, false, 100000)->Unit(benchmark::kMillisecond);
// 65534 goods and a heading row make 65535 rows, within the 65536 that an .xls sheet holds.
BENCHMARK_CAPTURE(readWorkbook, xls_65k_rows, true, 65534)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeWorkbook, xlsx_100k_rows, false, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeWorkbook, xls_65k_rows, true, 65534)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
