#pragma once
// TF_Xsth: the customer return window ("顾客退货") on the document frame with the return's values:
// no barcode box and no in-grid edits; the customer needed before goods and fixed while lines
// exist; the amount due a label (the operator's lines under the number, the discount line
// included), the amount paid back beside it and the rest always booked to the receivable; the
// date always today at activation. Its activation takes a whole sale handed over by the sales
// window's "整单退货" (toThDjh) as a draft return. The pending tab "待审核退货单" audits through
// TF_Xsth_Check; the query tab "退货查询" is always shown.

#include "docframe/forms/docwindow.h"
#include "sales/salesreturn.h"
#include "sales/salesreturnquery.h"

class QLabel;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::docframe {
class QueryTab;
}
namespace jxc::report {
class Report;
}

namespace jxc {

class XsthPendingTab;

class TF_Xsth : public docframe::DocWindow {
    Q_OBJECT
public:
    TF_Xsth();

    void FormActivate() override;
    bool FormCloseQuery() override;

    QLabel* lYf = nullptr;
    QLabel* lysje = nullptr;
    QLabel* lSf = nullptr;
    grid::CurrencyEdit* tssje = nullptr;
    QLabel* lJsfs = nullptr;

    // The return on screen, its variables from the window's fields (not saved yet).
    bool setPrinPara(report::Report& report, const QString& number);
    // A saved return's preview ("查看单据" of the pending and query tabs).
    void previewSaved(const QString& number);

    docframe::QueryTab* queryTab = nullptr;
    XsthPendingTab* pending() const;

    sales::SalesReturnService& returns() { return returns_; }

protected:
    void addGridColumns() override;
    void addBottomFields(QHBoxLayout* row) override;
    void resetEntry() override;
    void applyColumnRules() override;
    void bottomTotals() override;
    void fillSaveInput(docframe::SaveInput& in) const override;
    cmd::Outcome scanBarcode(QString&, const QString&) override { return cmd::Outcome::nothing(); }
    void openPicker() override;
    void openLineEditor() override;
    bool changeCell(qint64, const QString&, const QString&) override { return false; }
    void printEntry(bool preview) override;
    void queryTabShown() override;

private:
    void takeWholeSale();
    double paid() const;
    double shownDue() const;
    sales::SalesReturnService returns_;
    sales::SalesReturnQuery returnQuery_;
    // The lines on screen at the last totals: fewer now means a line was deleted.
    int shownLines_ = 0;
};

}  // namespace jxc
