/*
 * Looks up a goods item's units, factors and barcodes with bound queries, and finds the n-th hit
 * of one text in another. The csFzdw flag decides whether names and barcodes also come from
 * jxc_goodsdw; the factor lookup reads that table whatever the flag says.
 */
#include "core/units.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/settings.h"
#include "platform/format/numtext.h"

namespace jxc {

QStringList goodsUnitNames(const QString& goodsSn)
{
    // dsort puts the base unit first and id orders the extra units. As dsort differs, the union
    // keeps a name held by both tables, and the contains test below drops the repeat.
    QString sql = QStringLiteral("select * from (select dw_name,1 as dsort,0 as id from jxc_goods where g_sn=? ");
    Params params{goodsSn};
    if (isTrueFlag(csFzdw)) {
        sql += QStringLiteral(" union select dw_name,2 as dsort,id from jxc_goodsdw where g_sn=? ");
        // The second placeholder exists only in this branch, so its value is added here.
        params << goodsSn;
    }
    sql += QStringLiteral(") DERIVEDTBL order by dsort,id");
    db::Query& q = F_DataModule->QueryTmp;
    openSql(q, sql, params);
    QStringList names;
    for (q.first(); !q.eof(); q.next()) {
        const QString name = q.field(QStringLiteral("dw_name")).asString();
        if (!names.contains(name)) names << name;
    }
    q.close();
    return names;
}

double getUnitFactor(const QString& goodsSn, const QString& unitName)
{
    const QString v = getSqlValue(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn=? and dw_name=? "), {goodsSn, unitName});
    return v.isEmpty() ? 1.0 : fmt::textToFloat(v, 1.0);
}

QString getUnitBarcode(const QString& goodsSn, const QString& unitName)
{
    const QString goodsBarcode = QStringLiteral("select g_sptm from jxc_goods where g_sn=?");
    if (!isTrueFlag(csFzdw)) return getSqlValue(goodsBarcode, {goodsSn});
    QString code = getSqlValue(QStringLiteral("select g_sptm from jxc_goodsdw where g_sn=? and dw_name=?"), {goodsSn, unitName});
    if (code.isEmpty()) code = getSqlValue(goodsBarcode, {goodsSn});
    if (code.isEmpty()) code = getSqlValue(QStringLiteral("select g_sptm from jxc_goodstm where g_sn=? order by id limit 1"), {goodsSn});
    return code;
}

int getNthPos(const QString& sought, const QString& text, int n)
{
    if (sought.isEmpty()) return 0;
    int pos = 0;
    int from = 0;
    // For ("aa", "aaaa", 2) the hits are at index 0 and 1, so pos becomes 1, then 2; n below 1
    // leaves it 0.
    for (int k = 0; k < n; ++k) {
        const int hit = text.indexOf(sought, from);
        if (hit < 0) break;
        pos = hit + 1;
        from = hit + 1;
    }
    return pos;
}

}  // namespace jxc
