#pragma once
// TF_Spxs_Sele: the sales line editor ("商品信息(商品销售)"). One goods item with its stock, its
// latest audited sales and its picture; the unit, price (picked from the price levels with
// TF_Price), discount rate, quantity, total, note, part number, customer order number and cost
// are chosen and written where the mode (dlgFlag) says: a new or an existing staged row of the
// sales picker ("spxs_add", "spxs_modi"), the entry's current line ("spxs"), a new entry line
// ("spxs_new") or the current line of a pending sale ("spxs_modish"). Created for each use.

#include "sales/forms/goodsinfobox.h"
#include "sales/salesline.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::docframe {
class AmountCoupling;
}

namespace jxc {

// The goods facts (gsn … gbz, lColor), the history and the buttons come from the sales editors' frame.
class TF_Spxs_Sele : public SaleLineEditor {
    Q_OBJECT
public:
    // The sale and the row from the sales window by djCaller and dlgFlag; a picker sets both
    // before showing it.
    TF_Spxs_Sele();
    QString className() const override { return QStringLiteral("TF_Spxs_Sele"); }

    sales::SaleContext sale;
    qint64 rowId = 0;

    void FormActivate() override;
    void comDwChange();
    void btnSpsjClick();
    void btnPicClick();
    void cxGridViewDblClick();
    void btnOKClick() override;

    QLabel *lPrice, *lRate, *lRateHint, *lTotal, *lYuan, *lDw, *lNote, *lLh, *lKhdh, *lCbj;
    grid::CurrencyEdit* tgsj;
    QToolButton* btnSpsj;
    grid::CurrencyEdit* tdzl;
    grid::CurrencyEdit* tsl;
    grid::CurrencyEdit* tzje;
    QComboBox* comDw;
    QLineEdit* tnote;
    QLineEdit* tlh;
    QLineEdit* tkhdh;
    grid::CurrencyEdit* tcbj;
    QPushButton* btnPic;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void loadRow();
    docframe::AmountCoupling* amounts_;
};

// Shows the editor in `mode` for `goods` on `sale` (`rowId` the row edited), dlgFlag and
// curGoodsSn set around it; returns whether it wrote.
bool runSpxsSele(const QString& mode, const QString& goods, const sales::SaleContext& sale, qint64 rowId);

}  // namespace jxc
