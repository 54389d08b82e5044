#pragma once
// TF_Cgjh_Add: the receipt's goods picker ("增加商品(采购进货)") on the picker frame: enabled goods
// by how often they are bought, optionally only the supplier's, staged at the default purchase
// price; single goods go through the line editor.

#include "docframe/forms/goodspicker.h"
#include "purchasing/receiptservice.h"

namespace jxc {

class TF_Cgjh_Add : public docframe::GoodsPicker {
    Q_OBJECT
public:
    // `intoPending`: the lines go to the saved pending receipt `number` ("cgjh_wsh").
    TF_Cgjh_Add(purchasing::ReceiptService& service, const QString& number, const QString& date, const QString& supplier,
                bool intoPending = false);

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const override;
    QString goodsOrder(const QString& field, bool descending, bool byPartner) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;
    // Price and quantity are corrected in the staged grid.
    QStringList editableStagedFields() const override { return {QStringLiteral("ts_dj"), QStringLiteral("ts_sl")}; }
    bool changeStaged(qint64 id, const QString& field, const QString& value) override;

private:
    purchasing::ReceiptService& receipts_;
};

// What the purchase pickers share: the close question, the staged list's width, the reference
// purchase price shown to whom may see it.
docframe::PickerSpec purchasePickerSpec(const QString& className, const QString& caption, const QString& priceField);

}  // namespace jxc
