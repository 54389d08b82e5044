/*
 * Turns the shared document frame into the sales window: it supplies the captions, columns, fields
 * and display rules, and answers the sale's own buttons and keys. Pickers, editors and the payment
 * window are opened by class name and get their input through shared variables such as dlgFlag,
 * curGoodsSn and djCaller, which must be set before the window opens. Lines are changed through
 * sales_ and the sales functions under the entry number shown. After a kit, a gift or new goods,
 * afterLinesChanged() brings the window up to date.
 */
#include "sales/forms/spxs.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "docframe/forms/spxs_clsele.h"
#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/format/numtext.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "sales/forms/customerpanel.h"
#include "sales/forms/spxs_pending.h"
#include "sales/forms/spxsquery.h"
#include "sales/kitissue.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

namespace jxc {

namespace {

// The windows of the sale that other pieces bring, opened by class name.
const QString kPicker = QStringLiteral("TF_Spxs_Add");
const QString kLineEditor = QStringLiteral("TF_Spxs_Sele");
const QString kGiftEditor = QStringLiteral("TF_Spxs_Sele2");
const QString kKitPicker = QStringLiteral("TF_Spxs_Clsele");
const QString kGiftPicker = QStringLiteral("TF_Spxs_Add2");
const QString kImport = QStringLiteral("TF_Spxs_Import");
const QString kNewGoods = QStringLiteral("TF_Spxxgl_Add");
const QString kPayment = QStringLiteral("TF_Wxfk");
// openLineEditor() compares this with a line's t_zp exactly, so the text must stay the same as the
// one stored there.
const QString kGiftMark = QStringLiteral("(赠品)");

// The right named here, number 1 of xsgl, is the one applySalesButtons() tests for the sale's
// extra buttons; change both together.
docframe::DocWindowSpec salesWindowSpec()
{
    docframe::DocWindowSpec s;
    s.className = QStringLiteral("TF_Spxs");
    s.caption = QStringLiteral("商品销售");
    s.tabCaptions = {QStringLiteral("商品销售"), QStringLiteral("待审核销售单"), QStringLiteral("商品销售查询")};
    s.dateLabel = QStringLiteral("出货日期：");
    s.addOldCaption = QStringLiteral("商品添加(F2)");
    s.importCaption = QStringLiteral("单据导入");
    s.rightColumn = QStringLiteral("xsgl");
    s.addRight = 1;
    s.queryRight = 18;
    s.keepDateSetting = true;
    s.barcodePanel = true;
    s.entryPopup = {QStringLiteral("增加商品(&T)"), QStringLiteral("修改商品(&U)"), QStringLiteral("删除商品(&V)")};
    s.partner = customerPanel();
    return s;
}

}  // namespace

TF_Spxs::TF_Spxs() : DocWindow(salesWindowSpec(), sales_)
{
    // Called here and not left to the base constructor, where virtual calls would not yet reach
    // this class.
    build();
    // pending() casts the tab back to this type without a check, so no other kind of tab may be
    // set here.
    setPendingTab(new SpxsPendingTab(*this, sales_));
    // The sale's query keeps the skin's margins round its tab, where the others take 4.
    const QMargins margins = queryLayout()->contentsMargins();
    setQueryTab(salesQueryTabSpec(), salesQuery_);
    queryLayout()->setContentsMargins(margins);
    refuseSearchSigns(tnote);
    // F2 with the customer panel shown reads the customers again; else it adds goods.
    keys().on(Qt::Key_F2, [this] {
        if (partnerPanelShown()) setPartnerList();
        else if (btnAddOld->isEnabled()) btnAddOldClick();
    });
    // F3 needs the add button enabled as well, so a kit cannot be issued by key while adding goods
    // is barred.
    keys().on(Qt::Key_F3, [this] {
        if (btnAddOld->isEnabled() && btnKit->isEnabled()) btnKitClick();
    });
    // Only visibility is tested here; btnWxskClick() tests again and also wants the button
    // enabled.
    keys().on(Qt::Key_F6, [this] {
        if (btnWxsk->isVisible()) btnWxskClick();
    });
    // F5 on the pending tab takes the filter panel's row while it shows, else saves the entry.
    pendingKeys().on(Qt::Key_F5, [this] {
        if (pending()->RzPanel_Ghs2->shown()) pending()->RzPanel_Ghs2->ok();
        else btnOKClick();
    });
}

SpxsPendingTab* TF_Spxs::pending() const { return static_cast<SpxsPendingTab*>(pendingTab()); }

void TF_Spxs::addGridColumns()
{
    grid::DBGrid* g = cxGridView;
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    // Price, quantity and discount are the columns open to typing; applyColumnRules() may lock the
    // price again.
    g->addColumn(QStringLiteral("ls_dj"), QStringLiteral("单价"), 75)->setReadOnly(false);
    grid::Column* qty = g->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 65);
    qty->setReadOnly(false);
    qty->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 50)->setReadOnly(false);
    g->addColumn(QStringLiteral("sj"), QStringLiteral("折后价"), 70);
    g->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 85)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("ls_cbj"), QStringLiteral("成本价"), 70);
    g->addColumn(QStringLiteral("ls_zcb"), QStringLiteral("总成本"), 80)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 90);
    g->addColumn(QStringLiteral("t_lh"), QStringLiteral("产品料号"), 75);
    g->addColumn(QStringLiteral("t_khdh"), QStringLiteral("客户订单号"), 80);
    g->addColumn(QStringLiteral("hj_name"), QStringLiteral("货架"), 60);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 90);
    for (const char* f : {"ls_dj", "ls_sl", "ls_dzl", "sj", "ls_zje", "ls_cbj", "ls_zcb"})
        g->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden columns still carry values the code reads from the grid: openLineEditor() takes t_zp
    // from here to tell a gift line.
    for (const char* hidden : {"id", "g_jm", "g_jj", "g_sccs", "g_kc", "g_bz", "gl_djh", "a_name", "t_zp", "g_tmbz", "g_sptm"})
        g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
}

