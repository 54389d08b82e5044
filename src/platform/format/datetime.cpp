/*
 * Formats dates and times as text, parses dates and supplies the current time. Two function-local
 * statics hold the shared state: the format settings, filled from the system locale on first use,
 * and a replaceable clock. defaultDateTimeText follows the settings, while dateText and
 * dateTimeText keep fixed patterns.
 */
#include "platform/format/datetime.h"

#include <QLocale>
#include <QRegularExpression>

namespace jxc::fmt {

namespace {
std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> c;
    return c;
}
}  // namespace

FormatSettings& formatSettings()
{
    static FormatSettings s = [] {
        const QLocale sys = QLocale::system();
        FormatSettings f;
        f.shortDateFormat = sys.dateFormat(QLocale::ShortFormat);
        f.longDateFormat = sys.dateFormat(QLocale::LongFormat);
        f.shortTimeFormat = sys.timeFormat(QLocale::ShortFormat);
        f.longTimeFormat = sys.timeFormat(QLocale::LongFormat);
        f.dateSeparator = QLatin1Char('/');
        f.timeSeparator = QLatin1Char(':');
        // The first character that is no letter counts as the separator: "dd.MM.yyyy" gives '.'.
        for (QChar c : f.shortDateFormat) {
            if (!c.isLetter()) {
                f.dateSeparator = c;
                break;
            }
        }
        return f;
    }();
    return s;
}

void setFixedFormats()
{
    // Fetching the settings runs their locale setup first, so a later first use cannot overwrite
    // these values.
    FormatSettings& f = formatSettings();
    f.shortDateFormat = QStringLiteral("yyyy-MM-dd");
    f.longDateFormat = QStringLiteral("yyyy-MM-dd");
    f.shortTimeFormat = QStringLiteral("HH:mm:ss");
    f.longTimeFormat = QStringLiteral("HH:mm:ss");
    f.dateSeparator = QLatin1Char('-');
    f.timeSeparator = QLatin1Char(':');
}

QString defaultDateTimeText(const QDateTime& t)
{
    const FormatSettings& f = formatSettings();
    // The C locale keeps month and day names English, whatever pattern the system supplied.
    return QLocale::c().toString(t, f.shortDateFormat + QLatin1Char(' ') + f.longTimeFormat);
}

QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString dateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDate parseDate(const QString& text)
{
    // Anchored at the start only, so "2024-3-5 10:00" gives 5 March 2024 and the time is ignored.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    // An impossible date such as 2024-02-30 becomes an invalid QDate, as does text that doesn't
    // match.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// An empty slot means the system clock; today() follows a replaced clock too.
QDateTime now() { return clockSlot() ? clockSlot()() : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

void setClock(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

}  // namespace jxc::fmt
