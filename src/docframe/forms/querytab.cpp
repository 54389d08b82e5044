/*
 * Builds a tab where documents are searched, read, printed and exported through three stacked
 * views, one of them current at a time. A search stores the filter boxes in lastFilter_, asks
 * source_ for SQL and opens the current view's list query; the first two views then load a detail
 * for the focused row. A view choice runs from radio to stack page to search, so view() reads the
 * stack while setView() acts through the radio. The view, cancel and hand-over commands take their
 * number from currentDocument(), which knows whether the list or the detail grid names the
 * document.
 */
#include "docframe/forms/querytab.h"

#include "core/dbo.h"
#include "core/forms/datepreset.h"
#include "core/forms/searchkey.h"
#include "core/forms/gridformat.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "docframe/forms/printinrow.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/keymap.h"
#include "platform/ui/kit.h"
#include "posting/cancelaudit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc::docframe {

namespace {

// The arrays of queries, grids, labels and specs are indexed by this number. It must equal the
// view's page number in stack_, because view() casts the page index straight back to a QueryView.
size_t at(QueryView v) { return static_cast<size_t>(v); }

}  // namespace

// For literals: the field name must be Latin-1, while captions and footer labels are read as
// UTF-8, so Chinese text survives. A null footerLabel turns into an empty string, for which
// makeQueryGrid has its own default.
QueryColumn column(const char* field, const char* caption, int width, ColumnRule rule, ColumnFooter footer, bool visible,
                   const char* footerLabel)
{
    // The arguments are QStrings by now, so this picks the overload below and does not call
    // itself.
    return column(QString::fromLatin1(field), QString::fromUtf8(caption), width, rule, footer, visible, QString::fromUtf8(footerLabel));
}

QueryColumn column(const QString& field, const QString& caption, int width, ColumnRule rule, ColumnFooter footer, bool visible,
                   const QString& footerLabel)
{
    return {field, caption, width, rule, footer, visible, footerLabel};
}

// Sets the box label and the panel texts from one noun so that they agree: 客户 gives the label
// 客户名称：. Call it before the spec goes to the QueryTab constructor, which takes its own copy and
// builds the label and the panel from it.
void setPartnerNoun(QueryTabSpec& s, const QString& noun)
{
    s.partnerLabel = noun + QStringLiteral("名称：");
    s.partnerTexts = PartnerFilterTexts::ofNoun(noun);
}

// The footer spreads over two columns: countLabel stands under g_sn and the bare row count under
// g_name. An empty countLabel falls back to 记录数：. In a goods totals view, g_sn is also the field
// whose value showGoodsDetail uses as the key of the detail.
QList<QueryColumn> goodsTotalsColumns(const QString& countLabel)
{
    return {column(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100, ColumnRule::Plain, ColumnFooter::Label, true, countLabel),
            column("g_name", "商品名称", 180, ColumnRule::Plain, ColumnFooter::Number),
            column("dw_name", "单位", 50),
            column("sl", "数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            column("zje", "总金额", 90, ColumnRule::Money, ColumnFooter::Sum),
            column("g_kc", "库存数量", 80, ColumnRule::Qty),
            column("gg_name", "规格型号", 90),
            column("color_name", "颜色", 60, ColumnRule::Colour),
            column("g_bz", "备注", 120),
            column("g_sccs", "生产厂商", 100, ColumnRule::Plain, ColumnFooter::None, false)};
}

// Fills in what the three views have in common and leaves their columns to the caller. The array
// position is the view number. With the prefix "x_" the first view gets the template x_djb.fr3 and
// the dataset x_djb; the dataset name has to match the one used inside the template.
std::array<QueryViewSpec, 3> documentViews(const QString& reportPrefix, const QString& numberField)
{
    std::array<QueryViewSpec, 3> v;
    const QString names[] = {QStringLiteral("djb"), QStringLiteral("hzb"), QStringLiteral("mxb")};
    const QString captions[] = {QStringLiteral("单据表"), QStringLiteral("汇总表"), QStringLiteral("明细表")};
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].radioCaption = captions[i];
        v[i].documentField = QStringLiteral("gl_djh");
        v[i].reportTemplate = reportPrefix + names[i] + QStringLiteral(".fr3");
        v[i].reportDataset = reportPrefix + names[i];
    }
    // These exceptions must follow the loop, which has just set gl_djh in every view. The first
    // view's own list may name its number differently, hence numberField; the other two keep
    // gl_djh.
    v[0].documentField = numberField;
    v[0].detailCaption = QStringLiteral("单据的详细信息：");
    v[1].detailCaption = QStringLiteral("单据详细信息：");
    v[1].detailLabelFields = {QStringLiteral("g_name")};
    // A totals row stands for goods, not for one document, so the number comes from the detail row
    // below it and a double click on the list opens nothing.
    v[1].documentFromDetail = true;
    v[1].listOpensDocument = false;
    return v;
}

