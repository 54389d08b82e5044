#include "core/numbering.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/pycomm.h"
#include "platform/db/dberror.h"
#include "platform/format/datetime.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace jxc {

namespace {

const QString& checkedName(const QString& name)
{
    if (!isSqlIdentifier(name)) throw db::DbError(QStringLiteral("不是有效的表名或列名: ") + name);
    return name;
}

int toInteger(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) throw db::DbError(QStringLiteral("'%1' 不是有效的整数").arg(text));
    return v;
}

// The largest code of a column. Codes are compared by length first, then as text: for codes of
// up to six digits this is the text maximum, and past "999999" the seven-digit codes still count
// as larger, so the next code does not repeat "1000000".
QString largestCodeSql(const QString& table, const QString& column)
{
    return QStringLiteral("select %2 as sn from %1 where %2 is not null order by length(%2) desc, %2 desc limit 1")
        .arg(checkedName(table), checkedName(column));
}

QString nextCode(const QString& largest)
{
    if (largest.isEmpty()) return QStringLiteral("100001");
    return QString::number(toInteger(largest) + 1);
}

bool isRegistrationPrefix(const QString& prefix)
{
    return prefix == u"YF" || prefix == u"FK" || prefix == u"YS" || prefix == u"SK";
}

}  // namespace

QString getNextSn(const QString& table, const QString& column)
{
    return nextCode(getSqlValue(largestCodeSql(table, column)));
}

QString getNextZtSn(const QString& table, const QString& column)
{
    return nextCode(getZtSqlValue(largestCodeSql(table, column)));
}

QString getTodayDocNo(const QString& table, const QString& column, const QString& prefix)
{
    return getDocNo(table, column, prefix, fmt::dateText(fmt::today()));
}

namespace {

QString notADateText(const QString& date, const QString& number)
{
    const QString which = number.isEmpty() ? QStringLiteral("单据的日期“%1”").arg(date.trimmed())
                                           : QStringLiteral("单据 %1 的日期“%2”").arg(number, date.trimmed());
    return which + QStringLiteral("不是有效的日期，刚才的操作没有完成。日期要写成“年-月-日”（yyyy-MM-dd，如 2024-01-05），"
                                  "请改正单据的日期后再试。");
}

}  // namespace

QDate docDate(const QString& date, const QString& number)
{
    const QDate d = fmt::parseDate(date.left(10));
    if (d.isValid()) return d;
    throw db::DbError(notADateText(date, number));
}

