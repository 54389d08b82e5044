#pragma once
// TF_Bmly_Add "领用商品添加": the requisition's goods picker on the internal pickers' frame: enabled
// goods by purchase count, in stock only without negative stock; several rows (at most 300) staged
// at once with quantity 1 at cost and one stock answer per action, one row through the line
// editor; no new goods.

#include "stockdocs/forms/internalpicker.h"

namespace jxc::stockdocs {
class RequisitionService;
}

namespace jxc {

class TF_Bmly;

class TF_Bmly_Add : public InternalGoodsPicker {
    Q_OBJECT
public:
    // `intoPending`: the lines go to the saved pending requisition `number`.
    TF_Bmly_Add(TF_Bmly& window, stockdocs::RequisitionService& service, const QString& number, const QString& date,
                bool intoPending);

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;

private:
    TF_Bmly& window_;
    stockdocs::RequisitionService& requisitions_;
};

}  // namespace jxc
