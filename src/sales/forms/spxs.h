#pragma once
// TF_Spxs: the sales window ("商品销售") on the document frame. The entry tab's values: the
// customer with its lookup panel (add and modify customers from it), the receivable and the
// received amount with the settlement box and the source number, the barcode scan at the
// customer's price, in-grid price, quantity and discount rate; the pending tab "待审核销售单"
// with the sale's audit and its change dialog TF_ModiDateXs.
//
// The windows other pieces of the sale bring are opened by class name through the window
// registry and their buttons come alive once the class is registered: the goods picker
// TF_Spxs_Add (商品添加(F2), 新增商品), the line editors TF_Spxs_Sele / TF_Spxs_Sele2 (修改), the kit
// picker TF_Spxs_Clsele (材料套料出库(F3)), the gift picker TF_Spxs_Add2 (添加赠品), the import
// TF_Spxs_Import (单据导入) and the payment window TF_Wxfk (微信收款(F6): payDocNo and dlgValue
// handed over, dlgValue read back as the received amount).

#include "docframe/forms/docwindow.h"
#include "docframe/forms/settlementfields.h"
#include "sales/salesquery.h"
#include "sales/salesservice.h"

class QComboBox;
namespace jxc::report {
class Report;
}
class QLabel;
class QLineEdit;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class SpxsPendingTab;

class TF_Spxs : public docframe::DocWindow {
    Q_OBJECT
public:
    TF_Spxs();

    // The sales-only entry buttons.
    void btnKitClick();      // 材料套料出库(F3)
    void btnZpAddClick();    // 添加赠品
    void btnAddNew2Click();  // 新商品添加
    void btnWxskClick();     // 微信收款(F6)

    QPushButton* btnKit = nullptr;
    QPushButton* btnZpAdd = nullptr;
    QPushButton* btnAddNew2 = nullptr;
    QPushButton* btnWxsk = nullptr;
    QLabel* lYf = nullptr;
    QLabel* lSf = nullptr;
    grid::CurrencyEdit* tyfje = nullptr;
    grid::CurrencyEdit* tssje = nullptr;
    QComboBox* comJsfs = nullptr;
    QLabel* LSN2 = nullptr;
    QLineEdit* tsn2 = nullptr;

    SpxsPendingTab* pending() const;
    sales::SalesService& sales() { return sales_; }

    // The document print. Mode "1" the sale on the entry tab from its fields, "2" a
    // saved sale; false when the template is missing (said so).
    bool setPrinPara(report::Report& report, const QString& number, const QString& mode);

protected:
    void addGridColumns() override;
    void addHeaderFields(QHBoxLayout* row) override;
    void addBottomFields(QHBoxLayout* row) override;
    void addEntryButtons(ui::ButtonRow* row) override;
    void resetEntry() override;
    void applyColumnRules() override;
    void bottomTotals() override;
    void fillSaveInput(docframe::SaveInput& in) const override;
    cmd::Outcome scanBarcode(QString& number, const QString& code) override;
    void openPicker() override;
    void openLineEditor() override;
    void openImport() override;
    bool changeCell(qint64 lineId, const QString& field, const QString& value) override;
    void printEntry(bool preview) override;
    void afterSave(const QString& number) override;

private:
    void applySalesButtons();
    sales::SalesService sales_;
    sales::SalesQuery salesQuery_;
    docframe::SettlementFields amounts_;
};

}  // namespace jxc
