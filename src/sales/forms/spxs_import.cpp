#include "sales/forms/spxs_import.h"

#include "core/handover.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"

#include <QGroupBox>

namespace jxc {

TF_Spxs_Import::TF_Spxs_Import() : LineImportForm({QStringLiteral("销售单数据导入"), QStringLiteral("商品销售单模板.xlsx"), true})
{
    setObjectName(QStringLiteral("F_Spxs_Import"));
    gbSecond->setTitle(QStringLiteral("选择要导入的商品"));
    addGoodsRowColumns();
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
    showImportedLines(*salesWindow(), import_.number());
}

}  // namespace jxc
