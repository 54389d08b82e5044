/*
 * Builds the stock ledger detail window and the settings it shares with the summary. jxcmxSpec()
 * fills the common part through stockLedgerWindow(), then adds its own bands, columns and factory.
 * For a query, options() turns the boxes into a plain struct and lineQuery() hands it to
 * ledgerDetailSql() with the frame's input. Cancelling a document from a row reruns the last
 * query, while the cost sync dialog reopens the same dataset itself. The goods hand-over is read
 * in activating(), before the first search can use the key box.
 */
#include "reports/forms/jxcmx.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "posting/doctypes.h"
#include "posting/forms/cancelflow.h"
#include "reports/forms/jxctj.h"
#include "platform/format/u16.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc::reports {

namespace {

using R = ColumnRole;
using Right = ColumnRight;

db::Query* jxcmxRows() { return &F_DataModule->Q_Jxcmx; }

// Matches the order of the titles in w.bands, from Goods at 0 for "商品信息" to Other at 5 for "其他信息";
// the two have to be changed together.
enum Band { Goods, Before, In, Out, After, Other };

}  // namespace

// Writes into the caller's spec, so a window calls it first and then adds or overrides fields. It
// leaves bands, columns, line dataset and factory to the caller.
void stockLedgerWindow(ReportWindowSpec& w, const QString& className, const QString& caption, const QString& list)
{
    w.className = className;
    w.caption = caption;
    w.side = CounterpartySide::None;
    w.keyLabel = QStringLiteral("商品相关信息：");
    w.query.classFilter = ClassFilter::Prefix;
    w.classTreeMarks = true;
    // One base name serves both: "jxcmxb" gives the template "jxcmxb.fr3" and the dataset
    // "jxcmxb", so a renamed list needs its template file renamed too.
    w.listTemplate = list + QStringLiteral(".fr3");
    w.listDataset = list;
    // "打印" needs both rights; the columns name their own.
    w.needsCostRight = true;
    w.needsSaleRight = true;
    w.printNeedsRows = true;
    w.exportEvenEmpty = true;
    w.closeDataOnClose = true;
}

ReportWindowSpec jxcmxSpec()
{
    ReportWindowSpec w;
    stockLedgerWindow(w, s(u"TF_Jxcmx"), s(u"进销存明细表"), s(u"jxcmxb"));
    w.bands = {s(u"商品信息"), s(u"上期"), s(u"入库"), s(u"出库"), s(u"结存"), s(u"其他信息")};
    // The columns of one band stand side by side here. Two fields are titled "备注": gl_note is
    // hidden and t_ph is the one on view. The id and gl_flag columns are hidden as well and carry
    // no title.
    w.columns = {
        {s(u"gl_djh"), s(u"单据号"), 125, R::CountedName, Right::Window, Goods},
        {s(u"gl_kdrq"), s(u"开单日期"), 140, R::Plain, Right::Window, Goods},
        {s(u"ghs_name"), s(u"相关单位"), 100, R::Plain, Right::Window, Goods},
        {s(u"g_sn"), s(u"商品编号"), 90, R::Plain, Right::Window, Goods},
        {s(u"g_name"), s(u"商品名称"), 110, R::Plain, Right::Window, Goods},
        {s(u"gc_name"), s(u"商品类别"), 80, R::Plain, Right::Window, Goods},
        {s(u"id"), {}, 40, R::Hidden},
        {s(u"gl_flag"), {}, 40, R::Hidden},
        {s(u"dw_name"), s(u"单位"), 44, R::Plain, Right::Window, Goods},
        {s(u"gg_name"), s(u"规格型号"), 80, R::Plain, Right::Window, Goods},
        {s(u"color_name"), s(u"颜色"), 60, R::ColourIfSet, Right::Window, Goods},
        {s(u"dnote"), s(u"单据类型"), 80, R::Plain, Right::Window, Goods},
        {s(u"gl_sqsl"), s(u"数量"), 70, R::StockQuantity, Right::Window, Before},
        {s(u"gl_sqje"), s(u"金额"), 85, R::Price, Right::Cost, Before},
        {s(u"rksl"), s(u"数量"), 70, R::Quantity, Right::Window, In},
        {s(u"rkdj"), s(u"单价"), 75, R::Price, Right::Cost, In},
        {s(u"rkje"), s(u"金额"), 85, R::Amount, Right::Cost, In},
        {s(u"cksl"), s(u"数量"), 70, R::Quantity, Right::Window, Out},
        {s(u"ckdj"), s(u"单价"), 75, R::Price, Right::Sale, Out},
        {s(u"ckje"), s(u"金额"), 85, R::Amount, Right::Sale, Out},
        {s(u"gl_kc"), s(u"数量"), 70, R::StockQuantity, Right::Window, After},
        {s(u"gl_pjjj"), s(u"单价"), 75, R::Price, Right::Cost, After},
        {s(u"gl_kczje"), s(u"金额"), 85, R::Price, Right::Cost, After},
        {s(u"a_name"), s(u"操作员"), 70, R::Plain, Right::Window, Other},
        {s(u"gl_checker"), s(u"审核人"), 70, R::Plain, Right::Window, Other},
        {s(u"gl_chkrq"), s(u"审核日期"), 90, R::Plain, Right::Window, Other},
        {s(u"gl_note"), s(u"备注"), 80, R::Hidden},
        {s(u"t_ph"), s(u"备注"), 80, R::LineNote, Right::Window, Other},
    };
    w.lineDataset = &jxcmxRows;
    w.make = [](ReportWindowSpec spec) -> ReportWindow* { return new TF_Jxcmx(std::move(spec)); };
    return w;
}