// The order of construction matters: the queries must exist before buildView binds grids to them,
// the layout before the filter row and the buttons add to it, and tPartner before the panel that
// serves it. Handlers wired earlier use panel and stack_ only when they run, so nothing may
// trigger a search before this constructor has finished with both.
QueryTab::QueryTab(DocWindow* window, const PartnerSpec& partner, QueryTabSpec spec, const QuerySource& source,
                   ui::KeyMap& keys)
    : QWidget(window), window_(window), spec_(std::move(spec)), source_(source)
{
    for (size_t i = 0; i < 3; ++i) {
        listQueries_[i] = new db::Query(&currentDb(), QStringLiteral("Q_QueryList%1").arg(i), this);
        detailQueries_[i] = new db::Query(&currentDb(), QStringLiteral("Q_QueryDetail%1").arg(i), this);
    }
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    buildFilterRow();
    buildButtons();
    stack_ = new QStackedWidget(this);
    // Pages are added in view order, so page 0 is Documents, 1 GoodsTotals and 2 Lines, the same
    // numbers as the radio ids.
    for (QueryView v : {QueryView::Documents, QueryView::GoodsTotals, QueryView::Lines}) stack_->addWidget(buildView(v));
    lay->addWidget(stack_, 1);
    // A partner list in the spec wins; without one, the list is made from the partner's table,
    // prefix and condition. The callback lets the panel start a search.
    panel = new PartnerFilterPanel(this, tPartner,
                                   spec_.partnerList ? *spec_.partnerList : PartnerFilterList::of(partner.table, partner.prefix, partner.where),
                                   spec_.partnerTexts, [this] { btnSearchClick(); });
    bindKeys(keys);
    resetPeriod();
}

// Creates the period, partner and optional key fields and the view radios, then wires them. tKey
// is created only when the spec has a keyLabel, and later code tests tKey to tell the two layouts
// apart.
void QueryTab::buildFilterRow()
{
    // The cast relies on the constructor having already installed a QVBoxLayout on this widget.
    auto* lay = static_cast<QVBoxLayout*>(layout());
    auto* row = new QHBoxLayout;
    btnMenu = addPeriodFields(row, this, spec_.periodLabel, tdate1, tdate2, [this] { btnSearchClick(); });
    row->addSpacing(12);
    auto* partnerLabel = new QLabel(spec_.partnerLabel, this);
    lPartner = partnerLabel;
    // lDisp is the label whose text changes with the view. It is the partner label here and moves
    // to the key box's label when there is one.
    lDisp = partnerLabel;
    row->addWidget(partnerLabel);
    tPartner = new QLineEdit(this);
    tPartner->setObjectName(spec_.partnerFieldName);
    tPartner->setMaxLength(32);
    // Narrow enough for the whole row to fit the window on a 1024-wide screen; it grows with it.
    tPartner->setMinimumWidth(110);
    refuseSearchSigns(tPartner);
    partnerLabel->setBuddy(tPartner);
    row->addWidget(tPartner, 1);
    btnPartner = ui::pickButton(this);
    // Hidden rather than left out, so btnPartner is a valid pointer in either case.
    btnPartner->setVisible(spec_.partnerPanel);
    row->addWidget(btnPartner);
    if (!spec_.keyLabel.isEmpty()) {
        lDisp = new QLabel(spec_.keyLabel, this);
        row->addWidget(lDisp);
        tKey = new QLineEdit(this);
        tKey->setObjectName(QStringLiteral("tKey"));
        tKey->setMaxLength(32);
        tKey->setMinimumWidth(100);
        refuseSearchSigns(tKey);
        lDisp->setBuddy(tKey);
        row->addWidget(tKey, 1);
    }
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnSearch->setAutoDefault(false);
    row->addWidget(btnSearch);
    // With a key box beside the partner box the filter row has no room left for the view
    // choice on a 1024-wide screen: the radios then follow the commands (buildButtons).
    if (!tKey) row->addSpacing(12);
    auto* group = new QButtonGroup(this);
    for (size_t i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(spec_.views[i].radioCaption, this);
        // The button id is the view number, which the idToggled handler uses both as an index into
        // the specs and as the stack page.
        group->addButton(radios[i], static_cast<int>(i));
        if (!tKey) row->addWidget(radios[i]);
        // A view without a radio caption is not offered to the user, though its page is still
        // built.
        radios[i]->setVisible(!spec_.views[i].radioCaption.isEmpty());
    }
    // Checked before idToggled is wired below: the handler would otherwise run now and use stack_
    // and panel, which do not exist yet.
    radios[0]->setChecked(true);
    tabToCheckedView();
    row->addStretch(1);
    lay->addLayout(row);

    ui::wire(btnSearch, &QPushButton::clicked, this, &QueryTab::btnSearchClick);
    // Without partnerPanel neither the button nor typing reaches the panel, but the panel object
    // is still created, so other methods call it without a null test.
    if (spec_.partnerPanel) {
        ui::wire(btnPartner, &QPushButton::clicked, this, [this] { panel->showAll(); });
        // Without the panel on typing, the text still filters the panel its button showed.
        ui::wire(tPartner, &QLineEdit::textEdited, this, [this] {
            if (spec_.panelOnTyping || panel->shown()) panel->fieldEdited();
        });
    }
    // A radio chosen by mouse or by the arrow keys shows its view and queries it.
    ui::wire(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of view reports twice, once for the radio that goes off and once for the one
        // that comes on; acting on both would query twice.
        if (!checked) return;
        tabToCheckedView();
        const QString& label = spec_.views[static_cast<size_t>(id)].filterLabel;
        // A view's own filterLabel comes first, then the key label if there is a key box, then the
        // partner label. The page must change before the search, because btnSearchClick asks
        // view() which list to open.
        lDisp->setText(label.isEmpty() ? (tKey ? spec_.keyLabel : spec_.partnerLabel) : label);
        stack_->setCurrentIndex(id);
        btnSearchClick();
    });
}

