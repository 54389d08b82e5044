#pragma once
// The unit pick list of a goods item.

#include <QString>

class QComboBox;

namespace jxc {

// Clears the box and lists the goods item's units: the base unit first, then (with csFzdw on) its
// extra units, each name once.
void fillUnitComboBox(QComboBox* box, const QString& goodsSn);

}  // namespace jxc
