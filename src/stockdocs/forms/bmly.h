#pragma once
// TF_Bmly "部门领用": the department requisition on the document frame. The department panel is the
// frame's partner panel over the departments, the project box sits in the header; "删除" takes
// every line of the selected goods the operator holds; lines come from the picker, the line
// editor, the barcode box, the kit issue (F3, the shared kit picker), the import and a whole
// purchase receipt handed over by the receipt window (toBmlyDjh).
// Four tabs: entry, "待审核领用单", "部门领用查询" and "综合查询" (audited requisition lines with
// what was returned and written off).

#include "stockdocs/forms/deptdoc.h"
#include "stockdocs/requisitionpending.h"
#include "stockdocs/requisitionquery.h"
#include "stockdocs/requisitionservice.h"

class QPushButton;

namespace jxc {

class TF_Bmly : public DeptDocWindow {
    Q_OBJECT
public:
    TF_Bmly();

    void FormActivate() override;
    bool FormCloseQuery() override;

    // "综合查询".
    void btnSearch4Click() override;
    void btn_ChaKan4Click();
    void btn_Prin4Click();
    void btn_Export4Click();

    stockdocs::RequisitionService& requisitions() { return requisitions_; }
    stockdocs::RequisitionPendingService& pendingService() { return pending_; }

    QPushButton* SpeedButton1 = nullptr;    // the department list of "综合查询"

protected:
    void addGridColumns() override;
    void addHeaderFields(QHBoxLayout* row) override;
    void addBottomFields(QHBoxLayout* row) override;
    void resetEntry() override;
    void applyColumnRules() override;
    void bottomTotals() override;
    void addFourthButtons(ui::ButtonRow* row) override;
    void buildFourthTab(QWidget* tab, QVBoxLayout* layout) override;
    cmd::Outcome scanBarcode(QString& number, const QString& code) override;
    void openPicker() override;
    void openLineEditor() override;
    void openImport() override;
    // The frame's second add command is the kit issue here ("材料套料领用(F3)").
    void openNewGoods() override;

private:
    void takeWholeReceipt();
    mutable stockdocs::RequisitionService requisitions_;
    stockdocs::RequisitionPendingService pending_;
    stockdocs::RequisitionQuery query_;
};

// The pending tab's picker and line editor, and the entry's, as the requisition opens them.
void runBmlyAdd(TF_Bmly& window, const QString& number, bool intoPending);
void runBmlySele(TF_Bmly& window, const QString& mode, const QString& goods, qint64 rowId, const QString& number,
                 const QString& date);

}  // namespace jxc
