#pragma once
// TF_Xsth: the customer return window ("顾客退货"), the frame's return window on the customer side:
// no barcode box and no in-grid edits; the customer needed before goods and fixed while lines
// exist; the amount due a label (the operator's lines under the number, the discount line
// included), the amount paid back beside it and the rest always booked to the receivable; the
// date always today at activation. Its activation takes a whole sale handed over by the sales
// window's "整单退货" (toThDjh) as a draft return. The pending tab "待审核退货单" audits through
// TF_Xsth_Check; the query tab "退货查询" is always shown.

#include "docframe/forms/returnwindow.h"
#include "sales/salesreturn.h"
#include "sales/salesreturnquery.h"

namespace jxc {

class XsthPendingTab;

class TF_Xsth : public docframe::ReturnWindow {
    Q_OBJECT
public:
    TF_Xsth();

    QLabel* lysje = nullptr;
    grid::CurrencyEdit* tssje = nullptr;

    // The return on screen, its variables from the window's fields (not saved yet).
    bool setPrinPara(report::Report& report, const QString& number) override;
    // A saved return's preview ("查看单据" of the pending and query tabs).
    void previewSaved(const QString& number);

    XsthPendingTab* pending() const;

    sales::SalesReturnService& returns() { return returns_; }

protected:
    void resetEntry() override;
    void bottomTotals() override;
    void openPicker() override;
    void openLineEditor() override;
    // A whole sale handed over by the sales window's "整单退货".
    void takeHandedOver(const QString& sale) override;

private:
    sales::SalesReturnService returns_;
    sales::SalesReturnQuery returnQuery_;
    // The lines on screen at the last totals: fewer now means a line was deleted.
    int shownLines_ = 0;
};

}  // namespace jxc
