#include "platform/app/progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

namespace jxc::progress {

namespace {
Sink* installed = nullptr;
int interval = 100;
int mainSteps = 0;  // steps under way on the program's thread
thread_local Step* innermost = nullptr;

bool onProgramThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
}  // namespace

void setSink(Sink* sink) { installed = sink; }
Sink* sink() { return installed; }

int reportInterval() { return interval; }
void setReportInterval(int ms) { interval = ms < 0 ? 0 : ms; }

Step::Step(QString text, QString countText, qint64 total, Counts counts)
    : text_(std::move(text)), countText_(std::move(countText)), total_(total), outer_(innermost), counts_(counts)
{
    innermost = this;
    clock_.start();
    next_ = interval;
    if (onProgramThread()) {
        ++mainSteps;
        sink_ = installed;
        if (sink_) sink_->begin(*this);
    }
}

Step::~Step()
{
    innermost = outer_;
    if (onProgramThread()) {
        --mainSteps;
        if (sink_) sink_->end(*this);
    }
}

void Step::report()
{
    next_ = clock_.elapsed() + interval;
    sink_->report(*this);
}

void Step::countSeconds()
{
    const qint64 seconds = clock_.elapsed() / 1000;
    if (seconds == done_) return tick();
    done_ = seconds;
    if (sink_) report();
}

Step* current() { return innermost; }

void tickSometimes()
{
    if (innermost) innermost->tick();
}

bool running() { return mainSteps > 0; }

void runAside(Step& step, const std::function<void()>& work)
{
    if (!onProgramThread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    QEventLoop loop;
    QTimer ticks;
    ticks.setSingleShot(true);
    ticks.setTimerType(Qt::PreciseTimer);
    // A seconds count is looked at just after each whole second too, so that it moves on time
    // rather than up to a report's pace late.
    const auto arm = [&] {
        qint64 wait = std::max(interval, 10);
        if (step.countsSeconds()) wait = std::min(wait, 1001 - step.elapsed() % 1000);
        ticks.start(static_cast<int>(wait));
    };
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        if (finished) return loop.quit();
        if (step.countsSeconds()) step.countSeconds();
        else step.tick();
        arm();
    });
    arm();
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Input is the sink's to hold back (it filters it for the time of a step); timers and
    // repaints run.
    while (!finished) loop.exec();
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace jxc::progress
