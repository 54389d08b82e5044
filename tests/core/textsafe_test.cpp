/*
 * Pins down, through tables of input and expected text, how three sanitisers rewrite special signs
 * and how a decimal amount is spelled in Chinese capital numerals. Each table row is a case struct
 * that gtest hands to a parameterised test, which calls the functions on the input and compares
 * the results. The money test runs over two tables, one of ordinary amounts and one of odd or
 * refused texts. Rows share no state, so none depends on another having run.
 */
#include "core/textsafe.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// A row holds one input and three expected results, because the sanitisers differ in which signs
// they touch. For "()" strict expects the full-width pair, while the other two columns keep it as
// typed.
struct SanitiseCase {
    // Shown only through PrintTo: the instantiation passes no name generator, so gtest numbers the
    // tests instead of naming them after this.
    const char* name;
    QString input;
    // The widest set: this column alone also turns ( ) + - and / into their full-width forms.
    QString strict;  // safeSqlText
    // Matches the strict column except that ( ) + - and / stay, so "O'Neil (A-1)" changes only its
    // apostrophe.
    QString named;   // safeNameText
    // Changes just ' ? and % and drops the backtick and the direction controls. The caret stays
    // here though the other two drop it: "a^b`c" gives "a^bc", not "abc".
    QString basic;   // safeBasicText
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SanitiseCase. Without it a failing row would be reported as a dump of the struct's raw bytes.
void PrintTo(const SanitiseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Sanitisers : public ::testing::TestWithParam<SanitiseCase> {};

// Uses EXPECT rather than ASSERT so that one wrong sanitiser doesn't hide the results of the other
// two for the same row. The "Empty" row checks for empty text only, since QString's == treats null
// and empty as equal.
TEST_P(Sanitisers, ReplaceTheirSigns)
{
    // GetParam returns a reference to the row gtest keeps for the running test, so no copy is
    // needed.
    const SanitiseCase& c = GetParam();
    EXPECT_EQ(safeSqlText(c.input), c.strict);
    EXPECT_EQ(safeNameText(c.input), c.named);
    EXPECT_EQ(safeBasicText(c.input), c.basic);
}

// One row per sign of the replacement table, plus the texts the routines are known by.
INSTANTIATE_TEST_SUITE_P(
    Table, Sanitisers,
    ::testing::Values(
        SanitiseCase{"ONeil", QStringLiteral("O'Neil (A-1)"), QStringLiteral("O‘Neil （A－1）"),
                     QStringLiteral("O‘Neil (A-1)"), QStringLiteral("O‘Neil (A-1)")},
        SanitiseCase{"CaretBacktick", QStringLiteral("a^b`c"), QStringLiteral("abc"), QStringLiteral("abc"),
                     QStringLiteral("a^bc")},
        SanitiseCase{"Quote", QStringLiteral("'"), QStringLiteral("\u2018"), QStringLiteral("\u2018"),
                     QStringLiteral("\u2018")},
        SanitiseCase{"Question", QStringLiteral("?"), QStringLiteral("\uFF1F"), QStringLiteral("\uFF1F"),
                     QStringLiteral("\uFF1F")},
        SanitiseCase{"Percent", QStringLiteral("%"), QStringLiteral("\uFF05"), QStringLiteral("\uFF05"),
                     QStringLiteral("\uFF05")},
        SanitiseCase{"Bang", QStringLiteral("!"), QStringLiteral("\uFF01"), QStringLiteral("\uFF01"),
                     QStringLiteral("!")},
        SanitiseCase{"Dollar", QStringLiteral("$"), QStringLiteral("\uFFE5"), QStringLiteral("\uFFE5"),
                     QStringLiteral("$")},
        SanitiseCase{"Ampersand", QStringLiteral("&"), QStringLiteral("\uFF06"), QStringLiteral("\uFF06"),
                     QStringLiteral("&")},
        SanitiseCase{"Comma", QStringLiteral(","), QStringLiteral("\uFF0C"), QStringLiteral("\uFF0C"),
                     QStringLiteral(",")},
        SanitiseCase{"Parens", QStringLiteral("()"), QStringLiteral("\uFF08\uFF09"), QStringLiteral("()"),
                     QStringLiteral("()")},
        SanitiseCase{"PlusMinusSlash", QStringLiteral("+-/"), QStringLiteral("\uFF0B\uFF0D\uFF0F"),
                     QStringLiteral("+-/"), QStringLiteral("+-/")},
        SanitiseCase{"At", QStringLiteral("a@b"), QStringLiteral("a\uFF20b"), QStringLiteral("a\uFF20b"),
                     QStringLiteral("a@b")},
        SanitiseCase{"Tilde", QStringLiteral("~"), QStringLiteral("\uFF5E"), QStringLiteral("\uFF5E"),
                     QStringLiteral("~")},
        SanitiseCase{"DoubleQuotes", QStringLiteral("\"x\""), QStringLiteral("\u201Cx\u201C"),
                     QStringLiteral("\u201Cx\u201C"), QStringLiteral("\"x\"")},
        SanitiseCase{"StarHashBlanksKept", QStringLiteral("  *#1 ; = "), QStringLiteral("  *#1 ; = "),
                     QStringLiteral("  *#1 ; = "), QStringLiteral("  *#1 ; = ")},
        SanitiseCase{"ChineseKept", QStringLiteral("华为（手机）"), QStringLiteral("华为（手机）"),
                     QStringLiteral("华为（手机）"), QStringLiteral("华为（手机）")},
        // The direction controls would show a stored name reversed ("‮gnp.exe" reads "exe.png"):
        // every one of them is dropped, by each sanitiser.
        SanitiseCase{"BidiOverrides", QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202De\u202Ef"), QStringLiteral("abcdef"),
                     QStringLiteral("abcdef"), QStringLiteral("abcdef")},
        SanitiseCase{"BidiIsolates", QStringLiteral("\u2066x\u2067y\u2068z\u2069"), QStringLiteral("xyz"),
                     QStringLiteral("xyz"), QStringLiteral("xyz")},
        SanitiseCase{"BidiMarks", QStringLiteral("1\u200E2\u200F3\u061C4"), QStringLiteral("1234"),
                     QStringLiteral("1234"), QStringLiteral("1234")},
        SanitiseCase{"JoinersKept", QStringLiteral("a\u200Db\u200Cc"), QStringLiteral("a\u200Db\u200Cc"),
                     QStringLiteral("a\u200Db\u200Cc"), QStringLiteral("a\u200Db\u200Cc")},
        SanitiseCase{"Empty", QString(), QString(), QString(), QString()}));

struct MoneyCase {
    const char* name;
    QString amount;
    // Empty means the amount is refused, as for "1,000.00", "1.2.3", "1e5" and "1-2". An empty
    // amount is not refused: it counts as zero and gives 零元整.
    QString capital;
};

void PrintTo(const MoneyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MoneyToCapital : public ::testing::TestWithParam<MoneyCase> {};

// Serves both the Examples and the Faults tables, so a new amount needs only a new row. The rows
// also fix the limits: a 1 with 27 zeros and two decimals, 30 digits in all, is still spelled, and
// one more zero gives empty text. A minus sign is spelled 负 but vanishes when the value is zero,
// as in "-0.00".
TEST_P(MoneyToCapital, Spells)
{
    EXPECT_EQ(moneyToCapital(GetParam().amount), GetParam().capital);
}

// 整 closes an amount only when it has neither 角 nor 分: 5.50 ends in 伍角, 7 in 元整. An empty 角 place
// before a 分 is spelled 零, so 100.01 gives 壹佰元零壹分. Decimals past the second are cut, not rounded:
// 12.345 ends in 肆分. The .29 row catches arithmetic in binary floating point, where 0.29 * 100
// falls just below 29 and truncates to 28.
INSTANTIATE_TEST_SUITE_P(
    Examples, MoneyToCapital,
    ::testing::Values(MoneyCase{"TwelveFifty", QStringLiteral("12.50"), QStringLiteral("壹拾贰元伍角")},
                      MoneyCase{"TwelveThirtyFour", QStringLiteral("12.34"), QStringLiteral("壹拾贰元叁角肆分")},
                      MoneyCase{"HundredOneFen", QStringLiteral("100.01"), QStringLiteral("壹佰元零壹分")},
                      MoneyCase{"ThousandTen", QStringLiteral("1010.00"), QStringLiteral("壹仟零壹拾元整")},
                      MoneyCase{"YiAndWan", QStringLiteral("100010000.00"), QStringLiteral("壹亿零壹万元整")},
                      MoneyCase{"HalfYuan", QStringLiteral(".50"), QStringLiteral("伍角")},
                      MoneyCase{"FiveFen", QStringLiteral("0.05"), QStringLiteral("零伍分")},
                      MoneyCase{"Negative", QStringLiteral("-35.60"), QStringLiteral("负叁拾伍元陆角")},
                      MoneyCase{"Zero", QStringLiteral(".00"), QStringLiteral("零元整")},
                      MoneyCase{"CommaRefused", QStringLiteral("1,000.00"), QString()},
                      MoneyCase{"ThirdDecimalDropped", QStringLiteral("12.345"), QStringLiteral("壹拾贰元叁角肆分")},
                      MoneyCase{"TwentyNineFen", QStringLiteral(".29"), QStringLiteral("贰角玖分")},
                      MoneyCase{"NoZhengWithJiao", QStringLiteral("5.50"), QStringLiteral("伍元伍角")},
                      MoneyCase{"TenWan", QStringLiteral("100000.00"), QStringLiteral("壹拾万元整")},
                      MoneyCase{"WholeWithoutPoint", QStringLiteral("7"), QStringLiteral("柒元整")},
                      MoneyCase{"TrailingPoint", QStringLiteral("20."), QStringLiteral("贰拾元整")},
                      MoneyCase{"LeadingZeros", QStringLiteral("0012.3"), QStringLiteral("壹拾贰元叁角")}));

// Texts the routine used to spell wrongly: each now gives the sound result.
INSTANTIATE_TEST_SUITE_P(
    Faults, MoneyToCapital,
    ::testing::Values(MoneyCase{"NegativeZero", QStringLiteral("-.00"), QStringLiteral("零元整")},
                      MoneyCase{"NegativeZeroLong", QStringLiteral("-0.00"), QStringLiteral("零元整")},
                      MoneyCase{"ZeroesOnly", QStringLiteral("000.00"), QStringLiteral("零元整")},
                      MoneyCase{"EmptyText", QString(), QStringLiteral("零元整")},
                      MoneyCase{"PointThenOneDigit", QStringLiteral("00.5"), QStringLiteral("伍角")},
                      MoneyCase{"SeveralPoints", QStringLiteral("1.2.3"), QString()},
                      MoneyCase{"Letters", QStringLiteral("1e5"), QString()},
                      MoneyCase{"InnerMinus", QStringLiteral("1-2"), QString()},
                      MoneyCase{"ThirtyPlaces", QStringLiteral("1") + QString(27, u'0') + QStringLiteral(".00"),
                                QStringLiteral("壹仟亿亿亿元整")},
                      MoneyCase{"MoreThanThirtyPlaces",
                                QStringLiteral("1") + QString(28, u'0') + QStringLiteral(".00"), QString()}));

}  // namespace
