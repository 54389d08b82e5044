#pragma once
// A connected account set (all tables, factory rows), small builders for goods, ledger rows and
// partner rows, and the settings the engine reads at the factory defaults: 2 decimals, totals at
// the price decimals, negative stock refused.

#include "core/dbo.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "support/fixtures.h"

#include <QString>
#include <QVariant>

namespace jxc::test {

struct PostingSettings {
    int qty = 2;
    int money = 2;
    int total = 2;
    bool ownTotals = false;       // csZjews
    bool negativeStock = false;   // csKc
};
// Puts the values into the settings cache.
void usePostingSettings(const PostingSettings& s = {});

// What the clerk reads when a command meets the document `number` stored with `date`, a date
// that no report would find.
QString notADateText(const QString& number, const QString& date);

class PostingTest : public DataModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& c() { return currentDb(); }

    void addGoods(const QString& sn, QVariant pjjj = 0.0, QVariant kc = 0.0, QVariant jj = 0.0, int fixedCost = 0);
    // A ledger row with its running columns at 0, as the postings insert it; returns its id.
    qint64 addLedger(const QString& goods, const QString& date, const QString& flag, double qty, double amount,
                     double price);
    qint64 addPartnerRow(const QString& partner, const QString& side, const QString& date, double opening,
                         double due, double paid, double discount = 0);

    double real(const QString& sql, const QVariantList& params = {});
    QString text(const QString& sql, const QVariantList& params = {});
    // The rows' values as text, joined by `sep` within a row and "," between rows (test::rowsText).
    QString rows(const QString& sql, const QVariantList& params = {}, const QString& sep = QStringLiteral(":"));
    qint64 count(const QString& sql, const QVariantList& params = {});

    // Throws from the n-th statement (counted from now) whose text starts with `prefix`.
    void failAt(const QString& prefix, int n);
    void clearFailure();
};

}  // namespace jxc::test
