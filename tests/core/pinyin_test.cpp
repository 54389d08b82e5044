/*
 * Checks the conversion of Chinese text to a string of pinyin initials, and the packed table of
 * letters behind it. A list of text and code pairs is run through getPinyinCode and
 * getAnsiPinyinCode, which must agree on the result. Two further tests read pinyinInitialsTable
 * directly: one for its layout of three characters per ideograph, one to tie its last slot to the
 * code that getPinyinCode returns.
 */
#include "core/pycomm.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

struct PinyinCase {
    const char* name;
    QString text;
    QString code;
};

void PrintTo(const PinyinCase& c, std::ostream* os)
{
    *os << c.name;
}

class PinyinCode : public ::testing::TestWithParam<PinyinCase> {};

TEST_P(PinyinCode, Initials)
{
    EXPECT_EQ(getPinyinCode(GetParam().text), GetParam().code);
    EXPECT_EQ(getAnsiPinyinCode(GetParam().text), GetParam().code);
}

// An ideograph gives one capital even when it has several readings (会区省地 gives HQSD), ASCII
// letters are raised, and other characters pass through unchanged. U+4DFF and U+9FA6 lie just
// outside the table and U+20000 is a surrogate pair in UTF-16, so these cases catch a wrong slot
// calculation.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PinyinCode,
    ::testing::Values(PinyinCase{"Phone", QStringLiteral("华为P30手机"), QStringLiteral("HWP30SJ")},
                      PinyinCase{"Empty", QString(), QString()},
                      PinyinCase{"Ascii", QStringLiteral("abc"), QStringLiteral("ABC")},
                      PinyinCase{"AsciiSigns", QStringLiteral("a-z_09 "), QStringLiteral("A-Z_09 ")},
                      PinyinCase{"FullWidthLetterKept", QStringLiteral("ａb"), QStringLiteral("ａB")},
                      PinyinCase{"AccentedKept", QStringLiteral("é"), QStringLiteral("é")},
                      PinyinCase{"FullWidthSignKept", QStringLiteral("（）"), QStringLiteral("（）")},
                      PinyinCase{"PastTheRange", QStringLiteral("\u9FA6"), QStringLiteral("\u9FA6")},
                      PinyinCase{"BeforeTheRange", QStringLiteral("\u4DFF"), QStringLiteral("\u4DFF")},
                      PinyinCase{"OutsideBmp", QStringLiteral("\U00020000"), QStringLiteral("\U00020000")},
                      PinyinCase{"Offer", QStringLiteral("优惠商品"), QStringLiteral("YHSP")},
                      PinyinCase{"AllClasses", QStringLiteral("所有类别"), QStringLiteral("SYLB")},
                      PinyinCase{"DefaultClass", QStringLiteral("默认类别"), QStringLiteral("MRLB")},
                      PinyinCase{"Supplier", QStringLiteral("普通供货商"), QStringLiteral("PTGHS")},
                      PinyinCase{"Customer", QStringLiteral("普通客户"), QStringLiteral("PTKH")},
                      PinyinCase{"ProvinceCapital", QStringLiteral("省会地区"), QStringLiteral("SHDQ")},
                      PinyinCase{"Polyphones", QStringLiteral("会区省地"), QStringLiteral("HQSD")},
                      PinyinCase{"RangeEnds", QStringLiteral("一"), QStringLiteral("Y")}));

TEST(PinyinTable, ShapeAndLetters)
{
    const QLatin1StringView table = pinyinInitialsTable();
    // U+4E00 to U+9FA5 are 20902 ideographs, and three characters for each make 62706.
    ASSERT_EQ(table.size(), 62706);
    for (qsizetype slot = 0; slot < table.size() / 3; ++slot) {
        const char first = table.at(slot * 3).toLatin1();
        // No pinyin syllable is written with a leading i, u or v, so one here means that the slots
        // are shifted or wrongly filled.
        ASSERT_TRUE(first >= 'a' && first <= 'z' && first != 'i' && first != 'u' && first != 'v')
            << "slot of U+" << std::hex << (0x4E00 + slot) << " begins with '" << first << "'";
        // Blanks may only fill the end of a slot: 'h  ' and 'hk ' pass, 'h k' does not.
        bool padded = false;
        for (int k = 1; k < 3; ++k) {
            const char c = table.at(slot * 3 + k).toLatin1();
            if (c == ' ') {
                padded = true;
                continue;
            }
            ASSERT_FALSE(padded) << "letter after a blank in the slot of U+" << std::hex << (0x4E00 + slot);
            ASSERT_TRUE(c >= 'a' && c <= 'z') << "slot of U+" << std::hex << (0x4E00 + slot);
        }
    }
}

TEST(PinyinTable, LastIdeographUsesTheLastSlot)
{
    const QLatin1StringView table = pinyinInitialsTable();
    // The table is lower case and the codes are upper case: 'y' - 'a' + 'A' gives 'Y'.
    const QChar expected(table.at(table.size() - 3).toLatin1() - 'a' + 'A');
    EXPECT_EQ(getPinyinCode(QStringLiteral("\u9FA5")), QString(expected));
}

}  // namespace
