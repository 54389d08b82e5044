#pragma once
// TF_Spxs_Sele2: the gift line editor ("商品信息(商品赠送)"). One gift goods item with its stock and
// its ten latest sales; the quantity, note, part number and customer order number are written as
// a gift line (price 0, cost at the sale's date) where the mode (dlgFlag) says: a new or an
// existing staged row of the gift picker ("spxs_add", "spxs_modi"), the entry's current line
// ("spxs") or the current line of a pending sale ("spxs_modish"). Created for each use.

#include "sales/forms/goodsinfobox.h"
#include "sales/salesline.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

// The goods facts (gsn … gbz, lColor), the history and the buttons come from the sales editors' frame.
class TF_Spxs_Sele2 : public SaleLineEditor {
    Q_OBJECT
public:
    TF_Spxs_Sele2();
    QString className() const override { return QStringLiteral("TF_Spxs_Sele2"); }

    sales::SaleContext sale;
    qint64 rowId = 0;

    void FormActivate() override;
    void btnOKClick() override;

    QLabel *lNote, *lLh;
    grid::CurrencyEdit* tsl;
    QLineEdit* tnote;
    QLineEdit* tlh;
    QLineEdit* tkhdh;
};

// Shows the gift editor in `mode` for `goods` on `sale`; returns whether it wrote.
bool runSpxsSele2(const QString& mode, const QString& goods, const sales::SaleContext& sale, qint64 rowId);

}  // namespace jxc
