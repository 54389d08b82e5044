#include "support/posting/postingfixture.h"

#include "core/appstate.h"
#include "platform/ui/application.h"
#include "posting/forms/auditflow.h"
#include "posting/renumber.h"

#include "platform/db/query.h"

namespace jxc::test {

class RenumberTest : public PostingTest {
protected:
    const QString N = QStringLiteral("XS24030510003");

    qint64 header(const QString& op, int status, const QString& date, const QString& number = {})
    {
        c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,a_name,ls_status,ls_xsrq) values (?,?,?,?)"),
                 {number.isEmpty() ? N : number, op, status, date});
        return c().lastInsertId();
    }
    void lines(const QString& op, int n, const QString& number = {})
    {
        for (int i = 0; i < n; ++i)
            c().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,a_name,g_sn,ls_zsl) values (?,?,'G',1)"),
                     {number.isEmpty() ? N : number, op});
    }
    QString numberOf(qint64 headerId)
    {
        return text(QStringLiteral("select gl_djh from jxc_lsxsd where id=?"), {headerId});
    }
    // The numbers of an operator's lines, distinct and sorted.
    QString lineNumbers(const QString& op)
    {
        db::Query q(&c(), QStringLiteral("q"));
        q.open(QStringLiteral("select distinct gl_djh from jxc_lsxssp where a_name=? order by gl_djh"), {op});
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(QStringLiteral("gl_djh")).asString();
        return out.join(QLatin1Char(','));
    }
    qint64 headers() { return count(QStringLiteral("select count(*) from jxc_lsxsd")); }
};

// Three operators and no audited header: li is first by name and keeps the number although wang
// saved first; wang and zhao get numbers for the dates of their own first headers, with their
// lines, and wang's second pending copy goes.
TEST_F(RenumberTest, ThreeOperatorsWithoutAnAuditedHolder)
{
    const qint64 wang = header(QStringLiteral("wang"), 0, QStringLiteral("2024-03-04 09:00:00"));
    const qint64 li = header(QStringLiteral("li"), 0, QStringLiteral("2024-03-05"));
    const qint64 zhao = header(QStringLiteral("zhao"), 0, QStringLiteral("2024-03-06"));
    const qint64 wang2 = header(QStringLiteral("wang"), 0, QStringLiteral("2024-03-07"));
    lines(QStringLiteral("wang"), 2);
    lines(QStringLiteral("li"), 1);
    lines(QStringLiteral("zhao"), 1);
    lines(QStringLiteral("x"), 1, QStringLiteral("XS24030410007"));  // the 4th already has serial 10007

    posting::renumberDrafts(c(), posting::DocType::XS, N);

    EXPECT_EQ(numberOf(li), N);
    EXPECT_EQ(numberOf(wang), QStringLiteral("XS24030410008"));
    EXPECT_EQ(numberOf(zhao), QStringLiteral("XS24030610001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where id=?"), {wang2}), 0);
    EXPECT_EQ(lineNumbers(QStringLiteral("li")), N);
    EXPECT_EQ(lineNumbers(QStringLiteral("wang")), QStringLiteral("XS24030410008"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where a_name='wang'")), 2);
    EXPECT_EQ(lineNumbers(QStringLiteral("zhao")), QStringLiteral("XS24030610001"));
}

// Two operators: the second by name is renumbered.
TEST_F(RenumberTest, TwoOperators)
{
    const qint64 zhang = header(QStringLiteral("zhang"), 0, QStringLiteral("2024-03-05"));
    const qint64 chen = header(QStringLiteral("chen"), 0, QStringLiteral("2024-03-05"));
    lines(QStringLiteral("zhang"), 1);
    lines(QStringLiteral("chen"), 1);
    posting::renumberDrafts(c(), posting::DocType::XS, N);
    EXPECT_EQ(numberOf(chen), N);
    // the line table's largest serial of 2024-03-05 is N's 10003
    EXPECT_EQ(numberOf(zhang), QStringLiteral("XS24030510004"));
    EXPECT_EQ(lineNumbers(QStringLiteral("zhang")), QStringLiteral("XS24030510004"));
}

// An audited header of li holds the number: li's pending copy goes, wang is renumbered, the
// audited document keeps the number.
TEST_F(RenumberTest, AnAuditedHolderKeepsTheNumber)
{
    const qint64 audited = header(QStringLiteral("li"), 1, QStringLiteral("2024-03-05"));
    const qint64 liCopy = header(QStringLiteral("li"), 0, QStringLiteral("2024-03-05"));
    const qint64 wang = header(QStringLiteral("wang"), 0, QStringLiteral("2024-03-02"));
    lines(QStringLiteral("li"), 2);
    lines(QStringLiteral("wang"), 1);
    posting::renumberDrafts(c(), posting::DocType::XS, N);
    EXPECT_EQ(numberOf(audited), N);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where id=?"), {liCopy}), 0);
    EXPECT_EQ(numberOf(wang), QStringLiteral("XS24030210001"));
    EXPECT_EQ(lineNumbers(QStringLiteral("wang")), QStringLiteral("XS24030210001"));
    EXPECT_EQ(lineNumbers(QStringLiteral("li")), N);
}

// With an audited holder every pending group is renumbered, also the one first by name; when only
// the holder's own copies are pending they simply go.
TEST_F(RenumberTest, AnAuditedHolderWithThreeOperators)
{
    header(QStringLiteral("wang"), 1, QStringLiteral("2024-03-05"));
    const qint64 li = header(QStringLiteral("li"), 0, QStringLiteral("2024-03-05"));
    const qint64 zhao = header(QStringLiteral("zhao"), 0, QStringLiteral("2024-03-05"));
    header(QStringLiteral("wang"), 0, QStringLiteral("2024-03-05"));
    lines(QStringLiteral("li"), 1);
    lines(QStringLiteral("zhao"), 1);
    posting::renumberDrafts(c(), posting::DocType::XS, N);
    EXPECT_EQ(numberOf(li), QStringLiteral("XS24030510004"));
    EXPECT_EQ(numberOf(zhao), QStringLiteral("XS24030510005"));
    EXPECT_EQ(headers(), 3);

    const QString m = QStringLiteral("XS24030510009");
    header(QStringLiteral("chen"), 1, QStringLiteral("2024-03-05"), m);
    header(QStringLiteral("chen"), 0, QStringLiteral("2024-03-05"), m);
    posting::renumberDrafts(c(), posting::DocType::XS, m);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh=?"), {m}), 1);
}

// One header only: nothing changes, even when other operators' lines carry the number; types
// without drafts to separate do nothing.
TEST_F(RenumberTest, OneHeaderOrAnotherTypeChangesNothing)
{
    const qint64 li = header(QStringLiteral("li"), 0, QStringLiteral("2024-03-05"));
    lines(QStringLiteral("wang"), 1);
    posting::renumberDrafts(c(), posting::DocType::XS, N);
    EXPECT_EQ(numberOf(li), N);
    EXPECT_EQ(lineNumbers(QStringLiteral("wang")), N);

    header(QStringLiteral("wang"), 0, QStringLiteral("2024-03-05"));
    posting::renumberDrafts(c(), posting::DocType::LY, N);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh=?"), {N}), 2);
}

// The purchase tables: a receipt's drafts are separated on the receipt tables.
TEST_F(RenumberTest, PurchaseReceiptDrafts)
{
    const QString n = QStringLiteral("CJ24030510001");
    c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,a_name,j_status,j_jhrq) values (?,'li',0,'2024-03-05'),"
                            "(?,'wang',0,'2024-03-05')"),
             {n, n});
    c().exec(QStringLiteral("insert into jxc_jhsp (gl_djh,a_name,g_sn,jh_zsl) values (?,'wang','G',1)"), {n});
    posting::renumberDrafts(c(), posting::DocType::CJ, n);
    EXPECT_EQ(text(QStringLiteral("select gl_djh from jxc_jhd where a_name='wang'")), QStringLiteral("CJ24030510002"));
    EXPECT_EQ(text(QStringLiteral("select gl_djh from jxc_jhsp where a_name='wang'")), QStringLiteral("CJ24030510002"));
}

