#pragma once
// GoodsPicker: the frame of the multi-goods pickers. The operator searches the goods (a flat list,
// or one class of the class tree), adds goods one at a time through the kind's line editor or
// many at once with a default quantity, corrects the staged rows in place, and confirms: the
// staged rows (jxc_tempspxf, per operator) become the document's lines under its number.
//
// The kind supplies its lists, its staging, its line editor, its in-grid change and its texts
// through PickerSpec and the virtual hooks; the frame does the rest.

#include "core/windowregistry.h"
#include "docframe/documentservice.h"
#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class CurrencyEdit;
class DBGrid;
class DBTreeView;
}  // namespace jxc::grid

namespace jxc::docframe {

class DocWindow;

struct PickerSpec {
    QString className;        // V1 "TF_Cgjh_Add"
    QString caption;          // "增加商品(采购进货)"
    QString partnerCheck;     // V4 "只显示当前供货商的商品信息"
    QString closeQuestion;    // V13
    int stagedWidth = 457;    // V15
    bool multiAdd = true;     // V7: default quantity and the 300-row limit
    bool canAddNewGoods = false;  // P12 allowed by the rights
    QString stockColumnCaption = QStringLiteral("库存数");
    QString priceField;       // the goods lists' price column ("g_pjjj"), "" for none
    QString priceCaption;     // "参考进价"
    bool showPrices = true;   // V16
    bool newGoods = true;     // the add-new-goods button
    // The add-goods window of the new-goods step, which hands the saved goods back in curGoodsSn.
    QString newGoodsWindow = QStringLiteral("TF_Spxxgl_Add");
    Keep newGoodsKeep = Keep::Kept;
    bool duplicateTest = true;  // a goods on the document already is questioned
    // Enter in the search box filters whatever cs_hcj says and stays there; Enter in a goods
    // grid adds nothing.
    bool enterStaysInSearch = false;
    QString hints = QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选　　"
                                   "请输入商品编号或名称查询商品,双击列表或按回车键可以直接选择商品");
    QString addHint = QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8");
    QString specCaption = QStringLiteral("规格型号");
    QString goodsFooter = QStringLiteral("商品数：");
    // The search label; "" for the frame's by cs_hcj.
    QString searchLabel;
    bool f8Adds = true;          // F8 adds the selected goods
    // The search follows every change of the box whatever cs_hcj says.
    bool localLists = false;
    // The goods lists' popup: the add item, and an item for new goods ("": none).
    QString goodsMenuAdd = QStringLiteral("加入选中商品(&Z)");
    QString goodsMenuNew;
    bool stagedMenu = true;      // the staged grid's popup (modify, delete, delete all)
    bool stagedDeleteAll = true; // that popup offers "删除全部(&Z)"
    bool multiSelect = true;     // the goods lists take several rows at once
    QString stagedPriceCaption = QStringLiteral("进价");
    // The staged grid shows the discount rate (ts_dzl) and the discounted price (g_sj).
    bool stagedRates = false;
    // The field a list row stands for: the goods code, or a kind's own key (a document line's id)
    // that the kind's staging and line editor take instead. Goods lists are read on demand (a
    // screenful at a time, searched and sorted by the database); a kind's own rows are read whole
    // and searched in memory.
    QString keyField = QStringLiteral("g_sn");
    // The lists sort in memory by the grid's own column sorting, the query not run again (the lists
    // of a kind's own rows; goods lists are read on demand and sort in the database).
    bool localSort = false;
    // Non-empty: the class area is two tabs, "分类列表" (the tree) and this one, the same classes
    // as a flat list of names; a click in either lists the class's goods.
    QString classListCaption;
    // "确定" with nothing staged does nothing and the picker stays open (the kinds that confirm
    // only what was picked); false: it closes as a confirmation of nothing.
    bool emptyConfirmStays = false;
};

// The values of a kind whose picked rows are staged as they are, one row through its editor: no
// default quantity and no 300-row limit, no new goods, no question for goods on the document
// already, Enter filtering in the search box (the returns, the gifts, the internal documents).
void stageAsPicked(PickerSpec& s);

class GoodsPicker : public ui::Form {
    Q_OBJECT
public:
    // `number` and `date` of the document the lines go to; `partner` the document's partner;
    // `intoPending`: the lines go to a saved pending document (its number stays).
    GoodsPicker(PickerSpec spec, DocumentService& service, QString number, QString date, QString partner, bool intoPending);
    ~GoodsPicker() override;

