#pragma once
// TF_Spxs_Clsele ("商品套料选择"): the kit picker of the kit issue, shared by the sales window and
// the requisition window. It lists the enabled kits, most sold first, with the components of the
// chosen one below, and takes the number of sets. The caller sets dlgFlag to its key ("spxs" or
// "bmly"; the requisition sees the cost column, the sale the preset price) before opening it;
// "确定(F5)" leaves dlgFlag2 "ok" and the caller reads gsn, gname and tsl afterwards. Kept
// between uses.

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
}  // namespace jxc::grid

namespace jxc {

inline const QString kKitSetsText = QStringLiteral("数量不能为0或负数，重新输入！");

class TF_Spxs_Clsele : public ui::Form {
    Q_OBJECT
public:
    TF_Spxs_Clsele();
    QString className() const override { return QStringLiteral("TF_Spxs_Clsele"); }

    void FormActivate() override;
    void FormClose() override;
    // A kit row chosen (click, arrow keys): its code, name and components.
    void cxGridViewClick();
    void tkeyChange();
    void btnOKClick();
    void btnCancelClick() { closeForm(); }

    // The chosen kit and the number of sets.
    QString kitCode() const;
    QString kitName() const;
    double sets() const;

    QLineEdit* tkey = nullptr;
    grid::DBGrid* cxGridView = nullptr;
    QLabel* gname = nullptr;
    QLabel* gsn = nullptr;
    grid::CurrencyEdit* tsl = nullptr;
    grid::DBGrid* cxGrid1View = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    db::Query* Q_Goods3 = nullptr;
    db::Query* Q_Plxx = nullptr;
};

// The kept picker the registry opens; nullptr before its first use.
TF_Spxs_Clsele* kitPicker();
// Registers the picker under its class name (kept between uses).
void registerKitPicker();

}  // namespace jxc
