#include "platform/ui/keymap.h"

#include "platform/ui/application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace jxc::ui {

namespace {

// Controls that give Enter a meaning of their own, where moving on would lose a keystroke.
bool takesEnterItself(QWidget* w)
{
    if (!w) return false;
    // A push button presses on Enter; a check box or a radio button does not (Space toggles it).
    if (qobject_cast<QPushButton*>(w)) return true;
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (qobject_cast<QAbstractItemView*>(w)) return true;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->view() && c->view()->isVisible();
    return false;
}

// The next control of the window that Tab would reach.
void focusNext(QWidget* window, QWidget* from)
{
    QWidget* w = from ? from : window;
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
        if (n->window() == window && n->isVisibleTo(window) && n->isEnabled() &&
            (n->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

QKeyCombination KeyMap::normalised(QKeyCombination key)
{
    Qt::Key k = key.key();
    if (k == Qt::Key_Enter) k = Qt::Key_Return;
    // The keypad flag tells where a key sits, not what it means.
    return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, k);
}

KeyMap& KeyMap::on(QKeyCombination key, Action action)
{
    actions_[normalised(key).toCombined()] = std::move(action);
    return *this;
}

KeyMap& KeyMap::enterMovesFocus(bool moves)
{
    enterMovesFocus_ = moves;
    return *this;
}

KeyMap& KeyMap::when(QKeyCombination key, std::function<bool()> handled)
{
    conditional_[normalised(key).toCombined()] = std::move(handled);
    return *this;
}

KeyMap& KeyMap::defaultButton(QPushButton* button)
{
    button->setDefault(true);
    return when(Qt::Key_Return, [button] {
        auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focus && focus != button) return false;
        if (button->isEnabled()) button->click();
        return true;
    });
}

void KeyMap::remove(QKeyCombination key)
{
    actions_.erase(normalised(key).toCombined());
    conditional_.erase(normalised(key).toCombined());
}

bool KeyMap::has(QKeyCombination key) const
{
    const int k = normalised(key).toCombined();
    return actions_.count(k) > 0 || conditional_.count(k) > 0;
}

namespace {
// The focused control's typed text, and a grid cell being edited, reach their values first.
void commitPendingEdits()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    if (auto* pending = dynamic_cast<PendingEdit*>(focus)) pending->commitPendingEdit();
    for (QWidget* w = focus->parentWidget(); w; w = w->parentWidget()) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view) continue;
        if (view->viewport()->isAncestorOf(focus)) {  // commitData passes over a widget that edits no cell
            // The editor is the viewport's child that holds the focus.
            QWidget* editor = focus;
            while (editor->parentWidget() != view->viewport()) editor = editor->parentWidget();
            QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        }
        break;
    }
}
}  // namespace

bool KeyMap::handle(QKeyEvent* e, QWidget* window) const
{
    const QKeyCombination key = normalised(e->keyCombination());
    auto it = actions_.find(key.toCombined());
    if (it != actions_.end()) {
        guarded([&] {
            commitPendingEdits();
            it->second();
        });
        return true;
    }
    auto c = conditional_.find(key.toCombined());
    if (c != conditional_.end()) {
        bool handled = true;
        guarded([&] { handled = c->second(); });
        if (handled) return true;
    }
    if (enterMovesFocus_ && key == QKeyCombination(Qt::Key_Return) && window) {
        QWidget* focus = QApplication::focusWidget();
        if (takesEnterItself(focus)) return false;
        focusNext(window, focus);
        return true;
    }
    return false;
}

}  // namespace jxc::ui
