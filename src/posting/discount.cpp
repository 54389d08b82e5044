/*
 * Writes the gap between paid and due into a document's lines, taking table and column names from
 * the kind's row. Mode "1" keeps the whole signed gap on one line; mode "0" changes the ordinary
 * lines and then sets the header from their new sum. Any other mode changes nothing.
 */
#include "posting/discount.h"

#include "posting/postingsteps.h"
#include "posting/rounding.h"
#include "platform/db/statement.h"

#include <cmath>
#include <vector>

namespace jxc::posting {

void applyDiscount(db::Connection& c, DocType type, const QString& number, double paid, double due,
                   const CommandContext& x)
{
    const DocTypeInfo& t = docTypeInfo(type);
    const double difference = paid - due;
    if (!t.discount.applies || std::fabs(difference) < 0.000001) return;
    Work tx(c);
    if (x.discountMode == QLatin1String("1")) {
        // The amount is set, not added, so a repeated run replaces it: paid 95 against due 100
        // leaves -5.
        const int changed = c.exec(QStringLiteral("update %1 set %2=? where %3=? and gl_djh=?")
                                       .arg(col(t.lines), col(t.l.amount), col(t.l.goods)),
                                   {keep8(difference), discountGoods(), number});
        if (changed == 0) {
            // The discount line is the document's: under its maker's name once it is saved.
            db::Statement ins(c, QStringLiteral("insert into %1 (gl_djh,%2,%3,%4) values (?,?,coalesce((select %6 from %7 where "
                                                "gl_djh=? order by id limit 1),?),%5)")
                                 .arg(col(t.lines), col(t.l.amount), col(t.l.owner), col(t.discount.lineColumns),
                                      col(t.discount.lineValues), col(t.h.maker), col(t.header)));
            ins.bind(1, number).bind(2, keep8(difference)).bind(3, number).bind(4, x.operatorName).run();
        }
    } else if (x.discountMode == QLatin1String("0")) {
        struct Line {
            qint64 id;
            double amount;
            double qty;
        };
        std::vector<Line> lines;
        {
            // CJ has no gift column and gets no filter; XS filters on t_zp.
            const QString gifts = *t.discount.giftColumn
                ? QStringLiteral(" and coalesce(%1,'')=''").arg(col(t.discount.giftColumn))
                : QString();
            // The quantity test keeps the division by l.qty below away from 0 and leaves out the
            // discount line, which is inserted with quantity 0.
            db::Statement st(c, QStringLiteral("select id,%1,%2 from %3 where gl_djh=? and round(coalesce(%2,0),8)>0%4 "
                                           "order by id")
                                .arg(col(t.l.amount), col(t.l.qty), col(t.lines), gifts));
            st.bind(1, number);
            while (st.next()) lines.push_back({st.integer(0), st.real(1), st.real(2)});
        }
        if (lines.empty()) {
            tx.commit();
            return;
        }
        const int price = x.decimals.price;
        // The sign is turned round, so paying more than due raises the lines. Due 100, paid 90 and
        // 3 lines at 2 decimals give a share of 3.33.
        const double share = roundTo((due - paid) / static_cast<double>(lines.size()), price);
        db::Statement up(c, QStringLiteral("update %1 set %2=?,%3=? where id=?").arg(col(t.lines), col(t.l.amount), col(t.l.price)));
        for (Line& l : lines) {
            // A line worth less than the share keeps its amount.
            if (keep8(l.amount) >= keep8(share)) l.amount = keep8(l.amount - share);
            // The price follows the amount and is rounded on its own: 6.67 over 3 units stores
            // 2.22.
            up.bind(1, l.amount).bind(2, roundTo(l.amount / l.qty, price)).bind(3, l.id).run();
            up.reset();
        }
        // Sums all lines, gifts included, so header and lines agree after rounding: 100 less three
        // shares of 3.33 makes payable and paid both 90.01.
        double total = 0;
        {
            db::Statement st(c, QStringLiteral("select coalesce(sum(%1),0) from %2 where gl_djh=?").arg(col(t.l.amount), col(t.lines)));
            st.bind(1, number);
            if (st.next()) total = keep8(st.real(0));
        }
        db::Statement head(c, QStringLiteral("update %1 set %2=?,%3=? where gl_djh=?").arg(col(t.header), col(t.h.payable), col(t.h.paid)));
        head.bind(1, total).bind(2, total).bind(3, number).run();
    }
    tx.commit();
}

}  // namespace jxc::posting
