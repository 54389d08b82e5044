/*
 * Turns the typed period and partner into a filter and appends it to a view's SQL, growing text
 * and parameters in step because the ? markers are positional.
 */
#include "docframe/queryviews.h"

#include "core/datepreset.h"
#include "core/textsafe.h"

namespace jxc::docframe {

QueryFilter QueryFilter::make(const QDate& from, const QDate& to, const QString& partnerText, const QStringList& anyPartner)
{
    QueryFilter f;
    f.from = periodStartText(from);
    f.to = periodEndText(to);
    const QString typed = partnerText.trimmed();
    // A text that stands for everyone leaves partner empty, so matchPartner adds no condition.
    if (!anyPartner.contains(typed)) f.partner = safeSqlText(typed);
    return f;
}

void matchAny(QuerySql& q, const QStringList& columns, const QString& pattern)
{
    if (columns.isEmpty()) return;
    QStringList likes;
    for (const QString& c : columns) {
        likes << c + QStringLiteral(" like ? escape '\\'");
        q.params << pattern;
    }
    q.sql += QStringLiteral(" and (") + likes.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

void matchPartner(QuerySql& q, const QueryFilter& f, const QStringList& columns)
{
    if (!f.partner.isEmpty()) matchAny(q, columns, f.partnerPattern());
}

QuerySql periodQuery(QuerySql head, const QueryFilter& f, const QStringList& partnerColumns, const QString& tail)
{
    // With 7 already in head and two partner columns the order becomes 7, from, to, pattern,
    // pattern, as the markers stand in the text.
    head.params << f.from << f.to;
    matchPartner(head, f, partnerColumns);
    head.sql += tail;
    return head;
}

}  // namespace jxc::docframe
