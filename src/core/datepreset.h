#pragma once
// The periods every window with a date range offers in its preset menu (the document windows'
// query tabs, the report windows, the log viewer), computed from "today" without any widget.
// Periods are compared as 'yyyy-MM-dd' texts; the end of a period is its last day's last second,
// so a row written at any time of that day, with or without its time of day, is inside.

#include <QDate>
#include <QList>
#include <QString>

namespace jxc {

enum class DatePreset {
    Today,
    Yesterday,
    DayBeforeYesterday,
    LastSevenDays,   // eight calendar days: today - 7 through today
    SincePreviousMonth,  // the first day of the previous month through today
    ThisMonth,
    PreviousMonth,
    AllTime,         // 2000-01-01 through 9999-12-31
};

struct DateRange {
    QDate from;
    QDate to;
    bool operator==(const DateRange&) const = default;
};

// The presets in menu order.
const QList<DatePreset>& datePresets();
// The menu text with its accelerator: "今天(&T)" ...
QString datePresetCaption(DatePreset p);
// A separator follows this preset in the menu (after "前天" and after "最近一月").
bool datePresetEndsGroup(DatePreset p);
DateRange datePresetRange(DatePreset p, const QDate& today);

// The bounds of a period as compared with the stored date texts.
QString periodStartText(const QDate& from);  // "2024-03-01"
QString periodEndText(const QDate& to);      // "2024-03-15 23:59:59"

}  // namespace jxc