QString storedDateRefusal(const QString& date, const QString& number)
{
    // Reports select on the text: "2024-3-1" sorts after "2024-12-31" and " 2024-03-01" before
    // "2024-01-01", so only the padded form counts; a time of day after it sorts within its day.
    static const QRegularExpression padded(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString day = date.left(10);
    if (padded.match(day).hasMatch() && fmt::parseDate(day).isValid()) return {};
    return notADateText(date, number);
}

QString settledCutoffSql()
{
    // Every audit reads this. The carried rows are found, and their latest day read, at the end of the
    // ledgers' (number, partner or kind, day) indexes: one index entry each, however long the
    // ledgers are; a max over the date index alone would walk every row later than the last carried
    // one (all of them in a set never settled). The statistics list is no part of it: what a
    // back-dated document would miscount is the carried stock and balances, and where a clearing
    // removed them (keeping the statistics) nothing of that time is left to miscount.
    return QStringLiteral(
        "select max(d) from ("
        "select substr(max(gl_kdrq),1,10) as d from jxc_goodslist where gl_djh='' and ghs_name=? union all "
        "select substr(max(k_rq),1,10) from jxc_ysyfk where gl_djh='' and k_djtxt=?) x");
}

db::Params settledCutoffParams() { return {kSettlementCarriedText, kSettlementCarriedText}; }

QString settledCutoff(db::Connection& c) { return db::scalarText(c, settledCutoffSql(), settledCutoffParams()).left(10); }

QString settledPeriodRefusal(const QString& cutoff, const QString& date, const QString& number)
{
    if (cutoff.isEmpty() || date.left(10) > cutoff) return {};
    return QStringLiteral("单据 %1 的日期 %2 在已经结算的期间内（年终结算截止到 %3），不能审核！\r\n\r\n"
                          "结算时库存和往来余额已结转到 %3，之前日期的单据会算错结存。请把单据日期改到 %3 之后再审核。")
        .arg(number, date.left(10), cutoff);
}

QString settledPeriodRefusal(db::Connection& c, const QString& date, const QString& number)
{
    return settledPeriodRefusal(settledCutoff(c), date, number);
}

QString getDocNo(const QString& table, const QString& column, const QString& prefix, const QString& date)
{
    const QDate d = docDate(date);
    const QString day = prefix + d.toString(QStringLiteral("yyMMdd"));
    const QString like = day + QStringLiteral("%");

    QString largest = getSqlValue(QStringLiteral("select max(%2) as sn from %1 where %2 like ?")
                                      .arg(checkedName(table), checkedName(column)),
                                  {like});
    if (isRegistrationPrefix(prefix)) {
        const QString registered =
            getSqlValue(QStringLiteral("select max(gl_djh) as sn from jxc_ysyfk_dj where gl_djh like ?"), {like});
        if (!registered.isEmpty() && largest < registered) largest = registered;
    }
    if (largest.size() <= 12) return day + QStringLiteral("10001");
    // Characters 9 to 13 are the serial; serials below 10000 count as 10000.
    const int serial = std::max(toInteger(largest.mid(8, 5)), 10000);
    return day + QString::number(serial + 1);
}

bool isDocNoUsedByOthers(const QString& table, const QString& column, const QString& number)
{
    const QString t = checkedName(table);
    const QString c = checkedName(column);
    if (!rowExists(t, c, number)) return false;
    const bool mine = !getSqlValue(QStringLiteral("select id from %1 where %2=? and a_name=? limit 1").arg(t, c),
                                   {number, adminName})
                           .isEmpty();
    if (!mine) return true;
    return !getSqlValue(QStringLiteral("select id from %1 where %2=? and a_name<>? limit 1").arg(t, c),
                        {number, adminName})
                .isEmpty();
}

namespace {

// The counter started from the prefix alone: its first seven digits of prefix x 1,000,000, then
// "1". Computed in 64 bits, so a long prefix gives the same code as padding it does.
QString goodsSnFromPrefix(const QString& prefix)
{
    bool ok = false;
    const qlonglong p = prefix.toLongLong(&ok);
    if (!ok || p > std::numeric_limits<qlonglong>::max() / 1000000)
        throw db::DbError(QStringLiteral("'%1' 不是有效的整数").arg(prefix));
    return QString::number(p * 1000000).left(7) + QStringLiteral("1");
}

// The largest numeric goods code of `length` characters that begins with the prefix, plus one;
// a null text when there is none, it is 0, or it is not a 32-bit integer.
QString nextGoodsSnOfLength(const QString& prefix, qsizetype length)
{
    const QString largest = getSqlValue(
        QStringLiteral("select max(g_sn) from jxc_goods where g_sn like ? and isnumeric(g_sn) and length(g_sn)=?"),
        {prefix + QStringLiteral("%"), length});
    bool ok = false;
    const int v = largest.toInt(&ok);
    if (!ok || v == 0 || v == std::numeric_limits<int>::max()) return {};
    return QString::number(v + 1);
}

}  // namespace

QString getNextGoodsSn(const QString& classPrefix)
{
    QString prefix = classPrefix;
    if (prefix.size() == 1)
        prefix += QStringLiteral("00");
    else if (prefix.size() == 2)
        prefix += QStringLiteral("0");

    const QString latest = getSqlValue(
        QStringLiteral("select g_sn from jxc_goods where isnumeric(g_sn) and g_sn like ? order by id desc limit 1"),
        {prefix + QStringLiteral("%")});
    if (latest.isEmpty()) return prefix.leftJustified(7, u'0', true) + QStringLiteral("1");

    const qsizetype length = std::min<qsizetype>(latest.size(), 8);
    const QString candidate = nextGoodsSnOfLength(prefix, length);
    if (candidate.isNull()) return goodsSnFromPrefix(prefix);
    if (candidate.startsWith(prefix)) return candidate;
    // The counter has run into the next prefix: continue from the eight-character codes instead.
    const QString eight = nextGoodsSnOfLength(prefix, 8);
    return eight.isNull() ? goodsSnFromPrefix(prefix) : eight;
}

QString getGoodsClassSn(const QString& treeKey)
{
    const QString parent = getSqlValue(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key=?"), {treeKey});
    if (parent == u"1") {
        const QString largest =
            getSqlValue(QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass where length(gc_sn)=4"));
        return largest.isEmpty() ? QStringLiteral("1000") : QString::number(toInteger(largest) + 1);
    }
    const QString parentSn = getSqlValue(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {parent});
    const QString largest = getSqlValue(
        QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass where gc_sn like ? and length(gc_sn)=?"),
        {parentSn + QStringLiteral("%"), parentSn.size() + 3});
    if (largest.isEmpty()) return parentSn + QStringLiteral("100");
    return largest.left(largest.size() - 3) + QString::number(toInteger(largest.right(3)) + 1);
}

void initGoodsClassRow(db::Query& q)
{
    const QString code = getGoodsClassSn(q.field(QStringLiteral("gc_key")).asString());
    const QString pinyin = getAnsiPinyinCode(q.field(QStringLiteral("gc_name")).asString());
    q.edit();
    q.field(QStringLiteral("gc_jm")).setValue(pinyin);
    q.field(QStringLiteral("gc_sn")).setValue(code);
    q.field(QStringLiteral("gc_cid")).setValue(q.field(QStringLiteral("gc_key")).value());
    q.post();
}

void renameGoodsClassRow(db::Query& q, const QString& name)
{
    const QString pinyin = getAnsiPinyinCode(name);
    q.edit();
    q.field(QStringLiteral("gc_name")).setValue(name);
    q.field(QStringLiteral("gc_jm")).setValue(pinyin);
    q.post();
}

QString getFirstId(const QString& table, const QString& column, const QString& value)
{
    return getSqlValue(
        QStringLiteral("select id from %1 where %2=? order by id limit 1").arg(checkedName(table), checkedName(column)),
        {value});
}

bool rowExists(const QString& table, const QString& column, const QString& value)
{
    return !getSqlValue(QStringLiteral("select id from %1 where %2=? order by id desc limit 1")
                            .arg(checkedName(table), checkedName(column)),
                        {value})
                .isEmpty();
}

}  // namespace jxc
