#pragma once
// The combo boxes the colour, unit and shelf lists refill: each goods window enters its boxes
// under its dlgCaller key ("spxxgl_add", "spxxgl_dw", ...), and a list that closes with a choice
// refills the box of the key in dlgCaller, in that caller's layout, with the chosen name selected.

#include "masterdata/dictionaries.h"

class QComboBox;

namespace jxc {

void registerDictionaryCombo(const QString& callerKey, masterdata::Dictionary d, QComboBox* box);
// Refills the box registered for (callerKey, d), when there is one and the dictionary serves the
// caller, and selects `chosen` (nothing selected when it is not listed). False when no box was
// refilled.
bool refillDictionaryCombo(const QString& callerKey, masterdata::Dictionary d, const QString& chosen);
// Fills a box in the layout of (callerKey, d) without selecting anything.
void fillDictionaryCombo(QComboBox* box, const QString& callerKey, masterdata::Dictionary d);

}  // namespace jxc
