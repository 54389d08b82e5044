#include "stockdocs/forms/scrk_import.h"

#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/scrk.h"

#include <QGroupBox>

namespace jxc {

TF_Scrk_Import::TF_Scrk_Import(TF_Scrk* window)
    : LineImportForm({QStringLiteral("生产入库商品信息导入"), QStringLiteral("采购进货单模板.xlsx")}), window_(window),
      import_(window->production())
{
    setObjectName(QStringLiteral("F_Scrk_Import"));
    gbSecond->setTitle(QStringLiteral("选择要导入的 商品"));
    addGoodsRowColumns(ExtraColumn{QStringLiteral("t_ph"), QStringLiteral("备注"), 100});
}

void TF_Scrk_Import::beforeRead() { import_.setDocument(window_->number(), window_->dateText()); }

bool TF_Scrk_Import::beforeImport()
{
    import_.setDocument(window_->number(), window_->dateText());
    return true;
}

void TF_Scrk_Import::afterImport()
{
    // The import may have moved the operator's drafts to a new number.
    const QString n = import_.number();
    window_->setNumber(n);
    window_->openGridViewData(n);
    window_->updateBottomJe();
}

}  // namespace jxc
