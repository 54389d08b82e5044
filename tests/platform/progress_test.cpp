// Long steps: what they report, the progress window after its threshold, the busy cursor, the
// clerk's input held back and the program's timers put off while events run inside a step.

#include "platform/app/progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/progresswindow.h"
#include "platform/ui/timer.h"
#include "support/skincolours.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace jxc {
namespace {

// Test settings of the reporting, put back after each test.
struct Pace {
    Pace(int reportMs, int showMs)
    {
        progress::setReportInterval(reportMs);
        ui::ProgressWindows::setShowAfter(showMs);
    }
    ~Pace()
    {
        progress::setReportInterval(100);
        ui::ProgressWindows::setShowAfter(2000);
    }
};

// Works for `ms`, ticking `step` as a loop of rows does.
void workFor(progress::Step& step, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QThread::msleep(2);
        step.advance();
    }
}

int openProgressWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_Progress")) ++n;
    return n;
}

TEST(ProgressStep, ReportsRisingCountsEndingAtTheTotalAndNestsUnderTheOuterStep)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(0, 60'000);
    {
        progress::Step outer(QStringLiteral("正在恢复数据…"));
        {
            progress::Step inner({}, QStringLiteral("已复制 %1 行"), 5);
            for (int i = 0; i < 5; ++i) inner.advance();
            EXPECT_EQ(progress::current(), &inner);
        }
        EXPECT_EQ(progress::current(), &outer);
    }
    EXPECT_EQ(progress::current(), nullptr);
    ASSERT_EQ(dialogs.steps.size(), 2u);
    EXPECT_EQ(dialogs.steps[0].text, QStringLiteral("正在恢复数据…"));
    EXPECT_EQ(dialogs.steps[1].countText, QStringLiteral("已复制 %1 行"));
    EXPECT_EQ(dialogs.steps[1].total, 5);
    EXPECT_EQ(dialogs.steps[1].reports, (std::vector<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(dialogs.steps[1].ended, 5);
    EXPECT_EQ(dialogs.steps[0].ended, 0);
}

TEST(ProgressStep, ReportsAtMostOncePerIntervalHoweverManyRowsItCounts)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(50, 60'000);
    QElapsedTimer t;
    t.start();
    {
        progress::Step step(QStringLiteral("正在写入Excel文件…"), QStringLiteral("已写 %1 行"));
        while (t.elapsed() < 300) step.advance();
    }
    ASSERT_EQ(dialogs.steps.size(), 1u);
    const std::vector<qint64>& r = dialogs.steps[0].reports;
    // 300 ms at one report per 50 ms: about six, the first after 50 ms; millions of rows counted.
    EXPECT_GE(r.size(), 3u);
    EXPECT_LE(r.size(), 7u);
    EXPECT_TRUE(std::is_sorted(r.begin(), r.end()));
    EXPECT_GT(dialogs.steps[0].ended, 100'000);
    EXPECT_GE(dialogs.steps[0].ended, r.back());
}

TEST(ProgressWindow, AppearsOnlyAfterTheThresholdWithItsStepAndCountThenCloses)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(10, 300);
    {
        progress::Step step(QStringLiteral("正在读取Excel文件…"), QStringLiteral("已读 %1 行"));
        step.setDone(11'990);
        workFor(step, 150);
        EXPECT_EQ(ui::ProgressWindows::instance().window(), nullptr) << "shown before its threshold";
        EXPECT_EQ(openProgressWindows(), 0);
        workFor(step, 250);
        step.setDone(12'000);
        step.tick();
        QWidget* w = ui::ProgressWindows::instance().window();
        ASSERT_NE(w, nullptr) << "not shown after its threshold";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblStep"))->text(), QStringLiteral("正在读取Excel文件…"));
        QThread::msleep(20);
        step.tick();
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblCount"))->text(), QStringLiteral("已读 12,000 行"));
        // No total: the bar moves without telling how far.
        EXPECT_EQ(w->findChild<QProgressBar*>()->maximum(), 0);
    }
    EXPECT_EQ(ui::ProgressWindows::instance().window(), nullptr);
    EXPECT_EQ(openProgressWindows(), 0) << "left open after its step";
    ASSERT_EQ(dialogs.steps.size(), 1u);
    EXPECT_TRUE(dialogs.steps[0].windowShown);
}

TEST(ProgressWindow, AStepWithATotalShowsHowFar)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(0, 0);
    progress::Step step(QStringLiteral("正在备份数据…"), {}, 200);
    step.setDone(50);
    QWidget* w = ui::ProgressWindows::instance().window();
    ASSERT_NE(w, nullptr);
    const auto* bar = w->findChild<QProgressBar*>();
    EXPECT_EQ(bar->value() * 4, bar->maximum());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblCount"))->text(), QString()) << "a count shown where none is kept";
}

// In every skin the step and its count are read against the window's own background: a window
// that took the skins' text colour but not their dialog background was light on light in the dark ones.
TEST(ProgressWindow, ItsTextIsReadableInEverySkin)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(0, 0);
    const QStringList skins = test::shippedSkins();
    ASSERT_FALSE(skins.isEmpty());
    for (const QString& skin : skins) {
        qApp->setStyleSheet(test::shippedSkinSheet(skin));
        {
            progress::Step step(QStringLiteral("正在写入Excel文件…"), QStringLiteral("已写 %1 行"), 50000);
            step.setDone(35358);
            QWidget* w = ui::ProgressWindows::instance().window();
            ASSERT_NE(w, nullptr) << skin.toStdString();
            QApplication::processEvents();
            const QColor background = test::face(w->grab().toImage());
            for (const char* name : {"lblStep", "lblCount"}) {
                const auto* label = w->findChild<QLabel*>(QLatin1String(name));
                EXPECT_GE(test::contrast(label->palette().color(QPalette::WindowText), background), 4.5)
                    << skin.toStdString() << " " << name;
            }
        }
    }
    qApp->setStyleSheet({});
}

// The program's windows as a step meets them: the main window, a list window the clerk works in
// and a wizard standing in for the goods import, each a window of its own.
class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setObjectName(QStringLiteral("main"));
        list.setObjectName(QStringLiteral("list"));
        wizard.setObjectName(QStringLiteral("wizard"));
        ui::Form::setMainForm(&main);
        main.show();
        activate(&main);
    }
    void TearDown() override { ui::Form::setMainForm(nullptr); }

    // Waits for the window system to make `w` the active window.
    static void activate(QWidget* w)
    {
        w->activateWindow();
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != w && t.elapsed() < 2000) QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), w);
    }

    ui::ScriptedDialogs dialogs;
    ui::Form main;
    ui::Form list;
    ui::Form wizard;
};

