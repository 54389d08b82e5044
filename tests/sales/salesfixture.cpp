/*
 * Sets up a small sales world for each test and gives tests short ways to act on it and read it
 * back. SetUp builds on the base fixture, puts the global settings into a known state and then
 * seeds goods, opening ledger rows and customers. Tests write drafts directly by SQL or go through
 * the sales service with scripted yes/no answers, then compare the stored lines as text. TearDown
 * empties the same settings before the base fixture takes its own state down.
 */
#include "sales/salesfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/db/query.h"

#include <tuple>

namespace jxc::test {

void SalesTest::SetUp()
{
    DocTest::SetUp();
    for (QString* s : {&csShdj, &csBarcode, &csFzdw, &csCs013, &csCs001, &csCs014, &csZdzk}) *s = QStringLiteral("0");
    csXsdj = QStringLiteral("0");
    csXsje = QStringLiteral("0");
    csXsjgts = QStringLiteral("1");
    addGoods(QStringLiteral("G"), 5.0, 20.0);
    addGoods(QStringLiteral("H"), 8.0, 50.0);
    c().exec(QStringLiteral("update jxc_goods set g_sj=7.5,g_sptm='6901',dw_name='个' where g_sn='G'"));
    c().exec(QStringLiteral("update jxc_goods set g_sj=12,g_sj1=11,g_sj2=10,g_sj3=9,g_sptm='6902',dw_name='瓶' where g_sn='H'"));
    // Their opening stock in the ledger, which the audit's recompute starts from.
    for (const auto& [goods, qty, cost] : {std::tuple{"G", 20.0, 5.0}, std::tuple{"H", 50.0, 8.0}}) {
        // Quantity and cost repeat those given to addGoods above, so change both together: G is 20
        // x 5 = 100 and H is 50 x 8 = 400, as row amount and as stock value.
        c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,gl_sl,gl_dj,gl_zje,gl_kc,gl_pjjj,gl_kczje,gl_sqsl,gl_sqje) "
                                "values (?,'2024-01-01','qc','',?,?,?,?,?,?,0,0)"),
                 {QString::fromLatin1(goods), qty, cost, qty * cost, qty, cost, qty * cost});
    }
    // The unit's cost is that of its 12 base units, 12 x 8 = 96.
    c().exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_sj2,g_pjjj) values ('H','箱','BOX1',12,100,0,96)"));
    c().exec(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G','ALT1','红色')"));
    // An update only: K1's row has to exist by now, while K2 is added just before its own update.
    c().exec(QStringLiteral("update jxc_khxx set kt_sn='1000',kh_forbid=0 where kh_sn='K1'"));
    addCustomer(QStringLiteral("K2"));
    c().exec(QStringLiteral("update jxc_khxx set kt_sn='1002',kh_forbid=0 where kh_sn='K2'"));
}

void SalesTest::TearDown()
{
    // Settings are globals, so a value left here would carry over into the next test.
    for (QString* s : {&csShdj, &csBarcode, &csFzdw, &csCs013, &csCs001, &csCs014, &csZdzk, &csXsdj, &csXsje, &csXsjgts}) s->clear();
    DocTest::TearDown();
}

QStringList SalesTest::lines(const QString& no)
{
    db::Query q(&c(), QStringLiteral("q"));
    q.open(QStringLiteral("select * from jxc_lsxssp where gl_djh=? and a_name=? order by id"), {no, adminName});
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        auto f = [&](const char* name) { return q.field(QString::fromLatin1(name)).asString(); };
        // The five-argument arg() substitutes in one pass, so a percent sign inside a value is not
        // taken for a placeholder.
        rows << QStringLiteral("%1 %2 %3x%4=%5").arg(f("g_sn"), f("dw_name"), f("ls_sl"), f("ls_dj"), f("ls_zje"));
    }
    return rows;
}

QString SalesTest::amounts(const QString& no)
{
    return rows(QStringLiteral("select g_sn,ls_zje from jxc_lsxssp where gl_djh=? order by id"), {no});
}

void SalesTest::draft(const QString& no, const QString& goods, double qty, double price, const QString& gift, const QString& op)
{
    // Selecting from the goods row supplies unit and cost; an unknown code inserts nothing. Two G
    // at 7.5 give amount 15, line cost 5 and cost total 10.
    c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_zsl,g_zhxs,dw_name,"
                            "ls_cbj,ls_zcb,ls_cbj2,t_zp,g_tmbz,g_sptm,t_ph,t_lh,t_khdh) "
                            "select ?,g_sn,?,?,?,1,?,?,?,1,dw_name,g_pjjj,g_pjjj*?,g_pjjj,?,'','','','','' from jxc_goods where g_sn=?"),
             {no, price, qty, qty * price, price, op.isEmpty() ? adminName : op, qty, qty, gift, goods});
}

docframe::SaveInput SalesTest::input(const QString& no, double received, int settlement, const QString& customer)
{
    docframe::SaveInput in;
    in.number = no;
    in.date = today();
    in.partnerText = QStringLiteral("客户") + customer;
    in.partnerCode = customer;
    in.paid = received;
    in.settlement = settlement;
    return in;
}

cmd::Outcome SalesTest::save(const docframe::SaveInput& in, QList<bool> answers, QString* saved, QStringList* asked)
{
    return cmd::run([&](const cmd::Answers& a) { return service.save(in, a, saved); }, cmd::scriptedAnswerer(answers, asked),
                    [](const QString&) {});
}

cmd::Outcome SalesTest::scan(QString& no, const QString& code, QList<bool> answers, QStringList* asked, const QString& customer)
{
    return cmd::run([&](const cmd::Answers& a) { return service.scan(no, today(), customer, code, a); },
                    cmd::scriptedAnswerer(answers, asked), [](const QString&) {});
}

void SalesTest::setBalance(const QString& customer, double balance)
{
    // Opening and running balance are equal because the row has no movements; it is dated before
    // today().
    c().exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_qcje,k_yfje,k_sfje,k_yhje,k_ljje) values (?,'kh','2024-03-01',?,0,0,0,?)"),
             {customer, balance, balance});
    c().exec(QStringLiteral("update jxc_khxx set kh_lwje=? where kh_sn=?"), {balance, customer});
}

}  // namespace jxc::test
