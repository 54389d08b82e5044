#pragma once
// The return window's pending tab ("退货审核"): the frame's return pending tab on the supplier
// side, with its audit dialog TF_Cgth_Check, the picker TF_Cgth_Add and the line editor
// TF_Cgth_Sele on the pending return, and the preview of a saved return.

#include "docframe/forms/returntabs.h"
#include "purchasing/returnpending.h"
#include "purchasing/returnservice.h"

namespace jxc {

class TF_Cgth;

class CgthPendingTab : public docframe::ReturnPendingTab {
    Q_OBJECT
public:
    CgthPendingTab(TF_Cgth& window, purchasing::ReturnService& returns);

protected:
    void auditSelected() override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;
    void preview(const QString& number) override;

private:
    TF_Cgth& cgth_;
    purchasing::ReturnService& returns_;
    purchasing::ReturnPendingService pending_;
};

}  // namespace jxc
