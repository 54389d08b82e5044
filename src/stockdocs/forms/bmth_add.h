#pragma once
// TF_Bmth_Add "退回商品添加": the requisition return's picker on the internal pickers' frame. Its
// lists are not goods but the open lines of the department's audited requisitions (each row one
// line, keyed by the line's id), sorted in memory; several rows (at most 300) are staged at once,
// each with its whole open quantity, one row through the line editor; "整单退回" takes the whole
// open rest of the focused row's requisition onto the entry's draft.

#include "stockdocs/forms/internalpicker.h"

class QPushButton;

namespace jxc::stockdocs {
class RequisitionReturnService;
}

namespace jxc {

class TF_Bmth;

class TF_Bmth_Add : public InternalGoodsPicker {
    Q_OBJECT
public:
    // `department`: whose requisitions are listed; `intoPending`: the lines go to the saved
    // pending return `number`.
    TF_Bmth_Add(TF_Bmth& window, stockdocs::RequisitionReturnService& service, const QString& number, const QString& date,
                const QString& department, bool intoPending);

    void btnZdrkClick();
    QPushButton* btnZdrk = nullptr;

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const override;
    QString goodsOrder(const QString&, bool, bool) const override { return {}; }
    cmd::Outcome stageBatch(const QStringList& lines, double qty) override;
    void openEditorAdd(const QString& line) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;
    void addListColumns(grid::DBGrid* g) override;
    void addTopButtons(QHBoxLayout* row) override;

private:
    TF_Bmth& window_;
    stockdocs::RequisitionReturnService& returns_;
    QString department_;
};

}  // namespace jxc
