#include "support/keyboard.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace jxc::test {

// A key pressed where the focus is, as the operator's keyboard would press it.
void press(int key, const QString& text) { pressWith(key, Qt::NoModifier, text); }

void pressWith(int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

void typeHere(const QString& text)
{
    for (const QChar ch : text) pressWith(0, Qt::NoModifier, QString(ch));
}

bool pressUntil(const std::function<bool()>& there, int key, Qt::KeyboardModifiers mods)
{
    for (int i = 0; i < 40 && !there(); ++i) pressWith(key, mods);
    return there();
}

// A scanner: the code typed into the focused box, then Enter.
void scan(const QString& code)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(edit, nullptr) << "the focus is not in a text box";
    for (const QChar ch : code) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &e);
    }
    press(Qt::Key_Return);
}

// Text typed into a box that has the focus, key by key.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QApplication::processEvents();
    for (const QChar ch : text) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &e);
    }
    QApplication::processEvents();
}

}  // namespace jxc::test
