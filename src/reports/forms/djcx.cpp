/*
 * Searches stock documents by period and key text and shows the lines of the focused one.
 * btnSearchClick fills Q_Djcx1 for the upper grid and then calls loadLines, which takes the
 * focused row's number and fills Q_Djcx2 for the lower grid. btn_ChaKanClick passes the same
 * number to viewDocument with the forms from previews(). FormActivate must set the dates and clear
 * the key before it searches, because the search reads those fields. Both queries belong to
 * F_DataModule, so FormClose closes them instead of leaving them open after the window.
 */
#include "reports/forms/djcx.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/datepreset.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/settings.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "reports/stockqueries.h"
#include "platform/format/u16.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_Djcx> F_Djcx;

namespace {

// A production or requisition form: the full one with the cost right, else the one without prices.
DocumentPreview byCostRight(const char16_t* prefix, const char16_t* full, const char16_t* plain, const char16_t* type,
                            const char16_t* key)
{
    // Copied into strings that the lambda owns. The form is chosen when the lambda runs, so it
    // follows the value showCostPrice has then, not the one at the time the list was built.
    const QString withCost = s(full);
    const QString without = s(plain);
    return {s(prefix), {}, [withCost, without] { return showCostPrice ? withCost : without; }, s(type), s(key)};
}

}  // namespace

// Built anew on each call. "ST" reuses the type and key of "SC", and "LT" those of "LY"; within
// each pair only the prefix and the form files differ.
QList<DocumentPreview> TF_Djcx::previews()
{
    return {salesPreview(),
            customerReturnPreview(),
            purchaseReceiptPreview(),
            purchaseReturnPreview(),
            byCostRight(u"SC", u"scrkd.fr3", u"scrkd2.fr3", u"SC", u"scrk"),
            byCostRight(u"ST", u"sctkd.fr3", u"sctkd2.fr3", u"SC", u"scrk"),
            byCostRight(u"LY", u"bmlyd.fr3", u"bmlyd2.fr3", u"LY", u"bmly"),
            byCostRight(u"LT", u"bmthd.fr3", u"bmthd2.fr3", u"LY", u"bmly")};
}

