#pragma once
// The small status pictures of the import grids, drawn here so they look alike in every skin.

#include <QIcon>
#include <QList>

class QWidget;

namespace jxc {

namespace grid {
class DBGrid;
}

// Pictures by index: 0 a column to import (the mapping grid); 1 staged, 2 imported, 3 failed
// (the goods preview).
QList<QIcon> goodsImportIcons();
// Pictures by status code: 0 importable, 1 name and code disagree, 2 error.
QList<QIcon> sideImportIcons();

// The mapping grid of an import ("gridFields"): a tick, its picture, the workbook's column and
// the database field, chosen only on a ticked row. `textWidth` is the width of the two texts.
grid::DBGrid* importMappingGrid(QWidget* parent, int textWidth);

}  // namespace jxc
