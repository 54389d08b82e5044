#include "docframe/forms/printinrow.h"

#include "core/datamodule.h"
#include "docframe/forms/docwindow.h"
#include "platform/app/messages.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "posting/forms/printvars.h"
#include "posting/printdata.h"

namespace jxc::docframe {

int printInRow(DocWindow& window, const QStringList& numbers, const DocumentPreview& row)
{
    if (numbers.isEmpty()) return 0;
    if (!ui::askYesNo(kPrintInRowQuestion)) return 0;
    // The print progress may hand the activation back to the window between two documents: it
    // must not reset the window under the run.
    // A printer that fails throws out of the run: the activation and the lines are let go then too.
    struct Suspend {
        DocWindow& w;
        explicit Suspend(DocWindow& window) : w(window) { w.suspendActivate = QStringLiteral("1"); }
        ~Suspend()
        {
            w.suspendActivate.clear();
            F_DataModule->Q_GoodsPrin.close();
        }
    } suspend(window);
    db::Query& lines = F_DataModule->Q_GoodsPrin;
    report::Report r;
    if (!report::loadReportTemplate(r, row.templateName())) return 0;
    int printed = 0;
    for (const QString& number : numbers) {
        posting::openPrintData(number, row.printType);
        r.setDataset(QStringLiteral("frxDBDataset1"), &lines);
        setPrintVariables(r, number, row.variablesKey);
        if (!r.print(false)) break;
        ++printed;
    }
    return printed;
}

}  // namespace jxc::docframe
