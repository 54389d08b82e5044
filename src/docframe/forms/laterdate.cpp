#include "docframe/forms/laterdate.h"

#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/ui/application.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>

namespace jxc::docframe {

LaterDateGuard::LaterDateGuard(QDateTimeEdit* box, std::function<void()> closeUp, std::function<void()> leave)
    : QObject(box), box_(box), closeUp_(std::move(closeUp)), leave_(std::move(leave))
{
    box_->installEventFilter(this);
    // The calendar closing up puts a refused later date back: the click that chose the day sets
    // it once more when the button is let go, after the question was answered.
    if (QCalendarWidget* calendar = box_->calendarWidget()) calendar->window()->installEventFilter(this);
}

void LaterDateGuard::setQuietly(const QDate& d)
{
    const bool was = quiet_;
    quiet_ = true;
    box_->setDate(d);
    quiet_ = was;
}

void LaterDateGuard::release()
{
    closeUp_ = nullptr;
    leave_ = nullptr;
}

void LaterDateGuard::putToday() { setQuietly(fmt::today()); }

void LaterDateGuard::changed()
{
    if (quiet_) return;
    const QString chosen = fmt::dateText(box_->date());
    const QString today = fmt::dateText(fmt::today());
    // Refused: the calendar may choose the day again when the button that picked it is let go
    // after the answer (the question had closed it already); that day stays refused.
    if (answer_ == Answer::No && chosen > today) {
        putToday();
        return;
    }
    if (answer_ != Answer::None || chosen <= today) return;
    const QString q = QStringLiteral("您选择的日期：") + chosen + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
                      QStringLiteral("大于计算机的当前日期：") + today + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
                      QStringLiteral("确认继续吗？");
    if (ui::askYesNo(q)) {
        answer_ = Answer::Yes;
    } else {
        answer_ = Answer::No;
        putToday();
    }
}

void LaterDateGuard::closedUp()
{
    if (answer_ == Answer::No) putToday();
    answer_ = Answer::None;
}

bool LaterDateGuard::eventFilter(QObject* o, QEvent* e)
{
    if (o == box_ && e->type() == QEvent::FocusOut) {
        // The calendar popup takes the focus while it is open, and so does the question about a
        // later date or another window: none of that is leaving the box for another control.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason && leave_) ui::guarded(leave_);
    } else if ((e->type() == QEvent::Hide || e->type() == QEvent::Show) && box_->calendarWidget() &&
               o == box_->calendarWidget()->window()) {
        // Dropped down again, a later day is asked about again.
        if (e->type() == QEvent::Show) forget();
        else if (closeUp_) ui::guarded(closeUp_);
    }
    return false;
}

}  // namespace jxc::docframe
