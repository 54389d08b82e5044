#pragma once
// Whether a goods document holds only numbers the books can hold. The save and the audit ask it
// inside their transaction, after everything they write to the document and before they post:
// a quantity, price or amount that is not finite (an overflow, a value from outside the entry
// boxes) or wider than the 20 digits an amount column keeps before the point would post an
// infinite payable, ledger amount or average cost, so the command is refused and rolled back.

#include "platform/db/connection.h"
#include "posting/doctypes.h"

#include <QString>

namespace jxc::posting {

// The largest magnitude an amount column holds (numeric(28,8): 20 digits before the point).
constexpr double kLargestHeldAmount = 1e20;

// The check as one statement, so that on a server it can go out with the command's writes and be
// read with a later answer: its one row counts the header's and lines' numbers out of range.
// With `factors` the same pass over the lines also finds the first line whose conversion factor
// is 0 or empty, so that the audit reads the lines once for both refusals.
class UnholdableCheck {
public:
    UnholdableCheck(db::Connection& c, DocType type, const QString& number, bool factors = false);
    ~UnholdableCheck();
    UnholdableCheck(const UnholdableCheck&) = delete;
    UnholdableCheck& operator=(const UnholdableCheck&) = delete;
    // Sends the statement ahead (on a file it runs when read).
    void send();
    // With factors: throws "单据：<number> 中商品“<goods>”的单位换算系数为0，不能审核！" for the first line
    // whose factor is 0 or empty (its price per base unit has no value). Reads the statement's row.
    void requireFactors();
    // "" when every number is one the books hold; otherwise the refusal,
    // "单据：<number> 中有超出范围的数量或金额，不能<action>！".
    QString refusal(const QString& action);

private:
    struct Impl;
    Impl* d_;
};

// The check sent and read at once.
QString unholdableNumbers(db::Connection& c, DocType type, const QString& number, const QString& action);

}  // namespace jxc::posting