TF_Djcx::TF_Djcx()
{
    setObjectName(s(u"F_Djcx"));
    setWindowTitle(s(u"单据查询"));
    auto* lay = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    btnMenu = addPeriodFields(bar, this, s(u"查询日期："), tdate1, tdate2, [this] { btnSearchClick(); });
    bar->addSpacing(8);
    auto* keyLabel = new QLabel(s(u"输入单据号或备注信息进行查询："), this);
    bar->addWidget(keyLabel);
    tKey = new QLineEdit(this);
    tKey->setObjectName(s(u"tKey"));
    tKey->setPlaceholderText(s(u"回车键开始查询"));
    tKey->setMinimumWidth(140);
    refuseSearchSigns(tKey);
    keyLabel->setBuddy(tKey);
    bar->addWidget(tKey, 1);
    btnSearch = new QPushButton(s(u"查询(F2)"), this);
    ui::wire(btnSearch, &QPushButton::clicked, this, &TF_Djcx::btnSearchClick);
    bar->addWidget(btnSearch);
    lay->addLayout(bar);

    cxGrid1 = new grid::DBGrid(this);
    cxGrid1->setObjectName(s(u"cxGrid1"));
    cxGrid1->setQuery(&F_DataModule->Q_Djcx1);
    cxGrid1->setFooterVisible(true);
    cxGrid1->addColumn(s(u"djh"), s(u"单据号"), 120)->setSummary(grid::SummaryKind::Text, s(u"单据合计："));
    cxGrid1->addColumn(s(u"rq"), s(u"开单日期"), 140)->setSummary(grid::SummaryKind::Count, s(u"0"));
    cxGrid1->addColumn(s(u"zflx"), s(u"单据类型"), 90);
    cxGrid1->addColumn(s(u"ghskh"), s(u"供货商/客户"), 150);
    cxGrid1->addColumn(s(u"yfje"), s(u"应付金额"), 90);
    cxGrid1->addColumn(s(u"sfje"), s(u"实付金额"), 90);
    cxGrid1->addColumn(s(u"dnote"), s(u"备注"), 160);
    // This column and the two after it are created hidden, so they exist in the grid without
    // taking width at first.
    cxGrid1->addColumn(s(u"ck_name"), s(u"仓库名称"), 80)->setVisible(false);
    cxGrid1->addColumn(s(u"a_name"), s(u"经办人"), 70)->setVisible(false);
    cxGrid1->addColumn(s(u"gl_djh2"), s(u"原始单号"), 90)->setVisible(false);
    ui::wire(cxGrid1, &grid::DBGrid::cellClicked, this, &TF_Djcx::loadLines);
    // The lines are loaded when the key is released, after the press has moved the row. Other keys
    // are ignored, so they do not run the query again.
    ui::wire(cxGrid1, &grid::DBGrid::keyUp, this, [this](int key) {
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) loadLines();
    });
    ui::wire(cxGrid1, &grid::DBGrid::cellDoubleClicked, this, &TF_Djcx::btn_ChaKanClick);
    // By keyboard: Enter on a row previews its document.
    ui::wire(cxGrid1, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btn_ChaKanClick();
    });
    lay->addWidget(cxGrid1, 1);

    RzPanel2 = new QWidget(this);
    auto* lines = new QVBoxLayout(RzPanel2);
    lines->setContentsMargins(0, 0, 0, 0);
    lblDj = new QLabel(RzPanel2);
    lblDj->setObjectName(s(u"lblDj"));
    lines->addWidget(lblDj);
    cxGrid2 = new grid::DBGrid(RzPanel2);
    cxGrid2->setObjectName(s(u"cxGrid2"));
    cxGrid2->setQuery(&F_DataModule->Q_Djcx2);
    cxGrid2->setFooterVisible(true);
    cxGrid2->addColumn(s(u"g_sn"), s(u"商品编号"), 110)->setSummary(grid::SummaryKind::Count);
    // The summary arrives as a double and is rounded to a whole number for display: 12.0 gives
    // "记录数：12".
    cxGrid2->column(s(u"g_sn"))->setSummaryText([](double n) { return s(u"记录数：") + QString::number(qRound64(n)); });
    cxGrid2->addColumn(s(u"g_name"), s(u"商品名称"), 260);
    cxGrid2->addColumn(s(u"dw_name"), s(u"单位"), 50);
    cxGrid2->addColumn(s(u"gg_name"), s(u"规格型号"), 90);
    cxGrid2->addColumn(s(u"color_name"), s(u"颜色"), 60);
    grid::Column* sl = cxGrid2->addColumn(s(u"sl"), s(u"数量"), 80);
    sl->setSummary(grid::SummaryKind::Sum);
    sl->setSummaryColor(kFigureRed);
    // The line columns share the list's width: a long goods name was cut beside an empty half.
    cxGrid2->setAutoColumnWidth(true);
    cxGrid2->setAutoWidthKeepsOwnWidths(true);
    lines->addWidget(cxGrid2, 1);
    lay->addWidget(RzPanel2);

    auto* foot = new QHBoxLayout;
    lblNote = new QLabel(s(u"说明：单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                           u"采购进货单、采购退货单、销售单、销售退货单、生产入库单、生产退库单、部门领用单等。"),
                         this);
    lblNote->setWordWrap(true);
    foot->addWidget(lblNote, 1);
    auto* buttons = new ui::ButtonRow(this);
    btn_ChaKan = buttons->add(s(u"查看单据"), this, &TF_Djcx::btn_ChaKanClick);
    btn_Exit = buttons->add(s(u"退出"), this, [this] { closeForm(); });
    foot->addLayout(buttons);
    lay->addLayout(foot);
    // Covers the buttons that exist at this point, nested ones included, so it has to stay after
    // the last one is created. Without it, Enter in the key field or a grid could press a button
    // if the window acts as a dialog.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    keys().escape([this] { closeForm(); });
    keys().on(Qt::Key_F2, [this] { btnSearchClick(); });
    resize(1000, 640);
    // Gives the lines panel its first height; resizeEvent repeats the calculation whenever the
    // window changes size.
    RzPanel2->setFixedHeight(reports::documentLinesPanelHeight(height()));
}

