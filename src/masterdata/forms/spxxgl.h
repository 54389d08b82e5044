#pragma once
// TF_Spxxgl ("商品信息管理"): the goods catalogue. The class tree on the left (create, rename,
// delete and move classes; a click shows the class with its subclasses), the goods list on the
// right over the data module's Q_Goods, which the modify, short-code and batch windows read.
// What the list shows, its footer sum, sorting and the goods commands come from the widget-free
// GoodsCatalog and the goods and class services; the window gathers the operator's choices and
// shows the outcome. A module window: one instance, kept between uses; every activation resets it.

#include "masterdata/goodscatalog.h"
#include "platform/ui/form.h"

#include <QList>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
class DBTreeView;
}  // namespace jxc::grid

namespace jxc {

class TF_Spxxgl : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl();
    ~TF_Spxxgl() override;
    QString className() const override { return QStringLiteral("TF_Spxxgl"); }

    void FormActivate() override;
    void FormClose() override;

    // The list.
    db::Query& goods() const;
    const masterdata::GoodsCatalog& catalog() const { return *cat_; }
    double footerStockSum() const { return stockSum_; }
    // The ids of the selected rows in the order they were selected (the focused row when none).
    QList<qint64> selectedIds() const;
    // The list read again where it stands (a batch tool changed goods while it is open).
    void refreshList() { reopenList(true); }

    // Search row.
    void tkeyChange();
    void tkeyEnter();
    void btnSearchClick();
    void hcjSx();
    void chkDispClick();
    void chkPicClick();
    void cxGridCellClick();
    void Image_PicClick();
    // Class search and tree.
    void tnameKeyTyped();
    void btnClassSearchClick();
    void DBTreeViewClick();
    void classMenuPopup();
    void N_CreateClick();
    void N_RenameClick();
    void N_DeleteClick();
    void N_MoveClick();
    void N_ClassClick();
    void N_PriceAllClick();
    void N_PriceSeleClick();
    // Toolbar and goods menu.
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnExportClick();
    void btnImportClick();
    void btnPrintClick();
    void btnTmClick();
    void goodsMenuPopup();
    void N_CopyClick();
    void N_PasteClick();
    void N_ForbidClick(bool down);
    void N_BatchForbidClick();
    void N_JmClick();
    void N_ShowClassClick();
    void N_FixedCostClick();
    void N_UnfixedCostClick();
    void N_PicClick();
    void N_LayoutClick();
    void sortChanged(const QString& field, Qt::SortOrder order);

    // Toolbar.
    QPushButton *btnAdd, *btnModi, *btnDel, *btnExport, *btnImport, *btnPrint, *btnTm, *btnOtherImport, *btnExit;
    QMenu* otherImportMenu;
    QAction *N_ImportFzdw, *N_ImportDj, *N_ImportKw;
    // Search row.
    QLabel* lKey;
    QLineEdit* tkey;
    QPushButton* btnSearch;
    QCheckBox *chkDisp, *chkPic;
    // Class panel.
    QSplitter* splitter;
    QLineEdit* tname;
    QPushButton* btnClassSearch;
    grid::DBTreeView* DBTreeView;
    QMenu* classMenu;
    QAction *N_Create, *N_Rename, *N_Delete, *N_Move;
    // Goods.
    grid::DBGrid* cxGrid;
    QMenu* goodsMenu;
    QAction *N_Modi, *N_Del, *N_Copy, *N_Paste, *N_Class, *N_BatchDel, *N_Zdkc, *N_Forbid, *N_BatchForbid, *N_Jm,
        *N_ShowClass, *N_FixedCost, *N_UnfixedCost, *N_Pfj, *N_PriceSele, *N_PriceAll, *N_Print, *N_Pic, *N_Layout;
    QLabel* Image_Pic;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* buildClassPanel();
    void buildGrid();
    void buildMenus();
    void setColumnVisibility();
    void enableLaterWindows();
    // The list re-opened on the catalogue's query (the focused item kept when `keepRow`), and the
    // in-place filter and the footer sum brought up to date.
    void reopenList(bool keepRow = false);
    void applyInPlaceFilter();
    void refreshStockSum();
    bool hasRows() const;
    QString focusedSn() const;
    QString selectedClassSn() const;
    void showDisabledAfterChange();
    void placePicture();
    // Opens a registered window for one use and re-reads the list afterwards.
    void openForOneUse(const QString& className);
    void printPriceTags(const masterdata::BoundSql& sql);

    std::unique_ptr<masterdata::GoodsCatalog> cat_;
    double stockSum_ = 0;
    bool activating_ = false;
    // The menu items whose windows other modules register, by window class.
    QList<QPair<QObject*, QString>> laterWindows_;
};

}  // namespace jxc
