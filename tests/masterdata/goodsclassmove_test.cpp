// Class moves: the key renumbering of the four sibling cases, the parent change, the new codes of
// the moved subtree with its goods, the refusals, and a failure part-way that writes nothing.
// Goods reassignment to another class.

#include "masterdatafixture.h"

#include "masterdata/goodsclassmove.h"
#include "platform/db/dberror.h"

#include <map>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

// Seven top classes A3..A9 (keys 3..9, codes "1001".."1007") beside 默认类别 (key 2, "1000"),
// each with one child Ck (key 10+k, code + "100"); every class holds one goods item "G<name>".
class GoodsClassMoveTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        for (int k = 3; k <= 9; ++k) {
            const QString code = QString::number(1001 + k - 3);
            addClass(k, 1, code, QStringLiteral("A%1").arg(k));
            addClass(10 + k, k, code + u"100"_s, QStringLiteral("C%1").arg(k));
        }
    }
    void addClass(int key, int parent, const QString& sn, const QString& name)
    {
        storeClass(key, parent, sn, name);
        c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid) values (?,?,?,?)"),
                 {goodsSn(key), u"G"_s + name, sn, key});
    }
    static QString goodsSn(int key) { return QStringLiteral("%1").arg(key, 3, 10, QLatin1Char('0')) + u"00001"_s; }

    qint64 idOf(const QString& name) { return count(u"select id from jxc_goodsclass where gc_name=?"_s, {name}); }
    int keyOf(const QString& name) { return int(count(u"select gc_key from jxc_goodsclass where gc_name=?"_s, {name})); }
    QString codeOf(const QString& name) { return text(u"select gc_sn from jxc_goodsclass where gc_name=?"_s, {name}); }
    // The names of a class's children in the tree's order.
    QString childrenOf(int key)
    {
        QStringList names;
        db::Query q(&c(), {});
        q.open(u"select gc_name from jxc_goodsclass where gc_pid=? order by gc_key"_s, {key});
        for (q.first(); !q.eof(); q.next()) names << q.field(u"gc_name"_s).asString();
        return names.join(u' ');
    }
    // Every class and goods row, to tell that nothing was written.
    QString snapshot()
    {
        QStringList rows;
        db::Query q(&c(), {});
        q.open(u"select id,gc_sn,gc_key,gc_pid,gc_cid from jxc_goodsclass order by id"_s);
        for (q.first(); !q.eof(); q.next())
            for (int i = 0; i < 5; ++i) rows << q.field(i == 0 ? u"id"_s : i == 1 ? u"gc_sn"_s : i == 2 ? u"gc_key"_s : i == 3 ? u"gc_pid"_s : u"gc_cid"_s).asString();
        q.open(u"select g_sn,gc_sn,gc_cid from jxc_goods order by id"_s);
        for (q.first(); !q.eof(); q.next())
            rows << q.field(u"g_sn"_s).asString() << q.field(u"gc_sn"_s).asString() << q.field(u"gc_cid"_s).asString();
        return rows.join(u'|');
    }
    // The tree after a move: every code is its parent's code plus three digits (four at the top),
    // every goods item sits in its own class's code with its code and class number unchanged.
    void expectConsistentTree()
    {
        db::Query q(&c(), {});
        q.open(u"select a.gc_name,a.gc_sn,b.gc_sn as psn,b.gc_key as pkey from jxc_goodsclass a,jxc_goodsclass b "
                "where a.gc_pid=b.gc_key and a.gc_pid<>0 order by a.id"_s);
        int rows = 0;
        for (q.first(); !q.eof(); q.next(), ++rows) {
            const QString sn = q.field(u"gc_sn"_s).asString();
            const QString psn = q.field(u"psn"_s).asString();
            EXPECT_TRUE(sn.startsWith(psn) && sn.size() == (psn.isEmpty() ? 4 : psn.size() + 3))
                << q.field(u"gc_name"_s).asString().toStdString() << " " << sn.toStdString() << " under " << psn.toStdString();
        }
        EXPECT_EQ(rows, count(u"select count(*) from jxc_goodsclass where gc_pid<>0"_s));  // no orphan
        EXPECT_EQ(count(u"select count(*) from jxc_goods a,jxc_goodsclass b where a.g_name='G'||b.gc_name and "
                        "a.gc_sn=b.gc_sn and a.gc_cid=b.gc_cid"_s),
                  count(u"select count(*) from jxc_goods where g_sn<>'00000000'"_s));
        for (int k = 3; k <= 19; ++k) {
            if (k >= 10 && k <= 12) continue;  // the children take keys 13..19
            EXPECT_EQ(count(u"select count(*) from jxc_goods where g_sn=? and gc_cid=?"_s, {goodsSn(k), k}), 1);
        }
    }
};

