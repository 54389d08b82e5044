// The sales window's document print: the sale on the entry tab before it is saved (print with the
// print dialog, or preview), and the saved sale printed on save when the setting asks for it.

#include "sales/forms/spxs.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/handover.h"
#include "core/forms/gridformat.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/querytab.h"
#include "platform/format/datetime.h"
#include "platform/grid/currencyedit.h"
#include "platform/report/report.h"
#include "posting/forms/viewdocument.h"
#include "sales/salesprint.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTime>

namespace jxc {

namespace {

// The sale's print: the chooser under cs_cs010, the template chosen last, at first the one with
// the sales prices to whom they are shown.
DocumentPreview salePrint()
{
    DocumentPreview row = salesPreview();
    row.templateName = [] {
        if (spxsReport.isEmpty()) spxsReport = showSalePrice ? QStringLiteral("spxs.fr3") : QStringLiteral("spxs4.fr3");
        return spxsReport;
    };
    return row;
}

}  // namespace

bool TF_Spxs::setPrinPara(report::Report& r, const QString& n, const QString& mode)
{
    const bool onScreen = mode == QLatin1String("1");
    if (!loadDocumentPrint(r, salePrint(), n, !onScreen)) return false;
    if (!onScreen) return true;
    r.clearVariables();
    setCompanyVariables(r);
    sales::EntryPrint e;
    e.number = n;
    e.customer = curKhSn;
    e.customerName = tPartner->text().trimmed();
    e.date = dateText();
    // The picker's date and time where sales carry the time of day.
    if (isTrueFlag(csCs014)) e.date += QLatin1Char(' ') + dateCg->time().toString(QStringLiteral("HH:mm:ss"));
    e.note = tnote->text();
    e.number2 = tsn2->text().trimmed();
    e.operatorName = adminName;
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    e.qtyFormat = qty.displayFormat;
    e.payable = tyfje->value();
    e.received = amounts_.settled();
    e.settlement = docframe::settlementOf(comJsfs);
    for (const auto& [name, value] : sales::entryPrintVariables(currentDb(), e)) r.setVariable(name, value);
    return true;
}

void TF_Spxs::printEntry(bool preview)
{
    if (!hasLines()) return;
    // The entry stays on screen however the print window comes back, also when the print dialog
    // was cancelled.
    printOnScreen(keepOnActivate, preview, [&](report::Report& r) { return setPrinPara(r, number(), QStringLiteral("1")); });
    setButtons();
}

void TF_Spxs::afterSave(const QString& saved)
{
    if (isTrueFlag(csDjzddy)) printWithoutDialog([&](report::Report& r) { return setPrinPara(r, saved, QStringLiteral("2")); });
}

}  // namespace jxc
