/*
 * Holds the product texts as globals that stay empty until setProductConstants fills them; a
 * productTitle call before that returns just the suffix.
 */
#include "core/product.h"

namespace jxc {

QString productWebAddress;
QString productHotline;
QString productCompany;
QString productBrand;
QString productShortBrand;
QString productVersion;

void setProductConstants()
{
    productShortBrand = QStringLiteral("Orlenta");
    // Built from productShortBrand, which therefore has to be set first.
    productBrand = productShortBrand + QStringLiteral("软件");
    productCompany = QStringLiteral("奥兰塔软件有限公司");
    productHotline = QStringLiteral("400-820-2023");
    productWebAddress = QStringLiteral("https://www.orlenta.example");
    productVersion = QStringLiteral("2023V1");
}

QString productTitle() { return productShortBrand + QStringLiteral("Kestrova管理系统"); }

}  // namespace jxc
