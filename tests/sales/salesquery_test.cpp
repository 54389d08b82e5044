// The statements of the sales query tab on worked sales, and the variables of a sale printed from
// the entry tab before it is saved.

#include "sales/salesfixture.h"

#include "core/loginstate.h"
#include "platform/db/query.h"
#include "sales/salesprint.h"
#include "sales/salesquery.h"

#include <QDate>

#include <gtest/gtest.h>

#include <map>

using namespace jxc;
using docframe::QueryFilter;
using docframe::QueryView;

namespace {

class SalesQueryTest : public test::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // XS1 in the last minute of the 5th (the time of day kept), XS2 on the 4th to K2 with a
        // gift line, XS3 pending, XS4 before the period.
        writeSale(QStringLiteral("XS24030510001"), QStringLiteral("2024-03-05 23:59:30"),
                  {{QStringLiteral("G"), 2, 7.5, 1, 5}, {QStringLiteral("H"), 1, 100, 12, 96}});
        writeSale(QStringLiteral("XS24030410001"), QStringLiteral("2024-03-04"),
                  {{QStringLiteral("H"), 3, 10, 1, 8}, {QStringLiteral("G"), 1, 0, 1, 5, QStringLiteral("(赠品)")}}, -1, 1,
                  QStringLiteral("K2"));
        writeSale(QStringLiteral("XS24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("G"), 1, 7.5, 1, 5}});
        writeSale(QStringLiteral("XS24022910001"), QStringLiteral("2024-02-29"), {{QStringLiteral("G"), 1, 7.5, 1, 5}});
        for (const char* no : {"XS24030510001", "XS24030410001", "XS24022910001"}) ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone());
        c().exec(QStringLiteral("update jxc_khxx set kh_name='东方商行',kh_jm='DFSH' where kh_sn='K2'"));
    }
    static QueryFilter march(const QString& customer = {})
    {
        return QueryFilter::make(QDate(2024, 3, 1), QDate(2024, 3, 5), customer, {QStringLiteral("全部客户"), QStringLiteral("当前客户")});
    }
    // The rows of a statement as "field:field" per row.
    QString listed(const docframe::QuerySql& q, const QStringList& fields)
    {
        db::Query r(&c(), QStringLiteral("q"));
        r.open(q.sql, q.params);
        QStringList out;
        for (r.first(); !r.eof(); r.next()) {
            QStringList row;
            for (const QString& f : fields) row << r.field(f).asString();
            out << row.join(u':');
        }
        return out.join(u',');
    }
    // The same, the list read on demand: its keys first, the other columns a block at a time.
    QString listedOnDemand(const db::Query::OnDemand& d, const QStringList& fields)
    {
        db::Query r(&c(), QStringLiteral("q"));
        r.openOnDemand(d);
        QStringList out;
        for (r.first(); !r.eof(); r.next()) {
            QStringList row;
            for (const QString& f : fields) row << r.field(f).asString();
            out << row.join(u':');
        }
        return out.join(u',');
    }
    sales::SalesQuery query;
};

TEST_F(SalesQueryTest, TheDocumentViewListsAuditedSalesUpToTheLastSecondOfTheEndDay)
{
    EXPECT_EQ(listed(query.list(QueryView::Documents, march()), {QStringLiteral("djh"), QStringLiteral("kh_name"), QStringLiteral("yfje")}),
              QStringLiteral("XS24030510001:客户K1:115,XS24030410001:东方商行:30"));
    // The customer box: by name, by short code, by code; "全部客户" stands for none.
    for (const char* typed : {"东方", "dfsh", "K2"})
        EXPECT_EQ(listed(query.list(QueryView::Documents, march(QString::fromUtf8(typed))), {QStringLiteral("djh")}),
                  QStringLiteral("XS24030410001"))
            << typed;
    EXPECT_EQ(listed(query.list(QueryView::Documents, march(QStringLiteral("全部客户"))), {QStringLiteral("djh")}).count(u','), 1);
    // Below a sale: its ledger rows with the goods' shelf.
    EXPECT_EQ(listed(query.documentDetail(QStringLiteral("XS24030410001")), {QStringLiteral("g_sn"), QStringLiteral("sl"), QStringLiteral("zje")}),
              QStringLiteral("H:3:30,G:1:0"));
}

