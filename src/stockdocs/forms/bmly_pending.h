#pragma once
// The requisition's pending tab "待审核领用单" on the frame's pending tab: no partner box, the audit
// with right xsgl 6, lines added through the requisition's picker and changed through its line
// editor (no in-grid edits), "更改" through TF_ModiDateLy.

#include "docframe/forms/pendingtab.h"
#include "stockdocs/requisitionpending.h"
#include "stockdocs/requisitionservice.h"

#include <functional>

namespace jxc {

class TF_Bmly;

// The values the internal documents' pending tabs share: the settings of the requisition's tab,
// which the return's and the production's start from, with the requisition's header list (number,
// date, total, department, project, operator, note) and line grid, which its return keeps.
docframe::PendingTabSpec internalPendingSpec();

// What the internal documents' pending tabs do alike: lines change only through the kind's picker
// and line editor (no in-grid edits), "查看单据" previews the selected document through the
// window's `previewSaved`, and the declared columns follow the rules: money only to whom costs are
// shown, the colour while cs_ys is on, the note unless cs_possk is off, the project while
// cs_cs026 is on.
class InternalPendingTab : public docframe::PendingTab {
    Q_OBJECT
protected:
    InternalPendingTab(docframe::DocWindow& window, docframe::PendingTabSpec spec, docframe::PendingService& pending,
                       docframe::DocumentService& entry, std::function<void(const QString&)> previewSaved);

    void applyColumnRules() override;
    cmd::Outcome changeCell(qint64, const QString&, const QString&) override { return cmd::Outcome::nothing(); }
    void preview(const QString& number) override;

private:
    std::function<void(const QString&)> previewSaved_;
};

class BmlyPendingTab : public InternalPendingTab {
    Q_OBJECT
public:
    BmlyPendingTab(TF_Bmly& window, stockdocs::RequisitionPendingService& pending, stockdocs::RequisitionService& entry);

protected:
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;

private:
    TF_Bmly& bmly_;
};

}  // namespace jxc
