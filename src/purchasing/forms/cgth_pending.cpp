/*
 * Connects the pending list of purchase returns to its dialogs. Picker and line editor take the
 * supplier from the selected return, not from the entry window's current supplier, while previews
 * go back to the return window.
 */
#include "purchasing/forms/cgth_pending.h"

#include "purchasing/forms/cgth.h"
#include "purchasing/forms/cgth_add.h"
#include "purchasing/forms/cgth_check.h"
#include "purchasing/forms/cgth_sele.h"
#include "purchasing/forms/cgthquery.h"

namespace jxc {

CgthPendingTab::CgthPendingTab(TF_Cgth& window, purchasing::ReturnService& returns)
    : ReturnPendingTab(window, cgthSide(), pending_, returns), cgth_(window), returns_(returns)
{
    build();
}

void CgthPendingTab::auditSelected()
{
    TF_Cgth_Check dlg;
    showCheckDialog(dlg, *this);
}

void CgthPendingTab::openPicker(const QString& number)
{
    // The final true sends the picked lines to this saved return instead of the draft.
    TF_Cgth_Add picker(returns_, number, currentDate(), currentField(QStringLiteral("ghs_sn")), true);
    picker.FormCreate();
    picker.showModal();
}

void CgthPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    runCgthSele(QStringLiteral("cgth_modish"), goods, lineId, currentField(QStringLiteral("ghs_sn")), number);
}

void CgthPendingTab::preview(const QString& number) { cgth_.previewSaved(number); }

}  // namespace jxc
