// Roles, operators, passwords, the log and the notepad, played on the engine: a role built from
// ticks, an operator who logs in with exactly its rights, copies of operators, the refusals in the
// order the windows show them.

#include "admin/logview.h"
#include "admin/notepad.h"
#include "admin/operators.h"
#include "admin/rightpositions.h"
#include "admin/roles.h"
#include "core/loginstate.h"
#include "core/passwords.h"
#include "core/rights.h"
#include "core/windowregistry.h"
#include "platform/db/query.h"
#include "support/posting/postingfixture.h"

using namespace jxc;
using namespace jxc::admin;

namespace {

// Right strings from the positions ticked per column: {{"cggl", {1,2,3}}} -> cggl "111000...".
QStringList rightsWith(const std::map<QString, std::vector<int>>& ticked)
{
    // The strings come out in rightGroups() order, one for each group, so a group left out of
    // `ticked` still gets its string of zeros. The lookup runs from the groups to the map, which
    // means a misspelt column in `ticked` is dropped without an error.
    QStringList out;
    for (const RightGroup& g : rightGroups()) {
        QList<bool> ticks(g.children.size(), false);
        // Positions count from 1 and the list from 0, so {1,2,3} sets ticks[0] to ticks[2]. A
        // position must lie between 1 and the group's number of children.
        if (auto it = ticked.find(g.column); it != ticked.end())
            for (int p : it->second) ticks[p - 1] = true;
        // For cggl with its 19 children, {1,2,3} becomes "111" followed by sixteen zeros.
        out << rightText(ticks);
    }
    return out;
}

// Runs a command with consent given in advance. Tests also use it for commands expected to be
// refused: the row then survives because of the refusal, not because a question went unanswered.
cmd::Outcome yes(const cmd::Command& c) { return cmd::run(c, cmd::scriptedAnswerer({true}), {}); }

// Fixture for roles and operators. A test starts logged in as the built-in operator and can switch
// with logInAs(), because the right checks read the login state rather than taking an operator.
// addBuyerRole() and addOperatorNamed() return the new row's number, which roleId() and
// operatorId() turn into the row id the commands expect.
class AccessTest : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // Set after the base set-up, so the built-in login holds whatever that step leaves behind.
        adminName = QStringLiteral("admin");
        adminRole = kBuiltinSn;
    }
    void TearDown() override
    {
        // The login state lives outside the fixture object; left filled, it would carry over into
        // the next test of the same process.
        adminName.clear();
        adminRole.clear();
        PostingTest::TearDown();
    }

    qint64 idOf(const QString& table, const QString& snColumn, const QString& sn)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // value itself is bound.
        return text(QStringLiteral("select id from %1 where %2=?").arg(table, snColumn), {sn}).toLongLong();
    }
    qint64 roleId(const QString& sn) { return idOf(QStringLiteral("jxc_role"), QStringLiteral("r_sn"), sn); }
    qint64 operatorId(const QString& sn) { return idOf(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"), sn); }

    // The role "采购员": the first three receipt positions and the document query.
    QString addBuyerRole()
    {
        // Id 0 means a new role. On success the outcome's message is the role's number, on a
        // refusal it is the text to show, so the status must be tested before the message is used
        // as a number.
        const cmd::Outcome r = saveRole(0, {QStringLiteral("采购员"), rightsWith({{"cggl", {1, 2, 3}}, {"tjgl", {10}}})});
        EXPECT_TRUE(r.isDone()) << r.message.toStdString();
        return r.message;
    }
    QString addOperatorNamed(const QString& name, const QString& role, const QString& pwd)
    {
        // The password is passed as both entries, so the refusal for differing passwords cannot
        // occur here.
        const cmd::Outcome r = addOperator({name, role, pwd, pwd, 0, false});
        EXPECT_TRUE(r.isDone()) << r.message.toStdString();
        return r.message;
    }
    // What a successful login leaves in the login state.
    void logInAs(const QString& name)
    {
        // No password is checked. The role is read from the operator's row, so the operator must
        // have been added first, and a later change of that row's role needs another call.
        adminName = name;
        adminRole = text(QStringLiteral("select r_sn from jxc_admin where a_name=?"), {name});
    }
};

// ---- the right positions -----------------------------------------------------------------------

TEST(RightPositions, SixGroupsInEditorOrder)
{
    // Order and sizes are pinned because a saved right string is read by position: a child
    // inserted in the middle would shift the meaning of the strings already stored in roles.
    QStringList seen;
    for (const RightGroup& g : rightGroups()) seen << QStringLiteral("%1:%2:%3").arg(g.caption, g.column).arg(g.children.size());
    EXPECT_EQ(seen.join(QLatin1Char(',')),
              QStringLiteral("入库管理:cggl:19,出库管理:xsgl:18,库存管理:kcgl:5,统计报表:tjgl:10,往来帐款:wlzk:11,其它操作:qtcz:16"));
    // The positions other modules gate on.
    EXPECT_EQ(rightPosition(QStringLiteral("qtcz"), QStringLiteral("操作员设置")), 6);
    EXPECT_EQ(rightPosition(QStringLiteral("qtcz"), QStringLiteral("角色管理")), 7);
    EXPECT_EQ(rightPosition(QStringLiteral("qtcz"), QStringLiteral("查看日志")), 15);
    EXPECT_EQ(rightPosition(QStringLiteral("qtcz"), QStringLiteral("清除日志")), 16);
    EXPECT_EQ(rightPosition(QStringLiteral("cggl"), QStringLiteral("采购进货取消审核")), 12);
    // This and the next three are the last children of their groups, so the position equals the
    // size counted above: 18, 5, 10 and 11.
    EXPECT_EQ(rightPosition(QStringLiteral("xsgl"), QStringLiteral("允许使用商品销售查询功能")), 18);
    EXPECT_EQ(rightPosition(QStringLiteral("kcgl"), QStringLiteral("库存盘点取消审核")), 5);
    EXPECT_EQ(rightPosition(QStringLiteral("tjgl"), QStringLiteral("单据查询")), 10);
    EXPECT_EQ(rightPosition(QStringLiteral("wlzk"), QStringLiteral("商品库存查询")), 11);
    // A column that has no group gives 0, which can never be a real position since they start at
    // 1.
    EXPECT_EQ(rightPosition(QStringLiteral("rcgl"), QStringLiteral("商品管理")), 0);
}

// ---- a role, an operator with it, copies ----------------------------------------------------------

TEST_F(AccessTest, BuyerRoleGivesItsOperatorExactlyItsRights)
{
    const QString role = addBuyerRole();
    // A fresh account set holds just the built-in role 100001, so the first one added gets 100002.
    EXPECT_EQ(role, QStringLiteral("100002"));
    // The three ticks open cggl and the tenth closes tjgl. The other groups are saved as zeros at
    // full length, while rcgl, which belongs to no group, stays empty.
    EXPECT_EQ(rows(QStringLiteral("select r_name,cggl,xsgl,kcgl,tjgl,wlzk,qtcz,rcgl from jxc_role where r_sn=?"), {role}),
              QStringLiteral("采购员:1110000000000000000:000000000000000000:00000:0000000001:00000000000:0000000000000000:"));

    addOperatorNamed(QStringLiteral("王五"), role, QStringLiteral("Pw.7"));
    // Operators and roles are numbered separately, so both numbers are 100002 here by coincidence.
    // The last two columns hold the 停用 state twice, as text and as a number.
    EXPECT_EQ(rows(QStringLiteral("select a_sn,r_sn,a_jy,a_jyt from jxc_admin where a_name=?"), {QStringLiteral("王五")}),
              QStringLiteral("100002:100002:False:0"));
    // The password is kept only as its hash and compared case-sensitively.
    EXPECT_FALSE(text(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {QStringLiteral("王五")}).contains(QStringLiteral("Pw.7")));
    // A match is reported as 0 or more and a failure as a negative number, so the result must not
    // be tested as a plain truth value.
    EXPECT_GE(matchOperatorPassword(QStringLiteral("王五"), QStringLiteral("Pw.7")), 0);
    EXPECT_LT(matchOperatorPassword(QStringLiteral("王五"), QStringLiteral("pw.7")), 0);

    logInAs(QStringLiteral("王五"));
    EXPECT_TRUE(gateGranted(*findGate(QStringLiteral("btn_Menu1_Btn1"))));   // 采购入库
    EXPECT_TRUE(gateGranted(*findGate(QStringLiteral("btn_Menu1_Btn2"))));   // 采购退货, by position 3
    EXPECT_FALSE(gateGranted(*findGate(QStringLiteral("btn_Menu6_BtnD"))));  // 查看日志
    EXPECT_FALSE(gateGranted(*findGate(QStringLiteral("btn_Menu2_Btn1"))));  // 商品销售
    // Position 4 is the first one after the ticked 1 to 3.
    EXPECT_FALSE(hasRight(QStringLiteral("cggl"), 4));
    EXPECT_TRUE(hasRight(QStringLiteral("tjgl"), 10));
    // Past the saved strings nothing is granted; the built-in role grants up to sixty.
    EXPECT_FALSE(hasRight(QStringLiteral("kcgl"), 10));
    // The operator is named explicitly because 王五 is still the one logged in. Position 14 lies far
    // beyond kcgl's five children.
    EXPECT_TRUE(operatorHasRight(QStringLiteral("kcgl"), 14, QStringLiteral("admin")));

    // The role is held, so it stays.
    EXPECT_EQ(yes([&](const cmd::Answers& a) { return deleteRole(roleId(role), a); }).message, kRoleInUse);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_role where r_sn=?"), {role}), 1);
}

TEST_F(AccessTest, PastedCopiesLogInWithTheCopiedPassword)
{
    const QString role = addBuyerRole();
    const QString wang = addOperatorNamed(QStringLiteral("王五"), role, QStringLiteral("Pw.7"));
    // The helper adds operators with 0 in this column, so a value other than 0 is written directly
    // to show that copying carries it along.
    c().exec(QStringLiteral("update jxc_admin set a_zreoje=2.5 where a_sn=?"), {wang});
    const std::optional<CopiedOperator> copy = copyOperator(operatorId(wang));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, QStringLiteral("复制 王五"));
    // The new number is appended to the copied name, giving "复制 王五100003" and then "复制 王五100004".
    // That keeps the names distinct when the same copy is pasted twice, as operator names may not
    // repeat.
    EXPECT_EQ(pasteOperator(*copy).message, QStringLiteral("100003"));
    EXPECT_EQ(pasteOperator(*copy).message, QStringLiteral("100004"));
    // rows() joins the fields with the given separator, a colon by default, and the rows with
    // commas.
    EXPECT_EQ(rows(QStringLiteral("select a_sn,a_name,r_sn,a_zreoje,a_jy,a_jyt from jxc_admin where a_sn>? order by a_sn"), {wang},
                   QStringLiteral("|")),
              QStringLiteral("100003|复制 王五100003|100002|2.5|False|0,100004|复制 王五100004|100002|2.5|False|0"));
    for (const char* name : {"复制 王五100003", "复制 王五100004"}) {
        EXPECT_GE(matchOperatorPassword(QString::fromUtf8(name), QStringLiteral("Pw.7")), 0) << name;
        EXPECT_LT(matchOperatorPassword(QString::fromUtf8(name), QStringLiteral("PW.7")), 0) << name;
    }
    // All of them are offered at the login, which lists the enabled operators.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_admin where coalesce(a_jyt,0)=0")), 4);
    // An id without a row yields an empty optional, so callers must test the result before using
    // it.
    EXPECT_FALSE(copyOperator(999));
}

