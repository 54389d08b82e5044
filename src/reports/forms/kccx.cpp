/*
 * Lists goods stock by key, goods class and an optional stock range, and prints it, exports it or
 * opens the ledger detail of a row. A query gathers the boxes into a StockQueryInput; openRows()
 * remembers it in shown_ and opens Q_Kccx on demand. A header click starts again from shown_
 * instead of the boxes, so it only reorders what was last asked for. Activation resets the boxes
 * and loads the grid layout before settings and rights decide on the columns. Q_Kccx and Q_GClass5
 * belong to the shared data module, so another window can close the class list in between.
 */
#include "reports/forms/kccx.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/gridmsg.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"
#include "reports/forms/classmarks.h"
#include "reports/stockqueries.h"
#include "platform/format/u16.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_Kccx> F_Kccx;

TF_Kccx::TF_Kccx()
{
    setObjectName(s(u"F_Kccx"));
    setWindowTitle(s(u"库存查询"));
    auto* lay = new QVBoxLayout(this);

    auto* buttons = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btn_Mx = buttons->add(s(u"查看明细"), this, &TF_Kccx::btn_MxClick);
    btn_Prin = buttons->add(s(u"打印"), this, &TF_Kccx::btn_PrinClick);
    btn_Export = buttons->add(s(u"导出"), this, &TF_Kccx::btn_ExportClick);
    btn_Exit = buttons->add(s(u"退出"), this, [this] { closeForm(); });
    buttons->stretch();
    lay->addLayout(buttons);

    auto* bar = new QHBoxLayout;
    tsplb = reports::addClassBox(bar, this, 110, [this] { tsplbClick(); });
    bar->addSpacing(8);
    auto* keyLabel = new QLabel(s(u"商品相关信息："), this);
    bar->addWidget(keyLabel);
    tKey = new QLineEdit(this);
    tKey->setObjectName(s(u"tKey"));
    tKey->setMinimumWidth(120);
    refuseSearchSigns(tKey);
    // Brings the box's key presses to eventFilter(), where Enter runs the query.
    tKey->installEventFilter(this);
    keyLabel->setBuddy(tKey);
    bar->addWidget(tKey, 2);
    bar->addSpacing(8);
    cbKc = new QCheckBox(s(u"当前库存"), this);
    ui::wire(cbKc, &QCheckBox::clicked, this, &TF_Kccx::cbKcClick);
    bar->addWidget(cbKc);
    // The loop goes over the addresses of the two members, so each new editor lands in tKc1 or
    // tKc2 itself. Both show two decimals: 5 appears as 5.00.
    for (grid::CurrencyEdit** e : {&tKc1, &tKc2}) {
        *e = new grid::CurrencyEdit(this);
        fmt::NumberFormat f = (*e)->format();
        f.decimalPlaces = 2;
        f.displayFormat = s(u"0.00");
        (*e)->setFormat(f);
        (*e)->setFixedWidth(80);
    }
    bar->addWidget(tKc1);
    bar->addWidget(new QLabel(s(u"至"), this));
    bar->addWidget(tKc2);
    btnSearch = new QPushButton(s(u"查询(F2)"), this);
    ui::wire(btnSearch, &QPushButton::clicked, this, &TF_Kccx::btnSearchClick);
    bar->addWidget(btnSearch);
    lay->addLayout(bar);

    cxGrid1 = new grid::DBGrid(this);
    cxGrid1->setObjectName(s(u"cxGrid1"));
    // The grid is bound to the query once, here; the query itself is opened by openRows().
    cxGrid1->setQuery(&F_DataModule->Q_Kccx);
    cxGrid1->setFooterVisible(true);
    // The list is read as it comes into sight: a header click orders it in the database, where a
    // sort of the grid's own would first read every row.
    cxGrid1->setSortMode(grid::SortMode::Requery);
    struct Col {
        const char16_t* field;
        const char16_t* caption;
        int width;
    };
    for (const Col& c : {Col{u"g_sn", u"商品编号", 100}, Col{u"g_name", u"商品名称", 150}, Col{u"gc_name", u"商品类别", 90},
                         Col{u"dw_name", u"单位", 50}, Col{u"gg_name", u"产品规格", 80}, Col{u"g_kc", u"当前库存", 80},
                         Col{u"g_pjjj", u"成本价", 80}, Col{u"kcpjje", u"库存金额", 90}, Col{u"g_sj", u"核算价", 80},
                         Col{u"hsje", u"核算金额", 90}, Col{u"g_zdkc", u"最低库存", 70}, Col{u"color_name", u"颜色", 60},
                         Col{u"hj_name", u"所在货架", 80}, Col{u"dw_name2", u"单位2", 50}, Col{u"fzkc", u"单位2库存", 80},
                         Col{u"g_zhxs", u"转换系数", 70}, Col{u"g_sccs", u"产品产地", 90}, Col{u"g_bz", u"备注", 120}})
        cxGrid1->addColumn(s(c.field), s(c.caption), c.width);
    // The footer's label and its count sit in neighbouring columns: the text under g_sn and the
    // number under g_name read together as "记录数： 42".
    cxGrid1->column(s(u"g_sn"))->setSummary(grid::SummaryKind::Text, s(u"记录数："));
    cxGrid1->column(s(u"g_name"))->setSummary(grid::SummaryKind::Count, s(u"0"));
    // Only quantities and amounts are summed; unit prices and the conversion factor have no
    // footer, as their total would mean nothing.
    for (const char16_t* f : {u"g_kc", u"hsje", u"kcpjje", u"fzkc"}) cxGrid1->column(s(f))->setSummary(grid::SummaryKind::Sum);
    // Goods below their minimum stock stand out.
    cxGrid1->setRowColor([this](int row) {
        const QVariant kc = cxGrid1->value(row, s(u"g_kc"));
        const QVariant zdkc = cxGrid1->value(row, s(u"g_zdkc"));
        if (kc.isNull() || zdkc.isNull()) return QColor();
        return kc.toDouble() < zdkc.toDouble() ? kFigureRed : QColor();
    });
    lay->addWidget(cxGrid1, 1);
    const GridLayoutMenu layoutMenu = makeGridLayoutMenu(this, cxGrid1, [this] { N_LayoutClick(); });
    barPopupMenu = layoutMenu.menu;
    N_Layout = layoutMenu.command;
    ui::wire(cxGrid1, &grid::DBGrid::sortChanged, this, &TF_Kccx::cxGrid1SortChanged);
    ui::wire(cxGrid1, &grid::DBGrid::cellDoubleClicked, this, &TF_Kccx::btn_MxClick);
    // Return and the keypad's Enter are different key codes in Qt, so both are tested.
    ui::wire(cxGrid1, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btn_MxClick();
    });

    const reports::ClassPanel panel =
        reports::makeClassPanel(this, {}, [this] { btnOk2Click(); }, [this] { btnExit2Click(); });
    RzPanel_GClass = panel.frame;
    DBTreeView = panel.tree;
    btnOk2 = panel.ok;
    btnExit2 = panel.exit;
    // Runs after the class panel is made, so that its two buttons are there to be found too. An
    // auto-default button in a dialog would take the Enter that is meant for the key box or the
    // grid.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    // Esc first closes the class panel floating over the list, as its 退出 does; then the window.
    keys().escape([this] {
        if (RzPanel_GClass->isVisible()) {
            btnExit2Click();
        } else {
            closeForm();
        }
    });
    keys().on(Qt::Key_F2, [this] { btnSearchClick(); });
    resize(1100, 640);
}

