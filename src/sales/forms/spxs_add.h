#pragma once
// TF_Spxs_Add: the sale's goods picker ("增加商品(商品销售)") on the picker frame, and
// TF_Spxs_Add2: the gift picker ("增加商品(商品赠送)"). Both stage rows for the sale the sales
// window hands over by djCaller (the entry, or the pending sale selected) and confirm them as its
// lines.
// The sales picker lists enabled goods by sales count (in stock unless negative stock is allowed;
// optionally only the customer's), stages many at once at the customer's price with one stock
// answer per action, one through the line editor, and takes price, quantity and discount rate in
// the staged grid. The gift picker lists gift goods, adds one at a time through the gift editor
// (or at once with a double click, as the setting says), searches and sorts in memory, and its
// staged grid is read-only.

#include "docframe/forms/goodspicker.h"
#include "sales/salespicker.h"

#include <memory>

namespace jxc {

class TF_Spxs_Add : public docframe::GoodsPicker {
    Q_OBJECT
public:
    // The sale from the sales window by djCaller.
    TF_Spxs_Add();
    explicit TF_Spxs_Add(const sales::SaleContext& sale);
    ~TF_Spxs_Add() override;

    sales::SalesPickerService& picker() { return *service_; }

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const override;
    QString goodsOrder(const QString& field, bool descending, bool byPartner) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;
    bool changeStaged(qint64 id, const QString& field, const QString& value) override;
    QStringList editableStagedFields() const override;

    TF_Spxs_Add(std::unique_ptr<sales::SalesPickerService> service, docframe::PickerSpec spec);
    void FormActivate() override;
    void FormClose() override;

private:
    std::unique_ptr<sales::SalesPickerService> service_;
};

class TF_Spxs_Add2 : public TF_Spxs_Add {
    Q_OBJECT
public:
    TF_Spxs_Add2();
    explicit TF_Spxs_Add2(const sales::SaleContext& sale);

protected:
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;
    QStringList editableStagedFields() const override { return {}; }
    bool admitOne(const QString& goods, double stock) override;
};

}  // namespace jxc
