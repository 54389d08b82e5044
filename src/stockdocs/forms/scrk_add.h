#pragma once
// TF_Scrk_Add "添加商品": the production goods picker on the internal pickers' frame: enabled
// goods of every stock level by purchase count; several rows (at most 300) staged at once with
// quantity 1 at their average cost, one row through the line editor; the same goods may be staged
// twice. The lines go to the window's document (the receipt's with sc_flag 1 under "SC", the
// rework's with -1 under "ST") or to the selected pending document. "添加新商品" with the right
// to keep goods, from the receipt window and the receipt's pending tab.

#include "stockdocs/forms/internalpicker.h"

namespace jxc {

class TF_Scrk;

class TF_Scrk_Add : public InternalGoodsPicker {
    Q_OBJECT
public:
    // `intoPending`: the lines go to the saved pending document `number`.
    TF_Scrk_Add(TF_Scrk& window, const QString& number, const QString& date, bool intoPending);

protected:
    QString goodsSql(bool byPartner, bool byClass, const QString& order) const override;
    cmd::Outcome stageBatch(const QStringList& goods, double qty) override;
    void openEditorAdd(const QString& goods) override;
    void openEditorModi(qint64 stagedId, const QString& goods) override;

private:
    TF_Scrk& window_;
};

}  // namespace jxc
