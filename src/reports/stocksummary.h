#pragma once
// The purchase-sales-stock summary: one row per goods item for a period with its opening stock
// and value, the period's inbound and outbound quantities and amounts, and its closing stock and
// value; at cost, sales and customer returns are valued at their cost, and the difference of
// opening + inbound - outbound - closing shows where the ledger does not add up.
//
// The build writes the operator's rows of the work table jxc_jxchz (its old rows first deleted)
// in one transaction; the read-back sums them per goods item. The difference check repairs the
// goods items whose difference amount exceeds 1 with the outbound cost-price sync.

#include "platform/app/command.h"
#include "reports/ledgerreport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace jxc::reports {

struct StockSummaryInput {
    QDate from;
    QDate to;
    QString key;        // as typed (trimmed and made safe here)
    QString classCode;  // gc_sn of the chosen class; empty: every class
    bool periodOnly = true;  // "统计本期": only goods items with ledger rows in the period
    bool atCost = false;     // "按成本价统计"
    QString operatorName;    // whose work rows
};

// Deletes the operator's work rows and writes the period's sums, the closing and the opening
// values. One transaction; Done.
cmd::Outcome buildStockSummary(db::Connection& c, const StockSummaryInput& in);

// One goods item's movements of a period in the summary's terms.
struct GoodsMovements {
    QString goods;
    double inQty = 0, inAmount = 0, outQty = 0, outAmount = 0;
};
// Who sums the ledger rows of the period: the engine, in one grouped statement (a server, so that
// only the sums travel), or the program from the rows it reads (a file, where each row's kind is
// then worked out once). Both give the same sums, item by item.
enum class MovementSumming { ByEngine, ByReading };
// The movements of each goods item with ledger rows from `from` to `to` (texts as the ledger
// stores its dates), the discount goods left out.
std::vector<GoodsMovements> periodMovements(db::Connection& c, const QString& from, const QString& to, bool atCost,
                                            MovementSumming by);

// The read-back: g_sn, gl_kc, gl_kczje (opening), rksl, rkzje, cksl, ckzje, glkc, glkczje
// (closing), at cost also cesl, ceje (differences), and gc_name, g_name, dw_name, gg_name,
// color_name; in goods code order.
LedgerReportSql stockSummarySql(const StockSummaryInput& in);

// A summary row as the difference check reads it.
struct SummaryDifference {
    QString goods;
    double amount;  // ceje
};
// The goods items the check repairs among `rows`: a difference amount beyond ±1, the discount
// goods never.
QStringList goodsToRepair(const QList<SummaryDifference>& rows);

QString differenceCheckQuestion();

// The difference check: refused under FIFO costing, asks differenceCheckQuestion(), then runs the
// sync from `fromDate` for each of `goods` in one transaction. Done with "单价同步完成！".
cmd::Outcome checkDifferences(db::Connection& c, const QStringList& goods, const QString& fromDate,
                              bool rewriteLines, const cmd::Answers& answers);

}  // namespace jxc::reports
