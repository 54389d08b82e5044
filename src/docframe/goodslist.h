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

// What a kind's picker lists in full: the goods in use as "a", with their stock as "kc_sl", the
// discount goods "00000000" left out unless `discountGoods`. `conditions` are the kind's own,
// without values (" and a.g_kc>0"); `byClass` binds one class code; `partnerGoods` (from
// partnerGoods()) binds the partner after it, "" for every goods item. `order`: a sorted column's
// " order by ...", "" for `defaultOrder`.
struct GoodsListSpec {
    QString conditions;
    bool byClass = false;
    QString partnerGoods;
    QString order;
    QString defaultOrder = QStringLiteral(" order by a.g_cgpl desc,a.g_sn");
    bool discountGoods = false;
};

QString goodsListSql(const GoodsListSpec& s);
// The values of goodsListSql in its order: the class, then the partner.
db::Params goodsListParams(bool byClass, const QString& classSn, bool byPartner, const QString& partner);
// " and exists (...)": the goods on any line (`lines`) of a document (`headers`) of the partner
// in `partnerColumn`, audited only where `statusColumn` names the headers' status; one row per
// goods item however often the partner had it.
QString partnerGoods(const QString& lines, const QString& headers, const QString& partnerColumn, const QString& statusColumn = {});
// " order by <prefix><column>[ desc]<tieBreak>" for a list column the operator sorted by, the
// stock ("kc_sl") by the goods' own; "" for a field that is not one of the kind's `sortable`.
QString goodsListOrder(const QStringList& sortable, const QString& field, bool descending, const QString& prefix,
                       const QString& tieBreak = {});

}  // namespace jxc::docframe