// What the clerk types in the customer box is what is searched: "A_1" is not "AB1".
TEST_F(SalesQueryTest, TheCustomerBoxTakesAnUnderscoreAsItself)
{
    c().exec(QStringLiteral("update jxc_khxx set kh_name='A_1商行',kh_jm='A_1' where kh_sn='K1'"));
    c().exec(QStringLiteral("update jxc_khxx set kh_name='AB1商行',kh_jm='AB1' where kh_sn='K2'"));
    EXPECT_EQ(listed(query.list(QueryView::Documents, march(QStringLiteral("A_1"))), {QStringLiteral("djh")}),
              QStringLiteral("XS24030510001"));
    // K1's sale alone: G 2 and H 1.
    EXPECT_EQ(listed(query.list(QueryView::GoodsTotals, march(QStringLiteral("a_1"))), {QStringLiteral("g_sn"), QStringLiteral("sl")}),
              QStringLiteral("G:2,H:1"));
}

// A line typed "g" adds to G, the goods items are listed in the order they were made (H before
// the later A), and the lines of an item deleted since have no row to be listed in.
TEST_F(SalesQueryTest, TheGoodsViewTotalsPerGoodsItemInItsOrder)
{
    for (const char* g : {"A", "Z"}) addGoods(QString::fromLatin1(g), 1.0, 10.0);
    writeSale(QStringLiteral("XS24030310001"), QStringLiteral("2024-03-03"),
              {{QStringLiteral("g"), 1, 7.5, 1, 5}, {QStringLiteral("a"), 2, 3, 1, 1}, {QStringLiteral("Z"), 1, 2, 1, 1}});
    ASSERT_TRUE(audit(QStringLiteral("XS24030310001")).isDone());
    c().exec(QStringLiteral("delete from jxc_goods where g_sn='Z'"));
    EXPECT_EQ(listed(query.list(QueryView::GoodsTotals, march()), {QStringLiteral("g_sn"), QStringLiteral("sl"), QStringLiteral("zje")}),
              QStringLiteral("G:4:22.5,H:4:130,A:2:6"));
}

TEST_F(SalesQueryTest, TheGoodsViewSumsTheLinesInTheirOwnUnits)
{
    // H: 1 箱 on XS1 and 3 瓶 on XS2 add up to 4 as they stand; G: 2 and the gift 1.
    EXPECT_EQ(listed(query.list(QueryView::GoodsTotals, march()), {QStringLiteral("g_sn"), QStringLiteral("sl"), QStringLiteral("zje")}),
              QStringLiteral("G:3:15,H:4:130"));
    EXPECT_EQ(listed(query.list(QueryView::GoodsTotals, march(QStringLiteral("东方"))), {QStringLiteral("g_sn"), QStringLiteral("sl")}),
              QStringLiteral("G:1,H:3"));
    // The goods' sale rows of the period, by customer.
    EXPECT_EQ(listed(query.goodsDetail(QStringLiteral("H"), march()), {QStringLiteral("gl_djh"), QStringLiteral("ghs_name")}),
              QStringLiteral("XS24030510001:客户K1,XS24030410001:客户K2"));
}

