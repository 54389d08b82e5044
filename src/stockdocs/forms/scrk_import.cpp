/*
 * Fits the shared line-import window to the production receipt by giving it the captions, model
 * workbook, service and goods columns, including a note.
 */
#include "stockdocs/forms/scrk_import.h"

#include "stockdocs/forms/scrk.h"

#include <QGroupBox>

namespace jxc {

TF_Scrk_Import::TF_Scrk_Import(TF_Scrk* window)
    : InternalLineImportForm({QStringLiteral("生产入库商品信息导入"), QStringLiteral("采购进货单模板.xlsx")}, window,
                             window->production())
{
    setObjectName(QStringLiteral("F_Scrk_Import"));
    gbSecond->setTitle(QStringLiteral("选择要导入的 商品"));
    addGoodsRowColumns({.note = true});
}

}  // namespace jxc
