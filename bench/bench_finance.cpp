// Receivables and payables on the generated partner ledger (100,000 partner rows, one customer
// with 10,000 of them):
//  - each view of the customers' account report over "所有时间" (statement built, rows read into
//    the report's data set);
//  - the audit of a registration of the big customer dated on its first day (its ledger row and
//    the re-chain of all its later rows), cancelled again outside the timing;
//  - the recompute of every partner, customers and suppliers, from the first day;
// each next to its floor: the same statement stepped through by a plain statement, the balance
// re-chain alone, and the re-chain of every partner called directly. With JXC_BENCH_ENGINE=pg
// they run again on a PostgreSQL server ("server:<routine>"), for information.

#include "benchdata.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/sysupdate.h"
#include "finance/accountreports.h"
#include "finance/accounts.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "posting/balances.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>

using namespace jxc;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

finance::AccountReportSql viewSql(int view)
{
    finance::AccountReportInput in;
    in.side = posting::Side::Customer;
    in.from = QDate(2000, 1, 1);
    in.to = QDate(9999, 12, 31);
    return view == 0 ? finance::ledgerViewSql(in) : view == 1 ? finance::summaryViewSql(in) : finance::statementViewSql(in);
}

void viewBench(benchmark::State& state, int view)
{
    db::Query q(&currentDb(), QStringLiteral("Q_Ysk"));
    const int rows = bench::searchBench(state, [&q, view] {
        const finance::AccountReportSql sql = viewSql(view);
        openSql(q, sql.sql, sql.params);
        return q.recordCount();
    });
    if (rows == 0 && view != 2) state.SkipWithError("the view listed nothing");
}

void viewFloor(benchmark::State& state, int view)
{
    const finance::AccountReportSql sql = viewSql(view);
    bench::floorBench(state, [&sql] {
        db::Statement st(currentDb(), sql.sql);
        st.bindAll(sql.params);
        bench::stepThrough(st);
    });
}

QString firstDay()
{
    return db::scalarText(currentDb(), QStringLiteral("select min(k_rq) from jxc_ysyfk where k_ghskh=? and k_type='kh'"),
                          {bench::bigPartnerCode()});
}

void auditBench(benchmark::State& state)
{
    finance::AccountService ys(finance::AccountKind::Receivable);
    const QString day = firstDay();
    bench::StatementCount n;
    for (auto _ : state) {
        finance::RegistrationInput in;
        in.partner = bench::bigPartnerCode();
        in.date = day;
        in.amount = 12.5;
        qint64 id = 0;
        if (!ys.add(in, &id).isDone()) state.SkipWithError("not saved");
        const long before = n.count();
        const auto t0 = Clock::now();
        if (!ys.audit(id, {}).isDone()) state.SkipWithError("not audited");
        state.SetIterationTime(seconds(t0));
        const long audit = n.count() - before;
        cmd::Answers yes;
        yes.accept(ys.config().cancelQuestion);
        if (!ys.cancel(id, yes).isDone()) state.SkipWithError("not cancelled");
        cmd::Answers del;
        del.accept(ys.config().deleteQuestion);
        ys.remove(id, del);
        state.counters["statements"] = static_cast<double>(audit);
    }
}

// The re-chain of the big customer from its first day alone, as the audit does it.
void auditFloor(benchmark::State& state)
{
    const QString day = firstDay();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        posting::recalcBalances(currentDb(), bench::bigPartnerCode(), posting::Side::Customer, day);
        state.SetIterationTime(seconds(t0));
    }
}

void recomputeBench(benchmark::State& state)
{
    cmd::Answers yes;
    yes.accept(finance::kRecomputeQuestion);
    bench::StatementCount n;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (posting::Side side : {posting::Side::Customer, posting::Side::Supplier})
            if (!finance::recomputeBalances(side, {}, {}, QStringLiteral("2000-01-01"), yes).isDone())
                state.SkipWithError("not recomputed");
        state.SetIterationTime(seconds(t0));
    }
    bench::reportStatements(state, static_cast<double>(n.count()));
}

// Every partner re-chained directly in one transaction, without the command around it.
void recomputeFloor(benchmark::State& state)
{
    QStringList kh, ghs;
    {
        db::Statement a(currentDb(), QStringLiteral("select kh_sn from jxc_khxx order by id"));
        while (a.next()) kh << a.text(0);
        db::Statement b(currentDb(), QStringLiteral("select ghs_sn from jxc_ghsxx order by id"));
        while (b.next()) ghs << b.text(0);
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        db::Transaction tx(currentDb());
        for (const QString& k : kh) posting::recalcBalances(currentDb(), k, posting::Side::Customer, QStringLiteral("2000-01-01"));
        for (const QString& g : ghs) posting::recalcBalances(currentDb(), g, posting::Side::Supplier, QStringLiteral("2000-01-01"));
        tx.commit();
        state.SetIterationTime(seconds(t0));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    TF_DataModule sqlite, server;
    const std::vector<bench::EngineModule> engines = bench::openEngines(
        sqlite, server, [](db::Connection& c) { return bench::openDataSet(c); },
        [](db::Connection& c, const db::ServerConfig& s) { return bench::openServerDataSet(c, s); });
    for (const auto& e : engines) createMissingIndexes(e.module->ADOConn);
    bench::useFactoryDecimals();
    adminName = QStringLiteral("admin");

    bench::FloorReporter reporter;
    const char* views[] = {"应收款管理/单据表, 所有时间", "应收款管理/汇总表, 所有时间", "应收款管理/明细表, 所有时间"};
    for (const auto& [prefix, module] : engines) {
        auto on = [m = module](const bench::Routine& f) { return bench::onModule(m, f); };
        const std::string p = prefix;
        const bool info = !p.empty();
        for (int v = 0; v < 3; ++v) {
            bench::registerRoutine(reporter, p + views[v], on([v](benchmark::State& s) { viewBench(s, v); }),
                                   on([v](benchmark::State& s) { viewFloor(s, v); }), 5, 500000, 0);
            if (info) reporter.setInformation(p + views[v]);
        }
        bench::registerRoutine(reporter, p + "应收款登记/审核, 大客户首日", on(auditBench), on(auditFloor), 10, 50000, 0);
        if (info) reporter.setInformation(p + "应收款登记/审核, 大客户首日");
        bench::registerRoutine(reporter, p + "重新计算/全部往来单位, 首日起", on(recomputeBench), on(recomputeFloor), 3, 1000000, 0);
        if (info) reporter.setInformation(p + "重新计算/全部往来单位, 首日起");
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    F_DataModule = nullptr;
    return 0;
}
