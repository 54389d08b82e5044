#pragma once
// TF_Cgjh_Sele: the purchase receipt's line editor. One goods item with its stock and its ten
// latest audited purchases; the unit, price, quantity, total, note and part number are chosen and
// written where the mode (dlgFlag) says: a draft line of the receipt ("cgjh_new" new, "cgjh" the
// current one), a staged row of the picker ("cgjh_add", "cgjh_modi"), or a pending receipt's
// line ("cgjh_modish"). Kept for the whole run, so the quantity last left stays proposed.

#include "docframe/forms/goodsfacts.h"
#include "platform/ui/form.h"
#include "purchasing/receiptservice.h"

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
namespace jxc::docframe {
class AmountCoupling;
}

namespace jxc {

// What the purchase line editors differ in; the defaults are the receipt's.
struct LineEditorSpec {
    QString className = QStringLiteral("TF_Cgjh_Sele");
    QString caption = QStringLiteral("商品信息(采购进货)");
    QString priceLabel = QStringLiteral("参考进价：");
    bool totalBox = true;        // the total box, coupled with price and quantity
    bool partNumber = true;      // the part number box (with cs_cs021)
    bool historyPick = true;     // a double click on the history takes its price and quantity
    bool historySum = false;     // the history's footer sums the quantity
    bool qtyTakesMinus = false;  // the quantity box lets the minus sign in
    int noteLength = 64;
};

// The goods facts (gsn … gbz, lColor) come from the shared box.
class TF_Cgjh_Sele : public ui::Form, public docframe::GoodsFacts {
    Q_OBJECT
public:
    TF_Cgjh_Sele() : TF_Cgjh_Sele(LineEditorSpec()) {}
    QString className() const override { return spec_.className; }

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

    QLabel *lDw, *lPrice, *lTotal, *lNote, *lLh;
    QComboBox* comDw;
    grid::CurrencyEdit* tgpjjj;
    grid::CurrencyEdit* tsl;
    QLineEdit* tnote;
    grid::CurrencyEdit* tzje;
    QLineEdit* tlh;
    QPushButton *btnOK, *btnCancel;
    grid::DBGrid* cxGridView;

protected:
    explicit TF_Cgjh_Sele(LineEditorSpec spec);
    bool eventFilter(QObject* o, QEvent* e) override;
    // Writes the confirmed line as dlgFlag says; false keeps the editor open.
    virtual bool writeLine();
    // The service of the editor's kind: it reads the row dlgFlag names.
    virtual const docframe::DocumentService& kindService() const { return service_; }
    // The number in a box: what is typed while the operator is in it, else its value.
    static double numberIn(const grid::CurrencyEdit* e);

private:
    void recalcTotal();
    void showRow(const docframe::EditorValues& row);
    LineEditorSpec spec_;
    purchasing::ReceiptService service_;
    docframe::AmountCoupling* amounts_;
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
