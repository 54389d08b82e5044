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
    if (!anyPartner.contains(typed)) f.partner = safeSqlText(typed);
    return f;
}

}  // namespace jxc::docframe
