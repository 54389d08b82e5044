#pragma once
// The pending tab of the sales window ("待审核销售单"): the frame's pending tab with the sale's
// values: customers, the sale's audit with its prepayment question and discount, in-grid price
// and quantity of a pending sale's lines with its amounts following, 添加赠品 as a line command,
// and 修改 through TF_ModiDateXs (date, customer, note, received amount and settlement).

#include "docframe/forms/pendingtab.h"
#include "sales/salespending.h"

#include <memory>

namespace jxc {

class TF_ModiDateXs;
class TF_Spxs;

class SpxsPendingTab : public docframe::PendingTab {
    Q_OBJECT
public:
    SpxsPendingTab(TF_Spxs& window, sales::SalesService& sales);
    ~SpxsPendingTab() override;

    sales::SalesPendingService& pendingSales() { return pending_; }

protected:
    void applyColumnRules() override;
    cmd::Outcome checkDj(const QString& number) override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;
    cmd::Outcome changeCell(qint64 lineId, const QString& field, const QString& value) override;
    void preview(const QString& number) override;
    void fillChangeDialog(docframe::TF_ModiDateJh& dlg) override;
    cmd::Outcome applyChange(const docframe::DocumentChange& change, docframe::TF_ModiDateJh& dlg, QString* changed) override;
    bool giftPickerReady() const override;
    void openGiftPicker(const QString& number) override;

private:
    TF_ModiDateXs* changeDialog();

    sales::SalesPendingService pending_;
    std::unique_ptr<TF_ModiDateXs> dateDialog_;
};

}  // namespace jxc
