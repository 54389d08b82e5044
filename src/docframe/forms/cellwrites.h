#pragma once
// The in-grid cells of a document's lines. Each editable column of the grid hands the typed value
// to the window's write (the line's id, the column, the text); once written, the cell shows what
// the line table holds, which the write may have rounded or put back (a quantity of 0 becomes 1).
// A write that fails or is refused leaves the cell as it was.

#include <QString>

#include <functional>

namespace jxc::grid {
class DBGrid;
}

namespace jxc::docframe {

// True when the write stored the value.
using CellWrite = std::function<bool(qint64 lineId, const QString& field, const QString& text)>;

void writeCellsThrough(grid::DBGrid* grid, const QString& linesTable, std::function<qint64()> currentLineId, CellWrite write);

}  // namespace jxc::docframe
