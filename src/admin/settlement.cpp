#include "admin/settlement.h"

#include "core/datepreset.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "platform/db/statement.h"
#include "platform/format/datetime.h"

#include <QSet>

namespace jxc::admin {

namespace {

// One counted kind: its header and line tables, the columns read and, for the kinds that share a
// table, the prefix of their numbers.
struct Kind {
    const char16_t* name;
    const char16_t* header;
    const char16_t* status;
    const char16_t* date;
    const char16_t* amount;  // per header; returns count negative amounts positive
    const char16_t* lines;   // nullptr: the quantity is a header column too
    const char16_t* quantity;
    const char16_t* prefix;  // nullptr: every number
};

// clang-format off
const Kind kKinds[] = {
    {u"采购进货单", u"jxc_jhd", u"j_status", u"j_jhrq", u"j_yfje", u"jxc_jhsp", u"jh_sl", nullptr},
    {u"采购退货单", u"jxc_thd", u"th_status", u"th_thrq", u"-1*th_yfje", u"jxc_thsp", u"th_sl", nullptr},
    {u"商品销售单", u"jxc_lsxsd", u"ls_status", u"ls_xsrq", u"ls_yfje", u"jxc_lsxssp", u"ls_sl", nullptr},
    {u"顾客退货单", u"jxc_xsthd", u"th_status", u"th_xsrq", u"-1*th_yfje", u"jxc_xsthsp", u"th_sl", nullptr},
    // A stock take counts its counted quantity, and its book stock stands in the amount.
    {u"库存盘点单", u"jxc_kcpd", u"pd_status", u"pd_rq", u"kc_sl", nullptr, u"pd_sl", nullptr},
    {u"部门领用单", u"jxc_bmlyd", u"ly_status", u"ly_rq", u"ly_zje", u"jxc_bmlysp", u"ly_sl", u"LY%"},
    {u"部门退回单", u"jxc_bmlyd", u"ly_status", u"ly_rq", u"-1*ly_zje", u"jxc_bmlysp", u"ly_sl", u"LT%"},
    {u"生产入库单", u"jxc_scrkd", u"sc_status", u"sc_rq", u"sc_yfje", u"jxc_scrksp", u"sc_sl", u"SC%"},
    {u"生产退库单", u"jxc_scrkd", u"sc_status", u"sc_rq", u"-1*sc_yfje", u"jxc_scrksp", u"sc_sl", u"ST%"},
};

// Every document table pair, lines first.
const std::pair<const char16_t*, const char16_t*> kDocuments[] = {
    {u"jxc_jhsp", u"jxc_jhd"}, {u"jxc_thsp", u"jxc_thd"}, {u"jxc_lsxssp", u"jxc_lsxsd"},
    {u"jxc_xsthsp", u"jxc_xsthd"}, {u"jxc_kcpdsp", u"jxc_kcpd"}, {u"jxc_bmlysp", u"jxc_bmlyd"},
    {u"jxc_scrksp", u"jxc_scrkd"},
};
// clang-format on

QString str(const char16_t* s) { return QString::fromUtf16(s); }

QString dateColumnOf(const QString& header)
{
    for (const Kind& k : kKinds)
        if (str(k.header) == header) return str(k.date);
    return {};
}

// The statistics row of one kind, counted in one statement.
void writeStatistics(const Kind& k, const QString& today, const QString& day, const QString& cutoff)
{
    const QString h = str(k.header), status = str(k.status), date = str(k.date);
    const QString prefixH = k.prefix ? QStringLiteral(" and gl_djh like ?") : QString();
    const QString prefixB = k.prefix ? QStringLiteral(" and b.gl_djh like ?") : QString();
    const QString quantity =
        k.lines ? QStringLiteral("(select coalesce(sum(a.%1),0) from %2 a,%3 b where b.%4=1 and a.gl_djh=b.gl_djh and b.%5<=?%6)")
                      .arg(str(k.quantity), str(k.lines), h, status, date, prefixB)
                : QStringLiteral("(select coalesce(sum(%1),0) from %2 where %3=1 and %4<=?%5)")
                      .arg(str(k.quantity), h, status, date, prefixH);
    const QString sql =
        QStringLiteral("insert into jxc_nj (nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je) values (?,?,?,"
                       "(select count(*) from %1 where %2=1 and %3<=?%4),round(%5,8),"
                       "round((select coalesce(sum(%6),0) from %1 where %2=1 and %3<=?%4),8))")
            .arg(h, status, date, prefixH, quantity, str(k.amount));
    Params p{today, day, str(k.name), cutoff};
    const QString prefix = k.prefix ? str(k.prefix) : QString();
    if (k.prefix) p << prefix;
    p << cutoff;
    if (k.prefix) p << prefix;
    p << cutoff;
    if (k.prefix) p << prefix;
    execSql(sql, p);
}

void deleteDocuments(const QString& cutoff)
{
    for (const auto& [lines, header] : kDocuments) {
        const QString date = dateColumnOf(str(header));
        execSql(QStringLiteral("delete from %1 where gl_djh in (select gl_djh from %2 where %3<=?)").arg(str(lines), str(header), date),
                {cutoff});
        execSql(QStringLiteral("delete from %1 where %2<=?").arg(str(header), date), {cutoff});
    }
}

// Of each goods item's rows up to the cut-off only the last (latest day, then highest id) stays,
// and it becomes the opening row carrying the stock, average and stock value of that moment. The
// opening row has no earlier stock of its own, as the recompute and the goods' first rows have it.
void carryStock(const QString& cutoff)
{
    execSql(QStringLiteral("delete from jxc_goodslist where gl_kdrq<=? and id not in ("
                           "select max(x.id) from jxc_goodslist x,"
                           "(select g_sn,max(gl_kdrq) as kdrq from jxc_goodslist where gl_kdrq<=? group by g_sn) y "
                           "where x.g_sn=y.g_sn and x.gl_kdrq=y.kdrq group by x.g_sn)"),
            {cutoff, cutoff});
    execSql(QStringLiteral("update jxc_goodslist set gl_sl=gl_kc,gl_dj=gl_pjjj,gl_zje=gl_kczje,gl_sqje=0,gl_sqsl=0,"
                           "gl_djh='',gl_flag='qc',ghs_name=?,gl_note=?,gl_kdrq=? where gl_kdrq<=?"),
            {kSettlementCarried, kSettlementCarried, cutoff, cutoff});
}

// The same for the partner ledger: the last row of each supplier and customer carries its
// balance; a partner settled to nothing keeps no row of that time.
void carryBalances(const QString& cutoff)
{
    execSql(QStringLiteral("delete from jxc_ysyfk where k_rq<=? and id not in ("
                           "select max(x.id) from jxc_ysyfk x,"
                           "(select k_type,k_ghskh,max(k_rq) as rq from jxc_ysyfk where k_rq<=? group by k_type,k_ghskh) y "
                           "where x.k_type=y.k_type and x.k_ghskh=y.k_ghskh and x.k_rq=y.rq group by x.k_type,x.k_ghskh)"),
            {cutoff, cutoff});
    execSql(QStringLiteral("delete from jxc_ysyfk where k_rq<=? and round(coalesce(k_ljje,0),8)=0"), {cutoff});
    execSql(QStringLiteral("update jxc_ysyfk set gl_djh='',k_yfje=k_ljje,k_sfje=0,k_yhje=0,k_qcje=0,k_djtxt=?,k_note=?,"
                           "k_rq=? where k_rq<=?"),
            {kSettlementCarried, kSettlementCarried, cutoff, cutoff});
}

// The documents up to the cut-off that nobody audited yet, which the settlement deletes without
// counting them: the numbers of every kind, registrations last.
QStringList pendingUpTo(const QString& cutoff)
{
    QStringList out;
    QSet<QString> seen;
    for (const Kind& k : kKinds) {
        const QString header = str(k.header);
        if (seen.contains(header)) continue;
        seen.insert(header);
        db::Statement st(currentDb(), QStringLiteral("select gl_djh from %1 where coalesce(%2,0)<>1 and %3<=? order by gl_djh")
                                          .arg(header, str(k.status), str(k.date)));
        st.bind(1, cutoff);
        while (st.next()) out << st.text(0);
    }
    db::Statement reg(currentDb(),
                      QStringLiteral("select gl_djh from jxc_ysyfk_dj where coalesce(k_check,0)=0 and k_rq<=? order by gl_djh"));
    reg.bind(1, cutoff);
    while (reg.next()) out << reg.text(0);
    return out;
}

// Another workstation in the set would go on with documents the settlement deletes (a receipt it
// just saved) or with stock and balances it rewrites.
QString inUseElsewhere() { return setInUseElsewhere(currentDb(), QStringLiteral("结算"), false); }

bool settledAtOrAfter(const QString& day)
{
    return !getSqlValue(QStringLiteral("select nj_year from jxc_nj where nj_year>=? limit 1"), {day}).isEmpty();
}

}  // namespace

QString settleAgainQuestion(const QDate& d) { return fmt::dateText(d) + QStringLiteral("日期已经结算过了，还要重新结算吗？"); }

QString settleQuestion(const QDate& d, const QStringList& pending)
{
    QString out = QStringLiteral("数据结算前将备份数据库。\r\n\r\n结算日期【") + fmt::dateText(d) +
                  QStringLiteral("】及之前的所有数据将被删除。\r\n\r\n");
    if (!pending.isEmpty()) {
        constexpr int kNamed = 20;
        out += QStringLiteral("其中还没有审核的单据 %1 张也将被删除：%2%3。\r\n\r\n")
                   .arg(pending.size())
                   .arg(pending.mid(0, kNamed).join(QStringLiteral("、")),
                        pending.size() > kNamed ? QStringLiteral(" 等") : QString());
    }
    return out + QStringLiteral("您确定要进行数据结算吗！");
}

QString settlementNotice(const QDate& d)
{
    return QStringLiteral("将删除： ") + fmt::dateText(d) + QStringLiteral(" 及该日期之前的全部数据！");
}

QDate defaultSettlementDate(const QDate& today) { return QDate(today.year() - 1, 12, 31); }

QStringList settlementKinds()
{
    QStringList out;
    for (const Kind& k : kKinds) out << str(k.name);
    return out;
}

cmd::Outcome settlePeriod(const QDate& date, const cmd::Answers& answers, const BeforeSettling& before)
{
    const QString day = fmt::dateText(date);
    const QString cutoff = periodEndText(date);
    if (const QString held = inUseElsewhere(); !held.isEmpty()) return cmd::Outcome::refused(held);
    if (settledAtOrAfter(day))
        if (auto q = answers.ask(settleAgainQuestion(date))) return *q;
    if (auto q = answers.ask(settleQuestion(date, pendingUpTo(cutoff)))) return *q;
    if (before) {
        const cmd::Outcome r = before();
        if (!r.isDone()) return r;
    }

    db::Transaction tx(currentDb());
    // Another workstation may have logged in or settled since the questions were asked, or a
    // document up to the cut-off been saved: what the questions said is asked again.
    if (const QString held = inUseElsewhere(); !held.isEmpty()) return cmd::Outcome::refused(held);
    if (settledAtOrAfter(day))
        if (auto q = answers.ask(settleAgainQuestion(date))) return *q;
    if (auto q = answers.ask(settleQuestion(date, pendingUpTo(cutoff)))) return *q;
    const QString today = fmt::dateText(fmt::today());
    for (const Kind& k : kKinds) writeStatistics(k, today, day, cutoff);
    execSql(QStringLiteral("delete from jxc_log where log_time<=?"), {cutoff});
    deleteDocuments(cutoff);
    carryStock(cutoff);
    carryBalances(cutoff);
    execSql(QStringLiteral("delete from jxc_ysyfk_dj where k_rq<=?"), {cutoff});
    execSql(QStringLiteral("delete from jxc_nj where coalesce(nj_ds,0)=0 and round(coalesce(nj_sl,0),8)=0"));
    tx.commit();
    return cmd::Outcome::done(kSettlementDone);
}

void openSettlements(db::Query& q) { openSql(q, QStringLiteral("select * from jxc_nj order by nj_year desc,id")); }

cmd::Outcome deleteSettlementRow(qint64 id, const cmd::Answers& answers)
{
    if (auto q = answers.ask(kSettlementDeleteQuestion)) return *q;
    db::Transaction tx(currentDb());
    if (execSql(QStringLiteral("delete from jxc_nj where id=?"), {id}) == 0) return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
}

}  // namespace jxc::admin
