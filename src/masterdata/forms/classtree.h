#pragma once
// What the goods catalogue and the goods add window do alike on their class trees.

namespace jxc {

namespace db {
class Query;
}
namespace grid {
class DBTreeView;
}

// A new class under the tree's current one: the class query and the tree are read again and the
// tree stands on the new class, for the caller to have it named. False when none was added.
bool createClassUnderCurrent(grid::DBTreeView* tree, db::Query& classes);

}  // namespace jxc
