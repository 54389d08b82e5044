#include "posting/stockcheck.h"

#include "core/dbo.h"
#include "core/settings.h"
#include "platform/db/statement.h"

namespace jxc::posting {

namespace {

struct CheckedType {
    const char* type;
    const char* lineTable;
    const char* qtyColumn;
    const char* question;
    const char* refusal;
};

// Ending of the message per type: with negative stock allowed the caller asks, else it refuses.
constexpr CheckedType kTypes[] = {
    {"CJ", "jxc_jhsp", "jh_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"CT", "jxc_thsp", "th_zsl", "”：退货将会出现负库存，是否继续？", "”：不能退货！"},
    {"XS", "jxc_lsxssp", "ls_zsl", "”：销售将会出现负库存，是否继续？", "”：不能销售！"},
    {"XT", "jxc_xsthsp", "th_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"LY", "jxc_bmlysp", "ly_zsl", "”：领用将会出现负库存，是否继续？", "”：不能领用！"},
    {"LT", "jxc_bmlysp", "ly_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"SC", "jxc_scrksp", "sc_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"ST", "jxc_scrksp", "sc_zsl", "”：退货将会出现负库存，是否继续？", "”：不能退货！"},
};

}  // namespace

QString checkNegativeStock(db::Connection& c, const QString& number, const QString& type)
{
    const CheckedType* t = nullptr;
    for (const CheckedType& k : kTypes)
        if (type == QLatin1String(k.type)) t = &k;
    if (!t) return {};

    // Sums of doubles drift (0.1 + 0.2 > 0.3), so both sides are compared at 8 decimals.
    const QString sql = QStringLiteral("select a.g_sn from (select g_sn,sum(%1) as sl from %2 where gl_djh=? "
                                       "group by g_sn) a,jxc_goods b where a.g_sn=b.g_sn "
                                       "and round(coalesce(a.sl,0),8)>round(coalesce(b.g_kc,0),8) "
                                       "order by a.g_sn limit 1")
                            .arg(QLatin1String(t->qtyColumn), QLatin1String(t->lineTable));
    db::Statement st(c, sql);
    st.bind(1, number);
    if (!st.next()) return {};
    const QString goods = st.text(0);
    return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + goods
           + QString::fromUtf8(isTrueFlag(csKc) ? t->question : t->refusal);
}

QString checkNegativeStock(const QString& number, const QString& type)
{
    return checkNegativeStock(currentDb(), number, type);
}

}  // namespace jxc::posting
