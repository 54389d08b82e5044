/*
 * Ties the line import window to the sales window's entry and passes the customer along with the
 * sale's number and date.
 */
#include "sales/forms/spxs_import.h"

#include "core/handover.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"

#include <QGroupBox>

namespace jxc {

TF_Spxs_Import::TF_Spxs_Import()
    : DocumentLineImportForm({QStringLiteral("销售单数据导入"), QStringLiteral("商品销售单模板.xlsx"), true}, nullptr)
{
    setObjectName(QStringLiteral("F_Spxs_Import"));
    gbSecond->setTitle(QStringLiteral("选择要导入的商品"));
    addGoodsRowColumns();
}

docframe::DocWindow* TF_Spxs_Import::document() const { return salesWindow(); }

// curKhSn is read at the moment of the call, so it must already hold this sale's customer.
void TF_Spxs_Import::takeDocument(const QString& number, const QString& date) { import_.setSale(number, date, curKhSn); }

}  // namespace jxc
