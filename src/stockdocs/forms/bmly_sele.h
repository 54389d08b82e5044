#pragma once
// TF_Bmly_Sele "领用商品设置": the requisition's line editor for one goods item: quantity, unit,
// cost price and note, with the stock test. By dlgFlag it edits an entry line ("bmly"), a staged
// row of the picker ("bmly_modi") or a pending requisition's line ("bmly_modi2"), or stages a new
// row ("bmly_add"). The price is the goods item's cost per unit as of the document's date; picking
// another unit takes that unit's cost. Created per use and freed.

#include "stockdocs/forms/stock_sele.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::stockdocs {
class RequisitionService;
}

namespace jxc {

// The goods facts (gsn … gbz, lColor) and the buttons come from the internal documents' editor frame.
class TF_Bmly_Sele : public StockLineEditor {
    Q_OBJECT
public:
    // `rowId`: the line or staged row edited; `number`/`date`: the document's.
    TF_Bmly_Sele(stockdocs::RequisitionService& service, qint64 rowId, QString number, QString date);
    QString className() const override { return QStringLiteral("TF_Bmly_Sele"); }

    void FormActivate() override;
    void comDwChange();
    void btnOKClick() override;
    void btnPicClick();

    QLabel* lUnit = nullptr;
    QComboBox* comDw = nullptr;
    QLabel* lPrice = nullptr;
    grid::CurrencyEdit* tcbj = nullptr;
    grid::CurrencyEdit* tsl = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnPic = nullptr;

private:
    stockdocs::RequisitionService& service_;
    qint64 rowId_;
    QString number_;
    QString date_;
};

}  // namespace jxc
