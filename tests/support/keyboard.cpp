/*
 * Sends key and mouse events to widgets through QApplication::sendEvent(), so each one is handled
 * before the call returns; processEvents() then lets queued work finish. pressWith() serves
 * press(), typeHere(), pressUntil() and the opening of the calendar, while scan() and typeInto()
 * send their characters to one fixed box. A character travels as key code 0 with its text. A
 * failed ASSERT leaves only the helper, not the test that called it.
 */
#include "support/keyboard.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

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
    // The focus is looked up anew for each character, so the rest of the text follows if the focus
    // moves on.
    for (const QChar ch : text) pressWith(0, Qt::NoModifier, QString(ch));
}

bool pressUntil(const std::function<bool()>& there, int key, Qt::KeyboardModifiers mods)
{
    // The condition is asked before each press, so nothing is pressed when it holds already.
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

void clickCalendarDay(QDateTimeEdit* box, const QString& day, bool closedByQuestion)
{
    box->setFocus();
    QApplication::processEvents();
    pressWith(Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = box->calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QModelIndex cell;
    // Row 0 holds the weekday names, so the search begins at 1.
    for (int r = 1; r < days->model()->rowCount() && !cell.isValid(); ++r)
        for (int c = 0; c < days->model()->columnCount(); ++c)
            if (days->model()->index(r, c).data().toString() == day) cell = days->model()->index(r, c);
    ASSERT_TRUE(cell.isValid()) << day.toStdString();
    const QPointF at = days->visualRect(cell).center();
    const QPointF global = days->viewport()->mapToGlobal(at);
    // Hidden only after both points are worked out from the visible cell; the press and release
    // below still go to the viewport.
    if (closedByQuestion) calendar->window()->hide();
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(days->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(days->viewport(), &release);
    QApplication::processEvents();
    EXPECT_FALSE(calendar->isVisible());
}

}  // namespace jxc::test