// ---- roles: refusals in order -------------------------------------------------------------------

struct RoleCase {
    const char* what;
    const char* target;  // "" add, else the r_sn to modify
    const char* name;
    const char* expected;  // the refusal, "" when saved
};
// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes instead of its description.
void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.what; }

class RoleSave : public AccessTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(RoleSave, RefusesOrSaves)
{
    const RoleCase& rc = GetParam();
    // The numbers used as targets in the case table depend on this order: the buyer role must be
    // added before O'Neil.
    addBuyerRole();  // 100002 采购员
    ASSERT_TRUE(saveRole(0, {QStringLiteral("O'Neil"), rightsWith({})}).isDone());  // 100003, stored "O‘Neil"
    const QString target = QString::fromUtf8(rc.target);
    const qint64 id = target.isEmpty() ? 0 : roleId(target);
    // The set-up roles do not have position 16 as their single qtcz tick, so finding that string
    // in the table afterwards shows that this save wrote something.
    const cmd::Outcome r = saveRole(id, {QString::fromUtf8(rc.name), rightsWith({{"qtcz", {16}}})});
    const QString expected = QString::fromUtf8(rc.expected);
    if (expected.isEmpty()) {
        ASSERT_TRUE(r.isDone()) << r.message.toStdString();
        // The message is the role's number after a modification as well as after an add.
        EXPECT_EQ(text(QStringLiteral("select qtcz from jxc_role where r_sn=?"), {r.message}), QStringLiteral("0000000000000001"));
    } else {
        EXPECT_EQ(r.status, cmd::Status::Refused);
        EXPECT_EQ(r.message, expected);
        // Three are the built-in role, the buyer and O'Neil. The count catches a row added despite
        // the refusal, and the next check catches an existing row that was changed.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_role")), 3);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_role where qtcz='0000000000000001'")), 0);
    }
}

