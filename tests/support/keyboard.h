#pragma once
// An operator at the keyboard and the scanner of a window driven offscreen: keys pressed where the
// focus is, scans typed with Enter, text typed key by key, and the program's skins put on.

#include "support/skincolours.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>

#include <functional>

class QDateTimeEdit;

#include <gtest/gtest.h>

namespace jxc::test {

// A key pressed where the focus is, as the operator's keyboard would press it.
void press(int key, const QString& text = {});
// The same with modifiers (Shift+Tab, Ctrl+Tab).
void pressWith(int key, Qt::KeyboardModifiers mods, const QString& text = {});
// Text typed key by key where the focus is, whatever control has it.
void typeHere(const QString& text);
// Presses `key` until `there` holds; false when 40 presses did not get there.
bool pressUntil(const std::function<bool()>& there, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A scanner: the code typed into the focused box, then Enter.
void scan(const QString& code);
// Text typed into a box that has the focus, key by key.
void typeInto(QLineEdit* edit, const QString& text);
// A day of the month shown clicked in a date box's calendar, dropped down by Alt+Down from the
// box: the button pressed and let go on the day's cell. The calendar is closed afterwards.
// `closedByQuestion`: the calendar closes before the button is let go, as it does on a desktop
// when the question about a later date comes up over it.
void clickCalendarDay(QDateTimeEdit* box, const QString& day, bool closedByQuestion = false);
#ifdef JXC_TEST_SOURCE_DIR
// The shipped skin of that name put on the whole program as the program does ("" back to none).
inline void useSkin(const char* skin)
{
    if (!*skin) {
        qApp->setStyleSheet({});
        return;
    }
    const QString sheet = shippedSkinSheet(QString::fromLatin1(skin));
    ASSERT_FALSE(sheet.isEmpty()) << skin;
    qApp->setStyleSheet(sheet);
}
#endif

}  // namespace jxc::test
