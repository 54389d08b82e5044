/*
 * Builds and runs a ledger report window from a ReportWindowSpec, which gives the columns,
 * datasets, filters, rights and templates. The constructor makes the widgets once; each activation
 * resets the boxes, queries and then applies the column rules. btnSearch2Click() collects the
 * boxes in lastInput_ and opens either the summary or, through runQuery(), the lines. A header
 * click with requery sorting reuses lastInput_ with another order. The partner's code travels
 * through a global that the partner list writes and the query reads. Widgets for the class filter
 * and the summary exist only when the spec asks for them, so their pointers are tested before use.
 */
#include "reports/forms/reportframe.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/datepreset.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "reports/forms/classmarks.h"
#include "reports/forms/partnerbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace jxc::reports {

namespace {

// The red of the footer sums, readable on the light and the dark skins.
const QColor kSumRed(0xe5, 0x39, 0x35);

// CounterpartySide::None counts as the customer side here; where that matters, as in
// counterparty(), None is tested first.
bool isCustomerSide(CounterpartySide s) { return s != CounterpartySide::SuppliersAndDepartments; }

// The grid's columns with their footers.
void addColumns(grid::DBGrid* g, const QList<ReportColumn>& columns)
{
    // The role decides the footer. A DocumentNumber column shows only the label and a Date column
    // the bare count, so side by side they read as one; CountedName puts both in one cell.
    for (const ReportColumn& c : columns) {
        grid::Column* col = g->addColumn(c.field, c.caption, c.width);
        switch (c.role) {
        case ColumnRole::Hidden: col->setVisible(false); break;
        case ColumnRole::DocumentNumber: col->setSummary(grid::SummaryKind::Text, QStringLiteral("记录数：")); break;
        case ColumnRole::CountedName:
            col->setSummary(grid::SummaryKind::Count);
            // The count arrives as a double and is rounded to a whole number, so 42.0 reads
            // "记录数：42".
            col->setSummaryText([](double n) { return QStringLiteral("记录数：") + QString::number(qRound64(n)); });
            break;
        case ColumnRole::Date: col->setSummary(grid::SummaryKind::Count, QStringLiteral("0")); break;
        case ColumnRole::Amount:
        case ColumnRole::Quantity:
            col->setSummary(grid::SummaryKind::Sum);
            col->setSummaryColor(kSumRed);
            break;
        default: break;
        }
    }
}

// The number patterns of the price, amount and quantity columns.
void formatColumns(grid::DBGrid* g, const QList<ReportColumn>& columns)
{
    // A band number of 0 or more means the column stands under a band and takes the banded
    // formats; a negative one takes the plain formats. Footers are formatted only for Amount and
    // Quantity, the roles addColumns() gives a sum.
    for (const ReportColumn& c : columns) {
        grid::Column* col = g->column(c.field);
        const bool banded = c.band >= 0;
        switch (c.role) {
        case ColumnRole::Price: banded ? setMoneyBandColumnFormat(col) : setMoneyColumnFormat(col); break;
        case ColumnRole::Amount:
            banded ? setMoneyBandColumnFormat(col) : setMoneyColumnFormat(col);
            banded ? setMoneyBandSummaryFormat(col) : setMoneySummaryFormat(col);
            break;
        case ColumnRole::Quantity:
            banded ? setQtyBandColumnFormat(col) : setQtyColumnFormat(col);
            banded ? setQtyBandSummaryFormat(col) : setQtySummaryFormat(col);
            break;
        case ColumnRole::StockQuantity: banded ? setQtyBandColumnFormat(col) : setQtyColumnFormat(col); break;
        // A fixed pattern with two decimals: 1234.5 shows as 1,234.50.
        case ColumnRole::Rate: col->setDisplayFormat(QStringLiteral("#,0.00")); break;
        default: break;
        }
    }
}

// The settings' columns; the rights decide the price and amount columns.
void showColumns(grid::DBGrid* g, const QList<ReportColumn>& columns, const std::function<bool(const ReportColumn&)>& allowed)
{
    // Roles not named here keep the visibility they have, so a Hidden column stays hidden.
    for (const ReportColumn& c : columns) {
        grid::Column* col = g->column(c.field);
        switch (c.role) {
        case ColumnRole::Price:
        case ColumnRole::Amount: col->setVisible(allowed(c)); break;
        // Colour and ColourIfSet read the same setting through different tests, so the two cases
        // cannot be merged.
        case ColumnRole::Colour: col->setVisible(isFlagNotOff(csYs)); break;
        case ColumnRole::ColourIfSet: col->setVisible(isTrueFlag(csYs)); break;
        case ColumnRole::LineNote: col->setVisible(isFlagNotOff(csPossk)); break;
        default: break;
        }
    }
}

}  // namespace

