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

// What the ledger report windows share: the hidden id and movement kind and the document number
// that lead every line grid; the data filter "所有单据" and one item per kind (`kinds` give the
// bare captions: "销售出库单", "xs"), lettered to end at Z; the shipping side's four kinds
// (sale, customer return, requisition, department return); a list print's template and data set
// of one name; the previews of the production and requisition documents.
QList<ReportColumn> documentColumns();
QList<DataFilterItem> dataFilterOf(const QList<DataFilterItem>& kinds);
const QList<DataFilterItem>& shippingKinds();
void setListPrint(QString& listTemplate, QString& listDataset, const QString& name);
DocumentPreview productionPreview();
DocumentPreview reworkPreview();
DocumentPreview requisitionPreview();
DocumentPreview departmentReturnPreview();

}  // namespace jxc::reports
