/*
 * Stores a new goods class under the tree's current one, then rereads the query and the tree
 * before the new key is selected.
 */
#include "masterdata/forms/classtree.h"

#include "masterdata/goodsclass.h"
#include "platform/db/query.h"
#include "platform/grid/dbtreeview.h"

namespace jxc {

bool createClassUnderCurrent(grid::DBTreeView* tree, db::Query& classes)
{
    // A current key that is not a number gives parent 0.
    const int parent = tree->currentKey().toInt();
    int key = 0;
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return masterdata::createGoodsClass(parent, &key); });
    if (!o.isDone()) return false;
    classes.refresh();
    tree->reload();
    tree->selectByKey(key);
    return true;
}

}  // namespace jxc