// The spec is moved into spec_ before build() runs, and everything after that reads the member;
// the parameter is empty-handed by then.
ReportWindow::ReportWindow(ReportWindowSpec spec) : spec_(std::move(spec))
{
    setWindowTitle(spec_.caption);
    build();
}

ReportWindow::~ReportWindow() = default;

// Gives a reference, not a copy: build() passes its address to the partner list, which writes the
// picked code there, and the query reads it back. The two globals are shared between windows,
// which is why FormActivate() clears the one in use.
QString& ReportWindow::counterparty() const
{
    // A window without a counterparty box keeps the globals of the others as they are.
    static QString none;
    if (spec_.side == CounterpartySide::None) {
        // Emptied on each call, so whatever was written through an earlier reference is not seen
        // as a code.
        none.clear();
        return none;
    }
    return isCustomerSide(spec_.side) ? curKhSn : curGhsSn;
}

// Adds a button to the row that build() made, so it can be called only once buttonRow_ and
// btn_Exit exist. Index 0 puts it before 查看单据. Auto-default is switched off here because build()'s
// own pass over the buttons may already be over.
QPushButton* ReportWindow::newRowButton(int index, const QString& text)
{
    auto* b = new QPushButton(text, this);
    buttonRow_->insertWidget(index, b);
    b->setAutoDefault(false);
    b->setMinimumWidth(btn_Exit->minimumWidth());
    return b;
}

// Made on the first call and shared by later ones. The stretch comes first, so widgets appended to
// the row sit at its right end.
QHBoxLayout* ReportWindow::optionsRow()
{
    if (!optionsRow_) {
        // Under the buttons and the query bar, so that the bar stays within a small screen.
        optionsRow_ = new QHBoxLayout;
        optionsRow_->setContentsMargins(0, 0, 0, 0);
        optionsRow_->addStretch(1);
        // Position 2 follows the button row (0) and the query bar (1). The cast holds because
        // build() gives the window a QVBoxLayout.
        static_cast<QVBoxLayout*>(layout())->insertLayout(2, optionsRow_);
    }
    return optionsRow_;
}

// Without a dataset of its own, a report reads into the data module's Q_Rktj, which windows of
// this kind share.
db::Query& ReportWindow::lines() const { return spec_.lineDataset ? *spec_.lineDataset() : F_DataModule->Q_Rktj; }

LedgerReportSql ReportWindow::lineQuery(const LedgerReportInput& in) { return ledgerReportSql(currentDb(), spec_.query, in); }

