#pragma once
// TF_Spxs_Import ("销售单数据导入"): the sales line import on the line-import window, opened by the
// sales window's "单据导入" and kept. N shows the preview and P goes back. It reads the sale's
// number, date and customer when a workbook is read and again when it imports; afterwards the
// sale shows the lines under the number they went to.

#include "docframe/forms/lineimportform.h"
#include "sales/salesimport.h"
#include "sales/salesservice.h"

namespace jxc {

class TF_Spxs_Import : public docframe::DocumentLineImportForm {
    Q_OBJECT
public:
    // The lines join the entry of the sales window (salesWindow()).
    TF_Spxs_Import();
    QString className() const override { return QStringLiteral("TF_Spxs_Import"); }

    sales::SalesLineImport& salesImport() { return import_; }

protected:
    docframe::LineImport& engine() override { return import_; }
    docframe::DocWindow* document() const override;
    // The sale's customer too, for the customer's prices.
    void takeDocument(const QString& number, const QString& date) override;
    QString importedNumber() const override { return import_.number(); }

private:
    sales::SalesService sales_;
    sales::SalesLineImport import_{sales_};
};

}  // namespace jxc
