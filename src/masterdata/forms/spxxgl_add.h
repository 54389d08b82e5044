#pragma once
// TF_Spxxgl_Add ("增加商品"): adds goods items. One instance for the whole run; every activation
// resets it. Opened by a document window (djCaller "cgjh", "cgjh_wsh", "xs", "sh", "scrk",
// "scrk_wsh") it saves one item, hands its code back in curGoodsSn and closes; opened by the
// catalogue (any other key) it stays open after each save, in the same class with the next code.
// The save is the goods engine's addGoods; the window only gathers the draft and shows the result.
//
// The modify window and the quick add window are variations of this one: they derive from it,
// keep its layout and handlers, and change what differs (the rows they edit, the save, the fields
// they hide).

#include "masterdata/addgoods.h"
#include "masterdata/dictionaries.h"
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

    virtual void saveValue();
    virtual void setValue();
    virtual void setVisible();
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
    void comColorChange();
    void comHjxxChange();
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
    virtual void N_ShotClick();
    void N_BrowseClick();
    virtual void N_ClearClick();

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
    // A variation of the window: `callerKey` is its dlgCaller key, under which the colour, unit
    // and shelf lists refill its boxes.
    TF_Spxxgl_Add(const QString& callerKey, const QString& title);

    void resizeEvent(QResizeEvent* e) override;

    // Activation shared by the variations: the class tree (false when there is no class row), the
    // three lists, the display formats.
    bool openClassTree();
    void fillLists(bool preselectShelf);
    void applyFormats();
    void openDraftGrids();
    void openPlxx();
    void showPicture(const QString& file);
    // The boxes every variation saves, as they stand.
    void readFields(masterdata::GoodsFields& d) const;
    masterdata::GoodsDraft draft() const;
    // F5 saves while a number box may still hold typed text: it becomes the box's value first.
    void commitEditing();
    // Shows a registered dialog modally; freed afterwards unless the window keeps its dialogs.
    int runDialog(const QString& className);
    // Why the camera may not store a shot under `code` at once ("" when it may).
    virtual QString photoCodeRefusal(const QString& code) const;

    const QString callerKey_;
    // The goods whose extra units, barcodes and bill-of-materials lines the window edits: "-1"
    // (the operator's draft rows) while adding, the stored code while modifying.
    QString product_ = masterdata::kDraftGoodsSn;
    bool proposesCode_ = true;     // choosing a class proposes the class's next code
    bool codeFollowsName_ = true;  // in pinyin mode the code box follows the name
    bool keepsDialogs_ = false;
    bool takesPaste_ = true;       // a copied item (dlgFlag2 holding its id) fills the new one
    QString photoNeedsCode_ = QStringLiteral("请选择商品类别！");
    QWidget* photoBox_ = nullptr;
    QString classSn_;
    QString classCid_;
    QString goodsPanelMode_ = QStringLiteral("0");
    QString cameraPhoto_;
    QString browsedPicture_;
    bool arithmetic_ = false;
    QList<QWidget*> levelWidgets_, costWidgets_, saleWidgets_, colorWidgets_, shelfWidgets_, originWidgets_;
    QList<QWidget*> barcodeWidgets_, scanWidgets_;

private:
    QWidget* buildFirstTab();
    QWidget* buildSecondTab();
    QGroupBox* buildBomGroup();
    QWidget* buildPhoto();
    void buildPanels();
    void placePanels();
    void showClassPanel();
    void showGoodsPanel();
    void listChange(QComboBox* box, masterdata::Dictionary d);
    void openList(masterdata::Dictionary d);
    void runExtraDialog(const QString& dialog, bool edit);
    // The current row of the units grid (`units`) or of the barcodes grid, after its question.
    void deleteExtraRow(bool units);
};

}  // namespace jxc
