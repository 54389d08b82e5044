// Projects and departments: unique project names in their stored form, the built-in project, the
// renames carried into the documents and the ledger, departments in use, the next code.

#include "support/posting/docfixture.h"

#include "stockdocs/depts.h"

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

using namespace jxc::stockdocs;

// Base for the project and department tests. The helpers turn a project name or a department code
// into the row id that the delete and rename calls take, so the tests never hard-code ids.
class DeptsTest : public DocTest {
protected:
    // count() reads one number, here the id itself and not a row count. The name has to be given
    // in its stored form, trimmed, because the comparison is exact.
    qint64 projectId(const QString& name) { return count(QStringLiteral("select id from jxc_xmb where xm_name=?"), {name}); }
    // Looks up by code because department names may repeat, so a name could match several rows.
    qint64 deptId(const QString& code) { return count(QStringLiteral("select id from jxc_dept where de_sn=?"), {code}); }
};

struct NameCase {
    const char* name;
    const char* typed;
    // Also selects the branch of the test: an empty string means the add must succeed, and only
    // then is stored compared.
    const char* refusal;  // "" when added
    const char* stored;
};

class ProjectNameTest : public DeptsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProjectNameTest, NamesAreRequiredAndUniqueInTheirStoredForm)
{
    // Gives SameAfterSanitising something to collide with. The typed quote differs from the stored
    // one, so the duplicate is found only if the new name is converted before it is compared.
    ASSERT_TRUE(addProject(QStringLiteral("甲'项目")).isDone());  // stored with a full-width quote
    const NameCase& n = GetParam();
    QString code;
    const cmd::Outcome o = addProject(QString::fromUtf8(n.typed), &code);
    if (*n.refusal) {
        EXPECT_EQ(o.message, QString::fromUtf8(n.refusal));
        // The built-in project and the one added above; a refused name leaves no third row.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xmb")), 2);
    } else {
        ASSERT_TRUE(o.isDone());
        // Third project, third code: the built-in one and the quoted one come before it.
        EXPECT_EQ(code, QStringLiteral("100003"));
        EXPECT_EQ(text(QStringLiteral("select xm_name from jxc_xmb where xm_sn=?"), {code}), QString::fromUtf8(n.stored));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ProjectNameTest,
                         ::testing::Values(NameCase{"Empty", "   ", "项目名称必须填写！", ""},
                                           NameCase{"TheDefault", " 默认项目 ", "项目名称不能重复！", ""},
                                           NameCase{"SameAfterSanitising", "甲'项目", "项目名称不能重复！", ""},
                                           NameCase{"New", " 乙项目 ", "", "乙项目"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeptsTest, TheBuiltInProjectStaysAndOthersGoWithTheirNamesLeftOnDocuments)
{
    EXPECT_EQ(deleteProject(projectId(QStringLiteral("默认项目"))).message, kBuiltInProject);
    ASSERT_TRUE(addProject(QStringLiteral("乙")).isDone());
    writeRequisition(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"), {}, QStringLiteral("100001"), QStringLiteral("乙"));
    ASSERT_TRUE(deleteProject(projectId(QStringLiteral("乙"))).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xmb")), 1);
    // The requisition holds the project name as its own text, so it outlives the project row.
    EXPECT_EQ(text(QStringLiteral("select xm_name from jxc_bmlyd")), QStringLiteral("乙"));
}

TEST_F(DeptsTest, ARenameIsCarriedIntoDocumentsAndLedgerAndASameNameChangesNothingElse)
{
    ASSERT_TRUE(addProject(QStringLiteral("乙")).isDone());
    ASSERT_TRUE(addProject(QStringLiteral("丙")).isDone());
    writeRequisition(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"), {}, QStringLiteral("100001"), QStringLiteral("乙"));
    writeRequisitionReturn(QStringLiteral("LT24030510001"), QStringLiteral("2024-03-05"), {}, QStringLiteral("100001"), QStringLiteral("乙"));
    // Written by hand so that the rename has a ledger row to carry the name into.
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,g_sn,xm_name) values ('ly','LY24030510001','G1','乙')"));
    const qint64 id = projectId(QStringLiteral("乙"));
    EXPECT_EQ(renameProject(id, QStringLiteral("丙")).message, kProjectNameTaken);
    // Trims to the project's current name, so the uniqueness check must not count the project
    // itself as a duplicate.
    ASSERT_TRUE(renameProject(id, QStringLiteral(" 乙 ")).isDone());
    // The requisition and its return share this table, hence two rows. They also show that the
    // refused rename to 丙 touched no document.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_bmlyd where xm_name='乙'")), 2);
    ASSERT_TRUE(renameProject(id, QStringLiteral("丁")).isDone());
    EXPECT_EQ(rows(QStringLiteral("select xm_name from jxc_bmlyd order by id")), QStringLiteral("丁,丁"));
    EXPECT_EQ(text(QStringLiteral("select xm_name from jxc_goodslist")), QStringLiteral("丁"));
    EXPECT_EQ(text(QStringLiteral("select xm_name from jxc_xmb where id=?"), {id}), QStringLiteral("丁"));
}

TEST_F(DeptsTest, ADepartmentInUseStaysANewOneGetsTheNextCodeAndARenameFollowsOnlyItsOwnRows)
{
    // One department is used by a requisition and the other by a production receipt, so the in-use
    // check must cover both kinds. 100004 has no documents and can go.
    writeRequisition(QStringLiteral("LY24030510001"), QStringLiteral("2024-03-05"), {}, QStringLiteral("100002"));
    writeProductionReceipt(QStringLiteral("SC24030510001"), QStringLiteral("2024-03-05"), {}, QStringLiteral("100003"));
    EXPECT_EQ(deleteDepartment(deptId(QStringLiteral("100002"))).message, kDeptInUse);
    EXPECT_EQ(deleteDepartment(deptId(QStringLiteral("100003"))).message, kDeptInUse);
    ASSERT_TRUE(deleteDepartment(deptId(QStringLiteral("100004"))).isDone());

    QString code;
    EXPECT_EQ(addDepartment(QStringLiteral("  "), &code).message, kDeptNameRequired);
    // One above the highest code, whatever was deleted below it; names may repeat.
    ASSERT_TRUE(addDepartment(QStringLiteral("生产部"), &code).isDone());
    // 100005 is still the highest code, so the next is 100006 and the gap at 100004 is not
    // refilled.
    EXPECT_EQ(code, QStringLiteral("100006"));

    // The department's rows follow a rename; a supplier row with the same code and another name stays.
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,ghs_sn,ghs_name) values ('ly','100002','生产部'),"
                            "('cj','100002','供货商甲')"));
    // 100002 and the new 100006 are both called 生产部 at this point, so the code picks the one to
    // rename.
    ASSERT_TRUE(renameDepartment(deptId(QStringLiteral("100002")), QStringLiteral("一车间")).isDone());
    EXPECT_EQ(rows(QStringLiteral("select ghs_name from jxc_goodslist order by id")), QStringLiteral("一车间,供货商甲"));
}

}  // namespace
}  // namespace jxc::test