// Names are trimmed and brought into their stored form before they are compared, so " 采购员 " and
// "O'Neil" both collide with existing rows. A role's own row is left out of the comparison, which
// lets 100002 keep its name. The built-in role is refused even when its name stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoleSave,
    ::testing::Values(RoleCase{"blanks only", "", "   ", "角色名称必须填写！"},
                      RoleCase{"another role's name", "", "采购员", "角色名称已经存在，请重新输入！"},
                      RoleCase{"another role's name, padded", "", " 采购员 ", "角色名称已经存在，请重新输入！"},
                      RoleCase{"a name compared in its stored form", "", "O'Neil", "角色名称已经存在，请重新输入！"},
                      RoleCase{"the built-in role", "100001", "系统管理员", "系统管理员不能修改！"},
                      RoleCase{"modify to another's name", "100003", "采购员", "角色名称已经存在，请重新输入！"},
                      RoleCase{"modify keeping its own name", "100002", "采购员", ""},
                      RoleCase{"a new name", "", "仓管员", ""}));

TEST_F(AccessTest, RoleDeleteRefusesInOrderThenAsks)
{
    // The built-in role is normally held by the built-in operator.
    EXPECT_EQ(yes([&](const cmd::Answers& a) { return deleteRole(roleId(kBuiltinSn), a); }).message, kRoleInUse);
    const QString role = addBuyerRole();
    // Moving the built-in operator to another role frees the built-in one. Until then the in-use
    // refusal comes first and hides the one tested next.
    c().exec(QStringLiteral("update jxc_admin set r_sn=? where a_sn='100001'"), {role});
    EXPECT_EQ(yes([&](const cmd::Answers& a) { return deleteRole(roleId(kBuiltinSn), a); }).message, kBuiltinRoleNotDeleted);
    // Putting the operator back also frees the buyer role, which the deletions below need.
    c().exec(QStringLiteral("update jxc_admin set r_sn='100001'"));

    QStringList asked;
    // Kept in a variable because the last check uses the id after its row is gone.
    const qint64 id = roleId(role);
    EXPECT_EQ(cmd::run([&](const cmd::Answers& a) { return deleteRole(id, a); }, cmd::scriptedAnswerer({false}, &asked), {}).status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kRoleDeleteQuestion});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_role")), 2);
    EXPECT_TRUE(yes([&](const cmd::Answers& a) { return deleteRole(id, a); }).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_role")), 1);
    // Deleting a row that no longer exists is neither a refusal nor a success: the command reports
    // that there was nothing to do.
    EXPECT_EQ(yes([&](const cmd::Answers& a) { return deleteRole(id, a); }).status, cmd::Status::Nothing);
}

