#include "posting/amountcheck.h"

#include "platform/db/statement.h"

#include <QStringList>

#include <cmath>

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

bool held(double v) { return std::isfinite(v) && std::fabs(v) < kLargestHeldAmount; }

bool allHeld(db::Connection& c, const QString& table, const QStringList& columns, const QString& number)
{
    if (columns.isEmpty()) return true;
    db::Statement st(c, QStringLiteral("select %1 from %2 where gl_djh=?").arg(columns.join(QLatin1Char(',')), table));
    st.bind(1, number);
    while (st.next()) {
        for (int i = 0; i < columns.size(); ++i) {
            if (!st.isNull(i) && !held(st.real(i))) return false;
        }
    }
    return true;
}

}  // namespace

QString unholdableNumbers(db::Connection& c, DocType type, const QString& number, const QString& action)
{
    const DocTypeInfo& t = docTypeInfo(type);
    const bool ok = allHeld(c, col(t.header), present({t.h.payable, t.h.paid, t.h.discount, t.h.profit}), number) &&
                    allHeld(c, col(t.lines),
                            present({t.l.qty, t.l.totalQty, t.l.factor, t.l.price, t.l.amount, t.l.costPrice, t.l.cost,
                                     t.l.booked}),
                            number);
    if (ok) return {};
    return QStringLiteral("单据：%1 中有超出范围的数量或金额，不能%2！").arg(number, action);
}

}  // namespace jxc::posting
