// The statements of the receipt window's query tab over audited, pending and returned documents:
// which documents, goods totals and ledger rows each view lists for a period and a supplier text.

#include "purchasing/purchasingfixture.h"

#include "core/datepreset.h"
#include "purchasing/receiptquery.h"

#include <gtest/gtest.h>

using namespace jxc;
using docframe::QueryFilter;
using docframe::QueryView;

namespace {

const QStringList kAny = {QStringLiteral("全部供货商"), QStringLiteral("当前供货商")};

QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")); }

class ReceiptQueryTest : public test::ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        addSupplier(QStringLiteral("S2"));
        c().exec(QStringLiteral("update jxc_ghsxx set ghs_name='东方五金',ghs_jm='DFWJ' where ghs_sn='S2'"));
        // March: one receipt of S1, one of S2 settled by what was paid with its discount line,
        // a pending one; February: one more; a return of G1 in March.
        writeReceipt(QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"), {{QStringLiteral("G1"), 2, 12.5}, {QStringLiteral("G2"), 3, 2}});
        writeReceipt(QStringLiteral("CJ24030510001"), QStringLiteral("2024-03-05"),
                     {{QStringLiteral("G1"), 1, 12.5}, {QStringLiteral("00000000"), 1, -2.5}}, 10, 0, QStringLiteral("S2"));
        c().exec(QStringLiteral("update jxc_jhd set j_yfje=12.5,j_sfje=10,j_yhje=2.5 where gl_djh='CJ24030510001'"));
        writeReceipt(QStringLiteral("CJ24030510002"), QStringLiteral("2024-03-05"), {{QStringLiteral("G3"), 4, 1}});
        writeReceipt(QStringLiteral("CJ24022910001"), QStringLiteral("2024-02-29"), {{QStringLiteral("G2"), 1, 2}});
        writePurchaseReturn(QStringLiteral("CT24030510001"), QStringLiteral("2024-03-05"),
                            {{QStringLiteral("G1"), 1, 12.5, 1, 0, {}, QStringLiteral("CJ24030110001")}});
        for (const char* no : {"CJ24030110001", "CJ24030510001", "CJ24022910001"}) {
            ASSERT_TRUE(audit(QString::fromLatin1(no)).isDone()) << no;
        }
        ASSERT_TRUE(audit(QStringLiteral("CT24030510001")).isDone());
    }

    // The view's rows as "a:b,c:d" (std::string, so that a failure prints it).
    std::string list(QueryView v, const QueryFilter& f, const char* columns)
    {
        const docframe::QuerySql q = query.list(v, f);
        return rows(QStringLiteral("select %1 from (%2) x").arg(QString::fromLatin1(columns), q.sql), q.params).toStdString();
    }
    static QueryFilter march(const QString& supplier = {}) { return QueryFilter::make(d("2024-03-01"), d("2024-03-05"), supplier, kAny); }

    purchasing::ReceiptQuery query;
};

TEST_F(ReceiptQueryTest, DocumentViewListsAuditedReceiptsNewestFirst)
{
    EXPECT_EQ(list(QueryView::Documents, march(), "djh,ghs_name,yfje,sfje,wfje,yhje,zflx"),
              std::string("CJ24030510001:东方五金:12.5:10:0:2.5:采购入库,CJ24030110001:供货商S1:31:31:0:0:采购入库"));
    // All time takes in February too.
    const DateRange all = datePresetRange(DatePreset::AllTime, d("2024-03-15"));
    EXPECT_EQ(list(QueryView::Documents, QueryFilter::make(all.from, all.to, {}, kAny), "djh"),
              std::string("CJ24030510001,CJ24030110001,CJ24022910001"));
}

