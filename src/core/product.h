#pragma once
// The product constants, set once at start-up by the loading window.

#include <QString>

namespace jxc {

extern QString productWebAddress;
extern QString productHotline;
extern QString productCompany;
extern QString productBrand;       // the brand followed by "软件"
extern QString productShortBrand;  // "Orlenta"
extern QString productVersion;     // "2023V1"

void setProductConstants();

// The program's own name in captions: productShortBrand + "Kestrova管理系统".
QString productTitle();

}  // namespace jxc
