#pragma once
// TF_Bmly_Add "领用商品添加": the requisition's goods picker on the picker frame: enabled goods by
// purchase count, in stock only without negative stock; several rows (at most 300) staged at once
// with quantity 1 at cost and one stock answer per action, one row through the line editor; the
// staged rows are not edited in place; no new goods.

#include "docframe/forms/goodspicker.h"

namespace jxc::stockdocs {
class RequisitionService;
}

namespace jxc {

class TF_Bmly;

class TF_Bmly_Add : public docframe::GoodsPicker {
    Q_OBJECT
public:
    // `intoPending`: the lines go to the saved pending requisition `number`.
    TF_Bmly_Add(TF_Bmly& window, stockdocs::RequisitionService& service, const QString& number, const QString& date,
                bool intoPending);

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const override;
    QString goodsOrder(const QString& field, bool descending, bool byPartner) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;
    bool changeStaged(qint64, const QString&, const QString&) override { return false; }
    QStringList editableStagedFields() const override { return {}; }

private:
    TF_Bmly& window_;
    stockdocs::RequisitionService& requisitions_;
};

}  // namespace jxc
