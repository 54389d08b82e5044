#pragma once
// TF_Bmth "部门退回": the requisition return on the document frame. Its lines come only from
// open lines of the department's audited requisitions (the picker TF_Bmth_Add, the editor
// TF_Bmth_Sele, and "整单退回"); the department cannot change while the return has lines; the
// project box sits beside the total. Four tabs: entry, "待审核退回单", "部门退回查询" and
// "待退回单据查询" (the open requisitions, with the whole return and the write-off of the rest).

#include "stockdocs/forms/deptdoc.h"
#include "stockdocs/returnpending.h"
#include "stockdocs/returnquery.h"
#include "stockdocs/returnservice.h"

class QPushButton;

namespace jxc {

class TF_Bmth : public DeptDocWindow {
    Q_OBJECT
public:
    TF_Bmth();

    void FormActivate() override;
    void FormClose() override;

    // "待退回单据查询".
    void btnSearch4Click() override;
    void setDjcx();
    void btn_Zdrk4Click();
    void btn_QxckClick();
    void btn_Export4Click();

    stockdocs::RequisitionReturnService& returns() { return returns_; }
    stockdocs::RequisitionReturnPendingService& pendingService() { return pending_; }

    // "待退回单据查询".
    QPushButton* btnBm4 = nullptr;
    QPushButton* btn_Zdrk4 = nullptr;
    QPushButton* btn_Qxck = nullptr;
    grid::DBGrid* cxGrid41View = nullptr;
    db::Query* Q_Bmlycx1 = nullptr;

protected:
    void addGridColumns() override;
    void addBottomFields(QHBoxLayout* row) override;
    void applyColumnRules() override;
    void bottomTotals() override;
    void addFourthButtons(ui::ButtonRow* row) override;
    void buildFourthTab(QWidget* tab, QVBoxLayout* layout) override;
    void openPicker() override;
    void openLineEditor() override;

private:
    QString selectedRequisition() const;
    mutable stockdocs::RequisitionReturnService returns_;
    stockdocs::RequisitionReturnPendingService pending_;
    stockdocs::RequisitionReturnQuery query_;
};

// The picker into the entry's draft or a pending return, and the line editor, as the return
// opens them. `sourceLine` is the requisition line the edited line returns.
void runBmthAdd(TF_Bmth& window, const QString& number, bool intoPending);
void runBmthSele(TF_Bmth& window, const QString& mode, qint64 sourceLine, qint64 rowId, const QString& number);

}  // namespace jxc
