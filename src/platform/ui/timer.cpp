#include "platform/ui/timer.h"

#include "platform/app/progress.h"

#include <limits>

namespace jxc::ui {

namespace {
constexpr qint64 kMaxStep = std::numeric_limits<int>::max();
constexpr int kLateRetryMs = 250;
}

Timer::Timer(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::onTick);
    late_.setSingleShot(true);
    late_.setInterval(kLateRetryMs);
    connect(&late_, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setInterval(qint64 ms)
{
    interval_ = ms < 0 ? 0 : ms;
    if (enabled_) arm();
}

void Timer::setEnabled(bool on)
{
    enabled_ = on;
    if (on) {
        arm();
    } else {
        timer_.stop();
        late_.stop();
    }
}

void Timer::restart()
{
    if (enabled_) arm();
}

void Timer::arm()
{
    timer_.stop();
    if (interval_ <= 0) return;
    remaining_ = interval_;
    timer_.start(static_cast<int>(std::min(remaining_, kMaxStep)));
}

void Timer::onTick()
{
    remaining_ -= std::min(remaining_, kMaxStep);
    if (remaining_ > 0) {
        timer_.start(static_cast<int>(std::min(remaining_, kMaxStep)));
        return;
    }
    if (enabled_ && interval_ > 0) {
        remaining_ = interval_;
        timer_.start(static_cast<int>(std::min(remaining_, kMaxStep)));
    }
    fire();
}

void Timer::fire()
{
    // A long step lets the program's events run to keep it painted; the timer's work (a backup,
    // the daily mail) waits for the step's end rather than running inside it.
    if (progress::running()) {
        late_.start();
        return;
    }
    Q_EMIT timeout();
}

}  // namespace jxc::ui
