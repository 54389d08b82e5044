/*
 * Exercises the functions that give out the next code or number, and the lookups beside them,
 * against rows in a test database. The Numbering fixture puts a known operator into the global
 * adminName and offers static helpers that insert rows; DocNo, UsedByOthers and GoodsSn extend it
 * with tables of cases. A test typically stores rows, calls one function and compares the text it
 * returns or the error it raises. Set-up and tear-down run around each case, so the global is put
 * back before the next one starts.
 */
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "platform/db/dberror.h"
#include "support/fixtures.h"

#include <QStringList>

#include <optional>

using namespace jxc;

namespace {

// A fresh account set with its factory rows; the logged-in operator is "admin".
class Numbering : public test::DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // Saved only after the base set-up, so TearDown restores the value which that left.
        savedAdmin = adminName;
        adminName = QStringLiteral("admin");
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the global is back before the base class tears
        // down.
        adminName = savedAdmin;
        DataModuleTest::TearDown();
    }

    // The table and column go into the statement as text, so pass fixed identifiers only; the
    // values are bound. Rows are added in list order, which the goods code cases depend on.
    static void insert(const QString& table, const QString& column, const QStringList& values)
    {
        for (const QString& v : values)
            execSql(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {v});
    }
    // An empty optional is passed as an invalid QVariant, for a line that carries no operator
    // name, as opposed to an empty one.
    static void insertLine(const QString& number, const std::optional<QString>& operatorName)
    {
        execSql(QStringLiteral("insert into jxc_jhsp (gl_djh, a_name) values (?, ?)"),
                {number, operatorName ? QVariant(*operatorName) : QVariant()});
    }
    // A goods-class node; returns nothing, the key is the caller's.
    static void insertClass(int key, int parentKey, const QString& sn)
    {
        // Tests pass a null sn for the class whose code is about to be worked out. The name is
        // made from the key: key 3 gives 类3.
        execSql(QStringLiteral("insert into jxc_goodsclass (gc_key, gc_pid, gc_sn, gc_name) values (?, ?, ?, ?)"),
                {key, parentKey, sn, QStringLiteral("类%1").arg(key)});
    }

    QString savedAdmin;
};