// ---- operators ------------------------------------------------------------------------------------

struct OperatorCase {
    const char* what;
    const char* target;  // "" add, else the a_sn to modify
    const char* name;
    const char* role;
    const char* pwd1;
    const char* pwd2;
    const char* expected;  // the refusal, "" when saved
};
void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.what; }

class OperatorSave : public AccessTest, public ::testing::WithParamInterface<OperatorCase> {};

TEST_P(OperatorSave, RefusesOrSaves)
{
    const OperatorCase& oc = GetParam();
    const QString role = addBuyerRole();
    addOperatorNamed(QStringLiteral("王五"), role, QStringLiteral("Pw.7"));           // 100002
    addOperatorNamed(QStringLiteral("A'B"), role, QString());                          // 100003, stored "A‘B"
    // The whole table is captured, so the comparison after a refusal notices a changed row as well
    // as an added or missing one, which a count would not.
    const QString before = rows(QStringLiteral("select * from jxc_admin order by id"));
    const QString target = QString::fromUtf8(oc.target);
    const OperatorInput in{QString::fromUtf8(oc.name), QString::fromUtf8(oc.role), QString::fromUtf8(oc.pwd1),
                           QString::fromUtf8(oc.pwd2), 0, false};
    const cmd::Outcome r = target.isEmpty() ? addOperator(in) : modifyOperator(operatorId(target), in);
    const QString expected = QString::fromUtf8(oc.expected);
    if (expected.isEmpty()) {
        EXPECT_TRUE(r.isDone()) << r.message.toStdString();
    } else {
        EXPECT_EQ(r.status, cmd::Status::Refused);
        EXPECT_EQ(r.message, expected);
        EXPECT_EQ(rows(QStringLiteral("select * from jxc_admin order by id")), before);
    }
}

