#pragma once
// What the partner-ledger windows (the registration lists and the receivables and payables
// reports) share: the query bar with the period and its presets, the partner box (tKhName1 for
// customers, tkey for suppliers) over the side's enabled partners, its pick button and
// "查询(F2)"; the window keys (F5 takes the list's row, Esc hides the list or else closes the
// window, F2 queries); each activation's fresh query (this month, no partner); and the one kept
// window per kind.

#include "core/windowregistry.h"
#include "posting/doctypes.h"
#include "platform/ui/form.h"

#include <QPointer>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace jxc {
class PartnerFilterPanel;
}

namespace jxc::finance {

class PartnerLedgerForm : public ui::Form {
    Q_OBJECT
public:
    posting::Side side() const { return ledgerSide_; }
    // The chosen partner global (curKhSn / curGhsSn).
    QString& partner() const;

    virtual void btnSearch1Click() = 0;
    void btnGhsSeleClick();

    QDateEdit* tdate11 = nullptr;
    QDateEdit* tdate12 = nullptr;
    QPushButton* btnMenu1 = nullptr;
    QLineEdit* tName = nullptr;
    QPushButton* btnGhsSele = nullptr;
    QPushButton* btnSearch1 = nullptr;
    PartnerFilterPanel* picker = nullptr;

protected:
    explicit PartnerLedgerForm(posting::Side side);
    bool customers() const { return ledgerSide_ == posting::Side::Customer; }
    // The query bar under the window's buttons: `label` before the partner box of `boxWidth`.
    // The bar is added to `lay`; with `stretch` the empty rest of the row stays to its right.
    void addPartnerBar(QVBoxLayout* lay, const QString& label, int boxWidth, bool stretch);
    // The floating list of the side's partners (its name column `nameCaption`) and the window's
    // keys; made last, so that it floats over the grids.
    void listPartners(const QString& nameCaption);
    // This month, no partner picked or typed, the list hidden and read afresh.
    void resetQuery();

private:
    posting::Side ledgerSide_;
};

// The one kept window per kind: made and created on first use; the registry's release deletes it.
template <class W, class Kind>
W* keptWindow(QPointer<W>& slot, Kind kind)
{
    if (!slot) {
        slot = new W(kind);
        slot->FormCreate();
    }
    return slot;
}

template <class W, class Kind>
void registerKeptWindow(const QString& className, QPointer<W>& slot, Kind kind)
{
    registerWindow(className, {[&slot, kind] { return static_cast<ui::Form*>(keptWindow(slot, kind)); },
                               [&slot] {
                                   delete slot.data();
                                   slot.clear();
                               }});
}

}  // namespace jxc::finance
