#pragma once
// The statements of the receivables and payables reports over the partner ledger, widget-free:
// the ledger view (an opening row per partner, then the period's rows), the summary (opening,
// due, paid, closing per partner) and the statement (opening, registrations, collections or
// payments, the goods lines of sales and returns or purchases and returns, closing). The last row
// of a partner before a date is picked by row_number over (k_rq desc, id desc), the same on both
// engines. The summary's idle partners go through the operator's work rows of jxc_jxchz, written
// in their own transaction.

#include "posting/doctypes.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace jxc::finance {

struct AccountReportInput {
    posting::Side side = posting::Side::Customer;
    QDate from;
    QDate to;
    QString partner;         // the picked partner; "" for all
    bool hideZero = false;   // "期末…为零的…不显示"
    bool allPartners = false;  // "所有客户" / "所有供货商" (summary)
};

struct AccountReportSql {
    QString sql;
    QVariantList params;
};

// The period's ends as the statements compare them: the start day, and the end day through its
// last second.
QString periodStart(const QDate& d);
QString periodEnd(const QDate& d);

AccountReportSql ledgerViewSql(const AccountReportInput& in);
// Rebuilds the operator's work rows first when all partners are asked for.
AccountReportSql summaryViewSql(const AccountReportInput& in);
AccountReportSql statementViewSql(const AccountReportInput& in);

}  // namespace jxc::finance
