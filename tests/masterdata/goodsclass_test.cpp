// The goods-class service: keys, depth, delete, search by typing.

#include "masterdatafixture.h"

#include "core/numbering.h"
#include "masterdata/goodsclass.h"

using namespace jxc;
using namespace jxc::masterdata;

namespace {

class GoodsClassTest : public test::MasterdataTest {};

TEST_F(GoodsClassTest, KeysSkipMultiplesOfTenAboveTen)
{
    // The factory set holds keys 1 (root) and 2 (默认类别); classes 3..19 follow one by one.
    std::vector<int> keys;
    // Keys 3 to 19 take seventeen creations, so the eighteenth is the first that would land on 20
    // and has to step over it.
    for (int i = 0; i < 18; ++i) {
        int key = 0;
        ASSERT_TRUE(createGoodsClass(2, &key).isDone());
        keys.push_back(key);
    }
    EXPECT_EQ(keys.front(), 3);
    EXPECT_EQ(keys[7], 10);  // 10 is not above 10: used
    // Index 16 is 3 + 16 = 19. The next entry would be 20 by plain counting and comes out as 21.
    EXPECT_EQ(keys[16], 19);
    EXPECT_EQ(keys.back(), 21);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_key=20 or gc_cid=20")), 0);
    // Key 10's class number prefixes its goods codes.
    EXPECT_EQ(text(QStringLiteral("select gc_cid from jxc_goodsclass where gc_key=10")), u"10");
    // No goods exist in class 10, so the serial starts at 1 and is zero-filled to eight characters
    // with the class number: "10" + "000001".
    EXPECT_EQ(getNextGoodsSn(QStringLiteral("10")), u"10000001");
}

TEST_F(GoodsClassTest, NewClassTakesCodeShortCodeAndClassNumber)
{
    int key = 0;
    ASSERT_TRUE(createGoodsClass(2, &key).isDone());
    // Class 2 has the code "1000" and no children, so its first child gets that code plus the
    // suffix "100".
    EXPECT_EQ(text(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {key}), u"1000100");
    EXPECT_EQ(text(QStringLiteral("select gc_jm from jxc_goodsclass where gc_key=?"), {key}), u"XLB");
    EXPECT_EQ(text(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key=?"), {key}), u"2");
    // Directly below the root the code has four digits and follows the default class's "1000". The
    // call overwrites key, so the check below reads the second class.
    ASSERT_TRUE(createGoodsClass(1, &key).isDone());
    EXPECT_EQ(text(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {key}), u"1001");
}

TEST_F(GoodsClassTest, NextKeyStaysAboveMovedClassNumbers)
{
    // A class moved and renumbered keeps its class number; the next key must not reuse it.
    storeClass(3, 2, QStringLiteral("1000100"));
    // The highest key is 3 but the highest class number is 8. The next key goes above both, 8 + 1
    // = 9.
    c().exec(QStringLiteral("update jxc_goodsclass set gc_cid=8 where gc_key=3"));
    EXPECT_EQ(nextGoodsClassKey(), 9);
    // 29 + 1 = 30 is a multiple of ten above ten, so it is skipped as well and 31 comes out.
    c().exec(QStringLiteral("update jxc_goodsclass set gc_cid=29 where gc_key=3"));
    EXPECT_EQ(nextGoodsClassKey(), 31);
}

TEST_F(GoodsClassTest, DepthLimitByParentCodeLength)
{
    storeClass(13, 2, QStringLiteral("1000100100100"));     // 13 characters
    storeClass(16, 13, QStringLiteral("1000100100100100"));  // 16 characters
    int key = 0;
    // A parent code of 13 characters may still get a child. The suffix "100" is taken by class 16,
    // so the new one ends in "101".
    EXPECT_TRUE(createGoodsClass(13, &key).isDone());
    EXPECT_EQ(text(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {key}), u"1000100100100101");
    const qint64 before = count(QStringLiteral("select count(*) from jxc_goodsclass"));
    // One level further down, the parent's 16 characters are too many. The row count taken just
    // before shows that the refusal inserts nothing.
    const cmd::Outcome o = createGoodsClass(16);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, kClassTooDeep);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass")), before);
}

TEST_F(GoodsClassTest, DeleteRefusedByGoodsInASubclassAndTakesTheSubtree)
{
    storeClass(3, 2, QStringLiteral("1000100"));
    storeClass(4, 3, QStringLiteral("1000100100"));
    storeClass(5, 2, QStringLiteral("1000101"));
    // The goods item sits in class 4, a child of the class to be deleted; class 3 itself holds
    // none.
    c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid) values ('40000001','x','1000100100',4)"));

    QStringList asked;
    // A yes is ready, yet asked stays empty: the goods test comes before the question, so the user
    // isn't asked about a deletion that cannot happen.
    cmd::Outcome o = runWith([](const cmd::Answers& a) { return deleteGoodsClass(3, a); }, {true}, &asked);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, kClassHasGoods);
    EXPECT_TRUE(asked.isEmpty());

