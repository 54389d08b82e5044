/*
 * Answers whether a role allows a function by reading one right column of the role row and testing
 * one character of it. Both lookups refuse an unknown column before any SQL is built, fetch the
 * text anew and leave the decision to rightAt.
 */
#include "core/rights.h"

#include "core/dbo.h"
#include "core/loginstate.h"

namespace jxc {

namespace {
// Right columns are the only names spliced into these statements; anything else is refused.
bool isRightColumn(const QString& column)
{
    static const QStringList columns = {QStringLiteral("cggl"), QStringLiteral("xsgl"), QStringLiteral("kcgl"),
                                        QStringLiteral("tjgl"), QStringLiteral("wlzk"), QStringLiteral("qtcz"),
                                        QStringLiteral("rcgl")};
    return columns.contains(column.toLower());
}
}  // namespace

bool rightAt(const QString& rights, int position)
{
    // The bounds are tested before at(), which needs a valid index. "101" gives true for positions
    // 1 and 3, false for 0, 2 and 4.
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

bool hasRight(const QString& column, int position)
{
    if (!isRightColumn(column)) return false;
    // A column name cannot be bound like a value, hence the list check before it.
    const QString rights =
        getSqlValue(QStringLiteral("select ") + column + QStringLiteral(" from jxc_role where r_sn=?"), {adminRole});
    return rightAt(rights, position);
}

bool operatorHasRight(const QString& column, int position, const QString& operatorName)
{
    if (!isRightColumn(column)) return false;
    const QString rights = getSqlValue(QStringLiteral("select a.") + column +
                                           QStringLiteral(" from jxc_role a,jxc_admin b where a.r_sn=b.r_sn and b.a_name=?"),
                                       {operatorName});
    return rightAt(rights, position);
}

}  // namespace jxc
