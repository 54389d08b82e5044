#pragma once
// DocWindow: the frame of every goods-document window. Three tabs (entry, pending, query); the
// entry tab with its header (number, partner box with its lookup panel, date), its line buttons,
// the line grid on the operator's drafts, the floating barcode box and the bottom (note, the
// kind's amounts, save and close). The frame holds the life cycle: activation and its reset, the
// number proposal and redraws, the future-date question, the save through the kind's document
// service, closing with unsaved lines, the keys and the right gates.
//
// Everything in which windows differ is a value of DocWindowSpec or a virtual hook below; the
// frame names no document table, no partner table and no setting of one kind. The pending and
// query tabs are pages the kind fills (pendingTabShown / queryTabShown).

#include "docframe/documentservice.h"
#include "platform/ui/form.h"
#include "platform/ui/keymap.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDateTimeEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}
namespace jxc::ui {
class ButtonRow;
}

namespace jxc::docframe {

class LaterDateGuard;
class PendingTab;
class QueryTab;
class QuerySource;
struct QueryTabSpec;

// The partner of the document (D3): its list, lookup fields, windows and texts. Without a table
// the kind has no partner: the entry shows no partner box and the save tests none.
struct PartnerSpec {
    QString label;         // "供货商："
    QString panelLabel;    // "查找供货商(F2)："
    QString hint;          // the partner box's tooltip
    QString panelHint;     // the panel's search box's tooltip
    db::Query* query = nullptr;  // the data module's list query the partner windows read
    QString table;         // "jxc_ghsxx"
    QString prefix;        // "ghs_": <prefix>sn, name, jm, tele, address
    QString where;         // "ghs_forbid=0"
    QString addWindow;     // "TF_Ghsgl_Add"; "" without F8
    QString addFlag2;      // dlgFlag2 while the add window is open ("xs"); "": none
    QString modiWindow;    // "TF_Ghsgl_Modi"; "" without F9
    QString* current = nullptr;  // the hand-over code (curGhsSn)
    std::function<QString()> defaultCode;
    std::function<QString()> defaultName;
    struct Column {
        QString field;
        QString caption;
        int width;
        bool visible;
    };
    QList<Column> columns;
    bool neededBeforeGoods = false;   // goods are added only after a partner is chosen
    bool lockedWhileLines = false;    // the partner cannot change while lines exist
    bool orderBox = true;             // the panel's order box
};

// The window's values (D1, D5, D12, D17).
struct DocWindowSpec {
    QString className;      // "TF_Cgjh"
    QString caption;        // "采购入库"
    QStringList tabCaptions;  // entry, pending, query, and a fourth tab of the kind's own where given
    QString dateLabel;      // "入库日期："
    QString addOldCaption;  // "老商品添加(F2)"
    QString addNewCaption;  // "新商品添加(F9)"; "" when the window has none
    QString importCaption;  // "单据导入"; "" when none
    QString rightColumn;    // "cggl"
    int addRight = 1;       // enables adding goods
    QList<int> addNewRights;  // all needed for adding new goods
    int queryRight = 0;     // shows the query tab
    bool keepDateSetting = true;  // the previous document's date by cs_djrq
    bool barcodePanel = true;     // the floating barcode box (D14)
    // The entry grid's popup: add, modify, delete.
    QStringList entryPopup{QStringLiteral("新增商品(&U)"), QStringLiteral("修改商品(&V)"), QStringLiteral("删除商品(&W)")};
    PartnerSpec partner;
    // "删除" on the entry tab: its question, and whether every line of the selected goods that the
    // operator holds under the number goes with it (else the selected line alone).
    QString deleteQuestion = kDeleteLineQuestion;
    bool deleteAllOfGoods = false;
};

class DocWindow : public ui::Form {
    Q_OBJECT
public:
    DocWindow(DocWindowSpec spec, DocumentService& service);
    ~DocWindow() override;

    QString className() const override { return spec_.className; }
    const DocWindowSpec& spec() const { return spec_; }
    DocumentService& service() const { return service_; }

    // Opening and closing.
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    // The query tab's patterns: the daily mail exports its per-goods view of a window never shown.
    void applyColumnFormats() override;
    void resizeEvent(QResizeEvent* e) override;
    // The keys of the pending and query tabs come first while their tab is shown.
    bool FormKeyDown(QKeyEvent* e) override;

