#pragma once
// The values of the production windows' query tab ("生产入库查询" / "次品返工查询").

#include "docframe/forms/querytab.h"

namespace jxc {

class TF_Scrk;

docframe::QueryTabSpec productionQueryTabSpec(TF_Scrk* window);

}  // namespace jxc
