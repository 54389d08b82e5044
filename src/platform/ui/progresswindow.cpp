#include "platform/ui/progresswindow.h"

#include "platform/ui/form.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace jxc::ui {

namespace {
int showAfterMs = 2000;

// The events a clerk makes; during a step they are dropped, not kept for after it: a click that
// found no answer must not start a command once the step is over.
class InputHold : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        case QEvent::Close:
            // The title bar's close button of a window: not in the middle of its work.
            if (e->spontaneous() && o->isWidgetType()) {
                e->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

const QString kWindowName = QStringLiteral("F_Progress");

// The top-level window of `w` where the clerk works, or nullptr. A file dialog or a box that has
// just closed stays the active window until the window system says another is, and a file dialog
// never starts a step: the window it was opened over stands for it.
QWidget* workingWindow(QWidget* w)
{
    while (w) {
        w = w->window();
        if (w->isVisible() && !qobject_cast<QFileDialog*>(w) && w->objectName() != kWindowName) return w;
        w = w->parentWidget();
    }
    return nullptr;
}

// The window the step's window belongs above: the one the clerk was working in as the step began
// (a modal one first, then the active one, then the one with the focus), else the main window.
QWidget* stepOpener()
{
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow(), QApplication::focusWidget()}) {
        if (QWidget* found = workingWindow(w)) return found;
    }
    return Form::mainForm();
}
}  // namespace

// A dialog to the skins, so that it takes their dialog background under their text colour; shown
// without a modal loop of its own, the step holds the clerk's input meanwhile. No title bar: a
// window manager gives one its buttons whatever the window asks, and folding the step's window
// folds the window it belongs to with it, a modal list then gone from the screen past the step.
class ProgressWindow : public QDialog {
public:
    explicit ProgressWindow(QWidget* opener) : QDialog(opener, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(kWindowName);
        setWindowTitle(QStringLiteral("请稍候"));
        // It tells, it asks nothing: the window under it keeps its focus and its activation.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        // An edge of its own: over a grid of the same colour it stands out.
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QFrame(this);
        panel->setFrameShape(QFrame::StyledPanel);
        outer->addWidget(panel);
        auto* box = new QVBoxLayout(panel);
        box->setContentsMargins(18, 14, 18, 14);
        box->setSpacing(8);
        lblStep = new QLabel(panel);
        lblStep->setObjectName(QStringLiteral("lblStep"));
        lblCount = new QLabel(panel);
        lblCount->setObjectName(QStringLiteral("lblCount"));
        pbStep = new QProgressBar(panel);
        pbStep->setObjectName(QStringLiteral("pbStep"));
        pbStep->setTextVisible(false);
        pbStep->setFixedHeight(16);
        box->addWidget(lblStep);
        box->addWidget(lblCount);
        box->addWidget(pbStep);
        setFixedWidth(360);
    }

    void setStep(const QString& text, const QString& count, qint64 done, qint64 total)
    {
        lblStep->setText(text);
        // The line stays when a step counts nothing, so that the window keeps its size.
        lblCount->setText(count);
        if (total > 0) {
            pbStep->setRange(0, 1000);
            pbStep->setValue(static_cast<int>(std::min<qint64>(1000, done * 1000 / total)));
        } else {
            pbStep->setRange(0, 0);  // how far is not known: it moves to and fro
        }
    }

    QLabel* lblStep = nullptr;
    QLabel* lblCount = nullptr;
    QProgressBar* pbStep = nullptr;
};

QString progressStepText(const progress::Step& step)
{
    QString text = step.text();
    for (const progress::Step* s = step.outer(); text.isEmpty() && s; s = s->outer()) text = s->text();
    return text;
}

QString progressCountText(const progress::Step& step)
{
    if (step.countText().isEmpty()) return {};
    return step.countText().arg(QLocale(QLocale::Chinese, QLocale::China).toString(step.done()));
}

ProgressWindows& ProgressWindows::instance()
{
    static ProgressWindows w;
    return w;
}

int ProgressWindows::showAfter() { return showAfterMs; }
void ProgressWindows::setShowAfter(int ms) { showAfterMs = ms; }

QWidget* ProgressWindows::window() const { return window_ && window_->isVisible() ? window_.data() : nullptr; }

void ProgressWindows::begin(const progress::Step& step)
{
    if (!haveWidgets()) return;
    if (depth_++ > 0) {
        update(step);
        return;
    }
    since_.start();
    opener_ = stepOpener();
    inputHold_ = std::make_unique<InputHold>();
    qApp->installEventFilter(inputHold_.get());
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ProgressWindows::report(const progress::Step& step)
{
    if (!haveWidgets() || depth_ == 0) return;
    if (!window_ && since_.elapsed() >= showAfterMs) {
        // Its transient parent: the window manager keeps it above the window at work, whichever
        // of the program's windows the clerk clicks.
        if (!opener_) opener_ = Form::mainForm();
        window_ = new ProgressWindow(opener_);
        update(step);
        window_->adjustSize();
        const QRect over = opener_ ? opener_->frameGeometry()
                                   : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
        QRect r(QPoint(), window_->size());
        r.moveCenter(over.center());
        window_->move(r.topLeft());
        window_->show();
    } else {
        update(step);
        // Back on top when a click raised another of the program's windows over it; not over
        // another program the clerk turned to meanwhile (none of ours is active then).
        if (window_ && QApplication::activeWindow()) window_->raise();
    }
    // The program repaints (the closed file dialog's place, the clock); the clerk's input is held.
    QCoreApplication::processEvents();
}

void ProgressWindows::end(const progress::Step& step)
{
    if (!haveWidgets() || depth_ == 0) return;
    if (--depth_ > 0) {
        if (step.outer()) update(*step.outer());
        return;
    }
    delete window_.data();
    qApp->removeEventFilter(inputHold_.get());
    inputHold_.reset();
    QApplication::restoreOverrideCursor();
}

void ProgressWindows::update(const progress::Step& step)
{
    if (!window_) return;
    window_->setStep(progressStepText(step), progressCountText(step), step.done(), step.total());
}

}  // namespace jxc::ui