void ReportWindow::build()
{
    auto* lay = new QVBoxLayout(this);
    auto* buttons = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    buttonRow_ = buttons;
    btn_ChaKan = buttons->add(QStringLiteral("查看单据"), this, &ReportWindow::btn_ChaKanClick);
    // The handler is empty because the button's work is to open the menu set on it below.
    btn_GuoLv = buttons->add(QStringLiteral("数据过滤"), this, [] {});
    PopupMenu_Filter = new QMenu(btn_GuoLv);
    for (const DataFilterItem& item : spec_.dataFilter) {
        // The lambda needs its own copy: it runs when the menu is used, long after the loop
        // variable is gone.
        const QString flag = item.flag;
        ui::wire(PopupMenu_Filter->addAction(item.caption), &QAction::triggered, this, [this, flag] { filterPopUpMenu(flag); });
    }
    btn_GuoLv->setMenu(PopupMenu_Filter);
    // A window without previews or data filter shows neither button.
    btn_ChaKan->setVisible(!spec_.previews.isEmpty());
    btn_GuoLv->setVisible(!spec_.dataFilter.isEmpty());
    btn_Export = buttons->add(QStringLiteral("导出"), this, &ReportWindow::btn_ExportClick);
    btn_Prin = buttons->add(QStringLiteral("打印"), this, &ReportWindow::btn_PrinClick);
    btn_Exit = buttons->add(QStringLiteral("退出"), this, &ReportWindow::btn_ExitClick);
    buttons->stretch();
    lay->addLayout(buttons);
    lay->addWidget(buildQueryBar());
    buildGrid();
    // One of three arrangements, and a summary wins over extraViews when both are given. In the
    // second case nothing here places cxGrid1, so the callback has to put it into the layout.
    if (spec_.summary) {
        buildSummaryView(lay);
    } else if (spec_.extraViews) {
        spec_.extraViews(*this, lay);
    } else {
        lay->addWidget(cxGrid1, 1);
    }
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    const bool customers = isCustomerSide(spec_.side);
    // The partner panel is made even when the window shows no partner box, because activation,
    // query and closing use RzPanel_Ghs without a test.
    PartnerFilterList list = sidePartners(customers, &counterparty());
    list.departments = spec_.side != CounterpartySide::CustomersOnly;
    PartnerFilterTexts texts;
    texts.nameCaption = customers ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
    RzPanel_Ghs = new PartnerFilterPanel(this, tGhsName, list, texts, [this] { btnSearch2Click(); });
    // F5 is not the window's key here: it filters the list as any other key does.
    new PartnerBoxKeys(tGhsName, RzPanel_Ghs, nullptr, false);
    // Without a class filter DBTreeView, RzPanel_GClass and tsplb stay null; later code takes a
    // non-null DBTreeView as the sign that all three exist.
    if (spec_.query.classFilter != ClassFilter::None) buildClassPanel();

    // Esc closes the whole window, also while a panel is open; F2 queries. Nothing else.
    keys().escape([this] { closeForm(); });
    keys().on(Qt::Key_F2, [this] { btnSearch2Click(); });
    resize(1200, 680);
}

QWidget* ReportWindow::buildQueryBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    queryRow_ = row;
    row->setContentsMargins(0, 0, 0, 0);
    // Period, counterparty, class and key on one row within a 1024-pixel screen: the boxes start
    // narrow and share what a wider screen gives.
    row->setSpacing(4);
    // addPeriodFields() fills in tdate1 and tdate2 and returns the preset button; its callback
    // runs the query.
    btnMenu = addPeriodFields(row, bar, QStringLiteral("查询时间："), tdate1, tdate2, [this] { btnSearch2Click(); });
    row->addSpacing(4);
    auto* who = new QLabel(spec_.counterpartyLabel, bar);
    row->addWidget(who);
    tGhsName = new QLineEdit(bar);
    tGhsName->setObjectName(QStringLiteral("tGhsName"));
    tGhsName->setMinimumWidth(60);
    who->setBuddy(tGhsName);
    row->addWidget(tGhsName, 1);
    btnGhsSele = ui::pickButton(bar);
    ui::wire(btnGhsSele, &QPushButton::clicked, this, &ReportWindow::btnGhsSeleClick);
    row->addWidget(btnGhsSele);
    // Hidden rather than left out, so that tGhsName stays valid for the partner panel and for the
    // code that clears and reads it.
    if (spec_.side == CounterpartySide::None) {
        who->hide();
        tGhsName->hide();
        btnGhsSele->hide();
    }
    if (spec_.query.classFilter != ClassFilter::None) {
        row->addSpacing(4);
        tsplb = addClassBox(row, bar, 60, [this] { tsplbClick(); });
    }
    row->addSpacing(4);
    auto* keyLabel = new QLabel(spec_.keyLabel, bar);
    row->addWidget(keyLabel);
    tKey = new QLineEdit(bar);
    tKey->setObjectName(QStringLiteral("tKey"));
    tKey->setMinimumWidth(70);
    refuseSearchSigns(tKey);
    keyLabel->setBuddy(tKey);
    row->addWidget(tKey, 1);
    // An empty searchCaption in the spec falls back to the usual text.
    btnSearch2 = new QPushButton(spec_.searchCaption.isEmpty() ? QStringLiteral("查询(F2)") : spec_.searchCaption, bar);
    ui::wire(btnSearch2, &QPushButton::clicked, this, &ReportWindow::btnSearch2Click);
    row->addWidget(btnSearch2);
    return bar;
}

