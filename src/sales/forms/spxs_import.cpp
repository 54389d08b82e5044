#include "sales/forms/spxs_import.h"

#include "core/handover.h"
#include "platform/grid/dbgrid.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"

#include <QGroupBox>

namespace jxc {

TF_Spxs_Import::TF_Spxs_Import() : LineImportForm({QStringLiteral("销售单数据导入"), QStringLiteral("商品销售单模板.xlsx"), true})
{
    setObjectName(QStringLiteral("F_Spxs_Import"));
    gbSecond->setTitle(QStringLiteral("选择要导入的商品"));
    addStatusColumn();
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 70);
    cxGrid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 64)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 64)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160);
}

void TF_Spxs_Import::takeSale()
{
    if (TF_Spxs* sale = salesWindow()) import_.setSale(sale->number(), sale->dateText(), curKhSn);
}

void TF_Spxs_Import::beforeRead() { takeSale(); }

bool TF_Spxs_Import::beforeImport()
{
    if (!salesWindow()) return false;
    takeSale();
    return true;
}

void TF_Spxs_Import::afterImport()
{
    TF_Spxs* sale = salesWindow();
    sale->setNumber(import_.number());
    sale->openGridViewData(import_.number());
    sale->updateBottomJe();
    sale->setButtons();
}

}  // namespace jxc
