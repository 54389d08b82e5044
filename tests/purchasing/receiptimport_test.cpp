// The purchase line import: the verdict of each sheet row (a table of rows), the staged prices and
// amounts, the transfer onto the receipt in sheet order with the closing message, the number
// redrawn when another operator holds it, the counters, and a file that is not a workbook.

#include "purchasing/purchasingfixture.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/modelworkbooks.h"
#include "platform/excel/workbookwriter.h"
#include "purchasing/receiptimport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

class ReceiptServiceImport : public test::ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        csCgdj = u"2"_s;
        addGoods(u"10000001"_s, 0.0, 0.0, 12.0);
        addGoods(u"10000002"_s, 0.0, 0.0, 3.0);
        c().exec(u"update jxc_goods set g_name='测试商品',dw_name='个',g_sptm='690001' where g_sn='10000001'"_s);
        c().exec(u"update jxc_goods set g_name='螺母',dw_name='只',g_sptm='' where g_sn='10000002'"_s);
        no = proposal();
        imp.setReceipt(no, today());
    }
    // The six rows of the worked example: code, name, price, quantity, note.
    static std::vector<QStringList> sixRows()
    {
        return {{u"10000001"_s, u"测试商品"_s, u"5"_s, u"2.5"_s, u"a"_s},
                {u"10000002"_s, QString(), u"0"_s, u"3"_s},
                {u"99999999"_s, u"X"_s, u"1"_s, QString()},
                {u"10000001"_s, u"测试商品"_s, u"3"_s, u"0"_s},
                {u"10000001"_s, u"测试商品"_s, u"4"_s, u"1"_s},
                {u"10000002"_s, u"螺母"_s, u"abc"_s, u"1"_s}};
    }
    // The operator's staged rows: "code status text price x qty = amount".
    QStringList staged()
    {
        db::Query q(&c(), {});
        q.open(imp.previewSql(), imp.previewParams());
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            auto f = [&](const char* n) { return q.field(QString::fromLatin1(n)).asString(); };
            out << u"%1 %2 %3 %4x%5=%6"_s.arg(f("g_sn"), f("ts_dzl"), f("ts_note"), f("ts_dj"), f("ts_sl"), f("ts_zje"));
        }
        return out;
    }

    QString no;
    purchasing::ReceiptLineImport imp{service};
};

TEST_F(ReceiptServiceImport, EachRowGetsTheVerdictOfTheLastRuleThatApplies)
{
    imp.stage(sixRows());
    // 5 x 2.5 = 12.5; an empty name cell is a warning and the price 0 becomes g_jj 3 (3 x 3 = 9);
    // the unknown code's empty quantity is the later rule; quantity 0; 10000001 again after an
    // importable row; a price that is not a number beats the repetition of 10000002.
    EXPECT_EQ(staged(), (QStringList{u"10000001 0 可顺利导入 5x2.5=12.5"_s, u"10000002 1 商品名称和编号不一致 3x3=9"_s,
                                     u"99999999 2 数量不能为空 1x0=0"_s, u"10000001 2 数量不能为零或负数 3x0=0"_s,
                                     u"10000001 2 重复的商品 4x1=4"_s, u"10000002 2 单价不是有效数字 0x1=0"_s}));
    EXPECT_EQ(imp.counts().read, 6);
    EXPECT_EQ(imp.counts().failed, 4);

    const cmd::Outcome out = imp.importRows();
    ASSERT_TRUE(out.isDone());
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败4条\r\n\r\n重复的商品不能导入！"_s);
    EXPECT_EQ(lines(no), (QStringList{u"10000001 个 2.5x5=12.5 zsl2.5"_s, u"10000002 只 3x3=9 zsl3"_s}));
    EXPECT_EQ(text(u"select t_ph from jxc_jhsp where gl_djh=? and g_sn='10000001'"_s, {no}), u"a"_s);
    EXPECT_EQ(text(u"select g_sptm from jxc_jhsp where gl_djh=? and g_sn='10000001'"_s, {no}), u"690001"_s);
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf where a_name='admin'"_s), 0);

    // The counters went back to 0: a second "导入" reports nothing imported.
    EXPECT_EQ(imp.importRows().message, docframe::kLineNoDataText);
    EXPECT_EQ(lines(no).size(), 2);
}

