#pragma once
// TF_Wxcx "微信支付宝业务查询": the barcode-payment records of a period, by wallet and by a key,
// with delete, workbook export and a list print whose report is defined here rather than loaded
// from a template file. A module window: kept between uses; each activation resets the filters
// and runs the query.

#include "platform/ui/form.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class DBGrid;
}
namespace jxc::report {
class Report;
struct Template;
}

namespace jxc {

class TF_Wxcx : public ui::Form {
    Q_OBJECT
public:
    TF_Wxcx();
    QString className() const override { return QStringLiteral("TF_Wxcx"); }

    void FormActivate() override;
    void FormClose() override;
    void btnSearch1Click();
    void btnDelClick();
    void btnExportClick();
    void btnPrintClick();

    // The list report over the rows of the list, with its variables set.
    void fillReport(report::Report& r) const;
    static report::Template listReport();

    QDateEdit* tdate11;
    QDateEdit* tdate12;
    QPushButton* btnMenu1;
    QLineEdit* tKey1;
    QComboBox* comZffs;
    QPushButton* btnSearch1;
    QPushButton *btnExit, *btnPrint, *btnDel, *btnExport;
    grid::DBGrid* cxGrid1View;

private:
    bool hasRows() const;
};

}  // namespace jxc
