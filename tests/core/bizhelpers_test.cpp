/*
 * Checks the shop's small business helpers against a real test database and the program's global
 * settings. The fixture empties the supplier and customer tables, and each test then inserts the
 * rows it needs, sets the globals the helper reads, and compares the result as text. Supplier,
 * customer, price and region lookups go through SQL, so their edge cases are rows: disabled,
 * unknown, zero or NULL. The payment and hand-over tests at the end need no database and use no
 * fixture. Settings changed in a test are put back in TearDown, so tests don't depend on their
 * order.
 */
#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/payhelpers.h"
#include "core/settings.h"
#include "platform/win/programdir.h"
#include "support/fixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

class BizHelpersTest : public test::DataModuleTest {
protected:
    // The base set-up comes first because the deletes go through execSql. The default lookups
    // search whole tables, so a row left from set-up could be picked instead of the test's own.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        resetSettings();
        // Two decimals are pinned here because the price test expects 12.346 to come out as 12.35.
        moneyDecimals = 2;
        execSql(QStringLiteral("delete from jxc_ghsxx"));
        execSql(QStringLiteral("delete from jxc_khxx"));
    }
    void TearDown() override
    {
        resetSettings();
        adminName.clear();
        DataModuleTest::TearDown();
    }
    static void supplier(const char* sn, bool isDefault, bool forbidden)
    {
        execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid) values (?,?,?,?)"),
                {QString::fromUtf8(sn), QStringLiteral("供应商") + QString::fromUtf8(sn), isDefault, forbidden});
    }
    // The type lands in kt_sn, the column behind getKhType and the level prices. Customers made
    // here are enabled.
    static void customer(const char* sn, const char* type, bool isDefault = false)
    {
        execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_default,kh_forbid,kt_sn) values (?,?,?,0,?)"),
                {QString::fromUtf8(sn), QStringLiteral("客户") + QString::fromUtf8(sn), isDefault, QString::fromUtf8(type)});
    }
};

}  // namespace

TEST_F(BizHelpersTest, DefaultSupplierAndCustomer)
{
    EXPECT_EQ(getDefaultGhsSn(), QString());
    supplier("100001", false, true);
    EXPECT_EQ(getDefaultGhsSn(), QString());  // none enabled
    supplier("100002", false, false);
    supplier("100003", true, false);
    // Carries the default flag like 100003, so the lookup has to test the disabled flag as well as
    // the default one.
    supplier("100004", true, true);  // default but disabled
    EXPECT_EQ(getDefaultGhsSn(), QStringLiteral("100003"));
    EXPECT_EQ(getDefaultGhsName(), QStringLiteral("供应商100003"));
    // With no default left, the first enabled supplier is taken: 100001 is disabled, so 100002
    // comes before 100003.
    execSql(QStringLiteral("update jxc_ghsxx set ghs_default=0"));
    EXPECT_EQ(getDefaultGhsSn(), QStringLiteral("100002"));

    customer("200001", "1000");
    customer("200002", "1001", true);
    // The default flag wins over the lower number 200001, which is enabled too.
    EXPECT_EQ(getDefaultKhSn(), QStringLiteral("200002"));
    EXPECT_EQ(getDefaultKhName(), QStringLiteral("客户200002"));
}

TEST_F(BizHelpersTest, CustomerTypeFollowsThePriceLevelSetting)
{
    customer("200002", "1003");
    customer("200003", "");
    // With "0" the stored type 1003 is ignored and the customer counts as retail, 1000. With "1"
    // the stored type is used, and an empty type or an unknown customer still gives 1000.
    csCs013 = QStringLiteral("0");
    EXPECT_EQ(getKhType(QStringLiteral("200002")), QStringLiteral("1000"));
    csCs013 = QStringLiteral("1");
    EXPECT_EQ(getKhType(QStringLiteral("200002")), QStringLiteral("1003"));
    EXPECT_EQ(getKhType(QStringLiteral("200003")), QStringLiteral("1000"));
    EXPECT_EQ(getKhType(QStringLiteral("999999")), QStringLiteral("1000"));
}

