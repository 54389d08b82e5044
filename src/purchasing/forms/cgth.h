#pragma once
// TF_Cgth: the purchase return window ("采购退货") on the document frame with the return's values:
// no barcode box, import or new goods; the supplier needed before goods and fixed while lines
// exist; the payable a label (the lines' sum, the discount goods included) and the paid amount,
// the rest always booked to the payable; the date always today; the keys F2, F5 and F9 whatever
// panel or tab shows (F2 the query tab's query). Its activation takes a whole receipt handed over
// by the receipt window (toThDjh) as a draft return. The pending tab "退货审核" and the query tab
// "退货查询" are the frame's with the return's values.

#include "docframe/forms/docwindow.h"
#include "purchasing/returnquery.h"
#include "purchasing/returnservice.h"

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

class TF_Cgth : public docframe::DocWindow {
    Q_OBJECT
public:
    TF_Cgth();

    void FormActivate() override;
    bool FormCloseQuery() override;

    QLabel* lYf = nullptr;
    QLabel* yfje = nullptr;
    QLabel* lSf = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;
    QLabel* lJsfs = nullptr;

    // The return on screen (variables from the window's fields) and a saved one.
    bool setPrinPara(report::Report& report, const QString& number);
    bool setPrinPara3(report::Report& report, const QString& number);
    // The preview of a saved return ("查看单据" of the pending and query tabs).
    void previewSaved(const QString& number);

    docframe::QueryTab* queryTab = nullptr;

    purchasing::ReturnService& returns() { return returns_; }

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
    void takeWholeReceipt();
    double paid() const;
    purchasing::ReturnService returns_;
    purchasing::ReturnQuery returnQuery_;
};

}  // namespace jxc
