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

}  // namespace jxc::reports
