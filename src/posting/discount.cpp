#include "posting/discount.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "posting/decimals.h"
#include "posting/doctypes.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"

#include <cmath>
#include <vector>

namespace jxc::posting {

void applyDiscount(const DiscountTables& t, const QString& number, double paid, double due)
{
    const double difference = paid - due;
    if (std::fabs(difference) < 0.000001) return;
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    if (csXsjgts == QLatin1String("1")) {
        const int changed = c.exec(QStringLiteral("update %1 set %2=? where g_sn=? and gl_djh=?").arg(col(t.lines), col(t.amount)),
                                   {keep8(difference), discountGoods(), number});
        if (changed == 0) {
            db::Statement ins(c, QString::fromUtf8(t.insertLine));
            ins.bind(1, number).bind(2, keep8(difference)).bind(3, adminName).run();
        }
    } else if (csXsjgts == QLatin1String("0")) {
        struct Line {
            qint64 id;
            double amount;
            double qty;
        };
        std::vector<Line> lines;
        {
            db::Statement st(c, QStringLiteral("select id,%1,%2 from %3 where gl_djh=? and round(coalesce(%2,0),8)>0%4 "
                                           "order by id")
                                .arg(col(t.amount), col(t.qty), col(t.lines), QString::fromUtf8(t.spreadFilter)));
            st.bind(1, number);
            while (st.next()) lines.push_back({st.integer(0), st.real(1), st.real(2)});
        }
        if (lines.empty()) {
            tx.commit();
            return;
        }
        const int price = currentDecimals().price;
        const double share = roundTo((due - paid) / static_cast<double>(lines.size()), price);
        db::Statement up(c, QStringLiteral("update %1 set %2=?,%3=? where id=?").arg(col(t.lines), col(t.amount), col(t.price)));
        for (Line& l : lines) {
            // A line worth less than the share keeps its amount.
            if (keep8(l.amount) >= keep8(share)) l.amount = keep8(l.amount - share);
            up.bind(1, l.amount).bind(2, roundTo(l.amount / l.qty, price)).bind(3, l.id).run();
            up.reset();
        }
        double total = 0;
        {
            db::Statement st(c, QStringLiteral("select coalesce(sum(%1),0) from %2 where gl_djh=?").arg(col(t.amount), col(t.lines)));
            st.bind(1, number);
            if (st.next()) total = keep8(st.real(0));
        }
        db::Statement head(c, QStringLiteral("update %1 set %2=?,%3=? where gl_djh=?").arg(col(t.header), col(t.due), col(t.paid)));
        head.bind(1, total).bind(2, total).bind(3, number).run();
    }
    tx.commit();
}

}  // namespace jxc::posting