TF_Jxcmx::TF_Jxcmx(ReportWindowSpec spec) : ReportWindow(std::move(spec))
{
    btn_UnChk = insertButton(0, s(u"取消审核"), &TF_Jxcmx::btn_UnChkClick);
    btn_Jgtb = insertButton(1, s(u"价格核对"), &TF_Jxcmx::btn_JgtbClick);

    chkJq = new QCheckBox(s(u"精确查询"), this);
    chkQcjz = new QCheckBox(s(u"查看期初建账信息"), this);
    chkZero = new QCheckBox(s(u"数量为0不显示"), this);
    chkCbj = new QCheckBox(s(u"按成本价统计"), this);
    QHBoxLayout* row = optionsRow();
    for (QCheckBox* c : {chkJq, chkQcjz, chkZero, chkCbj}) row->insertWidget(row->count() - 1, c);
    // chkJq is left out on purpose of this list: ticking it starts no query by itself and counts
    // from the next search, when options() reads it. The other three requery at once.
    for (QCheckBox* c : {chkQcjz, chkZero, chkCbj}) ui::wire(c, &QCheckBox::clicked, this, &TF_Jxcmx::chkBqClick);
    chkZero->hide();
}

LedgerDetailOptions TF_Jxcmx::options() const
{
    LedgerDetailOptions o;
    o.exact = chkJq->isChecked();
    o.openingOnly = chkQcjz->isChecked();
    o.hideZero = chkZero->isChecked();
    o.atCost = chkCbj->isChecked();
    return o;
}

LedgerReportSql TF_Jxcmx::lineQuery(const LedgerReportInput& in) { return ledgerDetailSql(options(), in); }

void TF_Jxcmx::activating()
{
    // The boxes are reset with setChecked(), which does not emit clicked, so none of these lines
    // starts a query.
    tKey->clear();
    chkZero->hide();
    chkQcjz->setChecked(false);
    chkJq->setChecked(false);
    if (!toJxcmxGoodsSn.isEmpty()) {
        // Opened for one goods item: the opener has set the caption, and clears the hand-over once
        // this window is closed, so an activation while it is open keeps to the same item.
        tKey->setText(toJxcmxGoodsSn);
        // The handed-over text is a full goods code, so it is matched exactly; otherwise a code
        // that is part of a longer one could bring in other goods.
        chkJq->setChecked(true);
    } else {
        // Without a hand-over the window takes its own caption back, which an earlier opening for
        // one goods item may have replaced.
        setWindowTitle(spec().caption);
    }
    chkCbj->setChecked(false);
}

void TF_Jxcmx::activated() { chkCbj->setVisible(showCostPrice); }

void TF_Jxcmx::chkBqClick()
{
    // "数量为0不显示" is offered along with the opening entries, so it appears and goes with chkQcjz
    // before the list is queried again.
    chkZero->setVisible(chkQcjz->isChecked());
    btnSearch1Click();
}

void TF_Jxcmx::btn_UnChkClick()
{
    // focusedRow() can be negative when no row is current, and value() must not be asked for such
    // a row.
    const int row = cxGrid1->focusedRow();
    if (cxGrid1->rowCount() == 0 || row < 0) return;
    const QString no = cxGrid1->value(row, s(u"gl_djh")).toString();
    posting::DocType type;
    // An opening entry has no number and no document to cancel.
    if (!posting::docTypeOf(no, type)) return;
    // unChkResult is shared state through which the cancel flow reports back. It is emptied first
    // so that an "ok" left by an earlier cancel cannot pass for this one; with anything but "ok"
    // afterwards the list is left as it was.
    unChkResult.clear();
    posting::runCancelAudit(type, no);
    if (unChkResult != u"ok") return;
    // The list is reloaded with the SQL and parameters of the last search, not with a new query
    // from the bar, so text typed since then without searching does not change what is shown.
    const LedgerReportSql& q = lastQuery();
    openSql(lines(), q.sql, q.params);
}

void TF_Jxcmx::btn_JgtbClick()
{
    if (cxGrid1->rowCount() == 0) return;
    TF_Jxctj_Tb d;
    d.FormCreate();
    d.showModal();
}

}  // namespace jxc::reports
