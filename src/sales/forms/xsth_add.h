#pragma once
// TF_Xsth_Add: the customer return's goods picker ("增加商品(销售退货)") on the picker frame: unless
// switched off (cs_xt, an empty setting counting as on) only goods sold to the customer, on a sale
// of any status; no stock condition. Several rows picked together are staged at once with
// quantity 1 at the customer's price and the cost at the return's date, without a limit; one
// goes through the return's line editor; the staged rows are not edited in place.

#include "docframe/forms/goodspicker.h"
#include "sales/salesreturn.h"

namespace jxc {

class TF_Xsth_Add : public docframe::GoodsPicker {
    Q_OBJECT
public:
    // `number`, `date` and `customer` of the return the lines go to; `intoPending`: the saved
    // pending return `number` ("xsth_wsh"), else the entry's drafts ("xsth").
    TF_Xsth_Add(sales::SalesReturnService& service, const QString& number, const QString& date, const QString& customer,
                bool intoPending = false);

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const override;
    QString goodsOrder(const QString& field, bool descending, bool byPartner) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;

private:
    sales::SalesReturnService& returns_;
};

}  // namespace jxc
