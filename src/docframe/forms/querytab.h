#pragma once
// The query tab of the document window frame: a period with the date presets, the partner box
// (with its filter panel where the kind has one), three views chosen by radio (the kind's audited documents with their
// stock-ledger rows below, per-goods totals with the goods' ledger rows below, the ledger rows
// of the period), and the commands over them: view a document, print the view's list, export it,
// cancel a document's audit and the kind's whole-document hand-overs (document view only).
//
// Everything in which the kinds differ is a value of QueryTabSpec; the statements come from the
// kind's QuerySource.

#include "docframe/forms/docwindow.h"
#include "masterdata/forms/partnerfilter.h"
#include "docframe/queryviews.h"
#include "platform/app/command.h"
#include "posting/forms/viewdocument.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace jxc::db {
class Query;
}
namespace jxc::grid {
class DBGrid;
}
namespace jxc::ui {
class KeyMap;
}

namespace jxc::docframe {

// Which setting or right shows a column, and its number format.
enum class ColumnRule {
    Plain,
    Money,    // money format; shown only to whom the kind's amounts are shown
    Qty,      // quantity format
    Colour,   // shown with cs_ys
    Number2,  // the partner's own number: cs_ysdh
    PartNo,   // cs_cs021
    Note,     // unless cs_possk is off
    Cost,     // money format; shown with the right to see costs
    Shelf,    // cs_huojia
    Project,  // cs_cs026
};

// The footer under a column.
enum class ColumnFooter {
    None,
    Count,  // "记录数：" and the count
    Number, // the count alone, beside a Label
    Sum,
    Label,  // the text "记录数："
};

struct QueryColumn {
    QString field;
    QString caption;
    int width = 80;
    ColumnRule rule = ColumnRule::Plain;
    ColumnFooter footer = ColumnFooter::None;
    bool visible = true;
    QString footerLabel;  // Count and Label: the text instead of "记录数："
};

// A document date that carries its time of day (stamped sales, dates brought over from older data)
// is shown whole: room for "2024-03-05 23:59:30".
constexpr int kStampWidth = 135;

// A column as the kinds' tables write it: the field in Latin-1, the caption and the footer's text
// in UTF-8; or both as texts.
QueryColumn column(const char* field, const char* caption, int width, ColumnRule rule = ColumnRule::Plain,
                   ColumnFooter footer = ColumnFooter::None, bool visible = true, const char* footerLabel = "");
QueryColumn column(const QString& field, const QString& caption, int width, ColumnRule rule = ColumnRule::Plain,
                   ColumnFooter footer = ColumnFooter::None, bool visible = true, const QString& footerLabel = {});

// The per-goods view's columns of a kind that totals by goods alone: the code over the count's
// label (`countLabel`, else "记录数："), the name over the count, unit, quantity and amount summed,
// stock, model, colour, the goods' note, the manufacturer hidden.
QList<QueryColumn> goodsTotalsColumns(const QString& countLabel = {});

// A grid over `q` with `columns`: captions, widths and footers, numbers right-aligned.
grid::DBGrid* makeQueryGrid(QWidget* parent, db::Query* q, const QList<QueryColumn>& columns);
// The number patterns of the money, cost and quantity columns alone, none shown or hidden.
void applyQueryColumnFormats(grid::DBGrid* g, const QList<QueryColumn>& columns);
// The columns' formats, and their visibility by their rules and settings; money shows when
// `amounts`.
void applyQueryColumnRules(grid::DBGrid* g, const QList<QueryColumn>& columns, bool amounts);

struct QueryViewSpec {
    QString radioCaption;  // "单据表"; "": the kind has no such view (its radio is not shown)
    QString filterLabel;   // the filter box's label while the view is chosen; "": the tab's
    QList<QueryColumn> columns;
    // The detail below the list ("" caption: none); its label shows these fields of the list's
    // row, joined by detailLabelSeparator.
    QString detailCaption;
    QStringList detailLabelFields;
    QString detailLabelSeparator = QStringLiteral(" ");
    QList<QueryColumn> detailColumns;
    // The document a row stands for ("查看单据"): a field of the list, or of the detail.
    QString documentField;
    bool documentFromDetail = false;
    bool listOpensDocument = true;  // a double click on the list views its document
    // The list print: template under report/, its dataset, the title variable.
    QString reportTemplate;
    QString reportDataset;
    QString titleVariable;
    QString titleValue;
    // Non-empty: the title is the partner box as typed (this text when it is empty) followed by
    // titleValue ("所有客户" + "销售单据").
    QString titleAnyPartner;
    // The grids' object names, by which a window that is never shown finds them (the daily mail
    // exports one); "" leaves them unnamed.
    QString gridName;
    QString detailGridName;
    // The per-goods view: the list's field that groups its rows beside the goods (a department's
    // code); "" when the goods alone make a row.
    QString detailGroupField;
    bool printNeedsRows = false;
    bool printsGridFilter = false;  // the rows the operator filtered in the grid, nothing else
};

// The three views as the goods documents' query tabs have them, their lists printed under the
// kind's report prefix ("cgjh": cgjhdjb, cgjhhzb and cgjhmxb): "单据表", the audited documents
// with "单据的详细信息：" below, the document's number in `numberField`; "汇总表", the per-goods totals
// with the goods' rows below under its name, a row of these opening its document; "明细表", the
// ledger rows. The kind adds the columns and what else it has.
std::array<QueryViewSpec, 3> documentViews(const QString& reportPrefix, const QString& numberField);

// A whole-document hand-over ("整单退货"): the selected document's number is left in `handover`
// and the window closes.
struct WholeDocumentCommand {
    QString caption;
    QString onlyInDocumentsText;  // "整单退货只能在单据表进行！"
    QString* handover = nullptr;
    QList<int> anyOfRights;       // empty: no right of its own
};

// A command of the kind beside "取消审核", enabled with it.
struct QueryCommand {
    QString caption;
    std::function<void()> run;
};

struct QueryTabSpec {
    QString periodLabel = QStringLiteral("查询时间：");
    QString partnerLabel;  // "供货商名称："
    bool partnerPanel = true;  // the partner box opens the filter panel; false: a plain field
    QString partnerFieldName = QStringLiteral("tGhsname3");
    PartnerFilterTexts partnerTexts;
    // What the partner box's panel lists when it is not the window's partners (departments).
    std::optional<PartnerFilterList> partnerList;
    // false: typing in the partner box filters the query by the text as typed; only its button
    // opens the panel (which the typing then filters while it shows).
    bool panelOnTyping = true;
    // Non-empty: a key box follows the partner box, labelled lDisp (this text, or the chosen
    // view's filterLabel); entering the tab then empties the key box and keeps the partner box.
    // The view radios then stand in the command row, so that the filter row fits a 1024 screen.
    QString keyLabel;
    std::array<QueryViewSpec, 3> views;
    QString documentPrefix;  // "查看单据" views only numbers with this prefix
    QString rightColumn;     // "cggl"
    int cancelRight = 0;     // "取消审核" and its popup item; 0: everyone
    bool periodFromPreviousMonth = false;  // the period at activation starts a month earlier
    // Entering the tab keeps the view chosen last and queries it (the activation alone chooses
    // the document view); otherwise entering chooses the document view and queries it.
    bool keepViewOnEnter = false;
    // Entering the tab also starts the period again as the activation does (this month up to
    // today); otherwise the period typed stays until the next activation.
    bool periodOnEnter = false;
    QString cancelOnlyText = QStringLiteral("取消审核只能在单据表进行！");
    QList<WholeDocumentCommand> wholeCommands;
    QList<QueryCommand> commands;
    // "连续打印" after "打印" (document view only): how one listed document prints.
    std::optional<DocumentPreview> printInRow;
    // Hooks of the kind.
    std::function<bool()> amountsShown;  // money columns and the list prints
    std::function<void(const QString& number)> viewDocument;
    std::function<cmd::Outcome(const QString& number)> cancelAudit;
};

// The partner box of a kind whose partners have the noun `noun` ("供货商"): its label
// "供货商名称：" and its filter panel's texts.
void setPartnerNoun(QueryTabSpec& s, const QString& noun);

class QueryTab : public QWidget {
    Q_OBJECT
public:
    QueryTab(DocWindow* window, const PartnerSpec& partner, QueryTabSpec spec, const QuerySource& source,
             ui::KeyMap& keys);

