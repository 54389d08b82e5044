#pragma once
// The date preset menu of every window with a period: eight presets in two separated groups;
// choosing one sets both date boxes and runs the window's query.

#include "core/datepreset.h"

#include <functional>

class QDateEdit;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QWidget;

namespace jxc {

// The menu; `chosen` gets the preset's period computed from today.
QMenu* createDatePresetMenu(QWidget* parent, std::function<void(const DateRange&)> chosen);

// A button that opens the menu right below itself (also by Space or Enter while it has the
// focus); a choice sets `from` and `to` and then runs `query`.
QPushButton* createDatePresetButton(QWidget* parent, QDateEdit* from, QDateEdit* to, std::function<void()> query);

// The period of a query row as every window shows it: `caption` (the buddy of `from`), the two
// date boxes with "至" between them, and the preset button, which it returns.
QPushButton* addPeriodFields(QHBoxLayout* row, QWidget* parent, const QString& caption, QDateEdit*& from,
                             QDateEdit*& to, std::function<void()> query);

}  // namespace jxc
