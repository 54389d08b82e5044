/*
 * Adapts the shared internal pending tab to returns: it changes the audit right and the print
 * template, and sends adding and editing of lines to the return's own picker and line editor. Both
 * dialogs write to the saved document whose number is passed in.
 */
#include "stockdocs/forms/bmth_pending.h"

#include "core/dbo.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/bmly_pending.h"
#include "stockdocs/forms/bmth.h"
#include "stockdocs/forms/modidately.h"

namespace jxc {

namespace {

docframe::PendingTabSpec returnPendingSpec()
{
    docframe::PendingTabSpec s = internalPendingSpec();
    s.auditRight = 8;
    s.printTemplate = QStringLiteral("bmthdsh.fr3");
    s.printDataset = QStringLiteral("bmthdsh");
    return s;
}

}  // namespace

BmthPendingTab::BmthPendingTab(TF_Bmth& window, stockdocs::RequisitionReturnPendingService& pending,
                               stockdocs::RequisitionReturnService& entry)
    : InternalPendingTab(window, returnPendingSpec(), pending, entry,
                         [&window](const QString& number) { window.previewSaved(number); }),
      bmth_(window)
{
    build();
}

void BmthPendingTab::openPicker(const QString& number) { runBmthAdd(bmth_, number, true); }

void BmthPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString&)
{
    // The same mode is used to look up the row's requisition line and to open the editor, so both
    // address the same kind of row.
    const QString mode = QStringLiteral("bmly_modi2");
    runBmthSele(bmth_, mode, bmth_.returns().editorValues(mode, lineId).source, lineId, number);
}

}  // namespace jxc
