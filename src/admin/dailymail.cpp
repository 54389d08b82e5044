/*
 * Supplies the fixed parts of the daily report mail: the attachment table with its queries, the
 * texts, the stored mail row and the sending account. A mail starts from readStoredMail, whose
 * settings go to mailAccount and whose attach flags are matched by the flag numbers in
 * dailyAttachments. markDailyMailDay writes e_date, the same column that readStoredMail returns as
 * lastDate, so that column carries the schedule from one run to the next.
 */
#include "admin/dailymail.h"

#include "admin/mailconfig.h"
#include "core/settings.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"

namespace jxc::admin {

const std::vector<DailyAttachment>& dailyAttachments()
{
    // The ledger statistics keep yesterday's rows with or without a time of day, by text order.
    static const QString ledger = QStringLiteral(
        "select * from jxc_goodslist where gl_djh<>'' and gl_kdrq>=? and gl_kdrq<=? and (gl_flag=%1 or gl_flag=%2) "
        "order by id desc");
    // Built on the first call and kept, so the returned reference stays valid. Flag n belongs to
    // settings.attach[n] and column e_fj(n+1), so flag 2 is switched by e_fj3. In the ledger text
    // only %1 and %2 are filled here, giving gl_flag='xs' or gl_flag='ly' for flag 1, while the
    // question marks remain for the day bounds. In the stock query, -7 with a factor of 2 gives
    // -floor(3.5) = -3, where a plain floor would give -4.
    static const std::vector<DailyAttachment> table = {
        {0, QStringLiteral("商品销售汇总表.xls"), QStringLiteral("TF_Spxs"), QStringLiteral("cxGrid33"),
         // Audited sales of customers that still exist, summed per goods item.
         QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje "
                        "from jxc_goods a,(select d.g_sn,sum(d.ls_sl) as sl,sum(d.ls_zje) as zje "
                        "from jxc_lsxssp d,jxc_lsxsd f,jxc_khxx e where f.kh_sn=e.kh_sn and d.gl_djh=f.gl_djh "
                        "and f.ls_status=1 and f.ls_xsrq>=? and f.ls_xsrq<=? group by d.g_sn) b "
                        "where a.g_sn=b.g_sn order by a.id")},
        {1, QStringLiteral("出库统计表.xls"), QStringLiteral("TF_Cktj"), QStringLiteral("cxGrid1"),
         ledger.arg(QStringLiteral("'xs'"), QStringLiteral("'ly'"))},
        {2, QStringLiteral("入库统计表 .xls"), QStringLiteral("TF_Rktj"), QStringLiteral("cxGrid1"),
         ledger.arg(QStringLiteral("'cj'"), QStringLiteral("'sc'"))},
        // The stock value at the preset purchase price, as the mail always sent it; the second
        // unit's stock cut toward zero. Today's stock: no day bounds.
        {3, QStringLiteral("商品库存.xls"), QStringLiteral("TF_Kccx"), QStringLiteral("cxGrid1"),
         QStringLiteral("select a.*,b.gc_name,a.g_kc*a.g_jj as hsje,a.g_kc*a.g_pjjj as kcpjje,"
                        "case when a.g_zhxs is null or a.g_zhxs=0 then null "
                        "when a.g_kc>=0 then floor(a.g_kc/a.g_zhxs) else -floor(-a.g_kc/a.g_zhxs) end as fzkc "
                        "from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_sn<>'00000000' "
                        "and a.g_jy=0 order by a.g_sn"),
         false},
    };
    return table;
}

QString dailySubject(const QDate& day) { return fmt::dateText(day) + QStringLiteral(" 日数据报表"); }

QString dailyBody(const QDate& day) { return dailySubject(day) + QStringLiteral("，详见附件。"); }

StoredMail readStoredMail(db::Connection& c)
{
    StoredMail m;
    db::Query q(&c, QStringLiteral("dailyMail"));
    q.open(QStringLiteral("select * from jxc_email order by id limit 1"));
    // Without a stored row the defaults go back: send is false and lastDate is empty.
    if (q.isEmpty()) return m;
    m.settings.type = q.field(QStringLiteral("e_lx")).asInteger();
    m.settings.email = q.field(QStringLiteral("e_email")).asString().trimmed();
    m.settings.smtp = q.field(QStringLiteral("e_smtp")).asString().trimmed();
    // Kept as stored, blanks included; mailAccount trims it when an own mailbox is used.
    m.settings.password = q.field(QStringLiteral("e_sqpwd")).asString();
    for (int i = 0; i < 4; ++i) m.settings.attach[i] = isTrueFlag(q.field(QStringLiteral("e_fj%1").arg(i + 1)).asString());
    m.send = isTrueFlag(q.field(QStringLiteral("e_send")).asString());
    m.lastDate = q.field(QStringLiteral("e_date")).asString();
    return m;
}

void markDailyMailDay(const QDate& today, db::Connection& c)
{
    db::Transaction tx(c);
    // The update has no condition, so it marks whatever rows exist and adds none. The day is
    // stored as dateText writes it, so lastDate has to be compared with text of the same form.
    c.exec(QStringLiteral("update jxc_email set e_date=?"), {fmt::dateText(today)});
    tx.commit();
}

QString mailFailedText(const QString& reason)
{
    const QString first = QStringLiteral("邮件发送失败！");
    // An empty reason gives the first line alone, with no line break after it.
    return reason.isEmpty() ? first : first + QLatin1Char('\n') + reason;
}

QString dailyMailFailedNote(const QString& reason) { return QStringLiteral("数据邮件发送失败：") + reason; }

std::optional<net::SmtpAccount> mailAccount(const MailSettings& mail)
{
    net::SmtpAccount a;
    // For an own mailbox the address serves both as login name and as sender.
    if (mail.type == MailOwn) {
        a.host = mail.smtp.trimmed();
        a.user = mail.email.trimmed();
        a.password = mail.password.trimmed();
        a.sender = mail.email.trimmed();
        return a;
    }
    if (mail.type == MailPublic) {
        const PublicMailbox box = publicMailbox();
        // Checked before anything is copied, so the caller gets no account instead of one with
        // blank values.
        if (!box.configured()) return std::nullopt;
        a.host = box.host;
        a.user = box.sender;
        a.password = box.password;
        a.sender = box.sender;
        // The window hides these values: its failures name where they are written.
        a.names = publicMailboxNames();
        return a;
    }
    return std::nullopt;
}

}  // namespace jxc::admin