TEST_F(Numbering, NextSnIsOneAboveTheLargestCode)
{
    // The factory rows must go first, since the count can only start at 100001 in an empty table.
    execSql(QStringLiteral("delete from jxc_ghsxx"));
    EXPECT_EQ(getNextSn(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn")), QStringLiteral("100001"));
    // The larger code is stored first, so 100008 proves that the maximum counts and not the last
    // row added.
    insert(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), {QStringLiteral("100007"), QStringLiteral("100001")});
    EXPECT_EQ(getNextSn(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn")), QStringLiteral("100008"));
}

TEST_F(Numbering, NextSnPastSixDigitsKeepsCounting)
{
    execSql(QStringLiteral("delete from jxc_ghsxx"));
    // Compared as text, 999999 would rank above 1000000 and the answer would be 1000000 again, a
    // code already in use. Only a numeric comparison gives 1000001.
    insert(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), {QStringLiteral("999999"), QStringLiteral("1000000")});
    EXPECT_EQ(getNextSn(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn")), QStringLiteral("1000001"));
}

TEST_F(Numbering, NextSnOfANonNumericCodeRaises)
{
    insert(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), {QStringLiteral("A00001")});
    // The clerk adding a supplier reads the refusal: in Chinese, naming the stored code.
    try {
        // A try block instead of EXPECT_THROW, because the message text is compared too; getting
        // past this call is itself a failure.
        getNextSn(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"));
        ADD_FAILURE() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'A00001' 不是有效的整数"));
    }
}

TEST_F(Numbering, NextZtSnReadsTheAccountSetList)
{
    connectZtDatabase();
    // One above 100001, the largest code in the fresh list. A failed EXPECT does not leave the
    // test, so the connection is still closed below.
    EXPECT_EQ(getNextZtSn(QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn")), QStringLiteral("100002"));
    closeZtDatabase();
}

TEST_F(Numbering, NamesMustBeIdentifiers)
{
    // Identifiers cannot be bound as parameters, so the functions have to refuse bad ones
    // themselves. The calls try a second statement in the table name, a condition in the column
    // name and a mere space in the table name.
    const QString bad = QStringLiteral("jxc_ghsxx; drop table jxc_goods");
    EXPECT_THROW(getNextSn(bad, QStringLiteral("ghs_sn")), db::DbError);
    EXPECT_THROW(getDocNo(bad, QStringLiteral("gl_djh"), QStringLiteral("CJ"), QStringLiteral("2024-03-05")),
                 db::DbError);
    EXPECT_THROW(rowExists(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh='' or 1=1 --"), QString()), db::DbError);
    EXPECT_THROW(getFirstId(QStringLiteral("jxc jhd"), QStringLiteral("gl_djh"), QString()), db::DbError);
    // Shows that the drop statement carried by the bad name never ran.
    EXPECT_TRUE(currentDb().tableExists(QStringLiteral("jxc_goods")));
}

// One getDocNo call with the rows stored before it. An expected number is the prefix, the date as
// yyMMdd and a five-digit serial that starts at 10001: CJ on 2024-03-05 begins with CJ24030510001.
struct DocNoCase {
    const char* name;
    QStringList inTable;       // numbers stored in the table passed
    QStringList registrations; // numbers stored in jxc_ysyfk_dj
    const char* prefix;
    const char* date;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the case name instead of raw bytes.
void PrintTo(const DocNoCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocNo : public Numbering, public ::testing::WithParamInterface<DocNoCase> {};

TEST_P(DocNo, NextNumberOfTheDay)
{
    const DocNoCase& c = GetParam();
    insert(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), c.inTable);
    // Filled whatever the prefix is, so the cases can tell the prefixes that count registrations
    // (YS, FK) from one that does not (CJ).
    insert(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), c.registrations);
    EXPECT_EQ(getDocNo(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), QString::fromLatin1(c.prefix),
                       QString::fromLatin1(c.date)),
              QString::fromLatin1(c.expected));
}

// The highest serial of the same prefix and day decides: 10041 stored before 10007 gives 10042.
// Serial 00017 and a number one character short are passed over, so the day still starts at 10001.
// For YS the larger of both tables wins, whichever holds it: 10002 and 10005 give 10006 either way
// round.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocNo,
    ::testing::Values(
        DocNoCase{"FirstOfTheDay", {}, {}, "CJ", "2024-03-05 10:22:00", "CJ24030510001"},
        DocNoCase{"NextAfterStored", {"CJ24030510041", "CJ24030510007"}, {}, "CJ", "2024-03-05 10:22:00",
                  "CJ24030510042"},
        DocNoCase{"SerialBelowTenThousand", {"CJ24030500017"}, {}, "CJ", "2024-03-05", "CJ24030510001"},
        DocNoCase{"TwelveCharacters", {"CJ2403051004"}, {}, "CJ", "2024-03-05", "CJ24030510001"},
        DocNoCase{"DayRollOver", {"CJ24030510041"}, {}, "CJ", "2024-03-06", "CJ24030610001"},
        DocNoCase{"OtherPrefixIgnored", {"CT24030510041"}, {}, "CJ", "2024-03-05", "CJ24030510001"},
        DocNoCase{"LenientDate", {}, {}, "CJ", "2024-3-6", "CJ24030610001"},
        DocNoCase{"RegistrationsCountedForYs", {"YS24030510002"}, {"YS24030510005"}, "YS", "2024-03-05",
                  "YS24030510006"},
        DocNoCase{"TablePassedAheadForYs", {"YS24030510005"}, {"YS24030510002"}, "YS", "2024-03-05",
                  "YS24030510006"},
        DocNoCase{"OnlyRegistrationsForFk", {}, {"FK24030510009"}, "FK", "2024-03-05", "FK24030510010"},
        DocNoCase{"RegistrationsIgnoredForCj", {}, {"CJ24030510009"}, "CJ", "2024-03-05", "CJ24030510001"}));

// The expected 240305 holds only while the clock that the function reads stands on 2024-03-05;
// this test does not set it itself.
TEST_F(Numbering, TodayDocNoUsesTheClock)
{
    insert(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), {QStringLiteral("XS24030510003")});
    EXPECT_EQ(getTodayDocNo(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), QStringLiteral("XS")),
              QStringLiteral("XS24030510004"));
}

// A date of another form than yyyy-MM-dd is refused in the clerk's words: which date (of which
// document, where the caller knows it), how dates are written, and what to do.
TEST_F(Numbering, ADateOfAnotherFormIsRefusedInChineseNamingIt)
{
    const QString how = QStringLiteral("不是有效的日期，刚才的操作没有完成。日期要写成“年-月-日”（yyyy-MM-dd，如 2024-01-05），"
                                       "请改正单据的日期后再试。");
    // An empty number stands for a caller that knows only the date. The last row has the right
    // form but names a day that does not exist, so the calendar is checked as well as the pattern.
    const struct {
        const char* date;
        const char* number;
        QString said;
    } rows[] = {
        {"2024/01/05", "", QStringLiteral("单据的日期“2024/01/05”") + how},
        {"05.01.2024 10:22:00", "", QStringLiteral("单据的日期“05.01.2024 10:22:00”") + how},
        {"yesterday", "", QStringLiteral("单据的日期“yesterday”") + how},
        {"2024-02-30", "XS24023010001", QStringLiteral("单据 XS24023010001 的日期“2024-02-30”") + how},
    };
    for (const auto& r : rows) {
        try {
            // Tests the first character, which is the terminator for an empty number. Only docDate
            // is given a document number, so only its message can name the document.
            if (*r.number) docDate(QString::fromUtf8(r.date), QString::fromUtf8(r.number));
            else getDocNo(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), QStringLiteral("XS"), QString::fromUtf8(r.date));
            ADD_FAILURE() << r.date << " taken for a date";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), r.said);
        }
    }
    // Single-digit months and days and a trailing time are accepted, so neither is what makes the
    // rows above fail.
    EXPECT_EQ(docDate(QStringLiteral("2024-3-6 08:00:00"), QStringLiteral("XS24030610001")), QDate(2024, 3, 6));
}

struct UsedCase {
    const char* name;
    // An empty vector means the number has no line at all; std::nullopt means a line without an
    // operator name.
    std::vector<std::optional<QString>> operators;  // one line of the number per entry
    bool used;
};

void PrintTo(const UsedCase& c, std::ostream* os)
{
    *os << c.name;
}

class UsedByOthers : public Numbering, public ::testing::WithParamInterface<UsedCase> {};

TEST_P(UsedByOthers, Decides)
{
    for (const auto& op : GetParam().operators) insertLine(QStringLiteral("CJ24030510001"), op);
    // Another operator's line under a different number is present in every case. NoLine and
    // OnlyMine would turn true if the number were not matched.
    insertLine(QStringLiteral("CJ24030510002"), QStringLiteral("张三"));
    EXPECT_EQ(isDocNoUsedByOthers(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ24030510001")),
              GetParam().used);
}

// A line with another name makes the number used even beside admin's own. A nameless line does so
// only when it stands alone: with a line of admin next to it the answer is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsedByOthers,
    ::testing::Values(UsedCase{"NoLine", {}, false},
                      UsedCase{"OnlyMine", {QStringLiteral("admin"), QStringLiteral("admin")}, false},
                      UsedCase{"MineAndAnother", {QStringLiteral("admin"), QStringLiteral("张三")}, true},
                      UsedCase{"OnlyAnother", {QStringLiteral("张三")}, true},
                      UsedCase{"OnlyWithoutName", {std::nullopt}, true},
                      UsedCase{"MineAndWithoutName", {QStringLiteral("admin"), std::nullopt}, false}));

struct GoodsSnCase {
    const char* name;
    QStringList stored;  // goods codes in the order they were added
    const char* prefix;
    const char* expected;
};

void PrintTo(const GoodsSnCase& c, std::ostream* os)
{
    *os << c.name;
}

class GoodsSn : public Numbering, public ::testing::WithParamInterface<GoodsSnCase> {};

TEST_P(GoodsSn, Next)
{
    // Insertion order matters here, because some cases turn on which code was added last.
    insert(QStringLiteral("jxc_goods"), QStringLiteral("g_sn"), GetParam().stored);
    EXPECT_EQ(getNextGoodsSn(QString::fromLatin1(GetParam().prefix)), QString::fromLatin1(GetParam().expected));
}

// A first code is the prefix filled with zeros and ended by 1, eight characters in all: 12 gives
// 12000001, and 123456789 is cut to seven digits before the 1. With 3001 added after 30000001 the
// short code is continued to 3002, but after 3009 the answer is 30000002. Counting may leave the
// prefix, as 10099999 becomes 10100000 under 100. A decimal or overlong code is not continued, and
// the first code is given instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsSn,
    ::testing::Values(
        GoodsSnCase{"FirstOfClass", {"20000001", "A1000001"}, "1", "10000001"},
        GoodsSnCase{"FirstOfTwoDigitClass", {}, "12", "12000001"},
        GoodsSnCase{"FirstOfLongPrefix", {}, "123456789", "12345671"},
        GoodsSnCase{"Sequential",
                    {"10000001", "10000002", "10000003", "10000004", "10000005"},
                    "1",
                    "10000006"},
        GoodsSnCase{"LatestShortCodeRunsOut", {"30000001", "3009"}, "3", "30000002"},
        GoodsSnCase{"LatestShortCodeCounts", {"30000001", "3001"}, "3", "3002"},
        GoodsSnCase{"LastOfThePrefix", {"10000001", "10099999"}, "100", "10100000"},
        GoodsSnCase{"DecimalCodeFallsBack", {"1000.5"}, "100", "10000001"},
        GoodsSnCase{"HugeCodeFallsBack", {"10099999999"}, "100", "10000001"},
        GoodsSnCase{"FourDigitPrefixFallsBack", {"1001.5"}, "1001", "10010001"}));

