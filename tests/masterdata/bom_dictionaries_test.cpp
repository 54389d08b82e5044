// Bill-of-materials lines and the colour, unit and shelf dictionaries.

#include "masterdatafixture.h"

#include "core/loginstate.h"
#include "masterdata/addgoods.h"
#include "masterdata/bom.h"
#include "masterdata/dictionaries.h"

using namespace jxc;
using namespace jxc::masterdata;

namespace {

// The tests work on jxc_plxx, where g_sn is the product, pl_gsn the component, pl_sl the quantity
// and a_name the operator. Rows are seeded by direct SQL so that a test can include lines owned by
// somebody other than admin.
class BomTest : public test::MasterdataTest {};

// Each refused case breaks one rule only, so the expected message does not depend on the order of
// the checks. C2 is not yet listed under P, which leaves the quantity as the sole reason in the
// first two.
TEST_F(BomTest, LineRefusals)
{
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('P','C1',1,'admin')"));
    struct Case {
        const char* what;
        QString product;
        QString component;
        double qty;
        QString message;
    };
    const std::vector<Case> cases = {
        {"zero", QStringLiteral("P"), QStringLiteral("C2"), 0, kBomQtyPositive},
        {"negative", QStringLiteral("P"), QStringLiteral("C2"), -1, kBomQtyPositive},
        {"itself", QStringLiteral("P"), QStringLiteral("P"), 1, kBomIsProduct},
        {"listed", QStringLiteral("P"), QStringLiteral("C1"), 1, kBomListed},
    };
    for (const Case& k : cases) {
        const cmd::Outcome o = addBomLine(k.product, k.component, k.qty);
        EXPECT_EQ(o.message, k.message) << k.what;
    }
    // Still the one seeded row: a refusal must write nothing. The 2.5 that follows shows that
    // fractional quantities are accepted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx")), 1);
    EXPECT_TRUE(addBomLine(QStringLiteral("P"), QStringLiteral("C2"), 2.5).isDone());
    // Changing a quantity obeys the same positive rule as adding a line.
    EXPECT_EQ(setBomLineQty(1, 0).message, kBomQtyPositive);
}

// Product code -1 is shared by the drafts of all operators, so a_name has to be part of both the
// duplicate check and the clearing. Without it, clearing admin's draft would also remove bob's
// line.
TEST_F(BomTest, DraftLinesAreTheOperatorsOwn)
{
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','C1',1,'bob')"));
    // Bob's draft listing C1 does not stop admin's draft from listing it.
    EXPECT_TRUE(addBomLine(QStringLiteral("-1"), QStringLiteral("C1"), 1).isDone());
    EXPECT_EQ(addBomLine(QStringLiteral("-1"), QStringLiteral("C1"), 1).message, kBomListed);
    EXPECT_TRUE(runWith([](const cmd::Answers& a) { return clearBomLines(QStringLiteral("-1"), a); }, {true}).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx where a_name='bob'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx where a_name='admin'")), 0);
}

// K lists C1, C2 and C3, and admin's draft already has C2. Two lines are copied and the message
// carries that number, so the draft ends with 1 + 2 = 3 lines. The copies belong to admin although
// the kit's lines belong to x.
TEST_F(BomTest, CopyingAKitSkipsListedComponents)
{
    c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,pl_note,a_name) values "
                            "('K','C1',2,'a','x'),('K','C2',3,'b','x'),('K','C3',4,'c','x'),('-1','C2',9,'','admin')"));
    const cmd::Outcome o = copyKitComponents(QStringLiteral("K"), QStringLiteral("-1"));
    EXPECT_EQ(o.message, u"2");
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_plxx where g_sn='-1' and a_name='admin'")), 3);
    // The listed C2 keeps its 9; the kit's 3 neither replaces it nor is added to it.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select pl_sl from jxc_plxx where g_sn='-1' and pl_gsn='C2'")), 9);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select pl_sl from jxc_plxx where g_sn='-1' and pl_gsn='C3'")), 4);
}

class DictionaryTest : public test::MasterdataTest {};

