#pragma once
// Steps shared by the purchase and sales postings. Internal to the posting engine.

#include "platform/db/connection.h"

#include <QString>

#include <vector>

namespace jxc::posting {

// What a posting reads of its document header.
struct HeaderFacts {
    bool found = false;
    QString partner;
    QString maker;
    QString date;
    QString note;
    QString number2;  // gl_djh2 of the header (receipts and sales)
    double due = 0;
    double paid = 0;
    bool byPayment = false;  // settlement method "0": settled by the amount paid
};

// The header of `number` (the audited one when several rows share the number). The columns are
// given in the order partner, maker, date, note, due, paid, method, number2 ("''" where the table
// has none).
HeaderFacts readHeader(db::Connection& c, const QString& table, const QString& status, const QString& columns,
                       const QString& number);

// Refuses a document whose partner row is missing: without it the ledger rows would silently drop.
void requirePartner(db::Connection& c, const QString& side, const QString& partner, const QString& number);
// Refuses lines whose conversion factor is 0 or empty: their price per base unit has no value.
void requireFactors(db::Connection& c, const QString& lineTable, const QString& number);

// Appends the partner-ledger row of a document and re-chains the partner's balances from its date.
void appendPartnerRow(db::Connection& c, const HeaderFacts& h, const QString& number, const QString& side,
                      const QString& kind, const QString& kindText);

// The document's stock-ledger rows in id order, the discount line's only when asked for.
struct PostedRow {
    qint64 id;
    QString goods;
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
GoodsFigures goodsFigures(db::Connection& c, const QString& goods);

// The provisional average when `qty` worth `amount` joins (or, negated, leaves) the stock: the
// row price when the stock ends at or below zero, else the rounded average of the sum.
double provisionalAverage(const GoodsFigures& g, double qty, double amount, double price);

QString today();

}  // namespace jxc::posting
