/*
 * Sets up the customer quote import's texts and preview columns; opening the workbook, moving
 * between steps and importing run in the inherited window.
 */
#include "docframe/forms/khbj_import.h"

#include "platform/grid/dbgrid.h"

namespace jxc {

TF_Khbj_Import::TF_Khbj_Import() : LineImportForm({QStringLiteral("导入客户报价"), QStringLiteral("客户报价模板.xlsx")})
{
    setObjectName(QStringLiteral("F_Khbj_Import"));
    addStatusColumn();
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    // Here ts_note holds the customer and t_ph the verdict, whereas in addGoodsRowColumns ts_note
    // is the verdict and t_ph the line note.
    cxGrid->addColumn(QStringLiteral("ts_note"), QStringLiteral("客户名称"), 140);
    cxGrid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 80)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the longest verdict, the price refusal.
    cxGrid->addColumn(QStringLiteral("t_ph"), QStringLiteral("提示信息"), 220);
}

}  // namespace jxc
