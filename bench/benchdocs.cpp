/*
 * Times a document window's scan and query commands, and runs the same database work as plain
 * statements for comparison. Rows for a test document come from a DocumentRows bundle, whose
 * closures draft, remove or trim lines through the connection of F_DataModule; the engine hook
 * registered with each routine sets that global before the routine runs. The benchmark loops take
 * their own clock readings, so preparing and removing rows stays outside the reported time. Floor
 * statements are opened Quiet, which keeps them out of StatementCount.
 */
#include "benchdocs.h"

#include "core/datamodule.h"
#include "docframe/forms/docwindow.h"
#include "docframe/forms/querytab.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>

#include <chrono>

namespace jxc::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Returns seconds because SetIterationTime takes seconds, whatever unit the report prints.
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

// Appends to both lists without clearing them. One entry goes into each per row, so the same index
// means the same goods item if the lists start out equal in length.
void readGoods(db::Connection& c, QStringList& codes, QStringList& barcodes)
{
    db::Query q(&c, {});
    q.open(QStringLiteral("select g_sn,g_sptm from jxc_goods where g_sn<>'00000000' order by id"));
    for (q.first(); !q.eof(); q.next()) {
        codes << q.field(QStringLiteral("g_sn")).asString();
        barcodes << q.field(QStringLiteral("g_sptm")).asString();
    }
}

// The multipliers spread successive scans over the tables instead of walking neighbouring rows.
// For example, i=4 gives DW68 (4*17) and i=5 gives TM85, while i=3 takes barcode 393 modulo the
// list size. The barcode list must not be empty, since its size is the divisor.
QString scanCandidate(int i, const QStringList& barcodes)
{
    return i % 3 == 0 ? barcodes[(i * 131) % barcodes.size()]
           : i % 3 == 1 ? QStringLiteral("DW%1").arg((i * 17) % 5000)
                        : QStringLiteral("TM%1").arg((i * 17) % 5000);
}

FoundCode findCode(db::Connection& c, const QString& code)
{
    db::Statement find(c, QStringLiteral("select g_sn,'' as dw_name,1 as g_zhxs from jxc_goods where g_sptm=? "
                                         "union all select g_sn,dw_name,g_zhxs from jxc_goodsdw where g_sptm=? "
                                         "union all select g_sn,'',1 from jxc_goodstm where g_sptm=?"),
                       db::Statement::Quiet);
    // Parameters count from 1 but result columns from 0, so real(2) below is the factor g_zhxs.
    // Only the first row is read, and the code is expected to exist.
    find.bind(1, code).bind(2, code).bind(3, code);
    find.next();
    return {find.text(0), find.real(2)};
}

void readLinesBack(db::Connection& c, const QString& lineTable, const QString& number)
{
    // The table name goes into the SQL text because a name cannot be bound as a parameter. The
    // join leaves out lines whose goods code is not in jxc_goods.
    db::Statement read(c, QStringLiteral("select b.*,a.g_name from jxc_goods a,%1 b where a.g_sn=b.g_sn and b.gl_djh=? "
                                         "order by b.id").arg(lineTable),
                       db::Statement::Quiet);
    read.bind(1, number);
    const int n = read.columnCount();
    while (read.next())
        for (int col = 0; col < n; ++col) benchmark::DoNotOptimize(read.text(col));
}

DocumentRows documentRows(const QString& lineTable, const QString& headerTable, const QString& draftInsert,
                          const QStringList& goods)
{
    DocumentRows rows;
    // The goods list is captured by reference so it can be filled after this call; it must outlive
    // the returned closures and hold at least one code when lines are drafted.
    rows.draft = [draftInsert, &goods](const QString& number, int n) {
        db::Connection& c = F_DataModule->ADOConn;
        db::Transaction tx(c);
        db::Statement ins(c, draftInsert);
        for (int i = 0; i < n; ++i) ins.bind(1, number).bind(2, goods[(i * 37) % goods.size()]).runAgain();
        tx.commit();
    };
    rows.remove = [lineTable, headerTable](const QString& number) {
        db::Connection& c = F_DataModule->ADOConn;
        db::Transaction tx(c);
        for (const QString& t : {lineTable, headerTable, QStringLiteral("jxc_goodslist"), QStringLiteral("jxc_ysyfk")})
            c.exec(QStringLiteral("delete from %1 where gl_djh=?").arg(t), {number});
        // The log has no number column to match here, so notes are found by containing the number.
        // A number that is part of a longer one would take that one's log rows too.
        c.exec(QStringLiteral("delete from jxc_log where log_note like ?"), {QStringLiteral("%") + number + QStringLiteral("%")});
        tx.commit();
    };
    rows.removeLastLine = [lineTable](const QString& number) {
        // One arg call fills both places of %1. With no lines left, max(id) is null and nothing is
        // deleted.
        F_DataModule->ADOConn.exec(QStringLiteral("delete from %1 where id=(select max(id) from %1 where gl_djh=?)").arg(lineTable),
                                   {number});
    };
    return rows;
}

