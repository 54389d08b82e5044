#pragma once
// The date preset menu of every window with a period: eight presets in two separated groups;
// choosing one sets both date boxes and runs the window's query.

#include "core/datepreset.h"

#include <functional>

class QDateEdit;
class QMenu;
class QToolButton;
class QWidget;

namespace jxc {

// The menu; `chosen` gets the preset's period computed from today.
QMenu* createDatePresetMenu(QWidget* parent, std::function<void(const DateRange&)> chosen);

// A button that opens the menu right below itself (also by Space or Enter while it has the
// focus); a choice sets `from` and `to` and then runs `query`.
QToolButton* createDatePresetButton(QWidget* parent, QDateEdit* from, QDateEdit* to, std::function<void()> query);

}  // namespace jxc
