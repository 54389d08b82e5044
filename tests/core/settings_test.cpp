// The settings cache, the flag tests and the right checks, against a start-up account set with its
// factory rows.

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/db/dberror.h"
#include "support/fixtures.h"

#include <QVariant>

using namespace jxc;

namespace {

// Holds the logged-in operator and the cached settings at a known start for each test. They live
// in globals shared by the whole process, so they are cleared before and after: a value loaded by
// one test would otherwise pass for one loaded by the next.
class SettingsTest : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        // The base comes up first and goes down last, so the globals are set and cleared while its
        // account set is there.
        test::DataModuleTest::SetUp();
        resetSettings();
        adminName = QStringLiteral("admin");
        // hasRight goes by this role number, and setRights writes to the same role, so the two
        // must stay equal.
        adminRole = QStringLiteral("100001");
    }
    void TearDown() override
    {
        resetSettings();
        adminName.clear();
        adminRole.clear();
        test::DataModuleTest::TearDown();
    }
    // Stores a new rights text for role 100001. The column name is joined into the SQL because a
    // placeholder can stand for a value but not for a name, so pass fixed column names here.
    static void setRights(const QString& column, const QString& rights)
    {
        execSql(QStringLiteral("update jxc_role set ") + column + QStringLiteral("=? where r_sn='100001'"), {rights});
    }
};

// ---- flags --------------------------------------------------------------------------------------

struct FlagCase {
    const char* text;
    // False for the empty text, "0" and "False".
    bool trueFlag;  // isTrueFlag
    // False for "0" and "False"; the empty text counts as on here.
    bool notOff;    // the in-place test of the windows
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FlagCase. The quotes make the empty text and the leading space of " 0" visible in a failure.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagTest, SharedTestAndInPlaceTestDifferOnlyOnEmpty)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(isTrueFlag(text), GetParam().trueFlag) << GetParam().text;
    EXPECT_EQ(isFlagNotOff(text), GetParam().notOff) << GetParam().text;
}

// The empty text is the one row where the two columns differ. "false" and " 0" count as on, which
// shows that the comparison is exact: case is not folded and blanks are not trimmed.
INSTANTIATE_TEST_SUITE_P(Texts, FlagTest,
                         ::testing::Values(FlagCase{"", false, true}, FlagCase{"0", false, false},
                                           FlagCase{"False", false, false}, FlagCase{"True", true, true},
                                           FlagCase{"false", true, true}, FlagCase{"1", true, true},
                                           FlagCase{"2", true, true}, FlagCase{"yes", true, true},
                                           FlagCase{" 0", true, true}));

// ---- rights -------------------------------------------------------------------------------------

TEST(RightAt, PositionsAreOneBasedAndOnlyOneGrants)
{
    // Position 1 is '1', 2 is '0', 3 is a character other than '1' and 4 is '1' again; 5 lies past
    // the end and 0 before the start. Anything but a '1' at a real position refuses.
    const QString rights = QStringLiteral("10x1");
    EXPECT_TRUE(rightAt(rights, 1));
    EXPECT_FALSE(rightAt(rights, 2));
    EXPECT_FALSE(rightAt(rights, 3));
    EXPECT_TRUE(rightAt(rights, 4));
    EXPECT_FALSE(rightAt(rights, 5));
    EXPECT_FALSE(rightAt(rights, 0));
    EXPECT_FALSE(rightAt(QString(), 1));
}

TEST_F(SettingsTest, HasRightReadsTheRoleOfTheLoggedInOperatorEachTime)
{
    // Thirteen characters with a '1' at positions 2 and 13, so 14 asks past the end and is
    // refused.
    setRights(QStringLiteral("cggl"), QStringLiteral("0100000000001"));
    EXPECT_FALSE(hasRight(QStringLiteral("cggl"), 1));
    EXPECT_TRUE(hasRight(QStringLiteral("cggl"), 2));
    EXPECT_TRUE(hasRight(QStringLiteral("cggl"), 13));
    EXPECT_FALSE(hasRight(QStringLiteral("cggl"), 14));
    // A change made meanwhile counts at once.
    setRights(QStringLiteral("cggl"), QStringLiteral("1"));
    EXPECT_TRUE(hasRight(QStringLiteral("cggl"), 1));
    // The other columns are independent; the factory role has 60 positions.
    EXPECT_TRUE(hasRight(QStringLiteral("xsgl"), 60));
    // One past the last position, so a full rights text still refuses what it does not list.
    EXPECT_FALSE(hasRight(QStringLiteral("xsgl"), 61));
    // No such column is ever put into the SQL.
    EXPECT_FALSE(hasRight(QStringLiteral("cggl from jxc_role --"), 1));
    // A role number without a row grants nothing, even for a column where the previous role had
    // the right.
    adminRole = QStringLiteral("999999");
    EXPECT_FALSE(hasRight(QStringLiteral("xsgl"), 1));
}

