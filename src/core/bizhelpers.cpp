/*
 * Answers small business questions with SQL on the account set's tables and keeps no state of its
 * own. A sales price is settled in steps: getKhType picks the price type, levelColumn turns it
 * into a goods column, goodsValue reads that column, and an empty result falls through to the
 * plain price. The outcome also depends on the shared settings csCs013, csXsdj and moneyDecimals,
 * and the scratch rows on adminName.
 */
#include "core/bizhelpers.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/pycomm.h"
#include "core/settings.h"
#include "platform/format/numtext.h"

namespace jxc {

namespace {

// Table and column names here are the program's own constants.
QString defaultPartner(const QString& table, const QString& column, const QString& prefix)
{
    const QString base = QStringLiteral("select %1 from %2 where ").arg(column, table);
    // Tells a missing default row from one whose value is empty: the latter is still returned,
    // without falling back to the first enabled partner.
    bool found = false;
    QString v = db::scalarText(currentDb(), base + QStringLiteral("%1_default<>0 and %1_forbid=0 order by id limit 1").arg(prefix), {}, &found);
    if (found) return v;
    return getSqlValue(base + QStringLiteral("%1_forbid=0 order by id limit 1").arg(prefix));
}

const QString kRetail = QStringLiteral("1000");

// The goods price column of a wholesale level type "1001".."1005" (its fourth character names
// g_sj1..g_sj5); "" for any other type, which then has no level price.
QString levelColumn(const QString& type)
{
    // Guards at(3), which needs four characters. "1003" has '3' there and gives g_sj3; "1000" has
    // '0' and gives an empty name.
    if (type.size() < 4) return {};
    const QChar level = type.at(3);
    if (level < u'1' || level > u'5') return {};
    return QStringLiteral("g_sj") + level;
}

QString goodsValue(const QString& column, const QString& goodsSn)
{
    // An empty column means the type has no level price; the empty result makes getSalePrice go on
    // to g_sj.
    if (column.isEmpty()) return {};
    return getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goodsSn});
}

}  // namespace

QString getDefaultGhsSn() { return defaultPartner(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs")); }
QString getDefaultGhsName() { return defaultPartner(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"), QStringLiteral("ghs")); }
QString getDefaultKhSn() { return defaultPartner(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh")); }
QString getDefaultKhName() { return defaultPartner(QStringLiteral("jxc_khxx"), QStringLiteral("kh_name"), QStringLiteral("kh")); }

QString getKhType(const QString& khSn)
{
    if (!isTrueFlag(csCs013)) return kRetail;
    const QString t = getSqlValue(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=? order by id limit 1"), {khSn});
    return t.isEmpty() ? kRetail : t;
}

QString getSalePrice(const QString& khSn, const QString& goodsSn)
{
    const QString type = getKhType(khSn);
    QString price;
    if (csXsdj == QLatin1String("1")) {
        if (type == kRetail) {
            price = getSqlValue(QStringLiteral("select kb_dj from jxc_khbj where kh_sn=? and g_sn=?"), {khSn, goodsSn});
        } else {
            price = goodsValue(levelColumn(type), goodsSn);
        }
    } else if (csXsdj == QLatin1String("0") && type != kRetail) {
        price = goodsValue(levelColumn(type), goodsSn);
    }
    // With csXsdj "1", type "1002" and an empty g_sj2, g_sj is read here; if that is empty too,
    // the price becomes "0", so the conversion below gets a number.
    if (price.isEmpty()) price = goodsValue(QStringLiteral("g_sj"), goodsSn);
    if (price.isEmpty()) price = QStringLiteral("0");
    return fmt::floatToText(fmt::roundMoney(fmt::textToFloat(price), moneyDecimals));
}

void addZoneIfMissing(const QString& zoneName)
{
    if (zoneName.isEmpty()) return;
    // Opened before the lookup so that the check, the new code and the insert belong together. A
    // name already present returns without a commit, as nothing was written.
    db::Transaction t(currentDb());
    bool found = false;
    db::scalarText(currentDb(), QStringLiteral("select z_name from jxc_zone where z_name=?"), {zoneName}, &found);
    if (found) return;
    execSql(QStringLiteral("insert into jxc_zone (z_sn,z_name,z_jm,z_default) values (?,?,?,0)"),
            {getNextSn(QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), zoneName, getAnsiPinyinCode(zoneName)});
    t.commit();
}

void clearTempSpxf() { execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {adminName}); }

}  // namespace jxc
