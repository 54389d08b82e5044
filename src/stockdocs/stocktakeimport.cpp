#include "stockdocs/stocktakeimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"
#include "posting/rounding.h"
#include "stockdocs/stocktakeservice.h"

namespace jxc::stockdocs {

using docframe::LineVerdict;

LineVerdict StockTakeLineImport::stageRow(const QStringList& cells)
{
    const QString qtyText = cell(cells, 0);
    const QString code = cell(cells, 1);

    db::Query g(&currentDb(), {});
    g.open(QStringLiteral("select dw_name,g_sj,g_kc from jxc_goods where g_sn=? order by id limit 1"), {code});
    const bool exists = !code.isEmpty() && !g.isEmpty();
    const std::optional<double> qty = masterdata::cellNumber(qtyText);

    LineVerdict v;
    if (qtyText.isEmpty())
        v.set(docframe::kLineRefused, kCountEmptyText);
    else if (!qty)
        v.set(docframe::kLineRefused, kCountNotNumberText);
    else if (posting::sign8(*qty) < 0)
        v.set(docframe::kLineRefused, kCountBelowZeroText);
    if (!exists) {
        v.set(docframe::kLineRefused, kCountGoodsUnknownText);
    } else if (!getSqlValue(QStringLiteral("select id from jxc_kcpdsp where gl_djh=? and g_sn=? limit 1"), {number_, code}).isEmpty()
               || !getSqlValue(QStringLiteral("select id from jxc_tempspxf where a_name=? and g_sn=? and ts_dzl=0 limit 1"),
                               {adminName, code})
                       .isEmpty()) {
        // Two lines of one goods item would each post the difference to the same book stock.
        v.set(docframe::kLineRefused, docframe::kRepeatedGoodsText);
    }

    const QVariant counted = qtyText.isEmpty() || !qty ? QVariant() : QVariant(posting::keep8(*qty));
    execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,dw_name) values (?,?,?,?,?,?,?,?)"),
            {code.left(32), exists ? posting::keep8(g.field(QStringLiteral("g_sj")).asFloat()) : 0.0, counted,
             exists ? posting::keep8(g.field(QStringLiteral("g_kc")).asFloat()) : 0.0, v.code, v.text, adminName,
             exists ? g.field(QStringLiteral("dw_name")).asString() : QString()});
    return v;
}

void StockTakeLineImport::transfer()
{
    // The book stock each line carries is the one read with its row.
    service_.addLines(number_, date_, [](const QString& n) {
        execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) select ?,g_sn,ts_sl,ts_zje,a_name "
                               "from jxc_tempspxf where a_name=? and ts_dzl=0 order by id"),
                {n, adminName});
        return cmd::Outcome::done();
    });
}

QString StockTakeLineImport::previewSql() const
{
    return QStringLiteral("select a.*,b.g_name,b.dw_name as g_dw,b.gg_name,b.color_name from jxc_tempspxf a left outer join jxc_goods b "
                          "on a.g_sn=b.g_sn where a.a_name=? order by a.id");
}

QString StockTakeLineImport::summary(const docframe::LineImportCounts& c) const
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条").arg(c.read).arg(c.imported()).arg(c.failed);
}

}  // namespace jxc::stockdocs