// Whichever window the clerk started the step in, the step's window is that window's own (its
// transient parent), so that the window manager keeps it above it when the clerk clicks it. The
// program shows its windows modally; a file dialog that has just closed leaves no active window
// for a moment, or stays the active one while it lingers hidden: neither is the window at work.
TEST_F(ProgramWindows, TheStepsWindowBelongsToTheWindowThatStartedTheStep)
{
    const Pace pace(0, 0);
    const auto showModal = [](QWidget* w) {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        activate(w);
    };
    const struct {
        const char* name;
        std::function<QWidget*()> arrange;  // returns the window at work
    } cases[] = {
        {"the main window", [&]() -> QWidget* { return &main; }},
        {"a list window", [&]() -> QWidget* {
             showModal(&list);
             return &list;
         }},
        {"a wizard over the list", [&]() -> QWidget* {
             showModal(&list);
             showModal(&wizard);
             return &wizard;
         }},
        {"the list, its file dialog just closed and gone", [&]() -> QWidget* {
             showModal(&list);
             auto* files = new QFileDialog(&list);
             files->setOption(QFileDialog::DontUseNativeDialog);
             showModal(files);
             delete files;
             return &list;
         }},
        {"a window that is not modal, its closed file dialog still taken for the active one", [&]() -> QWidget* {
             list.show();
             activate(&list);
             auto* files = new QFileDialog(&list);
             files->setOption(QFileDialog::DontUseNativeDialog);
             files->show();
             activate(files);
             files->hide();
             QApplication::setActiveWindow(files);
             return &list;
         }},
        {"no window of the program active", [&]() -> QWidget* {
             list.show();
             QApplication::setActiveWindow(nullptr);
             return &main;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QWidget* atWork = k.arrange();
        {
            progress::Step step(QStringLiteral("正在写入Excel文件…"), QStringLiteral("已写 %1 行"));
            step.advance();
            QWidget* w = ui::ProgressWindows::instance().window();
            ASSERT_NE(w, nullptr);
            const QWidget* parent = w->parentWidget();
            EXPECT_EQ(parent, atWork) << "its window: " << (parent ? parent->objectName().toStdString() : "none");
            ASSERT_NE(w->windowHandle(), nullptr);
            EXPECT_EQ(w->windowHandle()->transientParent(), atWork->windowHandle());
        }
        qDeleteAll(list.findChildren<QFileDialog*>());
        for (QWidget* w : {&wizard, &list}) {
            w->hide();
            w->setWindowModality(Qt::NonModal);
        }
        activate(&main);
    }
}

// A click on the window at work (or on another of the program's) raises it over the step's
// window; the next report puts the step's window back on top, without taking the activation from
// the window at work. While the clerk is in another program it stays where it is.
TEST_F(ProgramWindows, TheStepsWindowComesBackOnTopAtTheNextReport)
{
    const Pace pace(0, 0);
    list.show();
    activate(&list);
    progress::Step step(QStringLiteral("正在写入Excel文件…"), QStringLiteral("已写 %1 行"));
    step.advance();
    QWidget* w = ui::ProgressWindows::instance().window();
    ASSERT_NE(w, nullptr);
    // The offscreen platform activates every window it shows; the clerk's stays active on a screen.
    activate(&list);

    // Who went on top, in order.
    QStringList raised;
    class Watch : public QObject {
    public:
        explicit Watch(QStringList& log) : log_(log) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::ZOrderChange) log_ << o->objectName();
            return false;
        }

    private:
        QStringList& log_;
    } watch(raised);
    for (QWidget* x : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&main), w}) x->installEventFilter(&watch);

    for (QWidget* clicked : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&main)}) {
        raised.clear();
        clicked->raise();
        step.advance();
        EXPECT_EQ(raised.join(u' ').toStdString(), clicked->objectName().toStdString() + " F_Progress");
        EXPECT_EQ(QApplication::activeWindow(), &list) << "the step's window took the activation";
    }

    // In another program: nothing of ours comes up over it.
    QApplication::setActiveWindow(nullptr);
    raised.clear();
    list.raise();
    step.advance();
    EXPECT_EQ(raised.join(u' ').toStdString(), "list");
    for (QWidget* x : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&main), w}) x->removeEventFilter(&watch);
}

