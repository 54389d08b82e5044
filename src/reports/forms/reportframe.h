#pragma once
// The report window frame: one window over the stock ledger with a query bar (period with its
// presets, counterparty box with the floating partner list, goods key box and, where the window
// has one, the goods class panel), a read-only grid with footer totals, the data filter by
// movement kind, "复制单据号(&Z)", "查看单据", the list print and the export. Each window is one
// ReportWindowSpec row; the frame holds no window's values of its own.

#include "platform/ui/form.h"
#include "platform/ui/kit.h"
#include "posting/forms/viewdocument.h"
#include "reports/ledgerreport.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace jxc {
class PartnerFilterPanel;
}
namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
class DBTreeView;
}  // namespace jxc::grid

namespace jxc::reports {

// Whose counterparties the window lists.
enum class CounterpartySide {
    SuppliersAndDepartments,  // curGhsSn
    CustomersAndDepartments,  // curKhSn
    CustomersOnly,            // curKhSn
    None,                     // no counterparty box
};

enum class ColumnRole {
    Plain,
    Hidden,
    DocumentNumber,  // footer "记录数："
    CountedName,     // footer "记录数：" followed by the row count
    Date,            // footer: the row count
    Price,           // money format; shown by the window's rights
    Amount,          // money format, red sum; shown by the window's rights
    Quantity,        // quantity format, red sum
    StockQuantity,   // quantity format, no sum
    Colour,          // shown unless csYs is off
    ColourIfSet,     // shown only while csYs is on (an empty setting hides it)
    LineNote,        // shown unless csPossk is off
    Rate,            // a percentage with two decimals, as the list print shows it
};

// The rights a price or amount column needs: the window's (needsCostRight/needsSaleRight), or its
// own.
enum class ColumnRight { Window, Cost, Sale, Both };

struct ReportColumn {
    QString field;
    QString caption;
    int width = 80;
    ColumnRole role = ColumnRole::Plain;
    ColumnRight right = ColumnRight::Window;
    // The band above the column (an index into ReportWindowSpec::bands), -1 in a plain grid;
    // banded columns take the band formats.
    int band = -1;
};

// An item of the "数据过滤" menu: its caption and the movement kind it keeps ("" keeps all).
struct DataFilterItem {
    QString caption;
    QString flag;
};

// A summary view beside the line view ("单据表"/"汇总表"): while it is chosen, queries, the list
// print and the export go to it; "查看单据" and the data filter act on the line view only. Its
// columns are always shown, whatever the rights.
struct SummaryViewSpec {
    QList<ReportColumn> columns;
    db::Query* (*dataset)() = nullptr;
    LedgerReportSql (*sql)(const LedgerReportInput&) = nullptr;
    QString listTemplate;
    QString listDataset;
};

struct ReportWindowSpec {
    QString className;  // "TF_Rktj"
    QString caption;    // "入库统计表"
    CounterpartySide side = CounterpartySide::SuppliersAndDepartments;
    QString counterpartyLabel;  // "供货商/部门："
    QString keyLabel;           // "商品及相关信息："
    LedgerReportQuery query;
    QList<ReportColumn> columns;
    QList<DataFilterItem> dataFilter;
    // The data filter stays over a new query until another item is chosen.
    bool filterSurvivesQuery = false;
    QList<DocumentPreview> previews;
    QString listTemplate;  // "rktjb.fr3"
    QString listDataset;   // "rktjb"
    // The list print's variable "title" holds the window's caption.
    bool titleVariable = false;
    // Prices, amounts and "打印" need these rights.
    bool needsCostRight = true;
    bool needsSaleRight = false;
    // A change of the grid's sort order re-runs the query in that order.
    bool sortRequery = false;
    // Closing the window closes its data sets.
    bool closeDataOnClose = false;
    std::optional<SummaryViewSpec> summary;
    // The class narrows only while the class box names one (a class clicked and left with "退出"
    // does not count).
    bool classOnlyWhileNamed = false;
    // A single click in the class tree picks the class (else a double click).
    bool classPickOnClick = false;
    // Leaf classes and branches drawn with their own images, the current class bold in red.
    bool classTreeMarks = false;
    // The export writes .xls workbooks only.
    bool exportXlsOnly = false;
    // Further views (a summary grid beside the line grid): called once the frame is built, with the
    // layout under the query bar.
    std::function<void(class ReportWindow&, QVBoxLayout*)> extraViews;
    // The bands of a banded line grid, in order.
    QStringList bands;
    // The line grid's data set (Q_Rktj when unset).
    db::Query* (*lineDataset)() = nullptr;
    // The export dialog opens also over an empty grid.
    bool exportEvenEmpty = false;
    // "打印" does nothing over an empty grid.
    bool printNeedsRows = false;
    // The caption of the query button ("查询(F2)" when empty).
    QString searchCaption;
    // Windows with controls and rules of their own derive from the frame; this makes one.
    std::function<class ReportWindow*(ReportWindowSpec)> make;
};

class ReportWindow : public ui::Form {
    Q_OBJECT
public:
    explicit ReportWindow(ReportWindowSpec spec);
    ~ReportWindow() override;

