#pragma once
// The rows of the gross profit report (销售毛利统计表) and the shipment cost report (发货成本统计):
// a line view over the ledger and a summary view per goods item and counterparty.

#include "reports/forms/reportframe.h"

namespace jxc::reports {

ReportWindowSpec xsmltjSpec();  // TF_Xsmltj
ReportWindowSpec fhcbSpec();    // TF_Fhcb

}  // namespace jxc::reports
