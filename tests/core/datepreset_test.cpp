// The date presets of the period windows, computed from a pinned "today".

#include "core/datepreset.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// One expected range: the preset, the day taken as today, and the first and last day, both
// included. Dates are texts in yyyy-MM-dd form, as d() reads them.
struct PresetCase {
    DatePreset preset;
    const char* today;
    const char* from;
    const char* to;
};

// QDate::fromString gives an invalid date for text in another form, and invalid dates compare
// equal, so keep the rows in this form.
QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")); }

TEST(DatePresets, RangesFromToday)
{
    // Last seven days starts at today minus seven, 15 to 8 March, so both ends make eight calendar
    // days. This month stops at today, while the previous month runs to its real last day: 29
    // February in 2024, 28 in 2023.
    const PresetCase cases[] = {
        {DatePreset::Today, "2024-03-15", "2024-03-15", "2024-03-15"},
        {DatePreset::Yesterday, "2024-03-15", "2024-03-14", "2024-03-14"},
        {DatePreset::DayBeforeYesterday, "2024-03-15", "2024-03-13", "2024-03-13"},
        {DatePreset::LastSevenDays, "2024-03-15", "2024-03-08", "2024-03-15"},
        {DatePreset::SincePreviousMonth, "2024-03-15", "2024-02-01", "2024-03-15"},
        {DatePreset::ThisMonth, "2024-03-15", "2024-03-01", "2024-03-15"},
        {DatePreset::PreviousMonth, "2024-03-15", "2024-02-01", "2024-02-29"},
        {DatePreset::AllTime, "2024-03-15", "2000-01-01", "9999-12-31"},
        // Across a year's end and month lengths.
        {DatePreset::Yesterday, "2024-03-01", "2024-02-29", "2024-02-29"},
        {DatePreset::LastSevenDays, "2024-01-03", "2023-12-27", "2024-01-03"},
        {DatePreset::SincePreviousMonth, "2024-01-10", "2023-12-01", "2024-01-10"},
        {DatePreset::PreviousMonth, "2024-01-10", "2023-12-01", "2023-12-31"},
        {DatePreset::PreviousMonth, "2023-03-31", "2023-02-01", "2023-02-28"},
    };
    for (const PresetCase& c : cases) {
        const DateRange r = datePresetRange(c.preset, d(c.today));
        EXPECT_EQ(r, (DateRange{d(c.from), d(c.to)}))
            << datePresetCaption(c.preset).toStdString() << " on " << c.today << ": " << r.from.toString().toStdString()
            << " .. " << r.to.toString().toStdString();
    }
}

TEST(DatePresets, MenuOrderCaptionsAndSeparators)
{
    QStringList menu;
    for (const DatePreset p : datePresets()) {
        menu << datePresetCaption(p);
        // A "-" stands for a separator after the last preset of a group; the final preset has
        // none, so the menu doesn't end in a line.
        if (datePresetEndsGroup(p)) menu << QStringLiteral("-");
    }
    EXPECT_EQ(menu.join(QLatin1Char(' ')), QStringLiteral("今天(&T) 昨天(&U) 前天(&V) - 最近七天(&W) 最近一月(&X) - 本月(&Y) "
                                                          "上月(&Z) 所有时间(&A)"));
}

TEST(DatePresets, PeriodBoundsTakeInTheWholeLastDay)
{
    EXPECT_EQ(periodStartText(d("2024-03-01")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(periodEndText(d("2024-03-15")), QStringLiteral("2024-03-15 23:59:59"));
    // A date written with its time of day, late in the evening, is inside the period as text.
    EXPECT_LE(QStringLiteral("2024-03-15 23:59:30"), periodEndText(d("2024-03-15")));
    // Text compares character by character: "2024-03-16" is already greater at its tenth
    // character, 6 against 5, whatever time follows.
    EXPECT_GT(QStringLiteral("2024-03-16"), periodEndText(d("2024-03-15")));
}

}  // namespace
