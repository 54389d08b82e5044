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

namespace jxc {

namespace {

docframe::DocWindowSpec xsthWindowSpec()
{
    docframe::PartnerSpec p = customerPanel();
    // Customers are chosen and corrected here, never added.
    p.addWindow.clear();
    p.addFlag2.clear();
    docframe::DocWindowSpec s = docframe::returnWindowSpec(xsthSide(), p);
    s.className = QStringLiteral("TF_Xsth");
    s.caption = QStringLiteral("顾客退货");
    s.tabCaptions = {QStringLiteral("销售退货"), QStringLiteral("待审核退货单"), QStringLiteral("退货查询")};
    s.dateLabel = QStringLiteral("收货日期：");
    return s;
}

}  // namespace

TF_Xsth::TF_Xsth() : ReturnWindow(xsthWindowSpec(), returns_, xsthSide())
{
    // F2 stays each tab's own: goods on the entry, the search on the two lists.
    buildReturn([this] { return new XsthPendingTab(*this, returns_); }, docframe::returnQuerySpec(xsthSide(), [this](const QString& n) { previewSaved(n); }), returnQuery_);
    lysje = dueLabel();
    tssje = paidEdit();
    tPartner->setMaxLength(32);
    // The note keeps room to be read at the narrowest screen.
    tnote->setMinimumWidth(120);
}

XsthPendingTab* TF_Xsth::pending() const { return static_cast<XsthPendingTab*>(pendingTab()); }

void TF_Xsth::resetEntry()
{
    ReturnWindow::resetEntry();
    shownLines_ = 0;
}

void TF_Xsth::bottomTotals()
{
    const double due = returns_.entryTotal(number());
    showDue(due);
    const int lines = hasLines() ? cxGridView->rowCount() : 0;
    // The paid amount follows the amount due where the setting says so, and after a line was
    // deleted: what goes back is never more than what is returned.
    if (csXsje == QLatin1String("0") || lines < shownLines_) tssje->setValue(due);
    shownLines_ = lines;
}

void TF_Xsth::takeHandedOver(const QString& sale)
{
    takeCopy([&](QString& n, docframe::DocumentCopy* copy) { return returns_.copySale(sale, n, dateText(), copy); });
}

void TF_Xsth::openPicker()
{
    TF_Xsth_Add picker(returns_, number(), dateText(), curKhSn);
    picker.run(*this);
}

void TF_Xsth::openLineEditor()
{
    runXsthSele(QStringLiteral("xsth"), currentLineGoods(), currentLineId(), curKhSn, dateText());
}

bool TF_Xsth::setPrinPara(report::Report& r, const QString& n)
{
    // Without the right to see sales prices the template without them.
    if (!loadDocumentPrint(r, n, QStringLiteral("XT"), customerReturnPreview().templateName())) return false;
    // The return on screen: its header is not saved yet, so the window's fields give the values.
    r.clearVariables();
    const QString customer = curKhSn;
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
    for (const auto& [name, value] : posting::partnerPrintValues(currentDb(), posting::Side::Customer, customer))
        r.setVariable(name, value);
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

}  // namespace jxc