// The order matters: the boxes are emptied and the classes opened before the query that reads
// them, and the layout is loaded before columns are shown or hidden, so that settings and rights
// have the last word over it.
void TF_Kccx::FormActivate()
{
    applyUiFontSize(this);
    tsplb->clear();
    tKey->clear();
    tKc1->setValue(0);
    tKc2->setValue(0);
    cbKc->setChecked(false);
    loadGridLayout(s(u"kccx"), cxGrid1);
    openClasses();
    cxGrid1->column(s(u"color_name"))->setVisible(isFlagNotOff(csYs));
    cxGrid1->column(s(u"hj_name"))->setVisible(isFlagNotOff(csHuojia));
    cxGrid1->column(s(u"g_sccs"))->setVisible(isFlagNotOff(csChandi));
    // setChecked() does not emit clicked(), so the range boxes are brought in line with the tick
    // by hand.
    cbKcClick();
    btnSearchClick();
    applyColumnRules();
    // The clerk types or scans a goods item first: the window opens on the key box.
    tKey->setFocus();
}

// Summary formats go only to the columns that have a sum; g_zdkc has none and gets a cell format
// alone.
void TF_Kccx::applyColumnFormats()
{
    for (const char16_t* f : {u"g_kc", u"fzkc"}) setQtySummaryFormat(cxGrid1->column(s(f)));
    for (const char16_t* f : {u"g_kc", u"fzkc", u"g_zdkc"}) setQtyColumnFormat(cxGrid1->column(s(f)));
    for (const char16_t* f : {u"g_pjjj", u"kcpjje", u"g_sj", u"hsje"}) setMoneyColumnFormat(cxGrid1->column(s(f)));
    for (const char16_t* f : {u"kcpjje", u"hsje"}) setMoneySummaryFormat(cxGrid1->column(s(f)));
}

