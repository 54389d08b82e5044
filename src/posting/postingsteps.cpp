/*
 * Builds its SQL from the catalogue entry of the document's kind, so one set of steps serves
 * suppliers, customers and departments alike. A header is read into a DocHeader, which then feeds
 * the partner check and the partner's ledger row. The stock side starts from rows already written:
 * postedRows reads them back for the recompute of each item, and provisionalAverage supplies the
 * cost a purchase walk opens at.
 */
#include "posting/postingsteps.h"

#include "platform/db/dberror.h"
#include "posting/balances.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"

namespace jxc::posting {

namespace {

// A column of the header, or the empty text where the kind has none.
QString orEmpty(const char* column)
{
    // An empty literal keeps the column's place in the select, so the fixed indexes in headerFrom
    // hold for every kind.
    return *column ? col(column) : QStringLiteral("''");
}

}  // namespace

// The column order is a contract with headerFrom, which reads by position 0 to 10; a new column
// belongs at the end of both. By number, an audited row wins over an unaudited one, then the
// lowest id.
QString headerSql(const DocTypeInfo& t, bool byId)
{
    const QString columns = QStringLiteral("id,%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
                                .arg(col(t.h.status), orEmpty(t.h.partner), col(t.h.maker), col(t.h.date),
                                     col(t.h.note), orEmpty(t.h.payable), orEmpty(t.h.paid), orEmpty(t.h.settlement))
                                .arg(orEmpty(t.h.number2), orEmpty(t.h.project));
    return byId ? QStringLiteral("select %1 from %2 where id=?").arg(columns, col(t.header))
                : QStringLiteral("select %1 from %2 where gl_djh=? order by case when %3=1 then 0 else 1 "
                                 "end,id limit 1")
                      .arg(columns, col(t.header), col(t.h.status));
}

// Without a row the result keeps its defaults, number included, so callers must test `found`
// first.
DocHeader headerFrom(db::Statement& st, const QString& number)
{
    DocHeader h;
    if (!st.next()) return h;
    h.found = true;
    h.id = st.integer(0);
    h.audited = st.integer(1) == 1;
    h.number = number;
    h.partner = st.text(2);
    h.maker = st.text(3);
    h.date = st.text(4);
    h.note = st.text(5);
    h.due = st.real(6);
    h.paid = st.real(7);
    // Only the text "0" counts; null, or the empty literal of a kind without this column, leaves
    // it false.
    h.byPayment = !st.isNull(8) && st.text(8).trimmed() == QLatin1String("0");
    h.number2 = st.text(9);
    h.project = st.text(10);
    return h;
}

// With an id, the number is copied into the result without being compared to the row, so the two
// must belong together.
DocHeader readHeader(db::Connection& c, const DocTypeInfo& t, const QString& number, qint64 id)
{
    db::Statement st(c, headerSql(t, id > 0));
    if (id > 0)
        st.bind(1, id);
    else
        st.bind(1, number);
    return headerFrom(st, number);
}

namespace {

bool hasPartnerTable(const DocTypeInfo& t) { return t.side == Side::Supplier || t.side == Side::Customer; }

// `code` is spliced in as SQL, not as a value: either a placeholder or the subselect of
// PartnerCheck.
QString partnerCountSql(const DocTypeInfo& t, const QString& code)
{
    return t.side == Side::Supplier ? QStringLiteral("select count(*) from jxc_ghsxx where ghs_sn=%1").arg(code)
                                    : QStringLiteral("select count(*) from jxc_khxx where kh_sn=%1").arg(code);
}

QString missingPartnerText(const DocTypeInfo& t, const QString& partner, const QString& number)
{
    return QStringLiteral("单据：%1 的%2“%3”不存在，不能审核！")
        .arg(number, t.side == Side::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户"), partner);
}

}  // namespace

QString missingPartner(db::Connection& c, const DocTypeInfo& t, const QString& partner, const QString& number)
{
    if (!hasPartnerTable(t)) return {};
    db::Statement st(c, partnerCountSql(t, QStringLiteral("?")));
    st.bind(1, partner);
    if (st.next() && st.integer(0) > 0) return {};
    return missingPartnerText(t, partner, number);
}

// The subselect must order rows exactly as headerSql does, or the check could look at another
// header's partner.
PartnerCheck::PartnerCheck(db::Connection& c, const DocTypeInfo& t, const QString& number) : t_(t)
{
    if (!hasPartnerTable(t)) return;
    // The partner of the header readHeader finds for the number.
    st_.emplace(c, partnerCountSql(t, QStringLiteral("(select coalesce(%1,'') from %2 where gl_djh=? order by "
                                                        "case when %3=1 then 0 else 1 end,id limit 1)")
                                          .arg(col(t.h.partner), col(t.header), col(t.h.status))));
    st_->bind(1, number);
    st_->send();
}

// Reads the single count row, so call it once; `h` only supplies the wording of the refusal.
QString PartnerCheck::missing(const DocHeader& h)
{
    if (!st_) return {};
    if (st_->next() && st_->integer(0) > 0) return {};
    return missingPartnerText(t_, h.partner, h.number);
}

void appendPartnerRow(db::Connection& c, const DocTypeInfo& t, const DocHeader& h)
{
    // The new row follows the partner's last row up to its date; the rows up to that one keep
    // their balances, so the re-chain starts there.
    const ChainPoint last = lastRowUpTo(c, h.partner, t.side, h.date);
    const double before = last.balance;
    // Settled by the amount paid: the document adds as much as was paid, so the balance stays.
    const double due = h.byPayment ? h.paid : h.due;
    // With a balance of 100, due 50 and paid 20 give 130; settled by payment with 45 paid, due
    // becomes 45 and the balance stays 100.
    db::Statement st(c, QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,"
                                   "k_ljje,k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) "
                                   "values (?,?,'','',?,?,0,0,?,?,?,?,?,1,?,?)"));
    st.bind(1, h.partner).bind(2, h.maker).bind(3, keep8(due)).bind(4, keep8(h.paid))
        .bind(5, keep8(before + due - h.paid)).bind(6, sideCode(t.side)).bind(7, col(t.code)).bind(8, text(t.name))
        .bind(9, h.note).bind(10, h.date).bind(11, h.number).runAgain();
    recalcBalancesAfter(c, h.partner, t.side, h.date, last);
}

std::vector<PostedRow> postedRows(db::Connection& c, const QString& number, bool withDiscountLine)
{
    std::vector<PostedRow> rows;
    // The flag bound third switches the discount filter off when it is 1.
    db::Statement st(c, QStringLiteral("select id,g_sn,gl_kdrq,gl_sl,gl_zje,gl_dj,id2 from jxc_goodslist where gl_djh=? "
                                   "and (g_sn<>? or ?=1) order by id"));
    st.bind(1, number).bind(2, discountGoods()).bind(3, qint64(withDiscountLine ? 1 : 0));
    while (st.next()) rows.push_back({st.integer(0), st.text(1), st.text(2), st.real(3), st.real(4), st.real(5), st.integer(6)});
    return rows;
}

// Ten in stock at 5 joined by ten worth 70 give (50 + 70) / 20 = 6. Taking all ten out leaves 0,
// where the early return also prevents a division by zero.
double provisionalAverage(const GoodsFigures& g, double qty, double amount, double price, const Decimals& d)
{
    const double after = keep8(g.stock + qty);
    if (sign8(after) <= 0) return price;
    return roundTo((g.stock * g.average + amount) / after, d.price);
}

}  // namespace jxc::posting
