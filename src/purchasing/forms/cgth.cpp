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
#include "platform/ui/kit.h"
#include "posting/forms/viewdocument.h"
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

namespace jxc {

namespace {

docframe::DocWindowSpec cgthWindowSpec()
{
    docframe::PartnerSpec p = supplierPanel();
    p.panelLabel = QStringLiteral("查找供货商：");
    docframe::DocWindowSpec s = docframe::returnWindowSpec(cgthSide(), p);
    s.className = QStringLiteral("TF_Cgth");
    s.caption = QStringLiteral("采购退货");
    s.tabCaptions = {QStringLiteral("采购退货"), QStringLiteral("退货审核"), QStringLiteral("退货查询")};
    s.dateLabel = QStringLiteral("退货日期：");
    return s;
}

}  // namespace

TF_Cgth::TF_Cgth() : ReturnWindow(cgthWindowSpec(), returns_, cgthSide())
{
    buildReturn([this] { return new CgthPendingTab(*this, returns_); }, docframe::returnQuerySpec(cgthSide(), [this](const QString& n) { previewSaved(n); }), returnQuery_);
    yfje = dueLabel();
    tsfje = paidEdit();
    // F5 saves also while the panel shows (the list tabs' F5 is the frame's); F9 edits the
    // supplier of the list's row; F2 runs the query tab's query, never the goods picker. The
    // pending tab keeps F2 for its own search, which its button promises.
    keys().defaultAction([this] { btnOKClick(); });
    keys().on(Qt::Key_F9, [this] { partnerModiClick(); });
    keys().on(Qt::Key_F2, [this] { queryTab->btnSearchClick(); });
}

void TF_Cgth::addGridColumns()
{
    ReturnWindow::addGridColumns();
    cxGridView->addColumn(QStringLiteral("t_scrq"))->setVisible(false);
}

void TF_Cgth::bottomTotals()
{
    const double y = returns_.entryTotal(number());
    showDue(y);
    if (csCgje == QLatin1String("0")) tsfje->setValue(y);
}

void TF_Cgth::takeHandedOver(const QString& receipt)
{
    takeCopy([&](QString& n, docframe::DocumentCopy* copy) { return returns_.copyReceipt(receipt, n, dateText(), copy); });
}

void TF_Cgth::openPicker()
{
    TF_Cgth_Add picker(returns_, number(), dateText(), curGhsSn);
    picker.run(*this);
}

void TF_Cgth::openLineEditor() { runCgthSele(QStringLiteral("cgth"), currentLineGoods(), currentLineId(), curGhsSn); }

bool TF_Cgth::setPrinPara(report::Report& r, const QString& n)
{
    // Without the right to see purchase prices the template without them.
    if (!loadDocumentPrint(r, n, QStringLiteral("CT"), purchaseReturnPreview().templateName())) return false;
    // The return on screen: its header is not saved yet, so the window's fields give the values.
    r.clearVariables();
    const double payable = shownDue();
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    for (const auto& [name, value] : posting::partnerPrintValues(currentDb(), posting::Side::Supplier, curGhsSn))
        r.setVariable(name, value);
    // The number and the quantity pattern too, as every print of a saved return has them.
    const std::pair<const char*, QString> values[] = {
        {"gldjh", n},
        {"qtyFormat", qty.displayFormat},
        {"comName", companyName},
        {"comTele", companyTele},
        {"comAddress", companyAddress},
        {"ghsName", tPartner->text().trimmed()},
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

bool TF_Cgth::setPrinPara3(report::Report& r, const QString& n) { return loadDocumentPrint(r, purchaseReturnPreview(), n, true); }

void TF_Cgth::previewSaved(const QString& n)
{
    previewPrint([&](report::Report& r) { return setPrinPara3(r, n); });
}

}  // namespace jxc
