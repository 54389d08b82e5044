/*
 * Maps each preset to a menu caption, to its place in the menu's grouping and to an inclusive pair
 * of dates. The caller passes in the day that counts as today, so the period arithmetic reads no
 * clock and the same arguments give the same range. The two text functions then turn the ends of a
 * period into strings.
 */
#include "core/datepreset.h"

#include "platform/format/datetime.h"

namespace jxc {

const QList<DatePreset>& datePresets()
{
    static const QList<DatePreset> all = {DatePreset::Today,         DatePreset::Yesterday,
                                          DatePreset::DayBeforeYesterday, DatePreset::LastSevenDays,
                                          DatePreset::SincePreviousMonth, DatePreset::ThisMonth,
                                          DatePreset::PreviousMonth,  DatePreset::AllTime};
    return all;
}

QString datePresetCaption(DatePreset p)
{
    switch (p) {
    case DatePreset::Today: return QStringLiteral("今天(&T)");
    case DatePreset::Yesterday: return QStringLiteral("昨天(&U)");
    case DatePreset::DayBeforeYesterday: return QStringLiteral("前天(&V)");
    case DatePreset::LastSevenDays: return QStringLiteral("最近七天(&W)");
    case DatePreset::SincePreviousMonth: return QStringLiteral("最近一月(&X)");
    case DatePreset::ThisMonth: return QStringLiteral("本月(&Y)");
    case DatePreset::PreviousMonth: return QStringLiteral("上月(&Z)");
    case DatePreset::AllTime: return QStringLiteral("所有时间(&A)");
    }
    return {};
}

// Relies on the order in datePresets: the breaks fall after the third and fifth entries, which
// makes groups of three, two and three.
bool datePresetEndsGroup(DatePreset p) { return p == DatePreset::DayBeforeYesterday || p == DatePreset::SincePreviousMonth; }

DateRange datePresetRange(DatePreset p, const QDate& today)
{
    // Both month starts are first days, so stepping back a month needs no day clamping. For
    // 2024-01-31 they are 2024-01-01 and 2023-12-01.
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate previousMonthStart = monthStart.addMonths(-1);
    switch (p) {
    case DatePreset::Today: return {today, today};
    case DatePreset::Yesterday: return {today.addDays(-1), today.addDays(-1)};
    case DatePreset::DayBeforeYesterday: return {today.addDays(-2), today.addDays(-2)};
    case DatePreset::LastSevenDays: return {today.addDays(-7), today};
    case DatePreset::SincePreviousMonth: return {previousMonthStart, today};
    case DatePreset::ThisMonth: return {monthStart, today};
    // One day before this month's start is the previous month's last day, whatever its length:
    // 2024-03-01 gives 2024-02-29.
    case DatePreset::PreviousMonth: return {previousMonthStart, monthStart.addDays(-1)};
    case DatePreset::AllTime: return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
    }
    return {today, today};
}

QString periodStartText(const QDate& from) { return fmt::dateText(from); }

QString periodEndText(const QDate& to) { return fmt::dateText(to) + QStringLiteral(" 23:59:59"); }

}  // namespace jxc