void ReportWindow::buildClassPanel()
{
    const ClassPanel panel = makeClassPanel(this, {spec_.classPickOnClick, spec_.classTreeMarks},
                                            [this] { btnOk2Click(); }, [this] { btnExit2Click(); });
    RzPanel_GClass = panel.frame;
    DBTreeView = panel.tree;
    btnOk2 = panel.ok;
    btnExit2 = panel.exit;
}

void ReportWindow::buildGrid()
{
    cxGrid1 = new grid::DBGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setQuery(&lines());
    // Bands go in before the columns, whose band numbers refer to them.
    for (const QString& band : spec_.bands) cxGrid1->addBand(band);
    // The columns keep their widths (a number and a date with its time of day stay whole) and the
    // last one takes the rest of the width.
    cxGrid1->setAutoColumnWidth(false);
    cxGrid1->view()->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->setFooterVisible(true);
    // With Requery a header click leads to a new read in the database; with Local the grid orders
    // the rows it has. The sortChanged connection at the end of this method is therefore made only
    // for Requery.
    cxGrid1->setSortMode(spec_.sortRequery ? grid::SortMode::Requery : grid::SortMode::Local);
    addColumns(cxGrid1, spec_.columns);
    for (const ReportColumn& c : spec_.columns)
        if (c.band >= 0) cxGrid1->column(c.field)->setBand(c.band);
    barPopupMenu = new QMenu(this);
    ui::wire(barPopupMenu->addAction(QStringLiteral("复制单据号(&Z)")), &QAction::triggered, this, &ReportWindow::btnCopyClick);
    // The menu copies the focused row's number, so it does not open over an empty list.
    ui::wire(cxGrid1, &grid::DBGrid::rightButtonUp, this, [this](const QPoint& at) {
        if (cxGrid1->rowCount() > 0) barPopupMenu->popup(at);
    });
    ui::wire(cxGrid1, &grid::DBGrid::cellDoubleClicked, this, &ReportWindow::btn_ChaKanClick);
    // By keyboard: Enter on a row previews its document, the menu key opens the row's menu.
    ui::wire(cxGrid1, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btn_ChaKanClick();
        if (key == Qt::Key_Menu && cxGrid1->rowCount() > 0)
            barPopupMenu->popup(cxGrid1->view()->viewport()->mapToGlobal(QPoint(8, 8)));
    });
    if (spec_.sortRequery)
        ui::wire(cxGrid1, &grid::DBGrid::sortChanged, this, &ReportWindow::cxGrid1ViewDataControllerSortingChanged);
}

// A right counts only when the spec needs it: a report needing both refuses a user with the cost
// right alone, and a report needing neither is open to everyone.
bool ReportWindow::pricesAllowed() const
{
    return (!spec_.needsCostRight || showCostPrice) && (!spec_.needsSaleRight || showSalePrice);
}

// A column marked Window has no right of its own and follows the window's, as the fall to the last
// line does.
bool ReportWindow::columnAllowed(const ReportColumn& c) const
{
    switch (c.right) {
    case ColumnRight::Cost: return showCostPrice;
    case ColumnRight::Sale: return showSalePrice;
    case ColumnRight::Both: return showCostPrice && showSalePrice;
    case ColumnRight::Window: break;
    }
    return pricesAllowed();
}

