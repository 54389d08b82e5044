#pragma once
// The pending tab of the production windows ("待审核入库单" / "待审核单据") on the frame's pending
// tab: no partner box, the audit with right cggl 6 (rework 8), lines added through the production
// picker and changed through its line editor (no in-grid edits), "更改" through TF_ModiDateLy.

#include "stockdocs/forms/bmly_pending.h"
#include "stockdocs/productionpending.h"
#include "stockdocs/productionservice.h"

namespace jxc {

class TF_Scrk;

class ScrkPendingTab : public InternalPendingTab {
    Q_OBJECT
public:
    ScrkPendingTab(TF_Scrk& window, stockdocs::ProductionPendingService& pending, stockdocs::ProductionService& entry);

protected:
    void applyColumnRules() override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;

private:
    TF_Scrk& scrk_;
};

}  // namespace jxc
