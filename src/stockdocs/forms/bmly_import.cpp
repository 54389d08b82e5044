#include "stockdocs/forms/bmly_import.h"

#include "stockdocs/forms/bmly.h"

namespace jxc {

TF_Bmly_Import::TF_Bmly_Import(TF_Bmly* window)
    : InternalLineImportForm({QStringLiteral("部门领用单数据导入"), QStringLiteral("部门领用单模板.xlsx")}, window,
                             window->requisitions())
{
    setObjectName(QStringLiteral("F_Bmly_Import"));
    // Requisitions are priced at cost: the sheet has no price, the lines a note.
    addGoodsRowColumns({.price = false, .note = true});
}

}  // namespace jxc
