/*
 * Assembles the stock take window from specs and hooks. The constructor hands the document frame a
 * window spec, a pending tab and a query tab; the frame then calls the overrides here, which pass
 * the work to the stock take services, the picker, the count editor and the import dialog. Entry
 * and pending tab open the same picker and editor, told apart by a mode string or a flag. Printing
 * runs over the shared dataset Q_GoodsPrin, which setPrinPara opens and its caller closes once the
 * report has been shown.
 */
#include "stockdocs/forms/kcpd.h"
#include "stockdocs/forms/internaldoc.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"
#include "posting/forms/cancelflow.h"
#include "posting/forms/printvars.h"
#include "posting/printdata.h"
#include "stockdocs/forms/kcpd_dialogs.h"
#include "stockdocs/forms/modidately.h"
#include "stockdocs/stocktakecancel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace jxc {

namespace {

using docframe::column;
using docframe::ColumnFooter;
using docframe::ColumnRule;
using docframe::PendingCommand;
using docframe::QueryColumn;

docframe::DocWindowSpec stockTakeWindowSpec()
{
    docframe::DocWindowSpec s =
        internalWindowSpec(QStringLiteral("TF_Kcpd"), QStringLiteral("库存盘点"),
                           {QStringLiteral("库存盘点单"), QStringLiteral("待审核盘点单"), QStringLiteral("库存盘点查询")});
    s.addOldCaption = QStringLiteral("产品添加(F2)");
    s.importCaption = QStringLiteral("盘点数据导入");
    s.rightColumn = QStringLiteral("kcgl");
    s.addRight = 1;
    s.barcodePanel = false;
    return s;
}

QString qtyText(double v)
{
    // The same format as the count editor's field, so the totals under the grid show a quantity
    // the way it was typed.
    fmt::NumberFormat f;
    setQtyEditFormat(f);
    return fmt::formatFloat(f.displayFormat, v);
}

// The lines of a stock take with the gain or loss at today's average (the pending tab's lines,
// the document view's detail).
QList<QueryColumn> countLineColumns()
{
    // The pending tab and the query's document view both build their line grids from this list, so
    // a field added here must be in the result sets of both.
    return {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
            column("g_sn", "商品编号", 100),
            column("g_name", "商品名称", 160),
            column("gg_name", "规格型号", 90),
            column("color_name", "颜色", 60, ColumnRule::Colour),
            column("dw_name", "单位", 50),
            column("pd_sl", "盘点数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            column("kc_sl", "库存数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            column("cysl", "差异数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
            column("g_pjjj", "核算单价", 80, ColumnRule::Money),
            column("ykje", "盈亏金额", 90, ColumnRule::Money, ColumnFooter::Sum)};
}

docframe::QueryTabSpec stockTakeQuerySpec(TF_Kcpd* window)
{
    // The callbacks below keep the bare window pointer, so the spec and the tab made from it must
    // not be used after the window is gone.
    docframe::QueryTabSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.partnerLabel = QStringLiteral("单据编号信息：");
    s.partnerPanel = false;
    s.partnerFieldName = QStringLiteral("tkey3");
    s.documentPrefix = QStringLiteral("PD");
    s.rightColumn = QStringLiteral("kcgl");
    // btnUnChkAllClick checks the same right, kcgl 5, by itself; change the two together.
    s.cancelRight = 5;
    s.cancelOnlyText = stockdocs::kCancelOnlyInDocumentViewText;

    docframe::QueryViewSpec& d = s.views[0];
    d.radioCaption = QStringLiteral("单据表");
    d.columns = {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                 column("pd_rq", "盘点日期", 90),
                 column("pd_sl", "盘点数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("kc_sl", "库存数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("cysl", "差异数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("a_name", "操作员", 70),
                 column("pd_checker", "审核人", 70),
                 column("pd_chkrq", "审核日期", 90),
                 column("pd_note", "备注", 140)};
    d.detailCaption = QStringLiteral("单据详细信息：");
    d.detailLabelFields = {QStringLiteral("gl_djh")};
    d.detailColumns = countLineColumns();
    d.documentField = QStringLiteral("gl_djh");
    d.reportTemplate = QStringLiteral("kcpddjb.fr3");
    d.reportDataset = QStringLiteral("kcpddjb");

    // Index 0 is the document view and index 2 the line view. Index 1 is left at its defaults and
    // gets no columns.
    docframe::QueryViewSpec& l = s.views[2];
    l.radioCaption = QStringLiteral("明细表");
    l.filterLabel = QStringLiteral("商品名称编号：");
    l.columns = {column("gl_djh", "单据号", 120, ColumnRule::Plain, ColumnFooter::Count),
                 column("pd_rq", "盘点日期", 90),
                 column("g_sn", "商品编号", 100),
                 column("g_name", "商品名称", 160),
                 column("dw_name", "单位", 50),
                 column("gg_name", "规格型号", 90),
                 column("pd_sl", "盘点数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("kc_sl", "库存数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("cysl", "差异数量", 80, ColumnRule::Qty, ColumnFooter::Sum),
                 column("g_pjjj", "核算单价", 80, ColumnRule::Money),
                 column("ykje", "盈亏金额", 90, ColumnRule::Money, ColumnFooter::Sum),
                 column("color_name", "颜色", 60, ColumnRule::Colour),
                 column("a_name", "操作员", 70),
                 column("pd_checker", "审核人", 70),
                 column("pd_chkrq", "审核日期", 90)};
    l.documentField = QStringLiteral("gl_djh");
    l.reportTemplate = QStringLiteral("kcpdmxb.fr3");
    l.reportDataset = QStringLiteral("kcpdmxb");

    s.viewDocument = [window](const QString& number) { window->previewSaved(number); };
    s.cancelAudit = [](const QString& number) { return posting::cancelAuditStockTake(number); };
    // The command brings no right of its own; the checks are made in btnUnChkAllClick when it is
    // run.
    s.commands = {{QStringLiteral("取消盘点之后的全部单据"), [window] { window->btnUnChkAllClick(); }}};
    return s;
}

docframe::PendingTabSpec stockTakePendingSpec()
{
    docframe::PendingTabSpec s = docframe::auditOnlyPendingSpec(QStringLiteral("kcgl"), 2, QStringLiteral("kcpd"), QStringLiteral("更改日期"));
    s.auditOneQuestion = kAuditSelectedQuestion;
    // Looked up when the dialog is wanted, not when the spec is built, so F_ModiDate need not
    // exist yet at this point. It has to stay a TF_ModiDate, because putInChangeDialog casts to
    // that class.
    s.dateDialog = [] { return F_ModiDate.get(); };
    // Stock takes are looked up by their number alone.
    s.keyLabel = QStringLiteral("单据编号：");
    s.keyHint = QStringLiteral("输入单据号进行查询");
    s.explanation = {QStringLiteral("“待审核”的盘点单只有变成“已审核”状态后，"), QStringLiteral("才会使库存量发生变化。“已审核”状态的单"),
                     QStringLiteral("据不允许再修改，“待审核”的单据允许修改")};
    s.listPopup = {{PendingCommand::View, QStringLiteral("查看单据(&X)")},
                   {PendingCommand::Delete, QStringLiteral("删除单据(&Y)")},
                   {PendingCommand::AuditOne, QStringLiteral("审核单据(&Z)")}};
    using K = docframe::PendingColumn::Kind;
    s.listColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
                     {QStringLiteral("pd_rq"), QStringLiteral("盘点日期"), 85},
                     {QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80, K::Quantity, true},
                     {QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 80, K::Quantity, true},
                     {QStringLiteral("cysl"), QStringLiteral("差异数量"), 80, K::Quantity, true},
                     {QStringLiteral("a_name"), QStringLiteral("操作员"), 70},
                     {QStringLiteral("pd_note"), QStringLiteral("备注"), 160},
                     {QStringLiteral("id"), {}, 0, K::Hidden},
                     {QStringLiteral("pd_status"), {}, 0, K::Hidden}};
    // The lines as the document view's detail shows them.
    for (const QueryColumn& c : countLineColumns()) {
        // Translates the query tab's rules into the pending tab's kinds. pd_sl (Qty, Sum) becomes
        // a summed Quantity column and g_pjjj (Money, no footer) a Money column without a sum.
        // color_name has the Colour rule and falls to Text, which is why applyColumnRules has to
        // hide it by itself. The Count footer of gl_djh is not carried over, since only Sum sets
        // the flag.
        const K kind = c.rule == ColumnRule::Qty ? K::Quantity : c.rule == ColumnRule::Money ? K::Money : K::Text;
        s.lineColumns.append({c.field, c.caption, c.width, kind, c.footer == ColumnFooter::Sum});
    }
    // Added after the shared columns, so the id stays out of the document view's detail.
    s.lineColumns.append({QStringLiteral("id"), {}, 0, K::Hidden});
    return s;
}

// "待审核盘点单": the frame's pending tab with the stock take's audit guard and date change.
class KcpdPendingTab : public docframe::PendingTab {
public:
    KcpdPendingTab(TF_Kcpd& window, stockdocs::StockTakePendingService& pending, stockdocs::StockTakeService& entry)
        : PendingTab(window, stockTakePendingSpec(), pending, entry), kcpd_(window), pending_(pending)
    {
        // Called here and not left to the base constructor, where virtual calls would not yet
        // reach this class's overrides.
        build();
    }

protected:
    // The gain or loss at today's average shows to everyone.
    void applyColumnRules() override
    {
        applyColumnFormats(true);
        // The entry grid follows the same csYs flag in TF_Kcpd::applyColumnRules; keep the two
        // alike.
        cxGrid3View->column(QStringLiteral("color_name"))->setVisible(isFlagNotOff(csYs));
    }
    cmd::Outcome checkDj(const QString& number) override
    {
        // The outcome is shown here and also returned, so the caller can still act on its status.
        const cmd::Outcome o = pending_.audit(number);
        showOutcome(o);
        return o;
    }
    // One box for every stock take the list could not audit.
    void auditRows(const QList<std::pair<QString, QString>>& rows) override
    {
        QStringList numbers;
        QList<qint64> ids;
        // The two lists run in parallel: position i of both belongs to the same document. Only the
        // number of each pair is used, and the id is looked up from it. Skipping a row in one list
        // alone would pair numbers with the wrong ids.
        for (const auto& r : rows) {
            numbers << r.first;
            ids << auditedRowId(r.first);
        }
        cmd::Outcome o;
        ui::guarded([&] { o = pending_.auditAll(numbers, ids); });
        if (o.isDone() && !o.message.isEmpty()) ui::showInfo(o.message);
    }
    // With true the lines go to the saved stock take, and runKcpdAdd dates them by pd_rq of the
    // row selected in this tab's list, so number must be that row's document.
    void openPicker(const QString& number) override { runKcpdAdd(kcpd_, number, true); }
    void openLineEditor(const QString& number, qint64 lineId, const QString& goods) override
    {
        // The mode tells the editor which row to start from: kcpd_modi2 for a saved line, kcpd for
        // a line of the entry tab, kcpd_add and kcpd_modi from the picker.
        runKcpdSele(kcpd_, QStringLiteral("kcpd_modi2"), goods, lineId, number);
    }
    // Cells are not written in place; a count is changed through openLineEditor, where the service
    // checks it.
    cmd::Outcome changeCell(qint64, const QString&, const QString&) override { return cmd::Outcome::nothing(); }
    void preview(const QString& number) override
    {
        // Without lines there is nothing to print, so the report is not even prepared.
        if (!hasLines()) return;
        kcpd_.previewSaved(number);
    }
    // "更改日期" through the stock take's own date dialog, TF_ModiDate, which has no partner.
    void putInChangeDialog(docframe::TF_ModiDateJh& dlg, const QString& number, const QString& date) override
    {
        // The cast is unchecked and holds only because the spec's dateDialog gives F_ModiDate. The
        // note comes from the selected row, not from number, so the two must belong to the same
        // document.
        static_cast<TF_ModiDate&>(dlg).setStockTake(number, date, currentField(QStringLiteral("pd_note")));
    }
    // The new date under the save's guards.
    cmd::Outcome applyChange(const docframe::DocumentChange& change, docframe::TF_ModiDateJh&, QString* changed) override
    {
        // The change already carries the new values, so the dialog is not read again.
        return pending_.changeDate(change, changed);
    }

private:
    TF_Kcpd& kcpd_;
    stockdocs::StockTakePendingService& pending_;
};

}  // namespace

// The base receives stockTakes_ before that member is constructed. It may keep the reference but
// must not call the service from its own constructor.
TF_Kcpd::TF_Kcpd() : DocWindow(stockTakeWindowSpec(), stockTakes_)
{
    // Has to come first: it creates the note field, the grid and the print button that the lines
    // below change.
    build();
    tnote->setMaxLength(100);
    setPendingTab(new KcpdPendingTab(*this, pending_, stockTakes_));
    setQueryTab(stockTakeQuerySpec(this), query_);
    // The entry grid has no popup menu.
    cxGridView->setPopupMenu(nullptr);
    // "打印" previews the stock take on screen; it has no menu of print and preview.
    btnPrin->setMenu(nullptr);
    // A push button with a menu opens it instead of sending clicked, so this works only with the
    // menu removed above. The argument makes no difference, as printEntry previews either way.
    ui::wire(btnPrin, &QPushButton::clicked, this, [this] { printEntry(true); });
}

bool TF_Kcpd::FormKeyDown(QKeyEvent* e)
{
    // Saving and closing by key belong to the entry tab; the other tabs keep their own keys (F2
    // runs their query) and the page turning.
    if (cxPage->currentWidget() != cxTab1 && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) return false;
    return DocWindow::FormKeyDown(e);
}

void TF_Kcpd::addGridColumns()
{
    grid::DBGrid* g = cxGridView;
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    // Field names are plain ASCII, but the captions are Chinese and need fromUtf8; fromLatin1
    // would garble them.
    for (const auto& [f, c] : {std::pair{"pd_sl", "盘点数量"}, std::pair{"kc_sl", "库存数量"}}) {
        grid::Column* col = g->addColumn(QString::fromLatin1(f), QString::fromUtf8(c), 90);
        col->setSummary(grid::SummaryKind::Sum);
        col->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // These columns are not shown; they keep the rest of the line's fields within the grid's
    // reach.
    for (const char* hidden : {"id", "g_jm", "g_sccs", "g_kc", "g_bz", "gl_djh", "a_name"})
        g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
}

void TF_Kcpd::addBottomFields(QHBoxLayout* row)
{
    QWidget* owner = cxTab1;
    // Adds a caption and a value label side by side and returns the value label alone, the one
    // whose text changes later. Both labels belong to the entry tab and are deleted with it.
    auto field = [&](const QString& caption, const char* name, bool red) {
        auto* l = new QLabel(caption, owner);
        auto* v = new QLabel(owner);
        v->setObjectName(QString::fromLatin1(name));
        v->setMinimumWidth(90);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::StyledPanel);
        QFont bold = v->font();
        bold.setBold(true);
        v->setFont(bold);
        if (red) v->setProperty("alert", true);
        row->addWidget(l);
        row->addWidget(v);
        return v;
    };
    tkcsl = field(QStringLiteral("库存数量："), "tkcsl", false);
    tpdsl = field(QStringLiteral("盘点数量："), "tpdsl", true);
}

void TF_Kcpd::resetEntry()
{
    // Uses the query tab, so resetEntry must not run before the constructor has called
    // setQueryTab.
    queryTab->resetPeriod();
    // radios[0] belongs to the document view, the one both cancel commands need. It is left alone
    // when that view is already showing.
    if (queryTab->view() != docframe::QueryView::Documents) queryTab->radios[0]->setChecked(true);
    // An empty entry has zero totals, so they are written directly instead of being asked from the
    // service. They go through qtyText to look like any other total.
    tkcsl->setText(qtyText(0));
    tpdsl->setText(qtyText(0));
}

void TF_Kcpd::applyColumnRules()
{
    grid::DBGrid* g = cxGridView;
    g->column(QStringLiteral("color_name"))->setVisible(isFlagNotOff(csYs));
    for (const char* f : {"pd_sl", "kc_sl"}) {
        // Cells and footer take their formats separately; with only one of them set, a sum could
        // show other decimals than the lines above it.
        setQtyColumnFormat(g->column(QString::fromLatin1(f)));
        setQtySummaryFormat(g->column(QString::fromLatin1(f)));
    }
}

void TF_Kcpd::bottomTotals()
{
    // Every operator's lines under the number, as the header will hold them.
    const stockdocs::CountTotals t = stockdocs::countTotals(number());
    // Lines with book stock 10 and 5 and counts 9 and 6 show 15 in both labels. Equal totals
    // therefore do not mean that each line agrees.
    tkcsl->setText(qtyText(t.booked));
    tpdsl->setText(qtyText(t.counted));
}

// With false the lines belong to the entry on screen and take the date in the window, not that of
// a pending document.
void TF_Kcpd::openPicker() { runKcpdAdd(*this, number(), false); }

// Goods and line id are both read from the current row at this moment, so they describe the same
// line.
void TF_Kcpd::openLineEditor() { runKcpdSele(*this, QStringLiteral("kcpd"), currentLineGoods(), currentLineId(), number()); }

void TF_Kcpd::openImport()
{
    TF_Kcpd_Import dlg(this);
    // The form is set up before it is shown. It lives on the stack, which works because showModal
    // returns only once it is closed.
    dlg.FormCreate();
    dlg.showModal();
}


// The checks run from the cheapest to the question, and nothing is cancelled before the user has
// agreed. Only a wrong view is explained; an empty list or no audited stock take ends the command
// silently.
void TF_Kcpd::btnUnChkAllClick()
{
    if (!hasRight(QStringLiteral("kcgl"), 5)) return;
    if (queryTab->view() != docframe::QueryView::Documents) {
        ui::showInfo(stockdocs::kCancelOnlyInDocumentViewText);
        return;
    }
    // The list serves only as a guard here; neither its rows nor the selected one decide what is
    // cancelled.
    if (queryTab->listGrid(docframe::QueryView::Documents)->rowCount() == 0) return;
    // The starting point is the last audited stock take in the database, whichever document is
    // selected in the list. An empty number means there is none.
    const stockdocs::LastStockTake last = stockdocs::lastAuditedStockTake(currentDb());
    if (last.number.isEmpty()) return;
    if (!ui::askYesNo(stockdocs::cancelAfterStockTakeQuestion(last))) return;
    stockdocs::BulkCancelResult r;
    cmd::Outcome o;
    // r is filled through the pointer and o by the assignment, so both are declared outside the
    // lambda and read only after the two exits below: one for a call that did not complete, one
    // for an outcome that is not done.
    if (!ui::guarded([&] { o = stockdocs::runCancelAfterLastStockTake(currentDb(), cmd::dialogAnswerer(), &r); })) return;
    if (!o.isDone()) return;
    // The run can be done although some documents refused. With two refusals, one box shows both
    // texts with an empty line between them, and the summary follows in a second box.
    if (!r.refusals.isEmpty()) ui::showInfo(r.refusals.join(QStringLiteral("\r\n\r\n")));
    ui::showInfo(r.summary());
}

bool TF_Kcpd::setPrinPara(report::Report& r, const QString& n, const QString& mode)
{
    // Opens the shared dataset Q_GoodsPrin with the document's lines. On true it stays open for
    // the report, and the caller has to close it; on false it is closed again here.
    posting::openPrintData(n, QStringLiteral("PD"));
    if (!report::loadReportTemplate(r, QStringLiteral("kcpdd.fr3"))) {
        F_DataModule->Q_GoodsPrin.close();
        return false;
    }
    // The template finds its lines by this name, so it must match the one used inside kcpdd.fr3.
    r.setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
    // A saved stock take takes its header values from setPrintVariables. Any mode other than "2"
    // falls through to the window's fields, so a saved document printed with "1" would carry the
    // date and note now on screen.
    if (mode == QLatin1String("2")) {
        setPrintVariables(r, n, QStringLiteral("kcpd"));
        return true;
    }
    // Only the format text is wanted: it goes to the template as qtyFormat, so the print shows
    // quantities as the grid does.
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    // The stock take on screen has no header yet: the window's fields give the values.
    const std::pair<const char*, QString> values[] = {
        {"gldjh", n},
        {"qtyFormat", qty.displayFormat},
        {"comName", companyName},
        {"comTele", companyTele},
        {"comLxr", companyContact},
        {"comNote", companyNote},
        {"comAddress", companyAddress},
        {"jhDate", dateText()},
        {"Note", tnote->text()},
        {"aName", adminName},
    };
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
    return true;
}

void TF_Kcpd::previewSaved(const QString& n)
{
    report::Report r;
    if (setPrinPara(r, n, QStringLiteral("2"))) r.showReport();
    // Closed only after showReport has returned, because the report draws its rows from this
    // dataset. It also runs when the template failed to load.
    F_DataModule->Q_GoodsPrin.close();
}

void TF_Kcpd::printEntry(bool)
{
    // A preview only: the stock take has no print dialog and no direct print.
    if (!hasLines()) return;
    report::Report r;
    // Holds for the time of the preview and goes back to "0" below. A return placed between the
    // two would leave this shared flag at "1".
    keepOnActivate = QStringLiteral("1");
    // Mode "1", because the entry on screen may have changes that no saved header holds.
    if (setPrinPara(r, number(), QStringLiteral("1"))) r.showReport();
    keepOnActivate = QStringLiteral("0");
    F_DataModule->Q_GoodsPrin.close();
    setButtons();
}

}  // namespace jxc
