#pragma once
// TF_Cgth: the purchase return window ("采购退货"), the frame's return window on the supplier side:
// no barcode box, import or new goods; the supplier needed before goods and fixed while lines
// exist; the payable a label (the lines' sum, the discount goods included) and the paid amount,
// the rest always booked to the payable; the date always today; the keys F2, F5 and F9 whatever
// panel or tab shows (F2 the query tab's query). Its activation takes a whole receipt handed over
// by the receipt window (toThDjh) as a draft return. The pending tab "退货审核" and the query tab
// "退货查询" are the frame's with the return's values.

#include "docframe/forms/returnwindow.h"
#include "purchasing/returnquery.h"
#include "purchasing/returnservice.h"

namespace jxc {

class TF_Cgth : public docframe::ReturnWindow {
    Q_OBJECT
public:
    TF_Cgth();

    QLabel* yfje = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;

    // The return on screen (variables from the window's fields) and a saved one.
    bool setPrinPara(report::Report& report, const QString& number) override;
    bool setPrinPara3(report::Report& report, const QString& number);
    // The preview of a saved return ("查看单据" of the pending and query tabs).
    void previewSaved(const QString& number);

    purchasing::ReturnService& returns() { return returns_; }

protected:
    void addGridColumns() override;
    void bottomTotals() override;
    void openPicker() override;
    void openLineEditor() override;
    // A whole receipt handed over by the receipt window.
    void takeHandedOver(const QString& receipt) override;

private:
    purchasing::ReturnService returns_;
    purchasing::ReturnQuery returnQuery_;
};

}  // namespace jxc