// Pending events are handled here so that the first layout and painting do not fall into a later
// timed step.
void showWindow(docframe::DocWindow* w)
{
    w->resize(1366, 720);
    w->show();
    w->FormActivate();
    QApplication::processEvents();
}

void addOnEngine(const EngineModule& engine, const std::function<void()>& select, const std::string& name,
                 const Routine& routine, const Routine& floor, int iterations)
{
    // Copied out because the closure runs long after registration, when the engine reference may
    // be gone.
    TF_DataModule* module = engine.module;
    addWithFloor(engine.prefix, [select, module] {
        select();
        F_DataModule = module;
    }, name, routine, floor, iterations);
}

void addQueryViews(const AddRoutine& add, const std::vector<QueryViewRoutine>& views,
                   const std::function<docframe::QueryTab*()>& tab, std::shared_ptr<const docframe::QuerySource> source)
{
    for (const QueryViewRoutine& v : views) {
        const docframe::QueryView view = v.view;
        // tab() is called when the routine runs, not at registration, so it yields the tab of the
        // engine selected by then. The shared source is captured by value, which keeps it alive
        // for the floor.
        add(v.name, [tab, view](benchmark::State& s) { queryTabBench(s, tab(), view); },
            [source, view](benchmark::State& s) { queryFloor(s, F_DataModule->ADOConn, *source, view); }, 5);
    }
}

void setQueryViewGoals(FloorReporter& reporter, const std::vector<QueryViewRoutine>& views)
{
    for (const QueryViewRoutine& v : views) {
        // A ratio of 0 means no limit against the floor; only the time target counts.
        reporter.setTarget(v.name, v.target, 0);
        reporter.setInformation(std::string("server:") + v.name);
    }
}

void windowScanBench(benchmark::State& state, docframe::DocWindow* w, const QString& number, const std::function<QString(int)>& code,
                     const DocumentRows& rows)
{
    // Clears what an interrupted run may have left, so the draft starts at exactly 100 lines.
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
        // Counting starts after the text is set, and the count is read before the added line is
        // deleted, so only the command's statements are included.
        StatementCount n;
        const auto t0 = Clock::now();
        w->tSptmKeyDown();
        QApplication::processEvents();
        state.SetIterationTime(seconds(t0));
        statements += static_cast<double>(n.count());
        // 101 is the 100 draft lines plus the scanned one. The deletion below touches the table
        // only, so the count holds next time because the command reads the lines again.
        if (w->number() != number || w->cxGridView->rowCount() != 101 || !w->tSptm->text().isEmpty())
            state.SkipWithError("the scan did not add its line");
        rows.removeLastLine(number);
    }
    reportStatements(state, statements);
    rows.remove(number);
    // Reloads the grid so that it no longer shows the removed lines.
    w->openGridViewData(number);
}

void saveFloor(benchmark::State& state, db::Connection& c, const SaveFloor& save, const DocumentRows& rows)
{
    int k = 0;
    for (auto _ : state) {
        // With the stem CJ240305 the first number is CJ24030530001. Each call starts again from
        // there, hence the removal before drafting.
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
            // The three counts are discarded; they are run only for their cost. The sum after them
            // is used in the header.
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
        // Read after the inner block closes, so the commit and the release of the statements are
        // part of the time.
        state.SetIterationTime(seconds(t0));
        rows.remove(number);
    }
}

void showAllTime(docframe::QueryTab* tab, docframe::QueryView view)
{
    // The dates come before setView because that call runs the query with them.
    tab->tdate1->setDate(QDate(2000, 1, 1));
    tab->tdate2->setDate(QDate(9999, 12, 31));
    tab->setView(view);
}

void queryTabBench(benchmark::State& state, docframe::QueryTab* tab, docframe::QueryView view)
{
    // This first query is untimed, so the loop measures repeated queries on a view already filled
    // once.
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
        // Preparing the statement is timed in each iteration, while building the SQL text is not.
        db::Statement st(c, q.sql, db::Statement::Quiet);
        st.bindAll(q.params);
        const int n = st.columnCount();
        while (st.next())
            for (int col = 0; col < n; ++col) benchmark::DoNotOptimize(st.text(col));
        state.SetIterationTime(seconds(t0));
    }
}

}  // namespace jxc::bench
