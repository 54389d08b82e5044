// The customer quote import on the line-import frame: the verdict of each row (a table of rows),
// the replacement of existing quotes, repeated rows, the counters, and hostile cells.

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "docframe/quoteimport.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

// Checks the quote import in its two steps: stage() puts sheet rows with a verdict each into
// jxc_tempspxf, and importRows() turns the acceptable ones into customer quotes in jxc_khbj. The
// helper staged() reads the first step's result through the import's own preview statement, and
// quotes() reads the second's straight from the table. Rows must be staged before they are
// imported, and a finished import leaves the staging table empty for the user.
class FrameServiceQuoteImport : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(u"10000001"_s);
        addGoods(u"10000002"_s);
        c().exec(u"update jxc_goods set g_name='螺丝',dw_name='个' where g_sn='10000001'"_s);
        c().exec(u"update jxc_goods set g_name='螺母',dw_name='只' where g_sn='10000002'"_s);
        c().exec(u"insert into jxc_khxx (kh_sn,kh_name) values ('100002','北方公司')"_s);
        // Stored with the sign ‘ in place of the plain apostrophe, which is the form a typed
        // O'Brien must be turned into to be found.
        c().exec(u"insert into jxc_khxx (kh_sn,kh_name) values ('100003','O‘Brien')"_s);
        // Price, note, date and user all differ from what an import writes, so a replaced quote
        // can be told from an untouched one.
        c().exec(u"insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name) values ('10000001','100002',9,'旧','2023-01-01','x')"_s);
    }
    // "code customer status text price", in sheet order.
    QStringList staged()
    {
        db::Query q(&c(), {});
        q.open(imp.previewSql(), imp.previewParams());
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            auto f = [&](const char* n) { return q.field(QString::fromLatin1(n)).asString(); };
            // The staging table carries the customer's name in ts_note, the status in ts_dzl and
            // the verdict's text in t_ph.
            out << u"%1 %2 %3 %4 %5"_s.arg(f("g_sn"), f("ts_note"), f("ts_dzl"), f("t_ph"), f("ts_dj"));
        }
        return out;
    }
    QStringList quotes()
    {
        db::Query q(&c(), {});
        q.open(u"select kh_sn,g_sn,kb_dj,kb_note,kb_date,a_name from jxc_khbj order by kh_sn,g_sn"_s);
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList parts;
            for (int i = 0; i < q.fieldCount(); ++i) parts << q.field(i).asString();
            out << parts.join(u'|');
        }
        return out;
    }

    docframe::QuoteImport imp;
};

TEST_F(FrameServiceQuoteImport, RowsReplaceTheCustomersQuotesOfTheirGoods)
{
    // The cells are customer, goods code, goods name and price.
    imp.stage({{u"北方公司"_s, u"10000001"_s, u"螺丝"_s, u"10.5"_s},
               {u"北方公司"_s, u"10000002"_s, u"螺帽"_s, u"8"_s},
               {u"南方公司"_s, u"10000001"_s, u"螺丝"_s, u"9"_s},
               {u"北方公司"_s, u"99999999"_s, u"垫片"_s, u"1"_s}});
    EXPECT_EQ(staged(), (QStringList{u"10000001 北方公司 0 可顺利导入 10.5"_s, u"10000002 北方公司 1 商品名称和编号不一致 8"_s,
                                     u"10000001 南方公司 2 客户不存在 9"_s, u"99999999 北方公司 2 商品不存在 1"_s}));
    const cmd::Outcome out = imp.importRows();
    ASSERT_TRUE(out.isDone());
    // Status 1 is only a warning: the row whose name differs from its code's goods is imported
    // along with the status 0 row. Both rows of status 2 fail, so 4 = 2 + 2.
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共4条记录\r\n\r\n成功导入2条\r\n\r\n失败2条\r\n\r\n重复的商品不能导入！"_s);
    // The old quote at 9 is gone rather than joined by a second one, and its note is emptied.
    EXPECT_EQ(quotes(), (QStringList{u"100002|10000001|10.5||2024-03-05|admin"_s, u"100002|10000002|8||2024-03-05|admin"_s}));
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf where a_name='admin'"_s), 0);
    EXPECT_EQ(imp.importRows().message, docframe::kLineNoDataText);
}

TEST_F(FrameServiceQuoteImport, LaterRulesWinAndTheFirstOfRepeatedRowsIsImported)
{
    struct Case {
        const char* name;
        QStringList row;
        const char* verdict;
    };
    // Each row is staged alone, and the new staging replaces the previous one, so the verdict is
    // always read from the first row.
    const std::vector<Case> cases{
        {"unknown customer and goods: the customer rule is later", {u"无名"_s, u"X"_s, u"X"_s, u"1"_s}, "2 客户不存在"},
        {"price not a number", {u"北方公司"_s, u"10000001"_s, u"螺丝"_s, u"abc"_s}, "2 单价不是有效数字"},
        {"empty price", {u"北方公司"_s, u"10000001"_s, u"螺丝"_s, QString()}, "2 商品价格必须大于0，重新输入！"},
        {"negative price", {u"北方公司"_s, u"10000001"_s, u"螺丝"_s, u"-1"_s}, "2 商品价格必须大于0，重新输入！"},
        {"sanitised name found", {u"O'Brien"_s, u"10000001"_s, u"螺丝"_s, u"2"_s}, "0 可顺利导入"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        imp.stage({k.row});
        // Fields 2 and 3 are the status and its text. This works because neither codes, customer
        // names nor verdicts here contain a space.
        EXPECT_EQ(staged().value(0).section(u' ', 2, 3), QString::fromUtf8(k.verdict));
    }

    // A repeat means the same customer and the same goods: the second row repeats the first, while
    // the third, for another customer, does not. The three prices differ so that the stored one
    // names its row: 7 for the first, where 6 would mean the repeat had overwritten it.
    imp.stage({{u"北方公司"_s, u"10000002"_s, u"螺母"_s, u"7"_s},
               {u"北方公司"_s, u"10000002"_s, u"螺母"_s, u"6"_s},
               {u"O'Brien"_s, u"10000002"_s, u"螺母"_s, u"5"_s}});
    EXPECT_EQ(staged().value(1).section(u' ', 2, 3), u"2 重复的商品"_s);
    ASSERT_TRUE(imp.importRows().isDone());
    EXPECT_EQ(text(u"select kb_dj from jxc_khbj where kh_sn='100002' and g_sn='10000002'"_s), u"7"_s);
    EXPECT_EQ(text(u"select kb_dj from jxc_khbj where kh_sn='100003' and g_sn='10000002'"_s), u"5"_s);
}

TEST_F(FrameServiceQuoteImport, HostileCellsAreBoundAndCut)
{
    const QString longText(10000, u'长');
    imp.stage({{longText, longText, longText, longText}, {u"北方公司' --"_s, u"10000001'"_s, u"%"_s, u"1"_s}});
    EXPECT_EQ(count(u"select count(*) from jxc_tempspxf where a_name='admin' and ts_dzl=2"_s), 2);
    // The overlong code is kept up to its first 32 characters.
    EXPECT_EQ(text(u"select g_sn from jxc_tempspxf where a_name='admin' order by id limit 1"_s), longText.left(32));
    // With both rows refused the import still ends as done, and the only quote left is the one
    // from SetUp.
    ASSERT_TRUE(imp.importRows().isDone());
    EXPECT_EQ(count(u"select count(*) from jxc_khbj"_s), 1);
}

}  // namespace
