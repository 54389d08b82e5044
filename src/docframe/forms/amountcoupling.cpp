/*
 * Qt emits textEdited for typing and not for a text set by code, so a box filled here does not set
 * off a second computation back into the box being typed in.
 */
#include "docframe/forms/amountcoupling.h"

#include "core/settings.h"
#include "platform/format/numtext.h"
#include "platform/grid/currencyedit.h"
#include "posting/rounding.h"

namespace jxc::docframe {

AmountCoupling::AmountCoupling(grid::CurrencyEdit* price, grid::CurrencyEdit* qty, grid::CurrencyEdit* total,
                               grid::CurrencyEdit* rate, QObject* parent)
    : QObject(parent), price_(price), qty_(qty), total_(total), rate_(rate)
{
    connect(price_, &QLineEdit::textEdited, this, [this] {
        if (!held_) recalcTotal();
    });
    connect(qty_, &QLineEdit::textEdited, this, [this] {
        if (!held_) recalcTotal();
    });
    if (rate_) {
        // A rate being typed as "0." recomputes nothing until it is a rate.
        connect(rate_, &QLineEdit::textEdited, this, [this] {
            if (!held_ && posting::keep8(numberIn(rate_)) != 0) recalcTotal();
        });
    }
    connect(total_, &QLineEdit::textEdited, this, [this] {
        if (!held_) totalTyped();
    });
}

// The focused box is read from its text, so each keystroke counts at once.
double AmountCoupling::numberIn(const grid::CurrencyEdit* e) { return e->hasFocus() ? fmt::textToFloat(e->text()) : e->value(); }

void AmountCoupling::recalcTotal()
{
    const double rate = rate_ ? numberIn(rate_) : 1.0;
    // Price 12.5 × quantity 4 gives 50 without a rate box and 40 at a rate of 0.8.
    const double t = rate * numberIn(price_) * numberIn(qty_);
    total_->setValue(isTrueFlag(csZjews) ? posting::roundTo(t, totalDecimals.toInt()) : posting::keep8(t));
}

void AmountCoupling::totalTyped()
{
    const double qty = numberIn(qty_);
    const double price = numberIn(price_);
    const double total = numberIn(total_);
    if (rate_ && rateFollowsTotal_) {
        // A total of 40 typed at price 12.5 and quantity 4 gives the rate 0.8. A zero quantity or
        // price leaves the rate alone, as there is nothing to divide by.
        if (posting::keep8(qty) != 0 && posting::keep8(price) != 0) rate_->setValue(total / (price * qty));
        return;
    }
    if (posting::keep8(qty) != 0) price_->setValue(total / qty);
}

}  // namespace jxc::docframe