TEST_F(ReceiptQueryTest, SupplierTextMatchesCodeNameOrShortCode)
{
    struct Case {
        const char* typed;
        const char* numbers;
    } cases[] = {
        {"东方", "CJ24030510001"},
        {" dfwj ", "CJ24030510001"},
        {"S1", "CJ24030110001"},
        {"全部供货商", "CJ24030510001,CJ24030110001"},
        {"当前供货商", "CJ24030510001,CJ24030110001"},
        {"", "CJ24030510001,CJ24030110001"},
        // Typed signs are sanitised and bound: they find nothing and break nothing.
        {"东'方", ""},
        {"%", ""},
        // A typed _ is itself, not any one sign: no code, name or short code holds one.
        {"S_", ""},
        {"_", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list(QueryView::Documents, march(QString::fromUtf8(c.typed)), "djh"), std::string(c.numbers)) << c.typed;
}

TEST_F(ReceiptQueryTest, ATimeOfDayLateOnTheLastDayIsInsideThePeriod)
{
    c().exec(QStringLiteral("update jxc_jhd set j_jhrq='2024-03-05 23:59:30' where gl_djh='CJ24030510001'"));
    const DateRange today = datePresetRange(DatePreset::Today, d("2024-03-05"));
    EXPECT_EQ(list(QueryView::Documents, QueryFilter::make(today.from, today.to, {}, kAny), "djh"), std::string("CJ24030510001"));
}

TEST_F(ReceiptQueryTest, PerGoodsViewSumsBaseQuantitiesAndListsTheDiscountGoods)
{
    EXPECT_EQ(list(QueryView::GoodsTotals, march(), "g_sn,g_name,sl,zje"),
              std::string("00000000:优惠商品:1:-2.5,G1:G1:3:37.5,G2:G2:3:6"));
    EXPECT_EQ(list(QueryView::GoodsTotals, march(QStringLiteral("东方")), "g_sn,sl,zje"), std::string("00000000:1:-2.5,G1:1:12.5"));
}

// Codes are one goods item whatever their case: a line typed "g1" adds to G1, the items are listed
// by code without case (a5 before B1), and an item deleted since keeps its totals under its code.
TEST_F(ReceiptQueryTest, PerGoodsViewGroupsAndOrdersCodesWithoutCase)
{
    for (const char* g : {"a5", "B1", "X9"}) addGoods(QString::fromLatin1(g));
    writeReceipt(QStringLiteral("CJ24030410001"), QStringLiteral("2024-03-04"),
                 {{QStringLiteral("g1"), 1, 12.5}, {QStringLiteral("b1"), 2, 1}, {QStringLiteral("a5"), 1, 1}, {QStringLiteral("X9"), 1, 3}});
    ASSERT_TRUE(audit(QStringLiteral("CJ24030410001")).isDone());
    c().exec(QStringLiteral("delete from jxc_goods where g_sn='X9'"));
    EXPECT_EQ(list(QueryView::GoodsTotals, march(), "lower(g_sn),coalesce(g_name,'-'),sl,zje"),
              std::string("00000000:优惠商品:1:-2.5,a5:a5:1:1,b1:B1:2:2,g1:G1:4:50,g2:G2:3:6,x9:-:1:3"));
}

TEST_F(ReceiptQueryTest, PerLineViewListsTheReceiptsLedgerRowsWithoutReturns)
{
    EXPECT_EQ(list(QueryView::Lines, march(), "gl_djh,g_sn,gl_sl,gl_zje,ghs_name"),
              std::string("CJ24030110001:G1:2:25:供货商S1,CJ24030110001:G2:3:6:供货商S1,CJ24030510001:G1:1:12.5:东方五金,"
                          "CJ24030510001:00000000:1:-2.5:东方五金"));
}

TEST_F(ReceiptQueryTest, DetailsAreTheLedgerRowsOfTheDocumentOrOfTheGoods)
{
    const docframe::QuerySql doc = query.documentDetail(QStringLiteral("CJ24030110001"));
    EXPECT_EQ(rows(QStringLiteral("select g_sn,sl,zje from (%1) x").arg(doc.sql), doc.params), QStringLiteral("G1:2:25,G2:3:6"));
    // The goods' receipts and its return, each with its supplier.
    const docframe::QuerySql goods = query.goodsDetail(QStringLiteral("G1"), march());
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,gl_sl,ghs_name from (%1) x").arg(goods.sql), goods.params),
              QStringLiteral("CJ24030110001:2:供货商S1,CJ24030510001:1:东方五金,CT24030510001:-1:供货商S1"));
    const docframe::QuerySql only = query.goodsDetail(QStringLiteral("G1"), march(QStringLiteral("东方")));
    EXPECT_EQ(rows(QStringLiteral("select gl_djh from (%1) x").arg(only.sql), only.params), QStringLiteral("CJ24030510001"));
}

}  // namespace