TEST_F(DictionaryTest, AddSanitisesAndNumbersAfterTheFactoryRows)
{
    // The outer blanks are trimmed and the straight apostrophe is stored as ‘. On success the
    // message holds the new entry's code, which the next checks rely on.
    const cmd::Outcome colour = addDictionaryEntry(Dictionary::Color, QStringLiteral(" a'b "));
    ASSERT_TRUE(colour.isDone());
    EXPECT_EQ(colour.message, u"100003");  // the factory rows hold 100001 and 100002
    EXPECT_EQ(text(QStringLiteral("select color_name from jxc_color where color_sn='100003'")), u"a‘b");
    const struct {
        Dictionary d;
        QString message;
    } empties[] = {{Dictionary::Color, QStringLiteral("颜色名称必须填写！")},
                   {Dictionary::Unit, QStringLiteral("单位名称必须填写！")},
                   {Dictionary::Shelf, QStringLiteral("货架名称必须填写！")}};
    // Two blanks count as an empty name, and each dictionary answers with its own text.
    for (const auto& e : empties) EXPECT_EQ(addDictionaryEntry(e.d, QStringLiteral("  ")).message, e.message);
}

TEST_F(DictionaryTest, DefaultShelfIsKeptOthersGoEvenWhenUsed)
{
    // Emptying the table makes numbering start over, so the first shelf added receives the default
    // code. The rest of the test depends on that.
    c().exec(QStringLiteral("delete from jxc_hjxx"));
    const QString first = addDictionaryEntry(Dictionary::Shelf, QStringLiteral("默认货架")).message;
    const QString second = addDictionaryEntry(Dictionary::Shelf, QStringLiteral("A区")).message;
    ASSERT_EQ(first, kDefaultShelfSn);
    // Goods refer to a shelf by name, not by code, so deleting the shelf leaves this text in
    // place.
    c().exec(QStringLiteral("insert into jxc_goods (g_sn,hj_name) values ('G','A区')"));
    QStringList asked;
    EXPECT_EQ(runWith([&](const cmd::Answers& a) { return deleteDictionaryEntry(Dictionary::Shelf, first, a); }, {true},
                      &asked)
                  .message,
              kDefaultShelfRefused);
    // The default shelf is refused before the question is put, even though a yes was waiting.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(runWith([&](const cmd::Answers& a) { return deleteDictionaryEntry(Dictionary::Shelf, second, a); },
                        {true}, &asked)
                    .isDone());
    EXPECT_EQ(asked, QStringList{QStringLiteral("您确定要删除该货架信息吗！")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hjxx")), 1);
    EXPECT_EQ(text(QStringLiteral("select hj_name from jxc_goods where g_sn='G'")), u"A区");
}

// The caller's key decides whether a dictionary serves it and whether the list opens with an item
// for adding a new entry. Units have that item for all four keys, while colours omit it for
// spxxgl_add and show it for cgjh_goods_add.
TEST_F(DictionaryTest, EveryCallerIsRefilledInItsOwnLayout)
{
    addDictionaryEntry(Dictionary::Unit, QStringLiteral("箱"));
    const QStringList units = {QStringLiteral("箱"), QStringLiteral("套"), QStringLiteral("台")};  // newest first
    for (const char* key : {"spxxgl_add", "spxxgl_modi", "cgjh_goods_add", "spxxgl_dw"}) {
        EXPECT_TRUE(servesCaller(Dictionary::Unit, QString::fromLatin1(key))) << key;
        EXPECT_EQ(callerComboItems(Dictionary::Unit, QString::fromLatin1(key)), QStringList{kAddUnitItem} + units) << key;
    }
    // A key must match in full, and a key served by one dictionary may be unknown to another:
    // spxxgl_dw works for units but not for colours.
    EXPECT_FALSE(servesCaller(Dictionary::Unit, QStringLiteral("spxxgl")));
    EXPECT_FALSE(servesCaller(Dictionary::Color, QStringLiteral("spxxgl_dw")));
    EXPECT_EQ(callerComboItems(Dictionary::Color, QStringLiteral("spxxgl_add")),
              (QStringList{QStringLiteral("蓝色"), QStringLiteral("红色")}));
    EXPECT_EQ(callerComboItems(Dictionary::Color, QStringLiteral("cgjh_goods_add")).first(), QStringLiteral("增加新颜色..."));
    EXPECT_EQ(callerComboItems(Dictionary::Shelf, QStringLiteral("cgjh_goods_add")).first(), QStringLiteral("增加新货架..."));
    EXPECT_TRUE(servesCaller(Dictionary::Shelf, QStringLiteral("spxxgl_modi")));
}

}  // namespace
