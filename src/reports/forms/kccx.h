#pragma once
// "库存查询": the current stock of every enabled goods item, valued at cost and at the preset
// sales price, narrowed by goods class, a key and a stock range; goods below their minimum stock in
// red. From a row it opens that item's stock ledger detail. The daily mail exports its grid.

#include "platform/ui/form.h"
#include "reports/stockqueries.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
class DBTreeView;
}  // namespace jxc::grid

namespace jxc {

class TF_Kccx : public ui::Form {
    Q_OBJECT
public:
    TF_Kccx();
    QString className() const override { return QStringLiteral("TF_Kccx"); }

    void FormActivate() override;
    void FormClose() override;
    void applyColumnFormats() override;

    void btnSearchClick();
    void btn_MxClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void tsplbClick();
    void btnOk2Click();
    void btnExit2Click();
    void cbKcClick();
    void N_LayoutClick();
    void cxGrid1SortChanged(const QString& field, Qt::SortOrder order);

    QPushButton* btn_Mx = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QLineEdit* tsplb = nullptr;
    QLineEdit* tKey = nullptr;
    QCheckBox* cbKc = nullptr;
    grid::CurrencyEdit* tKc1 = nullptr;
    grid::CurrencyEdit* tKc2 = nullptr;
    QPushButton* btnSearch = nullptr;
    grid::DBGrid* cxGrid1 = nullptr;
    QMenu* barPopupMenu = nullptr;
    QAction* N_Layout = nullptr;
    QFrame* RzPanel_GClass = nullptr;
    grid::DBTreeView* DBTreeView = nullptr;
    QPushButton* btnOk2 = nullptr;
    QPushButton* btnExit2 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void openClasses();
    void applyColumnRules();
    void openRows(const reports::StockQueryInput& in);

    reports::StockQueryInput shown_;  // what the list was last read for
};

extern ui::FormInstance<TF_Kccx> F_Kccx;

}  // namespace jxc
