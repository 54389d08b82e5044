#pragma once
// The pending tab of the sales window ("待审核销售单"): the frame's pending tab with the sale's
// values: customers, the sale's audit with its prepayment question and discount, in-grid price
// and quantity of a pending sale's lines with its amounts following, 添加赠品 as a line command,
// and 修改 through TF_ModiDateXs (date, customer, note, received amount and settlement).

#include "docframe/forms/pendingtab.h"
#include "sales/salespending.h"

namespace jxc {

class TF_Spxs;

class SpxsPendingTab : public docframe::PendingTab {
    Q_OBJECT
public:
    SpxsPendingTab(TF_Spxs& window, sales::SalesService& sales);

    sales::SalesPendingService& pendingSales() { return pending_; }

protected:
    void applyColumnRules() override;
    cmd::Outcome checkDj(const QString& number) override;
    void openPicker(const QString& number) override;
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override;
    cmd::Outcome changeCell(qint64 lineId, const QString& field, const QString& value) override;
    void preview(const QString& number) override;
    QString changeSelected(const QString& number) override;
    bool giftPickerReady() const override;
    void openGiftPicker(const QString& number) override;

private:
    sales::SalesPendingService pending_;
};

}  // namespace jxc
