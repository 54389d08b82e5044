/*
 * Builds the list query without running it, so the caller must bind params in the order their
 * placeholders were appended; the deletion runs at once on the current connection.
 */
#include "sales/paymentrecords.h"

#include "core/datepreset.h"
#include "core/dbo.h"
#include "core/textsafe.h"
#include "platform/db/likepattern.h"

namespace jxc::sales {

SqlWithParams paymentRecordsSql(const PaymentRecordFilter& f)
{
    SqlWithParams out;
    out.sql = QStringLiteral("select *,total_fee/100.0 as xsje,refund_fee/100.0 as thje from jxc_wxfk "
                             "where wx_time>=? and wx_time<=? ");
    out.params = {periodStartText(f.from), periodEndText(f.to)};
    const QString k = safeSqlText(f.key.trimmed());
    if (!k.isEmpty()) {
        // The parentheses keep the or inside the period and wallet conditions; each like has its
        // own placeholder, hence the pattern added twice.
        out.sql += QStringLiteral("and (gl_djh like ? escape '\\' or a_name like ? escape '\\') ");
        const QString pattern = db::likeContains(k);
        out.params << pattern << pattern;
    }
    // A null trade_type matches no like, so coalesce is what keeps such rows in.
    if (f.wallet == Wallet::WeChat) out.sql += QStringLiteral("and (trade_type like '%weixin%' or coalesce(trade_type,'')='') ");
    if (f.wallet == Wallet::Alipay) out.sql += QStringLiteral("and trade_type like '%alipay%' ");
    out.sql += QStringLiteral("order by id desc");
    return out;
}

cmd::Outcome deletePaymentRecord(qint64 id)
{
    db::Transaction tx(currentDb());
    if (execSql(QStringLiteral("delete from jxc_wxfk where id=?"), {id}) == 0) return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::sales
