#pragma once
// The customer return window's pending tab ("待审核退货单"): the frame's return pending tab on the
// customer side, the line commands whatever the rights, "审核单据(&Z)" through the confirmation
// TF_Xsth_Check, the picker TF_Xsth_Add and the line editor TF_Xsth_Sele on the pending return,
// "更改" through TF_ModiDateXs without amounts, and the preview of a saved return.

#include "docframe/forms/returntabs.h"
#include "sales/salesreturn.h"
#include "sales/salesreturnpending.h"

#include <memory>

namespace jxc {

class TF_ModiDateXs;
class TF_Xsth;

class XsthPendingTab : public docframe::ReturnPendingTab {
    Q_OBJECT
public:
    XsthPendingTab(TF_Xsth& window, sales::SalesReturnService& returns);
    ~XsthPendingTab() override;

protected:
    void auditSelected() override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;
    void preview(const QString& number) override;

private:
    docframe::TF_ModiDateJh* changeDialog();
    TF_Xsth& xsth_;
    sales::SalesReturnService& returns_;
    sales::SalesReturnPendingService pending_;
    // The change dialog, made on first use and kept.
    std::unique_ptr<TF_ModiDateXs> dateDialog_;
};

}  // namespace jxc
