#pragma once
// TF_Spxxgl_Add ("增加商品"): adds goods items. One instance for the whole run; every activation
// resets it. Opened by a document window (djCaller "cgjh", "cgjh_wsh", "xs", "sh", "scrk",
// "scrk_wsh") it saves one item, hands its code back in curGoodsSn and closes; opened by the
// catalogue (any other key) it stays open after each save, in the same class with the next code.
// The save is the goods engine's addGoods; the window only gathers the draft and shows the result.

#include "masterdata/addgoods.h"
#include "platform/ui/form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
class DBTreeView;
}  // namespace jxc::grid

namespace jxc {

class TF_Spxxgl_Add : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Add();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Add"); }

    // Whether a djCaller key opens the window in document mode.
    static bool isDocumentCaller(const QString& key);

    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

    void saveValue();
    void setValue();
    void setVisible();
    void setGoodsSN();
    void setTreeButton();
    void pasteFrom(const QString& id);

    // Class panel.
    void gc_nameClick();
    void gc_nameChange();
    void tvClassClick();
    void btnClassOKClick();
    void N_CreateClick();
    void N_RenameClick();
    void N_DeleteClick();
    // Fields.
    void g_nameChange();
    void tewmEnter();
    void stockOrAverageChange();
    void tcbzeChange();
    void ComDwChange();
    void btnColorClick();
    void btnHjxxClick();
    // Extra units and barcodes.
    void btnDwAddClick();
    void btnDwModiClick();
    void btnDwDelClick();
    void btnTmAddClick();
    void btnTmModiClick();
    void btnTmDelClick();
    // Bill of materials.
    void chkTsspClick();
    void btnPlAddClick();
    void btnPlCopyClick();
    void tspbhChange();
    void btnGoodsOKClick();
    void btnGoodsExitClick();
    void btnPlModiClick();
    void btnPlDelClick();
    void btnPlClearClick();
    void btnPlImportClick();
    void btnPlExportClick();
    // Photo.
    void btnPicClick();
    void N_ShotClick();
    void N_BrowseClick();
    void N_ClearClick();

    QTabWidget* cxPageControl1;
    QLineEdit* gc_name;
    QPushButton* btnClass;
    QLineEdit *g_sn, *g_name, *gg_name;
    QComboBox* ComDw;
    QComboBox* comColor;
    QPushButton* btnColor;
    QComboBox* comHjxx;
    QPushButton* btnHjxx;
    QLineEdit *g_sccs, *g_bz, *g_sptm;
    grid::CurrencyEdit *g_jj, *g_sj;
    std::array<grid::CurrencyEdit*, 5> g_sjn{};
    grid::CurrencyEdit *g_zdkc, *g_kc, *g_pjjj, *tcbze;
    QCheckBox *chkZp, *chkAlert, *chkGdcbj, *chkTssp;
    QLineEdit* tewm;
    QLineEdit* tpic;
    QToolButton* btnPic;
    QLabel* Image_Pic;
    grid::DBGrid *gridDw, *gridTm;
    QPushButton *btnDwAdd, *btnDwModi, *btnDwDel, *btnTmAdd, *btnTmModi, *btnTmDel;
    QGroupBox* groupPl;
    QLineEdit* tspbh;
    QPushButton *btnPick, *btnPlAdd, *btnPlModi, *btnPlDel, *btnPlClear, *btnPlImport, *btnPlExport, *btnPlCopy;
    grid::DBGrid* gridPl;
    QPushButton *btnSave, *btnExit;
    // Class panel.
    QFrame* classPanel;
    grid::DBTreeView* tvClass;
    QPushButton *btnClassOp, *btnClassOK, *btnClassExit;
    QMenu* classMenu;
    QAction *N_Create, *N_Rename, *N_Delete;
    // Goods panel.
    QFrame* goodsPanel;
    grid::DBGrid* gridGoods;
    QPushButton *btnGoodsOK, *btnGoodsExit;

    QString chosenClassSn() const { return classSn_; }
    QString goodsPanelMode() const { return goodsPanelMode_; }
    QString cameraPhoto() const { return cameraPhoto_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildFirstTab();
    QWidget* buildSecondTab();
    QGroupBox* buildBomGroup();
    QWidget* buildPhoto();
    void buildPanels();
    void placePanels();
    void showClassPanel();
    void showGoodsPanel();
    void openDraftGrids();
    void openPlxx();
    void showPicture(const QString& file);
    masterdata::GoodsDraft draft() const;

    QString classSn_;
    QString classCid_;
    QString goodsPanelMode_ = QStringLiteral("0");
    QString cameraPhoto_;
    QString browsedPicture_;
    bool arithmetic_ = false;
    QList<QWidget*> levelWidgets_, costWidgets_, saleWidgets_, colorWidgets_, shelfWidgets_, originWidgets_;
};

}  // namespace jxc