    QString className() const override { return spec_.className; }
    // The picker shown modally; a number its confirmation drew again goes to `window`'s entry (a
    // pending document keeps its number).
    void run(DocWindow& window);
    // The number the lines went under (redrawn when another operator held it).
    const QString& number() const { return number_; }
    const QString& partner() const { return partner_; }
    const QString& documentDate() const { return date_; }

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* e) override;

    // P2: the shown tab's list.
    void cxPageChange();
    // P4.
    void hcjSx();
    // P6, P7.
    void btnSeleClick();
    void AutoSelect();
    // P9.
    void btnModiClick();
    void btnDelClick();
    void btnDelAllClick();
    // P10, P11, P12.
    void btnOKClick();
    void btnCancelClick();
    void btnAddClick();

    grid::DBGrid* shownGoodsGrid() const;
    void openStaged();
    qint64 currentStagedId() const;

    QLabel* lSearch = nullptr;
    QLineEdit* tkey = nullptr;
    grid::CurrencyEdit* tDefaultQty = nullptr;
    QCheckBox* chkPartner = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnSele = nullptr;
    QTabWidget* cxPage = nullptr;
    grid::DBGrid* goodsGrid1 = nullptr;
    grid::DBGrid* goodsGrid2 = nullptr;
    grid::DBTreeView* classTree = nullptr;
    QTabWidget* classTabs = nullptr;     // with classListCaption only
    grid::DBGrid* classList = nullptr;   // with classListCaption only
    QGroupBox* stagedBox = nullptr;
    grid::DBGrid* stagedGrid = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // Builds the window; the kind's constructor calls it.
    void build();
    // V3/V4: the list's SQL and values. A goods list is "select <the goods row> from jxc_goods a
    // where ... order by ...", its columns those of jxc_goods with the stock as kc_sl.
    virtual QString goodsSql(bool byPartner, bool byClass, const QString& order) const = 0;
    virtual QVariantList goodsParams(bool byPartner, bool byClass, const QString& classSn) const = 0;
    // P5: " order by ..." for a sorted column, "" when the field is not sortable.
    virtual QString goodsOrder(const QString& field, bool descending, bool byPartner) const = 0;
    // V7/V10: stages the rows with default values; asks the duplicate question itself.
    virtual cmd::Outcome stageBatch(const QStringList& goods, double qty) = 0;
    // V6: the line editor in add mode for `goods` / on the current staged row.
    virtual void openEditorAdd(const QString& goods) = 0;
    virtual void openEditorModi(qint64 stagedId, const QString& goods) = 0;
    // V11: the staged grid's editable fields and an in-grid change of a staged row. By default the
    // staged rows are not edited in place.
    virtual QStringList editableStagedFields() const { return {}; }
    virtual bool changeStaged(qint64 id, const QString& field, const QString& value)
    {
        (void)id, (void)field, (void)value;
        return false;
    }
    // One goods row to add through the editor (its listed stock `stock`): true goes on to the
    // editor. By default a goods on the document already is questioned.
    virtual bool admitOne(const QString& goods, double stock);
    // P12, the new-goods step without the button's rights gate: the kind's add-goods window, then
    // the editor for what it saved.
    void addNewGoods();
    // The lists' columns after 规格型号: by default colour, the price where the picker's settings
    // name one, and the stock.
    virtual void addListColumns(grid::DBGrid* g);
    // The kind's own buttons of the top row, after "加入所选商品".
    virtual void addTopButtons(QHBoxLayout* row) { (void)row; }

    DocumentService& service() const { return service_; }

private:
    // The staged rows into the document; false when the service refused them (said, nothing
    // written; abandoned_ when the pending document they were for is gone).
    bool confirmStagedLines();
    // Whether the session may write no more (its operator deleted or renamed elsewhere): said,
    // and abandoned_ set.
    bool sessionEnded();
    bool listsOnDemand() const;
    // The shown tab's list opened anew: its class, the partner box and, on demand, the search.
    void openGoodsList();
    void buildGoodsGrid(grid::DBGrid* g);
    void goodsSortChanged(grid::DBGrid* g, const QString& field, Qt::SortOrder order);
    QStringList selectedGoods(grid::DBGrid* g) const;
    void tabAlongTheScreen();

    PickerSpec spec_;
    DocumentService& service_;
    QString number_;
    QString date_;
    QString partner_;
    bool intoPending_;
    bool confirmed_ = false;
    // The picker closes without writing: its document or its session's operator is gone.
    bool abandoned_ = false;
    db::Query* goods1_ = nullptr;
    db::Query* goods2_ = nullptr;
    db::Query* classes_ = nullptr;
    db::Query* staged_ = nullptr;
    QString order1_;
    QString order2_;
};

}  // namespace jxc::docframe
