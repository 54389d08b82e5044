// What it costs that a long step shows its progress: reading and writing a 50,000-row workbook
// with the program's progress sink (busy cursor, events run every 100 ms, the window after 2 s)
// and with none, each pair printed side by side with the difference. It must stay under 5 %.

#include "platform/app/progress.h"
#include "platform/excel/workbookreader.h"
#include "platform/excel/workbookwriter.h"
#include "platform/ui/dialogs.h"
#include "goodstable.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace jxc;
using namespace jxc::excel;
using jxc::bench::goodsTable;

namespace {

constexpr int kRows = 50000;

const TableData& table()
{
    static const TableData t = goodsTable(kRows);
    return t;
}

QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

// Fastest time of an iteration per case, for the comparison printed at the end.
std::map<std::string, double>& fastest()
{
    static std::map<std::string, double> m;
    return m;
}

// The program's sink (the dialog service's progress window), timed: what the step spends in it
// (the cursor, the events run, the window) is measured inside the same run, whatever else the
// machine is doing.
class TimedSink : public progress::Sink {
public:
    void begin(const progress::Step& s) override { timed([&] { ui::dialogs().progress().begin(s); }); }
    void report(const progress::Step& s) override { timed([&] { ui::dialogs().progress().report(s); }); }
    void end(const progress::Step& s) override { timed([&] { ui::dialogs().progress().end(s); }); }
    double spentMs = 0;
    int reports = 0;

private:
    template <class F>
    void timed(F f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        spentMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++reports;
    }
};

TimedSink& timedSink()
{
    static TimedSink s;
    return s;
}

// The largest share of a run's time spent in the sink, per case.
std::map<std::string, double>& sinkShare()
{
    static std::map<std::string, double> m;
    return m;
}

void useSink(bool on)
{
    ui::setDialogs(nullptr);
    progress::setSink(on ? &timedSink() : nullptr);
}

template <class Work>
void timed(benchmark::State& state, const std::string& name, bool withProgress, Work work)
{
    useSink(withProgress);
    double best = 1e300;
    for (auto _ : state) {
        timedSink().spentMs = 0;
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, ms);
        if (withProgress) {
            double& share = sinkShare()[name];
            share = std::max(share, 100.0 * timedSink().spentMs / ms);
        }
    }
    double& slot = fastest()[name + (withProgress ? "|with" : "|without")];
    slot = slot > 0 ? std::min(slot, best) : best;
    state.SetItemsProcessed(state.iterations() * kRows);
    useSink(true);
}

void readXlsx50k(benchmark::State& state, bool withProgress)
{
    const QString path = dir().filePath(QStringLiteral("goods.xlsx"));
    if (!QFile::exists(path)) writeXlsx(path, table());
    timed(state, "read .xlsx 50,000 rows", withProgress, [&] {
        SheetData d = readSheet(path, QStringLiteral("Sheet1"));
        benchmark::DoNotOptimize(d.rows.data());
        if (d.rows.size() != kRows) state.SkipWithError("wrong row count");
    });
}

void writeXlsx50k(benchmark::State& state, bool withProgress)
{
    const QString path = dir().filePath(QStringLiteral("out.xlsx"));
    timed(state, "write .xlsx 50,000 rows", withProgress, [&] { writeXlsx(path, table()); });
}

void writeXls50k(benchmark::State& state, bool withProgress)
{
    const QString path = dir().filePath(QStringLiteral("out.xls"));
    timed(state, "write .xls 50,000 rows", withProgress, [&] { writeXls(path, table()); });
}

}  // namespace

// Several rounds of each, interleaved at random (see main): the machine's own drift falls on both alike.
BENCHMARK_CAPTURE(readXlsx50k, without_progress, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(readXlsx50k, with_progress, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(writeXlsx50k, without_progress, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(writeXlsx50k, with_progress, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(writeXls50k, without_progress, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(writeXls50k, with_progress, true)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // "cost": the fastest run with the sink against the fastest without; "in the sink": the largest
    // share of a run spent in the sink's cursor, events and window (the counting is in "cost").
    std::printf("\n%-26s %14s %14s %9s %14s\n", "step (fastest run)", "without (ms)", "with (ms)", "cost",
                "in the sink");
    for (const auto& [key, ms] : fastest()) {
        const auto bar = key.find('|');
        if (key.substr(bar + 1) != "with") continue;
        const std::string name = key.substr(0, bar);
        const auto plain = fastest().find(name + "|without");
        if (plain == fastest().end()) continue;
        std::printf("%-26s %14.1f %14.1f %+8.1f%% %13.2f%%\n", name.c_str(), plain->second, ms,
                    100.0 * (ms - plain->second) / plain->second, sinkShare()[name]);
    }
    return 0;
}
