/*
 * Keeps one table for the whole program, from caller key and dictionary to a combo box, through
 * which a closing list finds the box to refill. A window registers its boxes first; a refill then
 * rebuilds the items and selects the chosen name.
 */
#include "masterdata/forms/dictcallers.h"

#include <QComboBox>
#include <QPointer>

#include <map>

namespace jxc {

namespace {
// A QPointer turns null when its box is destroyed, so an entry left behind counts as no box.
std::map<std::pair<QString, int>, QPointer<QComboBox>>& boxes()
{
    static std::map<std::pair<QString, int>, QPointer<QComboBox>> b;
    return b;
}
}  // namespace

void registerDictionaryCombo(const QString& callerKey, masterdata::Dictionary d, QComboBox* box)
{
    boxes()[{callerKey, static_cast<int>(d)}] = box;
}

void fillDictionaryCombo(QComboBox* box, const QString& callerKey, masterdata::Dictionary d)
{
    // Handlers on the box do not see it emptied and filled. The block ends with this function, so
    // the selection made afterwards in refillDictionaryCombo does signal.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(masterdata::callerComboItems(d, callerKey));
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText({});
}

bool refillDictionaryCombo(const QString& callerKey, masterdata::Dictionary d, const QString& chosen)
{
    if (!masterdata::servesCaller(d, callerKey)) return false;
    auto it = boxes().find({callerKey, static_cast<int>(d)});
    if (it == boxes().end() || !it->second) return false;
    QComboBox* box = it->second;
    fillDictionaryCombo(box, callerKey, d);
    const int index = box->findText(chosen);
    if (index >= 0) box->setCurrentIndex(index);
    return true;
}

}  // namespace jxc
