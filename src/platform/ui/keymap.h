#pragma once
// The keys of one window, declared where the window is built instead of written out as a
// FormKeyDown switch. Every Form owns one (Form::keys()); the form's key preview looks a key up
// here before the focused control sees it. Actions run guarded: an exception goes to the
// application's handler, the key still counts as handled.
//
//   keys().defaultAction([this] { btnOKClick(); })  // F5
//         .escape([this] { btnCancelClick(); })      // Esc (closeOnEscape() just closes)
//         .on(Qt::CTRL | Qt::Key_S, [this] { save(); });
//
// Return and the keypad's Enter are one key here: binding either binds both.

#include <QKeyCombination>

#include <functional>
#include <map>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace jxc::ui {

// A control that keeps typed text apart from its value until it loses the focus (a number editor)
// commits the text before any key of its window acts: F5 saves what the clerk typed last.
class PendingEdit {
public:
    virtual ~PendingEdit() = default;
    virtual void commitPendingEdit() = 0;
};

class KeyMap {
public:
    using Action = std::function<void()>;

    // Binds a key, with or without modifiers; a later binding of the same key replaces the earlier.
    KeyMap& on(QKeyCombination key, Action action);
    KeyMap& on(Qt::Key key, Action action) { return on(QKeyCombination(key), std::move(action)); }
    // F5, the window's default action (its "确定(F5)" button).
    KeyMap& defaultAction(Action action) { return on(Qt::Key_F5, std::move(action)); }
    // Esc.
    KeyMap& escape(Action action) { return on(Qt::Key_Escape, std::move(action)); }
    // A key the window takes and does nothing with (the screen lock does not give way to Esc).
    KeyMap& swallow(Qt::Key key) { return on(key, [] {}); }
    // A key the window takes only in some states: `handled` returns false to leave the key to the
    // focused control (arrows that move between tiles only while a tile has the focus).
    KeyMap& when(QKeyCombination key, std::function<bool()> handled);
    // The button Enter presses, drawn as the window's default; on another button Enter presses that
    // one instead (the button's own Enter).
    KeyMap& defaultButton(QPushButton* button);
    // Enter moves the focus to the next control, as Tab does, unless a binding of Enter exists or
    // the focused control takes Enter itself (a button, a multi-line editor, an open list).
    KeyMap& enterMovesFocus(bool moves = true);
    void remove(QKeyCombination key);

    bool has(QKeyCombination key) const;
    // Runs the key's action; true when the key was bound (or moved the focus).
    bool handle(QKeyEvent* e, QWidget* window) const;

private:
    static QKeyCombination normalised(QKeyCombination key);
    std::map<int, Action> actions_;
    std::map<int, std::function<bool()>> conditional_;
    bool enterMovesFocus_ = false;
};

}  // namespace jxc::ui
