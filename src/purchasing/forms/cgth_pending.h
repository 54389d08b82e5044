#pragma once
// The return window's pending tab ("退货审核"): the frame's pending tab with a plain supplier
// field (no filter panel), the return's columns without in-grid edits, its audit dialog
// TF_Cgth_Check, the picker TF_Cgth_Add and the line editor TF_Cgth_Sele on the pending return,
// and the preview of a saved return.

#include "docframe/forms/pendingtab.h"
#include "purchasing/returnpending.h"
#include "purchasing/returnservice.h"

namespace jxc {

class TF_Cgth;

class CgthPendingTab : public docframe::PendingTab {
    Q_OBJECT
public:
    CgthPendingTab(TF_Cgth& window, purchasing::ReturnService& returns);

protected:
    void addListColumns(grid::DBGrid* g) override;
    void addLineColumns(grid::DBGrid* g) override;
    void applyColumnRules() override;
    void auditSelected() override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;
    cmd::Outcome changeCell(qint64, const QString&, const QString&) override { return cmd::Outcome::nothing(); }
    void preview(const QString& number) override;

private:
    TF_Cgth& cgth_;
    purchasing::ReturnService& returns_;
    purchasing::ReturnPendingService pending_;
};

}  // namespace jxc