struct SiblingMove {
    const char* label;
    const char* source;
    const char* target;
    ClassMovePosition position;
    std::map<QString, int> keys;  // names whose key changes -> new key
    const char* rootOrder;        // the root's children afterwards
};

class SiblingMoves : public GoodsClassMoveTest, public ::testing::WithParamInterface<SiblingMove> {};

TEST_P(SiblingMoves, RenumberKeysReparentChildrenAndRecode)
{
    const SiblingMove& m = GetParam();
    const QString source = QString::fromUtf8(m.source);
    std::map<QString, int> before;
    for (int k = 3; k <= 19; ++k) {
        if (k < 10 || k > 12) before[k < 10 ? QStringLiteral("A%1").arg(k) : QStringLiteral("C%1").arg(k - 10)] = k;
    }
    const QString sourceChild = codeOf(source).size() == 4 ? u"C"_s + source.mid(1) : QString();

    const cmd::Outcome o = moveGoodsClass(idOf(source), idOf(QString::fromUtf8(m.target)), m.position);
    ASSERT_EQ(o.status, cmd::Status::Done) << o.message.toStdString();
    EXPECT_EQ(o.message, kMoveDone);

    for (const auto& [name, key] : before) {
        const auto changed = m.keys.find(name);
        EXPECT_EQ(keyOf(name), changed == m.keys.end() ? key : changed->second) << name.toStdString();
    }
    // Each top class keeps its own child, under its new key.
    for (int k = 3; k <= 9; ++k) {
        const QString child = QStringLiteral("C%1").arg(k);
        if (child == source) continue;
        EXPECT_EQ(childrenOf(keyOf(QStringLiteral("A%1").arg(k))), child);
    }
    EXPECT_EQ(childrenOf(1), QString::fromUtf8(m.rootOrder));
    // At the top the moved class takes the next free four-digit code; its subtree and goods follow.
    EXPECT_EQ(codeOf(source), u"1008");
    if (!sourceChild.isEmpty()) {
        EXPECT_EQ(codeOf(sourceChild), u"1008100");
    }
    expectConsistentTree();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiblingMoves,
    ::testing::Values(
        // Keys 6, 7, 8 step down; the source takes the target's key.
        SiblingMove{"S5_after_T8", "A5", "A8", ClassMovePosition::After, {{u"A6"_s, 5}, {u"A7"_s, 6}, {u"A8"_s, 7}, {u"A5"_s, 8}},
                    "默认类别 A3 A4 A6 A7 A8 A5 A9"},
        // Keys 4..8 step up; the source takes 4.
        SiblingMove{"S9_before_T4", "A9", "A4", ClassMovePosition::Before,
                    {{u"A4"_s, 5}, {u"A5"_s, 6}, {u"A6"_s, 7}, {u"A7"_s, 8}, {u"A8"_s, 9}, {u"A9"_s, 4}},
                    "默认类别 A3 A9 A4 A5 A6 A7 A8"},
        // Keys 5..7 step up; the source takes the key after the target.
        SiblingMove{"S8_after_T4", "A8", "A4", ClassMovePosition::After, {{u"A5"_s, 6}, {u"A6"_s, 7}, {u"A7"_s, 8}, {u"A8"_s, 5}},
                    "默认类别 A3 A4 A8 A5 A6 A7 A9"},
        // Keys 5..7 step down; the source takes the key before the target.
        SiblingMove{"S4_before_T8", "A4", "A8", ClassMovePosition::Before, {{u"A5"_s, 4}, {u"A6"_s, 5}, {u"A7"_s, 6}, {u"A4"_s, 7}},
                    "默认类别 A3 A5 A6 A7 A4 A8 A9"},
        // From below A5 up beside A8: keys 9, 13, 14 step up across the tree (A9's child
        // re-pointed to 10), the class takes 9 and leaves A5 without a child.
        SiblingMove{"child_after_other_parent", "C5", "A8", ClassMovePosition::After,
                    {{u"A9"_s, 10}, {u"C3"_s, 14}, {u"C4"_s, 15}, {u"C5"_s, 9}},
                    "默认类别 A3 A4 A5 A6 A7 A8 C5 A9"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GoodsClassMoveTest, UnderAnotherClassRecodesTheSubtreeAndItsGoods)
{
    // "1001" with "1001100" under 默认类别 ("1000", no children yet).
    ASSERT_TRUE(moveGoodsClass(idOf(u"A3"_s), idOf(u"默认类别"_s), ClassMovePosition::Under).isDone());
    EXPECT_EQ(codeOf(u"A3"_s), u"1000100");
    EXPECT_EQ(codeOf(u"C3"_s), u"1000100100");
    EXPECT_EQ(keyOf(u"A3"_s), 3);  // keeps its key, shown by it among the target's children
    EXPECT_EQ(childrenOf(2), u"A3");
    EXPECT_EQ(text(u"select gc_sn from jxc_goods where g_sn=?"_s, {goodsSn(13)}), u"1000100100");
    expectConsistentTree();

    // Back to the top through the root: a new four-digit code.
    ASSERT_TRUE(moveGoodsClass(idOf(u"A3"_s), idOf(u"所有类别"_s), ClassMovePosition::Under).isDone());
    EXPECT_EQ(codeOf(u"A3"_s), u"1008");
    EXPECT_EQ(codeOf(u"C3"_s), u"1008100");
    expectConsistentTree();
}

TEST_F(GoodsClassMoveTest, UnderAClassWithChildrenTakesTheNextSuffix)
{
    ASSERT_TRUE(moveGoodsClass(idOf(u"C6"_s), idOf(u"A5"_s), ClassMovePosition::Under).isDone());
    EXPECT_EQ(codeOf(u"C6"_s), u"1003101");
    EXPECT_EQ(childrenOf(keyOf(u"A5"_s)), u"C5 C6");
    EXPECT_EQ(childrenOf(keyOf(u"A6"_s)), u"");
    expectConsistentTree();
}

struct Refusal {
    const char* label;
    const char* source;
    const char* target;
    ClassMovePosition position;
    const char* message;
};

class MoveRefusals : public GoodsClassMoveTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MoveRefusals, WriteNothing)
{
    const Refusal& r = GetParam();
    // A5 gets a subtree 13 characters deep: too deep for any target with a four-digit code.
    addClass(21, 15, u"1003100100"_s, u"D5"_s);
    addClass(22, 21, u"1003100100100"_s, u"E5"_s);
    const QString before = snapshot();
    const cmd::Outcome o = moveGoodsClass(idOf(QString::fromUtf8(r.source)), idOf(QString::fromUtf8(r.target)), r.position);
    EXPECT_EQ(o.status, cmd::Status::Refused);
    EXPECT_EQ(o.message, QString::fromUtf8(r.message));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(c().transactionDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveRefusals,
    ::testing::Values(
        Refusal{"same_class", "A4", "A4", ClassMovePosition::Under, "移动的类别不能与目标类别相同，请选择其他类别！"},
        Refusal{"beside_the_root", "A4", "所有类别", ClassMovePosition::After, "当前类别是最高级类别，不能出现同级别的类别！"},
        Refusal{"above_the_root", "C4", "所有类别", ClassMovePosition::Before, "当前类别是最高级类别，不能出现同级别的类别！"},
        Refusal{"under_own_child", "A5", "C5", ClassMovePosition::Under, "不能移动到该类别的下级类别！"},
        Refusal{"beside_own_grandchild", "A5", "D5", ClassMovePosition::After, "不能移动到该类别的下级类别！"},
        // 13 + 4 > 15: the deepest class is named.
        Refusal{"too_deep", "A5", "A6", ClassMovePosition::Under, "类别‘E5’ 层数移动之后超过底层，不能移动到下级类别！"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GoodsClassMoveTest, DepthTestCountsOnlyUnderAndAllowsTheRootAsTarget)
{
    addClass(21, 15, u"1003100100"_s, u"D5"_s);
    addClass(22, 21, u"1003100100100"_s, u"E5"_s);
    // 13 + 0: fits under the root; beside a class there is no depth test.
    ASSERT_TRUE(moveGoodsClass(idOf(u"C5"_s), idOf(u"所有类别"_s), ClassMovePosition::Under).isDone());
    EXPECT_EQ(codeOf(u"E5"_s), u"1008100100");
    ASSERT_TRUE(moveGoodsClass(idOf(u"C5"_s), idOf(u"C7"_s), ClassMovePosition::After).isDone());
    EXPECT_EQ(codeOf(u"E5"_s), u"1005101100100");
    expectConsistentTree();
}

TEST_F(GoodsClassMoveTest, MissingClassOrRootAsSourceIsNothing)
{
    const QString before = snapshot();
    EXPECT_EQ(moveGoodsClass(idOf(u"所有类别"_s), idOf(u"A4"_s), ClassMovePosition::Under).status, cmd::Status::Nothing);
    EXPECT_EQ(moveGoodsClass(99999, idOf(u"A4"_s), ClassMovePosition::Under).status, cmd::Status::Nothing);
    EXPECT_EQ(moveGoodsClass(idOf(u"A4"_s), 99999, ClassMovePosition::After).status, cmd::Status::Nothing);
    EXPECT_EQ(snapshot(), before);
}

// A failure anywhere in the renumbering or the recoding leaves every key, parent and code as it was.
TEST_F(GoodsClassMoveTest, FailurePartWayWritesNothing)
{
    const QString before = snapshot();
    const struct {
        const char* prefix;
        int n;
    } points[] = {{"update jxc_goodsclass set gc_key", 1},
                  {"update jxc_goodsclass set gc_key", 3},
                  {"update jxc_goodsclass set gc_pid", 4},
                  {"update jxc_goodsclass set gc_sn", 2},
                  {"update jxc_goods set gc_sn", 2}};
    for (const auto& p : points) {
        failAt(QString::fromLatin1(p.prefix), p.n);
        EXPECT_THROW(moveGoodsClass(idOf(u"A5"_s), idOf(u"A8"_s), ClassMovePosition::After), db::DbError) << p.prefix << p.n;
        db::Connection::setStatementHook({});
        EXPECT_EQ(c().transactionDepth(), 0);
        EXPECT_EQ(snapshot(), before) << p.prefix << " " << p.n;
    }
    ASSERT_TRUE(moveGoodsClass(idOf(u"A5"_s), idOf(u"A8"_s), ClassMovePosition::After).isDone());
    EXPECT_NE(snapshot(), before);
}

TEST_F(GoodsClassMoveTest, ReassignGoodsToAClassKeepsTheirCodes)
{
    const qint64 g4 = count(u"select id from jxc_goods where g_sn=?"_s, {goodsSn(4)});
    const qint64 g14 = count(u"select id from jxc_goods where g_sn=?"_s, {goodsSn(14)});
    int changed = -1;
    ASSERT_TRUE(reassignGoodsClass({g4, g14, 99999}, u"1005100"_s, &changed).isDone());
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(count(u"select count(*) from jxc_goods where gc_sn='1005100' and gc_cid=17"_s), 3);
    EXPECT_EQ(count(u"select count(*) from jxc_goods where g_sn in (?,?)"_s, {goodsSn(4), goodsSn(14)}), 2);

    const QString before = snapshot();
    for (const QString& code : {QString(), u"9999"_s}) {
        const cmd::Outcome o = reassignGoodsClass({g4}, code, &changed);
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, kChooseGoodsClass);
        EXPECT_EQ(changed, 0);
    }
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
