/*
 * Loads a saved document's print data and template into a report, then previews or prints it.
 * viewDocument finds the row for the number's prefix and hands a loader to previewPrint; the
 * loader runs the chooser if asked, opens the print data, loads the template and sets the
 * variables. The query F_DataModule->Q_GoodsPrin is shared state, so the routines that show or
 * print close it once the report is done.
 */
#include "posting/forms/viewdocument.h"

#include "core/datamodule.h"
#include "core/settings.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "posting/forms/prinsele.h"
#include "posting/forms/printvars.h"
#include "posting/printdata.h"

namespace jxc {

DocumentPreview previewRow(const QString& prefix, const QString& templateName, const QString& printType,
                           const QString& variablesKey)
{
    // The name is captured by value because the row outlives the reference parameter.
    return {prefix, {}, [templateName] { return templateName; }, printType, variablesKey};
}

DocumentPreview purchaseReceiptPreview()
{
    // The global is read at each call, so a template chosen after the row was built still takes
    // effect.
    return {QStringLiteral("CJ"), QStringLiteral("cgjh"),
            [] { return cgjhReport.isEmpty() ? QStringLiteral("cgjh.fr3") : cgjhReport; }, QStringLiteral("CJ"),
            QStringLiteral("cgjh")};
}

DocumentPreview salesPreview()
{
    return {QStringLiteral("XS"), QStringLiteral("spxs"),
            [] { return spxsReport.isEmpty() ? QStringLiteral("spxs.fr3") : spxsReport; }, QStringLiteral("XS"),
            QStringLiteral("spxs")};
}

DocumentPreview customerReturnPreview()
{
    return {QStringLiteral("XT"), {}, [] { return xsthReport.isEmpty() ? QStringLiteral("xsth.fr3") : xsthReport; },
            QStringLiteral("XT"), QStringLiteral("xsth")};
}

DocumentPreview purchaseReturnPreview()
{
    return {QStringLiteral("CT"), {}, [] { return showCostPrice ? QStringLiteral("cgth.fr3") : QStringLiteral("cgth2.fr3"); },
            QStringLiteral("CT"), QStringLiteral("cgth")};
}

// Returns a pointer into `rows`, valid only while that list lives unchanged. The first row with
// the prefix wins: "XS0001" looks for "XS".
const DocumentPreview* previewFor(const QList<DocumentPreview>& rows, const QString& number)
{
    if (number.size() < 2) return nullptr;
    const QString prefix = number.left(2);
    for (const DocumentPreview& r : rows)
        if (r.prefix == prefix) return &r;
    return nullptr;
}

bool previewAsksFormat(const DocumentPreview& row)
{
    if (row.chooserFamily == u"cgjh") return isTrueFlag(csCs011);
    if (row.chooserFamily == u"spxs") return isTrueFlag(csCs010);
    return false;
}

void viewDocument(const QString& number, const QList<DocumentPreview>& rows)
{
    const DocumentPreview* row = previewFor(rows, number);
    if (!row) return;
    // previewPrint calls the loader before it returns, so the locals captured by reference are
    // still alive.
    previewPrint([&](report::Report& r) { return loadDocumentPrint(r, *row, number, true); });
}

bool loadDocumentPrint(report::Report& r, const QString& number, const QString& printType, const QString& file)
{
    posting::openPrintData(number, printType);
    if (!report::loadReportTemplate(r, file)) {
        F_DataModule->Q_GoodsPrin.close();
        return false;
    }
    r.setDataset(QStringLiteral("frxDBDataset1"), &F_DataModule->Q_GoodsPrin);
    return true;
}

bool loadDocumentPrint(report::Report& r, const DocumentPreview& row, const QString& number, bool savedVariables)
{
    // The chooser must run before templateName() is called: for a sale it may set spxsReport to
    // "spxs4.fr3", which the next line then reads.
    if (previewAsksFormat(row)) choosePrintFormat(row.chooserFamily);
    if (!loadDocumentPrint(r, number, row.printType, row.templateName())) return false;
    if (savedVariables) setPrintVariables(r, number, row.variablesKey);
    return true;
}

void previewPrint(const PrintLoad& load)
{
    report::Report r;
    if (load(r)) r.showReport();
    // Reached whether or not the load succeeded, and only after showReport, since the report uses
    // this query as its dataset.
    F_DataModule->Q_GoodsPrin.close();
}

void printWithoutDialog(const PrintLoad& load)
{
    report::Report r;
    if (load(r)) r.print(false);
    F_DataModule->Q_GoodsPrin.close();
}

void printOnScreen(QString& keep, bool preview, const PrintLoad& load)
{
    report::Report r;
    // Set before the load, because a loader may itself open the chooser, and an activation after
    // that must find "1" too.
    keep = QStringLiteral("1");
    if (load(r)) {
        if (preview) r.showReport();
        else r.print(true);
    }
    // Reset to "0", not to whatever `keep` held before the call.
    keep = QStringLiteral("0");
    F_DataModule->Q_GoodsPrin.close();
}

}  // namespace jxc
