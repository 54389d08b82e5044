#pragma once
// TF_Cgth_Sele: the purchase return's line editor, the receipt's editor with the return's values:
// no total box, part number or history pick, the return's price label and note length, the
// history's quantity summed. It writes through the return service, which tests the stock first
// (a question with negative stock allowed, else a refusal). Created for each use.

#include "purchasing/forms/cgjh_sele.h"
#include "purchasing/returnservice.h"

namespace jxc {

class TF_Cgth_Sele : public TF_Cgjh_Sele {
    Q_OBJECT
public:
    TF_Cgth_Sele();
    // The pending return a "cgth_modish" line is on.
    QString pendingNumber;

protected:
    bool writeLine() override;
    const docframe::DocumentService& kindService() const override { return returns_; }

private:
    purchasing::ReturnService returns_;
};

// Shows a new return editor in `mode` for `goods` (dlgFlag and curGoodsSn set around it, cleared
// after); `rowId` is the line or staged row edited, `pendingNumber` the pending return of
// "cgth_modish", `supplier` the supplier of the history.
void runCgthSele(const QString& mode, const QString& goods, qint64 rowId, const QString& supplier,
                 const QString& pendingNumber = {});

}  // namespace jxc
