#include "platform/format/numtext.h"

#include <gtest/gtest.h>

using jxc::fmt::floatToText;
using jxc::fmt::roundMoney;

struct TextCase {
    double value;
    const char* text;
};

class FloatToText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FloatToText, WritesTheShortestPlainDecimal)
{
    EXPECT_EQ(floatToText(GetParam().value).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatToText,
                         ::testing::Values(TextCase{25.0, "25"}, TextCase{0.1 + 0.2, "0.3"}, TextCase{12.5, "12.5"},
                                           TextCase{0.00001, "0.00001"}, TextCase{-0.0, "0"}, TextCase{-3.75, "-3.75"},
                                           TextCase{1e15, "1000000000000000"}, TextCase{123456789.123, "123456789.123"},
                                           TextCase{1.0 / 3.0, "0.333333333333333"}, TextCase{-1e-10, "-0.0000000001"},
                                           TextCase{99999999999999.9, "99999999999999.9"}),
                         [](const ::testing::TestParamInfo<TextCase>& i) { return "Case" + std::to_string(i.index); });

TEST(RoundMoney, NudgesThenRoundsHalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(roundMoney(2.675, 2), 2.68);  // stored as 2.67499999..., the nudge lifts it
    EXPECT_DOUBLE_EQ(roundMoney(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(roundMoney(5.1666, 2), 5.17);
    EXPECT_DOUBLE_EQ(roundMoney(-2.5, 0), -2.0);  // -2.5 + 1e-9 lies above -2.5
    EXPECT_DOUBLE_EQ(roundMoney(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(roundMoney(0.0, 2), 0.0);
    EXPECT_FALSE(std::signbit(roundMoney(-0.001, 2)));
}
