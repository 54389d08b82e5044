#pragma once
// Form: the window base of the system. Gives the life cycle the windows are written against:
//   FormCreate   once, after construction (create() calls it)
//   FormShow     each time the window is shown
//   FormActivate each time it is shown, and when it really becomes active again coming back from
//                another non-modal window of the program; never because a modal window or a box
//                it opened closed
//   FormCloseQuery / FormClose  on closing, with a veto
//   FormDestroy  before destruction
//   FormKeyDown  sees every key first (key preview); return true when handled. By default it
//                looks the key up in the window's key map (keys(), see keymap.h): windows declare
//                their keys there rather than overriding this.
// The window kit (kit.h) builds the rest of a window: button rows, field grids, guarded wiring.

#include "platform/ui/keymap.h"

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <QPointer>

#include <functional>

class QKeyEvent;

namespace jxc::ui {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The class name the Parts give (TF_Login), used by scripts and by the window registry.
    virtual QString className() const { return QString::fromLatin1(metaObject()->className()); }

    // Shows the window modally through the dialog service; returns the result code.
    int showModal();

    // Closes as the window's own close button would (FormCloseQuery can veto).
    bool closeForm();

    // Closes every window shown over the main window, the topmost first, `except` left open: what
    // they show was read from data that is no longer there (the account set replaced by a restore).
    // Each closes as by closeForm, with dataReplaced() true meanwhile, so that a window whose unsaved
    // work was rows of that data closes without asking about them: they went with it. A window that
    // still refuses stays open, and so do the windows under it. False when one refused.
    static bool closeOverReplacedData(const Form* except = nullptr);
    // Whether the window is being closed by closeOverReplacedData.
    bool dataReplaced() const { return dataReplaced_; }

    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}
    virtual void FormDestroy() {}
    virtual bool FormKeyDown(QKeyEvent* e) { return keys_.handle(e, this); }
    // The grids' number patterns as the settings give them now, no column shown or hidden: a
    // window exported without being shown writes its figures as its own export does.
    virtual void applyColumnFormats() {}

    // The window's keys: F5, Esc and whatever else it binds.
    KeyMap& keys() { return keys_; }
    // Esc closes the window as its close button would.
    void closeOnEscape();

    // Times FormActivate has run (tests).
    int activations() const { return activations_; }

    // Called by the dialog service around anything modal this window opens, so the activation Qt
    // reports when it returns is not taken for a real one.
    void beginModalChild() { ++modalChildren_; }
    void endModalChild();

    // The topmost visible Form, which opens boxes and modal windows.
    static Form* activeForm();

    // Where a window of `client` size and `margins` of frame goes so that its whole frame, title
    // bar included, lies inside `available`: shrunk no smaller than `minimum`, then moved in.
    // Returns the client geometry.
    static QRect fitFrame(const QRect& client, const QMargins& margins, const QRect& available, const QSize& minimum);

    // The program's main window, which the other windows open centred on; a window opened while
    // it is hidden (the login) is centred on its screen.
    static void setMainForm(Form* main);
    static Form* mainForm();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void runActivate();
    // Fits the window into its screen's available area when the frame a window manager drew
    // around it reaches outside (shown, or restored from maximised, at a size made for a larger
    // screen). A window without a frame (frameless, or no window manager) is fitted itself.
    void keepFrameOnScreen();
    // Moves and, down to its minimum, shrinks the window so that it and `margins` of frame lie
    // inside `available`.
    void fitOnScreen(const QRect& client, const QMargins& margins, const QRect& available);
    // Where the window opens: where the clerk last left it, else centred on the main window; the
    // same place every time, whatever the window manager adds on mapping it.
    void placeBeforeShow();
    void place();
    // Called once the window manager has placed the window: learns its shift.
    void notePlaced();
    QPoint requested_;       // the client position asked for at the last show
    QPoint managerShift_;    // what the window manager added to it
    QRect placed_;           // where the window stood once shown, before the clerk touched it
    QRect clerkPlace_;       // where the clerk last left it; null until moved
    bool measuring_ = false;
    KeyMap keys_;
    int activations_ = 0;
    int modalChildren_ = 0;
    bool skipNextActivate_ = false;
    bool destroyed_ = false;
    bool closing_ = false;
    bool dataReplaced_ = false;
};

// Puts the application-wide rules of the windows in place (the key preview, plain-text labels);
// every Form does it too, the application object at its start.
void watchApplication();

// The one instance per window class of the original (F_Cgjh for TF_Cgjh): created on first use,
// kept between uses or freed when closed.
template <class T>
class FormInstance {
public:
    T* get()
    {
        if (!p_) {
            p_ = new T();
            p_->FormCreate();
        }
        return p_;
    }
    T* peek() const { return p_; }
    bool exists() const { return !p_.isNull(); }
    void free()
    {
        if (p_) {
            delete p_.data();
        }
        p_.clear();
    }

private:
    QPointer<T> p_;
};

}  // namespace jxc::ui
