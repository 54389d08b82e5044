#pragma once
// TF_Bmth_Sele "退回商品设置": the requisition return's line editor for one requisition line:
// quantity (bounded by what the line has open), cost price and note, the line's unit and factor
// kept. By dlgFlag it edits an entry line ("bmly"), a staged row of the picker ("bmly_modi") or a
// pending return's line ("bmly_modi2"), or stages a new row ("bmly_add"). Created per use and
// freed.

#include "stockdocs/forms/stock_sele.h"

class QLabel;
class QLineEdit;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::stockdocs {
class RequisitionReturnService;
}

namespace jxc {

// The goods facts (gsn … gbz, lColor) and the buttons come from the internal documents' editor frame.
class TF_Bmth_Sele : public StockLineEditor {
    Q_OBJECT
public:
    // `sourceLine`: the requisition line; `rowId`: the line or staged row edited; `number`: the
    // pending return ("bmly_modi2").
    TF_Bmth_Sele(stockdocs::RequisitionReturnService& service, qint64 sourceLine, qint64 rowId, QString number);
    QString className() const override { return QStringLiteral("TF_Bmth_Sele"); }

    void FormActivate() override;
    void btnOKClick() override;

    grid::CurrencyEdit* tsl = nullptr;
    QLabel* lPrice = nullptr;
    grid::CurrencyEdit* tcbj = nullptr;
    QLineEdit* tnote = nullptr;
    QLabel* lLydh = nullptr;
    grid::CurrencyEdit* tLysl = nullptr;
    grid::CurrencyEdit* tYthsl = nullptr;
    QLabel* lUnitCaption = nullptr;
    QLabel* lUnit = nullptr;

private:
    stockdocs::RequisitionReturnService& service_;
    qint64 sourceLine_;
    qint64 rowId_;
    QString number_;
};

}  // namespace jxc