void TF_Spxs::addEntryButtons(ui::ButtonRow* row)
{
    btnKit = row->add(QStringLiteral("材料套料出库(F3)"), this, &TF_Spxs::btnKitClick);
    btnZpAdd = row->add(QStringLiteral("添加赠品"), this, &TF_Spxs::btnZpAddClick);
    btnAddNew2 = row->add(QStringLiteral("新商品添加"), this, &TF_Spxs::btnAddNew2Click);
    btnWxsk = row->add(QStringLiteral("微信收款(F6)"), this, &TF_Spxs::btnWxskClick);
}

void TF_Spxs::addBottomFields(QHBoxLayout* row)
{
    amounts_.addAmounts(cxTab1, row, QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("tssje"));
    // These members point at the controls amounts_ has built; they are other names for the same
    // widgets, not further ones.
    lYf = amounts_.dueLabel;
    tyfje = amounts_.due;
    lSf = amounts_.settledLabel;
    tssje = amounts_.settledEdit;
    comJsfs = amounts_.settlement;
    // The note keeps room to be read at the narrowest screen.
    tnote->setMinimumWidth(120);
    // The note, then what the customer pays and how.
    setTabOrder(tnote, tssje);
    setTabOrder(tssje, comJsfs);
}

void TF_Spxs::addHeaderFields(QHBoxLayout* row)
{
    amounts_.buildNumber(cxTab1);
    LSN2 = amounts_.numberLabel;
    tsn2 = amounts_.number2;
    // The source number beside the date, where the bottom row has no room left for it.
    tsn2->setFixedWidth(120);
    refuseSearchSigns(tsn2);
    row->addSpacing(12);
    row->addWidget(LSN2);
    row->addWidget(tsn2);
}

// Combines two conditions: the user's right, and whether the window behind a button is there to be
// opened. resetEntry() calls this, so rights and settings are read again for each new entry.
void TF_Spxs::applySalesButtons()
{
    const bool add = hasRight(QStringLiteral("xsgl"), 1);
    btnKit->setEnabled(add && isWindowBuilt(kKitPicker));
    btnZpAdd->setEnabled(add && isWindowBuilt(kGiftPicker));
    // The import button is tested for null because the frame may not have made one.
    if (btnInOut) btnInOut->setEnabled(add && isWindowBuilt(kImport));
    btnAddNew2->setVisible(hasRight(QStringLiteral("qtcz"), 1));
    // Both windows are needed: btnAddNew2Click() opens the line editor straight after the new
    // goods are saved.
    btnAddNew2->setEnabled(isWindowBuilt(kNewGoods) && isWindowBuilt(kLineEditor));
    // Shown only with the payment setting on and both account settings filled in; one empty value
    // hides the button, and F6 with it.
    btnWxsk->setVisible(isTrueFlag(csWxzf) && !csMchid.isEmpty() && !csKey.isEmpty());
    btnWxsk->setEnabled(isWindowBuilt(kPayment));
}