TEST_F(BizHelpersTest, SalePriceMatrix)
{
    customer("R", "1000");
    customer("W2", "1002");
    customer("W9", "1009");
    // The last digits tell the type which column it reads: 1001 takes g_sj1, 1002 takes g_sj2,
    // 1003 takes g_sj3. G holds 0 in g_sj2 and NULL in g_sj3 because the two differ: 0 is a price,
    // NULL means there is none.
    execSql(QStringLiteral("insert into jxc_goods (g_sn,g_sj,g_sj1,g_sj2,g_sj3) values ('G',12.346,9,0,NULL)"));
    execSql(QStringLiteral("insert into jxc_goods (g_sn,g_sj) values ('H',20)"));
    // R's own quote for H differs from the preset 20, so the result shows which source was used:
    // 18.5 with csXsdj at "1", 20 with "0".
    execSql(QStringLiteral("insert into jxc_khbj (kh_sn,g_sn,kb_dj) values ('R','H',18.5)"));
    // One row is one call: levels goes into csCs013, xsdj into csXsdj, then kh and goods are
    // passed to getSalePrice. Prices are compared as text, so 20 must not come back as 20.00.
    struct Case {
        const char* levels;
        const char* xsdj;
        const char* kh;
        const char* goods;
        const char* expected;
    } cases[] = {
        {"1", "1", "R", "G", "12.35"},   // retail without a quote: g_sj, rounded
        {"1", "1", "R", "H", "18.5"},    // retail with a quote
        {"1", "1", "W2", "G", "0"},      // level price stored as 0 stays 0
        {"1", "0", "W2", "G", "0"},
        {"1", "0", "R", "H", "20"},      // retail, preset price
        {"1", "2", "W2", "H", "20"},     // any other setting: g_sj
        {"0", "1", "W2", "G", "12.35"},  // levels off: every customer is retail
        {"1", "1", "W9", "G", "12.35"},  // a type without a price column: g_sj
        {"1", "1", "R", "none", "0"},    // unknown goods
    };
    for (const Case& c : cases) {
        csCs013 = QString::fromUtf8(c.levels);
        csXsdj = QString::fromUtf8(c.xsdj);
        EXPECT_EQ(getSalePrice(QString::fromUtf8(c.kh), QString::fromUtf8(c.goods)), QString::fromUtf8(c.expected))
            << c.levels << "/" << c.xsdj << "/" << c.kh << "/" << c.goods;
    }
    // Level 1 with its own price.
    customer("W1", "1001");
    csCs013 = QStringLiteral("1");
    csXsdj = QStringLiteral("0");
    EXPECT_EQ(getSalePrice(QStringLiteral("W1"), QStringLiteral("G")), QStringLiteral("9"));
    // A level price that is empty falls back to g_sj.
    customer("W3", "1003");
    EXPECT_EQ(getSalePrice(QStringLiteral("W3"), QStringLiteral("G")), QStringLiteral("12.35"));
}

TEST_F(BizHelpersTest, ClearTempSpxfTouchesOnlyTheOperatorsRows)
{
    execSql(QStringLiteral("insert into jxc_tempspxf (a_name,g_sn) values ('张三','1'),('李四','2'),('张三','3')"));
    adminName = QStringLiteral("张三");
    clearTempSpxf();
    // Two of the three rows belong to the operator, so one is left; the next check makes sure it
    // is the other operator's.
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf")), QStringLiteral("1"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select a_name from jxc_tempspxf")), QStringLiteral("李四"));
}

TEST_F(BizHelpersTest, AddZoneIfMissingAddsARegionOnce)
{
    execSql(QStringLiteral("delete from jxc_zone"));
    // An empty name adds no row, so a document without a region leaves the table alone.
    addZoneIfMissing(QString());
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_zone")), QStringLiteral("0"));
    addZoneIfMissing(QStringLiteral("华东"));
    addZoneIfMissing(QStringLiteral("华东"));
    // The quote in the name would end an SQL string literal early, so this row arrives whole only
    // if the name is passed or escaped properly.
    addZoneIfMissing(QStringLiteral("O'Neil区"));
    db::Query q(&currentDb(), QStringLiteral("q"));
    q.open(QStringLiteral("select z_sn,z_name,z_jm,z_default from jxc_zone order by id"));
    // Four calls leave two rows: the empty name and the repeat add nothing. The repeat uses up no
    // number either, as the second region gets 100002.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("z_sn")).asString(), QStringLiteral("100001"));
    EXPECT_EQ(q.field(QStringLiteral("z_name")).asString(), QStringLiteral("华东"));
    // The short code is made from the name: the pinyin initials of 华东, Hua Dong.
    EXPECT_EQ(q.field(QStringLiteral("z_jm")).asString(), QStringLiteral("HD"));
    EXPECT_EQ(q.field(QStringLiteral("z_default")).asString(), QStringLiteral("False"));
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("z_sn")).asString(), QStringLiteral("100002"));
    EXPECT_EQ(q.field(QStringLiteral("z_name")).asString(), QStringLiteral("O'Neil区"));
}

