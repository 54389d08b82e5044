// The role, operator, log and notepad commands under fault: each statement fails once in turn;
// the database stays exactly as it was and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "admin/logview.h"
#include "admin/notepad.h"
#include "admin/operators.h"
#include "admin/rightpositions.h"
#include "admin/roles.h"
#include "admin/systemsettings.h"
#include "core/loginstate.h"
#include "support/posting/postingfixture.h"

using namespace jxc;
using namespace jxc::admin;

namespace {

// Fixture holding role 100002, operator 王五 (also 100002) with that role, and a log row. Within a
// test the steps build on one another, because each everyStatementFails call ends with one clean
// run whose changes stay.
class AdminFaults : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // These outlive the fixture object, so TearDown empties both and no signed-in operator
        // carries over into the next test.
        adminName = QStringLiteral("admin");
        adminRole = kBuiltinSn;
        ASSERT_TRUE(saveRole(0, {QStringLiteral("采购员"), rights('1')}).isDone());  // 100002
        ASSERT_TRUE(addOperator({QStringLiteral("王五"), QStringLiteral("100002"), QStringLiteral("Pw.7"),
                                 QStringLiteral("Pw.7"), 0, false})
                        .isDone());  // 100002
        // Guarantees clearLog at least one row to remove.
        c().exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-01 08:00:00','admin','登录系统')"));
    }
    void TearDown() override
    {
        adminName.clear();
        adminRole.clear();
        PostingTest::TearDown();
    }
    // Builds one string per right group, as long as the group has children, filled with the tick:
    // a group of three gives "111" for '1' and "000" for '0'.
    static QStringList rights(QChar tick)
    {
        QStringList out;
        for (const RightGroup& g : rightGroups()) out << QString(g.children.size(), tick);
        return out;
    }
    // Any table other than jxc_role is looked up by a_sn. The table and column names are spliced
    // into the statement; only the number is bound.
    qint64 id(const QString& table, const QString& sn)
    {
        return text(QStringLiteral("select id from %1 where %2=?").arg(table, table == QLatin1String("jxc_role") ? QStringLiteral("r_sn")
                                                                                                         : QStringLiteral("a_sn")),
                    {sn})
            .toLongLong();
    }
    // Every statement of the command (run with every question answered Yes) fails once.
    void everyStatementFails(const cmd::Command& command)
    {
        auto runIt = [&] {
            // The answerer is built anew on every run, so each failing run gets the same answers
            // as the counting run. An injected database error must leave this lambda as an
            // exception; the status check is reached only when the command returns.
            const cmd::Outcome r = cmd::run(command, cmd::scriptedAnswerer({true, true}), {});
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        };
        test::everyStatementLeavesNothing(c(), runIt);
    }
};

TEST_F(AdminFaults, RoleSaves)
{
    everyStatementFails([](const cmd::Answers&) { return saveRole(0, {QStringLiteral("仓管员"), rights('0')}); });
    // The role from SetUp, which 王五 holds; the clean run above has added 100003, deleted below as
    // the spare that no operator here holds.
    const qint64 role = id(QStringLiteral("jxc_role"), QStringLiteral("100002"));
    everyStatementFails([&](const cmd::Answers&) { return saveRole(role, {QStringLiteral("采购主管"), rights('0')}); });
    EXPECT_EQ(text(QStringLiteral("select r_name from jxc_role where r_sn='100002'")), QStringLiteral("采购主管"));
    const qint64 spare = id(QStringLiteral("jxc_role"), QStringLiteral("100003"));
    everyStatementFails([&](const cmd::Answers& a) { return deleteRole(spare, a); });
}

TEST_F(AdminFaults, OperatorSavesDeleteAndPaste)
{
    everyStatementFails([](const cmd::Answers&) {
        return addOperator({QStringLiteral("赵六"), QStringLiteral("100002"), QStringLiteral("x"), QStringLiteral("x"), 1.5, false});
    });
    // 王五 from SetUp; 赵六, just added, is 100003.
    const qint64 wang = id(QStringLiteral("jxc_admin"), QStringLiteral("100002"));
    everyStatementFails([&](const cmd::Answers&) {
        return modifyOperator(wang, {QStringLiteral("王五五"), kBuiltinSn, QStringLiteral("n"), QStringLiteral("n"), 0, true});
    });
    // Taken after the clean modification, so the copy carries the new name. Pasting yields number
    // 100004 and the name "复制 " + "王五五" + "100004", checked at the end.
    const CopiedOperator copy = *copyOperator(wang);
    everyStatementFails([&](const cmd::Answers&) { return pasteOperator(copy); });
    const qint64 zhao = id(QStringLiteral("jxc_admin"), QStringLiteral("100003"));
    everyStatementFails([&](const cmd::Answers& a) { return deleteOperator(zhao, a); });
    EXPECT_EQ(text(QStringLiteral("select a_name from jxc_admin where a_sn='100004'")), QStringLiteral("复制 王五五100004"));
}

TEST_F(AdminFaults, PasswordChangeLogClearingAndNote)
{
    // The old password must still be Pw.7 on every run, so a failed change that kept the new one
    // would also spoil the runs after it.
    everyStatementFails([](const cmd::Answers&) {
        return changePassword(QStringLiteral("王五"), QStringLiteral("Pw.7"), QStringLiteral("n"), QStringLiteral("n"));
    });
    everyStatementFails(clearLog);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), 0);
    // Two passes: the second saves over the note that the first pass's clean run left, and the
    // final check expects only the second text.
    for (const char* note : {"<p>甲</p>", "<p>乙</p>"})
        everyStatementFails([&](const cmd::Answers&) {
            saveNote(QString::fromUtf8(note));
            // A failure in saveNote shows only as an exception, so reaching this line counts as
            // done.
            return cmd::Outcome::done();
        });
    EXPECT_EQ(text(QStringLiteral("select bq_txt from jxc_bqjl")), QStringLiteral("<p>乙</p>"));
}

// The first-use guide's company page, which checks the settings right before it writes.
TEST_F(AdminFaults, GuideCompanyPage)
{
    everyStatementFails([](const cmd::Answers&) {
        return saveGuideCompany({QStringLiteral("星河贸易"), QStringLiteral("星河"), QStringLiteral("021-1"), {}, QStringLiteral("东街"), {}});
    });
    // The name can only come from the closing clean run, since each failed run is checked to leave
    // the database unchanged.
    EXPECT_EQ(text(QStringLiteral("select c_name from jxc_company")), QStringLiteral("星河贸易"));
}

}  // namespace
