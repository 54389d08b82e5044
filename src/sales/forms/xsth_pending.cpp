/*
 * Connects the frame's pending tab to the sales side's dialogs for customer returns. Audit, picker
 * and line editor each run as a dialog made for one use, while the change dialog is kept; customer
 * and date come from the current row of the list.
 */
#include "sales/forms/xsth_pending.h"

#include "core/handover.h"
#include "sales/forms/modidatexs.h"
#include "sales/forms/xsth.h"
#include "sales/forms/xsth_add.h"
#include "sales/forms/xsth_check.h"
#include "sales/forms/xsth_sele.h"
#include "sales/forms/xsthquery.h"

#include <QPushButton>

namespace jxc {

XsthPendingTab::XsthPendingTab(TF_Xsth& window, sales::SalesReturnService& returns)
    // The change dialog of sales, without the amounts: a return's amounts follow its lines.
    : ReturnPendingTab(window, xsthSide(), pending_, returns, [this] { return changeDialog(); }), xsth_(window), returns_(returns)
{
    // Called in the body, when pending_ and dateDialog_ are constructed; the base constructor is
    // handed pending_ before that.
    build();
}

XsthPendingTab::~XsthPendingTab() = default;

docframe::TF_ModiDateJh* XsthPendingTab::changeDialog()
{
    // FormCreate runs once, with the first request; later requests get the same dialog.
    if (!dateDialog_) {
        dateDialog_ = std::make_unique<TF_ModiDateXs>();
        dateDialog_->FormCreate();
    }
    return dateDialog_.get();
}

void XsthPendingTab::auditSelected()
{
    TF_Xsth_Check dlg;
    showCheckDialog(dlg, *this);
}

void XsthPendingTab::openPicker(const QString& number)
{
    // djCaller holds the pending key only while the modal picker runs, then is set to the entry
    // key whatever it held before.
    djCaller = returns_.kind().pendingKey;
    // The pending return's customer and date; the entry's customer stays as it is.
    TF_Xsth_Add picker(returns_, number, currentDate(), currentField(QStringLiteral("kh_sn")), true);
    picker.FormCreate();
    picker.showModal();
    djCaller = returns_.kind().entryKey;
}

void XsthPendingTab::openLineEditor(const QString& number, qint64 lineId, const QString& goods)
{
    djCaller = returns_.kind().pendingKey;
    runXsthSele(QStringLiteral("xsth_modish"), goods, lineId, currentField(QStringLiteral("kh_sn")), currentDate(), number);
    djCaller = returns_.kind().entryKey;
}

void XsthPendingTab::preview(const QString& number) { xsth_.previewSaved(number); }

}  // namespace jxc
