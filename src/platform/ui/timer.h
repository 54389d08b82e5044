#pragma once
// A timer with the semantics of the original's: interval 0 never fires (Qt's would fire at every
// turn of the event loop), and intervals longer than Qt's 24.8-day limit are counted down in steps.

#include <QObject>
#include <QTimer>

#include <functional>

namespace jxc::ui {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    void setInterval(qint64 ms);
    qint64 interval() const { return interval_; }
    // Enabled runs the timer (when its interval is above 0); disabled stops it.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    bool isActive() const { return timer_.isActive(); }
    // Restart counting the interval from now (setting Enabled again, as the original's code does).
    void restart();

Q_SIGNALS:
    void timeout();

private:
    void arm();
    void onTick();
    void fire();
    QTimer timer_;
    QTimer late_;  // a tick that came during a long step, fired after it
    qint64 interval_ = 1000;
    qint64 remaining_ = 0;
    bool enabled_ = false;
};

}  // namespace jxc::ui
