#pragma once
// The summaries of the gross profit and shipment cost reports: the sales and customer returns of
// the period summed per goods item and customer (cost, quantity, amount, profit and its rate), and
// everything shipped to customers and departments summed per goods item and stored counterparty
// name (quantity, cost). Every value is bound.

#include "reports/ledgerreport.h"

namespace jxc::reports {

// The profit rate of a line or a group: profit × 100 / amount, 0 where the amount is 0.
QString profitRateExpression(const QString& profit, const QString& amount);

// Per goods item and customer: g_name, gc_name, dw_name, gg_name, color_name, kh_name,
// kh_address, g_sn, ghs_sn, glzcb, zsl, zje, zlr, lrl. The class narrows as a prefix (the class
// with its subclasses); groups whose goods item or customer no longer exists drop out.
LedgerReportSql grossProfitSummarySql(const LedgerReportInput& in);

// Per goods item and counterparty name as stored on the ledger rows: g_name, dw_name, gg_name,
// color_name, gc_name, g_sn, ghs_name, zsl, zje (the cost). The class narrows by equality.
LedgerReportSql shipmentCostSummarySql(const LedgerReportInput& in);

}  // namespace jxc::reports
