#pragma once
// The change-date dialogs of the internal stock documents, both "修改开单日期" on the frame's
// TF_ModiDateJh: TF_ModiDateLy for requisitions, their returns, production receipts and rework
// returns (a department box, chosen by the document's department code) and TF_ModiDate for the
// stock take (no partner). They collect the number, date and note (and department); the kind's
// pending service writes the change.

#include "docframe/forms/modidatejh.h"

namespace jxc {

class TF_ModiDateLy : public docframe::TF_ModiDateJh {
    Q_OBJECT
public:
    TF_ModiDateLy();
    QString className() const override { return QStringLiteral("TF_ModiDateLy"); }
};

class TF_ModiDate : public docframe::TF_ModiDateJh {
    Q_OBJECT
public:
    TF_ModiDate();
    QString className() const override { return QStringLiteral("TF_ModiDate"); }
    // The stock take on screen: its number, date ("yyyy-MM-dd") and note.
    void setStockTake(const QString& number, const QString& date, const QString& note);
};

extern ui::FormInstance<TF_ModiDateLy> F_ModiDateLy;
extern ui::FormInstance<TF_ModiDate> F_ModiDate;

}  // namespace jxc