void TF_Spxs::resetEntry()
{
    // The query tab may not exist yet when an entry is reset.
    if (queryTab) queryTab->resetPeriod();
    amounts_.reset(QStringLiteral("xs"));
    applySalesButtons();
    // A sale may carry the time of day it was entered: the clock when the entry starts, shown
    // and adjustable beside the date.
    const bool withTime = isTrueFlag(csCs014);
    dateCg->setDisplayFormat(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    dateCg->setMinimumWidth(withTime ? 170 : 0);
    // The window is kept between uses, so the time is put back to midnight when the setting is
    // off; otherwise an earlier entry's clock time would stay in the control.
    dateCg->setTime(withTime ? fmt::now().time() : QTime(0, 0));
}

// Sets visibility, formats and editing from the current settings and rights. Columns are found by
// field name, so each name used here must have been added in addGridColumns().
void TF_Spxs::applyColumnRules()
{
    grid::DBGrid* g = cxGridView;
    g->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    g->column(QStringLiteral("gl_djh2"))->setVisible(isTrueFlag(csYsdh));
    g->column(QStringLiteral("t_lh"))->setVisible(isTrueFlag(csCs021));
    g->column(QStringLiteral("t_khdh"))->setVisible(isTrueFlag(csCs021));
    g->column(QStringLiteral("hj_name"))->setVisible(isTrueFlag(csHuojia));
    g->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    for (const char* f : {"ls_dj", "sj", "ls_zje", "ls_cbj", "ls_zcb"}) setMoneyColumnFormat(g->column(QString::fromLatin1(f)));
    for (const char* f : {"ls_zje", "ls_zcb"}) setMoneySummaryFormat(g->column(QString::fromLatin1(f)));
    setQtyColumnFormat(g->column(QStringLiteral("ls_sl")));
    setQtySummaryFormat(g->column(QStringLiteral("ls_sl")));
    for (const char* f : {"ls_dj", "ls_zje"}) g->column(QString::fromLatin1(f))->setVisible(showSalePrice);
    // The discount and the discounted price show only when the setting is on and the user may see
    // sale prices, since the two together reveal the price.
    const bool rates = isTrueFlag(csJhzk) && showSalePrice;
    g->column(QStringLiteral("ls_dzl"))->setVisible(rates);
    g->column(QStringLiteral("sj"))->setVisible(rates);
    for (const char* f : {"ls_cbj", "ls_zcb"}) g->column(QString::fromLatin1(f))->setVisible(showCostPrice);
    // The price is typed in the grid only where the setting lets prices change.
    g->column(QStringLiteral("ls_dj"))->setReadOnly(!isFlagNotOff(csXgdj));
    amounts_.applyRules(showSalePrice);
}

// The total is asked from sales_ for the number shown, not summed from the grid, so the number
// must be right before this runs.
void TF_Spxs::bottomTotals()
{
    // Received defaults to the receivable, following every change of it.
    amounts_.showDue(sales_.entryTotal(number()), csXsje == QLatin1String("0"));
}

// The time is appended to the date already in `in`, after a space: "2024-03-05" becomes
// "2024-03-05 14:05:09". With the setting off the date stays as it was.
void TF_Spxs::fillSaveInput(docframe::SaveInput& in) const
{
    amounts_.fill(in);
    if (isTrueFlag(csCs014)) in.date += QLatin1Char(' ') + dateCg->time().toString(QStringLiteral("HH:mm:ss"));
}

// `n` is the caller's own string, so a number the scan puts into it is seen by the caller.
cmd::Outcome TF_Spxs::scanBarcode(QString& n, const QString& code)
{
    // The frame shows a refusal; the stock question is asked here.
    return cmd::run([&](const cmd::Answers& a) { return sales_.scan(n, dateText(), curKhSn, code, a); }, cmd::dialogAnswerer(), {});
}

// Keep::Freed makes a new picker for each use, so nothing typed in an earlier one comes back; the
// import window below is kept instead.
void TF_Spxs::openPicker() { openWindowOrSay(kPicker, Keep::Freed); }

void TF_Spxs::openImport() { openWindowOrSay(kImport, Keep::Kept); }

void TF_Spxs::openLineEditor()
{
    const int row = cxGridView->focusedRow();
    // A gift line has an editor of its own, chosen by the mark in the hidden t_zp column.
    const bool gift = cxGridView->value(row, QStringLiteral("t_zp")).toString() == kGiftMark;
    // The editor takes its mode and goods from these variables, so both are set before it opens.
    // They are cleared after it returns so that the next window does not start with this line's
    // goods.
    dlgFlag = QStringLiteral("spxs");
    curGoodsSn = currentLineGoods();
    openWindowOrSay(gift ? kGiftEditor : kLineEditor, Keep::Freed);
    dlgFlag.clear();
    curGoodsSn.clear();
}

// Writes one typed grid cell to its line. A field that lineCellOf() does not know is refused with
// false before anything is written.
bool TF_Spxs::changeCell(qint64 lineId, const QString& field, const QString& value)
{
    sales::LineCell cell;
    if (!sales::lineCellOf(field, &cell)) return false;
    const cmd::Outcome o = sales::changeLine(lineId, cell, value);
    if (!o.message.isEmpty()) {
        const QString text = o.message;
        // Shown from the event loop, once the grid has finished its edit, as a modal box inside
        // the edit would hold it up. The text is copied because `o` is gone by then, and `this` as
        // context drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [text] { ui::showInfo(text); });
    }
    return o.isDone();
}

void TF_Spxs::btnKitClick()
{
    if (!btnKit->isEnabled()) return;
    // An "ok" left over from an earlier dialog would otherwise pass for a choice when the picker
    // is cancelled.
    dlgFlag2.clear();
    dlgFlag = QStringLiteral("spxs");
    // Kept, not freed: the kit's code, name and number of sets are read from the picker after it
    // has closed.
    openWindowOrSay(kKitPicker, Keep::Kept);
    dlgFlag.clear();
    TF_Spxs_Clsele* picker = kitPicker();
    if (dlgFlag2 != QLatin1String("ok") || !picker) {
        dlgFlag2.clear();
        return;
    }
    dlgFlag2.clear();
    const QString sets = fmt::floatToText(picker->sets());
    // Works on a copy, so the number shown changes only once the kit has been issued.
    QString n = number();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) {
        return sales::issueKit(sales_, n, dateText(), curKhSn, picker->kitCode(), picker->sets(), a);
    });
    // A refused or cancelled issue leaves the note, the number and the grid as they were.
    if (!o.isDone()) return;
    tnote->setText(sales::kitNote(picker->kitName(), sets));
    tnote->setCursorPosition(0);  // the narrow box shows the kit's name, not the note's tail
    // The number goes in before the refresh, so the lines are read under the number they were
    // written to.
    setNumber(n);
    // The lines just added are the current ones, as after any pick.
    afterLinesChanged();
}

