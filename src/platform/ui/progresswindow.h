#pragma once
// The window side of a long step (platform/app/progress.h): the busy cursor at once, the program
// kept painted while the step runs with the clerk's input held back (a click or a key during an
// import would otherwise start another command inside it), and after showAfter() (about 2 s) a
// small window with the step's text, its count ("已读 12,000 行") and how far it is.

#include "platform/app/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

namespace jxc::ui {

class ProgressWindow;

class ProgressWindows : public progress::Sink {
public:
    // The one of the program; the dialog service hands it out.
    static ProgressWindows& instance();

    void begin(const progress::Step& step) override;
    void report(const progress::Step& step) override;
    void end(const progress::Step& step) override;

    // How long a step runs before its window shows, in ms (2000).
    static int showAfter();
    static void setShowAfter(int ms);
    // The window while it is shown; nullptr otherwise.
    QWidget* window() const;

private:
    void update(const progress::Step& step);

    int depth_ = 0;
    QElapsedTimer since_;
    QPointer<QWidget> opener_;
    QPointer<ProgressWindow> window_;
    std::unique_ptr<QObject> inputHold_;
};

// The step's text as the window says it: an inner step without a text of its own shows the outer
// one's.
QString progressStepText(const progress::Step& step);

// The count as the window says it: `countText` with the count in thousands ("已读 %1 行", 12000 ->
// "已读 12,000 行"); "" when the step counts nothing.
QString progressCountText(const progress::Step& step);

}  // namespace jxc::ui
