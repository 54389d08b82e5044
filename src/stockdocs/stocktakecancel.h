#pragma once
// "取消盘点之后的全部单据": the audit of every goods document dated after the last audited stock
// take is cancelled, so that the stock take is the last business again. One command in one
// transaction: the confirmation is the caller's and comes first; the cancels of each kind run
// nested in the one transaction without their own confirmation (dlgFlag2 "kcpd" while it runs,
// cleared on every path), in ascending number order, and a document refused because a later one
// still holds its stock or FIFO layers is tried again after the others, pass after pass until a
// pass cancels nothing. Stock questions that remain roll the whole back and come back one at a
// time, naming their document; the caller asks and runs it again with the answers (a No leaves
// that document audited). Any error rolls back everything. Stock takes and opening rows are never
// cancelled; numbers of other kinds are counted but skipped.

#include "platform/app/command.h"
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace jxc::stockdocs {

inline const QString kCancelOnlyInDocumentViewText = QStringLiteral("取消审核操作只能在“单据表”进行。");

struct LastStockTake {
    QString number;  // "" when no stock take is audited
    QString date;
};
LastStockTake lastAuditedStockTake(db::Connection& c);
// "您的操作将取消审核最后一笔库存盘点单：…之后的所有其他业务单据，确认吗？"
QString cancelAfterStockTakeQuestion(const LastStockTake& last);

struct BulkCancelAnswers {
    cmd::Answers yes;  // the stock questions answered Yes
    QStringList no;    // and No: their documents stay audited
};

struct BulkCancelResult {
    int total = 0;       // documents with ledger rows after the stock take's day
    int cancelled = 0;
    QStringList refusals;  // the texts of the cancels that stayed refused
    // "取消审核完成，共t个单据，\r\n\r\n取消审核 n 个单据。"
    QString summary() const;
};

// Nothing when no stock take is audited; Question for a stock question that remains; Done with
// `result` filled after the commit.
cmd::Outcome cancelAfterLastStockTake(db::Connection& c, const BulkCancelAnswers& answers, BulkCancelResult* result);

// The command as the window runs it: each question asked with `ask` and the command run again
// with the answer, until it ends.
cmd::Outcome runCancelAfterLastStockTake(db::Connection& c, const cmd::Answerer& ask, BulkCancelResult* result);

}  // namespace jxc::stockdocs
