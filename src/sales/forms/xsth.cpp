#include "sales/forms/xsth.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "docframe/forms/querytab.h"
#include "platform/format/formatfloat.h"
#include "platform/format/numtext.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"
#include "posting/forms/viewdocument.h"
#include "posting/balances.h"
#include "posting/printdata.h"
#include "sales/forms/customerpanel.h"
#include "sales/forms/xsth_add.h"
#include "sales/forms/xsth_pending.h"
#include "sales/forms/xsth_sele.h"
#include "sales/forms/xsthquery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace jxc {

namespace {

docframe::DocWindowSpec xsthWindowSpec()
{
    docframe::DocWindowSpec s;
    s.className = QStringLiteral("TF_Xsth");
    s.caption = QStringLiteral("顾客退货");
    s.tabCaptions = {QStringLiteral("销售退货"), QStringLiteral("待审核退货单"), QStringLiteral("退货查询")};
    s.dateLabel = QStringLiteral("收货日期：");
    s.addOldCaption = QStringLiteral("添加商品(F2)");
    s.rightColumn = QStringLiteral("xsgl");
    s.addRight = 3;
    s.queryRight = 0;
    s.keepDateSetting = false;
    s.barcodePanel = false;
    s.entryPopup = {QStringLiteral("增加商品(&V)"), QStringLiteral("修改商品(&W)"), QStringLiteral("删除商品(&X)")};
    docframe::PartnerSpec& p = s.partner;
    p = customerPanel();
    // Customers are chosen and corrected here, never added.
    p.addWindow.clear();
    p.addFlag2.clear();
    p.neededBeforeGoods = true;
    p.lockedWhileLines = true;
    p.orderBox = false;
    return s;
}

QString moneyText(double v)
{
    fmt::NumberFormat f;
    setMoneyColumnFormat(f);
    return fmt::formatFloat(f.displayFormat, v);
}

}  // namespace

TF_Xsth::TF_Xsth() : DocWindow(xsthWindowSpec(), returns_)
{
    build();
    tPartner->setMaxLength(32);
    setPendingTab(new XsthPendingTab(*this, returns_));
    queryTab = new docframe::QueryTab(this, spec().partner, xsthQueryTabSpec(this), returnQuery_, queryKeys());
    queryLayout()->setContentsMargins(4, 4, 4, 4);
    queryLayout()->addWidget(queryTab);
    // The note takes no sign the searches refuse.
    refuseSearchSigns(tnote);
    // F5 saves the entry from whichever tab shows (neither list tab has a panel to take a row
    // from); F2 stays each tab's own: goods on the entry, the search on the two lists.
    pendingKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
    queryKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
}

XsthPendingTab* TF_Xsth::pending() const { return static_cast<XsthPendingTab*>(pendingTab()); }

void TF_Xsth::queryTabShown() { queryTab->enter(); }

void TF_Xsth::addGridColumns()
{
    grid::DBGrid* g = cxGridView;
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100)->setSummary(grid::SummaryKind::Text, QStringLiteral("合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    g->addColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 80);
    g->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 70)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 90)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 100);
    for (const char* f : {"th_dj", "th_sl", "th_zje"}) g->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const char* hidden : {"id", "g_jm", "g_sccs", "g_kc", "g_bz", "gl_djh", "a_name", "g_xlh"})
        g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
}

void TF_Xsth::addBottomFields(QHBoxLayout* row)
{
    QWidget* owner = cxTab1;
    lYf = new QLabel(QStringLiteral("应付金额："), owner);
    lysje = new QLabel(owner);
    lysje->setObjectName(QStringLiteral("lysje"));
    lysje->setMinimumWidth(100);
    lysje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lysje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = lysje->font();
    bold.setBold(true);
    lysje->setFont(bold);
    lSf = new QLabel(QStringLiteral("实付金额："), owner);
    tssje = new grid::CurrencyEdit(owner);
    tssje->setObjectName(QStringLiteral("tssje"));
    tssje->setMaximumWidth(110);
    lSf->setBuddy(tssje);
    lJsfs = new QLabel(QStringLiteral("余款记入应付帐款"), owner);
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, lysje, lSf, tssje, lJsfs}) row->addWidget(w);
    // The note keeps room to be read at the narrowest screen.
    tnote->setMinimumWidth(120);
    setTabOrder(tnote, tssje);
}

void TF_Xsth::resetEntry()
{
    queryTab->resetPeriod();
    // The document view is the one chosen at each activation; it is queried when the tab shows.
    if (queryTab->view() != docframe::QueryView::Documents) queryTab->radios[0]->setChecked(true);
    lysje->setText(moneyText(0));
    lysje->setProperty("amount", 0.0);
    tssje->setValue(0);
    shownLines_ = 0;
}

void TF_Xsth::applyColumnRules()
{
    grid::DBGrid* g = cxGridView;
    g->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    g->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    setMoneyEditFormat(tssje);
    for (const char* f : {"th_dj", "th_zje"}) setMoneyColumnFormat(g->column(QString::fromLatin1(f)));
    setMoneySummaryFormat(g->column(QStringLiteral("th_zje")));
    setQtyColumnFormat(g->column(QStringLiteral("th_sl")));
    setQtySummaryFormat(g->column(QStringLiteral("th_sl")));
    for (const char* f : {"th_dj", "th_zje"}) g->column(QString::fromLatin1(f))->setVisible(showSalePrice);
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, lysje, lSf, tssje}) w->setVisible(showSalePrice);
}