// Two groups renumbered for one date when the first has no lines: the line table alone would hand
// both the same number; the second draws past the one the first header now holds.
TEST_F(RenumberTest, RenumberedGroupsNeverShareANumber)
{
    header(QStringLiteral("li"), 0, QStringLiteral("2024-03-05"));
    const qint64 wang = header(QStringLiteral("wang"), 0, QStringLiteral("2024-03-05"));
    const qint64 zhao = header(QStringLiteral("zhao"), 0, QStringLiteral("2024-03-05"));
    lines(QStringLiteral("zhao"), 1);
    posting::renumberDrafts(c(), posting::DocType::XS, N);
    // the line table's largest of the day is N (10003): wang 10004; zhao's lines still carry N, so
    // the line table alone would give 10004 again
    EXPECT_EQ(numberOf(wang), QStringLiteral("XS24030510004"));
    EXPECT_EQ(numberOf(zhao), QStringLiteral("XS24030510005"));
    EXPECT_EQ(lineNumbers(QStringLiteral("zhao")), QStringLiteral("XS24030510005"));
}

// A failure after a header was renumbered leaves headers and lines together under the old number.
TEST_F(RenumberTest, AFailureKeepsHeaderAndLinesTogether)
{
    header(QStringLiteral("li"), 0, QStringLiteral("2024-03-05"));
    const qint64 wang = header(QStringLiteral("wang"), 0, QStringLiteral("2024-03-05"));
    lines(QStringLiteral("wang"), 1);
    failAt(QStringLiteral("update jxc_lsxssp"), 1);
    EXPECT_THROW(posting::renumberDrafts(c(), posting::DocType::XS, N), db::DbError);
    clearFailure();
    EXPECT_EQ(numberOf(wang), N);
    EXPECT_EQ(lineNumbers(QStringLiteral("wang")), N);
}

// A draft's date stored in another form than yyyy-MM-dd, met when its audit renumbers the drafts
// that share its number: the clerk reads in Chinese which document's date is not a date, how dates
// are written and what to do, and nothing of the drafts moved.
TEST_F(RenumberTest, ADraftDateInAnotherFormIsNamedWithItsNumberAndNothingMoves)
{
    const qint64 li = header(QStringLiteral("li"), 0, QStringLiteral("2024-03-05"));
    const qint64 wang = header(QStringLiteral("wang"), 0, QStringLiteral("2024/03/05"));
    lines(QStringLiteral("li"), 1);
    lines(QStringLiteral("wang"), 1);
    resetProgramEnd();
    EXPECT_FALSE(ui::guarded([&] { posting::runAudit(posting::DocType::XS, N); }));
    EXPECT_EQ(dialogs->lastText(),
              QStringLiteral("单据 XS24030510003 的日期“2024/03/05”不是有效的日期，刚才的操作没有完成。"
                             "日期要写成“年-月-日”（yyyy-MM-dd，如 2024-01-05），请改正单据的日期后再试。"));
    EXPECT_FALSE(programEnding());
    EXPECT_EQ(numberOf(li), N);
    EXPECT_EQ(numberOf(wang), N);
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(lineNumbers(QStringLiteral("wang")), N);
}

}  // namespace jxc::test
