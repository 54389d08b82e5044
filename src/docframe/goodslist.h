#pragma once
// The goods pickers' lists read on demand: every listed goods item's id and code at once, in the
// list's order, and the rest of a row (the goods row with its stock as "kc_sl") a screenful at a
// time, when it is first shown. The search key narrows the list in the database: a goods item is
// listed when its code, name, short code, barcode, specification or colour contains the key,
// letters in either case, % and _ as themselves.

#include "platform/db/query.h"

#include <QString>

namespace jxc::docframe {

// The columns a picker's search looks into.
const QStringList& goodsSearchColumns();

// `listSql` is a kind's goods list as its picker shows it in full, "select <the goods row> from
// jxc_goods a where ... order by ...", with its values `params`; `key` the trimmed search text
// ("" lists everything).
db::Query::OnDemand goodsListOnDemand(const QString& listSql, const db::Params& params, const QString& key);

}  // namespace jxc::docframe