TEST(BusyCursor, ShownAtOnceAndRestoredWhenTheStepThrows)
{
    ui::ScriptedDialogs dialogs;
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        progress::Step outer(QStringLiteral("正在导出…"));
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << "no busy cursor at the step's start";
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        progress::Step inner({});
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "busy cursor left after a failed step";
}

TEST(ProgressStep, TheClerksClicksDuringAStepAreDroppedWhileThePaintRuns)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(0, 60'000);
    QPushButton button(QStringLiteral("删除"));
    button.show();
    int clicked = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicked; });
    int painted = 0;
    {
        progress::Step step(QStringLiteral("正在读取Excel文件…"));
        const QPointF at(5, 5);
        QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonPress, at, button.mapToGlobal(at),
                                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonRelease, at, button.mapToGlobal(at),
                                                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QTimer::singleShot(0, [&] { ++painted; });
        step.advance();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(painted, 1) << "the program's events did not run during the step";
    EXPECT_EQ(clicked, 0) << "a click made during the step started a command";
}

TEST(ProgressStep, TheProgramsTimersWaitForTheStepsEnd)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(5, 60'000);
    ui::Timer timer;
    timer.setInterval(20);
    int fired = 0;
    QObject::connect(&timer, &ui::Timer::timeout, [&] { ++fired; });
    timer.setEnabled(true);
    {
        progress::Step step(QStringLiteral("正在备份数据…"));
        workFor(step, 200);
        EXPECT_EQ(fired, 0) << "a timer's work ran inside the step";
    }
    QElapsedTimer t;
    t.start();
    while (fired == 0 && t.elapsed() < 2000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_GE(fired, 1) << "the timer never fired after the step";
}

TEST(ProgressStep, WorkAsideRunsOnAWorkerWhileTheProgramKeepsRunningAndRethrows)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(10, 60'000);
    int clockTicks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++clockTicks; });
    clock.start(20);
    const Qt::HANDLE programThread = QThread::currentThreadId();
    Qt::HANDLE workThread = nullptr;
    {
        progress::Step step(QStringLiteral("正在发送测试邮件…"));
        progress::runAside(step, [&] {
            workThread = QThread::currentThreadId();
            QThread::msleep(300);
        });
    }
    EXPECT_NE(workThread, programThread);
    EXPECT_GE(clockTicks, 5) << "the program stood still while the work ran";
    ASSERT_EQ(dialogs.steps.size(), 1u);
    EXPECT_GE(dialogs.steps[0].reports.size(), 5u);

    progress::Step step(QStringLiteral("正在发送测试邮件…"));
    EXPECT_THROW(progress::runAside(step, [] { throw std::runtime_error("no route"); }), std::runtime_error);
}

