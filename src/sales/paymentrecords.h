#pragma once
// The list of barcode-payment rows (jxc_wxfk) for a period, by wallet and by a key, with the
// amount in yuan; and the deletion of one row. Deleting a row forgets the record only: the sale
// and its received amount stay as they are, and nothing goes to the gateway.

#include "platform/app/command.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>

namespace jxc::sales {

enum class Wallet { All, WeChat, Alipay };  // "全部", "微信支付", "支付宝支付"

struct PaymentRecordFilter {
    QDate from;
    QDate to;     // the whole last day counts
    QString key;  // part of the sales number or of the operator's name
    Wallet wallet = Wallet::All;
};

// The list's SQL and values: every column, xsje = total_fee/100 and thje = refund_fee/100 in yuan
// (with their cents), newest first. A row without a trade type counts as a WeChat payment.
struct SqlWithParams {
    QString sql;
    db::Params params;
};
SqlWithParams paymentRecordsSql(const PaymentRecordFilter& filter);

// Deletes the row with `id` in its own transaction; Nothing when it is gone already.
cmd::Outcome deletePaymentRecord(qint64 id);

}  // namespace jxc::sales
