#pragma once
// AmountCoupling: the price, quantity and total boxes of a line editor kept together (and the
// discount rate where the kind has one): a change of price, quantity or rate gives the total
// rate × price × quantity, rounded to the total decimals with cs_zjews; a typed total gives back
// the price (total / quantity) or, where the rate leads, the rate (total / (price × quantity)),
// the total staying as typed. While the editor fills its boxes the coupling holds still.

#include <QObject>

namespace jxc::grid {
class CurrencyEdit;
}

namespace jxc::docframe {

class AmountCoupling : public QObject {
    Q_OBJECT
public:
    // `rate` may be nullptr (no discount rate: 1).
    AmountCoupling(grid::CurrencyEdit* price, grid::CurrencyEdit* qty, grid::CurrencyEdit* total, grid::CurrencyEdit* rate,
                   QObject* parent);

    // A typed total changes the rate instead of the price (the discount function).
    void setRateFollowsTotal(bool on) { rateFollowsTotal_ = on; }
    // While held, edits recompute nothing (the editor is filling its boxes).
    void hold(bool on) { held_ = on; }
    bool held() const { return held_; }

    // The total from the boxes now.
    void recalcTotal();
    // The total typed: the price or the rate follows.
    void totalTyped();

    // The number in a box: what is typed while the operator is in it, else its value.
    static double numberIn(const grid::CurrencyEdit* e);

private:
    grid::CurrencyEdit* price_;
    grid::CurrencyEdit* qty_;
    grid::CurrencyEdit* total_;
    grid::CurrencyEdit* rate_;
    bool rateFollowsTotal_ = false;
    bool held_ = false;
};

}  // namespace jxc::docframe