// A wait that counts nothing still moves on the window once a second: its count is the seconds
// waited, and the timeline of what the window said has no silence longer than the report pace.
TEST(ProgressStep, AWaitAsideCountsItsSecondsAndIsNeverSilent)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(100, 0);
    {
        progress::Step step(QStringLiteral("正在等待支付网关答复…"), progress::kSecondsWaited, progress::Counts::Seconds);
        progress::runAside(step, [] { QThread::msleep(2300); });
    }
    QStringList counts;
    for (const auto& b : dialogs.beats)
        if (!counts.contains(b.count)) counts << b.count;
    EXPECT_EQ(counts, (QStringList{QStringLiteral("已等待 0 秒"), QStringLiteral("已等待 1 秒"),
                                   QStringLiteral("已等待 2 秒")}));
    EXPECT_EQ(dialogs.beats.front().text, QStringLiteral("正在等待支付网关答复…"));
    EXPECT_EQ(dialogs.beats.back().depth, 0);
    // Told at least once a second, and each second's count seen at the first look after it.
    const qint64 silence = dialogs.longestSilence();
    EXPECT_GT(silence, 0);
    EXPECT_LE(silence, 1000);
    EXPECT_LE(dialogs.longestStandstill(), 1000 + silence + 5);
    ASSERT_EQ(dialogs.steps.size(), 1u);
    EXPECT_EQ(dialogs.steps[0].ended, 2);
}

// The silence counts only while a step is under way: the time between two steps is the program's own.
TEST(ProgressStep, TheLongestSilenceLeavesOutTheTimeBetweenSteps)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(0, 60'000);
    QElapsedTimer stepped;
    stepped.start();
    {
        progress::Step step(QStringLiteral("正在备份数据…"));
        QThread::msleep(150);
        step.tick();
    }
    const qint64 inStep = stepped.elapsed();
    // Longer between the steps than in the first, however late a sleep wakes.
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(400, 2 * inStep)));
    { progress::Step step(QStringLiteral("正在备份数据…")); }
    ASSERT_EQ(dialogs.beats.size(), 5u);
    EXPECT_GE(dialogs.longestSilence(), 149);
    EXPECT_LE(dialogs.longestSilence(), inStep + 1);
}

// A step that keeps reporting the same words stands still all the same: what counts is how long
// the window's text and count stay unchanged, and only while a step is under way.
TEST(ProgressStep, TheLongestStandstillIsTheLongestStretchOfTheSameWords)
{
    ui::ScriptedDialogs dialogs;
    const Pace pace(0, 60'000);
    // The stretch runs from the step's beginning to its first new count: timed from just before
    // and from just after the beginning, so a slow machine cannot move it out of bounds.
    QElapsedTimer before, after;
    qint64 atLeast = 0, atMost = 0;
    before.start();
    {
        progress::Step step(QStringLiteral("正在保存Excel文件…"), QStringLiteral("已写 %1 行"));
        after.start();
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(10);
            step.tick();  // the same count, reported
        }
        atLeast = after.elapsed();
        step.advance();
        atMost = before.elapsed();
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(10);
            step.advance();
        }
    }
    // The time between the steps is longer than that stretch and must not count.
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(1000, 2 * atMost)));
    { progress::Step step(QStringLiteral("正在保存Excel文件…"), QStringLiteral("已写 %1 行")); }
    const qint64 standstill = dialogs.longestStandstill();
    EXPECT_GE(standstill, atLeast - 1);
    EXPECT_LE(standstill, atMost + 1);
    EXPECT_LT(dialogs.longestSilence(), standstill) << "reports came all along while the words stood still";
}

}  // namespace
}  // namespace jxc
