#pragma once
// The department panel of the internal stock document windows (requisition, requisition return,
// production receipt, rework return): the frame's partner panel over jxc_dept, its list in the
// data module's Q_Dept2, "添加(F8)" opening TF_Dept. The department shown at activation is the one
// picked last while the program runs (curDeptSn), else the first by id.

#include "docframe/forms/docwindow.h"

namespace jxc {

docframe::PartnerSpec departmentPanel(const QString& label);

// The department's name by code; "" when it is gone.
QString departmentName(const QString& code);

}  // namespace jxc