// The first case has a blank name and differing passwords, and the name's refusal wins, so the
// name is tested first. Two blanks against an empty repeat is accepted because passwords are
// trimmed before they are compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperatorSave,
    ::testing::Values(
        OperatorCase{"blanks only", "", "  ", "100002", "a", "b", "用户名称必须填写！"},
        OperatorCase{"passwords differ", "", "赵六", "100002", "Pw.7", "Pw.8", "两次密码输入不一致！"},
        OperatorCase{"passwords differ by case", "", "赵六", "100002", "Pw.7", "pw.7", "两次密码输入不一致！"},
        OperatorCase{"a name taken", "", "王五", "100002", "", "", "用户名称不能重复！"},
        OperatorCase{"a name taken, compared in its stored form", "", "A'B", "100002", "", "", "用户名称不能重复！"},
        OperatorCase{"a role that is gone", "", "赵六", "100009", "", "", "所属角色已不存在，请重新选择！"},
        OperatorCase{"modify to another's name", "100002", "admin", "100002", "", "", "用户名称不能重复！"},
        OperatorCase{"modify keeping its own name", "100002", "王五", "100001", "", "", ""},
        OperatorCase{"passwords only blanks on both sides", "", "赵六", "100002", "  ", "", ""},
        OperatorCase{"a new operator", "", "赵六", "100001", "x", "x", ""}));