// Here the role comes from the operator's own row in jxc_admin, found by name, and not from
// adminRole. The logged-in admin has position 12 while the named operator lacks it, so a mix-up of
// the two would show.
TEST_F(SettingsTest, OperatorHasRightReadsTheNamedOperatorsRole)
{
    // Twelve zeros and a '1': this role holds position 13 and nothing else.
    execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl) values ('100002','录入员','0000000000001')"));
    execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100002','张三','100002','',0)"));
    EXPECT_FALSE(operatorHasRight(QStringLiteral("cggl"), 12, QStringLiteral("张三")));
    EXPECT_TRUE(operatorHasRight(QStringLiteral("cggl"), 13, QStringLiteral("张三")));
    EXPECT_TRUE(operatorHasRight(QStringLiteral("cggl"), 12, QStringLiteral("admin")));
    // A name without an operator row has no rights and raises no error.
    EXPECT_FALSE(operatorHasRight(QStringLiteral("cggl"), 1, QStringLiteral("nobody")));
}

// ---- loadSettings -------------------------------------------------------------------------------

TEST_F(SettingsTest, FactorySettingsAfterLoad)
{
    loadSettings();
    EXPECT_EQ(csCgdj, QStringLiteral("2"));
    EXPECT_EQ(csXsdj, QStringLiteral("1"));
    // Switches are cached as the texts "True" and "False", spelled exactly so, which is what the
    // flag tests compare with.
    EXPECT_EQ(csKc, QStringLiteral("True"));
    EXPECT_EQ(csYsdh, QStringLiteral("False"));
    EXPECT_EQ(csHbfh, QStringLiteral("￥"));
    EXPECT_EQ(csXsjgts, QStringLiteral("1"));
    EXPECT_EQ(csActivatets, QStringLiteral("1"));
    EXPECT_EQ(csCs013, QStringLiteral("True"));
    EXPECT_EQ(csZdzk, QStringLiteral("0"));
    // QString compares a null and an empty text as equal, so this holds for either.
    EXPECT_EQ(csMchid, QString());
    EXPECT_EQ(moneyDecimals, 2);
    EXPECT_EQ(qtyDecimals, 2);
    EXPECT_EQ(totalDecimals, QStringLiteral("2"));  // cs_zjews off: the price decimals
    EXPECT_EQ(uiFontSize, 8);
    EXPECT_EQ(companyName, getSqlValue(QStringLiteral("select c_name from jxc_company")));
    // Without this, the line above would also pass if both sides were empty.
    EXPECT_FALSE(companyName.isEmpty());
    EXPECT_TRUE(showCostPrice);
    EXPECT_TRUE(showSalePrice);
    EXPECT_EQ(cgjhReport, QStringLiteral("cgjh.fr3"));
    EXPECT_EQ(spxsReport, QStringLiteral("spxs.fr3"));
    EXPECT_EQ(xsthReport, QStringLiteral("xsth.fr3"));
    EXPECT_EQ(mailDue, QStringLiteral("0"));
}

// One settings row and what must come of it: xsws gives the price decimals, cbjs the quantity
// decimals, zjews switches on separate decimals for totals and jews holds them. The inputs are
// QVariant so that a column can also be set to null.
struct DecimalsCase {
    QVariant xsws, cbjs, zjews, jews;
    int money, qty;
    const char* total;
};
// A null column prints as nothing, so the first row reads "9/-1/true/".
void PrintTo(const DecimalsCase& c, std::ostream* os)
{
    *os << c.xsws.toString().toStdString() << '/' << c.cbjs.toString().toStdString() << '/'
        << c.zjews.toString().toStdString() << '/' << c.jews.toString().toStdString();
}

