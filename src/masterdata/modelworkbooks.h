#pragma once
// The model workbooks of the imports, which the import windows link to under 模板文件/ beside the
// program: their columns in the positions the imports read, and one example row each.
// The build writes them with a small tool; tests write them into a folder of their own.

#include <QString>
#include <QStringList>

namespace jxc::masterdata {

// The file names: 商品信息模板.xlsx, 配料模板.xlsx, 商品辅助单位模板.xlsx, 商品单价模板.xlsx,
// 商品库位信息模板.xlsx, 采购进货单模板.xlsx, 客户报价模板.xlsx, 供货商模板.xlsx, 客户模板.xlsx, 部门领用单模板.xlsx,
// 库存盘点模板.xlsx.
QStringList modelWorkbookNames();
// The header row of the supplier or customer workbook: the captions of the partner import's
// field catalogue.
QStringList partnerModelCaptions(bool suppliers);
// The header row of the goods workbook: the captions of the goods import's field catalogue.
QStringList goodsModelCaptions();
// Writes the workbooks into `folder` (created when missing). Throws db::DbError when a file
// cannot be written.
void writeModelWorkbooks(const QString& folder);

}  // namespace jxc::masterdata
