#pragma once
// A key pressed in a window driven offscreen, where no window is active: it goes to the window's
// own focus widget (or the window), and the window's key preview sees it first, as at a keyboard.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace jxc::test {

inline void pressIn(QWidget* window, int key)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
    QApplication::processEvents();
}

}  // namespace jxc::test