    c().exec(QStringLiteral("delete from jxc_goods where g_sn='40000001'"));
    o = runWith([](const cmd::Answers& a) { return deleteGoodsClass(3, a); }, {false}, &asked);
    EXPECT_EQ(o.status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kClassDeleteQuestion});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_key in (3,4)")), 2);

    o = runWith([](const cmd::Answers& a) { return deleteGoodsClass(3, a); }, {true});
    EXPECT_TRUE(o.isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_key in (3,4)")), 0);
    // Class 5 is a sibling under the same parent, with code "1000101" beside "1000100", and must
    // survive the subtree delete.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_key=5")), 1);
}

TEST_F(GoodsClassTest, RootAndDefaultClassAreNeverDeleted)
{
    for (int key : {1, 2}) {
        // The prepared answer is yes, so the Nothing status cannot come from a declined question.
        const cmd::Outcome o = runWith([key](const cmd::Answers& a) { return deleteGoodsClass(key, a); }, {true});
        EXPECT_EQ(o.status, cmd::Status::Nothing) << key;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass")), 2);
}

TEST_F(GoodsClassTest, RenameTakesShortCodeAndRefusesEmpty)
{
    storeClass(3, 2, QStringLiteral("1000100"));
    // The spaces around the name are trimmed before it is stored, and the short code is derived
    // anew from the name.
    EXPECT_TRUE(renameGoodsClass(3, QStringLiteral(" 手机 ")).isDone());
    EXPECT_EQ(text(QStringLiteral("select gc_name || '/' || gc_jm from jxc_goodsclass where gc_key=3")), u"手机/SJ");
    // A name of spaces only is empty after trimming and gets the same refusal as no name.
    EXPECT_EQ(renameGoodsClass(3, QStringLiteral("  ")).message, kClassNameRequired);
}

TEST_F(GoodsClassTest, SearchByTypingMatchesPrefixesLiterally)
{
    storeClass(3, 2, QStringLiteral("1000100"), QStringLiteral("50%折扣"));
    storeClass(4, 2, QStringLiteral("1000101"), QStringLiteral("500克"));
    c().exec(QStringLiteral("update jxc_goodsclass set gc_jm='ZK' where gc_key=3"));
    // Both stored names begin with "50". Taken as a wildcard, the typed percent sign would let
    // "500克" match too.
    EXPECT_EQ(findGoodsClassByTyping(QStringLiteral("50%")), u"50%折扣");
    // As a wildcard the underscore would match the middle 0 of "500克"; taken literally it finds
    // nothing.
    EXPECT_EQ(findGoodsClassByTyping(QStringLiteral("5_0")), u"");
    // Matches the short code "ZK" by its first letter, in either case.
    EXPECT_EQ(findGoodsClassByTyping(QStringLiteral("z")), u"50%折扣");
    EXPECT_EQ(findGoodsClassByTyping(QStringLiteral("所有")), u"");  // the root is never found
}

}  // namespace
