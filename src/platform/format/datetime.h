#pragma once
// Dates and times as texts. The database keeps dates as 'yyyy-MM-dd' text (some columns add the
// time of day); the process-wide formats below are what "the default format" means.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace jxc::fmt {

struct FormatSettings {
    QString shortDateFormat;
    QString longDateFormat;
    QString shortTimeFormat;
    QString longTimeFormat;
    QChar dateSeparator;
    QChar timeSeparator;
};

// The process's formats; at start the system locale's.
FormatSettings& formatSettings();
// Fixes the formats to yyyy-MM-dd and HH:mm:ss, as the loading window does.
void setFixedFormats();
// Date and time written with the process's default formats ("short date" + " " + "long time").
QString defaultDateTimeText(const QDateTime& t);

QString dateText(const QDate& d);            // yyyy-MM-dd
QString dateTimeText(const QDateTime& t);    // yyyy-MM-dd HH:mm:ss
// Parses 'yyyy-M-d' with an optional time; invalid when the text is no date.
QDate parseDate(const QString& text);

// The clock. Tests pin it.
QDateTime now();
QDate today();
void setClock(std::function<QDateTime()> clock);  // empty restores the system clock

}  // namespace jxc::fmt
