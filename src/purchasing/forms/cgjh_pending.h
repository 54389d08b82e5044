#pragma once
// The receipt window's pending tab ("待审核采购单"): the frame's pending tab with the receipt's
// columns, its audit dialog TF_Cgjh_Check for the selected receipt, the picker TF_Cgjh_Add and the
// line editor TF_Cgjh_Sele on the pending receipt, the in-grid change and the preview of a saved
// receipt.

#include "docframe/forms/pendingtab.h"
#include "purchasing/receiptpending.h"
#include "purchasing/receiptservice.h"

namespace jxc {

class TF_Cgjh;

class CgjhPendingTab : public docframe::PendingTab {
    Q_OBJECT
public:
    CgjhPendingTab(TF_Cgjh& window, purchasing::ReceiptService& receipts);

protected:
    void applyColumnRules() override;
    void auditSelected() override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;
    cmd::Outcome changeCell(qint64 lineId, const QString& field, const QString& value) override;
    void preview(const QString& number) override;

private:
    TF_Cgjh& cgjh_;
    purchasing::ReceiptService& receipts_;
    purchasing::ReceiptPendingService pending_;
};

}  // namespace jxc