// SettingsTest already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class DecimalsTest : public SettingsTest, public ::testing::WithParamInterface<DecimalsCase> {};

TEST_P(DecimalsTest, BoundsAndTotalsFollowThePriceDecimalsUnlessTheirOwn)
{
    const DecimalsCase& c = GetParam();
    execSql(QStringLiteral("update jxc_xtcs set cs_xsws=?,cs_cbjs=?,cs_zjews=?,cs_jews=?"),
            {c.xsws, c.cbjs, c.zjews, c.jews});
    loadSettings();
    EXPECT_EQ(moneyDecimals, c.money);
    EXPECT_EQ(qtyDecimals, c.qty);
    EXPECT_EQ(totalDecimals, QString::fromLatin1(c.total));
}

// Decimals from 0 to 8 are kept, and -1 and 9 become 2. Totals take jews when zjews is on and the
// value is usable: {4, 2, true, 3} gives "3", but with the switch off "4", the price decimals. A
// null or a 9 in jews also falls back to the price decimals, while 0 is a valid choice of its own,
// as {8, 8, true, 0} shows.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalsTest,
    ::testing::Values(DecimalsCase{9, -1, true, QVariant(), 2, 2, "2"}, DecimalsCase{4, 2, false, 3, 4, 2, "4"},
                      DecimalsCase{4, 2, true, 3, 4, 2, "3"}, DecimalsCase{2, 0, true, 9, 2, 0, "2"},
                      DecimalsCase{8, 8, true, 0, 8, 8, "0"}, DecimalsCase{0, 9, false, 7, 0, 2, "0"}));

TEST_F(SettingsTest, TotalDecimalsThatAreNotANumberReachTheCaller)
{
    if (test::onServer()) GTEST_SKIP() << "an integer column of the server refuses a text, so none can be read back";
    // The switch has to be on, here as -1, for the text in cs_jews to matter. The failed
    // conversion is thrown to the caller, unlike a settings table that cannot be read, which
    // loadSettings passes over.
    execSql(QStringLiteral("update jxc_xtcs set cs_zjews=-1,cs_jews='x'"));
    EXPECT_THROW(loadSettings(), db::DbError);
}

TEST_F(SettingsTest, FontSizeIsTheIndexPlusEight)
{
    // Index 2 gives 2 + 8 = 10; a null counts as index 0 and gives 8.
    execSql(QStringLiteral("update jxc_xtcs set cs_cs031=2"));
    loadSettings();
    EXPECT_EQ(uiFontSize, 10);
    execSql(QStringLiteral("update jxc_xtcs set cs_cs031=null"));
    loadSettings();
    EXPECT_EQ(uiFontSize, 8);
}

TEST_F(SettingsTest, AnUnreadableSettingsRowKeepsTheLastValues)
{
    // Both values differ from the factory ones (￥ and 2), so keeping them can be told apart from
    // falling back to defaults.
    execSql(QStringLiteral("update jxc_xtcs set cs_hbfh='$',cs_xsws=4"));
    loadSettings();
    // Stops here if the first load did not take, since the checks after the drop would then prove
    // nothing.
    ASSERT_EQ(csHbfh, QStringLiteral("$"));
    execSql(QStringLiteral("drop table jxc_xtcs"));
    // The query fails now, yet the call must return normally and leave the cache as it was.
    loadSettings();
    EXPECT_EQ(csHbfh, QStringLiteral("$"));
    EXPECT_EQ(moneyDecimals, 4);
    EXPECT_EQ(totalDecimals, QStringLiteral("4"));
}

