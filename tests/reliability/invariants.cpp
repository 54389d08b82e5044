/*
 * Judges a database by its own contents: ledgers are recomputed row by row and compared with the
 * stored figures, documents with their ledger rows, and two states with each other by hash.
 * invariantFaults hands one list to five checks in turn, and each appends a readable sentence per
 * contradiction, so an empty list means that none was found. fifoLinkFaults stands apart and has
 * to be called by itself. For a before and after comparison, databaseChecksum is taken twice and
 * checksumDifferences names what changed. The checks only select, through Raw statements, and go
 * on after a fault, so one call reports them all.
 */
#include "reliability/invariants.h"

#include "posting/decimals.h"
#include "posting/rounding.h"
#include "posting/stockledger.h"
#include "platform/db/copy.h"
#include "platform/db/statement.h"

#include <QCryptographicHash>
#include <QVariant>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace jxc::test {

namespace {

using posting::keep8;
using posting::same8;

// A read-only statement of its own: no hook, no cache.
class Raw : public db::Statement {
public:
    Raw(db::Connection& c, const QString& sql, const QVariantList& params = {}) : Statement(c, sql, Quiet)
    {
        // Placeholders count from 1 and the list from 0, so params[0] fills the first question
        // mark. The list must follow the order of the placeholders in the text.
        for (int i = 0; i < params.size(); ++i) bindValue(i + 1, params[i]);
    }
};

QString num(double v) { return QString::number(v, 'f', 8); }

// The stock ledger against a full recompute, per goods item, and the goods rows against it.
void checkStock(db::Connection& c, QStringList& faults)
{
    const posting::Decimals d = posting::currentDecimals();
    struct Goods {
        double kc = 0, pjjj = 0;
        bool found = false;
    };
    auto goodsRow = [&](const QString& sn) {
        Goods g;
        Raw q(c, QStringLiteral("select g_kc,g_pjjj from jxc_goods where g_sn=? limit 1"), {sn});
        // Without a goods row, found stays false. The ledger rows of such an item are still
        // chained, but finish has nothing to compare their end with.
        if (q.next()) g = {q.real(0), q.real(1), true};
        return g;
    };

    QString current;
    Goods goods;
    posting::RunningFigures run;
    double movementSum = 0;
    bool any = false;
    // Closes one goods item, using the figures gathered in the variables above. It must run before
    // they are reset for the next item, and once more after the loop for the last one.
    auto finish = [&] {
        if (!any || !goods.found) return;
        if (!same8(goods.kc, run.stock))
            faults << QStringLiteral("goods %1: stock %2, its last ledger row %3").arg(current, num(goods.kc), num(run.stock));
        if (!same8(goods.pjjj, run.average))
            faults << QStringLiteral("goods %1: average %2, its last ledger row %3")
                          .arg(current, num(goods.pjjj), num(run.average));
        // The plain sum is a second opinion that does not pass through applyLedgerRow, so a
        // mistake there cannot hide by agreeing with itself. It is rounded to the quantity
        // decimals because adding doubles drifts: ten times 0.1 gives 0.9999999999999999, not 1.
        if (!same8(goods.kc, posting::roundTo(movementSum, d.qty)))
            faults << QStringLiteral("goods %1: stock %2, sum of its movements %3")
                          .arg(current, num(goods.kc), num(movementSum));
    };

    // Grouping relies on g_sn coming first in the order. Within an item the date goes before the
    // id, so a row entered late with an early date is chained at its date.
    Raw q(c, QStringLiteral("select id,g_sn,gl_flag,gl_sl,gl_zje,gl_dj,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje "
                            "from jxc_goodslist where g_sn<>'00000000' order by g_sn,gl_kdrq,id"));
    while (q.next()) {
        const QString sn = q.text(1);
        if (!any || sn != current) {
            finish();
            current = sn;
            goods = goodsRow(sn);
            // The recompute starts from nothing in stock at the goods item's stored average; a
            // first row that takes stock out at the average it was posted with.
            run = {0.0, 0.0, goods.pjjj};
            // For these four flags the chain starts from the average stored in the row itself
            // (column 9) instead of the one in the goods row, which later rows may have moved.
            const QString first = q.text(2).toLower();
            if (first == QLatin1String("xs") || first == QLatin1String("xt") || first == QLatin1String("ly")
                || first == QLatin1String("lt"))
                run.average = q.real(9);
            movementSum = 0;
            any = true;
        }
        const QString flag = q.text(2).toLower();
        const double qty = q.real(3);
        // With these flags a positive quantity lowers the stock and a negative one raises it; the
        // other flags add it as it stands. A receipt of 10 followed by an xs row of 3 sums to 7.
        if (flag == QLatin1String("xs") || flag == QLatin1String("xt") || flag == QLatin1String("ly")
            || flag == QLatin1String("lt"))
            movementSum -= qty;
        else
            movementSum += qty;
        // The state before the row is kept because gl_sqsl and gl_sqje record it, while the other
        // three columns record the state after. With 10 in stock, an xs row of 3 must hold gl_sqsl
        // 10 and gl_kc 7.
        const posting::RunningFigures before = run;
        run = posting::applyLedgerRow(before, flag, qty, q.real(4), q.real(5), posting::currentDecimals());
        // The three arrays and columns 6 to 10 of the select share one order. A change to the
        // select list has to be made in all of them.
        const double stored[5] = {q.real(6), q.real(7), q.real(8), q.real(9), q.real(10)};
        const double expected[5] = {before.stock, before.value, run.stock, run.average, run.value};
        static const char* names[5] = {"gl_sqsl", "gl_sqje", "gl_kc", "gl_pjjj", "gl_kczje"};
        for (int i = 0; i < 5; ++i) {
            // NULL is a fault even where the expected figure is 0. The chain goes on from the
            // recomputed figures, not the stored ones, so one wrong row is reported by itself and
            // does not make the rows after it look wrong.
            if (q.isNull(6 + i) || !same8(stored[i], keep8(expected[i])))
                faults << QStringLiteral("ledger row %1 of goods %2: %3 is %4, a full recompute gives %5")
                              .arg(q.integer(0))
                              .arg(sn, QString::fromLatin1(names[i]), q.isNull(6 + i) ? QStringLiteral("NULL") : num(stored[i]),
                                   num(expected[i]));
        }
    }
    finish();

    // A goods item without ledger rows holds no stock.
    Raw empty(c, QStringLiteral("select g_sn,g_kc from jxc_goods g where g_sn<>'00000000' and round(coalesce(g_kc,0),8)<>0 "
                                "and not exists (select 1 from jxc_goodslist l where l.g_sn=g.g_sn)"));
    while (empty.next())
        faults << QStringLiteral("goods %1: stock %2 without any ledger row").arg(empty.text(0), num(empty.real(1)));
}

// The partner ledger against a full re-chain, and the partners' balances against its end.
void checkPartners(db::Connection& c, QStringList& faults)
{
    QString partner, side;
    double balance = 0;
    bool any = false;
    // Compares the end of one partner's chain with the stored balance. A side other than kh or ghs
    // has no balance table here, so only its rows are checked; a partner missing from its table is
    // passed over.
    auto finish = [&] {
        if (!any) return;
        QString sql;
        if (side == QLatin1String("kh"))
            sql = QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?");
        else if (side == QLatin1String("ghs"))
            sql = QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?");
        else
            return;
        Raw m(c, sql, {partner});
        while (m.next()) {
            if (m.isNull(0) || !same8(m.real(0), balance))
                faults << QStringLiteral("partner %1/%2: balance %3, its ledger ends at %4")
                              .arg(side, partner, m.isNull(0) ? QStringLiteral("NULL") : num(m.real(0)), num(balance));
        }
    };
    // A code may occur both as customer and as supplier, so a chain belongs to code and side
    // together, and both lead the order.
    Raw q(c, QStringLiteral("select id,k_ghskh,k_type,k_qcje,k_yfje,k_sfje,k_ljje from jxc_ysyfk "
                            "order by k_ghskh,k_type,k_rq,id"));
    while (q.next()) {
        if (!any || q.text(1) != partner || q.text(2) != side) {
            finish();
            partner = q.text(1);
            side = q.text(2);
            balance = 0;
            any = true;
        }
        // Opening and due amounts raise the balance, paid ones lower it: 100, then 20 due, then 30
        // paid gives 100, 120, 90. Each step is rounded so that drift cannot build up along a long
        // chain.
        balance = keep8(balance + q.real(3) + q.real(4) - q.real(5));
        if (q.isNull(6) || !same8(q.real(6), balance))
            faults << QStringLiteral("partner ledger row %1 of %2/%3: k_ljje %4, a full re-chain gives %5")
                          .arg(q.integer(0))
                          .arg(side, partner, q.isNull(6) ? QStringLiteral("NULL") : num(q.real(6)), num(balance));
    }
    finish();

    // The loop above only meets partners that have ledger rows. This finds the others, whose
    // balance must be zero or NULL.
    for (const auto& [table, code, balanceColumn, sideName] :
         {std::tuple{"jxc_khxx", "kh_sn", "kh_lwje", "kh"}, std::tuple{"jxc_ghsxx", "ghs_sn", "ghs_lwje", "ghs"}}) {
        Raw m(c, QStringLiteral("select %1,%2 from %3 p where round(coalesce(%2,0),8)<>0 and not exists "
                                "(select 1 from jxc_ysyfk k where k.k_ghskh=p.%1 and k.k_type='%4')")
                     .arg(QString::fromLatin1(code), QString::fromLatin1(balanceColumn), QString::fromLatin1(table),
                          QString::fromLatin1(sideName)));
        while (m.next())
            faults << QStringLiteral("partner %1/%2: balance %3 without any ledger row")
                          .arg(QString::fromLatin1(sideName), m.text(0), num(m.real(1)));
    }
}

// One family of documents: where its headers and lines are stored, which column says audited, and
// whether it posts to a partner. A family without an entry in the table below is not checked at
// all.
struct DocTable {
    const char* prefixes;  // number prefixes held in the header table
    const char* header;
    const char* lines;
    const char* status;
    const char* side;  // partner side, "" when none
};
const DocTable kDocTables[] = {
    {"CJ", "jxc_jhd", "jxc_jhsp", "j_status", "ghs"},     {"CT", "jxc_thd", "jxc_thsp", "th_status", "ghs"},
    {"XS", "jxc_lsxsd", "jxc_lsxssp", "ls_status", "kh"}, {"XT", "jxc_xsthd", "jxc_xsthsp", "th_status", "kh"},
    {"SC ST", "jxc_scrkd", "jxc_scrksp", "sc_status", ""}, {"LY LT", "jxc_bmlyd", "jxc_bmlysp", "ly_status", ""},
    {"PD", "jxc_kcpd", "jxc_kcpdsp", "pd_status", ""},
};

void checkDocuments(db::Connection& c, QStringList& faults)
{
    for (const DocTable& t : kDocTables) {
        const QString header = QString::fromLatin1(t.header);
        const QString status = QString::fromLatin1(t.status);
        const QStringList prefixes = QString::fromLatin1(t.prefixes).split(QLatin1Char(' '));
        QStringList prefixTest;
        // The first two letters of a number tell its family. "SC ST" becomes
        // (substr(x.gl_djh,1,2)='SC' or substr(x.gl_djh,1,2)='ST'); the parentheses keep the or
        // from swallowing the conditions joined to it with and.
        for (const QString& p : prefixes) prefixTest << QStringLiteral("substr(x.gl_djh,1,2)='%1'").arg(p);
        const QString ofType = QLatin1Char('(') + prefixTest.join(QStringLiteral(" or ")) + QLatin1Char(')');
        // Refers to the outer row as x, so the queries using it must give their table that alias.
        // A missing header fails the test just as a status other than 1 does.
        const QString audited =
            QStringLiteral("exists (select 1 from %1 h where h.gl_djh=x.gl_djh and h.%2=1)").arg(header, status);

        // Ledger rows only under audited documents: pending and deleted ones have none.
        for (const char* ledger : {"jxc_goodslist", "jxc_ysyfk", "jxc_rklist", "jxc_cklist"}) {
            Raw q(c, QStringLiteral("select x.gl_djh,count(*) from %1 x where %2 and not %3 group by x.gl_djh")
                         .arg(QString::fromLatin1(ledger), ofType, audited));
            while (q.next())
                faults << QStringLiteral("document %1: %2 rows in %3 without an audited header")
                              .arg(q.text(0))
                              .arg(q.integer(1))
                              .arg(QString::fromLatin1(ledger));
        }

        // Audited documents: their partner row exactly once, no more stock rows than lines.
        Raw q(c, QStringLiteral("select distinct x.gl_djh from %1 x where x.%2=1").arg(header, status));
        while (q.next()) {
            const QString no = q.text(0);
            // An empty side means that the family has no partner row to expect.
            if (*t.side) {
                Raw k(c, QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {no});
                k.next();
                if (k.integer(0) != 1)
                    faults << QStringLiteral("document %1: %2 partner ledger rows, expected 1").arg(no).arg(k.integer(0));
            }
            Raw n(c, QStringLiteral("select (select count(*) from jxc_goodslist where gl_djh=?),"
                                    "(select count(*) from %1 where gl_djh=?)")
                         .arg(QString::fromLatin1(t.lines)),
                  {no, no});
            n.next();
            // Fewer stock rows than lines are accepted; only a surplus, such as a document posted
            // twice, is a fault.
            if (n.integer(0) > n.integer(1))
                faults << QStringLiteral("document %1: %2 stock ledger rows for %3 lines").arg(no).arg(n.integer(0)).arg(n.integer(1));
            // The distinct above folds repeated numbers into one, so two audited headers with the
            // same number only show in this count.
            Raw h(c, QStringLiteral("select count(*) from %1 where gl_djh=? and %2=1").arg(header, status), {no});
            h.next();
            if (h.integer(0) != 1)
                faults << QStringLiteral("document %1: %2 audited headers").arg(no).arg(h.integer(0));
        }
    }
}

void checkLayers(db::Connection& c, QStringList& faults)
{
    // What remains of a layer lies between 0 and what was received, and a missing received
    // quantity counts as 0. With 10 received, 0 and 10 pass, while -1, 11 and NULL are reported.
    Raw q(c, QStringLiteral("select id,gl_djh,gl_sl,gl_sysl from jxc_rklist where gl_sysl is null or "
                            "round(gl_sysl,8)<0 or round(gl_sysl,8)>round(coalesce(gl_sl,0),8)"));
    while (q.next())
        faults << QStringLiteral("FIFO layer %1 of %2: remaining %3 of received %4")
                      .arg(q.integer(0))
                      .arg(q.text(1), q.isNull(3) ? QStringLiteral("NULL") : num(q.real(3)), num(q.real(2)));
}

// A line of an audited requisition: what came back is what its audited returns name, in the
// line's unit, and that with what was written off never passes what was taken.
void checkRequisitionReturns(db::Connection& c, QStringList& faults)
{
    // A return line points to the line it returns through id2, and dividing ly_zsl by g_zhxs
    // brings it to the line's unit: 24 at a factor of 12 is 2. The 1.0 forces a fractional
    // division, so that 6 at a factor of 12 gives 0.5 and not 0.
    Raw st(c, QStringLiteral(
                            "select a.id,a.gl_djh,coalesce(a.ly_sl,0),coalesce(a.ly_hhsl,0),coalesce(a.ly_qxsl,0),"
                            "coalesce((select sum(1.0*coalesce(b.ly_zsl,0)/b.g_zhxs) from jxc_bmlysp b where b.id2=a.id "
                            "and b.gl_djh like 'LT%' and exists(select 1 from jxc_bmlyd h where h.gl_djh=b.gl_djh and h.ly_status=1)),0) "
                            "from jxc_bmlysp a where a.gl_djh like 'LY%' and exists(select 1 from jxc_bmlyd h where "
                            "h.gl_djh=a.gl_djh and h.ly_status=1) order by a.id"));
    while (st.next()) {
        const double taken = st.real(2), back = st.real(3), off = st.real(4), named = st.real(5);
        if (!same8(back, named))
            faults << QStringLiteral("requisition line %1 of %2: returned %3, its audited returns %4")
                          .arg(st.text(0), st.text(1), num(back), num(named));
        // Both sides are rounded, since as doubles 0.1 + 0.2 is already more than 0.3. Of 10
        // taken, 4 returned and 6 written off pass, and 4 with 7 do not.
        if (keep8(back + off) > keep8(taken))
            faults << QStringLiteral("requisition line %1 of %2: returned %3 and written off %4 of %5")
                          .arg(st.text(0), st.text(1), num(back), num(off), num(taken));
    }
}

}  // namespace