// djCaller tells the gift picker that it works on the entry and not on a pending sale;
// currentSaleContext() reads it.
void TF_Spxs::btnZpAddClick()
{
    if (!btnZpAdd->isEnabled()) return;
    djCaller = sales_.kind().entryKey;
    openWindowOrSay(kGiftPicker, Keep::Freed);
    afterLinesChanged();
}

void TF_Spxs::btnAddNew2Click()
{
    if (!btnAddNew2->isVisible() || !btnAddNew2->isEnabled()) return;
    // Cleared first, because a code found here afterwards is the sign that the window saved new
    // goods; an empty one skips the line editor.
    curGoodsSn.clear();
    openWindowOrSay(kNewGoods, Keep::Kept);
    if (!curGoodsSn.isEmpty()) {
        dlgFlag = QStringLiteral("spxs_new");
        openWindowOrSay(kLineEditor, Keep::Freed);
        dlgFlag.clear();
        curGoodsSn.clear();
    }
    afterLinesChanged();
}

void TF_Spxs::btnWxskClick()
{
    if (!btnWxsk->isVisible() || !btnWxsk->isEnabled()) return;
    // Payment needs at least one line; without one the user is told so and no payment window
    // opens.
    if (!hasLines()) {
        ui::showInfo(sales::kNoLinesForPaymentText);
        return;
    }
    payDocNo = number();
    // Hands over the amount received as it stands in the box, which may differ from the amount
    // due.
    dlgValue = fmt::floatToText(amounts_.settled());
    dateDlgFlag = QStringLiteral("spxs");
    openWindowOrSay(kPayment, Keep::Freed);
    // The payment window hands back the amount the gateway confirmed, else what it was given.
    tssje->setValue(fmt::textToFloat(dlgValue));
    // Cleared only after dlgValue has been read back, so the document number and amount do not
    // reach a later window.
    payDocNo.clear();
    dlgValue.clear();
    dateDlgFlag.clear();
}

}  // namespace jxc