void ReportWindow::applyColumnFormats()
{
    formatColumns(cxGrid1, spec_.columns);
    // cxGrid2 is made only by buildSummaryView(), so a non-null grid also means that spec_.summary
    // is set.
    if (cxGrid2) formatColumns(cxGrid2, spec_.summary->columns);
}

void ReportWindow::applyColumnRules()
{
    applyColumnFormats();
    showColumns(cxGrid1, spec_.columns, [this](const ReportColumn& c) { return columnAllowed(c); });
    if (cxGrid2) showColumns(cxGrid2, spec_.summary->columns, [](const ReportColumn&) { return true; });
    // Printing follows the window's rights as a whole, not those of single columns.
    // btn_PrinClick() tests the button's state again.
    btn_Prin->setEnabled(pricesAllowed());
}

// Puts the line grid and the summary grid into two panels, of which one is shown at a time.
void ReportWindow::buildSummaryView(QVBoxLayout* lay)
{
    auto* choice = new QHBoxLayout;
    // Qt makes radio buttons with the same parent exclusive, so these two switch each other off.
    // Any further radio button placed directly on the window would join them.
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rDjb->setChecked(true);
    choice->addWidget(rDjb);
    choice->addWidget(rHzb);
    choice->addStretch(1);
    lay->addLayout(choice);
    ui::wire(rDjb, &QRadioButton::clicked, this, &ReportWindow::rDjbClick);
    ui::wire(rHzb, &QRadioButton::clicked, this, &ReportWindow::rHzbClick);

    RzPanel_Djb = new QWidget(this);
    auto* lineLay = new QVBoxLayout(RzPanel_Djb);
    lineLay->setContentsMargins(0, 0, 0, 0);
    // Adding the grid to this layout moves it from the window into the panel, so hiding
    // RzPanel_Djb hides the grid with it.
    lineLay->addWidget(cxGrid1);
    RzPanel_Hzb = new QWidget(this);
    auto* sumLay = new QVBoxLayout(RzPanel_Hzb);
    sumLay->setContentsMargins(0, 0, 0, 0);
    cxGrid2 = new grid::DBGrid(RzPanel_Hzb);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setQuery(spec_.summary->dataset());
    cxGrid2->setAutoColumnWidth(false);
    cxGrid2->view()->horizontalHeader()->setStretchLastSection(true);
    cxGrid2->setFooterVisible(true);
    addColumns(cxGrid2, spec_.summary->columns);
    sumLay->addWidget(cxGrid2);
    lay->addWidget(RzPanel_Djb, 1);
    lay->addWidget(RzPanel_Hzb, 1);
    RzPanel_Hzb->hide();
}

// False in a window without a summary, where rHzb is null; callers need no test of their own.
bool ReportWindow::summaryChosen() const { return rHzb && rHzb->isChecked(); }

void ReportWindow::rDjbClick()
{
    // A click has already checked the button; setting it here makes the method work when called
    // from code too. It must precede the query, which asks summaryChosen() what to read.
    rDjb->setChecked(true);
    RzPanel_Hzb->hide();
    RzPanel_Djb->show();
    btnSearch2Click();
}

void ReportWindow::rHzbClick()
{
    rHzb->setChecked(true);
    RzPanel_Djb->hide();
    RzPanel_Hzb->show();
    btnSearch2Click();
}

