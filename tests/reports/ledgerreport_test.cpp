// The ledger statements of the report windows, run against the database: which rows each window
// lists for a counterparty, a key, a class and a period, in which order.

#include "reports/reportfixture.h"

#include "reports/forms/rktj.h"
#include "reports/ledgerreport.h"
#include "platform/db/statement.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;

namespace {

class LedgerReportTest : public test::ReportTest {
protected:
    QString list(const LedgerReportQuery& q, LedgerReportInput in)
    {
        if (!in.from.isValid()) in.from = QDate(2024, 3, 1);
        if (!in.to.isValid()) in.to = QDate(2024, 3, 31);
        const LedgerReportSql sql = ledgerReportSql(currentDb(), q, in);
        db::Query rows(&currentDb(), QStringLiteral("rows"));
        rows.open(sql.sql, sql.params);
        return numbers(rows);
    }

    // Outbound rows entered out of date order, as documents dated back are: March's lowest id is
    // dated at its end and its highest at its start; June's two rows lie thirty inbound rows of
    // July apart. "UP" and "low" carry one code in two cases; LY1's goods item is gone.
    static void enterOutOfDateOrder()
    {
        ledger({"xs", "LATE", "2024-03-31 23:59:30"});
        ledger({"xs", "FEB", "2024-02-29 23:59:59"});
        ledger({"cj", "CJ1", "2024-03-10"});
        ledger({"ly", "LY1", "2024-03-15", "9999999", "100002"});
        ledger({"xs", "UP", "2024-03-20", "AB1"});
        ledger({"xs", "APR", "2024-04-01"});
        ledger({"xs", "low", "2024-03-21", "ab1"});
        ledger({"xs", "FIRST", "2024-03-01"});
        ledger({"xs", "MAY", "2024-05-01"});
        ledger({"xs", "JUN1", "2024-06-01"});
        for (int i = 0; i < 30; ++i) ledger({"cj", "JULY", "2024-07-10"});
        ledger({"xs", "JUN2", "2024-06-30"});
    }
};

// One statistics window and what it lists for each counterparty choice.
struct StatisticsCase {
    const char* name;
    ReportWindowSpec (*spec)();
    const char* partnerFlag;
    const char* deptFlag;
    const char* otherFlag;  // a movement of another window
};

class StatisticsWindows : public LedgerReportTest, public ::testing::WithParamInterface<StatisticsCase> {};

TEST_P(StatisticsWindows, CounterpartyChoosesFlagAndCode)
{
    const StatisticsCase& c = GetParam();
    const LedgerReportQuery q = c.spec().query;
    ledger({c.partnerFlag, "P1", "2024-03-02", "1000001", "100001"});
    ledger({c.deptFlag, "D1", "2024-03-03", "1000001", "100002"});
    ledger({c.partnerFlag, "P2", "2024-03-04", "1000001", "100002"});  // a partner sharing the department's code
    ledger({c.otherFlag, "O1", "2024-03-04", "1000001", "100001"});
    ledger({c.partnerFlag, "", "2024-03-04", "1000001", "100001"});   // an opening row: no number
    ledger({c.partnerFlag, "OLD", "2024-02-29", "1000001", "100001"});

    EXPECT_EQ(list(q, {}), u"P2 D1 P1") << "both kinds, highest id first";
    LedgerReportInput partner;
    partner.counterparty = QStringLiteral("100002");
    EXPECT_EQ(list(q, partner), u"P2");
    LedgerReportInput dept;
    dept.counterparty = QStringLiteral("d100002");
    EXPECT_EQ(list(q, dept), u"D1") << "the department's bare code in ghs_sn";
}

INSTANTIATE_TEST_SUITE_P(Windows, StatisticsWindows,
                         ::testing::Values(StatisticsCase{"Rktj", &rktjSpec, "cj", "sc", "xs"},
                                           StatisticsCase{"Cktj", &cktjSpec, "xs", "ly", "cj"},
                                           StatisticsCase{"Rkthtj", &rkthtjSpec, "ct", "st", "cj"},
                                           StatisticsCase{"Cktktj", &cktktjSpec, "xt", "lt", "xs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A document dated back is entered after later ones, so the ledger's ids need not follow its
// dates. The outbound statistics list every row of the period whatever its id, highest id first,
// whether the period's rows lie close together or far apart; a code typed in lower case stays a
// row of its own beside the upper-case one, and the rows of a goods item deleted since are listed
// as they stand.
TEST_F(LedgerReportTest, StatisticsListEveryRowOfThePeriodByIdWhateverTheOrderOfEntry)
{
    enterOutOfDateOrder();
    struct Case {
        QDate from, to;
        const char* key;
        const char* orderBy;
        const char* expected;
    };
    const QDate march1(2024, 3, 1), march31(2024, 3, 31);
    const Case cases[] = {
        {march1, march31, "", "", "FIRST low UP LY1 LATE"},
        {march1, march31, "ab1", "", "low UP"},
        {march1, march31, "AB1", "", "low UP"},
        {march1, march31, "", " order by a.id", "LATE LY1 UP low FIRST"},
        {march1, march1, "", "", "FIRST"},
        {march31, march31, "", "", "LATE"},
        {QDate(2024, 4, 1), QDate(2024, 4, 30), "", "", "APR"},
        {QDate(2024, 6, 1), QDate(2024, 6, 30), "", "", "JUN2 JUN1"},
        {QDate(2023, 1, 1), QDate(2023, 12, 31), "", "", ""},
        {QDate(2000, 1, 1), QDate(9999, 12, 31), "", "", "JUN2 JUN1 MAY FIRST low APR UP LY1 FEB LATE"},
    };
    for (const Case& c : cases) {
        LedgerReportInput in;
        in.from = c.from;
        in.to = c.to;
        in.key = QString::fromUtf8(c.key);
        in.orderBy = QString::fromUtf8(c.orderBy);
        EXPECT_EQ(list(cktjSpec().query, in).toStdString(), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << ".." << c.to.toString(Qt::ISODate).toStdString() << " key "
            << c.key << c.orderBy;
    }
}

// The plan of a statistics window's statement. On a file, with nothing chosen, a period whose rows
// lie close together is walked backward by id between its first and its last, no row fetched
// through the date index and none sorted; one whose few rows lie far apart is left to the date
// index, and a chosen counterparty's rows to the counterparty index. A server's planner weighs the
// period by its statistics and gets the plain statement.
TEST_F(LedgerReportTest, StatisticsWalkTheLedgerByIdWhereThePeriodsRowsLieClose)
{
    enterOutOfDateOrder();
    struct Case {
        ReportWindowSpec (*spec)();
        int month;
        const char* counterparty;
        const char* key;
        const char* planHas;
        const char* planLacks;
    };
    const Case cases[] = {
        {&cktjSpec, 3, "", "", "USING INTEGER PRIMARY KEY", "TEMP B-TREE"},
        {&cktjSpec, 3, "", "ab1", "USING INTEGER PRIMARY KEY", "TEMP B-TREE"},
        {&rktjSpec, 3, "", "", "USING INTEGER PRIMARY KEY", "TEMP B-TREE"},
        {&cktktjSpec, 3, "", "", "USING INTEGER PRIMARY KEY", "TEMP B-TREE"},
        {&cktjSpec, 6, "", "", "ix_jxc_goodslist_gl_kdrq", "INTEGER PRIMARY KEY"},
        {&cktjSpec, 3, "100001", "", "ix_jxc_goodslist_ghs_sn", "INTEGER PRIMARY KEY"},
    };
    for (const Case& c : cases) {
        LedgerReportInput in;
        in.from = QDate(2024, c.month, 1);
        in.to = in.from.addMonths(1).addDays(-1);
        in.counterparty = QString::fromUtf8(c.counterparty);
        in.key = QString::fromUtf8(c.key);
        const LedgerReportSql sql = ledgerReportSql(currentDb(), c.spec().query, in);
        if (test::onServer()) {
            EXPECT_FALSE(sql.sql.contains(QLatin1String("a.id>="))) << sql.sql.toStdString();
            continue;
        }
        db::Statement st(currentDb(), QStringLiteral("explain query plan ") + sql.sql, db::Statement::Quiet);
        st.bindAll(sql.params);
        QStringList plan;
        while (st.next()) plan << st.text(st.columnCount() - 1);
        const QString text = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QLatin1String(c.planHas))) << text.toStdString() << "\n" << sql.sql.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(c.planLacks))) << text.toStdString() << "\n" << sql.sql.toStdString();
    }
}

TEST_F(LedgerReportTest, KeyColumnsDifferBetweenWindows)
{
    ledger({"st", "ST1", "2024-03-02", "1000002", "100001", "急件", "批号A"});
    ledger({"sc", "SC1", "2024-03-02", "1000002", "100001", "急件", "批号A"});
    struct Case {
        const char* key;
        ReportWindowSpec (*spec)();
        const char* expected;
    };
    const Case cases[] = {
        {"螺丝", &rkthtjSpec, "ST1"},  // the goods name
        {"lsd", &rkthtjSpec, "ST1"},   // the short code, without regard to case
        {"批号", &rkthtjSpec, ""},     // not the line note
        {"急件", &rkthtjSpec, ""},     // nor the document note
        {"批号", &rktjSpec, "SC1"},    // the inbound statistics look in both
        {"急件", &rktjSpec, "SC1"},
        {"50%", &rktjSpec, ""},        // a sign made safe matches itself only
    };
    for (const Case& c : cases) {
        LedgerReportInput in;
        in.key = QString::fromUtf8(c.key);
        EXPECT_EQ(list(c.spec().query, in), QString::fromUtf8(c.expected)) << c.key;
    }
}

TEST_F(LedgerReportTest, PastedKeysStayValuesOfTheSearch)
{
    ledger({"cj", "PLAIN", "2024-03-02"});
    currentDb().exec(QStringLiteral("update jxc_goodslist set g_name='A_B扳手' where gl_djh='PLAIN'"));
    ledger({"cj", "OTHER", "2024-03-03", "1000002"});
    struct Case {
        const char* key;
        const char* expected;
    };
    // Signs that would end a text or widen a pattern find only themselves (or nothing); none breaks
    // the statement.
    const Case cases[] = {
        {"A_B", "PLAIN"},  {"A%B", ""},          {"'", ""},      {"\\", ""},
        {"order", ""},     {"x') or ('1'='1", ""}, {"%", ""},      {"_", "PLAIN"},
    };
    for (const Case& c : cases) {
        LedgerReportInput in;
        in.key = QString::fromUtf8(c.key);
        EXPECT_EQ(list(rktjSpec().query, in), QString::fromUtf8(c.expected)) << c.key;
    }
}

TEST_F(LedgerReportTest, PeriodEndsAtTheLastSecondOfTheDay)
{
    ledger({"cj", "LATE", "2024-03-31 23:59:30"});
    ledger({"cj", "NEXT", "2024-04-01 00:00:00"});
    ledger({"cj", "FIRST", "2024-03-01"});
    EXPECT_EQ(list(rktjSpec().query, {}), u"FIRST LATE");
    LedgerReportInput all;
    all.from = QDate(2000, 1, 1);
    all.to = QDate(9999, 12, 31);
    EXPECT_EQ(list(rktjSpec().query, all), u"FIRST NEXT LATE");
}

TEST_F(LedgerReportTest, StatementsJoinTheClassAndFilterByItsCodeOnly)
{
    ledger({"cj", "CJ2", "2024-03-02", "1000001"});
    ledger({"ct", "CT1", "2024-03-03", "1000002"});
    ledger({"sc", "SC1", "2024-03-03", "1000001", "100001"});
    ledger({"cj", "CJ9", "2024-03-03", "9999999"});  // goods no longer in the catalogue
    ledger({"xs", "XS1", "2024-03-03", "1000001"});
    const LedgerReportQuery q = shdzdSpec().query;
    EXPECT_EQ(list(q, {}), u"SC1 CT1 CJ2") << "newest date first, then number descending";
    LedgerReportInput cls;
    cls.classCode = QStringLiteral("1000");
    EXPECT_EQ(list(q, cls), u"SC1 CJ2") << "goods of the subclass 1000100 are left out";
    cls.classCode = QStringLiteral("1000100");
    EXPECT_EQ(list(q, cls), u"CT1");

    LedgerReportSql sql = ledgerReportSql(currentDb(), q, {QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}, {}, {}});
    db::Query rows(&currentDb(), QStringLiteral("rows"));
    rows.open(sql.sql, sql.params);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.field(QStringLiteral("gc_name")).asString(), u"默认类别");
}

TEST_F(LedgerReportTest, SortOrdersByAListedColumnAndAKeyMayHoldOrder)
{
    ledger({"xs", "XS1", "2024-03-02", "1000002", "100001", "", "", 30});
    ledger({"xs", "XS2", "2024-03-03", "1000001", "100001", "", "", 20});
    ledger({"xt", "XT1", "2024-03-04", "1000001", "100001", "", "", 5});
    const LedgerReportQuery q = fhdzdSpec().query;
    struct Case {
        const char* orderBy;
        const char* expected;
    };
    const Case cases[] = {
        {"", "XT1 XS2 XS1"},
        {" order by a.gl_dj asc", "XT1 XS2 XS1"},
        {" order by a.gl_dj desc", "XS1 XS2 XT1"},
    };
    for (const Case& c : cases) {
        LedgerReportInput in;
        in.orderBy = QString::fromUtf8(c.orderBy);
        EXPECT_EQ(list(q, in), QString::fromUtf8(c.expected)) << c.orderBy;
    }
    LedgerReportInput key;
    key.key = QStringLiteral("orderorderorder");
    key.orderBy = QStringLiteral(" order by a.gl_dj asc");
    EXPECT_EQ(list(q, key), u"");
}

}  // namespace
