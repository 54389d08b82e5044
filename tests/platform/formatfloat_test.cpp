#include "platform/format/formatfloat.h"

#include <gtest/gtest.h>

using jxc::fmt::formatFloat;

namespace {

struct Case {
    const char* pattern;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<Case> {};

TEST_P(FormatFloatTest, Formats)
{
    const Case& c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
        << "pattern " << c.pattern << " value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatTest,
    ::testing::Values(
        // money with a currency sign, grouping given before any digit placeholder
        Case{"￥,0.00;-￥,0.00", 1234.5, "￥1,234.50"},
        Case{"￥,0.00;-￥,0.00", -3, "-￥3.00"},
        Case{"￥,0.00;-￥,0.00", 0, "￥0.00"},
        Case{"￥,0;-￥,0", 1234567.4, "￥1,234,567"},
        // no currency sign: the symbol is "#", one more optional digit
        Case{"#,0.00;-#,0.00", 1234.5, "1,234.50"},
        Case{"#,0.00;-#,0.00", -1234567.891, "-1,234,567.89"},
        Case{"#,0.00;-#,0.00", 999.995, "1,000.00"},
        Case{"#,0.00;-#,0.00", 100, "100.00"},
        // quantities: the negative form has no leading zero
        Case{"#0.00;-#.00", 0, "0.00"},
        Case{"#0.00;-#.00", -0.5, "-.50"},
        Case{"#0.00;-#.00", 0.5, "0.50"},
        Case{"#0.00;-#.00", -12.345, "-12.35"},
        Case{"#;-#", 0, ""},
        Case{"#;-#", 7, "7"},
        Case{"#;-#", -7.6, "-8"},
        Case{"#0;-#0", 0, "0"},
        Case{"#0.0;-#.0", 2.25, "2.3"},
        Case{"#.00", 0.5, ".50"},
        Case{"#.00", 0, ".00"},
        Case{"#.00", 12.345, "12.35"},
        // rounding from the decimal form, half away from zero
        Case{"0.00", 2.675, "2.68"},
        Case{"0.00", -2.675, "-2.68"},
        Case{"0.00", 1.005, "1.01"},
        Case{"0", 0.5, "1"},
        Case{"0", 9.5, "10"},
        // a value that rounds to zero shows no sign
        Case{"#0.00;-#.00", -0.001, "0.00"},
        Case{"0.00", -0.004, "0.00"},
        // zero section, and an empty negative section falling back to the positive one with "-"
        Case{"0.00;(0.00);零", 0, "零"},
        Case{"0.00;(0.00);零", -2, "(2.00)"},
        Case{"0.00;;零", -2, "-2.00"},
        // optional decimals, literals and quoted text
        Case{"0.##", 1, "1"},
        Case{"0.##", 1.5, "1.5"},
        Case{"0.0#", 1.234, "1.23"},
        Case{"000", 7, "007"},
        Case{"记录数：0", 12, "记录数：12"},
        Case{"0 '元'", 5, "5 元"},
        Case{"0.0000", 0.00001234, "0.0000"},
        Case{"0.00000000", 0.00001234, "0.00001234"},
        Case{"#,0", 123456789012345.0, "123,456,789,012,345"},
        Case{"", 0.1 + 0.2, "0.3"}));

}  // namespace