TEST_F(SalesQueryTest, TheLineViewShowsProfitAndARateOfZeroForAFreeLine)
{
    // In date order: XS2 (H 3 at 10, cost 8: profit 6, 20%; the gift: no amount, rate 0), then XS1.
    EXPECT_EQ(listed(query.list(QueryView::Lines, march()),
                     {QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("lr"), QStringLiteral("lrl"), QStringLiteral("kh_address")}),
              QStringLiteral("XS24030410001:H:6:20:东街1号,XS24030410001:G:-5:0:东街1号,"
                             "XS24030510001:G:5:33.3333333333333:东街1号,XS24030510001:H:4:4:东街1号"));
    // The window reads this view on demand: the same rows in the same order, with or without a
    // customer typed; the other views are read whole.
    const QStringList fields{QStringLiteral("id"), QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("gl_sl"),
                             QStringLiteral("gl_zje"), QStringLiteral("lr"), QStringLiteral("lrl"), QStringLiteral("kh_lxr"),
                             QStringLiteral("kh_tele"), QStringLiteral("gl_checker")};
    for (const QString& customer : {QString(), QStringLiteral("东方")}) {
        const auto onDemand = query.listOnDemand(QueryView::Lines, march(customer));
        ASSERT_TRUE(onDemand.has_value());
        const QString whole = listed(query.list(QueryView::Lines, march(customer)), fields);
        EXPECT_EQ(whole.count(u','), customer.isEmpty() ? 3 : 1) << whole.toStdString();
        EXPECT_EQ(listedOnDemand(*onDemand, fields), whole) << customer.toStdString();
    }
    EXPECT_FALSE(query.listOnDemand(QueryView::Documents, march()).has_value());
    EXPECT_FALSE(query.listOnDemand(QueryView::GoodsTotals, march()).has_value());
}

struct EntryPrintCase {
    const char* name;
    int settlement;
    const char* discount;
    const char* owed;
};

class SalesEntryPrint : public test::SalesTest, public ::testing::WithParamInterface<EntryPrintCase> {};

TEST_P(SalesEntryPrint, TheBalanceAfterTheSaleFollowsTheSettlement)
{
    setBalance(QStringLiteral("K1"), 50);
    c().exec(QStringLiteral("update jxc_khxx set kh_lxr='王五',kh_tele='5550001' where kh_sn='K1'"));
    sales::EntryPrint e;
    e.number = QStringLiteral("XS24030510009");
    e.customer = QStringLiteral("K1");
    e.customerName = QStringLiteral("客户K1");
    e.date = QStringLiteral("2024-03-05");
    e.note = QStringLiteral(" 送货上门");
    e.operatorName = adminName;
    e.payable = 300;
    e.received = 100;
    e.settlement = GetParam().settlement;
    std::map<QString, QString> v;
    for (const auto& [name, value] : sales::entryPrintVariables(c(), e)) v[name] = value;
    // 50 owed before; with the rest to the receivable 50 + 300 - 100.
    EXPECT_EQ(v[QStringLiteral("ljqkje")], QString::fromLatin1(GetParam().owed));
    EXPECT_EQ(v[QStringLiteral("xxyh")], QString::fromLatin1(GetParam().discount));
    EXPECT_EQ(v[QStringLiteral("xxyf")], QStringLiteral("300"));
    EXPECT_EQ(v[QStringLiteral("xxsf")], QStringLiteral("100"));
    EXPECT_EQ(v[QStringLiteral("yf")], QStringLiteral("叁佰元整"));
    EXPECT_EQ(v[QStringLiteral("sf")], QStringLiteral("壹佰元整"));
    EXPECT_EQ(v[QStringLiteral("khLxr")], QStringLiteral("王五"));
    EXPECT_EQ(v[QStringLiteral("Note")], QStringLiteral(" 送货上门"));
    EXPECT_EQ(v[QStringLiteral("gldjh")], QStringLiteral("XS24030510009"));
    EXPECT_EQ(v.count(QStringLiteral("khqk")), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SalesEntryPrint,
                         ::testing::Values(EntryPrintCase{"ToTheReceivable", 1, "0", "250"},
                                           EntryPrintCase{"SettledByThePayment", 0, "200", "50"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
