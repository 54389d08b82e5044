#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/showmark.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QMouseEvent>
#include <QScreen>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace jxc::ui {

namespace {

// A cell's in-place editor (inside a list's viewport), which takes Esc itself: it puts the cell's
// old value back and closes, and only the next Esc reaches the window.
bool inCellEditor(QWidget* focus)
{
    for (QWidget* w = focus ? focus->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) return view->viewport()->isAncestorOf(focus);
    }
    return false;
}

// A date box drops its calendar down by keys as a drop-down list does: Alt+Down, Alt+Up or F4.
// The box itself opens it only for the mouse, and took Alt+Down for a step of the part the caret
// stood on, so a clerk reaching for the calendar moved the date a year unseen.
bool dropCalendar(QWidget* focus, const QKeyEvent* k)
{
    auto* box = qobject_cast<QDateTimeEdit*>(focus);
    if (!box && focus) box = qobject_cast<QDateTimeEdit*>(focus->parentWidget());
    if (!box || !box->calendarPopup() || box->isReadOnly() || !box->isEnabled()) return false;
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    const bool altArrow = mods == Qt::AltModifier && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up);
    const bool f4 = mods == Qt::NoModifier && k->key() == Qt::Key_F4;
    if (!altArrow && !f4) return false;
    // The box opens its calendar on a press on its arrow: press it there.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    const QPointF at = arrow.isValid() ? QPointF(arrow.center()) : QPointF(box->width() - 4, box->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    return true;
}

// A tab bar with the focus steps from tab to tab on Left and Right and keeps the focus, as a
// clerk by keyboard expects: a page's own entry code (a search run on entering, a box made ready)
// put the focus into the page at the first step, and the tabs beyond were never reached.
bool stepTabBar(QWidget* focus, const QKeyEvent* k)
{
    auto* bar = qobject_cast<QTabBar*>(focus);
    if (!bar || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (k->key() != Qt::Key_Left && k->key() != Qt::Key_Right) return false;
    const bool forward = (k->key() == Qt::Key_Right) != (bar->layoutDirection() == Qt::RightToLeft);
    const int step = forward ? 1 : -1;
    for (int i = bar->currentIndex() + step; i >= 0 && i < bar->count(); i += step) {
        if (bar->isTabEnabled(i) && bar->isTabVisible(i)) {
            bar->setCurrentIndex(i);
            break;
        }
    }
    if (bar->isVisible()) bar->setFocus(Qt::TabFocusReason);
    return true;
}

// Watches the whole application: which window was deactivated last (so a Form can tell a real
// return from another window from the return of a modal box it opened), and the key preview.
class FormWatcher : public QObject {
public:
    QPointer<QWidget> lastDeactivated;
    bool lastWasModal = false;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish) {
            // A label shows its text as it is: a goods or partner name such as "a<b>c" or "R&D"
            // is no markup. A label that means markup (a link) says so with its own text format.
            if (auto* l = qobject_cast<QLabel*>(o); l && l->textFormat() == Qt::AutoText) l->setTextFormat(Qt::PlainText);
        } else if (e->type() == QEvent::WindowDeactivate) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isWindow()) {
                lastDeactivated = w;
                lastWasModal = w->isModal() || w->windowModality() != Qt::NonModal;
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w) return false;
            // Once per key: at the focus widget, or at the window when nothing has focus.
            QWidget* focus = QApplication::focusWidget();
            if (w != focus && !(focus == nullptr && w->isWindow())) return false;
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && inCellEditor(focus)) return false;
            if (stepTabBar(focus, static_cast<QKeyEvent*>(e))) return true;
            auto* form = qobject_cast<Form*>(w->window());
            if (form && form->isEnabled() && form->FormKeyDown(static_cast<QKeyEvent*>(e))) return true;
            if (dropCalendar(focus, static_cast<QKeyEvent*>(e))) return true;
        }
        return false;
    }
};

