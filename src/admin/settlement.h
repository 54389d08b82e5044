#pragma once
// Period settlement ("数据结算"): the documents up to a cut-off day are counted into jxc_nj and
// deleted with the operation log and the registrations of that time; the last stock-ledger row of
// every goods item and the last partner-ledger row of every supplier and customer up to the
// cut-off become opening rows dated at its last second, so stock, average cost and balances go on
// unchanged after it. The whole run is one transaction: it happens completely or not at all.

#include "core/numbering.h"
#include "platform/app/command.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace jxc::db {
class Query;
}

namespace jxc::admin {

inline const QString kSettlementDone = QStringLiteral("结算完成！");
inline const QString kSettlementCarried = kSettlementCarriedText;
inline const QString kSettlementDeleteQuestion = QStringLiteral("您确定要删除当前选中的数据吗？");
// "<d>日期已经结算过了，还要重新结算吗？"
QString settleAgainQuestion(const QDate& d);
// The confirmation that names the day and the documents up to it still pending (`pending`
// numbers), which go uncounted.
QString settleQuestion(const QDate& d, const QStringList& pending = {});
// "将删除： <d> 及该日期之前的全部数据！"
QString settlementNotice(const QDate& d);
// The last day of the year before `today`'s.
QDate defaultSettlementDate(const QDate& today);

// The document kinds counted, in the order their statistics rows are written.
QStringList settlementKinds();

// Runs after the questions were answered Yes and before anything is written (the copy the user
// asked for); anything but Done stops the settlement with that outcome.
using BeforeSettling = std::function<cmd::Outcome()>;

// Settles everything up to the end of `date`. Refused, naming them, while operators are logged in
// to the set on other workstations (looked at again inside the transaction). Asks first whether to
// settle again when a run at this day or later is recorded, then the confirmation. The statistics rows of kinds with neither
// documents nor quantity are removed at the end (those of earlier runs too).
cmd::Outcome settlePeriod(const QDate& date, const cmd::Answers& answers, const BeforeSettling& before = {});

// The statistics list Q_Nzjs: every run, the latest cut-off first.
void openSettlements(db::Query& q);
// Deletes the statistics row with the id after the question; Nothing when it is gone.
cmd::Outcome deleteSettlementRow(qint64 id, const cmd::Answers& answers);

}  // namespace jxc::admin