TEST_F(Numbering, GoodsSnOfANonNumericPrefixRaisesWhenItMustCountFromIt)
{
    // No stored code begins with AB, so the prefix is only padded and never read as a number.
    EXPECT_EQ(getNextGoodsSn(QStringLiteral("AB")), QStringLiteral("AB000001"));
    // Now a stored code does begin with the prefix, so the next one must be counted, and 1e is
    // refused as a number.
    insert(QStringLiteral("jxc_goods"), QStringLiteral("g_sn"), {QStringLiteral("1e05")});
    EXPECT_THROW(getNextGoodsSn(QStringLiteral("1e")), db::DbError);
}

TEST_F(Numbering, ClassCodes)
{
    // Factory rows: the root (key 1) and 默认类别 1000 (key 2) below it.
    insertClass(3, 1, QString());
    // The sibling 1000 is the highest code below the root, so the next is 1001.
    EXPECT_EQ(getGoodsClassSn(QStringLiteral("3")), QStringLiteral("1001"));

    insertClass(4, 1, QStringLiteral("1003"));
    insertClass(5, 4, QString());
    // A first child takes its parent's code followed by 100: 1003 gives 1003100.
    EXPECT_EQ(getGoodsClassSn(QStringLiteral("5")), QStringLiteral("1003100"));
    // The code is stored by hand so that the next sibling has something to count from, giving
    // 1003101.
    execSql(QStringLiteral("update jxc_goodsclass set gc_sn='1003100' where gc_key=5"));
    insertClass(6, 4, QString());
    EXPECT_EQ(getGoodsClassSn(QStringLiteral("6")), QStringLiteral("1003101"));
    // Grandchildren count below their own parent only.
    insertClass(7, 5, QStringLiteral("1003100100"));
    // The grandchild's 1003100100 also starts with 1003 and is the larger number, yet the answer
    // for key 6 must not move.
    EXPECT_EQ(getGoodsClassSn(QStringLiteral("6")), QStringLiteral("1003101"));
}

