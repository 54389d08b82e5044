#pragma once
// TF_Cgjh_Sele: the purchase receipt's line editor. One goods item with its stock and its ten
// latest audited purchases; the unit, price, quantity, total, note and part number are chosen and
// written where the mode (dlgFlag) says: a draft line of the receipt ("cgjh_new" new, "cgjh" the
// current one), a staged row of the picker ("cgjh_add", "cgjh_modi"), or a pending receipt's
// line ("cgjh_modish"). Kept for the whole run, so the quantity last left stays proposed.

#include "purchasing/receiptservice.h"
#include "platform/ui/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
}  // namespace jxc::grid

namespace jxc {

class TF_Cgjh_Sele : public ui::Form {
    Q_OBJECT
public:
    TF_Cgjh_Sele();
    QString className() const override { return QStringLiteral("TF_Cgjh_Sele"); }

    // What the caller hands over besides dlgFlag and curGoodsSn: the row edited, the receipt's
    // number and date (the new line may redraw the number), and the supplier of the history.
    qint64 rowId = 0;
    QString number;
    QString date;
    QString historySupplier;

    void FormActivate() override;
    void FormClose() override;
    void comDwChange();
    void priceOrQtyEdited();
    void tzjeKeyUp();
    void cxGridViewCellDblClick();
    void btnOKClick();

    QLabel *gsn, *gname, *ggname, *dwname, *colorname, *gsccs, *gkc, *gbz;
    QLabel *lDw, *lColor, *lPrice, *lTotal, *lNote, *lLh;
    QComboBox* comDw;
    grid::CurrencyEdit* tgpjjj;
    grid::CurrencyEdit* tsl;
    QLineEdit* tnote;
    grid::CurrencyEdit* tzje;
    QLineEdit* tlh;
    QPushButton *btnOK, *btnCancel;
    grid::DBGrid* cxGridView;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void recalcTotal();
    void loadRow(const QString& sql);
    purchasing::ReceiptService service_;
    db::Query* history_;
    bool activating_ = false;
};

// The one instance, created on first use and kept.
extern ui::FormInstance<TF_Cgjh_Sele> F_Cgjh_Sele;
TF_Cgjh_Sele* cgjhSele();

// Shows the editor in `mode` for `goods` (dlgFlag and curGoodsSn set around it, cleared after);
// `rowId` is the line or staged row edited. Returns the receipt's number, redrawn when a new
// line went under another one.
QString runCgjhSele(const QString& mode, const QString& goods, qint64 rowId, const QString& number, const QString& date,
                    const QString& supplier);

}  // namespace jxc
