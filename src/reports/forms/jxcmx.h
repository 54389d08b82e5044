#pragma once
// The stock ledger detail "进销存明细表" (TF_Jxcmx): the report frame with a banded grid over the
// ledger's movements, its four options, the cancel of a row's document by its number and the
// outbound cost-price sync ("价格核对"). The stock query opens it for one goods item through toJxcmxGoodsSn.

#include "reports/forms/reportframe.h"
#include "reports/ledgerdetail.h"

class QCheckBox;

namespace jxc::reports {

class TF_Jxcmx : public ReportWindow {
    Q_OBJECT
public:
    explicit TF_Jxcmx(ReportWindowSpec spec);

    void btnSearch1Click() { btnSearch2Click(); }
    void chkBqClick();
    void btn_UnChkClick();
    void btn_JgtbClick();

    // The options as ticked now.
    LedgerDetailOptions options() const;

    QCheckBox* chkJq = nullptr;
    QCheckBox* chkQcjz = nullptr;
    QCheckBox* chkZero = nullptr;
    QCheckBox* chkCbj = nullptr;
    QPushButton* btn_UnChk = nullptr;
    QPushButton* btn_Jgtb = nullptr;

protected:
    LedgerReportSql lineQuery(const LedgerReportInput& in) override;
    void activating() override;
    void activated() override;
};

ReportWindowSpec jxcmxSpec();

// What the stock ledger windows (the detail and the summary) share: no counterparty, the class
// with its subclasses, the rights of both prices for "打印", which needs rows, while the export
// opens also over an empty grid; `list` names the list print's template and dataset.
void stockLedgerWindow(ReportWindowSpec& w, const QString& className, const QString& caption, const QString& list);

}  // namespace jxc::reports
