#include "purchasing/forms/cgth.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "platform/app/messages.h"
#include "platform/format/formatfloat.h"
#include "platform/format/numtext.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"
#include "posting/forms/printvars.h"
#include "posting/printdata.h"
#include "docframe/forms/querytab.h"
#include "purchasing/forms/cgth_add.h"
#include "purchasing/forms/cgth_pending.h"
#include "purchasing/forms/cgth_sele.h"
#include "purchasing/forms/cgthquery.h"
#include "purchasing/forms/supplierpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>

namespace jxc {

namespace {

docframe::DocWindowSpec returnWindowSpec()
{
    docframe::DocWindowSpec s;
    s.className = QStringLiteral("TF_Cgth");
    s.caption = QStringLiteral("采购退货");
    s.tabCaptions = {QStringLiteral("采购退货"), QStringLiteral("退货审核"), QStringLiteral("退货查询")};
    s.dateLabel = QStringLiteral("退货日期：");
    s.addOldCaption = QStringLiteral("添加商品(F2)");
    s.rightColumn = QStringLiteral("cggl");
    s.addRight = 3;
    s.queryRight = 0;
    s.keepDateSetting = false;
    s.barcodePanel = false;
    s.entryPopup = {QStringLiteral("增加商品(&V)"), QStringLiteral("修改商品(&W)"), QStringLiteral("删除商品(&X)")};
    docframe::PartnerSpec& p = s.partner;
    p = supplierPanel();
    p.panelLabel = QStringLiteral("查找供货商：");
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

TF_Cgth::TF_Cgth() : DocWindow(returnWindowSpec(), returns_)
{
    build();
    setPendingTab(new CgthPendingTab(*this, returns_));
    queryTab = new docframe::QueryTab(this, spec().partner, returnQueryTabSpec(this), returnQuery_, queryKeys());
    queryLayout()->setContentsMargins(4, 4, 4, 4);
    queryLayout()->addWidget(queryTab);
    // The note takes no sign the searches refuse.
    refuseSearchSigns(tnote);
    // F5 saves whether or not the panel shows and whichever tab shows (the other tabs have no
    // panel to take a row from); F9 edits the supplier of the list's row; F2 runs the query
    // tab's query, never the goods picker. The pending tab keeps F2 for its own search, which
    // its button promises.
    keys().defaultAction([this] { btnOKClick(); });
    pendingKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
    queryKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
    keys().on(Qt::Key_F9, [this] { partnerModiClick(); });
    keys().on(Qt::Key_F2, [this] { queryTab->btnSearchClick(); });
}

void TF_Cgth::queryTabShown() { queryTab->enter(); }

void TF_Cgth::addGridColumns()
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
    for (const char* hidden : {"id", "g_jm", "g_sccs", "g_kc", "g_bz", "gl_djh", "a_name", "t_scrq", "g_xlh"})
        g->addColumn(QString::fromLatin1(hidden))->setVisible(false);
}

void TF_Cgth::addBottomFields(QHBoxLayout* row)
{
    QWidget* owner = cxTab1;
    lYf = new QLabel(QStringLiteral("应收金额："), owner);
    yfje = new QLabel(owner);
    yfje->setObjectName(QStringLiteral("yfje"));
    yfje->setMinimumWidth(100);
    yfje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    yfje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = yfje->font();
    bold.setBold(true);
    yfje->setFont(bold);
    lSf = new QLabel(QStringLiteral("实收金额："), owner);
    tsfje = new grid::CurrencyEdit(owner);
    tsfje->setMaximumWidth(110);
    lSf->setBuddy(tsfje);
    lJsfs = new QLabel(QStringLiteral("余款记入应付帐款"), owner);
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, yfje, lSf, tsfje, lJsfs}) row->addWidget(w);
    setTabOrder(tnote, tsfje);
}

void TF_Cgth::resetEntry()
{
    queryTab->resetPeriod();
    // The document view is the one chosen at each activation; it is queried when the tab shows.
    if (queryTab->view() != docframe::QueryView::Documents) queryTab->radios[0]->setChecked(true);
    yfje->setText(moneyText(0));
    tsfje->setValue(0);
}

void TF_Cgth::applyColumnRules()
{
    grid::DBGrid* g = cxGridView;
    g->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    g->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    setMoneyEditFormat(tsfje);
    for (const char* f : {"th_dj", "th_zje"}) setMoneyColumnFormat(g->column(QString::fromLatin1(f)));
    setMoneySummaryFormat(g->column(QStringLiteral("th_zje")));
    setQtyColumnFormat(g->column(QStringLiteral("th_sl")));
    setQtySummaryFormat(g->column(QStringLiteral("th_sl")));
    for (const char* f : {"th_dj", "th_zje"}) g->column(QString::fromLatin1(f))->setVisible(showCostPrice);
    for (QWidget* w : std::initializer_list<QWidget*>{lYf, yfje, lSf, tsfje}) w->setVisible(showCostPrice);
}

