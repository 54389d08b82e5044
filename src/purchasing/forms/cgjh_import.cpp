#include "purchasing/forms/cgjh_import.h"

#include "docframe/forms/docwindow.h"

namespace jxc {

TF_Cgjh_Import::TF_Cgjh_Import(docframe::DocWindow* receipt)
    : LineImportForm({QStringLiteral("采购单据导入"), QStringLiteral("采购进货单模板.xlsx")}), receipt_(receipt)
{
    setObjectName(QStringLiteral("F_Cgjh_Import"));
    addGoodsRowColumns();
}

void TF_Cgjh_Import::beforeRead()
{
    if (receipt_) import_.setReceipt(receipt_->number(), receipt_->dateText());
}

bool TF_Cgjh_Import::beforeImport()
{
    if (!receipt_) return false;
    import_.setReceipt(receipt_->number(), receipt_->dateText());
    return true;
}

void TF_Cgjh_Import::afterImport()
{
    showImportedLines(*receipt_, import_.number());
}

}  // namespace jxc