    // The window's activation: the period from the first of the month (or of the previous one)
    // to today.
    void resetPeriod();
    // The views' number patterns as the settings give them now, no column shown or hidden (a
    // window exported without being shown, by the daily mail).
    void applyColumnFormats();
    // The tab shown: filter panel hidden, partner box emptied, the period started again where the
    // kind asks, the document view (or the view chosen last, where the kind keeps it) queried.
    void enter();

    QueryView view() const;
    void setView(QueryView v);  // as a click on the view's radio: shows its panel and queries
    QueryFilter filter() const;

    // Commands.
    void btnSearchClick();  // "查询(F2)"
    void btnViewClick();    // "查看单据"
    void btnPrintClick();
    void btnLxdyClick();
    void btnExportClick();
    void btnUnChkClick();
    void wholeDocument(int index);
    // The details of the current row.
    void showDocumentDetail();
    void showGoodsDetail();

    grid::DBGrid* listGrid(QueryView v) const { return lists_[static_cast<size_t>(v)]; }
    grid::DBGrid* detailGrid(QueryView v) const { return details_[static_cast<size_t>(v)]; }
    QLabel* detailLabel(QueryView v) const { return detailLabels_[static_cast<size_t>(v)]; }

    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QPushButton* btnMenu = nullptr;
    QLineEdit* tPartner = nullptr;
    QPushButton* btnPartner = nullptr;
    QLabel* lPartner = nullptr;
    QLineEdit* tKey = nullptr;  // where the kind has a key box
    QPushButton* btnSearch = nullptr;
    std::array<QRadioButton*, 3> radios{};
    QPushButton* btnView = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnLxdy = nullptr;  // where the kind prints in a row
    QPushButton* btnExport = nullptr;
    QPushButton* btnUnChk = nullptr;
    QList<QPushButton*> wholeButtons;
    QList<QPushButton*> commandButtons;  // the kind's commands
    QLabel* lDisp = nullptr;             // the key box's label, else the partner box's
    QList<QAction*> cancelActions;  // "取消审核(&Z)" of the popups
    PartnerFilterPanel* panel = nullptr;

private:
    void buildFilterRow();
    void buildButtons();
    void tabToCheckedView();
    QWidget* buildView(QueryView v);
    QMenu* makePopup(grid::DBGrid* g);
    void bindKeys(ui::KeyMap& keys);
    void applyColumnRules();
    void applyRights();
    bool isShown() const;
    // The document number the current view's row stands for; "" without rows.
    QString currentDocument() const;
    QString currentListValue(QueryView v, const QString& field) const;
    // The detail of view `v` follows its current row `key`: emptied without one, else labelled
    // and filled by `sql`.
    void showDetail(QueryView v, const QString& key, const std::function<QuerySql()>& sql);

    DocWindow* window_;
    QueryTabSpec spec_;
    const QuerySource& source_;
    std::array<db::Query*, 3> listQueries_{};
    std::array<db::Query*, 3> detailQueries_{};
    std::array<grid::DBGrid*, 3> lists_{};
    std::array<grid::DBGrid*, 3> details_{};
    std::array<QLabel*, 3> detailLabels_{};
    QStackedWidget* stack_ = nullptr;
    QueryFilter lastFilter_;
};

}  // namespace jxc::docframe
