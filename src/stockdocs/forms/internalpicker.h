#pragma once
// InternalGoodsPicker: what the internal documents' pickers (requisition, requisition return,
// production, stock take) share on the picker frame. Every picked row is staged as it is, one
// row goes through the kind's line editor, nothing is asked about a repeat, Enter filters, and
// the staged rows are not edited in place. Goods lists are the catalogue's, optionally of one
// class, sortable by their columns (the stock by the goods' stock). A kind gives its spec (from
// internalPickerSpec), its list, its staging and its editor.

#include "docframe/forms/goodspicker.h"

namespace jxc::docframe {
class DocWindow;
}

namespace jxc {

// The values the internal pickers start from: the close question of an unsaved document, no
// default quantity or limit, no new goods, no repeat question, Enter in the search box, costs to
// whom may see them and the price at cost "单价", the hints and the footer "记录数".
docframe::PickerSpec internalPickerSpec(const QString& className, const QString& caption);

class InternalGoodsPicker : public docframe::GoodsPicker {
    Q_OBJECT
protected:
    // `costColumn`: the lists show the cost g_pjjj, which sorts too.
    InternalGoodsPicker(docframe::PickerSpec spec, docframe::DocumentService& service, const QString& number,
                        const QString& date, bool intoPending, bool costColumn);

    QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const override;
    QString goodsOrder(const QString& field, bool descending, bool byPartner) const override;
    // A batch staged with a note (the rows its checks left out) says the note and is plainly done;
    // a refusal goes back to the frame, which shows it.
    static cmd::Outcome staged(const cmd::Outcome& o);

private:
    bool costColumn_;
};

// The date the lines are staged at: the selected pending document's (`dateField` of the pending
// list) or the entry's.
QString pickerDate(docframe::DocWindow& window, bool intoPending, const QString& dateField);

}  // namespace jxc
