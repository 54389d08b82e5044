#pragma once
// The rows of the ledger report windows: the in/out statistics (入库, 出库, 退货 and 退库统计表)
// and the receiving and shipping statements (收货 and 发货对帐单).

#include "reports/forms/reportframe.h"

namespace jxc::reports {

ReportWindowSpec rktjSpec();    // TF_Rktj
ReportWindowSpec cktjSpec();    // TF_Cktj
ReportWindowSpec rkthtjSpec();  // TF_Rkthtj
ReportWindowSpec cktktjSpec();  // TF_Cktktj
ReportWindowSpec shdzdSpec();   // TF_Shdzd
ReportWindowSpec fhdzdSpec();   // TF_Fhdzd

// The ledger columns a window reads: its grid's fields, the class name aside (it comes from the
// joined class).
QStringList ledgerColumnsOf(const QList<ReportColumn>& columns);

}  // namespace jxc::reports
