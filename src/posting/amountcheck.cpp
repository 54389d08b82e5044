#include "posting/amountcheck.h"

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

// The rows of `table` under the number with a column out of range. A non-finite value is out of
// range on both engines: the server orders NaN above every number, and a file keeps no NaN (it
// stores NULL, which is no figure). NULL counts as nothing.
QString outOfRange(const QString& table, const QStringList& columns)
{
    if (columns.isEmpty()) return QStringLiteral("0");
    const QString bound = QString::number(kLargestHeldAmount, 'g', 17);
    QStringList tests;
    for (const QString& c : columns) tests << QStringLiteral("abs(%1)>=%2").arg(c, bound);
    return QStringLiteral("(select count(*) from %1 where gl_djh=? and (%2))").arg(table, tests.join(QStringLiteral(" or ")));
}

QString checkSql(const DocTypeInfo& t, int* params)
{
    const QStringList header = present({t.h.payable, t.h.paid, t.h.discount, t.h.profit});
    const QStringList lines = present({t.l.qty, t.l.totalQty, t.l.factor, t.l.price, t.l.amount, t.l.costPrice, t.l.cost,
                                       t.l.booked});
    *params = (header.isEmpty() ? 0 : 1) + (lines.isEmpty() ? 0 : 1);
    return QStringLiteral("select %1+%2").arg(outOfRange(col(t.header), header), outOfRange(col(t.lines), lines));
}

}  // namespace

struct UnholdableCheck::Impl {
    Impl(db::Connection& c, const QString& sql) : st(c, sql) {}
    db::Statement st;
    QString number;
};

UnholdableCheck::UnholdableCheck(db::Connection& c, DocType type, const QString& number)
{
    int params = 0;
    const QString sql = checkSql(docTypeInfo(type), &params);
    d_ = new Impl(c, sql);
    d_->number = number;
    for (int i = 1; i <= params; ++i) d_->st.bind(i, number);
}

UnholdableCheck::~UnholdableCheck() { delete d_; }

void UnholdableCheck::send() { d_->st.send(); }

QString UnholdableCheck::refusal(const QString& action)
{
    if (d_->st.next() && d_->st.integer(0) == 0) return {};
    return QStringLiteral("单据：%1 中有超出范围的数量或金额，不能%2！").arg(d_->number, action);
}

QString unholdableNumbers(db::Connection& c, DocType type, const QString& number, const QString& action)
{
    UnholdableCheck check(c, type, number);
    return check.refusal(action);
}

}  // namespace jxc::posting