void TF_Cgth::bottomTotals()
{
    const double y = returns_.entryTotal(number());
    yfje->setText(moneyText(y));
    yfje->setProperty("amount", y);
    if (csCgje == QLatin1String("0")) tsfje->setValue(y);
}

double TF_Cgth::paid() const { return tsfje->hasFocus() ? docframe::typedNumber(tsfje->text(), nullptr) : tsfje->value(); }

void TF_Cgth::fillSaveInput(docframe::SaveInput& in) const { in.paid = paid(); }

void TF_Cgth::FormActivate()
{
    const bool kept = keepOnActivate == QLatin1String("1");
    DocWindow::FormActivate();
    if (!kept) takeWholeReceipt();
}

void TF_Cgth::takeWholeReceipt()
{
    const QString receipt = toThDjh;
    toThDjh.clear();
    if (receipt.isEmpty()) return;
    QString n = number();
    purchasing::ReceiptCopy copy;
    cmd::Outcome o;
    // A failed copy is shown and leaves the reset entry as it is.
    ui::guarded([&] { o = returns_.copyReceipt(receipt, n, dateText(), &copy); });
    if (!o.isDone()) return;
    setNumber(n);
    tPartner->setText(copy.supplierName);
    curGhsSn = copy.supplierCode;
    tnote->setText(copy.note);
    openGridViewData(n);
    setButtons();
    // The lines' sum and the receipt's paid amount, whatever cs_cgje would propose.
    yfje->setText(moneyText(copy.payable));
    yfje->setProperty("amount", copy.payable);
    tsfje->setValue(copy.paid);
}

bool TF_Cgth::FormCloseQuery()
{
    toThDjh.clear();
    return DocWindow::FormCloseQuery();
}

void TF_Cgth::openPicker()
{
    TF_Cgth_Add picker(returns_, number(), dateText(), curGhsSn);
    picker.FormCreate();
    picker.showModal();
    if (picker.number() != number()) setNumber(picker.number());
}

void TF_Cgth::openLineEditor() { runCgthSele(QStringLiteral("cgth"), currentLineGoods(), currentLineId(), curGhsSn); }

namespace {

// Without the right to see purchase prices the template without them.
QString returnTemplate() { return showCostPrice ? QStringLiteral("cgth.fr3") : QStringLiteral("cgth2.fr3"); }

}  // namespace

bool TF_Cgth::setPrinPara(report::Report& r, const QString& n)
{
    posting::openPrintData(n, QStringLiteral("CT"));
    if (!report::loadReportTemplate(r, returnTemplate())) {
        F_DataModule->Q_GoodsPrin.close();
        return false;
    }
    r.setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
    // The return on screen: its header is not saved yet, so the window's fields give the values.
    r.clearVariables();
    const QString supplier = curGhsSn;
    auto supplierField = [&](const char* f) {
        return getSqlValue(QStringLiteral("select %1 from jxc_ghsxx where ghs_sn=?").arg(QString::fromLatin1(f)), {supplier});
    };
    const double payable = yfje->property("amount").toDouble();
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    // The number and the quantity pattern too, as every print of a saved return has them.
    const std::pair<const char*, QString> values[] = {
        {"gldjh", n},
        {"qtyFormat", qty.displayFormat},
        {"comName", companyName},
        {"comTele", companyTele},
        {"comAddress", companyAddress},
        {"ghsName", tPartner->text().trimmed()},
        {"ghsLxr", supplierField("ghs_lxr")},
        {"ghsTele", supplierField("ghs_tele")},
        {"ghsAddress", supplierField("ghs_address")},
        {"jhDate", dateText()},
        {"Note", tnote->text()},
        {"aName", adminName},
        {"checker", QString()},
        {"chkrq", QString()},
        // A return's amounts are stored negative and their capitals carry the sign word, saved or
        // not: the draft reads as the saved return will.
        {"yf", moneyToCapital(fmt::floatToText(0.0 - payable))},
        {"sf", moneyToCapital(fmt::formatFloat(QStringLiteral("#.00"), 0.0 - paid()))},
    };
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
    return true;
}

bool TF_Cgth::setPrinPara3(report::Report& r, const QString& n)
{
    posting::openPrintData(n, QStringLiteral("CT"));
    if (!report::loadReportTemplate(r, returnTemplate())) {
        F_DataModule->Q_GoodsPrin.close();
        return false;
    }
    r.setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
    setPrintVariables(r, n, QStringLiteral("cgth"));
    return true;
}

void TF_Cgth::previewSaved(const QString& n)
{
    report::Report r;
    if (setPrinPara3(r, n)) r.showReport();
    F_DataModule->Q_GoodsPrin.close();
}

void TF_Cgth::printEntry(bool preview)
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
