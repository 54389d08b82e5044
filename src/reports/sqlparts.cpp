/*
 * Small builders that return a piece of SQL and append its values to p in the same call. A caller
 * must therefore place each piece in the statement in the order of the calls, or values meet the
 * wrong question marks.
 */
#include "reports/sqlparts.h"

#include "platform/db/likepattern.h"

namespace jxc::reports {

QString anyColumn(const QStringList& columns, const QString& test, const QVariant& value, db::Params& p)
{
    QStringList parts;
    for (const QString& c : columns) {
        parts << c + test;
        p << value;
    }
    // The parentheses keep the or-chain together, since and binds tighter. At least one column is
    // needed, as an empty list would leave bare parentheses.
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString containsKey(const QStringList& columns, const QString& key, db::Params& p)
{
    // Returns before anything is bound, so p still matches the text.
    if (key.isEmpty()) return {};
    return anyColumn(columns, QStringLiteral(" like ? escape '\\'"), db::likeContains(key), p);
}

QString equalsAny(const QString& column, const QStringList& values, db::Params& p)
{
    QStringList parts;
    for (const QString& v : values) {
        parts << column + QStringLiteral("=?");
        p << v;
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString counterpartyCondition(const QString& alias, const QString& who, const QStringList& partnerFlags,
                              const QStringList& deptFlags, db::Params& p)
{
    const QString flag = alias + QStringLiteral("gl_flag");
    if (who.isEmpty()) return QStringLiteral(" and ") + equalsAny(flag, partnerFlags + deptFlags, p);
    // A department's movements are stored under its bare code.
    const bool department = who.startsWith(QLatin1Char('d')) && !deptFlags.isEmpty();
    // With deptFlags ly and lt, who "d12" binds ly, lt and then 12. Without department flags the
    // same text is taken whole as a partner's code.
    const QString sql = QStringLiteral(" and ") + equalsAny(flag, department ? deptFlags : partnerFlags, p) +
                        QStringLiteral(" and ") + alias + QStringLiteral("ghs_sn=?");
    p << (department ? who.mid(1) : who);
    return sql;
}

QString classAndBelow(const QString& column, const QString& classCode, db::Params& p)
{
    p << db::likePrefix(classCode);
    return QStringLiteral(" and ") + column + QStringLiteral(" like ? escape '\\'");
}

}  // namespace jxc::reports
