#pragma once
// "查看单据": the print preview of a saved document, reached by its number from a list row (the
// report windows, the account windows, the document query). Each window names, per number prefix,
// how its documents are previewed; the routine runs the print-format chooser when the family's
// setting asks for it, opens the print data, loads the template, fills the variables, shows the
// modal preview and closes the print data again.

#include <QList>
#include <QString>

#include <functional>

namespace jxc::report {
class Report;
}

namespace jxc {

struct DocumentPreview {
    QString prefix;         // "CJ": the first two characters of the number
    // The chooser's family ("cgjh" or "spxs"); shown only when that family's setting is on
    // (cgjh: csCs011, spxs: csCs010). Empty: never.
    QString chooserFamily;
    // The template under report/: a fixed name, or read when the preview runs (a global the
    // chooser or the rights set).
    std::function<QString()> templateName;
    QString printType;      // the print data's document type: "CJ", "SC" (also for rework returns)
    QString variablesKey;   // setPrintVariables' key: "cgjh", "scrk"
};

// A row with a fixed template name.
DocumentPreview previewRow(const QString& prefix, const QString& templateName, const QString& printType,
                           const QString& variablesKey);

// The ready-made rows the windows share: a purchase receipt by the chooser and cgjhReport, a sale
// by the chooser and spxsReport, a customer return by xsthReport, a purchase return by the cost
// right ("cgth.fr3" / "cgth2.fr3").
DocumentPreview purchaseReceiptPreview();
DocumentPreview salesPreview();
DocumentPreview customerReturnPreview();
DocumentPreview purchaseReturnPreview();

// The row for a number (its first two characters), nullptr when none fits.
const DocumentPreview* previewFor(const QList<DocumentPreview>& rows, const QString& number);
// Whether the chooser is shown before the preview of this row, by the settings now.
bool previewAsksFormat(const DocumentPreview& row);

// The preview of `number` by the rows; a number with no row (or an empty one) does nothing.
// A missing template is said so and nothing is previewed.
void viewDocument(const QString& number, const QList<DocumentPreview>& rows);

// One document's print loaded into `r`: the print data of `number` (document type `printType`,
// "CJ") as frxDBDataset1 under the template `file`. False, the print data closed again, when the
// template is missing (said so).
bool loadDocumentPrint(report::Report& r, const QString& number, const QString& printType, const QString& file);
// The same by a row: its chooser first where its setting asks, its template, and with
// `savedVariables` the saved document's variables; without, the caller sets those of the
// document on screen.
bool loadDocumentPrint(report::Report& r, const DocumentPreview& row, const QString& number, bool savedVariables);

// What is done with a print `load` prepared (false: nothing); each closes the print data after.
// previewPrint shows it; printWithoutDialog sends it to the printer at once (the print on save);
// printOnScreen previews the document on screen or prints it through the print dialog, with
// `keep` (the window's keepOnActivate) "1" meanwhile, so that the activation after the dialog
// leaves the entry as it is.
using PrintLoad = std::function<bool(report::Report&)>;
void previewPrint(const PrintLoad& load);
void printWithoutDialog(const PrintLoad& load);
void printOnScreen(QString& keep, bool preview, const PrintLoad& load);

}  // namespace jxc