    QString className() const override { return spec_.className; }
    const ReportWindowSpec& spec() const { return spec_; }

    void FormActivate() override;
    void FormClose() override;
    void applyColumnFormats() override;

    void btnSearch2Click();
    void filterPopUpMenu(const QString& flag);
    void btnCopyClick();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void btn_ExitClick() { closeForm(); }
    void btnGhsSeleClick();
    void tsplbClick();
    void btnOk2Click();
    void btnExit2Click();
    void cxGrid1ViewDataControllerSortingChanged();
    void rDjbClick();
    void rHzbClick();
    // The summary view is the chosen one.
    bool summaryChosen() const;

    // The global that holds the chosen counterparty's code (curGhsSn or curKhSn).
    QString& counterparty() const;
    // The statement and values of the last query.
    const LedgerReportSql& lastQuery() const { return last_; }
    // The line grid's data set.
    db::Query& lines() const;

    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_GuoLv = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Exit = nullptr;
    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QPushButton* btnMenu = nullptr;
    QLineEdit* tGhsName = nullptr;
    QPushButton* btnGhsSele = nullptr;
    PartnerFilterPanel* RzPanel_Ghs = nullptr;
    QLineEdit* tKey = nullptr;
    QPushButton* btnSearch2 = nullptr;
    grid::DBGrid* cxGrid1 = nullptr;
    // The two views, on windows with a summary.
    QRadioButton* rDjb = nullptr;
    QRadioButton* rHzb = nullptr;
    QWidget* RzPanel_Djb = nullptr;
    QWidget* RzPanel_Hzb = nullptr;
    grid::DBGrid* cxGrid2 = nullptr;
    QMenu* PopupMenu_Filter = nullptr;
    QMenu* barPopupMenu = nullptr;
    // The class panel, on windows with a class filter.
    QLineEdit* tsplb = nullptr;
    QFrame* RzPanel_GClass = nullptr;
    grid::DBTreeView* DBTreeView = nullptr;
    QPushButton* btnOk2 = nullptr;
    QPushButton* btnExit2 = nullptr;

protected:
    // The statement of the line view for what the query bar holds (by default the movements the
    // window's settings list); a window with options of its own builds its own.
    virtual LedgerReportSql lineQuery(const LedgerReportInput& in);
    // Activation steps of a derived window: before the first query, and after the column rules.
    virtual void activating() {}
    virtual void activated() {}

    // A button of the derived window's own at `index` of the button row, wired to `handler`.
    template <class W>
    QPushButton* insertButton(int index, const QString& text, void (W::*handler)())
    {
        QPushButton* b = newRowButton(index, text);
        ui::wire(b, &QPushButton::clicked, static_cast<W*>(this), handler);
        return b;
    }
    QPushButton* newRowButton(int index, const QString& text);
    // A row of the derived window's options under the query bar, made on first use.
    QHBoxLayout* optionsRow();
    // The button row and the query bar, for the controls a derived window adds.
    ui::ButtonRow* buttonRow_ = nullptr;
    QHBoxLayout* queryRow_ = nullptr;
    QHBoxLayout* optionsRow_ = nullptr;

private:
    void build();
    QWidget* buildQueryBar();
    void buildClassPanel();
    void buildGrid();
    void buildSummaryView(QVBoxLayout* lay);
    bool columnAllowed(const ReportColumn& c) const;
    void applyColumnRules();
    void resetClassTree();
    bool pricesAllowed() const;
    void runQuery(const QString& orderBy);

    ReportWindowSpec spec_;
    LedgerReportInput lastInput_;
    LedgerReportSql last_;
};

// The window of a class name among the report windows (created on first use, kept), or nullptr.
ReportWindow* reportWindow(const QString& className);

}  // namespace jxc::reports
