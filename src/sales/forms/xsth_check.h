#pragma once
// TF_Xsth_Check "单据审核确认" of a pending customer return: the frame's audit confirmation with
// the amount due shown positive, the amount paid back and the note to confirm; the rest always
// goes to the receivable. "审核通过(F5)" audits in one transaction with th_sfje := -paid and the
// note; no stock question, a return only raises stock. Created per use; it closes after
// "审核通过(F5)" whatever happened.

#include "docframe/forms/checkdialog.h"

namespace jxc {

class TF_Xsth_Check : public docframe::CheckDialog {
    Q_OBJECT
public:
    TF_Xsth_Check();
    QString className() const override { return QStringLiteral("TF_Xsth_Check"); }

    QLabel* kh_name = nullptr;
};

}  // namespace jxc
