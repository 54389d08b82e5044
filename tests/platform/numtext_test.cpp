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

// A box shows at most so many lines of a text from outside, whatever ends them; a text short in
// lines but long in characters is cut by its characters as before.
TEST(ShownPart, BoundedInLinesToo)
{
    using jxc::fmt::shownPart;
    QString manyLines;
    for (int i = 0; i < 10000; ++i) manyLines += QStringLiteral("x\n");
    const struct {
        const char* name;
        QString text;
        qsizetype maxLines;
        QString shown;
    } rows[] = {
        {"three lines, three allowed", QStringLiteral("a\nb\nc"), 3, QStringLiteral("a\nb\nc")},
        {"a break at the end opens no line", QStringLiteral("a\nb\n"), 2, QStringLiteral("a\nb\n")},
        {"four lines, three allowed", QStringLiteral("a\nb\nc\nd"), 3, QStringLiteral("a\nb\nc……（共 4 行，只显示前 3 行）")},
        {"CR LF is one end, CR and separators end lines", QStringLiteral("a\r\nb\rc\u2028d\u2029e"), 2,
         QStringLiteral("a\r\nb……（共 5 行，只显示前 2 行）")},
        {"twenty thousand characters as x and a line break", manyLines, 10,
         QStringLiteral("x\nx\nx\nx\nx\nx\nx\nx\nx\nx……（共 10000 行，只显示前 10 行）")},
        {"few lines, too many characters", QStringLiteral("ab\n") + QString(600, QLatin1Char('y')), 10,
         QStringLiteral("ab\n") + QString(497, QLatin1Char('y')) + QStringLiteral("……（共 603 个字符，只显示前 500 个）")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString shown = shownPart(r.text, jxc::fmt::kShownInBox, {}, 0, r.maxLines);
        EXPECT_EQ(shown, r.shown);
        QString body = shown;
        if (body.endsWith(QLatin1Char('\n'))) body.chop(1);
        EXPECT_LE(body.count(QLatin1Char('\n')) + 1, r.maxLines);
    }
    EXPECT_EQ(jxc::fmt::shownInBox(manyLines), shownPart(manyLines, jxc::fmt::kShownInBox, {}, 0, jxc::fmt::kShownLinesInBox));
}