// A cell holds no number the line editors' nine characters could not: 1e300 x 1e300 would book an
// infinite payable, 1e9 a figure no box shows whole. 999999999 is the widest that is taken.
TEST_F(ReceiptServiceImport, NumbersWiderThanTheEntryBoxesAreNotNumbers)
{
    addGoods(u"10000003"_s, 0.0, 0.0, 1.0);
    addGoods(u"10000004"_s, 0.0, 0.0, 1.0);
    imp.stage({{u"10000001"_s, u"测试商品"_s, u"1e300"_s, u"1e300"_s},
               {u"10000002"_s, u"螺母"_s, u"1"_s, u"1000000000"_s},
               {u"10000003"_s, QString(), u"-1e300"_s, u"1"_s},
               {u"10000004"_s, QString(), u"999999999"_s, u"999999999"_s}});
    EXPECT_EQ(staged(), (QStringList{u"10000001 2 单价不是有效数字 0x0=0"_s, u"10000002 2 数量不是有效数字 1x0=0"_s,
                                     u"10000003 2 单价不是有效数字 0x1=0"_s,
                                     // 999999999 x 999999999 = 999999998000000001, kept to 15 digits.
                                     u"10000004 1 商品名称和编号不一致 999999999x999999999=999999998000000000"_s}));
    EXPECT_EQ(imp.counts().failed, 3);
}

TEST_F(ReceiptServiceImport, AmountsAndDefaultPricesFollowTheSettings)
{
    struct Case {
        const char* name;
        bool ownTotals;
        int totals;
        const char* rule;
        QStringList row;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"unrounded", false, 2, "2", {u"10000001"_s, u"测试商品"_s, u"5"_s, u"2.5"_s}, "5x2.5=12.5"},
        {"own totals at 0 decimals", true, 0, "2", {u"10000001"_s, u"测试商品"_s, u"5"_s, u"2.5"_s}, "5x2.5=13"},
        {"empty price: preset price", false, 2, "2", {u"10000001"_s, u"测试商品"_s, QString(), u"2"_s}, "12x2=24"},
        {"price 0: last price by rule 1", false, 2, "1", {u"10000001"_s, u"测试商品"_s, u"0"_s, u"2"_s}, "12x2=24"},
        {"price 0: average by rule 0, as stored", false, 2, "0", {u"10000002"_s, u"螺母"_s, u"0"_s, u"2"_s},
         "3.45678x2=6.91356"},
        {"price kept", false, 2, "2", {u"10000002"_s, u"螺母"_s, u"5"_s, u"2"_s}, "5x2=10"},
        {"unknown goods: price as typed", false, 2, "2", {u"1234"_s, u"X"_s, u"7"_s, u"2"_s}, "7x2=14"},
    };
    c().exec(u"update jxc_goods set g_scjj=12,g_pjjj=3.45678 where g_sn in ('10000001','10000002')"_s);
    c().exec(u"update jxc_goods set g_pjjj=3.45678 where g_sn='10000002'"_s);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::usePostingSettings({2, 2, k.totals, k.ownTotals});
        csCgdj = QString::fromLatin1(k.rule);
        imp.stage({k.row});
        const QString row = staged().value(0);
        EXPECT_EQ(row.section(u' ', 3), QString::fromUtf8(k.expected));
    }
}

TEST_F(ReceiptServiceImport, ANegativePriceIsRefusedAndLeavesTheGoodsToALaterRow)
{
    imp.stage({{u"10000001"_s, u"测试商品"_s, u"-5"_s, u"2"_s}, {u"10000001"_s, u"测试商品"_s, u"5"_s, u"2"_s}});
    EXPECT_EQ(staged(), (QStringList{u"10000001 2 单价不能为负数 -5x2=-10"_s, u"10000001 0 可顺利导入 5x2=10"_s}));
    ASSERT_TRUE(imp.importRows().isDone());
    EXPECT_EQ(lines(no), QStringList{u"10000001 个 2x5=10 zsl2"_s});
}