// Resets the window to its defaults, queries, and then applies the column rules. The boxes and the
// partner code must be cleared before the query, or it would run with what an earlier use left
// behind.
void ReportWindow::FormActivate()
{
    applyUiFontSize(this);
    const QDate today = fmt::today();
    // The period runs from the first of the month to today: on 17 March, from 1 to 17 March.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tGhsName->clear();
    counterparty().clear();
    RzPanel_Ghs->reload();
    if (DBTreeView) resetClassTree();
    cxGrid1->clearFilter();
    cxGrid1->clearSort();
    if (rDjb) {
        // Each showing starts on the line view.
        rDjb->setChecked(true);
        RzPanel_Hzb->hide();
        RzPanel_Djb->show();
    }
    // A report's hook before the first query, so what it puts into the boxes is already used
    // there. activated() is its counterpart after the query and the column rules.
    activating();
    btnSearch2Click();
    applyColumnRules();
    activated();
    // The clerk types the goods or the partner first; the first button (导出, 取消审核, …) must
    // not be the one a stray Space or Enter presses.
    tKey->setFocus();
}

// Needs the widgets of the class panel, so the caller tests DBTreeView first.
void ReportWindow::resetClassTree()
{
    RzPanel_GClass->hide();
    tsplb->clear();
    reloadClassTree(DBTreeView, spec_.classTreeMarks);
}

void ReportWindow::FormClose()
{
    RzPanel_Ghs->hide();
    if (RzPanel_GClass) RzPanel_GClass->hide();
    // Without closeDataOnClose the panels are hidden but the datasets stay open with their rows.
    if (!spec_.closeDataOnClose) return;
    lines().close();
    RzPanel_Ghs->closeList();
    if (DBTreeView) F_DataModule->Q_GClass5.close();
    if (spec_.summary) spec_.summary->dataset()->close();
}

// Collects the conditions and reads the chosen view. The F2 key, the search button, the period
// presets, the partner and class panels and the view switch all end here.
void ReportWindow::btnSearch2Click()
{
    RzPanel_Ghs->hide();
    // The filter follows the code the list set; a name typed without picking changes nothing.
    if (tGhsName->text().trimmed().isEmpty()) counterparty().clear();
    if (!spec_.filterSurvivesQuery) cxGrid1->clearFilter();
    // Started afresh each time, so that a class code or sort order of the previous query does not
    // linger when this one sets none.
    lastInput_ = {};
    lastInput_.from = tdate1->date();
    lastInput_.to = tdate2->date();
    lastInput_.counterparty = counterparty();
    lastInput_.key = tKey->text();
    if (DBTreeView) {
        // With classOnlyWhileNamed the tree's current class counts only while the class box has
        // text; blanks alone are no text. Otherwise the tree's class is used even when the box is
        // empty.
        const bool named = !spec_.classOnlyWhileNamed || !tsplb->text().trimmed().isEmpty();
        if (named) lastInput_.classCode = currentClassCode();
    }
    // The summary has a dataset and SQL of its own and returns here, so the line dataset is
    // neither read nor changed.
    if (summaryChosen()) {
        last_ = spec_.summary->sql(lastInput_);
        db::Query& sums = *spec_.summary->dataset();
        sums.setConnection(&currentDb());
        openSql(sums, last_.sql, last_.params);
        return;
    }
    // With requery sorting the order shown in the headers is carried into the new query. Otherwise
    // the clause is empty and the query uses its default order.
    runQuery(spec_.sortRequery ? cxGrid1->orderByClause(spec_.query.sortColumns) : QString());
}

// Expects the conditions in lastInput_ and changes only the order. That lets a header click repeat
// the last query without reading boxes that may have been edited since.
void ReportWindow::runQuery(const QString& orderBy)
{
    lastInput_.orderBy = orderBy;
    last_ = lineQuery(lastInput_);
    db::Query& rows = lines();
    rows.setConnection(&currentDb());
    openSql(rows, last_.sql, last_.params);
}

// Before the first query last_ holds no SQL, and a sort signal then does nothing.
void ReportWindow::cxGrid1ViewDataControllerSortingChanged()
{
    // The last query's conditions in the new order; with no sort left, in the default order.
    if (last_.sql.isEmpty()) return;
    runQuery(cxGrid1->orderByClause(spec_.query.sortColumns));
}

