#pragma once
// The requisition return's pending tab "待审核退回单" on the frame's pending tab: the requisition's
// list and line columns, the audit with right xsgl 8, lines added through the return's picker
// and changed through its line editor (no in-grid edits), "更改" through TF_ModiDateLy.

#include "stockdocs/forms/bmly_pending.h"
#include "stockdocs/returnpending.h"
#include "stockdocs/returnservice.h"

namespace jxc {

class TF_Bmth;

class BmthPendingTab : public InternalPendingTab {
    Q_OBJECT
public:
    BmthPendingTab(TF_Bmth& window, stockdocs::RequisitionReturnPendingService& pending,
                   stockdocs::RequisitionReturnService& entry);

protected:
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;

private:
    TF_Bmth& bmth_;
};

}  // namespace jxc