TEST_F(Numbering, FirstTopLevelClassWhenOnlyTheRootExists)
{
    // Without the factory class 1000 the root has no coded child, so numbering starts at 1000
    // itself instead of 1001.
    execSql(QStringLiteral("delete from jxc_goodsclass where gc_key<>1"));
    insertClass(3, 1, QString());
    EXPECT_EQ(getGoodsClassSn(QStringLiteral("3")), QStringLiteral("1000"));
}

TEST_F(Numbering, InitAndRenameClassRow)
{
    db::Query q(&currentDb(), QStringLiteral("Q_GoodsClass"));
    // The query stays open from here on: both functions under test take it and work on its current
    // row, the one appended and posted below.
    q.open(QStringLiteral("select * from jxc_goodsclass order by id"));
    q.append();
    q.field(QStringLiteral("gc_key")).setValue(7);
    // Key 2 is the factory class 1000, so the new row should receive 1000100 as its first child.
    q.field(QStringLiteral("gc_pid")).setValue(2);
    q.field(QStringLiteral("gc_name")).setValue(QStringLiteral("华为手机"));
    q.post();

    initGoodsClassRow(q);
    // Joining the columns lets one value check all three. A null in one of them makes the whole
    // result null in SQL, so a column left unset fails the comparison.
    const QString row = QStringLiteral("select gc_sn || '|' || gc_jm || '|' || gc_cid from jxc_goodsclass where gc_key=7");
    EXPECT_EQ(getSqlValue(row), QStringLiteral("1000100|HWSJ|7"));

    renameGoodsClassRow(q, QStringLiteral("省会P30"));
    // Renaming recomputes the initials, with Latin letters and digits carried over unchanged, and
    // leaves the code and gc_cid alone.
    EXPECT_EQ(getSqlValue(row), QStringLiteral("1000100|SHP30|7"));
    EXPECT_EQ(getSqlValue(QStringLiteral("select gc_name from jxc_goodsclass where gc_key=7")),
              QStringLiteral("省会P30"));
}

TEST_F(Numbering, FirstIdAndRowExists)
{
    // The first number is stored twice, so the lowest id has to be picked from two rows.
    insert(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"),
           {QStringLiteral("CJ24030510001"), QStringLiteral("CJ24030510002"), QStringLiteral("CJ24030510001")});
    const QString firstId = getSqlValue(QStringLiteral("select min(id) from jxc_jhsp where gl_djh='CJ24030510001'"));
    // ASSERT stops the test here: with an empty id the next comparison would also pass for a
    // function that finds nothing.
    ASSERT_FALSE(firstId.isEmpty());
    EXPECT_EQ(getFirstId(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ24030510001")),
              firstId);
    // A number without a row gives an empty string, not an error.
    EXPECT_EQ(getFirstId(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ24030510003")),
              QString());
    EXPECT_TRUE(rowExists(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ24030510002")));
    EXPECT_FALSE(rowExists(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ24030510003")));
    // A typed value is bound, never spliced into the statement.
    EXPECT_FALSE(rowExists(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("x' or '1'='1")));
}

}  // namespace