// Not part of invariantFaults, so a test that wants the links between layers and consumption
// checked has to call it as well.
QStringList fifoLinkFaults(db::Connection& c)
{
    QStringList faults;
    // What the layers of one receipt line lack is what the consumption rows hold of them; every
    // consumption row names a layer that exists.
    Raw t(c, QStringLiteral("select r.gl_djh,r.id2,sum(coalesce(r.gl_sl,0)-coalesce(r.gl_sysl,0)),"
                            "(select coalesce(sum(k.gl_sl),0) from jxc_cklist k where k.gl_djh2=r.gl_djh and k.rkid=r.id2) "
                            "from jxc_rklist r group by r.gl_djh,r.id2"));
    // One receipt line may have several layers, so they are summed before comparing. Layers of 10
    // with 4 left and 5 with 5 left lack 6, and the consumption rows naming that line must add up
    // to 6.
    while (t.next())
        if (!same8(t.real(2), t.real(3)))
            faults << QStringLiteral("FIFO layers %1/%2: taken %3, consumption rows %4")
                          .arg(t.text(0))
                          .arg(t.integer(1))
                          .arg(num(t.real(2)), num(t.real(3)));
    // The query above starts from the layers and cannot see a consumption row whose layer is
    // missing, so this one looks from the other side.
    Raw o(c, QStringLiteral("select k.id,k.gl_djh,k.gl_djh2,k.rkid from jxc_cklist k where not exists "
                            "(select 1 from jxc_rklist r where r.gl_djh=k.gl_djh2 and r.id2=k.rkid)"));
    while (o.next())
        faults << QStringLiteral("FIFO consumption %1 of %2: its layer %3/%4 is gone")
                      .arg(o.integer(0))
                      .arg(o.text(1), o.text(2))
                      .arg(o.integer(3));
    return faults;
}

