/*
 * Checks the routines that turn the decimal-place settings and the currency symbol into display
 * patterns such as ￥,0.00;-￥,0.00. The settings are globals: a test assigns them, calls a routine
 * on a format object or a string, then compares the pattern or the text that formatFloat renders
 * from it. The fixture resets the globals before and after each test, so an assignment in one test
 * does not reach the next.
 */
#include "core/displayformat.h"
#include "core/settings.h"
#include "platform/format/formatfloat.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

class DisplayFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSettings();
        moneyDecimals = 2;
        qtyDecimals = 2;
        totalDecimals = QStringLiteral("2");
        csHbfh = QStringLiteral("￥");
    }
    void TearDown() override { resetSettings(); }
};

// The parameter type selects the NumberFormat overload of the routine. The format starts fresh on
// each call, so nothing of an earlier pattern shows through.
QString shown(void (*routine)(fmt::NumberFormat&), double v)
{
    fmt::NumberFormat f;
    routine(f);
    return fmt::formatFloat(f.displayFormat, v);
}

}  // namespace

TEST_F(DisplayFormatTest, MoneyWithAndWithoutCurrencySymbol)
{
    fmt::NumberFormat e;
    setMoneyEditFormat(e);
    EXPECT_EQ(e.displayFormat, QStringLiteral("￥,0.00;-￥,0.00"));
    EXPECT_EQ(e.decimalPlaces, 2);
    EXPECT_EQ(e.maxLength, 15);
    EXPECT_EQ(fmt::formatFloat(e.displayFormat, 1234.5), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(fmt::formatFloat(e.displayFormat, -3), QStringLiteral("-￥3.00"));

    // With no symbol, # takes its place in both sections of the pattern.
    csHbfh.clear();
    fmt::NumberFormat c;
    setMoneyColumnFormat(c);
    EXPECT_EQ(c.displayFormat, QStringLiteral("#,0.00;-#,0.00"));
    EXPECT_TRUE(c.currencyEditor);
    EXPECT_EQ(c.decimalPlaces, 2);
    EXPECT_EQ(fmt::formatFloat(c.displayFormat, 1234.5), QStringLiteral("1,234.50"));

    moneyDecimals = 0;
    csHbfh = QStringLiteral("$");
    fmt::NumberFormat b;
    setMoneyBandColumnFormat(b);
    EXPECT_EQ(b.displayFormat, QStringLiteral("$,0;-$,0"));
    moneyDecimals = 1;
    setMoneyBandColumnFormat(b);
    EXPECT_EQ(b.displayFormat, QStringLiteral("$,0.0;-$,0.0"));
}

TEST_F(DisplayFormatTest, QuantityZeroAndNegativeForms)
{
    // The negative section demands no integer digit, so -0.5 loses its zero, while zero itself
    // takes the positive form and keeps it.
    EXPECT_EQ(shown(setQtyColumnFormat, -0.5), QStringLiteral("-.50"));
    EXPECT_EQ(shown(setQtyColumnFormat, 0), QStringLiteral("0.00"));
    qtyDecimals = 0;
    EXPECT_EQ(shown(setQtyEditFormat, 0), QString());        // the editor shows zero as empty
    EXPECT_EQ(shown(setQtyColumnFormat, 0), QStringLiteral("0"));
    EXPECT_EQ(shown(setQtyBandColumnFormat, 0), QString());
    EXPECT_EQ(shown(setQtyColumnFormat, -4), QStringLiteral("-4"));
    qtyDecimals = 8;
    EXPECT_EQ(shown(setQtyColumnFormat, 1.5), QStringLiteral("1.50000000"));
}

TEST_F(DisplayFormatTest, SummaryPatterns)
{
    // The money total takes its places from total (3 gives 0.000 though money is 2), the band
    // money total from money, and the quantity totals from qty.
    struct Row {
        void (*routine)(QString&);
        int money, qty;
        const char* total;
        const char* expected;
    } rows[] = {
        {setMoneySummaryFormat, 2, 2, "3", "#,0.000;-#,0.000"},
        {setMoneySummaryFormat, 2, 2, "0", "#,0;-#,0"},
        {setMoneySummaryFormat, 2, 2, "x", ""},
        {setQtySummaryFormat, 2, 2, "2", "#0.00;-#.00"},
        {setQtySummaryFormat, 2, 0, "2", "#0;-#0"},
        {setMoneyBandSummaryFormat, 1, 2, "2", "#,0.0;-#,0.0"},
        {setQtyBandSummaryFormat, 2, 0, "2", "#;-#"},
    };
    for (const Row& r : rows) {
        moneyDecimals = r.money;
        qtyDecimals = r.qty;
        totalDecimals = QString::fromUtf8(r.total);
        // The sentinel proves that a total of x empties the pattern instead of leaving it as it
        // was.
        QString p = QStringLiteral("unchanged");
        r.routine(p);
        EXPECT_EQ(p, QString::fromUtf8(r.expected)) << r.total << " " << r.money << " " << r.qty;
    }
}

TEST_F(DisplayFormatTest, DecimalsOutOfRangeLeaveTheTargetAlone)
{
    moneyDecimals = 9;
    fmt::NumberFormat e;
    e.displayFormat = QStringLiteral("old");
    setMoneyEditFormat(e);
    EXPECT_EQ(e.displayFormat, QStringLiteral("old"));
    EXPECT_EQ(e.decimalPlaces, 9);  // set before the test
    EXPECT_EQ(e.maxLength, 22);
    fmt::NumberFormat c;
    c.displayFormat = QStringLiteral("old");
    setMoneyColumnFormat(c);
    EXPECT_EQ(c.displayFormat, QStringLiteral("old"));
    EXPECT_FALSE(c.currencyEditor);
    QString s = QStringLiteral("old");
    // totalDecimals is still 2 here, so it is moneyDecimals at 9 that stops the write.
    setMoneySummaryFormat(s);
    EXPECT_EQ(s, QStringLiteral("old"));
}
