/*
 * Supplies the production side of the list of saved documents awaiting audit: the kind's
 * description, the search SQL with its parameters, and the header total. One class serves receipts
 * and reworks, with rework_ choosing the flag in the list and the sign of the total.
 */
#include "stockdocs/productionpending.h"

#include "core/dbo.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"
#include "posting/doctypes.h"
#include "posting/rounding.h"
#include "stockdocs/productionservice.h"

namespace jxc::stockdocs {

const docframe::PendingKind& productionPendingKind(bool rework)
{
    // Both descriptions are built once and kept for the whole run, so the returned reference stays
    // valid.
    static const auto make = [](bool r) {
        docframe::PendingKind k;
        k.doc = &productionKind(r);
        k.partnerTable = QStringLiteral("jxc_dept");
        k.partnerPrefix = QStringLiteral("de_");
        k.deleteLog = r ? QStringLiteral("删除生产退库单：") : QStringLiteral("删除生产入库单：");
        return k;
    };
    static const docframe::PendingKind receipt = make(false);
    static const docframe::PendingKind reworkKind = make(true);
    return rework ? reworkKind : receipt;
}

ProductionPendingService::ProductionPendingService(bool rework) : PendingService(productionPendingKind(rework)), rework_(rework) {}

QString ProductionPendingService::listSql() const
{
    return QStringLiteral("select a.*,e.de_name from jxc_scrkd a join jxc_dept e on a.de_sn=e.de_sn "
                          "where a.sc_status=0 and a.sc_flag=%1 and (a.gl_djh like ? escape '\\' or a.sc_note like ? escape '\\') "
                          "order by a.gl_djh,a.id")
        .arg(rework_ ? -1 : 1);
}

QVariantList ProductionPendingService::listParams(const QString&, const QString& key) const
{
    const QString k = safeSqlText(key.trimmed());
    const QString p = db::likeContains(k);
    // The key is bound twice, once for the number and once for the note, matching the two question
    // marks in listSql.
    return {p, p};
}

void ProductionPendingService::updateHeaderAmounts(const QString& number)
{
    // The discount goods never carries a production line; it is left out as everywhere else.
    const double s = posting::keep8(
        getSqlValue(QStringLiteral("select sum(sc_zje) from jxc_scrksp where g_sn<>? and gl_djh=?"), {posting::discountGoods(), number})
            .toDouble());
    // Lines adding up to 120 give a rework header of -120. The sc_status=0 condition in the update
    // leaves an audited header untouched.
    const double signedTotal = rework_ ? -s : s;
    execSql(QStringLiteral("update jxc_scrkd set sc_yfje=?,sc_sfje=? where gl_djh=? and sc_status=0"), {signedTotal, signedTotal, number});
}

}  // namespace jxc::stockdocs
