#pragma once
// TF_Cgjh: the purchase receipt window ("采购入库") on the document frame. The entry tab's values:
// the supplier, the payable and paid amounts with the settlement box, the supplier's own number,
// the barcode scan through the receipt service, the goods picker TF_Cgjh_Add, the line editor
// TF_Cgjh_Sele and the add-goods window for new goods. The pending and query tabs are pages the
// frame keeps for them.

#include "docframe/forms/docwindow.h"
#include "docframe/forms/settlementfields.h"
#include "purchasing/receiptquery.h"
#include "purchasing/receiptservice.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace jxc::grid {
class CurrencyEdit;
}
namespace jxc::report {
class Report;
}

namespace jxc {

class TF_Cgjh : public docframe::DocWindow {
    Q_OBJECT
public:
    TF_Cgjh();

    QLabel* lYf = nullptr;
    QLabel* lSf = nullptr;
    grid::CurrencyEdit* tyfje = nullptr;
    grid::CurrencyEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;
    QLabel* LSN2 = nullptr;
    QLineEdit* tsn2 = nullptr;

    // Prepares `report` for one receipt: mode "1" the receipt on screen (variables from the
    // window's fields), "2" a saved one (from the database). False when the template is missing.
    bool setPrinPara(report::Report& report, const QString& number, const QString& mode);
    // The preview of a saved receipt ("查看单据").
    void previewSaved(const QString& number);

protected:
    void addGridColumns() override;
    void addBottomFields(QHBoxLayout* row) override;
    void resetEntry() override;
    void applyColumnRules() override;
    void bottomTotals() override;
    void fillSaveInput(docframe::SaveInput& in) const override;
    cmd::Outcome scanBarcode(QString& number, const QString& code) override;
    void openPicker() override;
    void openLineEditor() override;
    void openNewGoods() override;
    void openImport() override;
    bool changeCell(qint64 lineId, const QString& field, const QString& value) override;
    void printEntry(bool preview) override;
    void afterSave(const QString& number) override;

private:
    void runEditor(const QString& mode, const QString& goods, qint64 rowId);
    purchasing::ReceiptService receipts_;
    purchasing::ReceiptQuery receiptQuery_;
    docframe::SettlementFields amounts_;
};

}  // namespace jxc
