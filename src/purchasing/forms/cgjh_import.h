#pragma once
// TF_Cgjh_Import ("采购单据导入"): the purchase line import on the line-import window, opened by
// the receipt window's "单据导入", created per use and freed. It reads the receipt's number and
// date when a workbook is read and again when it imports; afterwards the receipt shows the lines
// under the number they went to, with its buttons and totals.

#include "docframe/forms/lineimportform.h"
#include "purchasing/receiptimport.h"
#include "purchasing/receiptservice.h"

namespace jxc {

class TF_Cgjh_Import : public docframe::DocumentLineImportForm {
    Q_OBJECT
public:
    // `receipt`: the receipt window whose entry the lines join.
    explicit TF_Cgjh_Import(docframe::DocWindow* receipt);
    QString className() const override { return QStringLiteral("TF_Cgjh_Import"); }

protected:
    docframe::LineImport& engine() override { return import_; }
    void takeDocument(const QString& number, const QString& date) override { import_.setReceipt(number, date); }
    QString importedNumber() const override { return import_.number(); }

private:
    purchasing::ReceiptService receipts_;
    purchasing::ReceiptLineImport import_{receipts_};
};

}  // namespace jxc
