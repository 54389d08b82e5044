/*
 * Sets up the receipt's line import window: caption, template workbook name, object name and goods
 * columns.
 */
#include "purchasing/forms/cgjh_import.h"

namespace jxc {

TF_Cgjh_Import::TF_Cgjh_Import(docframe::DocWindow* receipt)
    : DocumentLineImportForm({QStringLiteral("采购单据导入"), QStringLiteral("采购进货单模板.xlsx")}, receipt)
{
    setObjectName(QStringLiteral("F_Cgjh_Import"));
    addGoodsRowColumns();
}

}  // namespace jxc