void TF_Djcx::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    // Uses the height carried by the event, so the panel follows the new size of the window.
    RzPanel2->setFixedHeight(reports::documentLinesPanelHeight(e->size().height()));
}

void TF_Djcx::FormActivate()
{
    applyUiFontSize(this);
    // Read once, so both dates come from the same day even around midnight. On 17 May the period
    // runs from 1 May to 17 May.
    const QDate today = fmt::today();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    // Cleared before the search, so a key left from an earlier use does not narrow the first list.
    tKey->clear();
    btnSearchClick();
    // Runs at each activation, whereas the columns themselves are created once in the constructor.
    for (const char16_t* f : {u"yfje", u"sfje"}) setMoneyColumnFormat(cxGrid1->column(s(f)));
    setQtyColumnFormat(cxGrid2->column(s(u"sl")));
    setQtySummaryFormat(cxGrid2->column(s(u"sl")));
}

void TF_Djcx::FormClose()
{
    F_DataModule->Q_Djcx1.close();
    F_DataModule->Q_Djcx2.close();
}

// Also run by F2 and by FormActivate, so it takes its input from the fields and needs no sender.
void TF_Djcx::btnSearchClick()
{
    // A filter set on the previous result would otherwise still hide rows of the new one.
    cxGrid1->clearFilter();
    const reports::LedgerReportSql sql = reports::documentQuerySql(tdate1->date(), tdate2->date(), tKey->text());
    db::Query& rows = F_DataModule->Q_Djcx1;
    // Set at every search, so the query runs on whichever database currentDb() gives at that
    // moment.
    rows.setConnection(&currentDb());
    openSql(rows, sql.sql, sql.params);
    // Called even when nothing was found, so that the lower grid does not go on showing lines of a
    // document from the previous search.
    loadLines();
}

// Works from the focused row each time and keeps no number of its own, so the search, the mouse
// and the keyboard can all call it without arguments.
void TF_Djcx::loadLines()
{
    db::Query& lines = F_DataModule->Q_Djcx2;
    const int row = cxGrid1->focusedRow();
    // The row count and the focus are tested before the cell is read; without a row the number
    // stays empty.
    const QString number = cxGrid1->rowCount() > 0 && row >= 0 ? cxGrid1->value(row, s(u"djh")).toString() : QString();
    const reports::LedgerReportSql sql = reports::documentLinesSql(number);
    // An empty statement means there is nothing to load. The query is closed and the caption
    // cleared together, so no old number stands above an empty list.
    if (sql.sql.isEmpty()) {
        lines.close();
        lblDj->clear();
        return;
    }
    lines.setConnection(&currentDb());
    openSql(lines, sql.sql, sql.params);
    // Set after the query has been opened, so the caption changes once the new lines are there.
    lblDj->setText(s(u"单据") + number + s(u"的详细内容："));
}

void TF_Djcx::btn_ChaKanClick()
{
    const int row = cxGrid1->focusedRow();
    // Double click and Enter come here too, so an empty grid or one without a focused row must end
    // quietly.
    if (cxGrid1->rowCount() == 0 || row < 0) return;
    // The number is read from the grid at the time of the call, so the document shown is the one
    // focused then.
    viewDocument(cxGrid1->value(row, s(u"djh")).toString(), previews());
}

}  // namespace jxc
