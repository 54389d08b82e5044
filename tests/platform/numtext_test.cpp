#include "platform/format/numtext.h"
#include "platform/format/shownpart.h"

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

// What a box shows of a text from outside: whole up to the limit, else its beginning (never half a
// character outside the basic plane) and how long it was; a text already cut at a byte limit says
// that instead of a length that would not be the true one.
TEST(ShownPart, BeginningAndHowMuchThereWas)
{
    using jxc::fmt::shownPart;
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    const struct {
        const char* name;
        QString text;
        qsizetype limit;
        QString what;
        qint64 cutAt;
        QString shown;
    } rows[] = {
        {"short", QStringLiteral("授权码已过期"), 6, {}, 0, QStringLiteral("授权码已过期")},
        {"one over", QStringLiteral("授权码已过期!"), 6, {}, 0, QStringLiteral("授权码已过期……（共 7 个字符，只显示前 6 个）")},
        {"named", QStringLiteral("abcdef"), 2, QStringLiteral("返回信息"), 0, QStringLiteral("ab……（返回信息共 6 个字符，只显示前 2 个）")},
        {"pair at the cut", QStringLiteral("ab") + face + QStringLiteral("c"), 3, {}, 0,
         QStringLiteral("ab……（共 5 个字符，只显示前 2 个）")},
        {"cut earlier, shown whole", QStringLiteral("abc"), 10, QStringLiteral("返回信息"), 4194304,
         QStringLiteral("abc……（返回信息超过 4194304 字节，超出的部分没有收下）")},
        {"cut earlier, shown in part", QStringLiteral("abcdef"), 4, QStringLiteral("返回信息"), 4194304,
         QStringLiteral("abcd……（返回信息超过 4194304 字节，超出的部分没有收下，这里只显示前 4 个字符）")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(shownPart(r.text, r.limit, r.what, r.cutAt), r.shown);
    }
}
