#pragma once
// The goods class tree of the report windows' class panels: leaves and branches by their images,
// the current class bold in red.

class QTreeWidgetItem;

namespace jxc::grid {
class DBTreeView;
}

namespace jxc::reports {

void markClassTree(grid::DBTreeView* tree, QTreeWidgetItem* current);

}  // namespace jxc::reports