    // The number shown, the date as "yyyy-MM-dd".
    QString number() const;
    QString dateText() const;
    void setNumber(const QString& n);
    // The number drawn again where it is not of the date shown, or a saved header or another
    // operator's lines hold it now (the drafts move along), and the lines read again.
    void refreshNumber();

    // The lines on screen.
    void openGridViewData(const QString& number);
    bool hasLines() const;
    qint64 currentLineId() const;
    QString currentLineGoods() const;
    // Totals and buttons.
    void updateBottomJe();
    void setButtons();

    // Entry commands.
    void btnAddOldClick();
    void btnAddNewClick();
    void btnModiClick();
    void btnDelClick();
    void btnInOutClick();
    void btnOKClick();
    void btnCancelClick();
    void tSptmKeyDown();
    void toggleBarcodePanel();
    // The document date.
    void dateCgChange();
    void dateCgCloseUp();
    void dateCgExit();
    // The partner box and panel (D3).
    void tPartnerKeyUp();
    void btnSelePartnerClick();
    void partnerFilter(const QString& text);
    void partnerOKClick();
    void partnerExitClick();
    void partnerAddClick();
    void partnerModiClick();
    void setPartnerList();
    bool partnerPanelShown() const;

    // The pending tab of the kind (frame code over the kind's hooks), placed into the second tab;
    // it gets the tab's entry and its keys.
    void setPendingTab(PendingTab* tab);
    PendingTab* pendingTab() const { return pendingTab_; }
    // The query tab of the kind over its statements `source`, placed into the third tab; it gets
    // the tab's keys and is entered whenever the tab shows.
    void setQueryTab(QueryTabSpec spec, const QuerySource& source);
    QueryTab* queryTab = nullptr;

    // Controls (the names of the receipt window).
    QTabWidget* cxPage = nullptr;
    QWidget* cxTab1 = nullptr;
    QWidget* cxTab2 = nullptr;
    QWidget* cxTab3 = nullptr;
    QWidget* cxTab4 = nullptr;  // the kind's fourth tab; nullptr when it has none
    QLabel* lTitle = nullptr;
    QLabel* jsn = nullptr;
    QLineEdit* tPartner = nullptr;
    QToolButton* btnSelePartner = nullptr;
    QDateTimeEdit* dateCg = nullptr;  // a date; a kind may show and keep its time of day too
    QPushButton* btnAddOld = nullptr;
    QPushButton* btnAddNew = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnPrin = nullptr;
    QAction* btnPrin_W = nullptr;
    QAction* btnPrin_X = nullptr;
    QPushButton* btnInOut = nullptr;
    grid::DBGrid* cxGridView = nullptr;
    QMenu* gridPopup = nullptr;
    QAction* popAdd = nullptr;
    QAction* popModi = nullptr;
    QAction* popDel = nullptr;
    QAction* popBarcode = nullptr;
    QFrame* RzPanel_Tm = nullptr;
    QLineEdit* tSptm = nullptr;
    QToolButton* btnPanelClose = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QFrame* RzPanelPartner = nullptr;
    QLineEdit* tkey = nullptr;
    QComboBox* comSx = nullptr;
    grid::DBGrid* partnerGrid = nullptr;
    QPushButton* btnPartnerAdd = nullptr;
    QPushButton* btnPartnerModi = nullptr;
    QPushButton* btnPartnerOK = nullptr;
    QPushButton* btnPartnerExit = nullptr;

    // Window flags.
    QString keepOnActivate = QStringLiteral("0");  // "1": the next activation keeps the entry
    LaterDateGuard* laterDate = nullptr;  // the question about a later date and its answer
    QString suspendActivate;  // "1" while documents print in a row: activation changes nothing

protected:
    // Variation points of the kind. Called once, from build(), in this order.
    virtual void addGridColumns() = 0;
    // The kind's fields of the bottom row, left of the buttons.
    virtual void addBottomFields(QHBoxLayout* row) { (void)row; }
    // The kind's fields of the header row, after the date.
    virtual void addHeaderFields(QHBoxLayout* row) { (void)row; }
    // The kind's own buttons of the entry tab, after the frame's.
    virtual void addEntryButtons(ui::ButtonRow* row) { (void)row; }
    // Builds the window; the kind's constructor calls it once after its own members exist.
    void build();

