#include "posting/amountcheck.h"

#include "platform/db/dberror.h"
#include "platform/db/statement.h"

#include <QStringList>


namespace jxc::posting {

namespace {

// The columns of `names` the kind has ("" where it has none).
QStringList present(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names) {
        if (*n) out << col(n);
    }
    return out;
}

// Whether any of `columns` is out of range. A non-finite value is out of range on both engines:
// the server orders NaN above every number, and a file keeps no NaN (it stores NULL, which is no
// figure). NULL counts as nothing.
QString outOfRange(const QStringList& columns)
{
    const QString bound = QString::number(kLargestHeldAmount, 'g', 17);
    QStringList tests;
    for (const QString& c : columns) tests << QStringLiteral("abs(%1)>=%2").arg(c, bound);
    return tests.join(QStringLiteral(" or "));
}

// One row: the header's and lines' numbers out of range, and with `factors` the id of the first
// line whose factor is not positive at 8 decimals (NULL when none). The lines are read in one pass.
QString checkSql(const DocTypeInfo& t, bool factors, int* params)
{
    const QStringList header = present({t.h.payable, t.h.paid, t.h.discount, t.h.profit});
    const QStringList lines = present({t.l.qty, t.l.totalQty, t.l.factor, t.l.price, t.l.amount, t.l.costPrice, t.l.cost,
                                       t.l.booked});
    *params = 1 + (header.isEmpty() ? 0 : 1);
    const QString headerPart = header.isEmpty()
        ? QStringLiteral("select 0 as n")
        : QStringLiteral("select count(*) as n from %1 where gl_djh=? and (%2)").arg(col(t.header), outOfRange(header));
    QString linesPart = QStringLiteral("select %1 as n")
                            .arg(lines.isEmpty() ? QStringLiteral("0*count(*)")
                                                 : QStringLiteral("coalesce(sum(case when %1 then 1 else 0 end),0)")
                                                       .arg(outOfRange(lines)));
    if (factors)
        linesPart += QStringLiteral(",min(case when not (round(coalesce(%1,0),8)>0) then id end) as bad").arg(col(t.l.factor));
    linesPart += QStringLiteral(" from %1 where gl_djh=?").arg(col(t.lines));
    return QStringLiteral("select h.n+l.n%1 from (%2) h cross join (%3) l")
        .arg(factors ? QStringLiteral(",l.bad") : QString(), headerPart, linesPart);
}

}  // namespace

struct UnholdableCheck::Impl {
    Impl(db::Connection& c, const DocTypeInfo& t, const QString& sql) : c(c), t(t), st(c, sql) {}
    // The statement's one row, read once.
    void read()
    {
        if (haveRow) return;
        haveRow = true;
        if (!st.next()) return;
        outOfRange = st.integer(0);
        if (factors && !st.isNull(1)) badLine = st.integer(1);
        // Done with, though the check lives on to the commit: a statement still running there
        // keeps SQLite from copying the file's log back, and a workstation that only audits would
        // lengthen the log with every audit for as long as it stays open.
        st.reset();
    }
    db::Connection& c;
    const DocTypeInfo& t;
    db::Statement st;
    QString number;
    bool factors = false;
    bool haveRow = false;
    qint64 outOfRange = 1;  // no row read: nothing shown to be in range
    qint64 badLine = 0;
};

UnholdableCheck::UnholdableCheck(db::Connection& c, DocType type, const QString& number, bool factors)
{
    const DocTypeInfo& t = docTypeInfo(type);
    factors = factors && *t.l.factor;
    int params = 0;
    const QString sql = checkSql(t, factors, &params);
    d_ = new Impl(c, t, sql);
    d_->number = number;
    d_->factors = factors;
    for (int i = 1; i <= params; ++i) d_->st.bind(i, number);
}

UnholdableCheck::~UnholdableCheck() { delete d_; }

void UnholdableCheck::send() { d_->st.send(); }

void UnholdableCheck::requireFactors()
{
    if (!d_->factors) return;
    d_->read();
    if (d_->badLine == 0) return;
    db::Statement st(d_->c, QStringLiteral("select %1 from %2 where id=?").arg(col(d_->t.l.goods), col(d_->t.lines)));
    st.bind(1, d_->badLine);
    const QString goods = st.next() ? st.text(0) : QString();
    throw db::DbError(QStringLiteral("单据：%1 中商品“%2”的单位换算系数为0，不能审核！").arg(d_->number, goods));
}

QString UnholdableCheck::refusal(const QString& action)
{
    d_->read();
    if (d_->outOfRange == 0) return {};
    return QStringLiteral("单据：%1 中有超出范围的数量或金额，不能%2！").arg(d_->number, action);
}

QString unholdableNumbers(db::Connection& c, DocType type, const QString& number, const QString& action)
{
    UnholdableCheck check(c, type, number);
    return check.refusal(action);
}

}  // namespace jxc::posting