// Position 12 of qtcz shows cost prices and 13 sale prices. loadSettings picks the report
// templates from these two rights, so a change of rights reaches the reports with the next load.
TEST_F(SettingsTest, PriceRightsChooseTheTemplates)
{
    setRights(QStringLiteral("qtcz"), QStringLiteral("11111111111"));  // positions 12 and 13 missing
    loadSettings();
    EXPECT_FALSE(showCostPrice);
    EXPECT_FALSE(showSalePrice);
    EXPECT_EQ(cgjhReport, QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(spxsReport, QStringLiteral("spxs4.fr3"));
    EXPECT_EQ(xsthReport, QStringLiteral("xsth4.fr3"));

    setRights(QStringLiteral("qtcz"), QStringLiteral("0000000000010"));  // cost only
    loadSettings();
    EXPECT_TRUE(showCostPrice);
    EXPECT_FALSE(showSalePrice);
    EXPECT_EQ(cgjhReport, QStringLiteral("cgjh.fr3"));
    // spxs4 is chosen with neither right and with cost alone, so the missing sale right decides
    // here; cgjh above returns to its full template as soon as cost is allowed.
    EXPECT_EQ(spxsReport, QStringLiteral("spxs4.fr3"));
}

TEST_F(SettingsTest, BackupSettings)
{
    // With no backup row the texts are empty and the hours 0, not the values of an earlier load.
    execSql(QStringLiteral("delete from jxc_backup"));
    loadSettings();
    EXPECT_EQ(backAuto, QString());
    EXPECT_EQ(backExit, QString());
    EXPECT_EQ(backHours, 0);

    execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_exit) values (?,12,?)"), {true, false});
    loadSettings();
    // Both columns were bound from a bool, yet they come back spelled differently: "1" for
    // back_auto and "False" for back_exit. Code that compares these texts must allow for that.
    EXPECT_EQ(backAuto, QStringLiteral("1"));
    EXPECT_EQ(backExit, QStringLiteral("False"));
    EXPECT_EQ(backHours, 12);
}

struct MailCase {
    bool send;
    const char* date;
    const char* due;
};
void PrintTo(const MailCase& c, std::ostream* os) { *os << (c.send ? "send " : "off ") << '"' << c.date << '"'; }

class MailDueTest : public SettingsTest, public ::testing::WithParamInterface<MailCase> {};

// Mail is due when sending is on and the stored date lies before today. An empty date counts as
// not yet sent, and a date after today is not due, so the check is for an earlier date and not
// merely a different one.
TEST_P(MailDueTest, DueWhenSendingAndNotYetSentToday)
{
    execSql(QStringLiteral("update jxc_email set e_send=?,e_date=?"), {GetParam().send, QString::fromLatin1(GetParam().date)});
    loadSettings();
    EXPECT_EQ(mailDue, QString::fromLatin1(GetParam().due));
}

// The clock is pinned to 2024-03-05.
INSTANTIATE_TEST_SUITE_P(Dates, MailDueTest,
                         ::testing::Values(MailCase{true, "2024-03-04", "1"}, MailCase{true, "2024-03-05", "0"},
                                           MailCase{true, "", "1"}, MailCase{false, "2024-03-04", "0"},
                                           MailCase{true, "2024-03-06", "0"}));

// A mail table that cannot be read means not due, and the rest of the load is not stopped by it.
TEST_F(SettingsTest, MissingMailSettingsAreNotDue)
{
    execSql(QStringLiteral("drop table jxc_email"));
    loadSettings();
    EXPECT_EQ(mailDue, QStringLiteral("0"));
}

// ---- operation log ------------------------------------------------------------------------------

TEST_F(SettingsTest, LogRowsCarryTimeOperatorAndANoteCutTo200Characters)
{
    // 199 + 2 + 49 = 250 characters, so the cut at 200 keeps the x's and the 'y' and drops
    // everything from the 'z' on.
    const QString note = QString(199, QLatin1Char('x')) + QStringLiteral("yz") + QString(49, QLatin1Char('w'));
    writeLog(note);
    // A character of two UTF-16 units at the cut is left out whole.
    writeLog(QString(199, QLatin1Char('x')) + QString::fromUcs4(U"\U00020000") + QStringLiteral("tail"));
    db::Query q(&currentDb(), QStringLiteral("QueryLog"));
    // Ordered by id so that the rows come back in the order they were written.
    q.open(QStringLiteral("select log_time,a_name,log_note from jxc_log order by id"));
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("log_time")).asString(), QStringLiteral("2024-03-05 10:22:00"));
    EXPECT_EQ(q.field(QStringLiteral("a_name")).asString(), QStringLiteral("admin"));
    EXPECT_EQ(q.field(QStringLiteral("log_note")).asString(), note.left(200));
    q.next();
    // The wide character would fill units 200 and 201. Cutting between them would store half a
    // surrogate pair, so the note ends at 199.
    EXPECT_EQ(q.field(QStringLiteral("log_note")).asString(), QString(199, QLatin1Char('x')));
}

}  // namespace