// Sets the formats, then the visibility that depends on settings and price rights. It must follow
// loadGridLayout(), whose result it overrides for these columns.
void TF_Kccx::applyColumnRules()
{
    applyColumnFormats();
    const bool second = isTrueFlag(csCs003);
    for (const char16_t* f : {u"dw_name2", u"fzkc", u"g_zhxs"}) cxGrid1->column(s(f))->setVisible(second);
    cxGrid1->column(s(u"g_pjjj"))->setVisible(showCostPrice);
    cxGrid1->column(s(u"g_sj"))->setVisible(showSalePrice);
    // Both amounts need both rights: a user who may see only the cost price sees g_pjjj but
    // neither kcpjje nor hsje, and cannot print.
    for (const char16_t* f : {u"kcpjje", u"hsje"}) cxGrid1->column(s(f))->setVisible(showCostPrice && showSalePrice);
    btn_Prin->setEnabled(showCostPrice && showSalePrice);
}

// Also called after the detail window has closed the shared class list, so it must work at any
// time while the window is open, not just on activation.
void TF_Kccx::openClasses()
{
    RzPanel_GClass->hide();
    reports::reloadClassTree(DBTreeView, true);
}

void TF_Kccx::FormClose()
{
    RzPanel_GClass->hide();
    F_DataModule->Q_Kccx.close();
    F_DataModule->Q_GClass5.close();
}

// Only enables the range boxes; the list changes with the next query.
void TF_Kccx::cbKcClick()
{
    tKc1->setEnabled(cbKc->isChecked());
    tKc2->setEnabled(cbKc->isChecked());
}

// Reads the boxes afresh and keeps the grid's current sort, so a new search comes back in the
// order the headers show. The class is the tree's current one; the text in tsplb is not consulted.
void TF_Kccx::btnSearchClick()
{
    cxGrid1->clearFilter();
    reports::StockQueryInput in;
    in.classCode = reports::currentClassCode();
    in.key = tKey->text();
    // Without the tick stockRange stays unset. With the tick and untouched boxes the range is 0 to
    // 0, which is not the same as no range.
    if (cbKc->isChecked()) {
        // F2 can start the query while the cursor is still in a range box, so the typed text is
        // committed before value() is read.
        tKc1->commit();
        tKc2->commit();
        in.stockRange = std::make_pair(tKc1->value(), tKc2->value());
    }
    in.sortField = cxGrid1->sortField();
    in.descending = cxGrid1->sortOrder() == Qt::DescendingOrder;
    openRows(in);
}

// Every read of the list goes through here, which keeps shown_ equal to the conditions of the rows
// on screen; cxGrid1SortChanged() relies on that.
void TF_Kccx::openRows(const reports::StockQueryInput& in)
{
    shown_ = in;
    db::Query& rows = F_DataModule->Q_Kccx;
    rows.setConnection(&currentDb());
    // A screenful of a large catalogue is read, not all of it; the footer's figures come with
    // every row's key.
    rows.openOnDemand(reports::stockQueryOnDemand(in));
}

