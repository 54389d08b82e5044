#include "benchdocs.h"

#include "docframe/forms/docwindow.h"
#include "docframe/forms/querytab.h"
#include "platform/db/statement.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>

#include <chrono>

namespace jxc::bench {

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

void addWithFloor(const std::string& prefix, const std::function<void()>& use, const std::string& name, const Routine& routine,
                  const Routine& floor, int iterations)
{
    auto on = [use](const Routine& f) {
        return [use, f](benchmark::State& st) {
            use();
            f(st);
        };
    };
    timed(benchmark::RegisterBenchmark((prefix + name).c_str(), on(routine)), iterations);
    timed(benchmark::RegisterBenchmark(("floor:" + prefix + name).c_str(), on(floor)), iterations);
}

void windowScanBench(benchmark::State& state, docframe::DocWindow* w, const QString& number, const std::function<QString(int)>& code,
                     const DocumentRows& rows)
{
    rows.remove(number);
    rows.draft(number, 100);
    w->setNumber(number);
    w->openGridViewData(number);
    w->updateBottomJe();
    w->tSptm->setFocus();
    QApplication::processEvents();
    int k = 0;
    double statements = 0;
    for (auto _ : state) {
        w->tSptm->setText(code(k++));
        StatementCount n;
        const auto t0 = Clock::now();
        w->tSptmKeyDown();
        QApplication::processEvents();
        state.SetIterationTime(seconds(t0));
        statements += static_cast<double>(n.count());
        if (w->number() != number || w->cxGridView->rowCount() != 101 || !w->tSptm->text().isEmpty())
            state.SkipWithError("the scan did not add its line");
        rows.removeLastLine(number);
    }
    reportStatements(state, statements);
    rows.remove(number);
    w->openGridViewData(number);
}

void saveFloor(benchmark::State& state, db::Connection& c, const SaveFloor& save, const DocumentRows& rows)
{
    int k = 0;
    for (auto _ : state) {
        const QString number = save.numberStem + QString::number(30001 + k++);
        rows.remove(number);
        rows.draft(number, 100);
        const auto t0 = Clock::now();
        {
            db::Transaction tx(c);
            const auto read = [&](const QString& sql) {
                db::Statement st(c, sql, db::Statement::Quiet);
                st.bind(1, number);
                st.next();
                return st.real(0);
            };
            read(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name='admin'").arg(save.lineTable));
            read(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(save.headerTable));
            read(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name<>'admin'").arg(save.lineTable));
            const double amount = read(QStringLiteral("select sum(%1) from %2 where gl_djh=? and a_name='admin' and g_sn<>'00000000'")
                                           .arg(save.amountColumn, save.lineTable));
            db::Statement h(c, save.headerInsert, db::Statement::Quiet);
            h.bind(1, number).bind(2, save.date).bind(3, amount).run();
            db::Statement d(c, save.discountInsert, db::Statement::Quiet);
            d.bind(1, number).run();
            db::Statement log(c, QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-05 10:00:00','admin',?)"),
                              db::Statement::Quiet);
            log.bind(1, number).run();
            tx.commit();
        }
        state.SetIterationTime(seconds(t0));
        rows.remove(number);
    }
}

void showAllTime(docframe::QueryTab* tab, docframe::QueryView view)
{
    tab->tdate1->setDate(QDate(2000, 1, 1));
    tab->tdate2->setDate(QDate(9999, 12, 31));
    tab->setView(view);
}

void queryTabBench(benchmark::State& state, docframe::QueryTab* tab, docframe::QueryView view)
{
    showAllTime(tab, view);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tab->btnSearchClick();
        state.SetIterationTime(seconds(t0));
        if (tab->listGrid(view)->rowCount() < 100) state.SkipWithError("the view lists too few rows");
    }
}

void queryFloor(benchmark::State& state, db::Connection& c, const docframe::QuerySource& source, docframe::QueryView view)
{
    const docframe::QueryFilter f = docframe::QueryFilter::make(QDate(2000, 1, 1), QDate(9999, 12, 31), {}, {});
    const docframe::QuerySql q = source.list(view, f);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        db::Statement st(c, q.sql, db::Statement::Quiet);
        st.bindAll(q.params);
        const int n = st.columnCount();
        while (st.next())
            for (int col = 0; col < n; ++col) benchmark::DoNotOptimize(st.text(col));
        state.SetIterationTime(seconds(t0));
    }
}

}  // namespace jxc::bench
