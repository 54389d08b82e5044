#include "purchasing/forms/cgjh_import.h"

#include "docframe/forms/docwindow.h"
#include "platform/grid/dbgrid.h"

namespace jxc {

TF_Cgjh_Import::TF_Cgjh_Import(docframe::DocWindow* receipt)
    : LineImportForm({QStringLiteral("采购单据导入"), QStringLiteral("采购进货单模板.xlsx")}), receipt_(receipt)
{
    setObjectName(QStringLiteral("F_Cgjh_Import"));
    addStatusColumn();
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 70);
    cxGrid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 64)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 64)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160);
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
    receipt_->setNumber(import_.number());
    receipt_->openGridViewData(import_.number());
    receipt_->updateBottomJe();
    receipt_->setButtons();
}

}  // namespace jxc