// Narrows the rows already in the grid by their gl_flag, without a new query. An empty flag shows
// all of them again. The next query drops the filter unless the spec sets filterSurvivesQuery.
void ReportWindow::filterPopUpMenu(const QString& flag)
{
    if (summaryChosen()) return;
    if (flag.isEmpty()) {
        cxGrid1->clearFilter();
        return;
    }
    grid::Filter f(true);
    f.add(QStringLiteral("gl_flag"), grid::FilterOp::Equals, flag);
    cxGrid1->setFilter(f);
}

// Copies the gl_djh of the focused row; without one the clipboard keeps what it holds.
void ReportWindow::btnCopyClick()
{
    const int row = cxGrid1->focusedRow();
    if (cxGrid1->rowCount() == 0 || row < 0) return;
    QApplication::clipboard()->setText(cxGrid1->value(row, QStringLiteral("gl_djh")).toString());
}

void ReportWindow::btn_ChaKanClick()
{
    // Summary rows are not documents, so there is nothing to preview in that view.
    if (summaryChosen()) return;
    const int row = cxGrid1->focusedRow();
    if (cxGrid1->rowCount() == 0 || row < 0) return;
    viewDocument(cxGrid1->value(row, QStringLiteral("gl_djh")).toString(), spec_.previews);
}

// Prints the view that is showing, with its own template and dataset.
void ReportWindow::btn_PrinClick()
{
    if (!btn_Prin->isEnabled()) return;
    const bool summary = summaryChosen();
    // Only a spec with printNeedsRows refuses an empty list; other reports print without rows.
    if (spec_.printNeedsRows && (summary ? cxGrid2 : cxGrid1)->rowCount() == 0) return;
    report::Report r;
    if (!report::loadReportTemplate(r, summary ? spec_.summary->listTemplate : spec_.listTemplate)) return;
    r.clearVariables();
    // Values, never expressions: a quote in the company name prints as typed.
    if (spec_.titleVariable && !summary) r.setVariable(QStringLiteral("title"), spec_.caption);
    r.setVariable(QStringLiteral("date1"), fmt::dateText(tdate1->date()));
    r.setVariable(QStringLiteral("date2"), fmt::dateText(tdate2->date()));
    setCompanyVariables(r);
    // Every row of the last query: the grid's data filter is not the print's.
    if (summary)
        r.setDataset(spec_.summary->listDataset, spec_.summary->dataset());
    else
        r.setDataset(spec_.listDataset, &lines());
    r.showReport();
}

void ReportWindow::btn_ExportClick()
{
    // The chosen view's grid, only with rows.
    grid::DBGrid* g = summaryChosen() ? cxGrid2 : cxGrid1;
    // With exportEvenEmpty none of these tests applies, and a grid without rows is exported too.
    if (!spec_.exportEvenEmpty && (!g->query() || !g->query()->isOpen() || g->rowCount() == 0)) return;
    if (!spec_.exportXlsOnly) {
        g->exportWithDialog();
        return;
    }
    const QString path = ui::saveFileAs(QString(), QStringLiteral("Excel 97-2003 工作簿 (*.xls)"));
    // An empty path means that no file was chosen.
    if (path.isEmpty()) return;
    g->exportToFile(path);
}

void ReportWindow::btnGhsSeleClick() { RzPanel_Ghs->showAll(); }

void ReportWindow::tsplbClick()
{
    // A window without a class filter has no panel to show.
    if (!RzPanel_GClass) return;
    showClassPanel(tsplb, RzPanel_GClass, DBTreeView);
}

void ReportWindow::btnOk2Click()
{
    // The text goes in before the query: with classOnlyWhileNamed an empty box would make the
    // query ignore the class just picked.
    tsplb->setText(DBTreeView->currentText());
    hideClassPanel(RzPanel_GClass, tsplb);
    btnSearch2Click();
}

// The box keeps its old text. Where classOnlyWhileNamed is set and the box is empty, a class
// clicked before closing therefore stays out of the query.
void ReportWindow::btnExit2Click()
{
    // The class clicked stays the tree's current one, and the next query uses it.
    hideClassPanel(RzPanel_GClass, tsplb);
}

}  // namespace jxc::reports
