#pragma once
// Steps shared by the audit and the cancel of every document kind. Internal to the posting engine.

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "posting/context.h"
#include "posting/doctypes.h"

#include <QString>

#include <optional>
#include <vector>

namespace jxc::posting {

// A write whose count nobody reads. On a server it goes with the command's next read instead of
// costing a round trip of its own: an audit holds the set's writer lock, which every other
// workstation waits for, and most of its time under it is spent on round trips. A failure
// surfaces at that next call, inside the same transaction.
inline void sendWrite(db::Connection& c, const QString& sql, const db::Params& params)
{
    db::Statement(c, sql).bindAll(params).runAgain();
}

// The caller's transaction when there is one, else one of its own: a step that a command runs
// per line adds no savepoint to the command's transaction (the command rolls back as a whole).
class Work {
public:
    explicit Work(db::Connection& c)
    {
        if (c.transactionDepth() == 0) tx_.emplace(c);
    }
    void commit()
    {
        if (tx_) tx_->commit();
    }

private:
    std::optional<db::Transaction> tx_;
};

// What the audit reads of a document header.
struct DocHeader {
    bool found = false;
    qint64 id = 0;
    bool audited = false;
    QString number;
    QString partner;
    QString maker;
    QString date;
    QString note;
    QString number2;  // the partner's own number ("" where the kind has none)
    QString project;  // the project name ("" where the kind has none)
    double due = 0;
    double paid = 0;
    bool byPayment = false;  // settled by the amount paid
};

// The header of `number` (the audited one when several rows share the number); with `id` > 0
// that row.
DocHeader readHeader(db::Connection& c, const DocTypeInfo& t, const QString& number, qint64 id = 0);

// readHeader's statement (by id or by number), and the header from its first row.
QString headerSql(const DocTypeInfo& t, bool byId);
DocHeader headerFrom(db::Statement& st, const QString& number);

// The refusal of a document whose partner row is missing ("" when it is there): without it the
// ledger rows would silently drop.
QString missingPartner(db::Connection& c, const DocTypeInfo& t, const QString& partner, const QString& number);
// missingPartner for the header readHeader finds by number, sent ahead (Statement::send) so that
// it costs no round trip of its own; missing() reads it. Nothing may write the header or the
// partner in between.
class PartnerCheck {
public:
    PartnerCheck(db::Connection& c, const DocTypeInfo& t, const QString& number);
    QString missing(const DocHeader& h);

private:
    const DocTypeInfo& t_;
    std::optional<db::Statement> st_;
};

// Appends the partner-ledger row of a document and re-chains the partner's balances from its date.
void appendPartnerRow(db::Connection& c, const DocTypeInfo& t, const DocHeader& h);

// The document's stock-ledger rows in id order, the discount line's only when asked for.
struct PostedRow {
    qint64 id;
    QString goods;
    QString date;
    double qty;
    double amount;
    double price;
    qint64 id2;
};
std::vector<PostedRow> postedRows(db::Connection& c, const QString& number, bool withDiscountLine = false);

struct GoodsFigures {
    double stock = 0;
    double average = 0;
};

// The provisional average when `qty` worth `amount` joins (or, negated, leaves) the stock: the
// row price when the stock ends at or below zero, else the rounded average of the sum.
double provisionalAverage(const GoodsFigures& g, double qty, double amount, double price, const Decimals& d);

}  // namespace jxc::posting
