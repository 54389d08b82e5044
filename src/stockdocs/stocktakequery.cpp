/*
 * Builds SQL text paired with its bound values and runs nothing itself. The line list and the
 * document detail share one expression for difference and value, so both show the same figures for
 * a line.
 */
#include "stockdocs/stocktakequery.h"

#include "core/settings.h"

namespace jxc::stockdocs {

using docframe::QuerySql;
using docframe::QueryView;

namespace {

QString gainOrLoss()
{
    // Callers must alias the count lines as a and the goods as b. With 8 counted, 10 booked and a
    // cost of 2.5, cysl is -2 and ykje -5. The tiny addend lifts a product held just under a
    // rounding half.
    return QStringLiteral("a.pd_sl-a.kc_sl as cysl,b.g_pjjj,round(b.g_pjjj*(a.pd_sl-a.kc_sl)+0.000000001,%1) as ykje")
        .arg(jxc::totalDecimals.toInt());
}

}  // namespace

QuerySql StockTakeQuery::list(QueryView view, const docframe::QueryFilter& f) const
{
    if (view == QueryView::Lines)
        return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,%1,c.pd_rq,c.pd_checker,c.pd_chkrq "
                               "from jxc_kcpdsp a,jxc_goods b,jxc_kcpd c where a.gl_djh=c.gl_djh and a.g_sn=b.g_sn and "
                               "c.pd_status=1 and c.pd_rq>=? and c.pd_rq<=? and (b.g_sn like ? escape '\\' or b.g_jm like ? escape '\\' or b.g_name like ? escape '\\') "
                               "order by a.gl_djh desc,a.id")
                    .arg(gainOrLoss()),
                {f.from, f.to, f.partnerPattern(), f.partnerPattern(), f.partnerPattern()}};
    // Here partnerPattern is matched against the document number.
    return {QStringLiteral("select a.*,a.pd_sl-a.kc_sl as cysl from jxc_kcpd a where a.pd_status=1 and a.pd_rq>=? and a.pd_rq<=? "
                           "and a.gl_djh like ? escape '\\' order by a.gl_djh desc"),
            {f.from, f.to, f.partnerPattern()}};
}

QuerySql StockTakeQuery::documentDetail(const QString& number) const
{
    // Status is not tested, so the number alone selects the lines.
    return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,%1 from jxc_kcpdsp a,jxc_goods b "
                           "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id desc")
                .arg(gainOrLoss()),
            {number}};
}

QuerySql StockTakeQuery::goodsDetail(const QString&, const docframe::QueryFilter&) const
{
    // The false condition yields no rows but keeps the table's columns.
    return {QStringLiteral("select * from jxc_kcpdsp where 1=0"), {}};
}

}  // namespace jxc::stockdocs