FormWatcher* watcher()
{
    static FormWatcher* w = [] {
        auto* fw = new FormWatcher;
        if (qApp) qApp->installEventFilter(fw);
        return fw;
    }();
    return w;
}

}  // namespace

void watchApplication() { watcher(); }

namespace {
QPointer<Form>& mainFormRef()
{
    static QPointer<Form> main;
    return main;
}
}  // namespace

void Form::setMainForm(Form* main) { mainFormRef() = main; }
Form* Form::mainForm() { return mainFormRef(); }

void Form::setVisible(bool visible)
{
    if (visible && !isVisible() && isWindow()) placeBeforeShow();
    if (!visible && isVisible() && isWindow() && !placed_.isNull()) {
        // Moved since it was placed: the clerk put it there, and it opens there next time.
        if (geometry().topLeft() != placed_.topLeft()) clerkPlace_ = geometry();
        setAttribute(Qt::WA_Moved, false);
    }
    QDialog::setVisible(visible);
}

void Form::placeBeforeShow()
{
    // The main window keeps its own place, and a window placed by its code before the show is
    // left where it was put.
    if (this == mainForm() || testAttribute(Qt::WA_Moved)) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    ensurePolished();
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    place();
}

void Form::place()
{
    const QSize size = this->size();
    Form* main = mainForm();
    const QScreen* s = main && main->isVisible() ? main->screen() : screen();
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return;
    QPoint wanted;
    if (!clerkPlace_.isNull()) {
        wanted = clerkPlace_.topLeft();
    } else {
        const QRect anchor = main && main->isVisible() ? main->frameGeometry() : s->availableGeometry();
        wanted = anchor.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    const QRect available = s->availableGeometry();
    const QRect fitted = fitFrame(QRect(wanted, size), {}, available, minimumSize());
    requested_ = fitted.topLeft() - managerShift_;
    setGeometry(QRect(requested_, fitted.size()));
    placed_ = QRect(fitted.topLeft(), fitted.size());
    measuring_ = true;
}

void Form::notePlaced()
{
    if (!measuring_) return;
    measuring_ = false;
    // A window manager that puts the client below its title bar moves every placed window by
    // the same step: asked for one step less, the window stands where it was meant to.
    managerShift_ += geometry().topLeft() - placed_.topLeft();
    placed_ = geometry();
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    watcher();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() = default;

int Form::showModal() { return dialogs().runModal(this); }

bool Form::closeForm()
{
    if (!isVisible()) return true;
    reject();
    return !isVisible();
}

bool Form::closeOverReplacedData(const Form* except)
{
    const auto closes = [except](QWidget* w) -> Form* {
        auto* f = qobject_cast<Form*>(w);
        return f && f->isVisible() && f != mainForm() && f != except ? f : nullptr;
    };
    const auto close = [](Form* f) {
        QPointer<Form> guard(f);
        f->dataReplaced_ = true;
        guarded([f] { f->closeForm(); });
        if (!guard) return true;
        f->dataReplaced_ = false;
        return !f->isVisible();
    };
    // The modal windows from the top down, each opened by the one under it; then any other.
    while (Form* top = closes(QApplication::activeModalWidget()))
        if (!close(top)) return false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (Form* f = closes(w); f && !close(f)) return false;
    return true;
}

void Form::closeOnEscape()
{
    keys_.escape([this] { closeForm(); });
}

void Form::endModalChild()
{
    if (modalChildren_ > 0) --modalChildren_;
}

Form* Form::activeForm()
{
    if (auto* f = qobject_cast<Form*>(QApplication::activeModalWidget())) return f;
    if (auto* f = qobject_cast<Form*>(QApplication::activeWindow())) return f;
    Form* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = qobject_cast<Form*>(w);
        if (f && f->isVisible()) {
            found = f;
            if (f->isModal()) return f;
        }
    }
    return found;
}

void Form::runActivate()
{
    ++activations_;
    FormActivate();
}

QRect Form::fitFrame(const QRect& client, const QMargins& margins, const QRect& available, const QSize& minimum)
{
    const QSize frameExtra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize size = client.size().boundedTo(available.size() - frameExtra).expandedTo(minimum);
    const QSize frame = size + frameExtra;
    QPoint topLeft = client.topLeft() - QPoint(margins.left(), margins.top());
    // Right and bottom edges first, so a frame larger than the area keeps its title bar in view.
    topLeft.setX(std::max(std::min(topLeft.x(), available.right() + 1 - frame.width()), available.left()));
    topLeft.setY(std::max(std::min(topLeft.y(), available.bottom() + 1 - frame.height()), available.top()));
    return {topLeft + QPoint(margins.left(), margins.top()), size};
}

void Form::keepFrameOnScreen()
{
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) return;
    const QScreen* s = screen();
    if (!s) return;
    const QRect frame = frameGeometry(), client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const QRect available = s->availableGeometry();
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (margins.isNull()) {
        // No frame (yet): whatever frame comes, the window itself must lie on its screen. A
        // frameless window, or one on a display without a window manager, has nothing more to
        // wait for; otherwise a window whose activation took long is looked at again for a few
        // seconds, until the window manager's frame has been read.
        fitOnScreen(client, {}, available);
        if (offscreen || windowFlags().testFlag(Qt::FramelessWindowHint)) return;
        const int looks = property("jxcFrameLooks").toInt();
        if (looks < 20) {
            setProperty("jxcFrameLooks", looks + 1);
            QTimer::singleShot(150, this, [this] { keepFrameOnScreen(); });
        }
        return;
    }
    // The offscreen platform draws a nominal frame on a nominal 800 by 600 screen: window tests
    // size their framed windows for the screens they stand for.
    if (offscreen) return;
    setProperty("jxcFrameLooks", 0);
    notePlaced();
    if (available.contains(frame)) return;
    fitOnScreen(client, margins, available);
}