TEST_F(AccessTest, ModifyKeepsTheBuiltinOperatorAndAnUntypedPassword)
{
    const QString role = addBuyerRole();
    const QString wang = addOperatorNamed(QStringLiteral("王五"), role, QStringLiteral("Pw.7"));
    // Both password edits empty: the stored password stays; the flags follow 停用.
    ASSERT_TRUE(modifyOperator(operatorId(wang), {QStringLiteral("王五"), kBuiltinSn, QString(), QString(), 3.456, true}).isDone());
    // The amount keeps its three decimals, and 停用 sets both flag columns together.
    EXPECT_EQ(rows(QStringLiteral("select r_sn,a_zreoje,a_jy,a_jyt from jxc_admin where a_sn=?"), {wang}),
              QStringLiteral("100001:3.456:True:1"));
    EXPECT_GE(matchOperatorPassword(QStringLiteral("王五"), QStringLiteral("Pw.7")), 0);
    // A typed password replaces the stored one, and turning 停用 off resets both flags.
    ASSERT_TRUE(modifyOperator(operatorId(wang), {QStringLiteral("王五"), role, QStringLiteral("新"), QStringLiteral("新"), 0, false}).isDone());
    EXPECT_GE(matchOperatorPassword(QStringLiteral("王五"), QStringLiteral("新")), 0);
    EXPECT_EQ(rows(QStringLiteral("select a_jy,a_jyt from jxc_admin where a_sn=?"), {wang}), QStringLiteral("False:0"));

    // The built-in operator can be renamed and given a password, never another role or 停用.
    ASSERT_TRUE(modifyOperator(operatorId(kBuiltinSn), {QStringLiteral("boss"), role, QStringLiteral("k"), QStringLiteral("k"), 0, true})
                    .isDone());
    // The input asked for the buyer role and 停用. The command still succeeds, applies the name and
    // password, and leaves the role and flags as they were without telling the caller.
    EXPECT_EQ(rows(QStringLiteral("select a_name,r_sn,a_jy,a_jyt from jxc_admin where a_sn='100001'")),
              QStringLiteral("boss:100001:False:0"));
    EXPECT_GE(matchOperatorPassword(QStringLiteral("boss"), QStringLiteral("k")), 0);
    EXPECT_EQ(modifyOperator(999, {QStringLiteral("x"), role, {}, {}, 0, false}).status, cmd::Status::Nothing);
}

// One deletion attempt: the operator, the business put under the operator's name beforehand, and
// the expected result.
struct DeleteCase {
    const char* what;
    const char* target;    // a_sn
    const char* document;  // a header table with one row under the operator's name, "" none
    const char* expected;  // the refusal, "" when deleted after the question
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.what; }

class OperatorDelete : public AccessTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(OperatorDelete, RefusesInOrderThenAsks)
{
    const DeleteCase& dc = GetParam();
    addOperatorNamed(QStringLiteral("王五"), kBuiltinSn, QString());  // 100002
    const QString target = QString::fromUtf8(dc.target);
    const QString name = text(QStringLiteral("select a_name from jxc_admin where a_sn=?"), {target});
    // The row carries just a number and a name, and the refusal lists such a document as 待审核.
    // Documents are tied to an operator by name, not by number.
    if (*dc.document) c().exec(QStringLiteral("insert into %1 (gl_djh,a_name) values ('X1',?)").arg(QString::fromUtf8(dc.document)), {name});
    QStringList asked;
    const qint64 id = operatorId(target);
    const cmd::Outcome r =
        cmd::run([&](const cmd::Answers& a) { return deleteOperator(id, a); }, cmd::scriptedAnswerer({true}, &asked), {});
    const QString expected = QString::fromUtf8(dc.expected);
    if (expected.isEmpty()) {
        EXPECT_TRUE(r.isDone());
        EXPECT_EQ(asked, QStringList{kOperatorDeleteQuestion});
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_admin where a_sn=?"), {target}), 0);
    } else {
        EXPECT_EQ(r.message, expected);
        // The answerer would have said yes, so an empty list shows that the refusal came before
        // the question.
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_admin where a_sn=?"), {target}), 1);
    }
}

