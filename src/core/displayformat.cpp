/*
 * Builds number patterns from the decimals settings and the currency symbol and writes them into
 * the caller's format object or footer string. Four private helpers do the range check and the
 * text; the public setters differ in which pattern they choose, whether zero may vanish, and which
 * other fields they touch. Settings are read at each call, so a changed setting reaches a control
 * only when its setter runs again.
 */
#include "core/displayformat.h"

#include "core/settings.h"
#include "platform/format/numtext.h"

namespace jxc {

namespace {

bool inRange(int n) { return n >= 0 && n <= 8; }

// ".00" for 2, "" for 0.
QString fraction(int n) { return n > 0 ? QStringLiteral(".") + QString(n, QLatin1Char('0')) : QString(); }

// S,0.00;-S,0.00 with S the currency symbol, "#" when there is none.
QString moneyPattern(int n)
{
    // With "#" the result is the same as groupedPattern's, so only a real symbol makes money
    // differ from its footers.
    const QString s = csHbfh.isEmpty() ? QStringLiteral("#") : csHbfh;
    const QString body = QStringLiteral(",0") + fraction(n);
    return s + body + QStringLiteral(";-") + s + body;
}

// #,0.00;-#,0.00
QString groupedPattern(int n)
{
    const QString body = QStringLiteral("#,0") + fraction(n);
    return body + QStringLiteral(";-") + body;
}

// #0.00;-#.00, and for 0 decimals either "#0;-#0" or, where zero shows as empty, "#;-#".
QString qtyPattern(int n, bool emptyZero)
{
    // emptyZero matters only here: with 2 decimals both variants give "#0.00;-#.00".
    if (n == 0) return emptyZero ? QStringLiteral("#;-#") : QStringLiteral("#0;-#0");
    return QStringLiteral("#0") + fraction(n) + QStringLiteral(";-#") + fraction(n);
}

}  // namespace

void setMoneyEditFormat(fmt::NumberFormat& e)
{
    const int n = moneyDecimals;
    e.decimalPlaces = n;
    // Set ahead of the range check, so these two fields change even when the pattern does not; 2
    // decimals give 15.
    e.maxLength = n + 13;
    if (!inRange(n)) return;
    e.displayFormat = moneyPattern(n);
}

void setMoneyColumnFormat(fmt::NumberFormat& c)
{
    const int n = moneyDecimals;
    if (!inRange(n)) return;
    c.displayFormat = moneyPattern(n);
    c.currencyEditor = true;
    c.decimalPlaces = n;
}

void setMoneySummaryFormat(QString& pattern)
{
    if (!inRange(moneyDecimals)) return;
    bool ok = false;
    // The setting is text and counts only as a single digit from 0 to 8. "2" gives
    // "#,0.00;-#,0.00", while "", "10" and "9" all clear the pattern instead of leaving it.
    const int n = totalDecimals.size() == 1 ? totalDecimals.toInt(&ok) : -1;
    pattern = ok && inRange(n) ? groupedPattern(n) : QString();
}

void setQtyEditFormat(fmt::NumberFormat& e)
{
    const int n = qtyDecimals;
    e.decimalPlaces = n;
    e.maxLength = n + 13;
    if (!inRange(n)) return;
    e.displayFormat = qtyPattern(n, true);
}

void setQtyColumnFormat(fmt::NumberFormat& c)
{
    const int n = qtyDecimals;
    if (!inRange(n)) return;
    c.displayFormat = qtyPattern(n, false);
    c.currencyEditor = true;
    c.decimalPlaces = n;
}

void setQtySummaryFormat(QString& pattern)
{
    if (!inRange(qtyDecimals)) return;
    pattern = qtyPattern(qtyDecimals, false);
}

void setMoneyBandColumnFormat(fmt::NumberFormat& c)
{
    // Unlike setMoneyColumnFormat, leaves decimalPlaces alone.
    if (!inRange(moneyDecimals)) return;
    c.displayFormat = moneyPattern(moneyDecimals);
    c.currencyEditor = true;
}

void setMoneyBandSummaryFormat(QString& pattern)
{
    if (!inRange(moneyDecimals)) return;
    pattern = groupedPattern(moneyDecimals);
}

void setQtyBandColumnFormat(fmt::NumberFormat& c)
{
    if (!inRange(qtyDecimals)) return;
    c.displayFormat = qtyPattern(qtyDecimals, true);
    c.currencyEditor = true;
}

void setQtyBandSummaryFormat(QString& pattern)
{
    if (!inRange(qtyDecimals)) return;
    pattern = qtyPattern(qtyDecimals, true);
}

QString moneyText(double value)
{
    fmt::NumberFormat f;
    setMoneyColumnFormat(f);
    // With moneyDecimals out of range no pattern is set, and an empty one falls back to plain
    // number text.
    return f.displayFormat.isEmpty() ? fmt::floatToText(value) : fmt::formatFloat(f.displayFormat, value);
}

}  // namespace jxc
