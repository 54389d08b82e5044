/*
 * Sums the document's lines per goods item in one query, joins the sums to the current stock and
 * builds a message from the first short code.
 */
#include "posting/stockcheck.h"

#include "platform/db/statement.h"

namespace jxc::posting {

QString checkNegativeStock(db::Connection& c, DocType type, const QString& number, bool negativeStockAllowed)
{
    const DocTypeInfo& t = docTypeInfo(type);
    if (!*t.stockQuestion) return {};

    // Sums of doubles drift (0.1 + 0.2 > 0.3), so both sides are compared at 8 decimals.
    const QString sql = QStringLiteral("select a.g_sn from (select %1 as g_sn,sum(%2) as sl from %3 where gl_djh=? "
                                       "group by %1) a,jxc_goods b where a.g_sn=b.g_sn "
                                       "and round(coalesce(a.sl,0),8)>round(coalesce(b.g_kc,0),8) "
                                       "order by a.g_sn limit 1")
                            .arg(col(t.l.goods), col(t.l.totalQty), col(t.lines));
    db::Statement st(c, sql);
    st.bind(1, number);
    // The inner join drops goods codes without a jxc_goods row, so these are not reported. Lines
    // of 2 and 1.5 against a stock of 3 compare 3.5 > 3 and give a row.
    if (!st.next()) return {};
    const QString goods = st.text(0);
    return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + goods
           + text(negativeStockAllowed ? t.stockQuestion : t.stockRefusal);
}

}  // namespace jxc::posting
