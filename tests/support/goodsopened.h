#pragma once
// The modify-goods window's fields as its activation fills them from the stored row: what a test
// changes before it saves, as the clerk would in the window. Header only: the programs that use it
// link the goods module, the shared support does not.

#include "core/dbo.h"
#include "masterdata/goodsmodify.h"
#include "platform/db/query.h"

namespace jxc::test {

inline masterdata::GoodsChange openedGoods(const QString& code)
{
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select a.*,b.gc_name from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn "
                          "where a.g_sn=?"),
           {code});
    auto text = [&q](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
    auto number = [&q](const char* name) { return q.field(QString::fromLatin1(name)).asFloat(); };
    masterdata::GoodsChange ch;
    ch.id = q.field(QStringLiteral("id")).asLargeInt();
    ch.previousCode = code;
    ch.averageAtOpening = number("g_pjjj");
    ch.stockBoxEnabled = masterdata::openingStockEditable(code);
    masterdata::GoodsDraft& d = ch.draft;
    // Goods stored without a class show in the window's default class.
    const bool classed = !text("gc_name").isEmpty();
    d.className = classed ? text("gc_name") : QStringLiteral("默认类别");
    d.classSn = classed ? text("gc_sn") : QStringLiteral("1000");
    d.classCid = classed ? text("gc_cid") : QStringLiteral("2");
    d.code = code;
    d.name = text("g_name");
    d.spec = text("gg_name");
    d.unit = text("dw_name");
    d.color = text("color_name");
    d.barcode = text("g_sptm");
    d.shelf = text("hj_name");
    d.salePrice = number("g_sj");
    d.purchasePrice = number("g_jj");
    d.average = ch.averageAtOpening;
    d.openingStock = number("g_kc");
    d.costTotal = number("g_hyj");
    return ch;
}

}  // namespace jxc::test