void TF_Xsth::bottomTotals()
{
    const double due = returns_.entryTotal(number());
    lysje->setText(moneyText(due));
    lysje->setProperty("amount", due);
    const int lines = hasLines() ? cxGridView->rowCount() : 0;
    // The paid amount follows the amount due where the setting says so, and after a line was
    // deleted: what goes back is never more than what is returned.
    if (csXsje == QLatin1String("0") || lines < shownLines_) tssje->setValue(due);
    shownLines_ = lines;
}

double TF_Xsth::shownDue() const { return lysje->property("amount").toDouble(); }

double TF_Xsth::paid() const { return tssje->hasFocus() ? docframe::typedNumber(tssje->text(), nullptr) : tssje->value(); }

void TF_Xsth::fillSaveInput(docframe::SaveInput& in) const { in.paid = paid(); }

void TF_Xsth::FormActivate()
{
    const bool kept = keepOnActivate == QLatin1String("1");
    DocWindow::FormActivate();
    if (!kept) takeWholeSale();
}

void TF_Xsth::takeWholeSale()
{
    const QString sale = toThDjh;
    // Used once, whether or not the sale can still be read.
    toThDjh.clear();
    if (sale.isEmpty()) return;
    QString n = number();
    sales::SaleCopy copy;
    cmd::Outcome o;
    // A failed copy is shown and leaves the reset entry as it is.
    ui::guarded([&] { o = returns_.copySale(sale, n, dateText(), &copy); });
    if (!o.isDone()) return;
    setNumber(n);
    tPartner->setText(copy.customerName);
    curKhSn = copy.customerCode;
    tnote->setText(copy.note);
    openGridViewData(n);
    updateBottomJe();
    // The lines' sum and what the customer paid for the sale, whatever cs_xsje would propose.
    lysje->setText(moneyText(copy.payable));
    lysje->setProperty("amount", copy.payable);
    tssje->setValue(copy.paid);
}

bool TF_Xsth::FormCloseQuery()
{
    toThDjh.clear();
    return DocWindow::FormCloseQuery();
}

void TF_Xsth::openPicker()
{
    TF_Xsth_Add picker(returns_, number(), dateText(), curKhSn);
    picker.FormCreate();
    picker.showModal();
    if (picker.number() != number()) setNumber(picker.number());
}

void TF_Xsth::openLineEditor()
{
    runXsthSele(QStringLiteral("xsth"), currentLineGoods(), currentLineId(), curKhSn, dateText());
}

namespace {

// Without the right to see sales prices the template without them.
QString returnTemplate() { return customerReturnPreview().templateName(); }

}  // namespace

bool TF_Xsth::setPrinPara(report::Report& r, const QString& n)
{
    posting::openPrintData(n, QStringLiteral("XT"));
    if (!report::loadReportTemplate(r, returnTemplate())) {
        F_DataModule->Q_GoodsPrin.close();
        return false;
    }
    r.setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
    // The return on screen: its header is not saved yet, so the window's fields give the values.
    r.clearVariables();
    const QString customer = curKhSn;
    auto customerField = [&](const char* f) {
        return getSqlValue(QStringLiteral("select %1 from jxc_khxx where kh_sn=?").arg(QString::fromLatin1(f)), {customer});
    };
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    // The customer's balance now, and after this return: its rest always goes to the account, and
    // a return's amounts count negative.
    const double balance = fmt::textToFloat(posting::getLatestBalance(currentDb(), customer, posting::Side::Customer));
    const double after = fmt::round8(balance - shownDue() + paid());
    const std::pair<const char*, QString> values[] = {
        // The number and the quantity pattern too, as every print of a saved return has them.
        {"gldjh", n},
        {"qtyFormat", qty.displayFormat},
        {"khName", tPartner->text().trimmed()},
        {"khLxr", customerField("kh_lxr")},
        {"khTele", customerField("kh_tele")},
        {"khAddress", customerField("kh_address")},
        {"jhDate", dateText()},
        {"Note", tnote->text()},
        {"aName", adminName},
        {"checker", QString()},
        {"chkrq", QString()},
        {"khqk", fmt::floatToText(balance)},
        {"ljqkje", fmt::floatToText(after)},
        // A return's amounts are stored negative and their capitals carry the sign word, saved or
        // not: the draft reads as the saved return will.
        {"yf", moneyToCapital(fmt::floatToText(0.0 - shownDue()))},
        {"sf", moneyToCapital(fmt::formatFloat(QStringLiteral("#.00"), 0.0 - paid()))},
    };
    setCompanyVariables(r);
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
    return true;
}

void TF_Xsth::previewSaved(const QString& n)
{
    // A saved return's variables are its own; the customer being entered stays.
    const QString customer = curKhSn;
    viewDocument(n, {customerReturnPreview()});
    curKhSn = customer;
}

void TF_Xsth::printEntry(bool preview)
{
    if (!hasLines()) return;
    report::Report r;
    // The entry stays on screen however the print window comes back; the flag is consumed here.
    keepOnActivate = QStringLiteral("1");
    if (setPrinPara(r, number())) {
        if (preview) r.showReport();
        else r.print(true);
    }
    keepOnActivate = QStringLiteral("0");
    F_DataModule->Q_GoodsPrin.close();
    setButtons();
}

}  // namespace jxc