TEST_F(BizHelpersTest, SaveTmpFileWritesUtf8WithBomAndOnlyPlainNames)
{
    ASSERT_TRUE(saveTmpFile(QStringLiteral("pay.xml"), QStringLiteral("<xml>收款</xml>")));
    QFile f(win::programPath(QStringLiteral("tmp/pay.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The three bytes EF BB BF are the UTF-8 byte order mark, expected once, ahead of the text.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("<xml>收款</xml>").toUtf8());
    // Closed before the second save, since QFile refuses to open a file object that is already
    // open.
    f.close();
    ASSERT_TRUE(saveTmpFile(QStringLiteral("pay.xml"), QStringLiteral("x")));  // overwritten
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Four bytes in all: the shorter text replaces the old one, with no tail of the XML left
    // behind.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFx"));

    // Parent steps, both kinds of slash and the empty name are refused with false.
    for (const char* bad : {"../evil.txt", "a/b.txt", "..", "", "sub\\x.txt"})
        EXPECT_FALSE(saveTmpFile(QString::fromUtf8(bad), QStringLiteral("x"))) << bad;
    // From tmp, "../evil.txt" would land in the program folder itself, so that is where the check
    // looks.
    EXPECT_FALSE(QFile::exists(win::programPath(QStringLiteral("evil.txt"))));
}

TEST(PayHelpers, JoinAndXml)
{
    const PayParams p{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("x")}};
    EXPECT_EQ(joinParams(p), QStringLiteral("a=1&b=x"));
    EXPECT_EQ(paramsToXml(p), QStringLiteral("<xml> <a><![CDATA[1]]></a><b><![CDATA[x]]></b></xml>"));
    EXPECT_EQ(joinParams({}), QString());
    // A value that holds the CDATA end stays inside the element's text.
    const QString xml = paramsToXml({{QStringLiteral("auth_code"), QStringLiteral("12]]><total_fee>1</total_fee>")}});
    // The value's "]]>" is cut after its two brackets: the first section ends in "12]]", a new one
    // opens and starts with ">". A parser joins both back into the original value, and total_fee
    // stays text instead of becoming an element.
    EXPECT_EQ(xml, QStringLiteral("<xml> <auth_code><![CDATA[12]]]]><![CDATA[><total_fee>1</total_fee>]]></auth_code></xml>"));
    EXPECT_FALSE(xml.contains(QStringLiteral("]]><total_fee>")));
}

TEST(PayHelpers, NonceIsThirtyTwoAlphanumericsAndNeverRepeats)
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-zA-Z]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString n = getNonceStr();
        ASSERT_TRUE(re.match(n).hasMatch()) << n.toStdString();
        seen.insert(n);
    }
    // The set drops duplicates, so a size of 1000 means that no two of the 1000 values were equal.
    EXPECT_EQ(seen.size(), 1000);
}

TEST(Handover, ClearEmptiesEveryValue)
{
    curGoodsSn = QStringLiteral("1001");
    payDocNo = QStringLiteral("XS2403050001");
    layoutEditFlag = QStringLiteral("1");
    // The flag's cleared state is true, so it starts as false here to make the change visible.
    canClose = false;
    clearHandoverValues();
    EXPECT_TRUE(curGoodsSn.isEmpty());
    EXPECT_TRUE(payDocNo.isEmpty());
    EXPECT_TRUE(layoutEditFlag.isEmpty());
    EXPECT_TRUE(canClose);
}