TEST_F(ReceiptServiceImport, RowsOnTheOperatorsDraftsAreRepeatedAndAnotherOperatorsNumberIsRedrawn)
{
    draft(no, u"10000002"_s, 1, 3);
    // Another operator's draft under the same number: the import goes under a new number, and
    // the operator's own draft moves along.
    draftOf(u"other"_s, no, u"G3"_s);
    imp.stage({{u"10000002"_s, u"螺母"_s, u"3"_s, u"2"_s}, {u"10000001"_s, u"测试商品"_s, u"5"_s, u"1"_s}});
    EXPECT_EQ(staged().value(0), u"10000002 2 重复的商品 3x2=6"_s);
    ASSERT_TRUE(imp.importRows().isDone());
    ASSERT_NE(imp.number(), no);
    EXPECT_EQ(lines(imp.number()), (QStringList{u"10000002 只 1x3=3 zsl1"_s, u"10000001 个 1x5=5 zsl1"_s}));
    EXPECT_EQ(lines(no), QStringList{});
    EXPECT_EQ(count(u"select count(*) from jxc_jhsp where gl_djh=? and a_name='other'"_s, {no}), 1);
}

TEST_F(ReceiptServiceImport, HostileCellsAreBoundCutAndSanitised)
{
    const QString longText(10000, u'长');
    const qint64 goods = count(u"select count(*) from jxc_goods"_s);
    imp.stage({{u"10000001'--"_s, u"x"_s, u"1"_s, u"1"_s, u"o'k%"_s},
               {u"10000001"_s, u"测试商品"_s, u"1"_s, u"1"_s, longText},
               {longText, longText, longText, longText, longText}});
    EXPECT_EQ(staged().value(0).section(u' ', 0, 2), u"10000001'-- 2 商品不存在"_s);
    EXPECT_EQ(staged().value(2).section(u' ', 1, 2), u"2 单价不是有效数字"_s);
    ASSERT_TRUE(imp.importRows().isDone());
    EXPECT_EQ(text(u"select t_ph from jxc_jhsp where gl_djh=?"_s, {no}), longText.left(64));
    EXPECT_EQ(count(u"select count(*) from jxc_goods"_s), goods);
}

TEST_F(ReceiptServiceImport, ATitleOnlySheetOrAFileThatIsNotAWorkbookImportsNothing)
{
    excel::TableData t;
    t.headers = {u"商品编号"_s, u"商品名称"_s, u"单价"_s, u"数量"_s, u"备注"_s};
    const QString titles = dir->file(u"t.xlsx"_s);
    excel::writeXlsx(titles, t);
    ASSERT_TRUE(imp.readFile(titles).isDone());
    EXPECT_EQ(imp.importRows().message, docframe::kLineNoDataText);

    imp.stage(sixRows());
    const QString junk = dir->file(u"junk.xlsx"_s);
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    const cmd::Outcome o = imp.readFile(junk);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, masterdata::notExcelText(u"文件不是Excel工作簿，或者文件已经损坏！"_s));
    // The rows of the earlier read are gone, and "导入" has nothing.
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf where a_name='admin'"_s), 0);
    EXPECT_EQ(imp.importRows().message, docframe::kLineNoDataText);
}

TEST_F(ReceiptServiceImport, TheModelWorkbookReadsByPosition)
{
    excel::TableData t;
    t.headers = {u"商品编号"_s, u"商品名称"_s, u"单价"_s, u"数量"_s, u"备注"_s};
    t.rows = {{u"10000001"_s, u"测试商品"_s, 5, 2.5, u"a"_s}, {u"10000002"_s, u"螺母"_s, QVariant(), 4, QVariant()}};
    const QString path = dir->file(u"r.xlsx"_s);
    excel::writeXlsx(path, t);
    ASSERT_TRUE(imp.readFile(path).isDone());
    EXPECT_EQ(staged(), (QStringList{u"10000001 0 可顺利导入 5x2.5=12.5"_s, u"10000002 0 可顺利导入 3x4=12"_s}));
}

TEST_F(ReceiptServiceImport, TheShippedModelWorkbookImportsItsExample)
{
    const QString folder = dir->file(u"模板文件"_s);
    masterdata::writeModelWorkbooks(folder);
    addGoods(u"20000001"_s);
    c().exec(u"update jxc_goods set g_name='示例商品',dw_name='个' where g_sn='20000001'"_s);
    ASSERT_TRUE(imp.readFile(folder + u"/采购进货单模板.xlsx"_s).isDone());
    EXPECT_EQ(staged(), QStringList{u"20000001 0 可顺利导入 8.5x10=85"_s});
}

}  // namespace