void QueryTab::tabToCheckedView()
{
    // Tab reaches the view choice on the chosen view, where the arrow keys then choose the next
    // one; landing on another one, the arrows only moved the focus and chose nothing.
    for (QRadioButton* r : radios) r->setFocusPolicy(r->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Adds the command row and, when there is a key box, the radios that buildFilterRow created but
// did not place. btnLxdy is made only when the spec has a printInRow, so its users must allow for
// its absence.
void QueryTab::buildButtons()
{
    auto* row = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnView = row->add(QStringLiteral("查看单据"), this, &QueryTab::btnViewClick);
    btnExit = row->add(QStringLiteral("退出"), this, [this] { window_->closeForm(); });
    btnPrint = row->add(QStringLiteral("打印"), this, &QueryTab::btnPrintClick);
    if (spec_.printInRow) btnLxdy = row->add(QStringLiteral("连续打印"), this, &QueryTab::btnLxdyClick);
    btnExport = row->add(QStringLiteral("导出"), this, &QueryTab::btnExportClick);
    btnUnChk = row->add(QStringLiteral("取消审核"), this, &QueryTab::btnUnChkClick);
    // wholeButtons keeps the order of spec_.wholeCommands: applyRights and wholeDocument use one
    // index for both. The lambda copies i, as the loop variable is gone by the time of the click.
    for (int i = 0; i < spec_.wholeCommands.size(); ++i)
        wholeButtons << row->add(spec_.wholeCommands[i].caption, this, [this, i] { wholeDocument(i); });
    for (const QueryCommand& c : spec_.commands) commandButtons << row->add(c.caption, this, c.run);
    if (tKey) {
        row->addSpacing(12);
        for (QRadioButton* r : radios) row->addWidget(r);
    }
    row->stretch();
    // This also reaches the buttons of the filter row. In a dialog an auto-default button can take
    // the Enter key, which bindKeys uses for searching.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Creates the columns with their footers; number formats and the visibility that depends on
// settings come later from applyQueryColumnRules. The same column list must be passed there, since
// it looks the columns up by field.
grid::DBGrid* makeQueryGrid(QWidget* parent, db::Query* q, const QList<QueryColumn>& columns)
{
    auto* g = new grid::DBGrid(parent);
    g->setQuery(q);
    g->setFooterVisible(true);
    for (const QueryColumn& c : columns) {
        grid::Column* col = g->addColumn(c.field, c.caption, c.width);
        col->setVisible(c.visible);
        if (c.rule == ColumnRule::Money || c.rule == ColumnRule::Qty || c.rule == ColumnRule::Cost) col->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        switch (c.footer) {
        case ColumnFooter::None: break;
        case ColumnFooter::Count:
            // Count puts label and number in one cell, with a format such as 记录数：0. Number shows
            // the bare count, and Label shows text alone, so those two are used side by side.
            col->setSummary(grid::SummaryKind::Count, (c.footerLabel.isEmpty() ? QStringLiteral("记录数：") : c.footerLabel) + u'0');
            break;
        case ColumnFooter::Number: col->setSummary(grid::SummaryKind::Count, QStringLiteral("0")); break;
        case ColumnFooter::Sum: col->setSummary(grid::SummaryKind::Sum); break;
        case ColumnFooter::Label:
            col->setSummary(grid::SummaryKind::Text, c.footerLabel.isEmpty() ? QStringLiteral("记录数：") : c.footerLabel);
            break;
        }
    }
    return g;
}

// Each menu has its own cancel action; cancelActions gathers them so that applyRights can switch
// them together with btnUnChk. The grid owns the menu.
QMenu* QueryTab::makePopup(grid::DBGrid* g)
{
    auto* menu = new QMenu(g);
    ui::wire(menu->addAction(QStringLiteral("查看单据(&Y)")), &QAction::triggered, this, &QueryTab::btnViewClick);
    QAction* cancel = menu->addAction(QStringLiteral("取消审核(&Z)"));
    cancelActions << cancel;
    ui::wire(cancel, &QAction::triggered, this, &QueryTab::btnUnChkClick);
    g->setPopupMenu(menu);
    return menu;
}

// Builds one page: the list on top and, if the spec has a detailCaption, a detail pane below. The
// popup goes to the grid that names the document, in line with currentDocument().
QWidget* QueryTab::buildView(QueryView v)
{
    const QueryViewSpec& s = spec_.views[at(v)];
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    grid::DBGrid* list = makeQueryGrid(split, listQueries_[at(v)], s.columns);
    if (!s.gridName.isEmpty()) list->setObjectName(s.gridName);
    lists_[at(v)] = list;
    // The filter row belongs to the document list alone, which is why btnSearchClick clears the
    // filter of that one list.
    if (v == QueryView::Documents) list->setFilterRowVisible(true);
    if (s.listOpensDocument) ui::wire(list, &grid::DBGrid::cellDoubleClicked, this, &QueryTab::btnViewClick);
    if (!s.documentFromDetail) makePopup(list);
    split->addWidget(list);
    // Without a caption no entry is made in details_ and detailLabels_, so code that uses them
    // tests for null first.
    if (!s.detailCaption.isEmpty()) {
        auto* bottom = new QWidget(split);
        auto* lay = new QVBoxLayout(bottom);
        lay->setContentsMargins(0, 4, 0, 0);
        auto* head = new QHBoxLayout;
        auto* caption = new QLabel(s.detailCaption, bottom);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        head->addWidget(caption);
        detailLabels_[at(v)] = new QLabel(bottom);
        head->addWidget(detailLabels_[at(v)], 1);
        lay->addLayout(head);
        grid::DBGrid* detail = makeQueryGrid(bottom, detailQueries_[at(v)], s.detailColumns);
        if (!s.detailGridName.isEmpty()) detail->setObjectName(s.detailGridName);
        details_[at(v)] = detail;
        lay->addWidget(detail, 1);
        ui::wire(detail, &grid::DBGrid::cellDoubleClicked, this, &QueryTab::btnViewClick);
        if (s.documentFromDetail) makePopup(detail);
        split->addWidget(bottom);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
    }
    // The detail follows the list's current row: a click, the arrow and page keys.
    if (v == QueryView::Documents) ui::wire(list, &grid::DBGrid::focusedRowChanged, this, &QueryTab::showDocumentDetail);
    // The Lines view has no such handler: its rows do not drive a detail.
    if (v == QueryView::GoodsTotals) ui::wire(list, &grid::DBGrid::focusedRowChanged, this, &QueryTab::showGoodsDetail);
    return split;
}

// Key handling depends on the focus and on whether the partner panel is open. The conditional
// handlers return true when they have used the key and false when it was not meant for them.
void QueryTab::bindKeys(ui::KeyMap& keys)
{
    keys.on(Qt::Key_F2, [this] { btnSearchClick(); });
    // F5 takes the panel's row; without the panel it saves nothing from this tab.
    keys.on(Qt::Key_F5, [this] {
        if (panel->shown()) panel->ok();
    });
    keys.when(QKeyCombination(Qt::Key_Escape), [this] {
        if (!panel->shown()) return false;
        panel->exit();
        return true;
    });
    keys.when(QKeyCombination(Qt::Key_Return), [this] {
        QWidget* f = QApplication::focusWidget();
        // This test must come first: tPartner also matches the condition below, which would search
        // instead of taking the panel's row.
        if (f == tPartner && panel->shown()) {
            panel->ok();
            return true;
        }
        // Enter in a filter box runs the query.
        if (f == tPartner || (tKey && f == tKey) || f == tdate1 || f == tdate2 || (f && (tdate1->isAncestorOf(f) || tdate2->isAncestorOf(f)))) {
            btnSearchClick();
            return true;
        }
        return false;
    });
    // The arrows move the panel's row only while the partner box has the focus; elsewhere, as in a
    // grid, they keep their usual meaning. The lambda copies k for each of the two keys.
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {
        keys.when(QKeyCombination(k), [this, k] {
            if (!panel->shown() || QApplication::focusWidget() != tPartner) return false;
            panel->moveRow(k == Qt::Key_Down ? 1 : -1);
            return true;
        });
    }
    // The context-menu key opens the popup of the grid that has the focus, at its current row.
    keys.when(QKeyCombination(Qt::Key_Menu), [this] {
        QWidget* f = QApplication::focusWidget();
        for (size_t i = 0; i < 3; ++i) {
            for (grid::DBGrid* g : {lists_[i], details_[i]}) {
                // The focus sits on a widget inside the DBGrid, hence isAncestorOf. The pointer
                // test comes first because a view may have no detail grid.
                if (!g || !f || !g->isAncestorOf(f) || !g->popupMenu()) continue;
                QTableView* view = g->view();
                const QRect r = view->visualRect(view->currentIndex());
                // With no current row the rectangle is invalid, and the menu opens near the top
                // left corner of the grid instead.
                g->popupMenu()->popup(view->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(8, 8)));
                return true;
            }
        }
        return false;
    });
}

// On 15 March the period becomes 1 to 15 March, or 1 February to 15 March with
// periodFromPreviousMonth. Going back from the first of the month avoids short-month trouble, and
// in January it leads to 1 December of the year before.
void QueryTab::resetPeriod()
{
    const QDate today = fmt::today();
    const QDate monthStart(today.year(), today.month(), 1);
    tdate1->setDate(spec_.periodFromPreviousMonth ? monthStart.addMonths(-1) : monthStart);
    tdate2->setDate(today);
}

// True when this tab's page is the one in front. It expects the tab to sit directly on a page of
// cxPage; a widget in between would make it false for good.
bool QueryTab::isShown() const { return isVisible() && window_->cxPage->currentWidget() == parentWidget(); }

// Sets the enabled state that btnPrintClick, btnUnChkClick and wholeDocument check again before
// acting. A cancelRight of 0 needs no right, and spec_.commands follow the cancel right too. A
// whole-document command needs any one of its rights, or none if its list is empty.
void QueryTab::applyRights()
{
    // A spec without an amountsShown function means that amounts may be shown.
    const bool amounts = !spec_.amountsShown || spec_.amountsShown();
    btnPrint->setEnabled(amounts);
    const bool mayCancel = spec_.cancelRight == 0 || hasRight(spec_.rightColumn, spec_.cancelRight);
    btnUnChk->setEnabled(mayCancel);
    for (QPushButton* b : commandButtons) b->setEnabled(mayCancel);
    for (QAction* a : cancelActions) a->setEnabled(mayCancel);
    for (int i = 0; i < spec_.wholeCommands.size(); ++i) {
        const QList<int>& rights = spec_.wholeCommands[i].anyOfRights;
        bool allowed = rights.isEmpty();
        for (int r : rights) allowed = allowed || hasRight(spec_.rightColumn, r);
        wholeButtons[i]->setEnabled(allowed);
    }
}

// Formats money and quantity columns, and gives a Sum footer the same kind of format as the cells
// above it. Columns under other rules are left as they are.
void applyQueryColumnFormats(grid::DBGrid* g, const QList<QueryColumn>& columns)
{
    for (const QueryColumn& c : columns) {
        grid::Column* col = g->column(c.field);
        switch (c.rule) {
        case ColumnRule::Money:
        case ColumnRule::Cost:
            setMoneyColumnFormat(col);
            if (c.footer == ColumnFooter::Sum) setMoneySummaryFormat(col);
            break;
        case ColumnRule::Qty:
            setQtyColumnFormat(col);
            if (c.footer == ColumnFooter::Sum) setQtySummaryFormat(col);
            break;
        default: break;
        }
    }
}

// A rule can hide a column but not reveal one: c.visible is the starting point, so g_sccs,
// declared invisible, stays hidden whatever the settings. Visibility is worked out from the spec
// on each call, so a column hidden earlier returns once its setting allows it. Cost follows
// showCostPrice and not `amounts`.
void applyQueryColumnRules(grid::DBGrid* g, const QList<QueryColumn>& columns, bool amounts)
{
    applyQueryColumnFormats(g, columns);
    for (const QueryColumn& c : columns) {
        bool shown = c.visible;
        switch (c.rule) {
        case ColumnRule::Plain:
        case ColumnRule::Qty: break;
        case ColumnRule::Money: shown = shown && amounts; break;
        case ColumnRule::Colour: shown = shown && isTrueFlag(csYs); break;
        case ColumnRule::Number2: shown = shown && isTrueFlag(csYsdh); break;
        case ColumnRule::PartNo: shown = shown && isTrueFlag(csCs021); break;
        case ColumnRule::Note: shown = shown && isFlagNotOff(csPossk); break;
        case ColumnRule::Cost: shown = shown && showCostPrice; break;
        case ColumnRule::Shelf: shown = shown && isTrueFlag(csHuojia); break;
        case ColumnRule::Project: shown = shown && isTrueFlag(csCs026); break;
        }
        g->column(c.field)->setVisible(shown);
    }
}

// Renews the number formats without touching which columns are visible; applyColumnRules does
// both.
void QueryTab::applyColumnFormats()
{
    for (size_t i = 0; i < 3; ++i) {
        if (lists_[i]) applyQueryColumnFormats(lists_[i], spec_.views[i].columns);
        if (details_[i]) applyQueryColumnFormats(details_[i], spec_.views[i].detailColumns);
    }
}

void QueryTab::applyColumnRules()
{
    const bool amounts = !spec_.amountsShown || spec_.amountsShown();
    for (size_t i = 0; i < 3; ++i) {
        if (lists_[i]) applyQueryColumnRules(lists_[i], spec_.views[i].columns, amounts);
        if (details_[i]) applyQueryColumnRules(details_[i], spec_.views[i].detailColumns, amounts);
    }
}

// Brings the tab to its starting state and ends in exactly one search. With a key box that box is
// cleared and the partner text stays; without one the partner text is cleared.
void QueryTab::enter()
{
    applyRights();
    applyColumnRules();
    panel->hide();
    if (tKey) tKey->clear();
    else tPartner->clear();
    if (spec_.periodOnEnter) resetPeriod();
    // setView searches through the radio, so returning here keeps the search below from running a
    // second time.
    if (!spec_.keepViewOnEnter && view() != QueryView::Documents) {
        setView(QueryView::Documents);  // the radio's choice queries the view
        return;
    }
    btnSearchClick();
}

// An empty stack reports index -1, which is raised to 0 and so reads as Documents.
QueryView QueryTab::view() const { return static_cast<QueryView>(std::max(0, stack_->currentIndex())); }

// Checking a radio that is already checked emits no signal, so in that case the search is started
// directly. Otherwise the idToggled handler changes the page and searches.
void QueryTab::setView(QueryView v)
{
    if (view() == v && radios[at(v)]->isChecked()) {
        btnSearchClick();
        return;
    }
    radios[at(v)]->setChecked(true);
}

QueryFilter QueryTab::filter() const
{
    QueryFilter f = QueryFilter::make(tdate1->date(), tdate2->date(), tPartner->text(), panel->anyTexts());
    if (tKey) f.key = safeSqlText(tKey->text().trimmed());
    return f;
}

// Opens the list of the current view only; the other two keep their old rows until they are
// chosen, which searches again. The detail labels are emptied first so that no text of the
// previous result remains.
void QueryTab::btnSearchClick()
{
    for (QLabel* l : detailLabels_)
        if (l) l->clear();
    panel->hide();
    lists_[at(QueryView::Documents)]->clearFilter();
    // Kept for showGoodsDetail: the detail must use the filter its list was opened with, even if
    // the user has edited the boxes since.
    lastFilter_ = filter();
    const QueryView v = view();
    listQueries_[at(v)]->setConnection(&currentDb());
    // The source may offer an on-demand form of the list; the plain SQL is requested only if it
    // does not.
    if (const auto onDemand = source_.listOnDemand(v, lastFilter_)) {
        listQueries_[at(v)]->openOnDemand(*onDemand);
    } else {
        const QuerySql q = source_.list(v, lastFilter_);
        listQueries_[at(v)]->open(q.sql, q.params);
    }
    // Called directly, as the focused row may have the same number before and after the search;
    // the detail then does not depend on focusedRowChanged.
    if (v == QueryView::Documents) showDocumentDetail();
    if (v == QueryView::GoodsTotals) showGoodsDetail();
    // A tab in the background must not pull the focus to itself. The goods totals list does not
    // take it either.
    if (isShown() && v != QueryView::GoodsTotals) lists_[at(v)]->view()->setFocus();
}

// Gives an empty string when the query is closed, the list is empty or no row has the focus.
// Callers take empty to mean that there is no row.
QString QueryTab::currentListValue(QueryView v, const QString& field) const
{
    grid::DBGrid* g = lists_[at(v)];
    if (!listQueries_[at(v)]->isOpen() || g->rowCount() == 0 || g->focusedRow() < 0) return {};
    return g->value(g->focusedRow(), field).toString();
}

void QueryTab::showDocumentDetail()
{
    const QueryView v = QueryView::Documents;
    const QString number = currentListValue(v, spec_.views[at(v)].documentField);
    showDetail(v, number, [&] { return source_.documentDetail(number); });
}

// The key is g_sn. Where the list splits goods by a further field, detailGroupField names it and
// its value narrows the detail as well, since g_sn alone would not tell two such rows apart.
void QueryTab::showGoodsDetail()
{
    const QueryView v = QueryView::GoodsTotals;
    const QueryViewSpec& s = spec_.views[at(v)];
    const QString goods = currentListValue(v, QStringLiteral("g_sn"));
    showDetail(v, goods, [&] {
        return s.detailGroupField.isEmpty()
                   ? source_.goodsDetail(goods, lastFilter_)
                   : source_.goodsDetailInGroup(goods, currentListValue(v, s.detailGroupField), lastFilter_);
    });
}

// An empty key closes the detail, so no rows of an earlier document stay on screen. The sql
// callback runs only with a key and before this method returns, which lets the callers capture
// their locals by reference.
void QueryTab::showDetail(QueryView v, const QString& key, const std::function<QuerySql()>& sql)
{
    const QueryViewSpec& s = spec_.views[at(v)];
    db::Query* detail = detailQueries_[at(v)];
    QLabel* label = detailLabels_[at(v)];
    if (key.isEmpty()) {
        detail->close();
        if (label) label->clear();
        return;
    }
    QStringList parts;
    for (const QString& f : s.detailLabelFields) parts << currentListValue(v, f);
    // The label joins the list row's values: two fields holding A and B with the separator " / "
    // give "A / B". With no label fields it is empty.
    if (label) label->setText(parts.join(s.detailLabelSeparator));
    const QuerySql q = sql();
    detail->setConnection(&currentDb());
    detail->open(q.sql, q.params);
}

// Reads the number from the grid that holds it: for a view with documentFromDetail that is the
// detail's focused row, for others the list's. It is empty under the same conditions as
// currentListValue, and also when there is no detail grid.
QString QueryTab::currentDocument() const
{
    const QueryView v = view();
    const QueryViewSpec& s = spec_.views[at(v)];
    if (!s.documentFromDetail) return currentListValue(v, s.documentField);
    grid::DBGrid* g = details_[at(v)];
    if (!g || !detailQueries_[at(v)]->isOpen() || g->rowCount() == 0 || g->focusedRow() < 0) return {};
    return g->value(g->focusedRow(), s.documentField).toString();
}

void QueryTab::btnViewClick()
{
    const QString number = currentDocument();
    // Rows of other kinds (a return beside the goods' receipts) are not this window's to show.
    if (number.isEmpty() || !number.startsWith(spec_.documentPrefix)) return;
    if (spec_.viewDocument) spec_.viewDocument(number);
}

// Prints the current view's list as it was last opened, without querying again. With
// printNeedsRows an empty or closed list prints nothing; without it the report may come out with
// no rows.
void QueryTab::btnPrintClick()
{
    if (!btnPrint->isEnabled()) return;
    const QueryView v = view();
    const QueryViewSpec& s = spec_.views[at(v)];
    grid::DBGrid* g = lists_[at(v)];
    db::Query* rows = listQueries_[at(v)];
    if (s.printNeedsRows && (!rows->isOpen() || g->rowCount() == 0)) return;
    report::Report r;
    if (!report::loadReportTemplate(r, s.reportTemplate)) return;
    r.clearVariables();
    setCompanyVariables(r);
    r.setVariable(QStringLiteral("date1"), fmt::dateText(tdate1->date()));
    r.setVariable(QStringLiteral("date2"), fmt::dateText(tdate2->date()));
    // If titleAnyPartner is A and titleValue is B, an empty partner box gives the title AB and a
    // box holding C gives CB. With no titleAnyPartner the title is just B.
    if (!s.titleVariable.isEmpty()) {
        QString title = s.titleValue;
        if (!s.titleAnyPartner.isEmpty()) {
            const QString partner = tPartner->text().trimmed();
            title = (partner.isEmpty() ? s.titleAnyPartner : partner) + title;
        }
        r.setVariable(s.titleVariable, title);
    }
    report::Report::RowFilter only;
    const grid::Filter f = g->filter();
    // `only` stays empty unless the view prints its grid filter and one is set. The lambda holds
    // its own copy of the filter, so it does not refer back to the grid.
    if (s.printsGridFilter && !f.isEmpty()) only = [f](const db::Query& q, int row) { return f.matchesRow(q, row, false); };
    r.setDataset(s.reportDataset, rows, only);
    r.showReport();
}

// Takes the numbers from the grid in row order and hands them to printInRow, which asks the user
// first. An empty list ends there without a question, and a number listed twice would be printed
// twice.
void QueryTab::btnLxdyClick()
{
    if (!btnLxdy || !spec_.printInRow) return;
    if (view() != QueryView::Documents) {
        ui::showInfo(kPrintInRowOnlyInDocumentsText);
        return;
    }
    grid::DBGrid* g = lists_[at(QueryView::Documents)];
    if (!listQueries_[at(QueryView::Documents)]->isOpen()) return;
    const QString field = spec_.views[at(QueryView::Documents)].documentField;
    QStringList numbers;
    for (int r = 0; r < g->rowCount(); ++r) numbers << g->value(r, field).toString();
    printInRow(*window_, numbers, *spec_.printInRow);
}

void QueryTab::btnExportClick()
{
    grid::DBGrid* g = lists_[at(view())];
    if (listQueries_[at(view())]->isOpen() && g->rowCount() > 0) g->exportWithDialog();
}

// Serves the button and the popup actions, so the right is checked here through the button's
// state. Cancelling is offered in the Documents view alone; elsewhere a message says so.
void QueryTab::btnUnChkClick()
{
    if (!btnUnChk->isEnabled()) return;
    if (view() != QueryView::Documents) {
        ui::showInfo(spec_.cancelOnlyText);
        return;
    }
    const QString number = currentDocument();
    if (number.isEmpty() || !spec_.cancelAudit) return;
    // Cleared before the call, so an "ok" left by an earlier cancellation cannot pass for the
    // result of this one.
    unChkResult.clear();
    const cmd::Outcome o = spec_.cancelAudit(number);
    // A document cancelled on another workstation meanwhile: the list shows it as it is now.
    const bool stale = o.status == cmd::Status::Nothing && o.reason == posting::NotAudited;
    if (unChkResult == QLatin1String("ok") || stale) {
        // Refresh the list first: the detail takes its key from the row that has the focus
        // afterwards.
        listQueries_[at(QueryView::Documents)]->refresh();
        showDocumentDetail();
    }
}

// Passes the current number on through the command's handover variable and closes the window. The
// number must be written before closeForm, so that it is already there for whatever runs on
// closing. With no document or no handover target the window stays open.
void QueryTab::wholeDocument(int index)
{
    const WholeDocumentCommand& c = spec_.wholeCommands[index];
    if (!wholeButtons[index]->isEnabled()) return;
    if (view() != QueryView::Documents) {
        ui::showInfo(c.onlyInDocumentsText);
        return;
    }
    const QString number = currentDocument();
    if (number.isEmpty() || !c.handover) return;
    *c.handover = number;
    window_->closeForm();
}

}  // namespace jxc::docframe
