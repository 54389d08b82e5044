#pragma once
// TF_Scrk_Sele "生产入库商品设置" / "生产退库商品设置" (by scCaller): the production line editor for one
// goods item: cost price, quantity, unit, note and total, where 成本价 x 数量 = 总金额 holds both ways
// (a typed total sets the price). By dlgFlag it appends a new goods item's line to the receipt
// ("scrk_new"), edits an entry line ("scrk"), stages a row of the picker ("scrk_add") or edits one
// ("scrk_modi"), or edits a pending document's line ("scrk_modi2"). Picking a unit proposes that
// unit's average cost. Created per use and freed.

#include "stockdocs/forms/stock_sele.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::stockdocs {
class ProductionService;
}

namespace jxc {

// The goods facts (gsn … gbz, lColor) and the buttons come from the internal documents' editor frame.
class TF_Scrk_Sele : public StockLineEditor {
    Q_OBJECT
public:
    // `rowId`: the line or staged row edited; `number`/`date`: the document's.
    TF_Scrk_Sele(stockdocs::ProductionService& service, qint64 rowId, QString number, QString date);
    QString className() const override { return QStringLiteral("TF_Scrk_Sele"); }

    void FormActivate() override;
    void comDwChange();
    void tgpjjjChange();
    void tzjeChange();
    void btnOKClick() override;

    // The number the line went under ("scrk_new" may redraw it).
    const QString& number() const { return number_; }

    QLabel* lDw = nullptr;
    QComboBox* comDw = nullptr;
    QLabel* lPrice = nullptr;
    grid::CurrencyEdit* tgpjjj = nullptr;
    grid::CurrencyEdit* tsl = nullptr;
    QLabel* lNote = nullptr;
    QLineEdit* tnote = nullptr;
    QLabel* lZje = nullptr;
    grid::CurrencyEdit* tzje = nullptr;

private:
    void updateTotal();
    stockdocs::ProductionService& service_;
    qint64 rowId_;
    QString number_;
    QString date_;
    bool loading_ = false;
    bool syncing_ = false;
};

}  // namespace jxc