void TF_Kccx::cxGrid1SortChanged(const QString& field, Qt::SortOrder order)
{
    // No sort any more: the list stays in the order it was last read in.
    if (field.isEmpty() || !reports::stockQuerySorts(field) || !F_DataModule->Q_Kccx.isOpen()) return;
    // The rows the list shows now, in the new order, on the same goods item: a box edited since
    // is not queried by a header click.
    const int row = cxGrid1->focusedRow();
    // The id is taken before openRows(), because reopening the query replaces the rows that the
    // row number refers to. It stays null when no row has the focus, and then nothing is located.
    const QVariant id = row >= 0 ? cxGrid1->value(row, s(u"id")) : QVariant();
    reports::StockQueryInput in = shown_;
    in.sortField = field;
    in.descending = order == Qt::DescendingOrder;
    openRows(in);
    // By the key every row holds at once: no row is read to find it.
    if (!id.isNull()) cxGrid1->locate(s(u"id"), id);
}

// Opens the detail through the window registry. Reached from the button, a double click and Enter,
// so it checks for itself that a row has the focus.
void TF_Kccx::btn_MxClick()
{
    const int row = cxGrid1->focusedRow();
    if (cxGrid1->rowCount() == 0 || row < 0) return;
    const WindowFactory* f = findWindow(s(u"TF_Jxcmx"));
    if (!f || !f->instance) return;
    // The detail is the ledger-detail report: its right holds here too.
    if (!mayOpenWindow(s(u"TF_Jxcmx"))) return;
    const WindowFactory detail = *f;
    // The goods code is handed over in a global. It has to be set before instance() and
    // showModal(), and is cleared afterwards so that a later opening of the detail does not start
    // on this item.
    toJxcmxGoodsSn = cxGrid1->value(row, s(u"g_sn")).toString();
    const QString name = cxGrid1->value(row, s(u"g_name")).toString();
    if (ui::Form* w = detail.instance()) {
        w->setWindowTitle(s(u"商品库存明细表(") + name + QLatin1Char(')'));
        w->showModal();
    }
    // Released even when instance() gave no window.
    if (detail.release) detail.release();
    toJxcmxGoodsSn.clear();
    // The detail window shares the class list and may have closed it.
    if (!F_DataModule->Q_GClass5.isOpen()) openClasses();
}

// The checks and the template come first: once the grid's filter is put on the shared query, the
// method runs on to the line that takes it off again.
void TF_Kccx::btn_PrinClick()
{
    if (!btn_Prin->isEnabled() || cxGrid1->rowCount() == 0) return;
    db::Query& rows = F_DataModule->Q_Kccx;
    report::Report r;
    if (!report::loadReportTemplate(r, s(u"kccx.fr3"))) return;
    // What the grid's filter shows is what prints.
    cxGrid1->applyFilterTo(rows);
    r.clearVariables();
    r.setVariable(s(u"goodsclass"), DBTreeView->currentText());
    setCompanyVariables(r);
    r.setDataset(s(u"frxDB_Goods"), &rows);
    r.showReport();
    // The query feeds the grid as well, so the print's filter must not stay on it.
    rows.setFilter({});
}

void TF_Kccx::btn_ExportClick()
{
    if (cxGrid1->rowCount() == 0) return;
    cxGrid1->exportWithDialog();
}

// The name must be the one FormActivate() loads, or a stored layout would not be found again.
void TF_Kccx::N_LayoutClick() { gridLayoutCommand(s(u"kccx"), cxGrid1); }

void TF_Kccx::tsplbClick() { reports::showClassPanel(tsplb, RzPanel_GClass, DBTreeView); }

// The tree's current class drives the query; copying its text to tsplb only shows the choice.
void TF_Kccx::btnOk2Click()
{
    tsplb->setText(DBTreeView->currentText());
    reports::hideClassPanel(RzPanel_GClass, tsplb);
    btnSearchClick();
}

// Closes the panel without a query and leaves the text in tsplb. A class clicked in the tree
// remains current there.
void TF_Kccx::btnExit2Click() { reports::hideClassPanel(RzPanel_GClass, tsplb); }

// Returning true ends the handling of Enter here, so neither the box nor the window acts on the
// same key press.
bool TF_Kccx::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (o == tKey && enter) {
            btnSearchClick();
            return true;
        }
    }
    return ui::Form::eventFilter(o, e);
}

}  // namespace jxc
