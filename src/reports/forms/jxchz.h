#pragma once
// The purchase-sales-stock summary "进销存汇总表" (TF_Jxchz): the report frame with a banded grid
// over the operator's work rows, rebuilt by every query; "统计本期" and "按成本价统计" rebuild it,
// and at cost (with the setting that asks for it) the difference band and "差额核对" appear.

#include "reports/forms/reportframe.h"
#include "reports/stocksummary.h"

class QCheckBox;

namespace jxc::reports {

class TF_Jxchz : public ReportWindow {
    Q_OBJECT
public:
    explicit TF_Jxchz(ReportWindowSpec spec);

    void btnSearch1Click() { btnSearch2Click(); }
    void chkBqClick() { btnSearch1Click(); }
    void btn_JgtbClick();

    // What the query bar and the options hold now, for the operator logged in.
    StockSummaryInput input() const;
    // The difference band and its button are shown.
    bool differencesShown() const;

    QCheckBox* chkBq = nullptr;
    QCheckBox* chkCbj = nullptr;
    QPushButton* btn_Jgtb = nullptr;

protected:
    LedgerReportSql lineQuery(const LedgerReportInput& in) override;
    void activating() override;
    void activated() override;

private:
    void showDifferences(bool on);
    bool differences_ = false;
};

ReportWindowSpec jxchzSpec();

}  // namespace jxc::reports
