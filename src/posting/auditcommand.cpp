#include "posting/auditcommand.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/dberror.h"
#include "posting/postingsteps.h"
#include "posting/purchasepost.h"
#include "posting/renumber.h"
#include "posting/salespost.h"
#include "platform/db/statement.h"
#include "posting/stockcheck.h"

namespace jxc::posting {

QString checkAuditAllowed(const QString&, const QString&)
{
    return QStringLiteral("ok");
}

AuditResult auditDocument(DocType type, const QString& number, const AuditRequest& request)
{
    if (type != DocType::CJ && type != DocType::CT && type != DocType::XS && type != DocType::XT)
        throw db::DbError(QStringLiteral("单据类型不能由此审核：") + number);
    const DocTypeInfo& t = docTypeInfo(type);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    {
        db::Statement st(c, QStringLiteral("select count(*) from %1 where gl_djh=?").arg(col(t.lines)));
        st.bind(1, number);
        if (!st.next() || st.integer(0) == 0) return {AuditStatus::NoLines, {}};
    }
    renumberDrafts(number, QLatin1String(t.code));

    const QString deletePending =
        QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(col(t.header), col(t.status));
    qint64 headerId = 0;
    QString partner;
    {
        db::Statement st(c, QStringLiteral("select id,%1,%3 from %2 where gl_djh=? order by case when %1=1 then 0 else 1 end,id "
                                       "limit 1")
                            .arg(col(t.status), col(t.header), col(t.partner)));
        st.bind(1, number);
        if (!st.next()) return {AuditStatus::NotFound, {}};
        if (st.integer(1) == 1) {
            st.reset();
            c.exec(deletePending, {number});
            tx.commit();
            return {AuditStatus::AlreadyAudited, {}};
        }
        headerId = st.integer(0);
        partner = st.text(2);
    }
    try {
        requirePartner(c, QLatin1String(t.side), partner, number);
    } catch (const db::DbError& e) {
        return {AuditStatus::Refused, e.message()};
    }

    if (type == DocType::CT || type == DocType::XS) {
        const QString shortage = checkNegativeStock(c, number, QLatin1String(t.code));
        if (!shortage.isEmpty()) {
            if (!isTrueFlag(csKc)) return {AuditStatus::Refused, shortage};
            if (shortage != request.acceptedShortage) return {AuditStatus::Question, shortage};
        }
    }

    QString set = QStringLiteral("%1=1,%2=?,%3=?").arg(col(t.status), col(t.checker), col(t.checkDate));
    // A receipt settled by the amount paid keeps the difference as its discount.
    if (type == DocType::CJ)
        set += QStringLiteral(",j_yhje=case when j_jsfs=0 then coalesce(j_yfje,0)-coalesce(j_sfje,0) else j_yhje end");
    c.exec(QStringLiteral("update %1 set %2 where id=?").arg(col(t.header), set), {adminName, today(), headerId});
    if (request.editHeader) request.editHeader();
    c.exec(deletePending, {number});

    switch (type) {
    case DocType::CJ: auditPurchase(number); break;
    case DocType::CT: auditPurchaseReturn(number); break;
    case DocType::XS: auditSales(number); break;
    default: auditSalesReturn(number); break;
    }
    tx.commit();
    return {AuditStatus::Posted, {}};
}

}  // namespace jxc::posting
