#pragma once
// The partner box of the report and partner-ledger windows: the side's enabled partners listed
// under the box, and the box's keys over that list. Arrows move the list's row and Enter takes it
// while the list is shown; any other key typed filters it; leaving the box hides it.

#include <QObject>

#include <functional>

class QLineEdit;

namespace jxc {
class PartnerFilterPanel;
struct PartnerFilterList;
}  // namespace jxc

namespace jxc::reports {

// The enabled customers (by name and short code) or suppliers (also by code); taking one writes
// its code to `current`.
PartnerFilterList sidePartners(bool customers, QString* current);

// Watches `box` for `list`. `query` runs on Enter while the list is hidden (none: Enter is the
// box's own); with `f5Takes` the window takes the list's row on F5, so F5 filters nothing.
class PartnerBoxKeys : public QObject {
public:
    PartnerBoxKeys(QLineEdit* box, PartnerFilterPanel* list, std::function<void()> query, bool f5Takes);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    PartnerFilterPanel* list_;
    std::function<void()> query_;
    bool f5Takes_;
};

}  // namespace jxc::reports