// Business is tested before the built-in rule: 100001 with a receipt gets the business refusal,
// and without one the built-in refusal. The text names the document's kind, number and state.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperatorDelete,
    ::testing::Values(DeleteCase{"purchase receipts", "100002", "jxc_jhd",
                                 "该操作员已发生过业务，不能删除！\r\n\r\n该操作员名下有：\r\n采购进货单 X1（待审核）"},
                      DeleteCase{"sales", "100002", "jxc_lsxsd",
                                 "该操作员已发生过业务，不能删除！\r\n\r\n该操作员名下有：\r\n商品销售单 X1（待审核）"},
                      DeleteCase{"the built-in operator with business", "100001", "jxc_jhd",
                                 "该操作员已发生过业务，不能删除！\r\n\r\n该操作员名下有：\r\n采购进货单 X1（待审核）"},
                      DeleteCase{"the built-in operator", "100001", "", "内置系统管理员不能删除！"},
                      // Every kind counts, not receipts and sales alone.
                      DeleteCase{"only purchase returns", "100002", "jxc_thd",
                                 "该操作员已发生过业务，不能删除！\r\n\r\n该操作员名下有：\r\n采购退货单 X1（待审核）"},
                      DeleteCase{"only a stock take", "100002", "jxc_kcpd",
                                 "该操作员已发生过业务，不能删除！\r\n\r\n该操作员名下有：\r\n库存盘点单 X1（待审核）"},
                      DeleteCase{"no documents", "100002", "", ""}));

// ---- password change ------------------------------------------------------------------------------

struct PasswordCase {
    const char* what;
    const char* current;
    const char* fresh;
    const char* repeated;
    const char* expected;   // the message
    const char* logsInWith;  // the password that works afterwards
};
void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.what; }

class PasswordChange : public AccessTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordChange, ChecksThenStores)
{
    const PasswordCase& pc = GetParam();
    addOperatorNamed(QStringLiteral("王五"), kBuiltinSn, QStringLiteral("Pw.7"));
    // Success and refusal both carry a text in the message, so one comparison covers the two.
    const cmd::Outcome r = changePassword(QStringLiteral("王五"), QString::fromUtf8(pc.current), QString::fromUtf8(pc.fresh),
                                          QString::fromUtf8(pc.repeated));
    EXPECT_EQ(r.message, QString::fromUtf8(pc.expected));
    EXPECT_GE(matchOperatorPassword(QStringLiteral("王五"), QString::fromUtf8(pc.logsInWith)), 0);
}

// The entries are trimmed, so " Pw.7 " passes as the current password and two blanks equal an
// empty repeat. Case still counts, and a quote is ordinary text that simply fails to match.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordChange,
    ::testing::Values(PasswordCase{"new ones differ", "Pw.7", "a1", "a2", "两次密码输入不一致，不能修改密码！", "Pw.7"},
                      PasswordCase{"wrong current", "Pw.8", "a1", "a1", "当前密码错误，不能修改密码！", "Pw.7"},
                      PasswordCase{"current in the wrong case", "pw.7", "a1", "a1", "当前密码错误，不能修改密码！", "Pw.7"},
                      PasswordCase{"a quote in the current one", "x' or ''='", "a1", "a1", "当前密码错误，不能修改密码！", "Pw.7"},
                      PasswordCase{"changed", " Pw.7 ", "It's-(1)", "It's-(1)", "密码修改成功！", "It's-(1)"},
                      PasswordCase{"emptied", "Pw.7", "", "  ", "密码修改成功！", ""}));

TEST_F(AccessTest, EmptiedPasswordIsStoredEmpty)
{
    addOperatorNamed(QStringLiteral("王五"), kBuiltinSn, QStringLiteral("Pw.7"));
    ASSERT_TRUE(changePassword(QStringLiteral("王五"), QStringLiteral("Pw.7"), QString(), QString()).isDone());
    // Empty stays visible as empty, so the login says "初始密码为空".
    EXPECT_EQ(text(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {QStringLiteral("王五")}), QString());
    // An unknown operator gets the same answer as a wrong password; the empty entry does not count
    // as matching a missing row.
    EXPECT_EQ(changePassword(QStringLiteral("无此人"), QString(), QString(), QString()).message, kCurrentPasswordWrong);
}

// ---- the log --------------------------------------------------------------------------------------