    // At activation: the kind's amount fields, settlement and the like go back to their start.
    virtual void resetEntry() {}
    // Column visibility and formats of the kind (by settings and rights).
    virtual void applyColumnRules() {}
    // After the lines changed: the kind's payable and paid.
    virtual void bottomTotals() {}
    // The save's input; the frame fills number, date, partner and note.
    virtual void fillSaveInput(SaveInput& in) const { (void)in; }
    // Entry line sources. A kind without a scan adds nothing for a code.
    virtual cmd::Outcome scanBarcode(QString& number, const QString& code)
    {
        (void)number, (void)code;
        return cmd::Outcome::nothing();
    }
    virtual void openPicker() = 0;
    virtual void openLineEditor() = 0;
    virtual void openNewGoods() {}
    virtual void openImport() {}
    // An in-grid edit of a line's cell (`field`): writes it; false refuses the edit, as a kind
    // whose lines are not edited in the grid always does.
    virtual bool changeCell(qint64 lineId, const QString& field, const QString& value)
    {
        (void)lineId, (void)field, (void)value;
        return false;
    }
    // After a save went through: the print on save of the kind, with keepOnActivate handled by the
    // frame. `number` is the saved number.
    virtual void afterSave(const QString& number) { (void)number; }
    // Print or preview of the entry on screen (print mode "1").
    virtual void printEntry(bool preview) { (void)preview; }
    // The pending and query tabs: shown by a tab change.
    virtual void pendingTabShown() {}
    virtual void queryTabShown();
    virtual void fourthTabShown() {}

    // The goods columns of a purchase-side entry grid: 商品编号 over "合计：", name, unit, model,
    // colour, then the price, quantity and amount of the line's `prefix` ("jh_": jh_dj, jh_sl,
    // jh_zje) right-aligned, quantity and amount summed; price and quantity typed in the grid
    // where `typed`. Their rules: colour by cs_ys, the note t_ph unless cs_possk is off, money and
    // quantity formats, price and amount shown where `amountsShown`.
    void addGoodsColumns(const QString& prefix, bool typed);
    void applyGoodsColumnRules(const QString& prefix, bool amountsShown);
    // Refuses adding goods while no partner is chosen, where the kind wants one (D3).
    bool partnerReadyForGoods();
    // After lines were added or changed: the lines read again, the line `focusId` current (the
    // last one, the newest, without), the totals.
    void afterLinesChanged(qint64 focusId = -1);
    // The layout of the kind's tabs.
    QVBoxLayout* pendingLayout() const { return pendingLayout_; }
    QVBoxLayout* queryLayout() const { return queryLayout_; }
    QVBoxLayout* fourthLayout() const { return fourthLayout_; }
    // The keys of the pending, query and fourth tabs, looked up before the window's own.
    ui::KeyMap& pendingKeys() { return pendingKeys_; }
    ui::KeyMap& queryKeys() { return queryKeys_; }
    ui::KeyMap& fourthKeys() { return fourthKeys_; }

private:
    void buildEntryTab();
    void setEntryTabOrder();
    void buildPartnerPanel();
    void bindKeys();
    void applyRights();
    void placeBarcodePanel();
    void resetForNewDocument();
    void cxPageChange(int index);
    void applyPartnerFilter();

    DocWindowSpec spec_;
    DocumentService& service_;
    db::Query* lines_ = nullptr;  // the entry grid's query, owned
    QHBoxLayout* bottomRow_ = nullptr;
    QHBoxLayout* headerRow_ = nullptr;
    QHBoxLayout* entryButtonRow_ = nullptr;
    QVBoxLayout* pendingLayout_ = nullptr;
    QVBoxLayout* queryLayout_ = nullptr;
    QVBoxLayout* fourthLayout_ = nullptr;
    PendingTab* pendingTab_ = nullptr;
    ui::KeyMap pendingKeys_;
    ui::KeyMap queryKeys_;
    ui::KeyMap fourthKeys_;
    QString partnerFilterText_;
    bool barcodeWanted_ = true;
    bool saving_ = false;
};

}  // namespace jxc::docframe