void Form::fitOnScreen(const QRect& client, const QMargins& margins, const QRect& available)
{
    if (available.contains(client.marginsAdded(margins))) return;
    const QRect fitted = fitFrame(client, margins, available, minimumSize());
    if (fitted != client) {
        setGeometry(fitted);
        placed_ = fitted;  // the program's own move, not the clerk's
    }
}

void Form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The window manager frames the window after it is mapped; look once it has.
    QTimer::singleShot(150, this, [this] { keepFrameOnScreen(); });
    if (e->spontaneous()) return;  // the window system re-showing a window is no new show
    // Marked while its show handlers run: a wait on the server inside them lets events run before
    // a modal window's loop has started, and a window closed then would leave that loop running.
    const int depth = property(kInShowProperty).toInt();
    setProperty(kInShowProperty, depth + 1);
    struct Leave {
        Form* f;
        int depth;
        ~Leave() { f->setProperty(kInShowProperty, depth); }
    } leave{this, depth};
    FormShow();
    runActivate();
    // A window that sized itself as it was shown is centred again at its size, before it is
    // mapped.
    if (measuring_ && clerkPlace_.isNull() && size() != placed_.size()) place();
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange) QTimer::singleShot(150, this, [this] { keepFrameOnScreen(); });
    if (e->type() == QEvent::WindowActivate) {
        FormWatcher* fw = watcher();
        QWidget* prev = fw->lastDeactivated;
        // Only a real return: another, non-modal window of ours was active just before, and no
        // modal window or box of this one is open or has just closed.
        const bool realReturn = modalChildren_ == 0 && prev && prev != this && !fw->lastWasModal;
        fw->lastDeactivated = nullptr;
        if (realReturn && isVisible()) runActivate();
    }
    return QDialog::event(e);
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // No implicit Esc-closes or Enter-presses-the-default-button: scanners end every code with
    // Enter, and each window decides in FormKeyDown what its keys do.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void Form::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }

void Form::done(int r)
{
    if (closing_) {
        QDialog::done(r);
        return;
    }
    if (!FormCloseQuery()) return;
    closing_ = true;
    FormClose();
    QDialog::done(r);
    closing_ = false;
}

}  // namespace jxc::ui
