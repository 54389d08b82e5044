// A 500-line purchase receipt over the default template: prepared into pages, and prepared and
// exported to PDF (the target: under a second).
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_report

#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace jxc;

namespace {

constexpr int kLines = 500;

// Resolved from the program's own folder, so the working directory does not matter: build/bench
// leads to build/app/report. It needs the application object, which main creates before any
// benchmark runs.
QString templatePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../app/report/cgjh.fr3");
}

// The report is given a pointer to q, so q is declared first and destroyed last.
struct Data {
    db::Query q;
    report::Report rep;
    Data()
    {
        const QStringList cols{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                               QStringLiteral("dw_name"), QStringLiteral("jh_sl"), QStringLiteral("jh_dj"), QStringLiteral("jh_zje"),
                               QStringLiteral("t_ph")};
        std::vector<std::vector<QVariant>> rows;
        for (int i = 0; i < kLines; ++i) {
            const double qty = 1 + i % 9, price = 3.25 + i % 40;
            rows.push_back({QStringLiteral("CJ240305001"), QString::number(10010000 + i), QStringLiteral("不锈钢六角螺栓%1号").arg(i),
                            QStringLiteral("M8×40"), QStringLiteral("盒"), qty, price, qty * price, QStringLiteral("加急")});
        }
        q.setRows(cols, std::move(rows));
        if (!rep.loadFromFile(templatePath())) {
            // qFatal ends the program: without the template there would be no report to time.
            qFatal("no template at %s", qPrintable(templatePath()));
        }
        rep.setDataset(QStringLiteral("frxDBDataset1"), &q);
        rep.setVariable(QStringLiteral("comName"), QStringLiteral("东方五金贸易有限公司"));
        rep.setVariable(QStringLiteral("ghsName"), QStringLiteral("宁波永固紧固件厂"));
        rep.setVariable(QStringLiteral("jhDate"), QStringLiteral("2024-03-05"));
        rep.setVariable(QStringLiteral("yf"), QStringLiteral("壹万贰仟元整"));
    }
};

// Built at the first call, outside the timed loops, so loading the template and filling the rows
// are not measured. Both benchmarks use the same report.
Data& data()
{
    static Data d;
    return d;
}

void BM_Prepare500Lines(benchmark::State& state)
{
    auto& d = data();
    for (auto _ : state) {
        d.rep.prepareReport();
        benchmark::DoNotOptimize(d.rep.pageCount());
    }
    // The page count of the last preparation is printed beside the time, so a time that changed
    // because the layout now takes more or fewer pages can be recognised.
    state.counters["pages"] = d.rep.pageCount();
}
BENCHMARK(BM_Prepare500Lines)->Unit(benchmark::kMillisecond);

void BM_PrepareAndExportPdf500Lines(benchmark::State& state)
{
    auto& d = data();
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/cgjh.pdf");
    for (auto _ : state) {
        // Prepared anew in each iteration, so the time covers the whole way from rows to PDF; less
        // the time of BM_Prepare500Lines it gives roughly the cost of the export.
        d.rep.prepareReport();
        d.rep.exportPdf(pdf);
    }
    state.counters["pages"] = d.rep.pageCount();
}
BENCHMARK(BM_PrepareAndExportPdf500Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Reports are laid out and exported without a screen: the benchmark runs without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv here, before the benchmark library reads what
    // is left.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