class LogView : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        // The first and last entries lie just outside the period 1 to 5 March, by one second
        // before it and at the midnight that ends it. The three between are inside.
        for (const auto& [time, who, note] : {std::tuple{"2024-02-29 23:59:59", "admin", "登录系统"},
                                              std::tuple{"2024-03-01 00:00:00", "王五", "保存采购单 CJ24030110001"},
                                              std::tuple{"2024-03-03 12:00:00", "admin", "折扣50%以上"},
                                              std::tuple{"2024-03-05 23:59:30", "admin", "退出系统"},
                                              std::tuple{"2024-03-06 00:00:00", "admin", "登录系统"}})
            c().exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)"),
                     {QString::fromUtf8(time), QString::fromUtf8(who), QString::fromUtf8(note)});
    }
    QString listed(const QString& key)
    {
        db::Query q(&c(), {});
        openLog(q, QDate(2024, 3, 1), QDate(2024, 3, 5), key);
        QStringList out;
        // Characters 5 to 9 of the time are month and day, so "2024-03-05 23:59:30" is listed as
        // "03-05".
        for (; !q.eof(); q.next()) out << q.field(QStringLiteral("log_time")).asString().mid(5, 5);
        return out.join(QLatin1Char(','));
    }
};

TEST_F(LogView, ListsThePeriodNewestFirstByNoteOrOperator)
{
    // The last minute of the end day is inside.
    EXPECT_EQ(listed(QString()), QStringLiteral("03-05,03-03,03-01"));
    // The key is trimmed and found in the operator's name; this entry's note does not contain it.
    EXPECT_EQ(listed(QStringLiteral(" 王五 ")), QStringLiteral("03-01"));
    EXPECT_EQ(listed(QStringLiteral("cj2403")), QStringLiteral("03-01"));  // without regard to case
    EXPECT_EQ(listed(QStringLiteral("ADMIN")), QStringLiteral("03-05,03-03"));
    // Three notes contain this word, but both 登录系统 entries fall outside the period.
    EXPECT_EQ(listed(QStringLiteral("系统")), QStringLiteral("03-05"));
    EXPECT_EQ(listed(QStringLiteral("50")), QStringLiteral("03-03"));
    // Taken as a wildcard, the sign would match any character and list all three entries.
    EXPECT_EQ(listed(QStringLiteral("_")), QString());  // a LIKE sign is looked for as itself
}

TEST_F(LogView, ClearingNeedsItsRightThenDeletesEverything)
{
    const QString role = addBuyerRole();
    addOperatorNamed(QStringLiteral("王五"), role, QString());
    logInAs(QStringLiteral("王五"));
    QStringList asked;
    // The right is tested before the question is asked, so `asked` stays empty although the
    // answerer would agree.
    cmd::Outcome r = cmd::run(clearLog, cmd::scriptedAnswerer({true}, &asked), {});
    EXPECT_EQ(r.message, QStringLiteral("您没有权限进行清除日志！"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 5);

    logInAs(QStringLiteral("admin"));
    r = cmd::run(clearLog, cmd::scriptedAnswerer({false}, &asked), {});
    EXPECT_EQ(r.status, cmd::Status::Declined);
    // `asked` was still empty after the refused attempt, so this proves that the question came
    // exactly once.
    EXPECT_EQ(asked, QStringList{kClearLogQuestion});
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 5);
    EXPECT_TRUE(yes(clearLog).isDone());
    // Entries outside any shown period go too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 0);
}

// ---- the notepad ------------------------------------------------------------------------------------

TEST_F(AccessTest, NoteRowIsCreatedOnceThenRewritten)
{
    EXPECT_EQ(readNote(), QString());
    saveNote(QStringLiteral("<p>第一</p>"));
    saveNote(QStringLiteral("<p>第二</p>"));
    EXPECT_EQ(readNote(), QStringLiteral("<p>第二</p>"));
    // A second row would follow after a comma, so this also shows that the second save rewrote the
    // first one's row.
    EXPECT_EQ(rows(QStringLiteral("select bq_txt,bq_flag from jxc_bqjl")), QStringLiteral("<p>第二</p>:"));
}

}  // namespace