// Gives one hash per table, plus entries in parentheses for the table shapes and the id counters.
// Two results can only be compared when both were taken with the same ignored columns, which are
// left out of the column list of the schema hash too.
Checksum databaseChecksum(db::Connection& c, const QStringList& ignoredColumns)
{
    Checksum out;
    QCryptographicHash schema(QCryptographicHash::Sha1);
    QCryptographicHash lastIds(QCryptographicHash::Sha1);
    for (const auto& [table, sum] : db::databaseSums(c, ignoredColumns)) {
        out[table] = sum.hash;
        const db::TableShape shape = db::tableShape(c, table);
        schema.addData(table.toUtf8() + '(');
        for (const auto& [name, type] : shape.columns) {
            if (ignoredColumns.contains(name, Qt::CaseInsensitive)) continue;
            schema.addData(name.toUtf8() + ' ' + QByteArray::number(static_cast<int>(type)) + ',');
        }
        schema.addData(QByteArrayLiteral(")"));
        for (const auto& [name, columns] : shape.indexes) schema.addData(name.toUtf8() + " on " + columns.toUtf8() + ';');
        schema.addData(QByteArrayLiteral("\n"));
        // The counter betrays a row that was inserted and deleted again, which leaves the table's
        // contents as they were.
        lastIds.addData(table.toUtf8() + '=' + QByteArray::number(shape.lastId) + '\n');
    }
    out[QStringLiteral("(schema)")] = schema.result();
    // The server's id sequences stand outside transactions: a rolled-back insert keeps the ids it
    // drew (they are never handed out again), so there the counters say nothing about what a
    // failed command left behind.
    if (c.engine() == db::EngineKind::SQLite) out[QStringLiteral("(last ids)")] = lastIds.result();
    return out;
}

QStringList checksumDifferences(const Checksum& before, const Checksum& after)
{
    QStringList out;
    // This pass finds changed and vanished entries, and the second one those that are new. Both
    // are needed, as neither map alone knows the names found only in the other.
    for (const auto& [name, hash] : before) {
        auto it = after.find(name);
        if (it == after.end()) out << name + QStringLiteral(" (gone)");
        else if (it->second != hash) out << name;
    }
    for (const auto& [name, hash] : after)
        if (!before.count(name)) out << name + QStringLiteral(" (new)");
    return out;
}

QStringList invariantFaults(db::Connection& c)
{
    QStringList faults;
    checkStock(c, faults);
    checkPartners(c, faults);
    checkDocuments(c, faults);
    checkLayers(c, faults);
    checkRequisitionReturns(c, faults);
    return faults;
}

QString integrityCheck(db::Connection& c) { return c.integrityCheck(); }

}  // namespace jxc::test
