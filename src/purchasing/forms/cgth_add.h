#pragma once
// TF_Cgth_Add: the return's goods picker ("增加商品(采购退货)") on the picker frame: with cs_ct only
// goods on any receipt of the supplier, without cs_kc only goods in stock; staged at the default
// purchase price in the base unit with quantity 1 and one shortage answer per action; single
// goods go through the return's line editor; the staged rows are not edited in place.

#include "docframe/forms/goodspicker.h"
#include "purchasing/returnservice.h"

namespace jxc {

class TF_Cgth_Add : public docframe::GoodsPicker {
    Q_OBJECT
public:
    // `intoPending`: the lines go to the saved pending return `number` ("cgth_wsh").
    TF_Cgth_Add(purchasing::ReturnService& service, const QString& number, const QString& date, const QString& supplier,
                bool intoPending = false);

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const override;
    QString goodsOrder(const QString& field, bool descending, bool byPartner) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;

private:
    purchasing::ReturnService& returns_;
};

}  // namespace jxc
