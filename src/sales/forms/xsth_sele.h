#pragma once
// TF_Xsth_Sele: the customer return's line editor ("商品信息(销售退货)"). One goods item with its
// stock and the customer's latest audited sales of it; the return price (the customer's level
// price, or picked from the price levels with TF_Price), the quantity, the unit and the note are
// written where the mode says: a new or the current staged row of the return picker ("xsth_add",
// "xsth_modi"), the entry's current line ("xsth") or the current line of a pending return
// ("xsth_modish", only while it is pending). No stock test: a return only raises stock. Created
// for each use.

#include "sales/forms/goodsinfobox.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

// The goods facts (gsn … gbz, lColor), the history and the buttons come from the sales editors' frame.
class TF_Xsth_Sele : public SaleLineEditor {
    Q_OBJECT
public:
    TF_Xsth_Sele();
    QString className() const override { return QStringLiteral("TF_Xsth_Sele"); }

    // The row edited (staged row or line), the return's customer and date, and the pending
    // return of "xsth_modish"; the mode is dlgFlag, the goods curGoodsSn.
    qint64 rowId = 0;
    QString customer;
    QString date;
    QString pendingNumber;

    void FormActivate() override;
    void comDwChange();
    void btnSpsjClick();
    void btnOKClick() override;

    QLabel *lPrice, *lDw, *lNote;
    grid::CurrencyEdit* tgsj;
    QToolButton* btnSpsj;
    grid::CurrencyEdit* tsl;
    QComboBox* comDw;
    QLineEdit* tnote;

private:
    void loadRow();
    QString mode_;
};

// Shows the editor in `mode` for `goods` (dlgFlag and curGoodsSn set around it, cleared after);
// returns whether it wrote.
bool runXsthSele(const QString& mode, const QString& goods, qint64 rowId, const QString& customer, const QString& date,
                 const QString& pendingNumber = {});

}  // namespace jxc
