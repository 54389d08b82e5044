#pragma once
// TF_Spxxgl_Sele ("添加配料" / "修改配料"): one bill-of-materials line. The component is curGoodsSn,
// the product dlgFlag2 ("-1" for the add window's draft); dlgFlag "add" appends a line, "modi"
// changes the quantity of the current Q_Plxx row. Freed after use.

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc {

class TF_Spxxgl_Sele : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Sele();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Sele"); }

    void FormActivate() override;
    void btnOKClick();

    QLineEdit *g_sn, *g_name, *gg_name, *dw_name, *g_sccs, *color_name, *g_kc, *g_bz;
    grid::CurrencyEdit* pl_sl;
    QPushButton *btnOK, *btnExit;
};

}  // namespace jxc
