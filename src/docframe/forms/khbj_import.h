#pragma once
// TF_Khbj_Import ("导入客户报价"): the customer quote import on the line-import window, opened by
// the quote list's "导入", created per use and freed. Its preview shows the goods, the customer
// and the price of each row; the list reopens its quotes when it closes.

#include "docframe/forms/lineimportform.h"
#include "docframe/quoteimport.h"

namespace jxc {

class TF_Khbj_Import : public docframe::LineImportForm {
    Q_OBJECT
public:
    TF_Khbj_Import();
    QString className() const override { return QStringLiteral("TF_Khbj_Import"); }

protected:
    docframe::LineImport& engine() override { return import_; }

private:
    docframe::QuoteImport import_;
};

}  // namespace jxc
