/*
 * Describes the stock summary window as a spec and steers its difference band. jxchzSpec() starts
 * from stockLedgerWindow(), adds bands, columns and the dataset, and leaves a factory that builds
 * the window from that spec. A query passes through lineQuery(), which reads the bar and the
 * boxes, sets the difference mode, builds the summary and returns the SQL that reads it back. The
 * mode is kept in differences_, written by showDifferences() alone, so the two columns and the
 * button change together.
 */
#include "reports/forms/jxchz.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "reports/forms/jxcmx.h"
#include "reports/forms/jxctj.h"
#include "platform/format/u16.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace jxc::reports {

namespace {

using R = ColumnRole;
using Right = ColumnRight;

db::Query* jxchzRows() { return &F_DataModule->Q_Jxchz; }

// The values follow the order of the titles in w.bands: Goods is 0 for "商品信息", Difference is 5 for
// "差额". A band added in one place has to be added at the same position in the other.
enum Band { Goods, Opening, In, Out, Closing, Difference };

}  // namespace

ReportWindowSpec jxchzSpec()
{
    ReportWindowSpec w;
    stockLedgerWindow(w, s(u"TF_Jxchz"), s(u"进销存汇总表"), s(u"jxchzb"));
    w.searchCaption = s(u"汇总(F2)");
    w.bands = {s(u"商品信息"), s(u"上期结存"), s(u"本期入库"), s(u"本期出库"), s(u"期末存量"), s(u"差额")};
    w.columns = {
        {s(u"g_sn"), s(u"商品编号"), 90, R::DocumentNumber, Right::Window, Goods},
        {s(u"g_name"), s(u"商品名称"), 120, R::Date, Right::Window, Goods},
        {s(u"dw_name"), s(u"单位"), 44, R::Plain, Right::Window, Goods},
        {s(u"gg_name"), s(u"规格型号"), 80, R::Plain, Right::Window, Goods},
        {s(u"color_name"), s(u"颜色"), 60, R::ColourIfSet, Right::Window, Goods},
        {s(u"gc_name"), s(u"类别名称"), 80, R::Plain, Right::Window, Goods},
        {s(u"gl_kc"), s(u"数量"), 70, R::Quantity, Right::Window, Opening},
        {s(u"gl_kczje"), s(u"金额"), 90, R::Amount, Right::Cost, Opening},
        {s(u"rksl"), s(u"数量"), 70, R::Quantity, Right::Window, In},
        {s(u"rkzje"), s(u"金额"), 90, R::Amount, Right::Cost, In},
        {s(u"cksl"), s(u"数量"), 70, R::Quantity, Right::Window, Out},
        {s(u"ckzje"), s(u"金额"), 90, R::Amount, Right::Sale, Out},
        {s(u"glkc"), s(u"数量"), 70, R::Quantity, Right::Window, Closing},
        {s(u"glkczje"), s(u"金额"), 90, R::Amount, Right::Cost, Closing},
        {s(u"cesl"), s(u"数量"), 70, R::Quantity, Right::Window, Difference},
        {s(u"ceje"), s(u"金额"), 90, R::Amount, Right::Cost, Difference},
    };
    w.lineDataset = &jxchzRows;
    w.make = [](ReportWindowSpec spec) -> ReportWindow* { return new TF_Jxchz(std::move(spec)); };
    return w;
}

TF_Jxchz::TF_Jxchz(ReportWindowSpec spec) : ReportWindow(std::move(spec))
{
    btn_Jgtb = insertButton(0, s(u"差额核对"), &TF_Jxchz::btn_JgtbClick);
    chkBq = new QCheckBox(s(u"统计本期"), this);
    chkCbj = new QCheckBox(s(u"按成本价统计"), this);
    QHBoxLayout* row = optionsRow();
    // Each box goes in just before the row's last item, which therefore stays last, and the boxes
    // keep the order of this list.
    for (QCheckBox* c : {chkBq, chkCbj}) row->insertWidget(row->count() - 1, c);
    // clicked answers the user and not setChecked(), so activating() can reset both boxes without
    // starting a query.
    for (QCheckBox* c : {chkBq, chkCbj}) ui::wire(c, &QCheckBox::clicked, this, &TF_Jxchz::chkBqClick);
    showDifferences(false);
}

StockSummaryInput TF_Jxchz::input() const
{
    StockSummaryInput in;
    in.from = tdate1->date();
    in.to = tdate2->date();
    in.key = tKey->text();
    in.periodOnly = chkBq->isChecked();
    in.atCost = chkCbj->isChecked();
    in.operatorName = adminName;
    return in;
}

bool TF_Jxchz::differencesShown() const { return differences_; }

void TF_Jxchz::showDifferences(bool on)
{
    differences_ = on;
    cxGrid1->column(s(u"cesl"))->setVisible(on);
    // The amount also needs the right to see cost prices: with the mode on and showCostPrice off,
    // the quantity and the button show while the amount stays hidden.
    cxGrid1->column(s(u"ceje"))->setVisible(on && showCostPrice);
    btn_Jgtb->setVisible(on);
}

LedgerReportSql TF_Jxchz::lineQuery(const LedgerReportInput& query)
{
    // Dates, key and options are read afresh from the widgets; the class code is the one value
    // taken from the frame's query.
    StockSummaryInput in = input();
    in.classCode = query.classCode;
    // The differences are shown at cost, when the settings ask for them; the button with them.
    showDifferences(in.atCost && isTrueFlag(csCs023));
    // The build has to come before the select, which reads the rows it leaves.
    buildStockSummary(currentDb(), in);
    return stockSummarySql(in);
}

void TF_Jxchz::activating()
{
    tKey->clear();
    showDifferences(false);
    chkBq->setChecked(true);
    chkCbj->setChecked(false);
}

void TF_Jxchz::activated()
{
    chkCbj->setVisible(showCostPrice);
    // The rights have just set the amount columns; the difference band follows the mode.
    showDifferences(differences_);
}

void TF_Jxchz::btn_JgtbClick()
{
    if (cxGrid1->rowCount() == 0) return;
    // The dialog takes the current goods and the start date from this window and reruns its
    // search, hence `this`.
    TF_Jxctj_Cehd d(this);
    d.FormCreate();
    d.showModal();
}

}  // namespace jxc::reports
