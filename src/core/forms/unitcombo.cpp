/*
 * Refills a combo box with the unit names of one goods item.
 */
#include "core/forms/unitcombo.h"

#include "core/units.h"

#include <QComboBox>

namespace jxc {

void fillUnitComboBox(QComboBox* box, const QString& goodsSn)
{
    box->clear();
    box->addItems(goodsUnitNames(goodsSn));
}

}  // namespace jxc
