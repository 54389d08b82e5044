#pragma once
// The supplier and customer imports (TF_Ghsgl_Import, TF_Khgl_Import), widget-free. They share
// the goods import's work tables and keep their rows by operator (a_name), so two operators
// import side by side: the mapping of the workbook's columns (jxc_importchk, one row per column
// in sheet order, written afresh by each read) and the list of named rows (jxc_importdata).
//
// A row is imported through the partner service, as the add windows add a partner: names,
// contacts and notes sanitised, the pinyin short code, a new region added, and an opening amount
// other than 0 written as an audited registration with its ledger row (note "导入时应付款" /
// "导入时应收款"). A supplier's new type is added; a customer's unknown type leaves the retail
// type. A row that cannot be imported gets its reason and the run goes on; the run is one
// transaction, so a database error rolls it back whole, statuses included.

#include "masterdata/goodsimport.h"
#include "masterdata/partnerservice.h"

#include <vector>

namespace jxc::masterdata {

class PartnerImport {
public:
    explicit PartnerImport(PartnerSide side) : side_(side) {}

    PartnerSide side() const { return side_; }
    // "jxc_ghsxx" or "jxc_khxx": the catalogue's table.
    QString table() const;

    // "打开文件": reads the header row and writes the operator's mapping afresh; a column whose
    // caption is in the catalogue is mapped and ticked. Refused as readFirstSheet says when the
    // file cannot be read.
    cmd::Outcome readColumns(const QString& path);
    int columnCount() const { return static_cast<int>(sheet_.columns.size()); }
    int rowCount() const { return static_cast<int>(sheet_.rows.size()); }

    // "下一步": lists the rows with a name (ticked as `selectAll` says); returns their number.
    // Without a mapped name column nothing is listed.
    int stageRows(bool selectAll);

    // "导入": refused with kNoDataText when nothing is listed; done with the closing message.
    // Rows an earlier run of the same list imported are passed over and not counted.
    cmd::Outcome runImport(ImportCounts* counts = nullptr);

    // The grids: the operator's mapping with the caption of each field, and the catalogue.
    QString mappingSql() const;
    QString catalogueSql() const;

private:
    // Database column -> sheet column, by the mapping rows in sheet order; a later column mapped
    // to the same field wins.
    QHash<QString, int> mappedColumns() const;

    PartnerSide side_;
    ImportSheet sheet_;
    std::vector<int> listed_;  // the sheet row of each listed row, in order
};

}  // namespace jxc::masterdata
