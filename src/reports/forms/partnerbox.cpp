/*
 * Sets up the list of customers or suppliers for a partner box and drives that list from the box's
 * key and focus events. Presses move, take or query and then stop here; releases filter the list
 * and, like the other events, go on to the box.
 */
#include "reports/forms/partnerbox.h"

#include "masterdata/forms/partnerfilter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace jxc::reports {

// Both sides differ in table, column prefix and search fields. coalesce() makes a null forbid mark
// count as 0, so such a partner is listed. `current` is kept as a pointer and must outlive the
// list.
PartnerFilterList sidePartners(bool customers, QString* current)
{
    PartnerFilterList list = customers ? PartnerFilterList::of(QStringLiteral("jxc_khxx"), QStringLiteral("kh_"),
                                                               QStringLiteral("coalesce(kh_forbid,0)=0"))
                                       : PartnerFilterList::of(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_"),
                                                               QStringLiteral("coalesce(ghs_forbid,0)=0"));
    list.filterFields = customers ? QStringList{QStringLiteral("name"), QStringLiteral("jm")}
                                  : QStringList{QStringLiteral("name"), QStringLiteral("jm"), QStringLiteral("sn")};
    list.current = current;
    return list;
}

// The box becomes the parent and deletes this object with itself, so callers need not keep a
// pointer.
PartnerBoxKeys::PartnerBoxKeys(QLineEdit* box, PartnerFilterPanel* list, std::function<void()> query, bool f5Takes)
    : QObject(box), list_(list), query_(std::move(query)), f5Takes_(f5Takes)
{
    box->installEventFilter(this);
}

bool PartnerBoxKeys::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (list_->shown() && (k == Qt::Key_Down || k == Qt::Key_Up)) {
            list_->moveRow(k == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (enter && list_->shown()) {
            list_->ok();
            return true;
        }
        if (enter && query_) {
            query_();
            return true;
        }
    } else if (e->type() == QEvent::KeyRelease) {
        // Keys that move, take or query are not typing.
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool moves = k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Up || k == Qt::Key_Down ||
                           k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_F2 ||
                           (f5Takes_ && k == Qt::Key_F5);
        if (!moves) list_->fieldEdited();
    } else if (e->type() == QEvent::FocusOut) {
        list_->fieldLeft(static_cast<QFocusEvent*>(e));
    }
    return QObject::eventFilter(o, e);
}

}  // namespace jxc::reports
