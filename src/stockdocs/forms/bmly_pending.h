#pragma once
// The requisition's pending tab "待审核领用单" on the frame's pending tab: no partner box, the audit
// with right xsgl 6, lines added through the requisition's picker and changed through its line
// editor (no in-grid edits), "更改" through TF_ModiDateLy.

#include "docframe/forms/pendingtab.h"
#include "stockdocs/requisitionpending.h"
#include "stockdocs/requisitionservice.h"

namespace jxc {

class TF_Bmly;

// The values and columns the internal documents' pending tabs share: the settings of the
// requisition's tab, which the return's and the production's start from; the header list
// (number, date, total, department, project, operator, note) and the line grid of the requisition
// and its return, with their formats and rights.
docframe::PendingTabSpec internalPendingSpec();
void addInternalPendingListColumns(grid::DBGrid* g);
void addInternalPendingLineColumns(grid::DBGrid* g);
void applyInternalPendingColumnRules(grid::DBGrid* list, grid::DBGrid* lines);

class BmlyPendingTab : public docframe::PendingTab {
    Q_OBJECT
public:
    BmlyPendingTab(TF_Bmly& window, stockdocs::RequisitionPendingService& pending, stockdocs::RequisitionService& entry);

protected:
    void addListColumns(grid::DBGrid* g) override;
    void addLineColumns(grid::DBGrid* g) override;
    void applyColumnRules() override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;
    cmd::Outcome changeCell(qint64, const QString&, const QString&) override { return cmd::Outcome::nothing(); }
    void preview(const QString& number) override;

private:
    TF_Bmly& bmly_;
};

}  // namespace jxc
