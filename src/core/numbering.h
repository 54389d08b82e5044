#pragma once
// Codes and numbers drawn from what is already stored: master-data codes, goods-class and goods
// codes, document numbers, and the lookups that tell whether a number is taken. Nothing is
// reserved, so two operators can draw the same value; the document windows test and redraw.
// Table and column names come from the program, never from typed text, and must be plain
// identifiers (DbError otherwise); every value is bound.

#include "platform/db/query.h"

#include <QDate>
#include <QString>

namespace jxc {

// The next six-digit code of a master-data table: one above the largest stored, "100001" for an
// empty table. A largest code that is not an integer raises DbError.
QString getNextSn(const QString& table, const QString& column);
// The same on the account-set list.
QString getNextZtSn(const QString& table, const QString& column);

// The next document number for today / for the date at the start of `date` ('yyyy-MM-dd...'):
// prefix + yymmdd + a daily serial from 10001, "CJ24030510001". Registrations (YS, SK, YF, FK)
// also count the numbers of jxc_ysyfk_dj, so theirs are unique across both tables.
QString getTodayDocNo(const QString& table, const QString& column, const QString& prefix);
QString getDocNo(const QString& table, const QString& column, const QString& prefix, const QString& date);
// The day at the start of a document's date ('yyyy-MM-dd...'). A date stored in another form
// ("2024/01/05") raises DbError saying, in the clerk's words, which date (of the document `number`
// when given) is not a date, how dates are written and what to do.
QDate docDate(const QString& date, const QString& number = {});
// The same sentence for a document's stored date that no report would find, "" for one that
// they do: its first 10 characters must be a date written yyyy-MM-dd ("2024-03-05 10:22:00"
// passes; "2024/03/05", "2024-3-5", "20240305" and "" do not). Audits refuse with it before
// anything is posted.
QString storedDateRefusal(const QString& date, const QString& number);

// What a settlement writes into the rows it carries forward (the stock ledger's ghs_name, the
// partner ledger's k_djtxt).
inline const QString kSettlementCarriedText = QStringLiteral("数据结算结转");
// The last day the books are settled to ("yyyy-MM-dd"), "" when they never were: the latest
// cut-off a settlement carried stock or balances forward at. Its statistics alone hold nothing (a
// clearing keeps them while it removes the carried rows).
QString settledCutoff(db::Connection& c);
// The sentence that refuses the audit of a document dated on or before the settled cut-off, ""
// for one dated after it. Its rows would sort before the carried ones and read from the stock and
// the balances of before the settlement. Audits refuse with it before anything is posted; a cancel
// of an audit in that period is not refused.
QString settledPeriodRefusal(db::Connection& c, const QString& date, const QString& number);
// The same in parts, for a command that sends the read together with its others: the statement
// and its values (one row, the cut-off's day and time or NULL), and the sentence for a cut-off
// read ("" never settled).
QString settledCutoffSql();
db::Params settledCutoffParams();
QString settledPeriodRefusal(const QString& cutoff, const QString& date, const QString& number);

// Whether rows of another operator than the logged-in one (adminName) hold `number`. Rows without
// an operator name count as another's only when the current operator holds none.
bool isDocNoUsedByOthers(const QString& table, const QString& column, const QString& number);

// The next goods code of a class prefix ("1" -> "10000001" in an empty class). A prefix that is
// not a number raises DbError when the counter has to be started from it.
QString getNextGoodsSn(const QString& prefix);

// The code of a goods-class node: "1000" upwards at the top level, parent code + "100" upwards
// below a class.
QString getGoodsClassSn(const QString& treeKey);
// On a goods-class query positioned on a newly added node: fills its code, short code and
// gc_cid (= gc_key) and posts.
void initGoodsClassRow(db::Query& q);
// Renames the node the query is positioned on, with the short code of the new name, and posts.
void renameGoodsClassRow(db::Query& q, const QString& name);

// The smallest id of the rows whose column equals the value, as text; "" when there is none.
QString getFirstId(const QString& table, const QString& column, const QString& value);
// Whether a row's column equals the value.
bool rowExists(const QString& table, const QString& column, const QString& value);

}  // namespace jxc
