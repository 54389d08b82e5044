/*
 * Checks the unit lookups of goods (names, conversion factors, barcodes) against a small set of
 * database rows, and a text search that finds the n-th hit. The fixture inserts the rows anew for
 * each database test. Tests then assign the global csFzdw, which switches the extra units on or
 * off, before calling the lookups that depend on it.
 */
#include "core/dbo.h"
#include "core/settings.h"
#include "core/units.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Goods 1001 in 个, with extra units 箱 (12, own barcode), 包 (empty factor) and a second 个;
// goods 1002 without its own barcode but with an extra barcode.
class UnitsTest : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need its database.
        DataModuleTest::SetUp();
        resetSettings();
        execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,dw_name,g_sptm) values ('1001','螺丝','个','690001')"));
        execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,dw_name,g_sptm) values ('1002','螺母','只','')"));
        execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('1001','箱',12,'690012')"));
        // Repeats the base unit's name with an empty barcode, so it exercises both the removal of
        // duplicate names and the barcode fallback.
        execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('1001','个',1,'')"));
        execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('1001','包',NULL,'')"));
        execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('1002','TM-1')"));
        execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm) values ('1002','TM-2')"));
    }
    void TearDown() override
    {
        // Tests leave csFzdw changed and it is global, so the settings are reset here as well as
        // in SetUp.
        resetSettings();
        DataModuleTest::TearDown();
    }
};

}  // namespace

// With the switch on, 1001 lists 个 from jxc_goods, then 箱 and 包; its second 个 row adds nothing.
TEST_F(UnitsTest, UnitNamesBaseFirstEachOnce)
{
    csFzdw = QStringLiteral("0");
    EXPECT_EQ(goodsUnitNames(QStringLiteral("1001")), QStringList{QStringLiteral("个")});
    csFzdw = QStringLiteral("1");
    EXPECT_EQ(goodsUnitNames(QStringLiteral("1001")),
              (QStringList{QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("包")}));
    EXPECT_EQ(goodsUnitNames(QStringLiteral("1002")), QStringList{QStringLiteral("只")});
}

// A factor of 1 is the fallback for a missing row and for a NULL factor. The last input contains
// quotes and must be matched as a plain unit name, which finds no row.
TEST_F(UnitsTest, Factors)
{
    EXPECT_EQ(getUnitFactor(QStringLiteral("1001"), QStringLiteral("箱")), 12.0);
    EXPECT_EQ(getUnitFactor(QStringLiteral("1002"), QStringLiteral("只")), 1.0);  // base unit: no row
    EXPECT_EQ(getUnitFactor(QStringLiteral("1001"), QStringLiteral("包")), 1.0);  // empty factor
    EXPECT_EQ(getUnitFactor(QStringLiteral("1001"), QStringLiteral("x' or '1'='1")), 1.0);
}

// With the switch on, the unit's own barcode wins, then the one in jxc_goods, then the first in
// jxc_goodstm: TM-1, not TM-2. Switched off, 箱 gets 690001 and the extra barcodes are not
// consulted.
TEST_F(UnitsTest, BarcodeFallbacks)
{
    csFzdw = QStringLiteral("1");
    EXPECT_EQ(getUnitBarcode(QStringLiteral("1001"), QStringLiteral("箱")), QStringLiteral("690012"));
    EXPECT_EQ(getUnitBarcode(QStringLiteral("1001"), QStringLiteral("个")), QStringLiteral("690001"));
    EXPECT_EQ(getUnitBarcode(QStringLiteral("1002"), QStringLiteral("只")), QStringLiteral("TM-1"));
    csFzdw = QStringLiteral("False");
    EXPECT_EQ(getUnitBarcode(QStringLiteral("1001"), QStringLiteral("箱")), QStringLiteral("690001"));
    EXPECT_EQ(getUnitBarcode(QStringLiteral("1002"), QStringLiteral("只")), QString());
}

// Positions count from 1 and 0 means not found, hence the + 1 on Qt's zero-based indexes. Hits may
// overlap: "aa" lies in "aaaa" at 1, 2 and 3.
TEST(GetNthPos, Cases)
{
    const QString sql = QStringLiteral("select * from (select a from t order by a) x order by b");
    struct {
        const char* sought;
        QString text;
        int n;
        int expected;
    } cases[] = {
        {"order", sql, 4, static_cast<int>(sql.lastIndexOf(QStringLiteral("order"))) + 1},  // fewer hits: the last
        {"order", sql, 1, static_cast<int>(sql.indexOf(QStringLiteral("order"))) + 1},
        {"aa", QStringLiteral("aaaa"), 2, 2},  // overlapping hits
        {"aa", QStringLiteral("aaaa"), 3, 3},
        {"x", QStringLiteral("abc"), 4, 0},
        {"", QStringLiteral("abc"), 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(getNthPos(QString::fromUtf8(c.sought), c.text, c.n), c.expected) << c.sought << " " << c.n;
}
