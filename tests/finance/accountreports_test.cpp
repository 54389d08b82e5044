// The three views of the account reports on worked figures: the ledger view's opening row and
// running balances, the summary's opening, due, paid and closing, the statement's opening,
// registrations, collections, goods lines and closing; the zero and all-partner options.

#include "financefixture.h"

#include "finance/accountreports.h"
#include "platform/db/query.h"
#include "posting/balances.h"

using namespace jxc;
using finance::AccountKind;
using finance::AccountService;

namespace jxc::test {
namespace {

class AccountReports : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        // Opening 120 before July; in July a registration of 35 and a collection of 60.
        addAudited(ys, QStringLiteral("2024-06-15"), 120);
        addAudited(ys, QStringLiteral("2024-07-10"), 35);
        addAudited(sk, QStringLiteral("2024-07-20"), 60);
    }
    finance::AccountReportInput july(posting::Side side = posting::Side::Customer)
    {
        finance::AccountReportInput in;
        in.side = side;
        in.from = QDate(2024, 7, 1);
        in.to = QDate(2024, 7, 31);
        return in;
    }
    QString view(const finance::AccountReportSql& q, const QString& columns)
    {
        return rows(QStringLiteral("select ") + columns + QStringLiteral(" from (") + q.sql + QStringLiteral(") v"), q.params);
    }
    AccountService ys{AccountKind::Receivable};
    AccountService sk{AccountKind::Collection};
};

TEST_F(AccountReports, WorkedFigures)
{
    EXPECT_EQ(view(finance::ledgerViewSql(july()), QStringLiteral("k_djtxt,k_rq,round(k_qcje,2),round(k_yfje,2),round(k_sfje,2),round(k_ljje,2)")),
              QStringLiteral("期初应收:2024-07-01:120:0:0:120,增加应收款:2024-07-10:0:35:0:155,收款:2024-07-20:0:0:60:95"));
    EXPECT_EQ(view(finance::summaryViewSql(july()), QStringLiteral("k_ghskh,kh_name,round(qcje,2),round(yfje,2),round(sfje,2),round(wfje,2)")),
              QStringLiteral("100001:客户甲:120:35:60:95"));
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ghs_sn,gl_sl,gl_dj,gl_zje,gl_dzl,a_name) "
                            "values ('xs','XS24071510001','2024-07-15 09:30:00','G1','扳手','100001',2,10,20,1,'admin')"));
    EXPECT_EQ(view(finance::statementViewSql(july()), QStringLiteral("djlx,k_rq,round(gl_zje,2),g_sn")),
              QStringLiteral("上期应收:2024-07-01:120:,应收款:2024-07-10:35:,商品销售:2024-07-15 09:30:00:20:G1,"
                             "收款:2024-07-20:-60:,期末应收:2024-07-31 23:59:95:"));
    // "所有时间": nothing before, the closing dated at the far end.
    finance::AccountReportInput all = july();
    all.from = QDate(2000, 1, 1);
    all.to = QDate(9999, 12, 31);
    EXPECT_EQ(view(finance::ledgerViewSql(all), QStringLiteral("count(*)")), QStringLiteral("3"));
    EXPECT_EQ(view(finance::statementViewSql(all), QStringLiteral("max(k_rq)")), QStringLiteral("9999-12-31 23:59"));
    // The supplier side has none of it.
    EXPECT_EQ(view(finance::summaryViewSql(july(posting::Side::Supplier)), QStringLiteral("count(*)")), QStringLiteral("0"));
}

// A second customer settled to 0 before July, a third with an opening only, a disabled one with a
// row in July: the zero option drops the settled ones, "所有客户" adds the idle ones (disabled too).
TEST_F(AccountReports, ZeroAndAllPartnerOptions)
{
    c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('100003','客户丙',0),('100004','客户丁',0)"));
    addPartnerRow(QStringLiteral("100003"), QStringLiteral("kh"), QStringLiteral("2024-06-01"), 0, 50, 0);
    addPartnerRow(QStringLiteral("100003"), QStringLiteral("kh"), QStringLiteral("2024-07-02"), 0, 0, 50);
    addPartnerRow(QStringLiteral("100004"), QStringLiteral("kh"), QStringLiteral("2024-06-01"), 0, 7, 0);
    addPartnerRow(QStringLiteral("100002"), QStringLiteral("kh"), QStringLiteral("2024-06-01"), 0, 9, 0);
    addPartnerRow(QStringLiteral("100002"), QStringLiteral("kh"), QStringLiteral("2024-07-03"), 0, 1, 0);
    for (const char* sn : {"100002", "100003", "100004"})
        posting::recalcBalances(c(), QString::fromLatin1(sn), posting::Side::Customer, QStringLiteral("2000-01-01"));

    finance::AccountReportInput in = july();
    EXPECT_EQ(view(finance::summaryViewSql(in), QStringLiteral("k_ghskh,round(wfje,2)")), QStringLiteral("100001:95,100003:0"));
    EXPECT_EQ(view(finance::ledgerViewSql(in), QStringLiteral("distinct k_ghskh")), QStringLiteral("100001,100003,100004"));
    in.hideZero = true;
    EXPECT_EQ(view(finance::summaryViewSql(in), QStringLiteral("k_ghskh")), QStringLiteral("100001"));
    EXPECT_EQ(view(finance::ledgerViewSql(in), QStringLiteral("distinct k_ghskh")), QStringLiteral("100001,100004"));
    in.hideZero = false;
    in.allPartners = true;
    EXPECT_EQ(view(finance::summaryViewSql(in), QStringLiteral("k_ghskh,round(qcje,2),round(yfje,2),round(wfje,2)")),
              QStringLiteral("100001:120:35:95,100003:50:0:0,100004:7:0:7"));
    // One partner only.
    in.partner = QStringLiteral("100004");
    EXPECT_EQ(view(finance::summaryViewSql(in), QStringLiteral("k_ghskh")), QStringLiteral("100004"));
    EXPECT_EQ(view(finance::ledgerViewSql(in), QStringLiteral("k_djtxt")), QStringLiteral("期初应收"));
}

}  // namespace
}  // namespace jxc::test
