#pragma once
// A long step (a workbook read or written, a backup, a mail) tells that it is working. Widget-free:
// the engine code counts its rows on a Step; the window layer installs the sink that turns this
// into the busy cursor, a small progress window and a repainted program (or, in tests, records it).
//
// Counting is cheap: advance() adds and looks at a clock; the sink hears of it at most every
// reportInterval() (100 ms), so a step of a million rows makes a few dozen reports. Steps nest:
// the inner one (a copy inside a restore) shows its count under the outer one's text. A Step
// made on another thread than the program's own reports nothing.
//
//   progress::Step step(QStringLiteral("正在读取Excel文件…"), QStringLiteral("已读 %1 行"));
//   for (...) { ...; step.advance(); }

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace jxc::progress {

class Step;

// What a step's count is: rows (or pages, files) it advances itself, or the whole seconds it has
// run, for a wait or one long call that counts nothing (runAside keeps that count), so that the
// window's text moves while the program waits ("已等待 12 秒").
enum class Counts { Items, Seconds };

inline const QString kSecondsWaited = QStringLiteral("已等待 %1 秒");
inline const QString kSecondsTaken = QStringLiteral("已用 %1 秒");

class Sink {
public:
    virtual ~Sink() = default;
    // A step began; `step` tells its text, count text and total.
    virtual void begin(const Step& step) = 0;
    // The step has come to step.done(); rate-limited by the step.
    virtual void report(const Step& step) = 0;
    // The step ended (done, failed or thrown through); step.done() is its last count.
    virtual void end(const Step& step) = 0;
};

// Installs the sink of the program's thread (not owned); nullptr: steps only count.
void setSink(Sink* sink);
Sink* sink();

// How often a step reports at most, in ms (100). Tests set 0 to see every count.
int reportInterval();
void setReportInterval(int ms);

class Step {
public:
    // `text`: what is being done ("正在读取Excel文件…"), empty in an inner step to keep the outer
    // one's; `countText`: how the count reads, "%1" the count ("已读 %1 行"), empty: no count shown;
    // `total`: the count at the end when known (the window then shows how far), 0 when not.
    explicit Step(QString text, QString countText = {}, qint64 total = 0)
        : Step(std::move(text), std::move(countText), total, Counts::Items)
    {
    }
    // A step counting its seconds: `countText` reads them ("已等待 %1 秒").
    Step(QString text, QString countText, Counts counts) : Step(std::move(text), std::move(countText), 0, counts) {}
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    void advance(qint64 n = 1)
    {
        done_ += n;
        tick();
    }
    void setDone(qint64 done)
    {
        done_ = done;
        tick();
    }
    void setTotal(qint64 total) { total_ = total; }
    // A step counting seconds: its count becomes the whole seconds it has run, told at once when
    // it moves (once a second, so nothing to hold back), else ticked.
    void countSeconds();
    // Still working, nothing counted (a wait, a part of the file that holds no rows).
    void tick()
    {
        if (sink_ && clock_.elapsed() >= next_) report();
    }

    const QString& text() const { return text_; }
    const QString& countText() const { return countText_; }
    qint64 total() const { return total_; }
    qint64 done() const { return done_; }
    // Milliseconds since the step began.
    qint64 elapsed() const { return clock_.elapsed(); }
    const Step* outer() const { return outer_; }
    bool countsSeconds() const { return counts_ == Counts::Seconds; }

private:
    Step(QString text, QString countText, qint64 total, Counts counts);
    void report();

    QString text_;
    QString countText_;
    qint64 total_ = 0;
    qint64 done_ = 0;
    Sink* sink_ = nullptr;
    Step* outer_ = nullptr;
    QElapsedTimer clock_;
    qint64 next_ = 0;
    Counts counts_ = Counts::Items;
};

// The innermost step of this thread; nullptr when none.
Step* current();
// Ticks the innermost step of this thread, if any: for loops deep under a step that count nothing,
// such as the tokens of a workbook's XML. Only every 64th call looks at the clock, so that a
// loop of a few hundred nanoseconds a turn pays next to nothing for it.
void tickSometimes();
inline void tick()
{
    thread_local unsigned calls = 0;
    if ((++calls & 63u) == 0) tickSometimes();
}
// A step is under way on the program's thread. Timers of the program wait for its end: their work
// (a backup, the daily mail) must not run inside another command while the step lets events run.
bool running();

// Runs `work` on a worker thread while this thread keeps its events running (the program repaints,
// its clock goes on) and ticks `step` (a step that counts seconds gets its count set at each tick);
// returns when `work` has ended, rethrowing what it threw. `work` must not touch what this thread
// uses meanwhile. Without an event loop (no application) `work` runs right here.
void runAside(Step& step, const std::function<void()>& work);

}  // namespace jxc::progress
