/*
 * Reads from the sales window which sale and which line a picker or editor works on. Without that
 * window the context holds just the caller and the current customer.
 */
#include "sales/forms/salecontext.h"

#include "core/handover.h"
#include "sales/forms/saleswindows.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_pending.h"

namespace jxc {

sales::SaleContext currentSaleContext()
{
    sales::SaleContext c;
    c.caller = djCaller.isEmpty() ? QStringLiteral("xs") : djCaller;
    c.customer = curKhSn;
    TF_Spxs* w = salesWindow();
    if (!w) return c;
    if (c.pending() && w->pending()) {
        c.number = w->pending()->currentNumber();
        // Keeps the day and drops a time of day: "2024-03-05 14:20:00" gives "2024-03-05".
        c.date = w->pending()->currentField(QStringLiteral("ls_xsrq")).left(10);
        c.customer = w->pending()->currentField(QStringLiteral("kh_sn"));
    } else {
        c.number = w->number();
        c.date = w->dateText();
    }
    return c;
}

qint64 currentSaleLineId(const QString& mode)
{
    TF_Spxs* w = salesWindow();
    if (!w) return 0;
    if (mode == sales::mode::kEntry) return w->currentLineId();
    if (mode == sales::mode::kPending && w->pending()) return w->pending()->currentLineId();
    return 0;
}

// An empty number is ignored, so the shown one is never blanked; an equal one is not set again.
void showEntryNumber(const QString& number)
{
    TF_Spxs* w = salesWindow();
    if (w && !number.isEmpty() && w->number() != number) w->setNumber(number);
}

}  // namespace jxc
